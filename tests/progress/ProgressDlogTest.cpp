// The progress dialog: bar positions, one position per changed value, and the poll's answers for
// Cancel and the display-mode request.
#include <gtest/gtest.h>

#include <vector>

#include "Win/ProgressDlog.h"
#include "platform/Answerer.h"
#include "platform/DialogsResources.h"
#include "support/TestSupport.h"

namespace {

using platform::DialogEvent;
using vorn::ProgressDlog;

constexpr HINSTANCE kModule = 0x7171;

class ProgressDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    vorn::InitDialogModule(kModule);
    // Only bar moves are recorded: PBM_SETPOS messages carrying no text, with the control window
    // and the new position. This lets the tests count how many times the bar was actually sent a
    // position.
    platform::SetWindowWatcher([this](HWND window, UINT message, WPARAM wParam, LPARAM, const char* text) {
      if (text == nullptr && message == PBM_SETPOS) positions.push_back({window, int(wParam)});
    });
  }
  void TearDown() override {
    platform::SetWindowWatcher(nullptr);
    platform::ResetWindows();
    vorn::ShutdownDialogModule();
    platform::UnregisterDialogResources(kModule);
  }
  // A dialog whose window exists (its first poll made it).
  static ProgressDlog* OpenDialog(HWND parent = 0) {
    // The first RunModeless creates the window and answers 1. Tests that need a real window get
    // their dialog through this helper.
    auto* d = parent != 0 ? new ProgressDlog("Brochure.indd", parent) : new ProgressDlog("Brochure.indd");
    EXPECT_EQ(d->RunModeless(), 1);  // a new dialog's first poll
    EXPECT_NE(d->Window(), 0u);
    return d;
  }
  static int BarPos(ProgressDlog* d) {
    // Reads the bar control's position back from the window rather than from the dialog's fields.
    return int(SendMessageA(GetDlgItem(d->Window(), vorn::kProgressBarControl), PBM_GETPOS, 0, 0));
  }

  struct Position {
    HWND window;
    int position;
  };
  std::vector<Position> positions;
  vorn::test::ScriptedAnswerer answers;
};

// lastDrawn starts at -1, so it differs from the starting value 0, and the first SetProgress sends
// a position.
TEST_F(ProgressDialog, StartsWithItsDefaultsAndTheDocumentInTheTitle) {
  auto* d = new ProgressDlog("Caf\xC3\xA9.indd");
  EXPECT_EQ(d->Result(), 1);
  EXPECT_EQ(d->value, 0);
  EXPECT_EQ(d->lastDrawn, -1);
  EXPECT_EQ(d->maximum, 100);
  EXPECT_STREQ(d->TemplateName(), "PROGDLOG");
  EXPECT_STREQ(d->Title(), "Converting Caf\xC3\xA9.indd");
  d->Release();
}

