// A story's text into its text box: the pieces of every text run, characters mapped to the
// host's, the story's special characters as one-character markers, U+FEFF left out.
#include "Common/ReadInDesign/Stories.h"
#include "Common/Vorn_CreateObject/StoryText.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "hostapi/Functions.h"

namespace vorn {

namespace {

constexpr char16_t kXmlMarker = 0xFEFF;
constexpr char16_t kParagraphEnd = 13;
constexpr int32_t kFootnoteMark = 4;

// What a file character becomes: a unit of text, a marker, or nothing.
struct MappedCharacter {
  enum Kind { kUnit, kMarker, kDropped } kind;
  int32_t value;  // the unit, or the marker tag (without its count)
};

MappedCharacter MapByteCharacter(uint8_t c) {
  switch (c) {
    case 22:
      return {MappedCharacter::kMarker, kTagTable};
    case kFootnoteMark:
      return {MappedCharacter::kMarker, kTagFootnote};
    case 26:
      return {MappedCharacter::kMarker, kTagGlyph};
    case 3:
      return {MappedCharacter::kMarker, kTagEndNested};
    case 8:
      return {MappedCharacter::kMarker, kTagRightIndentTab};
    case 23:
      return {MappedCharacter::kMarker, kTagTableHeader};
    case 160:
      return {MappedCharacter::kMarker, kTagNoBreakSpace};
    case 24:
    case 25:
      return {MappedCharacter::kMarker, hostapi::kSpecialCurrentPage};
    case 7:
      return {MappedCharacter::kUnit, 30};
    case 10:
      return {MappedCharacter::kUnit, 7};
    case 9:
    case 13:
      return {MappedCharacter::kUnit, c};
    default:
      return {MappedCharacter::kUnit, c < 32 ? 32 : c};
  }
}

MappedCharacter MapWideCharacter(char16_t c) {
  switch (c) {
    case kXmlMarker:
      return {MappedCharacter::kDropped, 0};
    case 0xFFFC:
      return {MappedCharacter::kMarker, kTagAnchor};
    case 26:
    case 0xE001:
    case 0xE004:
    case 0xFFFD:
      return {MappedCharacter::kMarker, kTagGlyph};
    case 0xE006:
    case 0xE007:
    case 0xE008:
    case 0xE009:
    case 0xE00A:
    case 0xFFFE:
    case 0xFFFF:
      return {MappedCharacter::kMarker, kTagIgnored};
    case 0x2011:
      return {MappedCharacter::kMarker, kTagNoBreakHyphen};
    case 0xE002:
      return {MappedCharacter::kMarker, hostapi::kSpecialCurrentPage};
    default:
      return {MappedCharacter::kUnit, c};
  }
}

// The owner of a file position by the story's run ranges: the story itself without ranges.
int32_t OwnerAt(MemHandle ranges, int32_t position, int32_t story) {
  const int32_t n = MemHandleCount(ranges);
  const auto* r = n > 0 ? static_cast<const RunRange*>(LockMemHandle(ranges)) : nullptr;
  int32_t owner = story;
  for (int32_t i = 0; r != nullptr && i < n; ++i) {
    if (position >= r[i].first && position <= r[i].last) {
      owner = r[i].owner;
      break;
    }
  }
  if (r != nullptr) UnlockMemHandle(ranges);
  return owner;
}

// The text going into the box: a batch of units, the position they go to, the marker counts.
class TextSink {
 public:
  TextSink(ConversionContext* ctx, StoryPositions* positions) : ctx_(ctx), positions_(positions) {
    ranges_ = TopRunRanges(ctx);
    footnoteBase_ = ctx->storyLists.footnotes;
  }

  // One file character at the given file position.
  void Add(const MappedCharacter& m, int32_t filePosition) {
    if (m.kind == MappedCharacter::kDropped) {
      positions_->dropped.push_back(filePosition);
      return;
    }
    if (m.kind == MappedCharacter::kUnit) {
      NoteReturn(m.value);
      batch_[count_++] = char16_t(m.value);
      if (count_ == kTextBatchUnits) Flush();
      return;
    }
    AddMarker(m.value, filePosition);
  }

  // After the last character: the return the text ends with, when nothing follows it.
  void Finish() {
    Flush();
    if (lastReturnHost_ >= 0 && lastReturnHost_ == position_ - 1) positions_->endReturn = lastReturnHost_;
  }

  void Flush() {
    if (count_ == 0) return;
    InsertStoryText(ctx_->currentTextBox, position_, count_, batch_);
    position_ += count_;
    count_ = 0;
  }

 private:
  void NoteReturn(int32_t unit) {
    if (unit == kParagraphEnd) lastReturnHost_ = position_ + count_;
  }

  void AddMarker(int32_t kind, int32_t filePosition) {
    int32_t tag = kind;
    if (kind == kTagTable || kind == kTagFootnote) {
      int32_t& counter = kind == kTagTable ? tables_ : footnotes_;
      tag = kind | (counter & 0xFFFF);
      ++counter;
    }
    if (kind == kTagTable)
      AppendStoryElement(&ctx_->storyLists.tableMarkers, StoryMarker{tag, position_ + count_});
    if (kind == kTagFootnote) NumberFootnote(filePosition);
    Flush();
    InsertSpecialCharacter(ctx_, ctx_->currentTextBox, position_, tag);
    ++position_;
  }

  // A footnote mark in the story's own text is a reference; one in a footnote's text begins the
  // footnote. The n-th of each kind gets the n-th footnote number of the document.
  void NumberFootnote(int32_t filePosition) {
    const bool reference = OwnerAt(ranges_, filePosition, positions_->storyUid) == positions_->storyUid;
    int32_t& seen = reference ? references_ : bodies_;
    const int32_t number = footnoteBase_ + (++seen);
    AppendStoryElement(&ctx_->storyLists.footnoteNumbers, number);
    if (reference) ctx_->storyLists.footnotes = number;
  }

  ConversionContext* ctx_;
  StoryPositions* positions_;
  MemHandle ranges_ = 0;
  char16_t batch_[kTextBatchUnits] = {};
  int32_t count_ = 0;
  int32_t position_ = 0;
  int32_t tables_ = 0;
  int32_t footnotes_ = 0;
  int32_t references_ = 0;
  int32_t bodies_ = 0;
  int32_t footnoteBase_ = 0;
  int32_t lastReturnHost_ = -1;
};

}  // namespace

bool ReadStoryText(ConversionContext* ctx, int32_t textUid, StoryPositions* positions, int32_t* n) {
  *n = 0;
  TextSink sink(ctx, positions);
  int32_t position = 0;
  const bool intact = ForEachStoryCharacter(
      ctx, textUid,
      [&](char16_t unit, bool wide, int32_t filePosition) {
        position = filePosition + 1;
        if (wide) {
          sink.Add(MapWideCharacter(unit), filePosition);
          return;
        }
        if (unit == kParagraphEnd) ++*n;
        sink.Add(MapByteCharacter(uint8_t(unit)), filePosition);
      },
      [&sink] { sink.Flush(); });
  sink.Finish();
  if (!intact) {
    ctx->problemFlags.textProblems = 1;
    VORN_LOG("Story text %d: a damaged piece after character %d; the rest of the story is not read",
             int(textUid), int(position));
  }
  return intact;
}

}  // namespace vorn
