// Box data tags: blocks attached to a host box under a 32-bit key. The host keeps its own copy
// of each block; blocks are little-endian. Keys are 32-bit values; "CTLI", "LAY#", "VRNi" and
// "XQBK" name the key's bytes in memory order, "HTPI" the value's characters from the high byte.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/ReadInDesign/BoxRecord.h"
#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/Vorn_CreateObject/BoxTags.h"  // the keys the builder also reads back

namespace vorn {

// The keys "CTLI", "LAY#" and "VRNi" are in BoxTags.h, with the functions that read tags back.
inline constexpr uint32_t kTagBlend = 0x4B425158;        // "XQBK": the blend block of a gradient fill
inline constexpr uint32_t kTagPicturePath = 0x48545049;  // "HTPI": a picture's link path

// Attaches a copy of the bytes to the box under the key; answers the host's status, 0 when the
// tag is attached. (Most callers pass failures over: a box without its tag takes no part in
// the pass that would read it.)
int32_t AttachBoxTag(int32_t box, uint32_t key, const std::vector<uint8_t>& bytes);
// The "HTPI" block of a link path: int32 encoding, int32 unit count, the units and a 0 unit.
std::vector<uint8_t> PicturePathBlock(const TextRec& path);
// AttachBoxDataTags is declared with the box installer (BoxInstaller.h).

}  // namespace vorn
