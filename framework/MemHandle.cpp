/*
 * Implements both kinds of block. Every MemHandle call goes through HeldBlock, which takes one
 * system lock, copies the header out and checks it against the block's real size. Keep turns that
 * lock into a counted one; otherwise it is given back at scope exit. Growth runs through
 * SetMemHandleCount, and append and insert release a held counted lock around it so the block can
 * move. A sized block's pointer sits one prefix past the heap base, so freeing and resizing step
 * back by that prefix first.
 */
#include "framework/MemHandle.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/GlobalMemory.h"

namespace vorn {
namespace {

// The header is 24 bytes, and no block may pass 0x7FFFFFFF bytes in all.
constexpr int64_t kHeaderBytes = sizeof(MemHandleInfo);
constexpr int64_t kMaxBlockBytes = std::numeric_limits<int32_t>::max();

// Bytes of a block for capacity elements, or -1 when it would pass the largest block.
int64_t BlockBytes(int64_t capacity, int64_t elementSize) {
  if (capacity < 0 || elementSize < 0) return -1;
  // Dividing keeps the product from overflowing: with elementSize 8, capacity may reach
  // (0x7FFFFFFF - 24) / 8 = 268435452. A zero element size allows any capacity.
  if (elementSize != 0 && capacity > (kMaxBlockBytes - kHeaderBytes) / elementSize) return -1;
  return kHeaderBytes + capacity * elementSize;
}

// A header this code could have written for a block of blockBytes.
bool HeaderIsSound(const MemHandleInfo& info, SIZE_T blockBytes) {
  // Refuses headers these functions never write, so a damaged block is not read past its end; the
  // capacity's bytes must fit in what GlobalSize reports.
  if (info.count < 0 || info.capacity < info.count || info.growStep < 0 || info.elementSize < 0 ||
      info.lockCount < 0)
    return false;
  const int64_t needed = BlockBytes(info.capacity, info.elementSize);
  return needed >= 0 && SIZE_T(needed) <= blockBytes;
}

// Holds one system lock of a MemHandle block with a sound header for as long as it lives,
// unless Keep() hands the lock over to a counted lock. Not ok() for no block, an unknown
// handle, a block too small for a header or a header that does not fit its block.
class HeldBlock {
 public:
  // Each step refuses before the header is read: a null handle, a size below the header, a failed
  // lock. An unsound header gives back the lock at once.
  explicit HeldBlock(MemHandle h) : handle_(h) {
    if (h == 0) return;
    const SIZE_T bytes = GlobalSize(h);
    if (bytes < SIZE_T(kHeaderBytes)) return;
    data_ = static_cast<std::byte*>(GlobalLock(h));
    if (data_ == nullptr) return;
    std::memcpy(&info_, data_, sizeof info_);
    if (!HeaderIsSound(info_, bytes)) Release();
  }
  ~HeldBlock() { Release(); }
  HeldBlock(const HeldBlock&) = delete;
  HeldBlock& operator=(const HeldBlock&) = delete;

  bool ok() const { return data_ != nullptr; }
  MemHandleInfo& info() { return info_; }
  void Store() { std::memcpy(data_, &info_, sizeof info_); }
  std::byte* Element(int64_t index) { return data_ + kHeaderBytes + index * info_.elementSize; }

  // Counts the held system lock in the header and keeps it past this object.
  bool Keep() {
    // At the maximum no further lock can be counted; the destructor then gives back the system
    // lock, and the caller sees a failure.
    if (info_.lockCount == std::numeric_limits<int32_t>::max()) return false;
    ++info_.lockCount;
    Store();
    // Clearing data_ keeps the destructor from unlocking, because the system lock now belongs to
    // the count.
    data_ = nullptr;
    return true;
  }
  void Release() {
    if (data_ != nullptr) GlobalUnlock(handle_);
    data_ = nullptr;
  }

