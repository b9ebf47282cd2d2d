// Bullets and numbering of paragraph styles and paragraphs: the numbering style of a block's
// list, the format translated into the texts around the number, the paragraph text around the
// number and the numbering that runs on across paragraphs, stories and boxes.
#include "Common/Vorn_CreateObject/BulletsNumbering.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "Common/ReadInDesign/Stories.h"
#include "Common/Vorn_CreateObject/StoryText.h"
#include "Common/Vorn_CreateObject/StyleSheets.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"
#include "framework/Encodings.h"
#include "framework/FontLookup.h"

namespace vorn {

#if VORN_HOST_VERSION != 8

namespace {

constexpr char16_t kDefaultBullet = 0x2022;
constexpr char16_t kReturn = 13;
constexpr char16_t kTab = 9;
constexpr char16_t kRemovedAtStart = 4;   // a character a numbered paragraph does not start with
constexpr int32_t kStyleBitsSelector = 2;  // XTGetCharAttributes: the style bits
constexpr int32_t kNoBreakStyle = 0x80;
constexpr int32_t kGlyphUnits = 4;
constexpr int32_t kBulletFontSize = 12 * 65536;

// The metacharacters of a format after "^" and what they stand for.
struct Metacharacter {
  char16_t code;
  char16_t unit;
};
constexpr Metacharacter kMetacharacters[] = {
    {u'.', 0x2008}, {u'/', 0x2007}, {u'<', 0x2009}, {u'=', 0x2013}, {u'>', 0x2002},
    {u'B', 0x2022}, {u'J', 0x00A7}, {u'^', u'^'},   {u'_', 0x2014}, {u'e', 0x2026},
    {u'm', 0x2003}, {u'p', 0x00B6}, {u'|', 0x200A}};

// Appends a character code (a surrogate pair above U+FFFF); false for no valid character.
bool PushCharacter(TextRec* text, int32_t code) {
  if (code <= 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
  if (code <= 0xFFFF) {
    TextRecPushUnit(text, char16_t(code));
    return true;
  }
  TextRecPushUnit(text, char16_t(0xD800 + ((code - 0x10000) >> 10)));
  TextRecPushUnit(text, char16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
  return true;
}

// The host index + 1 of a character style's sheet, -1 when it has none.
int32_t CharacterSheetOf(ConversionContext* ctx, int32_t uid) {
  const int32_t index = FindHostStyleSheetIndex(ctx, kCharacterStyleKind, uid);
  return index > 0 ? index : -1;
}

// The equality key of a numbering style: the name of the paragraph style it is made for and every
// value the host keeps of it (those NumberingAsset gives the host). Lists of one key are one
// numbering style; lists the host would keep apart have keys of their own.
std::u16string NumberingKey(const TextRec& styleName, const NumberingData& d) {
  std::u16string key;
  const auto value = [&key](int32_t v) {
    key += char16_t(uint32_t(v) >> 16);
    key += char16_t(uint32_t(v) & 0xFFFF);
  };
  const auto text = [&](const TextRec& t) {
    const int32_t n = TextRecUnitsInUse(&t);
    value(n);
    key.append(t.units, size_t(n));
  };
  text(styleName);
  value(d.characterStyle);
  value(d.relativeSize);
  value(d.baselineOffset);
  value(d.alignment);
  text(d.textAfter);
  text(d.textBefore);
  value(d.numbered);
  if (d.numbered != 0) {
    value(d.numberStyle);
  } else {
    text(d.bulletText);
  }
  value(d.one);
  value(d.reserved);
  return key;
}

// Appends a record made from the draft; its index, -1 when there is no memory.
int32_t AppendNumberingRecord(ConversionContext* ctx, const NumberingStyleRecord& draft) {
  MemHandle& list = ctx->numbering.numberingStyles;
  const int32_t index = MemHandleCount(list);
  auto* r = static_cast<NumberingStyleRecord*>(AppendBnRecord(&list, int32_t(sizeof(NumberingStyleRecord))));
  if (r == nullptr) return -1;
  *r = draft;
  r->position = index;
  r->assetId = -1;
  r->lastPut = 0;  // not offered to the host yet
  UnlockMemHandle(list);
  return index;
}

// The record's values from the block (step 4).
void RefreshNumberingRecord(ConversionContext* ctx, NumberingStyleRecord* r, TextAttrBlock* b) {
  b->numberingChanged = 0;
  NumberingSource& s = r->source;
  s.level = b->listLevel;
  s.listType = b->listType;
  s.listUid = b->listUid;
  s.startNumber = b->startNumber;
  s.restart = b->restartNumbering;
  s.attr107545 = b->attr107545;
  TextRecCopy(&s.numberingText, &b->numberingText);
  s.numberFormat = b->numberFormat;
  s.numberCharacterStyle = CharacterSheetOf(ctx, b->numberCharacterStyle);
  s.bulletCharacterStyle = CharacterSheetOf(ctx, b->bulletCharacterStyle);
  TextRecCopy(&s.numberFormatText, &b->numberFormatText);
  TextRecCopy(&s.bulletText, &b->bulletText);
  NumberingData& d = r->data;
  d.relativeSize = 65536;
  d.baselineOffset = 0;
  d.numberStyle = b->numberFormat;
  d.one = 1;
  TextRecClear(&d.textBefore);
  TextRecClear(&d.textAfter);
  TextRecClear(&d.bulletText);
  d.characterStyle = s.bulletCharacterStyle;
  ResolveBulletCharacter(ctx, b, r);
}

// The host's numbering style of a format code, and the zeros a code writes before the number.
void MapNumberStyle(NumberingData* d) {
  static constexpr const char16_t* kZeros[] = {u"", u"0", u"00", u"000"};
  int32_t zeros = 0;
  switch (d->numberStyle) {
    case 1: d->numberStyle = hostapi::kNumberArabic; break;
    case 2: d->numberStyle = hostapi::kNumberArabic; zeros = 1; break;
    case 3: case 4: case 5: case 6: d->numberStyle -= 2; break;
    case 7: d->numberStyle = hostapi::kNumberArabic; zeros = 2; break;
    case 8: d->numberStyle = hostapi::kNumberArabic; zeros = 3; break;
    default: break;
  }
  for (const char16_t* z = kZeros[zeros]; *z != 0; ++z) TextRecPushUnit(&d->textBefore, *z);
}

// The format of the record (step 5): the texts, the number or bullet, the alignment.
void FormatNumberingRecord(ConversionContext* ctx, NumberingStyleRecord* r, TextAttrBlock* b) {
  NumberingData& d = r->data;
  if (b->listType <= kListBullets) {
    TranslateNumberingFormat(ctx, &d.bulletText, &b->bulletText, &d.textBefore, &d.textAfter, b);
    d.numbered = 0;
    d.alignment = b->bulletAlignment;
  } else {
    TranslateNumberingFormat(ctx, &d.bulletText, &b->numberFormatText, &d.textBefore, &d.textAfter, b);
    d.numbered = b->numberFormat != 0 ? 1 : 0;
    d.alignment = b->numberFormat != 0 ? b->numberAlignment : b->bulletAlignment;
    d.characterStyle = r->source.numberCharacterStyle;
  }
  if (b->numberPlaceholders == 0) {
    // No number in the format: a bullet style, whatever the list said.
    d.numberStyle = 0;
    d.numbered = 0;
    b->listType = std::min(b->listType, kListBullets);
    if (TextRecLength(&d.bulletText) == 0) TextRecPushUnit(&d.bulletText, u'?');
  } else {
    MapNumberStyle(&d);
  }
}

// The numbering style of a list block with a paragraph style: its values worked out in a draft
// record, then found again by its key or made (steps 1-6). A record the host refused is found
// again too, and not offered again.
void EnsureStyleNumbering(ConversionContext* ctx, const TextRec& name, TextAttrBlock* block) {
  NumberingLookups& lookups = Lookups(ctx);
  if (lookups.draft == nullptr) lookups.draft = std::make_unique<NumberingStyleRecord>();
  NumberingStyleRecord& draft = *lookups.draft;
  draft = NumberingStyleRecord{};
  TextRecCopy(&draft.name, &name);
  TextRecCopy(&draft.styleName, &name);
  RefreshNumberingRecord(ctx, &draft, block);
  FormatNumberingRecord(ctx, &draft, block);
  std::unordered_map<std::u16string, int32_t>& byKey = lookups.numberingByKey;
  const auto [it, added] = byKey.try_emplace(NumberingKey(name, draft.data), -1);
  if (added) it->second = AppendNumberingRecord(ctx, draft);
  const int32_t index = it->second;
  if (index < 0) byKey.erase(it);
  NumberingStyleRecord* r = index >= 0 ? NumberingRecordAt(ctx, index) : nullptr;
  if (r == nullptr) return;
  r->source = draft.source;  // this list's own values (its level, say), which the host does not keep
  if (r->assetId <= 0 && r->lastPut == 0) {
    r->lastPut = -1;  // offered once: a record the host refused is not offered again
    AddNumberingStyle(ctx, r, true);
    if (r->assetId == -1) {
      std::string text;
      for (int32_t i = 0; i < TextRecLength(&r->name); ++i) text += char(r->name.units[i] & 0xFF);
      VORN_LOG("Unable to Add kAssetBN:'%s'", text.c_str());
    }
  }
  block->numberingAsset = r->assetId > 0 ? r->assetId : -1;
  if (r->assetId > 0) block->listKind = kBnNumberingKind;
  UnlockMemHandle(ctx->numbering.numberingStyles);
}

// The list members of a paragraph record that has no list.
void ClearListMembers(const TextAttrBlock* block, HostParaRecord* para) {
  if (para == nullptr) return;
  if (block == nullptr || block->numberingAsset <= 0 ||
      (block->listKind != kBnNumberingKind && block->listKind != kBnOutlineKind)) {
    para->numbering.listKind = 0;
    para->numbering.numberingAsset = -1;
  }
  para->numbering.hostReserved[0] = -1;
  para->numbering.hostReserved[1] = -1;
  para->numbering.hostReserved[2] = 0;
}

// The units of [start, end) of a story (fewer when the host gives fewer).
std::u16string StoryUnits(int32_t story, int32_t start, int32_t end) {
  std::u16string units(size_t(std::max(end - start, 0)), u'\0');
  int32_t got = 0;
  if (units.empty() || XTGetStoryText(story, start, end - start, units.data(), &got) != 0) return {};
  units.resize(size_t(std::clamp(got, 0, end - start)));
  return units;
}

// Inserts a tab at the position with the style bits of the text there (plus extra bits).
void InsertTab(ConversionContext* ctx, int32_t box, int32_t story, int32_t position, int32_t extraBits) {
  int32_t bits = 0;
  SelectTextRange(box, position, position);
  XTGetCharAttributes(story, kStyleBitsSelector, &bits, 0);
  if (XTInsertText(story, position, 1, &kTab, 0) != 0) return;
  NoteTextEdit(ctx, position, 1);
  SelectTextRange(box, position, position + 1);
  XTSetCharAttribute(story, hostapi::kAttrStyle, bits | extraBits);
}

// The paragraph text around the number (steps 2.1 to 2.3 of a paragraph run).
void FixNumberedRun(ConversionContext* ctx, int32_t box, TextAttrBlock* block) {
  int32_t story = 0, start = 0, end = 0, length = 0;
  if (XTGetBoxText(box, &story, &start, &end, &length) != 0) return;
  if (block->tabAfterNumber != 0 && start < length) {
    const std::u16string first = StoryUnits(story, start, start + 1);
    if (!first.empty() && first[0] != kTab) {
      if (first[0] == kRemovedAtStart) {
        SelectTextRange(box, start, start + 1);
        XTSetCharAttribute(story, hostapi::kAttrTag, 0);
        if (XTDeleteText(story, start, start + 1) == 0) {
          NoteTextEdit(ctx, start, -1);
          --end;
        }
      }
      InsertTab(ctx, box, story, start, 0);
      ++end;
    }
  }
  BoxStory(box, &story, &length);
  if (end >= length) {
    // Returns and tabs at the end of the story would make numbered empty paragraphs.
    while (length > start) {
      const std::u16string last = StoryUnits(story, length - 1, length);
      if (last.empty() || (last[0] != kReturn && last[0] != kTab) || XTDeleteText(story, length - 1, length) != 0)
        break;
      NoteTextEdit(ctx, length - 1, -1);
      --length;
    }
  }
  end = std::clamp(end, 0, length);
  start = std::clamp(start, 0, end);
  SelectTextRange(box, start, end);
  MarkParagraphBreaks(ctx, box, block);
}

}  // namespace

void TranslateNumberingFormat(ConversionContext*, TextRec* out, const TextRec* format, TextRec* before, TextRec* after,
                              TextAttrBlock* block) {
  block->tabAfterNumber = 0;
  block->numberPlaceholders = 0;
  TextRecClear(before);
  TextRecClear(after);
  if (block->listType <= kListBullets && TextRecLength(out) == 0 && !PushCharacter(out, block->bulletCharacter))
    TextRecPushUnit(out, kDefaultBullet);
  const bool numbers = block->listType >= kListNumbered && block->numberFormat != 0;
  enum class State { kPlain, kMeta, kLevelText } state = State::kPlain;
  const int32_t n = TextRecUnitsInUse(format);
  for (int32_t i = 0; i < n; ++i) {
    const char16_t c = format->units[i];
    if (state != State::kMeta) {
      if (c == u'^') {
        state = State::kMeta;
      } else {
        TextRecPushUnit(state == State::kPlain ? out : &block->textAfterLevel, c);
      }
      continue;
    }
    state = State::kPlain;
    if (numbers && (c == u'#' || (c >= u'1' && c <= u'9'))) {
      block->numberPlaceholders += c == u'#' ? 1 : 2;
      TextRecCopy(before, out);
      TextRecClear(out);
      if (c != u'#') {
        TextRecClear(&block->textAfterLevel);
        state = State::kLevelText;
      }
    } else if (c == u't') {
      block->tabAfterNumber = 1;
    } else {
      const auto* m = std::find_if(std::begin(kMetacharacters), std::end(kMetacharacters),
                                   [c](const Metacharacter& x) { return x.code == c; });
      if (m == std::end(kMetacharacters)) TextRecPushUnit(out, u'^');
      TextRecPushUnit(out, m != std::end(kMetacharacters) ? m->unit : c);
    }
  }
  if (state == State::kMeta) TextRecPushUnit(out, u'^');
  if (block->numberPlaceholders > 0) {
    TextRecCopy(after, out);
    TextRecClear(out);
  }
}

void ResolveBulletCharacter(ConversionContext* ctx, TextAttrBlock* block, NumberingStyleRecord* record) {
  NumberingSource& s = record->source;
  TextRecCopy(&s.bulletFontStyle, &block->bulletFontStyle);
  s.bulletFontFamily = block->bulletFontFamily;
  char style[kTextRecStorage];
  TextRecToNarrow(&s.bulletFontStyle, style);
  s.bulletStyleBits = StyleBits(style);
  s.numberAlignment = block->numberAlignment;
  s.bulletAlignment = block->bulletAlignment;
  s.bulletCharacter = block->bulletCharacter;
  s.bulletKind = block->bulletKind;
  if (block->listType >= kListNumbered) return;
  TextRec& text = record->data.bulletText;
  TextRecClear(&text);
  const char* family = "ARIAL";
  for (const FontFamilyRecord* f = ctx->documentLists.fontFamilies; f != nullptr; f = f->next)
    if (f->uid == block->bulletFontFamily && f->familyName.length > 0) family = f->familyName.text;
  if (block->bulletKind == kBulletGlyph) {
    hostapi::HostString name = 0;
    int16_t font = 0;
    int32_t face = 0;
    if (QSBNewFromChars(family, int32_t(std::strlen(family)), &name) == 0 && XTFontIdOfFamily(name, &font) == 0 &&
        XTOpenFontFace(font, int16_t(s.bulletStyleBits & 3), kBulletFontSize, kBulletFontSize, &face) == 0) {
      char16_t units[kGlyphUnits] = {};
      int32_t count = kGlyphUnits;
      const int32_t status = XTGlyphToUnits(face, block->bulletCharacter, 1, units, &count);
      if (status != 0) XTNoteFailedCall(status);
      if (status == 0 && count > 0 && units[0] > 1)
        TextRecSet(&text, units, std::min(count, kGlyphUnits), DefaultTextEncoding(nullptr));
      XTReleaseFontFace(face);
    }
    if (name != 0) QSBRelease(name);
  } else {
    PushCharacter(&text, block->bulletCharacter);
  }
  if (TextRecLength(&text) == 0) TextRecPushUnit(&text, u'?');
}

int32_t EnsureNumberingStyle(ConversionContext* ctx, StyleRecord* style, TextAttrBlock* block, HostParaRecord* para) {
  NumberingState& n = ctx->numbering;
  if (style == nullptr) {
    ctx->currentStory = 0;
    n.lastStory = -1;
    n.currentOutline = 0;
    n.runningTotal = 0;
    n.lastLevel = 0;
    ctx->storyLists.paragraphChanged = 0;
    if (MemHandleCount(n.outlineStyles) > 0) {
      const OutlineStyleRecord* o = OutlineRecordAt(ctx, 0);
      if (o != nullptr) n.currentOutline = o->assetId;
      UnlockMemHandle(n.outlineStyles);
    }
    return 0;
  }
  if (block == nullptr) return 0;
  if (block->listType > 0) {
    TextRec name;
    FindListDefinition(ctx, style->uid, &name);
    EnsureStyleNumbering(ctx, name, block);
  }
  ClearListMembers(block, para);
  return 0;
}

void MarkParagraphBreaks(ConversionContext* ctx, int32_t box, TextAttrBlock* block) {
  int32_t story = 0, start = 0, end = 0;
  block->rangeParagraphs = 0;
  block->rangeFirstParagraphEnd = 0;
  if (XTGetBoxText(box, &story, &start, &end, nullptr) != 0) return;
  const std::u16string units = StoryUnits(story, start, end);
  int32_t inserted = 0;
  for (int32_t i = 0; i < int32_t(units.size()); ++i) {
    if (units[size_t(i)] != kReturn) continue;
    if (++block->rangeParagraphs == 1) block->rangeFirstParagraphEnd = start + i + 1;
    // A tab after each return inside the range, unless the next paragraph starts with one.
    const bool inside = i + 1 < int32_t(units.size());
    if (block->tabAfterNumber != 0 && inside && units[size_t(i + 1)] != kTab) {
      InsertTab(ctx, box, story, start + i + 1 + inserted, kNoBreakStyle);
      ++inserted;
    }
  }
  if (block->rangeParagraphs == 0 && !units.empty()) block->rangeParagraphs = 1;
  SelectTextRange(box, start, end + inserted);
}

void ContinueNumbering(ConversionContext* ctx, TextAttrBlock* block) {
  NumberingState& n = ctx->numbering;
  if (ctx->currentStory != n.lastStory && n.lastStory != -1) {
    n.currentOutline = 0;
    n.lastLevel = 0;
  }
  n.lastStory = ctx->currentStory;
  if (block->numberingAsset <= 0 || block->listType == 0) return;
  const int32_t before = n.currentOutline;
  int32_t found = before;
  bool lookedFor = false;
  const int32_t level = std::clamp(block->listLevel, 1, kBnLevels);
  const int32_t index = FindNumberingRecordIndex(ctx, block->numberingAsset);
  NumberingStyleRecord* record = index >= 0 ? NumberingRecordAt(ctx, index) : nullptr;
  if (level == 1 && before != 0) {
    if (OutlineFirstNumbering(ctx, before) != block->numberingAsset && record != nullptr) {
      lookedFor = true;
      if (EnsureOutlineStyle(ctx, &record->name, record, &found, block) != 0) found = before;
    }
  } else if (level > 1 && before != 0) {
    IndentOutlineLevel(ctx, before, level, block);
  } else if (before == 0 && block->listType >= kListBullets && record != nullptr) {
    lookedFor = true;
    if (MakeOutlineStyle(ctx, &record->name, record, &found, block) != -1) {
      block->restartNumbering = 1;
      n.runningTotal = 0;
    } else {
      found = 0;
    }
  }
  if (record != nullptr) UnlockMemHandle(n.numberingStyles);
  if (block->attr107545 != 0 && before != 0) block->restartNumbering = 0;
  if (block->listType >= kListNumbered) {
    if (level == 1) {
      block->startNumber = n.runningTotal + 1;
      if (lookedFor && found != before) block->restartNumbering = 1;
      n.runningTotal += block->rangeParagraphs;
    } else if (level > n.lastLevel) {
      block->startNumber = 1;
      block->restartNumbering = 1;
    }
  }
  if (lookedFor) n.currentOutline = found;
  if (block->listType >= kListNumbered) n.lastLevel = level;
}

void ApplyParagraphNumbering(ConversionContext* ctx, int32_t styleUid, int32_t textBox, TextAttrBlock* block,
                             HostParaRecord* para) {
  if (block == nullptr) return;
  TextRec name;
  StyleRecord* style = FindListDefinition(ctx, styleUid, &name);
  if (block->listType > 0) {
    EnsureNumberingStyle(ctx, style, block, para);
    if (textBox > 0) FixNumberedRun(ctx, textBox, block);
    if (block->listType >= kListNumbered) ContinueNumbering(ctx, block);
  }
  if (para == nullptr) return;
  if (block->numberingAsset <= 0 || (block->listKind != kBnNumberingKind && block->listKind != kBnOutlineKind)) {
    ClearListMembers(block, para);
    return;
  }
  if (block->listType >= kListNumbered && ctx->numbering.currentOutline > 0) {
    block->listKind = kBnOutlineKind;
    block->numberingAsset = ctx->numbering.currentOutline;
  }
  para->numbering.numberingAsset = block->numberingAsset;
  para->numbering.listKind = block->listKind;
  para->numbering.numberingChanged = block->numberingChanged;
  para->numbering.startNumber = block->startNumber;
  para->numbering.restartNumbering = uint8_t(block->restartNumbering);
  if (block->listKind == kBnOutlineKind) para->leftIndent = 1;
  ClearListMembers(block, para);
}

#endif  // VORN_HOST_VERSION != 8

}  // namespace vorn
