// The controls of dialogs: buttons (push buttons, check boxes, radio buttons, group boxes),
// statics (texts and bitmaps), edit fields and progress bars.
#include <algorithm>

#include "WindowsInternal.h"

namespace platform::ui {

namespace {

// The button's kind is the BS_TYPEMASK bits of its style.
DWORD ButtonType(const Window& w) { return w.style & BS_TYPEMASK; }

// The radio buttons of w's group: from the nearest sibling with WS_GROUP at or before w to the
// next sibling with WS_GROUP.
std::vector<HWND> RadioGroupOf(const Window& w) {
  std::vector<HWND> group;
  const Window* parent = Find(w.parent);
  if (parent == nullptr) return group;
  const auto& siblings = parent->children;
  auto self = std::find(siblings.begin(), siblings.end(), w.id);
  if (self == siblings.end()) return group;
  auto start = self;
  // Walks back from w to the nearest sibling with WS_GROUP, stopping at the first child when none
  // has it. For siblings A(group) B C D(group) and w = C, the group starts at A.
  while (start != siblings.begin()) {
    const Window* s = Find(*start);
    if (s != nullptr && (s->style & WS_GROUP) != 0) break;
    --start;
  }
  for (auto it = start; it != siblings.end(); ++it) {
    const Window* s = Find(*it);
    if (s == nullptr) continue;
    // The start itself may carry WS_GROUP, so the group ends only at a later one; in the example
    // the walk collects A, B and C and stops at D. Only automatic radio buttons are kept.
    if (it != start && (s->style & WS_GROUP) != 0) break;
    if (s->kind == WindowKind::Button && ButtonType(*s) == BS_AUTORADIOBUTTON) group.push_back(*it);
  }
  return group;
}

// A completed click: automatic check boxes and radio buttons change state, then the dialog hears
// of it.
void Clicked(HWND h) {
  Window* w = Find(h);
  if (w == nullptr) return;
  if (ButtonType(*w) == BS_AUTOCHECKBOX) {
    // Any state other than checked, including an indeterminate one, becomes checked.
    w->check = w->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  } else if (ButtonType(*w) == BS_AUTORADIOBUTTON) {
    // w is an automatic radio button inside its own group, so exactly it ends up checked and the
    // others cleared.
    for (HWND r : RadioGroupOf(*w))
      if (Window* radio = Find(r)) radio->check = r == h ? BST_CHECKED : BST_UNCHECKED;
  }
  // The parent is notified after the state change, so a BM_GETCHECK from its handler already sees
  // the new state.
  SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(WORD(w->controlId), BN_CLICKED), LPARAM(h));
}

bool HoldsCheck(const Window& w) {
  const DWORD t = ButtonType(w);
  return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

// Low goes in the low word and high in the high word, each cut to 16 bits: a range of 0 to 100
// packs as 0x00640000.
LRESULT PackRange(int low, int high) { return LRESULT(DWORD(WORD(low)) | (DWORD(WORD(high)) << 16)); }

}  // namespace

void DrawOwnerDrawn(HWND control, UINT action, UINT state) {
  const Window* w = Find(control);
  if (w == nullptr || !IsOwnerDrawn(*w)) return;
  DRAWITEMSTRUCT item{};
  item.CtlType = w->kind == WindowKind::Button ? ODT_BUTTON : ODT_STATIC;
  item.CtlID = UINT(w->controlId);
  item.itemAction = action;
  item.itemState = state;
  item.hwndItem = control;
  // The device context lives only for the synchronous WM_DRAWITEM and is released right after it.
  item.hDC = GetDC(control);
  GetClientRect(control, &item.rcItem);
  const HWND parent = w->parent;
  SendMessageA(parent, WM_DRAWITEM, WPARAM(item.CtlID), reinterpret_cast<LPARAM>(&item));
  ReleaseDC(control, item.hDC);
}

// The pressed flag ties a release to an earlier press on this same button: a mouse-up or Space-up
// without one does nothing.
LRESULT ButtonProc(Window& w, UINT message, WPARAM wParam, LPARAM) {
  const HWND h = w.id;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Group boxes never become pressed, so they never click.
      if (ButtonType(w) == BS_GROUPBOX) return 0;
      w.pressed = true;
      SetFocus(h);
      DrawOwnerDrawn(h, ODA_SELECT, ODS_SELECTED);
      return 0;
    case WM_LBUTTONUP:
      if (!w.pressed) return 0;
      w.pressed = false;
      DrawOwnerDrawn(h, ODA_SELECT, 0);
      Clicked(h);
      return 0;
    case WM_KEYDOWN:
      if (wParam == WPARAM(VK_SPACE)) w.pressed = true;
      return 0;
    case WM_KEYUP:
      if (wParam != WPARAM(VK_SPACE) || !w.pressed) return 0;
      w.pressed = false;
      Clicked(h);
      return 0;
    case BM_CLICK:
      if (!w.enabled) return 0;
      // A programmatic click goes through the same down and up handling as the mouse, and disabled
      // buttons ignore it.
      SendMessageA(h, WM_LBUTTONDOWN, 0, 0);
      SendMessageA(h, WM_LBUTTONUP, 0, 0);
      return 0;
    case BM_SETCHECK:
      // The value is stored unchanged, but only by button types that hold a check; the rest ignore
      // it.
      if (HoldsCheck(w)) w.check = wParam;
      return 0;
    case BM_GETCHECK:
      return HoldsCheck(w) ? LRESULT(w.check) : 0;
    default:
      return 0;
  }
}

