/*
 * Holds the reported host language code and maps groups of codes to the string-resource offsets
 * 100, 300 or 0.
 */
#include "Win/HostLanguage.h"

namespace vorn {

int32_t HostLanguageCode = 0;

int32_t LanguageOffsetForCode(int32_t code) {
  switch (code) {
    case 1:
    case 11:
    case 18:
      return 100;
    case 3:
    case 19:
    case 70:
      return 300;
    default:
      return 0;
  }
}

}  // namespace vorn
