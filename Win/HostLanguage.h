// The host's interface language, as the host's language callback reports it.
#pragma once

#include <cstdint>

namespace vorn {

// The host's language code (0 until the host reports one); read by the reader (metric
// defaults, document language) and the builder.
extern int32_t HostLanguageCode;

// The string-resource offset of a host language code: 100 (French) for 1, 11 and 18; 300
// (German) for 3, 19 and 70; 0 (English) for every other code.
int32_t LanguageOffsetForCode(int32_t languageCode);

}  // namespace vorn
