// The minidump written on request: put a file named kvDump into the log folder, and at the next
// idle time the plug-in deletes it, writes a dump of the host process next to it and shows its
// path.
#include "Common/dbgLogger/dbgLogger.h"
#include "platform/Answerer.h"
#include "platform/CrashDump.h"
#include "platform/Files.h"

namespace vorn {
namespace {

bool gDumpRequestLookedFor = false;

constexpr const char* kDumpMarker = "kvDump";

// The dump's path when the marker is there (the marker is deleted), else nothing.
std::string TakeDumpRequest() {
  if (!MarkerFileExists(kDumpMarker)) return {};
  const std::string folder = GetLogsFolder();
  DeleteFileA((folder + kDumpMarker).c_str());
  return folder + MiniDumpFileName();
}

// Writes the dump; false when it could not be written (logged).
bool WriteDump(const std::string& path) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, 0);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    VORN_LOG("CreateFileA returned error=%d(%#x)", int(error), unsigned(error));
    return false;
  }
  const BOOL written = MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal,
                                         nullptr, nullptr, nullptr);
  const DWORD error = written ? 0 : GetLastError();
  CloseHandle(file);
  if (!written) VORN_LOG("MiniDumpWriteDump returned error=%d(%#x)", int(error), unsigned(error));
  return written != FALSE;
}

}  // namespace

void ForgetMiniDumpRequest() { gDumpRequestLookedFor = false; }

std::string MiniDumpFileName() { return std::string("MiniDump-") + kModuleName + ".mdmp"; }

void WriteMiniDumpIfRequested(bool force) {
  if (!force && gDumpRequestLookedFor) return;
  const std::string path = TakeDumpRequest();
  gDumpRequestLookedFor = true;
  if (path.empty() || !WriteDump(path)) return;
  const std::string caption = std::string(kModuleName) + "- MiniDump Created";
  MessageBoxA(0, path.c_str(), caption.c_str(), MB_OK | MB_TOPMOST);
}

}  // namespace vorn
