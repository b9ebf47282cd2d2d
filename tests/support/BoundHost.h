// A stand-in host with every function group the plug-in requests bound into the plug-in's
// group variables, as start-up would bind them, without running the plug-in's own start-up.
// Header-only: it uses the plug-in core that the test program links (host 9 or host 8).
#pragma once

#include "Public/QuarkFuncGroups.h"
#include "hostsim/Host.h"
#include "support/TestSupport.h"

namespace vorn::test {

class BoundHost {
 public:
  explicit BoundHost(int hostVersion = vorn::kBuildHostVersion) : host_(hostVersion) {
    host_.SetPreferencesFolder((dir_.path() / "Preferences").string());
    vorn::ResetGroupVariables();
    host_.UseExport(&Activate);
    host_.Activate();
    host_.Initialise();
  }
  ~BoundHost() { vorn::ResetGroupVariables(); }
  BoundHost(const BoundHost&) = delete;
  BoundHost& operator=(const BoundHost&) = delete;

  hostsim::Host& host() { return host_; }
  hostsim::Host* operator->() { return &host_; }
  const std::filesystem::path& dir() const { return dir_.path(); }

 private:
  static int32_t Init(hostapi::InitRecord* r) {
    for (hostapi::Group g : vorn::StubGroupsInRequestOrder()) {
      const auto list = vorn::RequestList(g);
      r->RequestFuncGroup(hostapi::GroupCode(g, vorn::kBuildHostVersion), &vorn::GroupVariable(g), list.data(),
                          int32_t(list.size()));
    }
    for (auto bundle : vorn::GroupBundles())
      for (hostapi::Group g : bundle)
        r->RequestFuncGroup(hostapi::GroupCode(g, vorn::kBuildHostVersion), &vorn::GroupVariable(g), nullptr, 0);
    return 0;
  }
  static int32_t Activate(hostapi::ActivationRecord* a) {
    a->RegisterXTension(hostapi::FourCC('t', 's', 'e', 'T'), 0, 11, 0, 0);
    a->InstallInitCallback(&Init, 5, 200, 0);
    return 0;
  }

  TempDir dir_;
  hostsim::Host host_;
};

}  // namespace vorn::test
