// The tables of the Layer and DropShadow XTensions (entries from 0). Included by
// hostapi/Functions.h.
//
// Layer ids are 16-bit values above 0. Layer names are 0-terminated UTF-8 texts. A document's
// layers stand back to front; a new layer goes in front of the others, and every new document
// has the layer "Default".
#pragma once

#include "hostapi/LayoutRecords.h"

namespace hostapi::fn {

// ---- Layer XTension ----
// (document, 0, name) answers non-zero when the document has a layer of that name (not a status)
HOSTAPI_FUNCTION(XTLayerNameExists, LayerXT, 0, int32_t(int32_t, int32_t, const char*))
// (document, layer or -1) makes a layer the active one: new boxes go on it; -1 (no layer of the
// plug-in's) makes the document's "Default" layer active
HOSTAPI_FUNCTION(XTSetActiveLayer, LayerXT, 1, int32_t(int32_t, int32_t))
// (document, name, out layer) a new layer in front of the others
HOSTAPI_FUNCTION(XTNewLayer, LayerXT, 4, int32_t(int32_t, const char*, int32_t*))
// (document, layer)
HOSTAPI_FUNCTION(XTShowLayer, LayerXT, 9, int32_t(int32_t, int32_t))
// (document, layer)
HOSTAPI_FUNCTION(XTHideLayer, LayerXT, 10, int32_t(int32_t, int32_t))
// (document, layer) locks a layer: its boxes cannot be changed or moved
HOSTAPI_FUNCTION(XTLockLayer, LayerXT, 11, int32_t(int32_t, int32_t))
// (document, layer)
HOSTAPI_FUNCTION(XTUnlockLayer, LayerXT, 12, int32_t(int32_t, int32_t))
// (document, layer, 1 printed or 0 left out of the output)
HOSTAPI_FUNCTION(XTSetLayerPrintable, LayerXT, 13, int32_t(int32_t, int32_t, int32_t))
// (document, layer, colour)
HOSTAPI_FUNCTION(XTSetLayerColor, LayerXT, 15, int32_t(int32_t, int32_t, const HostRGB*))
// (document, layer, -1 to the back, or a layer to stand in front of)
HOSTAPI_FUNCTION(XTMoveLayer, LayerXT, 17, int32_t(int32_t, int32_t, int32_t))
// (document, layer, 0) deletes a layer with its boxes
HOSTAPI_FUNCTION(XTDeleteLayer, LayerXT, 18, int32_t(int32_t, int32_t, int32_t))
// (document, layer, value) keeps the run-around of the layer's boxes while it is hidden (1) or not
HOSTAPI_FUNCTION(XTSetLayerKeepRunaround, LayerXT, 19, int32_t(int32_t, int32_t, int16_t))
// (box) lets the host apply the box's layer to it (drawing and run-around)
HOSTAPI_FUNCTION(XTUpdateBoxLayer, LayerXT, 24, int32_t(int32_t))
// (box, layer) moves a box to a layer; refused while either layer is locked
HOSTAPI_FUNCTION(XTMoveBoxToLayer, LayerXT, 29, int32_t(int32_t, int32_t))

// ---- DropShadow XTension ----
// (box, shadow) gives a box a drop shadow
HOSTAPI_FUNCTION(XTApplyDropShadow, DropShadowXT, 0, int32_t(int32_t, const HostDropShadowRecord*))

}  // namespace hostapi::fn
