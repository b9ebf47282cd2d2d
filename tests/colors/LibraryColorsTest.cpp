// Colour-library colours: the table file format, the names rewritten into the tables' form,
// the look-up, and the folder named in the plug-in's preferences. The tables are small ones of
// the tests' own.
#include <cstring>
#include <fstream>

#include "Common/ErrorReport.h"
#include "Win/ColorLibraryPrefs.h"
#include "colors/SwatchFixture.h"
#include "framework/ColorLibrary.h"

namespace vorn::test {
namespace {

// Each test's small library code is added to this base to form the code stored in the document,
// and LibraryNames checks that libraryCode returns as kLibraryBase + code.
constexpr int32_t kLibraryBase = 0x7B00;

using namespace std::string_view_literals;

// One parse case: the table text, the 1-based line that must be refused, and a fragment that the
// refusal's reason must contain.
struct ParseCase {
  std::string_view text;
  int32_t badLine;  // 0: the text is a table
  const char* reason;
};

class TableText : public ::testing::TestWithParam<ParseCase> {};

// On success only the result is checked; on failure the line, the reason fragment and an empty
// rows are checked, so a refused text leaves no partly filled rows behind.
TEST_P(TableText, IsATableOrNamesTheFirstBadLine) {
  const ParseCase& c = GetParam();
  ColorLibraryTable rows;
  int32_t line = 0;
  std::string reason;
  const bool ok = ParseColorLibraryText(c.text, &rows, &line, &reason);
  EXPECT_EQ(ok, c.badLine == 0) << c.text;
  if (c.badLine != 0) {
    EXPECT_EQ(line, c.badLine);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_TRUE(rows.empty());
  }
}

// The first case shows what is accepted: '#' comment lines, blank lines, CRLF endings, tabs as
// separators and blanks around the name. The others are refused: three values, 70000, -1, a hex
// value, an empty name after the blanks, and a CR inside a line. The last case uses the sv suffix
// so that its two NUL bytes stay in the view; a plain char pointer would end the text before them.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableText,
    ::testing::Values(ParseCase{"# PnCo\n\n0 5242 64224 0 Yellow 012\r\n\t65535 0 0 0\tProcess Cyan  \n", 0,
                                ""},
                      ParseCase{"0 0 0 0 A\n1 2 3\n", 2, "four values"},
                      ParseCase{"70000 0 0 0 Too much\n", 1, "four values"},
                      ParseCase{"0 0 0 0\n", 1, "four values"}, ParseCase{"0 0 0 0 \n", 1, "four values"},
                      ParseCase{"-1 0 0 0 Negative\n", 1, "four values"},
                      ParseCase{"0 0 0 0x10 Hex\n", 1, "four values"},
                      ParseCase{"0 0 0 0 Cut\rhere\n", 1, "control character"},
                      ParseCase{"0 0 0 0 A\n0 0 0 0 B\0\0"sv, 2, "control character"}));

// A name of exactly kLibraryNameMax characters passes and one more character is refused; only the
// reason's fixed text is checked.
TEST(TableText, LongNamesAreRefused) {
  ColorLibraryTable rows;
  int32_t line = 0;
  std::string reason;
  EXPECT_TRUE(ParseColorLibraryText("0 0 0 0 " + std::string(kLibraryNameMax, 'n'), &rows, &line, &reason));
  // rows still holds the row from the first call here; only the false result and the reason are
  // checked.
  EXPECT_FALSE(
      ParseColorLibraryText("0 0 0 0 " + std::string(kLibraryNameMax + 1, 'n'), &rows, &line, &reason));
  EXPECT_NE(reason.find("longer than 255"), std::string::npos);
}

// Inner blanks of a name stay and outer ones go, and a name may be all digits ("185").
// FindLibraryRow ignores case but needs the whole name: "YELLOW 012" finds row 0, and "Yellow 01"
// finds nothing.
TEST(TableText, RowsKeepNamesAndValues) {
  ColorLibraryTable rows;
  int32_t line = 0;
  std::string reason;
  ASSERT_TRUE(
      ParseColorLibraryText("0 5242 64224 0   Yellow 012  \n65535 1 2 3 185\n", &rows, &line, &reason));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "Yellow 012");
  EXPECT_EQ((std::vector<int>{rows[0].c, rows[0].m, rows[0].y, rows[0].k}),
            (std::vector<int>{0, 5242, 64224, 0}));
  EXPECT_EQ(rows[1].name, "185");
  EXPECT_EQ(FindLibraryRow(rows, "YELLOW 012"), &rows[0]);
  EXPECT_EQ(FindLibraryRow(rows, "Yellow 01"), nullptr);
}

