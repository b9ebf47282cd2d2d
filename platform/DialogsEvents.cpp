// What a person does to a dialog, turned into the messages Windows would post.
#include "WindowsInternal.h"
#include "platform/Answerer.h"

namespace platform::ui {

namespace {

constexpr LPARAM kKeyDownBits = 1;                  // repeat count 1
constexpr LPARAM kKeyUpBits = LPARAM(0xC0000001u);  // released, was down, repeat count 1

bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

struct MouseTarget {
  HWND window = 0;
  POINT client{};  // the point in the target's client area
};

// The window a click at a point of the dialog's client area reaches: the first visible control
// under it that takes clicks, else the dialog. A disabled control swallows the click.
bool HitTest(const Window& dialog, POINT p, MouseTarget* out) {
  for (HWND c : dialog.children) {
    const Window* w = Find(c);
    if (w == nullptr || !w->visible || !Contains(w->rect, p) || LetsClicksThrough(*w)) continue;
    if (!w->enabled) return false;
    *out = MouseTarget{c, POINT{p.x - w->rect.left, p.y - w->rect.top}};
    return true;
  }
  *out = MouseTarget{dialog.id, p};
  return true;
}

bool PostClick(const Window& dialog, const DialogEvent& e) {
  POINT p{e.x, e.y};
  if (e.id != 0) {
    const Window* control = Find(GetDlgItem(dialog.id, e.id));
    if (control == nullptr || !control->visible || !control->enabled) return false;
    p = POINT{(control->rect.left + control->rect.right) / 2, (control->rect.top + control->rect.bottom) / 2};
  }
  MouseTarget t;
  if (!HitTest(dialog, p, &t)) return false;
  const LPARAM at = MAKELPARAM(WORD(t.client.x), WORD(t.client.y));
  PostMessageA(t.window, WM_LBUTTONDOWN, 0, at);
  PostMessageA(t.window, WM_LBUTTONUP, 0, at);
  if (e.kind == DialogEvent::Kind::DoubleClick) {
    PostMessageA(t.window, WM_LBUTTONDBLCLK, 0, at);
    PostMessageA(t.window, WM_LBUTTONUP, 0, at);
  }
  return true;
}

// Keys go to the window with the focus; a dialog that does not hold it gets it back first, on
// the control that last had it.
bool PostKeys(Window& dialog, const std::vector<int>& keys) {
  HWND target = Ui().focus;
  if (!IsSelfOrDescendant(dialog.id, target)) {
    target = Find(dialog.lastFocus) != nullptr ? dialog.lastFocus : dialog.id;
    SetFocus(target);
  }
  bool control = false;
  bool alt = false;
  for (int k : keys) {
    control = control || k == VK_CONTROL;
    alt = alt || k == VK_MENU;
    // With Alt held and Ctrl not, Windows reports system keys.
    PostMessageA(target, alt && !control ? WM_SYSKEYDOWN : WM_KEYDOWN, WPARAM(k), kKeyDownBits);
  }
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
    PostMessageA(target, alt && !control ? WM_SYSKEYUP : WM_KEYUP, WPARAM(*it), kKeyUpBits);
    control = control && *it != VK_CONTROL;
    alt = alt && *it != VK_MENU;
  }
  return !keys.empty();
}

bool TypeInto(Window& dialog, const DialogEvent& e) {
  const HWND control = GetDlgItem(dialog.id, e.id);
  const Window* w = Find(control);
  if (w == nullptr || !w->visible || !w->enabled) return false;
  SetFocus(control);
  SetWindowTextA(control, e.text.c_str());
  if (w->kind == WindowKind::Edit)
    PostMessageA(dialog.id, WM_COMMAND, MAKEWPARAM(WORD(e.id), EN_CHANGE), LPARAM(control));
  return true;
}

}  // namespace

}  // namespace platform::ui

namespace platform {

bool PostDialogEvent(HWND dialog, const DialogEvent& e) {
  ui::Window* d = ui::Find(dialog);
  if (d == nullptr) return false;
  switch (e.kind) {
    case DialogEvent::Kind::Click:
    case DialogEvent::Kind::DoubleClick:
      return ui::PostClick(*d, e);
    case DialogEvent::Kind::Keys:
      return ui::PostKeys(*d, e.keys);
    case DialogEvent::Kind::Close:
      return PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0) != 0;
    case DialogEvent::Kind::Message:
      return PostMessageA(dialog, e.message, e.wParam, e.lParam) != 0;
    case DialogEvent::Kind::SetText:
      return ui::TypeInto(*d, e);
    case DialogEvent::Kind::Call:
      if (e.call) e.call(dialog);
      return true;
  }
  return false;
}

}  // namespace platform
