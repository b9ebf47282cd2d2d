// TEMPORARY stand-in for the file record (Win/FileRecords.h), with its layout, until that header
// is on this branch. Nothing but the file-open dialog includes this file.
#pragma once

#include <cstdint>

#include "framework/TextRec.h"

namespace vorn {

inline constexpr int32_t kFileSpecAreaSize = 276;

struct FileRecord {
  uint8_t fileSpec[kFileSpecAreaSize];
  TextRec name;
  TextRec path;
};
static_assert(sizeof(FileRecord) == 4404, "FileRecord is a fixed-layout record of 4404 bytes");

}  // namespace vorn
