#include "framework/RecordLayout.h"

#include <algorithm>
#include <cstring>

namespace vorn {
namespace {

// One item of a layout text: count values of size bytes each; size 0 ends the layout, -1 marks
// an item this code does not convert.
struct LayoutItem {
  int32_t count;
  int32_t size;
};

// Records of the layouts this code converts stay far below this size.
constexpr int32_t kLayoutMaxBytes = 1 << 20;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Item letters and parentheses that this code does not convert.
bool IsUnsupportedItem(char c) { return c != 0 && std::strchr("NBCAbwl()", c) != nullptr; }

// Reads the next item at *p and moves past it.
LayoutItem NextItem(const char*& p) {
  while (*p != 0 && !IsDigit(*p) && *p != 'W' && *p != 'L' && !IsUnsupportedItem(*p)) ++p;
  if (*p == 0) return {0, 0};
  int64_t count = 0;
  while (IsDigit(*p)) {
    count = std::min<int64_t>(count * 10 + (*p - '0'), int64_t(kLayoutMaxRepeat) + 1);
    ++p;
  }
  const char unit = *p;
  if (unit == 0) return {0, 0};  // a trailing count without a unit describes nothing
  ++p;
  if (count > kLayoutMaxRepeat) return {0, -1};
  if (count == 0) count = 1;
  if (unit == 'W') return {int32_t(count), 2};
  if (unit == 'L') return {int32_t(count), 4};
  return {0, -1};
}

// The offset of a value of the given size that follows `end` under the flags.
int32_t Aligned(int32_t end, int32_t size, uint32_t flags) {
  int32_t step = 1;
  switch (flags & kLayoutAlignmentMask) {
    case 0:
      step = 1;
      break;
    case 1:
      step = 2;
      break;
    default:
      step = size >= 4 ? 4 : 2;
      break;
  }
  return (end + step - 1) / step * step;
}

// Calls visit(fromOffset, toOffset, size) for every value; answers the two record sizes, or
// false for a layout this code does not convert (checked before any value is visited only when
// visit does nothing, so callers walk once to check and once to copy).
template <typename Visit>
bool WalkLayout(const char* layout, uint32_t fromFlags, uint32_t toFlags, int32_t* fromSize, int32_t* toSize,
                Visit visit) {
  int32_t fromEnd = 0;
  int32_t toEnd = 0;
  const char* p = layout == nullptr ? "" : layout;
  for (LayoutItem item = NextItem(p); item.size != 0; item = NextItem(p)) {
    if (item.size < 0) return false;
    for (int32_t k = 0; k < item.count; ++k) {
      const int32_t fromAt = Aligned(fromEnd, item.size, fromFlags);
      const int32_t toAt = Aligned(toEnd, item.size, toFlags);
      if (fromAt > kLayoutMaxBytes - item.size || toAt > kLayoutMaxBytes - item.size) return false;
      visit(fromAt, toAt, item.size);
      fromEnd = fromAt + item.size;
      toEnd = toAt + item.size;
    }
  }
  *fromSize = fromEnd;
  *toSize = toEnd;
  return true;
}

void CopyValue(const uint8_t* from, uint8_t* to, int32_t size, bool reverse) {
  uint8_t value[4];
  std::memcpy(value, from, size_t(size));
  if (reverse) std::reverse(value, value + size);
  std::memcpy(to, value, size_t(size));
}

}  // namespace

int32_t StructFormatSize(const char* layout, uint32_t flags) {
  int32_t size = 0;
  int32_t unused = 0;
  if (!WalkLayout(layout, flags, flags, &size, &unused, [](int32_t, int32_t, int32_t) {})) return -1;
  return size;
}

int32_t ConvertStruct(const void* from, void* to, uint32_t fromFlags, uint32_t toFlags, const char* layout) {
  int32_t fromSize = 0;
  int32_t toSize = 0;
  // The layout is checked whole before anything is written.
  if (!WalkLayout(layout, fromFlags, toFlags, &fromSize, &toSize, [](int32_t, int32_t, int32_t) {}))
    return -1;
  if ((from == nullptr && fromSize > 0) || (to == nullptr && toSize > 0)) return -1;
  if (fromFlags == toFlags) {
    std::memmove(to, from, size_t(fromSize));
    return fromSize;
  }
  const bool reverse = ((fromFlags ^ toFlags) & kLayoutLittleEndian) != 0;
  const auto* src = static_cast<const uint8_t*>(from);
  auto* dst = static_cast<uint8_t*>(to);
  WalkLayout(layout, fromFlags, toFlags, &fromSize, &toSize, [&](int32_t fromAt, int32_t toAt, int32_t size) {
    CopyValue(src + fromAt, dst + toAt, size, reverse);
  });
  return toSize;
}

void SwapInt16(void* value) {
  auto* b = static_cast<uint8_t*>(value);
  std::swap(b[0], b[1]);
}

void SwapInt32(void* value) {
  auto* b = static_cast<uint8_t*>(value);
  std::swap(b[0], b[3]);
  std::swap(b[1], b[2]);
}

}  // namespace vorn
