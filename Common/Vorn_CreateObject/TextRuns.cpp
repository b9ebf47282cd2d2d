// Formatting story text: character runs, paragraph runs and the paragraphs' leading.
#include "Common/Vorn_CreateObject/TextRuns.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Common/ReadInDesign/Stories.h"
#include "Common/ReadInDesign/StyleLists.h"
#include "Common/Vorn_CreateObject/BulletsNumbering.h"
#include "Common/Vorn_CreateObject/SpineAlignment.h"
#include "Common/Vorn_CreateObject/StoryText.h"
#include "Common/Vorn_CreateObject/StyleSheets.h"
#include "Common/Vorn_CreateObject/TextAttrRanges.h"
#include "Common/Vorn_CreateObject/TextAttributes.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"
#include "Win/Prefs.h"

namespace vorn {

namespace {

using hostapi::kFixedOne;

constexpr int32_t kBreakColumn = 11;  // special character codes a run may ask for
constexpr int32_t kBreakBox = 12;
constexpr int32_t kLeadingCode = 29;
constexpr int32_t kLanguageCode = 25;
constexpr int32_t kLanguageFlagCode = 68;

// Paragraph attributes, character style sheets and kept leading values are sent only under this
// option; plain text handling (kTextPlain) also stops the character attributes.
bool UseStyles() { return ConversionOptions.textHandling == kTextUseStyles; }

// A character style of the document's chain (not a style group).
bool IsCharacterStyle(const ConversionContext* ctx, int32_t uid) {
  // Walks the linked list of character styles; a uid that only a style group carries answers
  // false, so its run is converted in full rather than overlaid on a style.
  for (const StyleRecord* s = ctx->documentLists.characterStyles; s != nullptr; s = s->next)
    if (IsStyleNode(s) && s->uid == uid) return true;
  return false;
}

// The special character a run asks for replaces each of its characters.
void InsertPendingSpecials(ConversionContext* ctx, int32_t story, int32_t start, int32_t end,
                           TextAttrBlock* block) {
  // The value is taken and cleared at once, so a block passed in again does not insert its special
  // a second time; zero and kAttrUnset mean no special.
  const int32_t value = block->specialChar;
  block->specialChar = 0;
  if (value == 0 || value == kAttrUnset) return;
  // Each position of [start, end) is selected on its own, so a run of three characters gets three
  // specials and the story's length stays the same.
  for (int32_t p = start; p < end; ++p) {
    SelectTextRange(ctx->currentTextBox, p, p + 1);
    if (value == kBreakColumn || value == kBreakBox) {
      XTSetCharAttribute(story, hostapi::kAttrTag, 0);
      // The unit goes in at p and pushes the run's character to p + 1, which the delete then
      // removes; the tag is set to 0 on both sides of the insertion.
      InsertUnit(story, p, value);
      XTSetCharAttribute(story, hostapi::kAttrTag, 0);
      XTDeleteText(story, p + 1, p + 2);
    } else if (value == hostapi::kSpecialNextBoxPage || value == hostapi::kSpecialPreviousBoxPage) {
      InsertSpecialCharacter(ctx, ctx->currentTextBox, p, value);
      XTDeleteText(story, p + 1, p + 2);
    } else if (value == kTagReference) {
      XTSetCharAttribute(story, hostapi::kAttrTag, value);
    }
  }
}

// Sends one character attribute and logs a refusal.
void SendCharAttribute(int32_t story, int32_t code, int32_t value) {
  // A refusal is only logged; the caller goes on with the next attribute.
  const int32_t status = XTSetCharAttribute(story, code, value);
  if (status != 0)
    VORN_LOG("XTSetCharAttribute %d = %d err=%d(%#x)", int(code), int(value), int(status), unsigned(status));
}

void SendParaAttribute(ConversionContext* ctx, int32_t story, int32_t start, int32_t end, int32_t code,
                       int32_t value) {
  // Set before the call, so the flag tells that a paragraph attribute was sent, whether the host
  // took it or not.
  ctx->storyLists.paragraphChanged = 1;
  const int32_t status = XTSetParaAttribute(story, start, end, code, value, 0);
  if (status != 0)
    VORN_LOG("XTSetParaAttribute %d = %d err=%d(%#x)", int(code), int(value), int(status), unsigned(status));
}

// The paragraph members in the order the host takes them: each code with its value.
struct ParaMember {
  int32_t code;
  int32_t value;
};

// Takes `bits` bits from `shift` on: flags 0x0180 with shift 7 and bits 2 give 3.
int32_t FlagField(int16_t flags, int shift, int bits) { return (flags >> shift) & ((1 << bits) - 1); }

// Built the same way for both records, so ApplyChangedParagraphAttributes can compare the old and
// new lists index by index; moving a member here changes the order in which the host receives it.
std::vector<ParaMember> ParaMembers(const HostParaRecord& r) {
  const auto& a = r.ruleAbove;
  const auto& b = r.ruleBelow;
  const int16_t f = r.flags;
  return {{1, FlagField(f, 0, 1)},
          {2, FlagField(f, 1, 1)},
          {3, FlagField(f, 2, 1)},
          {4, FlagField(f, 3, 1)},
          {5, FlagField(f, 4, 1)},
          {6, FlagField(f, 5, 1)},
          {34, a.colorIndex},
          {35, a.tint},
          {58, a.opacity},
          {60, a.blendMode},
          {36, a.leftIndent},
          {37, a.rightIndent},
          {38, a.offset},
          {32, a.weight},
          {33, a.lineStyle},
          {8, FlagField(f, 7, 2)},
          {10, FlagField(f, 11, 1)},
          {7, FlagField(f, 6, 1)},
          {41, b.colorIndex},
          {42, b.tint},
          {59, b.opacity},
          {61, b.blendMode},
          {43, b.leftIndent},
          {44, b.rightIndent},
          {45, b.offset},
          {39, b.weight},
          {40, b.lineStyle},
          {9, FlagField(f, 9, 2)},
          {11, FlagField(f, 12, 1)},
          {17, r.hyphenation},
          {18, r.alignment},
          {19, r.dropCapCharacters},
          {20, r.dropCapLines},
          {21, r.keepStartLines},
          {22, r.keepEndLines},
          {kLanguageCode, r.language},
          {kLeadingCode, r.leading},
          {30, r.spaceBefore},
          {31, r.spaceAfter},
          {26, r.leftIndent},
          {27, r.firstLineIndent},
          {28, r.rightIndent}};
}

#if VORN_HOST_VERSION != 8
constexpr int32_t kNumberingChangedCode = 69;
constexpr int32_t kRestartNumberingCode = 72;
constexpr int32_t kStartNumberCode = 73;

// The list of the paragraphs of [start, end): the numbering members, restart and start number
// on the range's first paragraph, the list itself and an outline level.
void SendListMembers(ConversionContext* ctx, int32_t story, int32_t start, int32_t end, const HostParaRecord& was,
                     const HostParaRecord& now, const TextAttrBlock* block) {
  const hostapi::HostParaNumbering& n = now.numbering;
  // Without a numbering asset nothing about lists is sent.
  if (n.numberingAsset == 0) return;
  if (n.numberingChanged != was.numbering.numberingChanged)
    SendParaAttribute(ctx, story, start, end, kNumberingChangedCode, n.numberingChanged);
  const int32_t first = block->rangeFirstParagraphEnd;
  // Restart and start number go only on the range's first paragraph when its end lies inside the
  // range: start 10, end 50 and a first end of 25 give 10 to 25; a first end of 0 or 60 gives the
  // whole range.
  const int32_t firstEnd = first > start && first < end ? first : end;
  SendParaAttribute(ctx, story, start, firstEnd, kRestartNumberingCode, n.restartNumbering);
  SendParaAttribute(ctx, story, start, firstEnd, kStartNumberCode, n.startNumber);
  // The list itself is set only when the asset differs from the current one, while restart and
  // start number above are sent every time.
  if (n.numberingAsset != was.numbering.numberingAsset) {
    ctx->storyLists.paragraphChanged = 1;
    const int32_t status = XTSetParaList(story, start, end, n.numberingAsset, n.listKind);
    if (status != 0) VORN_LOG("XTSetParaList %d err=%d(%#x)", int(n.numberingAsset), int(status), unsigned(status));
  }
  if (n.listKind == kBnOutlineKind && block->listLevel > 1) {
    // The host's outline level counts from 0 and the block's from 1, capped at kBnLevels:
    // listLevel 3 becomes 2, and level 1 sends nothing.
    const int32_t level = std::min(block->listLevel, kBnLevels) - 1;
    const int32_t status = XTSetParaOutlineLevel(story, start, end, level);
    if (status != 0) VORN_LOG("XTSetParaOutlineLevel %d err=%d(%#x)", int(level), int(status), unsigned(status));
  }
}
#endif

// Says what the host cannot hold of a run's values that its style does not hold as well (the
// style sheet said those).
void LogWhatTheRunCannotHold(ConversionContext* ctx, const TextAttrBlock* block, int32_t style,
                             bool paragraph, int32_t start, int32_t end) {
  // The same list is also computed for the style's own attributes and handed to the log call
  // beside the run's list; when the run has nothing the host cannot hold, no line is logged.
  const std::vector<std::string> values = ValuesTheHostCannotHold(ctx, block, paragraph);
  if (values.empty()) return;
  LogValuesTheHostCannotHold(values,
                             FormatString("%s %d-%d of story %d", paragraph ? "Paragraphs" : "Characters",
                                          int(start), int(end), int(ctx->currentStory)),
                             ValuesTheHostCannotHold(ctx, StyleAttrs(ctx, style, paragraph), paragraph));
}

// Host languages that set the paragraph's language flag.
[[maybe_unused]] bool LanguageFlag(int32_t language) {
  // Consulted only on hosts other than version 8, right after a language member is sent.
  return language == 14 || language == 51 || language == 52 || language == 54;
}

}  // namespace

int32_t ApplyCharacterAttributesToRange(int32_t box, const HostCharRecord& current, HostCharRecord next,
                                        int32_t textScale) {
  int32_t story = 0;
  // Plain text and a box without a story change nothing; the answer is 0 on every path.
  if (ConversionOptions.textHandling == kTextPlain || !BoxStory(box, &story, nullptr)) return 0;
  // A next record with no size or no scale is replaced whole by the default record, so any other
  // member set in it is dropped.
  if (next.size == 0 || next.scale == 0) next = DefaultCharacterRecord();
  const HostCharRecord& c = current;
  const HostCharRecord& n = next;
  // Each attribute goes to the host only when its value differs from the current one, so unchanged
  // members cost no call.
  const auto send = [&](bool differs, int32_t code, int32_t value) {
    if (differs) SendCharAttribute(story, code, value);
  };
  const bool vertical = (n.scaleFlags & hostapi::kScaleVertical) != 0;
  const int32_t bits = n.scaleFlags & hostapi::kScaleLigatureBits;
  const bool bitsDiffer = bits != (c.scaleFlags & hostapi::kScaleLigatureBits);
  send(n.fontId != c.fontId, hostapi::kAttrFont, n.fontId);
  send(n.styleBits != c.styleBits, hostapi::kAttrStyle, n.styleBits);
  send(n.size != c.size, hostapi::kAttrSize, n.size);
  // The scale is also resent when only the vertical flag flips, and goes under the vertical or
  // horizontal code as that flag says.
  send(n.scale != c.scale || vertical != ((c.scaleFlags & hostapi::kScaleVertical) != 0),
       vertical ? hostapi::kAttrVerticalScale : hostapi::kAttrHorizontalScale, n.scale);
  send(n.colorIndex != c.colorIndex, hostapi::kAttrColor, n.colorIndex);
  send(n.shade != c.shade, hostapi::kAttrShade, n.shade);
  // Sent only when the opacity differs; then a textScale other than kFixedOne takes the place of
  // the record's opacity.
  send(n.opacity != c.opacity, hostapi::kAttrOpacity, textScale != kFixedOne ? textScale : n.opacity);
  send(n.blendMode != c.blendMode, hostapi::kAttrBlendMode, n.blendMode);
  send(n.language != c.language, hostapi::kAttrLanguage, n.language);
  send(n.ligatures != c.ligatures, hostapi::kAttrLigatures, n.ligatures);
  send(n.tracking != c.tracking, hostapi::kAttrTracking, n.tracking);
  // The same ligature bits go under two codes, before and after kerning and baseline shift, both
  // only when the bits changed.
  send(bitsDiffer, hostapi::kAttrScaleBits, bits);
  send(n.kerning != c.kerning, hostapi::kAttrKerning, n.kerning);
  send(n.baselineShift != c.baselineShift, hostapi::kAttrBaselineShift, n.baselineShift);
  send(bitsDiffer, hostapi::kAttrLigatureSet, bits);
  return 0;
}

void ApplyChangedParagraphAttributes(ConversionContext* ctx, int32_t box, const HostParaRecord& current,
                                     const HostParaRecord& next, TextAttrBlock* block) {
  int32_t story = 0;
  int32_t start = 0;
  int32_t end = 0;
  if (!UseStyles() || XTGetBoxText(box, &story, &start, &end, nullptr) != 0) return;
  // Cleared here so that after the loop it tells whether any member was sent; SendParaAttribute
  // sets it.
  ctx->storyLists.paragraphChanged = 0;
  const std::vector<ParaMember> was = ParaMembers(current);
  const std::vector<ParaMember> now = ParaMembers(next);
  for (size_t i = 0; i < now.size(); ++i) {
    if (now[i].value == was[i].value) continue;
    SendParaAttribute(ctx, story, start, end, now[i].code, now[i].value);
#if VORN_HOST_VERSION != 8
    // On hosts other than 8, each language change is followed by its flag, 1 for the languages
    // LanguageFlag names and 0 otherwise.
    if (now[i].code == kLanguageCode)
      SendParaAttribute(ctx, story, start, end, kLanguageFlagCode, LanguageFlag(now[i].value) ? 1 : 0);
#endif
  }
#if VORN_HOST_VERSION != 8
  SendListMembers(ctx, story, start, end, current, next, block);
#endif
  // Tabs are sent whenever the block yields a handle, even when nothing else changed; the handle
  // is disposed after the call whatever the status.
  const hostapi::HostHandle tabs = NewTabHandle(block);
  if (tabs != 0) {
    const int32_t status = XTSetParaAttribute(story, start, end, hostapi::kParaAttrTabs, int32_t(tabs), 0);
    if (status != 0) VORN_LOG("XTSetParaAttribute tabs err=%d(%#x)", int(status), unsigned(status));
    XTDisposeHandle(tabs);
  }
}

int32_t ApplyCharacterRun(ConversionContext* ctx, int32_t start, int32_t end, TextAttrBlock* block,
                          int32_t style) {
  int32_t story = 0;
  int32_t length = 0;
  if (!BoxStory(ctx->currentTextBox, &story, &length)) return 0;
  // The range is clamped into the story: start -3 and end 120 in a story of 100 become 0 to 100,
  // and a start past the end is pulled back to it.
  end = std::clamp(end, 0, length);
  start = std::clamp(start, 0, end);
  // An empty range in a non-empty story does nothing; an empty story goes on with start and end
  // both 0.
  if (length > 0 && start == end) return 0;
  // Specials go in before the run's selection is made, since each of them selects its own
  // character.
  InsertPendingSpecials(ctx, story, start, end, block);
  SelectTextRange(ctx->currentTextBox, start, end);
  HostCharRecord current{};
  if (XTGetCharAttributes(story, 0, &current, 0) != 0) return 0;
  LogWhatTheRunCannotHold(ctx, block, style, false, start, end);
  HostCharRecord next = current;
  // Without a character style the block's values are converted into the record; with one they are
  // overlaid on the current values and the style sheet is sent, index 0 when none is found.
  if (!IsCharacterStyle(ctx, style)) {
    ConvertCharacterAttributes(ctx, block, &next);
  } else {
    OverlayCharacterAttributes(ctx, block, &next);
    if (UseStyles())
      SendCharAttribute(story, hostapi::kAttrCharStyleSheet,
                        std::max(FindHostStyleSheetIndex(ctx, kCharacterStyleKind, style), 0));
    // The glyph is recorded once and cleared so the block does not add it again.
    if (block->glyph != 0 && block->glyph != kAttrUnset) {
      AppendStoryElement(&ctx->storyLists.glyphs, block->glyph);
      block->glyph = 0;
    }
  }
  return ApplyCharacterAttributesToRange(ctx->currentTextBox, current, next, int32_t(ctx->textScale.opacity));
}

void ApplyParagraphStyleToRange(ConversionContext* ctx, int32_t* start, int32_t* end, TextAttrBlock* block,
                                int32_t style) {
  const int32_t box = ctx->currentTextBox;
  int32_t story = 0;
  int32_t length = 0;
  if (!BoxStory(box, &story, &length)) return;
  *end = std::clamp(*end, 0, length);
  *start = std::clamp(*start, 0, *end);
  // Plain text handling stops here, after the caller's range has already been clamped.
  if ((length > 0 && *start == *end) || ConversionOptions.textHandling == kTextPlain) return;
  SelectTextRange(box, *start, *end);
  HostParaRecord current{};
  uint8_t same = 0;
  // The current paragraph values are the base that conversion, numbering and spine alignment
  // change; only what differs from them is then sent.
  if (XTGetParaAttributes(story, *start, *end, 0, &current, &same) != 0) return;
  LogWhatTheRunCannotHold(ctx, block, style, true, *start, *end);
  HostParaRecord next = current;
  ConvertParagraphAttributes(ctx, block, &next);
  ApplyParagraphNumbering(ctx, style, box, block, &next);
  const PageSide side = AlignRunBySpine(block, box, &next);
  ApplyChangedParagraphAttributes(ctx, box, current, next, block);
  NoteSpineAlignedRun(ctx, block, box, side);
  // The style sheet is applied after the attributes, with index 0 when no host sheet matches; a
  // failure is only logged.
  const int32_t sheet = FindHostStyleSheetIndex(ctx, kParagraphStyleKind, style);
  const int32_t status = XTApplyParaStyleSheet(std::max(sheet, 0), 1, story);
  if (status != 0)
    VORN_LOG("XTApplyParaStyleSheet %d err=%d(%#x)", int(sheet), int(status), unsigned(status));
  // The leading is cleared before the block is read again for character values.
  block->leading = kAttrUnset;
  HostCharRecord currentChars{};
  if (XTGetCharAttributes(story, 0, &currentChars, 0) == 0) {
    // The character values start from an empty record, so those the block does not set stay zero,
    // and a record left without size or scale becomes the default one in
    // ApplyCharacterAttributesToRange.
    HostCharRecord chars{};
    ConvertCharacterAttributes(ctx, block, &chars);
    ApplyCharacterAttributesToRange(box, currentChars, chars, int32_t(ctx->textScale.opacity));
  }
  // The end is cut to the story's length as it now stands, so the caller's next range starts
  // inside the story.
  if (BoxStory(box, nullptr, &length)) *end = std::min(*end, length);
}

std::vector<int32_t> StoryParagraphEnds(int32_t story) {
  std::vector<int32_t> ends;
  int32_t count = 0;
  hostapi::HostHandle runs = 0;
  if (XTGetParagraphRuns(story, &count, &runs) != 0) return ends;
  // Each paragraph record holds two int32 fields on host version 8 and three on the others.
  const int32_t fields = VORN_HOST_VERSION == 8 ? 2 : 3;
  void* bytes = nullptr;
  int32_t size = 0;
  // If the size query fails, size stays 0 and the bound below reads no record.
  XTGetHandleSize(runs, &size);
  if (XTLockHandle(runs, &bytes) == 0) {
    const auto* p = static_cast<const int32_t*>(bytes);
    // The paragraphs follow one another from the story's start: each ends at the sum of the
    // lengths so far (the record's length is its second field on both hosts).
    int32_t e = 0;
    // A record is read only while it lies wholly within the handle's size; a count larger than the
    // data stops early.
    for (int32_t i = 0; i < count && (i + 1) * fields * 4 <= size; ++i) {
      // Lengths 5, 7 and 3 give ends 5, 12 and 15; a negative length counts as 0 and the sum stops
      // at INT32_MAX.
      e = int32_t(std::min<int64_t>(int64_t(e) + std::max(p[i * fields + 1], 0), INT32_MAX));
      ends.push_back(e);
    }
    XTUnlockHandle(runs);
  }
  // The handle is disposed whether or not it could be locked; a failed lock answers no ends.
  XTDisposeHandle(runs);
  return ends;
}

void ApplyLineValuesToParagraphs(ConversionContext* ctx) {
  const MemHandle kept = ctx->storyLists.keptRuns;
  int32_t story = 0;
  if (!UseStyles() || kept == 0 || !BoxStory(ctx->currentTextBox, &story, nullptr)) return;
  const int32_t keptCount = MemHandleCount(kept);
  const auto* k = keptCount > 0 ? static_cast<const KeptRun*>(LockMemHandle(kept)) : nullptr;
  if (k != nullptr) {
    const std::vector<int32_t> ends = StoryParagraphEnds(story);
    // Each kept run gives its value to the paragraphs it touches: from the first that ends after
    // the run's start, while they start before its end.
    std::vector<double> values(ends.size(), -1);
    std::vector<bool> found(ends.size(), false);
    for (int32_t j = 0; j < keptCount; ++j) {
      // upper_bound finds the first paragraph ending after the run's first: with ends 5, 12, 15, a
      // run from 6 to 13 touches paragraphs 1 (5 to 12) and 2 (12 to 15), since each starts before
      // 13.
      for (auto i = size_t(std::upper_bound(ends.begin(), ends.end(), k[j].first) - ends.begin());
           i < ends.size() && (i == 0 ? 0 : ends[i - 1]) < k[j].end; ++i) {
        // Where several runs touch a paragraph the largest value wins; -1 only fills the slot
        // until found is set.
        values[i] = found[i] ? std::max(values[i], k[j].value) : k[j].value;
        found[i] = true;
      }
    }
    // Each paragraph found gets its value as leading, truncated to int32, over the range from the
    // previous end to its own.
    for (size_t i = 0; i < ends.size(); ++i)
      if (found[i])
        SendParaAttribute(ctx, story, i == 0 ? 0 : ends[i - 1], ends[i], kLeadingCode, int32_t(values[i]));
  }
  if (k != nullptr) UnlockMemHandle(kept);
}

}  // namespace vorn
