// Stroke, fill, blend and effect groups (attribute 28163) of one frame, damaged groups, and the
// text wrap and run-around of a box.
#include "hostapi/LayoutRecords.h"
#include "items/ItemFixture.h"

namespace vorn::test {
namespace {

constexpr double kU = 65536;
constexpr int32_t kBlue = 30, kWhite = 31, kNone = 32, kGradient = 33, kRed = 34, kRedTint = 35;

class GraphicAttrsTest : public ItemWalkTest {
 protected:
  GraphicAttrsTest() {
    sink.AddColour(kBlue, 5);
    sink.AddColour(kWhite, 0);
    sink.AddColour(kRed, 7);
    sink.AddColour(kRedTint, 7, 32768);  // 50 % of red
    sink.AddColour(kNone, -3);
    sink.swatches[kNone].noColor = 1;
    sink.AddColour(kGradient, -1);
    SwatchRecord& g = sink.swatches[kGradient];
    g.isGradient = 1;
    g.gradientEnds[0] = kBlue;
    g.gradientEnds[1] = kRedTint;
    g.gradientShape = 27674;
    g.gradientStops = 3;
  }

  // One frame, a 100 x 50 rectangle at (10, 20) on the page (or a line along its top), with the
  // groups (or raw attribute data) given.
  SeenBox Frame(const FixtureData& attrs, bool line = false, const FixtureData* wrap = nullptr,
                ByteOrder order = ByteOrder::kLittle) {
    ItemDocument doc(5, order);
    doc.AddLayer({});
    const auto spread = doc.AddPagedSpread(false, {});
    const int32_t item = doc.NextUid();
    const FixtureData path = line ? PathData({{{Corner(0, 0), Corner(100, 0)}, false}}) : RectPath(0, 0, 100, 50);
    FixtureObject& o = doc.AddItem(spread, kItemClassId, item).Attr(5675, path).Attr(337, Translation(-296, -376));
    o.Attr(28163, attrs);
    if (wrap != nullptr) o.Attr(14083, *wrap);
    ConversionContext& ctx = ReadModel(doc.Write());
    sink.boxes.clear();
    Walk(ctx, spread.uid);
    problems_ = ctx.problemFlags.itemProblems;
    opacity_ = ctx.textScale.opacity;
    EXPECT_EQ(sink.boxes.size(), 1u);
    return sink.boxes.empty() ? SeenBox{} : sink.boxes[0];
  }

