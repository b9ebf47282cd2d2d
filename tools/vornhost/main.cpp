// vornhost: plays the host for a user. Loads the plug-in module through its export, starts it
// as the host does, chooses its convert item with the given files, answers the Conversion
// Options dialog from the command line, lets idle time show the error report, saves every
// converted document as JSON and the plug-in's log into the output folder, and quits.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "Memory.h"
#include "Options.h"
#include "Report.h"
#include "Session.h"
#include "hostsim/FontMetrics.h"
#include "hostsim/Host.h"
#include "hostsim/Pictures.h"
#include "platform/Paths.h"
#include "platform/System.h"

namespace fs = std::filesystem;

namespace {

// The plug-in's convert item, whatever the interface language: the item that names InDesign.
std::u16string ConvertItemText(hostsim::Host& host) {
  for (const hostsim::Menu& m : host.app().menus())
    for (const hostsim::MenuItem& i : m.items)
      if (i.text.find(u"InDesign") != std::u16string::npos) return i.text;
  return {};
}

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

// The plug-in's log folder: ALLUSERSPROFILE\Corvenal\Plugins\Logs, made here as an installer would.
fs::path LogsFolder() {
  char buffer[1024] = {};
  GetEnvironmentVariableA("ALLUSERSPROFILE", buffer, sizeof buffer);
  fs::path dir = fs::path(platform::ToNativePath(buffer)) / "Corvenal" / "Plugins" / "Logs";
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

std::string Stem(const std::string& path) { return fs::path(path).stem().string(); }

// Sets the plug-in's colour-library folder as a user would: the file beside its preferences
// file that names the folder ("Vorn9 Color Libraries.txt").
bool SaveColorLibraryFolder(const vornhost::Options& o, const hostsim::Host& host, std::string* error) {
  const std::string name = o.hostVersion == 8 ? "Vorn8 Color Libraries.txt" : "Vorn9 Color Libraries.txt";
  std::error_code ec;
  fs::create_directories(host.preferencesFolder(), ec);
  const std::string folder = o.colorLibraries->empty() ? "" : fs::absolute(*o.colorLibraries).string();
  std::ofstream out(fs::path(host.preferencesFolder()) / name, std::ios::trunc);
  out << "# Vorn: the folder of the colour-library tables (one file per library tag, such as PnCo.txt)\n"
         "# on the next line; none when there is no such line. See the README.\n";
  if (!folder.empty()) out << folder << "\n";
  if (!out) *error = "cannot write the colour-library folder into " + host.preferencesFolder();
  return bool(out);
}

// A saved document: its file and the fonts it lacks.
struct SavedDocument {
  fs::path file;
  int missingFonts = 0;
};

// Saves each document the batch made as NAME.json; answers the saved files by document name.
std::map<std::string, SavedDocument> SaveDocuments(hostsim::Host& host, const fs::path& out) {
  std::map<std::string, SavedDocument> saved;
  for (const auto& doc : host.documents().documents()) {
    const nlohmann::json j = host.documents().DocumentJson(*doc);
    const std::string name = j["name"].get<std::string>();
    fs::path file = out / (name + ".json");
    for (int n = 2; fs::exists(file); ++n) file = out / (name + "-" + std::to_string(n) + ".json");
    std::ofstream(file) << j.dump(2) << '\n';
    saved.emplace(name, SavedDocument{file, vornhost::MissingFonts(j)});
  }
  return saved;
}

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& p : parts) text += (text.empty() ? "" : separator) + p;
  return text;
}

