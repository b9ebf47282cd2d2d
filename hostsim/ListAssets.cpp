// Numbering, outline and entry-list assets of the stand-in host and the host functions that make
// and replace them, name them and put paragraphs into their lists.
#include "hostsim/ListAssets.h"

#include <algorithm>
#include <cstring>

#include "StoryRecords.h"
#include "Text.h"
#include "hostsim/Host.h"
#include "hostsim/StyleSheets.h"

namespace hostsim {

namespace {

namespace fn = hostapi::fn;
using hostapi::HostString;

// Applies to every text read through ReadText: texts before and after, bullets, level texts and
// entry texts. Names have their own limit, kMaxStyleSheetName.
constexpr int32_t kMaxListText = 255;                                    // units of a text of a list asset
// Limits the size of a baseline offset or an indent in ReadNumbering and ReadOutline. The value is
// widened to 64 bits before std::abs, so INT32_MIN is compared without overflow.
constexpr hostapi::Fixed kLongestLength = 3456 * hostapi::kFixedOne;     // 48 in
// ReadNumbering refuses any record whose flags have one of these bits set, with kErrBadParam.
constexpr int16_t kHostOwnFlags = 0x0007;

// Null when the id names no asset space, and every caller here checks for that before going on.
AssetSpace* Space(int32_t id) { return Host::Current().assets().SpaceFor(Host::Current(), id); }

// Only ASCII A–Z are lowered, so "Bullets" and "BULLETS" both become "bullets" and share one key
// in idOfName. Other letters are compared as they stand.
std::u16string Folded(std::u16string name) {
  for (char16_t& c : name)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  return name;
}

// Only list kinds may be passed here, because the kind minus kAssetNumberingStyle is the position
// in the index array.
ListAssetIndex& IndexOf(AssetSpace& s, int32_t kind) {
  return s.lists.index[kind - hostapi::kAssetNumberingStyle];
}
const ListAssetIndex& IndexOf(const AssetSpace& s, int32_t kind) {
  return s.lists.index[kind - hostapi::kAssetNumberingStyle];
}

// The asset of an id, found through the kind's index; none when there is none.
template <typename Asset>
const Asset* AssetById(const std::vector<Asset>& list, const ListAssetIndex& index, int32_t assetId) {
  // The place from placeOfId is used only if it lies inside the list and the asset there has the
  // same id. Otherwise the result is none.
  const auto it = index.placeOfId.find(assetId);
  const bool found =
      it != index.placeOfId.end() && it->second < list.size() && list[it->second].assetId == assetId;
  return found ? &list[it->second] : nullptr;
}

// The id of the kind's asset of a name (compared without ASCII case), 0 when there is none.
int32_t IdOfName(const AssetSpace& space, int32_t kind, const std::u16string& name) {
  const ListAssetIndex& index = IndexOf(space, kind);
  // The name is folded before the lookup, because PutAsset stores every key of idOfName folded.
  const auto it = index.idOfName.find(Folded(name));
  return it != index.idOfName.end() ? it->second : 0;
}

// A text the record names: 0 is the empty text; false for a string the host never made or one
// that is too long.
bool ReadText(HostString id, std::u16string* out, bool required = false) {
  // A zero id means an empty text. It is accepted unless the text is required, as a bullet's text
  // is.
  if (id == 0) {
    out->clear();
    return !required;
  }
  const std::u16string* s = Host::Current().StringFor(id);
  // An unknown id, a text over kMaxListText units, or an empty required text all fail here, and
  // the callers turn that into kErrBadId.
  if (s == nullptr || s->size() > size_t(kMaxListText) || (required && s->empty())) return false;
  *out = *s;
  return true;
}

// The status of naming an asset of the kind so (other than the asset replaced).
int32_t NameStatus(const AssetSpace& space, int32_t kind, HostString nameId, int32_t replacedId, std::u16string* name) {
  // An unknown name id gives kErrBadId. An empty name, a name longer than kMaxStyleSheetName
  // units, or one holding a NUL unit gives kErrBadParam.
  const std::u16string* s = Host::Current().StringFor(nameId);
  if (s == nullptr) return hostapi::kErrBadId;
  if (s->empty() || s->size() > size_t(hostapi::kMaxStyleSheetName) || s->find(u'\0') != std::u16string::npos)
    return hostapi::kErrBadParam;
  // A name held by another asset of the same kind is refused. The asset being replaced may keep
  // its name or change its case, since its id equals replacedId. For an add, replacedId is 0,
  // which IdOfName returns only when nothing matches.
  const int32_t holder = IdOfName(space, kind, *s);
  if (holder != 0 && holder != replacedId) return hostapi::kErrStyleNameInUse;
  *name = *s;
  return 0;
}

// ---- records into assets ----

int32_t ReadNumbering(const AssetSpace& space, const hostapi::HostNumberingStyle& r, NumberingStyleAsset* a) {
  // A value of -1 means no character sheet. Any other value is a position from 1 in the space's
  // character sheets, so 3 is valid only when there are at least three sheets.
  const std::vector<HostStyleSheet>* sheets = space.Sheets(hostapi::kAssetCharStyleSheet);
  const bool sheetOk = r.characterStyleSheet == -1 ||
                       (r.characterStyleSheet >= 1 && size_t(r.characterStyleSheet) <= sheets->size());
  if (!sheetOk || r.relativeSize < hostapi::kMinScale || r.relativeSize > hostapi::kMaxScale ||
      std::abs(int64_t(r.baselineOffset)) > kLongestLength || r.alignment < hostapi::kNumberAlignLeft ||
      r.alignment > hostapi::kNumberAlignRight || (r.numbered != 0 && r.numbered != 1) || (r.flags & kHostOwnFlags) != 0)
    return hostapi::kErrBadParam;
  // The number style is checked only for numbered styles. For a bullet style it is ignored and
  // stored as 0.
  if (r.numbered == 1 && (r.numberStyle < hostapi::kNumberArabic || r.numberStyle > hostapi::kNumberLowerLetters))
    return hostapi::kErrBadParam;
  // The texts may already be written into a when a later check fails. This does no harm, because a
  // is the fresh copy that PutAsset throws away on failure.
  if (!ReadText(r.textBefore, &a->textBefore) || !ReadText(r.textAfter, &a->textAfter)) return hostapi::kErrBadId;
  // A bullet style must name a non-empty bullet text, while a numbered style ignores bulletText.
  if (r.numbered == 0 && !ReadText(r.bulletText, &a->bullet, true)) return hostapi::kErrBadId;
  a->characterStyleSheet = r.characterStyleSheet;
  a->relativeSize = r.relativeSize;
  a->baselineOffset = r.baselineOffset;
  a->alignment = r.alignment;
  // numbered becomes a bool, and the fields of the other mode are cleared, so a stored asset never
  // carries both a bullet and a number style.
  a->numbered = r.numbered == 1;
  a->numberStyle = a->numbered ? r.numberStyle : 0;
  if (a->numbered) a->bullet.clear();
  return 0;
}

int32_t ReadOutline(const AssetSpace& space, const hostapi::HostOutlineStyle& r, OutlineStyleAsset* a) {
  // The levels come as a memory block of kOutlineLevels packed HostOutlineLevel records. A longer
  // block is accepted and its tail is ignored.
  const HostMemoryBlock* block = Host::Current().boxes().HandleFor(r.levels);
  if (block == nullptr) return hostapi::kErrBadId;
  if (block->bytes.size() < sizeof(hostapi::HostOutlineLevel) * hostapi::kOutlineLevels) return hostapi::kErrBadParam;
  for (int32_t i = 0; i < hostapi::kOutlineLevels; ++i) {
    hostapi::HostOutlineLevel l;
    // Each record is copied out with memcpy because the byte buffer need not be aligned for the
    // struct.
    std::memcpy(&l, block->bytes.data() + size_t(i) * sizeof l, sizeof l);
    OutlineLevelAsset& out = a->levels[size_t(i)];
    if (std::abs(int64_t(l.indent)) > kLongestLength || (l.showsLevelAbove != 0 && l.showsLevelAbove != 1))
      return hostapi::kErrBadParam;
    // A level may name no numbering style (0). Otherwise the style must already exist in the same
    // space.
    if (l.numberingStyle != 0 && FindNumberingStyle(space, l.numberingStyle) == nullptr) return hostapi::kErrBadId;
    if (!ReadText(l.levelText, &out.levelText) || !ReadText(l.textBefore, &out.textBefore) ||
        !ReadText(l.textAfter, &out.textAfter))
      return hostapi::kErrBadId;
    out.indent = l.indent;
    out.numberingStyle = l.numberingStyle;
    out.showsLevelAbove = l.showsLevelAbove == 1;
  }
  return 0;
}

int32_t ReadEntryList(const hostapi::HostEntryList& r, EntryListAsset* a) {
  // The list is cleared first, so a record with no entries block (0) stores an empty list.
  a->entries.clear();
  if (r.entries == 0) return 0;
  const HostMemoryBlock* block = Host::Current().boxes().HandleFor(r.entries);
  if (block == nullptr) return hostapi::kErrBadId;
  // The block must hold a whole number of HostListEntry records, and an empty block gives an empty
  // list.
  if (block->bytes.size() % sizeof(hostapi::HostListEntry) != 0) return hostapi::kErrBadParam;
  for (size_t at = 0; at < block->bytes.size(); at += sizeof(hostapi::HostListEntry)) {
    hostapi::HostListEntry e;
    std::memcpy(&e, block->bytes.data() + at, sizeof e);
    // The kind, the two values and the three-value array are copied as given. Only each entry's
    // text is checked.
    ListEntryAsset out{e.kind, e.first, e.second, {e.values[0], e.values[1], e.values[2]}, {}};
    if (!ReadText(e.text, &out.text)) return hostapi::kErrBadId;
    a->entries.push_back(std::move(out));
  }
  return 0;
}

// Maps each asset type to its vector in the space, so that one PutAsset serves all three kinds.
template <typename Asset>
std::vector<Asset>& ListsOf(AssetSpace& s);
template <>
std::vector<NumberingStyleAsset>& ListsOf(AssetSpace& s) {
  return s.lists.numberingStyles;
}
template <>
std::vector<OutlineStyleAsset>& ListsOf(AssetSpace& s) {
  return s.lists.outlineStyles;
}
template <>
std::vector<EntryListAsset>& ListsOf(AssetSpace& s) {
  return s.lists.entryLists;
}

// Adds (id 0) or replaces an asset of one kind: the name checked, the record read into a copy,
// the copy stored.
template <typename Asset, typename Record, typename ReadFn>
int32_t PutAsset(int32_t spaceId, int32_t kind, int32_t assetId, const Record* record, int32_t* out, ReadFn read) {
  AssetSpace* s = Space(spaceId);
  if (s == nullptr) return hostapi::kErrBadId;
  // An add (assetId 0) needs somewhere to return the new id.
  if (record == nullptr || (assetId == 0 && out == nullptr)) return hostapi::kErrBadParam;
  std::vector<Asset>& list = ListsOf<Asset>(*s);
  const Asset* found = assetId != 0 ? AssetById(list, IndexOf(*s, kind), assetId) : nullptr;
  if (assetId != 0 && found == nullptr) return hostapi::kErrBadId;
  // For a replace, it points at the asset found. For an add it is begin() and is not used.
  auto it = list.begin() + (found != nullptr ? found - list.data() : 0);
  Asset a;
  // The new state is built in a fresh Asset and stored only after both the name and the record
  // pass. A failing call therefore leaves the list and its indexes as they were.
  if (const int32_t status = NameStatus(*s, kind, record->name, assetId, &a.name)) return status;
  if (const int32_t status = read(*s, *record, &a)) return status;
  ListAssetIndex& index = IndexOf(*s, kind);
  if (assetId != 0) {
    // The old folded name is erased before the new one is entered. Renaming "Bullets" to "BULLETS"
    // erases "bullets" and then sets it again. placeOfId stays as it is, because the asset keeps
    // its place.
    index.idOfName.erase(Folded(it->name));
    index.idOfName[Folded(a.name)] = assetId;
    a.assetId = assetId;
    *it = std::move(a);
    return 0;
  }
  // The id comes from the space's nextAssetId, which each add here advances whatever the kind. The
  // new asset's place is the list's size before the push.
  a.assetId = s->nextAssetId++;
  *out = a.assetId;
  index.placeOfId[a.assetId] = list.size();
  index.idOfName[Folded(a.name)] = a.assetId;
  list.push_back(std::move(a));
  return 0;
}

// ---- the functions ----

int32_t AddNumberingStyle(int32_t space, const hostapi::HostNumberingStyle* r, int32_t* out) {
  return PutAsset<NumberingStyleAsset>(space, hostapi::kAssetNumberingStyle, 0, r, out, &ReadNumbering);
}
int32_t SetNumberingStyle(int32_t space, int32_t id, const hostapi::HostNumberingStyle* r) {
  // Id 0 would mean an add inside PutAsset, so each Set function refuses it before the call.
  return id == 0 ? hostapi::kErrBadId
                 : PutAsset<NumberingStyleAsset>(space, hostapi::kAssetNumberingStyle, id, r, nullptr, &ReadNumbering);
}
int32_t AddOutlineStyle(int32_t space, const hostapi::HostOutlineStyle* r, int32_t* out) {
  return PutAsset<OutlineStyleAsset>(space, hostapi::kAssetOutlineStyle, 0, r, out, &ReadOutline);
}
int32_t SetOutlineStyle(int32_t space, int32_t id, const hostapi::HostOutlineStyle* r) {
  return id == 0 ? hostapi::kErrBadId
                 : PutAsset<OutlineStyleAsset>(space, hostapi::kAssetOutlineStyle, id, r, nullptr, &ReadOutline);
}
// Fits ReadEntryList to the read signature PutAsset expects. Entry lists do not depend on the
// space.
int32_t ReadEntries(const AssetSpace&, const hostapi::HostEntryList& r, EntryListAsset* a) { return ReadEntryList(r, a); }
int32_t AddEntryList(int32_t space, const hostapi::HostEntryList* r, int32_t* out) {
  return PutAsset<EntryListAsset>(space, hostapi::kAssetEntryList, 0, r, out, &ReadEntries);
}
int32_t SetEntryList(int32_t space, int32_t id, const hostapi::HostEntryList* r) {
  return id == 0 ? hostapi::kErrBadId
                 : PutAsset<EntryListAsset>(space, hostapi::kAssetEntryList, id, r, nullptr, &ReadEntries);
}

int32_t AssetName(int32_t spaceId, int32_t kind, int32_t assetId, HostString* out) {
  AssetSpace* s = Space(spaceId);
  if (s == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  std::u16string name;
  // List kinds are found by id through the index. Style-sheet kinds are found by a linear search
  // of that kind's sheets for the assetId, and a kind with no sheet list gives kErrBadParam.
  if (IsListKind(kind)) {
    if (!ListAssetName(*s, kind, assetId, &name)) return hostapi::kErrBadId;
  } else {
    const std::vector<HostStyleSheet>* sheets = s->Sheets(kind);
    if (sheets == nullptr) return hostapi::kErrBadParam;
    auto it = std::find_if(sheets->begin(), sheets->end(), [&](const HostStyleSheet& x) { return x.assetId == assetId; });
    if (it == sheets->end()) return hostapi::kErrBadId;
    const bool paragraph = kind == hostapi::kAssetParaStyleSheet;
    const char16_t* units = paragraph ? it->paragraph.name : it->character.name;
    const int16_t n = paragraph ? it->paragraph.nameLength : it->character.nameLength;
    // The stored length is clamped to 0..kMaxStyleSheetName, so a negative length gives an empty
    // name.
    name.assign(units, size_t(std::clamp<int16_t>(n, 0, hostapi::kMaxStyleSheetName)));
  }
  *out = Host::Current().NewString(std::move(name));
  return 0;
}

int32_t CurrentDocument(int32_t* out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  const HostDocument* d = Host::Current().documents().current();
  *out = d != nullptr ? d->ref : -1;
  return 0;
}

int32_t CopyString(HostString s, HostString* out) {
  const std::u16string* text = Host::Current().StringFor(s);
  // The source is checked before out, so an unknown string gives kErrBadId even when out is null.
  if (text == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = Host::Current().NewString(*text);
  return 0;
}

// Returns the status it is given, unchanged.
int32_t NoteFailedCall(int32_t status) { return status; }

}  // namespace

// Relies on the three list kinds having consecutive values, from numbering styles through entry
// lists.
bool IsListKind(int32_t kind) { return kind >= hostapi::kAssetNumberingStyle && kind <= hostapi::kAssetEntryList; }

// Returns the ids in list order, which is the order in which they were added. Any other kind gives
// an empty vector.
std::vector<int32_t> ListAssetIds(const AssetSpace& space, int32_t kind) {
  std::vector<int32_t> ids;
  const auto collect = [&](const auto& list) {
    for (const auto& a : list) ids.push_back(a.assetId);
  };
  if (kind == hostapi::kAssetNumberingStyle) collect(space.lists.numberingStyles);
  if (kind == hostapi::kAssetOutlineStyle) collect(space.lists.outlineStyles);
  if (kind == hostapi::kAssetEntryList) collect(space.lists.entryLists);
  return ids;
}

// Returns false for an unknown id or a kind that is not a list kind. name is written only on
// success.
bool ListAssetName(const AssetSpace& space, int32_t kind, int32_t assetId, std::u16string* name) {
  const auto find = [&](const auto& list) {
    const auto* a = AssetById(list, IndexOf(space, kind), assetId);
    if (a != nullptr) *name = a->name;
    return a != nullptr;
  };
  if (kind == hostapi::kAssetNumberingStyle) return find(space.lists.numberingStyles);
  if (kind == hostapi::kAssetOutlineStyle) return find(space.lists.outlineStyles);
  if (kind == hostapi::kAssetEntryList) return find(space.lists.entryLists);
  return false;
}

const NumberingStyleAsset* FindNumberingStyle(const AssetSpace& space, int32_t assetId) {
  return AssetById(space.lists.numberingStyles, IndexOf(space, hostapi::kAssetNumberingStyle), assetId);
}

const OutlineStyleAsset* FindOutlineStyle(const AssetSpace& space, int32_t assetId) {
  return AssetById(space.lists.outlineStyles, IndexOf(space, hostapi::kAssetOutlineStyle), assetId);
}

bool ValidParagraphList(const AssetSpace* space, int32_t assetId, int32_t kind) {
  // Ids 0 and -1 mean no list and are valid only with kind 0. A real id needs a space and a
  // numbering or outline style of that id, so an entry list is never a paragraph's list.
  if (assetId == 0 || assetId == -1) return kind == 0;
  if (space == nullptr) return false;
  if (kind == hostapi::kAssetNumberingStyle) return FindNumberingStyle(*space, assetId) != nullptr;
  if (kind == hostapi::kAssetOutlineStyle) return FindOutlineStyle(*space, assetId) != nullptr;
  return false;
}

// Registers the list-asset functions here, along with the current-document call and the string
// copy.
void RegisterListAssetFunctions(Host& host) {
  host.Implement<fn::XTCurrentDocument>(&CurrentDocument);
  host.Implement<fn::XTAssetName>(&AssetName);
  host.Implement<fn::XTAddNumberingStyle>(&AddNumberingStyle);
  host.Implement<fn::XTSetNumberingStyle>(&SetNumberingStyle);
  host.Implement<fn::XTAddOutlineStyle>(&AddOutlineStyle);
  host.Implement<fn::XTSetOutlineStyle>(&SetOutlineStyle);
  host.Implement<fn::XTAddEntryList>(&AddEntryList);
  host.Implement<fn::XTSetEntryList>(&SetEntryList);
  host.Implement<fn::XTNoteFailedCall>(&NoteFailedCall);
  host.Implement<fn::QSBCopy>(&CopyString);
}

}  // namespace hostsim
