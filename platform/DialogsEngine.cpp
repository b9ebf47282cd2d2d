// Dialogs: made from templates, run modally (DialogBoxParamA) or modelessly
// (CreateDialogParamA), ended by EndDialog; the dialog manager's handling of Enter, Escape
// and Tab (IsDialogMessageA) and the default handling of dialog messages.
#include <algorithm>

#include "WindowsInternal.h"
#include "platform/Answerer.h"

namespace platform::ui {

namespace {

// A modal run handles at most this many messages; a dialog that keeps posting to itself past it
// is ended with -1 rather than running for ever.
constexpr int kModalMessageLimit = 100000;

bool IsPushButton(const Window& w) {
  const DWORD t = w.style & BS_TYPEMASK;
  return w.kind == WindowKind::Button && (t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON);
}

// The first control of the dialog that takes the focus with Tab, after `from` (0: from the start),
// backwards with `back`.
HWND NextTabStop(const Window& dialog, HWND from, bool back) {
  // Collects the visible, enabled WS_TABSTOP children in child order; the list is reversed for a
  // backward step.
  std::vector<HWND> stops;
  for (HWND c : dialog.children) {
    const Window* w = Find(c);
    if (w != nullptr && w->visible && w->enabled && (w->style & WS_TABSTOP) != 0) stops.push_back(c);
  }
  if (stops.empty()) return 0;
  if (back) std::reverse(stops.begin(), stops.end());
  auto it = std::find(stops.begin(), stops.end(), from);
  // A missing `from`, or the last stop, wraps to the first. Forward from C over A B C gives A;
  // backward from A gives C.
  if (it == stops.end() || ++it == stops.end()) return stops.front();
  return *it;
}

// Enter: the focused push button, else the default push button, else IDOK.
void PressDefault(Window& dialog) {
  HWND button = 0;
  int id = int(kIdOk);
  const Window* focus = Find(Ui().focus);
  // A focused push button of this dialog wins over the default button.
  if (focus != nullptr && focus->parent == dialog.id && IsPushButton(*focus)) {
    button = focus->id;
  } else {
    for (HWND c : dialog.children) {
      const Window* w = Find(c);
      if (w != nullptr && w->kind == WindowKind::Button && (w->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        button = c;
        break;
      }
    }
    // With no default push button the IDOK control is used. Even when that is absent, IDOK is
    // still sent with a null handle.
    if (button == 0) button = GetDlgItem(dialog.id, id);
  }
  if (const Window* b = Find(button)) {
    // When the chosen button is disabled, Enter sends nothing.
    if (!b->enabled) return;
    id = b->controlId;
  }
  SendMessageA(dialog.id, WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), LPARAM(button));
}

void PressCancel(Window& dialog) {
  const HWND button = GetDlgItem(dialog.id, int(kIdCancel));
  // IDCANCEL is sent even when the dialog has no such control; only a present, disabled one blocks
  // it.
  if (const Window* b = Find(button); b != nullptr && !b->enabled) return;
  SendMessageA(dialog.id, WM_COMMAND, MAKEWPARAM(WORD(kIdCancel), BN_CLICKED), LPARAM(button));
}

// Handles a dialog's keyboard message; false when the dialog manager leaves it alone.
bool HandleDialogKey(Window& dialog, const MSG& msg) {
  const bool down = msg.message == WM_KEYDOWN;
  // Only key-down and key-up messages are considered.
  if (!down && msg.message != WM_KEYUP) return false;
  const int key = int(msg.wParam);
  if (key != VK_RETURN && key != VK_ESCAPE && key != VK_TAB) return false;
  // Key-ups of Return, Escape and Tab are taken so that controls never see them; only key-downs
  // act.
  if (!down) return true;
  if (key == VK_RETURN) {
    PressDefault(dialog);
  } else if (key == VK_ESCAPE) {
    PressCancel(dialog);
  } else {
    // GetKeyState is negative while Shift is held, and then Tab moves backwards.
    const HWND next = NextTabStop(dialog, Ui().focus, GetKeyState(VK_SHIFT) < 0);
    if (next != 0) SetFocus(next);
  }
  return true;
}

RECT DialogWindowRect(const DialogTemplate& t, HWND owner, DWORD style) {
  // The template gives the client area in dialog units. The window adds the frame on both sides
  // and the caption once; the probe only measures them for this style.
  const RECT client = DialogUnitsToPixels(t.x, t.y, t.width, t.height);
  Window probe;
  probe.style = style;
  const int frame = FrameOf(probe);
  const int caption = CaptionOf(probe);
  const LONG width = client.right - client.left + 2 * frame;
  const LONG height = client.bottom - client.top + 2 * frame + caption;
  POINT at{client.left, client.top};
  // DS_CENTER centres on the screen. Otherwise the template position is offset from the owner's
  // client origin, or used as it stands without an owner.
  if ((style & DS_CENTER) != 0) {
    at = POINT{(Ui().screenWidth - width) / 2, (Ui().screenHeight - height) / 2};
  } else if (const Window* o = Find(owner)) {
    const POINT origin = ClientOrigin(*o);
    at = POINT{origin.x + at.x, origin.y + at.y};
  }
  return RECT{at.x, at.y, at.x + width, at.y + height};
}

// Makes the dialog and its controls and sends WM_INITDIALOG. Answers 0 when the dialog did not
// survive its initialisation.
HWND MakeDialog(const DialogTemplate& t, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param,
                ModalRun* modal) {
  auto w = std::make_unique<Window>();
  w->kind = WindowKind::Dialog;
  w->className = "#32770";
  w->text = t.caption ? t.caption : "";
  // Visibility is stripped here; the caller decides when to show the dialog.
  w->style = t.style & ~(WS_VISIBLE | WS_CHILD);
  w->parent = owner;
  w->rect = DialogWindowRect(t, owner, w->style);
  w->enabled = (t.style & WS_DISABLED) == 0;
  w->proc = proc;
  w->modal = modal;
  // The dialog is registered before its items so they can be created with h as their parent.
  const HWND h = AddWindow(std::move(w));
  for (const DialogItemTemplate& item : t.items) CreateTemplateItem(h, instance, item);
  const Window* made = Find(h);
  // The first tab stop goes to WM_INITDIALOG as wParam.
  const HWND first = made != nullptr ? NextTabStop(*made, 0, false) : 0;
  const LRESULT setFocus = SendMessageA(h, WM_INITDIALOG, WPARAM(first), param);
  // The dialog procedure may destroy the window while initialising, and then no handle is
  // answered.
  if (Find(h) == nullptr) return 0;
  // A nonzero WM_INITDIALOG result gives the focus to the first tab stop, if that control still
  // exists.
  if (setFocus != 0 && first != 0 && Find(first) != nullptr) SetFocus(first);
  return h;
}

const DialogTemplate* TemplateFor(HINSTANCE instance, const char* name, HWND owner) {
  // A nonzero owner that is not a live window makes both dialog entry points fail.
  if (owner != 0 && Find(owner) == nullptr) return nullptr;
  return name == nullptr ? nullptr : FindDialogTemplate(instance, name);
}

// Feeds a modal dialog its events until it ends; the person's defaults come last.
void RunModalLoop(HWND h, const ModalRun& run, const std::vector<DialogEvent>& script) {
  size_t next = 0;
  int fallback = 0;
  int budget = kModalMessageLimit;
  // Runs until EndDialog marks the run ended, the window is gone, or the budget of handled
  // messages runs out.
  while (!run.ended && Find(h) != nullptr && budget > 0) {
    MSG m;
    // Queued messages always come first. Script events are posted only when the queue is empty, so
    // each one is fully handled before the next.
    if (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
      --budget;
      // IsDialogMessageA dispatches everything aimed at the dialog itself, so this branch only
      // handles other windows' messages.
      if (!IsDialogMessageA(h, &m)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
    } else if (next < script.size()) {
      PostDialogEvent(h, script[next++]);
    } else if (fallback == 0) {
      ++fallback;
      PostDialogEvent(h, DialogEvent::Keys({VK_RETURN}));
    } else if (fallback == 1) {
      ++fallback;
      PostDialogEvent(h, DialogEvent::CloseWindow());
    } else {
      break;
    }
  }
}

}  // namespace

LRESULT DialogDefaultProc(Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND h = w.id;
  // A nonzero answer from the dialog procedure means it handled the message, and the default
  // handling below is skipped.
  const INT_PTR handled = w.proc != nullptr ? w.proc(h, message, wParam, lParam) : 0;
  if (handled != 0 || Find(h) == nullptr) return handled;
  // The low four bits of an SC_ value are masked off before comparing.
  if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
    SendMessageA(h, WM_CLOSE, 0, 0);
  } else if (message == WM_CLOSE) {
    // Closing becomes a posted IDCANCEL command, handled later through the queue; the handle is
    // null when no cancel control exists.
    PostMessageA(h, WM_COMMAND, MAKEWPARAM(WORD(kIdCancel), BN_CLICKED),
                 LPARAM(GetDlgItem(h, int(kIdCancel))));
  }
  return 0;
}

HWND CreateTemplateItem(HWND dialog, HINSTANCE instance, const DialogItemTemplate& item) {
  const RECT r = DialogUnitsToPixels(item.x, item.y, item.width, item.height);
  // WS_CHILD is always added, and the item id is passed in the menu parameter as the control id.
  return CreateWindowExA(0, item.windowClass, item.text, item.style | WS_CHILD, r.left, r.top,
                         r.right - r.left, r.bottom - r.top, dialog, item.id, instance, nullptr);
}

}  // namespace platform::ui

