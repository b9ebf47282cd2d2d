// The stand-in for the Windows system services the plug-in uses. The plug-in includes this
// header where the original code includes the system's; the declarations keep the system's
// names, with fixed-width types so that the code stays 64-bit clean.
//
// Handles are 32-bit ids handed out by the platform layer, never pointers.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using LONG = int32_t;
using SIZE_T = size_t;
using HGLOBAL = uint32_t;    // movable global memory block
using HINSTANCE = uint32_t;  // a loaded module
using HWND = uint32_t;       // a window

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
