// The stand-in dialog engine: templates, modal and modeless runs under scripted events, the
// controls, keyboard and mouse routing, and the screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Answerer.h"
#include "platform/Dialogs.h"
#include "platform/DialogsResources.h"
#include "support/TestSupport.h"

namespace {

using platform::DialogEvent;

// The module handle the templates are registered under. Any other module finds no templates.
constexpr HINSTANCE kModule = 0x7E57;
// Control ids from kItems, which the tests pass to GetDlgItem to find each control.
constexpr int kCheck = 10;
constexpr int kRadioA = 11;
constexpr int kRadioB = 12;
constexpr int kPlainCheck = 13;
constexpr int kLabel = 14;
constexpr int kNotifyLabel = 15;
constexpr int kBar = 16;
constexpr int kDrawn = 17;
constexpr int kEdit = 18;
constexpr int kAction = 19;

// The style of controls that Tab can reach. The labels, the progress bar and the owner-drawn
// button lack WS_TABSTOP.
constexpr DWORD kChild = WS_VISIBLE | WS_TABSTOP;

// OK is the first item with a tab stop, so it gets the initial focus, and as the default push
// button it answers Enter. WS_GROUP starts a radio group at A and ends it at Plain, so only A and
// B exclude each other.
constexpr platform::DialogItemTemplate kItems[] = {
    {IDOK, "button", "OK", BS_DEFPUSHBUTTON | kChild, 150, 5, 40, 14},
    {IDCANCEL, "button", "Cancel", BS_PUSHBUTTON | kChild, 150, 22, 40, 14},
    {kCheck, "button", "Check", BS_AUTOCHECKBOX | kChild, 5, 5, 60, 10},
    {kRadioA, "button", "A", BS_AUTORADIOBUTTON | kChild | WS_GROUP, 5, 18, 60, 10},
    {kRadioB, "button", "B", BS_AUTORADIOBUTTON | kChild, 5, 31, 60, 10},
    {kPlainCheck, "button", "Plain", BS_CHECKBOX | kChild | WS_GROUP, 5, 44, 60, 10},
    {kLabel, "static", "Label", SS_LEFT | WS_VISIBLE, 70, 5, 60, 20},
    {kNotifyLabel, "static", "Notify", SS_LEFT | SS_NOTIFY | WS_VISIBLE, 70, 30, 60, 10},
    {kBar, "msctls_progress32", "", WS_BORDER | WS_VISIBLE, 5, 60, 120, 8},
    {kDrawn, "button", "", BS_OWNERDRAW | WS_VISIBLE, 5, 72, 40, 14},
    {kEdit, "edit", "", ES_AUTOHSCROLL | kChild | WS_BORDER, 50, 72, 80, 12},
    {kAction, "button", "Act", BS_PUSHBUTTON | kChild, 150, 40, 40, 14},
};
// A template with a single control and no buttons, for dialogs the tests only create, centre or
// stack.
constexpr platform::DialogItemTemplate kBareItems[] = {
    {kLabel, "static", "Only a label", SS_LEFT | WS_VISIBLE, 5, 5, 80, 10},
};
// Templates are found by name regardless of case, since the modal test asks for "testdlg". "#500"
// is given as a numeric-style name.
constexpr platform::DialogTemplate kTemplates[] = {
    {"TESTDLG", platform::kLanguageEnglishUS, "Test dialog", WS_POPUP | WS_CAPTION | DS_MODALFRAME,
     "MS Sans Serif", 8, 10, 10, 200, 100, kItems},
    {"#500", platform::kLanguageEnglishUS, "Centred", WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER,
     "MS Sans Serif", 8, 0, 0, 100, 50, kBareItems},
};

// Records what the dialog procedure sees; ends on IDOK/IDCANCEL commands from buttons, and on
// kAction ends with 77.
struct Seen {
  // Every message TestProc receives, in the order received.
  std::vector<platform::LoggedMessage> messages;
  LPARAM initParam = 0;
  HWND initFocus = 0;
  // GetAsyncKeyState results read at the moment the slash key arrives. A value is negative while
  // its key is held down.
  SHORT ctrlAtSlash = 0, altAtSlash = 0, slashAtSlash = 0;
  // When set, WM_COMMAND returns 1 without ending the dialog.
  bool refuseToEnd = false;
};
// Dialog procedures are plain functions with no context argument, so they reach the current test's
// record through this pointer. SetUp sets it and TearDown clears it.
Seen* gSeen = nullptr;

INT_PTR TestProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  gSeen->messages.push_back({h, msg, w, l});
  switch (msg) {
    case WM_INITDIALOG:
      gSeen->initParam = l;
      gSeen->initFocus = HWND(w);
      // Returning 1 lets the engine give the focus to the control offered in wParam.
      return 1;
    case WM_KEYDOWN:
      if (w == WPARAM(VK_OEM_2)) {
        gSeen->ctrlAtSlash = GetAsyncKeyState(VK_CONTROL);
        gSeen->altAtSlash = GetAsyncKeyState(VK_MENU);
        gSeen->slashAtSlash = GetAsyncKeyState(VK_OEM_2);
      }
      return 1;
    case WM_COMMAND:
      if (gSeen->refuseToEnd) return 1;
      if (LOWORD(w) == kAction) return EndDialog(h, 77);
      // IDOK and IDCANCEL end the dialog only when lParam holds a control handle. A command
      // without a sending control leaves the dialog open.
      if ((LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) && l != 0) return EndDialog(h, INT_PTR(LOWORD(w)));
      return 0;
    default:
      return 0;
  }
}

class DialogEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    // The templates are registered anew for each test, and TearDown unregisters them.
    platform::RegisterDialogResources(kModule, kTemplates, {});
    gSeen = &seen;
  }
  void TearDown() override {
    // Clears the windows that modeless tests leave behind, since those tests never destroy their
    // dialogs.
    platform::ResetWindows();
    platform::UnregisterDialogResources(kModule);
    gSeen = nullptr;
  }
  // The messages of one kind the procedure saw.
  std::vector<platform::LoggedMessage> Seen(UINT msg) const {
    std::vector<platform::LoggedMessage> out;
    for (const auto& m : seen.messages)
      if (m.message == msg) out.push_back(m);
    return out;
  }
  // Pumps the queue as a modeless owner would.
  static void Pump() {
    MSG m;
    // IsDialogMessageA gets each message first, so Tab, Enter, Escape and routed keys are handled
    // as in a dialog. Only messages it refuses are dispatched.
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE))
      if (!IsDialogMessageA(m.hwnd, &m)) DispatchMessageA(&m);
  }

  // The struct keyword is needed because the member function Seen hides the type name inside this
  // class.
  struct Seen seen;
  // Holds the events a modal run consumes and records the questions asked during it.
  vorn::test::ScriptedAnswerer answers;
};

TEST_F(DialogEngine, ModalRunEndsWithTheValueGivenToEndDialog) {
  // Clicking kAction makes TestProc end the run with 77.
  answers.PushDialog({DialogEvent::ClickItem(kAction)});
  EXPECT_EQ(DialogBoxParamA(kModule, "testdlg", 0, &TestProc, 1234), 77);
  EXPECT_EQ(seen.initParam, 1234);
  // A modal run shows up as one Dialog question, with the caption from the template and the
  // template name exactly as passed.
  ASSERT_EQ(answers.questions().size(), 1u);
  EXPECT_EQ(answers.questions()[0].kind, platform::Question::Kind::Dialog);
  EXPECT_EQ(answers.questions()[0].caption, "Test dialog");
  EXPECT_EQ(answers.questions()[0].text, "testdlg");
  // The modal run destroys its dialog before returning.
  EXPECT_EQ(Seen(WM_DESTROY).size(), 1u);
  EXPECT_EQ(platform::LiveWindows(), 0u);
}

