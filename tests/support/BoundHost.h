// A stand-in host with every function group the plug-in requests bound into the plug-in's
// group variables, as start-up would bind them, without running the plug-in's own start-up.
// Header-only: it uses the plug-in core that the test program links (host 9 or host 8).
#pragma once

#include "Public/QuarkFuncGroups.h"
#include "Win/VornPC.h"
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
    BindCompanion(r, hostapi::Group::LayerXT, 0x00594C51, &vorn::LayerXTRef, &vorn::LayerXTCode);
    BindCompanion(r, hostapi::Group::TableXT, 0x41545058, &vorn::TableXTRef, &vorn::TableXTCode);
    BindCompanion(r, hostapi::Group::PDFXT, 0x46445058, &vorn::PDFXTRef, &vorn::PDFXTCode);
    BindCompanion(r, hostapi::Group::DropShadowXT, 0x55414651, &vorn::DropShadowXTRef, &vorn::DropShadowXTCode);
    return 0;
  }
  // A companion XTension's table, reference and code, as start-up looks them up.
  static void BindCompanion(hostapi::InitRecord* r, hostapi::Group g, uint32_t id, int32_t* ref, uint32_t* code) {
    *ref = 0;
    *code = 0;
    if (r->LookupXTensionRef(id, ref) != 0 || r->LookupXTensionCode(id, code) != 0) return;
    r->RequestFuncGroup(*code, &vorn::GroupVariable(g), nullptr, 0);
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