  int32_t problems_ = 0;
  double opacity_ = 0;
};

TEST_F(GraphicAttrsTest, StrokeAndFillOfShapes) {
  struct Case {
    const char* what;
    std::vector<GraphicGroup> groups;
    double width, grow;
    int32_t frameColour, noFill, fillColour;
    double frameShade, fillShade;
  } cases[] = {
      {"nothing set", {}, 0, 0, 1, 1, 0, kU, kU},
      {"centred stroke", {{28261, {Dbl(4)}}, {28260, {Int(kBlue)}}}, 4 * kU, 2, 5, 1, 0, kU, kU},
      {"inside stroke", {{28261, {Dbl(4)}}, {28260, {Int(kBlue)}}, {28300, {Int(1)}}}, 4 * kU, 0, 5, 1, 0, kU, kU},
      {"outside stroke", {{28261, {Dbl(4)}}, {28260, {Int(kBlue)}}, {28300, {Int(2)}}}, 4 * kU, 4, 5, 1, 0, kU, kU},
      {"colour alone is 1 pt", {{28260, {Int(kBlue)}}}, kU, 0.5, 5, 1, 0, kU, kU},
      {"white stroke is kept", {{28260, {Int(kWhite)}}}, kU, 0.5, 0, 1, 0, kU, kU},
      {"none swatch strokes nothing", {{28260, {Int(kNone)}}}, 0, 0, 1, 1, 0, kU, kU},
      {"unknown colour strokes nothing", {{28260, {Int(999)}}}, 0, 0, 1, 1, 0, kU, kU},
      {"fill", {{28264, {Int(kBlue)}}, {28265, {Dbl(40)}}}, 0, 0, 1, 0, 5, kU, 0.4 * kU},
      {"white fill", {{28264, {Int(kWhite)}}}, 0, 0, 1, 0, 0, kU, kU},
      {"tint swatch", {{28264, {Int(kRedTint)}}, {28265, {Dbl(50)}}}, 0, 0, 1, 0, 7, kU, 0.25 * kU},
      {"tint -1 is full", {{28264, {Int(kBlue)}}, {28265, {Dbl(-1)}}}, 0, 0, 1, 0, 5, kU, kU},
      {"stroke tint", {{28260, {Int(kRedTint)}}, {28262, {Dbl(80)}}}, kU, 0.5, 7, 1, 0, 0.4 * kU, kU},
      {"none fill", {{28264, {Int(kNone)}}}, 0, 0, 1, 1, 0, kU, kU},
  };
  for (const Case& c : cases) {
    const SeenBox b = Frame(GraphicAttrs(c.groups));
    EXPECT_EQ(b.box.frame.width, c.width) << c.what;
    EXPECT_EQ(b.box.frame.colour, c.frameColour) << c.what;
    EXPECT_NEAR(b.box.frame.shade, c.frameShade, 1e-6) << c.what;
    EXPECT_EQ(b.box.fill.noFill, c.noFill) << c.what;
    EXPECT_EQ(b.box.fill.colour, c.fillColour) << c.what;
    EXPECT_NEAR(b.box.fill.shade, c.fillShade, 1e-6) << c.what;
    EXPECT_NEAR(b.Left(), 10 - c.grow, 1e-9) << c.what;
    EXPECT_NEAR(b.Bottom(), 70 + c.grow, 1e-9) << c.what;
    EXPECT_EQ(problems_, 0) << c.what;
  }
}

TEST_F(GraphicAttrsTest, LinesStrokeArrowsAndGaps) {
  const SeenBox plain = Frame(GraphicAttrs({}), true);
  EXPECT_EQ(plain.box.fill.noFill, 0);  // a line is not a filled box
  const SeenBox unstroked = Frame(GraphicAttrs({{28261, {Dbl(0)}}}), true);
  EXPECT_EQ(unstroked.box.fill.colour, 1);
  EXPECT_EQ(unstroked.box.frame.colour, -1);  // the working colour: none
  const SeenBox white = Frame(GraphicAttrs({{28260, {Int(kWhite)}}, {28261, {Dbl(2)}}}), true);
  EXPECT_EQ(white.box.frame.width, 2 * kU);
  EXPECT_EQ(white.box.frame.colour, 0);  // white, kept
  struct Case {
    std::vector<GraphicGroup> extra;
    int32_t arrowheads;
    double shift;
    int32_t noGap, gapColour;
  } cases[] = {
      {{{28273, {Int(1)}}, {28274, {Int(1)}}}, 5, 0, 1, 0},
      {{{28273, {Int(1)}}}, 2, 0, 1, 0},
      {{{28274, {Int(1)}}, {28300, {Int(1)}}}, 1, 1, 1, 0},
      {{{28300, {Int(2)}}, {28297, {Int(kRed)}}, {28299, {Int(3)}}}, 0, -1, 0, 7},
  };
  for (const Case& c : cases) {
    std::vector<GraphicGroup> groups{{28260, {Int(kBlue)}}, {28261, {Dbl(2)}}, {28270, {Int(45061)}}};
    groups.insert(groups.end(), c.extra.begin(), c.extra.end());
    const SeenBox b = Frame(GraphicAttrs(groups), true);
    EXPECT_EQ(b.box.shapeType, kShapeLine);
    EXPECT_EQ(b.box.frame.arrowheads, c.arrowheads);
    EXPECT_EQ(b.box.frame.style, 6);
    EXPECT_NEAR(b.Top(), 20 + c.shift, 1e-9);
    EXPECT_EQ(b.box.frame.noGap, c.noGap);
    EXPECT_EQ(b.box.frame.gapColour, c.gapColour);
    if (c.noGap == 0) EXPECT_EQ(b.box.frame.gapValues[2], 3);
  }
}

TEST_F(GraphicAttrsTest, GradientFillsBlend) {
  const SeenBox b = Frame(GraphicAttrs({{21790, {Dbl(45)}}, {28264, {Int(kGradient)}}}));
  // Shape code 27674 takes the fill from the second end (the red tint) and blends to the first.
  EXPECT_EQ(b.box.fill.noFill, 0);
  EXPECT_EQ(b.box.fill.colour, 7);
  EXPECT_NEAR(b.box.fill.shade, kU / 2, 1e-9);
  const BlendSettings& blend = b.box.fill.blend;
  EXPECT_EQ(blend.on, 1);
  EXPECT_EQ(blend.secondColour, 5);
  EXPECT_EQ(blend.shapeCode, 27672);  // more than two stops
  EXPECT_EQ(blend.kind, 0);
  EXPECT_EQ(blend.tag, 0x51584342);
  EXPECT_EQ(blend.angle, 45 * kU);  // set before the colour, kept
  EXPECT_EQ(blend.fifthValue, 2);
  EXPECT_EQ(blend.fourthValue, kU);
}

// InDesign's corner kinds on a rectangle become the host's shapes of the same corners, as the host
// numbers them (hostapi/LayoutRecords.h): the rounded corner (23061, the kind real files hold,
// RoundedCorner in InDesign's export of them) the host's rounded rectangle, the bevel (23064) its
// bevelled one, the inverse rounded, inset and fancy corners (23062, 23063, 23065) its concave
// one. The reader's codes were 6, 7, 8 before as well; what was wrong is that the host's rounded
// rectangle is 6 and its bevelled one 8, so a rounded corner came out bevelled. The radius (28272)
// is kept as the host's corners' size, twice the radius. A line keeps its shape; a kind of no
// corner leaves a rectangle.
TEST_F(GraphicAttrsTest, CornerKindsBecomeTheHostsCornerShapes) {
  const struct Case {
    int32_t kind;
    bool line;
    int32_t shape;
  } cases[] = {
      {23061, false, hostapi::kShapeRounded}, {23062, false, hostapi::kShapeConcave},
      {23063, false, hostapi::kShapeConcave}, {23064, false, hostapi::kShapeBevelled},
      {23065, false, hostapi::kShapeConcave}, {23060, false, hostapi::kShapeRectangle},
      {23066, false, hostapi::kShapeRectangle}, {23061, true, hostapi::kShapeLine},
  };
  for (const Case& c : cases) {
    const SeenBox b = Frame(GraphicAttrs({{28271, {Int(c.kind)}}, {28272, {Dbl(2.835)}}}), c.line);
    EXPECT_EQ(b.box.shapeType, c.shape) << c.kind << (c.line ? " on a line" : "");
    EXPECT_DOUBLE_EQ(b.box.frame.cornerSize, 2.835 * 2 * kU) << c.kind;
    EXPECT_EQ(problems_, 0) << c.kind;
  }
}

TEST_F(GraphicAttrsTest, EffectsAndValueSizes) {
  const SeenBox flagged = Frame(GraphicAttrs({{28280, {Int(1)}}}));
  EXPECT_EQ(flagged.box.value28280, 1);
  const SeenBox effects = Frame(GraphicAttrs({{67606, {Dbl(50)}},
                                              {67610, {Int(1)}},
                                              {67611, {Dbl(3)}},
                                              {67639, {Int(kRedTint)}},
                                              {67617, {Dbl(20)}},
                                              {67729, {Dbl(25)}},
                                              {125736, {Dbl(80)}}}));
  const EffectSettings& e = effects.box.effects;
  EXPECT_EQ(e.opacity, kU / 2);
  EXPECT_EQ(opacity_, kU / 2);  // the item's opacity also goes to the text of the item
  EXPECT_EQ(e.shadow.mode, 1);
  EXPECT_EQ(e.shadow.xOffset, 3 * kU);
  EXPECT_EQ(e.shadow.yOffset, 7 * kU);  // the default of a new shadow
  EXPECT_EQ(e.shadow.blur, 5 * kU);
  EXPECT_EQ(e.shadow.colour, 7);
  EXPECT_EQ(e.shadow.shade, 32768);
  EXPECT_EQ(e.feather.width, 9 * kU);
  EXPECT_NEAR(e.feather.percentage, 0.2 * kU, 1e-9);
  EXPECT_EQ(e.fillOpacity, kU / 4);
  EXPECT_EQ(e.strokeOpacity, kU);
  EXPECT_NEAR(effects.box.textScale, 0.8 * kU, 1e-9);
  // Values of every size: byte, int16, point (keeps the number before it), an odd size (passed over).
  const SeenBox sizes = Frame(GraphicAttrs({{28261, {{1, 3}}}, {28260, {{2, kBlue}, {16, 0}, {3, 0}}}}));
  EXPECT_EQ(sizes.box.frame.width, 3 * kU);
  EXPECT_EQ(sizes.box.frame.colour, 5);
  EXPECT_EQ(problems_, 0);
}

TEST_F(GraphicAttrsTest, DamagedGroupsAreDamageOfTheItemOnly) {
  const FixtureData stroke = GraphicAttrs({{28260, {Int(kBlue)}}});
  // A good group, then a damaged one: the first still counts.
  const auto after = [&](const FixtureData& bad) {
    FixtureData d;
    d.I32(2).I32(28260).I16(int16_t(GroupValues({28260, {Int(kBlue)}}).size())).Append(GroupValues({28260, {Int(kBlue)}}));
    return d.Append(bad);
  };
  const FixtureData cases[] = {
      after(FixtureData().I32(28261).I16(-2).I16(1)),                          // negative length
      after(FixtureData().I32(28261).I16(30000).I16(1)),                       // longer than the attribute
      after(FixtureData().I32(28261).I16(8).I16(5000).I32(0).I16(8)),          // more values than the group holds
      after(FixtureData().I32(28261).I16(16).I16(1).I32(0).I16(400).F64(2)),   // a value past its group
      after(FixtureData().I32(28261).I16(16).I16(-1).I32(0).I16(8).F64(2)),    // a negative value count
      FixtureData().I32(0x7FFFFFFF).Append(stroke),                             // more groups than bytes
  };
  int32_t n = 0;
  for (const FixtureData& d : cases) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
      const SeenBox b = Frame(d, false, nullptr, order);
      EXPECT_EQ(problems_, 1) << "case " << n;
      if (n < 5) EXPECT_EQ(b.box.frame.colour, 5) << "case " << n;  // the group before the damage
    }
    ++n;
  }
  const SeenBox good = Frame(stroke, false, nullptr, ByteOrder::kBig);
  EXPECT_EQ(problems_, 0);
  EXPECT_EQ(good.box.frame.colour, 5);
}

