// Text conversions inside the stand-in host.
#pragma once

#include <string>
#include <string_view>

namespace hostsim {

// UTF-8 <-> UTF-16; malformed input becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

}  // namespace hostsim
