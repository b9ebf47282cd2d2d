#include "Win/HostLanguage.h"

namespace vorn {

int32_t HostLanguageCode = 0;

}  // namespace vorn