TEST_F(ProgressDialog, BarPositionIsTheTruncatedPercentageWithinTheRange) {
  struct Case {
    int32_t value, maximum, position;
  };
  // The position is value * 100 / maximum, truncated and clamped to 0..100, and a maximum of zero
  // or less gives 0. For example, 199/200 is 99.5, giving 99, while 300/200 is 150, clamped to
  // 100.
  const Case cases[] = {{50, 200, 25}, {199, 200, 99}, {200, 200, 100}, {0, 200, 0},
                        {7, 0, 0},     {5, -4, 0},     {300, 200, 100}, {-3, 10, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ProgressDlog::BarPosition(c.value, c.maximum), c.position) << c.value << "/" << c.maximum;
}

// SetProgress sends a position only when the value differs from lastDrawn, and then records the
// value there. Two changes give exactly two messages.
TEST_F(ProgressDialog, SetProgressMovesTheBarOncePerNewValue) {
  ProgressDlog* d = OpenDialog();
  d->maximum = 200;
  d->value = 50;
  d->SetProgress();
  EXPECT_EQ(BarPos(d), 25);
  d->SetProgress();  // the same value again: nothing sent
  d->value = 199;
  d->SetProgress();
  EXPECT_EQ(BarPos(d), 99);
  ASSERT_EQ(positions.size(), 2u);
  EXPECT_EQ(positions[0].window, GetDlgItem(d->Window(), vorn::kProgressBarControl));
  EXPECT_EQ(positions[0].position, 25);
  EXPECT_EQ(positions[1].position, 99);
  EXPECT_EQ(d->lastDrawn, 199);
  d->Release();
}

// With a zero maximum, SetProgress computes 0 instead of dividing.
TEST_F(ProgressDialog, AZeroMaximumLeavesTheBarEmpty) {
  ProgressDlog* d = OpenDialog();
  d->maximum = 0;
  d->value = 3;
  d->SetProgress();
  EXPECT_EQ(BarPos(d), 0);
  d->Release();
}

// Without a window nothing is sent, yet lastDrawn still takes the value. A later SetProgress with
// the same value therefore also sends nothing.
TEST_F(ProgressDialog, WithoutAWindowSetProgressOnlyRemembersTheValue) {
  auto* d = new ProgressDlog("x");
  d->value = 10;
  d->SetProgress();
  EXPECT_EQ(d->lastDrawn, 10);
  EXPECT_TRUE(positions.empty());
  d->Release();
}

// Clicking Cancel makes the next poll answer 1021 and the one after answer 0. The dialog neither
// closes nor hides.
TEST_F(ProgressDialog, CancelIsAnsweredOnceAndTheDialogStays) {
  ProgressDlog* d = OpenDialog();
  ASSERT_TRUE(platform::PostDialogEvent(d->Window(), DialogEvent::ClickItem(vorn::kProgressCancelControl)));
  EXPECT_EQ(d->RunModeless(), 1021);
  EXPECT_EQ(d->RunModeless(), 0);
  EXPECT_TRUE(IsWindowVisible(d->Window()));
  d->Release();
}

// A plain key and Ctrl with slash both leave the poll at 0. Only Ctrl+Alt with slash answers 1009,
// and only once.
TEST_F(ProgressDialog, CtrlAltSlashAsksForTheDisplayMode) {
  ProgressDlog* d = OpenDialog();
  SetFocus(d->Window());
  platform::PostDialogEvent(d->Window(), DialogEvent::Keys({'A'}));
  platform::PostDialogEvent(d->Window(), DialogEvent::Keys({VK_CONTROL, VK_OEM_2}));
  EXPECT_EQ(d->RunModeless(), 0);
  EXPECT_EQ(d->RunModeless(), 0);
  platform::PostDialogEvent(d->Window(), DialogEvent::Keys({VK_CONTROL, VK_MENU, VK_OEM_2}));
  EXPECT_EQ(d->RunModeless(), 1009);
  EXPECT_EQ(d->RunModeless(), 0);
  d->Release();
}

// A double click on the logo control, or anywhere on the dialog such as (300, 20), answers 1009
// once per click.
TEST_F(ProgressDialog, ADoubleClickOnTheDialogOrItsLogoAsksForTheDisplayMode) {
  ProgressDlog* d = OpenDialog();
  ASSERT_TRUE(
      platform::PostDialogEvent(d->Window(), DialogEvent::DoubleClickItem(vorn::kProgressLogoControl)));
  EXPECT_EQ(d->RunModeless(), 1009);
  ASSERT_TRUE(platform::PostDialogEvent(d->Window(), DialogEvent::DoubleClickAt(300, 20)));
  EXPECT_EQ(d->RunModeless(), 1009);
  EXPECT_EQ(d->RunModeless(), 0);
  d->Release();
}

// A dialog given a parent is owned by it and is not topmost. One without a parent is made topmost
// so it stays in view.
TEST_F(ProgressDialog, OwnedByTheDocumentWindowOrTopmostWithoutOne) {
  const HWND doc =
      CreateWindowExA(0, "HostDocument", "doc", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, 0, 0, 0, nullptr);
  ProgressDlog* owned = OpenDialog(doc);
  ProgressDlog* alone = OpenDialog();
  EXPECT_EQ(GetParent(owned->Window()), doc);
  EXPECT_FALSE(platform::IsTopmost(owned->Window()));
  EXPECT_TRUE(platform::IsTopmost(alone->Window()));
  char title[64];
  GetWindowTextA(owned->Window(), title, sizeof title);
  EXPECT_STREQ(title, "Converting Brochure.indd");
  const HWND window = owned->Window();
  // The window lives as long as the dialog object's references. Releasing the last reference
  // destroys it.
  owned->Release();  // the last reference closes the window
  EXPECT_FALSE(IsWindow(window));
  alone->Release();
}

// DrawItem and SetProgress share lastDrawn, so a value already painted by DrawItem is not sent
// again.
TEST_F(ProgressDialog, DrawItemSharesTheLastShownValueWithSetProgress) {
  ProgressDlog* d = OpenDialog();
  d->maximum = 0;  // a zero maximum draws an empty bar rather than dividing by zero
  d->value = 4;
  const HDC dc = GetDC(d->Window());
  auto* g = new vorn::KVGraphics(dc);
  d->DrawItem(g, vorn::kProgressBarControl, 0, vorn::KVRect{0, 0, 100, 10}, 0);
  g->Release();
  ReleaseDC(d->Window(), dc);
  EXPECT_EQ(d->lastDrawn, 4);
  d->SetProgress();  // already shown by DrawItem: nothing sent
  EXPECT_TRUE(positions.empty());
  d->Release();
}

}  // namespace
