// The document-level facts the read driver decodes: page size, facing pages, units, language,
// layers, spreads, master spreads, sections, font families and the problems met.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SwatchFacts.h"
#include "ItemFacts.h"

namespace vorn {
struct TextRec;
}
#include "StyleFacts.h"
#include "TableFacts.h"
#include "StoryFacts.h"

namespace vorndump {

struct DocumentFacts {
  double pageWidth = 0, pageHeight = 0;  // points
  int32_t facingPages = 0;
  int32_t horizontalUnits = 0, verticalUnits = 0;  // host unit codes
  int32_t language = 0;                            // host language code
  std::string languageName;
  std::vector<std::string> layers;
  int32_t spreads = 0, masterSpreads = 0, sections = 0;
  std::vector<std::string> fontFamilies;
  bool salvage = false, defaultPageSize = false, damaged = false;
  int32_t missingSpreads = 0, missingSpreadLayers = 0, fontProblems = 0, itemProblems = 0;
  int32_t swatchProblems[2] = {0, 0};
  std::vector<SwatchFact> swatches;  // both lists
  std::vector<SpreadFact> spreadItems;  // master spreads first
  StyleFacts styles;
  std::vector<TableFact> tables;
  std::vector<StoryFact> stories;
};

// A text record's units, ASCII as it is and anything else as '?'.
std::string NarrowText(const vorn::TextRec& rec);
// The name of the layer with that uid, or "" when the document has none such.
std::string LayerName(const vorn::ConversionContext& ctx, int32_t uid);

// Reads the document model of a file held in memory (no builder stage runs) and walks the items
// of its spreads. The read driver's
// log goes to a temporary folder that is removed afterwards.
DocumentFacts ReadDocumentFacts(const std::vector<uint8_t>& bytes);

}  // namespace vorndump
