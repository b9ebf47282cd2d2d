// The TIFF reader module (libtiff): pixel size and resolution.
#include <tiffio.h>

#include <cstdarg>
#include <mutex>

#include "ReaderFacts.h"

namespace {

void TiffQuiet(const char*, const char*, va_list) {}

}  // namespace

VORN_PICTURE_READER(const char* path, VornPictureFacts* facts) {
  static std::once_flag quiet;
  // libtiff's handlers are global, so they are set once per process to keep bad files from
  // printing.
  std::call_once(quiet, [] {
    TIFFSetWarningHandler(TiffQuiet);
    TIFFSetErrorHandler(TiffQuiet);
  });
  TIFF* tiff = TIFFOpen(path, "r");
  if (tiff == nullptr) return hostapi::kImportErrDamaged;
  uint32_t w = 0, h = 0;
  float xres = 0, yres = 0;
  // Starts as inches, and TIFFGetFieldDefaulted supplies the TIFF default when the tag is missing.
  uint16_t unit = RESUNIT_INCH;
  // Width and length are required; the resolution tags are optional and stay 0 when missing.
  const bool sized =
      TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w) == 1 && TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h) == 1;
  TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xres);
  TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &yres);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
  // Closed before the check, so a file without a size still releases its handle.
  TIFFClose(tiff);
  if (!sized) return hostapi::kImportErrDamaged;
  // Centimetres scale by 2.54, so 40 per cm is 101.6 dpi. A resolution with no unit gives 0.
  const double scale =
      unit == RESUNIT_CENTIMETER ? hostsim::readers::kCentimetresPerInch : unit == RESUNIT_INCH ? 1.0 : 0.0;
  return hostsim::readers::Bitmap(facts, "TIFF", w, h, xres * scale, yres * scale);
}
