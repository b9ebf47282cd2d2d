// Transform arithmetic: angles, decomposition, rotation about a centre and the mirror test.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "Common/ReadInDesign/Geometry.h"

namespace vorn::test {
namespace {

constexpr double kT = kGeometryTolerance;
constexpr double kInf = std::numeric_limits<double>::infinity();

DocMatrix Rotation(double degrees) {
  const double r = degrees * std::numbers::pi / 180;
  // y grows downwards: a positive angle turns the x axis towards +y.
  return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

TEST(Geometry, NormaliseAngle) {
  struct Case {
    double in, out;
  } cases[] = {
      {-90, -90},        {359.99995, -0.00005},
      {0.00005, 0},      {270, -90},
      {90.00009, 90},    {180.00005, 180},
      {450, 90},         {-720.5, -0.5},
      {181, -179},       {1e300, 0},
      {kInf, 0},         {-kInf, 0},
      {std::nan(""), 0}, {360, 0},
      {-1e-20, 0},
  };
  for (const Case& c : cases) {
    const double got = NormaliseAngle(c.in, kT);
    if (c.in == 1e300) {  // reduced in one step: some angle of the range, no endless loop
      EXPECT_TRUE(got > -180 && got <= 180) << got;
      continue;
    }
    EXPECT_NEAR(got, c.out, 1e-9) << c.in;
  }
}

TEST(Geometry, RoundingAndNearlyEqual) {
  EXPECT_EQ(RoundAwayFromZero(2.3), 3);
  EXPECT_EQ(RoundAwayFromZero(-2.3), -3);
  EXPECT_EQ(RoundAwayFromZero(2.0), 2);
  EXPECT_EQ(RoundAwayFromZero(0), 0);
  EXPECT_TRUE(std::isnan(RoundAwayFromZero(std::nan(""))));
  // Lengths less than 0.0072 pt apart are equal, wherever they lie: 0.9 pt (58982.4 units) is
  // 125 times 0.0072 pt, and the noise of a turn either side of it makes no difference.
  constexpr double kClose = 471.8592;  // 0.0072 pt
  struct Case {
    double a, b;
    bool equal;
  } cases[] = {
      {58982.4 + 1e-9, 58982.4 - 1e-9, true},  // either side of a multiple of 0.0072 pt
      {-58982.4 - 1e-9, -58982.4 + 1e-9, true},
      {0, 1, true},  // one unit from zero
      {138.2 * kClose, 138.9 * kClose, true},
      {138.9 * kClose, 139.1 * kClose, true},
      {-0.5 * kClose, -0.9 * kClose, true},
      {0, 0.999 * kClose, true},
      {0, kClose, false},
      {100 * kClose, 98.5 * kClose, false},
      {std::nan(""), std::nan(""), false},
      {std::nan(""), 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NearlyEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
    EXPECT_EQ(NearlyEqual(c.b, c.a), c.equal) << c.b << " " << c.a;
  }
  EXPECT_EQ(SnapToInteger(1.99995, kT), 2);
  EXPECT_EQ(SnapToInteger(3.00005, kT), 3);
  EXPECT_EQ(SnapToInteger(2.5, kT), 2.5);
}

TEST(Geometry, DecomposeMatrix) {
  struct Case {
    DocMatrix m;
    double rotation, skew, xScale, yScale;
  } cases[] = {
      {{-1, 0, 0, -1, 0, 0}, 180, 0, 1, 1},  // half a turn
      {{0, 1, -1, 0, 0, 0}, 90, 0, 1, 1},    // a = 0: no division
      {{0, -1, 1, 0, 0, 0}, -90, 0, 1, 1},
      {Rotation(30), 30, 0, 1, 1},
      {{2 * Rotation(-45).a, 2 * Rotation(-45).b, 3 * Rotation(-45).c, 3 * Rotation(-45).d, 0, 0},
       -45,
       0,
       2,
       3},
      {{1, 0, std::tan(std::numbers::pi / 12), 1, 0, 0}, 0, 15, 1, 1},  // skewed by 15 degrees
      {{-1, 0, 0, 1, 0, 0}, 180, 0, 1, 1},  // mirrored left to right: a half turn and a flip
  };
  for (const Case& c : cases) {
    const MatrixParts p = DecomposeMatrix(c.m, 0, 0, kT);
    EXPECT_NEAR(p.rotation, c.rotation, 1e-6);
    EXPECT_NEAR(p.skew, c.skew, 1e-6);
    EXPECT_NEAR(p.xScale, c.xScale, 1e-6);
    EXPECT_NEAR(p.yScale, c.yScale, 1e-6);
  }
  // The shifts are those of the given point.
  const MatrixParts p = DecomposeMatrix({1, 0, 0, 1, 10, 20}, 5, 7, kT);
  EXPECT_EQ(p.xShift, 10);
  EXPECT_EQ(p.yShift, 20);
  const MatrixParts q = DecomposeMatrix({2, 0, 0, 3, 0, 0}, 5, 7, kT);
  EXPECT_EQ(q.xShift, 5);
  EXPECT_EQ(q.yShift, 14);
  EXPECT_EQ(q.yScale, 3);
}

TEST(Geometry, MultiplyMatrixAppliesTheFirstThenTheSecond) {
  const DocMatrix scale{2, 0, 0, 2, 0, 0};
  const DocMatrix move{1, 0, 0, 1, 10, 5};
  DocMatrix m = scale;
  MultiplyMatrix(&m, m, move);  // the result may be the first operand
  // (1, 1) scaled to (2, 2), then moved to (12, 7).
  EXPECT_EQ(m.a * 1 + m.c * 1 + m.tx, 12);
  EXPECT_EQ(m.b * 1 + m.d * 1 + m.ty, 7);
  DocMatrix n = move;
  MultiplyMatrix(&n, n, scale);  // moved to (11, 6), then scaled to (22, 12)
  EXPECT_EQ(n.a + n.c + n.tx, 22);
  EXPECT_EQ(n.b + n.d + n.ty, 12);
}

TEST(Geometry, TransformRectMapsCornersInOrder) {
  const TransformedRect t = TransformRect({0, 0, 10, 20}, Rotation(90), kT);
  // (left, top) (right, top) (left, bottom) (right, bottom) of the rectangle 20 wide, 10 high.
  EXPECT_NEAR(t.corners[1].x, 0, 1e-9);
  EXPECT_NEAR(t.corners[1].y, 20, 1e-9);
  EXPECT_NEAR(t.corners[2].x, -10, 1e-9);
  EXPECT_NEAR(t.corners[2].y, 0, 1e-9);
  EXPECT_NEAR(t.bounds.left, -10, 1e-9);
  EXPECT_NEAR(t.bounds.bottom, 20, 1e-9);
  EXPECT_NEAR(t.parts.rotation, 90, 1e-9);
}

TEST(Geometry, RotateAroundCentreUndoesTheSameRotation) {
  const HostRect square{-10, -10, 10, 10};
  for (double angle : {30.0, 90.0, -135.0, 180.0}) {
    const DocMatrix r = Rotation(angle);
    for (const FixedPoint p :
         {FixedPoint{10, -10}, FixedPoint{-10, 10}, FixedPoint{3, 0}, FixedPoint{0, -7}}) {
      double x = r.a * p.x + r.c * p.y;
      double y = r.b * p.x + r.d * p.y;
      RotateAroundCentre(square, angle, 0, &x, &y);
      EXPECT_NEAR(x, p.x, 1e-9) << angle;
      EXPECT_NEAR(y, p.y, 1e-9) << angle;
    }
  }
  // The centre stays; a skew shifts points above the centre one way and those below the other.
  double cx = 0, cy = 0;
  RotateAroundCentre(square, 45, 0, &cx, &cy);
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 0);
  double tx = 0, ty = -10, bx = 0, by = 10;
  RotateAroundCentre(square, 0, 45, &tx, &ty);
  RotateAroundCentre(square, 0, 45, &bx, &by);
  EXPECT_NEAR(tx, 10, 1e-9);
  EXPECT_NEAR(bx, -10, 1e-9);
  EXPECT_NEAR(ty, -10, 1e-9);
}

TEST(Geometry, IsMirrored) {
  const HostRect box{0, 0, 100 * 65536.0, 50 * 65536.0};
  const HostRect flat{10, 0, 10, 50 * 65536.0};  // a horizontal line: no height
  const DocMatrix flipY{1, 0, 0, -1, 5, 5};
  DocMatrix turnedFlip = flipY;
  MultiplyMatrix(&turnedFlip, flipY, Rotation(30));
  struct Case {
    const char* what;
    DocMatrix m;
    HostRect rect;
    int32_t mirrored;
  } cases[] = {
      {"identity", {1, 0, 0, 1, 0, 0}, box, 0}, {"turned", Rotation(30), box, 0},
      {"quarter turn", Rotation(90), box, 0},   {"flipped left to right", {-1, 0, 0, 1, 0, 0}, box, 1},
      {"flipped top to bottom", flipY, box, 1}, {"flipped and turned", turnedFlip, box, 1},
      {"line", {1, 0, 0, 1, 0, 0}, flat, 0},    {"flipped line", flipY, flat, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(IsMirrored(c.m, c.rect), c.mirrored) << c.what;
}

}  // namespace
}  // namespace vorn::test
