// The PNG reader module (libpng): pixel size, the pHYs resolution and the palette's size.
#include <png.h>

#include <cstdio>
#include <memory>

#include "ReaderFacts.h"

namespace {

// Warnings are dropped; errors go to PngFail, which jumps back to the reader's setjmp instead of
// returning into libpng.
void PngWarning(png_structp, png_const_charp) {}
[[noreturn]] void PngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

}  // namespace

VORN_PICTURE_READER(const char* path, VornPictureFacts* facts) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), std::fclose);
  if (file == nullptr) return int16_t(hostapi::kErrFileNotFound);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarning);
  if (png == nullptr) return hostapi::kImportErrDamaged;
  png_infop info = png_create_info_struct(png);
  // setjmp runs only once both structs exist, so the cleanup frees whatever was made. Any later
  // libpng failure returns here with kImportErrDamaged.
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    return hostapi::kImportErrDamaged;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0, xppu = 0, yppu = 0;
  int depth = 0, colorType = 0, unit = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colorType, nullptr, nullptr, nullptr);
  double xdpi = 0, ydpi = 0;
  // Only a per-metre pHYs gives dpi: 11811 pixels per metre times 0.0254 is about 300. An unknown
  // unit leaves 0.
  if (png_get_pHYs(png, info, &xppu, &yppu, &unit) != 0 && unit == PNG_RESOLUTION_METER) {
    xdpi = xppu * hostsim::readers::kMetresPerInch;
    ydpi = yppu * hostsim::readers::kMetresPerInch;
  }
  int colors = 0;
  png_colorp palette = nullptr;
  // Only palette images report colours; every other colour type keeps 0.
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_get_PLTE(png, info, &palette, &colors);
  png_destroy_read_struct(&png, &info, nullptr);
  return hostsim::readers::Bitmap(facts, "PNG", w, h, xdpi, ydpi, colors);
}
