/*
 * Collects error texts in one process-wide list, builds report texts in one static buffer per
 * kind, and shows the collected list in a host alert. AddErrorText appends to the list.
 * ShowErrorReport and FlushErrorReport take the whole list out before calling ShowHostAlert, so
 * entries added while the alert is up start a fresh list. When the alert could not be shown, the
 * taken entries go back in front of those new ones. gAlertNesting stays raised for the length of
 * the host call, so a re-entered ShowHostAlert is refused. Each Compose and header function
 * overwrites its own TextBuffers member, so the pointer it returns stays valid only until the next
 * call of the same kind.
 */
#include "Common/ErrorReport.h"

#include <algorithm>
#include <cstring>

#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"
#include "Win/FileRecords.h"
#include "framework/KVPathText.h"

namespace vorn {
namespace {

// The list shared by every function here: entries joined by "\n\n" and how many were added.
struct ErrorList {
  std::string text;
  int32_t count = 0;
};

// A function-local static, so the list is built on first use rather than depending on the order in
// which globals are initialised.
ErrorList& List() {
  static ErrorList list;
  return list;
}

// One buffer per kind of composed text.
struct TextBuffers {
  std::string summary;
  std::string hostError;
  std::string documentHeader;
  std::string errorLines;
  std::string errorReport;
};

TextBuffers& Buffers() {
  static TextBuffers buffers;
  return buffers;
}

// Above zero only while ShowHostAlert is inside the host call.
int gAlertNesting = 0;

constexpr const char* kDefaultCaption = "Vorn Conversion Error";

// Example: with a 500-character text and 3 entries, the result is the first 472 characters, then
// "...\n\nSee log to view all. Total Errors = 3". Text at or under the limit is kept whole.
std::string Summary(const ErrorList& taken) {
  if (taken.text.size() <= kSummaryTextLimit)
    return taken.text + FormatString("\n\nTotal Errors = %d", taken.count);
  return taken.text.substr(0, kSummaryTextLimit) +
         FormatString("...\n\nSee log to view all. Total Errors = %d", taken.count);
}

// Copies the list and then empties it, so later additions never land in the returned copy.
ErrorList TakeList() {
  ErrorList taken = List();
  ClearErrorList();
  return taken;
}

// Puts taken entries back in front of anything added since they were taken.
void RestoreList(ErrorList taken) {
  ErrorList& list = List();
  if (!list.text.empty()) taken.text += "\n\n" + list.text;
  // The sum is done in unsigned arithmetic, so an overflowing count wraps modulo 2^32 instead of
  // being a signed overflow.
  taken.count = int32_t(uint32_t(taken.count) + uint32_t(list.count));
  list = std::move(taken);
}

}  // namespace

void AddErrorText(const char* text) {
  // Null and empty texts are dropped, so they neither add a blank entry nor raise the count.
  if (text == nullptr || *text == '\0') return;
  ErrorList& list = List();
  if (!list.text.empty()) list.text += "\n\n";
  list.text += text;
  // Wraps like RestoreList's sum instead of overflowing as a signed value.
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
  // Also returns early while an alert is already up. The list is left untouched for the next call.
  if (ErrorCount() == 0 || HostAlertShowing()) return;
  // The list is taken before the alert, because the host may run code that reports new errors
  // while its alert waits.
  ErrorList taken = TakeList();
  const std::string summary = Summary(taken);
  if (taken.text.size() > kSummaryTextLimit)  // the summary sends the user to the log for the rest
    logEx1(nullptr, 0, false, false,
           std::string(kWholeReportTitle) + FormatString(" (%d entries):", taken.count) + taken.text);
  // ShowHostAlert returns 0 when the alert was refused or failed. The entries are then restored,
  // ahead of anything reported meanwhile.
  if (ShowHostAlert(caption != nullptr ? caption : kDefaultCaption, summary.c_str()) == 0)
    RestoreList(std::move(taken));
}

int32_t FlushErrorReport() {
  // The count is read before ShowErrorReport empties the list.
  const int32_t n = ErrorCount();
  if (n != 0) ShowErrorReport(nullptr);
  return n;
}

bool HostAlertShowing() { return gAlertNesting != 0; }

namespace {

// A report text (UTF-8) as a host string of its UTF-16 units.
int32_t NewHostString(const char* text, hostapi::HostString* out) {
  const int32_t n = int32_t(std::strlen(text));
  // The buffer is sized by the byte count, then cut to the number of units the conversion actually
  // wrote.
  std::u16string units(size_t(n), u'\0');  // never more units than bytes
  units.resize(size_t(PathBytesToUnits(text, n, units.data(), n)));
  return QSBNewFromUnits(units.data(), 0, int32_t(units.size()), out);
}

}  // namespace

int32_t ShowHostAlert(const char* caption, const char* text) {
  // Refusing here keeps a second alert from opening while the host's first one waits.
  if (HostAlertShowing()) return 0;
  ++gAlertNesting;
  caption = caption != nullptr ? caption : "";
  text = text != nullptr ? text : "";
  // Both strings start at 0, so only the strings that were actually created get released.
  hostapi::HostString captionString = 0;
  hostapi::HostString textString = 0;
  int32_t status = NewHostString(caption, &captionString);
  // Each host call runs only if every earlier one succeeded, and the first nonzero status is what
  // gets logged.
  if (status == 0) status = NewHostString(text, &textString);
  if (status == 0) status = XTShowAlert(1, 0, captionString, textString, 0, 0, 1, 0, 0, 0);
  if (captionString != 0) QSBRelease(captionString);
  if (textString != 0) QSBRelease(textString);
  // Lowered before returning on every path, including failures.
  --gAlertNesting;
  if (status != 0) VORN_LOG("XTShowAlert err=%d(%#x)", status, unsigned(status));
  return status == 0 ? 1 : 0;
}

const char* ErrorCodeText(const ConversionContext*, int32_t code) {
  switch (code) {
    case 0:
      // A blank rather than an empty string, so the code's text is never empty.
      return " ";
    case -1:
    case -12:
      return "Cancel Button Clicked.";
    case -2:
      return "Bad File Format.";
    case -4:
      return "Host Error/Result Code.";
    case -5:
      return "Encryption Detected.";
    case -6:
      return "Abort Detected.";
    case -7:
      return "No Annotations Error.";
    case -8:
      return "Bad Layout Structure.";
    case -9:
      return "Unreconized Document Format.";
    case -10:
      return "Unable to Preview Image.";
    case -11:
      return "Missed Error Code.";
    case -13:
      return "Value Out of Range.";
    case 2:
      return "Unable to Import Link.";
    default:
      return "Unclassified Error/Result Code.";
  }
}

namespace {

// Units as the report's 8-bit text: UTF-8, the same conversion as for file names, so that
// every character of a document's name or a host text survives (docs/logging.md).
std::string UnitsToReportText(const char16_t* units, int32_t count) {
  // A negative count becomes 0, and a larger one is cut to kTextRecMaxConverted.
  return PathUnitsToText(units, std::clamp(count, 0, kTextRecMaxConverted));
}

// The host's text for a code, put in front of the suffix, or nothing when a host call fails.
bool HostTextWithSuffix(int32_t code, const std::string& suffix, std::string* out) {
  hostapi::HostString hostText = 0;
  hostapi::HostString both = 0;
  int32_t count = 0;
  int32_t status = QSCNewEmpty(&hostText);
  if (status == 0) status = QSBNewFromChars(suffix.data(), int32_t(suffix.size()), &both);
  if (status == 0) status = XTGetErrorText(code, hostText, 1);
  if (status == 0) status = QSCInsert(hostText, both, 0, -1);
  if (status == 0) status = QSBGetLength(both, &count);
  char16_t units[kTextRecStorage] = {};
  if (status == 0) {
    // Clamped before the units are copied into the fixed local array.
    count = std::clamp(count, 0, kTextRecMaxConverted);
    status = QSBGetUnits(both, units, count);
  }
  // On any failure *out is not written, so the caller keeps whatever it held before.
  if (status == 0) *out = UnitsToReportText(units, count);
  if (hostText != 0) QSCRelease(hostText);
  if (both != 0) QSBRelease(both);
  if (status != 0) VORN_LOG("HostErrorText(%d) err=%d(%#x)", code, status, unsigned(status));
  return status == 0;
}

}  // namespace

const char* HostErrorText(const ConversionContext*, int32_t hostCode) {
  // These codes mean success or a cancel, which have no host text.
  if (hostCode == -12 || hostCode == -1 || hostCode == 0) return nullptr;
  std::string& buffer = Buffers().hostError;
  // The "%s" adds a blank in front of the two spaces. Example: hostCode -43 gives "   [-43]".
  const std::string suffix = FormatString("%s  [%d]", " ", hostCode);
  // Set first, so the buffer holds just the suffix when the host has no text or a host call fails.
  buffer = suffix;
  // The look-up answers non-zero when the host has a text; a host that cannot answer (an error
  // status, an unbound group) has none.
  if (XTHasErrorText(1, int16_t(hostCode), 1) > 0) {
    HostTextWithSuffix(hostCode, suffix, &buffer);
    XTEndErrorText();
  }
  return buffer.c_str();
}

namespace {

std::string RecordText(const TextRec& rec) { return UnitsToReportText(rec.units, TextRecUnitsInUse(&rec)); }

// The host's text for the host code, or nothing; the look-up is always closed.
std::string HostTextOrEmpty(const ConversionContext* ctx, int32_t hostCode) {
  const char* text = HostErrorText(ctx, hostCode);
  // The text is copied before returning, because the shared hostError buffer is overwritten by the
  // next HostErrorText call.
  std::string out = text != nullptr ? text : "";
  XTEndErrorText();
  return out;
}

}  // namespace

std::string DocumentReportName(const FileRecord* document) {
  return document != nullptr ? ReportLineText(RecordText(document->name)) : std::string();
}

namespace {

const char* DocumentHeader(const FileRecord* document, const char* kind) {
  std::string name;
  if (document != nullptr) {
    // A copy, so stripping the extension leaves the document's record unchanged.
    TextRec shown = document->name;
    StripLeafExtensionW(&shown);
    name = ReportLineText(RecordText(shown));
  }
  // A null document gives "\nDocument: \n" followed by the kind.
  Buffers().documentHeader = "\nDocument: " + name + "\n" + kind;
  return Buffers().documentHeader.c_str();
}

}  // namespace

const char* DocumentErrorHeader(const ConversionContext*, const FileRecord* document) {
  return DocumentHeader(document, "-- Error --");
}

const char* DocumentWarningHeader(const ConversionContext*, const FileRecord* document) {
  return DocumentHeader(document, "-- Warning --");
}

const char* ComposeErrorLines(const ConversionContext* ctx, int32_t code, int32_t hostCode) {
  // ErrorCodeText returns a non-empty text for every code, so this call never hits the both-empty
  // case.
  return ComposeMessageLines(ctx, ErrorCodeText(ctx, code), hostCode);
}

const char* ComposeMessageLines(const ConversionContext* ctx, const char* message, int32_t hostCode) {
  const std::string messageText = message != nullptr ? message : "";
  const std::string hostText = HostTextOrEmpty(ctx, hostCode);
  // A null message counts as empty.
  if (messageText.empty() && hostText.empty()) return nullptr;
  Buffers().errorLines = "\n" + messageText + hostText;
  return Buffers().errorLines.c_str();
}

const char* ComposeErrorReport(const ConversionContext* ctx, const FileRecord* document, int32_t code,
                               int32_t hostCode, const char* file, const char* extra) {
  const std::string codeText = ErrorCodeText(ctx, code);
  const std::string hostText = HostTextOrEmpty(ctx, hostCode);
  if (codeText.empty() && hostText.empty()) return nullptr;
  std::string report;
  if (document != nullptr) {
    TextRec leaf = document->name;
    // Unlike the headers, this keeps only the leaf name, without its folders, and drops its
    // extension.
    LeafNameW(&leaf);
    TextRecStripExtension(&leaf);
    report += "\nDocument: " + ReportLineText(RecordText(leaf)) + "\n";
  }
  if (!codeText.empty()) report += "\n" + codeText;
  report += hostText;
  if (file != nullptr && *file != '\0') report += "\nFile: " + ReportLineText(file);
  if (extra != nullptr && *extra != '\0') report += "\nExtra: " + ReportLineText(extra);
  // The report is built in a local string and moved into the buffer only once it is complete.
  Buffers().errorReport = std::move(report);
  return Buffers().errorReport.c_str();
}

}  // namespace vorn
