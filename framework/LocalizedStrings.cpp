/*
 * Registers the string table built from resources/Strings.inc once, under the module name for the
 * host version, and loads each string by its number: base plus language offset plus index.
 */
#include "framework/LocalizedStrings.h"

#include "platform/Resources.h"

namespace vorn {

int32_t LanguageStringOffset = 0;

namespace {

#define VORN_STRING(number, text) {number, text},
constexpr platform::StringResource kStrings[] = {
#include "resources/Strings.inc"
};
#undef VORN_STRING

#if VORN_HOST_VERSION == 8
constexpr const char* kModuleName = "Vorn8v6";
#else
constexpr const char* kModuleName = "Vorn9v6";
#endif

}  // namespace

HINSTANCE StringResourceModule() {
  static const HINSTANCE module = platform::RegisterModuleStrings(kModuleName, kStrings);
  return module;
}

int32_t LoadLocalizedString(uint16_t base, uint16_t index, char* buffer) {
  if (buffer == nullptr) return 0;
  buffer[0] = 0;  // a missing string leaves an empty text, never what the buffer held
  // Summed in 64 bits before narrowing: base 21000, offset 100 and index 5 give string 21105.
  const UINT number = UINT(int64_t(base) + LanguageStringOffset + index);
  return LoadStringA(StringResourceModule(), number, buffer, kLocalizedStringBufferSize);
}

}  // namespace vorn
