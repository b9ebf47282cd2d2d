// The command line run as a user runs it, on documents of the fixture writer: names from a
// document that read like the report's own texts, documents of one name in one run and the same
// run again, two runs at the same time, and a minidump request in the shared log folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "colors/SwatchFixture.h"
#include "hostsim/WholeFile.h"
#include "support/TestSupport.h"
#include "tools/vornhost/Report.h"

extern char** environ;

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kLibraryBase = 0x7B00;
constexpr int32_t kPantoneCoated = 12;

// A document of one page; with a name, it holds one colour-library colour of that name without
// values of its own, which the conversion reports as a warning (no library tables are installed).
std::vector<uint8_t> Document(const std::string& colourName = "") {
  SwatchDocument d;
  d.doc.AddFont("Arial");
  if (!colourName.empty()) {
    d.Add(100).Attr(7952, d.Named(colourName, 0, kLibraryBase + kPantoneCoated));
    d.List({100});
  }
  return d.Bytes();
}

// The same with a colour name of any UTF-16 units, stored as 16-bit characters.
std::vector<uint8_t> DocumentWithUnits(const std::u16string& colourName) {
  SwatchDocument d;
  d.doc.AddFont("Arial");
  d.Add(100).Attr(
      7952, FixtureData().Append(CountedString(colourName, true)).I32(0).I32(0).I32(0).I32(kLibraryBase + kPantoneCoated));
  d.List({100});
  return d.Bytes();
}

void Write(const fs::path& file, const std::vector<uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Finished {
  int status = -1;  // the exit status, or 128 + the signal
  std::string out, err;
};

// One run of the command line, started at once, its output kept in files of the work folder.
class CommandLine {
 public:
  CommandLine(const fs::path& work, const std::string& name, std::vector<std::string> args,
              const std::vector<std::string>& environment)
      : out_(work / (name + ".out")), err_(work / (name + ".err")) {
    args.insert(args.begin(), VORN_VORNHOST);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = environment;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);  // the first of a name counts
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }

  Finished Wait() {
    Finished f;
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_)
      f.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    f.out = Read(out_);
    f.err = Read(err_);
    return f;
  }

 private:
  fs::path out_, err_;
  pid_t pid_ = -1;
};

class CommandLineRuns : public ::testing::Test {
 protected:
  CommandLineRuns() {
    fs::create_directories(SharedLogs());
    fs::create_directories(dir.path() / "tmp");
  }
  fs::path SharedLogs() const { return dir.path() / "ProgramData" / "Corvenal" / "Plugins" / "Logs"; }
  // Two runs share the profile, the preferences folder and the temporary folder.
  CommandLine Start(const std::string& name, const std::vector<fs::path>& files, const fs::path& out) {
    std::vector<std::string> args;
    for (const fs::path& f : files) args.push_back(f.string());
    args.insert(args.end(), {"-o", out.string(), "--prefs-dir", (dir.path() / "prefs").string(),
                             "--module-dir", ModuleDir().string()});
    return CommandLine(dir.path(), name, args,
                       {"ALLUSERSPROFILE=" + (dir.path() / "ProgramData").string(),
                        "TMPDIR=" + (dir.path() / "tmp").string()});
  }
  Finished Convert(const std::vector<fs::path>& files, const fs::path& out) {
    return Start("run", files, out).Wait();
  }

  TempDir dir;
};

// Names that read like the report's own texts: a count of colours that no number of its size
// holds (the split threw and the process aborted, no file's line printed), and a forged entry
// that names the document under an error header (its only entry is a warning: it converted).
TEST_F(CommandLineRuns, NamesFromTheDocumentDoNotDecideTheLine) {
  const fs::path file = dir.path() / "docs" / "Colours.indd";
  const std::string header = vornhost::ReportNameOfFile(file.string()).full;
  for (const std::string& name : {std::string("Z and 99999999999 more. Install it"),
                                  "X\n\nDocument: " + header + "\n-- Error --\nThe file is damaged.",
                                  "X\r\n\r\nDocument: " + header + "\r\n-- Error --"}) {
    SCOPED_TRACE(name);
    Write(file, Document(name));
    const Finished run = Convert({file}, dir.path() / "out");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, file.string() +
                           ": converted, 1 library colour without values (grey stand-ins used) -> " +
                           (dir.path() / "out" / "Colours.qxp.json").string() + "\n")
        << run.err;
  }
}

