// The plug-in's own progress lines go to the system's debug output, never to the terminal of
// the host's user.
#include <cstdio>

#include "frame/FrameFixture.h"
#include "platform/System.h"

namespace vorn::test {
namespace {

class DebugOutput : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    platform::SetDebugOutputSink([this](const std::string& text) { debug_ += text; });
  }
  void TearDown() override {
    platform::SetDebugOutputSink(nullptr);
    FrameTest::TearDown();
  }
  std::string debug_;
};

TEST_F(DebugOutput, StartUpLinesGoToTheDebugOutputOnly) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(Start(), 0);
  std::fflush(stdout);
  std::fflush(stderr);
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
  size_t at = 0;
  for (const char* line : {"BEGIN_ACTIVATE_XT...\n", "END_ACTIVATE_XT...\n", "END_SETUP_XT...\n"}) {
    at = debug_.find(line, at);
    EXPECT_NE(at, std::string::npos) << line << " not in order in:\n" << debug_;
  }
}

}  // namespace
}  // namespace vorn::test
