#include "Common/ErrorReport.h"

#include <algorithm>
#include <cstring>

#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"

namespace vorn {
namespace {

namespace fn = hostapi::fn;

struct ErrorList {
  std::string text;
  int32_t count = 0;
};

ErrorList& List() {
  static ErrorList list;
  return list;
}

// One buffer per kind of composed text.
struct TextBuffers {
  std::string summary;
  std::string hostError;
};

TextBuffers& Buffers() {
  static TextBuffers buffers;
  return buffers;
}

int gAlertNesting = 0;

constexpr const char* kDefaultCaption = "Vorn Conversion Error";

std::string Summary(const ErrorList& taken) {
  if (taken.text.size() <= kSummaryTextLimit)
    return taken.text + FormatString("\n\nTotal Errors = %d", taken.count);
  return taken.text.substr(0, kSummaryTextLimit) +
         FormatString("...\n\nSee log to view all. Total Errors = %d", taken.count);
}

ErrorList TakeList() {
  ErrorList taken = List();
  ClearErrorList();
  return taken;
}

// Puts taken entries back in front of anything added since they were taken.
void RestoreList(ErrorList taken) {
  ErrorList& list = List();
  if (!list.text.empty()) taken.text += "\n\n" + list.text;
  taken.count = int32_t(uint32_t(taken.count) + uint32_t(list.count));
  list = std::move(taken);
}

}  // namespace

void AddErrorText(const char* text) {
  if (text == nullptr || *text == '\0') return;
  ErrorList& list = List();
  if (!list.text.empty()) list.text += "\n\n";
  list.text += text;
  list.count = int32_t(uint32_t(list.count) + 1u);
}

void ReportError(const char* text) { AddErrorText(text); }

void ClearErrorList() {
  List().text.clear();
  List().count = 0;
}

int32_t ErrorCount() { return List().count; }

const std::string& ErrorListText() { return List().text; }

const char* ComposeErrorSummary() {
  Buffers().summary = Summary(TakeList());
  return Buffers().summary.c_str();
}

void ShowErrorReport(const char* caption) {
  if (ErrorCount() == 0 || HostAlertShowing()) return;
  ErrorList taken = TakeList();
  const std::string summary = Summary(taken);
  if (ShowHostAlert(caption != nullptr ? caption : kDefaultCaption, summary.c_str()) == 0)
    RestoreList(std::move(taken));
}

int32_t FlushErrorReport() {
  const int32_t n = ErrorCount();
  if (n != 0) ShowErrorReport(nullptr);
  return n;
}

bool HostAlertShowing() { return gAlertNesting != 0; }

int32_t ShowHostAlert(const char* caption, const char* text) {
  if (HostAlertShowing()) return 0;
  ++gAlertNesting;
  caption = caption != nullptr ? caption : "";
  text = text != nullptr ? text : "";
  hostapi::HostString captionString = 0;
  hostapi::HostString textString = 0;
  int32_t status = QSBNewFromBytes(caption, 0, int32_t(std::strlen(caption)), &captionString);
  if (status == 0) status = QSBNewFromBytes(text, 0, int32_t(std::strlen(text)), &textString);
  if (status == 0) status = XTShowAlert(1, 0, captionString, textString, 0, 0, 1, 0, 0, 0);
  if (captionString != 0) QSBRelease(captionString);
  if (textString != 0) QSBRelease(textString);
  --gAlertNesting;
  if (status != 0) VORN_LOG("XTShowAlert err=%d(%#x)", status, unsigned(status));
  return status == 0 ? 1 : 0;
}

const char* ErrorCodeText(const ConversionContext*, int32_t code) {
  switch (code) {
    case 0: return " ";
    case -1:
    case -12: return "Cancel Button Clicked.";
    case -2: return "Bad File Format.";
    case -4: return "Host Error/Result Code.";
    case -5: return "Encryption Detected.";
    case -6: return "Abort Detected.";
    case -7: return "No Annotations Error.";
    case -8: return "Bad Layout Structure.";
    case -9: return "Unreconized Document Format.";
    case -10: return "Unable to Preview Image.";
    case -11: return "Missed Error Code.";
    case -13: return "Value Out of Range.";
    case 2: return "Unable to Import Link.";
    default: return "Unclassified Error/Result Code.";
  }
}

namespace {

// Stand-in until the text records land: the host's units as 8-bit text (ASCII kept, others '?').
std::string UnitsToText(const ConversionContext*, const char16_t* units, int32_t count) {
  std::string out;
  for (int32_t i = 0; i < count; ++i) out.push_back(units[i] < 0x80 ? char(units[i]) : '?');
  return out;
}

// The host's text for a code, put in front of the suffix, or nothing when a host call fails.
bool HostTextWithSuffix(const ConversionContext* ctx, int32_t code, const std::string& suffix, std::string* out) {
  hostapi::HostString hostText = 0;
  hostapi::HostString both = 0;
  int32_t count = 0;
  int32_t status = QSCNewEmpty(&hostText);
  if (status == 0) status = QSBNewFromChars(suffix.data(), int32_t(suffix.size()), &both);
  if (status == 0) status = XTGetErrorText(code, hostText, 1);
  if (status == 0) status = QSCInsert(hostText, both, 0, -1);
  if (status == 0) status = QSBGetLength(both, &count);
  constexpr int32_t kUnitLimit = 1027;
  char16_t units[kUnitLimit + 1] = {};
  if (status == 0) {
    count = std::clamp(count, 0, kUnitLimit);
    status = QSBGetUnits(both, units, count);
  }
  if (status == 0) *out = UnitsToText(ctx, units, count);
  if (hostText != 0) QSCRelease(hostText);
  if (both != 0) QSBRelease(both);
  if (status != 0) VORN_LOG("HostErrorText(%d) err=%d(%#x)", code, status, unsigned(status));
  return status == 0;
}

}  // namespace

const char* HostErrorText(const ConversionContext* ctx, int32_t hostCode) {
  if (hostCode == -12 || hostCode == -1 || hostCode == 0) return nullptr;
  std::string& buffer = Buffers().hostError;
  const std::string suffix = FormatString("%s  [%d]", " ", hostCode);
  buffer = suffix;
  // The look-up answers non-zero when the host has a text; an unbound group has none.
  if (HostHas<fn::XTHasErrorText>() && XTHasErrorText(1, int16_t(hostCode), 1) != 0) {
    HostTextWithSuffix(ctx, hostCode, suffix, &buffer);
    XTEndErrorText();
  }
  return buffer.c_str();
}

}  // namespace vorn