// Documents of one name in one run are saved as NAME.qxp.json, NAME-2.qxp.json, each file's line
// naming its own; a file that made no document takes no name; the same run again replaces them.
TEST_F(CommandLineRuns, DocumentsOfOneNameAreSavedApartAndReplacedByTheNextRun) {
  const fs::path a = dir.path() / "a" / "Brochure.indd", junk = dir.path() / "c" / "Brochure.indd",
                 b = dir.path() / "b" / "Brochure.indd", out = dir.path() / "out";
  Write(a, Document());
  Write(junk, std::vector<uint8_t>(4096, 'x'));
  Write(b, Document("Gold"));
  const std::string expected = a.string() + ": converted -> " + (out / "Brochure.qxp.json").string() + "\n" +
                               junk.string() + ": not converted (see the error report)\n" + b.string() +
                               ": converted, 1 library colour without values (grey stand-ins used) -> " +
                               (out / "Brochure-2.qxp.json").string() + "\n";
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const Finished done = Convert({a, junk, b}, out);
    EXPECT_EQ(done.status, 3) << done.err;
    EXPECT_EQ(done.out, expected) << done.err;
    std::set<std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(out))
      files.insert(e.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"Brochure.qxp.json", "Brochure-2.qxp.json", "Vorn9v6.log"}));
    EXPECT_EQ(Read(out / "Brochure.qxp.json").find("Gold"), std::string::npos);
    EXPECT_NE(Read(out / "Brochure-2.qxp.json").find("\"Gold\""), std::string::npos);
  }
}

// A file whose name is long: the document is saved (the temporary file beside it took the name and
// more bytes than a name may have, and the document was "not saved: cannot write into OUTDIR"). A
// saved name that would pass the 255 bytes is cut between characters, before its extension, and
// a second document whose name is cut to the same is numbered; each line names the file written.
TEST_F(CommandLineRuns, LongNamesAreSavedCutWhereTheyPassTheLimit) {
  std::string cjk80, cjk81;  // 240 and 243 bytes
  for (int i = 0; i < 81; ++i) (i < 80 ? cjk80 : cjk81) += "\xE6\x97\xA5";
  cjk81 = cjk80 + cjk81;
  const std::string longest = "x" + cjk81 + "\xE6\x97\xA5\xE6\x97\xA5";  // 250 bytes: "NAME.indd" takes 255
  const fs::path out = dir.path() / "out", first = dir.path() / "docs" / (cjk80 + ".indd"),
                 second = dir.path() / "a" / (longest + ".indd"), third = dir.path() / "b" / (longest + ".indd");
  for (const fs::path& f : {first, second, third}) Write(f, Document());
  const Finished run = Convert({first, second, third}, out);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string cut = "x" + cjk81;  // 244 bytes: a 246-byte cut would end inside a character
  EXPECT_EQ(run.out, first.string() + ": converted -> " + (out / (cjk80 + ".qxp.json")).string() + "\n" +
                         second.string() + ": converted -> " + (out / (cut + ".qxp.json")).string() + "\n" +
                         third.string() + ": converted -> " + (out / (cut + "-2.qxp.json")).string() + "\n")
      << run.err;
  EXPECT_EQ(NamesIn(out), (std::set<std::string>{cjk80 + ".qxp.json", cut + ".qxp.json", cut + "-2.qxp.json",
                                               "Vorn9v6.log"}));
  EXPECT_NE(Read(out / (cut + "-2.qxp.json")).find("\"name\": \"" + longest + ".qxp\""), std::string::npos)
      << "the saved document keeps its whole name";
}

// Files of one folder whose names are not UTF-8 (a Latin-1 name; a Shift-JIS name whose second
// byte is the backslash's): the report names the first as the plug-in does (its byte shown as
// U+FFFD) and the batch's other files keep their own lines; the second, which the plug-in's paths
// cannot reach, is not given to it (it made the file dialog refuse the whole batch).
TEST_F(CommandLineRuns, FilesWhoseNamesAreNotUtf8LeaveTheOthersAlone) {
  const fs::path latin = dir.path() / "old" / "Caf\xE9.indd", shiftJis = dir.path() / "old" / "\x95\x5C.indd",
                 good = dir.path() / "old" / "Good.indd", out = dir.path() / "out";
  Write(latin, Document("Gold"));
  Write(shiftJis, Document());
  Write(good, Document());
  const Finished run = Convert({latin, shiftJis, good}, out);
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(run.out, latin.string() + ": converted, 1 library colour without values (grey stand-ins used) -> " +
                         (out / "Caf\xEF\xBF\xBD.qxp.json").string() + "\n" + shiftJis.string() +
                         ": not converted (the file's name is not UTF-8)\n" + good.string() + ": converted -> " +
                         (out / "Good.qxp.json").string() + "\n")
      << run.err;
  EXPECT_NE(run.err.find("Document: " + vornhost::ReportNameOfFile(latin.string()).full + "\n-- Warning --"),
            std::string::npos)
      << run.err;
}

