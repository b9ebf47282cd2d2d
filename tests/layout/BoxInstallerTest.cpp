// The box installer: a BoxRecord becomes a host box with its settings, outline, run-around,
// text settings, picture steps, drop shadow and layer.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Common/ReadInDesign/ItemWalk.h"
#include "Common/Vorn_CreateObject/BoxInstaller.h"
#include "Common/Vorn_CreateObject/BoxRecordOps.h"
#include "Common/Vorn_CreateObject/Layers.h"
#include "Common/Vorn_CreateObject/Spreads.h"
#include "Common/Vorn_ImagePreview/PictureTempFiles.h"
#include "LayoutDocument.h"
#include "Public/HostWrappers.h"
#include "Win/VornPC.h"
#include "items/ItemFixture.h"

namespace vorn::test {
namespace {

constexpr double kU = 65536.0;

class BoxInstaller : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    LayoutDocument doc;
    doc.AddLayer(LayerSpec{"Base"});
    doc.AddLayer(LayerSpec{"Top"});
    doc.AddLayoutSpread(true, Spread({PageSpec{}}));
    doc.AddLayoutSpread(false, Spread({PageSpec{}}));
    ctx_ = &Prepare(doc);
    savedShadowCode_ = DropShadowXTCode;
  }
  void TearDown() override {
    EndPictureTempBatch();  // the placeholders of picture boxes
    DropShadowXTCode = savedShadowCode_;
    for (PathGeometry g : geometries_) FreePathGeometry(g);
    LayoutTest::TearDown();
  }
  void MakeLayers() { CreateLayers(ctx_); }

  // A plain rectangle as the item walk leaves it before its graphic attributes.
  static BoxRecord Rect(double top, double left, double bottom, double right,
                        int32_t content = kContentText) {
    BoxRecord b;
    std::memset(static_cast<void*>(&b), 0, sizeof b);
    b.contentType = content;
    b.shapeType = kShapeRectangle;
    b.bounds = {top * kU, left * kU, bottom * kU, right * kU};
    b.fill = {0, kU, 1, {}};
    b.frame.colour = 1;
    b.frame.noGap = 1;
    b.effects.opacity = b.effects.fillOpacity = b.effects.strokeOpacity = kU;
    b.textFrame.columns = 1;
    b.textFrame.gutter = 12 * kU;
    b.runAround.picture.kind = 1;
    b.picture.colour = 1;
    b.picture.shade = b.picture.opacity = b.picture.viewValues[0] = b.picture.viewValues[1] = kU;
    return b;
  }
  // An outline read from path data (points in points).
  PathGeometry Outline(const FixtureData& data) {
    const std::vector<uint8_t> bytes = data.Encode(ByteOrder::kLittle);
    AttrRecord rec{77, 5675, int32_t(bytes.size()), const_cast<uint8_t*>(bytes.data()), nullptr};
    const PathGeometry g = ReadPathGeometry(ctx_, &rec, DocMatrix{1, 0, 0, 1, 0, 0}, false);
    geometries_.push_back(g);
    return g;
  }
  // What the host keeps for a box.
  hostapi::HostBoxRecord Record(int32_t box) {
    hostapi::HostBoxRecord* r = nullptr;
    EXPECT_EQ(XTGetBoxRecord(0, box, 0, &r), 0);
    const hostapi::HostBoxRecord copy = *r;
    XTDisposeBoxRecord(r, 1);
    return copy;
  }
  nlohmann::json SavedBox(size_t index) {
    const nlohmann::json boxes = SavedLayout()["spreads"][0]["boxes"];
    return boxes[index];
  }
  int32_t Install(BoxRecord& b) {
    EXPECT_EQ(BuildBoxFromItem(ctx_, &b), 0);
    return b.hostBoxId;
  }

  ConversionContext* ctx_ = nullptr;
  uint32_t savedShadowCode_ = 0;
  std::vector<PathGeometry> geometries_;
};

TEST_F(BoxInstaller, AnEmptyRectangleIsAskedAsAPictureBoxButStaysEmpty) {
  ConversionOptions.pictureHandling = kPictureUse;
  BoxRecord b = Rect(10, 20, 110, 220, kContentNone);
  const int32_t box = Install(b);
  ASSERT_NE(box, 0);
  EXPECT_EQ(SavedBox(0)["kind"], "none");
  EXPECT_EQ(SavedBox(0)["bounds"], nlohmann::json({10.0, 20.0, 110.0, 220.0}));
  EXPECT_EQ(log().find("LoadEmbeddedPicture"), std::string::npos);
  EXPECT_EQ(ctx_->currentTextBox, box);
  EXPECT_EQ(host().boxes().liveRecords(), 0u);
}

