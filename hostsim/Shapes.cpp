// Shapes of the stand-in host (XSIg): host memory handles holding a HostShapeHeader and its
// points, the rectangle helpers (XFSb), and the exact bounds of a shape's Bézier outline.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "LayoutModel.h"
#include "hostsim/Host.h"

namespace hostsim {

namespace {

using hostapi::Fixed;
using hostapi::HostHandle;
using hostapi::HostShapeHeader;
using hostapi::HostShapePoint;

BoxModel& Boxes() { return Host::Current().boxes(); }

// The most points a shape takes.
constexpr int32_t kMaxShapePoints = 1 << 16;

}  // namespace

// ---- Shape blocks ----

ShapeData ReadShape(const HostMemoryBlock& block) {
  ShapeData s;
  if (block.bytes.size() < sizeof(HostShapeHeader)) return s;
  std::memcpy(&s.header, block.bytes.data(), sizeof s.header);
  const size_t held = (block.bytes.size() - sizeof(HostShapeHeader)) / sizeof(HostShapePoint);
  const size_t n = std::min(held, size_t(std::max(s.header.pointCount, 0)));
  s.points.resize(n);
  if (n > 0)
    std::memcpy(s.points.data(), block.bytes.data() + sizeof(HostShapeHeader), n * sizeof(HostShapePoint));
  s.header.pointCount = int32_t(n);
  return s;
}

void WriteShape(HostMemoryBlock& block, const ShapeData& s) {
  HostShapeHeader h = s.header;
  h.pointCount = int32_t(s.points.size());
  block.bytes.resize(sizeof h + s.points.size() * sizeof(HostShapePoint));
  std::memcpy(block.bytes.data(), &h, sizeof h);
  if (!s.points.empty())
    std::memcpy(block.bytes.data() + sizeof h, s.points.data(), s.points.size() * sizeof(HostShapePoint));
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

}  // namespace

// The exact bounds of the contours' curves (or of one contour): top, left, bottom, right.
bool OutlineBounds(const ShapeData& s, int32_t contour, Fixed out[4]) {
  double top = 0, left = 0, bottom = 0, right = 0;
  bool any = false;
  const HostShapePoint* previous = nullptr;
  for (const HostShapePoint& p : s.points) {
    if (contour >= 0 && p.contour != contour) continue;
    const double v = p.points[1].v, h = p.points[1].h;
    if (!any) {
      top = bottom = v;
      left = right = h;
      any = true;
    }
    if (previous != nullptr && previous->contour == p.contour) {
      CubicExtremes(previous->points[1].v, previous->points[2].v, p.points[0].v, v, top, bottom);
      CubicExtremes(previous->points[1].h, previous->points[2].h, p.points[0].h, h, left, right);
    } else {
      top = std::min(top, v);
      bottom = std::max(bottom, v);
      left = std::min(left, h);
      right = std::max(right, h);
    }
    previous = &p;
  }
  if (!any) return false;
  out[0] = Fixed(std::floor(top)), out[1] = Fixed(std::floor(left));
  out[2] = Fixed(std::ceil(bottom)), out[3] = Fixed(std::ceil(right));
  return true;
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
  for (HostShapePoint& p : s.points)
    for (hostapi::HostPoint& q : p.points) q.v += dy, q.h += dx;
  s.header.bounds[0] += dy, s.header.bounds[2] += dy, s.header.bounds[1] += dx, s.header.bounds[3] += dx;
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

// The shape of a handle, read; none for a handle that is not a shape.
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

bool ValidContour(const ShapeAccess& a, int32_t contour) {
  return contour >= 0 && contour < a.data.header.contourCount;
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
  ShapeAccess a = Access(h);
  if (!a.ok()) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = a.data.header.contourCount++;
  a.Store();
  return 0;
}

int32_t AddShapePoint(HostHandle h, int32_t contour, int32_t at, int32_t kind, Fixed v1, Fixed h1, Fixed v2,
                      Fixed h2, Fixed v3, Fixed h3) {
  ShapeAccess a = Access(h);
  if (!a.ok()) return hostapi::kErrBadId;
  if (!ValidContour(a, contour) || at != -1 || (kind != 1 && kind != 2 && kind != 4))
    return hostapi::kErrBadParam;
  if (int32_t(a.data.points.size()) >= kMaxShapePoints) return hostapi::kErrBadParam;
  HostShapePoint p{int16_t(kind), int16_t(contour), {{v1, h1}, {v2, h2}, {v3, h3}}};
  // After the contour's last point, so that contours stay in one run each.
  auto pos = a.data.points.end();
  for (auto it = a.data.points.begin(); it != a.data.points.end(); ++it)
    if (it->contour > contour) {
      pos = it;
      break;
    }
  a.data.points.insert(pos, p);
  a.Store();
  return 0;
}

int32_t UpdateContour(HostHandle h, int32_t contour) {
  ShapeAccess a = Access(h);
  if (!a.ok()) return hostapi::kErrBadId;
  return ValidContour(a, contour) ? 0 : hostapi::kErrBadParam;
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

int32_t GetContourBounds(HostHandle h, int32_t contour, Fixed* out) {
  ShapeAccess a = Access(h);
  if (!a.ok()) return hostapi::kErrBadId;
  if (out == nullptr || !ValidContour(a, contour)) return hostapi::kErrBadParam;
  Fixed b[4] = {0, 0, 0, 0};
  OutlineBounds(a.data, contour, b);
  std::copy(b, b + 4, out);
  return 0;
}

int32_t ShapeIsClosed(HostHandle h) {
  ShapeAccess a = Access(h);
  return a.ok() && (a.data.header.flags & hostapi::kShapeClosed) != 0 ? 1 : 0;
}

int32_t ShapeIsEmpty(HostHandle h) {
  ShapeAccess a = Access(h);
  return !a.ok() || a.data.points.empty() ? 1 : 0;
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
int32_t NormalizeShape(HostHandle h) { return Access(h).ok() ? 1 : 0; }

Fixed Scaled(Fixed v, Fixed origin, Fixed scale) {
  return Fixed(double(origin) + (double(v) - double(origin)) * double(scale) / 65536.0);
}

int32_t ScaleShape(HostHandle h, Fixed sx, Fixed sy) {
  ShapeAccess a = Access(h);
  if (!a.ok()) return hostapi::kErrBadId;
  if (sx <= 0 || sy <= 0) return hostapi::kErrBadParam;
  RefreshBounds(a.data);
  const Fixed top = a.data.header.bounds[0], left = a.data.header.bounds[1];
  for (HostShapePoint& p : a.data.points)
    for (hostapi::HostPoint& q : p.points) q.v = Scaled(q.v, top, sy), q.h = Scaled(q.h, left, sx);
  RefreshBounds(a.data);
  a.Store();
  return 0;
}

Fixed MapCoordinate(Fixed v, Fixed fromLo, Fixed fromHi, Fixed toLo, Fixed toHi) {
  const double span = double(fromHi) - double(fromLo);
  if (span == 0) return toLo;
  return Fixed(double(toLo) + (double(v) - double(fromLo)) * (double(toHi) - double(toLo)) / span);
}

int32_t MapShape(HostHandle h, const Fixed* from, const Fixed* to) {
  ShapeAccess a = Access(h);
  if (!a.ok()) return hostapi::kErrBadId;
  if (from == nullptr || to == nullptr) return hostapi::kErrBadParam;
  for (HostShapePoint& p : a.data.points)
    for (hostapi::HostPoint& q : p.points) {
      q.v = MapCoordinate(q.v, from[0], from[2], to[0], to[2]);
      q.h = MapCoordinate(q.h, from[1], from[3], to[1], to[3]);
    }
  RefreshBounds(a.data);
  a.Store();
  return 0;
}

int32_t InsetRect(Fixed* r, Fixed dx, Fixed dy) {
  if (r == nullptr) return hostapi::kErrBadParam;
  r[0] += dy, r[1] += dx, r[2] -= dy, r[3] -= dx;
  return 0;
}

int32_t OffsetRect(Fixed* r, Fixed dx, Fixed dy) {
  if (r == nullptr) return hostapi::kErrBadParam;
  r[0] += dy, r[1] += dx, r[2] += dy, r[3] += dx;
  return 0;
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
