// Host functions of groups, the selection, text chains, a box's place and moves, the clipboard
// and pasting boxes into text. Included by hostapi/Functions.h.
//
// A group is an item with a box id of its own; its members are boxes or groups on one spread. A
// box may belong to one group; selecting a member selects the outermost group that holds it.
// The clipboard is the document of id kClipboardDocumentId: copying a box puts a copy of it (and
// of its members, its story) there; pasting while a text box is current puts a copy into that
// box's text as an anchored character at the insertion point.
#pragma once

#include "hostapi/LayoutRecords.h"

namespace hostapi {

// The id of the clipboard's document (XTDocumentRefOfId gives its reference).
constexpr int32_t kClipboardDocumentId = 25;

// Where a box stands (XTGetBoxLocation): the view, spread and page of its centre and its place.
struct HostBoxLocation {
  int16_t master;   // the master (from 1) whose spread holds the box, 0 on a document spread
  int16_t spread;   // the spread's index in its view, from 1
  int16_t page;     // the page (from 1) of the spread under the box's centre, 0 on the pasteboard
  int16_t layer;    // the box's layer, its index among the document's layers from 1
  int16_t place;    // kPlaceOnPage, kPlacePasteboard or kPlaceInText
  int16_t reserved[3];
};
static_assert(sizeof(HostBoxLocation) == 16, "a location record is eight 16-bit values");
constexpr int16_t kPlaceOnPage = 2000;
constexpr int16_t kPlacePasteboard = 2001;
constexpr int16_t kPlaceInText = 2002;

}  // namespace hostapi

namespace hostapi::fn {

// ---- Groups and the selection (XGSb) ----
// (group) dissolves a group: its members stay where they are and join the group that held it
HOSTAPI_FUNCTION(XTDissolveGroup, XGS, 2, int32_t(int32_t))
// (spread box) empties the selection and starts a new one on that spread
HOSTAPI_FUNCTION(XTStartSelection, XGS, 5, int32_t(int32_t))
// (box or group, out handle, out count) a new handle of the group's members (int32 ids, in
// stacking order, back to front) and their number; the caller disposes of the handle
HOSTAPI_FUNCTION(XTGetGroupMembers, XGS, 9, int32_t(int32_t, HostHandle*, int16_t*))
// (current box, box, 1 or 0) selects a box (the outermost group holding it): 1 starts the
// selection with it, 0 adds it; the selected item becomes the current item
HOSTAPI_FUNCTION(XTSelectBox, XGS, 14, int32_t(int32_t, int32_t, int16_t))
// (current box, 1) groups the selection (two or more items of one spread) into a new group,
// which becomes the current item
HOSTAPI_FUNCTION(XTGroupSelection, XGS, 16, int32_t(int32_t, int32_t))

// ---- Items (XBYi, XIGc) ----
// (out pointer) the host's current-item value, which the plug-in may read and write
HOSTAPI_FUNCTION(XTCurrentItemPointer, XBY, 15, int32_t(int32_t**))
// (from text box, to text box, 0 or 1) links the text of one box on into another: the second
// box's chain (and its text) joins the first box's story after the first box
HOSTAPI_FUNCTION(XTLinkTextBoxes, XBY, 2, int32_t(int32_t, int32_t, int16_t))
// (box) answers non-zero for a group (not a status)
HOSTAPI_FUNCTION(XTIsGroup, XIG, 4, int32_t(int32_t))

// ---- A box's place (XXCd) ----
// (box, 0, out location)
HOSTAPI_FUNCTION(XTGetBoxLocation, XXC, 6, int32_t(int32_t, int32_t, HostBoxLocation*))
// (box, horizontal offset, vertical offset, 0 or 1) moves a box (a group with its members)
HOSTAPI_FUNCTION(XTMoveBox, XXC, 11, int32_t(int32_t, Fixed, Fixed, int16_t))

// ---- The clipboard (XUEh) ----
// (box, its document, clipboard document, 1) copies a box to the clipboard
HOSTAPI_FUNCTION(XTCopyBox, XUE, 1, int32_t(int32_t, int32_t, int32_t, int32_t))
// (clipboard document, 1) pastes the clipboard: into the current text box's text at its insertion
// point, else onto the spread of the current page
HOSTAPI_FUNCTION(XTPasteClipboard, XUE, 17, int32_t(int32_t, int32_t))

}  // namespace hostapi::fn
