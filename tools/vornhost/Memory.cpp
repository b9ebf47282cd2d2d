// Every page a process touches for the first time costs a page fault, and in a virtual machine
// a fault costs several microseconds: a small conversion touches a thousand pages of heap (the
// document read whole, the models built from it), which adds milliseconds to every run. The
// heap is therefore made to go on from a huge-page boundary and grown in large steps that are
// kept when freed; every thread and large block allocates from it, and the step is marked for
// transparent huge pages, so that one fault maps 2 MB where the system allows it. Where it does
// not (or under a sanitizer, whose allocator leaves the heap alone) only the step changes.
//
// Measured (bench/StartupBench, one-page conversions run alternately with and without the steps,
// on a machine that gives transparent huge pages when asked): the steps take a fifth to a third
// off the run and half its page faults. Where the system refuses huge pages they gain nothing.
#include "Memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vornhost {

void UseLargeHeapSteps() {
  if (const char* steps = std::getenv(kHeapStepsVariable); steps != nullptr && std::strcmp(steps, "off") == 0)
    return;
  constexpr size_t kStep = size_t(32) << 20;
  constexpr uintptr_t kHugePage = uintptr_t(2) << 20, kPage = 4096;
  const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
  if (end == uintptr_t(-1)) return;
  // The allocator takes a break moved by someone else as a gap and goes on after it: its heap
  // then goes on a page before a huge-page boundary. A huge page is mapped only where nothing
  // was touched before the step was marked, so the block that grows the heap spans the step:
  // its bookkeeping lands on the page before the boundary and on the step's last block.
  const uintptr_t boundary = (end + kPage + kHugePage - 1) & ~(kHugePage - 1);
  if (sbrk(intptr_t(boundary - kPage - end)) == reinterpret_cast<void*>(-1)) return;
  mallopt(M_MMAP_THRESHOLD, int(kStep));
  mallopt(M_TRIM_THRESHOLD, int(2 * kStep));
  mallopt(M_ARENA_MAX, 1);
  void* volatile step = std::malloc(kStep - kHugePage);
  const auto stepEnd = reinterpret_cast<uintptr_t>(sbrk(0)) & ~(kHugePage - 1);
  if (step != nullptr && stepEnd > boundary + kHugePage)
    madvise(reinterpret_cast<void*>(boundary), stepEnd - kHugePage - boundary, MADV_HUGEPAGE);
  std::free(step);
  mallopt(M_TOP_PAD, int(kStep));
}

}  // namespace vornhost
