// The window table of the stand-in system: making and destroying windows, their texts,
// visibility, geometry, z-order and focus, the screen and device contexts.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "WindowsInternal.h"

namespace platform::ui {

// The caption height and frame width of a top-level window; ClientOrigin and GetClientRect
// subtract them to find the client area.
constexpr int kCaptionHeight = 19;
constexpr int kFrameWidth = 3;

// Children have no frame. For example, a 200-wide top-level window with DS_MODALFRAME has 194
// client pixels across.
int FrameOf(const Window& w) {
  if (w.IsChild()) return 0;
  return (w.style & (WS_BORDER | DS_MODALFRAME)) != 0 ? kFrameWidth : 0;
}

int CaptionOf(const Window& w) {
  if (w.IsChild()) return 0;
  // WS_CAPTION is compared whole, so a style holding only some of its bits gets no caption.
  return (w.style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0;
}

WindowKind KindOfClass(const char* name) {
  // Class names compare without regard to case; a null or unknown name makes a plain window.
  if (name == nullptr) return WindowKind::Plain;
  if (strcasecmp(name, "button") == 0) return WindowKind::Button;
  if (strcasecmp(name, "static") == 0) return WindowKind::Static;
  if (strcasecmp(name, "edit") == 0) return WindowKind::Edit;
  if (strcasecmp(name, "msctls_progress32") == 0) return WindowKind::Progress;
  return WindowKind::Plain;
}

namespace {

// The band of the z-order a window belongs to starts here.
size_t BandStart(const UiState& s, bool topmost) {
  // Topmost windows always start at the front. The normal band begins after the leading run of
  // topmost windows, so the z-order [T1, T2, A] gives 2.
  if (topmost) return 0;
  size_t i = 0;
  while (i < s.zOrder.size()) {
    const Window* w = Find(s.zOrder[i]);
    // Stops at the first window that is not topmost or not found, because topmost windows are kept
    // ahead of the others.
    if (w == nullptr || !w->topmost) break;
    ++i;
  }
  return i;
}

void RemoveFromZOrder(UiState& s, HWND h) {
  s.zOrder.erase(std::remove(s.zOrder.begin(), s.zOrder.end(), h), s.zOrder.end());
}

void ForgetWindow(HWND h) {
  UiState& s = Ui();
  Window* w = Find(h);
  if (w == nullptr) return;
  // Only children appear in a parent's children list; an owned top-level window's parent field
  // names its owner instead.
  if (Window* parent = w->IsChild() ? Find(w->parent) : nullptr)
    parent->children.erase(std::remove(parent->children.begin(), parent->children.end(), h),
                           parent->children.end());
  RemoveFromZOrder(s, h);
  // Queued messages for the window are dropped so that dispatch never reaches an id that is gone.
  s.queue.erase(std::remove_if(s.queue.begin(), s.queue.end(), [h](const MSG& m) { return m.hwnd == h; }),
                s.queue.end());
  if (s.focus == h) s.focus = 0;
  // Any dialog that remembers this window as its last focus forgets it.
  for (auto& [id, other] : s.windows)
    if (other->lastFocus == h) other->lastFocus = 0;
  for (auto it = s.deviceContexts.begin(); it != s.deviceContexts.end();) {
    if (it->second != h) {
      ++it;
      continue;
    }
    // Each context the window still held is deleted and dropped from the map, and the iterator
    // comes from erase so the loop can go on.
    DeleteDC(it->first);  // a context the window's code did not release goes with the window
    it = s.deviceContexts.erase(it);
  }
  // Erasing the unique_ptr frees the Window, so no pointer to it may be used afterwards.
  s.windows.erase(h);
}

}  // namespace

// Never destroyed, so that windows a static destructor still reaches at exit are there to see.
UiState& Ui() {
  static UiState* state = new UiState();
  return *state;
}

Window* Find(HWND h) {
  if (h == 0) return nullptr;
  auto& windows = Ui().windows;
  auto it = windows.find(h);
  return it == windows.end() ? nullptr : it->second.get();
}

HWND AddWindow(std::unique_ptr<Window> w) {
  UiState& s = Ui();
  // Ids come from a counter starting at 0x00020000 and are never reused, so a destroyed window's
  // id stays invalid.
  const HWND h = s.nextWindow++;
  w->id = h;
  Window& added = *w;
  // added stays usable after the move because the map now owns the same object.
  s.windows[h] = std::move(w);
  if (added.IsChild()) {
    // A child whose parent is missing is still added, but it sits in no children list.
    if (Window* parent = Find(added.parent)) parent->children.push_back(h);
  } else {
    // A new top-level window goes to the top of the normal band, below any topmost window.
    s.zOrder.insert(s.zOrder.begin() + ptrdiff_t(BandStart(s, false)), h);
  }
  return h;
}

POINT ClientOrigin(const Window& w) {
  // Recurses up the parent chain, adding each client origin. For example, a dialog at (100,50)
  // with a caption and a modal frame has its client area at (103,72), so a child at (10,10) starts
  // at (113,82).
  POINT p{w.rect.left + FrameOf(w), w.rect.top + FrameOf(w) + CaptionOf(w)};
  if (w.IsChild()) {
    if (const Window* parent = Find(w.parent)) {
      const POINT o = ClientOrigin(*parent);
      p.x += o.x;
      p.y += o.y;
    }
  }
  return p;
}

Window* DialogOf(HWND h) {
  Window* w = Find(h);
  while (w != nullptr && w->IsChild()) w = Find(w->parent);
  return w != nullptr && w->kind == WindowKind::Dialog ? w : nullptr;
}

bool IsSelfOrDescendant(HWND ancestor, HWND h) {
  const Window* w = Find(h);
  while (w != nullptr) {
    if (w->id == ancestor) return true;
    // Stops at the first top-level window, so owned windows are not descendants of their owner.
    if (!w->IsChild()) return false;
    w = Find(w->parent);
  }
  return false;
}

void PlaceInZOrder(Window& w, HWND insertAfter) {
  // Children have no place in the z-order.
  if (w.IsChild()) return;
  UiState& s = Ui();
  // The window is removed first so that the positions found below do not count it.
  RemoveFromZOrder(s, w.id);
  size_t at = 0;
  if (insertAfter == HWND_TOPMOST) {
    w.topmost = true;
    // HWND_TOPMOST sends the window to the very top and marks it topmost.
    at = 0;
  } else if (insertAfter == HWND_NOTOPMOST || insertAfter == HWND_TOP) {
    if (insertAfter == HWND_NOTOPMOST) w.topmost = false;
    // HWND_TOP keeps the window's band and puts the window first in it; HWND_NOTOPMOST first drops
    // the window to the normal band.
    at = BandStart(s, w.topmost);
  } else if (insertAfter == HWND_BOTTOM) {
    w.topmost = false;
    at = s.zOrder.size();
  } else {
    auto it = std::find(s.zOrder.begin(), s.zOrder.end(), insertAfter);
    // After a named window the slot just follows it; a name that is not in the z-order falls back
    // to the top of the window's own band.
    at = it == s.zOrder.end() ? BandStart(s, w.topmost) : size_t(it - s.zOrder.begin()) + 1;
  }
  s.zOrder.insert(s.zOrder.begin() + ptrdiff_t(at), w.id);
}

bool IsOwnerDrawn(const Window& w) {
  // Only the type bits are compared, so other style bits do not change the answer.
  if (w.kind == WindowKind::Button) return (w.style & BS_TYPEMASK) == BS_OWNERDRAW;
  if (w.kind == WindowKind::Static) return (w.style & SS_TYPEMASK) == SS_OWNERDRAW;
  return false;
}

bool LetsClicksThrough(const Window& w) {
  if (w.kind == WindowKind::Static) return (w.style & SS_NOTIFY) == 0;
  if (w.kind == WindowKind::Button) return (w.style & BS_TYPEMASK) == BS_GROUPBOX;
  return false;
}

}  // namespace platform::ui

using platform::ui::Find;
using platform::ui::Ui;
using platform::ui::Window;
using platform::ui::WindowKind;

HWND CreateWindowExA(DWORD, const char* className, const char* text, DWORD style, int x, int y, int width,
                     int height, HWND parent, int controlId, HINSTANCE instance, void*) {
  // Creation fails for an unknown parent, or for a child style with no parent.
  if (parent != 0 && Find(parent) == nullptr) return 0;
  if ((style & WS_CHILD) != 0 && parent == 0) return 0;
  auto w = std::make_unique<Window>();
  w->kind = platform::ui::KindOfClass(className);
  w->className = className ? className : "";
  w->text = text ? text : "";
  // WS_VISIBLE is held in visible rather than style, and WindowStyle merges it back.
  w->style = style & ~WS_VISIBLE;
  w->parent = parent;
  // Only children keep a control id; top-level windows get 0.
  w->controlId = (style & WS_CHILD) != 0 ? controlId : 0;
  // Negative widths and heights clamp to 0.
  w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
  w->visible = (style & WS_VISIBLE) != 0;
  w->enabled = (style & WS_DISABLED) == 0;
  // For an SS_BITMAP static the text names a bitmap of the module. The text is then cleared, and a
  // bitmap that is found sets the size in place of width and height.
  if (w->kind == WindowKind::Static && (style & SS_TYPEMASK) == SS_BITMAP) {
    w->bitmap = platform::FindBitmap(instance, w->text.c_str());
    w->text.clear();
    if (w->bitmap != nullptr) w->rect = RECT{x, y, x + w->bitmap->width, y + w->bitmap->height};
  }
  return platform::ui::AddWindow(std::move(w));
}

BOOL DestroyWindow(HWND h) {
  Window* w = Find(h);
  // destroying blocks re-entry, so a WM_DESTROY handler that destroys the same window again gets
  // FALSE.
  if (w == nullptr || w->destroying) return FALSE;
  w->destroying = true;
  SendMessageA(h, WM_DESTROY, 0, 0);
  // Looked up again because the WM_DESTROY handler ran arbitrary code, which may have made the old
  // pointer invalid.
  if ((w = Find(h)) == nullptr) return TRUE;
  // Copied because each child's destruction erases it from w->children.
  const std::vector<HWND> children = w->children;
  for (HWND c : children) DestroyWindow(c);
  std::vector<HWND> owned;
  // Owned windows are top-level windows whose parent names this one; they are destroyed after the
  // children and before this window is forgotten.
  for (const auto& [id, other] : Ui().windows)
    if (!other->IsChild() && other->parent == h) owned.push_back(id);
  for (HWND o : owned) DestroyWindow(o);
  platform::ui::ForgetWindow(h);
  return TRUE;
}

BOOL IsWindow(HWND h) { return Find(h) != nullptr; }

BOOL ShowWindow(HWND h, int command) {
  Window* w = Find(h);
  if (w == nullptr) return FALSE;
  const BOOL was = w->visible ? TRUE : FALSE;
  // Any command other than SW_HIDE shows the window; the answer is the earlier visibility.
  w->visible = command != SW_HIDE;
  return was;
}

BOOL IsWindowVisible(HWND h) {
  const Window* w = Find(h);
  // A window counts as visible only when it and every ancestor up to its top-level window are
  // visible.
  while (w != nullptr && w->visible) {
    if (!w->IsChild()) return TRUE;
    w = Find(w->parent);
  }
  return FALSE;
}

BOOL EnableWindow(HWND h, BOOL enable) {
  Window* w = Find(h);
  if (w == nullptr) return FALSE;
  // Answers whether the window was disabled before; WM_ENABLE is sent only when the state actually
  // changes.
  const BOOL wasDisabled = w->enabled ? FALSE : TRUE;
  if (w->enabled != (enable != 0)) {
    w->enabled = enable != 0;
    SendMessageA(h, WM_ENABLE, WPARAM(enable != 0), 0);
  }
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND h) {
  const Window* w = Find(h);
  return w != nullptr && w->enabled ? TRUE : FALSE;
}

BOOL SetWindowTextA(HWND h, const char* text) {
  Window* w = Find(h);
  if (w == nullptr) return FALSE;
  w->text = text ? text : "";
  // The watcher receives the new text; no WM_SETTEXT reaches the window's procedure.
  platform::NotifyWindowWatcher(h, WM_SETTEXT, 0, 0, w->text.c_str());
  return TRUE;
}

int GetWindowTextA(HWND h, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  buffer[0] = 0;
  const Window* w = Find(h);
  if (w == nullptr) return 0;
  // Copies at most size - 1 bytes to leave room for the terminator; "Hello" into size 4 copies
  // "Hel" and answers 3.
  const int n = int(std::min(w->text.size(), size_t(size - 1)));
  std::memcpy(buffer, w->text.data(), size_t(n));
  buffer[n] = 0;
  return n;
}

int GetWindowTextLengthA(HWND h) {
  const Window* w = Find(h);
  return w == nullptr ? 0 : int(w->text.size());
}

HWND GetParent(HWND h) {
  const Window* w = Find(h);
  // For a top-level window this is its owner.
  return w == nullptr ? 0 : w->parent;
}

HWND GetDlgItem(HWND dialog, int controlId) {
  const Window* d = Find(dialog);
  if (d == nullptr) return 0;
  for (HWND c : d->children) {
    const Window* w = Find(c);
    // Only direct children are searched, and the first one with the id wins.
    if (w != nullptr && w->controlId == controlId) return c;
  }
  return 0;
}

int GetDlgCtrlID(HWND h) {
  const Window* w = Find(h);
  return w == nullptr ? 0 : w->controlId;
}

BOOL SetWindowPos(HWND h, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  Window* w = Find(h);
  if (w == nullptr) return FALSE;
  const LONG oldWidth = w->rect.right - w->rect.left;
  const LONG oldHeight = w->rect.bottom - w->rect.top;
  // Moving keeps the old size; a resize then measures from the new left and top.
  if ((flags & SWP_NOMOVE) == 0) w->rect = RECT{x, y, x + oldWidth, y + oldHeight};
  if ((flags & SWP_NOSIZE) == 0) {
    w->rect.right = w->rect.left + std::max(width, 0);
    w->rect.bottom = w->rect.top + std::max(height, 0);
  }
  // insertAfter is read only when SWP_NOZORDER is absent.
  if ((flags & SWP_NOZORDER) == 0) platform::ui::PlaceInZOrder(*w, insertAfter);
  if ((flags & SWP_SHOWWINDOW) != 0) w->visible = true;
  // When both show and hide flags are given, hide wins because it is applied last.
  if ((flags & SWP_HIDEWINDOW) != 0) w->visible = false;
  return TRUE;
}

BOOL GetWindowRect(HWND h, RECT* rect) {
  const Window* w = Find(h);
  if (w == nullptr || rect == nullptr) return FALSE;
  *rect = w->rect;
  if (w->IsChild()) {
    if (const Window* parent = Find(w->parent)) {
      // A child's rect is stored relative to its parent's client area and is shifted here to
      // screen coordinates.
      const POINT o = platform::ui::ClientOrigin(*parent);
      *rect = RECT{rect->left + o.x, rect->top + o.y, rect->right + o.x, rect->bottom + o.y};
    }
  }
  return TRUE;
}

BOOL GetClientRect(HWND h, RECT* rect) {
  const Window* w = Find(h);
  if (w == nullptr || rect == nullptr) return FALSE;
  const LONG frame = platform::ui::FrameOf(*w);
  const LONG caption = platform::ui::CaptionOf(*w);
  // For example, a 200 by 150 window with a caption and a modal frame gives a client area of 194
  // by 125; sizes never go below 0.
  const LONG width = w->rect.right - w->rect.left - 2 * frame;
  const LONG height = w->rect.bottom - w->rect.top - 2 * frame - caption;
  *rect = RECT{0, 0, std::max<LONG>(width, 0), std::max<LONG>(height, 0)};
  return TRUE;
}

HWND SetFocus(HWND h) {
  auto& s = Ui();
  if (h != 0 && Find(h) == nullptr) return 0;
  const HWND old = s.focus;
  // Setting the same focus again sends no messages.
  if (old == h) return old;
  s.focus = h;
  // A control's dialog remembers the control as lastFocus; focusing the dialog itself does not
  // change lastFocus.
  if (Window* dialog = platform::ui::DialogOf(h); dialog != nullptr && dialog->id != h) dialog->lastFocus = h;
  // WM_KILLFOCUS goes out before WM_SETFOCUS, each naming the other window; a window that no
  // longer exists is skipped.
  if (old != 0 && Find(old) != nullptr) SendMessageA(old, WM_KILLFOCUS, WPARAM(h), 0);
  if (h != 0 && Find(h) != nullptr) SendMessageA(h, WM_SETFOCUS, WPARAM(old), 0);
  return old;
}

HWND GetFocus() { return Ui().focus; }

HDC GetDC(HWND h) {
  if (h != 0 && Find(h) == nullptr) return 0;
  const HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  // Each context is tracked until ReleaseDC or the window's destruction deletes it; h 0 is
  // allowed.
  if (dc != 0) Ui().deviceContexts[dc] = h;
  return dc;
}

int ReleaseDC(HWND, HDC dc) {
  // Only a tracked context is deleted; an unknown or already released context answers 0.
  if (Ui().deviceContexts.erase(dc) != 1) return 0;
  DeleteDC(dc);
  return 1;
}

SHORT GetKeyState(int key) {
  if (key < 0 || key > 255) return 0;
  // A key that is down has the high bit set, so the result is negative; toggle state is not kept.
  return Ui().keysDown[size_t(key)] ? static_cast<SHORT>(-32768) : SHORT(0);
}

// There is no separate async state; the answer comes from the same key table.
SHORT GetAsyncKeyState(int key) { return GetKeyState(key); }

namespace platform {

int ScreenWidth() { return Ui().screenWidth; }

int ScreenHeight() { return Ui().screenHeight; }

void SetScreenSize(int width, int height) {
  // Sizes below 1 become 1.
  Ui().screenWidth = std::max(width, 1);
  Ui().screenHeight = std::max(height, 1);
}

std::string WindowClassName(HWND h) {
  const Window* w = Find(h);
  return w == nullptr ? std::string() : w->className;
}

DWORD WindowStyle(HWND h) {
  const Window* w = Find(h);
  if (w == nullptr) return 0;
  // The stored style lacks WS_VISIBLE, so it and WS_DISABLED are rebuilt from the flags.
  return w->style | (w->visible ? WS_VISIBLE : 0) | (w->enabled ? 0 : WS_DISABLED);
}

bool IsTopmost(HWND h) {
  const Window* w = Find(h);
  return w != nullptr && w->topmost;
}

std::vector<HWND> TopLevelWindowsInZOrder() { return Ui().zOrder; }

bool DialogEnded(HWND dialog, INT_PTR* result) {
  const Window* w = Find(dialog);
  // An unknown window, or one that has not ended, answers false and leaves *result untouched.
  if (w == nullptr || !w->ended) return false;
  if (result != nullptr) *result = w->result;
  return true;
}

const BitmapResource* StaticControlBitmap(HWND control) {
  const Window* w = Find(control);
  return w == nullptr ? nullptr : w->bitmap;
}

size_t LiveWindows() { return Ui().windows.size(); }

size_t LiveDeviceContexts() { return Ui().deviceContexts.size(); }

size_t QueuedMessages() { return Ui().queue.size(); }

void ResetWindows() {
  auto& s = Ui();
  while (!s.windows.empty()) {
    // Picks the last top-level window in id order, so children are destroyed along with their
    // parents; if no window is top-level, the first window is taken.
    HWND top = s.windows.begin()->first;
    for (const auto& [id, w] : s.windows)
      if (!w->IsChild()) top = id;
    // A window whose destruction fails, such as one already being destroyed, is erased directly so
    // the loop always ends.
    if (!DestroyWindow(top)) s.windows.erase(top);
  }
  s.queue.clear();
  s.zOrder.clear();
  // Contexts still in the map are deleted before the map is cleared.
  for (const auto& [dc, window] : s.deviceContexts) DeleteDC(dc);
  s.deviceContexts.clear();
  s.focus = 0;
  s.keysDown.fill(false);
  s.screenWidth = kDefaultScreenWidth;
  s.screenHeight = kDefaultScreenHeight;
  s.logging = false;
  s.log.clear();
}

}  // namespace platform
