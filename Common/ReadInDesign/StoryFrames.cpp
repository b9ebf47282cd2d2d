// From a text frame to its story: the frame's place in its chain, and the story read once, into
// the box of the chain's first frame (or, when that frame made no box, of the next frame that
// has one).
#include <algorithm>
#include <vector>

#include "Common/ReadInDesign/ItemWalkParts.h"
#include "Common/ReadInDesign/Stories.h"
#include "Common/dbgLogger/dbgLogger.h"

namespace vorn {

namespace {

constexpr size_t kContentCountOffset = 8;
constexpr size_t kFirstContentOffset = 12;
constexpr int32_t kItemListAttr = 347;
constexpr int32_t kMaxChainFrames = 100000;

// What became of a story met through its frames.
struct StoryChainState {
  int32_t story;
  int32_t read;             // 1 once its text was read
  int32_t firstWithoutBox;  // 1 when the chain's first frame made no box
  int32_t waitingBox;       // the box of the earliest later frame seen so far, 0 none
  int32_t waitingIndex;
};

// The chain state of a story (made on first use); none when the memory cannot be had. The
// pointer is valid until the next call.
StoryChainState* ChainState(ConversionContext* ctx, int32_t story) {
  MemHandle& chains = ctx->storyLists.chains;
  const int32_t n = MemHandleCount(chains);
  auto* states = n > 0 ? static_cast<StoryChainState*>(LockMemHandle(chains)) : nullptr;
  for (int32_t i = 0; states != nullptr && i < n; ++i) {
    if (states[i].story != story) continue;
    UnlockMemHandle(chains);
    return &states[i];
  }
  if (states != nullptr) UnlockMemHandle(chains);
  if (!AppendStoryElement(&chains, StoryChainState{story, 0, 0, 0, 0})) return nullptr;
  return static_cast<StoryChainState*>(MemHandleElementAt(chains, MemHandleCount(chains) - 1, 0));
}

// The chain of a frame: the thread object's story, frame count and frame uids.
struct FrameChain {
  int32_t story = 0;
  std::vector<int32_t> frames;
};

bool ReadFrameChain(ConversionContext* ctx, int32_t frameUid, FrameChain* chain) {
  AttrRecord* frame = ReadObject(*ctx, frameUid, false);
  const AttrRecord* threadRef = FindAttr(frame, kFrameThreadAttr);
  AttrRecord* thread =
      HasAttrData(threadRef) ? ReadObject(*ctx, AttrInt32At(ctx, threadRef, 0), false) : nullptr;
  FreeAttrList(frame);
  const AttrRecord* frames = FindAttr(thread, kThreadFramesAttr);
  const bool found = HasAttrData(frames);
  if (found) {
    ByteCursor c = AttrCursor(*ctx, frames);
    c.Skip(IsPagedFormat(*ctx) ? 0 : 2);
    chain->story = ReadInt32(*ctx, c);
    const int32_t n = ReadInt32(*ctx, c);
    for (int32_t i = 0; i < n && i < kMaxChainFrames && c.Has(4); ++i)
      chain->frames.push_back(ReadInt32(*ctx, c));
  }
  FreeAttrList(thread);
  return found && !chain->frames.empty();
}

// The text frame objects of an item, one per column (the first column's first): through its
// content list, or its text path's. Empty when it has none.
std::vector<int32_t> FramesOfItem(ConversionContext* ctx, const ItemNode* item, int32_t pathFlag) {
  AttrRecord* path = nullptr;
  const AttrRecord* source = item->contentList;
  if (pathFlag != 0) {
    if (!HasAttrData(item->textOnPath)) return {};
    path = ReadObject(*ctx, AttrInt32At(ctx, item->textOnPath, 0), false);
    source = FindAttr(path, kPathContentAttr);
  }
  std::vector<int32_t> frames;
  if (HasAttrData(source) && AttrInt32At(ctx, source, kContentCountOffset) != 0) {
    AttrRecord* content = ReadObject(*ctx, AttrInt32At(ctx, source, kFirstContentOffset), false);
    const AttrRecord* list = FindAttr(content, kItemListAttr);
    if (HasAttrData(list)) {
      ByteCursor c = AttrCursor(*ctx, list);
      c.Seek(kContentCountOffset);
      const int32_t count = ReadInt32(*ctx, c);
      for (int32_t i = 0; (i == 0 || i < count) && i < kMaxChainFrames && c.Has(4); ++i) {
        const int32_t uid = ReadInt32(*ctx, c);
        if (i == 0 || uid != 0) frames.push_back(uid);
      }
    }
    FreeAttrList(content);
  }
  FreeAttrList(path);
  if (!frames.empty() && frames.front() == 0) frames.clear();
  return frames;
}

// Where the item's frame stands in its chain: its first column's index, and how many places of
// the list its columns take (they follow each other).
struct ChainPlace {
  int32_t index = -1;
  int32_t columns = 1;
};

ChainPlace PlaceInChain(const FrameChain& chain, const std::vector<int32_t>& columns) {
  ChainPlace place;
  const auto at = std::find(chain.frames.begin(), chain.frames.end(), columns.front());
  if (at == chain.frames.end()) return place;
  size_t last = size_t(at - chain.frames.begin());
  place.index = int32_t(last);
  std::vector<int32_t> sorted = columns;
  std::sort(sorted.begin(), sorted.end());
  while (last + 1 < chain.frames.size() && std::binary_search(sorted.begin(), sorted.end(), chain.frames[last + 1]))
    ++last;
  place.columns = int32_t(last) - place.index + 1;
  return place;
}

void AddThreadRecord(ConversionContext* ctx, const FrameChain& chain, const ChainPlace& place, int32_t box) {
  const int32_t index = place.index;
  ThreadRecord record{box, index > 0 ? chain.frames[size_t(index - 1)] : 0, 0, place.columns};
  if (index == 0) {
    record.frameList = NewMemHandle(int32_t(sizeof(int32_t)), int32_t(chain.frames.size()), 0, 0);
    auto* uids = static_cast<int32_t*>(LockMemHandle(record.frameList));
    if (uids != nullptr) std::copy(chain.frames.begin(), chain.frames.end(), uids);
    UnlockMemHandle(record.frameList);
  }
  if (!AppendStoryElement(&ctx->recordArrays.threads, record)) FreeMemHandle(record.frameList);
}

void ReadChainStory(ConversionContext* ctx, int32_t story, int32_t box) {
  ctx->currentStory = story;
  ReadStory(ctx, story, box);
}

}  // namespace

bool FrameStory(ConversionContext* ctx, const ItemNode* item, int32_t pathFlag, int32_t* story,
                int32_t* index) {
  const std::vector<int32_t> columns = FramesOfItem(ctx, item, pathFlag);
  FrameChain chain;
  if (columns.empty() || !ReadFrameChain(ctx, columns.front(), &chain)) return false;
  const ChainPlace place = PlaceInChain(chain, columns);
  if (place.index < 0) return false;
  *story = chain.story;
  *index = place.index;
  return true;
}

void ReadFrameStory(ConversionContext* ctx, const ItemNode* item, int32_t box, int32_t pathFlag) {
  const std::vector<int32_t> columns = FramesOfItem(ctx, item, pathFlag);
  FrameChain chain;
  if (columns.empty() || !ReadFrameChain(ctx, columns.front(), &chain)) return;
  const ChainPlace place = PlaceInChain(chain, columns);
  if (place.index < 0) return;
  const int32_t index = place.index;
  if (chain.frames.size() > 1) AddThreadRecord(ctx, chain, place, box);
  StoryChainState* state = ChainState(ctx, chain.story);
  if (state == nullptr || state->read != 0) return;
  if (box == 0) {
    if (index != 0) return;
    state->firstWithoutBox = 1;
    if (state->waitingBox == 0) return;
    box = state->waitingBox;
  } else if (index != 0 && state->firstWithoutBox == 0) {
    if (state->waitingBox == 0 || index < state->waitingIndex) {
      state->waitingBox = box;
      state->waitingIndex = index;
    }
    return;
  }
  state->read = 1;
  if (index != 0 || box == state->waitingBox)
    VORN_LOG("Story %d: the chain's first frame has no box; its text goes into box %d", int(chain.story),
             int(box));
  ReadChainStory(ctx, chain.story, box);
}

}  // namespace vorn
