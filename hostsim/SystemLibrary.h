// A library of the system that the stand-in host loads the first time it needs it, as a host
// loads its font engine or an import filter, rather than with the program; its functions are
// bound by name.
#pragma once

#include <dlfcn.h>

namespace hostsim {

// The library of that file name, kept for the life of the process; null when it cannot be loaded.
inline void* LoadSystemLibrary(const char* fileName) { return dlopen(fileName, RTLD_NOW | RTLD_LOCAL); }

// Binds the library's function of that name to the pointer; false when the library or the function
// is missing.
template <typename Function>
bool BindFunction(void* library, const char* name, Function*& function) {
  function = library != nullptr ? reinterpret_cast<Function*>(dlsym(library, name)) : nullptr;
  return function != nullptr;
}

}  // namespace hostsim
