// Reading and removing box data tags.
#include "Common/Vorn_CreateObject/BoxTags.h"

#include <cstring>

#include "Public/HostWrappers.h"

namespace vorn {

bool ReadBoxTag(int32_t box, uint32_t tag, int32_t* value) {
  int32_t ref = 0;
  hostapi::HostHandle block = 0;
  // False when the box has no data reference, no such tag, or a null block.
  if (XTGetBoxDataRef(box, &ref) != 0 || XTGetBoxData(ref, tag, &block) != 0 || block == 0) return false;
  void* bytes = nullptr;
  bool read = false;
  int32_t size = 0;
  if (XTGetHandleSize(block, &size) == 0 && size >= 4 && XTLockHandle(block, &bytes) == 0 &&
      bytes != nullptr) {
    uint8_t b[4];
    std::memcpy(b, bytes, sizeof b);
    *value = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    read = true;
    XTUnlockHandle(block);
  }
  // Disposed on every path past the lookup, including too-short or unlockable blocks.
  XTDisposeHandle(block);
  return read;
}

void RemoveBoxTag(int32_t box, uint32_t tag) {
  int32_t ref = 0;
  // A null handle removes the tag; failures are ignored.
  if (XTGetBoxDataRef(box, &ref) == 0) XTSetBoxData(ref, tag, hostapi::HostHandle(0));
}

}  // namespace vorn
