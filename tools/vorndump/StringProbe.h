// Whether an attribute's data is one counted string, and its text.
#pragma once

#include <optional>
#include <string>

#include "Common/ReadInDesign/DocFile.h"
#include "Common/ReadInDesign/ObjectStore.h"

namespace vorndump {

// The text of the attribute when its whole data decodes as one counted string of printable
// characters; none otherwise.
std::optional<std::string> ProbeCountedString(vorn::DocFile& doc, const vorn::AttrRecord* record);

}  // namespace vorndump
