// Reading picture files the way the host's import filters do: the kind from the first bytes,
// then the kind's reader for the size and resolution. The readers that need a large library live
// in modules of their own (hostsim/readers), loaded on first use.
#include "PictureFiles.h"

#include <dlfcn.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "hostapi/Functions.h"
#include "hostsim/Pictures.h"
#include "readers/PictureReader.h"

#ifndef VORN_PICTURE_READER_DIR
#define VORN_PICTURE_READER_DIR ""
#endif

namespace hostsim {
namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kMetresPerInch = 0.0254;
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
PictureRead UnknownKind() { return {hostapi::kImportErrUnknownKind, {}}; }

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

// ---- Reader modules ----
struct ReaderModules {
  std::mutex mutex;
  std::string folder = VORN_PICTURE_READER_DIR;
  bool fallBack = false;  // a module not in the folder is looked for in the build's
  std::map<std::string, VornReadPictureFunction> loaded;  // by module name; null: could not be loaded
};

ReaderModules& Modules() {
  static ReaderModules modules;
  return modules;
}

// The reader of a module, loaded on first use; null when the module cannot be loaded (the host
// then has no filter for the kind). Modules stay loaded for the life of the process.
VornReadPictureFunction Reader(const std::string& module) {
  ReaderModules& m = Modules();
  std::lock_guard lock(m.mutex);
  if (auto it = m.loaded.find(module); it != m.loaded.end()) return it->second;
  const std::string name = "vornpictures_" + module + ".so";
  void* library = nullptr;
  for (const std::string& folder : {m.folder, std::string(VORN_PICTURE_READER_DIR)}) {
    if (library != nullptr || folder.empty()) continue;
    library = dlopen((std::filesystem::path(folder) / name).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m.fallBack) break;
  }
  auto read = library != nullptr ? reinterpret_cast<VornReadPictureFunction>(dlsym(library, kVornReadPictureSymbol))
                                 : nullptr;
  m.loaded[module] = read;
  return read;
}

PictureRead ReadWithModule(const std::string& path, const std::string& module) {
  const VornReadPictureFunction read = Reader(module);
  if (read == nullptr) return UnknownKind();
  VornPictureFacts f{};
  const int16_t error = read(path.c_str(), &f);
  if (error != 0) return {error, {}};
  if (f.pixelWidth > 0 || f.pixelHeight > 0)
    return Bitmap(std::string(f.kind, strnlen(f.kind, sizeof f.kind)), f.pixelWidth, f.pixelHeight,
                  f.xResolution, f.yResolution, f.paletteColors);
  if (!(f.width > 0 && f.height > 0)) return Damaged();
  PictureRead r;
  r.facts.kind = std::string(f.kind, strnlen(f.kind, sizeof f.kind));
  r.facts.width = f.width;
  r.facts.height = f.height;
  return r;
}

// ---- Files read piece by piece ----
// A file read from its start, big-endian or little-endian values; every read past the end
// leaves the reader failed.
class FileBytes {
 public:
  explicit FileBytes(const std::string& path) : in_(path, std::ios::binary) {
    std::error_code ec;
    size_ = std::filesystem::file_size(path, ec);
    ok_ = bool(in_) && !ec;
  }
  bool ok() const { return ok_; }
  uint64_t size() const { return size_; }
  uint64_t pos() const { return pos_; }
  uint64_t left() const { return pos_ <= size_ ? size_ - pos_ : 0; }
  uint64_t Be(int bytes) {
    uint8_t b[8] = {};
    Read(b, size_t(bytes));
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | b[i];
    return v;
  }
  uint64_t Le(int bytes) {
    uint8_t b[8] = {};
    Read(b, size_t(bytes));
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[i];
    return v;
  }
  void Read(uint8_t* out, size_t n) {
    if (!ok_ || n > left()) {
      ok_ = false;
      return;
    }
    in_.read(reinterpret_cast<char*>(out), std::streamsize(n));
    pos_ += n;
    ok_ = bool(in_);
  }
  void Skip(uint64_t n) {
    if (!ok_ || n > left()) {
      ok_ = false;
      return;
    }
    pos_ += n;
    in_.seekg(std::streamoff(pos_));
  }

