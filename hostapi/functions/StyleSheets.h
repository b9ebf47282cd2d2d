// Host functions of asset spaces and their style sheets. Included by hostapi/Functions.h.
//
// An asset space holds a document's (or the application's) named assets by kind; style sheets
// are kinds 1 (character) and 2 (paragraph) and are numbered by their index in the space's list
// of that kind and reached through an asset id. Paragraph style-sheet records have the layout of
// the running host's version (HostParaStyleSheet on host 9, HostParaStyleSheet8 on host 8).
#pragma once

#include "hostapi/TextRecords.h"

namespace hostapi::fn {

// () answers the application's asset space (what new documents start from), 0 when none
HOSTAPI_FUNCTION(XTApplicationAssetSpace, XAT, 11, int32_t())
// (space) releases a space obtained without a document
HOSTAPI_FUNCTION(XTReleaseAssetSpace, XAT, 3, int32_t(int32_t))
// (space, kind) tells the host that the space's assets of that kind changed
HOSTAPI_FUNCTION(XTAnnounceAssetChange, XAT, 23, int32_t(int32_t, int32_t))
// (space, kind): answers the number of assets of that kind (not a status; negative for a bad
// space or kind)
HOSTAPI_FUNCTION(XTCountAssets, XAT, 6, int32_t(int32_t, int32_t))
// (space, kind, index, out asset id)
HOSTAPI_FUNCTION(XTAssetIdAt, XAT, 7, int32_t(int32_t, int32_t, int32_t, int32_t*))
// (space, kind, asset id) deletes an asset
HOSTAPI_FUNCTION(XTDeleteAsset, XAT, 5, int32_t(int32_t, int32_t, int32_t))
// (space, paragraph style-sheet record, out asset id) adds a style sheet at the end of the list;
// a name that the space already holds (compared without case) is refused
HOSTAPI_FUNCTION(XTAddParaStyleSheet, XAT, 59, int32_t(int32_t, const void*, int32_t*))
// (space, asset id, out record) copies a paragraph style sheet out
HOSTAPI_FUNCTION(XTGetParaStyleSheet, XAT, 60, int32_t(int32_t, int32_t, void*))
// (space, asset id, record) replaces a paragraph style sheet
HOSTAPI_FUNCTION(XTSetParaStyleSheet, XAT, 61, int32_t(int32_t, int32_t, const void*))
// (space, character style-sheet record, out asset id), as XTAddParaStyleSheet
HOSTAPI_FUNCTION(XTAddCharStyleSheet, XAT, 62, int32_t(int32_t, const HostCharStyleSheet*, int32_t*))
// (space, asset id, out record)
HOSTAPI_FUNCTION(XTGetCharStyleSheet, XAT, 63, int32_t(int32_t, int32_t, HostCharStyleSheet*))
// (space, asset id, record)
HOSTAPI_FUNCTION(XTSetCharStyleSheet, XAT, 64, int32_t(int32_t, int32_t, const HostCharStyleSheet*))

}  // namespace hostapi::fn
