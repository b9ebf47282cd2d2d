// Asset spaces and style sheets of the stand-in host, and the style-sheet functions of the host
// interface.
#include "hostsim/StyleSheets.h"

#include <algorithm>
#include <cstring>

#include "hostsim/Host.h"

namespace hostsim {

namespace {

using hostapi::HostCharStyleSheet;
using hostapi::HostParaStyleSheet;
using hostapi::HostParaStyleSheet8;

constexpr char16_t kNormalName[] = u"Normal";

// Only ASCII A–Z are folded, so names differing just in the case of other letters stay distinct.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

// Folded names are the keys of assetOfName, which makes every name lookup case-insensitive for
// ASCII.
std::u16string Folded(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded) c = Lower(c);
  return folded;
}

template <typename Sheet>
std::u16string NameOf(const Sheet& s) {
  // Clamping the stored length to 0..kMaxStyleSheetName keeps a negative or oversized nameLength
  // from reading past the name array.
  const int16_t n = std::clamp<int16_t>(s.nameLength, 0, hostapi::kMaxStyleSheetName);
  return std::u16string(s.name, size_t(n));
}

std::u16string SheetName(const HostStyleSheet& s, int32_t kind) {
  return kind == hostapi::kAssetCharStyleSheet ? NameOf(s.character) : NameOf(s.paragraph);
}

template <typename Sheet>
void SetName(Sheet& sheet, const char16_t* name) {
  // The caller's name must fit in sheet.name; here it is only given kNormalName, and no terminator
  // is written.
  const size_t n = std::char_traits<char16_t>::length(name);
  std::copy(name, name + n, sheet.name);
  sheet.nameLength = int16_t(n);
}

HostStyleSheet NormalCharacterSheet(int32_t assetId) {
  HostStyleSheet s;
  s.assetId = assetId;
  SetName(s.character, kNormalName);
  s.character.character = DefaultCharRecord();
  return s;
}

// The Normal paragraph sheet starts from the default character record plus fixed paragraph values;
// its marker is set to kParaSheetNormal.
HostStyleSheet NormalParagraphSheet(int32_t assetId) {
  HostStyleSheet s;
  s.assetId = assetId;
  HostParaStyleSheet& p = s.paragraph;
  SetName(p, kNormalName);
  p.marker = hostapi::kParaSheetNormal;
  p.character = DefaultCharRecord();
  p.paragraph.hyphenation = 1;
  p.paragraph.keepStartLines = 2;
  p.paragraph.keepEndLines = 2;
  p.paragraph.reserved1 = -1;
  p.reserved2 = -1;
  p.normalFlags = 1;
  return s;
}

}  // namespace

hostapi::HostCharRecord DefaultCharRecord() {
  // The record is zeroed first, so every field not set below is 0; the size is 12 in the 16.16
  // fixed format and the scale, shade and opacity are each 1.0.
  hostapi::HostCharRecord r{};
  r.fontId = hostapi::kFirstSystemFontId;
  r.size = 12 * hostapi::kFixedOne;
  r.scale = hostapi::kFixedOne;
  r.shade = hostapi::kFixedOne;
  r.opacity = hostapi::kFixedOne;
  r.colorIndex = 1;
  return r;
}

// Only the two style sheet kinds have storage; any other kind yields null, and every caller checks
// for it.
std::vector<HostStyleSheet>* AssetSpace::Sheets(int32_t kind) {
  if (kind == hostapi::kAssetCharStyleSheet) return &characterSheets;
  if (kind == hostapi::kAssetParaStyleSheet) return &paragraphSheets;
  return nullptr;
}

const std::vector<HostStyleSheet>* AssetSpace::Sheets(int32_t kind) const {
  // The const overload borrows the non-const one; Sheets itself changes nothing.
  return const_cast<AssetSpace*>(this)->Sheets(kind);
}

StyleSheetLookup* AssetSpace::Lookup(int32_t kind) {
  if (kind == hostapi::kAssetCharStyleSheet) return &characterLookup;
  if (kind == hostapi::kAssetParaStyleSheet) return &paragraphLookup;
  return nullptr;
}

