#include "Win/PlatformHooks.h"

namespace vorn {

intptr_t PlatformPassThrough(intptr_t value) { return value; }

intptr_t PlatformNoObject(intptr_t) { return 0; }

}  // namespace vorn
