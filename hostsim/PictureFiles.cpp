// Reading picture files the way the host's import filters do: the kind from the first bytes,
// then the format's own library for the size and resolution.
#include "PictureFiles.h"

#include <jpeglib.h>
#include <png.h>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>
#include <tiffio.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "hostapi/Functions.h"

// GraphicsMagick's C interface.
#include <magick/api.h>

namespace hostsim {
namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kMetresPerInch = 0.0254;
constexpr double kCentimetresPerInch = 2.54;
// A picture larger than this on a side is refused as damaged (the host's limit).
constexpr int64_t kMaxPixelSide = 1 << 20;
// How much of an EPS file's PostScript is searched for its bounding box, at its start and end.
constexpr size_t kEpsCommentSearch = 64 * 1024;

// Points from pixels at a resolution; pictures without a resolution are taken at 72 dpi.
void SetSizeFromPixels(PictureFacts& f) {
  if (!(f.xResolution > 0)) f.xResolution = kPointsPerInch;
  if (!(f.yResolution > 0)) f.yResolution = kPointsPerInch;
  f.width = f.pixelWidth * kPointsPerInch / f.xResolution;
  f.height = f.pixelHeight * kPointsPerInch / f.yResolution;
}

PictureRead Damaged() { return {hostapi::kImportErrDamaged, {}}; }

PictureRead Bitmap(std::string kind, int64_t w, int64_t h, double xdpi, double ydpi, int32_t colors = 0) {
  if (w <= 0 || h <= 0 || w > kMaxPixelSide || h > kMaxPixelSide) return Damaged();
  PictureRead r;
  r.facts.kind = std::move(kind);
  r.facts.pixelWidth = int32_t(w);
  r.facts.pixelHeight = int32_t(h);
  r.facts.xResolution = xdpi;
  r.facts.yResolution = ydpi;
  r.facts.paletteColors = colors;
  SetSizeFromPixels(r.facts);
  return r;
}

// ---- JPEG (libjpeg) ----
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

[[noreturn]] void JpegFail(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}
void JpegQuiet(j_common_ptr, int) {}

PictureRead ReadJpeg(std::FILE* file) {
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = JpegFail;
  error.mgr.emit_message = JpegQuiet;
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return Damaged();
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  double xdpi = 0, ydpi = 0;
  if (info.saw_JFIF_marker && info.density_unit == 1) {
    xdpi = info.X_density;
    ydpi = info.Y_density;
  } else if (info.saw_JFIF_marker && info.density_unit == 2) {
    xdpi = info.X_density * kCentimetresPerInch;
    ydpi = info.Y_density * kCentimetresPerInch;
  }
  const int64_t w = info.image_width, h = info.image_height;
  jpeg_destroy_decompress(&info);
  return Bitmap("JPEG", w, h, xdpi, ydpi);
}

// ---- PNG (libpng) ----
void PngWarning(png_structp, png_const_charp) {}
[[noreturn]] void PngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

PictureRead ReadPng(std::FILE* file) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarning);
  if (png == nullptr) return Damaged();
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    return Damaged();
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0, xppu = 0, yppu = 0;
  int depth = 0, colorType = 0, unit = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colorType, nullptr, nullptr, nullptr);
  double xdpi = 0, ydpi = 0;
  if (png_get_pHYs(png, info, &xppu, &yppu, &unit) != 0 && unit == PNG_RESOLUTION_METER) {
    xdpi = xppu * kMetresPerInch;
    ydpi = yppu * kMetresPerInch;
  }
  int colors = 0;
  png_colorp palette = nullptr;
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_get_PLTE(png, info, &palette, &colors);
  png_destroy_read_struct(&png, &info, nullptr);
  return Bitmap("PNG", w, h, xdpi, ydpi, colors);
}

// ---- TIFF (libtiff) ----
void TiffQuiet(const char*, const char*, va_list) {}

PictureRead ReadTiff(const std::string& path) {
  static std::once_flag quiet;
  std::call_once(quiet, [] {
    TIFFSetWarningHandler(TiffQuiet);
    TIFFSetErrorHandler(TiffQuiet);
  });
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (tiff == nullptr) return Damaged();
  uint32_t w = 0, h = 0;
  float xres = 0, yres = 0;
  uint16_t unit = RESUNIT_INCH;
  const bool sized =
      TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w) == 1 && TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h) == 1;
  TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xres);
  TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &yres);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
  TIFFClose(tiff);
  if (!sized) return Damaged();
  const double scale = unit == RESUNIT_CENTIMETER ? kCentimetresPerInch : unit == RESUNIT_INCH ? 1.0 : 0.0;
  return Bitmap("TIFF", w, h, xres * scale, yres * scale);
}

// ---- BMP, GIF, PCX (GraphicsMagick, each read only by the coder of its kind) ----
PictureRead ReadWithMagick(const std::string& path, const char* coder, const char* kind) {
  static std::once_flag started;
  std::call_once(started, [] { InitializeMagick(nullptr); });
  ExceptionInfo exception;
  GetExceptionInfo(&exception);
  ImageInfo* info = CloneImageInfo(nullptr);
  const std::string name = std::string(coder) + ":" + path;
  std::snprintf(info->filename, sizeof info->filename, "%s", name.c_str());
  PictureRead r = Damaged();
  if (name.size() < sizeof info->filename) {
    Image* image = PingImage(info, &exception);
    if (image != nullptr) {
      double scale = 0;
      if (image->units == PixelsPerInchResolution) scale = 1.0;
      if (image->units == PixelsPerCentimeterResolution) scale = kCentimetresPerInch;
      r = Bitmap(kind, image->columns, image->rows, image->x_resolution * scale, image->y_resolution * scale,
                 int32_t(image->colors));
      DestroyImageList(image);
    }
  }
  DestroyImageInfo(info);
  DestroyExceptionInfo(&exception);
  return r;
}

