// The document header and the paged format's object index.
#include <algorithm>
#include <unordered_set>

#include "Common/ReadInDesign/DocFile.h"

namespace vorn {

namespace {

// Both index levels keep their page list at this byte offset: the level-one list on the index
// start page and the list on each level-two page.
constexpr int32_t kLevelListOffset = 128;
constexpr int32_t kHeaderDataOrder = 24;
constexpr int32_t kHeaderMajor = 29;
constexpr int32_t kHeaderMinor = 33;
constexpr int32_t kHeaderValue280 = 280;
constexpr int32_t kHeaderIndexStart = 936;
constexpr int32_t kHeaderOldDataOrder = 100;

// True when the first four header bytes equal either kLe or its reverse, kBe. The match decides
// the container order and the paged format. The span must hold at least four bytes; the header
// array passed in is kDocHeaderSize long.
bool StartsWithDatabaseGuid(std::span<const uint8_t> h) {
  static constexpr uint8_t kLe[4] = {0x06, 0x06, 0xED, 0xF5};
  static constexpr uint8_t kBe[4] = {0xF5, 0xED, 0x06, 0x06};
  return std::equal(h.begin(), h.begin() + 4, kLe) || std::equal(h.begin(), h.begin() + 4, kBe);
}

// Puts the uid in the high 32 bits and the sequence in the low 32. Both go through uint32_t so a
// negative value does not sign-extend into the other half; e.g. uid 2 and sequence 5 give
// 0x0000000200000005.
uint64_t SegmentKey(int32_t uid, int32_t sequence) {
  return (uint64_t(uint32_t(uid)) << 32) | uint32_t(sequence);
}

// The level-one list of the index start page: the level-two pages, up to the first 0.
std::vector<int32_t> ReadLevelOneList(DocFile& doc) {
  std::vector<int32_t> pages;
  // The start page comes from ReadDocHeader, so the header must be read before the index.
  ByteCursor c(DocPageBytes(doc, doc.objectIndex.indexStartPage));
  // A page too short to reach the list gives an empty list, and ReadPageIndex then finds no
  // level-two page held.
  if (!c.Seek(kLevelListOffset)) return pages;
  for (int32_t i = 0; i < kLevelOneEntries && c.Has(4); ++i) {
    const int32_t page = c.I32LE();
    // A zero entry ends the list early; otherwise at most kLevelOneEntries pages are taken.
    if (page == 0) break;
    pages.push_back(page);
  }
  return pages;
}

// Appends the 989 page numbers of level-two page `page` to the page table. Entries that the
// file does not hold (the page lies past its end, or the file ends inside the list) are
// appended as empty entries, so that later entries keep their page-table index; false then.
bool AppendLevelTwoPage(DocFile& doc, int32_t page) {
  ByteCursor c(DocPageBytes(doc, page));
  c.Seek(kLevelListOffset);
  auto& table = doc.objectIndex.pageTable;
  int32_t held = 0;
  for (; held < kLevelTwoEntries && c.Has(4); ++held) table.push_back({c.I32LE(), 0});
  // Pads with value-initialised entries (page 0) so the table grows by exactly kLevelTwoEntries
  // per level-two page. With 989 entries, 300 held get 689 empty ones. Each page's entries then
  // start at a multiple of kLevelTwoEntries, which the trailer check in IndexPageOfEntry relies
  // on.
  table.resize(table.size() + size_t(kLevelTwoEntries - held));
  return held == kLevelTwoEntries;
}

void ReadIndexRecords(DocFile& doc, ByteCursor c, int32_t count) {
  auto& ix = doc.objectIndex;
  // A copy of the cursor peeks at the first int32, so c still starts at the first record. Nonzero
  // means segment records and zero means object records, so one page gives only one kind.
  const bool segments = ByteCursor(c).I32LE() != 0;
  for (int32_t i = 0; i < count; ++i) {
    if (segments) {
      SegmentEntry s;
      s.sequence = c.I32LE();
      s.uid = c.I32LE();
      s.length = c.I16(ByteOrder::kLittle);
      s.chunkId = c.U16LE();
      s.pageOrIndex = c.I32LE();
      ix.segments.push_back(s);
    } else {
      ObjectEntry o;
      o.reserved = c.I32LE();
      o.uid = c.I32LE();
      o.classId = c.I32LE();
      o.extra = c.I32LE();
      ix.objects.push_back(o);
    }
  }
}

// Checks the trailer of the page named by page-table entry `entry` and, for a valid index page
// not seen before, appends its records.
void IndexPageOfEntry(DocFile& doc, size_t entry, std::unordered_set<int32_t>& indexed) {
  auto& table = doc.objectIndex.pageTable;
  const int32_t page = table[entry].page;
  ByteCursor c(DocPageBytes(doc, page));
  // A page shorter than a full page cannot hold a trailer; it counts as bad and its entry stays
  // invalid.
  if (c.size() < size_t(kDocPageSize)) {
    ++doc.problems.badIndexPages;
    return;
  }
  c.Seek(kTrailerOffset);
  const int32_t kind = c.I32LE();
  const int32_t tableIndex = c.I32LE();
  // The trailer must point back to this page through the page table: its kind is index or data,
  // and its table index is in range and holds the same page number. E.g. page 40 naming index 7 is
  // valid only when table[7].page is 40.
  const bool valid = (kind == kTrailerKindIndex || kind == kTrailerKindData) && tableIndex >= 0 &&
                     size_t(tableIndex) < table.size() && table[size_t(tableIndex)].page == page;
  if (!valid) return;
  // Data pages are marked valid too, but only index pages add records.
  table[entry].valid = 1;
  // The set stops a page that is listed under several entries from adding its records twice.
  if (kind != kTrailerKindIndex || !indexed.insert(page).second) return;
  c.Seek(0);
  const int32_t count = c.I32LE();
  // A count with any upper 16 bits set (which includes every negative count) or above
  // kMaxIndexRecords removes the valid mark and counts the page as bad.
  if ((uint32_t(count) & 0xFFFF0000u) != 0 || count > kMaxIndexRecords) {
    table[entry].valid = 0;
    ++doc.problems.badIndexPages;
    return;
  }
  // The records follow the count; the cursor passed on spans count × kIndexRecordSize bytes from
  // there. A count of 0 reads nothing.
  if (count > 0) ReadIndexRecords(doc, c.Sub(size_t(count) * kIndexRecordSize), count);
}

// try_emplace keeps the first entry for a repeated uid or segment key, so lookups answer the
// earliest record in page order. The class map lists every object of a class in that order.
void BuildPagedMaps(ObjectIndex& ix) {
  ix.objectByUid.reserve(ix.objects.size());
  for (size_t i = 0; i < ix.objects.size(); ++i) {
    const ObjectEntry& o = ix.objects[i];
    ix.objectByUid.try_emplace(o.uid, int32_t(i));
    ix.objectsByClass[o.classId].push_back(int32_t(i));
  }
  ix.segmentByKey.reserve(ix.segments.size());
  for (size_t i = 0; i < ix.segments.size(); ++i) {
    const SegmentEntry& s = ix.segments[i];
    ix.segmentByKey.try_emplace(SegmentKey(s.uid, s.sequence), int32_t(i));
  }
}

}  // namespace

int16_t ReadDocHeader(DocFile& doc) {
  // Zero-filled, so fields past a short read come out as 0.
  std::array<uint8_t, kDocHeaderSize> h{};
  int32_t n = kDocHeaderSize;
  int16_t status = SeekDocFile(doc, 1, 0);
  if (status == 0) status = ReadFileBytes(doc, &n, h.data());
  // A short header still has its fields parsed, but the call then returns kDocEndOfFile.
  doc.headerShort = n < kDocHeaderSize;
  ByteCursor c(h);
  doc.containerByteOrder = kContainerMotorola;
  if (StartsWithDatabaseGuid(h)) {
    doc.containerByteOrder = kContainerIntel;
    doc.formatMarker = kFormatPaged;
    doc.dataByteOrder = c.At(kHeaderDataOrder).I8();
    ByteCursor v = c.At(kHeaderMajor);
    // The version pair uses the data byte order just read. The index start page and the value at
    // 280 are always little-endian.
    v.SetOrder(DataOrder(doc));
    doc.documentVersion[0] = v.I32();
    doc.documentVersion[1] = v.I32();  // at 33
    doc.objectIndex.indexStartPage = c.At(kHeaderIndexStart).I32LE();
    doc.headerValue280 = c.At(kHeaderValue280).I32LE();
  } else {
    doc.formatMarker = kFormatOld;
    doc.dataByteOrder = c.At(kHeaderOldDataOrder).I8();
    doc.documentVersion[0] = 1;
    doc.documentVersion[1] = 0;
  }
  // The minor version is read as the int32 after the major one, so the two offsets must stay four
  // apart.
  static_assert(kHeaderMinor == kHeaderMajor + 4);
  return doc.headerShort ? kDocEndOfFile : status;
}

int16_t ReadObjectIndex(DocFile& doc) {
  // The choice rests on formatMarker from ReadDocHeader.
  if (IsPagedFormat(doc)) return ReadPageIndex(doc);
  return ReadOldDirectory(doc);
}

int16_t ReadPageIndex(DocFile& doc) {
  // Only the index start page survives the reset; all else from an earlier read is dropped.
  const int32_t start = doc.objectIndex.indexStartPage;
  doc.objectIndex = ObjectIndex{};
  doc.objectIndex.indexStartPage = start;
  std::unordered_set<int32_t> indexed;
  bool anyHeld = false;
  for (const int32_t levelTwo : ReadLevelOneList(doc)) {
    // Only the entries this level-two page just added are scanned. Entries of page 0 or less,
    // padding included, are skipped.
    const size_t firstNew = doc.objectIndex.pageTable.size();
    if (AppendLevelTwoPage(doc, levelTwo)) {
      anyHeld = true;
    } else {
      doc.problems.damaged = true;
      ++doc.problems.badIndexPages;
    }
    for (size_t e = firstNew; e < doc.objectIndex.pageTable.size(); ++e) {
      if (doc.objectIndex.pageTable[e].page > 0) IndexPageOfEntry(doc, e, indexed);
    }
  }
  // The read fails only when no level-two page was complete; e.g. three of four complete pages
  // give status 0 with damaged set.
  if (!anyHeld) doc.problems.damaged = true;
  doc.objectIndex.old.ended = false;
  BuildPagedMaps(doc.objectIndex);
  return anyHeld ? 0 : kDocEndOfFile;
}

const ObjectEntry* FindObjectEntry(const DocFile& doc, int32_t key, bool byClass) {
  const auto& ix = doc.objectIndex;
  if (byClass) {
    auto it = ix.objectsByClass.find(key);
    // By class, the answer is the first object of that class in index order.
    return it == ix.objectsByClass.end() || it->second.empty() ? nullptr : &ix.objects[size_t(it->second[0])];
  }
  auto it = ix.objectByUid.find(key);
  return it == ix.objectByUid.end() ? nullptr : &ix.objects[size_t(it->second)];
}

const SegmentEntry* FindSegment(const DocFile& doc, int32_t uid, int32_t sequence) {
  const auto& ix = doc.objectIndex;
  auto it = ix.segmentByKey.find(SegmentKey(uid, sequence));
  return it == ix.segmentByKey.end() ? nullptr : &ix.segments[size_t(it->second)];
}

std::span<const int32_t> ObjectsOfClass(const DocFile& doc, int32_t classId) {
  const auto& ix = doc.objectIndex;
  auto it = ix.objectsByClass.find(classId);
  if (it == ix.objectsByClass.end()) return {};
  return it->second;
}

int32_t FindChunkOffset(std::span<const uint8_t> page, uint16_t chunkId) {
  int32_t offset = 0;
  // The walk never looks past one page, even when the span is longer.
  int32_t remaining = int32_t(std::min<size_t>(page.size(), kDocPageSize));
  ByteCursor c(page);
  for (;;) {
    if (!c.Seek(size_t(offset)) || !c.Has(4)) return -1;
    const int32_t length = c.U16LE();
    const uint16_t id = c.U16LE();
    // The top bit of the stored id is ignored, so a stored 0x8005 matches chunk 5.
    if ((id & 0x7FFF) == chunkId) return offset;
    remaining -= length;
    // A zero length would find the same chunk forever, so it ends the walk, as does a chain that
    // runs past the page.
    if (length <= 0 || remaining <= 0) return -1;
    offset += length;
  }
}

int16_t SeekChunk(DocFile& doc, uint16_t chunkId) {
  // Chunk 0 leaves the file position unchanged.
  if (chunkId == 0) return 0;
  int32_t start = 0;
  int16_t status = TellDocFile(doc, &start);
  std::vector<uint8_t> page;
  // The page is read from the current position. A short read gives a short span, which
  // FindChunkOffset bounds.
  if (status == 0) ReadDocBytesAt(doc, start, kDocPageSize, page);
  const int32_t offset = FindChunkOffset(page, chunkId);
  if (status != 0 || offset < 0) {
    doc.problems.damaged = true;
    return kDocEndOfFile;
  }
  // The chunk's offset is measured from the position found on entry.
  return SeekDocFile(doc, 1, start + offset);
}

}  // namespace vorn
