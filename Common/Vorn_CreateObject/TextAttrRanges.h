// The range check of a block's values before they become host settings (CheckTextAttrRanges,
// declared in TextAttributes.h, and its form that logs what it changed).
//
// A value the host cannot take is set to the nearest one it takes: a font size to 2 or 720 pt, a
// scale to 25 or 400 %, tracking and kerning to 500 units of 1/200 em either way, a length to
// 48 in either way, a tint to 0 or 100 %. A font size of 0 (none given) becomes 12 pt; a colour
// id that no swatch of the document answers becomes no colour. Members left open (kAttrUnset)
// and scales of 0 (none given) are not values. None of this is damage to the file: the values
// are the file's own, only beyond what the host can show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Common/Vorn_CreateObject/TextAttributes.h"

namespace vorn {

// Adjusts the block as CheckTextAttrRanges does and logs, when `owner` is not empty, one entry
// naming the owner (a style sheet's name) with each value, what it became and why. Answers how
// many values were adjusted.
int32_t CheckTextAttrRanges(ConversionContext* ctx, TextAttrBlock* block, std::string_view owner);

// What the host cannot hold of a block's values, one text each (the block is not changed): a
// keep with the next paragraph of two lines or more, which the host keeps only as on or off
// (with `paragraph`: a block whose paragraph attributes are applied), and the weight of a stroke
// the text shows (its stroke colour is a colour), which reaches nothing: the host's text has no
// stroke weight.
std::vector<std::string> ValuesTheHostCannotHold(ConversionContext* ctx, const TextAttrBlock* block,
                                                 bool paragraph);
// Logs them, when there are any, in one entry that names their owner ("Style sheet \"Body\"",
// "Paragraphs 120-340 of story 512"). `said`: texts its owner's style said already, left out.
void LogValuesTheHostCannotHold(const std::vector<std::string>& values, std::string_view owner,
                                const std::vector<std::string>& said = {});

}  // namespace vorn
