#include "RunLog.h"

#include <stdlib.h>
#include <unistd.h>

#include <string_view>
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

// The temporary folder: TMPDIR, else /tmp.
fs::path TemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp != '\0' ? fs::path(tmp) : fs::path("/tmp");
}

// Takes the minidump request from the shared log folder into the run's: a rename, which hands it
// to one run only; where the two folders lie on different file systems, a copy and the removal
// of the request (a run that finds it already removed leaves its copy: another run took it).
// Answers why it could not be taken; nothing when it was taken or there was none.
std::string TakeDumpRequest(const fs::path& shared, const fs::path& logs) {
  std::error_code ec;
  fs::rename(shared / kDumpMarker, logs / kDumpMarker, ec);
  if (!ec || ec == std::errc::no_such_file_or_directory) return {};
  if (ec != std::errc::cross_device_link) return ec.message();
  std::error_code copied, removed;
  fs::copy_file(shared / kDumpMarker, logs / kDumpMarker, copied);
  if (!copied && fs::remove(shared / kDumpMarker, removed)) return {};
  fs::remove(logs / kDumpMarker, ec);
  if (copied == std::errc::no_such_file_or_directory || (!copied && !removed)) return {};
  return (copied ? copied : removed).message();
}

// The name of a run's folder in the temporary folder, for the run of that process id and the
// six characters that make it new ("vornhost-PID-XXXXXX").
std::string RunFolderName(pid_t pid, const std::string& unique) {
  return "vornhost-" + std::to_string(pid) + "-" + unique;
}

// The process id in the name of a run's folder; 0 for another name.
pid_t ProcessOfRunFolder(const std::string& name) {
  constexpr std::string_view kStart = "vornhost-";
  constexpr size_t kUnique = 6;
  if (name.size() < kStart.size() + kUnique + 2 || name.compare(0, kStart.size(), kStart) != 0 ||
      name[name.size() - kUnique - 1] != '-')
    return 0;
  const std::string digits = name.substr(kStart.size(), name.size() - kStart.size() - kUnique - 1);
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  return pid_t(std::stol(digits));
}

// Removes from the temporary folder the folders of runs whose process is gone.
void RemoveLeftRunFolders(const fs::path& temporary) {
  std::error_code ec;
  for (fs::directory_iterator it(temporary, ec), end; !ec && it != end; it.increment(ec)) {
    const pid_t run = ProcessOfRunFolder(it->path().filename().string());
    std::error_code status;
    if (run == 0 || it->is_symlink(status) || !it->is_directory(status)) continue;
    if (hostsim::LeftByAGoneProcess(it->path(), run)) fs::remove_all(it->path(), status);
  }
}

}  // namespace

RunLogFolder::~RunLogFolder() {
  std::error_code ec;
  if (!root_.empty()) fs::remove_all(root_, ec);
}

bool RunLogFolder::Make(std::string* error, std::vector<std::string>* notices) {
  const fs::path shared = SharedLogs();
  const fs::path temporary = TemporaryFolder();
  RemoveLeftRunFolders(temporary);
  std::string pattern = (temporary / RunFolderName(getpid(), "XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    *error = "cannot make a log folder in " + temporary.string();
    return false;
  }
  root_ = name.data();
  lock_ = hostsim::OwnerLock(root_);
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
  const std::string dump = TakeDumpRequest(shared, logs_);
  if (!dump.empty())
    notices->push_back("the minidump request " + (shared / kDumpMarker).string() + " cannot be taken (" + dump +
                       "): no minidump is written");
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
