// Memory blocks of the foundation library.
//
// MemHandle: a movable block of global memory that holds a growable array of equal-sized
// elements behind a header of six 32-bit fields (MemHandleInfo). The elements are reached by
// locking the block; locks taken through these functions are counted in the header, and each
// one holds one system lock. While no lock is held the block may move when it grows, so a
// pointer into the elements is valid only while at least one lock is held.
//
// SizedBlock: a C-heap block handed out as a pointer to its data, with its 32-bit byte length
// stored just in front of the data.
//
// A null handle or pointer stands for no block; every function accepts it and does nothing.
// Statuses: kMemOk (0) on success, kMemInvalid (-1) for no block, a damaged header or
// arguments out of range, kMemNoMemory (-2) when the block could not grow; after a failure
// the block, its header and its locks are as they were.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Windows.h"

namespace vorn {

using MemHandle = HGLOBAL;

constexpr int32_t kMemOk = 0;
constexpr int32_t kMemInvalid = -1;
constexpr int32_t kMemNoMemory = -2;

// The header at the start of every MemHandle block; the elements follow it directly.
struct MemHandleInfo {
  int32_t count;        // elements in use
  int32_t capacity;     // elements the block has room for
  int32_t growStep;     // spare elements added whenever the block has to grow
  int32_t ownHandle;    // the block's own handle, written at creation
  int32_t elementSize;  // bytes per element
  int32_t lockCount;    // counted locks held
};
static_assert(sizeof(MemHandleInfo) == 24, "the header is six 32-bit fields");

// Creating, freeing and inspecting.

// A block for count + growStep elements (zeroed when zero is nonzero) with count in use;
// 0 when the memory cannot be had or the sizes are negative or too large.
MemHandle NewMemHandle(int32_t elementSize, int32_t count, int32_t growStep, int16_t zero);
// Frees the block whatever locks it holds, but only when its header names h as its own
// handle: anything else is left alone and answers kMemInvalid. No block answers kMemOk.
int32_t FreeMemHandle(MemHandle h);
// Frees the block the variable holds (if any) and sets the variable to 0.
void FreeMemHandleAndNull(MemHandle* variable);
// Releases one counted lock, then frees the block.
int32_t UnlockAndFreeMemHandle(MemHandle h);
int32_t MemHandleCount(MemHandle h);
int32_t MemHandleElementSize(MemHandle h);
// Copies the header out (all zero for no block).
int32_t GetMemHandleInfo(MemHandle h, MemHandleInfo* info);

// Locking.

// Takes a counted lock and answers element 0.
void* LockMemHandle(MemHandle h);
// Answers element 0, taking a counted lock only when none is held.
void* LockMemHandleOnce(MemHandle h);
// Releases one counted lock; nothing when none is held.
void UnlockMemHandle(MemHandle h);
// Element index (0 ..capacity; nullptr outside). With keepLocked a counted lock is taken;
// without it the pointer is usable only under a lock the caller already holds.
void* MemHandleElementAt(MemHandle h, int32_t index, int16_t keepLocked);

// Changing the number of elements.

// Sets count. Beyond capacity the block first grows to count + growStep elements; when it
// cannot (no memory, or locks pin it where it is) nothing changes and kMemNoMemory answers.
int32_t SetMemHandleCount(MemHandle h, int32_t count);
// Sets the spare elements the block gets whenever it has to grow (0 or more); the room it has
// stays. A list that sets it to its count before it appends grows geometrically, so that n
// appends copy it O(log n) times. kMemInvalid for no block or a negative step.
int32_t SetMemHandleGrowStep(MemHandle h, int32_t growStep);
// Adds n elements at the end (zeroed when zero is nonzero) and answers the first new one.
// One held counted lock is released while the block grows, so it may move; afterwards the
// block holds max(previous locks, 1) counted locks and the pointer is valid under them.
// nullptr when the block cannot grow (locks unchanged).
void* AppendMemHandleElements(MemHandle h, int32_t n, int16_t zero);
// Opens n elements at index (0 ..count), moving the later ones up; the opened elements keep
// whatever bytes they held. Answers element index, with the locks as for append.
void* InsertMemHandleElements(MemHandle h, int32_t index, int32_t n);
// Removes elements index .. index + n - 1, moving the later ones down; the block keeps its
// size.
int32_t DeleteMemHandleElements(MemHandle h, int32_t index, int32_t n);

// The elements of a MemHandle of T, copied out (none when it is empty or cannot be locked).
template <typename T>
std::vector<T> ElementsOf(MemHandle h) {
  const int32_t n = MemHandleCount(h);
  const auto* values = n > 0 ? static_cast<const T*>(LockMemHandle(h)) : nullptr;
  std::vector<T> out;
  if (values != nullptr) {
    out.assign(values, values + n);
    UnlockMemHandle(h);
  }
  return out;
}

// SizedBlock.

// A block of length bytes (zeroed when zero is nonzero); nullptr when the heap refuses or
// length is negative.
void* NewSizedBlock(int32_t length, int16_t zero);
int32_t SizedBlockSize(const void* data);
// Lengthens the variable's block by n bytes (it may move) and answers the new data, also
// stored in the variable. nullptr when the variable is absent or empty, n is negative, the
// length would pass 0x7FFFFFFF or the heap refuses: the old block and the variable are then
// left as they were.
void* GrowSizedBlock(void** variable, int32_t n, int16_t zero);
void FreeSizedBlock(void* data);
// Frees the variable's block and sets the variable to nullptr; an empty variable is left alone.
void FreeSizedBlockAndNull(void** variable);

// The same for variables of a typed pointer.
template <typename T>
T* GrowSizedBlock(T** variable, int32_t n, int16_t zero) {
  if (variable == nullptr) return nullptr;
  void* data = *variable;
  void* grown = GrowSizedBlock(&data, n, zero);
  *variable = static_cast<T*>(data);
  return static_cast<T*>(grown);
}
template <typename T>
void FreeSizedBlockAndNull(T** variable) {
  if (variable == nullptr) return;
  void* data = *variable;
  FreeSizedBlockAndNull(&data);
  *variable = static_cast<T*>(data);
}

// For tests: makes the next n heap requests of NewSizedBlock and GrowSizedBlock fail.
void FailNextSizedBlockRequests(int n);

// Byte operations.

// Note the order: source first. length > 0 moves length bytes (overlap is fine); length < 0
// copies the -length bytes that end just below source into the -length bytes that end just
// below destination, one byte at a time from the top down; 0 does nothing.
void MoveBytes(const void* source, void* destination, int32_t length);
void FillBytes(void* destination, uint32_t length, uint8_t value);

}  // namespace vorn
