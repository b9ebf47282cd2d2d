// Command line of the command-line host.
#pragma once

#include <string>
#include <vector>

namespace vornhost {

struct Options {
  std::vector<std::string> files;  // documents to convert, in order
  std::string outDir;              // -o: where converted documents and the log go
  int hostVersion = 9;             // --host 8 loads Vorn8v6
  std::string moduleDir;           // --module-dir: where the plug-in modules are
  bool help = false;
};

// Parses argv; on a mistake answers false with a message.
bool ParseOptions(int argc, char** argv, Options* options, std::string* error);

std::string UsageText();

}  // namespace vornhost
