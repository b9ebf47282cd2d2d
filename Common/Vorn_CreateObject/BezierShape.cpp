// Host shapes from the reader's path geometries.
#include <cstring>
#include <vector>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/Vorn_CreateObject/BoxInstaller.h"
#include "Common/Vorn_CreateObject/ConversionProgress.h"
#include "Public/HostWrappers.h"

namespace vorn {

namespace {

// The host's point kinds: corner, smooth (a curve point) and symmetric.
constexpr int32_t kHostCorner = 1;
constexpr int32_t kHostSmooth = 2;
constexpr int32_t kHostSymmetric = 4;
constexpr int32_t kContourCapacity = 32;

int32_t HostPointKind(int32_t type) {
  if (type == kCurvePoint) return kHostSmooth;
  if (type == kCornerPoint) return kHostCorner;
  return kHostSymmetric;
}

// Adds a point whose three pairs go to the host vertical coordinate first.
void AddPoint(hostapi::HostHandle shape, int32_t contour, int32_t kind, const FixedPoint& in,
              const FixedPoint& at, const FixedPoint& out) {
  XTAddShapePoint(shape, contour, -1, kind, TruncToInt32(in.y), TruncToInt32(in.x), TruncToInt32(at.y),
                  TruncToInt32(at.x), TruncToInt32(out.y), TruncToInt32(out.x));
}

// Sets or clears the closed bit of the shape's header.
void MarkClosed(hostapi::HostHandle shape, bool closed) {
  hostapi::HostShapeHeader header;
  if (!ReadShapeHeader(shape, &header)) return;
  header.flags = closed ? header.flags | hostapi::kShapeClosed : header.flags & ~hostapi::kShapeClosed;
  WriteShapeHeader(shape, header);
}

void AddSubpath(hostapi::HostHandle shape, PathGeometry geometry, int32_t index) {
  const PathSubpath sub = PathGeometrySubpath(geometry, index);
  int32_t contour = -1;
  if (XTAddContour(shape, kContourCapacity, &contour) != 0) return;
  const std::vector<PathPoint> points = PathGeometryPoints(geometry, index);
  for (const PathPoint& p : points) AddPoint(shape, contour, HostPointKind(p.type), p.in, p.anchor, p.out);
  if (!points.empty() && sub.closed != 0) {
    // The contour ends where it began; the shape is closed.
    const FixedPoint& first = points.front().anchor;
    AddPoint(shape, contour, kHostCorner, first, first, first);
  }
  MarkClosed(shape, sub.closed != 0);
  hostapi::Fixed bounds[4];
  XTGetContourBounds(shape, contour, bounds);
  XTEndContour(shape, contour);
}

}  // namespace

bool ReadShapeHeader(hostapi::HostHandle shape, hostapi::HostShapeHeader* header) {
  void* bytes = nullptr;
  int32_t size = 0;
  if (XTGetHandleSize(shape, &size) != 0 || size < int32_t(sizeof *header)) return false;
  if (XTLockHandle(shape, &bytes) != 0 || bytes == nullptr) return false;
  std::memcpy(header, bytes, sizeof *header);
  XTUnlockHandle(shape);
  return true;
}

void WriteShapeHeader(hostapi::HostHandle shape, const hostapi::HostShapeHeader& header) {
  void* bytes = nullptr;
  int32_t size = 0;
  if (XTGetHandleSize(shape, &size) != 0 || size < int32_t(sizeof header)) return;
  if (XTLockHandle(shape, &bytes) != 0 || bytes == nullptr) return;
  std::memcpy(bytes, &header, sizeof header);
  XTUnlockHandle(shape);
}

hostapi::HostHandle BuildBezierShape(ConversionContext* ctx, PathGeometry geometry) {
  if (geometry == 0) return 0;
  hostapi::HostHandle shape = 0;
  if (XTNewShape(&shape) != 0 || shape == 0) return 0;
  const PathHeader header = PathGeometryHeader(geometry);
  for (int32_t i = 0; i < header.subpathCount; ++i) {
    // An outline may have many thousands of subpaths: the user may stop in the middle.
    if (ctx != nullptr && CheckProgressAndCancel(ctx) != 0) {
      XTDisposeShape(shape);
      return 0;
    }
    AddSubpath(shape, geometry, i);
  }
  if (XTShapeIsEmpty(shape) != 0) {
    XTDisposeShape(shape);
    return 0;
  }
  hostapi::Fixed bounds[4];
  XTGetShapeBounds(shape, bounds);
  XTEndShape(shape, 1);
  return shape;
}

}  // namespace vorn
