// The host's text records: the character record and the paragraph record of a text position,
// the character and paragraph style-sheet records of a document's asset space, tab records and
// the records of the host's font list. The plug-in fills them and hands them to the host, which
// keeps its own copies.
//
// Lengths are 16.16 points, scales, shades and tints 16.16 fractions (65536 = 100 %), colours
// host colour indices. Members the host keeps for itself are named as the host uses them; the
// plug-in copies them as the host gave them.
#pragma once

#include <cstdint>

#include "hostapi/HostTypes.h"

namespace hostapi {

// ---- Style bits of a character record ----
constexpr int16_t kStyleBold = 0x01;
constexpr int16_t kStyleItalic = 0x02;
constexpr int16_t kStyleUnderline = 0x04;
constexpr int16_t kStyleOutline = 0x08;
constexpr int16_t kStyleShadow = 0x10;
constexpr int16_t kStyleSuperscript = 0x20;
constexpr int16_t kStyleSubscript = 0x40;
constexpr int16_t kStyleNoBreak = 0x80;
constexpr int16_t kStyleSuperior = 0x100;
constexpr int16_t kStyleStrikethrough = 0x200;
constexpr int16_t kStyleAllCaps = 0x400;
constexpr int16_t kStyleSmallCaps = 0x800;

// Bit 0 of a character record's scale flags: the scale is vertical.
constexpr int16_t kScaleVertical = 0x01;
// Bits 2..4 of the scale flags: the ligature and kerning pair set.
constexpr int16_t kScaleLigatureBits = 0x1C;

// The host's limits of character values.
constexpr Fixed kMinFontSize = 2 * kFixedOne;    // 2 pt
constexpr Fixed kMaxFontSize = 720 * kFixedOne;  // 720 pt
constexpr Fixed kMinScale = kFixedOne / 4;       // 25 %
constexpr Fixed kMaxScale = 4 * kFixedOne;       // 400 %
constexpr Fixed kMaxTrack = 500 * kFixedOne;     // tracking and kerning, 1/200 em either way

// The character record of a text position (112 bytes).
struct HostCharRecord {
  int16_t fontId;      // host font id, -1 for none
  int16_t styleBits;   // kStyle...
  Fixed size;          // points
  Fixed scale;         // horizontal, or vertical with kScaleVertical
  int16_t scaleFlags;  // kScaleVertical, kScaleLigatureBits
  int16_t reserved0;
  Fixed kerning;        // 1/200 em
  Fixed tracking;       // 1/200 em
  Fixed baselineShift;  // a fraction of the size, negative upward
  uint8_t language;     // host language code
  uint8_t reserved1[3];
  int32_t ligatures;  // bits 0..1
  Fixed shade;        // of the text colour
  Fixed opacity;
  int16_t colorIndex;  // host colour
  uint8_t blendMode;   // 1: the text blends with what lies below
  uint8_t reserved2;
  int32_t hostReserved[16];
};
static_assert(sizeof(HostCharRecord) == 112, "the character record is 112 bytes");

// One rule of a paragraph (above or below it), 32 bytes.
struct HostParaRule {
  Fixed weight;       // points
  int32_t lineStyle;  // 0 solid
  Fixed tint;
  Fixed opacity;
  int16_t colorIndex;
  uint8_t blendMode;
  uint8_t reserved;
  Fixed leftIndent;  // points
  Fixed rightIndent;
  Fixed offset;
};
static_assert(sizeof(HostParaRule) == 32, "a paragraph rule is 32 bytes");

// Paragraph flags of a paragraph record (paragraph-attribute codes 1 to 7 set bits 0 to 6).
// Keeping lines together (bit 4) keeps all of the paragraph's lines together with bit 3, else
// keepStartLines and keepEndLines of them; keeping with the next paragraph (bit 0) keeps its
// last line in the column of the next paragraph's first.
constexpr int16_t kParaKeepWithNext = 0x0001;
constexpr int16_t kParaDropCaps = 0x0002;
constexpr int16_t kParaLockToGrid = 0x0004;
constexpr int16_t kParaKeepAllLines = 0x0008;
constexpr int16_t kParaKeepTogether = 0x0010;
constexpr int16_t kParaRuleAbove = 0x0020;
constexpr int16_t kParaRuleBelow = 0x0040;
constexpr int16_t kParaRuleAboveTextWidth = 0x0080;  // bits 7..8: the rule above spans the text
constexpr int16_t kParaRuleAboveLength = 0x0180;
constexpr int16_t kParaRuleBelowTextWidth = 0x0200;  // bits 9..10: the rule below spans the text
constexpr int16_t kParaRuleBelowLength = 0x0600;
constexpr int16_t kParaReserved11 = 0x0800;
constexpr int16_t kParaReserved12 = 0x1000;

// Paragraph alignments.
constexpr uint8_t kAlignLeft = 0;
constexpr uint8_t kAlignCenter = 1;
constexpr uint8_t kAlignRight = 2;
constexpr uint8_t kAlignJustified = 3;
constexpr uint8_t kAlignForced = 4;

// The numbering part of a host-9 paragraph record (40 bytes).
struct HostParaNumbering {
  int32_t numberingAsset;  // the paragraph's numbering asset, 0 none
  int32_t listKind;        // 11 numbering style, 12 outline style
  int32_t numberingChanged;
  int32_t startNumber;
  uint8_t restartNumbering;
  uint8_t reserved[3];
  int32_t hostReserved[5];
};
static_assert(sizeof(HostParaNumbering) == 40, "the numbering part is 40 bytes");

// A host-8 paragraph record has no numbering part.
struct HostParaNoNumbering {};

// The paragraph record of a text range: 188 bytes on host 9, 148 on host 8.
template <typename Numbering>
struct HostParaRecordOf {
  int16_t flags;        // kPara...
  uint8_t hyphenation;  // the hyphenation and justification set
  uint8_t alignment;    // kAlign...
  uint8_t dropCapCharacters;
  uint8_t dropCapLines;
  uint8_t keepStartLines;  // lines kept together at the start (code 21)
  uint8_t keepEndLines;    // and at the end (code 22)
  uint8_t language;        // host language code
  uint8_t reserved0[3];
  Fixed leftIndent;
  Fixed firstLineIndent;
  Fixed rightIndent;
  Fixed leading;  // 0: automatic
  Fixed spaceBefore;
  Fixed spaceAfter;
  HostParaRule ruleAbove;
  HostParaRule ruleBelow;
  int32_t reserved1;  // -1
  [[no_unique_address]] Numbering numbering;
  int32_t gridOffset;
  int32_t hostReserved[10];
};
using HostParaRecord = HostParaRecordOf<HostParaNumbering>;
using HostParaRecord8 = HostParaRecordOf<HostParaNoNumbering>;
static_assert(sizeof(HostParaRecord) == 188, "the host-9 paragraph record is 188 bytes");
static_assert(sizeof(HostParaRecord8) == 148, "the host-8 paragraph record is 148 bytes");

// One tab of a paragraph (16 bytes).
struct HostTabRecord {
  int16_t type;        // 0 left, 1 center, 2 right, 3 aligned on a character
  int16_t reserved;    // 0
  int32_t alignment;   // type 3: 1 on ".", 2 on ",", else the character
  char16_t leader[2];  // fill characters, blanks for none
  Fixed position;      // points
};
static_assert(sizeof(HostTabRecord) == 16, "a tab record is 16 bytes");
constexpr int32_t kMaxTabs = 100;

// The longest style-sheet name, in UTF-16 units.
constexpr int32_t kMaxStyleSheetName = 63;

// The status of a style sheet whose name the space already holds (compared without case).
constexpr int32_t kErrStyleNameInUse = -4110;

// Style-sheet asset kinds of an asset space.
constexpr int32_t kAssetCharStyleSheet = 1;
constexpr int32_t kAssetParaStyleSheet = 2;

// Marker of a paragraph style sheet.
constexpr int16_t kParaSheetConverted = -2;
constexpr int16_t kParaSheetNormal = 1;

// A character style sheet (272 bytes). Based-on and next styles travel as host index + 1, 0 for
// none.
struct HostCharStyleSheet {
  char16_t name[kMaxStyleSheetName + 1];
  int16_t nameLength;
  int16_t key;        // keyboard equivalent, 0 none
  int16_t modifiers;  // 256 shift, 512 control, 2048 option, 4096 command
  int16_t basedOn;
  int16_t next;
  int16_t reserved0;
  int32_t reserved1;
  HostCharRecord character;
  int32_t hostReserved[4];
};
static_assert(sizeof(HostCharStyleSheet) == 272, "the character style-sheet record is 272 bytes");

// A paragraph style sheet: 476 bytes on host 9, 436 on host 8.
template <typename Numbering>
struct HostParaStyleSheetOf {
  char16_t name[kMaxStyleSheetName + 1];
  int16_t nameLength;
  int16_t key;
  int16_t modifiers;
  int16_t basedOn;
  int16_t next;
  int16_t marker;  // kParaSheetConverted or kParaSheetNormal
  int32_t reserved0;
  HostCharRecord character;
  int16_t tabCount;
  int16_t reserved1;
  HostHandle tabs;  // tabCount HostTabRecords; the host copies them
  HostParaRecordOf<Numbering> paragraph;
  int16_t reserved2;    // -1
  int16_t normalFlags;  // kept by the host for its normal style sheet
  int32_t hostReserved[5];
};
using HostParaStyleSheet = HostParaStyleSheetOf<HostParaNumbering>;
using HostParaStyleSheet8 = HostParaStyleSheetOf<HostParaNoNumbering>;
static_assert(sizeof(HostParaStyleSheet) == 476, "the host-9 paragraph style-sheet record is 476 bytes");
static_assert(sizeof(HostParaStyleSheet8) == 436, "the host-8 paragraph style-sheet record is 436 bytes");

// ---- Fonts ----
// The host's font list: the system's fonts and the missing fonts documents named. The host owns
// it; the count grows as fonts are added.
struct HostFontList {
  int32_t count;
  int32_t reserved;
};

// Look-up modes of the font list.
constexpr int32_t kFontByName = 3;    // the id of a full face name or a family name
constexpr int32_t kFontByNumber = 4;  // whether a font id is in use
// Kind of a font added to the list.
constexpr int32_t kFontMissing = 2;

// A font to add to the list (24 bytes).
struct HostFontEntry {
  int16_t id;  // the number it is known by (negative for a missing font)
  int16_t reserved;
  int32_t familyUnitCount;
  const char16_t* familyUnits;
  const char* styleName;  // 0-terminated, may be empty
};
static_assert(sizeof(HostFontEntry) == 24, "a font entry is 24 bytes");

// The value XTGetFontFaceValue answers for a face with small capitals of its own.
constexpr int32_t kFaceOwnSmallCaps = 2;

// The host's first font id of the system's faces (the font of the default character record).
constexpr int16_t kFirstSystemFontId = 21;

}  // namespace hostapi
