// The JPEG reader module (libjpeg): pixel size and the JFIF density.
#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>  // after <cstdio>: it uses FILE and size_t

#include "ReaderFacts.h"

namespace {

// mgr comes first, so the error pointer libjpeg passes back can be cast to the whole struct to
// reach jump.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// Jumps back to the reader's setjmp instead of returning into libjpeg after a fatal error.
[[noreturn]] void JpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void JpegQuiet(j_common_ptr, int) {}

}  // namespace

VORN_PICTURE_READER(const char* path, VornPictureFacts* facts) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), std::fclose);
  if (file == nullptr) return int16_t(hostapi::kErrFileNotFound);
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = JpegFail;
  error.mgr.emit_message = JpegQuiet;
  // Any fatal error in a later libjpeg call lands here, so a damaged file frees the decompressor
  // and answers kImportErrDamaged. setjmp must run before jpeg_create_decompress for this to cover
  // it.
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return hostapi::kImportErrDamaged;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file.get());
  jpeg_read_header(&info, TRUE);
  double xdpi = 0, ydpi = 0;
  // Only a JFIF header gives density. Unit 1 is dots per inch and unit 2 dots per centimetre: 118
  // per cm times 2.54 is about 300 dpi. Unit 0, a bare ratio, leaves 0.
  if (info.saw_JFIF_marker && info.density_unit == 1) {
    xdpi = info.X_density;
    ydpi = info.Y_density;
  } else if (info.saw_JFIF_marker && info.density_unit == 2) {
    xdpi = info.X_density * hostsim::readers::kCentimetresPerInch;
    ydpi = info.Y_density * hostsim::readers::kCentimetresPerInch;
  }
  const int64_t w = info.image_width, h = info.image_height;
  jpeg_destroy_decompress(&info);
  return hostsim::readers::Bitmap(facts, "JPEG", w, h, xdpi, ydpi);
}
