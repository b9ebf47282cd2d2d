// The box installer: one decoded page item (a BoxRecord) becomes one host box with its geometry,
// frame, fill, run-around, text settings, picture, data tags, drop shadow and layer.
// BuildBoxFromItem itself is declared with the item walk (Common/ReadInDesign/ItemWalk.h).
#pragma once

#include <cstdint>

#include "Common/ReadInDesign/BoxRecord.h"
#include "Common/ReadInDesign/ConversionContext.h"
#include "hostapi/LayoutRecords.h"

namespace vorn {

// The host shape of an outline, or 0 when there is no geometry, the host gives no shape, the
// shape is empty or (with a context) the user stops the conversion while it is built. The caller
// keeps and frees the geometry.
hostapi::HostHandle BuildBezierShape(ConversionContext* ctx, PathGeometry geometry);
// The header of a host shape (a host memory handle): read, false when the handle holds none; and
// written back.
bool ReadShapeHeader(hostapi::HostHandle shape, hostapi::HostShapeHeader* header);
void WriteShapeHeader(hostapi::HostHandle shape, const hostapi::HostShapeHeader& header);
// Copy the box's (the picture's: only when the box names a picture file) run-around block into a
// host box record; a block's outline becomes a host shape and its geometry is freed.
void SetBoxRunaround(ConversionContext* ctx, hostapi::HostBoxRecord* record, BoxRecord* box);
void SetPictureRunaround(ConversionContext* ctx, hostapi::HostBoxRecord* record, BoxRecord* box);
// The drop-shadow record of a box's shadow effect.
hostapi::HostDropShadowRecord DropShadowRecord(const BoxRecord& box);

// What the installer calls in other components: pictures, box data tags and anchored boxes.
void LoadEmbeddedPicture(ConversionContext* ctx, BoxRecord* box, int32_t grey);
void SetPictureBoxSettings(ConversionContext* ctx, hostapi::HostBoxRecord* record, BoxRecord* box);
void ImportPictureIntoBox(ConversionContext* ctx, hostapi::HostBoxRecord* record, BoxRecord* box);
void AttachBoxDataTags(ConversionContext* ctx, BoxRecord* box);
void AddAnchoredBoxPair(ConversionContext* ctx, int32_t textBox, int32_t anchoredBox);

}  // namespace vorn
