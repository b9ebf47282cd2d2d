// Paragraphs aligned toward or away from the spine (attribute 7038 holding 8 or 9): set right or
// left by the side of the page of the box their line stands in.
//
// Away from the spine is right-aligned on a right-hand page and left-aligned on a left-hand page,
// toward the spine the other way round; pages of a single-sided layout are right-hand pages (the
// spine at their left), and a page is a left-hand one when it stands left of the spine (the
// host's spreads have the spine at x = 0). A style sheet takes the right-hand page's reading; a
// paragraph on a left-hand page carries the other as its own.
//
// While a story is formatted, its text is all in the first box of its chain (the boxes after it
// are linked once their spread is built), so each paragraph is first aligned by that box's page,
// and the paragraphs of the story's own text are noted by their place among the story's
// paragraphs (which the later edits of the text keep: they move no return in front of them).
// Once the document's boxes are linked and grown, AlignParagraphsByTheirPages sets each noted
// paragraph again by the page of the box its first line stands in; a paragraph set in no box
// keeps the first box's reading. Master stories stand on one page (their chains never leave it)
// and are not noted.
#pragma once

#include <cstdint>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/Vorn_CreateObject/HostTextRecords.h"

namespace vorn {

constexpr int32_t kAlignTowardSpine = 8;
constexpr int32_t kAlignAwayFromSpine = 9;

enum class PageSide : uint8_t { kUnknown, kLeft, kRight };

// 7038's values 8 and 9.
bool IsSpineAlignment(int32_t alignment);
// The host alignment of a spine alignment on a page of that side (an unknown side reads as a
// right-hand page).
uint8_t SpineHostAlignment(int32_t alignment, PageSide side);
// The side of the page a box stands on; unknown for a box on the pasteboard, in text or not there.
PageSide BoxPageSide(int32_t box);

// A paragraph run of the block's alignment about to be applied to the box's text: on a
// left-hand page the record takes the left-hand reading. Answers the side it went by.
PageSide AlignRunBySpine(const TextAttrBlock* block, int32_t box, HostParaRecord* record);
// Notes the paragraphs of the box's selection (the run's paragraphs as the run left them) for
// the pass after the spreads, when the run is aligned by the spine and the story is a document
// spread's.
void NoteSpineAlignedRun(ConversionContext* ctx, const TextAttrBlock* block, int32_t box, PageSide side);
// The pass after the spreads (see above); forgets what was noted.
void AlignParagraphsByTheirPages(ConversionContext* ctx);

}  // namespace vorn
