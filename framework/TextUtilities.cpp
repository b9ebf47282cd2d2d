/*
 * Implements the C-string helpers: case-blind ordering (length first, then folded bytes), decimal
 * formatting, and cutting an extension, asking the host whether a candidate '.' is the second byte
 * of a double-byte character.
 */
#include "framework/TextUtilities.h"

#include <cstring>

#include "Public/HostWrappers.h"

namespace vorn {
namespace {

unsigned char FoldAscii(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

}  // namespace

// Any positive answer from the host counts as a trail byte; zero or a negative answer does not.
bool IsTrailByte(const char* text, int32_t length) { return XTIsDoubleByteTrail(text, length, int32_t(-1)) > 0; }

int32_t CompareNoCase(const char* a, const char* b) {
  const size_t la = a == nullptr ? 0 : std::strlen(a);
  const size_t lb = b == nullptr ? 0 : std::strlen(b);
  // Length decides before content, so "b" sorts before "AA".
  if (la != lb) return la < lb ? -1 : 1;
  for (size_t i = 0; i < la; ++i) {
    const unsigned char ca = FoldAscii(a[i]);
    const unsigned char cb = FoldAscii(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

void IntToDecimal(int32_t value, char* buffer) {
  // Widened so that the most negative value has a magnitude too.
  int64_t v = value;
  char digits[kDecimalBufferSize];
  int n = 0;
  const bool negative = v < 0;
  // In int64 the negation cannot overflow: -2147483648 becomes 2147483648.
  if (negative) v = -v;
  // The do-while writes at least one digit, so 0 gives "0".
  do {
    digits[n++] = char('0' + v % 10);
    v /= 10;
  } while (v != 0);
  int out = 0;
  if (negative) buffer[out++] = '-';
  while (n > 0) buffer[out++] = digits[--n];
  buffer[out] = 0;
}

void StripExtension(char* text) {
  if (text == nullptr) return;
  const size_t length = std::strlen(text);
  // Scans from length-1 down to index 1 only, so a leading '.' (".profile") is never cut; passing
  // i+1 makes IsTrailByte test text[i] itself.
  for (size_t i = length; i-- > 1;) {
    if (text[i] == '.' && !IsTrailByte(text, int32_t(i + 1))) {
      text[i] = 0;
      return;
    }
  }
}

}  // namespace vorn
