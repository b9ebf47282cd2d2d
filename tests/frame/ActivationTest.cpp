// Activation, start-up and host binding.
#include <fstream>
#include <string>

#include "Win/Callbacks.h"
#include "Win/HostInfo.h"
#include "frame/FrameFixture.h"

namespace vorn::test {
namespace {

using hostapi::Group;

// Start activates and initialises the plugin through the host stub; a zero return with every
// GroupErrorList entry 0 means each requested group was bound.
TEST_F(FrameTest, StartsBindsEveryGroupAndRegistersTheCallbacksInOrder) {
  ASSERT_EQ(Start(), 0);
  EXPECT_EQ(host_.registeredId(), hostapi::FourCC('n', 'r', 'o', 'V'));
  EXPECT_EQ(host_.registeredApiVersion(), 0x40E90014u);
  EXPECT_EQ(HostVersionText, "v9.16");
  for (int32_t e : GroupErrorList) EXPECT_EQ(e, 0);
  EXPECT_NE(GroupVariable(Group::XBY), nullptr);
  EXPECT_NE(GroupVariable(Group::LayerXT), nullptr);
  const int32_t base = host_.privateCallbackBase();
  // The two codes between 77 and 333 are not fixed numbers: they come from the host's private
  // callback base, so the expected list is built from base and base + 1.
  EXPECT_EQ(host_.CallbackCodesInOrder(), (std::vector<int32_t>{5, 6, 7, 618, 4, 10, 365, 77, base, base + 1, 333}));
  EXPECT_NE(host_.app().resourceRegistration, 0);
  EXPECT_TRUE(answers_.questions().empty());  // nothing to ask
}

TEST_F(FrameTest, MissingEssentialGroupRefusesWithoutAsking) {
  // An essential group refused: Start gives up with kInitRefused before any question is put, so no
  // startup error text is left with the host either.
  host_.RefuseGroup(Group::XCF);
  EXPECT_EQ(Start(), hostapi::kInitRefused);
  EXPECT_TRUE(answers_.questions().empty());
  EXPECT_FALSE(host_.running());
  EXPECT_TRUE(host_.startupErrorText().empty());
  EXPECT_NE(LogText().find("XT Basic Function Initialization Failed!"), std::string::npos);
}

TEST_F(FrameTest, FailedGroupAsksAndNoDisablesThePlugin) {
  host_.RefuseGroup(Group::XPG, -7);
  // The queued IDNO answers the one startup question; answering No makes Start return kInitRefused
  // and leaves the log-file hint as the host's startup error text.
  answers_.Push(IDNO);
  EXPECT_EQ(Start(), hostapi::kInitRefused);
  ASSERT_EQ(answers_.questions().size(), 1u);
  EXPECT_EQ(answers_.questions()[0].caption, "Vorn Startup");
  EXPECT_NE(answers_.questions()[0].text.find("BUILT-IN XTension libraries"), std::string::npos);
  EXPECT_EQ(host_.startupErrorText(), u"See Corvenal-Vorn9v6.log\nin your user folder for details.");
  const std::string log = LogText();
  EXPECT_NE(log.find("#Groups w/error=1"), std::string::npos) << log;
  EXPECT_NE(log.find("User selected No to disable XTension."), std::string::npos);
}

TEST_F(FrameTest, OldHostIsWarnedAsPossiblyIncompatibleAndYesGoesOn) {
  // The version word 0x0820 shows as "v8.20" in HostVersionText and in the question's text; with
  // IDYES queued, start-up goes on and returns 0 despite the refused group.
  host_.SetVersionWord(0x0820);
  host_.RefuseGroup(Group::XPG, -7);
  answers_.Push(IDYES);
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(HostVersionText, "v8.20");
  ASSERT_EQ(answers_.questions().size(), 1u);
  EXPECT_NE(answers_.questions()[0].text.find("Your QuarkXPress version is v8.20."), std::string::npos);
}

// The failed group's place in the request order, as the log names it.
int GroupIndex(Group g) {
  // Counts along the stub's request order and returns -1 for a group that is never requested.
  int i = 0;
  for (Group requested : StubGroupsInRequestOrder()) {
    if (requested == g) return i;
    ++i;
  }
  return -1;
}

TEST_F(FrameTest, NoInitMessageMarkerOnlyLogsAFailedGroup) {
  // With the kvnoinitmsg marker a failed group is only logged: no question, no startup error text,
  // and Start still returns 0.
  TouchMarker("kvnoinitmsg");
  host_.RefuseGroup(Group::XPG, -7);
  EXPECT_EQ(Start(), 0);
  EXPECT_TRUE(answers_.questions().empty());
  EXPECT_TRUE(host_.startupErrorText().empty());
  const std::string log = LogText();
  EXPECT_NE(log.find("XT Init Group(s) returned error(s)"), std::string::npos) << log;
  EXPECT_NE(log.find("#Groups w/error=1, " + std::to_string(GroupIndex(Group::XPG)) + "=-7"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("may need your attention"), std::string::npos) << log;  // nothing asked, nothing more
}

TEST_F(FrameTest, BundleStopsAtItsFirstFailure) {
  // Refusing the bundle's first group leaves the bundle's entry in GroupErrorList at 1 and its
  // later groups unbound.
  host_.RefuseGroup(Group::QSA);
  TouchMarker("kvnoinitmsg");
  Start();
  EXPECT_EQ(GroupErrorList[121 + 2], 1);  // the QS bundle
  EXPECT_EQ(GroupVariable(Group::QSC), nullptr);
  EXPECT_EQ(GroupVariable(Group::QSB), nullptr);
}

TEST_F(FrameTest, MissingCompanionsAreWarnedAndNoErrorBoxOnlyLogs) {
  host_.RemoveCompanion(Group::LayerXT);
  answers_.Push(IDYES);
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(answers_.questions().size(), 1u);
  EXPECT_NE(answers_.questions()[0].text.find("- The Layer XTension did not startup."), std::string::npos);

  EXPECT_NE(LogText().find("- The Layer XTension did not startup."), std::string::npos);

  // With the marker, only the log hears of it (each start begins a new log).
  TearDown();
  // A second host reuses the first one's preferences folder, so the marker touched after SetUp
  // applies to this start.
  hostsim::Host quiet(VORN_HOST_VERSION);
  quiet.SetPreferencesFolder((dir_.path() / "Preferences").string());
  SetUp();
  TouchMarker("kvnoerrbox");
  quiet.UseExport(&XTActivateCallback);
  quiet.RemoveCompanion(Group::LayerXT);
  quiet.Activate();
  EXPECT_EQ(quiet.Initialise(), 0);
  EXPECT_EQ(answers_.questions().size(), 1u);  // still only the first start's question
  const std::string log = LogText();
  EXPECT_EQ(log.find("User selected No"), std::string::npos) << log;
  const size_t header = log.find("The item(s) listed below may need your attention:");
  ASSERT_NE(header, std::string::npos) << log;
  EXPECT_NE(log.find("- The Layer XTension did not startup.", header), std::string::npos) << log;
}

TEST_F(FrameTest, PdfCompanionWithoutCodeOrReferenceCountsAsMissing) {
  // A companion with zero code and zero reference is reported as not started, and the queued IDNO
  // refuses start-up.
  host_.CompanionFor(Group::PDFXT).code = 0;
  host_.CompanionFor(Group::PDFXT).reference = 0;
  answers_.Push(IDNO);
  EXPECT_EQ(Start(), hostapi::kInitRefused);
  ASSERT_EQ(answers_.questions().size(), 1u);
  EXPECT_NE(answers_.questions()[0].text.find("- PDF XT did not startup"), std::string::npos);
}

TEST_F(FrameTest, ManyFailedGroupsKeepTheLoggedListShort) {
  TouchMarker("kvnoinitmsg");
  // Seventy ten-digit negative answers would make the list far longer than it may be; the logged
  // line may hold at most 1031 characters of list plus its "#Groups w/error=" prefix.
  for (int i = 0; i < 70; ++i) host_.RefuseGroup(Group(i + 1), -2000000000);
  Start();
  const std::string log = LogText();
  const size_t at = log.find("#Groups w/error=");
  ASSERT_NE(at, std::string::npos);
  const size_t end = log.find('\n', at);
  EXPECT_LE(end - at, 1031u + 40u);
}

TEST_F(FrameTest, TheFirstFailedGroupThatDoesNotFitEndsTheLoggedList) {
  // Long answers fill the list; the one at index 65 no longer fits, the short one after it would.
  std::vector<int32_t> answers(67, -2000000000);
  // Worked sizes: entries 0 to 9 take 15 characters each and 10 to 59 take 16 (950 so far), 60 to
  // 63 take 15 each (1010), 64 takes 9 (1019); entry 65 would take 16 (1035, over 1031), while
  // entry 66 would take only 7 (1026).
  for (int i = 60; i < 64; ++i) answers[size_t(i)] = -200000000;
  answers[64] = -200;
  answers[66] = -1;
  const auto groups = StubGroupsInRequestOrder();
  for (size_t i = 0; i < answers.size(); ++i) host_.RefuseGroup(groups[i], answers[i]);
  TouchMarker("kvnoinitmsg");
  Start();

  std::string expected;
  for (size_t i = 0; i < 65; ++i) expected += ", " + std::to_string(i) + "=" + std::to_string(answers[i]);
  const std::string list = GroupErrorIndexList(kGroupErrorListSize);
  EXPECT_EQ(list, expected);
  EXPECT_LE(list.size(), 1031u);
  EXPECT_GT(list.size() + std::string(", 65=-2000000000").size(), 1031u);
  EXPECT_LE(list.size() + std::string(", 66=-1").size(), 1031u);  // would fit, yet is left out
  // The count before the list is all 67 failures, even though the list stops after entry 64.
  EXPECT_NE(LogText().find("#Groups w/error=67, 0=-2000000000, 1=-2000000000"), std::string::npos);
}

TEST_F(FrameTest, MissingInitRecordRefusesWithoutAsking) {
  ASSERT_EQ(host_.Activate(), 0);
  // Without an init record no group can be requested, so the plugin refuses without asking and no
  // group variable is set.
  EXPECT_EQ(OnXTInit(nullptr), hostapi::kInitRefused);
  EXPECT_TRUE(answers_.questions().empty());
  EXPECT_TRUE(host_.startupErrorText().empty());
  EXPECT_FALSE(HasEssentialFuncGroups());
  EXPECT_EQ(GroupVariable(Group::XSZ), nullptr);
  const std::string log = LogText();
  EXPECT_NE(log.find("XT Basic Function Initialization Failed!"), std::string::npos) << log;
  // Every request failed; only the closing entry is 0.
  EXPECT_NE(log.find("#Groups w/error=" + std::to_string(kGroupErrorListSize - 1)), std::string::npos) << log;
}

TEST_F(FrameTest, QuitSavesPreferencesAndReleasesTheResources) {
  ASSERT_EQ(Start(), 0);
  // Firing the quit callback must release the resource registration and write the preferences
  // file.
  host_.Fire(hostapi::kCbQuit, nullptr);
  EXPECT_EQ(host_.app().resourceRegistration, 0);
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "Preferences" / "Vorn9.prefs"));
}

}  // namespace
}  // namespace vorn::test
