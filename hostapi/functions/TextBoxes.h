// Host functions around text boxes that the table code calls: boxes anchored in a text box's text
// (XNDb), text moved from one story into another (XGYf), a box's orientation (XBGi), the host's
// mode (XSZf), and redrawing and recomposing (XBYi, XTYd). Included by hostapi/Functions.h.
#pragma once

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
