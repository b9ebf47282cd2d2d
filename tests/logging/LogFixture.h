// A log folder of its own for each test: ALLUSERSPROFILE points into a fresh temporary folder,
// the clock stands still until the test moves it, and the debugger output is captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "Common/dbgLogger/NamedCounters.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Win/HostInfo.h"
#include "platform/Clock.h"
#include "platform/System.h"
#include "platform/SystemInfo.h"
#include "support/TestSupport.h"

namespace vorn::test {

class LogFolderTest : public ::testing::Test {
 protected:
  // The old ALLUSERSPROFILE is saved before it is overwritten, so TearDown can restore it or unset
  // it; the logs folder is created where the logger builds its path from that variable.
  void SetUp() override {
    const char* old = std::getenv("ALLUSERSPROFILE");
    if (old != nullptr) oldProfile_ = old;
    ::setenv("ALLUSERSPROFILE", temp_.path().c_str(), 1);
    logs_ = temp_.path() / "Corvenal" / "Plugins" / "Logs";
    std::filesystem::create_directories(logs_);
    clock_ = std::make_shared<platform::ManualClock>();
    // The previous clock is kept to be put back afterwards; tests move clock_ only through
    // AdvanceSeconds.
    previousClock_ = platform::SetClock(clock_);
    // The sink lambda captures this, which is why TearDown clears it first.
    platform::SetDebugOutputSink([this](const std::string& text) { debugOutput_ += text; });
    platform::SetSystemIdentity(std::nullopt);
    SetHostVersion(0x0916);
    // Logger state and counters are reset so cached banner text, last file and last time from
    // another test cannot leak in.
    ResetLoggerState();
    ResetCounters();
  }

  void TearDown() override {
    platform::SetDebugOutputSink(nullptr);
    platform::SetClock(previousClock_);
    platform::SetSystemIdentity(std::nullopt);
    SetHostVersion(0);
    ResetLoggerState();
    ResetCounters();
    if (oldProfile_) {
      ::setenv("ALLUSERSPROFILE", oldProfile_->c_str(), 1);
    } else {
      ::unsetenv("ALLUSERSPROFILE");
    }
  }

  // The log file is the module name plus ".log" inside the logs folder.
  std::filesystem::path LogFile() const { return logs_ / (std::string(kModuleName) + ".log"); }

  // Read in binary mode so line ends come back exactly as written.
  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string LogText() const { return ReadFile(LogFile()); }

  // Makes a one-byte file in the logs folder, used for marker files.
  void Touch(const std::string& name) const { std::ofstream(logs_ / name) << "x"; }

  TempDir temp_;
  std::filesystem::path logs_;
  std::shared_ptr<platform::ManualClock> clock_;
  std::shared_ptr<platform::Clock> previousClock_;
  std::string debugOutput_;
  std::optional<std::string> oldProfile_;
};

}  // namespace vorn::test
