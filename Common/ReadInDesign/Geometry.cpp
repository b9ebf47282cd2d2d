// Transform arithmetic of page items.
#include "Common/ReadInDesign/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

namespace {

constexpr double kNearlyEqualTolerance = 471.8592;  // 0.0072 pt in 16.16
constexpr double kFullTurn = 360.0;

// The angle of a vector, measured so that |a| < t gives a right angle by the sign of b.
double AngleOf(double a, double b, double t) {
  // Near a = 0 the quotient b / a would blow up, so the angle is a right angle by the sign of b; b
  // of 0 or less gives -π/2.
  if (std::fabs(a) < t) return b > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
  const double angle = std::atan(b / a);
  // atan gives only (-π/2, π/2); adding π for a negative a covers the left half-plane, so a = -1,
  // b = 0 gives π. NormaliseAngle later brings the degrees into (-180, 180].
  return a < 0 ? angle + std::numbers::pi : angle;
}

double RadiansToDegrees(double radians) { return radians * 180.0 / std::numbers::pi; }

FixedPoint Map(const DocMatrix& m, double x, double y) {
  return {m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty};
}

// Both sides of a SamePoint comparison in IsMirrored are rounded this way first.
FixedPoint Rounded(FixedPoint p) { return {RoundAwayFromZero(p.x), RoundAwayFromZero(p.y)}; }

bool SamePoint(FixedPoint p, FixedPoint q) { return NearlyEqual(p.x, q.x) && NearlyEqual(p.y, q.y); }

FixedPoint Rotated(const HostRect& rect, double angle, double skew, double x, double y) {
  RotateAroundCentre(rect, angle, skew, &x, &y);
  return Rounded({x, y});
}

}  // namespace

// π / 180.
double DegreesToRadians(double degrees) { return degrees * 0.017453292519943295; }

double RoundAwayFromZero(double v) {
  // trunc(2.3) is 2; 2.3 lies above it, so 3 is returned.
  if (v == 0 || !std::isfinite(v)) return v;
  const double whole = std::trunc(v);
  if (v > whole) return whole + 1;
  if (v < whole) return whole - 1;
  return whole;
}

// A distance, not a grain: two values either side of a grain step (a multiple of 0.9 pt, say,
// with the noise a turn leaves) are as equal as two values inside one.
bool NearlyEqual(double a, double b) { return std::fabs(a - b) < kNearlyEqualTolerance; }

// With t = 0.0001, 1.99995 is 0.99995 above floor 1 but 0.00005 below ceil 2, so 2 is returned.
double SnapToInteger(double v, double t) {
  const double down = std::floor(v);
  if (std::fabs(v - down) <= t) return down;
  const double up = std::ceil(v);
  if (std::fabs(up - v) <= t) return up;
  return v;
}

double NormaliseAngle(double degrees, double t) {
  if (!std::isfinite(degrees)) return 0;
  // fmod keeps the sign of degrees: -30 gives -30, then 330, which the last line turns back into
  // -30.
  double d = std::fmod(degrees, kFullTurn);
  if (d < 0) d += kFullTurn;
  // Adding 360 to a tiny negative remainder can round to exactly 360, which this brings back to 0.
  if (d >= kFullTurn) d -= kFullTurn;
  if (std::fabs(d) < t) return 0;
  if (std::fabs(d - 90) < t) return 90;
  if (std::fabs(d - 180) < t) return 180;
  // 270 is given as -90 so that every result stays within (-180, 180].
  if (std::fabs(d - 270) < t) return -90;
  return d > 180 ? d - kFullTurn : d;
}

MatrixParts DecomposeMatrix(const DocMatrix& m, double left, double top, double t) {
  // The rotation is the angle of the first column (a, b); the skew is atan of the columns' dot
  // product over the determinant, or ±π/2 by the product's sign when the determinant is within t
  // of 0.
  const double rotation = AngleOf(m.a, m.b, t);
  const double determinant = m.a * m.d - m.b * m.c;
  const double shear = m.a * m.c + m.b * m.d;
  double skew = 0;
  if (std::fabs(determinant) < t) {
    skew = shear > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
  } else {
    skew = std::atan(shear / determinant);
  }
  MatrixParts parts;
  // Where the transform moves (left, top), less (left, top) itself; the identity gives 0, a plain
  // shift gives (tx, ty).
  parts.xShift = (m.a - 1) * left + m.c * top + m.tx;
  parts.yShift = m.b * left + (m.d - 1) * top + m.ty;
  // A scale of 2 by 3 (a = 2, d = 3) has no shear, so the skew is 0 and the scales come out as 2
  // and 3.
  parts.xScale = SnapToInteger(std::hypot(m.a, m.b), t);
  parts.yScale = SnapToInteger(std::cos(skew) * std::hypot(m.c, m.d), t);
  parts.skew = NormaliseAngle(RadiansToDegrees(skew), t);
  parts.rotation = NormaliseAngle(RadiansToDegrees(rotation), t);
  return parts;
}

