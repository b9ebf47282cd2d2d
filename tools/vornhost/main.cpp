// vornhost: plays the host for a user. Loads the plug-in module through its export, starts it
// as the host does, chooses its convert item with the given files, answers the Conversion
// Options dialog from the command line, lets idle time show the error report, saves every
// converted document as JSON and the run's own log into the output folder, and quits. No
// exception leaves it: what fails is told on the file's line or on standard error.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "Memory.h"
#include "Options.h"
#include "Report.h"
#include "RunLog.h"
#include "Saving.h"
#include "Session.h"
#include "hostsim/FontMetrics.h"
#include "hostsim/Host.h"
#include "hostsim/Pictures.h"
#include "hostsim/WholeFile.h"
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

// Sets the plug-in's colour-library folder as a user would: the file beside its preferences
// file that names the folder ("Vorn9 Color Libraries.txt").
bool SaveColorLibraryFolder(const vornhost::Options& o, const hostsim::Host& host, std::string* error) {
  const std::string name = o.hostVersion == 8 ? "Vorn8 Color Libraries.txt" : "Vorn9 Color Libraries.txt";
  std::error_code ec;
  fs::create_directories(host.preferencesFolder(), ec);
  const std::string folder = o.colorLibraries->empty() ? "" : fs::absolute(*o.colorLibraries).string();
  // Whole, as the host writes its preferences files.
  const bool written =
      hostsim::WriteWholeFile(fs::path(host.preferencesFolder()) / name, [&](std::ostream& out) {
        out << "# Vorn: the folder of the colour-library tables (one file per library tag, such "
               "as PnCo.txt)\n"
               "# on the next line; none when there is no such line. See the README.\n";
        if (!folder.empty()) out << folder << "\n";
      }).empty();
  if (!written) *error = "cannot write the colour-library folder into " + host.preferencesFolder();
  return written;
}

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& p : parts) text += (text.empty() ? "" : separator) + p;
  return text;
}

// A file given on the command line and where it went: into which batch, at which place.
struct GivenFile {
  bool found = false;    // false: there is no such file
  std::string full;      // the absolute path
  std::string notGiven;  // why it was not given to the plug-in (empty when it was)
  size_t batch = 0, place = 0;
};

// The plug-in gets a file's path in the Windows form, which the platform layer maps back onto this
// file system byte for byte; a '\' in a name (a byte of a double-byte character in a Shift-JIS or
// Big5 name, say) comes back as a folder separator, and the file dialog, which takes files of one
// folder, would refuse the whole batch. Such a file is not given to the plug-in.
std::string WhyNotReachable(const std::string& full) {
  if (platform::ToNativePath(platform::ToWindowsPath(full)) == full) return {};
  if (!vornhost::IsUtf8(full)) return "the file's name is not UTF-8";
  return "the file's path holds \"\\\", a folder separator in the plug-in's paths";
}

// The batches: the file dialog takes files of one folder at a time, so a batch holds files of one
// folder, in the order given. The plug-in's report names a document by its path without the
// file name's extension, so two files that it names alike (Doc.indd and Doc.indt) go into
// batches of their own: each report then names each file of its batch apart.
std::vector<std::vector<std::string>> PlanBatches(const std::vector<std::string>& files,
                                                  std::vector<GivenFile>* given) {
  std::vector<std::vector<std::string>> batches;
  std::vector<std::set<std::string>> names;  // each batch's files as the report names them
  for (const std::string& file : files) {
    GivenFile g;
    std::error_code ec;
    g.found = fs::is_regular_file(file, ec);
    if (!g.found) {
      given->push_back(g);
      continue;
    }
    g.full = fs::absolute(file).lexically_normal().string();
    g.notGiven = WhyNotReachable(g.full);
    if (!g.notGiven.empty()) {
      given->push_back(g);
      continue;
    }
    const std::string name = vornhost::ReportNameOfFile(g.full).full;
    if (batches.empty() || fs::path(batches.back().front()).parent_path() != fs::path(g.full).parent_path() ||
        names.back().count(name) != 0) {
      batches.emplace_back();
      names.emplace_back();
    }
    g.batch = batches.size() - 1;
    g.place = batches.back().size();
    batches.back().push_back(g.full);
    names.back().insert(name);
    given->push_back(g);
  }
  return batches;
}

// What the reports told about the files of each batch: each file's entries, by its place, and
// whether the batch's report could not be split.
struct ReportedBatch {
  std::vector<std::vector<vornhost::ReportEntry>> entries;
  bool unreadable = false;
};

