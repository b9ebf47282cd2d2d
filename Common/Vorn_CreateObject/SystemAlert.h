// The plug-in's own modal question box: a topmost Windows message box with the exclamation icon,
// outside any host dialog. Start-up asks its Yes/No questions with it, the batch driver its
// user-break question, the story reader its question about very long stories.
#pragma once

#include <cstdint>

#include "platform/Windows.h"

namespace vorn {

// Button sets (the callers' codes).
constexpr int32_t kAlertButtonsOk = 0;
constexpr int32_t kAlertButtonsOkCancel = 1;  // also any code not listed here
constexpr int32_t kAlertButtonsCancelTryContinue = 2;
constexpr int32_t kAlertButtonsAbortRetryIgnore = 3;
constexpr int32_t kAlertButtonsRetryCancel = 4;
constexpr int32_t kAlertButtonsYesNo = 5;
constexpr int32_t kAlertButtonsYesNoCancel = 6;

// Answers.
constexpr int32_t kAlertAnswerOk = 1;
constexpr int32_t kAlertAnswerYes = 4;
constexpr int32_t kAlertAnswerNo = 5;
constexpr int32_t kAlertAnswerOther = 6;  // Cancel, Abort, Retry, Ignore, Try Again, Continue, closed

// The message is at most this many bytes; longer texts are cut there.
constexpr int32_t kAlertMessageMax = 1023;

// Shows first + second (nothing between them) under the caption ("Vorn Startup" when absent)
// with the buttons of the set; answers one of the answer codes. Absent texts count as empty.
int32_t ShowAlert(const char* caption, const char* first, const char* second, int32_t buttonSet);

// The message box style of a button set (MB_OK, MB_YESNO, ...).
UINT MapAlertButtons(int32_t buttonSet);

// The answer code of a message box's answer (IDOK, IDYES, ...).
int32_t MapAlertAnswer(int windowsAnswer);

}  // namespace vorn