TEST_F(BoxInstaller, SettingsGoIntoTheHostsRecord) {
  BoxRecord b = Rect(0, 0, 50, 80);
  b.fill = {5, 0.5 * kU, 0, {}};
  b.effects.opacity = 0.5 * kU;
  b.effects.fillOpacity = 0.5 * kU;
  b.frame = {3.5 * kU, 6, kU, 2, 5, 1, 4 * kU, {1, 2, 3}, 0, -1, kU, {4, 5, 6}};
  b.rotation = 30 * kU;
  b.shapeType = kShapeRoundCorners;
  b.textFrame.columns = 0;  // 1 column and a 12 pt gutter
  b.textFrame.gutter = 0;
  const double insets[4] = {1 * kU, 2 * kU, 3 * kU, 4 * kU};
  std::copy(insets, insets + 4, b.textFrame.insets);
  b.textFrame.pathValues[4] = 1;
  const hostapi::HostBoxRecord r = Record(Install(b));
  EXPECT_EQ(r.flags1 & hostapi::kBoxNoBackground, 0u);
  EXPECT_EQ(r.backgroundColor, 5);
  EXPECT_EQ(r.backgroundShade, 32768);
  EXPECT_EQ(r.backgroundOpacity, 16384);  // a half of a half
  EXPECT_EQ(r.angle, 30 * 65536);
  EXPECT_EQ(r.frameWidth, int32_t(3.5 * kU));
  EXPECT_EQ(r.frameColor, 6);
  EXPECT_EQ(r.frameStyle, 2);
  EXPECT_EQ(r.frameOptions, 5 << 2);            // arrowheads at both ends, a gap colour
  EXPECT_EQ(r.gapColor, hostapi::kBoxNoColor);  // a swatch without a host colour
  EXPECT_EQ(r.cornerSize, 4 * 65536);
  EXPECT_EQ(r.overprint[0], 3u | 2u << 3 | 1u << 6 | 5u << 9 | 6u << 12);
  EXPECT_EQ(r.overprint[1], 4u);
  EXPECT_EQ(r.columns, 1);
  EXPECT_EQ(r.gutter, 12 * 65536);
  EXPECT_EQ(r.insets[2], 4 * 65536);  // first, second, fourth, third
  EXPECT_EQ(r.insets[3], 3 * 65536);
  EXPECT_NE(r.flags2 & hostapi::kBoxPathFlipped, 0u);
  EXPECT_EQ(SavedBox(0)["shape"], "roundedRectangle");
}

// Columns and gutters past the host's limits (1 to 30 columns, 0 to 288 pt) are held to the
// nearest it takes, and a gutter of 0 between several columns stays: the box is made (before, 256 columns wrapped to 0 and the host refused the box
// and its story). The first such box of the document is logged, the others not.
TEST_F(BoxInstaller, ColumnsAndGuttersOutsideTheHostsLimitsAreHeldToThem) {
  const double nan = std::nan("");
  struct Case {
    int32_t columns;
    double gutter;  // points
    int expectedColumns;
    double expectedGutter;
  } cases[] = {
      {256, 12, 30, 12},
      {31, 12, 30, 12},
      {-3, 12, 1, 12},
      {1000000, 6, 30, 6},
      {30, 288, 30, 288},
      {2, -5, 2, 0},
      {2, 300, 2, 288},
      {2, nan, 2, 0},
      {0, 0, 1, 12},
      {1, 0, 1, 12},
      {4, 0, 4, 0},  // a gutter of 0 between several columns stays (it once became 12 pt)
      {4, 1e12, 4, 288},
      {-2147483647, -1e12, 1, 0},
  };
  double top = 0;
  for (const Case& c : cases) {
    BoxRecord b = Rect(top, 0, top + 20, 100);
    top += 25;
    b.textFrame.columns = c.columns;
    b.textFrame.gutter = c.gutter * kU;
    const int32_t box = Install(b);
    ASSERT_NE(box, 0) << c.columns << " " << c.gutter;
    const hostapi::HostBoxRecord r = Record(box);
    EXPECT_EQ(r.columns, c.expectedColumns) << c.columns;
    EXPECT_EQ(r.gutter, int32_t(c.expectedGutter * kU)) << c.gutter;
  }
  const std::string marker = "held to";
  const size_t first = log().find(marker);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(log().find("256 columns", 0), std::string::npos) << "the first box is the one logged";
  EXPECT_EQ(log().find(marker, first + 1), std::string::npos) << "logged once per document";
}

