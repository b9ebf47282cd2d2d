/*
 * Emulates the Win32 global-memory handle calls on top of malloc. Each handle is a counter value
 * that keys a Block in one map, and a single mutex guards the map and counters. GlobalLock hands
 * out the block's storage and counts locks. GlobalReAlloc moves every unlocked movable block to
 * fresh storage, but it resizes locked or fixed blocks only within the room they already have. The
 * platform hooks report live blocks and lock counts, and can make the next N allocations or
 * reallocations fail.
 */
#include "platform/GlobalMemory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

constexpr SIZE_T kMaxBlockBytes = 0x7FFFFFFF;
constexpr HGLOBAL kFirstHandle = 0x00010000;

struct Block {
  std::byte* storage = nullptr;  // never null; at least one byte so that a lock has an address
  SIZE_T size = 0;               // what GlobalSize answers
  SIZE_T room = 0;               // bytes the storage really has
  // Number of GlobalLock calls not yet matched by GlobalUnlock.
  uint32_t locks = 0;
  // Set when the block was allocated without GMEM_MOVEABLE.
  bool fixed = false;
};

struct Heap {
  std::mutex mutex;
  std::unordered_map<HGLOBAL, Block> blocks;
  HGLOBAL next = kFirstHandle;
  // Number of upcoming calls still set to fail; each failing call uses up one.
  int allocFailures = 0;
  int reallocFailures = 0;
};

// Never destroyed: module state freed by static destructors at exit may still call in.
Heap& TheHeap() {
  static Heap* heap = new Heap;
  return *heap;
}

std::byte* NewStorage(SIZE_T bytes, bool zero) {
  // A zero-byte request still gets one byte, so successful storage is never null; calloc supplies
  // the zeroing.
  const SIZE_T n = bytes == 0 ? 1 : bytes;
  return static_cast<std::byte*>(zero ? std::calloc(n, 1) : std::malloc(n));
}

// Answers an id not in use; ids grow and are not handed out again until the counter wraps.
HGLOBAL NextHandle(Heap& heap) {
  for (;;) {
    const HGLOBAL h = heap.next++;
    // On wraparound the counter restarts at kFirstHandle, so it never hands out 0 or the low
    // values below it.
    if (heap.next == 0) heap.next = kFirstHandle;
    if (h != 0 && heap.blocks.find(h) == heap.blocks.end()) return h;
  }
}

Block* Find(Heap& heap, HGLOBAL h) {
  auto it = heap.blocks.find(h);
  return it == heap.blocks.end() ? nullptr : &it->second;
}

bool TakeFailure(int& pending) {
  // After FailNextGlobalAllocs(2), the next two GlobalAlloc calls return 0 and the third proceeds.
  if (pending <= 0) return false;
  --pending;
  return true;
}

// A locked (or fixed) block keeps its storage: it may use the room it already has.
bool ResizeInPlace(Block& b, SIZE_T bytes, bool zero) {
  if (bytes > b.room) return false;
  // Shrinking keeps room unchanged. A block shrunk from 10 to 4 bytes can later grow to 8, and
  // with ZEROINIT bytes 4..7 are cleared.
  if (zero && bytes > b.size) std::memset(b.storage + b.size, 0, bytes - b.size);
  b.size = bytes;
  return true;
}

