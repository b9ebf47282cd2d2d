// Host functions of the text of text boxes: a box's story, the selection, inserting and deleting
// characters, special characters, tagged characters, and the character and paragraph
// attributes of a range. Included by hostapi/Functions.h.
//
// Every text box has a story; the boxes of a chain share one. A story is a text of UTF-16 units
// (13 ends a paragraph, 7 is a new line within a paragraph, 9 a tab, 30 "indent here") in which
// every unit has a character record and belongs to a paragraph with a paragraph record.
// Positions count units from 0; a range is [start, end). Each story has one selection, which
// the character attribute functions work on; an empty selection is an insertion point.
//
// A unit may carry a 32-bit tag. Special characters (page numbers) are units the host makes
// with XTInsertSpecialCharacter, tagged with their kind; plug-ins tag units of their own with
// the character attribute kAttrTag and find them again with XTNextTaggedRun.
#pragma once

#include "hostapi/TextRecords.h"

namespace hostapi {

// Special characters (XTInsertSpecialCharacter): the page number of the next box of the chain,
// of the current page, and of the previous box. The host keeps each as one unit, kSpecialUnit.
constexpr int32_t kSpecialNextBoxPage = 5;
constexpr int32_t kSpecialCurrentPage = 6;
constexpr int32_t kSpecialPreviousBoxPage = 7;
constexpr char16_t kSpecialUnit = 0xFFFC;

// A glyph of a font in the text (XTInsertGlyph): one unit, kSpecialUnit, tagged kGlyphTag with
// the glyph's number in the low 16 bits.
constexpr int32_t kGlyphTag = int32_t(0x474C0000);  // "GL"

// The formatting of text as XTGetTextStyle gives it and XTInsertGlyph takes it (116 bytes): the
// character record and the character style sheet (index + 1, 0 for none).
struct HostTextStyle {
  HostCharRecord character;
  int32_t styleSheet;
};
static_assert(sizeof(HostTextStyle) == 116, "the text style record is 116 bytes");

// Character attribute codes (XTSetCharAttribute; XTGetCharAttributes reads code -(100 + k) with
// selector k): the members of a character record, and two that are not in it.
constexpr int32_t kAttrFont = -101;
constexpr int32_t kAttrStyle = -102;
constexpr int32_t kAttrSize = -103;
constexpr int32_t kAttrHorizontalScale = -104;
constexpr int32_t kAttrColor = -105;
constexpr int32_t kAttrScaleBits = -106;  // bits 2..4 of the scale flags
constexpr int32_t kAttrShade = -107;
constexpr int32_t kAttrKerning = -108;
constexpr int32_t kAttrTracking = -109;
constexpr int32_t kAttrBaselineShift = -110;
constexpr int32_t kAttrTag = -111;  // the units' tag; 0 clears it
constexpr int32_t kAttrLigatureSet = -112;
constexpr int32_t kAttrVerticalScale = -113;
constexpr int32_t kAttrCharStyleSheet = -120;  // character style sheet index + 1, 0 none
constexpr int32_t kAttrOpacity = -125;
constexpr int32_t kAttrLanguage = -126;
constexpr int32_t kAttrLigatures = -128;
constexpr int32_t kAttrBlendMode = -129;

// Paragraph attribute codes (XTSetParaAttribute) that are not a member of the paragraph record
// set through its own code: the tabs (value: a handle of HostTabRecords, which the host copies).
constexpr int32_t kParaAttrTabs = 54;

// The size of the records XTGetParagraphRuns gives: start, length, paragraph style sheet index
// + 1 on host 9; start and length on host 8.
constexpr int32_t kParagraphRunSize9 = 12;
constexpr int32_t kParagraphRunSize8 = 8;

}  // namespace hostapi

namespace hostapi::fn {

// ---- Stories and selections (XGYf) ----
// (text box, out story, out selection start, out selection end, out length in units)
HOSTAPI_FUNCTION(XTGetBoxText, XGY, 1, int32_t(int32_t, int32_t*, int32_t*, int32_t*, int32_t*))
// (story, start, end, 0) selects [start, end); start = end places the insertion point
HOSTAPI_FUNCTION(XTSetTextSelection, XGY, 8, int32_t(int32_t, int32_t, int32_t, int32_t))
// (story, selector, out, 0) the attributes at the selection's start: selector 0 copies the
// whole character record; selector k writes the int32 value of attribute -(100 + k)
HOSTAPI_FUNCTION(XTGetCharAttributes, XGY, 11, int32_t(int32_t, int32_t, void*, int32_t))
// (story, attribute code, value) sets a character attribute over the selection
HOSTAPI_FUNCTION(XTSetCharAttribute, XGY, 13, int32_t(int32_t, int32_t, int32_t))
// (story, start, end, 0, out paragraph record, out byte: 1 when every paragraph of the range has
// that record) the record of the paragraph at start
HOSTAPI_FUNCTION(XTGetParaAttributes, XGY, 17, int32_t(int32_t, int32_t, int32_t, int32_t, void*, uint8_t*))
// (story, start, end, paragraph attribute code, value, 0) sets a paragraph attribute of every
// paragraph that the range touches
HOSTAPI_FUNCTION(XTSetParaAttribute, XGY, 18, int32_t(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t))
// (story, out count, out handle) the story's paragraphs as records of kParagraphRunSize9 (host
// 8: kParagraphRunSize8) bytes in a new handle the caller disposes of
HOSTAPI_FUNCTION(XTGetParagraphRuns, XGY, 24, int32_t(int32_t, int32_t*, HostHandle*))

// ---- Characters (XTYd, XHJb) ----
// (story, position, count, UTF-16 units, 0) inserts the units; they take the character and
// paragraph attributes of the text before the position (or after it, at the start). The
// insertion point moves behind them.
HOSTAPI_FUNCTION(XTInsertText, XTY, 57, int32_t(int32_t, int32_t, int32_t, const char16_t*, int32_t))
// (story, out text style) the formatting at the selection's start
HOSTAPI_FUNCTION(XTGetTextStyle, XTY, 10, int32_t(int32_t, HostTextStyle*))
// (story, position, glyph number (low 16 bits), text style, 0) inserts the glyph of the style's
// font with that formatting; the insertion point moves behind it
HOSTAPI_FUNCTION(XTInsertGlyph, XTY, 93, int32_t(int32_t, int32_t, int32_t, HostTextStyle, int32_t))
// (story, start, end) deletes the units of [start, end)
HOSTAPI_FUNCTION(XTDeleteText, XHJ, 1, int32_t(int32_t, int32_t, int32_t))
// (story, in/out position, 1, 0, out tag, out length) answers 1 and the first run of units that
// carry one tag at or after the position, 0 when there is none (not a status)
HOSTAPI_FUNCTION(XTNextTaggedRun, XHJ, 4, int32_t(int32_t, int32_t*, int32_t, int32_t, int32_t*, int32_t*))
// (story, position, value, 0, 0, 0) inserts one unit tagged with the value: a special character
// (kSpecial...) or a tag of the plug-in's own
HOSTAPI_FUNCTION(XTInsertSpecialCharacter, XHJ, 5,
                 int32_t(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t))

// ---- Style sheets of text (XSUb) ----
// (paragraph style sheet index + 1 or 0 for none, keep flag, story) gives the paragraphs of the
// selection the style sheet; keep flag 1 keeps their own formatting, 0 replaces it by the
// style sheet's
HOSTAPI_FUNCTION(XTApplyParaStyleSheet, XSU, 3, int32_t(int32_t, int32_t, int32_t))

}  // namespace hostapi::fn
