// The progress service: the step total and its cap, the status text engine, the poll's Cancel
// and display-mode answers, and showing the converted windows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/Vorn_CreateObject/ConversionProgress.h"
#include "Win/BatchDriver.h"
#include "Win/Prefs.h"
#include "Win/ProgressDlog.h"
#include "framework/KVPathText.h"
#include "platform/Clock.h"
#include "platform/DialogsResources.h"
#include "support/BoundHost.h"

namespace {

using platform::DialogEvent;

constexpr HINSTANCE kModule = 0x7272;
// Multiplied by kProgressRefreshTicks to advance the manual clock by exactly one refresh interval.
constexpr uint32_t kTickMs = 17;

class ConversionProgress : public ::testing::Test {
 protected:
  // The manual clock is installed before anything reads the time. The globals are reset because
  // they outlive each test. The file name set here gives the dialog title "Converting
  // Brochure.indd".
  void SetUp() override {
    vorn::InitDialogModule(kModule);
    previousClock = platform::SetClock(clock);
    vorn::DefaultPrefs();
    vorn::TableCounter = 0;
    vorn::BatchAbort = 0;
    vorn::BreakHandlerArmed = 1;
    vorn::CurrentConversionContext = &ctx;
    vorn::TextRecFromPath(&ctx.fileRecord.name, "C:\\Docs\\Brochure.indd");
  }
  // The progress is closed first, while the context and clock it may use are still in place. Prefs
  // are reset because the display-mode test saves them.
  void TearDown() override {
    vorn::CloseProgress();
    vorn::CurrentConversionContext = nullptr;
    vorn::TableCounter = 0;
    vorn::BatchAbort = 0;
    vorn::DefaultPrefs();
    platform::SetClock(previousClock);
    platform::ResetWindows();
    vorn::ShutdownDialogModule();
    platform::UnregisterDialogResources(kModule);
  }
  // Lets enough time pass for the next refresh of the status item.
  void NextRefresh() { clock->AdvanceTick(vorn::kProgressRefreshTicks * kTickMs); }
  HWND DialogWindow() {
    vorn::ProgressDlog* d = vorn::CurrentProgressDialog();
    // Answers 0 when no progress dialog exists.
    return d != nullptr ? d->Window() : 0;
  }
  std::string StatusItem() {
    char text[1100] = "";
    GetWindowTextA(GetDlgItem(DialogWindow(), vorn::kProgressStatusControl), text, sizeof text);
    return text;
  }
  // Starts the progress and makes its window with the first (ignored) poll.
  void StartWithWindow() {
    vorn::StartProgress(&ctx);
    // This first poll answers 0 even though nothing was clicked.
    ASSERT_EQ(vorn::CheckProgressAndCancel(&ctx), 0);
    ASSERT_NE(DialogWindow(), 0u);
  }
  // Fails the test if the event could not be queued for the dialog window.
  void Post(const DialogEvent& e) { ASSERT_TRUE(platform::PostDialogEvent(DialogWindow(), e)); }

