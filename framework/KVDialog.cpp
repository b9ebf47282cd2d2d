/*
 * Holds the process-wide window map and every KVDialog member except its dialog procedure. The map
 * is a MemHandle of (window, dialog) pairs. InitDialogModule creates it, or RegisterDialogWindow
 * does on first use, and ShutdownDialogModule frees it. Lookups lock it, scan it one pair at a
 * time and unlock it. RunModal and RunModeless hand the dialog to the system as the creation
 * parameter, so that KVDialogProc can register it on WM_INITDIALOG. Both hold a reference while
 * they run, and the control helpers act on the dialog's current window.
 */
#include "framework/KVDialog.h"

#include "platform/DialogsResources.h"

namespace vorn {

namespace {

// Messages handled per RunModeless call, so that each call stays short.
constexpr int kMessagesPerPoll = 8;
constexpr int32_t kMapGrowStep = 4;

// The dialog pointer is not retained, so a pair must go before its dialog is freed; the destructor
// sees to that through UnregisterDialog.
struct WindowDialogPair {
  HWND window;
  KVDialog* dialog;
};

MemHandle WindowDialogMap = 0;

// Holds a reference on an object for the length of a scope.
class Hold {
 public:
  explicit Hold(KVObject* object) : object_(object) { object_->Retain(); }
  ~Hold() { object_->Release(); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  KVObject* object_;
};

}  // namespace

HINSTANCE ModuleInstance = 0;

// ---- The window map ----

MemHandle InitDialogModule(HINSTANCE instance) {
  ModuleInstance = instance;
  RegisterDialogTemplates(instance);
  // The guard keeps a repeated call from replacing a map that already holds pairs.
  if (WindowDialogMap == 0)
    WindowDialogMap = NewMemHandle(int32_t(sizeof(WindowDialogPair)), 0, kMapGrowStep, 1);
  return WindowDialogMap;
}

void ShutdownDialogModule() { FreeMemHandleAndNull(&WindowDialogMap); }

KVDialog* FindDialogForWindow(HWND window, int32_t* index) {
  const int32_t n = MemHandleCount(WindowDialogMap);
  auto* pairs = static_cast<WindowDialogPair*>(LockMemHandle(WindowDialogMap));
  KVDialog* found = nullptr;
  // A failed lock leaves pairs null, and the loop then finds nothing.
  for (int32_t i = 0; pairs != nullptr && i < n; ++i) {
    if (pairs[i].window != window) continue;
    found = pairs[i].dialog;
    // index is written only on a match, so callers preset it.
    if (index != nullptr) *index = i;
    break;
  }
  UnlockMemHandle(WindowDialogMap);
  return found;
}

int32_t RegisterDialogWindow(HWND window, KVDialog* dialog) {
  if (WindowDialogMap == 0) InitDialogModule(ModuleInstance);
  int32_t index = -1;
  if (FindDialogForWindow(window, &index) != nullptr) {
    // The pair is fetched again with the element locked, which the UnlockMemHandle below ends. It
    // is overwritten in place, so a window is never listed twice.
    auto* pair = static_cast<WindowDialogPair*>(MemHandleElementAt(WindowDialogMap, index, 1));
    if (pair != nullptr) pair->dialog = dialog;
    UnlockMemHandle(WindowDialogMap);
    return pair != nullptr ? kMemOk : kMemInvalid;
  }
  auto* pair = static_cast<WindowDialogPair*>(AppendMemHandleElements(WindowDialogMap, 1, 1));
  // A null append with the map still 0 means no map could be made; otherwise growing it failed.
  if (pair == nullptr) return WindowDialogMap == 0 ? kMemInvalid : kMemNoMemory;
  *pair = WindowDialogPair{window, dialog};
  UnlockMemHandle(WindowDialogMap);
  return kMemOk;
}

void UnregisterDialogWindow(HWND window) {
  int32_t index = -1;
  if (FindDialogForWindow(window, &index) != nullptr) DeleteMemHandleElements(WindowDialogMap, index, 1);
}

void UnregisterDialog(const KVDialog* dialog) {
  auto* pairs = static_cast<WindowDialogPair*>(LockMemHandle(WindowDialogMap));
  // Walks from the end, so deleting pair i does not shift the pairs still to be checked.
  for (int32_t i = MemHandleCount(WindowDialogMap) - 1; pairs != nullptr && i >= 0; --i)
    if (pairs[i].dialog == dialog) DeleteMemHandleElements(WindowDialogMap, i, 1);
  UnlockMemHandle(WindowDialogMap);
}

int32_t WindowDialogCount() { return MemHandleCount(WindowDialogMap); }

// ---- KVDialog ----

KVDialog::KVDialog() : templateName(new KVString()), title(new KVString()) {}

KVDialog::KVDialog(HWND parent) : KVDialog() { parentWindow = parent; }

KVDialog::~KVDialog() {
  // The pair goes first, so that the window's last messages no longer reach a dialog that is
  // being destroyed.
  UnregisterDialog(this);
  // Only a modeless window is destroyed here, because a modal one ends inside DialogBoxParamA.
  // IsWindow skips a handle the system has already destroyed.
  if (modeless != 0 && window != 0 && IsWindow(window)) DestroyWindow(window);
  ReleaseAndNull(&templateName);
  ReleaseAndNull(&title);
}

// Answering 1 ends the dialog for OK and Cancel and keeps it open for commands. For key and mouse
// messages it leaves the handling to the system.
int32_t KVDialog::HandleEvent(int32_t, int32_t, intptr_t) { return 1; }

void KVDialog::DrawItem(KVGraphics*, int32_t, int32_t, const KVRect&, int32_t) {}

void KVDialog::SetTemplateAndTitle(const char* templateText, const char* titleText) {
  templateName->Clear();
  templateName->Append(templateText);
  title->Clear();
  title->Append(titleText);
}

const char* KVDialog::TemplateName() const { return templateName->Data(); }

const char* KVDialog::Title() const { return title->Data(); }

int32_t KVDialog::RunModal() {
  // Keeps the dialog alive through DialogBoxParamA's message loop, even if a handler drops the
  // caller's reference.
  Hold hold(this);
  return int32_t(DialogBoxParamA(ModuleInstance, templateName->Data(), parentWindow, &KVDialogProc,
                                 reinterpret_cast<LPARAM>(this)));
}

int32_t KVDialog::RunModeless() {
  Hold hold(this);
  // window is 0 before the first call, after a failed creation and after WM_DESTROY clears it, so
  // a new window is created in each of those cases.
  if (window == 0) {
    window = CreateDialogParamA(ModuleInstance, templateName->Data(), parentWindow, &KVDialogProc,
                                reinterpret_cast<LPARAM>(this));
    if (window != 0) {
      ShowWindow(window, SW_SHOW);
      modeless = 1;
    }
  }
  // pumping blocks re-entry: a dispatched message that leads back into RunModeless skips this loop
  // instead of nesting it.
  if (window != 0 && pumping == 0) {
    pumping = 1;
    for (int i = 0; i < kMessagesPerPoll; ++i) {
      MSG m;
      if (!PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) break;
      // IsDialogMessageA handles dialog keyboard navigation. Only messages it does not take are
      // translated and dispatched.
      if (!IsDialogMessageA(m.hwnd, &m)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
    }
    pumping = 0;
  }
  // Read, then cleared. Example: OK sets result to 1 in the procedure, the next call answers 1 and
  // later calls answer 0.
  const int32_t answer = result;
  result = 0;
  return answer;
}

void KVDialog::Show(int32_t flag) {
  if (window != 0) ShowWindow(window, flag != 0 ? SW_SHOWNORMAL : SW_HIDE);
}

void KVDialog::SetItemText(int32_t controlId, const char* text) {
  const HWND control = GetDlgItem(window, controlId);
  if (control != 0) SetWindowTextA(control, text);
}

void KVDialog::SetProgress(int32_t controlId, int32_t position) {
  const HWND control = window != 0 ? GetDlgItem(window, controlId) : 0;
  if (control == 0) return;
  SendMessageA(control, PBM_SETPOS, WPARAM(position), 0);
  // Paints the bar at once instead of waiting for the message loop.
  UpdateWindow(control);
}

void KVDialog::SetItemChecked(int32_t controlId, int32_t flag) {
  const HWND control = GetDlgItem(window, controlId);
  if (control != 0) SendMessageA(control, BM_SETCHECK, flag != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
}

int32_t KVDialog::IsItemChecked(int32_t controlId) {
  const HWND control = GetDlgItem(window, controlId);
  return control != 0 ? int32_t(SendMessageA(control, BM_GETCHECK, 0, 0)) : 0;
}

void KVDialog::EnableItem(int32_t controlId, int32_t flag) {
  const HWND control = GetDlgItem(window, controlId);
  if (control != 0) EnableWindow(control, flag != 0 ? TRUE : FALSE);
}

KVString* KVDialog::GetItemText(int32_t controlId) {
  auto* text = new KVString();
  const HWND control = GetDlgItem(window, controlId);
  if (control == 0) return text;
  const int32_t n = GetWindowTextLengthA(control);
  // SetLength(n) makes room for n characters, and GetWindowTextA is given n + 1 for the
  // terminator. The count it actually copies then trims the string.
  char* data = text->SetLength(n);
  if (data != nullptr) text->SetLength(GetWindowTextA(control, data, n + 1));
  return text;
}

}  // namespace vorn
