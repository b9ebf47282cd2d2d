#include "Win/FileRecords.h"

#include <cstring>

#include "Public/HostWrappers.h"

namespace vorn {
namespace {

namespace fn = hostapi::fn;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// True when byte i of the text is the second byte of a double-byte character of the system's
// code page (the host knows; without its table no byte is).
bool IsTrailByte(const char* text, size_t i) {
  return HostHas<fn::XTIsDoubleByteTrail>() && XTIsDoubleByteTrail(text, int32_t(i + 1), -1) != 0;
}

// The separator of a path of n characters: '\' for "X:\..." and "\\...", ':' for anything else.
template <typename Unit>
Unit PathSeparator(const Unit* p, size_t n) {
  const bool drive = n > 3 && p[0] < 0x80 && IsAsciiLetter(char(p[0])) && p[1] == ':' && p[2] == '\\';
  const bool share = n > 2 && p[0] == '\\' && p[1] == '\\';
  return Unit(drive || share ? '\\' : ':');
}

}  // namespace

void LeafName(char* path) {
  if (path == nullptr) return;
  size_t n = std::strlen(path);
  const char separator = PathSeparator(path, n);
  if (n > 0 && path[n - 1] == separator && !IsTrailByte(path, n - 1)) path[--n] = '\0';
  for (size_t i = n; i-- > 0;) {
    if (path[i] == separator && !IsTrailByte(path, i)) {
      std::memmove(path, path + i + 1, n - i);  // the leaf and its terminator
      return;
    }
  }
}

}  // namespace vorn
