// Paragraphs aligned toward or away from the spine, by the side of their page.
#include "Common/Vorn_CreateObject/SpineAlignment.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "Common/ReadInDesign/Stories.h"
#include "Common/Vorn_CreateObject/BoxRecordOps.h"
#include "Common/Vorn_CreateObject/Groups.h"
#include "Common/Vorn_CreateObject/StoryText.h"
#include "Common/Vorn_CreateObject/TextRuns.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"
#include "Win/Prefs.h"

namespace vorn {

// One paragraph noted for the pass after the spreads: its place among its story's paragraphs,
// its alignment (8 or 9) and the side it was first aligned by.
struct SpineParagraph {
  int32_t index;
  int32_t alignment;
  PageSide side;
};

// A story of a document spread with paragraphs aligned by the spine, known by the box it was
// read into; its paragraphs in text order.
struct SpineAlignedStory {
  int32_t box = 0;
  std::vector<SpineParagraph> paragraphs;
};

struct SpineAlignedStories {
  std::vector<SpineAlignedStory> stories;
  // The story being formatted: its paragraphs are counted from its start as far as its runs
  // were noted, and its own text (before the footnotes' and table cells' text that follows it)
  // ends at ownEnd, a position of the text as it was read.
  int32_t story = 0;
  int32_t box = 0;
  int32_t countedTo = 0;
  int32_t returnsBefore = 0;
  int32_t ownEnd = 0;
};

namespace {

constexpr char16_t kReturn = u'\r';
constexpr int32_t kAlignmentCode = 18;  // the paragraph attribute of the alignment
constexpr int32_t kTextPiece = 4096;    // units read from the host at a time

// Where the story's own text ends among its run ranges (as read): the first unit of a range
// that another owner (a table's cell, a footnote) holds.
int32_t OwnTextEnd(const ConversionContext* ctx) {
  int32_t end = std::numeric_limits<int32_t>::max();
  const MemHandle ranges = TopRunRanges(ctx);
  const int32_t n = MemHandleCount(ranges);
  if (n <= 0) return end;
  const auto* r = static_cast<const RunRange*>(LockMemHandle(ranges));
  if (r == nullptr) return end;
  for (int32_t i = 0; i < n; ++i)
    if (r[i].owner != ctx->currentStory) end = std::min(end, r[i].first);
  UnlockMemHandle(ranges);
  return end;
}

// The returns among [start, end) of a story.
int32_t ReturnsIn(int32_t story, int32_t start, int32_t end) {
  int32_t returns = 0;
  std::u16string units;
  for (int32_t at = start; at < end;) {
    const int32_t count = std::min(kTextPiece, end - at);
    units.assign(size_t(count), u'\0');
    int32_t got = 0;
    if (XTGetStoryText(story, at, count, units.data(), &got) != 0 || got <= 0) break;
    got = std::min(got, count);
    returns += int32_t(std::count(units.begin(), units.begin() + got, kReturn));
    at += got;
  }
  return returns;
}

SpineAlignedStories& Noted(ConversionContext* ctx) {
  if (!ctx->spineAligned) ctx->spineAligned = std::make_shared<SpineAlignedStories>();
  return *ctx->spineAligned;
}

// Whether the box holds the character at the position in one of its lines.
bool HoldsCharacter(int32_t box, int32_t position) {
  hostapi::HostCharPlace place{};
  int32_t line = -1, flag = 0;
  return XTGetCharPlace(box, position, &place, &line, &flag, 0) == 0 && flag == 1;
}

// A paragraph whose alignment the pass changes: [start, end) of its story.
struct Realigned {
  int32_t start;
  int32_t end;
  uint8_t alignment;
};

// The noted paragraphs of one story whose first line stands on another side than the story's
// first box: found first, set after, so that the story is set once for all the questions.
void AlignStory(const SpineAlignedStory& noted) {
  if (XTBoxExists(noted.box) == 0 || XTIsTextBox(noted.box) == 0) return;
  const std::vector<int32_t> boxes = ChainBoxes(noted.box);
  int32_t story = 0;
  if (boxes.size() < 2 || !BoxStory(noted.box, &story, nullptr)) return;
  const std::vector<int32_t> ends = StoryParagraphEnds(story);
  std::unordered_map<int32_t, PageSide> sides;
  std::vector<Realigned> changes;
  size_t holder = 0;
  for (const SpineParagraph& p : noted.paragraphs) {  // in text order: each run is noted after the last
    if (p.index < 0 || size_t(p.index) >= ends.size()) break;
    const int32_t start = p.index == 0 ? 0 : ends[size_t(p.index) - 1];
    // Paragraphs come in text order, so each stands in the box of the one before or a later one;
    // one that no box holds is not set, nor is anything after it.
    while (holder < boxes.size() && !HoldsCharacter(boxes[holder], start)) ++holder;
    if (holder == boxes.size()) break;
    const auto known = sides.find(boxes[holder]);
    const PageSide side = known != sides.end() ? known->second : BoxPageSide(boxes[holder]);
    sides.emplace(boxes[holder], side);
    if (side == PageSide::kUnknown) continue;
    const uint8_t wanted = SpineHostAlignment(p.alignment, side);
    const int32_t end = ends[size_t(p.index)];
    if (wanted != SpineHostAlignment(p.alignment, p.side) && end > start)
      changes.push_back({start, end, wanted});
  }
  for (const Realigned& c : changes) {
    const int32_t status = XTSetParaAttribute(story, c.start, c.end, kAlignmentCode, c.alignment, 0);
    if (status != 0)
      VORN_LOG("XTSetParaAttribute %d = %d err=%d(%#x)", int(kAlignmentCode), int(c.alignment), int(status),
               unsigned(status));
  }
}

}  // namespace

bool IsSpineAlignment(int32_t alignment) {
  return alignment == kAlignTowardSpine || alignment == kAlignAwayFromSpine;
}

uint8_t SpineHostAlignment(int32_t alignment, PageSide side) {
  const bool away = alignment == kAlignAwayFromSpine;
  const bool left = side == PageSide::kLeft;
  return away != left ? hostapi::kAlignRight : hostapi::kAlignLeft;
}

PageSide BoxPageSide(int32_t box) {
  hostapi::HostBoxLocation where{};
  if (box == 0 || !GetBoxLocation(box, &where) || where.page <= 0 || where.place != hostapi::kPlaceOnPage)
    return PageSide::kUnknown;
  hostapi::Fixed bounds[4] = {};
  if (!GetBoxBounds(box, bounds)) return PageSide::kUnknown;
  // The page under the box's middle: left of the spine, or on its right (or single-sided).
  return int64_t(bounds[1]) + bounds[3] < 0 ? PageSide::kLeft : PageSide::kRight;
}

PageSide AlignRunBySpine(const TextAttrBlock* block, int32_t box, HostParaRecord* record) {
  if (!IsSpineAlignment(block->alignment)) return PageSide::kUnknown;
  const PageSide side = BoxPageSide(box);
  record->alignment = SpineHostAlignment(block->alignment, side);
  return side;
}

void NoteSpineAlignedRun(ConversionContext* ctx, const TextAttrBlock* block, int32_t box, PageSide side) {
  if (!IsSpineAlignment(block->alignment) || ctx->masterMode != 0 ||
      ConversionOptions.textHandling != kTextUseStyles)
    return;
  int32_t story = 0, start = 0, end = 0;
  if (XTGetBoxText(box, &story, &start, &end, nullptr) != 0 || start >= end) return;
  SpineAlignedStories& all = Noted(ctx);
  if (all.stories.empty() || all.story != ctx->currentStory || all.box != box) {
    all.stories.push_back({box, {}});
    all.story = ctx->currentStory;
    all.box = box;
    all.countedTo = 0;
    all.returnsBefore = 0;
    all.ownEnd = OwnTextEnd(ctx);
  } else if (start < all.countedTo) {
    return;  // a run within text counted already (runs follow one another): it keeps its reading
  }
  // The story's own text as the edits so far moved it: its footnotes and cells are not noted.
  const int32_t ownEnd =
      all.ownEnd == std::numeric_limits<int32_t>::max() ? end : ShiftByTextEdits(ctx, all.ownEnd);
  end = std::min(end, ownEnd);
  if (start >= end) return;
  all.returnsBefore += ReturnsIn(story, all.countedTo, start);
  const int32_t within = ReturnsIn(story, start, end - 1);  // each return but a last one starts a paragraph
  std::vector<SpineParagraph>& paragraphs = all.stories.back().paragraphs;
  for (int32_t k = 0; k <= within; ++k) paragraphs.push_back({all.returnsBefore + k, block->alignment, side});
  all.returnsBefore += within + ReturnsIn(story, end - 1, end);
  all.countedTo = end;
}

void AlignParagraphsByTheirPages(ConversionContext* ctx) {
  if (!ctx->spineAligned) return;
  const std::shared_ptr<SpineAlignedStories> noted = std::move(ctx->spineAligned);
  for (const SpineAlignedStory& story : noted->stories) AlignStory(story);
}

}  // namespace vorn