 private:
  std::ifstream in_;
  uint64_t size_ = 0;
  uint64_t pos_ = 0;
  bool ok_ = false;
};

// ---- Photoshop files ----
constexpr int64_t kPsdMaxSide = 30000;
constexpr uint64_t kPsdMaxChannels = 56;
constexpr uint16_t kPsdResolutionInfo = 0x03ED;
constexpr uint16_t kPsdModes[] = {0, 1, 2, 3, 4, 7, 8, 9};  // bitmap ... Lab

// The resolution a Photoshop file's image resources give (pixels per inch), 0 without one.
void ReadPsdResolution(FileBytes& f, uint64_t length, double* xdpi, double* ydpi) {
  const uint64_t end = f.pos() + length;
  while (f.ok() && f.pos() + 12 <= end) {
    if (f.Be(4) != 0x3842494D) return;  // "8BIM"
    const uint16_t id = uint16_t(f.Be(2));
    const uint64_t nameLength = f.Be(1);
    f.Skip(nameLength + ((nameLength + 1) % 2));  // the name, padded to an even length with its count
    const uint64_t size = f.Be(4);
    if (!f.ok() || size > end - std::min(end, f.pos())) return;
    if (id == kPsdResolutionInfo && size >= 16) {
      *xdpi = double(f.Be(4)) / 65536.0;  // pixels per inch whatever unit it is shown in
      f.Skip(4);
      *ydpi = double(f.Be(4)) / 65536.0;
      return;
    }
    f.Skip(size + size % 2);
  }
}

// The composite image at the end of the file must be there: raw rows, or the rows' lengths of
// the run-length compression and that many bytes, or zip data.
bool PsdImageDataPresent(FileBytes& f, uint64_t channels, uint64_t width, uint64_t height, uint64_t depth) {
  const uint64_t compression = f.Be(2);
  if (!f.ok()) return false;
  const uint64_t rows = channels * height;
  if (compression == 0) return f.left() >= rows * ((width * depth + 7) / 8);
  if (compression == 1) {
    if (f.left() < rows * 2) return false;
    uint64_t total = 0;
    for (uint64_t r = 0; r < rows && f.ok(); ++r) total += f.Be(2);
    return f.ok() && f.left() >= total;
  }
  return (compression == 2 || compression == 3) && f.left() > 0;
}

PictureRead ReadPsd(const std::string& path) {
  FileBytes f(path);
  if (f.Be(4) != 0x38425053) return UnknownKind();  // "8BPS"
  if (f.Be(2) != 1) return UnknownKind();           // 2: a large document format file
  f.Skip(6);
  const uint64_t channels = f.Be(2);
  const int64_t height = int64_t(f.Be(4)), width = int64_t(f.Be(4));
  const uint64_t depth = f.Be(2), mode = f.Be(2);
  if (!f.ok()) return Damaged();
  if (depth != 8 && depth != 16) return UnknownKind();
  const bool knownMode = std::find(std::begin(kPsdModes), std::end(kPsdModes), mode) != std::end(kPsdModes);
  if (!knownMode || channels < 1 || channels > kPsdMaxChannels || width < 1 || height < 1 || width > kPsdMaxSide ||
      height > kPsdMaxSide)
    return Damaged();
  f.Skip(f.Be(4));  // colour mode data
  const uint64_t resources = f.Be(4);
  if (!f.ok() || resources > f.left()) return Damaged();
  const uint64_t resourcesEnd = f.pos() + resources;
  double xdpi = 0, ydpi = 0;
  ReadPsdResolution(f, resources, &xdpi, &ydpi);
  if (!f.ok() || f.pos() > resourcesEnd) return Damaged();
  f.Skip(resourcesEnd - f.pos());
  f.Skip(f.Be(4));  // layers and masks
  if (!PsdImageDataPresent(f, channels, uint64_t(width), uint64_t(height), depth)) return Damaged();
  return Bitmap("PSD", width, height, xdpi, ydpi);
}

// ---- BMP, GIF, PNM (stb_image) ----
// The palette and resolution of a Windows bitmap, as its info header gives them.
void ReadBmpHeader(const std::string& path, double* xdpi, double* ydpi, int32_t* colors) {
  FileBytes f(path);
  f.Skip(14);
  const uint64_t headerSize = f.Le(4);
  if (!f.ok() || headerSize < 40) return;  // the old core header holds neither
  f.Skip(8);
  f.Skip(2);
  const uint64_t bits = f.Le(2);
  f.Skip(8);
  const int32_t xppm = int32_t(f.Le(4)), yppm = int32_t(f.Le(4));
  const uint64_t used = f.Le(4);
  if (!f.ok()) return;
  if (xppm > 0 && yppm > 0) {
    *xdpi = xppm * kMetresPerInch;
    *ydpi = yppm * kMetresPerInch;
  }
  if (bits <= 8) *colors = int32_t(used != 0 && used <= (1u << bits) ? used : uint64_t(1) << bits);
}

// The size of a GIF's global colour table, 0 without one.
int32_t GifPaletteColors(const std::vector<uint8_t>& head) {
  if (head.size() < 11 || (head[10] & 0x80) == 0) return 0;
  return 2 << (head[10] & 0x07);
}

PictureRead ReadWithStb(const std::string& path, const char* kind, const std::vector<uint8_t>& head) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (file == nullptr) return {int16_t(hostapi::kErrFileNotFound), {}};
  int w = 0, h = 0, components = 0;
  if (stbi_info_from_file(file.get(), &w, &h, &components) == 0) return Damaged();
  double xdpi = 0, ydpi = 0;
  int32_t colors = 0;
  if (std::strcmp(kind, "BMP") == 0) ReadBmpHeader(path, &xdpi, &ydpi, &colors);
  if (std::strcmp(kind, "GIF") == 0) colors = GifPaletteColors(head);
  return Bitmap(kind, w, h, xdpi, ydpi, colors);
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

bool StartsWith(const std::vector<uint8_t>& b, const char* magic, size_t n) {
  return b.size() >= n && std::memcmp(b.data(), magic, n) == 0;
}

// A binary PNM file: "P5" (grey) or "P6" (colour) and white space.
bool IsBinaryPnm(const std::vector<uint8_t>& b) {
  return b.size() >= 3 && b[0] == 'P' && (b[1] == '5' || b[1] == '6') &&
         (b[2] == ' ' || b[2] == '\t' || b[2] == '\n' || b[2] == '\r');
}

}  // namespace

