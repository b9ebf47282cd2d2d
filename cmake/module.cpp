// The module library is the plug-in's static core linked whole. What the system's loader does
// for a Windows library, calling its load hook when the library is loaded and unloaded, is done
// here with the loader's constructor and destructor functions.
#include "Win/VornPC.h"
#include "framework/LocalizedStrings.h"

namespace {

__attribute__((constructor)) void ModuleLoaded() { vorn::PluginDllMain(vorn::StringResourceModule(), 1, nullptr); }

__attribute__((destructor)) void ModuleUnloaded() { vorn::PluginDllMain(vorn::StringResourceModule(), 0, nullptr); }

}  // namespace