TEST_F(DialogEngine, InitialisationGivesTheFocusToTheFirstTabStop) {
  int checked = 0;
  // A Run event executes this code inside the modal run while the dialog is shown.
  answers.PushDialog({DialogEvent::Run([&](HWND dlg) {
    EXPECT_EQ(seen.initFocus, GetDlgItem(dlg, IDOK));  // offered with WM_INITDIALOG
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDOK));      // and given, as the procedure answered 1
    EXPECT_TRUE(IsWindowVisible(dlg));
    ++checked;
  })});
  DialogBoxParamA(kModule, "TESTDLG", 0, &TestProc, 0);
  EXPECT_EQ(checked, 1);
}

TEST_F(DialogEngine, WithoutEventsEnterPressesTheDefaultButton) {
  // With no scripted event, Enter presses OK. The command carries OK's handle, so TestProc ends
  // the dialog.
  EXPECT_EQ(DialogBoxParamA(kModule, "TESTDLG", 0, &TestProc, 0), IDOK);
}

TEST_F(DialogEngine, ADialogThatWillNotCloseIsDestroyedAndAnswersMinusOne) {
  seen.refuseToEnd = true;
  // Enter is ignored, and so is the Close command that follows. The engine then destroys the
  // dialog and returns -1.
  EXPECT_EQ(DialogBoxParamA(kModule, "TESTDLG", 0, &TestProc, 0), -1);
  EXPECT_EQ(Seen(WM_SYSCOMMAND).size(), 1u);  // Enter first, then the Close command
  EXPECT_EQ(platform::LiveWindows(), 0u);
}

TEST_F(DialogEngine, MissingTemplateOrOwnerFails) {
  // An unknown template name, an owner that is not a window, and an unregistered module all fail
  // before any message reaches the procedure.
  EXPECT_EQ(DialogBoxParamA(kModule, "NOSUCH", 0, &TestProc, 0), -1);
  EXPECT_EQ(DialogBoxParamA(kModule, "TESTDLG", 0x12345, &TestProc, 0), -1);
  EXPECT_EQ(CreateDialogParamA(0x999, "TESTDLG", 0, &TestProc, 0), 0u);
  EXPECT_TRUE(seen.messages.empty());
}

TEST_F(DialogEngine, EscapeSendsCancelFromTheCancelButton) {
  // Escape arrives as a click from Cancel, carrying the button's handle, which TestProc needs in
  // order to end.
  answers.PushDialog({DialogEvent::Keys({VK_ESCAPE})});
  EXPECT_EQ(DialogBoxParamA(kModule, "TESTDLG", 0, &TestProc, 0), IDCANCEL);
  const auto commands = Seen(WM_COMMAND);
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands[0].wParam, MAKEWPARAM(IDCANCEL, BN_CLICKED));
  EXPECT_NE(commands[0].lParam, 0);
}