  vorn::test::BoundHost host;
  vorn::test::ScriptedAnswerer answers;
  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
  // Holds the clock replaced in SetUp, so TearDown can put it back.
  std::shared_ptr<platform::Clock> previousClock;
  vorn::ConversionContext ctx;
};

template <typename Node>
Node* NewNodes(int n) {
  Node* first = nullptr;
  for (int i = 0; i < n; ++i) {
    // Each block is prepended, so the list runs from the last block made to the first. Only next
    // is set, and n = 0 gives null.
    auto* node = static_cast<Node*>(vorn::NewSizedBlock(int32_t(sizeof(Node)), 1));
    node->next = first;
    first = node;
  }
  return first;
}

TEST_F(ConversionProgress, TheTotalCountsSpreadsMastersSwatchesStylesAndTables) {
  ctx.documentLists.spreads = NewNodes<vorn::SpreadRecord>(2);
  ctx.documentLists.masterSpreads = NewNodes<vorn::SpreadRecord>(1);
  ctx.documentLists.characterStyles = NewNodes<vorn::StyleRecord>(1);
  ctx.documentLists.paragraphStyles = NewNodes<vorn::StyleRecord>(2);
  ctx.recordArrays.swatches = vorn::NewMemHandle(16, 3, 4, 1);
  vorn::TableCounter = 5;
  ctx.abortFlag = 1;
  ctx.progressPosition = 9;
  vorn::StartProgress(&ctx);
  // Spreads and masters count three steps each (3*2 + 3*1 = 9). Then come 3 for the swatches, 1 +
  // 2 for the styles and 5 for the tables: 20 in all.
  EXPECT_EQ(ctx.progressTotal, 3 * 2 + 3 * 1 + 3 + 1 + 2 + 5);
  EXPECT_EQ(ctx.progressPosition, 0);
  // StartProgress clears the abort flag and position that were set before it.
  EXPECT_EQ(ctx.abortFlag, 0);
  EXPECT_TRUE(vorn::ProgressIsOn());
  ASSERT_NE(vorn::CurrentProgressDialog(), nullptr);
  EXPECT_EQ(vorn::CurrentProgressDialog()->maximum, ctx.progressTotal);
  EXPECT_STREQ(vorn::CurrentProgressDialog()->Title(), "Converting Brochure.indd");
}

TEST_F(ConversionProgress, StepsStopAtSevenEighthsUntilTheDocumentEnds) {
  struct Case {
    int32_t tables, capped;
  };
  // With no lists, the total is the table count and the cap is seven eighths of it, truncated: 8
  // gives 7, 16 gives 14 and 0 gives 0.
  for (const Case c : {Case{0, 0}, Case{8, 7}, Case{16, 14}}) {
    vorn::TableCounter = c.tables;
    StartWithWindow();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(vorn::StepProgress(&ctx), 0);
    EXPECT_EQ(ctx.progressPosition, c.capped) << c.tables;
    ctx.progressPosition = 100;  // a position beyond the cap is brought back by the check
    vorn::CheckProgressAndCancel(&ctx);
    EXPECT_EQ(ctx.progressPosition, c.capped);
    ctx.abortFlag = 1;
    // With the abort flag set, a step answers 1 and sets the position to the full total.
    EXPECT_EQ(vorn::StepProgress(&ctx), 1);
    EXPECT_EQ(ctx.progressPosition, c.tables);
    // Closed each round so that the next StartWithWindow makes a fresh dialog.
    vorn::CloseProgress();
  }
}

TEST_F(ConversionProgress, FinishRunsTheBarToItsEndWithoutPolling) {
  vorn::TableCounter = 8;
  StartWithWindow();
  const HWND bar = GetDlgItem(DialogWindow(), vorn::kProgressBarControl);
  vorn::StepProgress(&ctx);
  // The bar runs from 0 to 100, so 1 step of 8 is 12.5%, shown as 12.
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 12);  // 1 of 8
  Post(DialogEvent::ClickItem(vorn::kProgressCancelControl));
  // Finishing does not poll, so the queued Cancel is never read and no question is asked.
  vorn::FinishProgress(&ctx);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 100);
  EXPECT_EQ(ctx.abortFlag, 0);  // restored; the Cancel was not taken
  EXPECT_TRUE(answers.questions().empty());
}

TEST_F(ConversionProgress, AZeroTotalKeepsTheBarEmptyAndFinishesSafely) {
  StartWithWindow();
  const HWND bar = GetDlgItem(DialogWindow(), vorn::kProgressBarControl);
  vorn::StepProgress(&ctx);
  EXPECT_EQ(ctx.progressPosition, 0);
  // With a total of 0 the bar stays at 0, and finishing does not move it either.
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 0);
  vorn::FinishProgress(&ctx);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 0);
}

