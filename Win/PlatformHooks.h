// The Windows forms of two platform hooks that the options-dialog callback calls one after the
// other; on Windows the pair always yields 0.
#pragma once

#include <cstdint>

namespace vorn {

// Answers its argument.
intptr_t PlatformPassThrough(intptr_t value);
// Answers none (0) for any argument.
intptr_t PlatformNoObject(intptr_t value);

}  // namespace vorn
