// The log folder of one run of the command line. The plug-in logs into the folder that
// ALLUSERSPROFILE names (ALLUSERSPROFILE\Corvenal\Plugins\Logs); each run points it at a new
// temporary folder of its own, so that runs at the same time keep logs of their own and each
// output folder gets its own run's log. The marker files a user put into the shared log folder
// (kvutilmenu, kvnoerrbox, kvnoinitmsg) are copied in; a minidump request (kvDump) is moved in, so
// that one run takes it (copied and removed where the temporary folder is on another file system).
//
// The folder is named after the run's process ("vornhost-PID-XXXXXX") and locked while the run
// lives; a run stopped before it could remove its folder (Ctrl-C, a kill, the lack of memory)
// leaves it behind, and a later run removes it once that process is gone.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "hostsim/WholeFile.h"

namespace vornhost {

class RunLogFolder {
 public:
  RunLogFolder() = default;
  // Removes the run's folder.
  ~RunLogFolder();
  RunLogFolder(const RunLogFolder&) = delete;
  RunLogFolder& operator=(const RunLogFolder&) = delete;

  // Makes the folder and points ALLUSERSPROFILE at it for this process: called before any other
  // thread starts. False with a message when it could not be made. A minidump request that could
  // not be taken is told in `notices`.
  bool Make(std::string* error, std::vector<std::string>* notices);
  const std::filesystem::path& logs() const { return logs_; }
  // Copies what the plug-in left in the folder (its log, a minidump) into the output folder, each
  // file whole, replacing one of an earlier run. False with a message when one could not be.
  bool CopyInto(const std::filesystem::path& out, std::string* error) const;

 private:
  std::filesystem::path root_;  // the run's ALLUSERSPROFILE
  std::filesystem::path logs_;
  hostsim::OwnerLock lock_;     // on root_ while the run lives
};

}  // namespace vornhost
