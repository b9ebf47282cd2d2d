// The window watcher sees texts set and messages sent, as the command-line host needs them to
// draw the conversion's progress.
#include <gtest/gtest.h>

#include "platform/Dialogs.h"

namespace {

TEST(WindowWatcher, SeesTextsAndSentMessages) {
  platform::ResetWindows();
  const HWND w = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_NE(w, 0u);
  std::vector<std::string> seen;
  platform::SetWindowWatcher([&](HWND h, UINT message, WPARAM wParam, LPARAM, const char* text) {
    if (h != w) return;
    seen.push_back(text != nullptr ? std::string("text:") + text : "message:" + std::to_string(message) + "," +
                                                                       std::to_string(wParam));
  });
  SetWindowTextA(w, "readPage 3");
  SendMessageA(w, PBM_SETPOS, 7, 0);
  platform::SetWindowWatcher(nullptr);
  SetWindowTextA(w, "unseen");
  EXPECT_EQ(seen, (std::vector<std::string>{"text:readPage 3", "message:" + std::to_string(PBM_SETPOS) + ",7"}));
  DestroyWindow(w);
  platform::ResetWindows();
}

}  // namespace
