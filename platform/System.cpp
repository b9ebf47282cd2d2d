/*
 * Supplies environment, temp-path and debug-output calls from the host process. Values come from
 * the native environment, paths are turned into Windows form, and debug text goes to whatever sink
 * was installed.
 */
#include "platform/System.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/Paths.h"

namespace {

std::function<void(const std::string&)>& DebugSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

DWORD CopyOut(const std::string& value, char* buffer, DWORD size) {
  // A missing or short buffer gets the size needed including the terminator, and success answers
  // the length without it; "abc" into 3 bytes answers 4, into 4 bytes answers 3.
  if (buffer == nullptr || value.size() + 1 > size) return DWORD(value.size() + 1);
  std::memcpy(buffer, value.c_str(), value.size() + 1);
  return DWORD(value.size());
}

}  // namespace

namespace platform {

void SetDebugOutputSink(std::function<void(const std::string&)> sink) { DebugSink() = std::move(sink); }

std::string DefaultAllUsersProfile() {
  const char* home = std::getenv("HOME");
  // A missing or empty HOME falls back to /tmp, giving "C:\tmp\.vorn\ProgramData".
  std::string base = home && *home ? home : "/tmp";
  return ToWindowsPath(base + "/.vorn/ProgramData");
}

}  // namespace platform

DWORD GetEnvironmentVariableA(const char* name, char* buffer, DWORD size) {
  if (name == nullptr) return 0;
  const char* v = std::getenv(name);
  std::string value;
  if (v != nullptr) {
    value = v;
  } else if (std::strcmp(name, "ALLUSERSPROFILE") == 0) {
    value = platform::DefaultAllUsersProfile();
  } else {
    return 0;
  }
  return CopyOut(value, buffer, size);
}

DWORD GetTempPathA(DWORD size, char* buffer) {
  const char* t = std::getenv("TMPDIR");
  std::string dir = platform::ToWindowsPath(t && *t ? t : "/tmp");
  // The result always ends in a backslash, e.g. "/tmp" yields "C:\tmp\".
  if (dir.empty() || dir.back() != '\\') dir.push_back('\\');
  return CopyOut(dir, buffer, size);
}

void OutputDebugStringA(const char* text) {
  if (text == nullptr) return;
  auto& sink = DebugSink();
  // With no sink installed the text is dropped.
  if (sink) sink(text);
}
