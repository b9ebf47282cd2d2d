/*
 * Keeps a process-wide table of string resources for each registered module and serves them as
 * narrow text. RegisterModuleStrings appends a module and answers its 1-based position as the
 * handle. FindString and ModuleName map a handle back under the registry's mutex. LoadStringA
 * finds the UTF-16 text and converts it with the ANSI code page; when the text does not fit,
 * ConvertFitting cuts it down to whole characters.
 */
#include "platform/Resources.h"

#include <deque>
#include <mutex>
#include <string>

#include "platform/CodePages.h"

namespace platform {
namespace {

struct Module {
  std::string name;
  std::span<const StringResource> strings;
};

struct Registry {
  std::mutex mutex;
  std::deque<Module> modules;  // handle k + 1 is modules[k]; elements never move
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

const char16_t* FindString(HINSTANCE module, UINT id) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // Handle 0, and handles past the last registered module, find nothing.
  if (module == 0 || module > r.modules.size()) return nullptr;
  for (const StringResource& s : r.modules[module - 1].strings)
    if (s.id == id) return s.text;
  return nullptr;
}

int UnitCount(const char16_t* text) {
  int n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// The bytes of the longest prefix of the text (whole characters only) that fits max bytes.
int ConvertFitting(const char16_t* text, int units, char* buffer, int max) {
  int fit = 0;
  int bytes = 0;
  // Tries each prefix length k in turn. For example, with max 5 and three 2-byte characters, k=2
  // needs 4 and fits, then k=3 needs 6 and stops the loop, so 4 bytes are written.
  for (int k = 1; k <= units; ++k) {
    // Ending a prefix on a high surrogate would split a pair, so such lengths are skipped unless
    // they reach the last unit.
    if (k < units && text[k - 1] >= 0xD800 && text[k - 1] <= 0xDBFF) continue;  // keep pairs whole
    const int need = WideCharToMultiByte(CP_ACP, 0, text, k, nullptr, 0, nullptr, nullptr);
    if (need > max) break;
    fit = k;
    bytes = need;
  }
  if (fit == 0) return 0;
  return WideCharToMultiByte(CP_ACP, 0, text, fit, buffer, bytes, nullptr, nullptr);
}

}  // namespace

HINSTANCE RegisterModuleStrings(const char* moduleName, std::span<const StringResource> table) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // Only the span is stored, so the table's storage must outlive every lookup; a null name is kept
  // as an empty string.
  r.modules.push_back(Module{moduleName != nullptr ? moduleName : "", table});
  // Handles start at 1, so 0 never names a module.
  return HINSTANCE(r.modules.size());
}

const char* ModuleName(HINSTANCE module) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (module == 0 || module > r.modules.size()) return "";
  return r.modules[module - 1].name.c_str();
}

}  // namespace platform

int LoadStringA(HINSTANCE module, UINT id, char* buffer, int bufferMax) {
  if (buffer == nullptr || bufferMax <= 0) return 0;
  buffer[0] = 0;
  const char16_t* text = platform::FindString(module, id);
  if (text == nullptr) return 0;
  const int units = platform::UnitCount(text);
  if (units == 0) return 0;
  const int need = WideCharToMultiByte(CP_ACP, 0, text, units, nullptr, 0, nullptr, nullptr);
  int copied = 0;
  // bufferMax - 1 keeps a byte free for the terminator; a need of 0 leaves copied at 0 and the
  // buffer empty.
  if (need > 0 && need <= bufferMax - 1)
    copied = WideCharToMultiByte(CP_ACP, 0, text, units, buffer, need, nullptr, nullptr);
  else if (need > 0)
    copied = platform::ConvertFitting(text, units, buffer, bufferMax - 1);
  buffer[copied] = 0;
  return copied;
}
