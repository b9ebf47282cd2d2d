/*
 * Builds test files in two layouts from a FixtureDoc. The paged layout has two header pages, an
 * index start page, chunk pages, whole data pages, index pages and level-two page-table pages. The
 * older layout has a 1024-byte header followed by a chain of directory pages of packed records.
 * FixtureData encodes each object's attributes into one byte stream in the document's byte order,
 * and each writer splits that stream into segments, chunk pieces or records. WriteFixture picks
 * the writer by doc.format, and the returned FixtureFile records where every piece landed, so
 * tests can find and alter those bytes.
 */
#include "support/IndesignFixture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace vorn::test {

namespace {

constexpr int32_t kPage = 4096;
// The last 12 bytes of a table page are its trailer: the page kind at 4084 and its page-table
// index at 4088.
constexpr int32_t kTrailer = 4084;
// A level-two page's entries start at offset 128, so 128 + 989 × 4 = 4084 ends exactly at the
// trailer.
constexpr int32_t kLevelEntries = 989;
// A count at offset 0 and then 16-byte records: 4 + 255 × 16 = 4084, again ending at the trailer.
constexpr int32_t kRecordsPerIndexPage = 255;
constexpr int32_t kChunkRoom = kTrailer;  // chunks stay clear of the trailer
// In the old layout the first directory page starts after this many header bytes.
constexpr int32_t kOldHeader = 1024;
// Directory page header: the next page of the chain at offset 4 and the record count at offset 14;
// records follow.
constexpr int32_t kDirHeader = 18;
// Length byte, two flag bytes, class id and uid: 1 + 1 + 1 + 4 + 4 = 11 bytes before a record's
// data.
constexpr int32_t kRecordHeader = 11;

// Writes the low n bytes of v. For example, v = 0x0102 with n = 2 gives 02 01 little-endian and 01
// 02 big-endian.
void PutOrdered(std::vector<uint8_t>& out, uint64_t v, int n, ByteOrder order) {
  for (int i = 0; i < n; ++i) {
    const int shift = order == ByteOrder::kLittle ? 8 * i : 8 * (n - 1 - i);
    out.push_back(uint8_t(v >> shift));
  }
}

// Grows the vector when the write runs past its end but never shrinks it.
void PutAt(std::vector<uint8_t>& bytes, size_t offset, uint64_t v, int n, ByteOrder order) {
  std::vector<uint8_t> tmp;
  PutOrdered(tmp, v, n, order);
  if (bytes.size() < offset + tmp.size()) bytes.resize(offset + tmp.size());
  std::copy(tmp.begin(), tmp.end(), bytes.begin() + long(offset));
}

// A file of whole pages, grown on demand.
struct PageFile {
  std::vector<uint8_t> bytes;
  // Returns the zero-based number of the page just added, so the first call gives 0.
  int32_t NewPage() {
    bytes.resize(bytes.size() + kPage);
    return int32_t(bytes.size() / kPage) - 1;
  }
  size_t At(int32_t page, int32_t offset) const { return size_t(page) * kPage + size_t(offset); }
  void LE32(int32_t page, int32_t offset, int32_t v) {
    PutAt(bytes, At(page, offset), uint32_t(v), 4, ByteOrder::kLittle);
  }
  void LE16(int32_t page, int32_t offset, int32_t v) {
    PutAt(bytes, At(page, offset), uint16_t(v), 2, ByteOrder::kLittle);
  }
};

// ---------------------------------------------------------------- paged writer

struct SegmentRecord {
  // pageOrIndex holds a file page for whole-page segments (chunkId 0) or the page-table index of
  // the first chunk piece.
  int32_t sequence, uid;
  int16_t length;
  uint16_t chunkId;
  int32_t pageOrIndex;
};

struct ChunkPiece {
  int32_t page = 0, offset = 0, id = 0, tableIndex = 0, size = 0;
};

// Write fixes the order: reserved pages, then objects, then index pages, level-two pages and
// finally the headers, which need the index start page number.
class PagedWriter {
 public:
  explicit PagedWriter(const FixtureDoc& doc) : doc_(doc) {}

