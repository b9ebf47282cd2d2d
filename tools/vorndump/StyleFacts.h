// The styles and default text attributes the reader decodes, as vorndump shows them: per style
// its kind, name, group path, based-on and next styles, keys, and every attribute its own list
// sets, decoded by the reader's table; the attributes of the workspace's list likewise.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/TextAttrs.h"

namespace vorndump {

// One group of a text attribute list: the attribute id, its name in the decoder's table (empty
// for ids the decoder ignores) and the decoded value.
struct AttrFact {
  int32_t id = 0;
  std::string name;
  nlohmann::json value;
};

struct StyleFact {
  int32_t uid = 0;
  bool group = false;     // a style group, not a style
  std::string name;       // the style's name, or the group's name
  std::string groupPath;  // the groups it sits in, outermost first, ":" between
  int32_t basedOn = 0;    // uids, 0 for none
  int32_t next = 0;
  int16_t key = 0;
  int16_t modifiers = 0;
  std::vector<AttrFact> attributes;
};

struct StyleFacts {
  std::vector<AttrFact> defaultAttributes;
  std::vector<StyleFact> paragraphStyles;
  std::vector<StyleFact> characterStyles;
  int32_t styleProblems = 0;
};

StyleFacts TakeStyleFacts(vorn::ConversionContext& ctx);
// The groups of a text attribute list at the cursor, each decoded by the reader's table.
std::vector<AttrFact> AttributeFacts(vorn::ConversionContext& ctx, const vorn::ByteCursor& list,
                                     vorn::TextAttrListForm form);
nlohmann::json AttributesJson(const std::vector<AttrFact>& attrs);

nlohmann::json StyleFactsJson(const StyleFacts& facts);
void PrintStyleFacts(const StyleFacts& facts);

}  // namespace vorndump
