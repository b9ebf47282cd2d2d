// Windows, dialogs and controls of the stand-in system (the user32 part the plug-in uses).
//
// Windows are 32-bit ids (HWND), never pointers, and are not handed out again while the
// process runs. All of it belongs to one thread, as a Windows message queue belongs to the
// thread that made its windows: the plug-in, the host and the tests use it from one thread.
//
// What a person would do (click, press keys, close a window) arrives as events: for a modal
// dialog the answerer (platform/Answerer.h) gives the events to post; a modeless dialog gets
// them from platform::PostDialogEvent. The events become the messages Windows would send:
// mouse messages to the control under the pointer (or to the dialog, when the control lets
// clicks through), keyboard messages to the window with the focus, notifications from the
// controls to their dialog.
//
// Dialog templates are resources of a module, given to the system once
// (platform/DialogsResources.h); their sizes are in dialog units, turned into pixels with the
// base units of the dialog font (6 x 13 pixels for every font here).
//
// 8-bit window texts are kept as given, byte for byte (UTF-8 in the templates).
#pragma once

#include <functional>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Gdi.h"
#include "platform/SystemInfo.h"
#include "platform/Windows.h"
#include "platform/WindowsScreen.h"

// LPARAM, HDC, POINT, RECT and GetDeviceCaps are the drawing part's (platform/Gdi.h).
using WPARAM = uintptr_t;
using LRESULT = intptr_t;
using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using SHORT = int16_t;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

// A dialog procedure answers non-zero when it handled the message.
using DLGPROC = INT_PTR (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr WORD LOWORD(uintptr_t v) { return WORD(v & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t v) { return WORD((v >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) { return WPARAM(low) | (WPARAM(high) << 16); }
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return LPARAM(DWORD(low) | (DWORD(high) << 16)); }

// Messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_USER = 0x0400;

// System commands.
constexpr WPARAM SC_CLOSE = 0xF060;

// Button messages, states and notifications.
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_CLICK = 0x00F5;
constexpr WPARAM BST_UNCHECKED = 0;
constexpr WPARAM BST_CHECKED = 1;
constexpr WORD BN_CLICKED = 0;
constexpr WORD STN_CLICKED = 0;
constexpr WORD STN_DBLCLK = 1;
constexpr WORD EN_CHANGE = 0x0300;

// Progress bar messages (the common control "msctls_progress32").
constexpr UINT PBM_SETRANGE = WM_USER + 1;    // lParam: MAKELPARAM(low, high); answers the old range
constexpr UINT PBM_SETPOS = WM_USER + 2;      // wParam: position; answers the old position
constexpr UINT PBM_DELTAPOS = WM_USER + 3;    // wParam: step; answers the old position
constexpr UINT PBM_SETRANGE32 = WM_USER + 6;  // wParam: low, lParam: high
constexpr UINT PBM_GETRANGE = WM_USER + 7;    // wParam: TRUE for the low end, FALSE for the high end
constexpr UINT PBM_GETPOS = WM_USER + 8;

// Window styles.
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_CHILD = 0x40000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_DISABLED = 0x08000000u;
constexpr DWORD WS_CAPTION = 0x00C00000u;
constexpr DWORD WS_BORDER = 0x00800000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_GROUP = 0x00020000u;
constexpr DWORD WS_TABSTOP = 0x00010000u;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_CENTER = 0x0800;

// Button styles.
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_RADIOBUTTON = 0x4;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
constexpr DWORD BS_OWNERDRAW = 0xB;
constexpr DWORD BS_TYPEMASK = 0xF;

// Static styles.
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_OWNERDRAW = 0xD;
constexpr DWORD SS_BITMAP = 0xE;
constexpr DWORD SS_TYPEMASK = 0x1F;
constexpr DWORD SS_NOTIFY = 0x100;
constexpr DWORD SS_SUNKEN = 0x1000;

// Edit styles.
constexpr DWORD ES_AUTOHSCROLL = 0x80;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// SetWindowPos: places in the z-order and flags.
constexpr HWND HWND_TOP = 0;
constexpr HWND HWND_BOTTOM = 1;
constexpr HWND HWND_TOPMOST = 0xFFFFFFFFu;
constexpr HWND HWND_NOTOPMOST = 0xFFFFFFFEu;
constexpr UINT SWP_NOSIZE = 0x1;
constexpr UINT SWP_NOMOVE = 0x2;
constexpr UINT SWP_NOZORDER = 0x4;
constexpr UINT SWP_NOACTIVATE = 0x10;
constexpr UINT SWP_SHOWWINDOW = 0x40;
constexpr UINT SWP_HIDEWINDOW = 0x80;

// PeekMessageA.
constexpr UINT PM_NOREMOVE = 0x0;
constexpr UINT PM_REMOVE = 0x1;

// Virtual keys.
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;  // Alt
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_OEM_2 = 0xBF;  // '/' on a US keyboard

// Owner-drawn controls: WM_DRAWITEM's lParam points at this structure.
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_STATIC = 5;
constexpr UINT ODA_DRAWENTIRE = 0x1;
constexpr UINT ODA_SELECT = 0x2;
constexpr UINT ODA_FOCUS = 0x4;
constexpr UINT ODS_SELECTED = 0x1;
struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  UINT_PTR itemData;
};

// WM_NOTIFY's lParam points at a structure that starts with this header.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};

// ---- Windows ----
// Makes a window of a class: "button", "static", "edit", "msctls_progress32" behave as those
// controls; any other class name makes a plain window (a host's document window, say). A child
// (WS_CHILD) needs a parent window and is placed in its client area; lpParam is not used.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* text, DWORD style, int x, int y,
                     int width, int height, HWND parent, int controlId, HINSTANCE instance, void* lpParam);
// Sends WM_DESTROY to the window, then destroys its children and the windows it owns.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL ShowWindow(HWND window, int command);  // answers whether it was visible before
BOOL IsWindowVisible(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);  // answers whether it was disabled before
BOOL IsWindowEnabled(HWND window);
BOOL SetWindowTextA(HWND window, const char* text);
// Copies at most size - 1 bytes and a 0; answers the bytes copied.
int GetWindowTextA(HWND window, char* buffer, int size);
int GetWindowTextLengthA(HWND window);
HWND GetParent(HWND window);
HWND GetDlgItem(HWND dialog, int controlId);
int GetDlgCtrlID(HWND window);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL GetWindowRect(HWND window, RECT* rect);  // in screen coordinates
BOOL GetClientRect(HWND window, RECT* rect);  // left and top 0
HWND SetFocus(HWND window);                   // answers the window that had the focus
HWND GetFocus();
BOOL UpdateWindow(HWND window);  // owner-drawn controls are drawn (WM_DRAWITEM to their dialog)
// GetSystemMetrics (platform/SystemInfo.h) answers the screen's size (platform/WindowsScreen.h).
// A screen device context of the drawing part for the window (0: the screen); ReleaseDC deletes it.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// The state of a key as of the keyboard message last taken from the queue: bit 15 set while down.
SHORT GetAsyncKeyState(int key);
SHORT GetKeyState(int key);

// ---- Messages ----
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
inline LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageA(window, message, wParam, lParam);
}
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Looks for a queued message of the window (0: any window of the thread) in the range
// [first, last] (0, 0: every message); PM_REMOVE takes it out of the queue.
BOOL PeekMessageA(MSG* msg, HWND window, UINT first, UINT last, UINT removeFlags);
// Character messages are not made: answers non-zero for key messages and does nothing else.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
// Handles a message meant for the dialog or one of its controls: Enter, Escape and Tab as a
// dialog does, every other message dispatched. Answers FALSE for a message of another window.
BOOL IsDialogMessageA(HWND dialog, MSG* msg);