// A folder of tables for the tests and the colour look-up pointed at it.
class Libraries : public ColorsTest {
 protected:
  // Each table is written as tag + ".txt" before the folder is set, so the look-up finds all five
  // files when it first reads the folder.
  void SetUp() override {
    ColorsTest::SetUp();
    folder_ = temp_.path() / "Libraries";
    std::filesystem::create_directories(folder_);
    Table("PnCo", "0 5242 64224 0 Yellow 012\n1000 2000 3000 4000 185\n");
    Table("PnPU", "11 22 33 44 1-1\n");
    Table("PnHx", "5 6 7 8 Orange\n");
    Table("PnAC", "30000 40000 50000 0 123\n");
    Table("Dic0", "100 200 300 400 592p\n");
    SetColorLibraryFolder(folder_.c_str());
  }
  void TearDown() override {
    // Clearing the folder keeps this test's temporary folder from carrying over into later tests.
    SetColorLibraryFolder(nullptr);
    ColorsTest::TearDown();
  }
  void Table(const std::string& tag, const std::string& text) {
    // Binary mode writes the text byte for byte, so "\n" stays "\n" on Windows and the CRLF cases
    // stay under the test's control.
    std::ofstream(folder_ / (tag + ".txt"), std::ios::binary) << text;
  }
  // A one-swatch document: a library colour of that code and name, optionally with its own
  // CMYK values.
  SwatchRecord Library(int32_t code, std::string_view name, int32_t major = 5, bool ownValues = false) {
    // With ownValues the CMYK attribute comes after the name, the order real files use. A
    // component of 0.5 is read back as 32767.
    SwatchDocument d(major);
    FixtureObject& o = d.Add(100).Attr(7952, d.Named(name, 0, kLibraryBase + code));
    if (ownValues) o.Attr(7937, CmykData(0.5, 0.5, 0.5, 0.5));
    d.List({100});
    return Swatch(Read(d), 100);
  }

  std::filesystem::path folder_;
};

// Joins the four CMYK components with single blanks, so one string comparison checks them all.
std::string Cmyk(const SwatchRecord& s) {
  return std::to_string(s.cmyk[0]) + " " + std::to_string(s.cmyk[1]) + " " + std::to_string(s.cmyk[2]) + " " +
         std::to_string(s.cmyk[3]);
}

// libraryModel is compared as an empty string when the record's libraryModelTag is 0.
struct LibraryCase {
  int32_t code;
  const char* name;
  int32_t major;
  const char* tag;     // the model tag afterwards
  const char* key;     // the library name afterwards
  const char* values;  // CMYK afterwards
  const char* libraryModel;
};

class LibraryNames : public Libraries, public ::testing::WithParamInterface<LibraryCase> {};

TEST_P(LibraryNames, AreRewrittenAndLookedUp) {
  const LibraryCase& c = GetParam();
  const SwatchRecord s = Library(c.code, c.name, c.major);
  EXPECT_EQ(SwatchTagText(s.modelTag), c.tag);
  EXPECT_EQ(Narrow(s.libraryName), c.key);
  EXPECT_EQ(Cmyk(s), c.values);
  EXPECT_EQ(s.libraryModelTag == 0 ? std::string() : SwatchTagText(s.libraryModelTag), c.libraryModel);
  EXPECT_EQ(s.libraryCode, kLibraryBase + c.code);
}

