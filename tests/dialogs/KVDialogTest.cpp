// The dialog base: the window map, the dialog procedure's rules, modal and modeless runs, the
// control operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "framework/KVDialog.h"
#include "framework/KVGraphics.h"
#include "platform/Answerer.h"
#include "platform/DialogsResources.h"
#include "support/TestSupport.h"

namespace {

using platform::DialogEvent;

// This file's own module handle; SetUp registers kTemplates under it.
constexpr HINSTANCE kModule = 0x5151;
// Control ids of kItems, in addition to IDOK and IDCANCEL.
constexpr int kButton = 100;
constexpr int kCheck = 101;
constexpr int kBar = 102;
constexpr int kText = 103;
constexpr int kDrawn = 104;
constexpr int kLogo = 105;

// Items are given in dialog units, as x, y, width and height after the style. kLogo is a static
// with no notify style, and clicks on it still reach the dialog as mouse events.
constexpr platform::DialogItemTemplate kItems[] = {
    {IDOK, "button", "OK", BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 150, 5, 40, 14},
    {IDCANCEL, "button", "Cancel", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 150, 22, 40, 14},
    {kButton, "button", "Act", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 150, 40, 40, 14},
    {kCheck, "button", "Check", BS_CHECKBOX | WS_VISIBLE | WS_TABSTOP, 5, 5, 60, 10},
    {kBar, "msctls_progress32", "", WS_BORDER | WS_VISIBLE, 5, 20, 120, 8},
    {kText, "static", "Status", SS_LEFT | WS_VISIBLE, 5, 32, 120, 8},
    {kDrawn, "button", "", BS_OWNERDRAW | WS_VISIBLE, 5, 44, 40, 14},
    {kLogo, "static", "", SS_LEFT | WS_VISIBLE, 60, 44, 30, 14},
};
// One English template; its caption is shown whenever a dialog's title is empty.
constexpr platform::DialogTemplate kTemplates[] = {
    {"BASEDLG", platform::kLanguageEnglishUS, "Template caption", WS_POPUP | WS_CAPTION | DS_MODALFRAME,
     "MS Sans Serif", 8, 0, 0, 200, 70, kItems},
};

// One call of HandleEvent: the event kind, the id and the parameter.
struct Event {
  int32_t kind;
  int32_t id;
  intptr_t parameter;
};

// A dialog that records its events and answers as told.
class TestDlog : public vorn::KVDialog {
 public:
  TestDlog() = default;
  explicit TestDlog(HWND parent) : KVDialog(parent) {}
  // Records the event and, for a command, optionally sets the result to the control id. It then
  // answers from answers, or 1 when that kind has no entry. The meaning of the answer depends on
  // the kind: for OK an answer of 1 ends the dialog, but for a control command an answer of 0
  // does.
  int32_t HandleEvent(int32_t kind, int32_t id, intptr_t parameter) override {
    events.push_back({kind, id, parameter});
    if (kind == vorn::EventCommand && setResultToId) result = id;
    auto it = answers.find(kind);
    return it == answers.end() ? 1 : it->second;
  }
  // Records the control, item and state, keeps the last rectangle, and reads the device width from
  // the DC of the graphics it is given.
  void DrawItem(vorn::KVGraphics* graphics, int32_t controlId, int32_t itemId, const vorn::KVRect& rect,
                int32_t state) override {
    drawn.push_back({controlId, itemId, state});
    lastRect = rect;
    drawDeviceWidth = GetDeviceCaps(graphics->Dc(), HORZRES);
  }
  std::vector<int32_t> Kinds() const {
    std::vector<int32_t> k;
    for (const Event& e : events) k.push_back(e.kind);
    return k;
  }
  void SetResult(int32_t r) { result = r; }

  std::vector<Event> events;
  std::map<int32_t, int32_t> answers;
  bool setResultToId = false;
  struct Drawn {
    int32_t control, item, state;
  };
  std::vector<Drawn> drawn;
  vorn::KVRect lastRect{};
  int drawDeviceWidth = 0;

 protected:
  // The destructor is protected, so a dialog ends only through Release.
  ~TestDlog() override = default;
};

class KVDialogBase : public ::testing::Test {
 protected:
  void SetUp() override {
    vorn::InitDialogModule(kModule);
    platform::RegisterDialogResources(kModule, kTemplates, {});
  }
  void TearDown() override {
    platform::ResetWindows();
    vorn::ShutdownDialogModule();
    platform::UnregisterDialogResources(kModule);
  }
  // Every dialog uses BASEDLG; an empty title keeps the template's caption.
  static TestDlog* NewDialog(HWND parent = 0, const char* title = "") {
    auto* d = parent != 0 ? new TestDlog(parent) : new TestDlog();
    d->SetTemplateAndTitle("BASEDLG", title);
    return d;
  }
  static std::string Text(HWND h) {
    char buf[128];
    GetWindowTextA(h, buf, sizeof buf);
    return buf;
  }

