// A deliverable started by a host of the other version: the host knows none of the request codes
// of the other version, so the essential groups stay unbound and the plug-in refuses to start
// without asking, logging why; the host is left no start-up text.
#include <gtest/gtest.h>

#include <fstream>

#include "hostapi/Records.h"
#include "hostsim/Host.h"
#include "support/TestSupport.h"

namespace vorn::test {
namespace {

struct CrossStart {
  int hostVersion;
  const char* module;
};

class CrossVersionStart : public ::testing::TestWithParam<CrossStart> {
 protected:
  void SetUp() override { setenv("ALLUSERSPROFILE", (dir_.path() / "ProgramData").c_str(), 1); }
  void TearDown() override { unsetenv("ALLUSERSPROFILE"); }
  std::string Log(const std::string& module) const {
    std::ifstream in(dir_.path() / "ProgramData" / "Corvenal" / "Plugins" / "Logs" / (module + ".log"));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  TempDir dir_;
  ScriptedAnswerer answers_;
};

TEST_P(CrossVersionStart, RefusesWithoutAskingAndLogsTheFailedBinding) {
  const CrossStart& c = GetParam();
  std::filesystem::create_directories(dir_.path() / "ProgramData" / "Corvenal" / "Plugins" / "Logs");
  hostsim::Host host(c.hostVersion);
  host.SetPreferencesFolder((dir_.path() / "Preferences").string());
  std::string error;
  ASSERT_TRUE(host.LoadModule((ModuleDir() / (std::string(c.module) + ".so")).string(), &error)) << error;
  ASSERT_EQ(host.Activate(), 0);
  ASSERT_TRUE(host.registered());  // the host accepts the registration; the binding fails
  EXPECT_EQ(host.Initialise(), hostapi::kInitRefused);
  EXPECT_FALSE(host.running());
  EXPECT_TRUE(answers_.questions().empty());
  EXPECT_TRUE(host.startupErrorText().empty());
  EXPECT_TRUE(host.CallbackCodesInOrder().empty());
  const std::string log = Log(c.module);
  EXPECT_NE(log.find("XT Init Group(s) returned error(s): #Groups Tried = "), std::string::npos) << log;
  for (const char* line : {"Sorry! But Vorn was unable to startup:",
                           "XT Basic Function Initialization Failed! See log file for details."})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  // The banner names the host that loaded the module.
  EXPECT_NE(log.find(c.hostVersion == 8 ? "QuarkXPress v8.16" : "QuarkXPress v9.16"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Deliverables, CrossVersionStart,
                         ::testing::Values(CrossStart{8, "Vorn9v6"}, CrossStart{9, "Vorn8v6"}),
                         [](const ::testing::TestParamInfo<CrossStart>& p) {
                           return std::string(p.param.module) + "InHost" + std::to_string(p.param.hostVersion);
                         });

}  // namespace
}  // namespace vorn::test
