// Where a frame sits and what shape it has: its bounds, rotation, skew and mirror flag, and its
// outline, recognised as a line, a rectangle or an oval where it is one.
#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/ItemWalkParts.h"

namespace vorn {

namespace {

bool SamePoint(const FixedPoint& p, const FixedPoint& q) {
  return NearlyEqual(p.x, q.x) && NearlyEqual(p.y, q.y);
}

// The first four anchors of a subpath of four or five corner points lie on the corners of its
// bounds, in either winding and from any corner.
bool IsRectangle(PathGeometry geometry, const HostRect& b) {
  const FixedPoint clockwise[4] = {
      {b.left, b.top}, {b.left, b.bottom}, {b.right, b.bottom}, {b.right, b.top}};
  const FixedPoint anticlockwise[4] = {
      {b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
  FixedPoint anchors[4];
  for (int32_t k = 0; k < 4; ++k) anchors[k] = PathGeometryPoint(geometry, 0, k).anchor;
  for (const FixedPoint* order : {clockwise, anticlockwise}) {
    for (int32_t start = 0; start < 4; ++start) {
      bool match = true;
      for (int32_t k = 0; k < 4 && match; ++k) match = SamePoint(anchors[k], order[(start + k) % 4]);
      if (match) return true;
    }
  }
  return false;
}

// Four curve points whose handles make an ellipse: the first and third points with level
// handles mirrored onto each other, the second and fourth with upright handles.
bool IsOval(PathGeometry geometry) {
  PathPoint p[4];
  for (int32_t k = 0; k < 4; ++k) p[k] = PathGeometryPoint(geometry, 0, k);
  return NearlyEqual(p[0].in.x, p[2].out.x) && NearlyEqual(p[0].anchor.x, p[2].anchor.x) &&
         NearlyEqual(p[0].out.x, p[2].in.x) && NearlyEqual(p[1].in.x, p[1].anchor.x) &&
         NearlyEqual(p[1].anchor.x, p[1].out.x) && NearlyEqual(p[3].in.x, p[3].anchor.x) &&
         NearlyEqual(p[3].anchor.x, p[3].out.x) && NearlyEqual(p[0].in.y, p[0].anchor.y) &&
         NearlyEqual(p[0].anchor.y, p[0].out.y) && NearlyEqual(p[1].in.y, p[3].out.y) &&
         NearlyEqual(p[1].anchor.y, p[3].anchor.y) && NearlyEqual(p[1].out.y, p[3].in.y) &&
         NearlyEqual(p[2].in.y, p[2].anchor.y) && NearlyEqual(p[2].anchor.y, p[2].out.y);
}

void SetAngles(BoxRecord* box, const MatrixParts& parts, const DocMatrix& m) {
  box->rotation = -parts.rotation * kFixedUnit;
  box->skew = -parts.skew * kFixedUnit;
  box->mirrored = IsMirrored(m, box->bounds);
}

// A frame without path data: its bounds rectangle, mapped corner by corner.
bool PlaceBoundsFrame(ConversionContext* ctx, const ItemNode* node, const DocMatrix& m, BoxRecord* box,
                      MatrixParts* parts) {
  if (!HasAttrData(node->bounds)) return false;
  ByteCursor c = AttrCursor(*ctx, node->bounds);
  DocRect r;
  ReadRect(r, *ctx, c);
  box->shapeType = kShapeRectangle;
  box->contentType = kContentNone;
  const HostRect points{r.top, r.left, r.bottom, r.right};
  *parts = TransformRect(points, m, kGeometryTolerance).parts;
  const double dx = kFixedUnit * m.tx + ctx->pageOrigin.x + ctx->itemOrigin.x;
  const double dy = kFixedUnit * m.ty + ctx->pageOrigin.y + ctx->itemOrigin.y;
  const auto mapX = [&](double x, double y) { return (m.a * x + m.c * y) * kFixedUnit + dx; };
  const auto mapY = [&](double x, double y) { return (m.b * x + m.d * y) * kFixedUnit + dy; };
  box->bounds = {mapY(r.left, r.top), mapX(r.left, r.top), mapY(r.right, r.bottom), mapX(r.right, r.bottom)};
  SetAngles(box, *parts, m);
  return true;
}

// What shape an outline is: a line, a rectangle, an oval (each without the outline), or a
// Bézier shape that keeps it.
void ClassifyOutline(BoxRecord* box, bool textOnPath) {
  const PathHeader header = PathGeometryHeader(box->pathGeometry);
  const PathSubpath first = PathGeometrySubpath(box->pathGeometry, 0);
  if (header.subpathCount == 1 && first.pointCount == 2 && first.curve == 0) {
    box->shapeType = kShapeLine;
    if (box->contentType != kContentText) box->contentType = kContentNone;
    const FixedPoint p0 = PathGeometryPoint(box->pathGeometry, 0, 0).anchor;
    const FixedPoint p1 = PathGeometryPoint(box->pathGeometry, 0, 1).anchor;
    box->bounds = {p0.y, p0.x, p1.y, p1.x};
    FreePathGeometryAndNull(&box->pathGeometry);
    return;
  }
  if (header.subpathCount == 1 && (first.pointCount == 4 || first.pointCount == 5) && !textOnPath) {
    const bool simple =
        first.curve == 0 ? IsRectangle(box->pathGeometry, first.bounds) : IsOval(box->pathGeometry);
    if (simple) {
      box->shapeType = first.curve == 0 ? kShapeRectangle : kShapeOval;
      FreePathGeometryAndNull(&box->pathGeometry);
      return;
    }
  }
  box->shapeType = header.closed != 0 && !textOnPath ? kShapeClosedBezier : kShapeOpenBezier;
}

// A frame with path data: the outline in page space, turned upright.
bool PlacePathFrame(ConversionContext* ctx, const ItemNode* node, const DocMatrix& m, bool textOnPath,
                    BoxRecord* box, MatrixParts* parts) {
  box->pathGeometry = ReadPathGeometry(ctx, node->pathGeometry, m, true);
  if (box->pathGeometry == 0) return false;
  *parts = TransformRect(HostRect{}, m, kGeometryTolerance).parts;
  RotatePathGeometry(box->pathGeometry, parts->rotation, 0);
  const PathHeader header = PathGeometryHeader(box->pathGeometry);
  if (header.subpathCount > 1 && box->contentType == kContentText) parts->skew = 0;
  RotatePathGeometry(box->pathGeometry, 0, parts->skew);
  box->bounds = PathGeometryHeader(box->pathGeometry).bounds;
  SetAngles(box, *parts, m);
  ClassifyOutline(box, textOnPath);
  return true;
}

}  // namespace

bool PlaceFrame(ConversionContext* ctx, const ItemNode* node, const DocMatrix& m, bool textOnPath,
                BoxRecord* box, ItemScale* scale) {
  MatrixParts parts;
  const bool placed = node->pathGeometry == nullptr ? PlaceBoundsFrame(ctx, node, m, box, &parts)
                                                    : PlacePathFrame(ctx, node, m, textOnPath, box, &parts);
  *scale = {parts.xScale, parts.yScale};
  return placed;
}

}  // namespace vorn