using platform::ui::Find;
using platform::ui::Window;

INT_PTR DialogBoxParamA(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc,
                        LPARAM param) {
  const platform::DialogTemplate* t = platform::ui::TemplateFor(instance, templateName, owner);
  if (t == nullptr) return -1;
  platform::ui::ModalRun run;
  const HWND h = platform::ui::MakeDialog(*t, instance, owner, proc, param, &run);
  // A dialog ended during WM_INITDIALOG and then destroyed still reports its EndDialog result.
  if (h == 0) return run.ended ? run.result : -1;
  // The owner is disabled only if it was enabled, and only then is it re-enabled.
  const bool ownerWasEnabled = owner != 0 && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  // A dialog ended during initialisation is never shown or asked about.
  if (!run.ended) {
    ShowWindow(h, SW_SHOW);
    platform::Question q;
    q.kind = platform::Question::Kind::Dialog;
    q.caption = Find(h) != nullptr ? Find(h)->text : std::string();
    q.text = templateName;
    q.window = h;
    const std::vector<platform::DialogEvent> script = platform::AskDialogScript(q);
    platform::ui::RunModalLoop(h, run, script);
  }
  // The run lives in this frame, so the window drops its pointer before being destroyed; later
  // EndDialog calls then no longer reach it.
  if (Window* w = Find(h)) w->modal = nullptr;
  DestroyWindow(h);
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  return run.ended ? run.result : -1;
}

