// The interface between the stand-in host and its picture readers that live in modules of their
// own (the host's import filters): each module reads one kind of file with that format's library
// and exports VornReadPicture. The host loads a module the first time a picture of its kind is
// imported, so that a run that imports none of that kind never loads the library.
#pragma once

#include <cstdint>

extern "C" {

// What a reader tells of a picture file.
struct VornPictureFacts {
  char kind[8];                     // "JPEG", "PNG", "TIFF", "PDF", "PCX"
  int64_t pixelWidth;               // bitmaps; 0 for a vector picture
  int64_t pixelHeight;
  double xResolution;               // pixels per inch; 0 when the file gives none
  double yResolution;
  double width;                     // points, vector pictures only
  double height;
  int32_t paletteColors;            // colours of a bitmap's palette, 0 without one
};

// Reads the picture at a native path into facts (zeroed first). Answers 0, or the host's import
// error: kImportErrDamaged for a file the library cannot read.
using VornReadPictureFunction = int16_t (*)(const char* nativePath, VornPictureFacts* facts);
}

// The name under which a reader module exports its VornReadPictureFunction.
inline constexpr const char* kVornReadPictureSymbol = "VornReadPicture";

// Exports a reader module's function.
#define VORN_PICTURE_READER extern "C" __attribute__((visibility("default"))) int16_t VornReadPicture