struct OutlineCase {
  int32_t shape;
  int32_t alignment;
  double grow;  // points on every side
};

class Outlines : public BoxInstaller, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(Outlines, ClosedOutlinesGrowByTheFrameOutsideThePath) {
  const OutlineCase& c = GetParam();
  BoxRecord b = Rect(100, 100, 200, 300, kContentNone);
  b.shapeType = c.shape;
  b.frame.width = 4 * kU;
  b.frame.colour = 1;
  b.frame.strokeAlignment = c.alignment;
  b.pathGeometry =
      Outline(PathData({{{Corner(100, 100), Corner(300, 100), Corner(200, 200)}, c.shape == 11}}));
  const int32_t box = Install(b);
  EXPECT_EQ(b.pathGeometry, 0);  // freed and cleared
  geometries_.clear();
  const nlohmann::json saved = SavedBox(0);
  EXPECT_EQ(saved["bounds"], nlohmann::json({100 - c.grow, 100 - c.grow, 200 + c.grow, 300 + c.grow})) << box;
  EXPECT_EQ(saved["path"]["closed"], c.shape == 11);
}

INSTANTIATE_TEST_SUITE_P(StrokeAlignments, Outlines,
                         ::testing::Values(OutlineCase{11, 0, 2}, OutlineCase{11, 2, 4},
                                           OutlineCase{11, 1, 0}, OutlineCase{4, 0, 0},
                                           OutlineCase{4, 2, 0}));

// A closed outline whose points lie three 16.16 units apart from top to bottom is not widened by
// its centred 4 pt frame (that would stretch it some 44 000 times), and one the host refuses to
// map stays as it was: no contour is updated after a map that did not happen.
TEST_F(BoxInstaller, OutlinesTooThinToWidenOrThatTheHostDoesNotMapKeepTheirBounds) {
  const double thin = 3.0 / kU;  // points
  struct Case {
    const char* what;
    double height;  // of the outline's points, in points
    bool refuse;    // the host refuses the map
    double grow;    // points on every side
  } cases[] = {
      {"thin", thin, false, 0},
      {"flat", 0, false, 0},
      {"refused", 100, true, 0},
      {"a hair is widened", 0.01, false, 2},
  };
  for (const Case& c : cases) {
    BoxRecord b = Rect(100, 100, 100 + c.height, 300, kContentNone);
    b.shapeType = 11;
    b.frame.width = 4 * kU;
    b.frame.colour = 1;
    b.pathGeometry = Outline(PathData({{{Corner(100, 100), Corner(300, 100), Corner(200, 100 + c.height)}}}));
    if (c.refuse) host().InjectFailure<hostapi::fn::XTMapShape>(hostapi::kErrBadParam, 1);
    host().ClearJournal();
    const int32_t box = Install(b);
    ASSERT_NE(box, 0) << c.what;
    geometries_.clear();
    hostapi::Fixed bounds[4];
    ASSERT_EQ(XTGetBoxBounds(box, bounds, 0, 0), 0);
    EXPECT_NEAR(bounds[0] / kU, 100 - c.grow, 1e-4) << c.what;
    EXPECT_NEAR(bounds[2] / kU, 100 + c.height + c.grow, 1e-4) << c.what;
    EXPECT_NEAR(bounds[3] / kU, 300 + c.grow, 1e-4) << c.what;
    EXPECT_EQ(host().CountCalls<hostapi::fn::XTUpdateContour>(), c.grow != 0 ? 1u : 0u) << c.what;
    ASSERT_EQ(XTDeleteBox(box, 0), 0);
  }
}

// A conversion stopped while a Bézier outline is built ends the outline there: the shape is
// given up and the box made without it.
TEST_F(BoxInstaller, AStopWhileAnOutlineIsBuiltGivesTheOutlineUp) {
  std::vector<SubpathDef> subpaths;
  for (int i = 0; i < 5; ++i)
    subpaths.push_back({{Corner(10 * i, 0), Corner(10 * i + 5, 0), Corner(10 * i, 5)}});
  BoxRecord b = Rect(0, 0, 5, 45, kContentNone);
  b.shapeType = 11;
  b.pathGeometry = Outline(PathData(subpaths));
  ctx_->abortFlag = 1;
  host().ClearJournal();
  const int32_t box = Install(b);
  ctx_->abortFlag = 0;
  geometries_.clear();
  EXPECT_EQ(host().CountCalls<hostapi::fn::XTAddContour>(), 0u);
  EXPECT_EQ(host().CountCalls<hostapi::fn::XTDisposeShape>(), 1u);
  ASSERT_NE(box, 0);
  EXPECT_EQ(Record(box).shape, 0u);
}

