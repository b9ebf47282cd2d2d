// Placing and showing windows: centring a window (the file dialog centres itself with it) and
// showing or hiding a host document window through the native window in the host's record.
#pragma once

#include <cstdint>

#include "hostapi/Records.h"
#include "platform/Dialogs.h"

namespace vorn {

// Distance from the reference's top of a window placed near the top.
constexpr int32_t kTopPlacementOffset = 20;

// Centres the window on the reference window (none: the screen), or near its top with the top
// flag, kept on the device where it fits; answers SetWindowPos's result (FALSE for a window that
// does not exist).
int32_t CenterWindowOnScreen(HWND window, HWND reference, int32_t top);

// Shows the host window (and gives it the focus) when the low byte of the flag is set, hides it
// otherwise; nothing when the record holds no native window.
void ShowHostWindow(const hostapi::HostWindowRecord* record, int32_t show);

}  // namespace vorn