TEST_F(ConversionProgress, LabelsAsDotsShowOneDotPerCharacterAndGrowAtEachRefresh) {
  // In display mode 0, labels are shown as dots.
  vorn::ConversionOptions.displayMode = 0;
  StartWithWindow();
  NextRefresh();
  // "readPage 3" is 10 characters, so 10 dots are shown.
  EXPECT_EQ(vorn::ShowProgressLabel(&ctx, "readPage", 3), 0);
  EXPECT_EQ(StatusItem(), std::string(10, '.'));
  vorn::CheckProgressAndCancel(&ctx);  // too soon: no dot
  EXPECT_EQ(std::string(vorn::ProgressStatusText()), std::string(10, '.'));
  NextRefresh();
  vorn::CheckProgressAndCancel(&ctx);
  // Once a refresh is due, the check adds one dot: 11.
  EXPECT_EQ(StatusItem(), std::string(11, '.'));
}

TEST_F(ConversionProgress, LabelsAsTextGrowDotsAndFallBackAfterTwentyCharacters) {
  StartWithWindow();
  NextRefresh();
  vorn::ShowProgressLabel(&ctx, "spread", 12);
  EXPECT_EQ(StatusItem(), "spread 12");
  std::string expected = "spread 12";
  for (int i = 0; i < 12; ++i) {
    NextRefresh();
    vorn::CheckProgressAndCancel(&ctx);
    // While the text is at most 20 characters, each refresh adds a dot. A longer text is replaced
    // by the label and number with one dot.
    expected = expected.size() > 20 ? "spread 12." : expected + ".";
    EXPECT_EQ(StatusItem(), expected) << i;
  }
}

TEST_F(ConversionProgress, ALongLabelIsShownInFullWithAtMostOneDot) {
  StartWithWindow();
  NextRefresh();
  // At 25 characters the text is already past 20, so each refresh shows it with exactly one dot.
  const std::string label = "ABCDEFGHIJKLMNOPQRSTUVW";  // with " 5": 25 characters
  vorn::ShowProgressLabel(&ctx, label.c_str(), 5);
  EXPECT_EQ(StatusItem(), label + " 5");
  for (int i = 0; i < 3; ++i) {
    NextRefresh();
    vorn::CheckProgressAndCancel(&ctx);
    EXPECT_EQ(StatusItem(), label + " 5.");
  }
}

TEST_F(ConversionProgress, StarTextsAreShownAtOnce) {
  StartWithWindow();
  NextRefresh();
  // "first" is shown because a refresh was due.
  vorn::UpdateProgressText(&ctx, "first");
  vorn::UpdateProgressText(&ctx, "second");  // too soon
  EXPECT_EQ(StatusItem(), "first");
  // A text in asterisks is shown even though no refresh is due.
  vorn::UpdateProgressText(&ctx, "*now*");
  EXPECT_EQ(StatusItem(), "*now*");
}

TEST_F(ConversionProgress, CancelThenResumeClearsTheAbortAndPollingGoesOn) {
  StartWithWindow();
  // IDCANCEL to the break question resumes, so the check answers 0 and the status reads
  // "*Cancel*".
  answers.Push(IDCANCEL);  // resume
  Post(DialogEvent::ClickItem(vorn::kProgressCancelControl));
  EXPECT_EQ(vorn::CheckProgressAndCancel(&ctx), 0);
  ASSERT_EQ(answers.questions().size(), 1u);
  EXPECT_EQ(answers.questions()[0].caption, "User Break Detected");
  EXPECT_STREQ(vorn::ProgressStatusText(), "*Cancel*");
  // IDNO makes the step answer 1 while BatchAbort stays 0.
  answers.Push(IDNO);  // skip the document
  Post(DialogEvent::ClickItem(vorn::kProgressCancelControl));
  EXPECT_EQ(vorn::StepProgress(&ctx), 1);
  EXPECT_EQ(answers.questions().size(), 2u);
  EXPECT_EQ(vorn::BatchAbort, 0);
  // With the flag set the check no longer polls.
  Post(DialogEvent::ClickItem(vorn::kProgressCancelControl));
  EXPECT_EQ(vorn::CheckProgressAndCancel(&ctx), 1);
  EXPECT_EQ(answers.questions().size(), 2u);
}

