// The numbering, outline and entry-list records and their host assets: finding assets by name,
// adding and replacing them, unique names, and the outline styles made for numbered lists.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Common/ErrorReport.h"
#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/StyleLists.h"
#include "Common/Vorn_CreateObject/BulletsNumbering.h"
#include "Common/Vorn_CreateObject/HostNameIndex.h"
#include "Common/Vorn_CreateObject/StyleSheets.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"
#include "framework/Encodings.h"

namespace vorn {

namespace {

// Frees the MemHandle member of every record of a list, then the list.
template <typename Record>
void FreeRecordList(MemHandle* list, MemHandle Record::*member) {
  const int32_t n = MemHandleCount(*list);
  auto* r = n > 0 ? static_cast<Record*>(LockMemHandle(*list)) : nullptr;
  for (int32_t i = 0; r != nullptr && i < n; ++i) FreeMemHandleAndNull(&(r[i].*member));
  if (r != nullptr) UnlockMemHandle(*list);
  FreeMemHandleAndNull(list);
}

}  // namespace

void FreeBnStyleLists(ConversionContext* ctx) {
  if (ctx == nullptr) return;
  NumberingState& n = ctx->numbering;
  FreeMemHandleAndNull(&n.numberingStyles);
  FreeRecordList(&n.outlineStyles, &OutlineStyleRecord::levels);
  FreeRecordList(&n.entryLists, &EntryListRecord::entries);
  ctx->numberingLookups.reset();
}

NumberingLookups& Lookups(ConversionContext* ctx) {
  if (ctx->numberingLookups == nullptr) ctx->numberingLookups = std::make_shared<NumberingLookups>();
  return *ctx->numberingLookups;
}

StyleRecord* FindListDefinition(ConversionContext* ctx, int32_t styleUid, TextRec* outName) {
  TextRecClear(outName);
  NumberingLookups& l = Lookups(ctx);
  StyleRecord* chain = ctx->documentLists.paragraphStyles;
  if (l.styleChain != chain) {
    // The chain stays as the reader made it while the document is converted.
    l.styleChain = chain;
    l.stylesByUid.clear();
    for (StyleRecord* s = chain; s != nullptr; s = s->next)
      if (IsStyleNode(s)) l.stylesByUid.emplace(s->uid, s);  // the first style of a uid counts
  }
  const auto it = l.stylesByUid.find(styleUid);
  if (it == l.stylesByUid.end()) return nullptr;
  const std::u16string units = NameUnits(it->second->name);
  TextRecSet(outName, units.data(), int32_t(units.size()), DefaultTextEncoding(nullptr));
  return it->second;
}

void* AppendBnRecord(MemHandle* list, int32_t recordSize) {
  constexpr int32_t kFirstRecords = 4;
  if (*list == 0) *list = NewMemHandle(recordSize, 0, kFirstRecords, 1);
  SetMemHandleGrowStep(*list, std::max(kFirstRecords, MemHandleCount(*list)));
  return AppendMemHandleElements(*list, 1, 1);
}

void NextSuffixedName(ConversionContext*, const TextRec* base, TextRec* outName, int32_t* counter) {
  *counter = *counter == 0 ? 2 : *counter + 1;
  // The host names list assets with at most as many units as style sheets; the base gives way.
  const std::u16string suffix = NumberSuffix(*counter);
  const std::u16string name =
      CutName(std::u16string(base->units, size_t(TextRecUnitsInUse(base))),
              hostapi::kMaxStyleSheetName - int32_t(suffix.size())) + suffix;
  TextRecSet(outName, name.data(), int32_t(name.size()), base->encoding);
}

#if VORN_HOST_VERSION != 8

namespace {

namespace fn = hostapi::fn;

// A host string of a text record's units, released with the holder.
struct HostText {
  explicit HostText(const TextRec* text) {
    if (QSBNewFromUnits(text->units, 0, TextRecUnitsInUse(text), &id) != 0) id = 0;
  }
  ~HostText() {
    if (id != 0) QSBRelease(id);
  }
  HostText(const HostText&) = delete;
  HostText& operator=(const HostText&) = delete;
  hostapi::HostString id = 0;
};

// The current document's asset space, 0 when there is none.
int32_t CurrentAssetSpace() {
  int32_t document = -1;
  if (XTCurrentDocument(&document) != 0 || document <= 0) return 0;
  return XTAssetSpaceOf(document);
}

std::u16string UnitsOf(const TextRec& text) {
  return std::u16string(text.units, size_t(TextRecUnitsInUse(&text)));
}

// The text of a host string; false when the host gives none.
bool HostStringUnits(hostapi::HostString s, std::u16string* out) {
  int32_t count = 0;
  if (s == 0 || QSBGetLength(s, &count) != 0 || count < 0) return false;
  out->assign(size_t(count), u'\0');
  return count == 0 || QSBGetUnits(s, out->data(), count) == 0;
}

// A name as the host tells names of one kind apart: without ASCII case.
std::u16string FoldedName(std::u16string name) {
  for (char16_t& c : name)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  return name;
}

// The names of the space's assets of a kind, read from the host the first time the space is
// met; every asset the conversion adds later is noted by NoteAssetAdded. A name the host does
// not give leaves its asset out.
NumberingLookups::AssetNames& AssetNamesOf(ConversionContext* ctx, int32_t space, int32_t kind) {
  NumberingLookups::AssetNames& names =
      Lookups(ctx).names[std::clamp(kind, kBnNumberingKind, kBnEntryListKind) - kBnNumberingKind];
  if (names.space == space) return names;
  names = NumberingLookups::AssetNames{};
  names.space = space;
  const int32_t count = XTCountAssets(space, kind);
  for (int32_t i = 0; i < count; ++i) {
    int32_t id = 0;
    hostapi::HostString name = 0;
    if (XTAssetIdAt(space, kind, i, &id) != 0 || XTAssetName(space, kind, id, &name) != 0) continue;
    std::u16string units;
    if (HostStringUnits(name, &units)) names.ids.emplace(FoldedName(std::move(units)), id);
    if (name != 0) QSBRelease(name);
  }
  return names;
}

// The current document's asset of the kind with the name, -1 when there is none.
int32_t AssetIdOfName(ConversionContext* ctx, const std::u16string& name, int32_t kind) {
  const int32_t space = CurrentAssetSpace();
  if (space == 0) return -1;
  const NumberingLookups::AssetNames& names = AssetNamesOf(ctx, space, kind);
  const auto it = names.ids.find(FoldedName(name));
  return it != names.ids.end() ? it->second : -1;
}

// The record index that a map of the look-ups gives for the key, when the list's record there
// fits (fits(record)); -1 otherwise.
template <typename Record, typename Key, typename Fits>
int32_t IndexedRecord(MemHandle list, const std::unordered_map<Key, int32_t>& map, const Key& key,
                      Fits fits) {
  const auto it = map.find(key);
  if (it == map.end() || it->second < 0 || it->second >= MemHandleCount(list)) return -1;
  const auto* r = static_cast<const Record*>(MemHandleElementAt(list, it->second, 1));
  if (r == nullptr) return -1;
  const bool fit = fits(*r);
  UnlockMemHandle(list);
  return fit ? it->second : -1;
}

// The asset id of the record whose position is the key, -1 when none has it.
template <typename Record>
int32_t AssetIdByKey(MemHandle list, int32_t key) {
  const int32_t n = MemHandleCount(list);
  const auto* r = n > 0 ? static_cast<const Record*>(LockMemHandle(list)) : nullptr;
  int32_t id = -1;
  for (int32_t i = 0; r != nullptr && i < n; ++i) {
    if (r[i].position != key) continue;
    id = r[i].assetId;
    break;
  }
  if (r != nullptr) UnlockMemHandle(list);
  return id;
}

// The host record of a numbering style, with the strings it names.
struct NumberingAsset {
  NumberingAsset(const NumberingStyleRecord& r, hostapi::HostString name)
      : after(&r.data.textAfter), before(&r.data.textBefore), bullet(&r.data.bulletText) {
    record.name = name;
    record.characterStyleSheet = r.data.characterStyle == 0 ? -1 : r.data.characterStyle;
    record.relativeSize = r.data.relativeSize;
    record.baselineOffset = r.data.baselineOffset;
    record.alignment = r.data.alignment;
    record.textAfter = after.id;
    record.textBefore = before.id;
    record.numbered = r.data.numbered;
    if (r.data.numbered != 0) {
      record.numberStyle = r.data.numberStyle;
    } else {
      record.bulletText = bullet.id;
    }
    record.reserved = r.data.reserved;
    record.flags = 0;
  }
  HostText after, before, bullet;
  hostapi::HostNumberingStyle record{};
};

// The nine levels of an outline record in a new host handle (0 when the host gives none); the
// level texts are strings kept in *strings until the put is done.
hostapi::HostHandle OutlineLevelsHandle(ConversionContext* ctx, const OutlineStyleRecord& r,
                                        std::vector<std::unique_ptr<HostText>>* strings) {
  hostapi::HostHandle handle = 0;
  void* bytes = nullptr;
  if (XTNewHandle(int32_t(kBnLevels * sizeof(hostapi::HostOutlineLevel)), &handle) != 0) return 0;
  const int32_t n = std::min(MemHandleCount(r.levels), kBnLevels);
  const auto* levels = n > 0 ? static_cast<const OutlineLevelRecord*>(LockMemHandle(r.levels)) : nullptr;
  if (XTLockHandle(handle, &bytes) == 0) {
    auto* out = static_cast<hostapi::HostOutlineLevel*>(bytes);
    for (int32_t i = 0; i < kBnLevels; ++i) {
      hostapi::HostOutlineLevel level{};
      if (levels != nullptr && i < n) {
        const OutlineLevelRecord& l = levels[i];
        for (const TextRec* t : {&l.levelText, &l.textBefore, &l.textAfter})
          strings->push_back(std::make_unique<HostText>(t));
        const size_t s = strings->size();
        level = {l.firstValue, TruncToInt32(l.relativeIndent * 65536.0), l.numberingStyle, (*strings)[s - 3]->id,
                 (*strings)[s - 2]->id, (*strings)[s - 1]->id, l.showsLevelAbove, l.reserved};
      }
      out[i] = level;
    }
    XTUnlockHandle(handle);
  }
  if (levels != nullptr) UnlockMemHandle(r.levels);
  (void)ctx;
  return handle;
}

// The entries of an entry list in a new host handle.
hostapi::HostHandle EntriesHandle(const EntryListRecord& r, std::vector<std::unique_ptr<HostText>>* strings) {
  const int32_t n = MemHandleCount(r.entries);
  hostapi::HostHandle handle = 0;
  void* bytes = nullptr;
  if (XTNewHandle(int32_t(n * sizeof(hostapi::HostListEntry)), &handle) != 0) return 0;
  const auto* entries = n > 0 ? static_cast<const ListEntryRecord*>(LockMemHandle(r.entries)) : nullptr;
  if (entries != nullptr && XTLockHandle(handle, &bytes) == 0) {
    auto* out = static_cast<hostapi::HostListEntry*>(bytes);
    for (int32_t i = 0; i < n; ++i) {
      const ListEntryRecord& e = entries[i];
      strings->push_back(std::make_unique<HostText>(&e.text));
      out[i] = hostapi::HostListEntry{e.kind, e.first, e.second, {e.values[0], e.values[1], e.values[2]},
                                      strings->back()->id, {}};
    }
    XTUnlockHandle(handle);
  }
  if (entries != nullptr) UnlockMemHandle(r.entries);
  return handle;
}

// Puts the record's asset: added when its name is not in use (id -1), else replaced. Answers
// the asset id, -1 when the host refused the record.
template <typename AddFn, typename SetFn, typename Record>
int32_t PutAsset(int32_t space, int32_t id, const Record* record) {
  if (id == -1) {
    int32_t made = -1;
    return CallHost<AddFn>(space, record, &made) == 0 ? made : -1;
  }
  return CallHost<SetFn>(space, id, record) == 0 ? id : -1;
}

// Makes the record's name unique among the assets of the kind: base, "base 2", "base 3", ...
// (the base cut so that the name fits the host's limit). A numbered name that an asset of the
// kind, a paragraph style sheet or a paragraph style holds is passed over. The names the
// conversion finds in use stay in use, so the next record of the same base name starts after the
// last suffix found in use.
void MakeNameUnique(ConversionContext* ctx, TextRec* name, int32_t kind) {
  if (AssetIdOfName(ctx, UnitsOf(*name), kind) == -1) return;
  TextRec base;
  TextRecCopy(&base, name);
  const std::u16string baseUnits = UnitsOf(base);
  std::unordered_map<std::u16string, int32_t>& suffixes =
      Lookups(ctx).names[kind - kBnNumberingKind].suffixes;
  const auto inUseOrHeld = [&](const std::u16string& numbered) {
    return AssetIdOfName(ctx, numbered, kind) != -1 || StyleNameHeld(ctx, kParagraphStyleKind, numbered);
  };
  int32_t inUse = suffixes[baseUnits];  // 0: the base name itself
  int32_t counter = inUse;
  NextSuffixedName(ctx, &base, name, &counter);
  for (int32_t tries = 0; tries < 100000 && inUseOrHeld(UnitsOf(*name)); ++tries) {
    inUse = counter;
    NextSuffixedName(ctx, &base, name, &counter);
  }
  Lookups(ctx).names[kind - kBnNumberingKind].suffixes[baseUnits] = inUse;
}

// Notes an asset the conversion added under a name, and the record it was made for.
void NoteAssetAdded(ConversionContext* ctx, int32_t space, int32_t kind, const std::u16string& name,
                    int32_t id, int32_t position) {
  if (id <= 0) return;
  NumberingLookups& l = Lookups(ctx);
  AssetNamesOf(ctx, space, kind).ids.emplace(FoldedName(name), id);
  if (kind == kBnNumberingKind) l.numberingByAsset.emplace(id, position);
  if (kind == kBnOutlineKind) l.outlineByAsset.emplace(id, position);
}

}  // namespace

NumberingStyleRecord* NumberingRecordAt(ConversionContext* ctx, int32_t index) {
  return static_cast<NumberingStyleRecord*>(MemHandleElementAt(ctx->numbering.numberingStyles, index, 1));
}

OutlineStyleRecord* OutlineRecordAt(ConversionContext* ctx, int32_t index) {
  return static_cast<OutlineStyleRecord*>(MemHandleElementAt(ctx->numbering.outlineStyles, index, 1));
}

int32_t BnAssetIdOfRecord(ConversionContext* ctx, int32_t key, int32_t kind) {
  const NumberingState& n = ctx->numbering;
  if (key < 0) return -1;
  if (kind == kBnNumberingKind) return AssetIdByKey<NumberingStyleRecord>(n.numberingStyles, key);
  if (kind == kBnOutlineKind) return AssetIdByKey<OutlineStyleRecord>(n.outlineStyles, key);
  if (kind == kBnEntryListKind) return AssetIdByKey<EntryListRecord>(n.entryLists, key);
  return -1;
}

int32_t FindAssetIdByName(ConversionContext* ctx, int32_t* outId, hostapi::HostString name, int32_t kind) {
  std::u16string units;
  *outId = -1;
  if (!HostStringUnits(name, &units)) return -1;
  *outId = AssetIdOfName(ctx, units, kind);
  return 0;
}

int32_t FindAssetIdByTextRec(ConversionContext* ctx, int32_t* outId, const TextRec* name, int32_t kind) {
  *outId = AssetIdOfName(ctx, UnitsOf(*name), kind);
  return 0;
}

void PutBnStyleAsset(ConversionContext* ctx, NumberingStyleRecord* numbering, OutlineStyleRecord* outline,
                     EntryListRecord* entries, hostapi::HostString name) {
  const int32_t space = CurrentAssetSpace();
  if (space == 0) {
    const std::string text = std::string(DocumentErrorHeader(ctx)) + "Error Retrieving Asset Space from current document.";
    ReportError(text.c_str());
    VORN_LOG("%s", text.c_str());
    return;
  }
  const int32_t kind = numbering != nullptr ? kBnNumberingKind : outline != nullptr ? kBnOutlineKind : kBnEntryListKind;
  std::u16string units;
  const int32_t id = HostStringUnits(name, &units) ? AssetIdOfName(ctx, units, kind) : -1;
  std::vector<std::unique_ptr<HostText>> strings;
  int32_t put = -1;
  int32_t position = 0;
  if (numbering != nullptr) {
    NumberingAsset asset(*numbering, name);
    put = numbering->assetId =
        PutAsset<fn::XTAddNumberingStyle, fn::XTSetNumberingStyle>(space, id, &asset.record);
    numbering->lastPut = numbering->assetId;
    position = numbering->position;
  } else if (outline != nullptr) {
    const hostapi::HostOutlineStyle record{name, OutlineLevelsHandle(ctx, *outline, &strings)};
    put = outline->assetId = PutAsset<fn::XTAddOutlineStyle, fn::XTSetOutlineStyle>(space, id, &record);
    if (record.levels != 0) XTDisposeHandle(record.levels);
    position = outline->position;
  } else if (entries != nullptr) {
    const hostapi::HostEntryList record{name, EntriesHandle(*entries, &strings)};
    put = entries->assetId = PutAsset<fn::XTAddEntryList, fn::XTSetEntryList>(space, id, &record);
    if (record.entries != 0) XTDisposeHandle(record.entries);
    position = entries->position;
  }
  if (id == -1) NoteAssetAdded(ctx, space, kind, units, put, position);
}

void AddNumberingStyle(ConversionContext* ctx, NumberingStyleRecord* record, bool rename) {
  if (rename) MakeNameUnique(ctx, &record->name, kBnNumberingKind);
  HostText name(&record->name);
  PutBnStyleAsset(ctx, record, nullptr, nullptr, name.id);
}

void AddOutlineStyle(ConversionContext* ctx, OutlineStyleRecord* record, bool rename) {
  if (rename) MakeNameUnique(ctx, &record->name, kBnOutlineKind);
  HostText name(&record->name);
  PutBnStyleAsset(ctx, nullptr, record, nullptr, name.id);
}

int32_t MakeOutlineStyle(ConversionContext* ctx, const TextRec* name, const NumberingStyleRecord* record,
                         int32_t* outId, const TextAttrBlock* block) {
  *outId = 0;
  if (record == nullptr || record->source.level != 1) return 0;
  MemHandle& list = ctx->numbering.outlineStyles;
  MemHandle levels = NewMemHandle(int32_t(sizeof(OutlineLevelRecord)), kBnLevels, 0, 1);
  auto* l = levels != 0 ? static_cast<OutlineLevelRecord*>(LockMemHandle(levels)) : nullptr;
  if (l == nullptr) {
    FreeMemHandle(levels);
    return -1;
  }
  const double indent = block != nullptr ? block->leftIndent / 65536.0 : 0;
  for (int32_t i = 0; i < kBnLevels; ++i) {
    l[i].numberingStyle = record->assetId;
    l[i].relativeIndent = indent;
    l[i].indent = indent;
  }
  UnlockMemHandle(levels);
  const int32_t position = MemHandleCount(list);
  auto* o = static_cast<OutlineStyleRecord*>(AppendBnRecord(&list, int32_t(sizeof(OutlineStyleRecord))));
  if (o == nullptr) {
    FreeMemHandle(levels);
    return -1;
  }
  o->position = position;
  TextRecCopy(&o->name, name);
  o->assetId = -1;
  o->levels = levels;
  AddOutlineStyle(ctx, o, true);
  Lookups(ctx).outlineByName.emplace(UnitsOf(o->name), position);
  *outId = o->assetId;
  UnlockMemHandle(list);
  return *outId == -1 ? -1 : 0;
}

int32_t FindNumberingRecordIndex(ConversionContext* ctx, int32_t assetId) {
  if (assetId <= 0) return -1;
  return IndexedRecord<NumberingStyleRecord>(
      ctx->numbering.numberingStyles, Lookups(ctx).numberingByAsset, assetId,
      [assetId](const NumberingStyleRecord& r) { return r.assetId == assetId; });
}

namespace {

// The outline record of an asset id, locked (the caller unlocks the list); none when there is none.
OutlineStyleRecord* OutlineOfAsset(ConversionContext* ctx, int32_t assetId) {
  if (assetId <= 0) return nullptr;
  const int32_t index = IndexedRecord<OutlineStyleRecord>(
      ctx->numbering.outlineStyles, Lookups(ctx).outlineByAsset, assetId,
      [assetId](const OutlineStyleRecord& o) { return o.assetId == assetId; });
  return index >= 0 ? OutlineRecordAt(ctx, index) : nullptr;
}

}  // namespace

int32_t OutlineFirstNumbering(ConversionContext* ctx, int32_t outlineId) {
  OutlineStyleRecord* o = OutlineOfAsset(ctx, outlineId);
  if (o == nullptr) return -1;
  const auto* levels = static_cast<const OutlineLevelRecord*>(MemHandleElementAt(o->levels, 0, 1));
  const int32_t id = levels != nullptr ? levels->numberingStyle : -1;
  if (levels != nullptr) UnlockMemHandle(o->levels);
  UnlockMemHandle(ctx->numbering.outlineStyles);
  return id;
}

void IndentOutlineLevel(ConversionContext* ctx, int32_t outlineId, int32_t level, TextAttrBlock* block) {
  OutlineStyleRecord* o = OutlineOfAsset(ctx, outlineId);
  if (o == nullptr) return;
  auto* l = MemHandleCount(o->levels) >= kBnLevels ? static_cast<OutlineLevelRecord*>(LockMemHandle(o->levels))
                                                  : nullptr;
  if (l != nullptr) {
    const int32_t i = std::clamp(level - 1, 0, kBnLevels - 1);
    l[i].relativeIndent = l[i].indent = block->leftIndent / 65536.0;
    if (i == 1 && block->numberPlaceholders == 2) {
      TextRecCopy(&l[i].levelText, &block->textAfterLevel);
      l[i].showsLevelAbove = 1;
    }
    l[i].numberingStyle = block->numberingAsset;
    for (int32_t j = 1; j < kBnLevels; ++j) l[j].relativeIndent = std::abs(l[j].indent - l[j - 1].indent);
    UnlockMemHandle(o->levels);
    block->negativeLeftIndent = -block->leftIndent;
    AddOutlineStyle(ctx, o, false);
  }
  UnlockMemHandle(ctx->numbering.outlineStyles);
}

int32_t EnsureOutlineStyle(ConversionContext* ctx, const TextRec* name, const NumberingStyleRecord* record,
                           int32_t* outId, const TextAttrBlock* block) {
  const int32_t index = IndexedRecord<OutlineStyleRecord>(
      ctx->numbering.outlineStyles, Lookups(ctx).outlineByName, UnitsOf(*name),
      [name](const OutlineStyleRecord& o) { return TextRecCompare(&o.name, name) == 0; });
  const OutlineStyleRecord* o = index >= 0 ? OutlineRecordAt(ctx, index) : nullptr;
  if (o == nullptr) return MakeOutlineStyle(ctx, name, record, outId, block);
  *outId = o->assetId;
  UnlockMemHandle(ctx->numbering.outlineStyles);
  return 0;
}

#endif  // VORN_HOST_VERSION != 8

}  // namespace vorn
