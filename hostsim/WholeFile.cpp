/*
 * Writes a file by filling a temporary file beside it and renaming that over the target, and later
 * clears away such temporary files that dead processes left behind. FileReplacement makes the
 * temporary file under a name that carries the writer's process id and a counter, and keeps it
 * open with an exclusive flock through OwnerLock. WriteWholeFile runs the caller's writer into
 * that file and then commits. RemoveLeftTemporaryFiles reads the process id back out of each name
 * with WriterOfTemporaryName, and removes a file only when that process is gone, the file is ours
 * and no one holds its lock.
 */
#include "hostsim/WholeFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace hostsim {

namespace {

// Temporary names differ by process and by call; an existing one is never opened. They are
// short, so that a file whose own name is as long as the file system allows still gets one.
constexpr int kNameTries = 100;
constexpr std::string_view kTemporaryName = ".vorn";
constexpr std::string_view kPartMark = ".part-";
// Atomic, so that concurrent calls in one process never draw the same counter value.
std::atomic<unsigned> gNextName{0};

// The decimal number that the whole text is; none when it is not one.
bool WholeNumber(std::string_view digits, unsigned long long* value) {
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, *value);
  // The whole text must be digits: "12a" stops at 'a' and "" parses nothing, so both fail.
  return !digits.empty() && error == std::errc() && stop == end;
}

}  // namespace

OwnerLock::OwnerLock(const std::filesystem::path& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  // LOCK_NB returns at once instead of waiting when another open file holds the lock.
  if (fd_ >= 0) ::flock(fd_, LOCK_EX | LOCK_NB);
}

OwnerLock OwnerLock::OfOpenFile(int fd) {
  OwnerLock lock;
  lock.fd_ = fd;
  if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
  return lock;
}

OwnerLock& OwnerLock::operator=(OwnerLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void OwnerLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor of the open file unlocks it
  fd_ = -1;
}

FileReplacement::FileReplacement(std::filesystem::path target) : target_(std::move(target)) {
  // For process 4321 the stem is ".vorn.part-4321-", and a name becomes, for example,
  // ".vorn.part-4321-7".
  const std::string stem = std::string(kTemporaryName) + std::string(kPartMark) + std::to_string(getpid()) + "-";
  for (int i = 0; i < kNameTries; ++i) {
    const std::filesystem::path candidate = target_.parent_path() / (stem + std::to_string(gNextName++));
    // Created new, with the mode a new file gets (what the process's mask leaves of rw-rw-rw-).
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      lock_ = OwnerLock::OfOpenFile(fd);
      temporary_ = candidate;
      return;
    }
    // Any error other than a taken name ends the search and leaves temporary_ empty, which Commit
    // reports as failure.
    if (errno != EEXIST) return;
  }
}

FileReplacement::~FileReplacement() {
  std::error_code ec;
  if (!temporary_.empty()) std::filesystem::remove(temporary_, ec);
}

bool FileReplacement::Commit() {
  if (temporary_.empty()) return false;
  std::error_code ec;
  // The temporary file sits in the target's folder, so the rename replaces the target in one step
  // and readers see either the old file or the new one.
  std::filesystem::rename(temporary_, target_, ec);
  if (ec) {
    std::filesystem::remove(temporary_, ec);
    temporary_.clear();
    lock_.Release();
    return false;
  }
  temporary_.clear();
  lock_.Release();
  return true;
}

std::string WriteWholeFile(const std::filesystem::path& file,
                           const std::function<void(std::ostream&)>& write) {
  FileReplacement replacement(file);
  if (!replacement.ok()) return "cannot write into " + file.parent_path().string();
  std::ofstream out(replacement.temporary(), std::ios::binary | std::ios::trunc);
  write(out);
  out.close();
  // close() flushes the stream, so write errors that show up only at that flush are caught here.
  if (!out) return "cannot write " + replacement.temporary().string();
  return replacement.Commit() ? std::string() : "cannot replace " + file.string();
}

pid_t WriterOfTemporaryName(const std::string& name) {
  if (name.size() < 2 || name[0] != '.') return 0;
  const size_t mark = name.rfind(kPartMark);
  if (mark == std::string::npos || mark < 1) return 0;
  const std::string_view numbers = std::string_view(name).substr(mark + kPartMark.size());
  const size_t dash = numbers.find('-');
  unsigned long long pid = 0, n = 0;
  if (dash == std::string_view::npos || !WholeNumber(numbers.substr(0, dash), &pid) ||
      !WholeNumber(numbers.substr(dash + 1), &n) || pid == 0 || pid > 0x7FFFFFFF)
    return 0;
  return pid_t(pid);
}

bool LeftByAGoneProcess(const std::filesystem::path& path, pid_t pid) {
  if (pid <= 0 || pid == getpid()) return false;
  // Signal 0 only probes the process: ESRCH means it no longer exists, while EPERM means it runs
  // under another user.
  if (::kill(pid, 0) == 0 || errno != ESRCH) return false;  // it runs (or is another user's)
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || st.st_uid != geteuid()) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  // The lock succeeds only when no open file still holds one, so a file still being written is
  // kept.
  const bool unlocked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return unlocked;
}

int RemoveLeftTemporaryFiles(const std::filesystem::path& folder) {
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& path = it->path();
    const pid_t writer = WriterOfTemporaryName(path.filename().string());
    std::error_code status;
    // Symlinks are skipped, so that removal never goes through a link.
    if (writer == 0 || !it->is_regular_file(status) || it->is_symlink(status)) continue;
    if (LeftByAGoneProcess(path, writer) && std::filesystem::remove(path, status)) ++removed;
  }
  return removed;
}

}  // namespace hostsim
