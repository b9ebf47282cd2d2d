// The host's style-sheet lists: thin calls through the asset space of the current document.
#include "Common/Vorn_CreateObject/StyleSheetList.h"

#include <algorithm>

#include "Public/HostWrappers.h"

namespace vorn {

namespace {

// The asset space of the current document for the length of one operation. A space obtained
// without a document (the application's) is announced after a change and released at the end.
class SpaceUse {
 public:
  // The document's space when there is a current document that the host resolves; otherwise the
  // application's, and only then is application_ set.
  SpaceUse() {
    const int32_t document = XTCurrentDocumentId();
    const int32_t ref = document != -1 ? XTDocumentRefOfId(document) : 0;
    space_ = ref != 0 ? XTAssetSpaceOf(ref) : 0;
    if (space_ == 0) {
      space_ = XTApplicationAssetSpace();
      application_ = space_ != 0;
    }
  }
  // Only an application space is announced and released here; a document's space is left as it was
  // obtained.
  ~SpaceUse() {
    if (!application_) return;
    if (changedKind_ != 0) XTAnnounceAssetChange(space_, changedKind_);
    XTReleaseAssetSpace(space_);
  }
  SpaceUse(const SpaceUse&) = delete;
  SpaceUse& operator=(const SpaceUse&) = delete;

  int32_t space() const { return space_; }
  // Only the last kind is kept and announced.
  void Changed(int32_t kind) { changedKind_ = kind; }

