#include "UnknownStubs.h"

#include <array>
#include <utility>

#include "hostsim/Host.h"

namespace hostsim {
namespace {

// Called through a table slot with whatever arguments the plug-in passes; they are not read.
template <size_t Slot>
int32_t Stub() {
  return Host::Current().CallUnknown(Slot);
}

template <size_t... I>
constexpr std::array<hostapi::HostProc, sizeof...(I)> MakeStubs(std::index_sequence<I...>) {
  return {reinterpret_cast<hostapi::HostProc>(&Stub<I>)...};
}

}  // namespace

hostapi::HostProc UnknownStub(size_t slot) {
  static const auto stubs = MakeStubs(std::make_index_sequence<kUnknownStubCount>());
  return slot < stubs.size() ? stubs[slot] : nullptr;
}

}  // namespace hostsim
