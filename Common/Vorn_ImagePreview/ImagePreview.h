// Picture preview import: the bytes of a picture that the document holds (its embedded preview,
// or the copy of the picture file itself) are written to a temporary file named after the
// picture's link, imported by the host into the picture box through a host file handle, and the
// file is deleted again. Without bytes, or when the host refuses them as a kind it cannot read
// or as damaged, the grey placeholder of the picture's size is imported instead, once.
#pragma once

#include <cstdint>
#include <string>

#include "Common/ReadInDesign/PictureTypes.h"
#include "Win/FileRecords.h"
#include "framework/MemHandle.h"

namespace vorn {

struct BoxRecord;
struct ConversionContext;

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

// The import's view of a picture box's record, with the type its bytes are written as.
PreviewTarget PreviewTargetOf(BoxRecord* box, uint32_t type);

// What an import put into the box: nothing, the bytes given, the placeholder, or nothing because
// the host refused the bytes and the caller asked to decide what comes next.
enum class PictureImport { kNothing, kBytes, kPlaceholder, kRefused };

// Imports the bytes (a SizedBlock, which stays the caller's) into the box as a picture of the
// target's preview type, or the placeholder when bytes is none. When the host refuses the bytes
// as a kind it cannot read or as damaged, or their temporary file cannot be written, the
// placeholder is tried once instead (not when one was made for the box before); a refusal
// answers kRefused without that try when placeholderOnRefusal is false. A temporary file that
// cannot be made is reported once per batch.
PictureImport ImportPictureBytes(ConversionContext* ctx, PreviewTarget& box, const void* bytes,
                                 bool placeholderOnRefusal = true);

// Imports a picture box's embedded preview (a SizedBlock, which stays the caller's) into its host
// box, as the record's preview type; no bytes import the box's grey placeholder.
PictureImport ImportPreviewImage(ConversionContext* ctx, BoxRecord* box, const void* bytes);

}  // namespace vorn