// Lookup and Sheets accept the same kinds, so a null lookup cannot occur once sheets is non-null.
void AssetSpace::Append(int32_t kind, HostStyleSheet sheet) {
  std::vector<HostStyleSheet>* sheets = Sheets(kind);
  StyleSheetLookup* lookup = Lookup(kind);
  if (sheets == nullptr) return;
  // The name entry is simply overwritten, so a caller must check the name against NameStatus first
  // if an existing holder must not be displaced.
  lookup->assetOfName[Folded(SheetName(sheet, kind))] = sheet.assetId;
  // The place is recorded as the size before the push, which is the index the sheet will take.
  lookup->placeOfAsset[sheet.assetId] = sheets->size();
  sheets->push_back(std::move(sheet));
}

// The returned pointer points into the vector and stays valid only until the next Append or Erase
// of this kind.
HostStyleSheet* AssetSpace::SheetById(int32_t kind, int32_t assetId) {
  std::vector<HostStyleSheet>* sheets = Sheets(kind);
  if (sheets == nullptr) return nullptr;
  const auto& places = Lookup(kind)->placeOfAsset;
  const auto it = places.find(assetId);
  return it != places.end() ? &(*sheets)[it->second] : nullptr;
}

// 0 means no holder, both for an unknown kind and for an unused name, so asset ids given out must
// be nonzero for NameStatus to work.
int32_t AssetSpace::AssetNamed(int32_t kind, const std::u16string& name) const {
  const StyleSheetLookup* lookup = const_cast<AssetSpace*>(this)->Lookup(kind);
  if (lookup == nullptr) return 0;
  const auto it = lookup->assetOfName.find(Folded(name));
  return it != lookup->assetOfName.end() ? it->second : 0;
}

// The old name is read from the sheet itself, so Rename must run before the sheet's record is
// replaced; the old entry is dropped only if it still points to this asset.
void AssetSpace::Rename(int32_t kind, const HostStyleSheet& sheet, const std::u16string& name) {
  StyleSheetLookup* lookup = Lookup(kind);
  if (lookup == nullptr) return;
  const auto old = lookup->assetOfName.find(Folded(SheetName(sheet, kind)));
  if (old != lookup->assetOfName.end() && old->second == sheet.assetId) lookup->assetOfName.erase(old);
  lookup->assetOfName[Folded(name)] = sheet.assetId;
}

// Both pointers are taken before the erase because the index of the sheet is computed from its
// address in the vector.
void AssetSpace::Erase(int32_t kind, int32_t assetId) {
  std::vector<HostStyleSheet>* sheets = Sheets(kind);
  HostStyleSheet* sheet = SheetById(kind, assetId);
  if (sheet == nullptr) return;
  StyleSheetLookup* lookup = Lookup(kind);
  const auto named = lookup->assetOfName.find(Folded(SheetName(*sheet, kind)));
  if (named != lookup->assetOfName.end() && named->second == assetId) lookup->assetOfName.erase(named);
  // Erasing shifts every later sheet down, so placeOfAsset is rebuilt from scratch: with [A, B,
  // C], removing B moves C from place 2 to place 1.
  sheets->erase(sheets->begin() + (sheet - sheets->data()));
  lookup->placeOfAsset.clear();
  for (size_t i = 0; i < sheets->size(); ++i) lookup->placeOfAsset[(*sheets)[i].assetId] = i;
}

// Spaces are created lazily on first request, and only for the application space id or a
// document's assetSpace, never for 0.
AssetSpace* AssetSpaces::SpaceFor(Host& host, int32_t id) {
  auto it = spaces_.find(id);
  if (it != spaces_.end()) return &it->second;
  bool known = id == kApplicationSpace;
  for (const auto& doc : host.documents().documents()) known = known || doc->assetSpace == id;
  if (!known || id == 0) return nullptr;
  AssetSpace& space = spaces_[id];
  space.id = id;
  // Each new space starts with a Normal character sheet and then a Normal paragraph sheet, each
  // taking the next asset id in turn, so both are at index 0 of their lists.
  space.Append(hostapi::kAssetCharStyleSheet, NormalCharacterSheet(space.nextAssetId++));
  space.Append(hostapi::kAssetParaStyleSheet, NormalParagraphSheet(space.nextAssetId++));
  return &space;
}

