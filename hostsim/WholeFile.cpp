#include "hostsim/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

namespace hostsim {

namespace {

// Temporary names differ by process and by call; an existing one is never opened.
constexpr int kNameTries = 100;
std::atomic<unsigned> gNextName{0};

}  // namespace

FileReplacement::FileReplacement(std::filesystem::path target) : target_(std::move(target)) {
  const std::string stem = "." + target_.filename().string() + ".part-" + std::to_string(getpid()) + "-";
  for (int i = 0; i < kNameTries; ++i) {
    const std::filesystem::path candidate = target_.parent_path() / (stem + std::to_string(gNextName++));
    // Created new, with the mode a new file gets (what the process's mask leaves of rw-rw-rw-).
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      temporary_ = candidate;
      return;
    }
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
  std::filesystem::rename(temporary_, target_, ec);
  if (ec) {
    std::filesystem::remove(temporary_, ec);
    temporary_.clear();
    return false;
  }
  temporary_.clear();
  return true;
}

std::string WriteWholeFile(const std::filesystem::path& file,
                           const std::function<void(std::ostream&)>& write) {
  FileReplacement replacement(file);
  if (!replacement.ok()) return "cannot write into " + file.parent_path().string();
  std::ofstream out(replacement.temporary(), std::ios::binary | std::ios::trunc);
  write(out);
  out.close();
  if (!out) return "cannot write " + replacement.temporary().string();
  return replacement.Commit() ? std::string() : "cannot replace " + file.string();
}

}  // namespace hostsim
