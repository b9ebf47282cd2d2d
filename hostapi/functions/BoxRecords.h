// Host functions of boxes: box records, installing, walking and deleting boxes, shapes, and a
// picture box's picture view. Included by hostapi/Functions.h.
#pragma once

#include "hostapi/LayoutRecords.h"

namespace hostapi::fn {

// ---- Box records (XXCd) ----
// (record, 1) releases a record the host handed out
HOSTAPI_FUNCTION(XTDisposeBoxRecord, XXC, 1, int32_t(HostBoxRecord*, int32_t))
// (document, content kind, shape type, out record) a new record with the host's defaults
HOSTAPI_FUNCTION(XTNewBoxRecord, XXC, 2, int32_t(int32_t, int32_t, int16_t, HostBoxRecord**))
// (0, box or spread box, 0, out record) a copy of a box's record
HOSTAPI_FUNCTION(XTGetBoxRecord, XXC, 3, int32_t(int32_t, int32_t, int32_t, HostBoxRecord**))
// (record, box or spread box, 0, 0) writes a record back
HOSTAPI_FUNCTION(XTPutBoxRecord, XXC, 4, int32_t(const HostBoxRecord*, int32_t, int32_t, int32_t))
// (record, box, 0, out second status) writes a record back and lets the host redraw the box
HOSTAPI_FUNCTION(XTSetXTBox, XXC, 5, int32_t(const HostBoxRecord*, int32_t, int32_t, int32_t*))
// (record, out shape type)
HOSTAPI_FUNCTION(XTGetBoxShapeType, XXC, 7, int32_t(const HostBoxRecord*, uint8_t*))

// ---- Boxes (XBYi) ----
// (document, spread index of the view shown, 0 or 1, out box) the backmost box of a spread, 0
// when it has none
HOSTAPI_FUNCTION(XTFirstBoxOfSpread, XBY, 6, int32_t(int32_t, int32_t, int32_t, int32_t*))
// (box, 0 or 1, out box) the box in front of it on its spread, 0 after the frontmost
HOSTAPI_FUNCTION(XTNextBoxOfSpread, XBY, 8, int32_t(int32_t, int32_t, int32_t*))
// (box, 0) deletes a box
HOSTAPI_FUNCTION(XTDeleteBox, XBY, 10, int32_t(int32_t, uint8_t))
// (out box) the current box, 0 for none
HOSTAPI_FUNCTION(XTGetCurrentBox, XBY, 16, int32_t(int32_t*))
// (box or 0) makes a box the current box
HOSTAPI_FUNCTION(XTSetCurrentBox, XBY, 17, int32_t(int32_t))
// (document, record, 0, 0, 0, out box) installs a box from a record on the spread of the current
// page, on the active layer, in front of the spread's boxes
HOSTAPI_FUNCTION(XTInstallBox, XBY, 19, int32_t(int32_t, HostBoxRecord*, int32_t, int32_t, int32_t, int32_t*))
// (box) answers non-zero when the box exists (not a status)
HOSTAPI_FUNCTION(XTBoxExists, XBY, 20, int32_t(int32_t))
// (box, out rectangle, 0 or 1, 0) the bounds of a box: its own, or its outline's
HOSTAPI_FUNCTION(XTGetBoxBounds, XBY, 45, int32_t(int32_t, Fixed*, int32_t, int32_t))

// ---- Shapes (XSIg): see HostShapeHeader ----
// (shape, contour, -1 to append, point kind, then three vertical and horizontal pairs: the handle
// before the point, the point, the handle after it) adds a point at the end of a contour
HOSTAPI_FUNCTION(XTAddShapePoint, XSI, 16,
                 int32_t(HostHandle, int32_t, int32_t, int32_t, Fixed, Fixed, Fixed, Fixed, Fixed, Fixed))
// (shape, contour, out contour index) opens a new contour at the end
HOSTAPI_FUNCTION(XTAddContour, XSI, 22, int32_t(HostHandle, int32_t, int32_t*))
// (shape, contour) brings a contour's points in order after a change
HOSTAPI_FUNCTION(XTUpdateContour, XSI, 25, int32_t(HostHandle, int32_t))
// (shape, out rectangle) the bounds of all points
HOSTAPI_FUNCTION(XTGetShapeBounds, XSI, 26, int32_t(HostHandle, Fixed*))
// (shape, contour, out rectangle) the bounds of one contour
HOSTAPI_FUNCTION(XTGetContourBounds, XSI, 27, int32_t(HostHandle, int32_t, Fixed*))
// (shape, contour) ends a contour
HOSTAPI_FUNCTION(XTEndContour, XSI, 28, int32_t(HostHandle, int32_t))
// (shape) answers non-zero when the shape is closed (not a status)
HOSTAPI_FUNCTION(XTShapeIsClosed, XSI, 29, int32_t(HostHandle))
// (shape, 1) ends a shape: its header's bounds and counts become final
HOSTAPI_FUNCTION(XTEndShape, XSI, 39, int32_t(HostHandle, int32_t))
// (shape) disposes of a shape
HOSTAPI_FUNCTION(XTDisposeShape, XSI, 60, int32_t(HostHandle))
// (shape) answers non-zero when the shape has no point (not a status)
HOSTAPI_FUNCTION(XTShapeIsEmpty, XSI, 61, int32_t(HostHandle))
// (shape, horizontal scale, vertical scale) scales a shape about its top-left corner
HOSTAPI_FUNCTION(XTScaleShape, XSI, 65, int32_t(HostHandle, Fixed, Fixed))
// (out shape) a new empty shape
HOSTAPI_FUNCTION(XTNewShape, XSI, 66, int32_t(HostHandle*))
// (shape, from rectangle, to rectangle) maps a shape's points from one rectangle into another
HOSTAPI_FUNCTION(XTMapShape, XSI, 79, int32_t(HostHandle, const Fixed*, const Fixed*))
// (shape) answers non-zero when the shape's points were in order already (not a status)
HOSTAPI_FUNCTION(XTNormalizeShape, XSI, 83, int32_t(HostHandle))
// (shape) recomputes the header after a change
HOSTAPI_FUNCTION(XTUpdateShape, XSI, 84, int32_t(HostHandle))

// ---- Picture view (XIGc, XPUg) ----
// (box) answers non-zero for a picture box (not a status)
HOSTAPI_FUNCTION(XTIsPictureBox, XIG, 7, int32_t(int32_t))
// (box, out picture) the picture in a box; an error when it holds none
HOSTAPI_FUNCTION(XTGetBoxPicture, XPU, 71, int32_t(int32_t, int32_t*))
// (picture, opacity)
HOSTAPI_FUNCTION(XTSetPictureOpacity, XPU, 75, int32_t(int32_t, Fixed))
// (picture, colour index)
HOSTAPI_FUNCTION(XTSetPictureColor, XPU, 107, int32_t(int32_t, int16_t))
// (picture, shade)
HOSTAPI_FUNCTION(XTSetPictureShade, XPU, 109, int32_t(int32_t, Fixed))
// (picture, out flag) 1 when the picture's view is locked against changes
HOSTAPI_FUNCTION(XTGetPictureViewLocked, XPU, 110, int32_t(int32_t, uint8_t*))
// (picture, value)
HOSTAPI_FUNCTION(XTSetPictureViewMode, XPU, 120, int32_t(int32_t, int16_t))
// (picture, first view scale)
HOSTAPI_FUNCTION(XTSetPictureViewScale1, XPU, 122, int32_t(int32_t, Fixed))
// (picture, second view scale)
HOSTAPI_FUNCTION(XTSetPictureViewScale2, XPU, 124, int32_t(int32_t, Fixed))
// (box, 0 or 1, out state) the state of the box's picture: 0 none, 1 missing, 2 modified, other
// values the host's
HOSTAPI_FUNCTION(XTGetPictureState, XPU, 134, int32_t(int32_t, int32_t, int32_t*))

}  // namespace hostapi::fn
