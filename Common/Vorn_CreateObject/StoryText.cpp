// Story text on the host: insertion, selection, tagged runs and the markers pass.
#include "Common/Vorn_CreateObject/StoryText.h"

#include <algorithm>
#include <string>

#include "Common/ReadInDesign/Stories.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"
#include "framework/KVDate.h"

namespace vorn {

namespace {

constexpr int16_t kStyleNoBreak = 0x80;
constexpr int32_t kStyleBitsSelector = 2;

// The date a variable shows: today, day/month/year with the month's three-letter name.
std::u16string TodayText() {
  KVDate* today = KVDate::Now();
  KVString* text = today != nullptr ? today->Text(true) : nullptr;
  std::u16string out;
  if (text != nullptr)
    for (int32_t i = 0; i < text->Length(); ++i) out += char16_t(uint8_t(text->Data()[i]));
  ReleaseAndNull(&text);
  ReleaseAndNull(&today);
  return out;
}

// The document's file name: the last element of the path its record names.
std::u16string FileNameText(const ConversionContext* ctx) {
  const TextRec& name = ctx->fileRecord.name;
  const int32_t n = std::clamp(name.count, 0, kTextRecStorage);
  int32_t start = n;
  while (start > 0 && name.units[start - 1] != u'\\' && name.units[start - 1] != u'/') --start;
  return std::u16string(name.units + start, name.units + n);
}

// Inserts text at p and answers its length; with an end, moves the end by it.
int32_t InsertMarkerText(int32_t story, int32_t p, const std::u16string& text, int32_t* end) {
  if (text.empty() || XTInsertText(story, p, int32_t(text.size()), text.data(), 0) != 0) return 0;
  if (end != nullptr) *end += int32_t(text.size());
  return int32_t(text.size());
}

// A space, tab or hyphen that must not break a line.
int32_t InsertNoBreak(int32_t box, int32_t story, int32_t p, char16_t unit, int32_t* end) {
  const int32_t n = InsertMarkerText(story, p, std::u16string(1, unit), end);
  if (n == 0) return 0;
  int32_t bits = 0;
  SelectTextRange(box, p, p + 1);
  if (XTGetCharAttributes(story, kStyleBitsSelector, &bits, 0) == 0)
    XTSetCharAttribute(story, hostapi::kAttrStyle, bits | kStyleNoBreak);
  return n;
}

// The first reference of the story's list not used yet (set to used); -1 when none is left.
int32_t TakeReference(ConversionContext* ctx) {
  const MemHandle list = ctx->storyLists.references;
  const int32_t n = MemHandleCount(list);
  auto* refs = n > 0 ? static_cast<StoryMarker*>(LockMemHandle(list)) : nullptr;
  int32_t value = -1;
  for (int32_t i = 0; refs != nullptr && i < n && value < 0; ++i) {
    if (refs[i].value < 0) continue;
    value = refs[i].value;
    refs[i].value = -1;
  }
  if (refs != nullptr) UnlockMemHandle(list);
  return value;
}

// A text variable: a page number, the file name, a date, or "*" for a text the converter cannot
// know. Answers the units it put at p.
int32_t InsertReference(ConversionContext* ctx, int32_t box, int32_t story, int32_t p, int32_t* end) {
  const int32_t value = TakeReference(ctx);
  if (value == kReferenceChapterNumber || value == kReferenceLastPage) {
    InsertSpecialCharacter(
        ctx, box, p,
        value == kReferenceLastPage ? hostapi::kSpecialNextBoxPage : hostapi::kSpecialCurrentPage);
    if (end != nullptr) ++*end;
    return 1;
  }
  if (value == kReferenceFileName) return InsertMarkerText(story, p, FileNameText(ctx), end);
  if (value >= kReferenceDate && value < kReferenceOtherText)
    return InsertMarkerText(story, p, TodayText(), end);
  return InsertMarkerText(story, p, u"*", end);
}

// The first glyph of the story's list not used yet (set to used); 0 when none is left.
int32_t TakeGlyph(ConversionContext* ctx) {
  const MemHandle list = ctx->storyLists.glyphs;
  const int32_t n = MemHandleCount(list);
  auto* glyphs = n > 0 ? static_cast<int32_t*>(LockMemHandle(list)) : nullptr;
  int32_t glyph = 0;
  for (int32_t i = 0; glyphs != nullptr && i < n && glyph == 0; ++i) std::swap(glyph, glyphs[i]);
  if (glyphs != nullptr) UnlockMemHandle(list);
  return glyph;
}

// A glyph marker: the glyph a character style named (7006) in the marker's formatting.
int32_t ReplaceGlyphMarker(ConversionContext* ctx, int32_t box, int32_t story, int32_t p, int32_t* end) {
  SelectTextRange(box, p, p + 1);
  hostapi::HostTextStyle style{};
  const bool styled = XTGetTextStyle(story, &style) == 0;
  RemoveMarker(box, story, p, end);
  const int32_t glyph = TakeGlyph(ctx);
  if (!styled || glyph == 0 || XTInsertGlyph(story, p, glyph & 0xFFFF, style, 0) != 0) return 0;
  if (end != nullptr) ++*end;
  return 1;
}

// The number of the footnote whose marker has this index in the story, 0 when unknown.
int32_t FootnoteNumber(const ConversionContext* ctx, int32_t index) {
  const MemHandle list = ctx->storyLists.footnoteNumbers;
  if (index < 0 || index >= MemHandleCount(list)) return 0;
  const auto* n = static_cast<const int32_t*>(MemHandleElementAt(list, index, 1));
  const int32_t number = n != nullptr ? *n : 0;
  UnlockMemHandle(list);
  return number;
}

// The markers the pass replaces; special characters (5 to 7), anchored items' markers and tags
// of others are passed over.
bool IsReplacedMarker(int32_t kind) {
  for (int32_t k : {kTagNoBreakSpace, kTagRightIndentTab, kTagNoBreakHyphen, kTagTableHeader, kTagIgnored,
                    kTagEndNested, kTagReference, kTagFootnote, kTagNote, kTagTable, kTagStoryEnd, kTagGlyph})
    if (kind == k) return true;
  return false;
}

// An anchored item's marker in a table cell's text: the anchored box recorded at that position
// goes with the text into the cell, and is pasted there at the marker (the entry now names the
// cell's box). Answers the units that stand at p for it: the marker stays (1); a marker without
// a box goes (0).
int32_t PlaceAnchoredBoxOfCell(ConversionContext* ctx, int32_t box, int32_t story, int32_t p, int32_t* end,
                               int32_t cellBox) {
  const MemHandle list = ctx->recordArrays.anchoredItems;
  const int32_t n = MemHandleCount(list);
  auto* entries = n > 0 ? static_cast<AnchoredItemEntry*>(LockMemHandle(list)) : nullptr;
  bool kept = false;
  for (int32_t i = 0; entries != nullptr && i < n && !kept; ++i) {
    AnchoredItemEntry& e = entries[i];
    if (e.textBox != box || e.textPosition != p || XTBoxExists(e.anchoredBox) == 0) continue;
    e.textBox = cellBox;
    kept = true;
  }
  if (entries != nullptr) UnlockMemHandle(list);
  if (kept) return 1;
  RemoveMarker(box, story, p, end);
  return 0;
}

// One marker at p: what replaces it; answers the units that now stand at p for it (the walk
// goes on after them).
int32_t ReplaceMarker(ConversionContext* ctx, int32_t box, int32_t story, int32_t p, int32_t tag,
                      int32_t* end) {
  const int32_t kind = MarkerKind(tag);
  if (kind == kTagGlyph) return ReplaceGlyphMarker(ctx, box, story, p, end);
  RemoveMarker(box, story, p, end);
  if (kind == kTagNoBreakSpace) return InsertNoBreak(box, story, p, u' ', end);
  if (kind == kTagRightIndentTab) return InsertNoBreak(box, story, p, u'\t', end);
  if (kind == kTagNoBreakHyphen) return InsertNoBreak(box, story, p, u'-', end);
  if (kind == kTagReference) return InsertReference(ctx, box, story, p, end);
  if (kind == kTagFootnote) {
    const int32_t number = FootnoteNumber(ctx, tag & 0xFFFF);
    if (number <= 0) return 0;
    const std::string digits = std::to_string(number);
    return InsertMarkerText(story, p, std::u16string(digits.begin(), digits.end()), end);
  }
  return 0;
}

}  // namespace

// Removes the marker at p (one unit); with an end, moves the end by the change.
void RemoveMarker(int32_t box, int32_t story, int32_t p, int32_t* end) {
  SelectTextRange(box, p, p + 1);
  XTSetCharAttribute(story, hostapi::kAttrTag, 0);
  if (XTDeleteText(story, p, p + 1) == 0 && end != nullptr) --*end;
}

bool BoxStory(int32_t box, int32_t* story, int32_t* length) {
  if (box == 0) return false;
  return XTGetBoxText(box, story, nullptr, nullptr, length) == 0;
}

int32_t InsertStoryText(int32_t box, int32_t position, int32_t count, const char16_t* units) {
  int32_t story = 0;
  if (!BoxStory(box, &story, nullptr)) return hostapi::kErrBadId;
  return XTInsertText(story, position, count, units, 0);
}

int32_t InsertNarrowText(int32_t story, int32_t position, int32_t count, const char* bytes, int32_t) {
  if (count <= 0 || bytes == nullptr) return 0;
  std::u16string units(size_t(count), u'\0');
  for (int32_t i = 0; i < count; ++i) units[size_t(i)] = char16_t(uint8_t(bytes[i]));
  return XTInsertText(story, position, count, units.data(), 0);
}

int32_t InsertCharacterValue(int32_t box, int32_t position, int32_t value) {
  int32_t story = 0;
  if (!BoxStory(box, &story, nullptr)) return hostapi::kErrBadId;
  return InsertUnit(story, position, value);
}

int32_t InsertUnit(int32_t story, int32_t position, int32_t value) {
  const char16_t unit = char16_t(value);
  return XTInsertText(story, position, 1, &unit, 0);
}

void InsertSpecialCharacter(ConversionContext*, int32_t box, int32_t position, int32_t value) {
  int32_t story = 0;
  if (!BoxStory(box, &story, nullptr)) return;
  const int32_t status = XTInsertSpecialCharacter(story, position, value, 0, 0, 0);
  if (status != 0)
    VORN_LOG("XTInsertSpecialCharacter err=%d(%#x), value %#x", int(status), unsigned(status),
             unsigned(value));
  XTSetTextSelection(story, position + 1, position + 1, 0);
  XTSetCharAttribute(story, hostapi::kAttrTag, 0);
}

void ClampToStoryLength(int32_t box, int32_t* position) {
  int32_t length = 0;
  if (BoxStory(box, nullptr, &length) && *position > length) *position = length;
}

int32_t SelectTextRange(int32_t box, int32_t start, int32_t end) {
  int32_t story = 0;
  if (!BoxStory(box, &story, nullptr)) return 0;
  return XTSetTextSelection(story, start, end, 0);
}

uint8_t NextTaggedRun(int32_t story, int32_t* position, int32_t direction, int32_t reserved, int32_t* tag,
                      int32_t* length) {
  return XTNextTaggedRun(story, position, direction, reserved, tag, length) == 1 ? 1 : 0;
}

int32_t ProcessStoryMarkers(ConversionContext* ctx, int32_t start, int32_t* end, int32_t mode) {
  const int32_t box = ctx->currentTextBox;
  int32_t story = 0;
  int32_t units = 0;
  if (!BoxStory(box, &story, &units)) return 0;
  int32_t p = start;
  int32_t tag = 0;
  int32_t length = 0;
  // Every step removes a marker or moves on; a marker the host keeps is passed over, so the walk
  // ends within as many steps as the story has units (and the units inserted for markers).
  for (int64_t steps = 2 * int64_t(units) + 16;
       steps > 0 && NextTaggedRun(story, &p, 1, 0, &tag, &length) != 0 && (end == nullptr || p < *end);
       --steps) {
    const int32_t at = p;
    int32_t before = 0;
    BoxStory(box, nullptr, &before);
    if (MarkerKind(tag) == kTagAnchor && mode != 0) {
      p += PlaceAnchoredBoxOfCell(ctx, box, story, p, end, mode);
    } else if (!IsReplacedMarker(MarkerKind(tag))) {
      p += std::max(length, 1);
    } else {
      p += ReplaceMarker(ctx, box, story, p, tag, end);
    }
    // A marker the host kept (the text is as long as before) is passed over; a run of markers of
    // one tag (a table's row markers) loses one marker per step.
    int32_t after = 0;
    BoxStory(box, nullptr, &after);
    int32_t next = p;
    int32_t again = 0;
    if (p == at && after >= before && NextTaggedRun(story, &next, 1, 0, &again, &length) != 0 && next == at &&
        again == tag)
      ++p;
  }
  return 0;
}

}  // namespace vorn