void SetPictureReaderFolder(const std::string& folder, bool fallBack) {
  ReaderModules& m = Modules();
  std::lock_guard lock(m.mutex);
  m.folder = folder;
  m.fallBack = fallBack;
  m.loaded.clear();
}

std::string PictureReaderFolder() {
  ReaderModules& m = Modules();
  std::lock_guard lock(m.mutex);
  return m.folder;
}

std::vector<std::string> LoadedPictureReaders() {
  ReaderModules& m = Modules();
  std::lock_guard lock(m.mutex);
  std::vector<std::string> names;
  for (const auto& [name, read] : m.loaded)
    if (read != nullptr) names.push_back(name);
  return names;
}

PictureRead ReadPictureFile(const std::string& nativePath) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(nativePath, ec)) return {int16_t(hostapi::kErrFileNotFound), {}};
  std::vector<uint8_t> head(16);
  {
    std::ifstream in(nativePath, std::ios::binary);
    if (!in) return {int16_t(hostapi::kErrFileNotFound), {}};
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
  }
  if (StartsWith(head, "\xFF\xD8\xFF", 3)) return ReadWithModule(nativePath, "jpeg");
  if (StartsWith(head, "\x89PNG\r\n\x1A\n", 8)) return ReadWithModule(nativePath, "png");
  if (StartsWith(head, "II*\0", 4) || StartsWith(head, "MM\0*", 4)) return ReadWithModule(nativePath, "tiff");
  if (StartsWith(head, "%PDF-", 5)) return ReadWithModule(nativePath, "pdf");
  if (StartsWith(head, "%!PS-Adobe", 10) || StartsWith(head, "\xC5\xD0\xD3\xC6", 4))
    return ReadEps(nativePath, head);
  if (StartsWith(head, "8BPS", 4)) return ReadPsd(nativePath);
  if (StartsWith(head, "BM", 2)) return ReadWithStb(nativePath, "BMP", head);
  if (StartsWith(head, "GIF87a", 6) || StartsWith(head, "GIF89a", 6)) return ReadWithStb(nativePath, "GIF", head);
  if (IsBinaryPnm(head)) return ReadWithStb(nativePath, "PNM", head);
  if (head.size() >= 3 && head[0] == 0x0A && head[1] <= 5 && head[2] == 1) return ReadWithModule(nativePath, "pcx");
  return UnknownKind();
}

}  // namespace hostsim
