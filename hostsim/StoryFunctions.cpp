// Host functions of stories: a box's text, the selection, inserting and deleting units, special
// characters, tagged runs, character and paragraph attributes and paragraph style sheets.
#include <algorithm>
#include <cstring>

#include "GroupModel.h"
#include "StoryRecords.h"
#include "hostsim/Host.h"
#include "hostsim/ListAssets.h"
#include "hostsim/Stories.h"

namespace hostsim {

namespace {

namespace fn = hostapi::fn;
using hostapi::HostHandle;

// The longest text the stand-in keeps in one story.
constexpr int32_t kMaxStoryLength = 1 << 24;

StoryModel& Stories() { return Host::Current().stories(); }

HostStory* StoryOf(int32_t id) { return Stories().ById(id); }

// Null when the story's document is not found; Store then rejects any colour value other than
// kNoColorSwatch.
const ColorList* DocumentColors(const HostStory& s) {
  const HostDocument* doc = Host::Current().documents().DocumentByRef(s.document);
  return doc != nullptr ? &doc->colors : nullptr;
}

// start equal to end is allowed and names a caret.
bool ValidRange(const HostStory& s, int32_t start, int32_t end) {
  return start >= 0 && start <= end && end <= s.length();
}

// The box's story is made on first request; a missing box gives kErrBadId and a non-text box
// kErrBadParam. Each output pointer may be null and is then skipped.
int32_t GetBoxText(int32_t box, int32_t* story, int32_t* start, int32_t* end, int32_t* length) {
  const HostBox* b = Host::Current().boxes().BoxById(box);
  if (b == nullptr) return hostapi::kErrBadId;
  HostStory* s = Stories().ForBox(box, true);
  if (s == nullptr) return hostapi::kErrBadParam;  // not a text box
  if (story != nullptr) *story = s->id;
  if (start != nullptr) *start = s->selectionStart;
  if (end != nullptr) *end = s->selectionEnd;
  if (length != nullptr) *length = s->length();
  return 0;
}

// On failure the old selection stays.
int32_t SetTextSelection(int32_t story, int32_t start, int32_t end, int32_t) {
  HostStory* s = StoryOf(story);
  if (s == nullptr) return hostapi::kErrBadId;
  if (!ValidRange(*s, start, end)) return hostapi::kErrBadParam;
  s->selectionStart = start;
  s->selectionEnd = end;
  return 0;
}

// The character format at the selection's start (the one an insertion there takes when the
// selection is empty).
const CharFormat& SelectedCharFormat(const HostStory& s) {
  const int32_t p = s.selectionStart;
  // With a selection the first selected unit is read; with a caret the unit before it, so a caret
  // at 3 reads unit 2 and one at 0 reads unit 0.
  const uint32_t f = s.selectionStart < s.selectionEnd ? s.charFormat[size_t(p)] : s.CharFormatForInsert(p);
  return s.charFormats[f];
}

// Selector 0 copies the whole character record, so out must hold one; any other selector names one
// attribute and writes four bytes.
int32_t GetCharAttributes(int32_t story, int32_t selector, void* out, int32_t) {
  HostStory* s = StoryOf(story);
  if (s == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  const CharFormat& f = SelectedCharFormat(*s);
  if (selector == 0) {
    std::memcpy(out, &f.record, sizeof f.record);
    return 0;
  }
  int32_t value = 0;
  // Selectors map to attribute codes by negation: selector 5 gives code -105.
  const int32_t code = -(100 + selector);
  if (code == hostapi::kAttrTag) {
    const int32_t p = s->selectionStart;
    // The tag is read at the selection start, and is 0 when that start is the end of the text.
    value = p < s->length() ? s->tags[size_t(p)] : 0;
  } else if (code == hostapi::kAttrCharStyleSheet) {
    value = f.styleSheet;
  } else if (!ReadCharAttribute(f, code, &value)) {
    return hostapi::kErrBadParam;
  }
  std::memcpy(out, &value, sizeof value);
  return 0;
}

// Applies fn to the character format of every unit of [start, end); an empty story's own
// format when the story is empty.
template <typename Fn>
int32_t ChangeCharFormats(HostStory& s, Fn&& fn) {
  // An empty story has no units, so the format its next insertion takes is changed instead.
  if (s.length() == 0) {
    CharFormat f = s.charFormats[s.emptyChar];
    if (!fn(f)) return hostapi::kErrBadParam;
    s.emptyChar = s.InternChar(f);
    return 0;
  }
  // Maps old format number to new, so each distinct format is changed and interned once: a
  // thousand units in two formats call fn and InternChar only twice.
  std::map<uint32_t, uint32_t> changed;
  // The range is the current selection; a caret changes no unit and still returns 0.
  for (int32_t p = s.selectionStart; p < s.selectionEnd; ++p) {
    uint32_t& unit = s.charFormat[size_t(p)];
    auto it = changed.find(unit);
    if (it == changed.end()) {
      CharFormat f = s.charFormats[unit];
      if (!fn(f)) return hostapi::kErrBadParam;
      it = changed.emplace(unit, s.InternChar(f)).first;
    }
    unit = it->second;
  }
  return 0;
}

int32_t SetCharAttribute(int32_t story, int32_t code, int32_t value) {
  HostStory* s = StoryOf(story);
  if (s == nullptr) return hostapi::kErrBadId;
  // Tags are written over the selection directly; they are not formats and are not interned.
  if (code == hostapi::kAttrTag) {
    std::fill(s->tags.begin() + s->selectionStart, s->tags.begin() + s->selectionEnd, value);
    return 0;
  }
  if (code == hostapi::kAttrCharStyleSheet) {
    // Style sheet 0 is taken without a lookup; any other must be a character style sheet of the
    // story's document.
    if (value != 0 && StyleSheetOf(s->document, hostapi::kAssetCharStyleSheet, value) == nullptr)
      return hostapi::kErrBadParam;
    return ChangeCharFormats(*s, [&](CharFormat& f) {
      f.styleSheet = value;
      return true;
    });
  }
  // The document's colours let WriteCharAttribute check colour values.
  const ColorList* colors = DocumentColors(*s);
  return ChangeCharFormats(*s, [&](CharFormat& f) { return WriteCharAttribute(&f, code, value, colors); });
}

int32_t GetParaAttributes(int32_t story, int32_t start, int32_t end, int32_t, void* out, uint8_t* same) {
  HostStory* s = StoryOf(story);
  if (s == nullptr) return hostapi::kErrBadId;
  if (out == nullptr || !ValidRange(*s, start, end)) return hostapi::kErrBadParam;
  // The reported record is the paragraph format of the unit at start, or of the last unit when
  // start is the length.
  const uint32_t first = s->ParaFormatForInsert(start);
  ParaRecordToHost(s->paraFormats[first].record, out);
  if (same != nullptr) {
    // same is 1 only when every unit of [start, end) has that same format number; an empty range
    // gives 1.
    bool uniform = true;
    for (int32_t p = start; p < end && uniform; ++p) uniform = s->paraFormat[size_t(p)] == first;
    *same = uniform ? 1 : 0;
  }
  return 0;
}

// Applies fn to the paragraph format of every paragraph that [start, end) touches.
template <typename Fn>
int32_t ChangeParaFormats(HostStory& s, int32_t start, int32_t end, Fn&& fn) {
  // As in ChangeCharFormats, an empty story changes the format its next insertion takes.
  if (s.length() == 0) {
    ParaFormat f = s.paraFormats[s.emptyPara];
    if (!fn(f)) return hostapi::kErrBadParam;
    s.emptyPara = s.InternPara(f);
    return 0;
  }
  int32_t ps = 0;
  int32_t pe = 0;
  s.ParagraphAt(start, &ps, &pe);
  // In a non-empty story this happens only when the text ends with a paragraph end, so ps is at
  // least 1 and ps - 1 lies in the final real paragraph.
  if (ps == pe) s.ParagraphAt(ps - 1, &ps, &pe);  // the empty paragraph after a final 13
  // Each paragraph is changed from its first unit's format and the result fills the whole
  // paragraph. For text "ab", end, "cd" and range [1, 4), paragraphs [0, 3) and [3, 5) change; an
  // empty range still changes the paragraph holding start.
  while (true) {
    ParaFormat f = s.paraFormats[s.paraFormat[size_t(ps)]];
    if (!fn(f)) return hostapi::kErrBadParam;
    std::fill(s.paraFormat.begin() + ps, s.paraFormat.begin() + pe, s.InternPara(f));
    if (pe >= end || pe >= s.length()) break;
    s.ParagraphAt(pe, &ps, &pe);
  }
  return 0;
}

int32_t SetParaAttribute(int32_t story, int32_t start, int32_t end, int32_t code, int32_t value, int32_t) {
  // Every call is noted with its code before any check.
  Host::Current().Note("code " + std::to_string(code));
  HostStory* s = StoryOf(story);
  if (s == nullptr) return hostapi::kErrBadId;
  if (!ValidRange(*s, start, end)) return hostapi::kErrBadParam;
  if (code == hostapi::kParaAttrTabs) {
    // For tabs, value is a handle to a memory block of tab records.
    const HostMemoryBlock* block = Host::Current().boxes().HandleFor(HostHandle(value));
    if (block == nullptr) return hostapi::kErrBadId;
    constexpr size_t kTabSize = sizeof(hostapi::HostTabRecord);
    // The block must hold whole records, at most kMaxTabs of them; an empty block clears the tabs.
    if (block->bytes.size() % kTabSize != 0 || block->bytes.size() > hostapi::kMaxTabs * kTabSize)
      return hostapi::kErrBadParam;
    std::vector<hostapi::HostTabRecord> tabs(block->bytes.size() / kTabSize);
    if (!tabs.empty()) std::memcpy(tabs.data(), block->bytes.data(), block->bytes.size());
    return ChangeParaFormats(*s, start, end, [&](ParaFormat& f) {
      f.tabs = tabs;
      return true;
    });
  }
  const ColorList* colors = DocumentColors(*s);
  return ChangeParaFormats(*s, start, end,
                           [&](ParaFormat& f) { return WriteParaAttribute(&f, code, value, colors); });
}

// Puts the paragraphs of the range into a list (or takes them out of one).
int32_t SetParaList(int32_t story, int32_t start, int32_t end, int32_t assetId, int32_t kind) {
  HostStory* s = StoryOf(story);
  if (s == nullptr) return hostapi::kErrBadId;
  if (!ValidRange(*s, start, end)) return hostapi::kErrBadParam;
  const HostDocument* doc = Host::Current().documents().DocumentByRef(s->document);
  const AssetSpace* space = doc != nullptr ? Host::Current().assets().Find(doc->assetSpace) : nullptr;
  // A failing positive asset id is reported as kErrBadId, and a zero or negative one as
  // kErrBadParam.
  if (!ValidParagraphList(space, assetId, kind)) return assetId > 0 ? hostapi::kErrBadId : hostapi::kErrBadParam;
  return ChangeParaFormats(*s, start, end, [&](ParaFormat& f) {
    f.record.numbering.numberingAsset = assetId;
    f.record.numbering.listKind = kind;
    // Outline levels belong only to outline-style lists, so moving a paragraph into another kind
    // of list resets its level to 0.
    if (kind != hostapi::kAssetOutlineStyle) f.outlineLevel = 0;
    return true;
  });
}

// The outline level of the paragraphs of the range, which must be in an outline style's list.
int32_t SetParaOutlineLevel(int32_t story, int32_t start, int32_t end, int32_t level) {
  HostStory* s = StoryOf(story);
  if (s == nullptr) return hostapi::kErrBadId;
  // Levels run from 0 to kOutlineLevels - 1.
  if (!ValidRange(*s, start, end) || level < 0 || level >= hostapi::kOutlineLevels) return hostapi::kErrBadParam;
  return ChangeParaFormats(*s, start, end, [&](ParaFormat& f) {
    // A paragraph outside an outline style's list makes the call return kErrBadParam.
    if (f.record.numbering.listKind != hostapi::kAssetOutlineStyle) return false;
    f.outlineLevel = level;
    return true;
  });
}

int32_t GetStoryText(int32_t story, int32_t start, int32_t count, char16_t* out, int32_t* written) {
  HostStory* s = StoryOf(story);
  if (s == nullptr) return hostapi::kErrBadId;
  // start may equal the length, and then nothing is copied.
  if (out == nullptr || written == nullptr || start < 0 || start > s->length() || count < 0)
    return hostapi::kErrBadParam;
  // Fewer than count units are written when the text ends first; no terminator is added, so
  // callers use written.
  const int32_t n = std::min(count, s->length() - start);
  std::copy(s->text.begin() + start, s->text.begin() + start + n, out);
  *written = n;
  return 0;
}

int32_t GetParagraphRuns(int32_t story, int32_t* count, HostHandle* out) {
  HostStory* s = StoryOf(story);
  if (s == nullptr) return hostapi::kErrBadId;
  if (count == nullptr || out == nullptr) return hostapi::kErrBadParam;
  // Two fields per paragraph (start, length), or three with the paragraph style sheet unless
  // hostVersion() is 8: text "ab", end, "cd" gives [0, 3, sheet, 3, 2, sheet] and a count of 2.
  const bool wide = Host::Current().hostVersion() != 8;
  std::vector<int32_t> fields;
  int32_t n = 0;
  for (int32_t ps = 0, pe = 0; ps < s->length(); ps = pe, ++n) {
    s->ParagraphAt(ps, &ps, &pe);
    fields.push_back(ps);
    fields.push_back(pe - ps);
    if (wide) fields.push_back(s->paraFormats[s->paraFormat[size_t(ps)]].styleSheet);
  }
  std::vector<uint8_t> bytes(fields.size() * sizeof(int32_t));
  // An empty story gives a count of 0 and a handle with no bytes, and the memcpy is skipped.
  if (!bytes.empty()) std::memcpy(bytes.data(), fields.data(), bytes.size());
  *count = n;
  *out = Host::Current().boxes().NewHandle(std::move(bytes));
  return 0;
}

int32_t InsertText(int32_t story, int32_t position, int32_t count, const char16_t* units, int32_t) {
  HostStory* s = StoryOf(story);
  if (s == nullptr) return hostapi::kErrBadId;
  // The limit is tested as count > max - length so that adding count to the length cannot overflow
  // int32.
  if (position < 0 || position > s->length() || count < 0 || (count > 0 && units == nullptr) ||
      count > kMaxStoryLength - s->length())
    return hostapi::kErrBadParam;
  // Null units are allowed only with a count of 0, when an empty view is used; inserted text
  // carries tag 0, meaning untagged.
  s->Insert(position, std::u16string_view(units != nullptr ? units : u"", size_t(count)), 0);
  return 0;
}

int32_t DeleteText(int32_t story, int32_t start, int32_t end) {
  HostStory* s = StoryOf(story);
  if (s == nullptr) return hostapi::kErrBadId;
  if (!ValidRange(*s, start, end)) return hostapi::kErrBadParam;
  s->Erase(start, end);
  DeleteDroppedAnchors(story);
  return 0;
}

int32_t NextTaggedRun(int32_t story, int32_t* position, int32_t direction, int32_t, int32_t* tag,
                      int32_t* length) {
  HostStory* s = StoryOf(story);
  // Only forward search (direction 1) is done. Failures and a search with no run left return 0,
  // and a found run returns 1, not an error code.
  if (s == nullptr || position == nullptr || direction != 1) return 0;
  for (int32_t p = std::max(*position, 0); p < s->length(); ++p) {
    const int32_t t = s->tags[size_t(p)];
    if (t == 0) continue;
    // A run is the longest stretch of units with the same tag; the caller goes on from position +
    // length.
    int32_t e = p;
    while (e < s->length() && s->tags[size_t(e)] == t) ++e;
    *position = p;
    if (tag != nullptr) *tag = t;
    if (length != nullptr) *length = e - p;
    return 1;
  }
  return 0;
}

int32_t InsertSpecialCharacter(int32_t story, int32_t position, int32_t value, int32_t, int32_t, int32_t) {
  HostStory* s = StoryOf(story);
  if (s == nullptr) return hostapi::kErrBadId;
  // Tag 0 means untagged, so value must be nonzero; the length check keeps the story within
  // kMaxStoryLength.
  if (position < 0 || position > s->length() || value == 0 || s->length() >= kMaxStoryLength)
    return hostapi::kErrBadParam;
  // The special unit carries value as its tag, where SpecialCharacterJson reads it.
  s->Insert(position, std::u16string_view(&hostapi::kSpecialUnit, 1), value);
  return 0;
}

int32_t GetTextStyle(int32_t story, hostapi::HostTextStyle* out) {
  HostStory* s = StoryOf(story);
  if (s == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  const CharFormat& f = SelectedCharFormat(*s);
  *out = {f.record, f.styleSheet};
  return 0;
}

int32_t InsertGlyph(int32_t story, int32_t position, int32_t glyph, hostapi::HostTextStyle style, int32_t) {
  HostStory* s = StoryOf(story);
  if (s == nullptr) return hostapi::kErrBadId;
  if (position < 0 || position > s->length() || s->length() >= kMaxStoryLength) return hostapi::kErrBadParam;
  if (style.styleSheet != 0 &&
      StyleSheetOf(s->document, hostapi::kAssetCharStyleSheet, style.styleSheet) == nullptr)
    return hostapi::kErrBadParam;
  // Only the low 16 bits of glyph are kept, packed with kGlyphTag so that SpecialCharacterJson can
  // tell a glyph from a tag.
  s->Insert(position, std::u16string_view(&hostapi::kSpecialUnit, 1), hostapi::kGlyphTag | (glyph & 0xFFFF));
  // Insert gave the unit its neighbour's format; the style passed in replaces it.
  s->charFormat[size_t(position)] = s->InternChar({style.character, style.styleSheet});
  return 0;
}

int32_t ApplyParaStyleSheet(int32_t sheet, int32_t keep, int32_t story) {
  HostStory* s = StoryOf(story);
  if (s == nullptr) return hostapi::kErrBadId;
  const HostStyleSheet* style = StyleSheetOf(s->document, hostapi::kAssetParaStyleSheet, sheet);
  // keep must be 0 or 1; sheet 0 is allowed and sets the paragraphs' style sheet number to 0.
  if ((keep != 0 && keep != 1) || (sheet != 0 && style == nullptr)) return hostapi::kErrBadParam;
  int32_t first = 0, last = 0, end = 0;
  // The paragraphs are found before the change: first from the selection start and end from the
  // last selected unit, so a selection ending just after a paragraph end does not take in the next
  // paragraph, and a caret uses its own paragraph.
  s->ParagraphAt(s->selectionStart, &first, &end);
  s->ParagraphAt(std::max(s->selectionEnd - 1, s->selectionStart), &last, &end);
  // The result is not checked because this fn never fails. With keep 0 and a sheet, the sheet's
  // record and tabs replace each paragraph's; otherwise only the sheet number changes.
  ChangeParaFormats(*s, s->selectionStart, s->selectionEnd, [&](ParaFormat& f) {
    if (keep == 0 && style != nullptr) {
      f.record = style->paragraph.paragraph;
      f.tabs = style->tabs;
    }
    f.styleSheet = sheet;
    return true;
  });
  if (keep == 0 && style != nullptr) {
    // The characters of those paragraphs take the style sheet's character attributes.
    const uint32_t c = s->InternChar({style->paragraph.character, 0});
    // The units are given character style sheet 0 along with the sheet's character record.
    std::fill(s->charFormat.begin() + first, s->charFormat.begin() + end, c);
  }
  return 0;
}

}  // namespace

void RegisterStoryFunctions(Host& host) {
  // Defaults are set before any story is made, since ForBox copies them into each new story.
  host.stories().SetDefaults(DefaultCharFormat(), DefaultParaFormat());
  host.Implement<fn::XTGetBoxText>(&GetBoxText);
  host.Implement<fn::XTSetTextSelection>(&SetTextSelection);
  host.Implement<fn::XTGetCharAttributes>(&GetCharAttributes);
  host.Implement<fn::XTSetCharAttribute>(&SetCharAttribute);
  host.Implement<fn::XTGetParaAttributes>(&GetParaAttributes);
  host.Implement<fn::XTSetParaAttribute>(&SetParaAttribute);
  host.Implement<fn::XTGetParagraphRuns>(&GetParagraphRuns);
  host.Implement<fn::XTInsertText>(&InsertText);
  host.Implement<fn::XTDeleteText>(&DeleteText);
  host.Implement<fn::XTNextTaggedRun>(&NextTaggedRun);
  host.Implement<fn::XTInsertSpecialCharacter>(&InsertSpecialCharacter);
  host.Implement<fn::XTApplyParaStyleSheet>(&ApplyParaStyleSheet);
  host.Implement<fn::XTGetTextStyle>(&GetTextStyle);
  host.Implement<fn::XTInsertGlyph>(&InsertGlyph);
  host.Implement<fn::XTSetParaList>(&SetParaList);
  host.Implement<fn::XTSetParaOutlineLevel>(&SetParaOutlineLevel);
  host.Implement<fn::XTGetStoryText>(&GetStoryText);
}

}  // namespace hostsim