// A Bézier box of many subpaths costs the host a fixed amount per point: the host calls and the
// shape points they read or move grow with the subpaths, not with their square (each point
// added used to copy the whole shape, and a whole-shape call per subpath would do the same).
TEST_F(BoxInstaller, AnOutlineOfManySubpathsCostsTheHostAFixedAmountPerPoint) {
  const auto install = [&](int32_t subpaths, size_t* calls) {
    std::vector<SubpathDef> defs;
    for (int32_t i = 0; i < subpaths; ++i) {
      const double x = i % 100, y = i / 100;
      defs.push_back({{Corner(x, y), Corner(x + 0.5, y), Corner(x, y + 0.5)}});
    }
    BoxRecord b = Rect(0, 0, 100, 100, kContentNone);
    b.shapeType = 11;
    b.pathGeometry = Outline(PathData(defs));
    host().ClearJournal();
    const size_t before = host().boxes().shapePointVisits;
    const int32_t box = Install(b);
    EXPECT_NE(box, 0) << subpaths;
    EXPECT_EQ(host().CountCalls<hostapi::fn::XTAddContour>(), size_t(subpaths));
    // Three points and the closing one per subpath.
    EXPECT_EQ(host().CountCalls<hostapi::fn::XTAddShapePoint>(), size_t(4) * subpaths);
    *calls = host().journal().size();
    const size_t visits = host().boxes().shapePointVisits - before;
    EXPECT_EQ(XTDeleteBox(box, 0), 0);
    return visits;
  };
  size_t smallCalls = 0, largeCalls = 0;
  const size_t small = install(1000, &smallCalls), large = install(8000, &largeCalls);
  EXPECT_LE(largeCalls, 9 * smallCalls) << smallCalls << " " << largeCalls;
  EXPECT_LE(large, 9 * small) << small << " " << large;
  EXPECT_LE(large, size_t(20) * 8000 * 4) << "a fixed number of visits per point";
}

TEST_F(BoxInstaller, RunAroundBlocksAndTheirOutlinesGoToTheHost) {
  BoxRecord b = Rect(0, 0, 50, 50);
  b.runAround.box = {0, 1, {1 * kU, 2 * kU, 3 * kU, 4 * kU}, 7, 8, 2 * kU, 2 * kU, 6553.6, {11, 12, 13},
                     0, 0};
  b.runAround.boxOutline = Outline(PathData({{{Corner(0, 0), Corner(50, 0), Corner(0, 50)}}}));
  const hostapi::HostBoxRecord r = Record(Install(b));
  EXPECT_EQ(b.runAround.boxOutline, 0);
  geometries_.clear();
  EXPECT_EQ(r.runaround.kind, 1);
  EXPECT_EQ(r.runaround.outsets[3], 4 * 65536);
  EXPECT_EQ(r.runaround.options[0], 12);  // second, first and third option values
  EXPECT_EQ(r.runaround.options[1], 11);
  EXPECT_EQ(r.runaround.flags, 7);
  EXPECT_EQ(r.runaround.percentage, 6553);
  EXPECT_NE(r.runaround.outline, 0u);
  EXPECT_EQ(r.pictureRunaround.kind, 0);  // no picture file
}

TEST_F(BoxInstaller, AnchoredBoxesWaitForTheirTextAndRunAround) {
  BoxRecord text = Rect(0, 0, 100, 100);
  const int32_t textBox = Install(text);
  BoxRecord anchored = Rect(10, 10, 20, 20);
  anchored.anchor = {123, 1, 5 * kU};
  const int32_t anchoredBox = Install(anchored);
  const hostapi::HostBoxRecord r = Record(anchoredBox);
  EXPECT_EQ(ctx_->currentTextBox, textBox);
  EXPECT_EQ(r.runaround.kind, 1);
  EXPECT_EQ(r.anchorPosition, 5 * 65536);
  EXPECT_NE(r.flags2 & hostapi::kBoxAnchorCustom, 0u);
  // The pair waits for the text: the text box, the anchored box and the text box's insertion point.
  ASSERT_EQ(MemHandleCount(ctx_->recordArrays.anchoredItems), 1);
  const auto* entry = static_cast<const AnchoredItemEntry*>(LockMemHandle(ctx_->recordArrays.anchoredItems));
  EXPECT_EQ(entry->textBox, textBox);
  EXPECT_EQ(entry->anchoredBox, anchoredBox);
  EXPECT_EQ(entry->textPosition, 0);
  UnlockMemHandle(ctx_->recordArrays.anchoredItems);
}

