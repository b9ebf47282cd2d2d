// Host functions of documents, layouts and document preferences. Included by
// hostapi/Functions.h.
#pragma once

namespace hostapi::fn {

// ---- Creating documents (XPKn) ----
// (page height, page width, margins (top, left, bottom, right), facing byte, columns, gutter,
// 0, 1, 0, out setup) makes a document setup; answers 0 and a setup id, or a status
HOSTAPI_FUNCTION(XTNewDocumentSetup, XPK, 63,
                 int32_t(Fixed, Fixed, const Fixed*, uint8_t, int16_t, Fixed, int32_t, int32_t, int32_t, int32_t*))
// (document name, out document reference)
HOSTAPI_FUNCTION(XTNewDocument, XPK, 6, int32_t(HostString, int32_t*))
// (document, layout name, layout type 'XDOC', setup, out layout id: -1 when none was made)
HOSTAPI_FUNCTION(XTNewLayout, XPK, 10, int32_t(int32_t, HostString, uint32_t, int32_t, int32_t*))
// (setup) releases a setup
HOSTAPI_FUNCTION(XTReleaseDocumentSetup, XPK, 24, int32_t(int32_t))
// (document, 1) closes a document without saving it
HOSTAPI_FUNCTION(XTCloseDocument, XPK, 37, int32_t(int32_t, int32_t))

// ---- Document references and ids (XDDi, XGDc) ----
// () answers the current document's id, -1 when there is none
HOSTAPI_FUNCTION(XTCurrentDocumentId, XDD, 9, int32_t())
// (out window) the current document's window
HOSTAPI_FUNCTION(XTCurrentDocumentWindow, XDD, 11, int32_t(HostWindowRef*))
// (document, minutes) how often the host saves the document by itself; 0: never
HOSTAPI_FUNCTION(XTSetAutoSaveInterval, XDD, 50, int32_t(int32_t, int32_t))
// (document id) answers the document's reference, 0 when there is none
HOSTAPI_FUNCTION(XTDocumentRefOfId, XDD, 57, int32_t(int32_t))
// (document or layout reference) answers the 16-bit document id, -1 when there is none
HOSTAPI_FUNCTION(XTDocumentIdOf, XDD, 58, int32_t(int32_t))
// (document, out layout reference)
HOSTAPI_FUNCTION(XTLayoutOfDocument, XDD, 67, int32_t(int32_t, int32_t*))
// (document id) makes that document the current one
HOSTAPI_FUNCTION(XTSelectDocument, XGD, 2, int32_t(int32_t))
// (document) answers the document's asset space, 0 on failure
HOSTAPI_FUNCTION(XTAssetSpaceOf, XAT, 22, int32_t(int32_t))

// ---- Document preferences (XPGi, XDEd, XVJd) ----
// (document, where) where the host adds pages when text overflows the last box of an automatic
// chain: 0 off (no pages are added), 1 at the end of the story, 2 at the end of the section, 3 at
// the end of the document
HOSTAPI_FUNCTION(XTSetAutoPageInsertion, XPG, 35, int32_t(int32_t, uint8_t))
// (document, byte) non-zero: standard ligatures (fi, fl) are set where the font has them
HOSTAPI_FUNCTION(XTSetLigatures, XPG, 47, int32_t(int32_t, uint8_t))
// (document, horizontal unit, vertical unit): 0 inches, 1 millimeters, 2 agates, 3 picas, 4 points,
// 5 decimal inches, 6 ciceros, 7 centimeters
HOSTAPI_FUNCTION(XTSetMeasurementUnits, XPG, 8, int32_t(int32_t, uint8_t, uint8_t))
// (document, offset, horizontal scale, vertical scale), 16.16 percent
HOSTAPI_FUNCTION(XTSetSuperscript, XPG, 103, int32_t(int32_t, Fixed, Fixed, Fixed))
// (document, offset, horizontal scale, vertical scale), 16.16 percent
HOSTAPI_FUNCTION(XTSetSubscript, XPG, 107, int32_t(int32_t, Fixed, Fixed, Fixed))
// (document, horizontal scale, vertical scale), 16.16 percent
HOSTAPI_FUNCTION(XTSetSmallCaps, XPG, 115, int32_t(int32_t, Fixed, Fixed))
// (layout, byte) non-zero: when a page gets another master page, the items of the old master that
// were changed on the page stay; zero: they are deleted with the old master's items
HOSTAPI_FUNCTION(XTSetKeepMasterItemChanges, XPG, 252, int32_t(int32_t, uint8_t))
// (document, length) the distance between two lines of the baseline grid; above 0
HOSTAPI_FUNCTION(XTSetBaselineGridIncrement, XPG, 67, int32_t(int32_t, Fixed))
// (document, length) where the baseline grid starts, down from the top of the page; 0 or more
HOSTAPI_FUNCTION(XTSetBaselineGridStart, XPG, 63, int32_t(int32_t, Fixed))
// (layout, byte) non-zero: the layout's windows show invisible characters (spaces, tabs, returns)
HOSTAPI_FUNCTION(XTSetShowInvisibles, XDE, 11, int32_t(int32_t, uint8_t))
// (layout, baseline grid byte, page grid byte) non-zero: the grid shows in the layout's windows
HOSTAPI_FUNCTION(XTSetGridsShown, XVJ, 15, int32_t(int32_t, uint8_t, uint8_t))
// (status) answers the status the plug-in should act on for a host status
HOSTAPI_FUNCTION(XTCheckStatus, XUU, 12, int32_t(int32_t))

}  // namespace hostapi::fn
