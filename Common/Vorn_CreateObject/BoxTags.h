// Box data tags the builder reads back: small little-endian blocks the host keeps with a box
// under a 32-bit key (read through the box's data reference, removed with no block).
#pragma once

#include <cstdint>

namespace vorn {

// Keys, named by their bytes in memory order.
inline constexpr uint32_t kTagMasterItem = 0x494C5443;  // "CTLI": the InDesign uid of a master item
inline constexpr uint32_t kTagLayer = 0x2359414C;       // "LAY#": the InDesign uid of the item's layer
inline constexpr uint32_t kTagIgnoreWrap = 0x694E5256;  // "VRNi": the item's ignore-wrap flag

// The int32 at the start of a box's tag: false when the box has no such tag (or it is shorter
// than 4 bytes). The host's copy of the block is disposed of.
bool ReadBoxTag(int32_t box, uint32_t tag, int32_t* value);
// Removes a tag from a box.
void RemoveBoxTag(int32_t box, uint32_t tag);

}  // namespace vorn
