// The host-8 deliverable sizes a table anchored in text like the host-9 one, but does not ask
// the Table XTension whether the table keeps its proportions, nor pass it the sized bounds.
#include "Common/Vorn_CreateObject/TableParts.h"

namespace vorn {

void TableKeepsProportions(int32_t) {}

void PassBoundsToTable(int32_t, const hostapi::Fixed[4]) {}

}  // namespace vorn