HWND CreateDialogParamA(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc,
                        LPARAM param) {
  const platform::DialogTemplate* t = platform::ui::TemplateFor(instance, templateName, owner);
  if (t == nullptr) return 0;
  const HWND h = platform::ui::MakeDialog(*t, instance, owner, proc, param, nullptr);
  // MakeDialog removed WS_VISIBLE, so a modeless dialog is shown only when its template asks for
  // it.
  if (h != 0 && (t->style & WS_VISIBLE) != 0) ShowWindow(h, SW_SHOW);
  return h;
}

// EndDialog only marks and hides the dialog; the modal caller destroys it, and the loop stops on
// run.ended.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  Window* w = Find(dialog);
  if (w == nullptr || w->kind != platform::ui::WindowKind::Dialog) return FALSE;
  w->ended = true;
  w->result = result;
  w->visible = false;
  if (w->modal != nullptr) {
    w->modal->ended = true;
    w->modal->result = result;
  }
  return TRUE;
}

BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
  // Messages aimed outside the dialog and its descendants are refused. Every other message answers
  // TRUE, whether handled as a key or dispatched.
  if (msg == nullptr || Find(dialog) == nullptr || !platform::ui::IsSelfOrDescendant(dialog, msg->hwnd))
    return FALSE;
  Window* d = platform::ui::DialogOf(dialog);
  if (d != nullptr && platform::ui::HandleDialogKey(*d, *msg)) return TRUE;
  DispatchMessageA(msg);
  return TRUE;
}
