// The story reader: the text of a text frame's story into the host text box made for the frame
// (the chain's first frame), with its paragraph and character runs and the objects anchored in
// it; the place of every frame in its chain for the builder's chain linking.
//
// A story's lists (text, paragraph runs, character runs, inline objects, run ranges) are
// objects whose attribute 609 lists blocks; each block object's first attribute holds runs
// (StoryRunWalk.cpp). The text stream holds the story's own text first (ending with the return
// that every story ends with), then the text of its footnotes and of its tables' cells; the
// run ranges say which part belongs to whom. U+FEFF units (XML element markers) are left out of
// the host text, so file positions are mapped to host positions (StoryPositions).
#pragma once

#include <cstdint>
#include <vector>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/ItemNode.h"

namespace vorn {

// ---- File form ----
constexpr int32_t kStoryAttr = 547;          // on the story object
constexpr int32_t kBlockListAttr = 609;      // on a list object: the blocks
constexpr int32_t kFrameThreadAttr = 544;    // on a text frame object: the thread object
constexpr int32_t kThreadFramesAttr = 517;   // on the thread object: story, frame count, frames
constexpr int32_t kPathContentAttr = 45876;  // on a text path object, in place of the content list
constexpr int32_t kMaxRunCharacters = 104857600;
constexpr int32_t kMaxStoryParagraphs = 10000;  // larger stories are put to the user first
constexpr int32_t kTextBatchUnits = 514;        // units sent to the host at a time

// Inline object kinds.
constexpr int32_t kInlineAnchoredItem = 610;
constexpr int32_t kInlineFootnote = 591;
constexpr int32_t kInlineNote = 42025;
constexpr int32_t kInlineTable = 46673;
constexpr int32_t kInlineNamedReference = 51812;

// Marker tags: two letters in the high 16 bits, a count in the low 16 bits.
constexpr int32_t MarkerTag(char a, char b) {
  return int32_t((uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16));
}
constexpr int32_t MarkerKind(int32_t tag) { return int32_t(uint32_t(tag) & 0xFFFF0000u); }
constexpr int32_t kTagTable = MarkerTag('T', 'M');
constexpr int32_t kTagNote = MarkerTag('N', 'M');
constexpr int32_t kTagFootnote = MarkerTag('F', 'N');
constexpr int32_t kTagAnchor = MarkerTag('A', 'M');
constexpr int32_t kTagGlyph = MarkerTag('S', 'G');
constexpr int32_t kTagIgnored = MarkerTag('I', 'C');
constexpr int32_t kTagNoBreakHyphen = MarkerTag('N', 'B');
constexpr int32_t kTagEndNested = MarkerTag('E', 'N');
constexpr int32_t kTagRightIndentTab = MarkerTag('R', 'I');
constexpr int32_t kTagTableHeader = MarkerTag('T', 'H');
constexpr int32_t kTagNoBreakSpace = MarkerTag('N', 'S');
constexpr int32_t kTagReference = MarkerTag('I', 'T');
constexpr int32_t kTagStoryEnd = MarkerTag('S', 'E');  // the return the story's own end adds

// What a named reference (a text variable) stands for, as the reference list keeps it: a value
// of 0 or more (the markers pass turns it into text and sets it to -1 once used).
constexpr int32_t kReferenceChapterNumber = 0;  // the current page number
constexpr int32_t kReferenceDate = 1;
constexpr int32_t kReferenceFileName = 2;
constexpr int32_t kReferenceLastPage = 3;   // the page number of the chain's next box
constexpr int32_t kReferenceOtherText = 6;  // any text the converter cannot compute: "*"

// ---- Story lists ----

// The characters of one run, first to last, the object the run belongs to (the story, a
// table model, a footnote) and the run's number in its owner (a table's cell number).
struct RunRange {
  int32_t first;
  int32_t last;
  int32_t owner;
  int32_t index;
};

// A character run whose block sets the leading (6939): [first, end) and the value.
struct KeptRun {
  int32_t first;
  int32_t end;
  double value;
};

// A marker of the table and note lists ({tag, position}) and an entry of the reference list
// ({"IT", what the reference stands for}).
struct StoryMarker {
  int32_t tag;
  int32_t value;
};

// File positions of one story and what became of them in the host text.
struct StoryPositions {
  int32_t storyUid = 0;
  std::vector<int32_t> dropped;  // file positions of units left out, ascending
  int32_t endReturn = -1;        // host position of the return the text ends with, -1 none

