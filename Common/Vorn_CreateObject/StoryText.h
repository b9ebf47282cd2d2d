// Story text on the host: inserting units, special characters and the reader's markers into a
// box's story, selections, tagged runs, and the markers pass that turns the story's markers into
// what they stand for.
#pragma once

#include <cstdint>

#include "Common/ReadInDesign/ConversionContext.h"

namespace vorn {

// The story of a box and its length in units; false for no box or one the host refuses.
bool BoxStory(int32_t box, int32_t* story, int32_t* length);

// Inserts units at a position of a box's story; answers the host's status.
int32_t InsertStoryText(int32_t box, int32_t position, int32_t count, const char16_t* units);
// Bytes widened one by one to units.
int32_t InsertNarrowText(int32_t story, int32_t position, int32_t count, const char* bytes, int32_t flag);
// One unit.
int32_t InsertCharacterValue(int32_t box, int32_t position, int32_t value);
int32_t InsertUnit(int32_t story, int32_t position, int32_t value);
// One character that carries the value (a host special character or a marker tag); the
// insertion point after it carries no tag.
void InsertSpecialCharacter(ConversionContext* ctx, int32_t box, int32_t position, int32_t value);

// Lowers the position to the story's length.
void ClampToStoryLength(int32_t box, int32_t* position);
// Removes the marker at p (one unit); with an end, moves the end by the change.
void RemoveMarker(int32_t box, int32_t story, int32_t p, int32_t* end);
// Selects [start, end) of the box's story; 0 when there is no box, else the host's status.
int32_t SelectTextRange(int32_t box, int32_t start, int32_t end);
// The first run of units with one tag at or after the position: 1 and its tag and length, 0
// when there is none.
uint8_t NextTaggedRun(int32_t story, int32_t* position, int32_t direction, int32_t reserved, int32_t* tag,
                      int32_t* length);

// Turns the markers of the current text box's story from start (up to *end, which follows the
// changes, when given) into what they stand for: removed, replaced by spaces, tabs, hyphens,
// page numbers, variable texts and footnote numbers; anchored boxes placed at theirs when mode
// is the id of a table cell's box (mode 0, a whole story, passes over them).
int32_t ProcessStoryMarkers(ConversionContext* ctx, int32_t start, int32_t* end, int32_t mode);

}  // namespace vorn
