// Command line of the command-line host.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vornhost {

struct Options {
  std::vector<std::string> files;  // documents to convert, in order
  std::string outDir;              // -o: where converted documents and the log go
  int hostVersion = 9;             // --host 8 loads Vorn8v6
  std::string moduleDir;           // --module-dir: where the plug-in modules are
  std::string prefsDir;            // --prefs-dir: the host's preferences folder
  // --color-libraries: the folder of the colour-library tables, saved in the plug-in's
  // preferences as a user would set it ("" clears it); unset: as the preferences say.
  std::optional<std::string> colorLibraries;
  int16_t language = 0;            // --language en|fr|de: the host's interface language code
  // Conversion Options dialog answers; unset: as the saved preferences say.
  std::optional<int> text;         // 201 styles, 202 plain, 203 empty
  std::optional<int> pictures;     // 210 use, 211 gray, 212 empty
  std::map<int, bool> checks;      // check box item -> wanted state
  // Faces the stand-in system has beside its own: "FAMILY[:STYLE]" from --font, and files of
  // such lines from --fonts-file.
  std::vector<std::string> fonts;
  std::vector<std::string> fontFiles;
  // Answers to questions by caption: "User Break Detected=no".
  std::map<std::string, std::string> answers;
  bool verbose = false;            // --verbose: the plug-in's debug output on standard error
  bool help = false;
};

// Parses argv; on a mistake answers false with a message.
bool ParseOptions(int argc, char** argv, Options* options, std::string* error);

std::string UsageText();

}  // namespace vornhost
