// One story into its text box: the story object's lists, the text, the runs (after asking the
// user about a story of very many paragraphs), the inline objects, and the markers.
#include <cstdio>

#include "Common/ReadInDesign/ItemWalkParts.h"
#include "Common/ReadInDesign/Stories.h"
#include "Common/Vorn_CreateObject/ConversionProgress.h"
#include "Common/Vorn_CreateObject/StoryText.h"
#include "Common/Vorn_CreateObject/SystemAlert.h"
#include "Common/Vorn_CreateObject/TextRuns.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"
#include "Win/Prefs.h"

namespace vorn {

namespace {

constexpr int32_t kOldTextAttr = 48945;  // documents before version 4: the lists moved

// A story of more than kMaxStoryParagraphs paragraphs: whether to format it (Yes), or not (No,
// Cancel); Cancel also stops the conversion.
bool AskToFormatLargeStory(ConversionContext* ctx, int32_t paragraphs) {
  XTSelectDocument(ctx->hostDocumentId);
  char first[320];
  std::snprintf(first, sizeof first,
                "Current text story has a large number of paragraphs(%d) beginning on Page %d.\n\nThis could "
                "indicate a problem, with the text content or table size, in some way.\n\n",
                int(paragraphs), int(ctx->currentPageRecord[3]));
  const std::string caption = std::string(kModuleName) + " Text Processing";
  const int32_t answer =
      ShowAlert(caption.c_str(), first,
                "Click Yes      : To continue and attempt to apply styles.\n\nClick No       : "
                "Don't apply styles to this story.\n\nClick Cancel : To stop converting this "
                "document.",
                kAlertButtonsYesNoCancel);
  if (answer == kAlertAnswerOther) ctx->abortFlag = 1;
  return answer == kAlertAnswerYes;
}

// The run ranges of the story on top of the stack, moved from file positions to host positions
// (the table code works with host positions); called again once the formatting has edited the
// text, to move them past the edits.
template <typename MapFn>
void MapRunRanges(ConversionContext* ctx, MapFn&& map) {
  const MemHandle ranges = TopRunRanges(ctx);
  const int32_t n = MemHandleCount(ranges);
  auto* r = n > 0 ? static_cast<RunRange*>(LockMemHandle(ranges)) : nullptr;
  for (int32_t i = 0; r != nullptr && i < n; ++i) {
    const int32_t end = map(r[i].last + 1);
    r[i].first = map(r[i].first);
    r[i].last = end - 1;
  }
  if (r != nullptr) UnlockMemHandle(ranges);
}

// Tags the return the text ends with, which the markers pass removes: every story ends with one
// (the end of its own text, or of its last footnote or cell), which the host's text does not
// keep. A return before it (an empty last paragraph the user made) stays.
void TagStoryEnd(const ConversionContext* ctx, int32_t box, const StoryPositions& positions) {
  int32_t story = 0;
  int32_t length = 0;
  const int32_t at = positions.endReturn >= 0 ? ShiftByTextEdits(ctx, positions.endReturn) : -1;
  if (at < 0 || !BoxStory(box, &story, &length) || at >= length) return;
  if (SelectTextRange(box, at, at + 1) == 0) XTSetCharAttribute(story, hostapi::kAttrTag, kTagStoryEnd);
}

void FormatStory(ConversionContext* ctx, const StoryListUids& lists, const StoryPositions& positions,
                 int32_t paragraphs) {
  if (paragraphs > kMaxStoryParagraphs && !AskToFormatLargeStory(ctx, paragraphs)) return;
  ApplyStoryRuns(ctx, lists.paragraphRuns, true, positions);
  ApplyStoryRuns(ctx, lists.characterRuns, false, positions);
}

}  // namespace

StoryListUids ReadStoryLists(ConversionContext* ctx, const AttrRecord* story) {
  StoryListUids u;
  u.paragraphRuns = AttrInt32At(ctx, story, 6);
  const int32_t n = AttrInt32At(ctx, story, 10);
  u.characterRuns = AttrInt32At(ctx, story, 14);
  u.text = AttrInt32At(ctx, story, 18);
  u.inlines = AttrInt32At(ctx, story, 22);
  const bool withRanges = n >= (IsPagedFormat(*ctx) ? 7 : 4);
  if (withRanges) u.runRanges = AttrInt32At(ctx, story, 26);
  if (ctx->documentVersion[0] < 4) {
    AttrRecord* text = ReadObject(*ctx, u.text, false);
    if (FindAttr(text, kBlockListAttr) == nullptr && FindAttr(text, kOldTextAttr) != nullptr) {
      const size_t base = withRanges ? 38 : 34;
      u.text = AttrInt32At(ctx, story, base);
      u.characterRuns = AttrInt32At(ctx, story, base + 4);
      u.inlines = AttrInt32At(ctx, story, base + 8);
    }
    FreeAttrList(text);
  }
  return u;
}

void ReadStory(ConversionContext* ctx, int32_t storyUid, int32_t box) {
  if (ConversionOptions.textHandling == kTextEmptyBox) return;
  AttrRecord* story = ReadObject(*ctx, storyUid, false);
  const AttrRecord* data = FindAttr(story, kStoryAttr);
  if (!HasAttrData(data)) {
    FreeAttrList(story);
    return;
  }
  ctx->currentTextBox = box;
  const StoryListUids lists = ReadStoryLists(ctx, data);
  ctx->storyLists.leadIn = LeadInRecord{};
  ReadRunRanges(ctx, lists.runRanges);
  StoryPositions positions;
  positions.storyUid = storyUid;
  int32_t paragraphs = 0;
  ReadStoryText(ctx, lists.text, &positions, &paragraphs);
  MapRunRanges(ctx, [&](int32_t p) { return positions.Map(p); });
  FreeMemHandleAndNull(&ctx->storyLists.textEdits);
  FormatStory(ctx, lists, positions, paragraphs);
  MapRunRanges(ctx, [&](int32_t p) { return ShiftByTextEdits(ctx, p); });
  if (CheckProgressAndCancel(ctx) != 0) ctx->abortFlag = 1;
  if (ctx->storyLists.keptRuns != 0) {
    ApplyLineValuesToParagraphs(ctx);
    FreeMemHandleAndNull(&ctx->storyLists.keptRuns);
  }
  // Tagged before the tables take their cells' text out of the story: the tag stays with its unit.
  TagStoryEnd(ctx, box, positions);
  ReadStoryInlines(ctx, lists.inlines, positions);
  PopRunRange(ctx);
  ctx->currentTextBox = box;
  ProcessStoryMarkers(ctx, 0, nullptr, 0);
  FreeMemHandleAndNull(&ctx->storyLists.references);
  FreeMemHandleAndNull(&ctx->storyLists.glyphs);
  FreeMemHandleAndNull(&ctx->storyLists.footnoteNumbers);
  FreeMemHandleAndNull(&ctx->storyLists.textEdits);
  SelectTextRange(box, 0, 0);
  ctx->currentTextBox = 0;
  FreeAttrList(story);
}

}  // namespace vorn
