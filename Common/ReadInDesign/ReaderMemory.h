// The reader's heap blocks: attribute data, chain nodes and uid lists are sized blocks.
// Temporary stand-in until the foundation's memory blocks are available.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vorn::reader {

// A block of n bytes (zeroed when asked) whose length is stored in front of it; none when
// the heap refuses or n is negative.
inline uint8_t* AllocBlock(int32_t n, bool zero) {
  if (n < 0) return nullptr;
  auto* raw = static_cast<uint8_t*>(std::malloc(sizeof(int64_t) + size_t(n)));
  if (!raw) return nullptr;
  std::memcpy(raw, &n, sizeof n);
  if (zero) std::memset(raw + sizeof(int64_t), 0, size_t(n));
  return raw + sizeof(int64_t);
}
inline int32_t BlockSize(const void* p) {
  if (!p) return 0;
  int32_t n;
  std::memcpy(&n, static_cast<const uint8_t*>(p) - sizeof(int64_t), sizeof n);
  return n;
}
inline void FreeBlock(void* p) {
  if (p) std::free(static_cast<uint8_t*>(p) - sizeof(int64_t));
}

}  // namespace vorn::reader
