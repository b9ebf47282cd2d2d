// Host functions around text boxes that the table code calls: boxes anchored in a text box's text
// (XNDb), text moved from one story into another (XGYf), where a character stands in its line
// (XCSc, XGYf), a box's orientation (XBGi), the host's mode (XSZf), and redrawing and recomposing
// (XBYi, XTYd). Included by hostapi/Functions.h.
#pragma once

#include <cstdint>

#include "hostapi/HostTypes.h"

namespace hostapi {

// Where a character of a text box's story stands in its line, in 16.16 points in the box's own
// coordinates (0,0 = the box's top left corner, unrotated). The character's left edge lies at
// lineStart + offset.
struct HostCharPlace {
  Fixed lineStart;  // where the line's text starts after alignment
  Fixed baseline;   // the line's baseline
  Fixed offset;     // how far the character stands from lineStart
  Fixed advance;    // the character's own width; 0 for a break or the end of the text
};

// One line record as XTGetLineRecords hands them out (76 bytes, the host's byte order; the
// 32-bit values at their word index).
struct HostLineRecord {
  int32_t words[19];
};
static_assert(sizeof(HostLineRecord) == 76);
// Word 5: the line's top (its baseline less its ascent). Word 15: the line's top less the top of
// the box's first line.
constexpr int kLineTopWord = 5;
constexpr int kLineDepthWord = 15;

}  // namespace hostapi

namespace hostapi::fn {

// ---- Boxes anchored in text (XNDb) ----
// (box, out text box) the text box in whose text the box is anchored; 0 for a box that is not
HOSTAPI_FUNCTION(XTTextBoxOfAnchoredBox, XND, 1, int32_t(int32_t, int32_t*))
// (story, position, text box) answers the box anchored at that position of the text box's story,
// 0 when there is none (not a status)
HOSTAPI_FUNCTION(XTAnchoredBoxAt, XND, 4, int32_t(int32_t, int32_t, int32_t))

// ---- Text moved between stories (XGYf) ----
// (story, start, end, target story, 0) moves the units of [start, end) with their formatting and
// tags to the end of the target story (another story of the same document)
HOSTAPI_FUNCTION(XTMoveTextToStory, XGY, 35, int32_t(int32_t, int32_t, int32_t, int32_t, int32_t))

// ---- Where a character stands (XCSc, XGYf) ----
// (text box, position, out place, out line, out flag, 0) the place of the character at the
// position of the box's story (the story's length: the end of its text) after the host set the
// story's text: the flag is 1 and the line is the line's number within the box (as the line
// records count it) when the box holds the character; the flag 0, the line -1 and the place
// zeros when another box of its chain holds it or its text does not fit
HOSTAPI_FUNCTION(XTGetCharPlace, XCS, 7, int32_t(int32_t, int32_t, HostCharPlace*, int32_t*, int32_t*, int32_t))
// (text box, line number within the box, out record, out next record or null) the line's record
// and the record after it (the next line's, or the box's end record) as the last composition
// left them
HOSTAPI_FUNCTION(XTGetLineRecord, XGY, 20, int32_t(int32_t, int32_t, HostLineRecord*, HostLineRecord*))

// ---- A box's settings (XBGi) ----
// (box, out flag) 1 when the box's content runs vertically (turned a quarter), else 0
HOSTAPI_FUNCTION(XTGetBoxOrientation, XBG, 10, int32_t(int32_t, int32_t*))

// ---- The host's mode (XSZf) ----
// (mode) 1 while the plug-in changes boxes that the host would otherwise redraw and recompose
// one change at a time; 0 normally
HOSTAPI_FUNCTION(XTSetHostMode, XSZ, 2, int32_t(int32_t))
// (out mode)
HOSTAPI_FUNCTION(XTGetHostMode, XSZ, 5, int32_t(int32_t*))

// ---- Redrawing and recomposing ----
// (box, 2, 1) the box is drawn again with its new record
HOSTAPI_FUNCTION(XTRedrawBox, XBY, 1, int32_t(int32_t, int32_t, int32_t))
// (1) the text of the boxes that changed is set again
HOSTAPI_FUNCTION(XTRecomposeChanged, XTY, 4, int32_t(int32_t))

}  // namespace hostapi::fn
