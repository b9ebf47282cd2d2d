// Shapes of the stand-in host (XSIg): host memory handles holding a HostShapeHeader and its
// points, the rectangle helpers (XFSb), and the exact bounds of a shape's Bézier outline.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "LayoutModel.h"
#include "hostsim/Host.h"

namespace hostsim {

namespace {

using hostapi::Fixed;
using hostapi::HostHandle;
using hostapi::HostShapeHeader;
using hostapi::HostShapePoint;

BoxModel& Boxes() { return Host::Current().boxes(); }

// The most points and contours a shape takes (a point names its contour in 16 bits).
constexpr int32_t kMaxShapePoints = 1 << 16;
constexpr int32_t kMaxShapeContours = INT16_MAX;

// The points a block has room for after its header.
size_t HeldPoints(const HostMemoryBlock& block) {
  return block.bytes.size() < sizeof(HostShapeHeader)
             ? 0
             : (block.bytes.size() - sizeof(HostShapeHeader)) / sizeof(HostShapePoint);
}

}  // namespace

// ---- Shape blocks ----

ShapeData ReadShape(const HostMemoryBlock& block) {
  ShapeData s;
  if (block.bytes.size() < sizeof(HostShapeHeader)) return s;
  std::memcpy(&s.header, block.bytes.data(), sizeof s.header);
  const size_t n = std::min(HeldPoints(block), size_t(std::max(s.header.pointCount, 0)));
  s.points.resize(n);
  if (n > 0)
    std::memcpy(s.points.data(), block.bytes.data() + sizeof(HostShapeHeader), n * sizeof(HostShapePoint));
  s.header.pointCount = int32_t(n);
  Boxes().shapePointVisits += n;
  return s;
}

void WriteShape(HostMemoryBlock& block, const ShapeData& s) {
  HostShapeHeader h = s.header;
  h.pointCount = int32_t(s.points.size());
  block.bytes.resize(sizeof h + s.points.size() * sizeof(HostShapePoint));
  std::memcpy(block.bytes.data(), &h, sizeof h);
  if (!s.points.empty())
    std::memcpy(block.bytes.data() + sizeof h, s.points.data(), s.points.size() * sizeof(HostShapePoint));
  Boxes().shapePointVisits += s.points.size();
}

Fixed SaturatedFixed(double v) {
  if (std::isnan(v)) return 0;
  return Fixed(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

namespace {

// One coordinate of the cubic from p0 over c1, c2 to p1 at t.
double Cubic(double p0, double c1, double c2, double p1, double t) {
  const double u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p1;
}

// Widens [lo, hi] by the extremes of one coordinate of a cubic segment.
void CubicExtremes(double p0, double c1, double c2, double p1, double& lo, double& hi) {
  lo = std::min({lo, p0, p1});
  hi = std::max({hi, p0, p1});
  // Roots of the derivative a t^2 + b t + c.
  const double a = -p0 + 3 * c1 - 3 * c2 + p1;
  const double b = 2 * (p0 - 2 * c1 + c2);
  const double c = c1 - p0;
  double roots[2];
  int n = 0;
  if (std::fabs(a) < 1e-12) {
    if (std::fabs(b) > 1e-12) roots[n++] = -c / b;
  } else {
    const double d = b * b - 4 * a * c;
    if (d >= 0) {
      roots[n++] = (-b + std::sqrt(d)) / (2 * a);
      roots[n++] = (-b - std::sqrt(d)) / (2 * a);
    }
  }
  for (int i = 0; i < n; ++i) {
    if (roots[i] <= 0 || roots[i] >= 1) continue;
    const double v = Cubic(p0, c1, c2, p1, roots[i]);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
}

// The exact bounds of a run of points (one or more contours, each in one piece).
bool RunBounds(const HostShapePoint* begin, const HostShapePoint* end, Fixed out[4]) {
  double top = 0, left = 0, bottom = 0, right = 0;
  bool any = false;
  const HostShapePoint* previous = nullptr;
  for (const HostShapePoint* p = begin; p != end; ++p) {
    const double v = p->points[1].v, h = p->points[1].h;
    if (!any) {
      top = bottom = v;
      left = right = h;
      any = true;
    }
    if (previous != nullptr && previous->contour == p->contour) {
      CubicExtremes(previous->points[1].v, previous->points[2].v, p->points[0].v, v, top, bottom);
      CubicExtremes(previous->points[1].h, previous->points[2].h, p->points[0].h, h, left, right);
    } else {
      top = std::min(top, v);
      bottom = std::max(bottom, v);
      left = std::min(left, h);
      right = std::max(right, h);
    }
    previous = p;
  }
  if (!any) return false;
  // A curve keeps within its points, so these are 16.16 values; held to the range all the same.
  out[0] = SaturatedFixed(std::floor(top)), out[1] = SaturatedFixed(std::floor(left));
  out[2] = SaturatedFixed(std::ceil(bottom)), out[3] = SaturatedFixed(std::ceil(right));
  return true;
}

}  // namespace

// The exact bounds of the contours' curves (or of one contour): top, left, bottom, right.
bool OutlineBounds(const ShapeData& s, int32_t contour, Fixed out[4]) {
  if (contour < 0) return RunBounds(s.points.data(), s.points.data() + s.points.size(), out);
  std::vector<HostShapePoint> run;
  for (const HostShapePoint& p : s.points)
    if (p.contour == contour) run.push_back(p);
  return RunBounds(run.data(), run.data() + run.size(), out);
}

// ---- The box model's shapes ----

HostHandle BoxModel::NewShape() {
  const HostHandle h = NewHandle(std::vector<uint8_t>(sizeof(HostShapeHeader), 0));
  shapes_.insert(h);
  return h;
}

HostHandle BoxModel::CopyShape(HostHandle h, Fixed dx, Fixed dy) {
  const HostMemoryBlock* block = IsShape(h) ? HandleFor(h) : nullptr;
  if (block == nullptr) return 0;
  ShapeData s = ReadShape(*block);
  const auto moved = [](Fixed v, Fixed by) { return SaturatedFixed(double(v) + by); };
  for (HostShapePoint& p : s.points)
    for (hostapi::HostPoint& q : p.points) q.v = moved(q.v, dy), q.h = moved(q.h, dx);
  Fixed* b = s.header.bounds;
  b[0] = moved(b[0], dy), b[2] = moved(b[2], dy), b[1] = moved(b[1], dx), b[3] = moved(b[3], dx);
  const HostHandle copy = NewShape();
  WriteShape(*HandleFor(copy), s);
  return copy;
}

namespace {

std::array<HostHandle, 3> NamedHandles(const hostapi::HostBoxRecord& r) {
  return {r.shape, r.runaround.outline, r.pictureRunaround.outline};
}

}  // namespace

bool BoxModel::ShapeOwned(HostHandle h) const { return h != 0 && namedHandles_.count(h) != 0; }

void BoxModel::Unindex(int32_t box) {
  auto it = indexedBoxes_.find(box);
  if (it == indexedBoxes_.end()) return;
  for (HostHandle h : it->second) {
    if (h == 0) continue;
    auto named = namedHandles_.find(h);
    if (named != namedHandles_.end() && --named->second <= 0) namedHandles_.erase(named);
  }
  indexedBoxes_.erase(it);
}

void BoxModel::RecordChanged(const HostBox& box) {
  Unindex(box.id);
  const std::array<HostHandle, 3> named = NamedHandles(box.record);
  if (std::all_of(named.begin(), named.end(), [](HostHandle h) { return h == 0; })) return;
  for (HostHandle h : named)
    if (h != 0) ++namedHandles_[h];
  indexedBoxes_[box.id] = named;
}

bool BoxModel::ShapeIndexInStep() const {
  std::map<HostHandle, int32_t> named;
  for (const auto& [id, box] : boxes_)
    for (HostHandle h : NamedHandles(box.record))
      if (h != 0) ++named[h];
  if (named.size() != namedHandles_.size()) return false;
  for (const auto& [h, count] : named) {
    auto it = namedHandles_.find(h);
    if (it == namedHandles_.end() || it->second != count) return false;
  }
  return true;
}

void BoxModel::DisposeLooseShapes(const hostapi::HostBoxRecord& r) {
  for (HostHandle h : {r.shape, r.runaround.outline, r.pictureRunaround.outline})
    if (h != 0 && IsShape(h) && !ShapeOwned(h)) DisposeHandle(h);
}

namespace {

namespace fn = hostapi::fn;

// A shape's block, worked on where it lies: its header, and its points one at a time, so that a
// call that concerns one point or one contour costs what a real host's would, not a copy of the
// whole shape. Points stand in contour order, each contour in one piece.
class ShapeBlock {
 public:
  explicit ShapeBlock(HostHandle h) {
    if (!Boxes().IsShape(h)) return;
    block_ = Boxes().HandleFor(h);
    if (block_ != nullptr && block_->bytes.size() < sizeof(HostShapeHeader)) block_ = nullptr;
    if (block_ == nullptr) return;
    std::memcpy(&header_, block_->bytes.data(), sizeof header_);
    count_ = int32_t(std::min(HeldPoints(*block_), size_t(std::max(header_.pointCount, 0))));
  }
  bool ok() const { return block_ != nullptr; }
  HostShapeHeader& header() { return header_; }
  int32_t count() const { return count_; }
  bool ValidContour(int32_t contour) const { return contour >= 0 && contour < header_.contourCount; }

  HostShapePoint Point(int32_t i) const {
    HostShapePoint p;
    std::memcpy(&p, PointBytes(i), sizeof p);
    ++Boxes().shapePointVisits;
    return p;
  }
  // The first point whose contour is above `contour` (count() for none).
  int32_t EndOfContour(int32_t contour) const {
    int32_t lo = 0, hi = count_;
    while (lo < hi) {
      const int32_t mid = lo + (hi - lo) / 2;
      if (Point(mid).contour <= contour) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    return lo;
  }
  // Puts a point at index `at` (0 .. count()), moving the later ones up.
  void Insert(int32_t at, const HostShapePoint& p) {
    block_->bytes.resize(sizeof(HostShapeHeader) + size_t(count_ + 1) * sizeof p);
    uint8_t* place = PointBytes(at);
    std::memmove(place + sizeof p, place, size_t(count_ - at) * sizeof p);
    std::memcpy(place, &p, sizeof p);
    Boxes().shapePointVisits += size_t(count_ - at) + 1;
    ++count_;
  }
  void StoreHeader() {
    header_.pointCount = count_;
    std::memcpy(block_->bytes.data(), &header_, sizeof header_);
  }

 private:
  uint8_t* PointBytes(int32_t i) const {
    return block_->bytes.data() + sizeof(HostShapeHeader) + size_t(i) * sizeof(HostShapePoint);
  }

  HostMemoryBlock* block_ = nullptr;
  HostShapeHeader header_{};
  int32_t count_ = 0;
};

// The whole shape of a handle, read; none for a handle that is not a shape.
struct ShapeAccess {
  HostMemoryBlock* block = nullptr;
  ShapeData data;
  bool ok() const { return block != nullptr; }
  void Store() { WriteShape(*block, data); }
};

ShapeAccess Access(HostHandle h) {
  ShapeAccess a;
  if (!Boxes().IsShape(h)) return a;
  a.block = Boxes().HandleFor(h);
  if (a.block != nullptr) a.data = ReadShape(*a.block);
  return a;
}

void RefreshBounds(ShapeData& s) {
  Fixed b[4] = {0, 0, 0, 0};
  OutlineBounds(s, -1, b);
  std::copy(b, b + 4, s.header.bounds);
}

int32_t NewShapeFn(HostHandle* out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = Boxes().NewShape();
  return 0;
}

int32_t DisposeShape(HostHandle h) {
  if (!Boxes().IsShape(h)) return hostapi::kErrBadId;
  if (Boxes().ShapeOwned(h)) return hostapi::kErrBadParam;
  Boxes().DisposeHandle(h);
  return 0;
}

int32_t AddContour(HostHandle h, int32_t, int32_t* out) {
  ShapeBlock shape(h);
  if (!shape.ok()) return hostapi::kErrBadId;
  if (out == nullptr || shape.header().contourCount < 0 || shape.header().contourCount >= kMaxShapeContours)
    return hostapi::kErrBadParam;
  *out = shape.header().contourCount++;
  shape.StoreHeader();
  return 0;
}

int32_t AddShapePoint(HostHandle h, int32_t contour, int32_t at, int32_t kind, Fixed v1, Fixed h1, Fixed v2,
                      Fixed h2, Fixed v3, Fixed h3) {
  ShapeBlock shape(h);
  if (!shape.ok()) return hostapi::kErrBadId;
  if (!shape.ValidContour(contour) || at != -1 || (kind != 1 && kind != 2 && kind != 4))
    return hostapi::kErrBadParam;
  if (shape.count() >= kMaxShapePoints) return hostapi::kErrBadParam;
  const HostShapePoint p{int16_t(kind), int16_t(contour), {{v1, h1}, {v2, h2}, {v3, h3}}};
  // After the contour's last point, so that contours stay in one run each: at the end when the
  // contour is the last one so far, as it is while a shape is built.
  const bool last = shape.count() == 0 || shape.Point(shape.count() - 1).contour <= contour;
  shape.Insert(last ? shape.count() : shape.EndOfContour(contour), p);
  shape.StoreHeader();
  return 0;
}

int32_t UpdateContour(HostHandle h, int32_t contour) {
  ShapeBlock shape(h);
  if (!shape.ok()) return hostapi::kErrBadId;
  return shape.ValidContour(contour) ? 0 : hostapi::kErrBadParam;
}

int32_t EndContour(HostHandle h, int32_t contour) { return UpdateContour(h, contour); }

int32_t GetShapeBounds(HostHandle h, Fixed* out) {
  ShapeAccess a = Access(h);
  if (!a.ok()) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  RefreshBounds(a.data);
  std::copy(a.data.header.bounds, a.data.header.bounds + 4, out);
  return 0;
}

// The bounds of one contour: its run of points, found by halving.
int32_t GetContourBounds(HostHandle h, int32_t contour, Fixed* out) {
  ShapeBlock shape(h);
  if (!shape.ok()) return hostapi::kErrBadId;
  if (out == nullptr || !shape.ValidContour(contour)) return hostapi::kErrBadParam;
  std::vector<HostShapePoint> run;
  for (int32_t i = shape.EndOfContour(contour - 1); i < shape.count(); ++i) {
    const HostShapePoint p = shape.Point(i);
    if (p.contour != contour) break;
    run.push_back(p);
  }
  Fixed b[4] = {0, 0, 0, 0};
  RunBounds(run.data(), run.data() + run.size(), b);
  std::copy(b, b + 4, out);
  return 0;
}

int32_t ShapeIsClosed(HostHandle h) {
  ShapeBlock shape(h);
  return shape.ok() && (shape.header().flags & hostapi::kShapeClosed) != 0 ? 1 : 0;
}

int32_t ShapeIsEmpty(HostHandle h) {
  ShapeBlock shape(h);
  return !shape.ok() || shape.count() == 0 ? 1 : 0;
}

int32_t EndShape(HostHandle h, int32_t) {
  ShapeAccess a = Access(h);
  if (!a.ok()) return hostapi::kErrBadId;
  RefreshBounds(a.data);
  a.Store();
  return 0;
}

int32_t UpdateShape(HostHandle h) { return EndShape(h, 1); }

// The answer of a normalisation: the stand-in keeps points as given, which are in order.
int32_t NormalizeShape(HostHandle h) { return ShapeBlock(h).ok() ? 1 : 0; }

// Moves every point of a shape by a map of its coordinates; a point the map would take out of
// the 16.16 range refuses the whole map, and the shape stays as it was.
template <typename MapV, typename MapH>
bool MapPoints(ShapeData& s, MapV mapV, MapH mapH) {
  std::vector<HostShapePoint> moved = s.points;
  for (HostShapePoint& p : moved)
    for (hostapi::HostPoint& q : p.points) {
      const double v = mapV(q.v), h = mapH(q.h);
      if (!InFixedRange(v) || !InFixedRange(h)) return false;
      q.v = Fixed(v), q.h = Fixed(h);
    }
  s.points = std::move(moved);
  return true;
}

int32_t ScaleShape(HostHandle h, Fixed sx, Fixed sy) {
  ShapeAccess a = Access(h);
  if (!a.ok()) return hostapi::kErrBadId;
  if (sx <= 0 || sy <= 0) return hostapi::kErrBadParam;
  RefreshBounds(a.data);
  const double top = a.data.header.bounds[0], left = a.data.header.bounds[1];
  const auto scaled = [](double origin, Fixed scale) {
    return [origin, scale](Fixed v) { return std::trunc(origin + (double(v) - origin) * scale / 65536.0); };
  };
  if (!MapPoints(a.data, scaled(top, sy), scaled(left, sx))) return hostapi::kErrBadParam;
  RefreshBounds(a.data);
  a.Store();
  return 0;
}

int32_t MapShape(HostHandle h, const Fixed* from, const Fixed* to) {
  ShapeAccess a = Access(h);
  if (!a.ok()) return hostapi::kErrBadId;
  if (from == nullptr || to == nullptr) return hostapi::kErrBadParam;
  // One coordinate from [fromLo, fromHi] onto [toLo, toHi]; an empty span maps onto toLo.
  const auto axis = [](Fixed fromLo, Fixed fromHi, Fixed toLo, Fixed toHi) {
    const double span = double(fromHi) - double(fromLo);
    return [=](Fixed v) {
      return span == 0 ? double(toLo)
                       : std::trunc(double(toLo) +
                                    (double(v) - double(fromLo)) * (double(toHi) - double(toLo)) / span);
    };
  };
  if (!MapPoints(a.data, axis(from[0], from[2], to[0], to[2]), axis(from[1], from[3], to[1], to[3])))
    return hostapi::kErrBadParam;
  RefreshBounds(a.data);
  a.Store();
  return 0;
}

// A rectangle moved or inset; one that would leave the 16.16 range is refused as it is.
int32_t ChangeRect(Fixed* r, int64_t top, int64_t left, int64_t bottom, int64_t right) {
  const int64_t moved[4] = {r[0] + top, r[1] + left, r[2] + bottom, r[3] + right};
  if (!std::all_of(moved, moved + 4, [](int64_t v) { return InFixedRange(double(v)); }))
    return hostapi::kErrBadParam;
  std::copy(moved, moved + 4, r);
  return 0;
}

int32_t InsetRect(Fixed* r, Fixed dx, Fixed dy) {
  if (r == nullptr) return hostapi::kErrBadParam;
  return ChangeRect(r, dy, dx, -int64_t(dy), -int64_t(dx));
}

int32_t OffsetRect(Fixed* r, Fixed dx, Fixed dy) {
  if (r == nullptr) return hostapi::kErrBadParam;
  return ChangeRect(r, dy, dx, dy, dx);
}

}  // namespace

void RegisterShapeFunctions(Host& host) {
  host.Implement<fn::XTNewShape>(&NewShapeFn);
  host.Implement<fn::XTDisposeShape>(&DisposeShape);
  host.Implement<fn::XTAddContour>(&AddContour);
  host.Implement<fn::XTAddShapePoint>(&AddShapePoint);
  host.Implement<fn::XTUpdateContour>(&UpdateContour);
  host.Implement<fn::XTEndContour>(&EndContour);
  host.Implement<fn::XTGetShapeBounds>(&GetShapeBounds);
  host.Implement<fn::XTGetContourBounds>(&GetContourBounds);
  host.Implement<fn::XTShapeIsClosed>(&ShapeIsClosed);
  host.Implement<fn::XTShapeIsEmpty>(&ShapeIsEmpty);
  host.Implement<fn::XTEndShape>(&EndShape);
  host.Implement<fn::XTUpdateShape>(&UpdateShape);
  host.Implement<fn::XTNormalizeShape>(&NormalizeShape);
  host.Implement<fn::XTScaleShape>(&ScaleShape);
  host.Implement<fn::XTMapShape>(&MapShape);
  host.Implement<fn::XTInsetRect>(&InsetRect);
  host.Implement<fn::XTOffsetRect>(&OffsetRect);
}

}  // namespace hostsim
