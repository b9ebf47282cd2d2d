// Layer records: the values of the layer data, whose offsets move with version 5, and which
// records are layers at all.
#include <chrono>

#include "readdriver/DocumentFixture.h"
#include "readdriver/ReadDriverTestSupport.h"

namespace vorn::test {
namespace {

LayerSpec Distinct(const std::string& name) {
  LayerSpec s;
  s.name = name;
  s.b = 11;
  s.a = 12;
  s.dSource = 0;
  s.e = 14;
  s.f = 15;
  s.c = 16;
  s.colour = 0x01020304;
  return s;
}

struct VersionCase {
  int32_t major;
  ByteOrder order;
  int32_t valueC;  // the int16 after the name counts from version 3
  int32_t valueD;  // version 5 on: 1 when the int16 at data + 4 is 0
};

class LayerOffsets : public ReadDriverTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(LayerOffsets, ValuesComeFromTheirVersionsOffsets) {
  const VersionCase& v = GetParam();
  DocumentFixture doc(v.major, v.order);
  LayerSpec hidden = Distinct("Pages");
  hidden.isLayer = 0;
  doc.AddLayer(hidden);
  const int32_t first = doc.AddLayer(Distinct("Layer 1"));
  LayerSpec second = Distinct("Ebene 2");
  second.dSource = 7;
  const int32_t secondUid = doc.AddLayer(second);
  doc.AddSpread(true, {PageBounds{}});
  ConversionContext& ctx = ReadModel(doc.Bytes());

  const std::vector<LayerRecord> layers = LayersOf(ctx);
  ASSERT_EQ(layers.size(), 2u);
  const LayerRecord& l = layers[0];
  EXPECT_EQ(l.uid, first);
  EXPECT_EQ(l.hostLayerId, 0);
  EXPECT_EQ(Narrow(l.name), "Layer 1");
  EXPECT_EQ(l.colour, 0x01020304);
  EXPECT_EQ(l.valueA, 12);
  EXPECT_EQ(l.valueB, 11);
  EXPECT_EQ(l.valueC, v.valueC);
  EXPECT_EQ(l.valueD, v.valueD);
  EXPECT_EQ(l.valueE, 14);
  EXPECT_EQ(l.valueF, 15);
  EXPECT_EQ(layers[1].uid, secondUid);
  EXPECT_EQ(Narrow(layers[1].name), "Ebene 2");
  EXPECT_EQ(layers[1].valueD, 0);
}

INSTANTIATE_TEST_SUITE_P(Versions, LayerOffsets,
                         ::testing::Values(VersionCase{2, ByteOrder::kBig, 0, 0},
                                           VersionCase{4, ByteOrder::kBig, 16, 0},
                                           VersionCase{4, ByteOrder::kLittle, 16, 0},
                                           VersionCase{5, ByteOrder::kLittle, 16, 1},
                                           VersionCase{7, ByteOrder::kBig, 16, 1}));

TEST_F(ReadDriverTest, WithoutLayerListEveryLayerObjectCounts) {
  DocumentFixture doc;
  doc.withLayerList = false;
  doc.AddLayer(Distinct("Layer 1"));
  doc.AddLayer(Distinct("Layer 2"));
  doc.AddSpread(true, {PageBounds{}});
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_EQ(LayersOf(ctx).size(), 2u);
  EXPECT_EQ(ctx.problemFlags.layerListMissing, 0);
}

TEST_F(ReadDriverTest, DocumentWithoutLayersIsNoted) {
  DocumentFixture doc;
  doc.AddSpread(true, {PageBounds{}});
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_EQ(ctx.layerObjects, nullptr);
  EXPECT_EQ(ctx.recordArrays.layers, 0u);
  EXPECT_EQ(ctx.problemFlags.layerListMissing, 1);
}

TEST_F(ReadDriverTest, ShortLayerDataIsNoLayer) {
  DocumentFixture doc;
  const int32_t uid = doc.NextUid();
  doc.model.Add(uid, kLayerClass).Attr(772, FixtureData().I16(1).I16(1));
  doc.withLayerList = false;
  doc.AddSpread(true, {PageBounds{}});
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_NE(ctx.layerObjects, nullptr);
  EXPECT_TRUE(LayersOf(ctx).empty());
}

// The layer array is made with room for every layer: many layers are read in time that grows
// with their number (an array grown a few records at a time was copied over and over).
TEST_F(ReadDriverTest, ManyLayersFillTheArrayInOneGo) {
  constexpr int32_t kLayers = 20000;
  DocumentFixture doc;
  for (int32_t i = 0; i < kLayers; ++i) doc.AddLayer({});
  doc.AddSpread(true, {PageBounds{}});
  ConversionContext& ctx = NewContext(doc.Bytes());
  const auto start = std::chrono::steady_clock::now();
  ReadDocumentModel(&ctx, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(LayersOf(ctx).size(), size_t(kLayers));
}

}  // namespace
}  // namespace vorn::test
