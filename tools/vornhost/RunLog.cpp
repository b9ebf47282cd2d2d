#include "RunLog.h"

#include <stdlib.h>

#include <system_error>
#include <vector>

#include "hostsim/WholeFile.h"
#include "platform/Paths.h"
#include "platform/System.h"

namespace fs = std::filesystem;

namespace vornhost {

namespace {

constexpr const char* kSwitchMarkers[] = {"kvutilmenu", "kvnoerrbox", "kvnoinitmsg"};
constexpr const char* kDumpMarker = "kvDump";

fs::path LogsUnder(const fs::path& profile) { return profile / "Corvenal" / "Plugins" / "Logs"; }

// The log folder that ALLUSERSPROFILE names now (the stand-in system's default when unset).
fs::path SharedLogs() {
  char buffer[1024] = {};
  const DWORD n = GetEnvironmentVariableA("ALLUSERSPROFILE", buffer, sizeof buffer);
  return LogsUnder(
      platform::ToNativePath(n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string()));
}

bool IsMarker(const fs::path& name) {
  for (const char* m : kSwitchMarkers)
    if (name == m) return true;
  return name == kDumpMarker;
}

}  // namespace

RunLogFolder::~RunLogFolder() {
  std::error_code ec;
  if (!root_.empty()) fs::remove_all(root_, ec);
}

bool RunLogFolder::Make(std::string* error) {
  const fs::path shared = SharedLogs();
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      (fs::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") / "vornhost-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    *error = "cannot make a log folder in " + fs::path(pattern).parent_path().string();
    return false;
  }
  root_ = name.data();
  logs_ = LogsUnder(root_);
  std::error_code ec;
  fs::create_directories(logs_, ec);
  if (ec) {
    *error = "cannot make " + logs_.string() + ": " + ec.message();
    return false;
  }
  ::setenv("ALLUSERSPROFILE", root_.c_str(), 1);
  for (const char* marker : kSwitchMarkers)
    if (fs::exists(shared / marker, ec)) fs::copy_file(shared / marker, logs_ / marker, ec);
  fs::rename(shared / kDumpMarker, logs_ / kDumpMarker, ec);  // fails when there is none
  return true;
}

bool RunLogFolder::CopyInto(const fs::path& out, std::string* error) const {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(logs_, ec)) {
    if (!entry.is_regular_file(ec) || IsMarker(entry.path().filename())) continue;
    hostsim::FileReplacement copy(out / entry.path().filename());
    std::error_code copied;
    if (copy.ok())
      fs::copy_file(entry.path(), copy.temporary(), fs::copy_options::overwrite_existing, copied);
    if (!copy.ok() || copied || !copy.Commit()) {
      *error = "cannot write " + (out / entry.path().filename()).string();
      return false;
    }
  }
  return true;
}

}  // namespace vornhost