// ---- Dialogs ----
// Runs a modal dialog from a template of the module; answers the value given to EndDialog, or
// -1 when the template or the owner does not exist or the dialog would not close (below).
INT_PTR DialogBoxParamA(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc, LPARAM param);
// Makes a modeless dialog; 0 when the template or the owner does not exist.
HWND CreateDialogParamA(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc, LPARAM param);
// Ends a dialog with a result: a modal run returns it; the window is hidden (a modeless one
// stays until DestroyWindow).
BOOL EndDialog(HWND dialog, INT_PTR result);

namespace platform {

// ---- Events ----
// Posts the messages of one event (platform/Answerer.h) to a dialog, as a person would cause
// them; a Call event runs at once. Answers false when the dialog does not exist or the event
// reaches no window (a control that is missing, hidden or disabled).
struct DialogEvent;
bool PostDialogEvent(HWND dialog, const DialogEvent& event);

// ---- Looking at windows (tests, the command-line host) ----
std::string WindowClassName(HWND window);
DWORD WindowStyle(HWND window);
bool IsTopmost(HWND window);
// Top-level windows from the top of the z-order down.
std::vector<HWND> TopLevelWindowsInZOrder();
// The value last given to EndDialog, and whether it was given.
bool DialogEnded(HWND dialog, INT_PTR* result);
size_t LiveWindows();
size_t LiveDeviceContexts();
size_t QueuedMessages();

// Every message that reaches a window procedure or a dialog procedure, while logging is on.
struct LoggedMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
void StartMessageLog();
void StopMessageLog();
std::vector<LoggedMessage> LoggedMessages();
size_t CountLoggedMessages(HWND window, UINT message);

// Watches windows as a person would see them change: called when SetWindowTextA gives a window
// a new text (message WM_SETTEXT, text set) and when SendMessageA sends a message (text null).
// The command-line host draws the conversion's progress on the terminal from it.
using WindowWatcher = std::function<void(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* text)>;
void SetWindowWatcher(WindowWatcher watcher);
void NotifyWindowWatcher(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* text);

// Destroys every window, empties the queue, releases the key state and restores the screen
// size: a clean state for the next test.
void ResetWindows();

}  // namespace platform
