// Host functions of a layout's pages, spreads, master pages, sections and guides. Included by
// hostapi/Functions.h.
//
// A layout shows either its document pages or its master pages (the view). Spread indices and
// page numbers count from 1 in the view shown. Master pages 1 and 2 are the host's blank
// masters (single-sided and facing); the masters made for the document follow from 3. Guide
// functions number spreads and pages across both views: master spreads and pages first, then
// the document's (see XTMasterViewShown).
//
// Page and spread functions take a document or its layout reference.
#pragma once

#include "hostapi/LayoutRecords.h"

namespace hostapi::fn {

// ---- Pages and spreads (XPHc, XDDi, XSQb, XPSg) ----
// (document, spread index, out spread box) the box whose record lists the spread's pages
HOSTAPI_FUNCTION(XTGetSpreadBox, XPH, 5, int32_t(int32_t, int32_t, int32_t*))
// (layout, page number) makes the page the current page
HOSTAPI_FUNCTION(XTGoToPage, XPH, 9, int32_t(int32_t, int32_t))
// (document, view: 1 master pages, 0 document pages, out page number) the last page of a view
HOSTAPI_FUNCTION(XTGetLastPage, XPH, 11, int32_t(int32_t, uint8_t, int32_t*))
// (document, after page number, page count, insertion code (kInsert...), master index or 0 for a
// blank master, 1) inserts pages after a document page (0: before the first)
HOSTAPI_FUNCTION(XTInsertPages, XPH, 12, int32_t(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t))
// (layout, page number, 0, out page record) the record of a page of the view shown
HOSTAPI_FUNCTION(XTGetPageInfo, XPH, 21, int32_t(int32_t, int32_t, int32_t, HostPageRecord*))
// (layout, out page number) the current page of the view shown
HOSTAPI_FUNCTION(XTGetCurrentPage, XDD, 65, int32_t(int32_t, int32_t*))
// (document, view: 1 master pages, 0 document pages, out count) the last spread index of a view
HOSTAPI_FUNCTION(XTGetSpreadCount, XSQ, 6, int32_t(int32_t, int32_t, int32_t*))
// (document, page record, out x, out y) the position of the page's top-left corner
HOSTAPI_FUNCTION(XTGetPagePosition, XSQ, 7, int32_t(int32_t, const HostPageRecord*, Fixed*, Fixed*))
// (document, spread index) makes the first page of that spread of the view shown the current page
HOSTAPI_FUNCTION(XTGoToSpread, XSQ, 12, int32_t(int32_t, int32_t))
// (document, page number, start number, numbering style 1-6, prefix) starts a section at a page
HOSTAPI_FUNCTION(XTStartSection, XSQ, 14, int32_t(int32_t, int32_t, int32_t, int32_t, HostString))
// (document, out side) 1 when the document's first page stands right of the spine (every facing
// document of this host), else 0
HOSTAPI_FUNCTION(XTGetFirstPageSide, XPS, 15, int32_t(int32_t, uint8_t*))

// ---- Master pages (XMBd, XDEd, XPGi) ----
// (document, out count) the number of master spreads, blank masters included
HOSTAPI_FUNCTION(XTGetMasterCount, XMB, 2, int32_t(int32_t, int32_t*))
// (document, out count) the number of master pages, blank masters included
HOSTAPI_FUNCTION(XTGetMasterPageCount, XMB, 3, int32_t(int32_t, int32_t*))
// (document, master index, first page, last page) applies a master to document pages: their
// earlier master items go, the master's boxes and guides are copied onto them
HOSTAPI_FUNCTION(XTApplyMaster, XMB, 4, int32_t(int32_t, int32_t, int32_t, int32_t))
// (layout, n) shows the n-th master made for the document (master index n + 2) for editing, or
// the document pages for 0
HOSTAPI_FUNCTION(XTShowMasterPage, XMB, 9, int32_t(int32_t, int32_t))
// (document, two pages, 0, name) adds a master page at the end of the masters
HOSTAPI_FUNCTION(XTNewMasterPage, XMB, 11, int32_t(int32_t, int32_t, int32_t, HostString))
// (layout) answers non-zero while the master pages are shown (not a status)
HOSTAPI_FUNCTION(XTMasterViewShown, XDE, 13, int32_t(int32_t))
// (spread box of a master, name) names the master
HOSTAPI_FUNCTION(XTSetMasterName, XPG, 263, int32_t(int32_t, HostString))

// ---- Guides (XGEc) ----
// (document, spread or page number, kind, which, out count)
HOSTAPI_FUNCTION(XTGuideCount, XGE, 3, int32_t(int32_t, int32_t, int32_t, int32_t, int32_t*))
// (document, number, kind, index, out guide, which)
HOSTAPI_FUNCTION(XTGetGuide, XGE, 4, int32_t(int32_t, int32_t, int32_t, int32_t, HostGuideRecord*, int32_t))
// (document, number, kind, index, guide, which) replaces a guide
HOSTAPI_FUNCTION(XTSetGuide, XGE, 5,
                 int32_t(int32_t, int32_t, int32_t, int32_t, const HostGuideRecord*, int32_t))
// (document, number, kind, index, which)
HOSTAPI_FUNCTION(XTDeleteGuide, XGE, 6, int32_t(int32_t, int32_t, int32_t, int32_t, int32_t))
// (document, number, kind, guide, which, out index of the new guide)
HOSTAPI_FUNCTION(XTAddGuide, XGE, 7,
                 int32_t(int32_t, int32_t, int32_t, const HostGuideRecord*, int32_t, int32_t*))

// ---- Rectangles (XFSb): top, left, bottom, right ----
// (rectangle, dx, dy) moves the left and right edges in by dx, top and bottom by dy
HOSTAPI_FUNCTION(XTInsetRect, XFS, 2, int32_t(Fixed*, Fixed, Fixed))
// (rectangle, dx, dy) moves the rectangle by dx, dy
HOSTAPI_FUNCTION(XTOffsetRect, XFS, 3, int32_t(Fixed*, Fixed, Fixed))

}  // namespace hostapi::fn
