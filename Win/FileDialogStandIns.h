// TEMPORARY stand-ins for the file record (Win/FileRecords.h) and the file-name conversion
// (framework/KVPathText.h), with their interfaces, until those are on this branch. Nothing but
// the file-open dialog includes this file.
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

// UTF-8 bytes to UTF-16 units; a byte outside a valid sequence becomes 0xDC00 + byte.
inline int32_t PathBytesToUnits(const char* bytes, int32_t n, char16_t* units, int32_t capacity) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes);
  int32_t out = 0;
  for (int32_t i = 0; i < n;) {
    const unsigned char b = s[i];
    int32_t extra = b < 0x80             ? 0
                    : (b & 0xE0) == 0xC0 ? 1
                    : (b & 0xF0) == 0xE0 ? 2
                    : (b & 0xF8) == 0xF0 ? 3
                                         : -1;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool valid = extra >= 0 && extra <= n - i - 1;
    for (int32_t k = 1; valid && k <= extra; ++k) {
      valid = (s[i + k] & 0xC0) == 0x80;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    const char32_t min = extra == 1 ? 0x80 : extra == 2 ? 0x800 : extra == 3 ? 0x10000 : 0;
    valid = valid && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (!valid) {
      cp = 0xDC00 + b;
      extra = 0;
    }
    const int32_t need = cp >= 0x10000 ? 2 : 1;
    if (out + need > capacity) break;
    if (need == 2) {
      units[out++] = char16_t(0xD800 + ((cp - 0x10000) >> 10));
      units[out++] = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      units[out++] = char16_t(cp);
    }
    i += extra + 1;
  }
  return out;
}

}  // namespace vorn