TEST_F(DialogEngine, ModalOwnerIsDisabledWhileTheDialogRuns) {
  // A top-level window used as the owner of the modal dialog.
  const HWND owner =
      CreateWindowExA(0, "HostDocument", "doc", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, 0, 0, 0, nullptr);
  answers.PushDialog({DialogEvent::Run([&](HWND) { EXPECT_FALSE(IsWindowEnabled(owner)); })});
  DialogBoxParamA(kModule, "TESTDLG", owner, &TestProc, 0);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogEngine, CheckBoxesAndRadioButtonsFollowClicks) {
  const HWND dlg = CreateDialogParamA(kModule, "TESTDLG", 0, &TestProc, 0);
  ASSERT_NE(dlg, 0u);
  // All three controls are visible and enabled, so every post is accepted.
  for (int id : {kCheck, kRadioB, kPlainCheck})
    ASSERT_TRUE(platform::PostDialogEvent(dlg, DialogEvent::ClickItem(id)));
  Pump();
  EXPECT_EQ(SendMessageA(GetDlgItem(dlg, kCheck), BM_GETCHECK, 0, 0), LRESULT(BST_CHECKED));
  EXPECT_EQ(SendMessageA(GetDlgItem(dlg, kRadioB), BM_GETCHECK, 0, 0), LRESULT(BST_CHECKED));
  // BS_CHECKBOX does not toggle itself; only its command reaches the dialog.
  EXPECT_EQ(SendMessageA(GetDlgItem(dlg, kPlainCheck), BM_GETCHECK, 0, 0),
            LRESULT(BST_UNCHECKED));  // not automatic
  platform::PostDialogEvent(dlg, DialogEvent::ClickItem(kRadioA));
  platform::PostDialogEvent(dlg, DialogEvent::ClickItem(kCheck));
  Pump();
  // Clicking A takes the check from B in the same group, and the second click on Check clears it.
  EXPECT_EQ(SendMessageA(GetDlgItem(dlg, kRadioA), BM_GETCHECK, 0, 0), LRESULT(BST_CHECKED));
  EXPECT_EQ(SendMessageA(GetDlgItem(dlg, kRadioB), BM_GETCHECK, 0, 0), LRESULT(BST_UNCHECKED));
  EXPECT_EQ(SendMessageA(GetDlgItem(dlg, kCheck), BM_GETCHECK, 0, 0), LRESULT(BST_UNCHECKED));
  // Each click reached the dialog as a notification from its control.
  const auto commands = Seen(WM_COMMAND);
  // Five clicks give five BN_CLICKED commands in click order; index 2 is the third click, on
  // Plain.
  ASSERT_EQ(commands.size(), 5u);
  EXPECT_EQ(commands[2].wParam, MAKEWPARAM(kPlainCheck, BN_CLICKED));
  EXPECT_EQ(HWND(commands[2].lParam), GetDlgItem(dlg, kPlainCheck));
}

TEST_F(DialogEngine, ClicksPassThroughPlainStaticsButNotNotifyingOnes) {
  const HWND dlg = CreateDialogParamA(kModule, "TESTDLG", 0, &TestProc, 0);
  ASSERT_TRUE(platform::PostDialogEvent(dlg, DialogEvent::DoubleClickItem(kLabel)));
  ASSERT_TRUE(platform::PostDialogEvent(dlg, DialogEvent::DoubleClickItem(kNotifyLabel)));
  Pump();
  const auto doubles = Seen(WM_LBUTTONDBLCLK);
  // The plain static passes the double click on as WM_LBUTTONDBLCLK, in dialog coordinates whose x
  // falls inside the label.
  ASSERT_EQ(doubles.size(), 1u);  // the plain label let it through to the dialog
  RECT label{};
  GetWindowRect(GetDlgItem(dlg, kLabel), &label);
  RECT dialogRect{};
  GetWindowRect(dlg, &dialogRect);
  const int x = LOWORD(uintptr_t(doubles[0].lParam));
  EXPECT_GT(x, 0);
  EXPECT_LT(x, label.right - dialogRect.left);
  const auto commands = Seen(WM_COMMAND);
  ASSERT_EQ(commands.size(), 2u);  // the notifying label: clicked, then double-clicked
  EXPECT_EQ(commands[1].wParam, MAKEWPARAM(kNotifyLabel, STN_DBLCLK));
}

TEST_F(DialogEngine, HiddenOrDisabledControlsTakeNoClicks) {
  const HWND dlg = CreateDialogParamA(kModule, "TESTDLG", 0, &TestProc, 0);
  EnableWindow(GetDlgItem(dlg, kCheck), FALSE);
  ShowWindow(GetDlgItem(dlg, kRadioA), SW_HIDE);
  // Posts to a disabled control, a hidden control and an unknown id 999 are each refused with
  // false and queue nothing.
  EXPECT_FALSE(platform::PostDialogEvent(dlg, DialogEvent::ClickItem(kCheck)));
  EXPECT_FALSE(platform::PostDialogEvent(dlg, DialogEvent::ClickItem(kRadioA)));
  EXPECT_FALSE(platform::PostDialogEvent(dlg, DialogEvent::ClickItem(999)));
  EXPECT_EQ(platform::QueuedMessages(), 0u);
}

