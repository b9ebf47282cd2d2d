// The blocks and runs of a story's lists, the run-range stack and the map from file positions
// to host positions.
#include <algorithm>

#include "Common/ReadInDesign/Stories.h"
#include "Common/ReadInDesign/TextAttrs.h"
#include "Common/dbgLogger/dbgLogger.h"

namespace vorn {

namespace {

constexpr size_t kBlockEntryBytes = 8;
constexpr size_t kRangeRunBytes = 12;  // owner uid, index, 0
constexpr size_t kInlineObjectBytes = 8;

// The bytes of a text run's pieces: an int16 header each (bit 15: 16-bit units, else one-byte
// units; bits 0-8 the count), until the run's characters are used up. A piece of no units is
// damage.
int64_t MeasureTextPieces(const DocFile& doc, int32_t characters, ByteCursor c) {
  const size_t start = c.pos();
  while (characters > 0) {
    const uint16_t header = c.U16(DataOrder(doc));
    const int32_t count = header & 0x1FF;
    if (!c.ok() || count == 0 || !c.Skip(size_t(count) * ((header & 0x8000) != 0 ? 2 : 1))) return -1;
    characters -= count;
  }
  return int64_t(c.pos() - start);
}

// The bytes of a style uid and a text attribute list, and for paragraph runs the paragraph
// lengths after it (int16 n, n int32).
int64_t MeasureFormatRun(const DocFile& doc, bool paragraph, ByteCursor c) {
  const size_t start = c.pos();
  c.Skip(4);
  const int32_t groups = ReadInt16(doc, c);
  for (int32_t g = 0; g < groups && c.ok(); ++g) {
    int32_t id = 0;
    ByteCursor body;
    if (!detail::ReadTextAttrGroup(doc, c, &id, &body)) return -1;
  }
  if (paragraph) {
    const int32_t n = ReadInt16(doc, c);
    if (n < 0 || !c.Skip(size_t(n) * 4)) return -1;
  }
  return c.ok() ? int64_t(c.pos() - start) : -1;
}

}  // namespace

int32_t StoryPositions::Map(int32_t filePosition) const {
  const auto before = std::lower_bound(dropped.begin(), dropped.end(), filePosition);
  return filePosition - int32_t(before - dropped.begin());
}

namespace {

// The entries of the text edits, locked, and their count (nullptr and 0 when there are none).
TextShift* LockTextShifts(MemHandle shifts, int32_t* n) {
  *n = MemHandleCount(shifts);
  if (*n <= 0) {
    *n = 0;
    return nullptr;
  }
  return static_cast<TextShift*>(LockMemHandle(shifts));
}

// The number of entries whose `after` lies below the position: those that move it.
int32_t EntriesBelow(const TextShift* s, int32_t n, int32_t position) {
  return int32_t(
      std::lower_bound(s, s + n, position, [](const TextShift& e, int32_t p) { return e.after < p; }) - s);
}

}  // namespace

void NoteTextEdit(ConversionContext* ctx, int32_t position, int32_t delta) {
  MemHandle& shifts = ctx->storyLists.textEdits;
  if (shifts == 0) shifts = NewMemHandle(int32_t(sizeof(TextShift)), 0, 256, 1);
  if (shifts == 0) return;
  // The edit moves the positions that now lie above `position`: as read, those above the highest
  // position t that now lies at `position` or below. Between entries k - 1 and k a position x as
  // read now lies at x + total(k - 1); t lies there for the last k whose first position still
  // lies at `position` or below.
  int32_t n = 0;
  TextShift* s = LockTextShifts(shifts, &n);
  const int32_t k = int32_t(
      std::partition_point(
          s, s + n, [position](const TextShift& e) { return int64_t(e.after) + 1 + e.total <= position; }) -
      s);
  const int32_t total = k > 0 ? s[k - 1].total : 0;
  const int32_t after = k < n ? std::min(position - total, s[k].after) : position - total;
  const bool known = k < n && s[k].after == after;
  if (s != nullptr) UnlockMemHandle(shifts);
  if (!known) {
    auto* made = static_cast<TextShift*>(InsertMemHandleElements(shifts, k, 1));
    if (made == nullptr) return;
    *made = TextShift{after, total};
    UnlockMemHandle(shifts);
  }
  // The entry of t and every later one move by delta.
  s = LockTextShifts(shifts, &n);
  for (int32_t i = k; i < n; ++i) s[i].total += delta;
  if (s != nullptr) UnlockMemHandle(shifts);
}

int32_t ShiftByTextEdits(const ConversionContext* ctx, int32_t position) {
  int32_t n = 0;
  const TextShift* s = LockTextShifts(ctx->storyLists.textEdits, &n);
  const int32_t k = EntriesBelow(s, n, position);
  const int32_t shifted = position + (k > 0 ? s[k - 1].total : 0);
  if (s != nullptr) UnlockMemHandle(ctx->storyLists.textEdits);
  return shifted;
}

MemHandle TopRunRanges(const ConversionContext* ctx) {
  const MemHandle stack = ctx->storyLists.runRangeStack;
  const int32_t n = MemHandleCount(stack);
  if (n <= 0) return 0;
  const auto* top = static_cast<const MemHandle*>(MemHandleElementAt(stack, n - 1, 1));
  const MemHandle ranges = top != nullptr ? *top : 0;
  UnlockMemHandle(stack);
  return ranges;
}

namespace detail {

bool OpenStoryBlock(ConversionContext* ctx, int32_t blockUid, AttrRecord** block, ByteCursor* data) {
  *block = ReadObject(*ctx, blockUid, false);
  if (!HasAttrData(*block)) {
    FreeAttrList(*block);
    *block = nullptr;
    return false;
  }
  *data = AttrCursor(*ctx, *block);
  return true;
}

std::vector<int32_t> StoryBlockUids(ConversionContext* ctx, int32_t listUid) {
  std::vector<int32_t> uids;
  AttrRecord* list = ReadObject(*ctx, listUid, false);
  const AttrRecord* blocks = FindAttr(list, kBlockListAttr);
  if (HasAttrData(blocks)) {
    ByteCursor c = AttrCursor(*ctx, blocks);
    const int32_t n = ReadInt16(*ctx, c);
    for (int32_t i = 0; i < n && c.Has(kBlockEntryBytes); ++i) {
      c.Skip(4);
      uids.push_back(ReadInt32(*ctx, c));
    }
  }
  FreeAttrList(list);
  return uids;
}

int64_t MeasureStoryRun(const DocFile& doc, StoryRunKind kind, int32_t characters, ByteCursor at) {
  switch (kind) {
    case StoryRunKind::kText:
      return MeasureTextPieces(doc, characters, at);
    case StoryRunKind::kParagraph:
    case StoryRunKind::kCharacter:
      return MeasureFormatRun(doc, kind == StoryRunKind::kParagraph, at);
    case StoryRunKind::kRange:
      return at.Has(kRangeRunBytes) ? int64_t(kRangeRunBytes) : -1;
    case StoryRunKind::kInline: {
      const int16_t flag = ReadInt16(doc, at);
      const size_t bytes = 2 + (flag != 0 ? kInlineObjectBytes : 0);
      return at.ok() && at.Has(bytes - 2) ? int64_t(bytes) : -1;
    }
  }
  return -1;
}

void NoteRunTooLong(ConversionContext* ctx, int32_t listUid, int32_t characters) {
  ctx->problemFlags.textProblems = 1;
  VORN_LOG("Story list %d: a run of %d characters; the rest of its block is skipped", int(listUid),
           int(characters));
}

void NoteStoryDamage(ConversionContext* ctx, int32_t listUid) {
  ctx->problems.damaged = true;
  VORN_LOG("Story list %d: a run does not fit its block; the list is read no further", int(listUid));
}

}  // namespace detail

}  // namespace vorn