std::vector<ReportedBatch> SplitReports(const std::vector<std::vector<std::string>>& batches,
                                        const vornhost::CommandLineAnswerer& answers) {
  std::vector<ReportedBatch> out(batches.size());
  for (size_t b = 0; b < batches.size(); ++b) out[b].entries.resize(batches[b].size());
  for (const auto& shown : answers.errorReports()) {
    if (shown.batch >= batches.size()) continue;
    std::vector<vornhost::ReportName> names;
    for (const std::string& file : batches[shown.batch]) names.push_back(vornhost::ReportNameOfFile(file));
    vornhost::SplitReport split;
    try {
      split = vornhost::SplitErrorReport(shown.text, names);
    } catch (const std::exception& e) {
      split = {{}, e.what()};
    }
    ReportedBatch& batch = out[shown.batch];
    if (split.problem.empty()) {
      for (size_t i = 0; i < names.size(); ++i) {
        const std::vector<vornhost::ReportEntry> mine = vornhost::EntriesOfFile(split.entries, names[i]);
        batch.entries[i].insert(batch.entries[i].end(), mine.begin(), mine.end());
      }
      continue;
    }
    std::fprintf(stderr,
                 "vornhost: the error report after the files of %s cannot be read (%s): they are counted as "
                 "partly converted\n",
                 fs::path(batches[shown.batch].front()).parent_path().c_str(), split.problem.c_str());
    batch.unreadable = true;
  }
  return out;
}

// One line per file on standard output: converted (with its warnings), partly converted or not
// converted (Report.h). Answers the number of files not converted whole.
int Summarise(const vornhost::Options& o, const std::vector<GivenFile>& given,
              const std::vector<std::vector<std::string>>& batches, const std::vector<vornhost::SavedDocument>& saved,
              const vornhost::CommandLineAnswerer& answers) {
  const std::vector<ReportedBatch> reported = SplitReports(batches, answers);
  std::vector<bool> taken(saved.size(), false);  // a file given twice made two documents
  int failures = 0;
  for (size_t f = 0; f < o.files.size(); ++f) {
    const std::string& file = o.files[f];
    const GivenFile& g = given[f];
    if (!g.found) {
      std::printf("%s: error: no such file\n", file.c_str());
      ++failures;
      continue;
    }
    if (!g.notGiven.empty()) {
      std::printf("%s: not converted (%s)\n", file.c_str(), g.notGiven.c_str());
      ++failures;
      continue;
    }
    size_t doc = 0;
    while (doc < saved.size() && (taken[doc] || saved[doc].source != g.full)) ++doc;
    if (doc < saved.size()) taken[doc] = true;
    const std::vector<vornhost::ReportEntry>& mine = reported[g.batch].entries[g.place];
    const bool errors = reported[g.batch].unreadable ||
                        std::any_of(mine.begin(), mine.end(), [](const auto& e) { return !e.warning; });
    const bool reportedAny = errors || !mine.empty();
    if (doc == saved.size()) {
      std::printf("%s: not converted%s\n", file.c_str(), reportedAny ? " (see the error report)" : "");
    } else if (!saved[doc].error.empty()) {
      std::printf("%s: not converted (the document could not be saved: %s)\n", file.c_str(),
                  saved[doc].error.c_str());
    } else if (errors) {
      std::printf("%s: partly converted -> %s (see the error report)\n", file.c_str(),
                  saved[doc].file.c_str());
    } else {
      std::string warnings;
      try {
        warnings = Joined(vornhost::WarningsOfFile(mine, saved[doc].missingFonts), ", ");
      } catch (const std::exception&) {
        warnings = "warnings (see the error report)";
      }
      std::printf("%s: converted%s%s -> %s\n", file.c_str(), warnings.empty() ? "" : ", ", warnings.c_str(),
                  saved[doc].file.c_str());
      continue;
    }
    ++failures;
  }
  return failures;
}

int Run(int argc, char** argv) {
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
  // What a run stopped half-way left in the folder (files not yet whole) goes once its process is.
  hostsim::RemoveLeftTemporaryFiles(options.outDir);
  vornhost::RunLogFolder runLog;  // before any thread starts: it sets ALLUSERSPROFILE
  std::vector<std::string> notices;
  if (!runLog.Make(&error, &notices)) {
    std::fprintf(stderr, "vornhost: %s\n", error.c_str());
    return 1;
  }
  for (const std::string& notice : notices) std::fprintf(stderr, "vornhost: %s\n", notice.c_str());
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
  hostsim::RemoveLeftTemporaryFiles(host.preferencesFolder());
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

  std::vector<GivenFile> given;
  const std::vector<std::vector<std::string>> batches = PlanBatches(options.files, &given);
  for (size_t b = 0; b < batches.size(); ++b) {
    answerer->SetFilesToOpen(batches[b], b);
    if (!host.ChooseMenuItem(ConvertItemText(host))) {
      std::fprintf(stderr, "vornhost: the plug-in offers no \"Convert InDesign Document\" item\n");
      return 1;
    }
    std::fputs("\n", stderr);
    host.Fire(hostapi::kCbMenuUpdate, nullptr);
    host.Idle();
  }

  const std::vector<vornhost::SavedDocument> saved = vornhost::SaveDocuments(host, options.outDir);
  host.Fire(hostapi::kCbQuit, nullptr);
  if (!runLog.CopyInto(options.outDir, &error)) std::fprintf(stderr, "vornhost: %s\n", error.c_str());
  platform::SetWindowWatcher(nullptr);
  const int failures = Summarise(options, given, batches, saved, *answerer);
  return failures == 0 ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vornhost: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "vornhost: an unknown failure\n");
  }
  return 1;
}
