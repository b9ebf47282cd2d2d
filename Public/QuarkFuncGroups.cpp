/*
 * Holds the group variables and builds, at compile time, one request list per stub group for this
 * build's host version, with spans over them for lookup at run time. Stub groups are requested in
 * enum order, and host 8 takes only the first kStubGroupCountHost8 of them. The bundle groups are
 * requested by code alone, in the fixed order of kBundles. ResetGroupVariables nulls every table,
 * so HostHas and CallHost answer "not bound" until the tables are bound again.
 */
#include "Public/QuarkFuncGroups.h"

#include <array>
#include <tuple>
#include <utility>

namespace vorn {

using hostapi::Group;

hostapi::GroupTable gGroupVariables[hostapi::kGroupCount] = {};

namespace {

template <size_t... I>
constexpr auto MakeAllRequestLists(std::index_sequence<I...>) {
  return std::make_tuple(hostapi::MakeRequestList<Group(I), kBuildHostVersion>()...);
}

// One constexpr request list per stub group, built from hostapi's group descriptions.
constexpr auto kRequestLists = MakeAllRequestLists(std::make_index_sequence<hostapi::kStubGroupCount>());

template <size_t... I>
std::array<std::span<const uint32_t>, hostapi::kStubGroupCount> MakeSpans(std::index_sequence<I...>) {
  return {std::span<const uint32_t>(std::get<I>(kRequestLists))...};
}

const auto kRequestSpans = MakeSpans(std::make_index_sequence<hostapi::kStubGroupCount>());

template <size_t... I>
constexpr auto MakeStubOrder(std::index_sequence<I...>) {
  return std::array<Group, sizeof...(I)>{Group(I)...};
}

// On host 8 the request order is a prefix of the enum, so groups only host 9 requests must come
// after the rest.
constexpr int kRequestedStubGroups =
    kBuildHostVersion == 8 ? hostapi::kStubGroupCountHost8 : hostapi::kStubGroupCount;
constexpr auto kStubOrder = MakeStubOrder(std::make_index_sequence<kRequestedStubGroups>());

constexpr Group kBundleLT[] = {Group::LTA, Group::LTB, Group::LTC, Group::LTD};
constexpr Group kBundleLG[] = {Group::LGA, Group::LGB, Group::LGC, Group::LGD, Group::LGE, Group::LGF,
                               Group::LGG, Group::LGH, Group::LGI, Group::LGJ, Group::LGK, Group::LGL};
constexpr Group kBundleQS[] = {Group::QSA, Group::QSC, Group::QSB};
constexpr Group kBundleLO[] = {Group::LOA};
constexpr std::span<const Group> kBundles[] = {kBundleLT, kBundleLG, kBundleQS, kBundleLO};

}  // namespace

std::span<const uint32_t> RequestList(Group g) {
  // A group whose count is 0 on this build answers an empty span, even though a list was built for
  // it.
  if (!hostapi::IsStubGroup(g) || hostapi::ListCount(g, kBuildHostVersion) == 0) return {};
  return kRequestSpans[size_t(g)];
}

std::span<const Group> StubGroupsInRequestOrder() { return kStubOrder; }

std::span<const std::span<const Group>> GroupBundles() { return kBundles; }

void ResetGroupVariables() {
  for (auto& v : gGroupVariables) v = nullptr;
}

}  // namespace vorn
