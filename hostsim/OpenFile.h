// A file the host has open for the plug-in.
#pragma once

#include <cstdio>
#include <string>

#include "hostsim/Host.h"

namespace hostsim {

struct Host::OpenFile {
  std::FILE* file = nullptr;
  std::string path;
  bool writable = false;
  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (file != nullptr) std::fclose(file);
  }
};

}  // namespace hostsim
