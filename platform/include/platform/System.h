// Environment, folders and debug output of the stand-in system.
#pragma once

#include <functional>
#include <string>

#include "platform/Windows.h"

// Copies the value of an environment variable into buffer (NUL-terminated) and answers its
// length; 0 when the variable is not set. When the buffer is too small nothing is copied and
// the answer is the size needed, terminator included.
DWORD GetEnvironmentVariableA(const char* name, char* buffer, DWORD size);

// The temporary folder as a Windows-style path ending in '\'; answers its length, or the size
// needed when the buffer is too small (nothing copied).
DWORD GetTempPathA(DWORD size, char* buffer);

// Sends a text to the debugger output.
void OutputDebugStringA(const char* text);

namespace platform {

// Everything sent to OutputDebugStringA goes to this sink (none by default; the debug output
// is dropped like on a machine without a debugger). Tests capture it here.
void SetDebugOutputSink(std::function<void(const std::string&)> sink);

// Where ALLUSERSPROFILE points when the environment does not set it.
std::string DefaultAllUsersProfile();

}  // namespace platform
