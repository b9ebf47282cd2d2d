// The grey placeholder picture: a Windows bitmap file image with one palette entry.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Common/dbgLogger/dbgLogger.h"
#include "Win/FileRecords.h"

namespace vorn {
namespace {

void Put16(uint8_t* at, uint16_t v) {
  at[0] = uint8_t(v);
  at[1] = uint8_t(v >> 8);
}

void Put32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}

// Whole points of a 16.16 length, cut toward zero; 0 when it is no usable length.
int64_t WholePoints(double length16) {
  if (!std::isfinite(length16)) return 0;
  const double points = std::trunc(length16 / 65536.0);
  return points >= 1.0 && points <= double(kPlaceholderPixelLimit) ? int64_t(points) : 0;
}

// Pixels per metre of a placeholder drawn at `scale` pixels per point; 0 (the reader's 72 dpi)
// for a placeholder of one pixel per point.
uint32_t PixelsPerMetre(double scale) {
  constexpr double kPointsPerMetre = 72.0 / 0.0254;
  return scale >= 1.0 ? 0 : uint32_t(std::lround(scale * kPointsPerMetre));
}

void WriteHeaders(uint8_t* h, int32_t width, int32_t height, uint32_t pixelBytes, uint32_t pixelsPerMetre) {
  std::memset(h, 0, kPlaceholderHeaderSize);
  h[0] = 'B';
  h[1] = 'M';
  Put32(h + 2, uint32_t(kPlaceholderHeaderSize) + pixelBytes);  // file size
  Put32(h + 10, kPlaceholderHeaderSize);                        // offset of the pixels
  Put32(h + 14, 40);                                            // information header size
  Put32(h + 18, uint32_t(width));
  Put32(h + 22, uint32_t(height));  // positive: rows bottom-up
  Put16(h + 26, 1);                 // planes
  Put16(h + 28, 8);                 // bits per pixel
  Put32(h + 38, pixelsPerMetre);    // resolution, horizontal and vertical
  Put32(h + 42, pixelsPerMetre);
  Put32(h + 46, 1);  // colours used
  Put32(h + 50, 1);  // colours important
  h[54] = 128;       // palette entry 0: blue, green, red, 0
  h[55] = 128;
  h[56] = 128;
}

}  // namespace

MemHandle BuildPlaceholderBitmap(double top, double left, double bottom, double right) {
  const int64_t widthPt = WholePoints(right - left);
  const int64_t heightPt = WholePoints(bottom - top);
  if (widthPt == 0 || heightPt == 0) return 0;
  // One pixel per point up to kPlaceholderMaxSide pixels; a larger picture is drawn with fewer
  // pixels and a resolution that keeps its size in points.
  const double scale = std::min(1.0, double(kPlaceholderMaxSide) / double(std::max(widthPt, heightPt)));
  const int64_t width = std::max<int64_t>(1, std::llround(double(widthPt) * scale));
  const int64_t height = std::max<int64_t>(1, std::llround(double(heightPt) * scale));
  const int64_t rowBytes = (width + 3) / 4 * 4;
  const uint32_t pixelBytes = uint32_t(rowBytes * height);

  MemHandle h = NewMemHandle(1, 0, 256, 0);
  if (h == 0) return 0;
  auto* headers = static_cast<uint8_t*>(AppendMemHandleElements(h, kPlaceholderHeaderSize, 1));
  if (headers == nullptr) {
    FreeMemHandle(h);
    return 0;
  }
  WriteHeaders(headers, int32_t(width), int32_t(height), pixelBytes, PixelsPerMetre(scale));
  const bool pixelsAdded = AppendMemHandleElements(h, int32_t(pixelBytes), 1) != nullptr;
  UnlockMemHandle(h);
  if (!pixelsAdded) {
    FreeMemHandle(h);
    return 0;
  }
  return h;
}

int32_t MakePlaceholderBitmap(const ConversionContext*, const double bounds[4], MemHandle* placeholder,
                              int32_t* placeholderFlag) {
  if (bounds == nullptr || placeholder == nullptr || placeholderFlag == nullptr) return -1;
  const MemHandle picture = BuildPlaceholderBitmap(bounds[0], bounds[1], bounds[2], bounds[3]);
  if (picture == 0) {
    VORN_LOG("MakePlaceholderBitmap: no placeholder for picture bounds (%g, %g, %g, %g)", bounds[0] / 65536.0,
             bounds[1] / 65536.0, bounds[2] / 65536.0, bounds[3] / 65536.0);
    return -1;
  }
  if (*placeholder != 0) FreeMemHandle(*placeholder);
  *placeholder = picture;
  *placeholderFlag = 1;
  return 0;
}

}  // namespace vorn
