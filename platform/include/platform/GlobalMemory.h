// Movable global memory of the stand-in system.
//
// A block is known by a 32-bit handle id (never a pointer). Its data is reached with
// GlobalLock, which counts system locks; while a block holds no lock, GlobalReAlloc moves it
// to new storage every time it is resized, so a pointer kept across an unlocked resize is
// stale (and the sanitizer build catches its use). A block that holds locks never moves: it
// can shrink, or grow back within the storage it already has, and any other growth fails
// with the block left as it was.
//
// Handle ids are never reused while the process runs, so a freed handle stays invalid.
#pragma once

#include "platform/Windows.h"

// Allocation flags, with the system's values.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Bits of GlobalFlags' answer.
constexpr UINT GMEM_LOCKCOUNT = 0x00FF;
constexpr UINT GMEM_INVALID_HANDLE = 0x8000;

// Allocates a block of bytes (zeroed with GMEM_ZEROINIT) and answers its handle, or 0 when
// the memory cannot be had. Blocks are limited to 0x7FFFFFFF bytes, as in a 32-bit process.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);

// Takes one system lock and answers the block's data; nullptr for an unknown handle.
void* GlobalLock(HGLOBAL h);

// Releases one system lock. Answers nonzero while the block stays locked, 0 when it is now
// unlocked, was not locked or is unknown.
BOOL GlobalUnlock(HGLOBAL h);

// Resizes a block and answers its handle (the same id), or 0 when it cannot: the block is
// then left exactly as it was. An unlocked block that is not GMEM_FIXED, or any unlocked
// block when flags hold GMEM_MOVEABLE, moves to new storage; a locked block never moves.
// With GMEM_ZEROINIT the bytes added by growth are zeroed.
HGLOBAL GlobalReAlloc(HGLOBAL h, SIZE_T bytes, UINT flags);

// Frees a block, whatever locks it still holds. Answers 0 on success, the handle otherwise.
HGLOBAL GlobalFree(HGLOBAL h);

// The block's size in bytes; 0 for an unknown handle.
SIZE_T GlobalSize(HGLOBAL h);

// The block's lock count (capped to GMEM_LOCKCOUNT); GMEM_INVALID_HANDLE for an unknown handle.
UINT GlobalFlags(HGLOBAL h);

namespace platform {

// The number of system locks the block holds (not capped); 0 for an unknown handle.
uint32_t GlobalLockCount(HGLOBAL h);

// The number of blocks allocated and not yet freed, for tests that prove nothing leaks.
size_t LiveGlobalBlocks();

// Makes the next n calls of GlobalAlloc fail (answer 0) without allocating; 0 ends it.
void FailNextGlobalAllocs(int n);

// Makes the next n calls of GlobalReAlloc on valid handles fail (answer 0), leaving the
// block as it was; 0 ends it.
void FailNextGlobalReAllocs(int n);

// Allocations and reallocations that are still set to fail.
int PendingGlobalAllocFailures();
int PendingGlobalReAllocFailures();

}  // namespace platform
