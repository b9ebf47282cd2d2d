/*
 * Converts file names between 8-bit UTF-8 paths and UTF-16 units, through helpers that decode or
 * encode one code point at a time. Bytes to units decodes UTF-8 and escapes each byte that does
 * not start a valid sequence. Units to bytes decodes UTF-16 and encodes UTF-8, turning escape
 * units back into their bytes. The text-record functions apply these to a record's units.
 */
#include "framework/KVPathText.h"

#include <cstring>

namespace vorn {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point of the UTF-8 sequence at s[i] (of n bytes) and its length; length 0 when the
// bytes there do not form a valid sequence (overlong forms and surrogates are not valid).
char32_t DecodeUtf8(const unsigned char* s, int32_t n, int32_t i, int32_t* length) {
  *length = 0;
  const unsigned char b = s[i];
  if (b < 0x80) {
    *length = 1;
    return b;
  }
  int32_t extra = 0;
  char32_t cp = 0, min = 0;
  // The lead byte fixes the count of continuation bytes and the smallest code point that needs
  // them, which rejects overlong forms: 0xC0 0x80 decodes to 0, below 0x80.
  if ((b & 0xE0) == 0xC0) {
    extra = 1, cp = b & 0x1F, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2, cp = b & 0x0F, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3, cp = b & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (extra > n - i - 1) return 0;
  for (int32_t k = 1; k <= extra; ++k) {
    if ((s[i + k] & 0xC0) != 0x80) return 0;
    // Example: 0xC3 0xA9 gives 0x03 << 6 | 0x29 = 0xE9.
    cp = (cp << 6) | (s[i + k] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  *length = extra + 1;
  return cp;
}

// The code point at units[i] and the units it takes (1 or 2).
char32_t DecodeUtf16(const char16_t* u, int32_t n, int32_t i, int32_t* length) {
  const char16_t a = u[i];
  *length = 1;
  // Only a high unit followed by a low one forms a pair; any other surrogate comes back alone for
  // EncodeUtf8 to handle.
  if (a >= 0xD800 && a <= 0xDBFF && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
    *length = 2;
    // Example: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return 0x10000 + ((char32_t(a) - 0xD800) << 10) + (char32_t(u[i + 1]) - 0xDC00);
  }
  return a;
}

// The bytes of one code point (an escaped byte unit gives its byte back).
int32_t EncodeUtf8(char32_t cp, char* out) {
  // Example: 0xDCFF gives back the byte 0xFF.
  if (cp >= 0xDC80 && cp <= 0xDCFF) {
    out[0] = char(cp - 0xDC00);
    return 1;
  }
  if (cp >= 0xD800 && cp <= 0xDFFF) cp = kReplacement;
  if (cp < 0x80) {
    out[0] = char(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = char(0xC0 | (cp >> 6));
    out[1] = char(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = char(0xE0 | (cp >> 12));
    out[1] = char(0x80 | ((cp >> 6) & 0x3F));
    out[2] = char(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = char(0xF0 | (cp >> 18));
  out[1] = char(0x80 | ((cp >> 12) & 0x3F));
  out[2] = char(0x80 | ((cp >> 6) & 0x3F));
  out[3] = char(0x80 | (cp & 0x3F));
  return 4;
}

}  // namespace

int32_t PathBytesToUnits(const char* bytes, int32_t n, char16_t* units, int32_t capacity) {
  if (bytes == nullptr || units == nullptr || n <= 0 || capacity <= 0) return 0;
  const auto* s = reinterpret_cast<const unsigned char*>(bytes);
  int32_t out = 0;
  for (int32_t i = 0; i < n;) {
    int32_t length = 0;
    char32_t cp = DecodeUtf8(s, n, i, &length);
    // Only the first byte is escaped, and decoding resumes at the next one: 0xE2 0x28 gives 0xDCE2
    // and then 0x28.
    if (length == 0) cp = 0xDC00 + s[i], length = 1;  // an escaped byte
    const int32_t need = cp >= 0x10000 ? 2 : 1;
    // Stopping here, rather than writing one unit of two, keeps a pair whole.
    if (need > capacity - out) break;
    if (need == 2) {
      units[out++] = char16_t(0xD800 + ((cp - 0x10000) >> 10));
      units[out++] = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      units[out++] = char16_t(cp);
    }
    i += length;
  }
  return out;
}

std::string PathUnitsToText(const char16_t* units, int32_t n) {
  std::string text;
  if (units == nullptr) return text;
  char bytes[4];
  for (int32_t i = 0; i < n;) {
    int32_t length = 0;
    const char32_t cp = DecodeUtf16(units, n, i, &length);
    text.append(bytes, size_t(EncodeUtf8(cp, bytes)));
    i += length;
  }
  return text;
}

int32_t PathUnitsToBytes(const char16_t* units, int32_t n, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return -1;
  int32_t out = 0;
  char bytes[4];
  for (int32_t i = 0; units != nullptr && i < n;) {
    int32_t length = 0;
    const int32_t k = EncodeUtf8(DecodeUtf16(units, n, i, &length), bytes);
    // One byte is kept back for the terminating 0; on overflow the buffer is closed after the
    // characters already written.
    if (k > size - 1 - out) {
      buffer[out] = 0;
      return -1;
    }
    std::memcpy(buffer + out, bytes, size_t(k));
    out += k;
    i += length;
  }
  buffer[out] = 0;
  return out;
}

void TextRecFromPath(TextRec* rec, const char* path) {
  if (rec == nullptr) return;
  const size_t length = path == nullptr ? 0 : std::strlen(path);
  // Lengths beyond the int32_t range are clipped so that the count fits the converter.
  const int32_t n = length > size_t(INT32_MAX) ? INT32_MAX : int32_t(length);
  TextRecTerminate(rec, PathBytesToUnits(path, n, rec->units, kTextRecMaxConverted));
}

int32_t TextRecToPath(const TextRec* rec, char* buffer, int32_t size) {
  // A null record writes an empty text.
  if (rec == nullptr) return PathUnitsToBytes(nullptr, 0, buffer, size);
  return PathUnitsToBytes(rec->units, TextRecUnitsInUse(rec), buffer, size);
}

}  // namespace vorn
