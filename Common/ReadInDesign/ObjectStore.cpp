// Reading objects: gathering an object's data stream from its segments (paged format) or its
// record run (old format), and cutting the stream into attribute records.
#include "Common/ReadInDesign/ObjectStore.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_set>

#include "framework/MemHandle.h"

namespace vorn {

namespace {

constexpr int32_t kAttrHeaderSize = 8;
constexpr int32_t kChunkHeaderSize = 4;
constexpr int32_t kContinuedHeaderSize = 12;
constexpr uint16_t kChunkContinued = 0x8000;
// Fewer bytes than this at the end of an object's last payload are padding, not an attribute.
constexpr size_t kShortestTail = 10;
// Classes whose objects hold bytes instead of attributes: pictures (TIFF data reads as one
// attribute before its first impossible length) and the metadata packet.
constexpr int32_t kPictureBytesClass = 297;
constexpr int32_t kMetadataClass = int32_t(0xC0000000u);

// File offsets of the chunks and pages an object has used: a second visit is a cycle. Small
// objects stay in the inline array; long chains move to a hash set.
class VisitedOffsets {
 public:
  bool Insert(int64_t offset) {
    if (set_.empty()) {
      if (std::find(inline_.begin(), inline_.begin() + count_, offset) != inline_.begin() + count_)
        return false;
      if (count_ < inline_.size()) {
        inline_[count_++] = offset;
        return true;
      }
      set_.insert(inline_.begin(), inline_.end());
    }
    return set_.insert(offset).second;
  }

