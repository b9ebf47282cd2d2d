/*
 * Checks the text the logger writes to its file and mirrors to the debugger output: a blank line
 * and a header with the time stamp and quoted source name when the second or the source file
 * changes, a "{ line }" marker before each entry, and indented continuation lines. It also covers
 * the startup banner, printf-style formatting with its 1023-character cut, dash-line framing, the
 * source-name macro, where the log folder lies and how marker files are found. Every case runs in
 * LogFolderTest, so the clock stands still at the kT0 stamp unless a case advances it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/logging/LogFixture.h"

namespace vorn::test {
namespace {

// kT0 is the header stamp of the fixture's stopped clock; kT1 is the same one second later.
constexpr const char* kT0 = "[Mon Sep 12 09:41:07 2011]";
constexpr const char* kT1 = "[Mon Sep 12 09:41:08 2011]";

// One logEx1 call, with the clock advanced by the given seconds just before it.
struct LogStep {
  const char* file;
  int line;
  const char* text;
  int advanceSecondsBefore = 0;
};

struct EntryCase {
  const char* name;
  std::vector<LogStep> steps;
  std::string expected;
};

// The quoted source name as it follows the stamp in a header, leading space included.
std::string Q(const char* s) { return std::string(" \"") + s + "\""; }

const std::vector<EntryCase>& EntryCases() {
  static const std::vector<EntryCase> cases = {
      {"HeaderOnFileChangeThenMarkerOnly",
       {{".\\Win\\VornPC", 10, "start"},
        {".\\Common\\Vorn_OpenDocument", 449, "DocVer=7.00"},
        {".\\Common\\Vorn_OpenDocument", 453, "a\nb"}},
       std::string("\n") + kT0 + Q(".\\Win\\VornPC") + "\n{ 10 }start\n" + "\n" + kT0 +
           Q(".\\Common\\Vorn_OpenDocument") + "\n{ 449 }DocVer=7.00\n" + "{ 453 }a\n       b\n"},
      {"LineZeroResetsTheLastLine",
       {{"F", 120, "one"}, {"F", 0, "two"}, {"F", 120, "three"}},
       std::string("\n") + kT0 + Q("F") + "\n{ 120 }one\n         two\n{ 120 }three\n"},
      {"SameLineAgainGetsBlanks",
       {{"F", 7, "one"}, {"F", 7, "two\nthree"}},
       std::string("\n") + kT0 + Q("F") + "\n{ 7 }one\n         two\n         three\n"},
      {"NoSourceAfterTimeChangeNamesTheLastFile",
       {{"F", 5, "x"}, {nullptr, 6, "y", 1}, {"", 8, "z"}},
       std::string("\n") + kT0 + Q("F") + "\n{ 5 }x\n\n" + kT1 + Q("F") + "\n{ 6 }y\n{ 8 }z\n"},
      {"FirstEntryWithoutSourceHasTimeOnly",
       {{nullptr, 0, "hello"}},
       std::string("\n") + kT0 + "\n         hello\n"},
      {"TimeChangeAloneWritesHeader",
       {{"F", 1, "a"}, {"F", 2, "b", 1}},
       std::string("\n") + kT0 + Q("F") + "\n{ 1 }a\n\n" + kT1 + Q("F") + "\n{ 2 }b\n"},
      {"TwoLeadingLineEndsBecomeEmptyLines",
       {{"F", 5, "x"}, {"F", 7, "\n\nDone"}},
       std::string("\n") + kT0 + Q("F") + "\n{ 5 }x\n\n\n{ 7 }Done\n"},
      {"ContinuationLinesUnderAnEightCharacterMarker",
       {{"F", 1234, "l1\nl2\nl3"}},
       std::string("\n") + kT0 + Q("F") + "\n{ 1234 }l1\n        l2\n        l3\n"},
  };
  // Built once as a static and returned by reference, so ValuesIn and the name generator read the
  // same rows.
  return cases;
}

class LogEntries : public LogFolderTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(LogEntries, AreWrittenWithHeadersMarkersAndIndentation) {
  for (const LogStep& step : GetParam().steps) {
    clock_->AdvanceSeconds(step.advanceSecondsBefore);
    logEx1(step.file, step.line, false, false, step.text);
  }
  EXPECT_EQ(LogText(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LogEntries, ::testing::ValuesIn(EntryCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// The debugger copy has the same form: "two" sits five spaces in, under "{ 3 }", and the second
// entry's two leading line ends come before its marker.
TEST_F(LogFolderTest, EveryEntryIsMirroredToTheDebuggerOutput) {
  logEx1("F", 3, false, false, "one\ntwo");
  logEx1("F", 4, false, false, "\n\nthree");
  EXPECT_EQ(debugOutput_, std::string("\n") + kT0 + Q("F") + "\n{ 3 }one\n     two\n" + "\n\n{ 4 }three\n");
}

TEST_F(LogFolderTest, BannerStartsANewFramedFile) {
  logEx1("F", 1, false, false, "left over from the last run");
  // Passing true starts the file afresh, so the earlier entry disappears; the banner is framed by
  // 73-dash lines and its lines are indented nine spaces.
  LogStartupBanner(true);
  const std::string text = LogText();
  const std::string dashes(73, '-');
  const std::string indent(9, ' ');
  // Same second and no source of its own: no header, the banner follows the dash line directly.
  const std::string expectedStart =
      "\n" + dashes + "\n" + indent + "Vorn v6.10.28\n" + indent +
      "Platform    : Microsoft Windows 7 Ultimate Edition Service Pack 1 (build " + "7601), 64-bit\n" +
      indent + "PlugIn Built:";
  // Only the start and the end are compared because the build line in between holds the compile
  // time.
  EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
  const std::string expectedEnd =
      "\n" + indent + "Host App: QuarkXPress v9.16\n" + indent + "LOGGING = 1\n" + dashes + "\n";
  ASSERT_GE(text.size(), expectedEnd.size());
  EXPECT_EQ(text.substr(text.size() - expectedEnd.size()), expectedEnd);
  EXPECT_EQ(text.find("left over"), std::string::npos);
}

TEST_F(LogFolderTest, BannerBuildLineHoldsTheCompilersDateAndTime) {
  const std::string& banner = BannerText();
  const size_t at = banner.find("PlugIn Built:");
  ASSERT_NE(at, std::string::npos);
  // 13 is the length of "PlugIn Built:"; the slice runs to the end of that line.
  const std::string built = banner.substr(at + 13, banner.find('\n', at) - at - 13);
  ASSERT_EQ(built.size(), 20u);  // "Sep 11 2011 20:35:27"
  // In __DATE__ " " __TIME__ form, index 11 is the blank between date and time and 14 and 17 are
  // the colons of hh:mm:ss.
  EXPECT_EQ(built[11], ' ');
  EXPECT_EQ(built[14], ':');
  EXPECT_EQ(built[17], ':');
}

TEST_F(LogFolderTest, BannerTextIsKeptForTheRun) {
  const std::string first = BannerText();
  // The banner is computed once per run; a new host version shows only after ResetLoggerState.
  SetHostVersion(0x0820);
  EXPECT_EQ(BannerText(), first);
  ResetLoggerState();
  EXPECT_NE(BannerText().find("Host App: QuarkXPress v8.20"), std::string::npos);
}

TEST_F(LogFolderTest, WithoutTheFolderNothingIsWrittenAndTheStateStays) {
  std::filesystem::remove_all(logs_);
  ::testing::internal::CaptureStdout();
  // With the folder gone the open fails; the message goes to the debug sink with the file path and
  // the entry is lost.
  logEx1("F", 9, false, false, "lost");
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The failure is told on the debug output, not on the user's terminal; the entry is lost.
  EXPECT_EQ(out, "");
  EXPECT_EQ(debugOutput_, "(dbgLogger::logEx1)Open Error! File=" + GetLogFilePath() + "\n");
  std::filesystem::create_directories(logs_);
  logEx1("F", 9, false, false, "kept");
  // A full header with kT0 shows the lost entry left nothing in the last-file and last-time state.
  EXPECT_EQ(LogText(), std::string("\n") + kT0 + Q("F") + "\n{ 9 }kept\n");
}

// Formatted text longer than 1023 characters is cut to 1023 before it is logged.
TEST_F(LogFolderTest, LogPrintfFormatsAndCutsAt1023Characters) {
  LogPrintf("F", 2, "DocVer=%d.%02d", 7, 0);
  LogPrintf("F", 3, "%s", std::string(2000, 'x').c_str());
  const std::string text = LogText();
  EXPECT_NE(text.find("{ 2 }DocVer=7.00\n"), std::string::npos);
  EXPECT_NE(text.find("{ 3 }" + std::string(1023, 'x') + "\n"), std::string::npos);
  EXPECT_EQ(text.find(std::string(1024, 'x')), std::string::npos);
}

TEST(FormatString, CutsLongOutputAndKeepsShortOutputWhole) {
  // " " into "%s  [%d]" gives three spaces then "[-43]"; 1023 characters are kept whole, a 1024th
  // such as "!" is dropped, and "%%" yields one percent sign.
  EXPECT_EQ(FormatString("%s  [%d]", " ", -43), "   [-43]");
  EXPECT_EQ(FormatString("%s", std::string(1023, 'a').c_str()).size(), 1023u);
  EXPECT_EQ(FormatString("%s!", std::string(1023, 'a').c_str()), std::string(1023, 'a'));
  EXPECT_EQ(FormatString("%%"), "%");
}

TEST_F(LogFolderTest, FramedEntriesGetDashLinesAroundThem) {
  // Fourth argument true frames the entry: a dash line, a blank line and the header before it, and
  // a dash line after.
  LogPrintfEx("F", 5, false, true, "boxed");
  const std::string dashes(73, '-');
  EXPECT_EQ(LogText(), "\n" + dashes + "\n\n" + kT0 + Q("F") + "\n{ 5 }boxed\n" + dashes + "\n");
}

TEST_F(LogFolderTest, LogMacroNamesTheSourceFileInsideTheProject) {
  // __LINE__ + 1 is the macro's own line, the one VORN_LOG records.
  const int line = __LINE__ + 1;
  VORN_LOG("value=%d", 5);
  VORN_LOG_AT(".\\Win\\VornPC", 651, "%s", "fixed");
  const std::string text = LogText();
  // VORN_LOG names this file in Windows form without extension; VORN_LOG_AT uses the name and line
  // it is given.
  EXPECT_NE(text.find("\".\\tests\\logging\\LoggerTest\"\n{ " + std::to_string(line) + " }value=5\n"),
            std::string::npos);
  EXPECT_NE(text.find("\".\\Win\\VornPC\"\n{ 651 }fixed\n"), std::string::npos);
}

TEST(LogSourceName, IsTheProjectPathInWindowsFormWithoutExtension) {
  // ".\\" is added when missing, slashes become backslashes and the extension is dropped, while a
  // dot inside a folder name or leading a file name is kept.
  EXPECT_EQ(LogSourceName("Common/Vorn_OpenDocument.cpp"), ".\\Common\\Vorn_OpenDocument");
  EXPECT_EQ(LogSourceName("Win/VornPC"), ".\\Win\\VornPC");
  EXPECT_EQ(LogSourceName(".\\Win\\VornPC"), ".\\Win\\VornPC");
  EXPECT_EQ(LogSourceName("a.dir/.hidden"), ".\\a.dir\\.hidden");
}

TEST_F(LogFolderTest, LogFileLiesInTheFolderOfAllUsersProfile) {
  const std::string profile = temp_.path().string();
  EXPECT_EQ(GetLogsFolder(), profile + "\\Corvenal\\Plugins\\Logs\\");
  EXPECT_EQ(GetLogFilePath(), profile + "\\Corvenal\\Plugins\\Logs\\Vorn9v6.log");
  logEx1(nullptr, 0, false, false, "here");
  EXPECT_TRUE(std::filesystem::exists(LogFile()));
}

TEST_F(LogFolderTest, LegacyWindowsUsesTheApplicationDataFolder) {
  struct Case {
    DWORD major, minor;
    bool legacy;
  };
  // 5.0 and 5.1 count as legacy and add "\\Application Data" to the path; 5.2 and 6.1 do not.
  for (const Case c : {Case{5, 0, true}, Case{5, 1, true}, Case{5, 2, false}, Case{6, 1, false}}) {
    platform::SystemIdentity id = platform::DefaultSystemIdentity();
    id.version.dwMajorVersion = c.major;
    id.version.dwMinorVersion = c.minor;
    platform::SetSystemIdentity(id);
    EXPECT_EQ(IsLegacyWindows(), c.legacy) << c.major << "." << c.minor;
    const std::string tail =
        c.legacy ? "\\Application Data\\Corvenal\\Plugins\\Logs\\" : "\\Corvenal\\Plugins\\Logs\\";
    EXPECT_EQ(GetLogsFolder(), temp_.path().string() + tail);
  }
}

TEST_F(LogFolderTest, EmptyProfileLeavesOnlyTheFixedPart) {
  ::setenv("ALLUSERSPROFILE", "", 1);
  // An empty variable leaves nothing before the fixed tail, and no error is raised.
  EXPECT_EQ(GetLogsFolder(), "\\Corvenal\\Plugins\\Logs\\");
}

TEST_F(LogFolderTest, MarkersAreLookedForWithoutTheirLeadingDot) {
  Touch("kvnoerrbox");
  Touch(".kvutilmenu");
  struct Case {
    const char* marker;
    bool found;
  };
  // Exactly one leading dot is removed before looking: ".kvnoerrbox" and "kvnoerrbox" both find
  // "kvnoerrbox", ".kvutilmenu" misses the dotted file, and "..kvutilmenu" finds it.
  for (const Case c : {Case{".kvnoerrbox", true}, Case{"kvnoerrbox", true}, Case{".kvutilmenu", false},
                       Case{"..kvutilmenu", true}, Case{".kvnoinitmsg", false}, Case{"kvDump", false}}) {
    EXPECT_EQ(MarkerFileExists(c.marker), c.found) << c.marker;
  }
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

TEST_F(LogFolderTest, BannerOfAFreshRunCarriesTheTimeHeader) {
  // With no earlier entry in the run, the banner gets a stamp-only header after the dash line and
  // a blank line.
  LogStartupBanner(true);
  const std::string start = "\n" + std::string(73, '-') + "\n\n" + kT0 + "\n         Vorn v6.10.28\n";
  EXPECT_EQ(LogText().substr(0, start.size()), start);
}

}  // namespace
}  // namespace vorn::test
