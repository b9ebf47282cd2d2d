/*
 * Produces picture files and their bytes for tests. A Photoshop file is written by hand, and the
 * other raster formats go through GraphicsMagick, whose library is initialised once per process.
 * EPS and PDF files are built as text. Byte and text file helpers round it out, and
 * TestPictureBytes uses them to pass a written picture back through a temporary folder.
 */
#include "support/TestPictures.h"

#include <magick/api.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

#include "support/TestSupport.h"

namespace vorn::test {

namespace {

// Appends the low `bytes` bytes of v, most significant first: PutBE(out, 0x03ED, 2) appends 03 ED.
void PutBE(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

// A Photoshop file (GraphicsMagick reads them but does not write them): header, no colour mode
// data, the resolution resource when asked for, no layers, then grey channels, raw or in runs.
std::vector<uint8_t> PhotoshopFile(int32_t width, int32_t height, const PhotoshopOptions& o) {
  std::vector<uint8_t> out = {'8', 'B', 'P', 'S'};
  PutBE(out, uint32_t(o.version), 2);
  PutBE(out, 0, 6);  // reserved
  PutBE(out, uint32_t(o.channels), 2);
  PutBE(out, uint32_t(height), 4);
  PutBE(out, uint32_t(width), 4);
  PutBE(out, uint32_t(o.depth), 2);
  PutBE(out, uint32_t(o.mode), 2);
  PutBE(out, 0, 4);  // colour mode data
  // The resource section's length is 28: a 4-byte signature, a 2-byte id, a 2-byte empty name, a
  // 4-byte size and 16 bytes of data (two 8-byte halves, horizontal then vertical).
  if (o.dpi > 0) {
    PutBE(out, 28, 4);                            // image resources: one block
    out.insert(out.end(), {'8', 'B', 'I', 'M'});  // signature
    PutBE(out, 0x03ED, 2);                        // resolution info
    PutBE(out, 0, 2);                             // empty name, padded
    PutBE(out, 16, 4);
    for (int i = 0; i < 2; ++i) {
      // 72 ppi is written as 72 * 65536 = 4718592.
      PutBE(out, uint32_t(o.dpi * 65536), 4);  // pixels per inch, 16.16
      PutBE(out, 1, 2);                        // shown in pixels per inch
      PutBE(out, 1, 2);                        // and inches
    }
  } else {
    PutBE(out, 0, 4);  // image resources
  }
  PutBE(out, 0, 4);  // layers and masks
  // The bytes of one channel row: a width of 300 at depth 8 gives 300 bytes. Every channel's rows
  // follow one another, so there are height * channels rows in all.
  const size_t rowBytes = size_t(width) * size_t(o.depth) / 8;
  const size_t rows = size_t(height) * size_t(o.channels);
  // The compression field is 1 for run-length rows and 0 for raw rows; either way every sample is
  // 0x80.
  PutBE(out, o.runLength ? 1 : 0, 2);
  if (!o.runLength) {
    out.insert(out.end(), rows * rowBytes, 0x80);
    return out;
  }
  // One run of 128 bytes at most per packet: a count of 1 - n and the byte.
  std::vector<uint8_t> row;
  // The row is encoded once and reused for every row. As a signed byte, 257 - n is 1 - n, so the
  // next byte is repeated n times. For 300 bytes this gives the runs 128, 128 and 44: (129, 0x80,
  // 129, 0x80, 213, 0x80), six bytes.
  for (size_t left = rowBytes; left > 0;) {
    const size_t n = std::min<size_t>(left, 128);
    row.push_back(uint8_t(257 - n));
    row.push_back(0x80);
    left -= n;
  }
  // Every row's encoded length comes first, as a 2-byte count per row, and then all the rows.
  for (size_t r = 0; r < rows; ++r) PutBE(out, row.size(), 2);
  for (size_t r = 0; r < rows; ++r) out.insert(out.end(), row.begin(), row.end());
  return out;
}

bool WriteTestPicture(const std::filesystem::path& path, const std::string& format, int32_t width,
                      int32_t height, double dpi) {
  // PSD does not go through GraphicsMagick. It gets the default options (8-bit, three channels,
  // RGB, raw) with the resolution asked for.
  if (format == "PSD") {
    PhotoshopOptions options;
    options.dpi = dpi;
    const std::vector<uint8_t> bytes = PhotoshopFile(width, height, options);
    WriteBytes(path, bytes.data(), bytes.size());
    return true;
  }
  static std::once_flag started;
  // call_once makes InitializeMagick run only on the first non-PSD call, even from several
  // threads.
  std::call_once(started, [] { InitializeMagick(nullptr); });
  std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 3, 0x80);
  ExceptionInfo exception;
  GetExceptionInfo(&exception);
  // The picture is a uniform mid grey, built from 8-bit RGB triples.
  Image* image = ConstituteImage(static_cast<unsigned long>(width), static_cast<unsigned long>(height), "RGB",
                                 CharPixel, pixels.data(), &exception);
  bool ok = false;
  if (image != nullptr) {
    image->x_resolution = dpi;
    image->y_resolution = dpi;
    image->units = PixelsPerInchResolution;
    ImageInfo* info = CloneImageInfo(nullptr);
    // The "FORMAT:" prefix on the file name tells WriteImage which coder to use, whatever the
    // path's extension. snprintf cuts a name that is too long to the buffer's size.
    const std::string name = format + ":" + path.string();
    std::snprintf(image->filename, sizeof image->filename, "%s", name.c_str());
    // False when the image could not be built or WriteImage returned 0. The image info, the image
    // and the exception info are released in every case.
    ok = WriteImage(info, image) != 0;
    DestroyImageInfo(info);
    DestroyImage(image);
  }
  DestroyExceptionInfo(&exception);
  return ok;
}

// Empty when the picture could not be written. The bytes are read before the TempDir goes out of
// scope and deletes the file.
std::vector<uint8_t> TestPictureBytes(const std::string& format, int32_t width, int32_t height, double dpi) {
  TempDir dir;
  const auto path = dir.path() / "picture";
  if (!WriteTestPicture(path, format, width, height, dpi)) return {};
  return ReadBytes(path);
}

std::string TestEpsText(int llx, int lly, int urx, int ury) {
  std::ostringstream s;
  s << "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: test\n%%BoundingBox: " << llx << ' ' << lly << ' ' << urx << ' '
    << ury << "\n%%EndComments\nnewpath 0 0 moveto 10 10 lineto stroke\n%%EOF\n";
  return s.str();
}

// Writes three objects (catalog, page tree, one page). Each object's byte offset is taken with
// tellp before it is written, and the object is numbered by its place in the list (1, 2, 3).
std::string TestPdfText(double width, double height) {
  std::ostringstream body;
  std::vector<size_t> offsets;
  body << "%PDF-1.4\n";
  auto object = [&](const std::string& text) {
    offsets.push_back(size_t(body.tellp()));
    body << offsets.size() << " 0 obj\n" << text << "\nendobj\n";
  };
  object("<< /Type /Catalog /Pages 2 0 R >>");
  object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  std::ostringstream page;
  page << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " << width << ' ' << height << "] >>";
  object(page.str());
  const size_t xref = size_t(body.tellp());
  // Entry 0 is the free head of the cross-reference table, so /Size is the object count plus one
  // (4 here).
  body << "xref\n0 " << offsets.size() + 1 << "\n0000000000 65535 f \n";
  for (size_t o : offsets) {
    char line[32];
    // Each entry is exactly 20 bytes: a ten-digit offset, a space, "00000", a space, "n", a space
    // and a newline.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
    body << line;
  }
  // startxref gives the offset of the "xref" keyword, taken before the table was written.
  body << "trailer\n<< /Size " << offsets.size() + 1 << " /Root 1 0 R >>\nstartxref\n" << xref << "\n%%EOF\n";
  return body.str();
}

// Write errors are not reported to the caller.
void WriteBytes(const std::filesystem::path& path, const void* data, size_t n) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(data), std::streamsize(n));
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  WriteBytes(path, text.data(), text.size());
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace vorn::test
