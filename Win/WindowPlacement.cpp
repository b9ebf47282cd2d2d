/*
 * Computes a window's position against a reference rectangle and the device's size, then moves the
 * window without resizing it; also shows or hides the native window held in a host window record.
 */
#include "Win/WindowPlacement.h"

namespace vorn {

namespace {

// x within [0, limit - size] when possible: a negative place becomes 0, else one that overhangs
// the device is pulled back.
LONG KeepOnDevice(LONG x, LONG size, LONG limit) {
  // E.g. x = 1800, size 300, limit 1920 gives 1620; a size above the limit yields a negative
  // place.
  if (x < 0) return 0;
  if (x + size > limit) return limit - size;
  return x;
}

}  // namespace

int32_t CenterWindowOnScreen(HWND window, HWND reference, int32_t top) {
  RECT own{};
  if (!GetWindowRect(window, &own)) return FALSE;
  const LONG width = own.right - own.left;
  const LONG height = own.bottom - own.top;
  // The screen size is used unless a reference window is given, while the device limits come from
  // the moved window's DC; centring a window 800 wide in 1920 gives x 560.
  RECT ref{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (reference != 0) GetWindowRect(reference, &ref);
  const HDC dc = GetDC(window);
  const LONG deviceWidth = GetDeviceCaps(dc, HORZRES);
  const LONG deviceHeight = GetDeviceCaps(dc, VERTRES);
  ReleaseDC(window, dc);
  const LONG x = KeepOnDevice(ref.left + (ref.right - ref.left - width) / 2, width, deviceWidth);
  const LONG y =
      KeepOnDevice(top != 0 ? ref.top + kTopPlacementOffset : ref.top + (ref.bottom - ref.top - height) / 2,
                   height, deviceHeight);
  return SetWindowPos(window, HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void ShowHostWindow(const hostapi::HostWindowRecord* record, int32_t show) {
  if (record == nullptr || record->nativeWindow == 0) return;
  const HWND window = record->nativeWindow;
  if ((show & 0xFF) != 0) {
    ShowWindow(window, SW_SHOW);
    SetFocus(window);
  } else {
    ShowWindow(window, SW_HIDE);
  }
}

}  // namespace vorn