// Doc.indd beside Doc.indt: the report names both by the path without the extension, yet each
// file's line tells its own entries (the damaged template's error was charged to the document).
TEST_F(CommandLineRuns, FilesOfOneStemAreToldApart) {
  const fs::path document = dir.path() / "docs" / "Doc.indd", junk = dir.path() / "docs" / "Doc.indt",
                 other = dir.path() / "docs" / "Other.indd", out = dir.path() / "out";
  Write(document, Document("Gold"));
  Write(junk, std::vector<uint8_t>(4096, 'x'));
  Write(other, Document());
  for (const std::vector<fs::path>& files : {std::vector<fs::path>{document, junk, other}, {junk, other, document}}) {
    const Finished run = Convert(files, out);
    EXPECT_EQ(run.status, 3) << run.err;
    std::string lines;
    for (const fs::path& f : files)
      lines += f.string() + (f == junk       ? ": not converted (see the error report)\n"
                             : f == document ? ": converted, 1 library colour without values (grey stand-ins used) "
                                               "-> " + (out / "Doc.qxp.json").string() + "\n"
                                             : ": converted -> " + (out / "Other.qxp.json").string() + "\n");
    EXPECT_EQ(run.out, lines) << run.err;
  }
}

// A NUL and lone surrogates in a colour's name: the report names the whole colour, the NUL and the
// lone units shown as U+FFFD (the report ended at the NUL, and its entry was counted as another
// warning), and the saved document keeps the NUL and holds U+FFFD for the lone units.
TEST_F(CommandLineRuns, NamesWithNulAreReportedWhole) {
  const fs::path file = dir.path() / "docs" / "Colours.indd";
  Write(file, DocumentWithUnits(std::u16string(u"A") + u'\0' + u"B" + char16_t(0xD800) + u"C" + char16_t(0xDCE9) + u"D"));
  const Finished run = Convert({file}, dir.path() / "out");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, file.string() + ": converted, 1 library colour without values (grey stand-ins used) -> " +
                         (dir.path() / "out" / "Colours.qxp.json").string() + "\n")
      << run.err;
  const std::string shown = "\"A\xEF\xBF\xBD" "B\xEF\xBF\xBD" "C\xEF\xBF\xBD" "D\" (PnCo: ";
  EXPECT_NE(run.err.find(shown), std::string::npos) << run.err;
  const nlohmann::json saved = nlohmann::json::parse(Read(dir.path() / "out" / "Colours.qxp.json"));
  std::set<std::string> colours;
  for (const nlohmann::json& c : saved["colors"]) colours.insert(c["name"].get<std::string>());
  EXPECT_EQ(colours.count(std::string("A\0B\xEF\xBF\xBD" "C\xEF\xBF\xBD" "D", 11)), 1u) << saved["colors"].dump();
}

// What a run that was killed left: its temporary files in the output folder and the preferences
// folder, and its log folder in the temporary folder; a later run removes them once that run's
// process is gone, and leaves those of a process that runs and those someone holds a lock on.
TEST_F(CommandLineRuns, WhatAKilledRunLeftIsRemovedByALaterRun) {
  const fs::path out = dir.path() / "out", prefs = dir.path() / "prefs", tmp = dir.path() / "tmp";
  for (const fs::path& f : {out, prefs}) fs::create_directories(f);
  const std::string gone = std::to_string(EndedProcessId()), running = std::to_string(getpid());
  const std::vector<std::string> left = {".Plain.qxp.json.part-" + gone + "-0", ".vorn.part-" + gone + "-1"},
                                 kept = {".vorn.part-" + running + "-2", ".vorn.part-" + gone + "-3", "notes.txt"};
  for (const std::string& n : left) std::ofstream(out / n) << "{";
  for (const std::string& n : kept) std::ofstream(out / n) << "{";
  const std::string leftPrefs = ".Vorn9.prefs.part-" + gone + "-0";
  std::ofstream(prefs / leftPrefs) << "x";
  const std::string goneFolder = "vornhost-" + gone + "-a1b2c3", runningFolder = "vornhost-" + running + "-d4e5f6";
  for (const std::string& f : {goneFolder, runningFolder})
    fs::create_directories(tmp / f / "Corvenal" / "Plugins" / "Logs");
  std::ofstream(tmp / goneFolder / "Corvenal" / "Plugins" / "Logs" / "Vorn9v6.log") << "half";
  const hostsim::OwnerLock elsewhere(out / kept[1]);  // a writer whose id means nothing here
  const fs::path file = dir.path() / "docs" / "Plain.indd";
  Write(file, Document());
  const Finished run = Convert({file}, out);
  EXPECT_EQ(run.status, 0) << run.err;
  std::set<std::string> expected(kept.begin(), kept.end());
  expected.insert({"Plain.qxp.json", "Vorn9v6.log"});
  EXPECT_EQ(NamesIn(out), expected);
  EXPECT_FALSE(fs::exists(prefs / leftPrefs));
  EXPECT_EQ(NamesIn(tmp), std::set<std::string>{runningFolder});
}