// Code 12 maps to PnCo, 0 to PnPU, 1 to Dic0, 23 to PnAC (whose colours are L a b, hence QLAB),
// and 14 and 11 to tables that were never written. Codes 5 and 30 are not libraries and stay plain
// QCMK with zero values and no key. The key is cut from the name, and the cut depends on the
// document's major version (cases with 5 and 3). A name without a blank gives an empty key.
// Without a row, a colour gets grey: 0 0 0 32768 in CMYK, or 32767 32768 32768 0 in PnAC's L a b.
INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryNames,
    ::testing::Values(LibraryCase{12, "PANTONE yellow 012 C", 5, "PnCo", "NAM=yellow 012", "0 5242 64224 0",
                                  ""},
                      LibraryCase{12, "X 185 C", 5, "PnCo", "NAM=185", "1000 2000 3000 4000", ""},
                      // Colours that neither the document nor a table gives values keep their
                      // library and name and take the grey stand-in (CMYK, or L a b).
                      LibraryCase{12, "PANTONE 999 C", 5, "PnCo", "NAM=999", "0 0 0 32768", ""},
                      LibraryCase{12, "NoSpace", 5, "PnCo", "", "0 0 0 32768", ""},
                      LibraryCase{0, "PANTONE DS 1-1 C", 5, "PnPU", "NAM=1-1", "11 22 33 44", ""},
                      LibraryCase{14, "PANTONE 185 U", 5, "PnUn", "NAM=185", "0 0 0 32768", ""},  // no table
                      LibraryCase{23, "PANTONE 123", 5, "PnAC", "NAM=123", "30000 40000 50000 0", "QLAB"},
                      LibraryCase{23, "PANTONE 124", 5, "PnAC", "NAM=124", "32767 32768 32768 0", "QLAB"},
                      LibraryCase{1, "X 592s***", 5, "Dic0", "NAM=592p", "100 200 300 400", ""},
                      LibraryCase{1, "X 584_Bp**", 3, "Dic0", "NAM=584Bp**", "0 0 0 32768", ""},
                      LibraryCase{11, "TOYO 0001*", 5, "Toy0", "NAM=0001pc*", "0 0 0 32768", ""},
                      LibraryCase{11, "TOYO 0001*", 3, "Toy0", "NAM=0001*", "0 0 0 32768", ""},
                      LibraryCase{5, "Code 5 Blue", 5, "QCMK", "", "0 0 0 0", ""},
                      LibraryCase{30, "Outside 30", 5, "QCMK", "", "0 0 0 0", ""}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

// The PnHC tag is set directly and answered from the PnHx file written in SetUp. "orange" finds
// the row "Orange" because the row match ignores case.
TEST_F(Libraries, TheTwoHexachromeTagsShareOneTable) {
  // PnHC has no code of its own: the look-up is asked directly.
  SwatchRecord s{};
  s.modelTag = int32_t(hostapi::ColorModelTag('P', 'n', 'H', 'C'));
  TextRecFromCString(nullptr, &s.libraryName, "NAM=orange", 0);
  ConversionContext ctx;
  EXPECT_EQ(LookupLibraryColor(&ctx, &s), 1);
  EXPECT_EQ(Cmyk(s), "5 6 7 8");
}

// The CMYK tag gives 1 and an unknown tag gives 0. Neither call changes the values or
// libraryModelTag.
TEST_F(Libraries, LookUpOfTagsThatAreNoLibraryChangesNothing) {
  ConversionContext ctx;
  SwatchRecord s{};
  s.cmyk[0] = 7;
  TextRecFromCString(nullptr, &s.libraryName, "NAM=185", 0);
  s.modelTag = int32_t(hostapi::kModelCMYK);
  EXPECT_EQ(LookupLibraryColor(&ctx, &s), 1);
  s.modelTag = int32_t(hostapi::ColorModelTag('A', 'B', 'C', 'D'));
  EXPECT_EQ(LookupLibraryColor(&ctx, &s), 0);
  EXPECT_EQ(Cmyk(s), "7 0 0 0");
  EXPECT_EQ(s.libraryModelTag, 0);
  // A library name of four characters or fewer is the key as a whole.
  Table("PnUn", "1 2 3 4 185\n9 9 9 9 NAM=\n");
  // The PnUn table is written after SetUp, so the libraries must be forgotten for the next look-up
  // to read the new file.
  ForgetColorLibraries();
  s.modelTag = int32_t(hostapi::ColorModelTag('P', 'n', 'U', 'n'));
  TextRecFromCString(nullptr, &s.libraryName, "NAM=", 0);
  EXPECT_EQ(LookupLibraryColor(&ctx, &s), 1);
  EXPECT_EQ(Cmyk(s), "9 9 9 9");
}

TEST_F(Libraries, AFoundColourKeepsTheDocumentsOwnValuesThatFollowIt) {
  // Real files hold the library name (7952) before the colour values (7937): the values win.
  const SwatchRecord s = Library(12, "PANTONE 185 C", 5, true);
  EXPECT_EQ(SwatchTagText(s.modelTag), "PnCo");
  EXPECT_EQ(Narrow(s.libraryName), "NAM=185");
  // 0.5 in each component gives 32767, so the document's own values won over the table's 1000 2000
  // 3000 4000.
  EXPECT_EQ(Cmyk(s), "32767 32767 32767 32767");
}

TEST_F(Libraries, AMalformedTableIsReportedWithFileAndLineAndTheOthersStillServe) {
  Table("PnCo", "0 5242 64224 0 Yellow 012\n\n1 2 3 Broken\n");
  SwatchDocument d;
  d.Add(100)
      .Attr(7952, d.Named("PANTONE Yellow 012 C", 0, kLibraryBase + 12))
      .Attr(7937, CmykData(0, 0.1, 1, 0));
  d.Add(101).Attr(7952, d.Named("PANTONE DS 1-1 C", 0, kLibraryBase + 0));
  d.Add(102).Attr(7952, d.Named("PANTONE 185 C", 0, kLibraryBase + 12));
  d.List({100, 101, 102});
  ConversionContext& ctx = Read(d);
  const SwatchRecord refused = Swatch(ctx, 100);
  EXPECT_EQ(SwatchTagText(refused.modelTag), "QCMK");
  // 0.1 × 65535 = 6553.5, which is read as 6553. The colour keeps its own values under QCMK
  // because its table was refused.
  EXPECT_EQ(refused.cmyk[1], 6553) << "the colour keeps its own values";
  EXPECT_EQ(Cmyk(Swatch(ctx, 101)), "11 22 33 44");
  // Only one report appears, although both swatch 100 and swatch 102 use the refused PnCo file.
  ASSERT_EQ(ErrorCount(), 1) << ErrorListText() << " (one report per refused file and document)";
  const std::string& report = ErrorListText();
  EXPECT_NE(report.find((folder_ / "PnCo.txt").string()), std::string::npos) << report;
  EXPECT_NE(report.find("line 3"), std::string::npos) << report;
  EXPECT_NE(report.find("four values"), std::string::npos) << report;
  EXPECT_NE(log().find("line 3"), std::string::npos);
}

TEST_F(Libraries, AFolderThatDoesNotExistIsReportedOncePerDocument) {
  // Two swatches use the missing folder but give one report, and a second Read gives another, so
  // the report is made once per document read.
  SetColorLibraryFolder((folder_ / "gone").c_str());
  SwatchDocument d;
  d.Add(100).Attr(7952, d.Named("PANTONE 185 C", 0, kLibraryBase + 12));
  d.Add(101).Attr(7952, d.Named("PANTONE 186 C", 0, kLibraryBase + 12));
  d.List({100, 101});
  Read(d);
  ASSERT_EQ(ErrorCount(), 1);
  EXPECT_NE(ErrorListText().find("gone\" does not exist"), std::string::npos) << ErrorListText();
  Read(d);
  EXPECT_EQ(ErrorCount(), 2);
}

// The host colour a one-swatch document's library colour becomes, with its values given before
// or after its name (or not at all).
struct ValuesCase {
  const char* what;
  const char* name;
  int32_t code;
  int32_t valuesAt;  // -1 before the name, 1 after it, 0 none
  uint32_t model;
  std::vector<int> components;
  const char* key;
};

// Unlike Libraries, this fixture builds the host's colours, so the result is the colour the host
// got rather than the swatch record.
class LibraryHostColors : public Libraries, public ::testing::WithParamInterface<ValuesCase> {};

TEST_P(LibraryHostColors, DescribeTheirValuesInTheirOwnModel) {
  const ValuesCase& c = GetParam();
  SwatchDocument d;
  FixtureObject& o = d.Add(100);
  if (c.valuesAt < 0) o.Attr(7937, RgbData(1, 0, 0));
  o.Attr(7952, d.Named(c.name, 0, kLibraryBase + c.code));
  if (c.valuesAt > 0) o.Attr(7937, RgbData(1, 0, 0));
  d.List({100});
  ConversionContext& ctx = Build(d);
  // The name is widened one char at a time, which is enough for the ASCII names of these cases.
  const hostsim::HostColor* made = HostColorNamed(ctx, std::u16string(c.name, c.name + std::strlen(c.name)));
  ASSERT_NE(made, nullptr) << c.what;
  EXPECT_EQ(made->model, c.model) << c.what;
  EXPECT_EQ((std::vector<int>(made->components, made->components + 4)), c.components) << c.what;
  EXPECT_EQ(made->libraryKey, c.key) << c.what;
}

constexpr uint32_t kPnCo = hostapi::ColorModelTag('P', 'n', 'C', 'o');

// RGB values before the name give way to a table row, and without a row the document's RGB is
// used. RGB values after the name always win, even when a row exists. Without values, a colour
// takes the row's values, or grey 0 0 0 32768 with its key kept. Red 1.0 becomes 65535.
INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryHostColors,
    ::testing::Values(
        // RGB red before a name the library does not know: red, not the cyan of its values read
        // as CMYK.
        ValuesCase{"RGB before, not found", "PANTONE Warm Red C", 12, -1, hostapi::kModelRGB, {65535, 0, 0, 0}, ""},
        ValuesCase{"RGB before, found", "PANTONE 185 C", 12, -1, kPnCo, {1000, 2000, 3000, 4000}, "NAM=185"},
        ValuesCase{"RGB after, found", "PANTONE 185 C", 12, 1, hostapi::kModelRGB, {65535, 0, 0, 0}, ""},
        ValuesCase{"RGB after, not found", "PANTONE 186 C", 12, 1, hostapi::kModelRGB, {65535, 0, 0, 0}, ""},
        ValuesCase{"no values, found", "PANTONE 185 C", 12, 0, kPnCo, {1000, 2000, 3000, 4000}, "NAM=185"},
        ValuesCase{"no values, not found", "PANTONE 186 C", 12, 0, kPnCo, {0, 0, 0, 32768}, "NAM=186"}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

// A whole conversion of a document with library colours.
class LibraryReports : public Libraries {
 protected:
  // Converts a document with one object per (name, code), using uids counted up from 100, and
  // expects a zero status. With ownValues, each object gets the same CMYK values after its name.
  ConversionContext& ConvertColors(const std::vector<std::pair<std::string, int32_t>>& colors,
                                   bool ownValues = false) {
    SwatchDocument d;
    d.doc.AddFont("Arial");  // a sound document lists its fonts
    std::vector<int32_t> uids;
    for (const auto& [name, code] : colors) {
      const int32_t uid = 100 + int32_t(uids.size());
      FixtureObject& o = d.Add(uid).Attr(7952, d.Named(name, 0, kLibraryBase + code));
      if (ownValues) o.Attr(7937, CmykData(0.1, 0.2, 0.3, 0.4));
      uids.push_back(uid);
    }
    d.List(uids);
    int16_t status = 0;
    ConversionContext& ctx = Convert(d.Bytes(), &status);
    EXPECT_EQ(status, 0);
    return ctx;
  }
};

// PnUn has no table and PnCo has no 999 row. Both reasons appear in one warning, which does not
// mark the document damaged, and each host colour gets grey instead of white.
TEST_F(LibraryReports, ColoursWithoutValuesAreReportedOnceAsAWarningWithTheirLibrariesAndWhy) {
  ConversionContext& ctx = ConvertColors({{"PANTONE 185 U", 14}, {"PANTONE 999 C", 12}, {"PANTONE 186 U", 14}});
  ASSERT_EQ(ErrorCount(), 1) << ErrorListText();
  const std::string& report = ErrorListText();
  EXPECT_NE(report.find("\"PANTONE 185 U\" (PnUn: the library's table is not installed)"), std::string::npos)
      << report;
  EXPECT_NE(report.find("\"PANTONE 999 C\" (PnCo: not in the library's table)"), std::string::npos) << report;
  EXPECT_NE(report.find("PANTONE 186 U"), std::string::npos) << report;
  EXPECT_NE(report.find("grey stand-ins"), std::string::npos) << report;
  EXPECT_EQ(report.find("damaged"), std::string::npos) << "a warning, not damage: " << report;
  EXPECT_NE(report.find("-- Warning --"), std::string::npos) << "under a warning header: " << report;
  EXPECT_EQ(report.find("-- Error --"), std::string::npos) << report;
  EXPECT_FALSE(ctx.problems.damaged);
  EXPECT_EQ(ctx.problemFlags.swatchProblems[0], 0);
  for (const char16_t* name : {u"PANTONE 185 U", u"PANTONE 999 C", u"PANTONE 186 U"}) {
    const int32_t index = HostColors(ctx).FindByName(name, true);
    ASSERT_GE(index, 0);
    const hostsim::HostColor* c = HostColors(ctx).Find(index);
    EXPECT_EQ(std::vector<int>(c->components, c->components + 4), (std::vector<int>{0, 0, 0, 32768}))
        << "never the paper white";
  }
}

// A colour's name holding line breaks stands on the warning's line with blanks for them (it
// cannot start a line of the report, such as a forged document header); the log keeps it.
TEST_F(LibraryReports, NamesStayOnTheWarningsLineAndAsTheyAreInTheLog) {
  // A name with line breaks inside it, laid out like a document header and an error header.
  const std::string name = "X\n\nDocument: C:\\Docs\\Colours\r\n-- Error --\nforged";
  ConvertColors({{name, 12}});
  ASSERT_EQ(ErrorCount(), 1) << ErrorListText();
  // In the warning each control character becomes one blank: "\n\n" and "\r\n" each give two
  // blanks and the last "\n" gives one. No part of the name can then start a line of its own.
  EXPECT_EQ(
      ErrorListText(),
      "\nDocument: \n-- Warning --\nColour-library colours without values (grey stand-ins "
      "used): \"X  Document: C:\\Docs\\Colours  -- Error -- forged\" (PnCo: not in the library's table). "
      "Install the libraries' tables to get their values (see the log).");
  // The log keeps the name's first line break as it is.
  EXPECT_NE(log().find("\"X\n"), std::string::npos) << log();
}

TEST_F(LibraryReports, ColoursWithValuesOfTheirOwnOrFromATableAreNotReported) {
  // Colours with values of their own are not reported, even with a missing table or a missing row.
  ConvertColors({{"PANTONE 185 U", 14}, {"PANTONE 999 C", 12}}, true);
  EXPECT_EQ(ErrorCount(), 0) << ErrorListText();
  ConvertColors({{"PANTONE 185 C", 12}});
  EXPECT_EQ(ErrorCount(), 0) << ErrorListText();
  // A colour found in a table is not reported either, but the log still names the library it came
  // from.
  EXPECT_NE(log().find("Colour library PnCo"), std::string::npos);
}

TEST_F(LibraryReports, ALongListIsCutInTheReportAndWholeInTheLog) {
  std::vector<std::pair<std::string, int32_t>> colors;
  // Five colours, 901 to 905, all with a missing table.
  for (int i = 1; i <= 5; ++i) colors.push_back({"PANTONE " + std::to_string(900 + i) + " U", 14});
  ConvertColors(colors);
  ASSERT_EQ(ErrorCount(), 1);
  // The report lists three names and then "and 2 more", so 905 appears only in the log.
  EXPECT_NE(ErrorListText().find("and 2 more"), std::string::npos) << ErrorListText();
  EXPECT_EQ(ErrorListText().find("PANTONE 905 U"), std::string::npos);
  EXPECT_NE(log().find("PANTONE 905 U"), std::string::npos);
}

TEST_F(Libraries, WithoutAFolderTheStandInIsUsedAndTheLogSaysSo) {
  // An empty folder string means there are no tables: the lookup is kLibraryNoTable,
  // libraryStandIn is 1, and the colour is grey.
  SetColorLibraryFolder("");
  const SwatchRecord s = Library(12, "PANTONE 185 C");
  EXPECT_EQ(Cmyk(s), "0 0 0 32768");
  EXPECT_EQ(s.libraryLookup, kLibraryNoTable);
  EXPECT_EQ(s.libraryStandIn, 1);
  EXPECT_NE(log().find("those without values of their own get a stand-in"), std::string::npos) << log();
}

TEST_F(Libraries, TheFolderComesFromThePluginsPreferences) {
  // nullptr makes the folder come from the preferences file in the host's Preferences folder. With
  // no file, the folder is empty and a new file holding only kColorLibraryPrefsComment is written.
  SetColorLibraryFolder(nullptr);
  const std::filesystem::path prefs = host_->dir() / "Preferences" / "Vorn9 Color Libraries.txt";
  EXPECT_EQ(ColorLibraryPrefsFileName(), "Vorn9 Color Libraries.txt");
  EXPECT_EQ(LoadColorLibraryFolder(), "");
  std::ifstream written(prefs);
  const std::string comment{std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()};
  EXPECT_EQ(comment, kColorLibraryPrefsComment) << "a new file says what it is for";

  // The file is rewritten with the comment, then the folder between blanks and a CRLF. The loaded
  // folder is trimmed, and look-ups then find the tables again.
  std::ofstream(prefs, std::ios::trunc) << kColorLibraryPrefsComment << "  " << folder_.string() << "  \r\n";
  EXPECT_EQ(LoadColorLibraryFolder(), folder_.string());
  EXPECT_EQ(Narrow(Library(12, "X 185 C").libraryName), "NAM=185");
}

TEST(ColorLibraryPrefsText, FirstLineThatIsNoCommentNamesTheFolder) {
  // Comment lines and blank lines are skipped, the first other line is trimmed, and the lines
  // after it are ignored. Text with no such line gives an empty folder.
  EXPECT_EQ(ColorLibraryFolderFromText("# a\n\n  C:\\Libraries \n/other\n"), "C:\\Libraries");
  EXPECT_EQ(ColorLibraryFolderFromText("# only a comment\n"), "");
  EXPECT_EQ(ColorLibraryFolderFromText(""), "");
}

}  // namespace
}  // namespace vorn::test
