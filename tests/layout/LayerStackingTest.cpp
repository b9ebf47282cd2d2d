// Several layers through a whole conversion: the order the host's layers stack in, the layer
// each item's box ends on, and the order the boxes were made in (the document's layer order,
// whatever order the spread lists its layers' items in).
#include "layout/FramesDocument.h"

namespace vorn::test {
namespace {

class LayerStacking : public LayoutTest {
 protected:
  // The saved spread's boxes, back to front, as (layer, bounds).
  std::vector<std::pair<std::string, nlohmann::json>> Boxes(size_t spread) {
    std::vector<std::pair<std::string, nlohmann::json>> out;
    const nlohmann::json boxes = SavedLayout()["spreads"][spread]["boxes"];
    for (const auto& b : boxes) out.emplace_back(b["layer"], b["bounds"]);
    return out;
  }
};

// With Fix RunArounds on or off (its two layers come and go again when no box needs them).
class LayerOrder : public LayerStacking, public ::testing::WithParamInterface<int32_t> {};

TEST_P(LayerOrder, LayersStackTheFirstAtTheBackAndTheOthersInTheirOrderWithTheirBoxes) {
  ConversionOptions.fixRunArounds = GetParam();
  FramesDocument doc;
  const int32_t first = doc.AddLayer(LayerSpec{"First"});
  const int32_t second = doc.AddLayer(LayerSpec{"Second"});
  const int32_t third = doc.AddLayer(LayerSpec{"Third"});
  const int32_t spread = doc.AddPageSpread();
  // The spread lists the third layer's items first, the first layer's last.
  doc.AddItemLayer(spread, third, {doc.Rectangle({30, 30, 40, 40})});
  doc.AddItemLayer(spread, second, {doc.Rectangle({20, 20, 30, 30})});
  doc.AddItemLayer(spread, first, {doc.Rectangle({10, 10, 20, 20}), doc.Rectangle({50, 10, 60, 20})});
  int16_t status = 0;
  Convert(doc.Bytes(), &status);
  EXPECT_EQ(status, 0);
  // Back to front; the run-around layers stayed empty and are gone again.
  EXPECT_EQ(LayerNames(), (std::vector<std::string>{"First", "Default", "Second", "Third"}));
  EXPECT_EQ(SavedLayer("First")["active"], true);
  using Box = std::pair<std::string, nlohmann::json>;
  EXPECT_EQ(Boxes(0), (std::vector<Box>{{"First", {10.0, 10.0, 20.0, 20.0}},
                                        {"First", {50.0, 10.0, 60.0, 20.0}},
                                        {"Second", {20.0, 20.0, 30.0, 30.0}},
                                        {"Third", {30.0, 30.0, 40.0, 40.0}}}));
}

INSTANTIATE_TEST_SUITE_P(FixRunArounds, LayerOrder, ::testing::Values(0, 1));

// With Fix RunArounds on, a box with a text wrap goes to the run-around layer, made with the
// other layers and in front of them; the empty ignore layer goes again.
TEST_F(LayerStacking, AWrappedBoxGoesToTheRunAroundLayerInFrontOfTheOthers) {
  ConversionOptions.fixRunArounds = 1;
  FramesDocument doc;
  const int32_t first = doc.AddLayer(LayerSpec{"First"});
  const int32_t second = doc.AddLayer(LayerSpec{"Second"});
  const int32_t spread = doc.AddPageSpread();
  const int32_t wrapped = doc.Rectangle({10, 10, 20, 20});
  doc.Object(wrapped).Attr(14083, FixtureData().I16(2).I16(0).I32(0).F64(3).F64(3).F64(3).F64(3));
  doc.AddItemLayer(spread, first, {wrapped, doc.Rectangle({30, 30, 40, 40})});
  doc.AddItemLayer(spread, second, {doc.Rectangle({50, 50, 60, 60})});
  int16_t status = 0;
  Convert(doc.Bytes(), &status);
  EXPECT_EQ(LayerNames(), (std::vector<std::string>{"First", "Default", "Second", "VornRunAroundLayer"}));
  using Box = std::pair<std::string, nlohmann::json>;
  EXPECT_EQ(Boxes(0), (std::vector<Box>{{"VornRunAroundLayer", {10.0, 10.0, 20.0, 20.0}},
                                        {"First", {30.0, 30.0, 40.0, 40.0}},
                                        {"Second", {50.0, 50.0, 60.0, 60.0}}}));
}

// Items on a layer that is not in the document's layer list are never converted.
TEST_F(LayerStacking, ItemsOfALayerTheDocumentDoesNotListAreLeftOut) {
  FramesDocument doc;
  const int32_t listed = doc.AddLayer(LayerSpec{"Listed"});
  const int32_t spread = doc.AddPageSpread();
  doc.AddItemLayer(spread, listed, {doc.Rectangle({10, 10, 20, 20})});
  doc.AddItemLayer(spread, listed + 1000, {doc.Rectangle({30, 30, 40, 40})});
  int16_t status = 0;
  Convert(doc.Bytes(), &status);
  using Box = std::pair<std::string, nlohmann::json>;
  EXPECT_EQ(Boxes(0), (std::vector<Box>{{"Listed", {10.0, 10.0, 20.0, 20.0}}}));
}

// A master's items through the layers of a CS3 document: the first layer hidden and empty, the
// second holding every item. The master page's boxes stand on the layer of their items, and so
// do their copies on the page that shows the master (the master page once had them all on the
// hidden first layer, and looked empty). With Fix RunArounds on, a wrapped master item goes to
// the run-around layer on both, and that layer stays.
class MasterLayers : public LayerStacking, public ::testing::WithParamInterface<int32_t> {};

TEST_P(MasterLayers, AMastersItemsStandOnTheirOwnLayerOnTheMasterPageAndOnItsPages) {
  ConversionOptions.fixRunArounds = GetParam();
  FramesDocument doc;
  doc.SetFacing(false);
  doc.AddLayer(LayerSpec{"Ebene 2"});                   // hidden, no item
  const int32_t shown = doc.AddLayer(LayerSpec{"Ebene 1", 1, 1});  // shown
  const int32_t master = doc.AddMasterSpread();
  const int32_t wrapped = doc.Rectangle({30, 30, 40, 40});
  doc.Object(wrapped).Attr(14083, FixtureData().I16(2).I16(0).I32(0).F64(3).F64(3).F64(3).F64(3));
  doc.AddItemLayer(master, shown, {doc.Rectangle({10, 10, 20, 20}), wrapped});
  const int32_t spread = doc.AddPageSpread(master);
  doc.AddItemLayer(spread, shown, {doc.Rectangle({50, 50, 60, 60})});
  int16_t status = 0;
  Convert(doc.Bytes(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(SavedLayer("Ebene 2")["visible"], false);
  EXPECT_EQ(SavedLayer("Ebene 1")["visible"], true);
  const std::string wrappedLayer = GetParam() != 0 ? "VornRunAroundLayer" : "Ebene 1";
  using Box = std::pair<std::string, nlohmann::json>;
  const std::vector<Box> masterBoxes{{"Ebene 1", {10.0, 10.0, 20.0, 20.0}}, {wrappedLayer, {30.0, 30.0, 40.0, 40.0}}};
  const nlohmann::json masterPage = SavedLayout()["masterPages"][2];
  ASSERT_EQ(masterPage["name"], "A-Master");
  std::vector<Box> onMaster;
  for (const auto& b : masterPage["spreads"][0]["boxes"]) onMaster.emplace_back(b["layer"], b["bounds"]);
  EXPECT_EQ(onMaster, masterBoxes);
  std::vector<Box> onPage = masterBoxes;
  onPage.emplace_back("Ebene 1", nlohmann::json{50.0, 50.0, 60.0, 60.0});
  EXPECT_EQ(Boxes(0), onPage);
}

INSTANTIATE_TEST_SUITE_P(FixRunArounds, MasterLayers, ::testing::Values(0, 1));

}  // namespace
}  // namespace vorn::test
