// "CharStyles" and "ParaStyles": one host style sheet per InDesign style, then the links.
#include "Common/Vorn_CreateObject/StyleSheets.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/StyleLists.h"
#include "Common/Vorn_CreateObject/ConversionProgress.h"
#include "Common/Vorn_CreateObject/StyleSheetList.h"
#include "Common/Vorn_CreateObject/TextAttrRanges.h"
#include "Common/Vorn_CreateObject/TextAttributes.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"
#include "framework/Encodings.h"

namespace vorn {

namespace {

constexpr char kNoCharacterStyle[] = "[No character style]";
constexpr char kNoParagraphStyle[] = "[No paragraph style]";
constexpr char kNormalParagraphStyle[] = "NormalParagraphStyle";
constexpr int16_t kHostModifierBits[][2] = {{0x0001, 256}, {0x0010, 512}, {0x0100, 2048}, {0x1000, 4096}};

// A record made in a host memory handle, locked while it lives, unlocked and disposed at the end.
template <typename Record>
class HostRecord {
 public:
  HostRecord() {
    void* bytes = nullptr;
    if (XTNewHandle(int32_t(sizeof(Record)), &handle_) != 0 || XTLockHandle(handle_, &bytes) != 0) return;
    record_ = static_cast<Record*>(bytes);
    *record_ = Record{};
  }
  ~HostRecord() {
    if (handle_ == 0) return;
    if (record_ != nullptr) XTUnlockHandle(handle_);
    XTDisposeHandle(handle_);
  }
  HostRecord(const HostRecord&) = delete;
  HostRecord& operator=(const HostRecord&) = delete;
  Record* get() const { return record_; }

