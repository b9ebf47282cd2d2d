// Basic types of the host's XTension programming interface, shared by the plug-in and the
// stand-in host. Nothing in hostapi/ does work: it only describes the interface.
#pragma once

#include <cstdint>

namespace hostapi {

// A host entry point as it sits in a function table. Callers cast it to the entry's own
// signature (see Functions.h); a table slot may be null when the host has no such function.
using HostProc = void (*)();

// Group variables point at the first slot of a table the host built for the plug-in.
using GroupTable = const HostProc*;

// Host objects the plug-in keeps in 32-bit fields are 32-bit ids handed out by the host.
using HostString = uint32_t;   // host string (QSB/QSC)
using HostFileRef = uint32_t;  // open host file (XMFg)
using HostHandle = uint32_t;   // host memory handle (XMFg entry 15)

// Host lengths: 16.16 fixed point, 65536 = 1 pt.
using Fixed = int32_t;
constexpr Fixed kFixedOne = 65536;

// Four-character codes: 32-bit values whose first character is the most significant byte.
constexpr uint32_t FourCC(char a, char b, char c, char d) {
  return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
         uint32_t(uint8_t(d));
}

// Statuses: host calls answer 0 for success.
constexpr int32_t kNoErr = 0;
// The stand-in host's answers for entries it cannot serve.
constexpr int32_t kErrUnknownFunction = -4096;  // no such function in the host
constexpr int32_t kErrGroupNotBound = -4097;    // the plug-in's group variable holds no table
constexpr int32_t kErrBadId = -4098;            // an id the host never handed out
constexpr int32_t kErrBadParam = -4099;         // an argument out of range or missing
constexpr int32_t kErrGroupUnknown = -4100;     // RequestFuncGroup for a code the host lacks
constexpr int32_t kErrNameInUse = -4101;        // a name that another object of its kind already has
// End of file and file-position errors (the host's file calls use the system's codes).
constexpr int32_t kErrEndOfFile = -39;
constexpr int32_t kErrFileNotFound = -43;
constexpr int32_t kErrIo = -36;
constexpr int32_t kErrTooManyFiles = -42;  // every file reference is in use

}  // namespace hostapi
