// Text chains: the reader's chain records become linked host text boxes; and the text an item
// keeps in itself goes into its box.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/IDString.h"
#include "Common/ReadInDesign/ItemWalk.h"
#include "Common/ReadInDesign/ObjectStore.h"
#include "Common/ReadInDesign/Stories.h"
#include "Common/Vorn_CreateObject/BoxRecordOps.h"
#include "Common/Vorn_CreateObject/Groups.h"
#include "Common/Vorn_CreateObject/PageOps.h"
#include "Common/Vorn_CreateObject/Spreads.h"
#include "Common/Vorn_CreateObject/StoryText.h"
#include "Common/Vorn_CreateObject/TextRuns.h"
#include "framework/MemHandle.h"
#include "Win/Prefs.h"

namespace vorn {

namespace {

constexpr size_t kSingleRunTextAfterMatrix = 72;
constexpr double kSingleRunTextMargin = 3 * kFixedUnit;  // the box holds the text and 3 pt
constexpr int32_t kSingleRunClearedAttr = -155;
constexpr int32_t kSingleRunStyleSheet = -2;

// A chain record with its frame list read out.
struct ChainRecord {
  ThreadRecord record;
  std::vector<int32_t> frames;  // the chain's first frame only
  bool done = false;            // linked (or passed over) and no longer needed
};

std::vector<ChainRecord> TakeChainRecords(ConversionContext* ctx) {
  std::vector<ChainRecord> out;
  MemHandle threads = ctx->recordArrays.threads;
  const int32_t n = MemHandleCount(threads);
  const auto* t = n > 0 ? static_cast<const ThreadRecord*>(LockMemHandle(threads)) : nullptr;
  for (int32_t i = 0; t != nullptr && i < n; ++i) {
    out.push_back(ChainRecord{t[i], ElementsOf<int32_t>(t[i].frameList)});
  }
  if (t != nullptr) UnlockMemHandle(threads);
  FreeThreadArray(ctx);
  return out;
}

// The records that follow each frame uid, in record order.
using Followers = std::unordered_map<int32_t, std::vector<size_t>>;

// The first record not yet used that follows the frame; records.size() when there is none.
size_t NextRecord(const std::vector<ChainRecord>& records, const Followers& followers, int32_t uid) {
  const auto it = followers.find(uid);
  if (it == followers.end()) return records.size();
  for (size_t i : it->second)
    if (!records[i].done && records[i].record.previousFrameUid == uid) return i;
  return records.size();
}

// Where a frame whose first column stands at `first` of the list ends: its last column's place.
size_t LastColumn(const ThreadRecord& record, const std::vector<int32_t>& frames, size_t first) {
  const size_t more = record.columns > 1 ? size_t(record.columns - 1) : 0;
  if (first >= frames.size()) return first;
  return std::min(first + std::min(more, frames.size()), frames.size() - 1);
}

// Links one chain from its first record on as far as its frames have been converted. Answers
// the index of the record the chain continues from when a frame of its middle is still to come,
// -1 when the chain is done.
int32_t LinkChain(std::vector<ChainRecord>& records, const Followers& followers, size_t head, int32_t masterPass) {
  records[head].done = true;
  const std::vector<int32_t> frames = records[head].frames;
  int32_t previous = records[head].record.box;
  hostapi::HostBoxLocation location{};
  bool haveLocation = XTBoxExists(previous) != 0 && GetBoxLocation(previous, &location);
  size_t last = head;
  for (size_t k = LastColumn(records[head].record, frames, 0); k + 1 < frames.size();) {
    const size_t index = NextRecord(records, followers, frames[k]);
    if (index == records.size()) {
      // The frame after this one is on a spread still to come: the chain goes on from the last box.
      ChainRecord& rest = records[last];
      rest.done = false;
      rest.record.previousFrameUid = 0;
      rest.record.columns = 1;
      rest.frames.assign(frames.begin() + std::ptrdiff_t(k), frames.end());
      return int32_t(last);
    }
    ChainRecord* next = &records[index];
    hostapi::HostBoxLocation here{};
    if (XTBoxExists(next->record.box) != 0 && GetBoxLocation(next->record.box, &here)) {
      // A master's chain stays on the master's spread (it may run from its left page on to its right).
      if (masterPass == 0 || (haveLocation && SameSpread(location, here))) {
        if (previous != 0 && XTBoxExists(previous) != 0) LinkTwoTextBoxes(previous, next->record.box, 1);
      }
      location = here;
      haveLocation = true;
    }
    next->done = true;
    previous = next->record.box;
    last = index;
    k = LastColumn(next->record, frames, k + 1);
  }
  return -1;
}

// Puts the records still needed back into the context.
void KeepChainRecords(ConversionContext* ctx, const std::vector<ChainRecord>& records) {
  for (const ChainRecord& c : records) {
    if (c.done) continue;
    ThreadRecord t = c.record;
    t.frameList = 0;
    if (!c.frames.empty()) {
      t.frameList = NewMemHandle(int32_t(sizeof(int32_t)), int32_t(c.frames.size()), 0, 0);
      auto* uids = static_cast<int32_t*>(LockMemHandle(t.frameList));
      if (uids != nullptr) std::copy(c.frames.begin(), c.frames.end(), uids);
      UnlockMemHandle(t.frameList);
    }
    if (!AppendStoryElement(&ctx->recordArrays.threads, t)) FreeMemHandle(t.frameList);
  }
}

// What the item keeps with its text: the text's size factor and the text itself.
struct SingleRunText {
  double sizeFactor = 0;
  DocString text;
};

// Attribute data: 4 bytes, a string, a 48-byte matrix whose first value is the size factor, the
// text 72 bytes after the matrix's start, further values.
bool ReadSingleRunText(ConversionContext* ctx, const AttrRecord* attr, SingleRunText* out) {
  ByteCursor c = AttrCursor(*ctx, attr);
  c.Skip(4);
  DocString unused;
  ReadIDStringNarrow(*ctx, &unused, &c);
  const size_t matrix = c.pos();
  out->sizeFactor = ReadDouble(*ctx, c);
  c.Seek(matrix + kSingleRunTextAfterMatrix);
  ReadIDStringNarrow(*ctx, &out->text, &c);
  return c.ok() && std::isfinite(out->sizeFactor);
}

// The box loses its fill (its colour goes to the text) and grows to the text's size: both
// edges move by half of what the box lacks. Answers the former fill colour.
int16_t MakeRoomForText(int32_t box, double size) {
  hostapi::HostBoxRecord* r = nullptr;
  if (XTGetBoxRecord(0, box, 0, &r) != 0 || r == nullptr) return 0;
  const int16_t fill = r->backgroundColor;
  r->backgroundColor = 0;
  r->flags1 |= hostapi::kBoxNoBackground;
  const double height = double(r->bounds[2]) - r->bounds[0];
  if (size >= height) {
    const int32_t half = TruncToInt32((size - height) / 2);
    r->bounds[0] = TruncToInt32(double(r->bounds[0]) - half);
    r->bounds[2] = TruncToInt32(double(r->bounds[2]) + half);
  }
  XTPutBoxRecord(r, box, 0, 0);
  DisposeBoxRecord(r, 1);
  return fill;
}

}  // namespace

void FillSingleRunTextBox(ConversionContext* ctx, int32_t textBox, const AttrRecord* text, const ItemScale* scale) {
  if (ConversionOptions.textHandling == kTextEmptyBox || !HasAttrData(text) || scale == nullptr) return;
  SingleRunText run;
  if (!ReadSingleRunText(ctx, text, &run)) return;
  const double size = run.sizeFactor * scale->y * kFixedUnit;
  const int16_t fill = MakeRoomForText(textBox, size + kSingleRunTextMargin);
  int32_t story = 0;
  if (!BoxStory(textBox, &story, nullptr)) return;
  const int32_t length = run.text.length;
  InsertNarrowText(story, 0, length, run.text.text, 0);
  XTSetTextSelection(story, 0, length, 0);
  XTSetCharAttribute(story, kSingleRunClearedAttr, 0);
  XTSetCharAttribute(story, hostapi::kAttrCharStyleSheet, kSingleRunStyleSheet);
  HostCharRecord current{};
  if (XTGetCharAttributes(story, 0, &current, 0) != 0) return;
  HostCharRecord next = current;
  next.fontId = -1;
  next.size = TruncToInt32(size);
  next.scale = TruncToInt32(scale->x * kFixedUnit);
  next.colorIndex = fill;
  ApplyCharacterAttributesToRange(textBox, current, next, TruncToInt32(ctx->textScale.frameScale));
}

bool LinkTwoTextBoxes(int32_t from, int32_t to, int16_t flag) { return XTLinkTextBoxes(from, to, flag) == 0; }

std::vector<int32_t> ChainBoxes(int32_t box) {
  std::unordered_set<int32_t> seen{box};
  int32_t head = box;
  for (int32_t b = XTPreviousChainBox(box); b != 0 && seen.insert(b).second; b = XTPreviousChainBox(b))
    head = b;
  std::vector<int32_t> boxes{head};
  seen = {head};
  for (int32_t b = XTNextChainBox(head);
       b != 0 && int32_t(boxes.size()) < kMaxSpreadBoxes && seen.insert(b).second; b = XTNextChainBox(b))
    boxes.push_back(b);
  return boxes;
}

void LinkTextChains(ConversionContext* ctx, int32_t masterPass) {
  if (ctx->recordArrays.threads == 0) return;
  std::vector<ChainRecord> records = TakeChainRecords(ctx);
  Followers followers;
  for (size_t i = 0; i < records.size(); ++i) followers[records[i].record.previousFrameUid].push_back(i);
  for (size_t i = 0; i < records.size(); ++i) {
    // A chain that waits for a later spread comes back as a head of its own and is linked on
    // the next call; every pass marks its head done, so each record starts at most one pass.
    if (records[i].done || records[i].record.previousFrameUid != 0 || records[i].frames.empty()) continue;
    LinkChain(records, followers, i, masterPass);
  }
  KeepChainRecords(ctx, records);
}

}  // namespace vorn
