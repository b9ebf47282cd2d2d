// A stand-in host whose tables for strings, alerts, error texts and host files are bound into
// the plug-in's group variables, as start-up would bind them.
#pragma once

#include <gtest/gtest.h>

#include "Public/QuarkFuncGroups.h"
#include "hostsim/Host.h"
#include "support/TestSupport.h"
#include "tests/logging/LogFixture.h"

namespace vorn::test {

class BoundHostTest : public LogFolderTest {
 protected:
  void SetUp() override {
    LogFolderTest::SetUp();
    host_.UseExport(&Activate);
    ASSERT_EQ(host_.Activate(), 0);
    ASSERT_EQ(host_.Initialise(), 0);
  }
  void TearDown() override {
    ResetGroupVariables();
    LogFolderTest::TearDown();
  }

  static int32_t OnInit(hostapi::InitRecord* r) {
    using hostapi::Group;
    for (Group g : {Group::XCF, Group::XES, Group::XMF}) {
      auto list = RequestList(g);
      r->RequestFuncGroup(hostapi::GroupCode(g, 9), &GroupVariable(g), list.data(), int32_t(list.size()));
    }
    for (Group g : {Group::QSB, Group::QSC})
      r->RequestFuncGroup(hostapi::GroupCode(g, 9), &GroupVariable(g), nullptr, 0);
    return 0;
  }
  static int32_t Activate(hostapi::ActivationRecord* a) {
    a->RegisterXTension(1, 0, 11, 0x40E90014, 0);
    a->InstallInitCallback(&OnInit, 5, 200, 0);
    return 0;
  }

  hostsim::Host host_{9};
  ScriptedAnswerer answerer_;
};

}  // namespace vorn::test
