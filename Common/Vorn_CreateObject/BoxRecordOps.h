// Small operations on installed host boxes and their records.
#pragma once

#include <cstdint>

#include "hostapi/LayoutRecords.h"

namespace vorn {

// Releases a record the host handed out (the builder always passes 1).
int32_t DisposeBoxRecord(hostapi::HostBoxRecord* record, int32_t flag);
// Deletes a box; the host's status.
int32_t DeleteBox(int32_t box, uint8_t flag);
// The bounds (top, left, bottom, right, 16.16) of an installed box, 1 pt larger on every side
// for outline shapes and boxes with content; false when the box's record cannot be had.
bool GetBoxBounds(int32_t box, hostapi::Fixed bounds[4]);
// The run-around kind of an installed box (0 when its record cannot be had).
int32_t GetBoxRunaroundType(int32_t box);
void SetBoxRunaroundType(int32_t box, int32_t kind);

}  // namespace vorn
