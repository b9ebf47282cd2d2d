/*
 * Joins two texts into one fixed-size buffer, cutting them at kAlertMessageMax bytes, and shows
 * them in a topmost message box with the exclamation icon. The caller's button-set code is turned
 * into a message box style on the way in, and the box's answer is turned back into an answer code
 * on the way out.
 */
#include "Common/Vorn_CreateObject/SystemAlert.h"

#include <cstring>

#include "platform/Answerer.h"

namespace vorn {

namespace {

constexpr const char* kDefaultCaption = "Vorn Startup";

// Appends as much of the text as the message has room for.
void AppendBounded(char* message, size_t* used, const char* text) {
  if (text == nullptr) return;
  // Used never passes kAlertMessageMax, so room cannot wrap. For example, with used 1000 and a
  // 50-byte text, room is 23, 23 bytes are copied and the terminator lands at index 1023, the
  // buffer's last byte.
  const size_t room = size_t(kAlertMessageMax) - *used;
  const size_t n = strnlen(text, room);
  std::memcpy(message + *used, text, n);
  *used += n;
  message[*used] = 0;
}

}  // namespace

UINT MapAlertButtons(int32_t buttonSet) {
  switch (buttonSet) {
    case kAlertButtonsOk:
      return MB_OK;
    case kAlertButtonsCancelTryContinue:
      return MB_CANCELTRYCONTINUE;
    case kAlertButtonsAbortRetryIgnore:
      return MB_ABORTRETRYIGNORE;
    case kAlertButtonsRetryCancel:
      return MB_RETRYCANCEL;
    case kAlertButtonsYesNo:
      return MB_YESNO;
    case kAlertButtonsYesNoCancel:
      return MB_YESNOCANCEL;
    default:
      // This covers kAlertButtonsOkCancel and any unlisted code alike.
      return MB_OKCANCEL;
  }
}

int32_t MapAlertAnswer(int windowsAnswer) {
  switch (windowsAnswer) {
    case IDOK:
      return kAlertAnswerOk;
    case IDYES:
      return kAlertAnswerYes;
    case IDNO:
      return kAlertAnswerNo;
    // Cancel, Abort, Retry, Ignore, Try Again, Continue and a failed call all end up here.
    default:
      return kAlertAnswerOther;
  }
}

int32_t ShowAlert(const char* caption, const char* first, const char* second, int32_t buttonSet) {
  char message[kAlertMessageMax + 1] = {};
  size_t used = 0;
  AppendBounded(message, &used, first);
  AppendBounded(message, &used, second);
  const UINT style = MapAlertButtons(buttonSet) | MB_ICONEXCLAMATION | MB_TOPMOST;
  const int answer = MessageBoxA(0, message, caption != nullptr ? caption : kDefaultCaption, style);
  return MapAlertAnswer(answer);
}

}  // namespace vorn
