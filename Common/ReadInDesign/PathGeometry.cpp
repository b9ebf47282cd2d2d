// The outline of a page item: reading, turning and freeing a PathGeometry.
#include "Common/ReadInDesign/PathGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/dbgLogger/dbgLogger.h"

namespace vorn {

namespace {

// Each point entry starts with an int32 type, so this is the fewest bytes a point can take. It
// bounds a subpath's point count.
constexpr size_t kPointTypeBytes = 4;
constexpr size_t kPairBytes = 16;
// The int16 read after a subpath's points; zero marks the subpath closed.
constexpr size_t kClosingWordBytes = 2;
constexpr size_t kSubpathLeastBytes = 4 + kClosingWordBytes;  // a point count and a closing word

// A subpath as read, before it is copied into MemHandles. closed and curve hold 0 or 1.
struct RawSubpath {
  std::vector<PathPoint> points;
  int32_t closed = 0;
  int32_t curve = 0;
};

// In MakeGeometry, all-zero bounds mean no bounds yet. A subpath whose anchors bound exactly zero
// therefore leaves the header as if unset.
bool AllZero(const HostRect& r) { return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0; }

void Widen(HostRect* r, const FixedPoint& p) {
  r->top = std::min(r->top, p.y);
  r->left = std::min(r->left, p.x);
  r->bottom = std::max(r->bottom, p.y);
  r->right = std::max(r->right, p.x);
}

void Unite(HostRect* r, const HostRect& other) {
  r->top = std::min(r->top, other.top);
  r->left = std::min(r->left, other.left);
  r->bottom = std::max(r->bottom, other.bottom);
  r->right = std::max(r->right, other.right);
}

// Uses anchors only, ignoring in and out handles. count must be at least 1, because points[0] is
// always read.
HostRect AnchorBounds(const PathPoint* points, int32_t count) {
  HostRect r{points[0].anchor.y, points[0].anchor.x, points[0].anchor.y, points[0].anchor.x};
  for (int32_t k = 1; k < count; ++k) Widen(&r, points[k].anchor);
  return r;
}

// Reads subpaths out of one attribute's data, mapping points into page space.
class PathReader {
 public:
  // m is held by reference, so the matrix must outlive the reader.
  PathReader(ConversionContext* ctx, const AttrRecord* attr, const DocMatrix& m, FixedPoint offset)
      : ctx_(ctx), c_(AttrCursor(*ctx, attr)), m_(m), offset_(offset) {}

  // Damaged data, or points dropped for their type.
  bool problem() const { return damaged_ || dropped_; }

  // False when the data is damaged.
  bool Read(std::vector<RawSubpath>* out) {
    const int32_t count = ReadInt32(*ctx_, c_);
    // Every subpath takes at least 6 bytes, so a count above remaining/6 is damage. For example,
    // 30 bytes left allows at most 5 subpaths. A bad count reads no subpath.
    const bool fits = CountFits(count, kSubpathLeastBytes);
    for (int32_t s = 0; fits && s < count; ++s) {
      // ReadSubpath fails only on damage or a failed cursor, so this break always makes Read
      // return false.
      if (!ReadSubpath(out)) break;
    }
    if (!c_.ok()) damaged_ = true;
    return !damaged_;
  }

 private:
  bool CountFits(int32_t count, size_t leastBytes) {
    // Dividing remaining by leastBytes avoids overflowing count*leastBytes. damaged_ stays set, so
    // every later call also returns false.
    if (count < 0 || size_t(count) > c_.remaining() / leastBytes) damaged_ = true;
    return !damaged_;
  }

  FixedPoint ReadPair() {
    const double px = ReadDouble(*ctx_, c_);
    const double py = ReadDouble(*ctx_, c_);
    // Points go through the matrix's linear part, are scaled to fixed units, then offset. With an
    // identity matrix and zero offset, (2, 3) becomes (2*kFixedUnit, 3*kFixedUnit).
    const FixedPoint p{(px * m_.a + py * m_.c) * kFixedUnit + offset_.x,
                       (px * m_.b + py * m_.d) * kFixedUnit + offset_.y};
    // A non-finite point flags damage but is still returned.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) damaged_ = true;
    return p;
  }

  // One point entry; false for a type that takes no coordinates.
  bool ReadPoint(PathPoint* point) {
    point->type = ReadInt32(*ctx_, c_);
    // Curve types carry in, anchor and out pairs. A corner carries one pair and its handles equal
    // the anchor. Any other type reads only its type word.
    if (point->type == kCurvePoint || point->type == kSmoothCurvePoint) {
      point->in = ReadPair();
      point->anchor = ReadPair();
      point->out = ReadPair();
      return true;
    }
    if (point->type == kCornerPoint) {
      point->anchor = ReadPair();
      point->in = point->out = point->anchor;
      return true;
    }
    return false;
  }

