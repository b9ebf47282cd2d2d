// The stand-in system's font list and its enumeration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Gdi.h"

namespace {

using ::testing::ElementsAre;

// One callback report, copied into owned strings and numbers so the reports can be compared after
// the enumeration ends.
struct Reported {
  std::string family;
  std::string style;
  std::string fullName;
  std::string script;
  int charset;
  LONG weight;
  int italic;
  DWORD fontType;
};

// Passed to the callback through LPARAM; it gathers the reports and can end the enumeration early.
struct Collector {
  std::vector<Reported> seen;
  int stopAfter = -1;  // answer 0 once this many were seen
};

// Reads the LOGFONTA as the extended record to reach style, full name and script, checks that the
// metrics agree with the description, and returns 0 once stopAfter reports are seen, otherwise 1;
// with stopAfter at -1 the count never matches, so it never stops.
int Collect(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD fontType, LPARAM param) {
  auto* c = reinterpret_cast<Collector*>(param);
  const auto* e = reinterpret_cast<const ENUMLOGFONTEXA*>(font);
  c->seen.push_back(Reported{font->lfFaceName, e->elfStyle, e->elfFullName, e->elfScript, font->lfCharSet,
                             font->lfWeight, font->lfItalic, fontType});
  EXPECT_EQ(metrics->tmWeight, font->lfWeight);
  EXPECT_EQ(metrics->tmCharSet, font->lfCharSet);
  return c->stopAfter == static_cast<int>(c->seen.size()) ? 0 : 1;
}

// snprintf cuts a long name to fit the face field and terminates it, and every other field stays
// zero.
LOGFONTA Asking(const char* face, BYTE charset) {
  LOGFONTA lf{};
  lf.lfCharSet = charset;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
  return lf;
}

// Formats each report as family/style/full name/script/charset, for example "Arial/Bold/Arial
// Bold/Western/0".
std::vector<std::string> Lines(const Collector& c) {
  std::vector<std::string> lines;
  for (const Reported& r : c.seen) {
    lines.push_back(r.family + "/" + r.style + "/" + r.fullName + "/" + r.script + "/" +
                    std::to_string(r.charset));
  }
  return lines;
}

class GdiFonts : public ::testing::Test {
 protected:
  // Resets the fonts and handles and takes a display context to enumerate with; tear-down resets
  // again so installed fonts do not reach the next test.
  void SetUp() override {
    platform::ResetGdi();
    display_ = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  }
  void TearDown() override { platform::ResetGdi(); }

  int Enumerate(const char* face, BYTE charset, Collector* c) {
    const LOGFONTA lf = Asking(face, charset);
    // Gives 1 when every matching face was reported, even if none matched, and 0 when the callback
    // stopped it or the call was refused.
    return EnumFontFamiliesExA(display_, &lf, Collect, reinterpret_cast<LPARAM>(c), 0);
  }

  HDC display_ = 0;
};

TEST_F(GdiFonts, AFamilyReportsEveryStyleOncePerCharacterSet) {
  Collector c;
  // A named family asked for one character set reports each of its four styles once, the regular
  // style first.
  EXPECT_EQ(Enumerate("Arial", ANSI_CHARSET, &c), 1);
  EXPECT_THAT(Lines(c), ElementsAre("Arial/Regular/Arial/Western/0", "Arial/Bold/Arial Bold/Western/0",
                                    "Arial/Italic/Arial Italic/Western/0",
                                    "Arial/Bold Italic/Arial Bold Italic/Western/0"));
  EXPECT_EQ(c.seen[1].weight, FW_BOLD);
  EXPECT_EQ(c.seen[2].italic, 1);
  EXPECT_EQ(c.seen[0].fontType, TRUETYPE_FONTTYPE);

  Collector all;
  Enumerate("Arial", DEFAULT_CHARSET, &all);
  // DEFAULT_CHARSET asks for every set, and the second report already carries another set's
  // script.
  EXPECT_EQ(all.seen.size(), 16u);  // four styles in four character sets
  EXPECT_EQ(all.seen[1].script, "Central European");
}

// One row per parameterised case: the face and set asked for, how many reports must come, and the
// full name of the first.
struct FamilyCase {
  const char* asked;
  BYTE charset;
  size_t reports;
  const char* firstFullName;  // nullptr when nothing is reported
};

// Names each case in gtest's output by face and set.
void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.asked << ", charset " << int(c.charset); }

class GdiFamilies : public GdiFonts, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(GdiFamilies, ReportTheFacesTheSystemHas) {
  const FamilyCase f = GetParam();
  Collector c;
  EXPECT_EQ(Enumerate(f.asked, f.charset, &c), 1);
  ASSERT_EQ(c.seen.size(), f.reports);
  if (f.firstFullName != nullptr) {
    EXPECT_EQ(c.seen[0].fullName, f.firstFullName);
  }
}

