// What the stand-in host reads of a picture file when it imports it: the kind (from the file's
// first bytes, as the host's import filters decide), the pixel size and resolution of a bitmap,
// the size in points of a vector picture (EPS by its bounding box, PDF by its first page).
// BMP, GIF and binary PNM files are read with stb_image, Photoshop files (8- and 16-bit
// composite images) and the EPS header comments here; JPEG, PNG, TIFF, PDF and PCX files by
// reader modules that link the format's library (libjpeg, libpng, libtiff, poppler,
// GraphicsMagick), each loaded the first time a picture of its kind is imported.
#pragma once

#include <cstdint>
#include <string>

namespace hostsim {

struct PictureFacts {
  std::string kind;        // "JPEG", "PNG", "TIFF", "BMP", "GIF", "PSD", "PNM", "PCX", "EPS", "PDF"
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
