// Picture preview import: the bytes of a picture that the document holds (its embedded preview,
// or the copy of the picture file itself) are written to a temporary file named after the
// picture's link, imported by the host into the picture box through a host file handle, and the
// file is deleted again. Without bytes, or when the host refuses them as a kind it cannot read
// or as damaged, the grey placeholder of the picture's size is imported instead, once.
#pragma once

#include <cstdint>
#include <string>

#include "Win/FileRecords.h"
#include "framework/MemHandle.h"

namespace vorn {

struct ConversionContext;

// Picture file type codes (four-character codes, first character in the most significant byte).
inline constexpr uint32_t kTypeTIFF = 0x54494646;      // TIFF
inline constexpr uint32_t kTypeJPEG = 0x4A504547;      // JPEG
inline constexpr uint32_t kTypeBMP = 0x424D5020;       // "BMP "
inline constexpr uint32_t kTypeGIFf = 0x47494666;      // GIFf
inline constexpr uint32_t kTypeGIFF = 0x47494646;      // GIFF
inline constexpr uint32_t kTypePDF = 0x50444620;       // "PDF "
inline constexpr uint32_t kTypePNGf = 0x504E4766;      // PNGf
inline constexpr uint32_t kTypePNGF = 0x504E4746;      // PNGF
inline constexpr uint32_t kTypePSD = 0x38425053;       // 8BPS
inline constexpr uint32_t kTypeEPSF = 0x45505346;      // EPSF
inline constexpr uint32_t kTypePICT = 0x50494354;      // PICT
inline constexpr uint32_t kTypePCX = 0x50435820;       // "PCX "
inline constexpr uint32_t kTypeScitexCT = 0x2E2E4354;  // "..CT"

// The extension of a temporary picture file of a type code: "tif", "jpg", "bmp", "gif", "pdf",
// "png", "psd", and "epsf" for every other code.
const char* PreviewExtension(uint32_t type);

// The type a preview's bytes are written as: a JPEG whose data starts with 'M' or 'I' is a TIFF,
// a TIFF whose data starts with 0xFF a JPEG, and either is 0 (unknown) when its data starts with
// none of these; other types are taken as they are.
uint32_t CheckedPreviewType(uint32_t type, const void* bytes);

// Writes the bytes (a SizedBlock) as a new temporary file named after the record's name (or
// "Vorn_PASTEDIMAGE") with the type's extension (PictureTempFiles.h). Answers the file's path,
// by which it is deleted, or "" when it could not be written.
std::string WritePreviewTempFile(ConversionContext* ctx, const void* bytes, uint32_t type,
                                 const FileRecord* record);

// The members of a picture box's record that the import reads and writes.
struct PreviewTarget {
  int32_t hostBoxId = 0;
  uint32_t previewType = 0;
  const FileRecord* picture = nullptr;    // only its name is read
  const double* pictureBounds = nullptr;  // top, left, bottom, right, 16.16 points
  MemHandle* placeholder = nullptr;       // the placeholder picture, used up by the import
  int32_t* placeholderFlag = nullptr;     // 1 once a placeholder was made
};

// Imports the bytes (a SizedBlock, which stays the caller's) into the box as a picture of the
// target's preview type, or the placeholder when bytes is none.
void ImportPictureBytes(ConversionContext* ctx, PreviewTarget& box, const void* bytes);

}  // namespace vorn
