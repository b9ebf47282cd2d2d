// Formatting story text on the host: one paragraph run or character run at a time, from its
// decoded TextAttrBlock, sending only what differs from the text's current formatting; style
// sheets by host index; the leading of character runs moved onto whole paragraphs.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/Vorn_CreateObject/HostTextRecords.h"

namespace vorn {

// One character run [start, end) of the current text box: its pending special character, then
// its character style sheet and attributes (a character style's block holds only what the style
// sets: it is laid over the text's formatting). style: the run's character style uid.
int32_t ApplyCharacterRun(ConversionContext* ctx, int32_t start, int32_t end, TextAttrBlock* block,
                          int32_t style);
// One paragraph run: its paragraph attributes, paragraph style sheet and the character
// attributes of its style. The range comes back clamped to the story.
void ApplyParagraphStyleToRange(ConversionContext* ctx, int32_t* start, int32_t* end, TextAttrBlock* block,
                                int32_t style);
// The largest leading of the character runs (the kept-run list) of each paragraph, as the
// paragraph's leading.
void ApplyLineValuesToParagraphs(ConversionContext* ctx);
// Where each paragraph of a story ends (the host's paragraph runs one after another from the
// story's start); empty when the host gives none.
std::vector<int32_t> StoryParagraphEnds(int32_t story);

// Sends each member of `next` that differs from `current` to the selection of the box's story;
// textScale: the opacity to send (65536: the record's own). Nothing under "Plain Text".
int32_t ApplyCharacterAttributesToRange(int32_t box, const HostCharRecord& current, HostCharRecord next,
                                        int32_t textScale);
// Sends each paragraph member that differs, and the block's tabs, to the selection's
// paragraphs; only under "Use Styles".
void ApplyChangedParagraphAttributes(ConversionContext* ctx, int32_t box, const HostParaRecord& current,
                                     const HostParaRecord& next, TextAttrBlock* block);

}  // namespace vorn
