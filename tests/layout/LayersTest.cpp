// Host layers of a conversion: one per InDesign layer, the run-around layers, the layer choice of
// a box, the layer pass and the clean-up.
#include <cstring>

#include "Common/Vorn_CreateObject/BoxTags.h"
#include "Common/Vorn_CreateObject/Layers.h"
#include "LayoutDocument.h"
#include "Public/HostWrappers.h"

namespace vorn::test {
namespace {

class Layers : public LayoutTest {
 protected:
  // A document with the given layers and one page.
  LayoutDocument WithLayers(const std::vector<LayerSpec>& layers) {
    LayoutDocument doc;
    for (const LayerSpec& l : layers) doc.AddLayer(l);
    doc.AddLayoutSpread(true, Spread({PageSpec{}}));
    doc.AddLayoutSpread(false, Spread({PageSpec{}}));
    return doc;
  }
  int32_t HostLayer(ConversionContext& ctx, int32_t index) {
    return LayersOf(ctx)[size_t(index)].hostLayerId;
  }
  // A box on the current page, on the active layer.
  int32_t Box(ConversionContext& ctx) {
    hostapi::HostBoxRecord* r = nullptr;
    EXPECT_EQ(XTNewBoxRecord(ctx.hostDocument, 0, int16_t(5), &r), 0);
    r->bounds[2] = r->bounds[3] = 10 * hostapi::kFixedOne;
    int32_t box = 0;
    EXPECT_EQ(XTInstallBox(ctx.hostDocument, r, 0, 0, 0, &box), 0);
    XTDisposeBoxRecord(r, 1);
    return box;
  }
  void Tag(int32_t box, uint32_t tag, int32_t value) {
    int32_t ref = 0;
    hostapi::HostHandle block = 0;
    ASSERT_EQ(XTGetBoxDataRef(box, &ref), 0);
    ASSERT_EQ(XTNewHandle(4, &block), 0);
    void* bytes = nullptr;
    XTLockHandle(block, &bytes);
    std::memcpy(bytes, &value, 4);  // little-endian, as the builder writes tags
    XTUnlockHandle(block);
    ASSERT_EQ(XTSetBoxData(ref, tag, block), 0);
    XTDisposeHandle(block);
  }
  std::string LayerOfBox(int32_t index) {
    const nlohmann::json boxes = SavedLayout()["spreads"][0]["boxes"];
    return boxes[size_t(index)]["layer"];
  }
};

TEST_F(Layers, EachInDesignLayerGetsAHostLayerWithItsSettingsAndTheFirstStaysUnlockedUntilTheCleanUp) {
  LayerSpec base{"Base", 1, 1, 1, 0, 1};    // visible, locked, printed
  LayerSpec notes{"Notes", 1, 0, 0, 1, 0};  // hidden, unlocked, keeps run-around, not printed
  LayoutDocument doc = WithLayers({base, notes});
  ConversionContext& ctx = Prepare(doc);
  CreateLayers(&ctx);
  EXPECT_EQ(LayerNames(), (std::vector<std::string>{"Default", "Notes", "Base"}));  // the first made last
  EXPECT_EQ(SavedLayer("Notes"),
            nlohmann::json::parse(R"({"active":false,"color":"#000000","keepRunaround":true,
      "locked":false,"name":"Notes","printable":false,"visible":false})"));
  EXPECT_EQ(SavedLayer("Base")["locked"], false);
  EXPECT_EQ(SavedLayer("Base")["active"], true);
  EXPECT_EQ(ctx.runAroundLayers.firstLayer, HostLayer(ctx, 0));
  CleanUpRunAroundLayers(&ctx);
  EXPECT_EQ(LayerNames(), (std::vector<std::string>{"Base", "Default", "Notes"}));
  EXPECT_EQ(SavedLayer("Base")["locked"], true);
  EXPECT_EQ(SavedLayer("Base")["printable"], true);
}

TEST_F(Layers, ATakenNameGetsASuffixAndALayerWhoseNamesAreBothTakenIsNotMade) {
  LayoutDocument doc = WithLayers({LayerSpec{"Base"}, LayerSpec{"Default"}, LayerSpec{"Default"}});
  ConversionContext& ctx = Prepare(doc);
  CreateLayers(&ctx);
  EXPECT_EQ(LayerNames(), (std::vector<std::string>{"Default", "Default_2", "Base"}));
  EXPECT_GT(HostLayer(ctx, 1), 0);
  EXPECT_EQ(HostLayer(ctx, 2), -1);
  // Nothing was asked of a layer id the host never gave.
  for (const auto& e : host().journal()) EXPECT_NE(e.status, hostapi::kErrBadId) << e.name;
}

// The first layer's names are both taken ("Default", and "Default_2" by the second record): no
// first layer is made, and the document's own Default layer becomes the active one.
TEST_F(Layers, WithoutAFirstLayerTheDefaultLayerBecomesActive) {
  LayoutDocument doc = WithLayers({LayerSpec{"Default"}, LayerSpec{"Default"}});
  ConversionContext& ctx = Prepare(doc);
  int32_t earlier = 0;
  ASSERT_EQ(XTNewLayer(ctx.hostDocument, "Earlier", &earlier), 0);
  ASSERT_EQ(XTSetActiveLayer(ctx.hostDocument, earlier), 0);
  CreateLayers(&ctx);
  EXPECT_EQ(ctx.runAroundLayers.firstLayer, 0);
  EXPECT_EQ(SavedLayer("Default")["active"], true);
  EXPECT_EQ(SavedLayer("Earlier")["active"], false);
  Box(ctx);
  EXPECT_EQ(LayerOfBox(0), "Default") << "new boxes go on it";
}

TEST_F(Layers, RunAroundLayersCollectTheirBoxesAndGoWhenEmpty) {
  ConversionOptions.fixRunArounds = 1;
  LayoutDocument doc = WithLayers({LayerSpec{"Base"}});
  ConversionContext& ctx = Prepare(doc);
  CreateLayers(&ctx);
  EXPECT_EQ(LayerNames(),
            (std::vector<std::string>{"Default", "VornRunAroundLayer", "VornIgnRunAroundLayer", "Base"}));
  const RunAroundLayerState& s = ctx.runAroundLayers;
  ASSERT_GT(s.runAroundLayer, 0);
  ASSERT_GT(s.ignoreLayer, 0);
  const LayerRecord base = LayersOf(ctx)[0];
  // A box that ignores wrap goes to the ignore layer even with a run-around of its own.
  EXPECT_EQ(ChooseBoxLayer(&ctx, base, 1, 1), s.ignoreLayer);
  EXPECT_EQ(ChooseBoxLayer(&ctx, base, 0, 1), s.runAroundLayer);
  EXPECT_EQ(ChooseBoxLayer(&ctx, base, 0, 0), base.hostLayerId);
  EXPECT_EQ(s.ignoreCount, 1);
  EXPECT_EQ(s.runAroundCount, 1);
  ctx.runAroundLayers.runAroundCount = 0;  // as if no box had a run-around
  CleanUpRunAroundLayers(&ctx);
  EXPECT_EQ(LayerNames(), (std::vector<std::string>{"Base", "Default", "VornIgnRunAroundLayer"}));
  EXPECT_EQ(s.runAroundLayer, 0);
  EXPECT_EQ(s.ignoreLayer, 0);
  CleanUpRunAroundLayers(&ctx);  // a second call deletes nothing more
  EXPECT_EQ(LayerNames().size(), 3u);
}

TEST_F(Layers, BoxesGoOntoLockedLayersAndTheLayersStayLocked) {
  const LayerSpec locked{"Locked", 1, 1, 1}, base{"Base", 1, 1, 1};
  LayoutDocument doc = WithLayers({base, locked});
  ConversionContext& ctx = Prepare(doc);
  CreateLayers(&ctx);
  EXPECT_EQ(SavedLayer("Locked")["locked"], true);
  const int32_t a = Box(ctx), b = Box(ctx);
  PutBoxOnLayer(&ctx, a, HostLayer(ctx, 1));
  PutBoxOnLayer(&ctx, b, HostLayer(ctx, 0));  // the first layer, locked in InDesign
  PutBoxOnLayer(&ctx, b, -1);                 // no layer: the box stays where it is
  EXPECT_EQ(LayerOfBox(0), "Locked");
  EXPECT_EQ(LayerOfBox(1), "Base");
  EXPECT_EQ(SavedLayer("Locked")["locked"], true);
  EXPECT_EQ(SavedLayer("Base")["locked"], false);  // until the clean-up
  EXPECT_EQ(host().CountCalls<hostapi::fn::XTUpdateBoxLayer>(), 3u);
}

TEST_F(Layers, TheLayerPassMovesTaggedBoxesAndStripsTheirTags) {
  LayoutDocument doc = WithLayers({LayerSpec{"Base"}, LayerSpec{"Top"}});
  ConversionContext& ctx = Prepare(doc);
  CreateLayers(&ctx);
  const std::vector<LayerRecord> records = LayersOf(ctx);
  const int32_t tagged = Box(ctx), plain = Box(ctx);
  Tag(tagged, kTagLayer, records[1].uid);
  Tag(tagged, kTagIgnoreWrap, 0);
  AssignItemLayers(&ctx);
  EXPECT_EQ(LayerOfBox(0), "Top");
  EXPECT_EQ(LayerOfBox(1), "Base");
  int32_t value = 0;
  EXPECT_FALSE(ReadBoxTag(tagged, kTagLayer, &value));
  EXPECT_FALSE(ReadBoxTag(tagged, kTagIgnoreWrap, &value));
  EXPECT_FALSE(ReadBoxTag(plain, kTagLayer, &value));
}

TEST_F(Layers, WithOneLayerThePassLeavesTheTags) {
  LayoutDocument doc = WithLayers({LayerSpec{"Base"}});
  ConversionContext& ctx = Prepare(doc);
  CreateLayers(&ctx);
  const int32_t box = Box(ctx);
  Tag(box, kTagLayer, LayersOf(ctx)[0].uid);
  AssignItemLayers(&ctx);
  int32_t value = 0;
  EXPECT_TRUE(ReadBoxTag(box, kTagLayer, &value));
  EXPECT_EQ(value, LayersOf(ctx)[0].uid);
}

}  // namespace
}  // namespace vorn::test
