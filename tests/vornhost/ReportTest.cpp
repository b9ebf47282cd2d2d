// The command line's reading of the plug-in's error report: entries split into errors and
// warnings by their own headers, the warnings a converted file's line names, the whole report
// read back from its log entry.
#include "tools/vornhost/Report.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Common/ErrorReport.h"

namespace {

using vornhost::ReportEntry;

const std::string kPictures =
    "Linked pictures not found: C:\\a.tif, C:\\b.psd (2 files; previews used; see the log).";
const std::string kColours =
    "Colour-library colours without values (grey stand-ins used): \"PANTONE 185 U\" (PnUn: the library's table is "
    "not installed), \"PANTONE 999 C\" (PnCo: not in the library's table), \"PANTONE 186 U\" (PnUn: the library's "
    "table is not installed) and 2 more. Install the libraries' tables to get their values (see the log).";

std::string Entry(const std::string& document, const char* header, const std::string& text) {
  return "\nDocument: " + document + "\n" + header + "\n" + text + "\n";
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
  const std::vector<ReportEntry> entries = vornhost::ParseErrorReport(Entry("C:\\docs\\Brochure", c.header, c.text));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].document, "C:\\docs\\Brochure");
  EXPECT_EQ(entries[0].warning, c.warning);
  ASSERT_FALSE(entries[0].lines.empty());
  EXPECT_EQ(entries[0].lines.front(), c.text.substr(0, c.text.find('\n')));
  EXPECT_EQ(vornhost::WarningsOfFile(entries, 0), c.named);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ReportSplit,
    testing::Values(
        SplitCase{"pictures", "-- Warning --", kPictures, true, {"2 linked pictures missing (previews used)"}},
        SplitCase{"colours", "-- Warning --", kColours, true,
                  {"5 library colours without values (grey stand-ins used)"}},
        SplitCase{"one colour", "-- Warning --",
                  "Colour-library colours without values (grey stand-ins used): \"Gold\" (PnCo: not in the "
                  "library's table). Install the libraries' tables to get their values (see the log).",
                  true, {"1 library colour without values (grey stand-ins used)"}},
        // The text never decides: the same colour entry under an error header is an error.
        SplitCase{"colours as error", "-- Error --", kColours, false, {}},
        SplitCase{"pictures as error", "-- Error --", kPictures, false, {}},
        SplitCase{"damage", "-- Error --", "The file is damaged; not read: fonts 1.", false, {}},
        SplitCase{"other warning", "-- Warning --", "Something stood in for something.", true,
                  {"1 other warning (see the error report)"}}),
    [](const testing::TestParamInfo<SplitCase>& p) {
      std::string name = p.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST(ReportEntries, EachEntryKeepsItsDocumentAndTheFilesFindTheirOwn) {
  const std::string report = "[Vorn Conversion Error]\n" + Entry("C:\\tmp\\a", "-- Warning --", kPictures) +
                             Entry("C:\\tmp\\b", "-- Error --", "The file is damaged.") +
                             Entry("a", "-- Warning --", kColours) + "\nTotal Errors = 3\n";
  const std::vector<ReportEntry> entries = vornhost::ParseErrorReport(report);
  ASSERT_EQ(entries.size(), 3u);
  const std::vector<ReportEntry> a = vornhost::EntriesOfFile(entries, "/tmp/a.indd");
  ASSERT_EQ(a.size(), 2u) << "by its full path and by its file name alone";
  EXPECT_TRUE(a[0].warning && a[1].warning);
  EXPECT_EQ(vornhost::WarningsOfFile(a, 2),
            (std::vector<std::string>{"2 linked pictures missing (previews used)",
                                      "5 library colours without values (grey stand-ins used)", "2 fonts missing"}));
  const std::vector<ReportEntry> b = vornhost::EntriesOfFile(entries, "/tmp/b.indd");
  ASSERT_EQ(b.size(), 1u);
  EXPECT_FALSE(b[0].warning);
  EXPECT_TRUE(vornhost::EntriesOfFile(entries, "/tmp/c.indd").empty());
}

TEST(ReportEntries, TheWholeReportIsReadBackFromItsLogEntry) {
  const std::string whole = Entry("C:\\tmp\\a", "-- Warning --", kPictures) + Entry("C:\\tmp\\b", "-- Error --", "x");
  std::string logged = std::string(vorn::kWholeReportTitle) + " (2 entries):";
  for (char ch : whole) logged += ch == '\n' ? std::string("\n         ") : std::string(1, ch);
  const auto back = vornhost::WholeReportOfLogEntry("{ 12 }\n         " + logged + "\n");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(vornhost::ParseErrorReport(*back).size(), 2u);
  EXPECT_EQ(*back, whole);
  EXPECT_FALSE(vornhost::WholeReportOfLogEntry("{ 12 }\n         Read problems: damaged=0").has_value());
  EXPECT_TRUE(vornhost::IsCutSummary("...\nSee log to view all.\n"));
}

}  // namespace
