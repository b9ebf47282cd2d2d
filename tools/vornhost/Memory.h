// The command-line host's use of memory.
#pragma once

namespace vornhost {

// Grows the heap in large steps backed by huge pages where the system offers them (see
// Memory.cpp); called first thing, before the heap is much used.
void UseLargeHeapSteps();

}  // namespace vornhost
