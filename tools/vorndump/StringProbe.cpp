#include "StringProbe.h"

namespace vorndump {

std::optional<std::string> ProbeCountedString(vorn::DocFile&, const vorn::AttrRecord*) { return std::nullopt; }

}  // namespace vorndump
