// The styles of the real InDesign files of ../shared/samples: every readable sample decodes its
// style lists and default attributes without a problem, and its conversion makes the style
// sheets the file names, with the links and attributes its styles set.
#include <sstream>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Common/ReadInDesign/StyleLists.h"
#include "readdriver/ReadDriverTestSupport.h"

namespace vorn::test {
namespace {

// One real sample: its file name and the names of the paragraph and character style sheets its
// conversion must save, in order.
struct SampleStyles {
  const char* file;
  std::vector<std::string> paragraph;  // the saved style sheets, in order
  std::vector<std::string> character;
};

const SampleStyles kSamples[] = {
    {"xmpsdk_BlueSquare.indd", {"Normal"}, {"Normal"}},
    {"grefel_4-4_Tabellen.indd", {"Normal"}, {"Normal"}},
    {"grefel_7-7_Mustervorlagen.indd", {"Normal"}, {"Normal"}},
    {"grefel_10-5_LookAroundAssertions-CS4.indd",
     {"Normal", "matcher"},
     {"Normal", "kein Suffix danach", "Suffix danach", "Präfix davor", "kein Präfix davor", "durchgestrichen",
      "unterstrichen", "kursiv", "match", "fett"}},
    {"blerchin_resume.indd", {"Normal", "Label", "Body", "SubHead", "List"}, {"Normal", "Label", "SubHead"}},
    {"anitah_business_card.indd", {"Normal"}, {"Normal"}},
    {"anitah_portfolio.indd", {"Normal"}, {"Normal"}},
    {"railsgirlshh_logo.indd", {"Normal"}, {"Normal"}},
    {"tinananzala_trifold_brochure.indd", {"Normal"}, {"Normal"}},
};

// Reads the whole file as bytes. An unopened file gives an empty vector, since the stream then
// yields no characters.
std::vector<uint8_t> LoadSample(const std::string& name) {
  std::ifstream in(SamplesDir() / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StyleSample : public ReadDriverTest, public ::testing::WithParamInterface<SampleStyles> {
 protected:
  nlohmann::json Saved(const char* key) {
    auto& docs = host_->host().documents();
    return docs.DocumentJson(*docs.documents().back())[key];
  }
};

std::vector<std::string> Names(const nlohmann::json& sheets) {
  std::vector<std::string> names;
  for (const auto& s : sheets) names.push_back(s["name"]);
  return names;
}

TEST_P(StyleSample, StylesDecodeAndBecomeStyleSheets) {
  VORN_REQUIRE_SAMPLES();
  const SampleStyles& s = GetParam();
  // Starts at -9, so a conversion that never sets the status fails the check against 0.
  int16_t status = -9;
  ConversionContext& ctx = Convert(LoadSample(s.file), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ctx.problemFlags.styleProblems, 0);
  EXPECT_FALSE(ctx.problems.damaged);
  // Both chains must exist and begin with the no-style. Every style node must have a display name
  // after the build; group records are skipped.
  for (const StyleRecord* chain : {ctx.documentLists.paragraphStyles, ctx.documentLists.characterStyles}) {
    ASSERT_NE(chain, nullptr);
    EXPECT_TRUE(IsStyleNode(chain)) << "the no-style comes first";
    for (const StyleRecord* n = chain; n != nullptr; n = n->next) {
      if (IsStyleNode(n)) {
        EXPECT_GT(n->name.length, 0) << n->uid;
      }
    }
  }
  EXPECT_EQ(Names(Saved("paragraphStyles")), s.paragraph);
  EXPECT_EQ(Names(Saved("characterStyles")), s.character);
  // A non-zero default font size shows the default attributes were decoded.
  EXPECT_NE(ctx.defaultTextAttrs.fontSize, 0);
  // Nothing is reported but the linked pictures the samples' authors had on their machines.
  std::istringstream lines(ErrorListText());
  // Every line of the error list must be blank, a document header, a warning header or a missing
  // linked pictures line. Any other line fails and is printed.
  for (std::string line; std::getline(lines, line);) {
    const bool expected = line.empty() || line.starts_with("Document: ") || line == "-- Warning --" ||
                          line.starts_with("Linked pictures not found: ");
    EXPECT_TRUE(expected) << line;
  }
}

// Turns each file name into a test name by replacing every character that is not a letter or digit
// with '_', e.g. "blerchin_resume.indd" becomes "blerchin_resume_indd". The unsigned char cast
// keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Real, StyleSample, ::testing::ValuesIn(kSamples), [](const auto& param) {
  std::string name = param.param.file;
  for (char& ch : name) {
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

// A fixture of its own, so the detail tests reuse Saved as plain TEST_F tests without a parameter.
class StyleSampleDetails : public StyleSample {};

// Returns the first sheet with the name, or null JSON when none has it. Callers check is_null
// before using the result.
nlohmann::json SheetNamed(const nlohmann::json& sheets, const std::string& name) {
  for (const auto& s : sheets) {
    if (s["name"] == name) return s;
  }
  return {};
}

TEST_F(StyleSampleDetails, TheResumesStylesKeepTheirLinksSizesAndLeading) {
  VORN_REQUIRE_SAMPLES();
  int16_t status = -9;
  Convert(LoadSample("blerchin_resume.indd"), &status);
  const nlohmann::json para = Saved("paragraphStyles");
  const struct {
    const char* name;
    const char* basedOn;
    double size, leading;
  } expected[] = {{"Label", nullptr, 11, 12},
                  {"Body", "Label", 11, 12},
                  {"SubHead", "Body", 10, 11},
                  {"List", "Body", 11, 12}};
  for (const auto& e : expected) {
    const nlohmann::json sheet = SheetNamed(para, e.name);
    ASSERT_FALSE(sheet.is_null()) << e.name;
    // A missing base is stored as JSON null, so nullptr is compared as JSON null rather than as a
    // string.
    EXPECT_EQ(sheet["basedOn"], e.basedOn ? nlohmann::json(e.basedOn) : nlohmann::json(nullptr)) << e.name;
    EXPECT_EQ(sheet["next"], e.name) << e.name;
    EXPECT_EQ(sheet["attributes"]["size"], e.size) << e.name;
    EXPECT_EQ(sheet["attributes"]["leading"], e.leading) << e.name;
    EXPECT_EQ(sheet["attributes"]["font"]["family"], "Gill Sans") << e.name;
  }
  EXPECT_EQ(SheetNamed(para, "Body")["attributes"]["leftIndent"], 12.0);
  EXPECT_EQ(SheetNamed(para, "List")["attributes"]["firstLineIndent"], -6.0);
  EXPECT_EQ(SheetNamed(Saved("characterStyles"), "Label")["attributes"]["typeStyles"],
            nlohmann::json::array({"bold"}));
}

TEST_F(StyleSampleDetails, TheCharacterStylesOfLookAroundShowWhatTheirNamesSay) {
  VORN_REQUIRE_SAMPLES();
  int16_t status = -9;
  Convert(LoadSample("grefel_10-5_LookAroundAssertions-CS4.indd"), &status);
  const nlohmann::json chars = Saved("characterStyles");
  const struct {
    const char* name;
    std::vector<std::string> styles;
  } expected[] = {{"unterstrichen", {"underline"}},
                  {"durchgestrichen", {"strikethrough"}},
                  {"kursiv", {"italic"}},
                  {"fett", {"bold"}},
                  {"kein Suffix danach", {"bold", "underline"}}};
  for (const auto& e : expected) {
    EXPECT_EQ(SheetNamed(chars, e.name)["attributes"]["typeStyles"], nlohmann::json(e.styles)) << e.name;
  }
}

}  // namespace
}  // namespace vorn::test
