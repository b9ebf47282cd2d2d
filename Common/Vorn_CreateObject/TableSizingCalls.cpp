// The sizing calls of the Table XTension that only the host-9 deliverable makes.
#include "Common/Vorn_CreateObject/TableParts.h"
#include "Public/HostWrappers.h"

#if VORN_HOST_VERSION != 8  // the host-8 deliverable's are empty operations of its own

namespace vorn {

void TableKeepsProportions(int32_t tableBox) {
  uint8_t keeps = 1;
  XTGetTableKeepsProportions(tableBox, &keeps);
}

void PassBoundsToTable(int32_t tableBox, const hostapi::Fixed bounds[4]) {
  XTSetTableBounds(tableBox, bounds[0], bounds[1], bounds[2], bounds[3]);
}

}  // namespace vorn

#endif  // VORN_HOST_VERSION != 8