// One line per file on standard output: converted (with its warnings), partly converted or not
// converted (Report.h). Answers the number of files not converted whole.
int Summarise(const vornhost::Options& o, const std::map<std::string, SavedDocument>& saved,
              const vornhost::CommandLineAnswerer& answers) {
  std::vector<vornhost::ReportEntry> entries;
  for (const std::string& report : answers.errorReports()) {
    auto parsed = vornhost::ParseErrorReport(report);
    entries.insert(entries.end(), parsed.begin(), parsed.end());
  }
  int failures = 0;
  for (const std::string& file : o.files) {
    std::error_code ec;
    const auto it = saved.find(Stem(file) + ".qxp");
    const std::vector<vornhost::ReportEntry> mine = vornhost::EntriesOfFile(entries, file);
    const bool errors = std::any_of(mine.begin(), mine.end(), [](const auto& e) { return !e.warning; });
    if (!fs::is_regular_file(file, ec)) {
      std::printf("%s: error: no such file\n", file.c_str());
    } else if (it != saved.end() && !errors) {
      const std::string warnings = Joined(vornhost::WarningsOfFile(mine, it->second.missingFonts), ", ");
      std::printf("%s: converted%s%s -> %s\n", file.c_str(), warnings.empty() ? "" : ", ", warnings.c_str(),
                  it->second.file.c_str());
      continue;
    } else if (it != saved.end()) {
      std::printf("%s: partly converted -> %s (see the error report)\n", file.c_str(),
                  it->second.file.c_str());
    } else {
      std::printf("%s: not converted%s\n", file.c_str(), mine.empty() ? "" : " (see the error report)");
    }
    ++failures;
  }
  return failures;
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
  vornhost::UseLargeHeapSteps();
  std::error_code ec;
  fs::create_directories(options.outDir, ec);
  if (ec) {
    std::fprintf(stderr, "vornhost: cannot create %s: %s\n", options.outDir.c_str(), ec.message().c_str());
    return 1;
  }
  const fs::path logs = LogsFolder();
  auto answerer = std::make_shared<vornhost::CommandLineAnswerer>(options);
  // The debug output (the plug-in's own lines and a copy of every log entry) is shown only when
  // asked for; the whole error report the plug-in logs when it cuts its alert is kept.
  const bool verbose = options.verbose;
  platform::SetDebugOutputSink([answerer, verbose](const std::string& text) {
    answerer->NoteLogEntry(text);
    if (verbose) std::fputs(text.c_str(), stderr);
  });
  for (const std::string& file : options.fontFiles) {
    if (!hostsim::InstallFontsFile(file, &error)) {
      std::fprintf(stderr, "vornhost: %s\n", error.c_str());
      return 2;
    }
  }
  for (const std::string& font : options.fonts) hostsim::InstallFontSpec(font);

  platform::SetAnswerer(answerer);
  hostsim::Host host(options.hostVersion);
  host.KeepJournalEntries(false);  // the saved documents show the journal's counts only
  if (!options.prefsDir.empty()) host.SetPreferencesFolder(options.prefsDir);
  if (options.colorLibraries && !SaveColorLibraryFolder(options, host, &error)) {
    std::fprintf(stderr, "vornhost: %s\n", error.c_str());
    return 1;
  }
  const std::string module = ModulePath(options, argv[0]);
  hostsim::SetPictureReaderFolder(fs::path(module).parent_path().string(), true);  // beside the plug-in
  if (!host.LoadModule(module, &error)) {
    std::fprintf(stderr, "vornhost: %s\n", error.c_str());
    return 1;
  }
  hostsim::FontLibrary::StartLoadingShared();  // while the plug-in starts and reads the first document
  host.Activate();
  if (host.Initialise() != 0) {
    std::string text;
    for (char16_t u : host.startupErrorText()) text += u < 0x80 ? char(u) : '?';
    std::fprintf(stderr, "vornhost: the plug-in did not start. %s\n", text.c_str());
    return 1;
  }
  hostapi::LanguageRecord language{options.language};
  host.Fire(hostapi::kCbLanguage, &language);
  hostapi::MenuSetupRecord menus{host.app().hostMenu()};
  host.Fire(hostapi::kCbAddMenuItems, &menus);
  host.Fire(hostapi::kCbMenuUpdate, nullptr);
  host.app().dialogDriver = [&options](const hostsim::PluginDialogView& v) {
    return vornhost::DriveOptionsDialog(options, v);
  };
  vornhost::WatchProgressOnTerminal();

  // The file dialog takes files of one folder at a time: one batch per folder, in order.
  std::vector<std::vector<std::string>> batches;
  for (const std::string& file : options.files) {
    if (!fs::is_regular_file(file, ec)) continue;
    const std::string full = fs::absolute(file).lexically_normal().string();
    if (batches.empty() || fs::path(batches.back().front()).parent_path() != fs::path(full).parent_path())
      batches.emplace_back();
    batches.back().push_back(full);
  }
  for (const auto& batch : batches) {
    answerer->SetFilesToOpen(batch);
    if (!host.ChooseMenuItem(ConvertItemText(host))) {
      std::fprintf(stderr, "vornhost: the plug-in offers no \"Convert InDesign Document\" item\n");
      return 1;
    }
    std::fputs("\n", stderr);
    host.Fire(hostapi::kCbMenuUpdate, nullptr);
    host.Idle();
  }

  const auto saved = SaveDocuments(host, options.outDir);
  host.Fire(hostapi::kCbQuit, nullptr);
  const std::string logName = options.hostVersion == 8 ? "Vorn8v6.log" : "Vorn9v6.log";
  fs::copy_file(logs / logName, fs::path(options.outDir) / logName, fs::copy_options::overwrite_existing, ec);
  platform::SetWindowWatcher(nullptr);
  const int failures = Summarise(options, saved, *answerer);
  return failures == 0 ? 0 : 3;
}
