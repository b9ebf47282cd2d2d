// Host functions that the growing of text boxes and the post-conversion fixes call: text chains,
// where a box lies, line records and recomposition, boxes anchored in a box's text, a box's
// settings and locks, undoable changes and waiting events, missing fonts and the document's
// picture and font value. Included by hostapi/Functions.h.
#pragma once

#include "hostapi/LayoutRecords.h"

namespace hostapi {

// Items of a box whose lock XTGetItemLock and XTSetItemLock read and set.
constexpr int32_t kLockItemContent = 1;
constexpr int32_t kLockItemBox = 2;
constexpr int32_t kLockItemPosition = 3;

// The kind of undoable change XTBeginChange opens around a lock change.
constexpr int32_t kChangeLock = 8;

}  // namespace hostapi

namespace hostapi::fn {

// ---- Text chains (XXCd; where a box lies: XTGetBoxLocation in Groups.h) ----
// (box) answers the next box of its text chain, 0 for none (not a status)
HOSTAPI_FUNCTION(XTNextChainBox, XXC, 8, int32_t(int32_t))
// (box) answers the previous box of its text chain, 0 for none (not a status)
HOSTAPI_FUNCTION(XTPreviousChainBox, XXC, 9, int32_t(int32_t))

// ---- Pages of a spread (XSQb) ----
// (document, spread index of the document view, out handle) a new handle of 16-bit page numbers,
// one per page of the spread, which the caller disposes of
HOSTAPI_FUNCTION(XTGetSpreadPages, XSQ, 10, int32_t(int32_t, int32_t, HostHandle*))

// ---- Line records and recomposition (XGYf, XDDi) ----
// (pointer to the box, pointer to 0, 0, 0, out handle) a new handle with the box's line records
// as the last composition left them (76 bytes each: one per line, then the box's end record)
HOSTAPI_FUNCTION(XTGetLineRecords, XGY, 19, int32_t(const int32_t*, const int32_t*, int32_t, int32_t, HostHandle*))
// (story, start, end, 0, 2) the text of the range is set again at the next recomposition
HOSTAPI_FUNCTION(XTMarkTextChanged, XGY, 6, int32_t(int32_t, int32_t, int32_t, int32_t, int32_t))
// (document, 1) sets the text of every story of the document again ("recalc")
HOSTAPI_FUNCTION(XTRecalcDocument, XDD, 6, int32_t(int32_t, int32_t))

// ---- Boxes anchored in a box's text (XNDb, XIGc) ----
// (box) answers the box in whose text the box is anchored, 0 for none (not a status)
HOSTAPI_FUNCTION(XTContainingBox, XND, 2, int32_t(int32_t))
// (table box, out byte) 1 when the table's box lets the text around it flow on, 0 when the text
// has to fit beside it
HOSTAPI_FUNCTION(XTGetTableFlowFlag, XND, 9, int32_t(int32_t, uint8_t*))
// (box) answers non-zero when boxes are anchored in the box's text (not a status)
HOSTAPI_FUNCTION(XTHasAnchoredBoxes, XND, 12, int32_t(int32_t))
// (box, handle) sizes the handle to the 32-bit ids of the boxes anchored in the box's text, in
// text order
HOSTAPI_FUNCTION(XTGetAnchoredBoxes, XIG, 16, int32_t(int32_t, HostHandle))
// (box) answers non-zero for a box whose content a companion XTension keeps (not a status)
HOSTAPI_FUNCTION(XTIsXTensionBox, XIG, 11, int32_t(int32_t))

// ---- A box's text settings (XBGi) ----
// (box, out value) the box's text runs around its anchored boxes' outlines (A)
HOSTAPI_FUNCTION(XTGetTextAroundOutlines, XBG, 12, int32_t(int32_t, int32_t*))
// (box, value)
HOSTAPI_FUNCTION(XTSetTextAroundOutlines, XBG, 11, int32_t(int32_t, int32_t))
// (box, out value) the box's text is set on a baseline grid (B)
HOSTAPI_FUNCTION(XTGetTextOnGrid, XBG, 47, int32_t(int32_t, int32_t*))
// (box, value) the box's content runs vertically (the setting XTGetBoxOrientation reads, C)
HOSTAPI_FUNCTION(XTSetBoxOrientation, XBG, 9, int32_t(int32_t, int32_t))
// (box, out value) the box's text is locked to its first baseline (D)
HOSTAPI_FUNCTION(XTGetFirstBaselineLock, XBG, 45, int32_t(int32_t, int32_t*))

// ---- Item locks (XIMb) ----
// (item kind, box, out byte) 1 when that item of the box is locked
HOSTAPI_FUNCTION(XTGetItemLock, XIM, 1, int32_t(int32_t, int32_t, uint8_t*))
// (0, item kind and box as a 64-bit item: kind in the high half, box in the low, byte) locks (1)
// or unlocks (0) that item of the box
HOSTAPI_FUNCTION(XTSetItemLock, XIM, 2, int32_t(int32_t, int64_t, uint8_t))

// ---- Undoable changes and waiting events (XUEh) ----
// (kind, 0, box) opens an undoable change of a box
HOSTAPI_FUNCTION(XTBeginChange, XUE, 4, int32_t(int32_t, int32_t, int32_t))
// () closes the change opened last
HOSTAPI_FUNCTION(XTEndChange, XUE, 5, int32_t())
// () answers non-zero while a host event waits to be handled (not a status)
HOSTAPI_FUNCTION(XTEventWaiting, XUE, 10, int32_t())

// ---- Missing fonts, and the document's picture and font value (XFUb, XPKn, XPUg) ----
// (document id, handle) answers non-zero when it sized the handle to the missing-font list of
// the document: a 16-bit count, then the fonts' 16-bit numbers (not a status)
HOSTAPI_FUNCTION(XTGetMissingFonts, XFU, 11, int32_t(int32_t, HostHandle))
// (missing-font list handle, 0, view value, document) shows the host's missing-font list and
// waits until it is closed
HOSTAPI_FUNCTION(XTShowMissingFonts, XFU, 2, int32_t(HostHandle, int32_t, int32_t, int32_t))
// (document, out value) the value the document's picture and font calls take, -1 when the
// document has no window
HOSTAPI_FUNCTION(XTGetDocumentViewValue, XPK, 13, int32_t(int32_t, int32_t*))
// (view value, 0) the picture view used while pictures were set up ends
HOSTAPI_FUNCTION(XTClearPictureView, XPU, 136, int32_t(int32_t, int32_t))

// ---- Rectangles and fixed values (XFSb, XMFg) ----
// (rectangle: top, left, bottom, right) puts the edges in order (top above bottom, left before
// right)
HOSTAPI_FUNCTION(XTNormalizeRect, XFS, 11, int32_t(Fixed*))
// (a, b) answers a / b in 16.16 (not a status); the largest value of a's sign for b = 0
HOSTAPI_FUNCTION(XTFixedDivide, XMF, 210, int32_t(Fixed, Fixed))

}  // namespace hostapi::fn
