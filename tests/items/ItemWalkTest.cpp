// The item walk over written documents: where frames land on their pages (turned, skewed,
// flipped, on pages of other sizes than their master's), what shape and content they get, and
// the text, picture and story hand-overs.
#include <cmath>
#include <numbers>

#include "items/ItemFixture.h"

namespace vorn::test {
namespace {

// Each test builds a small document with the fixture's builders, either a one-page spread or a
// hand-made ItemDocument. It writes the document out, reads it back with ReadModel into a
// ConversionContext, walks one spread, and then checks what the walk reported to the fixture's
// sink: boxes, guides, stories and pictures. The sink keeps what it received across walks, so
// loops clear it before each walk, and the poster test relies on two walks adding up. Some tests
// set context fields between reading and walking. Box records hold angles and lengths scaled by
// kU, so the checks divide or multiply by it.
constexpr double kU = 65536;

// Builds a pure rotation in Matrix's argument order, with (tx, ty) as translation. For 90 degrees
// the four terms are about (0, 1, -1, 0). The walk reports the opposite sign, so a frame turned by
// 30 is expected with rotation -30.
FixtureData Turned(double degrees, double tx, double ty) {
  const double r = degrees * std::numbers::pi / 180;
  return Matrix(std::cos(r), std::sin(r), -std::sin(r), std::cos(r), tx, ty);
}

// Checks all four edges of a reported box to within 1e-6 and labels any failure with what.
void ExpectBounds(const SeenBox& b, double left, double top, double right, double bottom, const char* what) {
  EXPECT_NEAR(b.Left(), left, 1e-6) << what;
  EXPECT_NEAR(b.Top(), top, 1e-6) << what;
  EXPECT_NEAR(b.Right(), right, 1e-6) << what;
  EXPECT_NEAR(b.Bottom(), bottom, 1e-6) << what;
}

// Every case places the same 100 x 50 rectangle with translation (-206, -296), which is 100 pt
// right of and below the page's top-left corner at (-306, -396). The walk must move the turn, skew
// or flip into the record's angle fields and report the box upright at the frame's own size, not
// as the bounds of the turned shape.
TEST_F(ItemWalkTest, TurnedSkewedAndFlippedFramesBecomeUprightBoxesWithAngles) {
  const double skew = std::tan(std::numbers::pi / 12);  // 15 degrees
  struct Case {
    const char* what;
    FixtureData transform;
    // Expected in degrees, compared after dividing the record's values by kU. The skewed case puts
    // tan 15° in the third matrix term and expects a skew of -15.
    double rotation, skew;
    // A left-to-right flip is expected as a half turn plus a mirror, and a top-to-bottom flip as a
    // mirror alone, because the two flips differ by exactly a half turn.
    int32_t mirrored;
  } cases[] = {
      {"plain", Translation(-206, -296), 0, 0, 0},
      {"turned 30", Turned(30, -206, -296), -30, 0, 0},
      {"turned -90", Turned(-90, -206, -296), 90, 0, 0},
      {"half turn", Matrix(-1, 0, 0, -1, -206, -296), -180, 0, 0},
      {"skewed", Matrix(1, 0, skew, 1, -206, -296), 0, -15, 0},
      {"flipped left to right", Matrix(-1, 0, 0, 1, -206, -296), -180, 0, 1},
      {"flipped top to bottom", Matrix(1, 0, 0, -1, -206, -296), 0, 0, 1},
  };
  for (const Case& c : cases) {
    OneSpread one;
    const int32_t item = one.doc.NextUid();
    one.Frame(item, RectPath(-50, -25, 50, 25), c.transform);  // 100 x 50 about its origin
    ConversionContext& ctx = ReadModel(one.doc.Write());
    // Without this, the previous case's box would still be in the sink and the size check would
    // fail.
    sink.boxes.clear();
    Walk(ctx, one.spread.uid);
    ASSERT_EQ(sink.boxes.size(), 1u) << c.what;
    const SeenBox& b = sink.boxes[0];
    // The centre lands at (100, 100) on the page; the box is the frame's own size.
    ExpectBounds(b, 50, 75, 150, 125, c.what);
    EXPECT_NEAR(b.box.rotation / kU, c.rotation, 1e-6) << c.what;
    EXPECT_NEAR(b.box.skew / kU, c.skew, 1e-6) << c.what;
    EXPECT_EQ(b.box.mirrored, c.mirrored) << c.what;
    EXPECT_EQ(b.box.shapeType, kShapeRectangle) << c.what;
    EXPECT_EQ(b.box.pathGeometry, 0) << c.what;
  }
}

// Turned half round as InDesign writes it (sin 180° is not quite 0), a rectangle whose edges lie
// on multiples of 0.9 pt stays a rectangle: the turn's noise on either side of those edges makes
// no Bézier box of it.
TEST_F(ItemWalkTest, ARectangleTurnedHalfRoundWithEdgesOnTenthsOfNinePointsStaysARectangle) {
  // About 1.2e-16 rather than 0, so the half-turn matrix carries tiny off-diagonal terms as a
  // written file does.
  const double tiny = std::sin(std::numbers::pi);
  struct Case {
    double left, top, right, bottom;  // about the item's origin
  } cases[] = {{-45, -27, 45, 27}, {-9, -0.9, 9, 0.9}, {-450, -90, 450, 90}};
  for (const Case& c : cases) {
    OneSpread one;
    const int32_t item = one.doc.NextUid();
    // The origin lands at (90, 90) on the page.
    one.Frame(item, RectPath(c.left, c.top, c.right, c.bottom), Matrix(-1, tiny, -tiny, -1, -216, -306));
    ConversionContext& ctx = ReadModel(one.doc.Write());
    sink.boxes.clear();
    Walk(ctx, one.spread.uid);
    ASSERT_EQ(sink.boxes.size(), 1u);
    const SeenBox& b = sink.boxes[0];
    // Failures are labelled with the case's right edge, which differs in every case.
    EXPECT_EQ(b.box.shapeType, kShapeRectangle) << c.right;
    EXPECT_EQ(b.box.pathGeometry, 0) << c.right;
    // Each case is symmetric about the origin, so the half turn leaves its edges in place and the
    // bounds are those edges moved by (90, 90).
    ExpectBounds(b, 90 + c.left, 90 + c.top, 90 + c.right, 90 + c.bottom, "half turn");
    EXPECT_NEAR(b.box.rotation / kU, -180, 1e-6);
    EXPECT_EQ(b.box.mirrored, 0);
  }
}

// The master page spans -540 to 540 across its spread, so (-540, -720) is its top-left corner. The
// spread's two 864 pt pages meet at 0, so (0, -612) is the second page's top-left corner, while x
// is still counted from the first page's left edge at -864.
TEST_F(ItemWalkTest, PagesOfAnotherSizeThanTheirMasterPlaceItemsFromTheirOwnBounds) {
  // A poster: 864 x 1224 pt pages on a 1080 x 1440 pt master, an item and a guide at the top
  // left corner of each page.
  ItemDocument doc;
  doc.AddLayer({});
  const auto master = doc.AddPagedSpread(true, {{{1080, 1440}}});
  const auto spread = doc.AddPagedSpread(false, {{{864, 1224}, {864, 1224}}});
  struct Placed {
    const ItemDocument::Spread& s;
    double tx, ty;
  } placed[] = {{master, -540, -720}, {spread, 0, -612}};  // top-left of the (second) page
  std::vector<int32_t> items, guides;
  for (const Placed& p : placed) {
    items.push_back(doc.NextUid());
    doc.AddItem(p.s, kItemClassId, items.back()).Attr(5675, RectPath(0, 0, 10, 20)).Attr(337, Translation(p.tx, p.ty));
    guides.push_back(doc.NextUid());
    // Each guide sits at its page's top, using the translation's y, and names the spread's last
    // page. Its final short is 1, which gives kind 2, a position measured downward.
    doc.AddItem(p.s, kGuideClassId, guides.back())
        .Attr(13064, FixtureData().F64(p.ty).I32(p.s.pages.back()).I16(1));
  }
  ConversionContext& ctx = ReadModel(doc.Write());
  // Guide numbers start from this field: the master page's guide gets 7 and the spread's second
  // page's guide gets 8.
  ctx.currentPageRecord[3] = 7;
  // Both walks share this context and add to the same sink, so the master's box and guide come
  // first.
  Walk(ctx, master.uid, true);
  Walk(ctx, spread.uid);
  ASSERT_EQ(sink.boxes.size(), 2u);
  ExpectBounds(sink.boxes[0], 0, 0, 10, 20, "master");
  ExpectBounds(sink.boxes[1], 864, 0, 874, 20, "second page of the spread");  // measured from the first page
  ASSERT_EQ(sink.guides.size(), 2u);
  for (const SeenGuide& g : sink.guides) {
    EXPECT_EQ(g.request.kind, 2);
    EXPECT_NEAR(g.request.position, 0, 1e-6);  // where the items' tops are
    EXPECT_EQ(g.request.spreadGuide, 0);
  }
  EXPECT_EQ(sink.guides[0].request.number, 7);
  EXPECT_EQ(sink.guides[1].request.number, 8);  // the spread's second page
}

// Guide positions are measured from the page corner at (-306, -396): -206 across gives 100 and -96
// down gives 300, both scaled by kU.
TEST_F(ItemWalkTest, GuidesOfTheSpreadAndVerticalGuides) {
  OneSpread one;
  const int32_t across = one.doc.NextUid(), spreadGuide = one.doc.NextUid();
  // The final 0 gives kind 1, measured across. Naming a page gives the guide that page's number,
  // taken here from currentPageRecord[3].
  one.doc.AddItem(one.spread, kGuideClassId, across)
      .Attr(13064, FixtureData().F64(-206).I32(one.spread.pages[0]).I16(0));
  // Naming the spread's own uid instead of a page makes a spread guide, whose number comes from
  // currentPageRecord[0].
  one.doc.AddItem(one.spread, kGuideClassId, spreadGuide).Attr(13064, FixtureData().F64(-96).I32(one.spread.uid).I16(1));
  ConversionContext& ctx = ReadModel(one.doc.Write());
  ctx.currentPageRecord[0] = 4;
  ctx.currentPageRecord[3] = 9;
  Walk(ctx, one.spread.uid);
  ASSERT_EQ(sink.guides.size(), 2u);
  EXPECT_EQ(sink.guides[0].request.kind, 1);
  EXPECT_NEAR(sink.guides[0].request.position / kU, 100, 1e-9);
  EXPECT_EQ(sink.guides[0].request.number, 9);
  EXPECT_EQ(sink.guides[1].request.kind, 2);
  EXPECT_NEAR(sink.guides[1].request.position / kU, 300, 1e-9);
  EXPECT_EQ(sink.guides[1].request.spreadGuide, 1);
  EXPECT_EQ(sink.guides[1].request.number, 4);  // the spread's index in the host
  // Guides alone produce no boxes.
  EXPECT_TRUE(sink.boxes.empty());
}

// Rectangles are recognised whatever corner they start from and whichever way they run, and
// repeating the first point does not change that. Four corners visited crosswise form a bow tie
// and stay a closed Bézier, as do a triangle and a path of two subpaths.
TEST_F(ItemWalkTest, OutlinesAreRecognisedAsLinesRectanglesAndOvals) {
  const double k = 0.5523 * 50;  // handle length of a circle of radius 50
  // Each Curve gives a handle, its anchor and the other handle. The four anchors sit at the
  // circle's top, right, bottom and left.
  const std::vector<PointDef> circle = {Curve(-k, -50, 0, -50, k, -50), Curve(50, -k, 50, 0, 50, k),
                                        Curve(k, 50, 0, 50, -k, 50), Curve(-50, k, -50, 0, -50, -k)};
  const PointDef tl = Corner(0, 0), tr = Corner(40, 0), br = Corner(40, 30), bl = Corner(0, 30);
  struct Case {
    const char* what;
    std::vector<SubpathDef> path;
    int32_t shape;
    // Only the shapes that remain Béziers are expected to keep their outline points; open subpaths
    // pass false.
    bool keepsOutline;
  } cases[] = {
      {"line", {{{Corner(30, 5), Corner(0, 25)}, false}}, kShapeLine, false},
      {"rectangle from the top left, down first", {{{tl, bl, br, tr}}}, kShapeRectangle, false},
      {"rectangle from the bottom right, across first", {{{br, bl, tl, tr}}}, kShapeRectangle, false},
      {"rectangle from the top right", {{{tr, tl, bl, br}}}, kShapeRectangle, false},
      {"rectangle with its first point again", {{{bl, br, tr, tl, bl}}}, kShapeRectangle, false},
      {"crossed four corners", {{{tl, br, bl, tr}}}, kShapeClosedBezier, true},
      {"oval", {{circle}}, kShapeOval, false},
      {"open path", {{{tl, tr, br}, false}}, kShapeOpenBezier, true},
      {"closed path", {{{tl, tr, Corner(20, 40)}}}, kShapeClosedBezier, true},
      {"two subpaths", {{{tl, tr, br}}, {{Corner(5, 5), Corner(9, 9)}, false}}, kShapeClosedBezier, true},
  };
  for (const Case& c : cases) {
    OneSpread one;
    const int32_t item = one.doc.NextUid();
    // (-306, -396) is the page's top-left corner, so path points are page points.
    one.Frame(item, PathData(c.path), Translation(-306, -396));
    ConversionContext& ctx = ReadModel(one.doc.Write());
    sink.boxes.clear();
    Walk(ctx, one.spread.uid);
    ASSERT_EQ(sink.boxes.size(), 1u) << c.what;
    const SeenBox& b = sink.boxes[0];
    EXPECT_EQ(b.box.shapeType, c.shape) << c.what;
    EXPECT_EQ(!b.outline.empty(), c.keepsOutline) << c.what;
    EXPECT_EQ(b.box.contentType, kContentNone) << c.what;  // no content kind: an empty box
  }
  // A line keeps the order of its points: right may lie left of left.
  OneSpread one;
  one.Frame(one.doc.NextUid(), PathData({{{Corner(30, 5), Corner(0, 25)}, false}}), Translation(-306, -396));
  ConversionContext& ctx = ReadModel(one.doc.Write());
  sink.boxes.clear();
  Walk(ctx, one.spread.uid);
  ASSERT_EQ(sink.boxes.size(), 1u);
  // Left is 30 and right is 0 because the line's first point is (30, 5).
  ExpectBounds(sink.boxes[0], 30, 5, 0, 25, "line");
}

TEST_F(ItemWalkTest, TextFramesTakeTheirSettingsAndReadTheirStory) {
  // Major versions 3 and 5 fall on either side of the check against 4, so both layouts of the
  // frame options are read.
  for (int32_t major : {3, 5}) {
    OneSpread one(major);
    const int32_t item = one.doc.NextUid(), frame = one.doc.NextUid(), pathItem = one.doc.NextUid();
    const size_t at = major >= 4 ? 0 : 6;  // where the frame options start
    FixtureData options;
    // Two shorts, then two doubles: the second short becomes optionValue and the doubles become
    // optionValues, scaled by kU.
    options.Bytes(std::vector<uint8_t>(at, 0)).I16(2).I16(3).F64(4.5).F64(6);
    // Both frames below list this one text frame, so they share it.
    one.doc.model.Add(frame, kTextFrameClassId)
        .Attr(14128, FixtureData().I16(1))
        .Attr(721, FixtureData().I32(3).F64(9))
        .Attr(718, options);
    one.Frame(item, RectPath(0, 0, 100, 50), Translation(-306, -396), {frame})
        .Attr(14115, FixtureData().F64(0).I32(0).F64(1).F64(2).F64(3).F64(4))
        .Attr(45834, FixtureData().I32(0).I32(0).I16(4).I16(2).I16(3).I16(0).I16(7));
    one.Frame(pathItem, PathData({{{Corner(0, 0), Corner(50, 20), Corner(90, 0)}, false}}),
              Translation(-306, -396), {frame})
        .Attr(45834, FixtureData().I32(pathItem).I32(0).I16(5).I16(3).I16(2).I16(0).I16(7));
    ConversionContext& ctx = ReadModel(one.doc.Write());
    sink.boxes.clear();
    sink.stories.clear();
    Walk(ctx, one.spread.uid);
    ASSERT_EQ(sink.boxes.size(), 2u);
    const BoxRecord& b = sink.boxes[0].box;
    EXPECT_EQ(b.contentType, kContentText);
    EXPECT_EQ(b.ignoreWrap, 1);
    EXPECT_EQ(b.textFrame.columns, 3);
    EXPECT_EQ(b.textFrame.gutter, 9 * kU);
    EXPECT_EQ(b.textFrame.verticalFlag, 1);
    EXPECT_EQ(b.textFrame.optionValue, 3);
    EXPECT_EQ(b.textFrame.optionValues[0], 4.5 * kU);
    EXPECT_EQ(b.textFrame.optionValues[1], 6 * kU);  // paged format only
    EXPECT_EQ(b.textFrame.insets[0], 2 * kU);        // the doubles at 20, 12, 36 and 28
    EXPECT_EQ(b.textFrame.insets[1], 1 * kU);
    EXPECT_EQ(b.textFrame.insets[2], 4 * kU);
    EXPECT_EQ(b.textFrame.insets[3], 3 * kU);
    // Set because the four insets are not all equal.
    EXPECT_EQ(b.textFrame.insetsDiffer, 1);
    EXPECT_EQ(b.textFrame.pathValues[0], 0);  // no text on a path: the values stay
    // The frame with text on a path keeps its open outline and its path settings.
    const BoxRecord& p = sink.boxes[1].box;
    EXPECT_EQ(p.shapeType, kShapeOpenBezier);
    EXPECT_EQ(p.fill.noFill, 1);
    const int32_t pathValues[5] = {1, 0, 1, 2, 7};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p.textFrame.pathValues[i], pathValues[i]) << i;
    // Stories: the first frame's content, then the second frame's content and its path text.
    ASSERT_EQ(sink.stories.size(), 4u);
    EXPECT_EQ(sink.stories[0].box, sink.boxes[0].box.hostBoxId);
    EXPECT_EQ(sink.stories[1].pathFlag, 1);  // the first frame has a text-on-path slot too
    EXPECT_EQ(sink.stories[3].box, sink.boxes[1].box.hostBoxId);
    EXPECT_EQ(sink.stories[3].pathFlag, 1);
  }
}

// The picture and empty frames hold the same image and differ only in one short. Only the frame
// with 1 gets picture content and a picture hand-over.
TEST_F(ItemWalkTest, PictureEmptyAndSingleRunFrames) {
  OneSpread one;
  const int32_t picture = one.doc.NextUid(), image = one.doc.NextUid(), empty = one.doc.NextUid(),
                single = one.doc.NextUid(), noBox = one.doc.NextUid();
  one.doc.model.Add(image, kImageClassId).Attr(5683, RectData(0, 0, 10, 10));
  one.Frame(picture, RectPath(0, 0, 100, 50), Translation(-306, -396), {image}).Attr(5667, FixtureData().I16(1));
  one.Frame(empty, RectPath(0, 0, 100, 50), Translation(-306, -396), {image}).Attr(5667, FixtureData().I16(0));
  // This frame has no child, and its matrix scales by 2 and 3, which its single-run story reports
  // as its scale.
  one.Frame(single, RectPath(0, 0, 100, 50), Matrix(2, 0, 0, 3, -306, -396)).Attr(26129, FixtureData().I16(1));
  one.doc.AddItem(one.spread, kItemClassId, noBox).Attr(337, Translation(0, 0));  // neither path nor bounds
  ConversionContext& ctx = ReadModel(one.doc.Write());
  Walk(ctx, one.spread.uid);
  // Three boxes from four frames: the item with neither path nor bounds yields none.
  ASSERT_EQ(sink.boxes.size(), 3u);
  EXPECT_EQ(sink.boxes[0].box.contentType, kContentPicture);
  EXPECT_EQ(sink.boxes[0].box.picture.bounds[3], 100.5);  // box width + 0.5 until the picture is read
  EXPECT_EQ(sink.boxes[0].box.picture.colour, 1);
  EXPECT_EQ(sink.boxes[1].box.contentType, kContentNone);
  EXPECT_EQ(sink.boxes[2].box.contentType, kContentText);
  EXPECT_EQ(sink.pictures, std::vector<int32_t>{picture});
  ASSERT_EQ(sink.stories.size(), 1u);
  EXPECT_TRUE(sink.stories[0].singleRun);
  EXPECT_EQ(sink.stories[0].box, sink.boxes[2].box.hostBoxId);
  EXPECT_EQ(sink.stories[0].scale.x, 2);
  EXPECT_EQ(sink.stories[0].scale.y, 3);
  EXPECT_EQ(ctx.boxCounter, 4);  // every frame counts, boxes or not
  EXPECT_EQ(sink.boxes[2].box.sequenceNumber, 2);
}

// The translation (-300, -390) lies 6 pt right of and below the page corner at (-306, -396), so
// the bounds (10, 20, 110, 70) land at (16, 26, 116, 76).
TEST_F(ItemWalkTest, FramesWithoutPathTakeTheirBoundsRectangle) {
  OneSpread one;
  const int32_t item = one.doc.NextUid();
  one.doc.AddItem(one.spread, kItemClassId, item).Attr(340, RectData(10, 20, 110, 70)).Attr(337, Translation(-300, -390));
  ConversionContext& ctx = ReadModel(one.doc.Write());
  Walk(ctx, one.spread.uid);
  ASSERT_EQ(sink.boxes.size(), 1u);
  ExpectBounds(sink.boxes[0], 16, 26, 116, 76, "bounds frame");
  EXPECT_EQ(sink.boxes[0].box.shapeType, kShapeRectangle);
  EXPECT_EQ(sink.boxes[0].box.contentType, kContentNone);
}

// Runs the same two frames through the paged and old formats in both byte orders, four documents
// in all, and requires identical values from each.
TEST_F(ItemWalkTest, SameBoxesInEveryFormatAndByteOrder) {
  std::vector<std::vector<double>> seen;
  for (FixtureFormat format : {FixtureFormat::kPaged, FixtureFormat::kOld}) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
      OneSpread one(5, order, format);
      one.Frame(one.doc.NextUid(), RectPath(-50, -25, 50, 25), Turned(30, -206, -296));
      // The second frame is a triangle carrying a label attribute made of a short, an int and two
      // names.
      one.Frame(one.doc.NextUid(), PathData({{{Corner(0, 0), Corner(40, 0), Corner(20, 30)}}}), Translation(-300, -300))
          .Attr(11275, FixtureData().I16(0x7B7B).I32(1).Append(one.doc.Name("Label")).Append(one.doc.Name("Logo")));
      ConversionContext& ctx = ReadModel(one.doc.Write());
      sink.boxes.clear();
      Walk(ctx, one.spread.uid);
      std::vector<double> values;
      // Seven values per box, including the raw rotation, so two boxes give 14, and any difference
      // in angle, shape or label between forms shows up.
      for (const SeenBox& b : sink.boxes) {
        values.insert(values.end(), {b.Left(), b.Top(), b.Right(), b.Bottom(), b.box.rotation, double(b.box.shapeType),
                                     double(b.box.label.count)});
      }
      seen.push_back(values);
    }
  }
  ASSERT_EQ(seen[0].size(), 14u);
  // Forms 1 to 3 follow loop order: paged big-endian, then old little-endian and old big-endian.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], seen[0]) << "form " << i;
  // Index 13 is the second box's seventh value, its label count.
  EXPECT_EQ(seen[0][13], 4);  // "Logo"
}

}  // namespace
}  // namespace vorn::test