  FixtureFile Write() {
    // Pages 0 and 1 are kept for the two header copies that WriteHeader fills last, so the index
    // start page is always page 2.
    file_.NewPage();
    file_.NewPage();
    out_.indexStartPage = file_.NewPage();
    // entry 0 stays unused (a continued chunk's index 0 means "own"), and so do the entries of
    // the level-two pages the file leaves out
    const size_t missing = size_t(std::max(0, doc_.missingLevelTwoPages));
    // For example, one missing level-two page leaves 989 zero entries, so the first table page
    // gets index 989.
    pageTable_.assign(std::max<size_t>(1, size_t(kLevelEntries) * missing), 0);
    for (const FixtureObject& o : doc_.objects) PlaceObject(o);
    WriteIndexPages();
    WriteLevelPages();
    WriteHeader();
    out_.pageTable = pageTable_;
    out_.bytes = std::move(file_.bytes);
    return std::move(out_);
  }

 private:
  // Each table page gets the next page-table index, and both the kind (9 for chunk pages, 6 for
  // index pages) and that index are stamped into its trailer.
  int32_t NewTablePage(int32_t kind) {
    const int32_t page = file_.NewPage();
    const int32_t index = int32_t(pageTable_.size());
    pageTable_.push_back(page);
    file_.LE32(page, kTrailer, kind);
    file_.LE32(page, kTrailer + 4, index);
    return page;
  }

  // Reserves room for one chunk of `size` payload bytes; opens a new chunk page when needed.
  ChunkPiece Reserve(int32_t size, bool continued) {
    // The header plus payload is rounded up to a multiple of chunkPad (at least 1). For example,
    // size 10 with pad 8 gives 4 + 10 = 14, which rounds to 16.
    const int32_t header = continued ? 12 : 4;
    const int32_t pad = std::max(1, doc_.chunkPad);
    const int32_t length = (header + size + pad - 1) / pad * pad;
    if (length > kChunkRoom) throw std::invalid_argument("fixture chunk larger than a page");
    // A new chunk page opens when there is none yet or the chunk would reach the trailer; chunk
    // ids restart at 1 on each chunk page.
    if (chunkPage_ < 0 || chunkUsed_ + length > kChunkRoom) {
      chunkPage_ = NewTablePage(9);
      chunkIndex_ = int32_t(pageTable_.size()) - 1;
      chunkUsed_ = 0;
      nextChunkId_ = 1;
    }
    ChunkPiece p{chunkPage_, chunkUsed_, nextChunkId_++, chunkIndex_, size};
    // Only the length is written here; WriteChunkSegment fills in the id and link once every piece
    // is reserved.
    file_.LE16(p.page, p.offset, length);
    chunkUsed_ += length;
    return p;
  }

  void WriteChunkSegment(int32_t uid, int32_t sequence, std::span<const uint8_t> data,
                         const std::vector<int32_t>& pieceSizes) {
    // With no piece sizes the whole segment is one piece; sizes that do not add up to the data are
    // rejected.
    std::vector<int32_t> sizes = pieceSizes.empty() ? std::vector<int32_t>{int32_t(data.size())} : pieceSizes;
    size_t total = 0;
    for (int32_t n : sizes) total += size_t(n);
    if (total != data.size())
      throw std::invalid_argument("fixture chunk pieces do not add up to the segment");
    std::vector<ChunkPiece> pieces;
    // Every piece is reserved before any is written, so each continued piece can name the next
    // piece's id and table index.
    for (size_t i = 0; i < sizes.size(); ++i) pieces.push_back(Reserve(sizes[i], i + 1 < sizes.size()));
    size_t at = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
      const ChunkPiece& p = pieces[i];
      const bool continued = i + 1 < pieces.size();
      // Bit 0x8000 of the id marks a piece that is followed by another.
      file_.LE16(p.page, p.offset + 2, p.id | (continued ? 0x8000 : 0));
      int32_t header = 4;
      if (continued) {
        const ChunkPiece& n = pieces[i + 1];
        file_.LE16(p.page, p.offset + 4, 0);
        file_.LE16(p.page, p.offset + 6, n.id);
        // A next piece in the same page-table entry as the first piece is written as 0, the "own"
        // index; any other entry is written as itself.
        file_.LE32(p.page, p.offset + 8, n.tableIndex == pieces[0].tableIndex ? 0 : n.tableIndex);
        header = 12;
      }
      if (p.size > 0)  // an object without attributes has an empty stream
        std::memcpy(file_.bytes.data() + file_.At(p.page, p.offset + header), data.data() + at,
                    size_t(p.size));
      at += size_t(p.size);
      out_.chunks[uid].push_back({p.page, p.offset, p.tableIndex});
    }
    // The segment record points at the first piece and carries the whole segment's length.
    segments_.push_back({sequence, uid, int16_t(data.size()), uint16_t(pieces[0].id), pieces[0].tableIndex});
  }