  // The host position of a file position.
  int32_t Map(int32_t filePosition) const;
};

// What the builder's edits of the current story's text (the tab after a number, returns at the
// end of a numbered list) did to the positions of the text as it was read: a position above
// `after` moves by `total`, unless a later entry (of a higher `after`) takes it over. The entries
// are kept in ascending order of `after`, each total the sum of the deltas of its own and every
// earlier entry, so a position is shifted with one binary search however many edits there were.
struct TextShift {
  int32_t after;
  int32_t total;
};
// Notes an edit of the current story's text (kept until the story is done): delta units (1 an
// insertion, -1 a deletion) at a host position of the text as it is now.
void NoteTextEdit(ConversionContext* ctx, int32_t position, int32_t delta);
// A host position of the text as it was read, moved by the edits noted since, as if each were
// applied in its turn: an insertion at p moves the positions after p, a deletion at p those after
// p back. A run that starts where a unit was inserted thus takes the inserted unit in.
int32_t ShiftByTextEdits(const ConversionContext* ctx, int32_t position);
// The host position of a file position of the current story.
inline int32_t HostPositionOf(const ConversionContext* ctx, const StoryPositions& positions, int32_t filePosition) {
  return ShiftByTextEdits(ctx, positions.Map(filePosition));
}

// Which kind of list a run walk reads: in the old format each kind has its own run layout.
enum class StoryRunKind : uint8_t { kText, kParagraph, kCharacter, kRange, kInline };

// Walks the runs of every block of a list object: fn(int32_t characters, ByteCursor& body)
// reads one run's fields from its body and answers false to end the walk. A block without data
// ends the walk; a run of more than kMaxRunCharacters characters counts a text problem and
// leaves its block; a run that does not fit its block ends the walk and marks the file damaged
// (an old-format run, which carries no length, is read as far as it fits first).
// Answers false when the walk ended early for damage or because fn asked.
template <typename Fn>
bool ForEachStoryRun(ConversionContext* ctx, int32_t listUid, StoryRunKind kind, Fn&& fn);

// Calls unit(char16_t unit, bool wide, int32_t filePosition) for every character of a story's
// text (one-byte characters widened) and pieceEnd() after each piece. A piece of no characters or
// one that does not fit its run is damage: the file is marked damaged and the walk ends (false).
template <typename UnitFn, typename PieceFn>
bool ForEachStoryCharacter(ConversionContext* ctx, int32_t textUid, UnitFn&& unit, PieceFn&& pieceEnd);

// The uids of a story's lists (its attribute 547; documents before version 4 may keep the text,
// character-run and inline list uids further on).
struct StoryListUids {
  int32_t paragraphRuns = 0;
  int32_t characterRuns = 0;
  int32_t text = 0;
  int32_t inlines = 0;
  int32_t runRanges = 0;
};
StoryListUids ReadStoryLists(ConversionContext* ctx, const AttrRecord* storyData);

// The story a frame item shows (its content, or with pathFlag its text on a path) and the
// frame's place in the story's chain; false when the way from the item to the story breaks.
bool FrameStory(ConversionContext* ctx, const ItemNode* item, int32_t pathFlag, int32_t* story,
                int32_t* index);

// ---- The reader's stages ----

// Called once a text box exists for a frame (box 0: the frame made none): the frame's place in
// its chain, and at the chain's first frame that has a box, the story.
void ReadFrameStory(ConversionContext* ctx, const ItemNode* item, int32_t box, int32_t pathFlag);
void ReadStory(ConversionContext* ctx, int32_t storyUid, int32_t box);
// Pushes the run ranges of a story (list uid 0: none) on the run-range stack, in file positions
// (ReadStory maps them to host positions once the text is in).
void ReadRunRanges(ConversionContext* ctx, int32_t listUid);
void PopRunRange(ConversionContext* ctx);
void FreeRunRanges(ConversionContext* ctx);
// The story's text into the current text box; n: the paragraphs (one-byte returns). Answers
// false when the text was damaged (what was read stands).
bool ReadStoryText(ConversionContext* ctx, int32_t textUid, StoryPositions* positions, int32_t* n);
// The paragraph runs (paragraph set) or the character runs of a story.
void ApplyStoryRuns(ConversionContext* ctx, int32_t listUid, bool paragraph, const StoryPositions& positions);
// Tables, anchored items, notes and named references of a story.
void ReadStoryInlines(ConversionContext* ctx, int32_t listUid, const StoryPositions& positions);

// ---- What the story reader calls in other components ----

// Tables: the table of an anchor, then the tables of the story built, their cell text moved
// into them and the tables placed.
void ReadTable(ConversionContext* ctx, int32_t anchorUid, int32_t tag);
void BuildTables(ConversionContext* ctx);
int32_t DistributeCellText(ConversionContext* ctx);
void PlaceAnchoredTables(ConversionContext* ctx);
// The groups made inside an anchored item, and the anchored item as a box of the text.
void CloseItemGroup(ConversionContext* ctx);
// Moves a box so that its centre lies on the target box's centre.
void CentreBoxOnBox(int32_t box, int32_t target);

// ---- Helpers shared by the story files ----

// Appends one element to a list of the story lists, making the list on first use; false when
// the memory cannot be had.
template <typename T>
bool AppendStoryElement(MemHandle* list, const T& element);
// The top element of the run-range stack (a MemHandle of RunRanges, or 0).
MemHandle TopRunRanges(const ConversionContext* ctx);

// ---- Implementation ----

namespace detail {
// One block of a list: its first attribute record's data, as a cursor; false when the block
// has no data.
bool OpenStoryBlock(ConversionContext* ctx, int32_t blockUid, AttrRecord** block, ByteCursor* data);
// The block uids of a list object (attribute 609: int16 count, then per block an int32 not used
// and the uid); empty when the object or its list is missing.
std::vector<int32_t> StoryBlockUids(ConversionContext* ctx, int32_t listUid);
// In the old format, where runs carry no length: the bytes of a run of the kind after its
// character count, measured from its fields; -1 when the run does not fit.
int64_t MeasureStoryRun(const DocFile& doc, StoryRunKind kind, int32_t characters, ByteCursor at);
void NoteRunTooLong(ConversionContext* ctx, int32_t listUid, int32_t characters);
// A run that does not fit its block: the file is damaged.
void NoteStoryDamage(ConversionContext* ctx, int32_t listUid);
}  // namespace detail

template <typename Fn>
bool ForEachStoryRun(ConversionContext* ctx, int32_t listUid, StoryRunKind kind, Fn&& fn) {
  const bool paged = IsPagedFormat(*ctx);
  for (int32_t blockUid : detail::StoryBlockUids(ctx, listUid)) {
    AttrRecord* block = nullptr;
    ByteCursor data;
    if (!detail::OpenStoryBlock(ctx, blockUid, &block, &data)) return false;
    data.Seek(8);
    const int32_t runs = ReadInt16(*ctx, data);
    bool go = true;
    for (int32_t r = 0; r < runs && go; ++r) {
      ByteCursor run;
      if (paged) {
        const int32_t length = ReadInt32(*ctx, data);
        if (length < 4 || !data.Has(size_t(length))) {
          detail::NoteStoryDamage(ctx, listUid);
          go = false;
          break;
        }
        run = data.Sub(size_t(length));
      }
      ByteCursor& source = paged ? run : data;
      const int32_t characters = ReadInt32(*ctx, source);
      if (!source.ok()) {
        detail::NoteStoryDamage(ctx, listUid);
        go = false;
        break;
      }
      if (characters < 0 || characters > kMaxRunCharacters) {
        detail::NoteRunTooLong(ctx, listUid, characters);
        break;
      }
      if (!paged) {
        const int64_t bytes = detail::MeasureStoryRun(*ctx, kind, characters, data);
        run = data.Sub(bytes < 0 ? data.remaining() : size_t(bytes));
        if (bytes < 0) {  // what fits of the run is read, then the walk ends
          fn(characters, run);
          detail::NoteStoryDamage(ctx, listUid);
          go = false;
          break;
        }
      }
      go = fn(characters, run);
    }
    FreeAttrList(block);
    if (!go) return false;
  }
  return true;
}

template <typename UnitFn, typename PieceFn>
bool ForEachStoryCharacter(ConversionContext* ctx, int32_t textUid, UnitFn&& unit, PieceFn&& pieceEnd) {
  int32_t position = 0;
  bool intact = true;
  ForEachStoryRun(ctx, textUid, StoryRunKind::kText, [&](int32_t characters, ByteCursor& run) {
    while (characters > 0 && intact) {
      const uint16_t header = run.U16(DataOrder(*ctx));
      const int32_t count = header & 0x1FF;
      const bool wide = (header & 0x8000) != 0;
      intact = run.ok() && count != 0 && run.Has(size_t(count) * (wide ? 2 : 1));
      for (int32_t i = 0; intact && i < count; ++i, ++position)
        unit(wide ? char16_t(run.U16(DataOrder(*ctx))) : char16_t(run.U8()), wide, position);
      if (intact) pieceEnd();
      characters -= count;
    }
    return intact;
  });
  if (!intact) ctx->problems.damaged = true;
  return intact;
}

template <typename T>
bool AppendStoryElement(MemHandle* list, const T& element) {
  if (*list == 0) *list = NewMemHandle(int32_t(sizeof(T)), 0, 16, 1);
  auto* added = *list != 0 ? static_cast<T*>(AppendMemHandleElements(*list, 1, 1)) : nullptr;
  if (added == nullptr) return false;
  *added = element;
  UnlockMemHandle(*list);
  return true;
}

}  // namespace vorn
