// Reading path data into a PathGeometry: every point kind, transforms and offsets, single-point
// subpaths, unknown kinds and damaged data; turning a geometry upright.
#include <limits>

#include "items/ItemFixture.h"

namespace vorn::test {
namespace {

// Attribute data in a data order, as the object store would hand it over.
struct RawAttr {
  RawAttr(const FixtureData& d, ByteOrder order, int32_t id = 5675) : bytes(d.Encode(order)) {
    rec.key = 77;
    rec.id = id;
    rec.length = int32_t(bytes.size());
    rec.data = bytes.empty() ? nullptr : bytes.data();
  }
  std::vector<uint8_t> bytes;
  AttrRecord rec;
};

class PathGeometryTest : public ItemWalkTest, public ::testing::WithParamInterface<ByteOrder> {
 protected:
  PathGeometry Read(const FixtureData& data, const DocMatrix& m = kIdentityMatrix, bool translate = false) {
    ctx_.dataByteOrder = GetParam() == ByteOrder::kLittle ? 1 : 0;
    RawAttr raw(data, GetParam());
    return ReadPathGeometry(&ctx_, &raw.rec, m, translate);
  }
  ConversionContext ctx_;
};

constexpr double kU = 65536;

TEST_P(PathGeometryTest, EveryPointKindMappedIntoPageSpace) {
  ctx_.pageOrigin = {100 * kU, 200 * kU};
  ctx_.itemOrigin = {10 * kU, 20 * kU};
  const DocMatrix m{2, 0, 0, 3, 5, 7};  // scale, then move by (5, 7)
  PathGeometry g =
      Read(PathData({{{Corner(0, 0), Curve(1, 2, 3, 4, 5, 6, 0), Curve(7, 8, 9, 10, 11, 12, 1)}, false},
                     {{Corner(-1, -1), Corner(1, 1)}, true}}),
           m, true);
  ASSERT_NE(g, 0);
  const PathHeader h = PathGeometryHeader(g);
  EXPECT_EQ(h.subpathCount, 2);
  EXPECT_EQ(h.closed, 1);  // the second subpath is closed
  EXPECT_EQ(h.curve, 1);
  const PathSubpath first = PathGeometrySubpath(g, 0);
  EXPECT_EQ(first.pointCount, 3);
  EXPECT_EQ(first.closed, 0);
  EXPECT_EQ(first.curve, 1);
  EXPECT_EQ(PathGeometrySubpath(g, 1).curve, 0);
  // x = (2 px) pt + page origin + item origin + 5 pt; y = (3 py) pt + 200 + 20 + 7 pt.
  const auto X = [](double px) { return (2 * px + 115) * kU; };
  const auto Y = [](double py) { return (3 * py + 227) * kU; };
  const PathPoint corner = PathGeometryPoint(g, 0, 0);
  EXPECT_EQ(corner.type, 2);
  EXPECT_EQ(corner.anchor.x, X(0));
  EXPECT_EQ(corner.in.y, Y(0));  // a corner point holds its position in all three pairs
  EXPECT_EQ(corner.out.x, X(0));
  const PathPoint curve = PathGeometryPoint(g, 0, 1);
  EXPECT_EQ(curve.type, 0);
  EXPECT_EQ(curve.in.x, X(1));
  EXPECT_EQ(curve.in.y, Y(2));
  EXPECT_EQ(curve.anchor.x, X(3));
  EXPECT_EQ(curve.anchor.y, Y(4));
  EXPECT_EQ(curve.out.x, X(5));
  EXPECT_EQ(curve.out.y, Y(6));
  EXPECT_EQ(PathGeometryPoint(g, 0, 2).type, 1);
  // Bounds come from the anchors only, per subpath and together.
  EXPECT_EQ(first.bounds.left, X(0));
  EXPECT_EQ(first.bounds.right, X(9));
  EXPECT_EQ(first.bounds.bottom, Y(10));
  EXPECT_EQ(h.bounds.left, X(-1));
  EXPECT_EQ(h.bounds.top, Y(-1));
  EXPECT_EQ(h.bounds.bottom, Y(10));
  EXPECT_EQ(ctx_.problemFlags.itemProblems, 0);
  FreePathGeometry(g);
}

TEST_P(PathGeometryTest, SinglePointSubpathsLeaveNoRecord) {
  PathGeometry g = Read(PathData({{{Curve(1, 1, 2, 2, 3, 3)}}, {{}}, {{Corner(5, 5), Corner(6, 6)}, false}}));
  ASSERT_NE(g, 0);
  EXPECT_EQ(PathGeometryHeader(g).subpathCount, 1);
  EXPECT_EQ(PathGeometryHeader(g).curve, 0);  // the skipped curve point counts for nothing
  EXPECT_EQ(PathGeometryPoint(g, 0, 0).anchor.x, 5 * kU);
  EXPECT_EQ(ctx_.problemFlags.itemProblems, 0);
  FreePathGeometry(g);
}

TEST_P(PathGeometryTest, UnknownPointKindsAreDroppedAndCounted) {
  // A point of kind 7 takes no coordinates: dropping it keeps the spike to the origin away.
  PathGeometry g = Read(PathData({{{Corner(10, 10), {7}, Corner(20, 10), Corner(20, 20)}}}));
  ASSERT_NE(g, 0);
  const PathSubpath sub = PathGeometrySubpath(g, 0);
  EXPECT_EQ(sub.pointCount, 3);
  EXPECT_EQ(sub.bounds.left, 10 * kU);
  EXPECT_EQ(sub.bounds.top, 10 * kU);
  EXPECT_EQ(ctx_.problemFlags.itemProblems, 1);
  FreePathGeometry(g);
}

TEST_P(PathGeometryTest, PathsOnTheOriginGiveNoGeometry) {
  EXPECT_EQ(Read(PathData({{{Corner(0, 0), Corner(0, 0)}}})), 0);
  EXPECT_EQ(Read(FixtureData()), 0);  // no data
  EXPECT_EQ(ctx_.problemFlags.itemProblems, 0);
}

TEST_P(PathGeometryTest, DamagedDataIsRefusedWithoutReadingPastIt) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const FixtureData good = PathData({{{Corner(1, 1), Corner(2, 2)}}});
  FixtureData cut;
  const std::vector<uint8_t> full = good.Encode(GetParam());
  cut.Bytes(std::span(full).first(full.size() - 5));
  const FixtureData cases[] = {
      FixtureData().I32(0x7FFFFFFF),                             // more subpaths than bytes
      FixtureData().I32(-1),                                     // a negative count
      FixtureData().I32(1).I32(100000000).I32(2).F64(1).F64(1),  // more points than bytes
      FixtureData().I32(1).I32(-3).I16(0),
      cut,                                             // ends inside a point
      PathData({{{Corner(1, 1), Corner(nan, 2)}}}),    // not a number
      PathData({{{Corner(1, 1), Corner(1e308, 2)}}}),  // too large once in 16.16
  };
  int32_t n = 0;
  for (const FixtureData& d : cases) {
    EXPECT_EQ(Read(d), 0) << "case " << n;
    EXPECT_EQ(ctx_.problemFlags.itemProblems, ++n);
  }
}

TEST_P(PathGeometryTest, RotatingTurnsAboutTheCentre) {
  // A 40 x 20 rectangle centred on (50, 50), turned a quarter: 20 x 40 about the same centre.
  const DocMatrix m{0, 1, -1, 0, 50, 50};
  PathGeometry g = Read(RectPath(-20, -10, 20, 10), m, true);
  ASSERT_NE(g, 0);
  const HostRect turned = PathGeometryHeader(g).bounds;
  EXPECT_NEAR(turned.right - turned.left, 20 * kU, 1e-6);
  EXPECT_NEAR(turned.bottom - turned.top, 40 * kU, 1e-6);
  RotatePathGeometry(g, 90, 0);  // undoes the quarter turn
  const HostRect upright = PathGeometryHeader(g).bounds;
  EXPECT_NEAR(upright.left, 30 * kU, 1e-6);
  EXPECT_NEAR(upright.right, 70 * kU, 1e-6);
  EXPECT_NEAR(upright.top, 40 * kU, 1e-6);
  EXPECT_NEAR(upright.bottom, 60 * kU, 1e-6);
  EXPECT_NEAR(PathGeometrySubpath(g, 0).bounds.left, upright.left, 1e-6);
  FreePathGeometry(g);
}

// Many subpaths: each subpath and point is found by its index (the last as the first), all of a
// subpath's points at once, and none past the ends.
TEST_P(PathGeometryTest, SubpathsAndPointsAreFoundByTheirIndex) {
  constexpr int32_t kSubpaths = 3000;
  std::vector<SubpathDef> subpaths;
  for (int32_t s = 0; s < kSubpaths; ++s)
    subpaths.push_back({{Corner(s, 1), Corner(s, 2), Corner(s + 1, 3)}, s % 2 == 0});
  PathGeometry g = Read(PathData(subpaths));
  ASSERT_NE(g, 0);
  EXPECT_EQ(PathGeometryHeader(g).subpathCount, kSubpaths);
  for (const int32_t s : {0, 1, kSubpaths / 2, kSubpaths - 1}) {
    const PathSubpath sub = PathGeometrySubpath(g, s);
    EXPECT_EQ(sub.pointCount, 3) << s;
    EXPECT_EQ(sub.closed, s % 2 == 0 ? 1 : 0) << s;
    EXPECT_EQ(sub.bounds.left, s * kU) << s;
    EXPECT_EQ(PathGeometryPoint(g, s, 2).anchor.x, (s + 1) * kU) << s;
    const std::vector<PathPoint> points = PathGeometryPoints(g, s);
    ASSERT_EQ(points.size(), 3u) << s;
    EXPECT_EQ(points[1].anchor.y, 2 * kU) << s;
  }
  EXPECT_EQ(PathGeometrySubpath(g, kSubpaths).pointCount, 0);
  EXPECT_EQ(PathGeometrySubpath(g, -1).pointCount, 0);
  EXPECT_EQ(PathGeometryPoint(g, 0, 3).type, 0);
  EXPECT_EQ(PathGeometryPoint(g, 0, -1).type, 0);
  EXPECT_TRUE(PathGeometryPoints(g, kSubpaths).empty());
  EXPECT_TRUE(PathGeometryPoints(0, 0).empty());
  FreePathGeometry(g);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, PathGeometryTest, ::testing::Values(ByteOrder::kLittle, ByteOrder::kBig),
                         [](const auto& info) {
                           return info.param == ByteOrder::kLittle ? "Little" : "Big";
                         });

}  // namespace
}  // namespace vorn::test
