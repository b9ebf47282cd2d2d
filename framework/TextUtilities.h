// Small utilities on C strings: case-blind comparison, decimal text and cutting an extension.
#pragma once

#include <cstdint>

namespace vorn {

// Orders two C strings: the shorter first (-1 when a is shorter, 1 when longer); strings of
// equal length byte by byte after folding 'a'..'z' to upper case (no other byte is folded).
// A null string counts as empty.
int32_t CompareNoCase(const char* a, const char* b);

// Bytes a buffer for IntToDecimal needs: a sign, ten digits and the terminator.
constexpr int32_t kDecimalBufferSize = 12;

// Writes the value as decimal text ('-' before negatives) and a terminating 0.
void IntToDecimal(int32_t value, char* buffer);

// True when text[length - 1] is the second byte of a double-byte character of the system's code
// page, as the host tells (XMFg entry 256); a host that cannot answer leaves it a byte of its own.
bool IsTrailByte(const char* text, int32_t length);

// Cuts the C string at its last '.' after the first byte that is not the second byte of a
// double-byte character; the host tells which bytes are. Unchanged when there is none.
void StripExtension(char* text);

}  // namespace vorn