TEST_F(BoxInstaller, WithoutABoxRecordOrAnInstallationNothingFollows) {
  host().InjectFailure<hostapi::fn::XTNewBoxRecord>(hostapi::kErrBadParam, 1);
  BoxRecord b = Rect(0, 0, 10, 10);
  EXPECT_EQ(BuildBoxFromItem(ctx_, &b), -108);
  EXPECT_EQ(b.hostBoxId, 0);
  host().InjectFailure<hostapi::fn::XTInstallBox>(-50, 1);
  EXPECT_EQ(BuildBoxFromItem(ctx_, &b), 0);
  EXPECT_EQ(b.hostBoxId, 0);
  EXPECT_NE(log().find("XTInstallBox err=-50(0xffffffce), boxid=0(0)"), std::string::npos) << log();
  EXPECT_EQ(log().find("AttachBoxDataTags"), std::string::npos);
  EXPECT_EQ(host().boxes().liveRecords(), 0u);
}

struct PictureCase {
  int32_t handling;
  bool loaded;
  bool viewUsed;
};

class PictureHandling : public BoxInstaller, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureHandling, DecidesThePreviewAndThePictureView) {
  ConversionOptions.pictureHandling = GetParam().handling;
  BoxRecord b = Rect(0, 0, 50, 50, kContentPicture);
  b.picture.shade = 0.5 * kU;  // a view setting of its own
  b.picture.previewUid = 5;    // a preview the document does not hold: the placeholder is imported
  b.picture.fixedBounds[2] = b.picture.fixedBounds[3] = 50 * kU;
  ASSERT_NE(Install(b), 0);
  EXPECT_EQ(host().CountCalls<hostapi::fn::XTImportPictureFromHandle>() != 0, GetParam().loaded);
  EXPECT_EQ(ctx_->pictureViewUsed, GetParam().viewUsed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Options, PictureHandling,
                         ::testing::Values(PictureCase{kPictureUse, true, true},
                                           PictureCase{kPictureGrayPreview, true, false},
                                           PictureCase{kPictureEmptyBox, false, false}));

struct ShadowCase {
  double x, y;
  double angle;
};

class Shadows : public BoxInstaller, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(Shadows, TheAngleKeepsEveryQuadrant) {
  BoxRecord b = Rect(0, 0, 50, 50);
  b.effects.shadow.mode = 1;
  b.effects.shadow.xOffset = GetParam().x * kU;
  b.effects.shadow.yOffset = GetParam().y * kU;
  b.effects.shadow.opacity = 0.5 * kU;
  const hostapi::HostDropShadowRecord r = DropShadowRecord(b);
  EXPECT_EQ(r.angle, int32_t(GetParam().angle * kU));
  EXPECT_EQ(r.distance, int32_t(std::sqrt(GetParam().x * GetParam().x + GetParam().y * GetParam().y) * kU));
  EXPECT_EQ(r.opacity, 32768);
  EXPECT_EQ(r.shade, 65536);  // 0 means the full shade
  EXPECT_EQ(r.enabled, 1);
}

INSTANTIATE_TEST_SUITE_P(Offsets, Shadows,
                         ::testing::Values(ShadowCase{7, 7, 135}, ShadowCase{0, 7, 90}, ShadowCase{7, 0, 180},
                                           ShadowCase{-7, -7, -45}, ShadowCase{7, -7, -135}));

TEST_F(BoxInstaller, DropShadowsNeedTheDropShadowXTension) {
  BoxRecord b = Rect(0, 0, 50, 50);
  b.effects.shadow.mode = 1;
  b.effects.shadow.xOffset = 7 * kU;
  b.effects.shadow.yOffset = 7 * kU;
  ASSERT_NE(Install(b), 0);
  EXPECT_EQ(SavedBox(0)["dropShadow"]["angle"], 135.0);
  DropShadowXTCode = 0;
  BoxRecord plain = Rect(0, 0, 50, 50);
  plain.effects.shadow = b.effects.shadow;
  ASSERT_NE(Install(plain), 0);
  EXPECT_EQ(SavedBox(1).count("dropShadow"), 0u);
  EXPECT_EQ(SavedBox(1)["kind"], "text");
}

TEST_F(BoxInstaller, BoxesGoToTheirLayerOnPagesAndOnMasters) {
  ConversionOptions.fixRunArounds = 1;
  MakeLayers();
  const std::vector<LayerRecord> layers = LayersOf(*ctx_);
  BoxRecord top = Rect(0, 0, 10, 10);
  top.layerUid = layers[1].uid;
  top.runAround.box.kind = 0;
  Install(top);
  EXPECT_EQ(top.layerUid, layers[1].hostLayerId);  // the host layer chosen
  BoxRecord wrapped = Rect(0, 0, 10, 10);
  wrapped.layerUid = layers[0].uid;
  wrapped.runAround.box.kind = 1;
  Install(wrapped);
  BoxRecord ignoring = Rect(0, 0, 10, 10);
  ignoring.layerUid = layers[0].uid;
  ignoring.runAround.box.kind = 1;
  ignoring.ignoreWrap = 1;
  Install(ignoring);
  ctx_->masterMode = 1;
  BoxRecord onMaster = Rect(0, 0, 10, 10);
  onMaster.layerUid = layers[1].uid;
  Install(onMaster);
  ctx_->masterMode = 0;
  EXPECT_EQ(SavedBox(0)["layer"], "Top");
  EXPECT_EQ(SavedBox(1)["layer"], "VornRunAroundLayer");
  EXPECT_EQ(SavedBox(2)["layer"], "VornIgnRunAroundLayer");
  EXPECT_EQ(SavedBox(3)["layer"], "Top");  // not the active layer, where the host installed it
  EXPECT_EQ(ctx_->runAroundLayers.runAroundCount, 1);
  EXPECT_EQ(ctx_->runAroundLayers.ignoreCount, 1);
}

// GetBoxBounds (what the anchored-box centring measures): an outline by its shape, outset by
// 1 pt; a line by its record's bounds as they stand, in its points' order, without an outset.
TEST_F(BoxInstaller, BoxBoundsOfOutlinesAreTheShapesAndOfLinesTheirOwn) {
  struct Case {
    const char* what;
    int32_t shape;
    int32_t alignment;
    double top, left, bottom, right;
  };
  const Case cases[] = {{"closed outline", kShapeClosedBezier, 1, 99, 99, 201, 301},
                        {"closed outline grown by its frame", kShapeClosedBezier, 0, 97, 97, 203, 303},
                        {"open outline", kShapeOpenBezier, 0, 99, 99, 201, 301}};
  for (const Case& c : cases) {
    BoxRecord b = Rect(100, 100, 200, 300, kContentNone);
    b.shapeType = c.shape;
    b.frame.width = 4 * kU;
    b.frame.strokeAlignment = c.alignment;
    b.pathGeometry = Outline(PathData(
        {{{Corner(100, 100), Corner(300, 100), Corner(200, 200)}, c.shape == kShapeClosedBezier}}));
    const int32_t box = Install(b);
    hostapi::Fixed bounds[4] = {};
    ASSERT_TRUE(GetBoxBounds(box, bounds)) << c.what;
    EXPECT_EQ(std::vector<hostapi::Fixed>(bounds, bounds + 4),
              (std::vector<hostapi::Fixed>{hostapi::Fixed(c.top * kU), hostapi::Fixed(c.left * kU),
                                           hostapi::Fixed(c.bottom * kU), hostapi::Fixed(c.right * kU)}))
        << c.what;
  }
  geometries_.clear();  // the installer freed them
  // A line drawn from (300, 120) to (100, 80): its bounds keep that order.
  BoxRecord line = Rect(120, 300, 80, 100, kContentNone);
  line.shapeType = kShapeLine;
  const int32_t box = Install(line);
  hostapi::Fixed bounds[4] = {};
  ASSERT_TRUE(GetBoxBounds(box, bounds));
  EXPECT_EQ(std::vector<hostapi::Fixed>(bounds, bounds + 4),
            (std::vector<hostapi::Fixed>{120 * 65536, 300 * 65536, 80 * 65536, 100 * 65536}));
  EXPECT_EQ(host().boxes().liveRecords(), 0u);
}

}  // namespace
}  // namespace vorn::test