TEST_F(DialogEngine, KeysGoToTheFocusAndCtrlAltKeysAreNotSystemKeys) {
  const HWND dlg = CreateDialogParamA(kModule, "TESTDLG", 0, &TestProc, 0);
  // The focus is put on the dialog itself so the keys reach TestProc and not a control.
  SetFocus(dlg);
  platform::PostDialogEvent(dlg, DialogEvent::Keys({VK_CONTROL, VK_MENU, VK_OEM_2}));
  Pump();
  // Each key gives one down and one up message.
  EXPECT_EQ(Seen(WM_KEYDOWN).size(), 3u);
  EXPECT_EQ(Seen(WM_KEYUP).size(), 3u);
  EXPECT_TRUE(Seen(WM_SYSKEYDOWN).empty());
  // While slash is down, all three keys read as held.
  EXPECT_LT(seen.ctrlAtSlash, 0);
  EXPECT_LT(seen.altAtSlash, 0);
  EXPECT_LT(seen.slashAtSlash, 0);
  EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);  // all released afterwards

  seen.messages.clear();
  // Alt without Ctrl makes system keys, so both Alt and X arrive as WM_SYSKEYDOWN.
  platform::PostDialogEvent(dlg, DialogEvent::Keys({VK_MENU, 'X'}));
  Pump();
  EXPECT_EQ(Seen(WM_SYSKEYDOWN).size(), 2u);
  EXPECT_TRUE(Seen(WM_KEYDOWN).empty());
}

TEST_F(DialogEngine, KeysForAControlDoNotReachTheDialog) {
  const HWND dlg = CreateDialogParamA(kModule, "TESTDLG", 0, &TestProc, 0);
  // There is no SetFocus here, so the key goes to the OK button, which keeps the focus from
  // initialisation.
  ASSERT_EQ(GetFocus(), GetDlgItem(dlg, IDOK));
  platform::PostDialogEvent(dlg, DialogEvent::Keys({'A'}));
  Pump();
  EXPECT_TRUE(Seen(WM_KEYDOWN).empty());
}

TEST_F(DialogEngine, TabMovesTheFocusAlongTheTabStops) {
  const HWND dlg = CreateDialogParamA(kModule, "TESTDLG", 0, &TestProc, 0);
  platform::PostDialogEvent(dlg, DialogEvent::Keys({VK_TAB}));
  Pump();
  // Tab moves from OK to Cancel, the next tab stop, and Shift+Tab moves back.
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDCANCEL));
  platform::PostDialogEvent(dlg, DialogEvent::Keys({VK_SHIFT, VK_TAB}));
  Pump();
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDOK));
}

TEST_F(DialogEngine, TypingIntoAnEditFieldNotifiesTheDialog) {
  const HWND dlg = CreateDialogParamA(kModule, "TESTDLG", 0, &TestProc, 0);
  // The text is five bytes, the last two forming one UTF-8 character. The returned length counts
  // bytes.
  ASSERT_TRUE(platform::PostDialogEvent(dlg, DialogEvent::TypeText(kEdit, "Caf\xC3\xA9")));
  Pump();
  char text[16];
  EXPECT_EQ(GetWindowTextA(GetDlgItem(dlg, kEdit), text, sizeof text), 5);
  EXPECT_STREQ(text, "Caf\xC3\xA9");
  // All the typed text produces a single EN_CHANGE, not one per character.
  ASSERT_EQ(Seen(WM_COMMAND).size(), 1u);
  EXPECT_EQ(Seen(WM_COMMAND)[0].wParam, MAKEWPARAM(kEdit, EN_CHANGE));
}

TEST_F(DialogEngine, WindowTextIsCutToTheBuffer) {
  const HWND dlg = CreateDialogParamA(kModule, "TESTDLG", 0, &TestProc, 0);
  // "Test dialog" is 11 characters. A 5-byte buffer takes 4 of them plus the terminator.
  EXPECT_EQ(GetWindowTextLengthA(dlg), 11);
  char small[5];
  EXPECT_EQ(GetWindowTextA(dlg, small, sizeof small), 4);
  EXPECT_STREQ(small, "Test");
  EXPECT_TRUE(SetWindowTextA(dlg, "Other"));
  EXPECT_EQ(GetWindowTextLengthA(dlg), 5);
  // An unknown handle returns 0 and still writes an empty string into the buffer.
  EXPECT_EQ(GetWindowTextA(0x4242, small, sizeof small), 0);
  EXPECT_STREQ(small, "");
}