LRESULT StaticProc(Window& w, UINT message, WPARAM, LPARAM) {
  // Only statics with SS_NOTIFY report clicks; 0xFFFF marks that no notification applies.
  if ((w.style & SS_NOTIFY) == 0) return 0;
  WORD code = 0xFFFF;
  if (message == WM_LBUTTONDOWN) code = STN_CLICKED;
  if (message == WM_LBUTTONDBLCLK) code = STN_DBLCLK;
  if (code != 0xFFFF) SendMessageA(w.parent, WM_COMMAND, MAKEWPARAM(WORD(w.controlId), code), LPARAM(w.id));
  return 0;
}

LRESULT ProgressProc(Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
  // The position is captured before any change, because PBM_SETPOS and PBM_DELTAPOS answer the
  // previous one.
  const int old = w.position;
  switch (message) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      const LRESULT previous = PackRange(w.low, w.high);
      // PBM_SETRANGE carries two 16-bit bounds in lParam; PBM_SETRANGE32 takes full ints from
      // wParam and lParam.
      w.low = message == PBM_SETRANGE ? int(LOWORD(uintptr_t(lParam))) : int(wParam);
      w.high = message == PBM_SETRANGE ? int(HIWORD(uintptr_t(lParam))) : int(lParam);
      // Using min and max lets a reversed range still clamp: low 10, high 0 and position 20 give
      // 10.
      w.position = std::clamp(w.position, std::min(w.low, w.high), std::max(w.low, w.high));
      return previous;
    }
    case PBM_SETPOS:
      w.position = std::clamp(int(wParam), std::min(w.low, w.high), std::max(w.low, w.high));
      return old;
    case PBM_DELTAPOS:
      // With a range of 0 to 100, position 90 and a delta of 25, the new position is 100 and the
      // call answers 90.
      w.position = std::clamp(old + int(wParam), std::min(w.low, w.high), std::max(w.low, w.high));
      return old;
    case PBM_GETRANGE:
      // A nonzero wParam asks for the low bound, zero for the high bound.
      return wParam != 0 ? w.low : w.high;
    case PBM_GETPOS:
      return old;
    default:
      return 0;
  }
}

}  // namespace platform::ui

BOOL UpdateWindow(HWND h) {
  using namespace platform::ui;
  Window* w = Find(h);
  if (w == nullptr) return FALSE;
  // Only visible owner-drawn windows are repainted, and a pressed one is drawn as selected.
  auto drawIfOwnerDrawn = [](HWND c) {
    const Window* control = Find(c);
    if (control != nullptr && control->visible && IsOwnerDrawn(*control))
      DrawOwnerDrawn(c, ODA_DRAWENTIRE, control->pressed ? ODS_SELECTED : 0);
  };
  drawIfOwnerDrawn(h);
  // The list is copied because the drawing sends messages to the parent, which may change the
  // children.
  const std::vector<HWND> children = w->children;
  for (HWND c : children) drawIfOwnerDrawn(c);
  return TRUE;
}
