// Host functions of boxes' data tags and of host memory handles. Included by hostapi/Functions.h.
#pragma once

namespace hostapi::fn {

// ---- Host memory handles (XMFg) ----
// (handle) disposes of a handle
HOSTAPI_FUNCTION(XTDisposeHandle, XMF, 1, int32_t(HostHandle))
// (handle, out byte size) the size of a handle's block
HOSTAPI_FUNCTION(XTGetHandleSize, XMF, 3, int32_t(HostHandle, int32_t*))
// (handle, out pointer to its bytes) locks a handle
HOSTAPI_FUNCTION(XTLockHandle, XMF, 7, int32_t(HostHandle, void**))
// (handle) unlocks a handle
HOSTAPI_FUNCTION(XTUnlockHandle, XMF, 11, int32_t(HostHandle))
// (byte size, out handle) a new handle of that size, zeroed
HOSTAPI_FUNCTION(XTNewHandle, XMF, 15, int32_t(int32_t, HostHandle*))

// ---- Box data tags (XBYi) ----
// (box id, out box reference) the reference through which a box's data tags are reached
HOSTAPI_FUNCTION(XTGetBoxDataRef, XBY, 42, int32_t(int32_t, int32_t*))
// (box reference, tag, out handle) a new handle holding a copy of the tag's block, 0 when the
// box has no such tag; the caller disposes of it
HOSTAPI_FUNCTION(XTGetBoxData, XBY, 34, int32_t(int32_t, uint32_t, HostHandle*))
// (box reference, tag, handle or 0) attaches a copy of the handle's block under the tag, or
// removes the tag for 0
HOSTAPI_FUNCTION(XTSetBoxData, XBY, 33, int32_t(int32_t, uint32_t, HostHandle))
// (box id, host string) gives the box an item name (the host keeps a copy of the text)
HOSTAPI_FUNCTION(XTSetBoxName, XBY, 52, int32_t(int32_t, HostString))

}  // namespace hostapi::fn
