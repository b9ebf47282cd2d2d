// Picture file types: four-character codes (first character in the most significant byte) as
// the document names them by preview class, by the type name of a link record, and as a
// picture's data shows them by its first bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vorn {

inline constexpr uint32_t kTypeTIFF = 0x54494646;      // TIFF
inline constexpr uint32_t kTypeJPEG = 0x4A504547;      // JPEG
inline constexpr uint32_t kTypeBMP = 0x424D5020;       // "BMP "
inline constexpr uint32_t kTypeEPSF = 0x45505346;      // EPSF
inline constexpr uint32_t kTypeGIFf = 0x47494666;      // GIFf
inline constexpr uint32_t kTypeGIFF = 0x47494646;      // GIFF
inline constexpr uint32_t kTypePDF = 0x50444620;       // "PDF "
inline constexpr uint32_t kTypePNGf = 0x504E4766;      // PNGf
inline constexpr uint32_t kTypePNGF = 0x504E4746;      // PNGF
inline constexpr uint32_t kTypePCX = 0x50435820;       // "PCX "
inline constexpr uint32_t kTypePSD = 0x38425053;       // 8BPS
inline constexpr uint32_t kTypeScitexCT = 0x2E2E4354;  // "..CT"
inline constexpr uint32_t kTypePICT = 0x50494354;      // PICT

// The type of a preview object's class (its attribute 5897); TIFF for a class not listed.
uint32_t PreviewTypeOfClass(int32_t classId);
// The type of a link record's type name (compared with case); EPSF for a name not listed, 0 for
// an empty name (the data decides then: TypeOfData).
uint32_t TypeOfTypeName(std::string_view name);
// The type a picture's data shows by its first bytes, or 0 when they name none.
uint32_t TypeOfData(std::span<const uint8_t> bytes);
// The extension of a picture named after its object (".TIF", ".JPG", ...); null for a type that
// has none (the picture is then named ".TIF" and typed TIFF).
const char* ObjectNameExtension(uint32_t type);

}  // namespace vorn