 private:
  int32_t space_ = 0;
  bool application_ = false;
  int32_t changedKind_ = 0;
};

// A negative count from the host counts as none.
int32_t Count(int32_t space, int32_t kind) { return std::max(0, XTCountAssets(space, kind)); }

// The index is turned into the host's id first; a failing look-up answers its status without
// reading a record.
int32_t GetRecord(int32_t space, int32_t kind, int32_t index, void* out) {
  int32_t id = 0;
  const int32_t status = XTAssetIdAt(space, kind, index, &id);
  if (status != 0) return status;
  if (kind == kCharSheets) return XTGetCharStyleSheet(space, id, static_cast<CharStyleSheetRecord*>(out));
  return XTGetParaStyleSheet(space, id, out);
}

template <typename Record>
std::u16string NameOf(const Record& record) {
  // The name length is clamped to [0, the host's maximum].
  const int16_t n = std::clamp<int16_t>(record.nameLength, 0, hostapi::kMaxStyleSheetName);
  return std::u16string(record.name, size_t(n));
}

std::u16string Units(const TextRec* name) { return std::u16string(name->units, size_t(TextRecLength(name))); }

template <typename Record>
bool NameEquals(const Record& record, const TextRec* name) {
  const int32_t n = TextRecLength(name);
  // Equal only when the lengths match, the length is within the maximum and every unit is the
  // same.
  return record.nameLength == n && n <= hostapi::kMaxStyleSheetName &&
         std::equal(name->units, name->units + n, record.name);
}

// Slot 0 holds character sheets, slot 1 every other kind.
StyleSheetNames& NamesSlot(ConversionContext* ctx, int32_t kind) {
  return ctx->hostNames.sheets[kind == kCharSheets ? 0 : 1];
}

// The conversion's index of the space's style sheets of the kind, read from the host's list when
// it describes another space or none yet; none without a context or a space.
template <typename Record>
StyleSheetNames* NamesOf(ConversionContext* ctx, int32_t kind, int32_t space) {
  // The cached index is reused while it describes this space; another space clears it and reads
  // the whole list again. A record the host fails to read leaves its index without a name.
  if (ctx == nullptr || space == 0) return nullptr;
  StyleSheetNames& names = NamesSlot(ctx, kind);
  if (names.space == space) return &names;
  names.Clear();
  names.space = space;
  const int32_t count = Count(space, kind);
  for (int32_t i = 0; i < count; ++i) {
    Record record{};
    if (GetRecord(space, kind, i, &record) == 0) names.Put(i, NameOf(record));
  }
  return &names;
}

// Every record of the space, one by one: for a caller without a context.
template <typename Record>
int32_t ScanByName(int32_t space, const TextRec* name, Record* outRecord, int32_t kind, int32_t* outIndex) {
  // The first match in index order wins.
  const int32_t count = Count(space, kind);
  for (int32_t i = 0; i < count; ++i) {
    Record record{};
    if (GetRecord(space, kind, i, &record) != 0 || !NameEquals(record, name)) continue;
    if (outRecord != nullptr) *outRecord = record;
    if (outIndex != nullptr) *outIndex = i;
    return 1;
  }
  return 0;
}

template <typename Record>
int32_t FindByName(ConversionContext* ctx, const TextRec* name, Record* outRecord, int32_t kind,
                   int32_t* outIndex) {
  SpaceUse use;
  StyleSheetNames* names = NamesOf<Record>(ctx, kind, use.space());
  if (names == nullptr) return ScanByName(use.space(), name, outRecord, kind, outIndex);
  // A name longer than the host's maximum can never match a stored name.
  if (TextRecLength(name) > hostapi::kMaxStyleSheetName) return 0;
  const int32_t index = names->Find(Units(name));
  if (index < 0) return 0;
  if (outRecord != nullptr) {
    Record record{};
    // Reading the record again confirms that the cached index still names it on the host.
    if (GetRecord(use.space(), kind, index, &record) != 0 || !NameEquals(record, name)) {
      names->space = 0;  // out of step with the host: read again at the next look-up
      return ScanByName(use.space(), name, outRecord, kind, outIndex);
    }
    *outRecord = record;
  }
  // Without an out record, the cached index is answered without asking the host.
  if (outIndex != nullptr) *outIndex = index;
  return 1;
}

template <typename Record>
void EnsureNames(ConversionContext* ctx, int32_t kind) {
  SpaceUse use;
  NamesOf<Record>(ctx, kind, use.space());
}

// The new sheet is taken to be the last one: with 5 sheets after the add, the index is 4. Answers
// the host's status, or the bad-parameter error for no space or no record; a success is marked for
// announcement.
int32_t AddRecord(SpaceUse& use, int32_t* outIndex, const void* record, int32_t kind) {
  if (use.space() == 0 || record == nullptr) return hostapi::kErrBadParam;
  int32_t id = 0;
  const int32_t status =
      kind == kCharSheets
          ? XTAddCharStyleSheet(use.space(), static_cast<const CharStyleSheetRecord*>(record), &id)
          : XTAddParaStyleSheet(use.space(), record, &id);
  if (status != 0) return status;
  use.Changed(kind);
  if (outIndex != nullptr) *outIndex = Count(use.space(), kind) - 1;
  return 0;
}

}  // namespace

// The space of the current document, or the application's when there is none.
int32_t CurrentStyleSheetSpace() { return SpaceUse().space(); }

// Answers 1 on success and 0 on failure, unlike OfferStyleSheet, which answers the status.
int32_t AddStyleSheetRecord(int32_t* outIndex, const void* record, int32_t kind) {
  SpaceUse use;
  return AddRecord(use, outIndex, record, kind) == 0 ? 1 : 0;
}

// After adding, the name goes into the conversion's index only when that index already describes
// this space; the record is read as the kind's record type for its name.
int32_t OfferStyleSheet(ConversionContext* ctx, const void* record, int32_t kind, int32_t* outIndex) {
  SpaceUse use;
  int32_t index = -1;
  const int32_t status = AddRecord(use, &index, record, kind);
  if (status != 0) return status;
  if (outIndex != nullptr) *outIndex = index;
  if (ctx == nullptr) return 0;
  StyleSheetNames& names = NamesSlot(ctx, kind);
  if (names.space != use.space()) return 0;  // read whole at its first use
  names.Put(index, kind == kCharSheets ? NameOf(*static_cast<const CharStyleSheetRecord*>(record))
                                       : NameOf(*static_cast<const ParaStyleSheetRecord*>(record)));
  return 0;
}

// Fills the index for the kind when needed; null without a context or when no space could be
// obtained.
StyleSheetNames* StyleSheetNamesOf(ConversionContext* ctx, int32_t kind) {
  if (ctx == nullptr) return nullptr;
  if (kind == kCharSheets) {
    EnsureNames<CharStyleSheetRecord>(ctx, kind);
  } else {
    EnsureNames<ParaStyleSheetRecord>(ctx, kind);
  }
  StyleSheetNames& names = NamesSlot(ctx, kind);
  return names.space != 0 ? &names : nullptr;
}

int32_t AddCharStyleSheet(int32_t* outIndex, const CharStyleSheetRecord* record) {
  return AddStyleSheetRecord(outIndex, record, kCharSheets);
}

int32_t AddParaStyleSheet(int32_t* outIndex, const ParaStyleSheetRecord* record) {
  return AddStyleSheetRecord(outIndex, record, kParaSheets);
}

// 1 when the host replaced the sheet, else 0; a success is marked for announcement.
int32_t ReplaceStyleSheetAt(int32_t index, const void* record, int32_t kind) {
  SpaceUse use;
  int32_t id = 0;
  if (use.space() == 0 || XTAssetIdAt(use.space(), kind, index, &id) != 0) return 0;
  const int32_t status =
      kind == kCharSheets
          ? XTSetCharStyleSheet(use.space(), id, static_cast<const CharStyleSheetRecord*>(record))
          : XTSetParaStyleSheet(use.space(), id, record);
  if (status != 0) return 0;
  use.Changed(kind);
  return 1;
}

int32_t SetCharStyleSheet(int32_t index, const CharStyleSheetRecord* record) {
  return ReplaceStyleSheetAt(index, record, kCharSheets);
}

int32_t SetParaStyleSheet(int32_t index, const ParaStyleSheetRecord* record) {
  return ReplaceStyleSheetAt(index, record, kParaSheets);
}

int32_t FindStyleSheetByName(ConversionContext* ctx, const TextRec* name, void* outRecord, int32_t kind,
                             int32_t* outIndex) {
  if (kind == kCharSheets) {
    return FindCharStyleSheetByName(ctx, name, static_cast<CharStyleSheetRecord*>(outRecord), outIndex);
  }
  return FindParaStyleSheetByName(ctx, name, static_cast<ParaStyleSheetRecord*>(outRecord), outIndex);
}

int32_t FindCharStyleSheetByName(ConversionContext* ctx, const TextRec* name, CharStyleSheetRecord* outRecord,
                                 int32_t* outIndex) {
  return FindByName(ctx, name, outRecord, kCharSheets, outIndex);
}

int32_t FindParaStyleSheetByName(ConversionContext* ctx, const TextRec* name, ParaStyleSheetRecord* outRecord,
                                 int32_t* outIndex) {
  return FindByName(ctx, name, outRecord, kParaSheets, outIndex);
}

// ok, when given, is 1 exactly when the status is 0.
int32_t GetCharStyleSheetRecord(int32_t space, int32_t index, CharStyleSheetRecord* out, int32_t* ok) {
  const int32_t status = GetRecord(space, kCharSheets, index, out);
  if (ok != nullptr) *ok = status == 0 ? 1 : 0;
  return status;
}

int32_t GetParaStyleSheetRecord(int32_t space, int32_t index, ParaStyleSheetRecord* out, int32_t* ok) {
  const int32_t status = GetRecord(space, kParaSheets, index, out);
  if (ok != nullptr) *ok = status == 0 ? 1 : 0;
  return status;
}

// Answers 1 when the record was read, 0 otherwise; the host's status is dropped.
int32_t GetStyleSheetOfDoc(int32_t index, void* out, int32_t kind) {
  SpaceUse use;
  int32_t ok = 0;
  if (kind == kCharSheets) {
    GetCharStyleSheetRecord(use.space(), index, static_cast<CharStyleSheetRecord*>(out), &ok);
  } else {
    GetParaStyleSheetRecord(use.space(), index, static_cast<ParaStyleSheetRecord*>(out), &ok);
  }
  return ok;
}

int32_t GetParaStyleSheetOfDoc(int32_t index, ParaStyleSheetRecord* out) {
  return GetStyleSheetOfDoc(index, out, kParaSheets);
}

int32_t GetCharStyleSheetOfDoc(int32_t index, CharStyleSheetRecord* out) {
  return GetStyleSheetOfDoc(index, out, kCharSheets);
}

int32_t CountCharStyleSheets(int32_t space, int32_t* outCount) {
  // A nonzero status without an out pointer.
  if (outCount == nullptr) return 12;
  *outCount = Count(space, kCharSheets);
  return 0;
}

int32_t CountParaStyleSheets(int32_t space, int32_t* outCount) {
  if (outCount == nullptr) return 12;
  *outCount = Count(space, kParaSheets);
  return 0;
}

// 1 when the host deleted the sheet, else 0; a deletion is marked for announcement.
int32_t DeleteStyleSheetAt(int32_t index, int32_t kind) {
  SpaceUse use;
  int32_t id = 0;
  if (use.space() == 0 || XTAssetIdAt(use.space(), kind, index, &id) != 0) return 0;
  if (XTDeleteAsset(use.space(), kind, id) != 0) return 0;
  use.Changed(kind);
  return 1;
}

}  // namespace vorn
