// What the stand-in host reads of a picture file when it imports it: the kind (from the file's
// first bytes, as the host's import filters decide), the pixel size and resolution of a bitmap,
// the size in points of a vector picture (EPS by its bounding box, PDF by its first page). The
// formats are read by their libraries: libjpeg, libpng, libtiff, poppler, and GraphicsMagick for
// BMP, GIF and PCX files; only the EPS header comments are read here. This host has no import
// filter for Photoshop files (the system's GraphicsMagick is built without one).
#pragma once

#include <cstdint>
#include <string>

namespace hostsim {

struct PictureFacts {
  std::string kind;        // "JPEG", "PNG", "TIFF", "BMP", "GIF", "PCX", "EPS", "PDF"
  int32_t pixelWidth = 0;  // bitmaps only
  int32_t pixelHeight = 0;
  double xResolution = 0;  // pixels per inch, bitmaps only
  double yResolution = 0;
  double width = 0;  // points
  double height = 0;
  int32_t paletteColors = 0;  // colours of a bitmap's palette, 0 without one
};

// The outcome of reading a picture file: 0 with the facts, or the host's import error
// (kImportErrUnknownKind, kImportErrDamaged, kErrFileNotFound).
struct PictureRead {
  int16_t error = 0;
  PictureFacts facts;
};

// Reads the picture at a native path. Never throws; a file no reader takes answers an error.
PictureRead ReadPictureFile(const std::string& nativePath);

}  // namespace hostsim
