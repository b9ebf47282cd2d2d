/*
 * Writes the diagnostics log, opening the file, appending one entry and closing it again on every
 * call, so no handle survives between entries. A process-wide LoggerState keeps the last time
 * text, source file and line. A new entry gets a "[time] "source"" header only when the time or
 * source changed, and a "{ line }" marker only when the line changed. Each entry also goes to the
 * debugger output, without the frame lines. The file also finds the log folder and marker files,
 * builds the start-up banner once per run and turns __FILE__ paths into log source names.
 * ResetLoggerState returns all of this to its first-call state.
 */
#include "Common/dbgLogger/dbgLogger.h"

#include <cstdio>
#include <cstring>

#include "Win/HostInfo.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/System.h"

namespace vorn {

void ForgetMiniDumpRequest();  // MiniDump.cpp

namespace {

// What the last entry left behind; a new entry writes a header only when its time or its source
// differs.
struct LoggerState {
  std::string lastTime;
  std::string lastFile;
  int lastLine = 0;
};

LoggerState& State() {
  static LoggerState state;
  return state;
}

// Markers are cut to 25 characters. The nine-blank marker keeps the text in the same column when
// no line is shown.
constexpr size_t kMarkerLimit = 25;
constexpr const char* kNoMarker = "         ";  // nine blanks
const std::string kDashLine(73, '-');

std::string Marker(int line, int lastLine) {
  if (line == 0 || line == lastLine) return kNoMarker;
  std::string marker = "{ " + std::to_string(line) + " }";
  if (marker.size() > kMarkerLimit) marker.resize(kMarkerLimit);
  return marker;
}

// The text with every line end followed by the indentation.
std::string Indent(std::string_view text, size_t width) {
  std::string out;
  // The reserve allows for four line ends; more simply make the string grow.
  out.reserve(text.size() + width * 4);
  for (char c : text) {
    out.push_back(c);
    if (c == '\n') out.append(width, ' ');
  }
  return out;
}

}  // namespace

std::string FormatStringV(const char* format, va_list args) {
  // A null format gives empty text without touching the arguments.
  if (format == nullptr) return {};
  char buffer[kFormatLimit + 1];
  // vsnprintf answers the length the full output would need, so the minimum keeps only what fit in
  // the buffer. Example: a 1500-character result gives n = 1500 and a 1023-character text. A
  // negative n (encoding failure) gives empty text.
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (n < 0) return {};
  return std::string(buffer, std::min(size_t(n), kFormatLimit));
}

std::string FormatString(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatStringV(format, args);
  va_end(args);
  return text;
}

void LogPrintf(const char* sourceFile, int sourceLine, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatStringV(format, args);
  va_end(args);
  logEx1(sourceFile, sourceLine, false, false, text);
}

void LogPrintfEx(const char* sourceFile, int sourceLine, bool truncate, bool frame, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatStringV(format, args);
  va_end(args);
  logEx1(sourceFile, sourceLine, truncate, frame, text);
}

void logEx1(const char* sourceFile, int sourceLine, bool truncate, bool frame, std::string_view text) {
  const std::string path = GetLogFilePath();
  // With truncate, CREATE_ALWAYS empties the file. Otherwise OPEN_ALWAYS creates or opens it, and
  // the seek to the end before writing appends.
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  truncate ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, 0);
  // On an open failure the entry is dropped and LoggerState is left unchanged, so the next entry
  // compares with the last one actually written.
  if (file == INVALID_HANDLE_VALUE) {
    // Told on the debug output, as every line of the plug-in's own: never on the user's terminal.
    OutputDebugStringA(FormatString("(dbgLogger::logEx1)Open Error! File=%s\n", path.c_str()).c_str());
    return;
  }
  LoggerState& s = State();
  const std::string time = platform::LocalTimeText();

  bool fileChanged = false;
  // A null or empty sourceFile keeps the previous source, so a header written by such an entry
  // still names the last source seen.
  if (sourceFile != nullptr && *sourceFile != '\0' && s.lastFile != sourceFile) {
    s.lastFile = sourceFile;
    fileChanged = true;
  }
  std::string entry;
  if (fileChanged || time != s.lastTime) {
    s.lastTime = time;
    entry = "\n[" + time + "]";
    if (!s.lastFile.empty()) entry += " \"" + s.lastFile + "\"";
    entry += "\n";
  }
  const std::string marker = Marker(sourceLine, s.lastLine);
  s.lastLine = sourceLine;

  // A leading pair of line ends is moved in front of the header and marker, so the blank lines
  // separate entries instead of sitting between the marker and the text.
  const bool blankLinesFirst = text.substr(0, 2) == "\n\n";
  if (blankLinesFirst) text.remove_prefix(2);
  entry += marker + Indent(text, marker.size());