  // A whole page holds the data from offset 0 with no trailer and no page-table entry; its record
  // stores the file page itself.
  void WriteWholePage(int32_t uid, int32_t sequence, std::span<const uint8_t> data) {
    const int32_t page = file_.NewPage();
    std::memcpy(file_.bytes.data() + file_.At(page, 0), data.data(), data.size());
    segments_.push_back({sequence, uid, int16_t(data.size()), 0, page});
    out_.wholePages[uid].push_back(page);
  }

  // Streams up to chunkLimit bytes go into one chunk. Larger ones are cut into wholePageBytes
  // pages and the rest goes into a chunk. For example, limit 1000, page bytes 4096 and size 9000
  // give two whole pages and an 808-byte chunk; an exact multiple gets no chunk.
  std::vector<FixtureSegment> AutomaticPlan(size_t size) const {
    if (int64_t(size) <= doc_.chunkLimit) return {{FixtureSegment::Kind::kChunk, -1, {}}};
    std::vector<FixtureSegment> plan;
    while (int64_t(size) > doc_.wholePageBytes) {
      plan.push_back({FixtureSegment::Kind::kWholePage, doc_.wholePageBytes, {}});
      size -= size_t(doc_.wholePageBytes);
    }
    if (size > 0) plan.push_back({FixtureSegment::Kind::kChunk, -1, {}});
    return plan;
  }

  void PlaceObject(const FixtureObject& o) {
    // Every object gets an index record, including one written without data, which then has no
    // segments.
    objects_.push_back({0, o.uid, o.classId, 0});
    if (o.withoutData) return;
    const std::vector<uint8_t> stream = o.Stream(doc_.order);
    const auto plan = o.segments.empty() ? AutomaticPlan(stream.size()) : o.segments;
    size_t at = 0;
    int32_t sequence = 1;
    for (const FixtureSegment& s : plan) {
      // A segment size of -1 takes the rest of the stream; sequence numbers start at 1 for each
      // object.
      const size_t n = s.bytes < 0 ? stream.size() - at : size_t(s.bytes);
      if (at + n > stream.size()) throw std::invalid_argument("fixture plan longer than the stream");
      const std::span<const uint8_t> part(stream.data() + at, n);
      if (s.kind == FixtureSegment::Kind::kWholePage) {
        WriteWholePage(o.uid, sequence++, part);
      } else {
        WriteChunkSegment(o.uid, sequence++, part, s.pieces);
      }
      at += n;
    }
  }

  template <typename Record, typename Put>
  void WriteRecordPages(const std::vector<Record>& records, Put put) {
    for (size_t first = 0; first < records.size(); first += kRecordsPerIndexPage) {
      const int32_t page = NewTablePage(6);
      out_.indexPages.push_back(page);
      const size_t n = std::min<size_t>(kRecordsPerIndexPage, records.size() - first);
      file_.LE32(page, 0, int32_t(n));
      for (size_t i = 0; i < n; ++i) put(page, 4 + int32_t(i) * 16, records[first + i]);
    }
  }

  void WriteIndexPages() {
    // Object records are paged before segment records, so all object index pages come first in
    // indexPages.
    WriteRecordPages(objects_, [&](int32_t page, int32_t at, const std::array<int32_t, 4>& r) {
      for (int k = 0; k < 4; ++k) file_.LE32(page, at + 4 * k, r[size_t(k)]);
    });
    WriteRecordPages(segments_, [&](int32_t page, int32_t at, const SegmentRecord& r) {
      file_.LE32(page, at, r.sequence);
      file_.LE32(page, at + 4, r.uid);
      file_.LE16(page, at + 8, r.length);
      file_.LE16(page, at + 10, r.chunkId);
      file_.LE32(page, at + 12, r.pageOrIndex);
    });
  }

