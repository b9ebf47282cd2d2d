// The decoded form of a text attribute list: the document's default block, one block per style
// and the working block of a story run. The read driver writes the language member; the text
// attribute decoder fills the block from a list.
#pragma once

#include <cstdint>

namespace vorn {

// The value that marks a member a style leaves open.
constexpr int32_t kAttrUnset = 0x7FFFFFFF;

struct TextAttrBlock {
  int32_t language = 0;  // host language code (text attribute 6941)
};

}  // namespace vorn
