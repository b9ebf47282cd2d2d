// The picture reader on the real InDesign files: every picture frame gets its link as the
// document names it, its type, its preview and a finite placement.
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "Common/ReadInDesign/PictureTypes.h"
#include "Common/ReadInDesign/PlacedGraphic.h"
#include "framework/KVPathText.h"
#include "items/ItemFixture.h"

namespace vorn::test {
namespace {

struct SamplePictures {
  const char* file;
  std::set<std::string> links;  // the file names of the links, as the document stores them
  std::set<uint32_t> types;
};

// The link texts and type names the documents store (location records, 35986).
const SamplePictures kSamples[] = {
    {"tinananzala_trifold_brochure.indd",
     {"attachment.pdf", "IMG-20190813-WA0007.jpg", "12b.jpg", "9b.jpg"},
     {kTypePDF, kTypeJPEG}},
    {"anitah_portfolio.indd",
     {"Kimanzi-splashing_sneaker.pdf", "curtain.psd", "Joweb graphic designers.ai", "my design work.ai",
      "Dicas logo.psd", "basket.psd", "mesh flower.ai", "Forbes magazine.indd", "masonic temple.ai",
      "advert.indd", "black denimco.ai"},
     {kTypePDF, kTypePSD, kTypeEPSF}},
};

std::string Leaf(const FileRecord& r) {
  char path[4096] = {};
  TextRecToPath(&r.path, path, sizeof path);
  const std::string p = path;
  return p.substr(p.find_last_of("\\:") + 1);
}

class PictureSamples : public ReadDriverTest, public ::testing::WithParamInterface<SamplePictures> {};

TEST_P(PictureSamples, EveryPictureFrameGetsItsLinkPreviewAndPlacement) {
  VORN_REQUIRE_SAMPLES();
  const SamplePictures& s = GetParam();
  std::ifstream in(SamplesDir() / s.file, std::ios::binary);
  ConversionContext& ctx = ReadModel({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  PictureSink sink;
  for (const SpreadRecord* d = ctx.documentLists.spreads; d != nullptr; d = d->next)
    ConvertSpreadItems(&ctx, d);
  std::set<std::string> links;
  std::set<uint32_t> types;
  for (const SeenBox& b : sink.boxes) {
    if (b.box.contentType != kContentPicture) continue;
    const PictureSettings& p = b.box.picture;
    links.insert(Leaf(p.file));
    types.insert(uint32_t(p.fileType));
    EXPECT_NE(p.previewUid, 0) << b.uid;
    EXPECT_TRUE(p.previewType == int32_t(kTypeJPEG) || p.previewType == int32_t(kTypeTIFF)) << b.uid;
    for (double v : {p.xScale, p.yScale}) EXPECT_TRUE(std::isfinite(v) && v > 0) << b.uid;
    for (double v : {p.xOffset, p.yOffset, p.angle}) EXPECT_TRUE(std::isfinite(v)) << b.uid;
  }
  EXPECT_EQ(links, s.links);
  EXPECT_EQ(types, s.types);
  EXPECT_EQ(ctx.missingPictures.size(), s.links.size());  // the linked files are not on this machine
  EXPECT_FALSE(ctx.problems.damaged);
}

INSTANTIATE_TEST_SUITE_P(Samples, PictureSamples, ::testing::ValuesIn(kSamples));

}  // namespace
}  // namespace vorn::test