  void WriteLevelPages() {
    // This is the number of level-two pages the table needs. For example, 1000 entries need 2
    // pages.
    const size_t count = (pageTable_.size() + kLevelEntries - 1) / kLevelEntries;
    const size_t missing = size_t(std::max(0, doc_.missingLevelTwoPages));
    // The slots of omitted level-two pages point past the last page the file can have: the current
    // pages, plus the level pages still to come, plus 100.
    const int32_t pastTheEnd = int32_t(file_.bytes.size() / kPage + count + 100);
    for (size_t i = 0; i < missing; ++i)
      file_.LE32(out_.indexStartPage, 128 + 4 * int32_t(i), pastTheEnd + int32_t(i));
    for (size_t i = missing; i < count; ++i) {
      const int32_t page = file_.NewPage();
      out_.levelTwoPages.push_back(page);
      file_.LE32(out_.indexStartPage, 128 + 4 * int32_t(i), page);
      for (int32_t k = 0; k < kLevelEntries; ++k) {
        const size_t e = i * kLevelEntries + size_t(k);
        if (e < pageTable_.size()) file_.LE32(page, 128 + 4 * k, pageTable_[e]);
      }
    }
  }

  // Both header pages get identical contents. The version numbers follow the document's byte
  // order, but the index start page at 936 is always little-endian.
  void WriteHeader() {
    static constexpr uint8_t kGuid[4] = {0x06, 0x06, 0xED, 0xF5};
    static constexpr uint8_t kGuidSwapped[4] = {0xF5, 0xED, 0x06, 0x06};
    for (int32_t page : {0, 1}) {
      const size_t base = size_t(page) * kPage;
      std::memcpy(file_.bytes.data() + base, doc_.swappedGuid ? kGuidSwapped : kGuid, 4);
      std::memcpy(file_.bytes.data() + base + 16, "DOCUMENT", 8);
      file_.bytes[base + 24] = doc_.order == ByteOrder::kLittle ? 1 : 2;
      PutAt(file_.bytes, base + 29, uint32_t(doc_.major), 4, doc_.order);
      PutAt(file_.bytes, base + 33, uint32_t(doc_.minor), 4, doc_.order);
      file_.LE32(page, 936, out_.indexStartPage);
    }
  }

  const FixtureDoc& doc_;
  PageFile file_;
  FixtureFile out_;
  std::vector<int32_t> pageTable_;
  std::vector<std::array<int32_t, 4>> objects_;
  std::vector<SegmentRecord> segments_;
  int32_t chunkPage_ = -1, chunkIndex_ = 0, chunkUsed_ = 0, nextChunkId_ = 1;
};

// ---------------------------------------------------------------- old writer

struct OldRecord {
  uint8_t flag1, flag2;
  int32_t classId, uid;
  std::vector<uint8_t> data;
};

class OldWriter {
 public:
  explicit OldWriter(const FixtureDoc& doc) : doc_(doc) {}

  FixtureFile Write() {
    std::vector<OldRecord> records;
    // The data-less object records come first, with flags 1 and 0x80; data records follow in runs
    // per object, reversed when reverseRuns is set.
    for (const FixtureObject& o : doc_.objects) records.push_back({1, 0x80, o.classId, o.uid, {}});
    std::vector<const FixtureObject*> runs;
    for (const FixtureObject& o : doc_.objects) runs.push_back(&o);
    if (doc_.reverseRuns) std::reverse(runs.begin(), runs.end());
    for (const FixtureObject* run : runs) {
      const FixtureObject& o = *run;
      if (o.withoutData) continue;
      const auto stream = o.Stream(doc_.order);
      // Each run is cut into records of at most recordData bytes.
      for (size_t at = 0; at < stream.size(); at += size_t(doc_.recordData)) {
        const size_t n = std::min(stream.size() - at, size_t(doc_.recordData));
        records.push_back(
            {0, 0, o.classId, o.uid, {stream.begin() + long(at), stream.begin() + long(at + n)}});
      }
    }
    const auto streams = PackPages(records);
    WriteFile(streams);
    return std::move(out_);
  }

 private:
  // The byte stream of each directory page after its header, and its record count.
  struct PageContent {
    std::vector<uint8_t> bytes;
    int32_t count = 0;
  };

