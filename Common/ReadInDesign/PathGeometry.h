// The outline of a page item: subpaths of corner and Bézier points in page space (16.16 points),
// with per-subpath and overall bounds. A PathGeometry is a tree of MemHandles: one header
// element, whose MemHandle of subpath records each hold a MemHandle of point records. Elements
// are locked only while they are used.
//
// Path data in the file (attribute 5675, 5685 for clipping paths), in the data order: int32
// subpath count; per subpath an int32 point count n, n point entries (int32 type, then for types
// 0 and 1 three points of two doubles, for type 2 one point) and an int16 closing word (0 =
// closed). A subpath of fewer than two points makes no record.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/ReadInDesign/Geometry.h"
#include "framework/MemHandle.h"

namespace vorn {

struct AttrRecord;

// Point types of the file: 0 and 1 curve points, 2 corner points.
constexpr int32_t kCurvePoint = 0;
constexpr int32_t kSmoothCurvePoint = 1;
constexpr int32_t kCornerPoint = 2;

struct PathPoint {
  int32_t type;
  FixedPoint in;      // first control point
  FixedPoint anchor;  // the point on the path
  FixedPoint out;     // second control point
};

struct PathSubpath {
  int32_t pointCount;
  int32_t closed;
  int32_t curve;    // some point is a curve point
  HostRect bounds;  // of the anchors
  MemHandle points;
};

struct PathHeader {
  int32_t subpathCount;
  int32_t closed;  // some subpath is closed
  int32_t curve;   // some point is a curve point
  HostRect bounds;
  MemHandle subpaths;
};

// A MemHandle of one PathHeader element, or 0 for none.
using PathGeometry = MemHandle;

// Reads attribute 5675 (or 5685), mapping every point by m and, with translate, moving it by the
// page origin, the item origin and the transform's translation (16.16). None without data, or
// when no subpath has bounds. Damaged data (a count the attribute cannot hold, a value past its
// end, a coordinate that is not finite) gives none; points of unknown types are dropped; either
// adds 1 to the item problems.
PathGeometry ReadPathGeometry(ConversionContext* ctx, const AttrRecord* attr, const DocMatrix& m,
                              bool translate);
// Turns every point about the centre (the overall bounds' centre without skew, each subpath's
// own with skew) by the angle and skew in degrees, and recomputes the bounds.
void RotatePathGeometry(PathGeometry geometry, double angle, double skew);
void FreePathGeometry(PathGeometry geometry);
// Frees the variable's geometry and sets it to 0.
void FreePathGeometryAndNull(PathGeometry* geometry);

// A copy of the header (zero for no geometry).
PathHeader PathGeometryHeader(PathGeometry geometry);
// A copy of subpath i (zero when there is none), found by its index.
PathSubpath PathGeometrySubpath(PathGeometry geometry, int32_t index);
// A copy of point k of subpath i (zero when there is none), found by its index.
PathPoint PathGeometryPoint(PathGeometry geometry, int32_t subpath, int32_t point);
// Copies of all points of subpath i (none when there is no such subpath).
std::vector<PathPoint> PathGeometryPoints(PathGeometry geometry, int32_t subpath);
// Marks the header and every subpath closed.
void ClosePathGeometry(PathGeometry geometry);

}  // namespace vorn
