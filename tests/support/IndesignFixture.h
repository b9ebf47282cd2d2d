// Builds InDesign document files from a model of objects (uid, class, attributes), in the paged
// format or the old format, with little- or big-endian object data. Attribute values are typed,
// so the same model written in either data order reads back as the same values.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "Common/ReadInDesign/ByteCursor.h"

namespace vorn::test {

enum class FixtureFormat { kPaged, kOld };

// Attribute data as a sequence of typed values, encoded in the document's data order.
class FixtureData {
 public:
  FixtureData& U8(uint8_t v) { return Add(Kind::kU8, v); }
  FixtureData& I16(int16_t v) { return Add(Kind::kI16, v); }
  FixtureData& I32(int32_t v) { return Add(Kind::kI32, v); }
  FixtureData& F64(double v);
  FixtureData& Bytes(std::span<const uint8_t> bytes);
  FixtureData& Text(std::string_view text);  // raw bytes, no terminator
  // int32 count, then the uids
  FixtureData& UidList(std::initializer_list<int32_t> uids);
  FixtureData& UidList(std::span<const int32_t> uids);
  FixtureData& Append(const FixtureData& other);

  std::vector<uint8_t> Encode(ByteOrder order) const;
  size_t size() const;

 private:
  enum class Kind { kU8, kI16, kI32, kF64, kBytes };
  struct Field {
    Kind kind;
    int64_t integer = 0;
    double real = 0;
    std::vector<uint8_t> bytes;
  };
  FixtureData& Add(Kind kind, int64_t v);
  std::vector<Field> fields_;
};

struct FixtureAttr {
  int32_t id = 0;
  FixtureData data;
  std::optional<int32_t> declaredLength;  // written in place of the data's real length
};

// One segment of a paged object: a whole page, or a chunk (or a chain of continued chunks whose
// payload sizes are `pieces`). `bytes` is the part of the object's stream it carries, -1 for
// the rest.
struct FixtureSegment {
  enum class Kind { kWholePage, kChunk } kind = Kind::kChunk;
  int32_t bytes = -1;
  std::vector<int32_t> pieces;
};

struct FixtureObject {
  int32_t uid = 0;
  int32_t classId = 0;
  std::vector<FixtureAttr> attrs;
  std::optional<std::vector<uint8_t>> raw;  // a byte stream instead of attributes
  bool withoutData = false;                 // indexed, but no segment / no record run
  std::vector<FixtureSegment> segments;     // paged layout; empty: automatic

  FixtureObject& Attr(int32_t id, const FixtureData& data);
  // The object's data stream as the file holds it.
  std::vector<uint8_t> Stream(ByteOrder order) const;
};

struct FixtureDoc {
  FixtureFormat format = FixtureFormat::kPaged;
  ByteOrder order = ByteOrder::kLittle;
  int32_t major = 5;
  int32_t minor = 0;
  std::vector<FixtureObject> objects;

  // Paged layout.
  bool swappedGuid = false;       // the file starts F5 ED 06 06
  int32_t wholePageBytes = 3952;  // data bytes of a whole-page segment (automatic layout)
  int32_t chunkLimit = 2000;      // automatic layout: streams up to this size go in one chunk
  int32_t chunkPad = 4;           // chunk lengths are rounded up to a multiple of this
  // Level-one entries, first in the list, that name pages past the end of the file; the
  // page-table entries of the pages written come after their 989 entries each.
  int32_t missingLevelTwoPages = 0;
  // Old layout.
  int32_t recordData = 245;       // data bytes per record
  bool reversePageChain = false;  // directory pages 1.. chained in reverse file order
  bool straddleRecords = false;   // records may continue on the next directory page
  bool reverseRuns = false;       // record runs in the reverse of the directory's order

  FixtureObject& Add(int32_t uid, int32_t classId);
};

// Where the writer put things, for tests that damage a file on purpose.
struct FixtureChunkPlace {
  int32_t page = 0;
  int32_t offset = 0;  // of the chunk header in the page
  int32_t tableIndex = 0;
};

struct FixtureFile {
  std::vector<uint8_t> bytes;
  int32_t indexStartPage = 0;
  std::vector<int32_t> levelTwoPages;
  std::vector<int32_t> indexPages;  // pages holding object or segment records
  std::vector<int32_t> pageTable;
  std::map<int32_t, std::vector<FixtureChunkPlace>> chunks;  // by uid, in stream order
  std::map<int32_t, std::vector<int32_t>> wholePages;        // by uid
  std::vector<int32_t> dirPagesInChainOrder;                 // old format

  void PutLE32(size_t offset, int32_t v);
  int32_t GetLE32(size_t offset) const;
};

FixtureFile WriteFixture(const FixtureDoc& doc);

// Counted-string helpers: the run header of n characters, 16-bit or one-byte.
constexpr int16_t WideRunHeader(int n) { return int16_t(0x8000 | n); }
constexpr int16_t ByteRunHeader(int n) { return int16_t(0x4000 | n); }
// A counted string in the form the writer of version-5 documents uses (case A): 0, the count,
// then one run (16-bit when wide, else one-byte).
FixtureData CountedString(std::u16string_view text, bool wide);
// A counted string with the five-byte header (int16 0x0101, byte 0, int16 count) and one-byte
// runs: the form documents before version 4 (and old-format documents) read.
FixtureData CountedStringShortHeader(std::string_view text);
// A counted string whose header is one int32 count in the data order, then one-byte runs (the
// form of the version text that ends a font face).
FixtureData CountedStringInt32Count(std::string_view text);

}  // namespace vorn::test
