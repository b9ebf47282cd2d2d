// A file the host has open for the plug-in.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "hostsim/Host.h"
#include "hostsim/WholeFile.h"

namespace hostsim {

struct Host::OpenFile {
  std::FILE* file = nullptr;
  std::string path;  // the file read and written (a preferences file's temporary copy)
  bool writable = false;
  // A preferences file is read and written as a copy that takes the file's place when it is
  // closed, if it was written or did not exist: runs at the same time never read a file that
  // another one is writing (WholeFile.h).
  std::unique_ptr<FileReplacement> replacement;
  bool written = false;
  bool created = false;

  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() { Finish(); }

  // Closes the file; false when it could not be closed or could not take its place.
  bool Finish() {
    bool ok = true;
    if (file != nullptr) ok = std::fclose(file) == 0;
    file = nullptr;
    if (replacement != nullptr && (written || created)) ok = replacement->Commit() && ok;
    replacement.reset();
    return ok;
  }
};

}  // namespace hostsim
