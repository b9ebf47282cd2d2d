// A stand-in host that activates and starts the plug-in linked into the test, as the real host
// does with the module: activation, code request, init callback, language and menus.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "Common/dbgLogger/dbgLogger.h"
#include "Public/QuarkFuncGroups.h"
#include "Win/VornPC.h"
#include "Win/XTExport.h"
#include "framework/LocalizedStrings.h"
#include "hostsim/Host.h"
#include "support/TestSupport.h"

namespace vorn::test {

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ALLUSERSPROFILE", (dir_.path() / "ProgramData").c_str(), 1);
    std::filesystem::create_directories(LogsFolder());
    host_.SetPreferencesFolder((dir_.path() / "Preferences").string());
    ResetLoggerState();
    ResetGroupVariables();
    PluginDllMain(StringResourceModule(), 1, nullptr);
    host_.UseExport(&XTActivateCallback);
  }
  void TearDown() override {
    PluginDllMain(StringResourceModule(), 0, nullptr);
    ResetGroupVariables();
    unsetenv("ALLUSERSPROFILE");
  }

  std::filesystem::path LogsFolder() const { return dir_.path() / "ProgramData" / "Corvenal" / "Plugins" / "Logs"; }
  void TouchMarker(const char* name) { std::ofstream(LogsFolder() / name) << ""; }
  std::string LogText() const {
    std::ifstream in(LogsFolder() / (std::string(kModuleName) + ".log"));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Activation and init; answers the init callback's answer.
  int32_t Start() {
    EXPECT_EQ(host_.Activate(), 0);
    return host_.Initialise();
  }
  // Start, language and menus, as the host does after start-up.
  void StartWithMenus(int16_t language = 0) {
    ASSERT_EQ(Start(), 0);
    hostapi::LanguageRecord lang{language};
    host_.Fire(hostapi::kCbLanguage, &lang);
    hostapi::MenuSetupRecord menus{host_.app().hostMenu()};
    ASSERT_EQ(host_.Fire(hostapi::kCbAddMenuItems, &menus), 0);
  }

  TempDir dir_;
  hostsim::Host host_{VORN_HOST_VERSION};
  ScriptedAnswerer answers_;
};

}  // namespace vorn::test