TransformedRect TransformRect(const HostRect& rect, const DocMatrix& m, double t) {
  TransformedRect out;
  out.corners[0] = Map(m, rect.left, rect.top);
  out.corners[1] = Map(m, rect.right, rect.top);
  out.corners[2] = Map(m, rect.left, rect.bottom);
  out.corners[3] = Map(m, rect.right, rect.bottom);
  // The bounds start at the first corner, in the host's top, left, bottom, right order.
  out.bounds = {out.corners[0].y, out.corners[0].x, out.corners[0].y, out.corners[0].x};
  for (const FixedPoint& p : out.corners) {
    out.bounds.top = std::min(out.bounds.top, p.y);
    out.bounds.left = std::min(out.bounds.left, p.x);
    out.bounds.bottom = std::max(out.bounds.bottom, p.y);
    out.bounds.right = std::max(out.bounds.right, p.x);
  }
  out.parts = DecomposeMatrix(m, rect.left, rect.top, t);
  return out;
}

void MultiplyMatrix(DocMatrix* result, const DocMatrix& first, const DocMatrix& second) {
  // Copying both operands first lets result be the same object as either of them.
  const DocMatrix a = first;
  const DocMatrix b = second;
  result->a = a.a * b.a + a.b * b.c;
  result->b = a.a * b.b + a.b * b.d;
  result->c = a.c * b.a + a.d * b.c;
  result->d = a.c * b.b + a.d * b.d;
  result->tx = a.tx * b.a + a.ty * b.c + b.tx;
  result->ty = a.tx * b.b + a.ty * b.d + b.ty;
}

void RotateAroundCentre(const HostRect& rect, double angle, double skew, double* x, double* y) {
  const double cx = rect.left + (rect.right - rect.left) / 2;
  const double cy = rect.top + (rect.bottom - rect.top) / 2;
  // h is the sideways offset the skew gives at the top edge, half the height from the centre line.
  const double h = (cy - rect.top) * std::tan(DegreesToRadians(skew));
  const double dy = cy - *y;
  const double dx = dy >= 0 ? cx - *x - h : cx - *x + h;
  const double m = std::hypot(dx, dy);
  // A point at the centre does not move.
  if (m == 0) return;
  const double r = dy >= 0 ? m : -m;
  double theta = DegreesToRadians(angle);
  // Straight left or right of the centre, dx / dy has no value, so a quarter turn by the sign of
  // dx is used.
  if (dy == 0) {
    theta += dx > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
  } else {
    theta += std::atan(dx / dy);
  }
  *x = cx - r * std::sin(theta);
  *y = cy - r * std::cos(theta);
}

int32_t IsMirrored(const DocMatrix& m, const HostRect& rect) {
  // The shifts are dropped: only the linear part can flip the rectangle.
  const DocMatrix turn{m.a, m.b, m.c, m.d, 0, 0};
  const double width = rect.right - rect.left;
  const double height = rect.bottom - rect.top;
  // A rectangle without height looks the same flipped or not; the transform says it.
  if (NearlyEqual(height, 0)) return m.a * m.d - m.b * m.c < 0 ? 1 : 0;
  // Centred on the origin, the rectangle is turned about its own centre.
  const HostRect centred{-height / 2, -width / 2, height / 2, width / 2};
  const TransformedRect moved = TransformRect(centred, turn, kGeometryTolerance);
  FixedPoint t[4];
  // The corners are rounded to whole 16.16 units, as the rebuilt ones are.
  for (int i = 0; i < 4; ++i) t[i] = Rounded(moved.corners[i]);
  // An upright rectangle of the scaled size, turned by the negated rotation and skew, is the
  // rebuilt rectangle compared with t below.
  const double hw = width * moved.parts.xScale / 2;
  const double hh = height * moved.parts.yScale / 2;
  const HostRect upright{-hh, -hw, hh, hw};
  const double angle = -moved.parts.rotation;
  const double skew = -moved.parts.skew;
  const FixedPoint leftTop = Rotated(upright, angle, skew, -hw, -hh);
  const FixedPoint rightTop = Rotated(upright, angle, skew, hw, -hh);
  const FixedPoint rightBottom = Rotated(upright, angle, skew, hw, hh);
  const FixedPoint leftBottom = Rotated(upright, angle, skew, -hw, hh);
  // t holds (left, top), (right, top), (left, bottom), (right, bottom): flipped top to bottom,
  // each bottom corner lands where the rebuilt rectangle has its top corner and so on.
  return SamePoint(t[2], leftTop) && SamePoint(t[3], rightTop) && SamePoint(t[0], leftBottom) &&
                 SamePoint(t[1], rightBottom)
             ? 1
             : 0;
}

}  // namespace vorn
