// The PCX reader module (GraphicsMagick, only through its PCX coder): pixel size, resolution
// and the palette's size.
#include <magick/api.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "ReaderFacts.h"

VORN_PICTURE_READER(const char* path, VornPictureFacts* facts) {
  // InitializeMagick runs once per process, on the first PCX read, even when several threads read
  // at once.
  static std::once_flag started;
  std::call_once(started, [] { InitializeMagick(nullptr); });
  ExceptionInfo exception;
  GetExceptionInfo(&exception);
  ImageInfo* info = CloneImageInfo(nullptr);
  // The "PCX:" prefix makes GraphicsMagick use its PCX coder whatever the file's extension.
  const std::string name = std::string("PCX:") + path;
  std::snprintf(info->filename, sizeof info->filename, "%s", name.c_str());
  int16_t result = hostapi::kImportErrDamaged;
  // snprintf would cut a path too long for the fixed filename buffer, so such a path answers
  // damaged instead of naming some other file.
  if (name.size() < sizeof info->filename) {
    // PingImage reads the header facts without decoding pixels.
    Image* image = PingImage(info, &exception);
    if (image != nullptr) {
      // A resolution with no unit leaves scale at 0, so the facts report no resolution.
      double scale = 0;
      if (image->units == PixelsPerInchResolution) scale = 1.0;
      if (image->units == PixelsPerCentimeterResolution) scale = hostsim::readers::kCentimetresPerInch;
      result = hostsim::readers::Bitmap(facts, "PCX", int64_t(image->columns), int64_t(image->rows),
                                        image->x_resolution * scale, image->y_resolution * scale,
                                        int32_t(image->colors));
      DestroyImageList(image);
    }
  }
  DestroyImageInfo(info);
  DestroyExceptionInfo(&exception);
  return result;
}
