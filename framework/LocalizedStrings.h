// The plug-in's localized string resources. A string's number is a base (20000 or 21000), the
// language offset and an index; the offset follows the host's interface language.
#pragma once

#include <cstdint>

#include "platform/Windows.h"

namespace vorn {

// The offset added to every localized string number: 0 English (the start value), 100 French,
// 300 German. Set by the host's language callback.
extern int32_t LanguageStringOffset;

// Bytes a buffer for LoadLocalizedString needs: at most 510 characters and the terminator.
constexpr int32_t kLocalizedStringBufferSize = 511;

// Loads string base + LanguageStringOffset + index into buffer (kLocalizedStringBufferSize
// bytes, text of the system ANSI code page, terminated). Answers the number of characters; a
// string that does not exist gives an empty text and 0.
int32_t LoadLocalizedString(uint16_t base, uint16_t index, char* buffer);

// The module handle under which this module's string tables are registered with the system
// (registered at first use). The module's load hook keeps it as the module instance.
HINSTANCE StringResourceModule();

}  // namespace vorn
