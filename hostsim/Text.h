// Text conversions inside the stand-in host.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hostsim {

// UTF-8 <-> UTF-16; malformed input becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

// A four-character code as its four characters, first the most significant byte; characters
// outside printable ASCII show as '.'.
std::string FourCCText(uint32_t code);

}  // namespace hostsim
