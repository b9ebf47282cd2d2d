// Host functions and records of bullets, numbering and outline styles: named assets of a
// document's asset space (kinds 11 to 13) that paragraphs refer to. Included by
// hostapi/Functions.h. The asset functions (XATb 80 to 88) exist on host 9 only.
//
// A numbering style (kind 11) is a bullet or a number with the texts around it; an outline style
// (kind 12) gives each of nine levels a numbering style and an indent; an entry list (kind 13) is
// a named list of 48-byte entries the host keeps beside them. The host copies what a record
// names: its strings and handles stay the caller's.
#pragma once

#include "hostapi/TextRecords.h"

namespace hostapi {

constexpr int32_t kAssetNumberingStyle = 11;
constexpr int32_t kAssetOutlineStyle = 12;
constexpr int32_t kAssetEntryList = 13;
constexpr int32_t kOutlineLevels = 9;

// How a numbering style writes its number.
constexpr int32_t kNumberArabic = 0;        // 1 2 3
constexpr int32_t kNumberUpperRoman = 1;    // I II III
constexpr int32_t kNumberLowerRoman = 2;    // i ii iii
constexpr int32_t kNumberUpperLetters = 3;  // A B C
constexpr int32_t kNumberLowerLetters = 4;  // a b c

// Where a number or bullet stands in the space before the text.
constexpr int32_t kNumberAlignLeft = 0;
constexpr int32_t kNumberAlignCenter = 1;
constexpr int32_t kNumberAlignRight = 2;

// A numbering style (kind 11).
struct HostNumberingStyle {
  HostString name;
  int32_t characterStyleSheet;  // index + 1 of the character style sheet of the number or bullet; -1 none
  Fixed relativeSize;           // size of the number or bullet, 65536 = 100 % of the text's
  Fixed baselineOffset;         // of the number or bullet, points
  int32_t alignment;            // kNumberAlign...
  HostString textAfter;         // after the number
  HostString textBefore;        // before the number
  int32_t numbered;             // 1: a number (numberStyle), 0: a bullet (bulletText)
  union {
    int32_t numberStyle;  // kNumber...
    HostString bulletText;
  };
  uint8_t reserved;
  int16_t flags;  // bits 0..2 are the host's own and come clear
};

// One level of an outline style (32 bytes).
struct HostOutlineLevel {
  int32_t reserved0;
  Fixed indent;            // from the level above, points
  int32_t numberingStyle;  // asset id of the level's numbering style, 0 none
  HostString levelText;    // after the number of the level above, when that number is shown
  HostString textBefore;
  HostString textAfter;
  int32_t showsLevelAbove;  // 1: the number of the level above stands before this level's
  uint8_t reserved1;
};
static_assert(sizeof(HostOutlineLevel) == 32, "an outline level is 32 bytes");

// An outline style (kind 12): the name and a handle of kOutlineLevels HostOutlineLevels.
struct HostOutlineStyle {
  HostString name;
  HostHandle levels;
};

// One entry of an entry list (48 bytes).
struct HostListEntry {
  int16_t kind;
  int32_t first;
  int32_t second;
  int16_t values[3];
  HostString text;
  uint8_t reserved[24];
};
static_assert(sizeof(HostListEntry) == 48, "a list entry is 48 bytes");

// An entry list (kind 13): the name and a handle of HostListEntry records.
struct HostEntryList {
  HostString name;
  HostHandle entries;
};

}  // namespace hostapi

namespace hostapi::fn {

// (out document reference) the current document; -1 as the reference when there is none
HOSTAPI_FUNCTION(XTCurrentDocument, XPK, 1, int32_t(int32_t*))
// (space, kind, asset id, out name) a new host string of an asset's name; the caller releases it
HOSTAPI_FUNCTION(XTAssetName, XAT, 8, int32_t(int32_t, int32_t, int32_t, HostString*))
// (space, record, out asset id) adds a numbering style; a name the kind already holds in the
// space (compared without case) is refused
HOSTAPI_FUNCTION(XTAddNumberingStyle, XAT, 80, int32_t(int32_t, const HostNumberingStyle*, int32_t*))
// (space, asset id, record) replaces a numbering style
HOSTAPI_FUNCTION(XTSetNumberingStyle, XAT, 82, int32_t(int32_t, int32_t, const HostNumberingStyle*))
// (space, record, out asset id) adds an outline style, as XTAddNumberingStyle
HOSTAPI_FUNCTION(XTAddOutlineStyle, XAT, 83, int32_t(int32_t, const HostOutlineStyle*, int32_t*))
// (space, asset id, record) replaces an outline style
HOSTAPI_FUNCTION(XTSetOutlineStyle, XAT, 85, int32_t(int32_t, int32_t, const HostOutlineStyle*))
// (space, record, out asset id) adds an entry list, as XTAddNumberingStyle
HOSTAPI_FUNCTION(XTAddEntryList, XAT, 86, int32_t(int32_t, const HostEntryList*, int32_t*))
// (space, asset id, record) replaces an entry list
HOSTAPI_FUNCTION(XTSetEntryList, XAT, 88, int32_t(int32_t, int32_t, const HostEntryList*))
// (story, start, end, asset id, list kind) puts the paragraphs [start, end) touch into the list of
// a numbering (11) or outline (12) style; an asset id of 0 or -1 with kind 0 takes them out
HOSTAPI_FUNCTION(XTSetParaList, XGY, 64, int32_t(int32_t, int32_t, int32_t, int32_t, int32_t))
// (story, start, end, level - 1) the outline level (0 to 8) of those paragraphs
HOSTAPI_FUNCTION(XTSetParaOutlineLevel, XGY, 63, int32_t(int32_t, int32_t, int32_t, int32_t))
// (family name, out font id) the host font of a family (its regular face)
HOSTAPI_FUNCTION(XTFontIdOfFamily, XFU, 23, int32_t(HostString, int16_t*))
// (font id, style bits 0..1, horizontal size, vertical size, out face) opens a face of a font in
// a style and size; XTReleaseFontFace closes it
HOSTAPI_FUNCTION(XTOpenFontFace, XFU, 43, int32_t(int16_t, int16_t, Fixed, Fixed, int32_t*))
// (face, glyph id, 1, out units, in: room in units / out: units written) the characters the font
// sets with the glyph
HOSTAPI_FUNCTION(XTGlyphToUnits, XFU, 36, int32_t(int32_t, int32_t, int32_t, char16_t*, int32_t*))
// (story, start, count, out units, out units written) copies units of [start, start + count) out;
// a range past the story's end is cut at it
HOSTAPI_FUNCTION(XTGetStoryText, XTY, 56, int32_t(int32_t, int32_t, int32_t, char16_t*, int32_t*))
// (status) hands a failed call's status to the host, which notes it; answers the status
HOSTAPI_FUNCTION(XTNoteFailedCall, XUU, 14, int32_t(int32_t))
// (string, out copy) a new host string with the same text
HOSTAPI_FUNCTION(QSBCopy, QSB, 1, int32_t(HostString, HostString*))

}  // namespace hostapi::fn
