// Files written whole: the bytes go to a temporary file beside the file, which takes the file's
// place (a rename, which the file system makes at once) only when every byte is there. Whoever
// reads the file meanwhile, another run at the same time included, reads the old file or the new
// one, never a part of one; a writer that stops half-way leaves the old file as it was.
//
// The temporary file has a short name of its own (".vorn.part-PID-N": the writer's process id and
// a number), whatever the length of the file's name, and its writer holds a lock on it while it
// lives. A writer that was killed leaves it behind: a later writer into the same folder removes
// it once that process is gone (RemoveLeftTemporaryFiles).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace hostsim {

// Locks a file or folder for as long as it lives, so that LeftByAGoneProcess never takes it for
// the leftover of a gone process while its maker runs.
class OwnerLock {
 public:
  OwnerLock() = default;
  // Opens and locks the file or folder (nothing when it cannot be opened).
  explicit OwnerLock(const std::filesystem::path& path);
  // Locks the open file and keeps it open.
  static OwnerLock OfOpenFile(int fd);
  ~OwnerLock() { Release(); }
  OwnerLock(OwnerLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  OwnerLock& operator=(OwnerLock&& other) noexcept;
  OwnerLock(const OwnerLock&) = delete;
  OwnerLock& operator=(const OwnerLock&) = delete;
  // Unlocks and closes.
  void Release();

 private:
  int fd_ = -1;
};

class FileReplacement {
 public:
  // Makes a new, empty temporary file in the target's folder (the folder must exist); ok() is
  // false when it could not be made.
  explicit FileReplacement(std::filesystem::path target);
  // Removes the temporary file unless it took the target's place.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  bool ok() const { return !temporary_.empty(); }
  const std::filesystem::path& target() const { return target_; }
  // Where the bytes go until Commit.
  const std::filesystem::path& temporary() const { return temporary_; }
  // Puts the temporary file in the target's place (write and close it first); false when that
  // failed (the temporary file is removed, the target stays as it was).
  bool Commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  OwnerLock lock_;  // on the temporary file while it is ours
};

// Writes a file whole: `write` puts its bytes into a temporary file beside it, which then takes
// its place. Answers why not when that failed (the file stays as it was): "cannot write into
// FOLDER", "cannot write TEMPORARY" or "cannot replace FILE". An exception from `write` leaves
// it, the file again as it was.
std::string WriteWholeFile(const std::filesystem::path& file,
                           const std::function<void(std::ostream&)>& write);

// The writer's process id in the name of a temporary file of this kind (".NAME.part-PID-N", the
// short ".vorn.part-PID-N" and the longer names of earlier versions alike); 0 for another name.
pid_t WriterOfTemporaryName(const std::string& name);

// True when the file or folder was left by a process that is gone: the process of that id does
// not run (here), the path is the user's own, and no one holds a lock on it (a process that runs
// elsewhere, in another process namespace or on another machine sharing the folder, holds its
// lock).
bool LeftByAGoneProcess(const std::filesystem::path& path, pid_t pid);

// Removes the temporary files of this kind that writers whose process is gone left in the folder
// (a run stopped by Ctrl-C, a kill or the lack of memory); answers how many it removed.
int RemoveLeftTemporaryFiles(const std::filesystem::path& folder);

}  // namespace hostsim
