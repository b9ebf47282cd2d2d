// The thread's message queue and the routing of messages to window procedures.
#include <algorithm>

#include "WindowsInternal.h"

namespace platform::ui {

namespace {

bool IsKeyMessage(UINT m) {
  return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP;
}

// The key state follows the keyboard messages as they are taken from the queue.
void TrackKeyState(const MSG& m) {
  // Virtual-key codes above 255 fall outside keysDown and are ignored; a down message marks the
  // key and an up message clears it.
  if (!IsKeyMessage(m.message) || m.wParam > 255) return;
  Ui().keysDown[m.wParam] = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
}

bool InRange(UINT message, UINT first, UINT last) {
  // The range 0,0 means no filter and matches every message.
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

LRESULT PlainProc(Window& w, UINT message, WPARAM, LPARAM) {
  // A plain window's only reaction is to destroy itself on WM_CLOSE; it answers 0 to everything.
  if (message == WM_CLOSE) DestroyWindow(w.id);
  return 0;
}

}  // namespace

LRESULT CallProcedure(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(h);
  if (w == nullptr) return 0;
  UiState& s = Ui();
  // Logging records every message that reaches a live window, sent or dispatched, before its
  // procedure runs.
  if (s.logging) s.log.push_back(LoggedMessage{h, message, wParam, lParam});
  switch (w->kind) {
    case WindowKind::Dialog:
      return DialogDefaultProc(*w, message, wParam, lParam);
    case WindowKind::Button:
      return ButtonProc(*w, message, wParam, lParam);
    case WindowKind::Static:
      return StaticProc(*w, message, wParam, lParam);
    case WindowKind::Progress:
      return ProgressProc(*w, message, wParam, lParam);
    case WindowKind::Edit:
      // Edit fields have no behaviour here and answer 0 to all messages.
      return 0;
    case WindowKind::Plain:
      return PlainProc(*w, message, wParam, lParam);
  }
  return 0;
}

}  // namespace platform::ui

using platform::ui::Find;
using platform::ui::Ui;

LRESULT SendMessageA(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  // The watcher sees the message even when h names no window; CallProcedure then answers 0.
  platform::NotifyWindowWatcher(h, message, wParam, lParam, nullptr);
  return platform::ui::CallProcedure(h, message, wParam, lParam);
}

BOOL PostMessageA(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  // Window 0 is allowed and makes a thread message, but a post to an unknown window fails.
  if (h != 0 && Find(h) == nullptr) return FALSE;
  auto& s = Ui();
  // clock grows by one per post, so each queued message carries a distinct, increasing time.
  s.queue.push_back(MSG{h, message, wParam, lParam, ++s.clock, POINT{0, 0}});
  return TRUE;
}

BOOL PeekMessageA(MSG* msg, HWND h, UINT first, UINT last, UINT removeFlags) {
  if (msg == nullptr) return FALSE;
  auto& q = Ui().queue;
  for (auto it = q.begin(); it != q.end(); ++it) {
    // The queue is scanned oldest first, so the earliest matching message is the one returned.
    if ((h != 0 && it->hwnd != h) || !platform::ui::InRange(it->message, first, last)) continue;
    *msg = *it;
    if ((removeFlags & PM_REMOVE) != 0) {
      // Key state changes only when a key message is removed, not when it is merely peeked.
      q.erase(it);
      platform::ui::TrackKeyState(*msg);
    }
    return TRUE;
  }
  return FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
  // Only reports whether the message is a key message; no character message is queued.
  return msg != nullptr && platform::ui::IsKeyMessage(msg->message) ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  // Thread messages (hwnd 0) have no procedure and answer 0.
  if (msg == nullptr || msg->hwnd == 0) return 0;
  return platform::ui::CallProcedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

namespace platform {

namespace {
WindowWatcher& Watcher() {
  static WindowWatcher watcher;
  return watcher;
}
}  // namespace

void SetWindowWatcher(WindowWatcher watcher) { Watcher() = std::move(watcher); }

void NotifyWindowWatcher(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* text) {
  if (Watcher()) Watcher()(window, message, wParam, lParam, text);
}

void StartMessageLog() {
  // Starting clears earlier entries, so counts cover only the current run.
  Ui().log.clear();
  Ui().logging = true;
}

void StopMessageLog() { Ui().logging = false; }

std::vector<LoggedMessage> LoggedMessages() { return Ui().log; }

// Counts only entries whose window and message both match, e.g. the WM_DESTROY sent to one window.
size_t CountLoggedMessages(HWND window, UINT message) {
  const auto& log = Ui().log;
  return size_t(std::count_if(log.begin(), log.end(), [&](const LoggedMessage& m) {
    return m.window == window && m.message == message;
  }));
}

}  // namespace platform
