/*
 * Parses the command line of the conversion host into an Options value and supplies its usage
 * text. Word-valued options map each accepted word to a fixed item number through small tables.
 * The on/off options look up their flag in a table to get the item their bool is stored under.
 * ParseOptions reads the arguments left to right and stops at the first error, with a message in
 * *error. After the loop it requires at least one file and an output folder, unless help was asked
 * for.
 */
#include "Options.h"

#include <string_view>

namespace vornhost {

namespace {

// A word paired with the item number it selects; PickChoice searches these in order.
struct Choice {
  const char* word;
  int item;
};
constexpr Choice kTextChoices[] = {{"styles", 201}, {"plain", 202}, {"empty", 203}};
constexpr Choice kPictureChoices[] = {{"use", 210}, {"gray", 211}, {"empty", 212}};
struct CheckFlag {
  const char* flag;
  int item;
};
// Every flag here takes on or off, and its item number becomes the key in Options::checks.
constexpr CheckFlag kCheckFlags[] = {{"--fix-textboxes", 220},
                                     {"--auto-adjust-tables", 222},
                                     {"--fix-linked", 1017},
                                     {"--fix-runarounds", 1018}};

// Leaves *out untouched when no word matches, so a rejected value never overwrites an earlier
// choice.
template <size_t N>
bool PickChoice(const Choice (&choices)[N], const std::string& v, std::optional<int>* out) {
  for (const Choice& c : choices)
    if (v == c.word) {
      *out = c.item;
      return true;
    }
  return false;
}

}  // namespace

// The text is fixed and contains nothing from the parsed options.
std::string UsageText() {
  return "usage: vornhost FILE.indd... -o OUTDIR [options]\n"
         "  Converts InDesign documents with the Vorn plug-in in the stand-in host and saves every\n"
         "  converted document as JSON (and the plug-in's log) in OUTDIR.\n"
         "  --host 8|9                  host version to play (Vorn8v6 or Vorn9v6; default 9)\n"
         "  --language en|fr|de         the host's interface language (default en)\n"
         "  --text styles|plain|empty   Conversion Options: text attributes\n"
         "  --pictures use|gray|empty   Conversion Options: picture previews\n"
         "  --fix-textboxes on|off      Conversion Options: grow overflowed text boxes\n"
         "  --auto-adjust-tables on|off Conversion Options: auto adjust tables\n"
         "  --fix-linked on|off         Conversion Options: linked text boxes\n"
         "  --fix-runarounds on|off     Conversion Options: items with run around specified\n"
         "                              (options not given keep the saved preferences)\n"
         "  --answer CAPTION=BUTTON     answer questions of that caption with the button\n"
         "                              (yes, no, ok, cancel, ...); default: the default button\n"
         "  --font FAMILY[:STYLE]       a font face the stand-in system has (style Regular when none is\n"
         "                              given); may be repeated\n"
         "  --fonts-file FILE           font faces, one FAMILY[:STYLE] a line ('#' starts a comment)\n"
         "  --prefs-dir DIR             the host's preferences folder (default ~/.vorn/Preferences)\n"
         "  --color-libraries DIR       the folder of the colour-library tables (PnCo.txt, ...; see the\n"
         "                              README), kept in the plug-in's preferences (\"\" for none)\n"
         "  --module-dir DIR            folder of the plug-in modules (and the host's picture readers)\n"
         "  --verbose                   show the plug-in's debug output (its start-up lines and\n"
         "                              every log entry) on standard error\n"
         "  Standard output holds one line per file: converted (naming its warnings: linked pictures\n"
         "  missing, fonts missing, ...), partly converted, or not converted; the error report and\n"
         "  the plug-in's questions go to standard error. Exit status: 0 when every file converted\n"
         "  (warnings included), 3 when a file was partly converted or not converted, 1 when the\n"
         "  plug-in could not be started, 2 for a wrong command line.\n";
}

// Options and file names may be mixed in any order, and whatever is not an option is kept as a
// file.
bool ParseOptions(int argc, char** argv, Options* o, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument as the value by advancing i, so a value starting with a dash is
    // taken as is. It fails when the option is the last argument.
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) {
        *error = a + " needs a value";
        return false;
      }
      *out = argv[++i];
      return true;
    };
    std::string v;
    // Help only sets a flag; parsing goes on, so a later bad argument still fails.
    if (a == "-h" || a == "--help") {
      o->help = true;
    } else if (a == "--verbose") {
      o->verbose = true;
    } else if (a == "-o" || a == "--out") {
      if (!value(&o->outDir)) return false;
    } else if (a == "--module-dir") {
      if (!value(&o->moduleDir)) return false;
    } else if (a == "--prefs-dir") {
      if (!value(&o->prefsDir)) return false;
    } else if (a == "--color-libraries") {
      if (!value(&v)) return false;
      // Stored even when empty, which the usage text gives as the way to ask for no libraries.
      o->colorLibraries = v;
    } else if (a == "--host") {
      if (!value(&v)) return false;
      // The comma expression stores the message and returns false in one statement; the other
      // checks below use the same form.
      if (v != "8" && v != "9") return *error = "--host takes 8 or 9, not " + v, false;
      o->hostVersion = v == "8" ? 8 : 9;
    } else if (a == "--language") {
      if (!value(&v)) return false;
      // Only the three listed words are accepted, each mapped to its own fixed code.
      if (v == "en") o->language = 0;
      else if (v == "fr") o->language = 1;
      else if (v == "de") o->language = 3;
      else return *error = "--language takes en, fr or de, not " + v, false;
    } else if (a == "--text") {
      if (!value(&v)) return false;
      if (!PickChoice(kTextChoices, v, &o->text)) return *error = "--text takes styles, plain or empty", false;
    } else if (a == "--pictures") {
      if (!value(&v)) return false;
      if (!PickChoice(kPictureChoices, v, &o->pictures)) return *error = "--pictures takes use, gray or empty", false;
    } else if (a == "--font") {
      if (!value(&v)) return false;
      // Rejects an empty value or one starting with a colon, since neither has a family; a family
      // with no colon is accepted.
      if (v.empty() || v[0] == ':') return *error = "--font takes FAMILY[:STYLE], not " + v, false;
      o->fonts.push_back(v);
    } else if (a == "--fonts-file") {
      if (!value(&v)) return false;
      o->fontFiles.push_back(v);
    } else if (a == "--answer") {
      if (!value(&v)) return false;
      // The last '=' splits the value, so a caption may contain '=' but a button may not. An empty
      // caption is rejected, an empty button is allowed, and a repeated caption keeps the later
      // button.
      const size_t eq = v.rfind('=');
      if (eq == std::string::npos || eq == 0) return *error = "--answer takes CAPTION=BUTTON", false;
      o->answers[v.substr(0, eq)] = v.substr(eq + 1);
    } else if (a.size() > 1 && a[0] == '-') {
      bool known = false;
      for (const CheckFlag& c : kCheckFlags)
        if (a == c.flag) {
          if (!value(&v)) return false;
          if (v != "on" && v != "off") return *error = a + " takes on or off", false;
          // Repeating a flag replaces its earlier setting.
          o->checks[c.item] = v == "on";
          known = true;
        }
      if (!known) return *error = "unknown option " + a, false;
    } else {
      o->files.push_back(a);
    }
  }
  // Help skips the file and output-folder checks, so "--help" alone succeeds.
  if (o->help) return true;
  // The file check comes before the folder check, so with neither given only the missing documents
  // are reported.
  if (o->files.empty()) return *error = "no documents given", false;
  if (o->outDir.empty()) return *error = "no output folder given (-o OUTDIR)", false;
  return true;
}

}  // namespace vornhost