  vorn::test::ScriptedAnswerer answers;
};

TEST_F(KVDialogBase, ResultStartsAtZeroAndTheStringsAreEmpty) {
  // Before any run the result is 0, the names are empty and there is no window.
  auto* d = new TestDlog();
  EXPECT_EQ(d->Result(), 0);
  EXPECT_STREQ(d->TemplateName(), "");
  EXPECT_STREQ(d->Title(), "");
  EXPECT_EQ(d->Window(), 0u);
  d->Release();
}

TEST_F(KVDialogBase, WithoutParentTheWindowIsTopmostWithAParentOnlyOnTop) {
  // Owner window for the second dialog.
  const HWND owner =
      CreateWindowExA(0, "HostDocument", "doc", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, 0, 0, 0, nullptr);
  TestDlog* alone = NewDialog();
  TestDlog* owned = NewDialog(owner);
  alone->RunModeless();
  owned->RunModeless();
  EXPECT_TRUE(platform::IsTopmost(alone->Window()));
  EXPECT_FALSE(platform::IsTopmost(owned->Window()));
  // alone is topmost, so it lies above owned, which lies just above its owner.
  EXPECT_EQ(platform::TopLevelWindowsInZOrder(),
            (std::vector<HWND>{alone->Window(), owned->Window(), owner}));
  EXPECT_EQ(GetParent(owned->Window()), owner);
  alone->Release();
  owned->Release();
}

TEST_F(KVDialogBase, TitleReplacesTheTemplatesCaptionUnlessEmpty) {
  TestDlog* untitled = NewDialog();
  TestDlog* titled = NewDialog(0, "Converting cover.indd");
  untitled->RunModeless();
  titled->RunModeless();
  EXPECT_EQ(Text(untitled->Window()), "Template caption");
  EXPECT_EQ(Text(titled->Window()), "Converting cover.indd");
  untitled->Release();
  titled->Release();
}

TEST_F(KVDialogBase, SetUpComesFirstWithTheWindow) {
  TestDlog* d = NewDialog();
  d->RunModeless();
  ASSERT_FALSE(d->events.empty());
  EXPECT_EQ(d->events[0].kind, vorn::EventSetUp);
  // The parameter of the set-up event is the new window's handle.
  EXPECT_EQ(d->events[0].parameter, intptr_t(d->Window()));
  EXPECT_TRUE(IsWindowVisible(d->Window()));
  d->Release();
}

TEST_F(KVDialogBase, OkSetsTheResultFirstAndAZeroAnswerKeepsTheDialogOpen) {
  TestDlog* d = NewDialog();
  // With an answer of 0 to OK, the result is already 1 but the dialog stays open.
  d->answers[vorn::EventOk] = 0;
  answers.PushDialog({DialogEvent::ClickItem(IDOK), DialogEvent::Run([d](HWND dlg) {
                        EXPECT_EQ(d->Result(), 1);
                        EXPECT_TRUE(IsWindowVisible(dlg));  // still open
                      }),
                      DialogEvent::CloseWindow()});
  EXPECT_EQ(d->RunModal(), 1);  // the close ends it with the result the OK button set
  EXPECT_EQ(d->Kinds(), (std::vector<int32_t>{vorn::EventSetUp, vorn::EventOk, vorn::EventClose}));
  EXPECT_EQ(d->Window(), 0u);  // the window went with the modal run
  EXPECT_EQ(vorn::WindowDialogCount(), 0);
  d->Release();
}

TEST_F(KVDialogBase, OkAcceptedEndsTheModalRunWithOne) {
  TestDlog* d = NewDialog();
  // With the default answer of 1, OK ends the run with result 1, and a close event follows.
  answers.PushDialog({DialogEvent::ClickItem(IDOK)});
  EXPECT_EQ(d->RunModal(), 1);
  EXPECT_EQ(d->Kinds(), (std::vector<int32_t>{vorn::EventSetUp, vorn::EventOk, vorn::EventClose}));
  d->Release();
}

TEST_F(KVDialogBase, CancelAcceptedEndsWithTheCurrentResult) {
  TestDlog* d = NewDialog();
  // Cancel leaves the result as it is, so the run returns 9.
  d->SetResult(9);
  answers.PushDialog({DialogEvent::ClickItem(IDCANCEL)});
  EXPECT_EQ(d->RunModal(), 9);
  EXPECT_EQ(d->events[1].kind, vorn::EventCancel);
  EXPECT_EQ(d->events[1].id, IDCANCEL);
  d->Release();
}

TEST_F(KVDialogBase, AControlCommandEndsTheDialogOnlyWhenItsHandlerAnswersZero) {
  TestDlog* keeps = NewDialog();
  keeps->setResultToId = true;  // answers 1: stays open
  answers.PushDialog({DialogEvent::ClickItem(kButton), DialogEvent::Run([keeps](HWND dlg) {
                        EXPECT_EQ(keeps->Result(), kButton);
                        EXPECT_TRUE(IsWindowVisible(dlg));
                      }),
                      DialogEvent::ClickItem(IDCANCEL)});
  EXPECT_EQ(keeps->RunModal(), kButton);
  keeps->Release();

  TestDlog* ends = NewDialog();
  ends->setResultToId = true;
  // An answer of 0 to the command ends the run with kButton as the result, and a close event
  // follows.
  ends->answers[vorn::EventCommand] = 0;
  answers.PushDialog({DialogEvent::ClickItem(kButton)});
  EXPECT_EQ(ends->RunModal(), kButton);
  EXPECT_EQ(ends->Kinds(), (std::vector<int32_t>{vorn::EventSetUp, vorn::EventCommand, vorn::EventClose}));
  ends->Release();
}

TEST_F(KVDialogBase, MenuAndAcceleratorCommandsAreNotPassedOn) {
  TestDlog* d = NewDialog();
  d->RunModeless();
  // Notifications 0 and 1 are menu and accelerator commands and are both dropped; only
  // notification 2 reaches HandleEvent.
  for (WORD notification : {WORD(0), WORD(1)})
    platform::PostDialogEvent(d->Window(),
                              DialogEvent::Post(WM_COMMAND, MAKEWPARAM(kButton, notification), 0));
  platform::PostDialogEvent(d->Window(), DialogEvent::Post(WM_COMMAND, MAKEWPARAM(kButton, 2), 0));
  d->events.clear();
  // This second poll dispatches the queued commands.
  d->RunModeless();
  ASSERT_EQ(d->events.size(), 1u);  // only the command with notification 2
  EXPECT_EQ(d->events[0].kind, vorn::EventCommand);
  EXPECT_EQ(d->events[0].id, kButton);
  d->Release();
}

TEST_F(KVDialogBase, CloseCommandEndsWithTheResult) {
  TestDlog* d = NewDialog();
  // A close with no OK or Cancel ends with whatever result was set, here 5.
  d->SetResult(5);
  answers.PushDialog({DialogEvent::CloseWindow()});
  EXPECT_EQ(d->RunModal(), 5);
  EXPECT_EQ(d->Kinds(), (std::vector<int32_t>{vorn::EventSetUp, vorn::EventClose}));
  d->Release();
}

TEST_F(KVDialogBase, ACancelAnswerOfAModelessDialogIsGivenOnce) {
  TestDlog* d = NewDialog();
  d->setResultToId = true;
  EXPECT_EQ(d->RunModeless(), 0);  // creates and shows the window
  ASSERT_NE(d->Window(), 0u);
  platform::PostDialogEvent(d->Window(), DialogEvent::ClickItem(kButton));
  // The poll that handles the command returns the result once; the next poll returns 0 again.
  EXPECT_EQ(d->RunModeless(), kButton);
  EXPECT_EQ(d->RunModeless(), 0);
  EXPECT_TRUE(IsWindowVisible(d->Window()));  // the handler answered 1: still open
  d->Release();
}

TEST_F(KVDialogBase, APollHandlesAtMostEightMessages) {
  TestDlog* d = NewDialog();
  d->RunModeless();
  // Of the 11 messages, the first poll handles 8 and leaves 3, and the next poll handles those.
  for (int i = 0; i < 11; ++i) PostMessageA(d->Window(), WM_USER, 0, 0);
  d->RunModeless();
  EXPECT_EQ(platform::QueuedMessages(), 3u);
  d->RunModeless();
  EXPECT_EQ(platform::QueuedMessages(), 0u);
  d->Release();
}

TEST_F(KVDialogBase, KeysAndClicksBecomeEventsAndTheAnswerDecidesTheDefault) {
  TestDlog* d = NewDialog();
  d->RunModeless();
  SetFocus(d->Window());
  // Key-down events get an answer of 0, so the procedure reports them as handled.
  d->answers[vorn::EventKeyDown] = 0;
  // Ctrl, Alt and VK_OEM_2 each reach HandleEvent as a key-down event with the key code as id.
  platform::PostDialogEvent(d->Window(), DialogEvent::Keys({VK_CONTROL, VK_MENU, VK_OEM_2}));
  platform::PostDialogEvent(d->Window(),
                            DialogEvent::DoubleClickItem(kLogo));  // a plain static lets it through
  d->events.clear();
  d->RunModeless();
  // Two polls are needed, since one poll handles at most eight messages.
  d->RunModeless();
  std::vector<int32_t> keyIds;
  for (const Event& e : d->events)
    if (e.kind == vorn::EventKeyDown) keyIds.push_back(e.id);
  EXPECT_EQ(keyIds, (std::vector<int32_t>{VK_CONTROL, VK_MENU, VK_OEM_2}));
  std::vector<int32_t> mouse;
  // The mouse kinds are the highest event kinds, so >= EventMouseDown picks out exactly those.
  for (const Event& e : d->events)
    if (e.kind >= vorn::EventMouseDown) mouse.push_back(e.kind);
  // A double-click arrives as down, up, double-click, up.
  EXPECT_EQ(mouse, (std::vector<int32_t>{vorn::EventMouseDown, vorn::EventMouseUp, vorn::EventDoubleClick,
                                         vorn::EventMouseUp}));
  // The position is the logo's middle in the dialog's client area.
  const RECT logo = platform::DialogUnitsToPixels(60, 44, 30, 14);
  const Event& dbl = *std::find_if(d->events.begin(), d->events.end(),
                                   [](const Event& e) { return e.kind == vorn::EventDoubleClick; });
  // The id packs x in its low word and y in its high word, in client pixels.
  EXPECT_EQ(LOWORD(uintptr_t(dbl.id)), (logo.left + logo.right) / 2);
  EXPECT_EQ(HIWORD(uintptr_t(dbl.id)), (logo.top + logo.bottom) / 2);
  d->Release();
}

TEST_F(KVDialogBase, TheProcedureAnswersOneWhenAKeyHandlerAnswersZero) {
  TestDlog* d = NewDialog();
  d->RunModeless();
  d->answers[vorn::EventKeyUp] = 0;
  // Key-up got an answer of 0, so the procedure returns 1. Key-down got 1, so it returns 0, the
  // same as a message with no event.
  EXPECT_EQ(vorn::KVDialogProc(d->Window(), WM_KEYUP, 'A', 0), 1);
  EXPECT_EQ(vorn::KVDialogProc(d->Window(), WM_KEYDOWN, 'A', 0), 0);  // answered 1: not handled
  EXPECT_EQ(vorn::KVDialogProc(d->Window(), WM_SIZE, 0, 0), 0);
  d->Release();
}

TEST_F(KVDialogBase, MessagesOfUnknownWindowsReachNoHandler) {
  TestDlog* d = NewDialog();
  d->RunModeless();
  d->events.clear();
  const HWND stranger = CreateWindowExA(0, "Other", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  // Every message to a window with no dialog returns 0 and reaches no handler.
  for (UINT m : {WM_COMMAND, WM_SYSCOMMAND, WM_KEYDOWN, WM_LBUTTONDOWN, WM_DESTROY})
    EXPECT_EQ(vorn::KVDialogProc(stranger, m, m == WM_SYSCOMMAND ? SC_CLOSE : 1, 1), 0);
  DRAWITEMSTRUCT item{};
  EXPECT_EQ(vorn::KVDialogProc(stranger, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item)), 0);
  EXPECT_EQ(vorn::KVDialogProc(stranger, WM_INITDIALOG, 0, 0), 0);  // no dialog given
  EXPECT_TRUE(d->events.empty());
  // The stranger was never registered as a dialog, so DialogEnded reports false.
  EXPECT_FALSE(platform::DialogEnded(stranger, nullptr));
  d->Release();
}

TEST_F(KVDialogBase, TwoDialogsAreFoundByTheirWindowsAndPairsGoWithTheirWindows) {
  TestDlog* a = NewDialog();
  TestDlog* b = NewDialog();
  a->RunModeless();
  b->RunModeless();
  // Dialogs are found by their window, and the index is the pair's place in the map: 1 for the
  // second one registered.
  EXPECT_EQ(vorn::FindDialogForWindow(a->Window(), nullptr), a);
  int32_t index = -1;
  EXPECT_EQ(vorn::FindDialogForWindow(b->Window(), &index), b);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(vorn::WindowDialogCount(), 2);
  const HWND aWindow = a->Window();
  DestroyWindow(aWindow);  // destroyed from outside: the pair goes, the dialog forgets the window
  EXPECT_EQ(vorn::FindDialogForWindow(aWindow, nullptr), nullptr);
  EXPECT_EQ(a->Window(), 0u);
  EXPECT_EQ(vorn::WindowDialogCount(), 1);
  a->RunModeless();  // a new window
  EXPECT_NE(a->Window(), 0u);
  EXPECT_NE(a->Window(), aWindow);
  a->Release();
  b->Release();
  // Releasing both dialogs removes every pair and destroys every window.
  EXPECT_EQ(vorn::WindowDialogCount(), 0);
  EXPECT_EQ(platform::LiveWindows(), 0u);
}

TEST_F(KVDialogBase, ANewRegistrationOfAWindowReplacesTheOld) {
  TestDlog* a = NewDialog();
  TestDlog* b = NewDialog();
  // Registering a window again replaces its dialog rather than adding a second pair.
  EXPECT_EQ(vorn::RegisterDialogWindow(0x4444, a), vorn::kMemOk);
  EXPECT_EQ(vorn::RegisterDialogWindow(0x4444, b), vorn::kMemOk);
  EXPECT_EQ(vorn::WindowDialogCount(), 1);
  EXPECT_EQ(vorn::FindDialogForWindow(0x4444, nullptr), b);
  vorn::UnregisterDialogWindow(0x4444);
  EXPECT_EQ(vorn::WindowDialogCount(), 0);
  vorn::UnregisterDialogWindow(0x4444);  // nothing left to remove
  vorn::RegisterDialogWindow(0x4445, a);
  a->Release();  // the destructor removes whatever pair names it
  EXPECT_EQ(vorn::WindowDialogCount(), 0);
  b->Release();
}

TEST_F(KVDialogBase, ReleasingAModelessDialogDestroysItsWindow) {
  TestDlog* d = NewDialog();
  d->RunModeless();
  const HWND w = d->Window();
  // Releasing a modeless dialog destroys its window and removes its pair.
  d->Release();
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(platform::LiveWindows(), 0u);
  EXPECT_EQ(vorn::WindowDialogCount(), 0);
}

TEST_F(KVDialogBase, AHandlerThatReleasesTheDialogDoesNotPullItFromUnderTheProcedure) {
  // Releases itself from inside HandleEvent while the procedure is still using it.
  struct SelfRelease : TestDlog {
    int32_t HandleEvent(int32_t kind, int32_t id, intptr_t p) override {
      const int32_t a = TestDlog::HandleEvent(kind, id, p);
      if (kind == vorn::EventCommand) Release();  // the creator lets go while the dialog runs
      return a;
    }
  };
  auto* d = new SelfRelease();
  d->SetTemplateAndTitle("BASEDLG", "");
  d->RunModeless();
  platform::PostDialogEvent(d->Window(), DialogEvent::ClickItem(kButton));
  // Dispatching the click runs the handler; once the queue is empty, the dialog, its window and
  // its pair are all gone.
  MSG m;
  while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  EXPECT_EQ(platform::LiveWindows(), 0u);
  EXPECT_EQ(vorn::WindowDialogCount(), 0);
}

TEST_F(KVDialogBase, AFailedCreationIsTriedAgainAndAnswersOnlyTheResult) {
  TestDlog* d = NewDialog();
  // There is no template of this name, so creation fails.
  d->SetTemplateAndTitle("MISSING", "");
  d->SetResult(3);
  // A failed creation returns the current result, 3, once; the next call returns 0 and tries to
  // create the window again.
  EXPECT_EQ(d->RunModeless(), 3);
  EXPECT_EQ(d->Window(), 0u);
  EXPECT_EQ(d->RunModeless(), 0);
  // With a real template, the next call creates the window.
  d->SetTemplateAndTitle("BASEDLG", "");
  d->RunModeless();
  EXPECT_NE(d->Window(), 0u);
  d->Release();
}

TEST_F(KVDialogBase, AMissingTemplateMakesTheModalRunAnswerMinusOne) {
  TestDlog* d = NewDialog();
  d->SetTemplateAndTitle("MISSING", "");
  // A modal run with no template returns -1 and never sends set-up.
  EXPECT_EQ(d->RunModal(), -1);
  EXPECT_TRUE(d->events.empty());
  d->Release();
}

TEST_F(KVDialogBase, ControlOperations) {
  TestDlog* d = NewDialog();
  d->RunModeless();
  const HWND w = d->Window();
  d->SetItemText(kText, "readPage 12");
  EXPECT_EQ(Text(GetDlgItem(w, kText)), "readPage 12");
  // GetItemText returns a new string, which the caller releases.
  vorn::KVString* text = d->GetItemText(kText);
  EXPECT_STREQ(text->Data(), "readPage 12");
  EXPECT_EQ(text->Length(), 11);
  text->Release();
  // Any nonzero value checks the box, and IsItemChecked answers 1.
  d->SetItemChecked(kCheck, 7);
  EXPECT_EQ(d->IsItemChecked(kCheck), 1);
  d->SetItemChecked(kCheck, 0);
  EXPECT_EQ(d->IsItemChecked(kCheck), 0);
  d->EnableItem(kButton, 0);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(w, kButton)));
  d->EnableItem(kButton, 1);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(w, kButton)));
  // Logging from this point counts the messages SetProgress sends, which is exactly one
  // PBM_SETPOS.
  platform::StartMessageLog();
  d->SetProgress(kBar, 42);
  EXPECT_EQ(SendMessageA(GetDlgItem(w, kBar), PBM_GETPOS, 0, 0), 42);
  EXPECT_EQ(platform::CountLoggedMessages(GetDlgItem(w, kBar), PBM_SETPOS), 1u);
  d->Show(0);
  EXPECT_FALSE(IsWindowVisible(w));
  d->Show(1);
  EXPECT_TRUE(IsWindowVisible(w));
  // A missing control: nothing happens, getters answer 0 or an empty text.
  d->SetItemText(999, "x");
  d->SetItemChecked(999, 1);
  d->EnableItem(999, 0);
  d->SetProgress(999, 5);
  EXPECT_EQ(d->IsItemChecked(999), 0);
  text = d->GetItemText(999);
  EXPECT_EQ(text->Length(), 0);
  text->Release();
  d->Release();
}

