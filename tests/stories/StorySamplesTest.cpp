// The story reader on the real InDesign files: the whole conversion reads the story of every text
// frame of every spread and master spread into its box, without damage, with the texts the
// companions show.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "stories/StoryTestSupport.h"

namespace vorn::test {
namespace {

struct SampleStories {
  const char* file;
  int32_t stories;  // frames' stories with text (not counted: empty ones and those that hold only
                    // anchored objects, such as a story of one table)
  std::vector<std::u16string> phrases;  // text the sample's stories hold
};

// The phrases are in the companions (PDF and IDML) or, for the files without one, in the
// stories their frames show.
const SampleStories kSamples[] = {
    {"xmpsdk_BlueSquare.indd", 0, {}},
    {"blerchin_resume.indd",
     12,
     {u"Whitman College", u"Permanent Address:", u"Java (Processing & Android API)"}},
    {"anitah_business_card.indd", 3, {u"WEB DEVELOPER AND GRAPHIC DESIGNER"}},
    {"railsgirlshh_logo.indd", 2, {u"Rails Girls", u"Hamburg"}},
    {"grefel_4-4_Tabellen.indd", 1, {u"Um die gesamte Tabelle auszuw\u00e4hlen, muss die Einf\u00fcgemarke"}},
    {"grefel_7-7_Mustervorlagen.indd",
     2,
     {u"Textrahmen auf der Mustervorlage mit Skriptetikett tfMusterseite"}},
    {"grefel_10-5_LookAroundAssertions-CS4.indd", 2, {u"Look Around Assertions", u"(?<=Pr\u00e4fix)"}},
    {"anitah_portfolio.indd", 18, {}},
    {"tinananzala_trifold_brochure.indd", 28, {u"KISERIAN"}},
};

class StorySamples : public StoryTest, public ::testing::WithParamInterface<SampleStories> {};

TEST_P(StorySamples, EveryFramesStoryIsReadWithItsText) {
  VORN_REQUIRE_SAMPLES();
  const SampleStories& s = GetParam();
  std::ifstream in(SamplesDir() / s.file, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  int16_t status = 0;
  ConversionContext& ctx = Convert(bytes, &status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(ctx.problems.damaged);
  EXPECT_EQ(ctx.problemFlags.textProblems, 0);
  auto& docs = host_->host().documents();
  const nlohmann::json saved = docs.DocumentJson(*docs.documents().back());
  std::u16string all;
  int32_t withText = 0;
  for (const auto& story : saved["stories"]) {
    const std::u16string text = Units(story["text"]);
    EXPECT_EQ(text.find(u'\xfeff'), std::u16string::npos);
    // Table cells' stories (shown by no frame of a spread) hold the cells' text.
    const bool ownText = text.find_first_not_of(u'\xfffc') != std::u16string::npos;
    withText += ownText && !story["boxes"].empty() ? 1 : 0;
    all += text + u"\n";
  }
  EXPECT_EQ(withText, s.stories);
  for (const std::u16string& phrase : s.phrases)
    EXPECT_NE(all.find(phrase), std::u16string::npos) << hostsim::Utf16ToUtf8(phrase);
}

INSTANTIATE_TEST_SUITE_P(Samples, StorySamples, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<SampleStories>& info) {
                           std::string name;
                           for (const char* c = info.param.file; *c != '.'; ++c)
                             name += std::isalnum(uint8_t(*c)) ? *c : '_';
                           return name;
                         });

}  // namespace
}  // namespace vorn::test