 private:
  MemHandle handle_;
  std::byte* data_ = nullptr;
  MemHandleInfo info_{};
};

// The header of a sound block, or false.
bool ReadInfo(MemHandle h, MemHandleInfo& info) {
  HeldBlock block(h);
  if (!block.ok()) return false;
  info = block.info();
  return true;
}

// Room for count + n elements, with one held counted lock released meanwhile so that the
// block can move. On failure the lock is taken again: the block is as it was.
bool GrowForMore(MemHandle h, const MemHandleInfo& info, int32_t n) {
  if (n < 0 || int64_t(info.count) + n > std::numeric_limits<int32_t>::max()) return false;
  // GlobalReAlloc is called without GMEM_MOVEABLE, so a block that is still locked can only grow
  // in place; dropping one counted lock lets a block held by a single lock move.
  if (info.lockCount > 0) UnlockMemHandle(h);
  if (SetMemHandleCount(h, info.count + n) == kMemOk) return true;
  // Retaking the released lock leaves the lock count as the caller had it.
  if (info.lockCount > 0) LockMemHandle(h);
  return false;
}

int g_sizedBlockFailures = 0;

bool HeapRefuses() {
  if (g_sizedBlockFailures <= 0) return false;
  --g_sizedBlockFailures;
  return true;
}

// The length sits in the four bytes just in front of the data; the data itself starts at
// the heap's full alignment, so blocks may hold any type.
constexpr size_t kSizedPrefix = alignof(std::max_align_t);
static_assert(kSizedPrefix >= sizeof(int32_t));

std::byte* SizedBase(void* data) { return static_cast<std::byte*>(data) - kSizedPrefix; }

void StoreSizedLength(std::byte* data, int32_t length) {
  std::memcpy(data - sizeof length, &length, sizeof length);
}

}  // namespace

// Example: elementSize 8, count 10 and growStep 5 give capacity 15 and a block of 24 + 120 = 144
// bytes.
MemHandle NewMemHandle(int32_t elementSize, int32_t count, int32_t growStep, int16_t zero) {
  if (count < 0 || growStep < 0) return 0;
  const int64_t capacity = int64_t(count) + growStep;
  const int64_t bytes =
      capacity <= std::numeric_limits<int32_t>::max() ? BlockBytes(capacity, elementSize) : -1;
  if (bytes < 0) return 0;
  const MemHandle h = GlobalAlloc(GMEM_MOVEABLE | (zero ? GMEM_ZEROINIT : 0), SIZE_T(bytes));
  if (h == 0) return 0;
  const MemHandleInfo info{count, int32_t(capacity), growStep, int32_t(h), elementSize, 0};
  void* data = GlobalLock(h);
  std::memcpy(data, &info, sizeof info);
  GlobalUnlock(h);
  return h;
}

int32_t FreeMemHandle(MemHandle h) {
  if (h == 0) return kMemOk;
  if (GlobalSize(h) < SIZE_T(kHeaderBytes)) return kMemInvalid;
  const void* data = GlobalLock(h);
  if (data == nullptr) return kMemInvalid;
  MemHandleInfo info;
  std::memcpy(&info, data, sizeof info);
  GlobalUnlock(h);
  if (MemHandle(info.ownHandle) != h) return kMemInvalid;
  // GlobalFree answers null on success, so any other result reports kMemInvalid.
  return GlobalFree(h) == 0 ? kMemOk : kMemInvalid;
}

void FreeMemHandleAndNull(MemHandle* variable) {
  if (variable == nullptr) return;
  if (*variable != 0) FreeMemHandle(*variable);
  *variable = 0;
}

int32_t UnlockAndFreeMemHandle(MemHandle h) {
  UnlockMemHandle(h);
  return FreeMemHandle(h);
}

int32_t MemHandleCount(MemHandle h) {
  MemHandleInfo info;
  return ReadInfo(h, info) ? info.count : 0;
}

int32_t MemHandleElementSize(MemHandle h) {
  MemHandleInfo info;
  return ReadInfo(h, info) ? info.elementSize : 0;
}

int32_t GetMemHandleInfo(MemHandle h, MemHandleInfo* info) {
  if (info == nullptr) return kMemInvalid;
  *info = MemHandleInfo{};
  return ReadInfo(h, *info) ? kMemOk : kMemInvalid;
}

void* LockMemHandle(MemHandle h) {
  HeldBlock block(h);
  if (!block.ok()) return nullptr;
  // Element 0 is taken before Keep, because Keep clears the held pointer.
  std::byte* first = block.Element(0);
  return block.Keep() ? first : nullptr;
}

void* LockMemHandleOnce(MemHandle h) {
  HeldBlock block(h);
  if (!block.ok()) return nullptr;
  std::byte* first = block.Element(0);
  // A counted lock already pins the block, so the destructor drops this call's own system lock and
  // the count stays.
  if (block.info().lockCount > 0) return first;
  return block.Keep() ? first : nullptr;
}

void UnlockMemHandle(MemHandle h) {
  HeldBlock block(h);
  if (!block.ok() || block.info().lockCount == 0) return;
  --block.info().lockCount;
  // Store writes through the held pointer, so it comes before Release. The two unlocks drop this
  // call's own lock and then the counted one.
  block.Store();
  block.Release();
  GlobalUnlock(h);
}

void* MemHandleElementAt(MemHandle h, int32_t index, int16_t keepLocked) {
  HeldBlock block(h);
  if (!block.ok() || index < 0 || index > block.info().capacity) return nullptr;
  std::byte* element = block.Element(index);
  if (keepLocked && !block.Keep()) return nullptr;
  return element;
}

int32_t SetMemHandleCount(MemHandle h, int32_t count) {
  HeldBlock block(h);
  if (!block.ok() || count < 0) return kMemInvalid;
  MemHandleInfo info = block.info();
  // Within capacity only count changes; a lower count never shrinks the block.
  if (count <= info.capacity) {
    block.info().count = count;
    block.Store();
    return kMemOk;
  }
  // Resize first; the header changes only once the block really has the room.
  const int64_t capacity = int64_t(count) + info.growStep;
  const int64_t bytes =
      capacity <= std::numeric_limits<int32_t>::max() ? BlockBytes(capacity, info.elementSize) : -1;
  // This call's own lock is given back first, or it would pin the block. The header is then read
  // again because the block may have moved; count 20 with growStep 20 gives room for 40.
  block.Release();
  if (bytes < 0 || GlobalReAlloc(h, SIZE_T(bytes), 0) == 0) return kMemNoMemory;
  HeldBlock grown(h);
  if (!grown.ok()) return kMemInvalid;
  grown.info().count = count;
  grown.info().capacity = int32_t(capacity);
  grown.Store();
  return kMemOk;
}

int32_t SetMemHandleGrowStep(MemHandle h, int32_t growStep) {
  HeldBlock block(h);
  if (!block.ok() || growStep < 0) return kMemInvalid;
  block.info().growStep = growStep;
  block.Store();
  return kMemOk;
}

void* AppendMemHandleElements(MemHandle h, int32_t n, int16_t zero) {
  MemHandleInfo info;
  if (!ReadInfo(h, info) || !GrowForMore(h, info, n)) return nullptr;
  // The old count indexes the first new element. The counted lock taken here replaces the one
  // GrowForMore released.
  void* first = MemHandleElementAt(h, info.count, 1);
  if (first != nullptr && zero) FillBytes(first, uint32_t(int64_t(n) * info.elementSize), 0);
  return first;
}

void* InsertMemHandleElements(MemHandle h, int32_t index, int32_t n) {
  MemHandleInfo info;
  if (!ReadInfo(h, info)) return nullptr;
  // Inserting at the end is an append without zeroing, so the opened elements keep their bytes.
  if (index == info.count) return AppendMemHandleElements(h, n, 0);
  if (index < 0 || index > info.count || !GrowForMore(h, info, n)) return nullptr;
  auto* end = static_cast<std::byte*>(MemHandleElementAt(h, info.count, 1));
  if (end == nullptr) return nullptr;
  const int64_t tailBytes = int64_t(info.count - index) * info.elementSize;
  // A negative length copies from the top down. Example: count 5, index 2, n 3 and 4-byte
  // elements: the 12 tail bytes at offsets 8..19 go to 20..31, and element 2 at offset 8 is
  // answered.
  MoveBytes(end, end + int64_t(n) * info.elementSize, int32_t(-tailBytes));
  return end - tailBytes;
}

int32_t DeleteMemHandleElements(MemHandle h, int32_t index, int32_t n) {
  MemHandleInfo info;
  if (!ReadInfo(h, info)) return kMemInvalid;
  if (index < 0 || n < 0 || int64_t(index) + n > info.count) return kMemInvalid;
  // Example: count 6, index 1 and n 2 leave a tail of 3; elements 3..5 move to 1..3 and count
  // becomes 4. With no tail, nothing moves.
  const int32_t tail = info.count - (index + n);
  if (tail != 0) {
    auto* first = static_cast<std::byte*>(MemHandleElementAt(h, index, 1));
    if (first == nullptr) return kMemInvalid;
    MoveBytes(first + int64_t(n) * info.elementSize, first, int32_t(int64_t(tail) * info.elementSize));
    // Gives back the lock taken for the move, so the lock count is as the caller had it.
    UnlockMemHandle(h);
  }
  return SetMemHandleCount(h, info.count - n);
}

void* NewSizedBlock(int32_t length, int16_t zero) {
  // A negative length fails before a test refusal is used up.
  if (length < 0 || HeapRefuses()) return nullptr;
  const size_t bytes = kSizedPrefix + size_t(length);
  void* base = zero ? std::calloc(bytes, 1) : std::malloc(bytes);
  if (base == nullptr) return nullptr;
  std::byte* data = static_cast<std::byte*>(base) + kSizedPrefix;
  StoreSizedLength(data, length);
  return data;
}

int32_t SizedBlockSize(const void* data) {
  if (data == nullptr) return 0;
  int32_t length;
  std::memcpy(&length, static_cast<const std::byte*>(data) - sizeof length, sizeof length);
  return length;
}

void* GrowSizedBlock(void** variable, int32_t n, int16_t zero) {
  if (variable == nullptr || *variable == nullptr || n < 0) return nullptr;
  const int32_t old = SizedBlockSize(*variable);
  const int64_t length = int64_t(old) + n;
  if (length > std::numeric_limits<int32_t>::max() || HeapRefuses()) return nullptr;
  // When realloc fails, the old block stays in place, so the variable remains valid.
  void* base = std::realloc(SizedBase(*variable), kSizedPrefix + size_t(length));
  if (base == nullptr) return nullptr;
  std::byte* data = static_cast<std::byte*>(base) + kSizedPrefix;
  StoreSizedLength(data, int32_t(length));
  if (zero) std::memset(data + old, 0, size_t(n));
  *variable = data;
  return data;
}

void FreeSizedBlock(void* data) {
  if (data != nullptr) std::free(SizedBase(data));
}

void FreeSizedBlockAndNull(void** variable) {
  if (variable == nullptr || *variable == nullptr) return;
  FreeSizedBlock(*variable);
  *variable = nullptr;
}

void FailNextSizedBlockRequests(int n) { g_sizedBlockFailures = n > 0 ? n : 0; }

void MoveBytes(const void* source, void* destination, int32_t length) {
  if (source == nullptr || destination == nullptr || length == 0) return;
  if (length > 0) {
    std::memmove(destination, source, size_t(length));
    return;
  }
  const auto* from = static_cast<const unsigned char*>(source);
  auto* to = static_cast<unsigned char*>(destination);
  // Copying from the top down lets a destination above an overlapping source come through intact;
  // length -3 copies from[-1], from[-2] and from[-3] in that order.
  for (int64_t k = 1; k <= -int64_t(length); ++k) to[-k] = from[-k];
}

void FillBytes(void* destination, uint32_t length, uint8_t value) {
  if (destination != nullptr && length != 0) std::memset(destination, value, length);
}

}  // namespace vorn