TEST_F(GraphicAttrsTest, TextWrapKindsOutsetsAndInversion) {
  struct Case {
    int16_t kind, invert;
    int32_t boxKind;
    double outsets[4];
  } cases[] = {
      {0, 0, 0, {3, 3, 3, 3}},  {1, 0, 1, {3, 1, 4, 2}},     {3, 0, 1, {3, 1, 4, 2}}, {1, 1, 1, {-3, -1, -4, -2}},
      {6, 0, 1, {3, 1, 4, 2}},  {4, 0, 0, {3, 3, 3, 3}},     {7, 0, 0, {3, 3, 3, 3}}, {-2, 0, 0, {3, 3, 3, 3}},
  };
  for (const Case& c : cases) {
    const FixtureData wrap = FixtureData().I16(c.kind).I16(c.invert).I32(0).F64(1).F64(3).F64(2).F64(4).I32(0);
    const SeenBox b = Frame(GraphicAttrs({}), false, &wrap);
    const RunAroundBlock& r = b.box.runAround.box;
    EXPECT_EQ(r.kind, c.boxKind) << c.kind;
    EXPECT_EQ(r.options[0], c.invert) << c.kind;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.outsets[i], c.outsets[i] * kU) << c.kind << " outset " << i;
    EXPECT_EQ(r.firstOffset, 2 * kU);
    EXPECT_EQ(r.percentage, 6553.6);
    EXPECT_EQ(b.box.runAround.picture.kind, 1);  // the picture's run-around by default
  }
  // The picture flag turns kind 6 into 2.
  BoxRecord box{};
  ConversionContext ctx;
  ctx.dataByteOrder = 1;
  const std::vector<uint8_t> bytes = FixtureData().I16(6).I16(0).I32(0).F64(1).F64(3).Encode(ByteOrder::kLittle);
  AttrRecord wrap{};
  wrap.length = int32_t(bytes.size());
  wrap.data = const_cast<uint8_t*>(bytes.data());
  ReadTextWrap(&ctx, &wrap, &box, 1);
  EXPECT_EQ(box.runAround.box.kind, 2);
  EXPECT_EQ(box.runAround.box.outsets[3], 3 * kU);
}

}  // namespace
}  // namespace vorn::test