 private:
  hostapi::HostHandle handle_ = 0;
  Record* record_ = nullptr;
};

// The display name of a style as the host's text.
void NameToTextRec(const StyleRecord* style, TextRec* out) {
  const std::u16string units = NameUnits(style->name);
  TextRecSet(out, units.data(), int32_t(units.size()), DefaultTextEncoding(nullptr));
}

template <typename Record>
void PutName(const std::u16string& name, Record* record) {
  const std::u16string cut = CutName(name, hostapi::kMaxStyleSheetName);
  std::fill(std::begin(record->name), std::end(record->name), u'\0');
  std::copy(cut.begin(), cut.end(), record->name);
  record->nameLength = int16_t(cut.size());
}

// The keyboard equivalent of the style data, when both the key and the modifiers are given.
template <typename Record>
void PutKeyboard(ConversionContext* ctx, const StyleRecord* style, Record* record) {
  int16_t key = 0;
  int16_t modifiers = 0;
  ReadStyleKeys(ctx, style, &key, &modifiers);
  const int32_t hostKey = int32_t(key) * 257 - 34;
  if (key == 0 || modifiers == 0 || hostKey < INT16_MIN || hostKey > INT16_MAX) return;
  int32_t hostModifiers = 0;
  for (const auto& [bit, value] : kHostModifierBits) {
    if ((modifiers & bit) != 0) hostModifiers += value;
  }
  record->key = int16_t(hostKey);
  record->modifiers = int16_t(hostModifiers);
}

// Name, provisional links and keyboard equivalent of a new record.
template <typename Record>
void PutHead(ConversionContext* ctx, const StyleRecord* style, int32_t kind, Record* record) {
  PutName(NameUnits(style->name), record);
  record->basedOn = int16_t(StyleIndexInChain(ctx, kind, style->resolvedBasedOn));
  record->next = int16_t(StyleIndexInChain(ctx, kind, StyleNextUid(ctx, style)));
  PutKeyboard(ctx, style, record);
}

// The character part: the converted record, of whose bit field only bit 0 and bits 2..4 count.
// Values beyond the host's limits take the nearest it takes (logged; the file is not damaged).
void PutCharacter(ConversionContext* ctx, StyleRecord* style, HostCharRecord* part) {
  CheckTextAttrRanges(ctx, &style->block, std::string_view(style->name.text, size_t(style->name.length)));
  ConvertCharacterAttributes(ctx, &style->block, part);
  part->scaleFlags &= int16_t(hostapi::kScaleVertical | hostapi::kScaleLigatureBits);
}

// Says once per style what the host cannot hold of its values (its paragraphs and runs say only
// what they set otherwise).
void LogWhatTheSheetCannotHold(ConversionContext* ctx, const StyleRecord* style, bool paragraph) {
  const std::vector<std::string> values = ValuesTheHostCannotHold(ctx, &style->block, paragraph);
  if (!values.empty())
    LogValuesTheHostCannotHold(values, FormatString("Style sheet \"%s\"", style->name.text));
}

// Adds the record; when the host refuses the name, tries it with " 2", " 3", ... appended, as
// many numbered names as 2 to 99 are (names the conversion knows to be taken count as tried without
// asking the host; the names of the document's other styles are passed over uncounted) and writes
// the name the host took back into the style. False when no name was taken.
template <typename Record>
bool AddWithFreeName(ConversionContext* ctx, StyleRecord* style, Record* record, int32_t kind) {
  const std::u16string name = CutName(NameUnits(style->name), hostapi::kMaxStyleSheetName);
  const auto numbered = [&](int32_t n) {
    const std::u16string suffix = NumberSuffix(n);
    return CutName(name, hostapi::kMaxStyleSheetName - int32_t(suffix.size())) + suffix;
  };
  const auto offer = [&](const std::u16string& tried) {
    PutName(tried, record);
    const int32_t status = OfferStyleSheet(ctx, record, kind, nullptr);
    if (status == 0) return NameOffer::kAccepted;
    return status == hostapi::kErrStyleNameInUse ? NameOffer::kInUse : NameOffer::kRefused;
  };
  StyleSheetNames* names = StyleSheetNamesOf(ctx, kind);
  TakenNames unknown;  // without an index of the host's names, the host answers every name
  TakenNames& taken = names != nullptr ? names->taken : unknown;
  const HeldNames& held = ctx->hostNames.styles[kind == kCharSheets ? 0 : 1];
  const std::u16string given = taken.Offer(name, kMaxNameSuffix, numbered, offer, &held);
  if (given.empty()) {
    VORN_LOG("No style sheet was made for \"%s\": the host refused every name", style->name.text);
    return false;
  }
  if (given != name) SetDisplayName(style, given);
  return true;
}

// The style sheets a stage made, by name, with the whole name of the style each was made for.
using SheetOwners = std::unordered_map<std::u16string, std::u16string>;

// Whether a style takes over the style sheet of its display name: one the stage made for a style of
// the same whole name, or one the host had, when the style's name was not cut to fit. A name cut
// to the host's 63 units that a style sheet holds is a clash like a name the host refuses: two
// styles whose names agree in their first 63 units are two style sheets.
bool TakesOverSheet(const SheetOwners& owners, const StyleRecord* style, const std::u16string& whole) {
  const auto made = owners.find(NameUnits(style->name));
  if (made != owners.end()) return made->second == whole;
  return whole.size() <= size_t(hostapi::kMaxStyleSheetName);
}

void BuildCharacterSheet(ConversionContext* ctx, StyleRecord* style, SheetOwners* owners) {
  PrefixStyleGroupPath(ctx, style);
  HostRecord<CharStyleSheetRecord> made;
  CharStyleSheetRecord* record = made.get();
  if (record == nullptr || style->name.length == 0) return;
  PutHead(ctx, style, kCharacterStyleKind, record);
  PutCharacter(ctx, style, &record->character);
  LogWhatTheSheetCannotHold(ctx, style, false);
  if (std::strcmp(style->name.text, kNoCharacterStyle) == 0) {
    ctx->noStyleUid[1] = style->uid;
    return;
  }
  const std::u16string whole = StyleWholeName(ctx, style);
  TextRec name;
  NameToTextRec(style, &name);
  CharStyleSheetRecord existing{};
  int32_t index = 0;
  if (FindCharStyleSheetByName(ctx, &name, &existing, &index) != 0 && TakesOverSheet(*owners, style, whole)) {
    existing.character = record->character;
    SetCharStyleSheet(index, &existing);
  } else if (!AddWithFreeName(ctx, style, record, kCharSheets)) {
    return;
  }
  (*owners)[NameUnits(style->name)] = whole;
}

// The host tab record of a tab stop.
hostapi::HostTabRecord HostTab(const TabStop& tab) {
  hostapi::HostTabRecord t{};
  t.type = tab.type;
  t.alignment = tab.alignChar;
  if (tab.type == 3 && tab.alignChar == '.') t.alignment = 1;
  if (tab.type == 3 && tab.alignChar == ',') t.alignment = 2;
  t.leader[0] = tab.leaderCount > 0 ? char16_t(tab.leaders[0]) : u' ';
  if (tab.leaderCount >= 2) t.leader[1] = char16_t(tab.leaders[1]);
  if (tab.leaderCount == 0) t.leader[1] = u' ';
  t.position = TruncToInt32(tab.position);
  return t;
}

// The block's tabs (at most 100) in a new host handle; 0 without tabs.
hostapi::HostHandle MakeTabHandle(TextAttrBlock* block) {
  block->tabCount = std::clamp(block->tabCount, 0, kMaxTabStops);
  if (block->tabCount == 0) return 0;
  hostapi::HostHandle handle = 0;
  void* bytes = nullptr;
  const int32_t size = block->tabCount * int32_t(sizeof(hostapi::HostTabRecord));
  if (XTNewHandle(size, &handle) != 0) return 0;
  if (XTLockHandle(handle, &bytes) == 0) {
    auto* tabs = static_cast<hostapi::HostTabRecord*>(bytes);
    for (int32_t i = 0; i < block->tabCount; ++i) tabs[i] = HostTab(block->tabs[i]);
    XTUnlockHandle(handle);
  }
  return handle;
}

void PutParagraph(ConversionContext* ctx, StyleRecord* style, ParaStyleSheetRecord* record) {
  PutCharacter(ctx, style, &record->character);
  HostParaRecord para{};
  ConvertParagraphAttributes(ctx, &style->block, &para);
  ApplyParagraphNumbering(ctx, style->uid, -1, &style->block, &para);
  record->marker = hostapi::kParaSheetConverted;
  record->paragraph = para;
  record->reserved2 = -1;
}

// "NormalParagraphStyle" replaces the host's normal style sheet and takes its name.
void ReplaceNormalSheet(StyleRecord* style, ParaStyleSheetRecord* record) {
  ParaStyleSheetRecord normal{};
  if (GetParaStyleSheetOfDoc(0, &normal) == 0) return;
  record->marker = hostapi::kParaSheetNormal;
  std::copy(std::begin(normal.name), std::end(normal.name), record->name);
  record->nameLength = normal.nameLength;
  record->normalFlags = normal.normalFlags;
  const int32_t count = std::clamp<int32_t>(normal.nameLength, 0, hostapi::kMaxStyleSheetName);
  SetDisplayName(style, std::u16string(normal.name, size_t(count)));
  SetParaStyleSheet(0, record);
}

void BuildParagraphSheet(ConversionContext* ctx, StyleRecord* style, SheetOwners* owners) {
  PrefixStyleGroupPath(ctx, style);
  HostRecord<ParaStyleSheetRecord> made;
  ParaStyleSheetRecord* record = made.get();
  if (record == nullptr || style->name.length == 0) return;
  PutHead(ctx, style, kParagraphStyleKind, record);
  PutParagraph(ctx, style, record);
  LogWhatTheSheetCannotHold(ctx, style, true);
  const hostapi::HostHandle tabs = MakeTabHandle(&style->block);
  record->tabCount = int16_t(tabs != 0 ? style->block.tabCount : 0);
  record->tabs = tabs;
  if (std::strcmp(style->name.text, kNoParagraphStyle) == 0) {
    ctx->noStyleUid[0] = style->uid;
  } else if (std::strcmp(style->name.text, kNormalParagraphStyle) == 0) {
    ReplaceNormalSheet(style, record);
  } else {
    const std::u16string whole = StyleWholeName(ctx, style);
    TextRec name;
    NameToTextRec(style, &name);
    int32_t index = 0;
    bool made = true;
    if (FindParaStyleSheetByName(ctx, &name, nullptr, &index) != 0 && TakesOverSheet(*owners, style, whole)) {
      SetParaStyleSheet(index, record);
    } else {
      made = AddWithFreeName(ctx, style, record, kParaSheets);
    }
    if (made) (*owners)[NameUnits(style->name)] = whole;
  }
  if (tabs != 0) XTDisposeHandle(tabs);
}

// The style sheet made for a style: its index, or -1.
int32_t SheetIndexOf(ConversionContext* ctx, const StyleRecord* style, int32_t kind) {
  TextRec name;
  NameToTextRec(style, &name);
  int32_t index = -1;
  const int32_t sheets = kind == kCharacterStyleKind ? kCharSheets : kParaSheets;
  return FindStyleSheetByName(ctx, &name, nullptr, sheets, &index) != 0 ? index : -1;
}

template <typename Record>
void LinkSheet(ConversionContext* ctx, const StyleRecord* style, int32_t kind, int32_t sheets) {
  TextRec name;
  NameToTextRec(style, &name);
  Record record{};
  int32_t index = 0;
  if (FindStyleSheetByName(ctx, &name, &record, sheets, &index) == 0) return;
  const int32_t basedOn = FindHostStyleSheetIndex(ctx, kind, style->resolvedBasedOn);
  const int32_t next = FindHostStyleSheetIndex(ctx, kind, StyleNextUid(ctx, style));
  record.basedOn = int16_t(basedOn == kNoHostStyleSheet ? 0 : basedOn);
  record.next = int16_t(next == kNoHostStyleSheet ? index + 1 : next);
  ReplaceStyleSheetAt(index, &record, sheets);
}

// Notes the display names of the chain's styles before any of their style sheets is made, so
// that a style named like a numbered name ("a 2") keeps it from a style whose own name is refused
// ("a", beside "A").
void NoteStyleNames(ConversionContext* ctx, const StyleRecord* chain, HeldNames* held) {
  held->clear();
  for (const StyleRecord* s = chain; s != nullptr; s = s->next)
    if (IsStyleNode(s)) held->insert(FoldNameCase(StyleDisplayName(ctx, s)));
}

}  // namespace

hostapi::HostHandle NewTabHandle(TextAttrBlock* block) { return MakeTabHandle(block); }

bool StyleNameHeld(ConversionContext* ctx, int32_t kind, std::u16string_view name) {
  const bool character = kind == kCharacterStyleKind;
  if (ctx->hostNames.styles[character ? 0 : 1].count(FoldNameCase(name)) != 0) return true;
  const StyleSheetNames* sheets = StyleSheetNamesOf(ctx, character ? kCharSheets : kParaSheets);
  return sheets != nullptr && sheets->taken.Taken(name);
}

int32_t FindHostStyleSheetIndex(ConversionContext* ctx, int32_t kind, int32_t uid) {
  const StyleRecord* chain =
      kind == kCharacterStyleKind ? ctx->documentLists.characterStyles : ctx->documentLists.paragraphStyles;
  if (const StyleChainIndex* index = StyleChainIndex::Of(chain)) {
    const StyleRecord* s = index->Style(uid);
    const int32_t sheet = s != nullptr && s->name.length != 0 ? SheetIndexOf(ctx, s, kind) : -1;
    return sheet >= 0 ? sheet + 1 : kNoHostStyleSheet;
  }
  for (const StyleRecord* s = chain; s != nullptr; s = s->next) {
    if (!IsStyleNode(s) || s->uid != uid || s->name.length == 0) continue;
    const int32_t index = SheetIndexOf(ctx, s, kind);
    if (index >= 0) return index + 1;
  }
  return kNoHostStyleSheet;
}

void ResolveStyleReferences(ConversionContext* ctx, int32_t kind) {
  const bool character = kind == kCharacterStyleKind;
  const StyleRecord* chain =
      character ? ctx->documentLists.characterStyles : ctx->documentLists.paragraphStyles;
  for (const StyleRecord* s = chain; s != nullptr; s = s->next) {
    if (!IsStyleNode(s) || s->name.length == 0) continue;
    if (character) {
      LinkSheet<CharStyleSheetRecord>(ctx, s, kind, kCharSheets);
    } else {
      LinkSheet<ParaStyleSheetRecord>(ctx, s, kind, kParaSheets);
    }
  }
}

void BuildCharacterStyleSheets(ConversionContext* ctx) {
  const StyleChainIndex characters(ctx, kCharacterStyleKind);
  const StyleChainIndex paragraphs(ctx, kParagraphStyleKind);
  ResolveCharStyles(ctx, false);
  NoteStyleNames(ctx, ctx->documentLists.characterStyles, &ctx->hostNames.styles[0]);
  SheetOwners owners;
  for (StyleRecord* s = ctx->documentLists.characterStyles; s != nullptr; s = s->next) {
    if (StepProgress(ctx) != 0) break;
    if (IsStyleNode(s)) BuildCharacterSheet(ctx, s, &owners);
  }
  ResolveStyleReferences(ctx, kCharacterStyleKind);
  for (StyleRecord* s = ctx->documentLists.characterStyles; s != nullptr; s = s->next) s->resolved = 0;
  ResolveCharStyles(ctx, true);
  // What the text applies of a character style is held to the host's limits as its sheet was
  // (already logged with the sheet).
  for (StyleRecord* s = ctx->documentLists.characterStyles; s != nullptr; s = s->next) {
    if (IsStyleNode(s)) CheckTextAttrRanges(ctx, &s->block);
  }
}

void BuildParagraphStyleSheets(ConversionContext* ctx) {
  const StyleChainIndex characters(ctx, kCharacterStyleKind);
  const StyleChainIndex paragraphs(ctx, kParagraphStyleKind);
  ResolveParaStyles(ctx);
  NoteStyleNames(ctx, ctx->documentLists.paragraphStyles, &ctx->hostNames.styles[1]);
  SheetOwners owners;
  for (StyleRecord* s = ctx->documentLists.paragraphStyles; s != nullptr; s = s->next) {
    if (StepProgress(ctx) != 0) break;
    if (IsStyleNode(s)) BuildParagraphSheet(ctx, s, &owners);
  }
  ResolveStyleReferences(ctx, kParagraphStyleKind);
}

}  // namespace vorn