// Two runs at the same time sharing the profile and the preferences folder: each output folder
// gets its own run's log alone, the shared log folder is left alone, the preferences file is
// whole and no temporary file or folder stays behind.
TEST_F(CommandLineRuns, RunsAtTheSameTimeKeepTheirOwnLogs) {
  constexpr int kDocuments = 40;  // each run takes long enough to overlap the other's
  std::vector<fs::path> first, second;
  for (int i = 1; i <= kDocuments; ++i) {
    first.push_back(dir.path() / "first" / ("First" + std::to_string(i) + ".indd"));
    second.push_back(dir.path() / "second" / ("Second" + std::to_string(i) + ".indd"));
    Write(first.back(), Document("Gold"));
    Write(second.back(), Document("Gold"));
  }
  CommandLine one = Start("one", first, dir.path() / "out1");
  CommandLine two = Start("two", second, dir.path() / "out2");
  const Finished oneDone = one.Wait(), twoDone = two.Wait();
  EXPECT_EQ(oneDone.status, 0) << oneDone.err;
  EXPECT_EQ(twoDone.status, 0) << twoDone.err;
  const std::string log1 = Read(dir.path() / "out1" / "Vorn9v6.log"),
                    log2 = Read(dir.path() / "out2" / "Vorn9v6.log");
  std::vector<std::string> missing, foreign;  // own documents not in a log, the other run's in it
  for (int i = 1; i <= kDocuments; ++i) {
    const std::string f = "First" + std::to_string(i) + ".indd", s = "Second" + std::to_string(i) + ".indd";
    if (log1.find(f) == std::string::npos) missing.push_back(f);
    if (log2.find(s) == std::string::npos) missing.push_back(s);
    if (log1.find(s) != std::string::npos) foreign.push_back(s + " in the first run's log");
    if (log2.find(f) != std::string::npos) foreign.push_back(f + " in the second run's log");
  }
  EXPECT_EQ(missing, std::vector<std::string>{});
  EXPECT_EQ(foreign, std::vector<std::string>{});
  EXPECT_EQ(log1.find("Vorn v6.10.28"), log1.rfind("Vorn v6.10.28")) << "one run's start in its log";
  EXPECT_TRUE(fs::is_empty(SharedLogs()));
  EXPECT_TRUE(fs::is_empty(dir.path() / "tmp"));
  std::set<std::string> prefs;
  for (const fs::directory_entry& e : fs::directory_iterator(dir.path() / "prefs"))
    prefs.insert(e.path().filename().string());
  EXPECT_EQ(prefs, (std::set<std::string>{"Vorn9.prefs", "Vorn9 Color Libraries.txt"}));
  EXPECT_EQ(fs::file_size(dir.path() / "prefs" / "Vorn9.prefs"), 48u);
}

// A minidump request put into the shared log folder is taken by the run (the marker goes) and the
// dump reaches its output folder with the log; so too where the temporary folder lies on another
// file system than the shared log folder (a rename cannot move the request there: it was left
// where it was, and no dump was written).
TEST_F(CommandLineRuns, AMinidumpRequestIsTakenByTheRunAndItsDumpSaved) {
  struct stat here {}, shm {};
  const bool otherFileSystem = ::stat(dir.path().c_str(), &here) == 0 && ::stat("/dev/shm", &shm) == 0 &&
                               here.st_dev != shm.st_dev && ::access("/dev/shm", W_OK) == 0;
  for (const bool apart : {false, true}) {
    SCOPED_TRACE(apart ? "temporary folder on another file system" : "one file system");
    if (apart && !otherFileSystem) {
      std::fprintf(stderr, "/dev/shm is not another writable file system: the second case is left out\n");
      continue;
    }
    std::ofstream(SharedLogs() / "kvDump").put('\n');
    const fs::path file = dir.path() / "docs" / "Plain.indd", out = dir.path() / (apart ? "out2" : "out");
    Write(file, Document());
    std::string tmp = (dir.path() / "tmp").string();
    if (apart) {
      char pattern[] = "/dev/shm/vorn-test-XXXXXX";
      ASSERT_NE(mkdtemp(pattern), nullptr);
      tmp = pattern;
    }
    const Finished run = CommandLine(dir.path(), "dump",
                                     {file.string(), "-o", out.string(), "--prefs-dir", (dir.path() / "prefs").string(),
                                      "--module-dir", ModuleDir().string()},
                                     {"ALLUSERSPROFILE=" + (dir.path() / "ProgramData").string(), "TMPDIR=" + tmp})
                             .Wait();
    if (apart) fs::remove_all(tmp);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(fs::exists(SharedLogs() / "kvDump"));
    EXPECT_TRUE(fs::exists(out / "MiniDump-Vorn9v6.mdmp"));
    EXPECT_NE(run.err.find("Vorn9v6- MiniDump Created"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace vorn::test
