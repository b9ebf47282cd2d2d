// The host-8 deliverable starts in a host-8 host with its own numbers and texts.
#include "Win/Prefs.h"
#include "frame/FrameFixture.h"

namespace vorn::test {
namespace {

using hostapi::Group;

TEST_F(FrameTest, Host8DeliverableRegistersWithItsOwnApiAndGroups) {
  ASSERT_EQ(Start(), 0);
  EXPECT_EQ(host_.registeredApiVersion(), 0x40C60014u);
  EXPECT_EQ(HostVersionText, "v8.16");
  EXPECT_EQ(GroupVariable(Group::XQD), nullptr);  // not requested on host 8
  ASSERT_NE(host_.TableFor(Group::XPG), nullptr);
  EXPECT_EQ(host_.TableFor(Group::XPG)->size(), 316u);
  EXPECT_EQ(kGroupErrorListSize, 125);
  host_.Fire(hostapi::kCbQuit, nullptr);
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "Preferences" / "Vorn8.prefs"));
  EXPECT_NE(LogText().find("Host App: QuarkXPress v8.16"), std::string::npos);  // in Vorn8v6.log
}

TEST_F(FrameTest, Host8RefusalNamesTheHost8Log) {
  host_.RefuseGroup(Group::XPG, -7);
  answers_.Push(IDNO);
  EXPECT_EQ(Start(), hostapi::kInitRefused);
  EXPECT_EQ(host_.startupErrorText(), u"See Corvenal-Vorn8v6.log\nin your user folder for details.");
}

}  // namespace
}  // namespace vorn::test