TEST_F(DialogEngine, ProgressBarKeepsItsPositionInItsRange) {
  const HWND dlg = CreateDialogParamA(kModule, "TESTDLG", 0, &TestProc, 0);
  const HWND bar = GetDlgItem(dlg, kBar);
  // The default range ends at 100. PBM_SETPOS returns the previous position, and 250 is clamped to
  // 100.
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 100);
  EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 40, 0), 0);
  EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 250, 0), 40);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 100);
  // Narrowing the range to 10..20 pulls position 100 down to 20. PBM_DELTAPOS by -15 returns the
  // old 20, and the result, 5, is clamped to 10.
  SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(10, 20));
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 20);
  EXPECT_EQ(SendMessageA(bar, PBM_DELTAPOS, WPARAM(-15), 0), 20);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 10);
}

// What a dialog procedure saw of WM_DRAWITEM (the structure lives only during the call).
struct DrawCall {
  UINT type, id, action, state;
  RECT rect;
  int deviceWidth;
};
// DrawingProc is a plain function, so it records into this global. Each test that uses it clears
// it first.
std::vector<DrawCall> gDrawCalls;

INT_PTR DrawingProc(HWND, UINT msg, WPARAM, LPARAM l) {
  if (msg == WM_DRAWITEM) {
    // The DRAWITEMSTRUCT lives only during the call, so its fields are copied and the device
    // capability is read at once.
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
    gDrawCalls.push_back({item->CtlType, item->CtlID, item->itemAction, item->itemState, item->rcItem,
                          GetDeviceCaps(item->hDC, HORZRES)});
  }
  // Returns 0 for every message, WM_INITDIALOG included.
  return 0;
}

TEST_F(DialogEngine, OwnerDrawnControlsAreDrawnByTheirDialog) {
  gDrawCalls.clear();
  const HWND dlg = CreateDialogParamA(kModule, "TESTDLG", 0, &DrawingProc, 0);
  // UpdateWindow gives the first full draw, and the click adds a pressed draw and a released draw.
  UpdateWindow(dlg);
  platform::PostDialogEvent(dlg, DialogEvent::ClickItem(kDrawn));
  Pump();
  ASSERT_EQ(gDrawCalls.size(), 3u);
  EXPECT_EQ(gDrawCalls[0].action, ODA_DRAWENTIRE);
  EXPECT_EQ(gDrawCalls[0].state, 0u);
  EXPECT_EQ(gDrawCalls[1].action, ODA_SELECT);  // pressed
  EXPECT_EQ(gDrawCalls[1].state, ODS_SELECTED);
  EXPECT_EQ(gDrawCalls[2].state, 0u);  // released
  EXPECT_EQ(gDrawCalls[0].type, ODT_BUTTON);
  EXPECT_EQ(gDrawCalls[0].id, UINT(kDrawn));
  RECT client{};
  GetClientRect(GetDlgItem(dlg, kDrawn), &client);
  EXPECT_EQ(gDrawCalls[0].rect.right, client.right);
  EXPECT_EQ(gDrawCalls[0].rect.bottom, client.bottom);
  // 1024 is the default screen width, which the screen-size test also checks. The device context
  // is released when the call returns.
  EXPECT_EQ(gDrawCalls[0].deviceWidth, 1024);  // a live device context during the call
  EXPECT_EQ(platform::LiveDeviceContexts(), 0u);
}

