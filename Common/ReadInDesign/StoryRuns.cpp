// A story's run ranges (which part of the text belongs to the story, a table or a footnote) and
// its paragraph and character runs: each run's style block with the run's own attributes over
// it, handed to the builder for its range of the host text.
#include <memory>

#include "Common/ReadInDesign/Stories.h"
#include "Common/ReadInDesign/StyleLists.h"
#include "Common/ReadInDesign/TextAttrs.h"
#include "Common/Vorn_CreateObject/StoryText.h"
#include "Common/Vorn_CreateObject/StyleSheets.h"
#include "Common/Vorn_CreateObject/TextRuns.h"
#include "Win/Prefs.h"

namespace vorn {

namespace {

constexpr int32_t kLeadInOpenBracket = 91;  // '['
constexpr int32_t kLeadInQuestion = 63;     // '?'
constexpr int32_t kLeadInDollar = 36;       // '$'

// The lead-in record of the story's first paragraph: its character style over the first
// characters, when the record asks for it and the style has a host style sheet.
void ApplyLeadIn(ConversionContext* ctx, TextAttrBlock* block) {
  LeadInRecord leadIn = ctx->storyLists.leadIn;
  if (leadIn.firstCode == kLeadInOpenBracket) --leadIn.count;
  if (leadIn.count <= 0 || (leadIn.secondCode != kLeadInQuestion && leadIn.secondCode != kLeadInDollar))
    return;
  if (FindHostStyleSheetIndex(ctx, kCharacterStyleKind, leadIn.characterStyle) < 1) return;
  int32_t count = leadIn.count;
  ClampToStoryLength(ctx->currentTextBox, &count);
  CopyStyleAttrs(ctx, leadIn.characterStyle, block, false);
  ApplyCharacterRun(ctx, 0, count, block, leadIn.characterStyle);
}

}  // namespace

void ReadRunRanges(ConversionContext* ctx, int32_t listUid) {
  MemHandle element = 0;
  if (!AppendStoryElement(&ctx->storyLists.runRangeStack, element)) return;
  int32_t p = 0;
  ForEachStoryRun(ctx, listUid, StoryRunKind::kRange, [&](int32_t characters, ByteCursor& run) {
    const int32_t owner = ReadInt32(*ctx, run);
    const int32_t index = run.Has(4) ? ReadInt32(*ctx, run) : 0;
    if (characters > 0) AppendStoryElement(&element, RunRange{p, p + characters - 1, owner, index});
    p += characters;
    return true;
  });
  const int32_t top = MemHandleCount(ctx->storyLists.runRangeStack) - 1;
  auto* slot = static_cast<MemHandle*>(MemHandleElementAt(ctx->storyLists.runRangeStack, top, 1));
  if (slot != nullptr) *slot = element;
  UnlockMemHandle(ctx->storyLists.runRangeStack);
}

void PopRunRange(ConversionContext* ctx) {
  MemHandle& stack = ctx->storyLists.runRangeStack;
  const int32_t n = MemHandleCount(stack);
  if (n <= 0) return;
  MemHandle top = TopRunRanges(ctx);
  FreeMemHandleAndNull(&top);
  if (n == 1) {
    FreeMemHandleAndNull(&stack);
  } else {
    SetMemHandleCount(stack, n - 1);
  }
}

void FreeRunRanges(ConversionContext* ctx) {
  while (MemHandleCount(ctx->storyLists.runRangeStack) > 0) PopRunRange(ctx);
  FreeMemHandleAndNull(&ctx->storyLists.runRangeStack);
}

void ApplyStoryRuns(ConversionContext* ctx, int32_t listUid, bool paragraph,
                    const StoryPositions& positions) {
  auto block = std::make_unique<TextAttrBlock>();
  int32_t p = 0;
  int32_t runs = 0;
  const bool walked = ForEachStoryRun(
      ctx, listUid, paragraph ? StoryRunKind::kParagraph : StoryRunKind::kCharacter,
      [&](int32_t characters, ByteCursor& run) {
        ++runs;
        const int32_t style = ReadInt32(*ctx, run);
        CopyStyleAttrs(ctx, style, block.get(), paragraph);
        ForEachTextAttrEntry(*ctx, run, [&](const TypedAttrValue& entry) {
          ApplyTextAttr(ctx, block.get(), entry, entry.attrId);
        });
        int32_t first = HostPositionOf(ctx, positions, p);
        int32_t end = HostPositionOf(ctx, positions, p + characters);
        p += characters;
        if (paragraph) {
          ApplyParagraphStyleToRange(ctx, &first, &end, block.get(), style);
          if (first == 0) ctx->storyLists.leadIn = block->leadIn;
          return true;
        }
        if (block->leading != kAttrUnset)
          AppendStoryElement(&ctx->storyLists.keptRuns, KeptRun{first, end, double(block->leading)});
        ApplyCharacterRun(ctx, first, end, block.get(), style);
        return true;
      });
  // The lead-in follows the last character run; a walk that damage ended never reached it.
  if (!paragraph && walked && runs > 0 && ConversionOptions.textHandling == kTextUseStyles)
    ApplyLeadIn(ctx, block.get());
}

}  // namespace vorn