 private:
  std::array<int64_t, 16> inline_{};
  size_t count_ = 0;
  std::unordered_set<int64_t> set_;
};

// Appends bytes, refusing to let one object's stream grow past the file's size.
bool AppendBytes(const DocFile& doc, std::span<const uint8_t> bytes, std::vector<uint8_t>& out) {
  const size_t limit = doc.fileImage ? size_t(doc.imageSize) : size_t(INT32_MAX);
  if (bytes.size() > limit - std::min(limit, out.size())) return false;
  out.insert(out.end(), bytes.begin(), bytes.end());
  return true;
}

// Both append one segment's payloads; *payloadStart is where the last of them starts in out.
bool AppendWholePage(DocFile& doc, const SegmentEntry& seg, VisitedOffsets& seen, std::vector<uint8_t>& out,
                     size_t* payloadStart) {
  if (!seen.Insert(int64_t(seg.pageOrIndex) * kDocPageSize)) return false;
  const auto page = DocPageBytes(doc, seg.pageOrIndex);
  const size_t wanted = size_t(std::max<int16_t>(seg.length, 0));
  const size_t n = std::min(wanted, page.size());
  *payloadStart = out.size();
  return AppendBytes(doc, page.first(n), out) && n == wanted;
}

// Appends the payload of a chunked segment: its chunk and the chunks it continues into.
bool AppendChunks(DocFile& doc, const SegmentEntry& seg, VisitedOffsets& seen, std::vector<uint8_t>& out,
                  size_t* payloadStart) {
  const auto& table = doc.objectIndex.pageTable;
  int32_t index = seg.pageOrIndex;
  uint16_t chunk = seg.chunkId;
  for (;;) {
    if (index < 0 || size_t(index) >= table.size()) return false;
    const int32_t pageNumber = table[size_t(index)].page;
    const auto page = DocPageBytes(doc, pageNumber);
    const int32_t offset = FindChunkOffset(page, chunk);
    if (offset < 0 || !seen.Insert(int64_t(pageNumber) * kDocPageSize + offset)) return false;
    ByteCursor c(page);
    c.Seek(size_t(offset));
    const int32_t length = c.U16LE();
    const bool continued = (c.U16LE() & kChunkContinued) != 0;
    const int32_t header = continued ? kContinuedHeaderSize : kChunkHeaderSize;
    if (length < header || size_t(offset) + size_t(length) > page.size()) return false;
    c.Skip(2);
    const uint16_t nextChunk = c.U16LE();
    const int32_t nextIndex = c.I32LE();
    *payloadStart = out.size();
    if (!AppendBytes(doc, page.subspan(size_t(offset + header), size_t(length - header)), out)) return false;
    if (!continued) return true;
    chunk = nextChunk;
    index = nextIndex != 0 ? nextIndex : seg.pageOrIndex;
  }
}

// Gathers the data stream of a paged object. False when it has no first segment; damage sets
// the flag and leaves what was gathered. *lastPayload is where the stream's last payload starts.
bool GatherPagedStream(DocFile& doc, int32_t uid, std::vector<uint8_t>& out, size_t* lastPayload,
                       bool* damaged) {
  out.clear();
  *lastPayload = 0;
  VisitedOffsets seen;
  for (int32_t sequence = 1;; ++sequence) {
    const SegmentEntry* seg = FindSegment(doc, uid, sequence);
    if (seg == nullptr) return sequence > 1;
    const bool ok = seg->chunkId == 0 ? AppendWholePage(doc, *seg, seen, out, lastPayload)
                                      : AppendChunks(doc, *seg, seen, out, lastPayload);
    if (!ok) {
      doc.problems.damaged = true;
      *damaged = true;
      return true;
    }
  }
}

// Gathers the data stream of an old-format object: its run of records.
const DirEntryOld* GatherOldStream(DocFile& doc, int32_t key, bool byClass, std::vector<uint8_t>& out,
                                   bool* damaged) {
  out.clear();
  const bool wasDamaged = doc.problems.damaged;
  const DirEntryOld* entry = SeekDirEntry(doc, key, byClass);
  if (entry == nullptr) return nullptr;
  OldStreamState& s = doc.objectIndex.old;
  while (!s.ended && s.record.uid == entry->uid) TakeRecordData(doc, &out);
  s.ended = false;
  *damaged = doc.problems.damaged && !wasDamaged;
  return entry;
}

AttrRecord* NewRecord(int32_t key, int32_t id, int32_t length) {
  void* block = NewSizedBlock(int32_t(sizeof(AttrRecord)), 1);
  if (block == nullptr) return nullptr;
  return new (block) AttrRecord{key, id, length, nullptr, nullptr};
}

// Whether objects are found in the paged index or the old directory, and the object found.
bool LocateObject(DocFile& doc, int32_t key, bool byClass, int32_t* uid, int32_t* classId) {
  if (IsPagedFormat(doc)) {
    const ObjectEntry* e = FindObjectEntry(doc, key, byClass);
    if (e == nullptr) return false;
    *uid = e->uid;
    *classId = e->classId;
    return true;
  }
  return true;  // the old format locates while gathering
}

// Gathers the stream of the object named by key; fills uid, class, where the last payload starts
// (an old-format run is one payload) and damage.
bool GatherStream(DocFile& doc, int32_t key, bool byClass, std::vector<uint8_t>& out, ObjectReadInfo& info,
                  size_t* lastPayload, bool* damaged) {
  *damaged = false;
  *lastPayload = 0;
  if (key == 0 || !LocateObject(doc, key, byClass, &info.uid, &info.classId)) return false;
  if (IsPagedFormat(doc)) return GatherPagedStream(doc, info.uid, out, lastPayload, damaged);
  const DirEntryOld* entry = GatherOldStream(doc, key, byClass, out, damaged);
  if (entry == nullptr) return false;
  info.uid = entry->uid;
  info.classId = entry->classId;
  return true;
}

// Whether the bytes left at the cursor end the object without being an attribute: fewer than
// kShortestTail bytes of the last payload, unless they hold one whole attribute or a header with
// an id and no length (a record without data, which ends the chain).
bool IsPaddingTail(const ByteCursor& c, size_t lastPayload) {
  if (c.pos() < lastPayload || c.remaining() >= kShortestTail) return false;
  if (c.remaining() < size_t(kAttrHeaderSize)) return true;
  ByteCursor h = c;
  const int32_t id = h.I32();
  const int32_t length = h.I32();
  return id == 0 || (length > 0 && size_t(length) > h.remaining());
}

}  // namespace

AttrRecord* ParseAttrRecords(DocFile& doc, std::span<const uint8_t> stream, int32_t key, int32_t classId,
                             size_t lastPayload, ObjectReadInfo* info) {
  const bool bytesClass = classId == kPictureBytesClass || classId == kMetadataClass;
  ByteCursor c = DataCursor(doc, stream);
  AttrRecord* head = nullptr;
  AttrRecord** tail = &head;
  int32_t records = 0;
  ObjectDataEnd end = ObjectDataEnd::kComplete;
  while (c.remaining() > 0 && !IsPaddingTail(c, lastPayload)) {
    if (c.remaining() < size_t(kAttrHeaderSize)) {  // a header cut short by the end of the stream
      end = ObjectDataEnd::kDamaged;
      break;
    }
    const int32_t id = c.I32();
    const int32_t length = c.I32();
    AttrRecord* r = NewRecord(key, id, length);
    if (r == nullptr) {
      end = ObjectDataEnd::kDamaged;
      break;
    }
    *tail = r;
    tail = &r->next;
    ++records;
    if (id == 0 || length <= 0) {
      end = ObjectDataEnd::kTerminator;
      break;
    }
    size_t kept = size_t(length);
    if (kept > c.remaining()) {
      // Byte streams meet an impossible length, at the latest in their second header; an
      // attribute list cut short keeps the bytes that are there.
      const bool byteStream = records == 1 || bytesClass;
      end = byteStream ? ObjectDataEnd::kImpossibleLength : ObjectDataEnd::kDamaged;
      if (byteStream || c.remaining() == 0) break;
      kept = c.remaining();
      r->length = int32_t(kept);
    }
    r->data = static_cast<uint8_t*>(NewSizedBlock(int32_t(kept), 0));
    if (r->data == nullptr) {
      end = ObjectDataEnd::kDamaged;
      break;
    }
    c.Read({r->data, kept});
    if (end != ObjectDataEnd::kComplete) break;
  }
  if (end == ObjectDataEnd::kDamaged) doc.problems.damaged = true;
  if (info) {
    info->records = records;
    info->streamBytes = int32_t(stream.size());
    info->stopOffset = int32_t(c.pos());
    info->end = end;
  }
  return head;
}

AttrRecord* ReadObject(DocFile& doc, int32_t key, bool byClass, ObjectReadInfo* info) {
  ObjectReadInfo local;
  ObjectReadInfo& result = info ? *info : local;
  result = ObjectReadInfo{};
  bool damaged = false;
  size_t lastPayload = 0;
  if (!GatherStream(doc, key, byClass, doc.objectBytes, result, &lastPayload, &damaged)) return nullptr;
  AttrRecord* chain = ParseAttrRecords(doc, doc.objectBytes, key, result.classId, lastPayload, &result);
  if (damaged) result.end = ObjectDataEnd::kDamaged;
  if (chain == nullptr && result.end != ObjectDataEnd::kDamaged) result.end = ObjectDataEnd::kNoData;
  return chain;
}

bool ReadObjectBytes(DocFile& doc, int32_t uid, std::vector<uint8_t>& out) {
  ObjectReadInfo info;
  bool damaged = false;
  size_t lastPayload = 0;
  const bool found = GatherStream(doc, uid, false, out, info, &lastPayload, &damaged);
  return found && !out.empty();
}

const AttrRecord* FindAttr(const AttrRecord* chain, int32_t id) {
  for (const AttrRecord* r = chain; r != nullptr; r = r->next) {
    if (r->id == id) return r;
  }
  return nullptr;
}

AttrRecord* FindAttr(AttrRecord* chain, int32_t id) {
  return const_cast<AttrRecord*>(FindAttr(static_cast<const AttrRecord*>(chain), id));
}

bool HasAttrData(const AttrRecord* record) { return record != nullptr && record->data != nullptr; }

void FreeAttrList(AttrRecord* chain) {
  while (chain != nullptr) {
    AttrRecord* next = chain->next;
    FreeSizedBlock(chain->data);
    FreeSizedBlock(chain);
    chain = next;
  }
}

int32_t AttrListLength(const AttrRecord* chain) {
  int32_t n = 0;
  for (; chain != nullptr; chain = chain->next) ++n;
  return n;
}

}  // namespace vorn
