// vornhost: plays the host for a user. Loads the plug-in module through its export and
// converts the documents it is given.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Options.h"
#include "hostsim/Host.h"

namespace fs = std::filesystem;

namespace {

// The module of a host version: next to this program's modules folder unless --module-dir says.
std::string ModulePath(const vornhost::Options& o, const char* argv0) {
  const std::string name = o.hostVersion == 8 ? "Vorn8v6.so" : "Vorn9v6.so";
  fs::path dir = o.moduleDir;
  if (dir.empty()) {
    std::error_code ec;
    const fs::path self = fs::canonical(fs::path(argv0), ec);
    dir = ec ? fs::path("modules") : self.parent_path().parent_path().parent_path() / "modules";
  }
  return (dir / name).string();
}

}  // namespace

int main(int argc, char** argv) {
  vornhost::Options options;
  std::string error;
  if (!vornhost::ParseOptions(argc, argv, &options, &error)) {
    std::fprintf(stderr, "vornhost: %s\n%s", error.c_str(), vornhost::UsageText().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(vornhost::UsageText().c_str(), stdout);
    return 0;
  }

  hostsim::Host host(options.hostVersion);
  const std::string module = ModulePath(options, argv[0]);
  if (!host.LoadModule(module, &error)) {
    std::fprintf(stderr, "vornhost: %s\n", error.c_str());
    return 1;
  }
  std::printf("vornhost: host %d loaded %s and found its export XTActivateCallback\n", options.hostVersion,
              module.c_str());

  int failures = 0;
  for (const std::string& file : options.files) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
      std::printf("%s: error: no such file\n", file.c_str());
    } else {
      std::printf("%s: not converted: conversion is not available yet in this build\n", file.c_str());
    }
    ++failures;
  }
  return failures == 0 ? 0 : 3;
}
