// The stories the reader finds through the text frames of the spreads, as vorndump shows them:
// per story its frames, its text as the file holds it (special characters as <hex>), its
// paragraph and character runs with their styles and attributes, its inline objects and its run
// ranges. Positions are the file's.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ItemFacts.h"
#include "StyleFacts.h"

namespace vorndump {

struct RunFact {
  int32_t start = 0;
  int32_t length = 0;
  int32_t style = 0;      // uid
  std::string styleName;  // "" when no style of that uid was read
  std::vector<AttrFact> attributes;
};

struct StoryFact {
  int32_t uid = 0;
  std::vector<int32_t> frames;  // items that show it, in the order the walk met them
  std::string text;             // UTF-8; characters below 32 and the markers as <hex>
  std::u16string units;         // the text's units as the file holds them (positions are theirs)
  int32_t paragraphCount = 0;   // one-byte returns
  bool damaged = false;         // a piece of its text is damaged
  std::vector<RunFact> paragraphs;
  std::vector<RunFact> characterRuns;
  nlohmann::json inlines = nlohmann::json::array();    // [{position, kind, uid}]
  nlohmann::json runRanges = nlohmann::json::array();  // [{start, length, owner, index}]
};

std::vector<StoryFact> TakeStoryFacts(vorn::ConversionContext& ctx, const std::vector<SpreadFact>& spreads,
                                      const StyleFacts& styles);

nlohmann::json StoryFactsJson(const std::vector<StoryFact>& stories);
void PrintStoryFacts(const std::vector<StoryFact>& stories);

}  // namespace vorndump
