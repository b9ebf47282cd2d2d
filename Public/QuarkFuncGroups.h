// The plug-in's side of the host's function groups: the group variables, the request lists of
// this build's host version and the companion XTensions' tables. Part of every module; the
// typed calls through these tables are in Public/HostCalls.h.
#pragma once

#include <cstdint>
#include <span>

#include "hostapi/FunctionGroups.h"
#include "hostapi/HostTypes.h"

#ifndef VORN_HOST_VERSION
#error "VORN_HOST_VERSION (9 or 8) must be set by the build"
#endif

namespace vorn {

// The host version this module is built for (9 or 8).
constexpr int kBuildHostVersion = VORN_HOST_VERSION;

// Group variables, one per group, indexed by hostapi::Group. A null variable means the group
// (or companion table) is not bound.
extern hostapi::GroupTable gGroupVariables[hostapi::kGroupCount];

constexpr hostapi::GroupTable& GroupVariable(hostapi::Group g) { return gGroupVariables[size_t(g)]; }

// The request list of a stub group for this build: marker, then function numbers. Empty for
// groups this build does not request by list.
std::span<const uint32_t> RequestList(hostapi::Group g);

// The groups this build requests by list, in request order (121 on host 9, 120 on host 8).
std::span<const hostapi::Group> StubGroupsInRequestOrder();

// The four bundles of groups requested by code alone, in request order.
std::span<const std::span<const hostapi::Group>> GroupBundles();

// Clears every group variable (for a new activation).
void ResetGroupVariables();

}  // namespace vorn

// The group variables under their own names.
#define VORN_GROUP_VARIABLE(Var, G) \
  inline hostapi::GroupTable& Var = vorn::gGroupVariables[size_t(hostapi::Group::G)];
#include "Public/GroupVariableNames.inc"
#undef VORN_GROUP_VARIABLE