// Unlike SpaceFor, Find never creates a space.
const AssetSpace* AssetSpaces::Find(int32_t id) const {
  auto it = spaces_.find(id);
  return it == spaces_.end() ? nullptr : &it->second;
}

namespace {

namespace fn = hostapi::fn;

// ---- the records of the two host versions ----

template <typename From, typename To>
void CopyParagraph(const hostapi::HostParaRecordOf<From>& in, hostapi::HostParaRecordOf<To>& out) {
  // The bytes before numbering are copied raw, which relies on that prefix having the same layout
  // in both record versions; the fields after it are copied one by one.
  constexpr size_t kCommon = offsetof(hostapi::HostParaRecord, numbering);
  std::memcpy(&out, &in, kCommon);
  // Between versions numbering is not copied, so it keeps the destination's value, zero in every
  // caller here that value-initializes it.
  if constexpr (std::is_same_v<From, To>) out.numbering = in.numbering;
  out.gridOffset = in.gridOffset;
  std::copy(std::begin(in.hostReserved), std::end(in.hostReserved), out.hostReserved);
}

template <typename From, typename To>
void CopySheet(const hostapi::HostParaStyleSheetOf<From>& in, hostapi::HostParaStyleSheetOf<To>& out) {
  // The sheet head up to the paragraph record is copied raw, the paragraph record through
  // CopyParagraph, and the trailing fields one by one.
  constexpr size_t kHead = offsetof(HostParaStyleSheet, paragraph);
  std::memcpy(&out, &in, kHead);
  CopyParagraph(in.paragraph, out.paragraph);
  out.reserved2 = in.reserved2;
  out.normalFlags = in.normalFlags;
  std::copy(std::begin(in.hostReserved), std::end(in.hostReserved), out.hostReserved);
}

// A paragraph record as the running host's version lays it out, in the host-9 layout.
HostParaStyleSheet ReadParaRecord(const void* record) {
  HostParaStyleSheet sheet{};
  // A host-8 caller hands over a smaller record, so exactly sizeof(HostParaStyleSheet8) bytes are
  // read and widened; otherwise the full host-9 record is read.
  if (Host::Current().hostVersion() == 8) {
    HostParaStyleSheet8 old{};
    std::memcpy(&old, record, sizeof old);
    CopySheet(old, sheet);
  } else {
    std::memcpy(&sheet, record, sizeof sheet);
  }
  return sheet;
}

void WriteParaRecord(const HostParaStyleSheet& sheet, void* record) {
  if (Host::Current().hostVersion() == 8) {
    HostParaStyleSheet8 old{};
    CopySheet(sheet, old);
    std::memcpy(record, &old, sizeof old);
  } else {
    std::memcpy(record, &sheet, sizeof sheet);
  }
}

// ---- checks ----

template <typename Sheet>
bool NameIsValid(const Sheet& s) {
  // A valid name has 1 to kMaxStyleSheetName units and no NUL unit inside them.
  if (s.nameLength < 1 || s.nameLength > hostapi::kMaxStyleSheetName) return false;
  return std::none_of(s.name, s.name + s.nameLength, [](char16_t c) { return c == 0; });
}

bool CharacterIsValid(const hostapi::HostCharRecord& c) {
  return c.size >= hostapi::kMinFontSize && c.size <= hostapi::kMaxFontSize &&
         c.scale >= hostapi::kMinScale && c.scale <= hostapi::kMaxScale;
}

// The status of storing a sheet of that name in the space (other than the asset replaced).
int32_t NameStatus(const AssetSpace& space, int32_t kind, const std::u16string& name, int32_t replacedId) {
  // replacedId lets a sheet keep its own name when it is rewritten; adding passes 0, so any holder
  // of the name is a conflict.
  const int32_t holder = space.AssetNamed(kind, name);
  return holder != 0 && holder != replacedId ? hostapi::kErrStyleNameInUse : 0;
}

// The tabs a paragraph record hands over: none, the sheet's own ones (handle 0), or a copy.
int32_t TakeTabs(const HostParaStyleSheet& sheet, std::vector<hostapi::HostTabRecord>* tabs) {
  // With handle 0 and a nonzero count, the tabs already in *tabs are kept, but only if their count
  // matches; this is what lets a record read by GetParaStyleSheet be written back unchanged.
  if (sheet.tabCount < 0 || sheet.tabCount > hostapi::kMaxTabs) return hostapi::kErrBadParam;
  if (sheet.tabCount == 0) {
    tabs->clear();
    return 0;
  }
  if (sheet.tabs == 0) return tabs->size() == size_t(sheet.tabCount) ? 0 : hostapi::kErrBadParam;
  const HostMemoryBlock* block = Host::Current().boxes().HandleFor(sheet.tabs);
  if (block == nullptr) return hostapi::kErrBadId;
  const size_t bytes = size_t(sheet.tabCount) * sizeof(hostapi::HostTabRecord);
  // The handle's block must hold at least tabCount records; extra bytes are ignored.
  if (block->bytes.size() < bytes) return hostapi::kErrBadParam;
  tabs->resize(size_t(sheet.tabCount));
  std::memcpy(tabs->data(), block->bytes.data(), bytes);
  return 0;
}

// Asking for a space may create it, with its Normal sheets, as a side effect.
AssetSpace* Space(int32_t id) { return Host::Current().assets().SpaceFor(Host::Current(), id); }

HostStyleSheet* SheetById(AssetSpace* space, int32_t kind, int32_t assetId) {
  return space != nullptr ? space->SheetById(kind, assetId) : nullptr;
}

// ---- the functions ----

int32_t ApplicationAssetSpace() {
  if (Space(AssetSpaces::kApplicationSpace) == nullptr) return 0;
  // Each successful call adds a hold that ReleaseAssetSpace takes back; a release without a hold
  // fails.
  ++Host::Current().assets().applicationHolds;
  return AssetSpaces::kApplicationSpace;
}

int32_t ReleaseAssetSpace(int32_t space) {
  int32_t& holds = Host::Current().assets().applicationHolds;
  if (space != AssetSpaces::kApplicationSpace || holds <= 0) return hostapi::kErrBadId;
  --holds;
  return 0;
}

int32_t AnnounceAssetChange(int32_t space, int32_t kind) {
  AssetSpace* s = Space(space);
  if (s == nullptr) return hostapi::kErrBadId;
  // The kind is not checked; any kind gets its own counter.
  ++s->announcements[kind];
  return 0;
}

int32_t CountAssets(int32_t space, int32_t kind) {
  AssetSpace* s = Space(space);
  if (s == nullptr) return hostapi::kErrBadId;
  // List kinds are counted through ListAssetIds; any other kind without sheets counts as 0 rather
  // than an error.
  if (IsListKind(kind)) return int32_t(ListAssetIds(*s, kind).size());
  const std::vector<HostStyleSheet>* sheets = s->Sheets(kind);
  return sheets != nullptr ? int32_t(sheets->size()) : 0;
}

int32_t AssetIdAt(int32_t space, int32_t kind, int32_t index, int32_t* out) {
  AssetSpace* s = Space(space);
  if (s != nullptr && IsListKind(kind)) {
    const std::vector<int32_t> ids = ListAssetIds(*s, kind);
    if (out == nullptr || index < 0 || size_t(index) >= ids.size()) return hostapi::kErrBadParam;
    *out = ids[size_t(index)];
    return 0;
  }
  std::vector<HostStyleSheet>* sheets = s != nullptr ? s->Sheets(kind) : nullptr;
  if (sheets == nullptr) return hostapi::kErrBadId;
  if (out == nullptr || index < 0 || size_t(index) >= sheets->size()) return hostapi::kErrBadParam;
  *out = (*sheets)[size_t(index)].assetId;
  return 0;
}

int32_t DeleteAsset(int32_t space, int32_t kind, int32_t assetId) {
  AssetSpace* s = Space(space);
  HostStyleSheet* sheet = SheetById(s, kind, assetId);
  if (sheet == nullptr) return hostapi::kErrBadId;
  // Normal is appended first when a space is made and this check keeps it from being erased, so it
  // stays at the front.
  if (sheet == &s->Sheets(kind)->front()) return hostapi::kErrBadParam;  // the Normal style sheet stays
  s->Erase(kind, assetId);
  return 0;
}

int32_t AddCharStyleSheet(int32_t space, const HostCharStyleSheet* record, int32_t* out) {
  AssetSpace* s = Space(space);
  if (s == nullptr) return hostapi::kErrBadId;
  if (record == nullptr || out == nullptr || !NameIsValid(*record) || !CharacterIsValid(record->character)) {
    return hostapi::kErrBadParam;
  }
  // The name is checked before an id is taken, so a failed add uses up no asset id.
  if (const int32_t status = NameStatus(*s, hostapi::kAssetCharStyleSheet, NameOf(*record), 0)) return status;
  HostStyleSheet sheet;
  sheet.assetId = s->nextAssetId++;
  sheet.character = *record;
  *out = sheet.assetId;
  s->Append(hostapi::kAssetCharStyleSheet, std::move(sheet));
  return 0;
}

int32_t GetCharStyleSheet(int32_t space, int32_t assetId, HostCharStyleSheet* out) {
  const HostStyleSheet* sheet = SheetById(Space(space), hostapi::kAssetCharStyleSheet, assetId);
  if (sheet == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = sheet->character;
  return 0;
}

int32_t SetCharStyleSheet(int32_t space, int32_t assetId, const HostCharStyleSheet* record) {
  AssetSpace* s = Space(space);
  HostStyleSheet* sheet = SheetById(s, hostapi::kAssetCharStyleSheet, assetId);
  if (sheet == nullptr) return hostapi::kErrBadId;
  if (record == nullptr || !NameIsValid(*record) || !CharacterIsValid(record->character)) {
    return hostapi::kErrBadParam;
  }
  if (const int32_t status = NameStatus(*s, hostapi::kAssetCharStyleSheet, NameOf(*record), assetId)) {
    return status;
  }
  // Rename reads the old name from the stored sheet, so it must come before the record is
  // overwritten.
  s->Rename(hostapi::kAssetCharStyleSheet, *sheet, NameOf(*record));
  sheet->character = *record;
  return 0;
}

// Checks a paragraph record and takes its tabs into *tabs.
int32_t CheckParaRecord(const AssetSpace& s, const HostParaStyleSheet& sheet, int32_t replacedId,
                        std::vector<hostapi::HostTabRecord>* tabs) {
  if (!NameIsValid(sheet) || !CharacterIsValid(sheet.character)) return hostapi::kErrBadParam;
  const hostapi::HostParaNumbering& list = sheet.paragraph.numbering;
  // A failing list check is a bad id when it names a positive numbering asset, otherwise a bad
  // parameter.
  if (!ValidParagraphList(&s, list.numberingAsset, list.listKind))  // a list of this space, or none
    return list.numberingAsset > 0 ? hostapi::kErrBadId : hostapi::kErrBadParam;
  if (const int32_t status = NameStatus(s, hostapi::kAssetParaStyleSheet, NameOf(sheet), replacedId)) {
    return status;
  }
  // The tabs are taken last, after every other check has passed.
  return TakeTabs(sheet, tabs);
}

int32_t AddParaStyleSheet(int32_t space, const void* record, int32_t* out) {
  AssetSpace* s = Space(space);
  if (s == nullptr) return hostapi::kErrBadId;
  if (record == nullptr || out == nullptr) return hostapi::kErrBadParam;
  HostStyleSheet sheet;
  sheet.paragraph = ReadParaRecord(record);
  // sheet.tabs starts empty, so a new record with a nonzero tab count and handle 0 is rejected.
  if (const int32_t status = CheckParaRecord(*s, sheet.paragraph, 0, &sheet.tabs)) return status;
  // The tabs live in sheet.tabs, so the stored record never keeps the caller's handle.
  sheet.paragraph.tabs = 0;
  sheet.assetId = s->nextAssetId++;
  *out = sheet.assetId;
  s->Append(hostapi::kAssetParaStyleSheet, std::move(sheet));
  return 0;
}

// The record goes out with the tab count and without a tab handle; writing it back unchanged
// keeps the tabs.
int32_t GetParaStyleSheet(int32_t space, int32_t assetId, void* out) {
  const HostStyleSheet* sheet = SheetById(Space(space), hostapi::kAssetParaStyleSheet, assetId);
  if (sheet == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  HostParaStyleSheet copy = sheet->paragraph;
  // A sheet with 3 tabs goes out with tabCount 3 and handle 0; written back through
  // SetParaStyleSheet, TakeTabs finds the stored count equal to 3 and keeps them.
  copy.tabCount = int16_t(sheet->tabs.size());
  copy.tabs = 0;
  WriteParaRecord(copy, out);
  return 0;
}

int32_t SetParaStyleSheet(int32_t space, int32_t assetId, const void* record) {
  AssetSpace* s = Space(space);
  HostStyleSheet* sheet = SheetById(s, hostapi::kAssetParaStyleSheet, assetId);
  if (sheet == nullptr) return hostapi::kErrBadId;
  if (record == nullptr) return hostapi::kErrBadParam;
  const HostParaStyleSheet incoming = ReadParaRecord(record);
  // Checks run against a copy of the tabs, so on any failure the stored sheet is left untouched.
  std::vector<hostapi::HostTabRecord> tabs = sheet->tabs;
  if (const int32_t status = CheckParaRecord(*s, incoming, assetId, &tabs)) return status;
  s->Rename(hostapi::kAssetParaStyleSheet, *sheet, NameOf(incoming));
  sheet->paragraph = incoming;
  sheet->paragraph.tabs = 0;
  sheet->tabs = std::move(tabs);
  return 0;
}

}  // namespace

// The same version switch as ReadParaRecord, for a bare paragraph record without the sheet around
// it.
hostapi::HostParaRecord ParaRecordFromHost(const void* record) {
  hostapi::HostParaRecord r{};
  if (Host::Current().hostVersion() == 8) {
    hostapi::HostParaRecord8 old{};
    std::memcpy(&old, record, sizeof old);
    CopyParagraph(old, r);
  } else {
    std::memcpy(&r, record, sizeof r);
  }
  return r;
}

void ParaRecordToHost(const hostapi::HostParaRecord& r, void* record) {
  if (Host::Current().hostVersion() == 8) {
    hostapi::HostParaRecord8 old{};
    CopyParagraph(r, old);
    std::memcpy(record, &old, sizeof old);
  } else {
    std::memcpy(record, &r, sizeof r);
  }
}

// Each host interface entry is bound to its implementation above.
void RegisterStyleSheetFunctions(Host& host) {
  host.Implement<fn::XTApplicationAssetSpace>(&ApplicationAssetSpace);
  host.Implement<fn::XTReleaseAssetSpace>(&ReleaseAssetSpace);
  host.Implement<fn::XTAnnounceAssetChange>(&AnnounceAssetChange);
  host.Implement<fn::XTCountAssets>(&CountAssets);
  host.Implement<fn::XTAssetIdAt>(&AssetIdAt);
  host.Implement<fn::XTDeleteAsset>(&DeleteAsset);
  host.Implement<fn::XTAddCharStyleSheet>(&AddCharStyleSheet);
  host.Implement<fn::XTGetCharStyleSheet>(&GetCharStyleSheet);
  host.Implement<fn::XTSetCharStyleSheet>(&SetCharStyleSheet);
  host.Implement<fn::XTAddParaStyleSheet>(&AddParaStyleSheet);
  host.Implement<fn::XTGetParaStyleSheet>(&GetParaStyleSheet);
  host.Implement<fn::XTSetParaStyleSheet>(&SetParaStyleSheet);
}

}  // namespace hostsim