// An unlocked block always moves, so that stale pointers into it do not go unnoticed.
bool MoveTo(Block& b, SIZE_T bytes, bool zero) {
  std::byte* fresh = NewStorage(bytes, zero);
  if (fresh == nullptr) return false;
  // Copies only the bytes both sizes share. On allocation failure the block is left untouched.
  // Without ZEROINIT the grown tail is uninitialized.
  std::memcpy(fresh, b.storage, bytes < b.size ? bytes : b.size);
  std::free(b.storage);
  b.storage = fresh;
  b.size = bytes;
  b.room = bytes == 0 ? 1 : bytes;
  return true;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.mutex);
  // Checked first, so a pending failure is used up even for a request that would be too large.
  if (TakeFailure(heap.allocFailures) || bytes > kMaxBlockBytes) return 0;
  Block b;
  b.storage = NewStorage(bytes, (flags & GMEM_ZEROINIT) != 0);
  if (b.storage == nullptr) return 0;
  b.size = bytes;
  b.room = bytes == 0 ? 1 : bytes;
  b.fixed = (flags & GMEM_MOVEABLE) == 0;
  const HGLOBAL h = NextHandle(heap);
  heap.blocks.emplace(h, b);
  return h;
}

void* GlobalLock(HGLOBAL h) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.mutex);
  Block* b = Find(heap, h);
  if (b == nullptr) return nullptr;
  ++b->locks;
  return b->storage;
}

BOOL GlobalUnlock(HGLOBAL h) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.mutex);
  Block* b = Find(heap, h);
  // FALSE for an unknown handle or a block that is not locked.
  if (b == nullptr || b->locks == 0) return FALSE;
  --b->locks;
  // Mirrors Win32: TRUE while locks remain, FALSE once the count drops to zero.
  return b->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalReAlloc(HGLOBAL h, SIZE_T bytes, UINT flags) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.mutex);
  Block* b = Find(heap, h);
  // Short-circuit order means an unknown handle does not use up a pending failure.
  if (b == nullptr || TakeFailure(heap.reallocFailures) || bytes > kMaxBlockBytes) return 0;
  const bool zero = (flags & GMEM_ZEROINIT) != 0;
  // Movement needs no outstanding locks, plus either a movable block or a GMEM_MOVEABLE request.
  const bool mayMove = b->locks == 0 && (!b->fixed || (flags & GMEM_MOVEABLE) != 0);
  const bool done = mayMove ? MoveTo(*b, bytes, zero) : ResizeInPlace(*b, bytes, zero);
  // The handle never changes on success; on failure 0 is returned and the block keeps its old size
  // and contents.
  return done ? h : 0;
}

HGLOBAL GlobalFree(HGLOBAL h) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.mutex);
  auto it = heap.blocks.find(h);
  // Returns the handle itself for an unknown handle, and 0 once freed. Blocks are freed even while
  // locked.
  if (it == heap.blocks.end()) return h;
  std::free(it->second.storage);
  heap.blocks.erase(it);
  return 0;
}

SIZE_T GlobalSize(HGLOBAL h) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.mutex);
  const Block* b = Find(heap, h);
  return b == nullptr ? 0 : b->size;
}

UINT GlobalFlags(HGLOBAL h) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.mutex);
  const Block* b = Find(heap, h);
  if (b == nullptr) return GMEM_INVALID_HANDLE;
  // Only the lock count is reported, capped at GMEM_LOCKCOUNT. An unknown handle gives
  // GMEM_INVALID_HANDLE.
  return b->locks < GMEM_LOCKCOUNT ? b->locks : GMEM_LOCKCOUNT;
}

namespace platform {

uint32_t GlobalLockCount(HGLOBAL h) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.mutex);
  const Block* b = Find(heap, h);
  // Unlike GlobalFlags, the count here is not capped.
  return b == nullptr ? 0 : b->locks;
}

size_t LiveGlobalBlocks() {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.mutex);
  return heap.blocks.size();
}

void FailNextGlobalAllocs(int n) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.mutex);
  // Replaces any pending count rather than adding to it; negative values become 0.
  heap.allocFailures = n > 0 ? n : 0;
}

void FailNextGlobalReAllocs(int n) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.mutex);
  heap.reallocFailures = n > 0 ? n : 0;
}

int PendingGlobalAllocFailures() {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.mutex);
  return heap.allocFailures;
}

int PendingGlobalReAllocFailures() {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> guard(heap.mutex);
  return heap.reallocFailures;
}

}  // namespace platform
