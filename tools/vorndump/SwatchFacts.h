// The swatches the reader decodes, as the dump shows them: both lists, each record's name,
// model, components, tint, spot flag, library, class and the rest of what the builder reads.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vorn {
struct ConversionContext;
}

namespace vorndump {

struct SwatchFact {
  int32_t list = 1;  // 1: the swatches, 2: the inks
  int32_t uid = 0;
  int32_t classId = 0;
  bool unknownClass = false;
  std::string name;                 // UTF-8
  std::string model;                // the model or library tag, "" when none
  std::string kind;                 // "RGB", "CMYK", "Lab", "mixed ink", "none"
  std::vector<int32_t> components;  // 16-bit: R G B, C M Y K, or L a b
  double tint = 0;                  // 16.16, 65536 = 100 %
  bool spot = false;
  bool none = false;
  int32_t type = 0;
  int32_t libraryCode = 0;
  std::string library;       // "NAM=..." of a colour-library colour
  std::string libraryModel;  // "QLAB" after a look-up in a Lab library
  int32_t baseColor = 0;
  bool gradient = false;
  int32_t stops = 0;
  int32_t ends[2] = {0, 0};
  int32_t shape = 0;
  std::vector<std::pair<int32_t, double>> inks;  // ink uid, fraction
};

std::vector<SwatchFact> ReadSwatchFacts(const vorn::ConversionContext& ctx);
void PrintSwatches(std::ostream& out, const std::vector<SwatchFact>& swatches);
nlohmann::json SwatchesJson(const std::vector<SwatchFact>& swatches);

}  // namespace vorndump
