// The diagnostics log: one text file per run of the host in the log folder, written entry by
// entry, every entry mirrored to the debugger output. The same folder holds the marker files that
// switch behaviours on and, on request, the minidump.
//
// Log from code with the macros at the end of this file:
//   VORN_LOG("DocVer=%d.%02d", major, minor);            // this source file and line
//   VORN_LOG_AT(".\\Win\\VornPC", 651, "%s%s", a, b);     // a fixed source name and line
// Formats are always literals of the caller; outside text goes in as a "%s" value.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/SystemInfo.h"

#define VORN_PRINTF_FORMAT(fmt, first) __attribute__((format(printf, fmt, first)))

namespace vorn {

// The module's name: "Vorn9v6" (host 9) or "Vorn8v6" (host 8). It names the log file, the
// minidump and the minidump box.
#if VORN_HOST_VERSION == 8
inline constexpr const char* kModuleName = "Vorn8v6";
#else
inline constexpr const char* kModuleName = "Vorn9v6";
#endif

// The product name and version of the banner's first line.
inline constexpr const char* kProductName = "Vorn";
inline constexpr const char* kProductVersion = "6.10.28";

// printf-style formatting into a text of at most kFormatLimit characters (longer output is cut).
inline constexpr size_t kFormatLimit = 1023;
std::string FormatString(const char* format, ...) VORN_PRINTF_FORMAT(1, 2);
std::string FormatStringV(const char* format, va_list args);

// Formats like FormatString and writes one entry (not truncating, not framed).
void LogPrintf(const char* sourceFile, int sourceLine, const char* format, ...) VORN_PRINTF_FORMAT(3, 4);
// The same with the truncate flag (start a new file) and the frame flag (dash lines around).
void LogPrintfEx(const char* sourceFile, int sourceLine, bool truncate, bool frame, const char* format, ...)
    VORN_PRINTF_FORMAT(5, 6);
// Writes one entry of the given text. sourceFile may be null or empty (none), sourceLine 0 (none).
void logEx1(const char* sourceFile, int sourceLine, bool truncate, bool frame, std::string_view text);

// Writes the start-up banner as a framed entry without source; with truncate it starts a new file.
void LogStartupBanner(bool truncate);
// The banner's text (its five lines), built at the first banner of the run and kept.
const std::string& BannerText();

// ALLUSERSPROFILE followed by "\Corvenal\Plugins\Logs\" ("\Application Data\Corvenal\Plugins\Logs\"
// on Windows 2000 and XP). The folder is never created here.
std::string GetLogsFolder();
// The log folder followed by "Vorn9v6.log" ("Vorn8v6.log").
std::string GetLogFilePath();

// True for system versions 5.0 and 5.1.
bool IsLegacyWindows();
// The system text of the banner: "WinVer Unknown", or DescribeWindowsVersion of the system's answers.
std::string GetWindowsVersionText();
// The description of a Windows version from its version record, native system information, product
// type (GetProductInfo) and SM_SERVERR2 metric, e.g.
// "Microsoft Windows 7 Ultimate Edition Service Pack 1 (build 7601), 64-bit".
std::string DescribeWindowsVersion(const OSVERSIONINFOEXA& version, const SYSTEM_INFO& system,
                                   DWORD productType, int serverR2);

// Drops one leading '.' from the marker name, then answers whether the log folder's file of that
// name can be opened for reading.
bool MarkerFileExists(const char* marker);

// The minidump's file name: "MiniDump-Vorn9v6.mdmp" ("MiniDump-Vorn8v6.mdmp").
std::string MiniDumpFileName();
// Looks for the kvDump marker once per run (again when forced); when it is there, deletes it,
// writes the minidump into the log folder and shows its path in a box.
void WriteMiniDumpIfRequested(bool force);

// Forgets the last entry's time, source and line, the banner texts and whether a minidump was
// looked for, as at the start of a run of the host.
void ResetLoggerState();

// The log's name for a source file given as __FILE__: its path inside the project in Windows
// form, without extension (".\Common\Vorn_OpenDocument" for .../Common/Vorn_OpenDocument.cpp).
std::string LogSourceName(const char* file);

}  // namespace vorn

#define VORN_LOG(...) ::vorn::LogPrintf(::vorn::LogSourceName(__FILE__).c_str(), __LINE__, __VA_ARGS__)
#define VORN_LOG_AT(sourceName, sourceLine, ...) ::vorn::LogPrintf(sourceName, sourceLine, __VA_ARGS__)
