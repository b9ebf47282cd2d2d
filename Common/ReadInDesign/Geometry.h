// Transform arithmetic of page items. InDesign places every item with a transform (six doubles
// a, b, c, d, tx, ty: a point (x, y) maps to (a·x + c·y + tx, b·x + d·y + ty)); the host wants an
// upright box with a rotation angle, a skew angle and a mirror flag. These are plain
// computations without state; angles are in degrees, y grows downwards.
#pragma once

#include <cstdint>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/ObjectStore.h"

namespace vorn {

// Every caller decomposes with this tolerance.
constexpr double kGeometryTolerance = 0.0001;

// A rectangle in the host's order. A rectangle read from the file (left, top, right, bottom) is
// reordered by its user.
struct HostRect {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
};

// What DecomposeMatrix takes out of a transform: the shifts of the rectangle's top-left corner,
// the scales, and the skew and rotation angles (degrees, normalised).
struct MatrixParts {
  double xShift = 0;
  double yShift = 0;
  double xScale = 0;
  double yScale = 0;
  double skew = 0;
  double rotation = 0;
};

// A rectangle moved by a transform.
struct TransformedRect {
  FixedPoint corners[4];  // (left, top), (right, top), (left, bottom), (right, bottom)
  MatrixParts parts;
  HostRect bounds;  // of the four corners
};

double DegreesToRadians(double degrees);
// 0 for 0; else the integer part plus 1 above it, minus 1 below it (2.3 gives 3, -2.3 gives -3,
// 2.0 gives 2). Stays a double: not a number and infinities come back as they are.
double RoundAwayFromZero(double v);
// Two 16.16 lengths less than 0.0072 pt apart (not a number is equal to nothing).
bool NearlyEqual(double a, double b);
// floor(v) or ceil(v) when within t of v, else v.
double SnapToInteger(double v, double t);
// Into (-180, 180], with 90, 180 and 270 (as -90) snapped within t and values within t of 0 made
// 0. Huge values are reduced in one step; not a number and infinities give 0.
double NormaliseAngle(double degrees, double t);
// Rotation, skew and scales of a transform, and the shifts of the point (left, top).
MatrixParts DecomposeMatrix(const DocMatrix& m, double left, double top, double t);
// The rectangle's corners mapped by the transform, their bounds and the transform's parts.
TransformedRect TransformRect(const HostRect& rect, const DocMatrix& m, double t);
// result = first followed by second; result may be either operand.
void MultiplyMatrix(DocMatrix* result, const DocMatrix& first, const DocMatrix& second);
// Moves the point (x, y) about the rectangle's centre: by the angle, and sideways by the skew
// (the point's offset grows with its distance from the centre line). Rotating by an angle undoes
// a transform that rotates by the same angle.
void RotateAroundCentre(const HostRect& rect, double angle, double skew, double* x, double* y);
// 1 when the transform flips the rectangle (16.16), else 0.
int32_t IsMirrored(const DocMatrix& m, const HostRect& rect);

// The identity transform.
constexpr DocMatrix kIdentityMatrix{1, 0, 0, 1, 0, 0};

}  // namespace vorn