// ---- EPS (its bounding-box comment) ----
// The PostScript of an EPS file: the whole file, or the section a DOS EPS header names.
std::string EpsPostScript(const std::string& path, const std::vector<uint8_t>& head) {
  std::ifstream in(path, std::ios::binary);
  uint64_t start = 0, length = std::filesystem::file_size(path);
  if (head.size() >= 12 && head[0] == 0xC5 && head[1] == 0xD0 && head[2] == 0xD3 && head[3] == 0xC6) {
    auto le32 = [&](size_t at) {
      return uint32_t(head[at]) | uint32_t(head[at + 1]) << 8 | uint32_t(head[at + 2]) << 16 |
             uint32_t(head[at + 3]) << 24;
    };
    start = le32(4);
    length = std::min<uint64_t>(le32(8), length > start ? length - start : 0);
  }
  std::string text;
  auto take = [&](uint64_t at, uint64_t n) {
    std::string part(size_t(n), '\0');
    in.seekg(std::streamoff(at));
    in.read(part.data(), std::streamsize(n));
    part.resize(size_t(in.gcount()));
    in.clear();
    text += part;
    text += '\n';
  };
  take(start, std::min<uint64_t>(length, kEpsCommentSearch));
  if (length > kEpsCommentSearch) take(start + length - kEpsCommentSearch, kEpsCommentSearch);
  return text;
}

PictureRead ReadEps(const std::string& path, const std::vector<uint8_t>& head) {
  const std::string text = EpsPostScript(path, head);
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("%%BoundingBox:", 0) != 0) continue;
    std::istringstream values(line.substr(14));
    double llx = 0, lly = 0, urx = 0, ury = 0;
    if (!(values >> llx >> lly >> urx >> ury)) continue;  // "(atend)": the trailer's comment follows
    if (!(urx > llx && ury > lly) || urx - llx > 1e6 || ury - lly > 1e6) return Damaged();
    PictureRead r;
    r.facts.kind = "EPS";
    r.facts.width = urx - llx;
    r.facts.height = ury - lly;
    return r;
  }
  return Damaged();
}

// ---- PDF (poppler) ----
void PopplerQuiet(const std::string&, void*) {}

PictureRead ReadPdf(const std::string& path) {
  static std::once_flag quiet;
  std::call_once(quiet, [] { poppler::set_debug_error_function(PopplerQuiet, nullptr); });
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
  if (doc == nullptr || doc->is_locked() || doc->pages() < 1) return Damaged();
  std::unique_ptr<poppler::page> page(doc->create_page(0));
  if (page == nullptr) return Damaged();
  const poppler::rectf box = page->page_rect(poppler::crop_box);
  if (!(box.width() > 0 && box.height() > 0)) return Damaged();
  PictureRead r;
  r.facts.kind = "PDF";
  r.facts.width = box.width();
  r.facts.height = box.height();
  return r;
}

bool StartsWith(const std::vector<uint8_t>& b, const char* magic, size_t n) {
  return b.size() >= n && std::memcmp(b.data(), magic, n) == 0;
}

}  // namespace

PictureRead ReadPictureFile(const std::string& nativePath) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(nativePath, ec)) return {int16_t(hostapi::kErrFileNotFound), {}};
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(nativePath.c_str(), "rb"), std::fclose);
  if (file == nullptr) return {int16_t(hostapi::kErrFileNotFound), {}};
  std::vector<uint8_t> head(16);
  head.resize(std::fread(head.data(), 1, head.size(), file.get()));
  std::rewind(file.get());
  if (StartsWith(head, "\xFF\xD8\xFF", 3)) return ReadJpeg(file.get());
  if (StartsWith(head, "\x89PNG\r\n\x1A\n", 8)) return ReadPng(file.get());
  file.reset();
  if (StartsWith(head, "II*\0", 4) || StartsWith(head, "MM\0*", 4)) return ReadTiff(nativePath);
  if (StartsWith(head, "%PDF-", 5)) return ReadPdf(nativePath);
  if (StartsWith(head, "%!PS-Adobe", 10) || StartsWith(head, "\xC5\xD0\xD3\xC6", 4))
    return ReadEps(nativePath, head);
  if (StartsWith(head, "BM", 2)) return ReadWithMagick(nativePath, "BMP", "BMP");
  if (StartsWith(head, "GIF87a", 6) || StartsWith(head, "GIF89a", 6))
    return ReadWithMagick(nativePath, "GIF", "GIF");
  if (head.size() >= 3 && head[0] == 0x0A && head[1] <= 5 && head[2] == 1)
    return ReadWithMagick(nativePath, "PCX", "PCX");
  return {hostapi::kImportErrUnknownKind, {}};
}

}  // namespace hostsim
