// The read driver on the real InDesign files of ../shared/samples: the document-level facts
// against what the companion exports say, and nothing left allocated afterwards.
#include <fstream>
#include <iterator>

#include "Public/HostWrappers.h"
#include "platform/Paths.h"
#include "readdriver/ReadDriverTestSupport.h"
#include "support/BoundHost.h"

namespace vorn::test {
namespace {

constexpr double kA4Width = 595.275590551, kA4Height = 841.889763778;

struct SampleFacts {
  const char* file;
  double width, height;  // points
  int32_t facingPages;
  int32_t units;  // host code, both directions
  const char* firstFont;
  int32_t fonts;
};

// Page sizes: xmpsdk_BlueSquare.pdf and blerchin_resume.pdf (MediaBox 0 0 612 792), the two
// grefel IDML files (Resources/Preferences.xml: PageWidth 595.275590551, PageHeight
// 841.889763778; FacingPages true for 4-4, false for 7-7; units Millimeters), the business card's
// JPEG (252 x 144 pixels at 72 per inch). grefel_10-5 has no companion: its A4 page is what the
// file itself holds in its preferences (attribute 1331) as well as in its page bounds.
const SampleFacts kSamples[] = {
    {"xmpsdk_BlueSquare.indd", 612, 792, 1, 3, "Times", 4},
    {"grefel_4-4_Tabellen.indd", kA4Width, kA4Height, 1, 1, "Myriad Pro", 7},
    {"grefel_7-7_Mustervorlagen.indd", kA4Width, kA4Height, 0, 1, "Times New Roman", 5},
    {"grefel_10-5_LookAroundAssertions-CS4.indd", kA4Width, kA4Height, 1, 1, "Myriad Pro", 4},
    {"blerchin_resume.indd", 612, 792, 1, 3, "Minion Pro", 6},
    {"anitah_business_card.indd", 252, 144, 1, 0, "Minion Pro", 16},
};

std::vector<uint8_t> LoadSample(const std::string& name) {
  std::ifstream in(SamplesDir() / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Sample : public ReadDriverTest, public ::testing::WithParamInterface<SampleFacts> {};

TEST_P(Sample, DocumentLevelFactsAreRead) {
  VORN_REQUIRE_SAMPLES();
  const SampleFacts& s = GetParam();
  int16_t status = -9;
  ConversionContext& ctx = Convert(LoadSample(s.file), &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(ctx.documentObjects.root, nullptr);
  EXPECT_NE(ctx.documentObjects.workspace, nullptr);
  EXPECT_NEAR(ctx.pageSize.width / 65536.0, s.width, 1e-6);
  EXPECT_NEAR(ctx.pageSize.height / 65536.0, s.height, 1e-6);
  EXPECT_EQ(ctx.facingPages, s.facingPages);
  EXPECT_EQ(ctx.measureUnits.horizontal, s.units);
  EXPECT_EQ(ctx.measureUnits.vertical, s.units);
  EXPECT_GE(ChainLength(ctx.documentLists.spreads), 1);
  EXPECT_EQ(ChainLength(ctx.documentLists.masterSpreads), 1);
  EXPECT_EQ(ChainLength(ctx.documentLists.sections), 1);
  const std::vector<LayerRecord> layers = LayersOf(ctx);
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_TRUE(Narrow(layers[0].name) == "Layer 1" || Narrow(layers[0].name) == "Ebene 1")
      << Narrow(layers[0].name);
  ASSERT_EQ(ChainLength(ctx.documentLists.fontFamilies), s.fonts);
  EXPECT_STREQ(ctx.documentLists.fontFamilies->familyName.text, s.firstFont);
  for (const FontFamilyRecord* f = ctx.documentLists.fontFamilies; f != nullptr; f = f->next) {
    EXPECT_EQ(ChainLength(f->faces), f->faceCount) << f->familyName.text;
    for (const FontFaceRecord* face = f->faces; face != nullptr; face = face->next) {
      EXPECT_GT(face->names[0].length, 0) << f->familyName.text;
      EXPECT_GT(face->names[5].length, 0) << f->familyName.text;  // every face ends with its version
    }
  }
  // the first spread layer of every spread holds its pages
  for (const SpreadRecord* sp = ctx.documentLists.spreads; sp != nullptr; sp = sp->next) {
    ASSERT_NE(sp->layers, nullptr);
    EXPECT_NE(sp->layers->items, nullptr);
  }
  EXPECT_FALSE(ctx.problems.damaged);
  EXPECT_EQ(ctx.problemFlags.salvage, 0);
  EXPECT_EQ(ctx.problemFlags.itemProblems, 0);
  EXPECT_EQ(ctx.problemFlags.missingSpreads + ctx.problemFlags.missingSpreadLayers, 0);
  EXPECT_EQ(ErrorCount(), 0) << ErrorListText();
  EXPECT_GT(CountModelBlocks(ctx), 100);
  FreeDocumentModel(&ctx);
  EXPECT_EQ(CountModelBlocks(ctx), 0);
  ReleaseFontCache();  // kept by the process, not by the document model
  EXPECT_EQ(platform::LiveGlobalBlocks(), liveBlocks_);
}

INSTANTIATE_TEST_SUITE_P(Real, Sample, ::testing::ValuesIn(kSamples), [](const auto& param) {
  std::string name = param.param.file;
  for (char& ch : name) {
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

TEST_F(ReadDriverTest, SampleReadThroughTheHostFileClosesItOnceLoaded) {
  VORN_REQUIRE_SAMPLES();
  BoundHost host;
  ConversionContext& ctx = NewContext({});
  FreeDocumentModel(&ctx);
  const std::string path = platform::ToWindowsPath((SamplesDir() / "blerchin_resume.indd").string());
  hostapi::HostFileRef ref = 0;
  ASSERT_EQ(XTOpenFile(int16_t(0), 0, path.c_str(), 1, &ref), 0);
  ctx.fileRef = ref;
  ctx.closeAfterLoad = 1;
  CurrentConversionContext = &ctx;
  EXPECT_EQ(ReadInDesign(&ctx, 1), 0);
  EXPECT_EQ(ctx.fileRef, 0u);
  EXPECT_EQ(host->openFiles(), 0u);
  EXPECT_EQ(ctx.fileSize, 1462272);
  EXPECT_EQ(ctx.imageSize, 1462272);
  EXPECT_EQ(ctx.pageSize.width, 612 * 65536.0);
  EXPECT_EQ(ChainLength(ctx.documentLists.fontFamilies), 6);
}

TEST_F(ReadDriverTest, DamagedSampleIsSalvagedAndReported) {
  VORN_REQUIRE_SAMPLES();
  int16_t status = 0;
  ConversionContext& ctx = Convert(LoadSample("exiftool_InDesign.indd"), &status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(ctx.problemFlags.salvage, 1);
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_NE(ErrorListText().find("the document root is missing"), std::string::npos);
}

}  // namespace
}  // namespace vorn::test
