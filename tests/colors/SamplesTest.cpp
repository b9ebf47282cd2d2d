// The swatches of the real InDesign files of ../shared/samples: every listed swatch decodes, the
// pasted smooth shades every file holds stay without a colour, and "Colors" makes exactly the
// colours the files name besides InDesign's standard ones.
#include <fstream>
#include <iterator>

#include "colors/SwatchFixture.h"
#include "support/TestSupport.h"

namespace vorn::test {
namespace {

struct SampleColors {
  const char* file;
  std::vector<std::u16string> made;  // host colours beyond the built-in ones, in order
  int32_t smoothShades;
};

const std::vector<std::u16string> kStandardMade = {u"C=100 M=90 Y=10 K=0", u"C=15 M=100 Y=100 K=0",
                                                   u"C=75 M=5 Y=100 K=0"};

std::vector<std::u16string> With(std::initializer_list<std::u16string> more) {
  std::vector<std::u16string> names = kStandardMade;
  names.insert(names.end(), more);
  return names;
}

// What the files name (checked against the IDML of the two grefel files, the rest by their
// own swatch lists as InDesign shows them).
const SampleColors kSamples[] = {
    {"xmpsdk_BlueSquare.indd", kStandardMade, 1},
    {"grefel_4-4_Tabellen.indd", kStandardMade, 1},
    {"grefel_7-7_Mustervorlagen.indd", kStandardMade, 1},
    {"grefel_10-5_LookAroundAssertions-CS4.indd", kStandardMade, 2},
    {"blerchin_resume.indd", kStandardMade, 1},
    {"anitah_business_card.indd", With({u"R=129 G=0 B=127", u"R=129 G=0 B=127 2", u"R=224 G=175 B=254"}), 1},
    {"anitah_portfolio.indd", With({u"c0m50y100k0", u"c75m100y0k0"}), 1},
    {"railsgirlshh_logo.indd", With({u"Rails Girls"}), 1},
    {"tinananzala_trifold_brochure.indd", kStandardMade, 1},
};

std::vector<uint8_t> LoadSample(const std::string& name) {
  std::ifstream in(SamplesDir() / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SampleSwatches : public ColorsTest, public ::testing::WithParamInterface<SampleColors> {};

TEST_P(SampleSwatches, DecodeAndBecomeHostColours) {
  VORN_REQUIRE_SAMPLES();
  const SampleColors& sample = GetParam();
  ConversionContext& ctx = ReadModel(LoadSample(sample.file));
  EXPECT_EQ(ctx.problemFlags.swatchProblems[0], 0);
  EXPECT_EQ(ctx.problemFlags.swatchProblems[1], 0);
  const std::vector<SwatchRecord> inks = Records(ctx.recordArrays.secondSwatches);
  ASSERT_EQ(inks.size(), 4u);
  EXPECT_EQ(Narrow(inks[3].name), "Process Black");
  int32_t shades = 0;
  for (const SwatchRecord& s : Records(ctx.recordArrays.swatches)) {
    EXPECT_TRUE(IsSwatchClass(s.classId) || s.classId == kSmoothShadeClassId)
        << s.uid << " class " << s.classId;
    EXPECT_TRUE(s.noColor != 0 || TextRecLength(&s.name) > 0) << s.uid;
    if (s.classId == kSmoothShadeClassId) {
      ++shades;
      EXPECT_EQ(s.unknownClass, 1);
    }
  }
  EXPECT_EQ(shades, sample.smoothShades);

  TextRecSet(&ctx.fileRecord.name, u"sample.indd", 11, 0);
  ASSERT_EQ(CreateHostDocument(&ctx), 0);
  BuildColorList(&ctx);
  std::vector<std::u16string> made;
  for (const auto& [index, c] : HostColors(ctx).colors())
    if (!c.builtIn) made.push_back(c.name);
  EXPECT_EQ(made, sample.made);
  for (const SwatchRecord& s : Records(ctx.recordArrays.swatches)) {
    const bool own = s.unknownClass == 0 && s.noColor == 0 && s.isGradient == 0 && s.swatchType != 5;
    if (own) {
      EXPECT_GE(s.hostColorIndex, 0) << Narrow(s.name);
    } else if (s.noColor != 0) {
      EXPECT_EQ(s.hostColorIndex, kNoneSwatch);
    } else if (s.unknownClass != 0 || s.isGradient != 0) {
      EXPECT_EQ(s.hostColorIndex, kNoHostColor) << s.uid;
    }
  }

  // Every listed colour id can be asked for; none makes a paper or a nameless colour.
  for (const SwatchRecord& listed : Records(ctx.recordArrays.swatches)) {
    SwatchRecord out{};
    EXPECT_EQ(FindSwatchById(&ctx, &out, listed.uid), 1);
  }
  for (const auto& [index, c] : HostColors(ctx).colors()) {
    EXPECT_FALSE(c.name.empty());
    EXPECT_NE(c.name, u"Paper");
    EXPECT_NE(c.name, u"C=0 M=0 Y=0 K=0");
  }
}

INSTANTIATE_TEST_SUITE_P(Files, SampleSwatches, ::testing::ValuesIn(kSamples), [](const auto& param) {
  std::string name = param.param.file;
  name = name.substr(0, name.find('.'));
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

}  // namespace
}  // namespace vorn::test
