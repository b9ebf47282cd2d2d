// Helpers the reader modules share: filling the facts of a bitmap or a vector picture.
#pragma once

#include <cstring>

#include "PictureReader.h"
#include "hostapi/Functions.h"

namespace hostsim::readers {

inline constexpr double kMetresPerInch = 0.0254;
inline constexpr double kCentimetresPerInch = 2.54;

inline int16_t Bitmap(VornPictureFacts* f, const char* kind, int64_t w, int64_t h, double xdpi, double ydpi,
                      int32_t colors = 0) {
  std::strncpy(f->kind, kind, sizeof f->kind - 1);
  f->pixelWidth = w;
  f->pixelHeight = h;
  f->xResolution = xdpi;
  f->yResolution = ydpi;
  f->paletteColors = colors;
  return 0;
}

inline int16_t Vector(VornPictureFacts* f, const char* kind, double width, double height) {
  std::strncpy(f->kind, kind, sizeof f->kind - 1);
  f->width = width;
  f->height = height;
  return 0;
}

}  // namespace hostsim::readers
