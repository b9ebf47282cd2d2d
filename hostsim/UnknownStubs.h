// A pool of distinct entry points for functions the host does not have. Each slot is its own
// function, so the host knows which requested function a call was meant for.
#pragma once

#include <cstddef>

#include "hostapi/HostTypes.h"

namespace hostsim {

constexpr size_t kUnknownStubCount = 6144;

// The entry point of slot i (i < kUnknownStubCount).
hostapi::HostProc UnknownStub(size_t slot);

}  // namespace hostsim
