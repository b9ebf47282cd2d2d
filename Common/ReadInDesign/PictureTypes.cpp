// The tables of picture file types.
#include "Common/ReadInDesign/PictureTypes.h"

#include <cstring>

namespace vorn {
namespace {

// Each row ties a picture type to the preview class that maps to it and to the extension used when
// a picture is named after its object.
struct TypeRow {
  uint32_t type;
  int32_t previewClass;  // 0: none
  const char* extension;
};

// PreviewTypeOfClass and ObjectNameExtension both scan this table in order, so the first matching
// row wins; kTypePICT has no row here.
constexpr TypeRow kTypes[] = {{kTypeTIFF, 10753, ".TIF"}, {kTypeJPEG, 7425, ".JPG"},
                              {kTypeBMP, 15361, ".BMP"},  {kTypeEPSF, 26118, ".EPS"},
                              {kTypeGIFf, 15105, ".GIF"}, {kTypePDF, 37124, ".PDF"},
                              {kTypePNGf, 80897, ".PNG"}, {kTypePCX, 15617, ".PCX"},
                              {kTypePSD, 37377, ".PSD"},  {kTypeScitexCT, 14849, ".CT"}};

struct NameRow {
  const char* name;
  uint32_t type;
};

// Two names can give one type: "TIFF" and "Image" both map to kTypeTIFF.
constexpr NameRow kTypeNames[] = {{"TIFF", kTypeTIFF},
                                  {"Image", kTypeTIFF},
                                  {"JPEG", kTypeJPEG},
                                  {"Windows Bitmap", kTypeBMP},
                                  {"Encapsulated Post Script", kTypeEPSF},
                                  {"EPS", kTypeEPSF},
                                  {"CompuServe GIF", kTypeGIFf},
                                  {"Adobe Portable Document Format (PDF)", kTypePDF},
                                  {"Portable Network Graphics (PNG)", kTypePNGf},
                                  {"PC PaintBrush", kTypePCX},
                                  {"Photoshop", kTypePSD},
                                  {"ScitexCT", kTypeScitexCT},
                                  {"Macintosh PICT Format", kTypePICT}};

// A span shorter than the signature never matches, so a short file gives no type instead of being
// read past its end.
bool Starts(std::span<const uint8_t> b, const char* magic, size_t n) {
  return b.size() >= n && std::memcmp(b.data(), magic, n) == 0;
}

}  // namespace

// A class with no row, 0 included, answers kTypeTIFF, never 0.
uint32_t PreviewTypeOfClass(int32_t classId) {
  for (const TypeRow& r : kTypes)
    if (r.previewClass == classId) return r.type;
  return kTypeTIFF;
}

// An empty name answers 0, so StoreLink can fall back to the file's own bytes; any other unknown
// name answers kTypeEPSF, and that fallback never runs.
uint32_t TypeOfTypeName(std::string_view name) {
  if (name.empty()) return 0;
  for (const NameRow& r : kTypeNames)
    if (name == r.name) return r.type;
  return kTypeEPSF;
}

uint32_t TypeOfData(std::span<const uint8_t> b) {
  if (Starts(b, "\xFF\xD8", 2)) return kTypeJPEG;
  if (Starts(b, "II*\0", 4) || Starts(b, "MM\0*", 4)) return kTypeTIFF;
  if (Starts(b, "\x89PNG", 4)) return kTypePNGf;
  if (Starts(b, "GIF8", 4)) return kTypeGIFf;
  if (Starts(b, "BM", 2)) return kTypeBMP;
  if (Starts(b, "%PDF", 4)) return kTypePDF;
  if (Starts(b, "%!PS", 4) || Starts(b, "\xC5\xD0\xD3\xC6", 4)) return kTypeEPSF;
  if (Starts(b, "8BPS", 4)) return kTypePSD;
  // The loosest test runs last, after every fixed signature has had its chance.
  if (b.size() >= 3 && b[0] == 0x0A && b[1] <= 5 && b[2] == 1) return kTypePCX;
  return 0;
}

// Answers nullptr for a type with no row; NameAfterObject then uses kTypeTIFF and ".TIF".
const char* ObjectNameExtension(uint32_t type) {
  for (const TypeRow& r : kTypes)
    if (r.type == type) return r.extension;
  return nullptr;
}

}  // namespace vorn
