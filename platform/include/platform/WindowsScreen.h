// The screen of the stand-in system: one size, 1024 x 768 pixels unless a test sets another,
// that the system metrics (GetSystemMetrics SM_CXSCREEN, SM_CYSCREEN), the device capabilities
// (GetDeviceCaps HORZRES, VERTRES) and the placing of centred dialogs all answer.
#pragma once

// System metrics of the screen.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

namespace platform {

constexpr int kDefaultScreenWidth = 1024;
constexpr int kDefaultScreenHeight = 768;

int ScreenWidth();
int ScreenHeight();
// Sizes below 1 pixel count as 1.
void SetScreenSize(int width, int height);

}  // namespace platform
