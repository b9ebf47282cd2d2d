// The window table and message queue behind platform/Dialogs.h (not part of the platform's
// interface).
#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/DialogsResources.h"

namespace platform::ui {

enum class WindowKind { Plain, Dialog, Button, Static, Edit, Progress };

// The value a modal run ends with; EndDialog writes it, even while the window is destroyed.
struct ModalRun {
  bool ended = false;
  INT_PTR result = 0;
};

struct Window {
  HWND id = 0;
  WindowKind kind = WindowKind::Plain;
  std::string className;
  std::string text;
  DWORD style = 0;
  HWND parent = 0;  // a child's parent; a top-level window's owner
  int controlId = 0;
  RECT rect{};  // a top-level window: screen; a child: its parent's client area
  bool visible = false;
  bool enabled = true;
  bool topmost = false;
  bool destroying = false;
  std::vector<HWND> children;  // in creation order, which is also their z-order from the top
  // Dialogs.
  DLGPROC proc = nullptr;
  bool ended = false;
  INT_PTR result = 0;
  HWND lastFocus = 0;
  ModalRun* modal = nullptr;
  // Buttons.
  WPARAM check = 0;
  bool pressed = false;
  // Progress bars.
  int low = 0;
  int high = 100;
  int position = 0;
  // Statics with a bitmap.
  const BitmapResource* bitmap = nullptr;

  bool IsChild() const { return (style & WS_CHILD) != 0; }
};

struct UiState {
  std::map<HWND, std::unique_ptr<Window>> windows;
  HWND nextWindow = 0x00020000;
  std::deque<MSG> queue;
  DWORD clock = 0;
  HWND focus = 0;
  int screenWidth = kDefaultScreenWidth;
  int screenHeight = kDefaultScreenHeight;
  std::vector<HWND> zOrder;            // top-level windows, top first; topmost ones ahead of the others
  std::map<HDC, HWND> deviceContexts;  // from GetDC, not yet released
  std::array<bool, 256> keysDown{};
  bool logging = false;
  std::vector<LoggedMessage> log;
};

constexpr INT_PTR kIdOk = 1;
constexpr INT_PTR kIdCancel = 2;

UiState& Ui();
// The frame and caption a top-level window of this style has around its client area.
int FrameOf(const Window& w);
int CaptionOf(const Window& w);
WindowKind KindOfClass(const char* name);
Window* Find(HWND h);
// Adds a window to the table (and a top-level one to the z-order); answers its id.
HWND AddWindow(std::unique_ptr<Window> w);
// The window's top-left client corner in screen coordinates.
POINT ClientOrigin(const Window& w);
// The dialog that a window is or belongs to, nullptr when none.
Window* DialogOf(HWND h);
bool IsSelfOrDescendant(HWND ancestor, HWND h);
// Moves a top-level window in the z-order as SetWindowPos's insertAfter says.
void PlaceInZOrder(Window& w, HWND insertAfter);

// The window procedure of a window's kind (the dialog's procedure for dialogs).
LRESULT CallProcedure(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DialogDefaultProc(Window& w, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonProc(Window& w, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(Window& w, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ProgressProc(Window& w, UINT message, WPARAM wParam, LPARAM lParam);
// Sends WM_DRAWITEM for an owner-drawn control to its parent.
void DrawOwnerDrawn(HWND control, UINT action, UINT state);
bool IsOwnerDrawn(const Window& w);
// A static without SS_NOTIFY or a group box: mouse clicks pass through to the window below.
bool LetsClicksThrough(const Window& w);

// Makes a control of a dialog template.
HWND CreateTemplateItem(HWND dialog, HINSTANCE instance, const DialogItemTemplate& item);

}  // namespace platform::ui
