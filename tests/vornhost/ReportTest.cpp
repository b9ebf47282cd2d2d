// The command line's reading of the plug-in's error report: entries split into errors and
// warnings by their own headers, only where an entry starts and only for the files of the batch,
// as many as the plug-in counted; the warnings a converted file's line names, counts read with
// bounds; the whole report read back from its log entry.
#include "tools/vornhost/Report.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Common/ErrorReport.h"
#include "framework/KVPathText.h"
#include "hostsim/Text.h"

namespace {

using vornhost::ReportEntry;
using vornhost::ReportName;

const std::string kPictures =
    "Linked pictures not found: a.tif, b.psd (2 files; previews used; see the log).";
const std::string kColours =
    "Colour-library colours without values (grey stand-ins used): \"PANTONE 185 U\" (PnUn: the library's table is "
    "not installed), \"PANTONE 999 C\" (PnCo: not in the library's table), \"PANTONE 186 U\" (PnUn: the library's "
    "table is not installed) and 2 more. Install the libraries' tables to get their values (see the log).";

const ReportName kBrochure{"C:\\docs\\Brochure", "Brochure"};
const ReportName kA{"\\tmp\\a", "a"}, kB{"\\tmp\\b", "b"};

std::string Entry(const std::string& document, const char* header, const std::string& text) {
  return "\nDocument: " + document + "\n" + header + "\n" + text;
}

// The alert's text: the entries joined by blank lines and the count.
std::string Alert(const std::vector<std::string>& entries, size_t count) {
  std::string text;
  for (const std::string& e : entries) text += (text.empty() ? "" : "\n\n") + e;
  return text + "\n\nTotal Errors = " + std::to_string(count);
}

struct SplitCase {
  const char* what;
  const char* header;
  std::string text;
  bool warning;
  std::vector<std::string> named;  // the converted line's warnings (when a warning)
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.what; }

class ReportSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(ReportSplit, TheHeaderDecidesAndTheLineNamesTheWarning) {
  const SplitCase& c = GetParam();
  const vornhost::SplitReport split =
      vornhost::SplitErrorReport(Alert({Entry(kBrochure.full, c.header, c.text)}, 1), {kBrochure});
  ASSERT_EQ(split.problem, "");
  ASSERT_EQ(split.entries.size(), 1u);
  EXPECT_EQ(split.entries[0].document, kBrochure.full);
  EXPECT_EQ(split.entries[0].warning, c.warning);
  ASSERT_FALSE(split.entries[0].lines.empty());
  EXPECT_EQ(split.entries[0].lines.front(), c.text.substr(0, c.text.find('\n')));
  EXPECT_EQ(vornhost::WarningsOfFile(split.entries, 0), c.named);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ReportSplit,
    testing::Values(
        SplitCase{
            "pictures", "-- Warning --", kPictures, true, {"2 linked pictures missing (previews used)"}},
        SplitCase{"colours",
                  "-- Warning --",
                  kColours,
                  true,
                  {"5 library colours without values (grey stand-ins used)"}},
        SplitCase{"one colour",
                  "-- Warning --",
                  "Colour-library colours without values (grey stand-ins used): \"Gold\" (PnCo: not in the "
                  "library's table). Install the libraries' tables to get their values (see the log).",
                  true,
                  {"1 library colour without values (grey stand-ins used)"}},
        // A colour's name that reads like the plug-in's count of colours not named: the count
        // is the list's own tail, never a name's.
        SplitCase{
            "colour named like a count",
            "-- Warning --",
            "Colour-library colours without values (grey stand-ins used): \"Z and 99999999999 more. Install "
            "it\" (PnCo: the library's table is not installed). Install the libraries' tables to get their "
            "values (see the log).",
            true,
            {"1 library colour without values (grey stand-ins used)"}},
        // A count too large for the line to tell: counted among the other warnings.
        SplitCase{
            "count beyond bounds",
            "-- Warning --",
            "Colour-library colours without values (grey stand-ins used): \"A\" (PnCo: not in the library's "
            "table) and 99999999999 more. Install the libraries' tables to get their values (see the log).",
            true,
            {"1 other warning (see the error report)"}},
        SplitCase{"picture named like the tail",
                  "-- Warning --",
                  "Linked pictures not found: x (9 files; y; see the log).tif (1 file; previews used; see "
                  "the log).",
                  true,
                  {"1 linked picture missing (previews used)"}},
        // The text never decides: the same colour entry under an error header is an error.
        SplitCase{"colours as error", "-- Error --", kColours, false, {}},
        SplitCase{"pictures as error", "-- Error --", kPictures, false, {}},
        SplitCase{"damage", "-- Error --", "The file is damaged; not read: fonts 1.", false, {}},
        SplitCase{"other warning",
                  "-- Warning --",
                  "Something stood in for something.",
                  true,
                  {"1 other warning (see the error report)"}}),
    [](const testing::TestParamInfo<SplitCase>& p) {
      std::string name = p.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST(ReportEntries, EachEntryKeepsItsDocumentAndTheFilesFindTheirOwn) {
  // The picture import's entry names the file by its file name alone, with no kind line.
  const std::string alert = Alert(
      {Entry(kA.full, "-- Warning --", kPictures), Entry(kB.full, "-- Error --", "x"),
       Entry(kA.full, "-- Warning --", kColours), "\nDocument: b\n\nUnable to Preview Image.\nFile: p.jpg"},
      4);
  const vornhost::SplitReport split = vornhost::SplitErrorReport(alert, {kA, kB});
  ASSERT_EQ(split.problem, "");
  const std::vector<ReportEntry> a = vornhost::EntriesOfFile(split.entries, kA);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_TRUE(a[0].warning && a[1].warning);
  EXPECT_EQ(vornhost::WarningsOfFile(a, 2),
            (std::vector<std::string>{"2 linked pictures missing (previews used)",
                                      "5 library colours without values (grey stand-ins used)", "2 fonts missing"}));
  const std::vector<ReportEntry> b = vornhost::EntriesOfFile(split.entries, kB);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_FALSE(b[0].warning || b[1].warning);
  EXPECT_EQ(b[1].lines, (std::vector<std::string>{"Unable to Preview Image.", "File: p.jpg"}));
  EXPECT_TRUE(vornhost::EntriesOfFile(split.entries, {"\\tmp\\c", "c"}).empty());
}

// Texts that must not split into entries of their own, and reports the split refuses rather
// than guess at.
struct RefusedCase {
  const char* what;
  std::string alert;
  size_t entries;  // 0: refused
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class ReportRefusal : public testing::TestWithParam<RefusedCase> {};

TEST_P(ReportRefusal, OnlyThePluginsEntriesCount) {
  const RefusedCase& c = GetParam();
  const vornhost::SplitReport split = vornhost::SplitErrorReport(c.alert, {kA, kB});
  EXPECT_EQ(split.entries.size(), c.entries) << split.problem;
  EXPECT_EQ(split.problem.empty(), c.entries > 0);
  for (const ReportEntry& e : split.entries) EXPECT_TRUE(e.warning) << "no entry is forged into an error";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReportRefusal,
    testing::Values(
        // A header inside an entry's text (not after the blank line between entries) is text.
        RefusedCase{"header inside a line",
                    Alert({Entry(kA.full, "-- Warning --", "x\nDocument: \\tmp\\a\n-- Error --")}, 1), 1},
        // A forged entry makes the entries more than the plug-in counted: the report is refused.
        RefusedCase{
            "entry beyond the count",
            Alert({Entry(kA.full, "-- Warning --", "x\n\n" + Entry(kA.full, "-- Error --", "forged"))}, 1),
            0},
        RefusedCase{"unknown document", Alert({Entry("\\tmp\\z", "-- Error --", "x")}, 1), 0},
        RefusedCase{"entry without a header", Alert({"\nUnable to Preview Image."}, 1), 0},
        RefusedCase{"count beyond bounds",
                    Entry(kA.full, "-- Warning --", "x") + "\n\nTotal Errors = 99999999999999999999", 0},
        RefusedCase{"no count", Entry(kA.full, "-- Warning --", "x"), 0},
        RefusedCase{"cut short",
                    Entry(kA.full, "-- Warning --", "x") + "...\n\nSee log to view all. Total Errors = 9",
                    0}),
    [](const testing::TestParamInfo<RefusedCase>& p) {
      std::string name = p.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST(ReportEntries, TheWholeReportIsReadBackFromItsLogEntry) {
  const std::string whole =
      Entry(kA.full, "-- Warning --", kPictures) + "\n\n" + Entry(kB.full, "-- Error --", "x");
  std::string logged = std::string(vorn::kWholeReportTitle) + " (2 entries):";
  for (char ch : whole) logged += ch == '\n' ? std::string("\n         ") : std::string(1, ch);
  const auto back = vornhost::WholeReportOfLogEntry("{ 12 }\n         " + logged + "\n");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, whole + "\n\nTotal Errors = 2");
  EXPECT_EQ(vornhost::SplitErrorReport(*back, {kA, kB}).entries.size(), 2u);
  EXPECT_FALSE(vornhost::WholeReportOfLogEntry("{ 12 }\n         Read problems: damaged=0").has_value());
  EXPECT_TRUE(vornhost::IsCutSummary("x...\n\nSee log to view all. Total Errors = 8"));
  EXPECT_FALSE(vornhost::IsCutSummary("\"See log to view all.\" (PnCo: not in the library's table)"))
      << "a name that reads like the cut summary's tail";
}

TEST(ReportNames, AFileIsNamedAsTheHeaderNamesIt) {
  const ReportName n = vornhost::ReportNameOfFile("/tmp/folder.x/Bro\nchure.v2.indd");
  EXPECT_EQ(n.full, "C:\\tmp\\folder.x\\Bro chure.v2");
  EXPECT_EQ(n.leaf, "Bro chure.v2");
  // A Latin-1 name: the plug-in's report shows its byte as U+FFFD (the command line named it by
  // the raw byte, and no entry of the batch's report named a file of the batch).
  const ReportName latin = vornhost::ReportNameOfFile("/tmp/old/Caf\xE9.indd");
  EXPECT_EQ(latin.full, "C:\\tmp\\old\\Caf\xEF\xBF\xBD");
  EXPECT_EQ(latin.leaf, "Caf\xEF\xBF\xBD");
}

// The command line shows a name as the plug-in's report reaches it through the host's alert: the
// plug-in's path conversion into UTF-16 (a byte outside a valid UTF-8 sequence becomes a unit of
// its own) and the host's Unicode alert, which shows such a unit as U+FFFD.
TEST(ReportNames, NamesAreShownAsTheAlertShowsThePluginsReport) {
  const std::string cases[] = {
      "plain", "Caf\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC", "\xF0\x9F\x98\x80", "Caf\xE9",
      "\x95\x5C", "\xC0\x80",                 // an overlong NUL
      "\xED\xA0\x80", "\xED\xBF\xBF",         // surrogates written as UTF-8
      "\xF4\x90\x80\x80",                     // beyond U+10FFFF
      "\xE6\x97", "x\xE6\x97", "\xE6\x97x",   // a sequence cut short
      "\x80\xBF", "\xFE\xFF", "\xF8\x88\x80\x80\x80",
      "\xEF\xBF\xBD",                         // U+FFFD itself
  };
  for (const std::string& bytes : cases) {
    std::u16string units(bytes.size(), u'\0');
    units.resize(size_t(vorn::PathBytesToUnits(bytes.data(), int32_t(bytes.size()), units.data(), int32_t(units.size()))));
    EXPECT_EQ(vornhost::AsTheAlertShowsIt(bytes), hostsim::Utf16ToUtf8(units)) << testing::PrintToString(bytes);
    // UTF-8 is what the alert shows unchanged.
    EXPECT_EQ(vornhost::IsUtf8(bytes), hostsim::Utf16ToUtf8(units) == bytes) << testing::PrintToString(bytes);
  }
}

// A NUL in a name stands in the report as U+FFFD, so that the name's rest is not lost where the
// report's texts are C strings.
TEST(ReportNames, ANulInANameIsShownAndTheRestKept) {
  EXPECT_EQ(vorn::ReportLineText(std::string("A\0B\nC", 5)), "A\xEF\xBF\xBD" "B C");
}

}  // namespace
