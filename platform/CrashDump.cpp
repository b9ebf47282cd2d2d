/*
 * Writes a small minidump of the current process: a 32-byte header, a directory of three streams,
 * then the system-info stream, its service-pack string, the misc-info stream and a text comment,
 * placed back to back. BuildDump works out every offset first from fixed sizes and the
 * service-pack length. It then writes the bytes in that same order through Writer, a little-endian
 * byte appender, so the directory's offsets match where the bytes land. MiniDumpWriteDump accepts
 * only the current process with no exception, user-stream or callback data, and hands the whole
 * buffer to a single WriteFile call.
 */
#include "platform/CrashDump.h"

#include <unistd.h>

#include <ctime>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Clock.h"
#include "platform/SystemInfo.h"

namespace {

constexpr uint32_t kSignature = 0x504D444Du;  // "MDMP"
constexpr uint32_t kVersion = 0xA793u;
constexpr uint32_t kSystemInfoStream = 7;
constexpr uint32_t kCommentStreamA = 10;
constexpr uint32_t kMiscInfoStream = 15;
constexpr uint32_t kHeaderSize = 32;
constexpr uint32_t kDirectoryEntrySize = 12;
// Each size must equal the bytes written for its block. System info is three U16, two U8, four
// U32, one offset, two U16 and 24 zero bytes: 56.
constexpr uint32_t kSystemInfoSize = 56;
constexpr uint32_t kMiscInfoSize = 24;
constexpr uint32_t kMiscInfoProcessId = 0x1;

// Appends integers little-endian by writing each value's low half before its high half.
class Writer {
 public:
  void U8(uint8_t v) { bytes_.push_back(v); }
  void U16(uint16_t v) {
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    U16(uint16_t(v));
    U16(uint16_t(v >> 16));
  }
  void U64(uint64_t v) {
    U32(uint32_t(v));
    U32(uint32_t(v >> 32));
  }
  void Zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
  void Text(const std::string& s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
  uint32_t size() const { return uint32_t(bytes_.size()); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// The local clock's broken-down time, read by timegm, gives the header's seconds value.
uint32_t TimeStamp() {
  std::tm t = platform::CurrentClock().LocalTime();
  return uint32_t(timegm(&t));
}

std::string Comment(MINIDUMP_TYPE type) {
  return "Minidump of process " + std::to_string(GetCurrentProcessId()) + ", written by thread " +
         std::to_string(GetCurrentThreadId()) + " on " + platform::LocalTimeText() + ", type " +
         std::to_string(uint32_t(type)) + ", by the stand-in system: no memory, threads or modules.";
}

std::vector<uint8_t> BuildDump(MINIDUMP_TYPE type) {
  SYSTEM_INFO native{};
  GetNativeSystemInfo(&native);
  OSVERSIONINFOEXA version{};
  version.dwOSVersionInfoSize = sizeof version;
  // When GetVersionExA fails, the version fields stay zero and the service-pack string stays
  // empty.
  const bool haveVersion = GetVersionExA(&version) != FALSE;
  const std::string comment = Comment(type);
  std::u16string servicePack;
  // Each byte is widened unchanged into one UTF-16 unit.
  for (const char* c = version.szCSDVersion; haveVersion && *c != '\0'; ++c)
    servicePack.push_back(char16_t(uint8_t(*c)));

  const uint32_t directory = kHeaderSize;
  // With the fixed sizes, the directory is at 32, system info at 68 and the service-pack string at
  // 124.
  const uint32_t systemInfo = directory + 3 * kDirectoryEntrySize;
  const uint32_t servicePackString = systemInfo + kSystemInfoSize;
  // A length word, two bytes per unit, and a two-byte terminator. An empty string takes 6 bytes,
  // so misc info would sit at 130 and the comment at 154.
  const uint32_t servicePackSize = 4 + uint32_t(servicePack.size()) * 2 + 2;
  const uint32_t miscInfo = servicePackString + servicePackSize;
  const uint32_t commentAt = miscInfo + kMiscInfoSize;

  Writer w;
  w.U32(kSignature);
  w.U32(kVersion);
  // The stream count must match the three directory entries written below.
  w.U32(3);
  w.U32(directory);
  w.U32(0);  // checksum
  w.U32(TimeStamp());
  w.U64(uint64_t(type));
  for (const auto& [stream, size, at] :
       {std::tuple{kSystemInfoStream, kSystemInfoSize, systemInfo},
        std::tuple{kMiscInfoStream, kMiscInfoSize, miscInfo},
        std::tuple{kCommentStreamA, uint32_t(comment.size() + 1), commentAt}}) {
    w.U32(stream);
    w.U32(size);
    w.U32(at);
  }
  w.U16(native.wProcessorArchitecture);
  w.U16(native.wProcessorLevel);
  w.U16(native.wProcessorRevision);
  // The processor count is truncated to its low 8 bits.
  w.U8(uint8_t(native.dwNumberOfProcessors));
  w.U8(version.wProductType);
  w.U32(version.dwMajorVersion);
  w.U32(version.dwMinorVersion);
  w.U32(version.dwBuildNumber);
  w.U32(version.dwPlatformId);
  // The offset of the service-pack string, which follows the 56-byte block directly.
  w.U32(servicePackString);
  w.U16(version.wSuiteMask);
  w.U16(0);
  w.Zeros(24);  // processor features
  // The length in bytes, not counting the terminator.
  w.U32(uint32_t(servicePack.size()) * 2);
  for (char16_t u : servicePack) w.U16(u);
  w.U16(0);
  w.U32(kMiscInfoSize);
  // This flag marks only the process-id field as valid; the twelve zero bytes after it are the
  // unmarked time fields.
  w.U32(kMiscInfoProcessId);
  w.U32(GetCurrentProcessId());
  w.Zeros(12);  // creation, user and kernel times are not recorded
  w.Text(comment);
  w.U8(0);
  return w.bytes();
}

}  // namespace

HANDLE GetCurrentProcess() { return kCurrentProcessPseudoHandle; }
DWORD GetCurrentProcessId() { return DWORD(::getpid()); }
// The Linux thread id from gettid, not the process id.
DWORD GetCurrentThreadId() { return DWORD(::gettid()); }

BOOL MiniDumpWriteDump(HANDLE process, DWORD processId, HANDLE file, MINIDUMP_TYPE dumpType,
                       const void* exceptionParam, const void* userStreamParam, const void* callbackParam) {
  // Only the current-process pseudo handle with its matching id is accepted, and every optional
  // pointer must be null.
  if (process != kCurrentProcessPseudoHandle || processId != GetCurrentProcessId() ||
      exceptionParam != nullptr || userStreamParam != nullptr || callbackParam != nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::vector<uint8_t> dump = BuildDump(dumpType);
  DWORD written = 0;
  // A failing WriteFile leaves its own last error in place.
  if (!WriteFile(file, dump.data(), DWORD(dump.size()), &written, nullptr)) return FALSE;
  if (written != dump.size()) {
    // A short write gets a distinct error, since WriteFile itself reported success.
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  }
  return TRUE;
}
