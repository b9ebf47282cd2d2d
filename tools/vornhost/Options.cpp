#include "Options.h"

#include <string_view>

namespace vornhost {

std::string UsageText() {
  return "usage: vornhost FILE.indd... -o OUTDIR [--host 8|9] [--module-dir DIR]\n"
         "  Converts InDesign documents with the Vorn plug-in and saves what it built in OUTDIR.\n"
         "  --host 8|9        host version to play (loads Vorn8v6 or Vorn9v6; default 9)\n"
         "  --module-dir DIR  folder of the plug-in modules\n";
}

bool ParseOptions(int argc, char** argv, Options* o, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) {
        *error = std::string(a) + " needs a value";
        return false;
      }
      *out = argv[++i];
      return true;
    };
    if (a == "-h" || a == "--help") {
      o->help = true;
    } else if (a == "-o" || a == "--out") {
      if (!value(&o->outDir)) return false;
    } else if (a == "--module-dir") {
      if (!value(&o->moduleDir)) return false;
    } else if (a == "--host") {
      std::string v;
      if (!value(&v)) return false;
      if (v != "8" && v != "9") {
        *error = "--host takes 8 or 9, not " + v;
        return false;
      }
      o->hostVersion = v == "8" ? 8 : 9;
    } else if (a.size() > 1 && a[0] == '-') {
      *error = "unknown option " + std::string(a);
      return false;
    } else {
      o->files.emplace_back(a);
    }
  }
  if (o->help) return true;
  if (o->files.empty()) {
    *error = "no documents given";
    return false;
  }
  if (o->outDir.empty()) {
    *error = "no output folder given (-o OUTDIR)";
    return false;
  }
  return true;
}

}  // namespace vornhost
