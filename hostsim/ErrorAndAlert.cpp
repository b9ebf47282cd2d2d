// The host's modal alert (XCFe entry 67), its texts for its own error codes (XESc) and the two
// string operations the error texts are built with (QSB entry 17, QSC entry 12).
//
// The alert goes to the system's message box (its texts as UTF-8), so the answerer records it
// and answers it like any other question put to a person.
#include <string>

#include "hostsim/Host.h"
#include "Text.h"
#include "platform/Answerer.h"
#include "platform/CodePages.h"

namespace hostsim {
namespace {

namespace fn = hostapi::fn;
using hostapi::HostString;

// The host's texts for its own error codes.
struct ErrorText {
  int32_t code;
  const char16_t* text;
};

constexpr ErrorText kErrorTexts[] = {
    {-34, u"The disk is full."},
    {-35, u"The volume cannot be found."},
    {-36, u"An input/output error occurred."},
    {-37, u"The file name is not valid."},
    {-39, u"The end of the file was reached."},
    {-43, u"The file cannot be found."},
    {-44, u"The disk is write-protected."},
    {-49, u"The file is already open for writing."},
    {-108, u"There is not enough memory."},
    {hostapi::kErrUnknownFunction, u"The host has no such function."},
    {hostapi::kErrGroupNotBound, u"The function group is not bound."},
    {hostapi::kErrBadId, u"The host does not know this object."},
    {hostapi::kErrBadParam, u"A parameter is out of range."},
    {hostapi::kErrGroupUnknown, u"The host does not have this function group."},
};

const char16_t* TextFor(int32_t code) {
  for (const ErrorText& e : kErrorTexts)
    if (e.code == code) return e.text;
  return nullptr;
}

std::u16string* EditableString(HostString id) { return Host::Current().MutableStringFor(id); }

// Characters in the system's ANSI code page.
int32_t NewFromChars(const char* chars, int32_t count, HostString* out) {
  if (out == nullptr || count < 0 || (chars == nullptr && count > 0)) return hostapi::kErrBadParam;
  std::u16string text;
  if (count > 0) {
    const int n = MultiByteToWideChar(CP_ACP, 0, chars, count, nullptr, 0);
    if (n <= 0) return hostapi::kErrBadParam;
    text.resize(size_t(n));
    MultiByteToWideChar(CP_ACP, 0, chars, count, text.data(), n);
  }
  *out = Host::Current().NewString(std::move(text));
  return 0;
}

int32_t Insert(HostString source, HostString destination, int32_t position, int32_t count) {
  const std::u16string* from = Host::Current().StringFor(source);
  std::u16string* to = EditableString(destination);
  if (from == nullptr || to == nullptr) return hostapi::kErrBadId;
  if (position < 0 || size_t(position) > to->size() || count < -1) return hostapi::kErrBadParam;
  const std::u16string part = count == -1 ? *from : from->substr(0, size_t(count));
  to->insert(size_t(position), part);
  return 0;
}

int32_t ShowAlert(int32_t kind, int32_t, HostString caption, HostString text, int32_t, int32_t,
                  int32_t buttons, int32_t, int32_t, int32_t) {
  Host& h = Host::Current();
  const std::u16string* c = h.StringFor(caption);
  const std::u16string* t = h.StringFor(text);
  if (c == nullptr || t == nullptr) return hostapi::kErrBadId;
  // The host's alert is a Unicode window: the person reads every character of its strings,
  // whatever the system's ANSI code page. The message box carries them as UTF-8, like the
  // texts of the stand-in system's other windows.
  const std::string captionText = Utf16ToUtf8(*c);
  h.Note("alert kind " + std::to_string(kind) + ", buttons " + std::to_string(buttons) + ": " + captionText);
  MessageBoxA(0, Utf16ToUtf8(*t).c_str(), captionText.c_str(), MB_OK | MB_ICONEXCLAMATION);
  return 0;
}

int32_t EndErrorText() { return 0; }

int32_t HasErrorText(int32_t, int16_t code, int32_t) { return TextFor(code) != nullptr ? 1 : 0; }

int32_t GetErrorText(int32_t code, HostString string, int32_t) {
  std::u16string* s = EditableString(string);
  if (s == nullptr) return hostapi::kErrBadId;
  const char16_t* text = TextFor(code);
  if (text == nullptr) return hostapi::kErrBadParam;
  *s = text;
  return 0;
}

}  // namespace

void RegisterErrorAndAlertFunctions(Host& host) {
  host.Implement<fn::QSBNewFromChars>(&NewFromChars);
  host.Implement<fn::QSCInsert>(&Insert);
  host.Implement<fn::XTShowAlert>(&ShowAlert);
  host.Implement<fn::XTEndErrorText>(&EndErrorText);
  host.Implement<fn::XTHasErrorText>(&HasErrorText);
  host.Implement<fn::XTGetErrorText>(&GetErrorText);
}

}  // namespace hostsim