  // Packs encoded records into directory pages of 4096 − 18 bytes each; every page's count
  // includes the records that start on it.
  std::vector<PageContent> PackPages(const std::vector<OldRecord>& records) {
    constexpr size_t kRoom = size_t(kPage - kDirHeader);
    std::vector<PageContent> pages(1);
    for (const OldRecord& r : records) {
      std::vector<uint8_t> bytes;
      // The length byte counts the flags, class id, uid and data, but not itself: 10 + data size.
      bytes.push_back(uint8_t(10 + r.data.size()));
      bytes.push_back(r.flag1);
      bytes.push_back(r.flag2);
      PutOrdered(bytes, uint32_t(r.classId), 4, doc_.order);
      PutOrdered(bytes, uint32_t(r.uid), 4, doc_.order);
      bytes.insert(bytes.end(), r.data.begin(), r.data.end());
      const bool fits = pages.back().bytes.size() + bytes.size() <= kRoom;
      const bool headerFits = pages.back().bytes.size() + kRecordHeader <= kRoom;
      // A record that does not fit starts a fresh page unless straddleRecords is set and at least
      // its 11 header bytes fit, in which case it is split across pages.
      if (!fits && !(doc_.straddleRecords && headerFits)) pages.emplace_back();
      pages.back().count++;
      size_t at = 0;
      while (at < bytes.size()) {
        // A full page continues the current record on a new page.
        if (pages.back().bytes.size() == kRoom) pages.emplace_back();
        const size_t n = std::min(bytes.size() - at, kRoom - pages.back().bytes.size());
        pages.back().bytes.insert(pages.back().bytes.end(), bytes.begin() + long(at),
                                  bytes.begin() + long(at + n));
        at += n;
      }
    }
    return pages;
  }

  void WriteFile(const std::vector<PageContent>& pages) {
    const int32_t n = int32_t(pages.size());
    // chain position -> file page: 0 first, then in file order or reversed
    std::vector<int32_t> filePage(static_cast<size_t>(n));
    // For example, with 4 pages the chain order is 0, 1, 2, 3, or 0, 3, 2, 1 when reversed; the
    // first page stays first either way.
    for (int32_t i = 0; i < n; ++i) filePage[size_t(i)] = (i == 0 || !doc_.reversePageChain) ? i : n - i;
    std::vector<uint8_t>& bytes = out_.bytes;
    // The old header carries "DOCUMENT" at 92 and the byte-order flag at 100.
    bytes.assign(size_t(kOldHeader) + size_t(n) * kPage, 0);
    std::memcpy(bytes.data() + 92, "DOCUMENT", 8);
    bytes[100] = doc_.order == ByteOrder::kLittle ? 1 : 2;
    for (int32_t i = 0; i < n; ++i) {
      const size_t base = size_t(kOldHeader) + size_t(filePage[size_t(i)]) * kPage;
      // The last page in the chain gets -1 as its next page.
      const int32_t next = i + 1 < n ? filePage[size_t(i) + 1] : -1;
      PutAt(bytes, base + 4, uint32_t(next), 4, doc_.order);
      PutAt(bytes, base + 14, uint16_t(pages[size_t(i)].count), 2, doc_.order);
      std::copy(pages[size_t(i)].bytes.begin(), pages[size_t(i)].bytes.end(),
                bytes.begin() + long(base) + kDirHeader);
      out_.dirPagesInChainOrder.push_back(filePage[size_t(i)]);
    }
  }

  const FixtureDoc& doc_;
  FixtureFile out_;
};

}  // namespace

FixtureData& FixtureData::Add(Kind kind, int64_t v) {
  fields_.push_back({kind, v, 0, {}});
  return *this;
}

FixtureData& FixtureData::F64(double v) {
  fields_.push_back({Kind::kF64, 0, v, {}});
  return *this;
}

FixtureData& FixtureData::Bytes(std::span<const uint8_t> bytes) {
  fields_.push_back({Kind::kBytes, 0, 0, {bytes.begin(), bytes.end()}});
  return *this;
}