  bool ReadSubpath(std::vector<RawSubpath>* out) {
    const int32_t n = ReadInt32(*ctx_, c_);
    if (!CountFits(n, kPointTypeBytes)) return false;
    RawSubpath sub;
    for (int32_t k = 0; k < n && c_.ok(); ++k) {
      PathPoint point{};
      if (!ReadPoint(&point)) {
        dropped_ = true;
        // A dropped point counts toward n but adds nothing to the subpath.
        continue;
      }
      // Any non-corner point marks the whole subpath curved.
      sub.curve |= point.type != kCornerPoint ? 1 : 0;
      // A one-point subpath keeps no points, so it is never stored.
      if (n > 1) sub.points.push_back(point);
    }
    // The closing word is read even after dropped points.
    sub.closed = ReadInt16(*ctx_, c_) == 0 ? 1 : 0;
    if (!c_.ok() || damaged_) return false;
    // Subpaths with fewer than two points are passed over without damage.
    if (sub.points.size() >= 2) out->push_back(std::move(sub));
    return true;
  }

  ConversionContext* ctx_;
  ByteCursor c_;
  const DocMatrix& m_;
  FixedPoint offset_;
  bool damaged_ = false;
  bool dropped_ = false;
};

// The MemHandle tree of the subpaths read; 0 without memory. The subpath list is made with room
// for all of them, so that appending never moves it.
PathGeometry MakeGeometry(const std::vector<RawSubpath>& raw) {
  PathGeometry geometry = NewMemHandle(int32_t(sizeof(PathHeader)), 1, 0, 1);
  MemHandle subpaths = NewMemHandle(int32_t(sizeof(PathSubpath)), 0, std::max(int32_t(raw.size()), 1), 1);
  auto* header = static_cast<PathHeader*>(LockMemHandle(geometry));
  if (header == nullptr || subpaths == 0) {
    FreeMemHandle(geometry);
    FreeMemHandle(subpaths);
    return 0;
  }
  header->subpaths = subpaths;
  for (const RawSubpath& r : raw) {
    const int32_t count = int32_t(r.points.size());
    MemHandle points = NewMemHandle(int32_t(sizeof(PathPoint)), count, 0, 1);
    auto* dest = static_cast<PathPoint*>(LockMemHandle(points));
    auto* sub =
        dest != nullptr ? static_cast<PathSubpath*>(AppendMemHandleElements(subpaths, 1, 1)) : nullptr;
    // If a points block fails to lock or the append fails, everything built so far is freed,
    // including earlier subpaths.
    if (sub == nullptr) {
      FreeMemHandle(points);
      UnlockMemHandle(geometry);
      FreePathGeometry(geometry);
      return 0;
    }
    std::copy(r.points.begin(), r.points.end(), dest);
    *sub = {count, r.closed, r.curve, AnchorBounds(dest, count), points};
    UnlockMemHandle(points);
    UnlockMemHandle(subpaths);
    header->subpathCount += 1;
    header->closed |= r.closed;
    header->curve |= r.curve;
    // The first subpath with bounds is copied rather than united with (0, 0, 0, 0), which would
    // pull the origin into the bounds.
    if (AllZero(header->bounds)) {
      header->bounds = sub->bounds;
    } else {
      Unite(&header->bounds, sub->bounds);
    }
  }
  const bool empty = AllZero(header->bounds);
  UnlockMemHandle(geometry);
  // Bounds still all zero, including when there are no subpaths, free the geometry and give 0.
  if (empty) {
    FreePathGeometry(geometry);
    return 0;
  }
  return geometry;
}

template <typename F>
void ForEachSubpath(PathGeometry geometry, F f) {
  auto* header = static_cast<PathHeader*>(LockMemHandle(geometry));
  if (header == nullptr) return;
  auto* subs = static_cast<PathSubpath*>(LockMemHandle(header->subpaths));
  for (int32_t s = 0; subs != nullptr && s < MemHandleCount(header->subpaths); ++s) f(*header, subs[s]);
  if (subs != nullptr) UnlockMemHandle(header->subpaths);
  UnlockMemHandle(geometry);
}

}  // namespace

PathGeometry ReadPathGeometry(ConversionContext* ctx, const AttrRecord* attr, const DocMatrix& m,
                              bool translate) {
  if (!HasAttrData(attr)) return 0;
  FixedPoint offset;
  // With translate, the offset adds page origin, item origin and the matrix translation scaled to
  // fixed units.
  if (translate) {
    offset.x = ctx->pageOrigin.x + ctx->itemOrigin.x + kFixedUnit * m.tx;
    offset.y = ctx->pageOrigin.y + ctx->itemOrigin.y + kFixedUnit * m.ty;
  }
  std::vector<RawSubpath> raw;
  PathReader reader(ctx, attr, m, offset);
  const bool read = reader.Read(&raw);
  // Problems are counted and logged even when only points were dropped. Only damage makes the
  // result none.
  if (reader.problem()) {
    ++ctx->problemFlags.itemProblems;
    VORN_LOG("Damaged path data (attribute %d of item %d)", int(attr->id), int(attr->key));
  }
  return read ? MakeGeometry(raw) : 0;
}

void RotatePathGeometry(PathGeometry geometry, double angle, double skew) {
  // Every point of every entry is turned. With no skew, the centre is the whole geometry's bounds
  // taken before the first subpath turns; with skew, it is each subpath's own bounds.
  if (angle == 0 && skew == 0) return;
  HostRect kept;
  bool first = true;
  ForEachSubpath(geometry, [&](PathHeader& header, PathSubpath& sub) {
    if (first) kept = header.bounds;
    const HostRect centre = skew == 0 ? kept : sub.bounds;
    auto* points = static_cast<PathPoint*>(LockMemHandle(sub.points));
    if (points == nullptr) return;
    for (int32_t k = 0; k < sub.pointCount; ++k) {
      for (FixedPoint* p : {&points[k].in, &points[k].anchor, &points[k].out}) {
        RotateAroundCentre(centre, angle, skew, &p->x, &p->y);
      }
    }
    if (sub.pointCount > 0) sub.bounds = AnchorBounds(points, sub.pointCount);
    UnlockMemHandle(sub.points);
    // The first turned subpath replaces the header bounds, so the old bounds do not carry over;
    // later subpaths are united in.
    if (first) {
      header.bounds = sub.bounds;
    } else {
      Unite(&header.bounds, sub.bounds);
    }
    first = false;
  });
}

void FreePathGeometry(PathGeometry geometry) {
  // A geometry of 0 does nothing. Otherwise each subpath's points are freed first, then the
  // subpath list, then the header.
  if (geometry == 0) return;
  ForEachSubpath(geometry, [](PathHeader&, PathSubpath& sub) { FreeMemHandleAndNull(&sub.points); });
  auto* header = static_cast<PathHeader*>(LockMemHandle(geometry));
  if (header != nullptr) FreeMemHandleAndNull(&header->subpaths);
  FreeMemHandle(geometry);
}

void FreePathGeometryAndNull(PathGeometry* geometry) {
  FreePathGeometry(*geometry);
  *geometry = 0;
}

// Returns a copy, so changes to it never reach the geometry. A handle that fails to lock gives a
// zeroed header.
PathHeader PathGeometryHeader(PathGeometry geometry) {
  PathHeader copy{};
  const auto* header = static_cast<const PathHeader*>(LockMemHandle(geometry));
  if (header == nullptr) return copy;
  copy = *header;
  UnlockMemHandle(geometry);
  return copy;
}

PathSubpath PathGeometrySubpath(PathGeometry geometry, int32_t index) {
  PathSubpath copy{};
  const MemHandle subpaths = PathGeometryHeader(geometry).subpaths;
  // An index outside the list's element count gives a zeroed subpath.
  if (index < 0 || index >= MemHandleCount(subpaths)) return copy;
  const auto* sub = static_cast<const PathSubpath*>(MemHandleElementAt(subpaths, index, 1));
  if (sub == nullptr) return copy;
  copy = *sub;
  UnlockMemHandle(subpaths);
  return copy;
}

PathPoint PathGeometryPoint(PathGeometry geometry, int32_t subpath, int32_t point) {
  PathPoint copy{};
  const PathSubpath sub = PathGeometrySubpath(geometry, subpath);
  // point is checked against both the recorded pointCount and the handle's own count.
  if (point < 0 || point >= sub.pointCount || point >= MemHandleCount(sub.points)) return copy;
  const auto* p = static_cast<const PathPoint*>(MemHandleElementAt(sub.points, point, 1));
  if (p == nullptr) return copy;
  copy = *p;
  UnlockMemHandle(sub.points);
  return copy;
}

std::vector<PathPoint> PathGeometryPoints(PathGeometry geometry, int32_t subpath) {
  const PathSubpath sub = PathGeometrySubpath(geometry, subpath);
  // Takes the smaller of the recorded and the held counts.
  const int32_t n = std::min(sub.pointCount, MemHandleCount(sub.points));
  const auto* points = n > 0 ? static_cast<const PathPoint*>(LockMemHandle(sub.points)) : nullptr;
  if (points == nullptr) return {};
  std::vector<PathPoint> copy(points, points + n);
  UnlockMemHandle(sub.points);
  return copy;
}

void ClosePathGeometry(PathGeometry geometry) {
  // Marks each subpath and the header closed without adding a closing point. With no subpaths, the
  // header is left as it was.
  ForEachSubpath(geometry, [](PathHeader& header, PathSubpath& sub) {
    header.closed = 1;
    sub.closed = 1;
  });
}

}  // namespace vorn
