// The old container format: a chain of directory pages holding a stream of records. The leading
// records form the object directory; after them each object is a run of records with its uid.
//
// A record's data may continue on the next page of the chain, after that page's header; record
// headers never straddle a page. The chain is followed with a step limit, so a cycle ends it.
#include <algorithm>
#include <cstring>
#include <limits>

#include "Common/ReadInDesign/DocFile.h"

namespace vorn {

namespace {

constexpr int32_t kDirHeaderSize = 18;
constexpr int32_t kRecordHeaderSize = 11;
constexpr int32_t kRecordHeaderLength = 10;  // the length byte counts the 10 header bytes after it
constexpr uint8_t kDirectoryFlag1 = 1;
constexpr uint8_t kDirectoryFlag2 = 0x80;

OldStreamState& Stream(DocFile& doc) { return doc.objectIndex.old; }

void EndDirectory(DocFile& doc) {
  OldStreamState& s = Stream(doc);
  s.ended = true;
  s.record = OldRecordHeader{};
  s.record.uid = kEndOfDirectoryUid;
  s.bytesLeft = 0;
}

void EndWithDamage(DocFile& doc) {
  doc.problems.damaged = true;
  EndDirectory(doc);
}

// Directory pages the file can hold: a longer walk along next-page links is a cycle.
int32_t MaxLinkSteps(DocFile& doc) {
  int32_t size = 0;
  DocFileSize(doc, &size);
  return std::max(0, size - kDocHeaderSize) / kDocPageSize + 1;
}

// Loads directory page n into the page buffer and reads its header.
bool LoadDirPage(DocFile& doc, int32_t n) {
  OldStreamState& s = Stream(doc);
  const int64_t offset = kDocHeaderSize + int64_t(n) * kDocPageSize;
  if (n < 0 || offset > std::numeric_limits<int32_t>::max()) return false;
  if (SeekDocFile(doc, 1, int32_t(offset)) != 0) return false;
  int32_t got = kDocPageSize;
  const int16_t status = ReadFileBytes(doc, &got, doc.pageBuffer.data());
  if ((status != 0 && status != kDocEndOfFile) || got < kDirHeaderSize) return false;
  ByteCursor c(std::span<const uint8_t>(doc.pageBuffer.data(), size_t(got)), DataOrder(doc));
  s.header.first = c.I32();
  s.header.next = c.I32();
  s.header.third = c.I32();
  s.header.fourth = c.I16();
  s.header.recordCount = c.I16();
  s.header.sixth = c.I16();
  s.page = n;
  s.pageBytes = got;
  s.offset = kDirHeaderSize;
  s.recordsLeft = s.header.recordCount;
  return true;
}

// Reads (out given) or skips the rest of the current record's data, continuing on the next
// directory page when this one is used up.
void ConsumeRecordData(DocFile& doc, std::vector<uint8_t>* out) {
  OldStreamState& s = Stream(doc);
  while (s.bytesLeft > 0 && !s.ended) {
    if (s.offset >= s.pageBytes) {
      const int32_t left = s.bytesLeft;
      if (ReadDirPage(doc) != 0) return;
      s.bytesLeft = left;
      continue;
    }
    const int32_t k = std::min(s.bytesLeft, s.pageBytes - s.offset);
    if (out)
      out->insert(out->end(), doc.pageBuffer.begin() + s.offset, doc.pageBuffer.begin() + s.offset + k);
    s.offset += k;
    s.bytesLeft -= k;
  }
}

void ReadRecordHeader(DocFile& doc) {
  OldStreamState& s = Stream(doc);
  if (s.pageBytes - s.offset < kRecordHeaderSize) return EndWithDamage(doc);
  ByteCursor c(std::span<const uint8_t>(doc.pageBuffer.data(), size_t(s.pageBytes)), DataOrder(doc));
  c.Seek(size_t(s.offset));
  s.recordPage = s.page;
  s.recordOffset = s.offset;
  s.record.length = c.U8();
  s.record.flag1 = c.U8();
  s.record.flag2 = c.U8();
  s.record.classId = c.I32();
  s.record.uid = c.I32();
  s.offset += kRecordHeaderSize;
  if (s.record.length < kRecordHeaderLength) return EndWithDamage(doc);
  s.bytesLeft = s.record.length - kRecordHeaderLength;
}

// Walks the directory records; answers the entries in stream order.
std::vector<DirEntryOld> DirectoryPass(DocFile& doc) {
  std::vector<DirEntryOld> entries;
  OldStreamState& s = Stream(doc);
  NextDirRecord(doc);
  while (!s.ended && s.record.length == kRecordHeaderLength && s.record.flag1 == kDirectoryFlag1 &&
         s.record.flag2 == kDirectoryFlag2) {
    DirEntryOld e;
    e.classId = s.record.classId;
    e.uid = s.record.uid;
    entries.push_back(e);
    NextDirRecord(doc);
  }
  return entries;
}

// Walks the record runs after the directory and places every entry at the first run of its uid.
void PlacementPass(DocFile& doc, std::vector<DirEntryOld>& entries) {
  OldStreamState& s = Stream(doc);
  std::unordered_map<int32_t, DirEntryOld> firstRun;
  while (!s.ended) {
    DirEntryOld at;
    at.page = s.recordPage;
    at.recordOffset = s.recordOffset;
    at.recordsLeft = s.recordsLeft;
    const int32_t uid = s.record.uid;
    firstRun.try_emplace(uid, at);
    do {
      NextDirRecord(doc);
    } while (!s.ended && s.record.uid == uid);
  }
  for (DirEntryOld& e : entries) {
    auto it = firstRun.find(e.uid);
    if (it == firstRun.end()) continue;
    e.page = it->second.page;
    e.recordOffset = it->second.recordOffset;
    e.recordsLeft = it->second.recordsLeft;
  }
}

void BuildOldMaps(ObjectIndex& ix) {
  for (size_t i = 0; i < ix.dirEntries.size(); ++i) {
    const DirEntryOld& e = ix.dirEntries[i];
    if (e.located()) ix.dirEntryByUid.try_emplace(e.uid, int32_t(i));
    ix.dirEntriesByClass[e.classId].push_back(int32_t(i));
  }
}

}  // namespace

int16_t ReadDirPage(DocFile& doc) {
  OldStreamState& s = Stream(doc);
  if (s.ended) return kDocEndOfFile;
  if (s.header.next == -1) {
    EndDirectory(doc);
    return kDocEndOfFile;
  }
  if (++s.linkSteps > MaxLinkSteps(doc) || !LoadDirPage(doc, s.header.next)) {
    EndWithDamage(doc);
    return kDocEndOfFile;
  }
  return 0;
}

void NextDirRecord(DocFile& doc) {
  OldStreamState& s = Stream(doc);
  if (s.ended) return;
  ConsumeRecordData(doc, nullptr);
  if (s.ended) return;
  --s.recordsLeft;
  while (s.recordsLeft < 0) {
    if (ReadDirPage(doc) != 0) return;
    --s.recordsLeft;
  }
  ReadRecordHeader(doc);
}

int32_t ReadStreamBytes(DocFile& doc, void* buffer, int32_t n) {
  OldStreamState& s = Stream(doc);
  auto* out = static_cast<uint8_t*>(buffer);
  int32_t taken = 0;
  while (taken < n && !s.ended) {
    if (s.bytesLeft <= 0) {
      NextDirRecord(doc);
      continue;
    }
    if (s.offset >= s.pageBytes) {
      const int32_t left = s.bytesLeft;
      if (ReadDirPage(doc) != 0) break;
      s.bytesLeft = left;
      continue;
    }
    const int32_t k = std::min({n - taken, s.bytesLeft, s.pageBytes - s.offset});
    if (out) std::memcpy(out + taken, doc.pageBuffer.data() + s.offset, size_t(k));
    s.offset += k;
    s.bytesLeft -= k;
    taken += k;
    if (s.bytesLeft == 0) NextDirRecord(doc);
  }
  if (out && taken < n && n > 0) std::memset(out + taken, 0, size_t(n - taken));
  return taken;
}

uint8_t ReadStreamByte(DocFile& doc) {
  uint8_t b = 0;
  ReadStreamBytes(doc, &b, 1);
  return b;
}

void TakeRecordData(DocFile& doc, std::vector<uint8_t>* out) {
  ConsumeRecordData(doc, out);
  NextDirRecord(doc);
}

int16_t ReadOldDirectory(DocFile& doc) {
  doc.objectIndex = ObjectIndex{};
  OldStreamState& s = Stream(doc);
  s.header.next = 0;
  if (ReadDirPage(doc) != 0) {
    doc.problems.damaged = true;
    s.ended = false;
    return kDocEndOfFile;
  }
  doc.objectIndex.dirEntries = DirectoryPass(doc);
  PlacementPass(doc, doc.objectIndex.dirEntries);
  s.ended = false;
  BuildOldMaps(doc.objectIndex);
  return 0;
}

const DirEntryOld* FindDirEntry(const DocFile& doc, int32_t uid) {
  const auto& ix = doc.objectIndex;
  auto it = ix.dirEntryByUid.find(uid);
  return it == ix.dirEntryByUid.end() ? nullptr : &ix.dirEntries[size_t(it->second)];
}

const DirEntryOld* SeekDirEntry(DocFile& doc, int32_t key, bool byClass) {
  const auto& ix = doc.objectIndex;
  const DirEntryOld* entry = nullptr;
  if (byClass) {
    auto it = ix.dirEntriesByClass.find(key);
    if (it != ix.dirEntriesByClass.end()) {
      for (const int32_t i : it->second) {
        if (ix.dirEntries[size_t(i)].located()) {
          entry = &ix.dirEntries[size_t(i)];
          break;
        }
      }
    }
  } else {
    entry = FindDirEntry(doc, key);
  }
  if (entry == nullptr) return nullptr;
  OldStreamState& s = Stream(doc);
  s.ended = false;
  if (!LoadDirPage(doc, entry->page)) {
    EndWithDamage(doc);
    return entry;
  }
  s.offset = entry->recordOffset;
  s.recordsLeft = entry->recordsLeft + 1;
  s.bytesLeft = 0;
  s.linkSteps = 0;
  NextDirRecord(doc);
  return entry;
}

}  // namespace vorn
