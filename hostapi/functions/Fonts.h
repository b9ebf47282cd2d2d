// Host functions of the host's font list and its font faces. Included by hostapi/Functions.h.
//
// The host numbers fonts with 16-bit ids: the system's faces from kFirstSystemFontId on, fonts
// that documents name but the system lacks ("missing fonts") with negative numbers.
#pragma once

#include "hostapi/TextRecords.h"

namespace hostapi::fn {

// (out font list) the host's font list
HOSTAPI_FUNCTION(XTGetFontList, XFU, 4, int32_t(HostFontList**))
// (font list) opens the list for adding fonts
HOSTAPI_FUNCTION(XTBeginFontListChange, XFU, 5, int32_t(HostFontList*))
// (in/out font id, name, mode, font list, out found byte): kFontByName writes the id of a full
// face name or a family name; kFontByNumber tells whether the id is in use
HOSTAPI_FUNCTION(XTFindFont, XFU, 74, int32_t(int16_t*, HostString, int32_t, HostFontList*, uint8_t*))
// (font list, entry, kind) adds a font under its number (kFontMissing for a missing font)
HOSTAPI_FUNCTION(XTAddFontToList, XFU, 76, int32_t(HostFontList*, const HostFontEntry*, int32_t))
// (font id, style bits 0..1, out face) the face of a font in a style; the caller releases it
HOSTAPI_FUNCTION(XTGetFontFace, XFU, 56, int32_t(int16_t, int16_t, int32_t*))
// (face, out value): kFaceOwnSmallCaps for a face with small capitals of its own
HOSTAPI_FUNCTION(XTGetFontFaceValue, XFU, 40, int32_t(int32_t, int32_t*))
// (face) releases a face
HOSTAPI_FUNCTION(XTReleaseFontFace, XFU, 44, int32_t(int32_t))

}  // namespace hostapi::fn
