// The host's interface language: the language callback stores the code the host gives, and the
// reader and the builder read it (metric defaults, the page size of a document without pages,
// the document language when the document names none, how counted strings become 8-bit text).
#pragma once

#include <cstdint>

namespace vorn {

// The host's language code: 0 English (US), 1 French, 3 German, 14 Japanese, ...; 0 until the
// host tells another.
extern int32_t HostLanguageCode;

}  // namespace vorn