TEST_F(DialogEngine, DestroyingADialogDestroysItsControlsAndOwnedWindows) {
  const HWND dlg = CreateDialogParamA(kModule, "TESTDLG", 0, &TestProc, 0);
  const HWND owned = CreateDialogParamA(kModule, "#500", dlg, &TestProc, 0);
  ASSERT_NE(owned, 0u);
  // Posted before the destroy, so the check below shows that the dialog's queued messages are
  // removed.
  PostMessageA(dlg, WM_USER, 0, 0);
  EXPECT_TRUE(DestroyWindow(dlg));
  EXPECT_FALSE(IsWindow(owned));
  // One WM_DESTROY for the dialog and one for the dialog it owns.
  EXPECT_EQ(Seen(WM_DESTROY).size(), 2u);
  EXPECT_EQ(platform::LiveWindows(), 0u);
  EXPECT_EQ(platform::QueuedMessages(), 0u);  // its queued messages went with it
  // A second destroy of a handle that is gone returns false.
  EXPECT_FALSE(DestroyWindow(dlg));
}

TEST_F(DialogEngine, EndDialogHidesAModelessDialogAndKeepsItsWindow) {
  const HWND dlg = CreateDialogParamA(kModule, "TESTDLG", 0, &TestProc, 0);
  ShowWindow(dlg, SW_SHOW);
  // kAction ends the dialog with 77. For a modeless dialog this only records the result and hides
  // the window.
  platform::PostDialogEvent(dlg, DialogEvent::ClickItem(kAction));
  Pump();
  INT_PTR result = 0;
  EXPECT_TRUE(platform::DialogEnded(dlg, &result));
  EXPECT_EQ(result, 77);
  EXPECT_TRUE(IsWindow(dlg));
  EXPECT_FALSE(IsWindowVisible(dlg));
}

TEST_F(DialogEngine, CloseCommandBecomesCancelWhenTheProcedureLeavesIt) {
  const HWND dlg = CreateDialogParamA(kModule, "TESTDLG", 0, &TestProc, 0);
  // TestProc leaves WM_CLOSE at 0, and the engine then ends the dialog with IDCANCEL.
  platform::PostDialogEvent(dlg, DialogEvent::CloseWindow());
  Pump();
  INT_PTR result = 0;
  ASSERT_TRUE(platform::DialogEnded(dlg, &result));
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(Seen(WM_CLOSE).size(), 1u);
}

TEST_F(DialogEngine, ScreenSizeIsFixedAndSettable) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  // The new size changes both the system metrics and the screen device context's capabilities.
  platform::SetScreenSize(800, 600);
  const HDC dc = GetDC(0);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 800);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 600);
  EXPECT_EQ(ReleaseDC(0, dc), 1);
  // A released device context answers 0.
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 0);  // released
  // A DS_CENTER dialog is centred on that screen.
  const HWND dlg = CreateDialogParamA(kModule, "#500", 0, &TestProc, 0);
  RECT r{};
  GetWindowRect(dlg, &r);
  // Centring on the 800 by 600 screen: a window W pixels wide starts at (800 - W) / 2.
  EXPECT_EQ(r.left, (800 - (r.right - r.left)) / 2);
  EXPECT_EQ(r.top, (600 - (r.bottom - r.top)) / 2);
}

TEST_F(DialogEngine, ZOrderKeepsTopmostWindowsAhead) {
  const HWND a = CreateDialogParamA(kModule, "#500", 0, &TestProc, 0);
  const HWND b = CreateDialogParamA(kModule, "#500", 0, &TestProc, 0);
  // The newest window comes first.
  EXPECT_EQ(platform::TopLevelWindowsInZOrder(), (std::vector<HWND>{b, a}));
  SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  const HWND c = CreateDialogParamA(kModule, "#500", 0, &TestProc, 0);
  // a stays first because it is topmost, although c is newer. c goes above b.
  EXPECT_EQ(platform::TopLevelWindowsInZOrder(), (std::vector<HWND>{a, c, b}));
  SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // HWND_TOP raises b above c but not above the topmost a.
  EXPECT_EQ(platform::TopLevelWindowsInZOrder(), (std::vector<HWND>{a, b, c}));
  EXPECT_TRUE(platform::IsTopmost(a));
  EXPECT_FALSE(platform::IsTopmost(b));
}

}  // namespace
