// Files written whole: the bytes go to a temporary file beside the file, which takes the file's
// place (a rename, which the file system makes at once) only when every byte is there. Whoever
// reads the file meanwhile, another run at the same time included, reads the old file or the new
// one, never a part of one; a writer that stops half-way leaves the old file as it was.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace hostsim {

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
};

// Writes a file whole: `write` puts its bytes into a temporary file beside it, which then takes
// its place. Answers why not when that failed (the file stays as it was): "cannot write into
// FOLDER", "cannot write TEMPORARY" or "cannot replace FILE". An exception from `write` leaves
// it, the file again as it was.
std::string WriteWholeFile(const std::filesystem::path& file,
                           const std::function<void(std::ostream&)>& write);

}  // namespace hostsim
