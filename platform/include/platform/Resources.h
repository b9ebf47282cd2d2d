// String resources of the stand-in system. On Windows a module's string tables are part of the
// module file and LoadStringA finds them through the module handle. Here a module gives its
// table to the system once (RegisterModuleStrings) and receives the handle under which
// LoadStringA finds it.
#pragma once

#include <span>

#include "platform/Windows.h"

namespace platform {

// One string of a module's string table; the text is UTF-16, as in a Windows resource.
struct StringResource {
  UINT id;
  const char16_t* text;
};

// Registers a module's string table (which must outlive the process's use of it) and answers
// the module handle for LoadStringA; every call makes a new handle.
HINSTANCE RegisterModuleStrings(const char* moduleName, std::span<const StringResource> table);

// The name a module registered under ("" for an unknown handle).
const char* ModuleName(HINSTANCE module);

}  // namespace platform

// Loads string id of the module into buffer as text of the system ANSI code page, cut to
// bufferMax - 1 bytes (never inside a double-byte character) and terminated. Answers the number
// of bytes copied, terminator not counted; 0 when the module or the string does not exist, in
// which case the buffer holds an empty text (when bufferMax > 0).
int LoadStringA(HINSTANCE module, UINT id, char* buffer, int bufferMax);
