// Picture files for tests, written by GraphicsMagick with its format libraries (the stand-in
// host reads them back with the libraries of each format).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vorn::test {

// Writes a grey picture of the given pixel size and resolution (pixels per inch) in one of the
// formats "JPEG", "PNG", "TIFF", "BMP", "GIF", "PSD", "PCX"; answers false when it cannot. A
// Photoshop file is an 8-bit RGB image of raw rows (PhotoshopFile).
bool WriteTestPicture(const std::filesystem::path& path, const std::string& format, int32_t width,
                      int32_t height, double dpi);
// A Photoshop file's variant: version 1 (2: the large document format), the bits per channel,
// the channels and colour mode (3: RGB, 4: CMYK, 1: grey), run-length compressed or raw rows, and
// the resolution its image resources give (0: none).
struct PhotoshopOptions {
  int version = 1;
  int depth = 8;
  int channels = 3;
  int mode = 3;
  bool runLength = false;
  double dpi = 0;
};
std::vector<uint8_t> PhotoshopFile(int32_t width, int32_t height, const PhotoshopOptions& options);
// The bytes of such a picture (written to a temporary file and read back).
std::vector<uint8_t> TestPictureBytes(const std::string& format, int32_t width, int32_t height, double dpi);
// An EPS file's text with the given bounding box, and a one-page PDF of the given size in points.
std::string TestEpsText(int llx, int lly, int urx, int ury);
std::string TestPdfText(double width, double height);
// Writes bytes or text to a file.
void WriteBytes(const std::filesystem::path& path, const void* data, size_t n);
void WriteText(const std::filesystem::path& path, const std::string& text);
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);

}  // namespace vorn::test