FixtureData& FixtureData::Text(std::string_view text) {
  return Bytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

FixtureData& FixtureData::UidList(std::initializer_list<int32_t> uids) {
  return UidList(std::span<const int32_t>(uids.begin(), uids.size()));
}

FixtureData& FixtureData::UidList(std::span<const int32_t> uids) {
  I32(int32_t(uids.size()));
  for (int32_t u : uids) I32(u);
  return *this;
}

FixtureData& FixtureData::Append(const FixtureData& other) {
  fields_.insert(fields_.end(), other.fields_.begin(), other.fields_.end());
  return *this;
}

// Each field is written in its own width in the given order. A double is written as its 8-byte bit
// pattern, reordered like an integer.
std::vector<uint8_t> FixtureData::Encode(ByteOrder order) const {
  std::vector<uint8_t> out;
  for (const Field& f : fields_) {
    switch (f.kind) {
      case Kind::kU8:
        out.push_back(uint8_t(f.integer));
        break;
      case Kind::kI16:
        PutOrdered(out, uint16_t(f.integer), 2, order);
        break;
      case Kind::kI32:
        PutOrdered(out, uint32_t(f.integer), 4, order);
        break;
      case Kind::kF64: {
        uint64_t bits;
        std::memcpy(&bits, &f.real, 8);
        PutOrdered(out, bits, 8, order);
        break;
      }
      case Kind::kBytes:
        out.insert(out.end(), f.bytes.begin(), f.bytes.end());
        break;
    }
  }
  return out;
}

// The encoded size does not depend on byte order, so little-endian is used to measure it.
size_t FixtureData::size() const { return Encode(ByteOrder::kLittle).size(); }

FixtureObject& FixtureObject::Attr(int32_t id, const FixtureData& data) {
  attrs.push_back({id, data, std::nullopt});
  return *this;
}

// Raw bytes replace the attribute encoding entirely. Otherwise each attribute is written as its
// id, a 4-byte length (declaredLength when given, so it can disagree with the data) and then the
// data.
std::vector<uint8_t> FixtureObject::Stream(ByteOrder order) const {
  if (raw) return *raw;
  std::vector<uint8_t> out;
  for (const FixtureAttr& a : attrs) {
    const auto data = a.data.Encode(order);
    PutOrdered(out, uint32_t(a.id), 4, order);
    PutOrdered(out, uint32_t(a.declaredLength.value_or(int32_t(data.size()))), 4, order);
    out.insert(out.end(), data.begin(), data.end());
  }
  return out;
}

FixtureObject& FixtureDoc::Add(int32_t uid, int32_t classId) {
  objects.push_back({});
  objects.back().uid = uid;
  objects.back().classId = classId;
  return objects.back();
}

void FixtureFile::PutLE32(size_t offset, int32_t v) {
  PutAt(bytes, offset, uint32_t(v), 4, ByteOrder::kLittle);
}

int32_t FixtureFile::GetLE32(size_t offset) const { return ByteCursor(bytes).At(offset).I32LE(); }

// Any format other than kPaged gets the old layout.
FixtureFile WriteFixture(const FixtureDoc& doc) {
  if (doc.format == FixtureFormat::kPaged) return PagedWriter(doc).Write();
  return OldWriter(doc).Write();
}

// Writes a 0 and the character count, then runs of at most 511 characters, each with a wide or
// byte run header. For example, 600 characters give runs of 511 and 89.
FixtureData CountedString(std::u16string_view text, bool wide) {
  FixtureData d;
  d.I16(0).I16(int16_t(text.size()));
  for (size_t at = 0; at < text.size(); at += 511) {
    const size_t n = std::min<size_t>(511, text.size() - at);
    d.I16(wide ? WideRunHeader(int(n)) : ByteRunHeader(int(n)));
    for (size_t i = 0; i < n; ++i) {
      if (wide) {
        d.I16(int16_t(text[at + i]));
      } else {
        d.U8(uint8_t(text[at + i]));
      }
    }
  }
  return d;
}

namespace {

// One-byte runs of at most 511 characters.
void AppendByteRuns(FixtureData& d, std::string_view text) {
  for (size_t at = 0; at < text.size(); at += 511) {
    const size_t n = std::min<size_t>(511, text.size() - at);
    d.I16(ByteRunHeader(int(n))).Text(text.substr(at, n));
  }
}

}  // namespace

// The same byte runs, but after a 0x0101 word, a zero byte and a 16-bit count.
FixtureData CountedStringShortHeader(std::string_view text) {
  FixtureData d;
  d.I16(0x0101).U8(0).I16(int16_t(text.size()));
  AppendByteRuns(d, text);
  return d;
}

// The byte runs after a single 32-bit count.
FixtureData CountedStringInt32Count(std::string_view text) {
  FixtureData d;
  d.I32(int32_t(text.size()));
  AppendByteRuns(d, text);
  return d;
}

}  // namespace vorn::test
