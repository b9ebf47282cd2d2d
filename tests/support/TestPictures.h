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
// Photoshop file keeps no resolution.
bool WriteTestPicture(const std::filesystem::path& path, const std::string& format, int32_t width,
                      int32_t height, double dpi);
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