  if (blankLinesFirst) OutputDebugStringA("\n\n");
  OutputDebugStringA((entry + "\n").c_str());

  std::string out;
  // In the file the dash lines enclose the blank lines as well as the entry.
  if (frame) out += "\n" + kDashLine + "\n";
  if (blankLinesFirst) out += "\n\n";
  out += entry + "\n";
  if (frame) out += kDashLine + "\n";
  SetFilePointer(file, 0, nullptr, FILE_END);
  DWORD written = 0;
  WriteFile(file, out.data(), DWORD(out.size()), &written, nullptr);
  CloseHandle(file);
}

std::string GetLogsFolder() {
  std::string folder;
  // A call with a null buffer answers the size needed including the terminator, so n > 1 means a
  // non-empty value. The second call answers the length without it. Example: a 14-character value
  // gives 15, then 14. A failed or grown second read leaves the prefix empty.
  DWORD n = GetEnvironmentVariableA("ALLUSERSPROFILE", nullptr, 0);
  if (n > 1) {
    folder.resize(n);
    n = GetEnvironmentVariableA("ALLUSERSPROFILE", folder.data(), DWORD(folder.size()));
    folder.resize(n < folder.size() ? n : 0);
  }
  folder +=
      IsLegacyWindows() ? "\\Application Data\\Corvenal\\Plugins\\Logs\\" : "\\Corvenal\\Plugins\\Logs\\";
  return folder;
}

std::string GetLogFilePath() { return GetLogsFolder() + kModuleName + ".log"; }

bool MarkerFileExists(const char* marker) {
  if (marker == nullptr) return false;
  // Only one dot is dropped: "..x" looks for ".x".
  if (*marker == '.') ++marker;
  // A file that exists but cannot be opened for reading counts as absent.
  const HANDLE file = CreateFileA((GetLogsFolder() + marker).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, 0);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

namespace {

struct BannerFields {
  bool built = false;
  std::string text;
};

BannerFields& Banner() {
  static BannerFields banner;
  return banner;
}

// The five lines of the banner, built once per run.
void BuildBannerFields() {
  BannerFields& b = Banner();
  // The built flag means the host and Windows queries run once, until ResetLoggerState clears it.
  // __DATE__ and __TIME__ are the build's own date and time.
  if (b.built) return;
  const char* hostName = "";
  int major = 0;
  int minor = 0;
  GetHostNameAndVersion(&hostName, &major, &minor);
  b.text = FormatString("%s v%s", kProductName, kProductVersion);
  b.text += "\nPlatform    : " + GetWindowsVersionText();
  b.text += FormatString("\nPlugIn Built:%s %s", __DATE__, __TIME__);
  // The minor version is printed as two hex digits: major 9 with minor 21 reads "v9.15".
  b.text += "\nHost App: " + FormatString("%s v%d.%02x", hostName, major, minor);
  b.text += FormatString("\nLOGGING = %s", "1");
  b.built = true;
}

}  // namespace

const std::string& BannerText() {
  BuildBannerFields();
  return Banner().text;
}

void LogStartupBanner(bool truncate) { logEx1(nullptr, 0, truncate, true, BannerText()); }

void ResetLoggerState() {
  State() = LoggerState{};
  Banner() = BannerFields{};
  ForgetMiniDumpRequest();
}

std::string LogSourceName(const char* file) {
  // This file is <root>/Common/dbgLogger/dbgLogger.cpp; sources inside <root> are named from it.
  static const std::string root = [] {
    std::string self = __FILE__;
    const size_t at = self.rfind("Common/dbgLogger/dbgLogger.cpp");
    return at == std::string::npos ? std::string() : self.substr(0, at);
  }();
  std::string name = file != nullptr ? file : "";
  if (!root.empty() && name.compare(0, root.size(), root) == 0) name.erase(0, root.size());
  const size_t separator = name.find_last_of("/\\");
  const size_t leaf = separator == std::string::npos ? 0 : separator + 1;
  const size_t dot = name.rfind('.');
  // The extension is cut only after the last separator, so dots in folder names stay. Example:
  // root "/src/vorn/" and "/src/vorn/Common/X.cpp" give "Common/X", then "Common\X", then
  // ".\Common\X".
  if (dot != std::string::npos && dot > leaf) name.resize(dot);
  for (char& c : name)
    if (c == '/') c = '\\';
  if (!name.empty() && name[0] != '\\' && name.compare(0, 2, ".\\") != 0) name = ".\\" + name;
  return name;
}

}  // namespace vorn