TEST_F(ConversionProgress, FourDisplayModeRequestsCycleTheModeAndSaveEachTime) {
  const HWND native =
      CreateWindowExA(0, "HostDocument", "doc", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, 0, 0, 0, nullptr);
  hostapi::HostWindowRecord record{};
  record.nativeWindow = native;
  ctx.documentWindow = &record;
  StartWithWindow();
  // The count is taken after start, so only the four mode changes are counted.
  const size_t savesBefore = host->CountCalls<hostapi::fn::XTOpenOrCreatePrefsFile>();
  const int32_t modes[] = {2, 3, 0, 1};
  const bool visible[] = {true, true, false, false};
  for (int i = 0; i < 4; ++i) {
    // Each double-click at this point moves to the next display mode. The host document window is
    // visible in modes 2 and 3 and hidden in 0 and 1.
    Post(DialogEvent::DoubleClickAt(300, 20));
    EXPECT_EQ(vorn::CheckProgressAndCancel(&ctx), 0);
    EXPECT_EQ(vorn::ConversionOptions.displayMode, modes[i]);
    EXPECT_EQ(IsWindowVisible(native) != FALSE, visible[i]) << i;
  }
  // Each mode change saves the prefs once.
  EXPECT_EQ(host->CountCalls<hostapi::fn::XTOpenOrCreatePrefsFile>() - savesBefore, 4u);
  EXPECT_EQ(vorn::LoadPrefs(), 0);
  // Reloading gives back the last mode saved.
  EXPECT_EQ(vorn::ConversionOptions.displayMode, 1);
  EXPECT_TRUE(answers.questions().empty());
}

TEST_F(ConversionProgress, BeforeStartAndAfterCloseChecksDoNothing) {
  ctx.abortFlag = 0;
  const std::string before = vorn::ProgressStatusText();
  // Before start, text updates answer 1 even with a null context and leave the status text
  // unchanged.
  EXPECT_EQ(vorn::UpdateProgressText(&ctx, "Prefs"), 1);
  EXPECT_EQ(vorn::UpdateProgressText(nullptr, "Prefs"), 1);
  EXPECT_EQ(vorn::ProgressStatusText(), before);
  EXPECT_EQ(vorn::CurrentProgressDialog(), nullptr);
  // Before start, a step answers 0 and the position stays 0.
  EXPECT_EQ(vorn::StepProgress(&ctx), 0);
  EXPECT_EQ(ctx.progressPosition, 0);
  StartWithWindow();
  const HWND window = DialogWindow();
  vorn::CloseProgress();
  EXPECT_FALSE(vorn::ProgressIsOn());
  // Closing destroys the dialog window. Later calls then answer as they did before start.
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(vorn::UpdateProgressText(&ctx, "late"), 1);
  EXPECT_EQ(vorn::CheckProgressAndCancel(&ctx), 0);
}

TEST_F(ConversionProgress, TheDialogWindowCanBeHiddenAndShown) {
  StartWithWindow();
  // 0 hides the dialog window and 1 shows it again.
  vorn::ShowProgressWindow(&ctx, 0);
  EXPECT_FALSE(IsWindowVisible(DialogWindow()));
  vorn::ShowProgressWindow(&ctx, 1);
  EXPECT_TRUE(IsWindowVisible(DialogWindow()));
}

TEST_F(ConversionProgress, ConvertedWindowsAreShownInOrderTheLastWithTheFocus) {
  hostapi::HostWindowRecord records[2]{};
  for (auto& r : records)
    r.nativeWindow = CreateWindowExA(0, "HostDocument", "doc", WS_POPUP, 0, 0, 80, 60, 0, 0, 0, nullptr);
  // Null entries are skipped. The windows were made without WS_VISIBLE, so visibility here comes
  // from the call, and the last window shown takes the focus.
  vorn::ShowConvertedWindows({&records[0], nullptr, &records[1]});
  EXPECT_TRUE(IsWindowVisible(records[0].nativeWindow));
  EXPECT_TRUE(IsWindowVisible(records[1].nativeWindow));
  EXPECT_EQ(GetFocus(), HWND(records[1].nativeWindow));
}

}  // namespace