TEST_F(KVDialogBase, ControlOperationsWithoutAWindowDoNothing) {
  TestDlog* d = NewDialog();
  // There is no window yet, so each operation is skipped, the getters answer 0 or an empty text,
  // and none of them creates a window.
  d->SetProgress(kBar, 3);
  d->SetItemText(kText, "x");
  d->Show(1);
  EXPECT_EQ(d->IsItemChecked(kCheck), 0);
  vorn::KVString* text = d->GetItemText(kText);
  EXPECT_EQ(text->Length(), 0);
  text->Release();
  EXPECT_EQ(platform::LiveWindows(), 0u);
  d->Release();
}

TEST_F(KVDialogBase, OwnerDrawnItemsReachDrawItemWithTheirRectangleAndState) {
  TestDlog* d = NewDialog();
  d->RunModeless();
  // UpdateWindow paints the owner-drawn button once, with state 0.
  UpdateWindow(d->Window());
  platform::PostDialogEvent(d->Window(), DialogEvent::ClickItem(kDrawn));
  d->RunModeless();
  // There are three draws: the whole paint, then the press and the release, both with the selected
  // state.
  ASSERT_EQ(d->drawn.size(), 3u);
  EXPECT_EQ(d->drawn[0].control, kDrawn);
  EXPECT_EQ(d->drawn[0].state, 0);                        // drawn whole
  EXPECT_EQ(d->drawn[1].state, vorn::kDrawItemSelected);  // pressed
  EXPECT_EQ(d->drawn[2].state, vorn::kDrawItemSelected);  // released: a selection change counts too
  RECT client{};
  GetClientRect(GetDlgItem(d->Window(), kDrawn), &client);
  // The rectangle is the control's client area: left 0, with the client's width and height.
  EXPECT_EQ(d->lastRect.left, 0.0);
  EXPECT_EQ(d->lastRect.width, double(client.right));
  EXPECT_EQ(d->lastRect.height, double(client.bottom));
  // DrawItem gets a DC for the 1024-pixel screen, and it is released afterwards.
  EXPECT_EQ(d->drawDeviceWidth, 1024);
  EXPECT_EQ(platform::LiveDeviceContexts(), 0u);
  d->Release();
}

}  // namespace
