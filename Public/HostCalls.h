// Typed calls into the host's function tables. Every call of the plug-in into the host goes
// through CallHost<F>() (or a named wrapper built on it), so that no other file indexes a
// table by hand. The entry number of F in this build's list is found at compile time: the
// host-8 and host-9 lists differ and this hides it.
#pragma once

#include <type_traits>
#include <utility>

#include "Public/QuarkFuncGroups.h"
#include "hostapi/Functions.h"

namespace vorn {

// The entry of function F in the table this build requests.
template <typename F>
constexpr int EntryOf() {
  return hostapi::EntryInList(F::group, F::host9Entry, kBuildHostVersion);
}

// True when the host bound a table for F's group and that table has a function for F.
template <typename F>
bool HostHas() {
  constexpr int entry = EntryOf<F>();
  if constexpr (entry < 0) {
    return false;
  } else {
    const hostapi::GroupTable table = GroupVariable(F::group);
    return table != nullptr && table[entry] != nullptr;
  }
}

// Calls host function F with the given arguments. When the group is not bound (or this build's
// list lacks F) the call answers kErrGroupNotBound without reaching the host.
template <typename F, typename... Args>
int32_t CallHost(Args&&... args) {
  using Signature = typename F::Signature;
  static_assert(std::is_same_v<std::invoke_result_t<Signature*, Args...>, int32_t>,
                "host functions answer a 32-bit status");
  constexpr int entry = EntryOf<F>();
  if constexpr (entry < 0) {
    return hostapi::kErrGroupNotBound;
  } else {
    const hostapi::GroupTable table = GroupVariable(F::group);
    if (table == nullptr || table[entry] == nullptr) return hostapi::kErrGroupNotBound;
    return reinterpret_cast<Signature*>(table[entry])(std::forward<Args>(args)...);
  }
}

}  // namespace vorn
