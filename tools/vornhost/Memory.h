// The command-line host's use of memory.
#pragma once

namespace vornhost {

// Grows the heap in large steps backed by huge pages where the system offers them (see
// Memory.cpp); called first thing, before the heap is much used.
void UseLargeHeapSteps();

// VORN_HEAP_STEPS=off leaves the heap as the allocator makes it (for measuring what the steps gain).
inline constexpr const char* kHeapStepsVariable = "VORN_HEAP_STEPS";

}  // namespace vornhost