// The cases cover exact and case-differing names, a symbol font found only under DEFAULT_CHARSET,
// a double-byte face with one or two sets, and names the system lacks or that only begin a family;
// these last report nothing but still return 1.
INSTANTIATE_TEST_SUITE_P(Families, GdiFamilies,
                         ::testing::Values(FamilyCase{"Times New Roman", ANSI_CHARSET, 4, "Times New Roman"},
                                           FamilyCase{"courier new", ANSI_CHARSET, 4,
                                                      "Courier New"},  // names compare without case
                                           FamilyCase{"MS Sans Serif", DEFAULT_CHARSET, 1, "MS Sans Serif"},
                                           FamilyCase{"Symbol", DEFAULT_CHARSET, 1, "Symbol"},
                                           FamilyCase{"Symbol", ANSI_CHARSET, 0,
                                                      nullptr},  // a symbol font has no text set
                                           FamilyCase{"MS Gothic", SHIFTJIS_CHARSET, 1, "MS Gothic"},
                                           FamilyCase{"MS Gothic", DEFAULT_CHARSET, 2, "MS Gothic"},
                                           FamilyCase{"Minion Pro", DEFAULT_CHARSET, 0, nullptr},
                                           FamilyCase{"Aria", DEFAULT_CHARSET, 0, nullptr}));

TEST_F(GdiFonts, NoNameReportsOneFacePerFamily) {
  Collector c;
  // An empty name lists families instead of styles, one report per family that has the asked set;
  // Symbol is missing because it has no ANSI set.
  Enumerate("", ANSI_CHARSET, &c);
  std::vector<std::string> families;
  for (const Reported& r : c.seen) families.push_back(r.family);
  EXPECT_THAT(families, ElementsAre("Arial", "Times New Roman", "Courier New", "MS Sans Serif", "MS Gothic"));
  // MS Sans Serif, the fourth report, is the raster face among them.
  EXPECT_EQ(c.seen[3].fontType, RASTER_FONTTYPE);
}

TEST_F(GdiFonts, TheCallbackStopsTheEnumeration) {
  Collector c;
  // The callback answers 0 on its second report, so the call returns 0 with exactly two seen.
  c.stopAfter = 2;
  EXPECT_EQ(Enumerate("Arial", DEFAULT_CHARSET, &c), 0);
  EXPECT_EQ(c.seen.size(), 2u);
}

TEST_F(GdiFonts, RefusesWithoutAContextDescriptionOrCallback) {
  Collector c;
  const LOGFONTA lf = Asking("Arial", DEFAULT_CHARSET);
  // A context created and then deleted gives a handle that no longer exists.
  const HDC gone = platform::CreateRecordingDC();
  DeleteDC(gone);
  // Each of the three refusals returns 0 without calling the callback.
  EXPECT_EQ(EnumFontFamiliesExA(gone, &lf, Collect, reinterpret_cast<LPARAM>(&c), 0), 0);
  EXPECT_EQ(EnumFontFamiliesExA(display_, nullptr, Collect, reinterpret_cast<LPARAM>(&c), 0), 0);
  EXPECT_EQ(EnumFontFamiliesExA(display_, &lf, nullptr, 0, 0), 0);
  EXPECT_TRUE(c.seen.empty());
}

TEST_F(GdiFonts, AFaceNameFillingTheWholeFieldIsReadWithinIt) {
  // 32 letters and no terminator: the name is the 32 bytes, which no family has.
  LOGFONTA lf = Asking("", DEFAULT_CHARSET);
  std::memset(lf.lfFaceName, 'A', sizeof lf.lfFaceName);
  Collector c;
  // The 32 bytes form a name that matches nothing, which returns 1 like any other unmatched name.
  EXPECT_EQ(EnumFontFamiliesExA(display_, &lf, Collect, reinterpret_cast<LPARAM>(&c), 0), 1);
  EXPECT_TRUE(c.seen.empty());
}

TEST_F(GdiFonts, InstalledFacesJoinTheListUntilItIsReset) {
  // Installed faces join the list and are grouped by family, reported in the order they were
  // installed.
  platform::InstalledFont light;
  light.family = "Gill Sans";
  light.style = "Light";
  light.fullName = "Gill Sans Light";
  light.weight = 300;
  platform::InstalledFont bold = light;
  bold.style = "Bold";
  bold.fullName = "Gill Sans Bold";
  bold.weight = FW_BOLD;
  platform::InstallFont(light);
  platform::InstallFont(bold);

  Collector c;
  Enumerate("Gill Sans", DEFAULT_CHARSET, &c);
  EXPECT_THAT(Lines(c), ElementsAre("Gill Sans/Light/Gill Sans Light/Western/0",
                                    "Gill Sans/Bold/Gill Sans Bold/Western/0"));

  // Names longer than the records hold are cut to fit.
  platform::InstalledFont longName = light;
  longName.family = std::string(40, 'F');
  platform::InstallFont(longName);
  // The 40 characters are cut to 31, which leaves room for the terminator in the 32-byte face
  // field.
  EXPECT_EQ(platform::InstalledFonts().back().family.size(), 31u);

  // Resetting drops the installed faces, so the family no longer reports anything.
  platform::ResetFonts();
  Collector none;
  Enumerate("Gill Sans", DEFAULT_CHARSET, &none);
  EXPECT_TRUE(none.seen.empty());
}

}  // namespace
