// The error report: problems the user must hear about are collected during a batch in one
// process-wide list and shown together in one host alert when the host is idle.
//
// Texts answered as const char* are kept in one buffer per kind of text; the next call of the
// same kind replaces it, so callers copy what they keep. A null answer means "no text".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

struct ConversionContext;
struct FileRecord;

// ---- The list ----
// Adds a text (ignored when empty or null): "\n\n" first when the list is not empty; count + 1.
void AddErrorText(const char* text);
void ReportError(const char* text);
// Empties the list: count 0, no text.
void ClearErrorList();
int32_t ErrorCount();
// The list's text (entries joined by "\n\n").
const std::string& ErrorListText();

// Takes the list (copies it and empties it) and answers the summary shown to the user: the
// text and "\n\nTotal Errors = N", or, for a text of more than kSummaryTextLimit characters,
// its first kSummaryTextLimit characters and "...\n\nSee log to view all. Total Errors = N".
inline constexpr size_t kSummaryTextLimit = 472;
const char* ComposeErrorSummary();

// Shows the summary of the list in one host alert with the caption ("Vorn Conversion Error"
// when null); nothing when the list is empty. The list is emptied only when the alert was
// shown: while another alert of this report is up, or when the host cannot show it, the list
// stays for the next time. A summary that is cut ("See log to view all") has the whole list
// written to the log first, as one entry: kWholeReportTitle, " (N entries):", then the text.
void ShowErrorReport(const char* caption);
inline constexpr const char* kWholeReportTitle = "The whole error report";
// Shows the report when the list is not empty; answers the number of entries it held.
int32_t FlushErrorReport();

// Shows a modal host alert with the caption and the text. Answers 1 when it was shown, 0 when
// it was refused because an alert of this report is already up (the host can run the idle
// callback again while its alert waits) or when the host could not show it.
int32_t ShowHostAlert(const char* caption, const char* text);
// True while an alert of this report is being shown.
bool HostAlertShowing();

// ---- Texts ----
// The text of a conversion result code (" " for 0, "Unclassified Error/Result Code." for codes
// without a text of their own).
const char* ErrorCodeText(const ConversionContext* ctx, int32_t code);
// The host's text for a host error code followed by "   [code]"; only "   [code]" when the host
// has no text; null for 0, -1 and -12.
const char* HostErrorText(const ConversionContext* ctx, int32_t hostCode);

// A name (or a text that quotes names) as it stands in the report: on one line, every line break
// (line feed, carriage return, vertical tab, form feed, U+0085, U+2028, U+2029) shown as a blank.
// A report's lines are the plug-in's own: a name from a file cannot start a line of its own, so
// it cannot pass for a document's header. A NUL (a name's U+0000) is shown as U+FFFD, as the host
// shows a unit it cannot show: the report's texts are C strings on their way to the host's alert,
// and the rest of the name after a NUL stays in them. The log keeps names as they are.
inline std::string ReportLineText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') {
      out += "\xEF\xBF\xBD";
    } else if (c == '\n' || c == '\r' || c == '\v' || c == '\f') {
      out += ' ';
    } else if (c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\x85') {
      out += ' ';
      i += 1;
    } else if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
               (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
      out += ' ';
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// The document's name text (its full path) as report text, on one line (ReportLineText). Every
// text of the report is UTF-8: names and host texts go into it from their UTF-16 units, so that
// every character survives.
std::string DocumentReportName(const FileRecord* document);
template <typename Context>
std::string DocumentReportName(const Context* ctx) {
  return DocumentReportName(ctx != nullptr ? &ctx->fileRecord : nullptr);
}

// "\nDocument: " + the document's name text (its full path) without the extension of its file
// name, on one line + "\n-- Error --". The document is the context's file record.
const char* DocumentErrorHeader(const ConversionContext* ctx, const FileRecord* document);
template <typename Context>
const char* DocumentErrorHeader(const Context* ctx) {
  return DocumentErrorHeader(ctx, ctx != nullptr ? &ctx->fileRecord : nullptr);
}

// The same with "-- Warning --": an entry of the report that tells what the conversion did in
// place of something the document names (linked pictures not found, ...), where the document
// itself converted. Every other entry is an error.
const char* DocumentWarningHeader(const ConversionContext* ctx, const FileRecord* document);
template <typename Context>
const char* DocumentWarningHeader(const Context* ctx) {
  return DocumentWarningHeader(ctx, ctx != nullptr ? &ctx->fileRecord : nullptr);
}

// "\n" + the code's text + the host's text for the host code (when there is one).
const char* ComposeErrorLines(const ConversionContext* ctx, int32_t code, int32_t hostCode);
// The same with a message of the caller's in place of the code's text.
const char* ComposeMessageLines(const ConversionContext* ctx, const char* message, int32_t hostCode);

// The full report of a problem: "\nDocument: <file name without extension>\n" (only with a
// document), "\n<code text>", the host text, "\nFile: <file>" and "\nExtra: <extra>" (each only
// when given and not empty; names on one line). Null when the code and the host have no text.
const char* ComposeErrorReport(const ConversionContext* ctx, const FileRecord* document, int32_t code,
                               int32_t hostCode, const char* file, const char* extra);
template <typename Context>
const char* ComposeErrorReport(const Context* ctx, int32_t code, int32_t hostCode, const char* file,
                               const char* extra) {
  return ComposeErrorReport(ctx, ctx != nullptr ? &ctx->fileRecord : nullptr, code, hostCode, file, extra);
}

}  // namespace vorn
