// Reading paged objects: segments, chunks, continued chunks, split attributes, and damage.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/MemHandle.h"
#include "reader/ReaderTestUtil.h"

namespace vorn::test {
namespace {

using Kind = FixtureSegment::Kind;

// Bytes i·13+1 wrapping at 256, so each position in a split stream holds a distinguishable value.
std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 13 + 1);
  return v;
}

// The attribute boundaries in the 91-byte stream are: attribute 11 at 0 to 23, attribute 12 at 23
// to 43, and attribute 13 at 43 to 91. Each has an 8-byte header.
FixtureObject& ThreeAttrObject(FixtureDoc& doc, int32_t uid) {
  return doc.Add(uid, 500)
      .Attr(11, FixtureData().Bytes(Pattern(15)))
      .Attr(12, FixtureData().I32(-7).F64(0.25))
      .Attr(13, FixtureData().Bytes(Pattern(40)));
}

// Layouts of one object's stream (3 attributes: 8+15, 8+12, 8+40 bytes = 91 bytes).
struct LayoutCase {
  const char* name;
  std::vector<FixtureSegment> segments;
};

class ObjectLayout : public ::testing::TestWithParam<LayoutCase> {};

// Every layout cuts the same stream differently; both data orders must give the same three
// attributes, a complete end and no damage.
TEST_P(ObjectLayout, ReadsTheSameAttributesInBothOrders) {
  for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
    FixtureDoc model;
    model.order = order;
    model.chunkPad = 1;  // chunks exactly as long as their data, so a split can fall anywhere
    FixtureObject& o = ThreeAttrObject(model, 9);
    o.segments = GetParam().segments;
    auto doc = OpenFixture(model);
    ObjectReadInfo info;
    Chain chain = Read(*doc, 9, false, &info);
    ExpectChainMatches(chain.get(), model.objects[0], order);
    EXPECT_EQ(info.end, ObjectDataEnd::kComplete);
    EXPECT_FALSE(doc->problems.damaged);
  }
}

// Segment numbers are byte counts into the stream, with -1 on the last segment. The third field
// lists chunk split points, for example 30, which falls 7 bytes into attribute 12's header (23 to
// 31).
INSTANTIATE_TEST_SUITE_P(
    Layouts, ObjectLayout,
    ::testing::Values(
        LayoutCase{"OneChunk", {{Kind::kChunk, -1, {}}}},
        LayoutCase{"OneWholePage", {{Kind::kWholePage, -1, {}}}},
        // the second attribute's header starts 5 bytes before the end of the first chunk
        LayoutCase{"HeaderSplitAcrossSegments", {{Kind::kChunk, 23 + 5, {}}, {Kind::kChunk, -1, {}}}},
        LayoutCase{"HeaderSplitAcrossWholePages",
                   {{Kind::kWholePage, 23 + 3, {}}, {Kind::kWholePage, -1, {}}}},
        LayoutCase{"DataSplitAcrossSegments",
                   {{Kind::kWholePage, 50, {}}, {Kind::kChunk, 20, {}}, {Kind::kChunk, -1, {}}}},
        LayoutCase{"ContinuedChunks", {{Kind::kChunk, -1, {10, 30, 51}}}},
        LayoutCase{"ContinuedChunksInLaterSegment", {{Kind::kChunk, 26, {}}, {Kind::kChunk, -1, {2, 63}}}}),
    [](const auto& param) { return std::string(param.param.name); });

// Object 3's 6000-byte attribute is split into chunks at 3000 and 3008, and the two chunks must
// sit on different pages. Object 4's 20000 bytes are asserted to use five whole pages. Both
// objects must read back intact.
TEST(PagedObject, ContinuedChunksAcrossPagesAndLargeObjects) {
  FixtureDoc model;
  model.Add(3, 501).Attr(20, FixtureData().Bytes(Pattern(6000)));
  model.objects[0].segments = {{Kind::kChunk, -1, {3000, 3008}}};   // the second chunk opens a page
  model.Add(4, 501).Attr(21, FixtureData().Bytes(Pattern(20000)));  // whole pages and a chunk
  auto doc = OpenFixture(model);
  for (const FixtureObject& o : model.objects) {
    Chain chain = Read(*doc, o.uid);
    ExpectChainMatches(chain.get(), o, model.order);
  }
  // The model is written again to inspect where its chunks and whole pages were placed.
  const FixtureFile file = WriteFixture(model);
  EXPECT_NE(file.chunks.at(3)[0].page, file.chunks.at(3)[1].page);
  EXPECT_EQ(file.wholePages.at(4).size(), 5u);
  EXPECT_FALSE(doc->problems.damaged);
}

// The final 9 bytes of the whole page are a full header plus one data byte; they must be read as
// attribute 21, not dropped as padding.
TEST(PagedObject, LastOneByteAttributeOfAWholePageIsKept) {
  FixtureDoc model;
  model.Add(3, 501).Attr(20, FixtureData().I32(1)).Attr(21, FixtureData().U8(0x5A));
  model.objects[0].segments = {{Kind::kWholePage, -1, {}}};
  auto doc = OpenFixture(model);
  Chain chain = Read(*doc, 3);
  const AttrRecord* last = FindAttr(chain.get(), 21);
  ASSERT_TRUE(HasAttrData(last));
  EXPECT_EQ(last->data[0], 0x5A);
}

// One attribute is 9 bytes rounded up into a 16-byte chunk. The 7 padding bytes must not become a
// second record.
TEST(PagedObject, PaddingAfterTheLastAttributeIsNotARecord) {
  FixtureDoc model;
  model.chunkPad = 8;
  model.Add(3, 501).Attr(20, FixtureData().U8(1));  // 9 bytes in a 16-byte chunk
  auto doc = OpenFixture(model);
  ObjectReadInfo info;
  Chain chain = Read(*doc, 3, false, &info);
  EXPECT_EQ(AttrListLength(chain.get()), 1);
  EXPECT_EQ(info.end, ObjectDataEnd::kComplete);
}

// An attribute whose header length is 0 or negative ends the chain. Its id is kept as a record
// without data, attribute 21 after it is never read, and the end is reported as kTerminator.
TEST(PagedObject, ZeroIdOrLengthEndsTheChainWithARecordWithoutData) {
  for (int32_t length : {0, -4}) {
    FixtureDoc model;
    FixtureObject& o = model.Add(3, 501).Attr(20, FixtureData().I32(1));
    // The third field replaces the length written in the header, while the data bytes stay in the
    // stream.
    o.attrs.push_back({77, FixtureData().I32(9), length});
    o.Attr(21, FixtureData().I32(2));
    auto doc = OpenFixture(model);
    ObjectReadInfo info;
    Chain chain = Read(*doc, 3, false, &info);
    ASSERT_EQ(AttrListLength(chain.get()), 2);
    EXPECT_EQ(chain->next->id, 77);
    EXPECT_FALSE(HasAttrData(chain->next));
    EXPECT_EQ(info.end, ObjectDataEnd::kTerminator);
  }
}

// Raw byte streams are read as attributes until a header with an impossible length. Without
// damage, the png stream yields one record without data and the tiff stream two records, while
// ReadObjectBytes still returns the stored bytes unchanged.
TEST(PagedObject, ByteStreamsStopAtTheirFirstHeaderWithoutDamage) {
  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                    0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  // TIFF data: its first 8 bytes read as a header whose length fits
  const std::vector<uint8_t> tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 2, 3, 4, 5, 6,
                                     7,   8,   16, 0, 0, 0, 0, 1, 0, 0, 9, 9, 9, 9};
  FixtureDoc model;
  model.Add(3, 297).raw = png;
  model.Add(4, 297).raw = tiff;
  auto doc = OpenFixture(model);
  ObjectReadInfo info;
  Chain chain = Read(*doc, 3, false, &info);
  EXPECT_EQ(info.end, ObjectDataEnd::kImpossibleLength);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->next, nullptr);
  EXPECT_FALSE(HasAttrData(chain.get()));
  Chain tiffChain = Read(*doc, 4, false, &info);
  EXPECT_EQ(info.end, ObjectDataEnd::kImpossibleLength);
  EXPECT_EQ(AttrListLength(tiffChain.get()), 2);
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(ReadObjectBytes(*doc, 3, bytes));
  EXPECT_EQ(bytes, png);
  EXPECT_FALSE(doc->problems.damaged);
}

// What follows an object's last whole attribute, in both formats and byte orders.
struct TailCase {
  const char* name;
  FixtureAttr tail;
  int32_t records;  // records read, the tail's included when it makes one
  ObjectDataEnd end;
  std::vector<uint8_t> kept;  // data of the tail's record (little-endian form)
};

// Prints only the case name in gtest messages, rather than dumping the struct's bytes.
void PrintTo(const TailCase& c, std::ostream* os) { *os << c.name; }

class ObjectTail : public ::testing::TestWithParam<TailCase> {};

// Object 3 gets attribute 20 plus one tail, followed by object 4. The tail must not leak into
// object 4, and damage is expected exactly when the case ends in kDamaged.
TEST_P(ObjectTail, ShortTailsArePaddingAndCutAttributesAreDamage) {
  const TailCase& t = GetParam();
  for (FixtureFormat format : {FixtureFormat::kPaged, FixtureFormat::kOld}) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
      FixtureDoc model;
      model.format = format;
      model.order = order;
      model.chunkPad = 1;
      model.Add(3, 501).Attr(20, FixtureData().I32(1)).attrs.push_back(t.tail);
      model.Add(4, 501).Attr(21, FixtureData().I32(2));
      auto doc = OpenFixture(model);
      ObjectReadInfo info;
      Chain chain = Read(*doc, 3, false, &info);
      ASSERT_EQ(AttrListLength(chain.get()), t.records);
      EXPECT_EQ(info.end, t.end);
      EXPECT_EQ(doc->problems.damaged, t.end == ObjectDataEnd::kDamaged);
      if (t.records == 2) {
        EXPECT_EQ(chain->next->id, t.tail.id);
        std::vector<uint8_t> kept = t.kept;
        // Expected bytes are written little-endian; for the single 4-byte int in those cases,
        // reversing them gives the big-endian form.
        if (order == ByteOrder::kBig) std::reverse(kept.begin(), kept.end());
        EXPECT_EQ(DataOf(chain->next), kept);
      }
      EXPECT_EQ(AttrListLength(Read(*doc, 4).get()), 1);  // the next object reads whole
    }
  }
}

// Each tail is {id, data, header length or nullopt for the true length}. Nine zero bytes and a
// lone 8-byte header with no data are padding. A zero length makes a terminator record. A length
// past the stream keeps the 4 bytes present and marks damage, even near 2 GB.
INSTANTIATE_TEST_SUITE_P(
    Tails, ObjectTail,
    ::testing::Values(
        TailCase{"NineZeroBytes", {0, FixtureData().U8(0), 0}, 1, ObjectDataEnd::kComplete, {}},
        TailCase{"EightBytesOfNoAttribute", {5, FixtureData(), 100}, 1, ObjectDataEnd::kComplete, {}},
        TailCase{"EightBytesOfARecordWithoutData", {7, FixtureData(), 0}, 2, ObjectDataEnd::kTerminator, {}},
        TailCase{"NineBytesHoldingAWholeAttribute",
                 {7, FixtureData().U8(42), std::nullopt},
                 2,
                 ObjectDataEnd::kComplete,
                 {42}},
        TailCase{"AttributeLongerThanTheStream",
                 {5, FixtureData().I32(9), 100},
                 2,
                 ObjectDataEnd::kDamaged,
                 {9, 0, 0, 0}},
        TailCase{"AttributeOfAbout2GB",
                 {5, FixtureData().I32(9), 0x7FFFFFF0},
                 2,
                 ObjectDataEnd::kDamaged,
                 {9, 0, 0, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

// Attribute 20 takes 12 of the first segment's 15 bytes, and the 7 extra bytes span both segments.
// A tail that would be padding inside one segment counts as a header cut short across segments, so
// it is damage.
TEST(PagedObject, AShortTailSpanningTwoSegmentsIsAHeaderCutShort) {
  for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
    FixtureDoc model;
    model.order = order;
    model.chunkPad = 1;
    FixtureObject& o = model.Add(3, 501).Attr(20, FixtureData().I32(1));
    std::vector<uint8_t> stream = o.Stream(order);
    stream.insert(stream.end(), {1, 2, 3, 4, 5, 6, 7});  // 3 bytes end the first segment, 4 the second
    o.raw = stream;
    o.segments = {{Kind::kWholePage, 15, {}}, {Kind::kChunk, -1, {}}};
    auto doc = OpenFixture(model);
    ObjectReadInfo info;
    Chain chain = Read(*doc, 3, false, &info);
    EXPECT_EQ(AttrListLength(chain.get()), 1);
    EXPECT_EQ(info.end, ObjectDataEnd::kDamaged);
    EXPECT_TRUE(doc->problems.damaged);
  }
}

// Refusing the first sized-block request makes the read answer null with a damaged end, not an
// empty success. After refusals are turned off, the same object reads all three records again.
TEST(PagedObject, RefusedMemorySetsDamageInsteadOfFailingSilently) {
  FixtureDoc model;
  ThreeAttrObject(model, 9);
  auto doc = OpenFixture(model);
  FailNextSizedBlockRequests(1);  // the first record's node
  ObjectReadInfo info;
  Chain refused = Read(*doc, 9, false, &info);
  FailNextSizedBlockRequests(0);
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(info.end, ObjectDataEnd::kDamaged);
  EXPECT_TRUE(doc->problems.damaged);
  Chain again = Read(*doc, 9);
  EXPECT_EQ(AttrListLength(again.get()), 3);
}

// An indexed object with no segment answers null with kNoData. Uid 0 and unknown uid 404 also
// answer null, ReadObjectBytes fails, and none of this counts as damage.
TEST(PagedObject, IndexedObjectWithoutSegmentReadsAsNone) {
  FixtureDoc model;
  model.Add(3, 501).withoutData = true;
  auto doc = OpenFixture(model);
  ObjectReadInfo info;
  EXPECT_EQ(Read(*doc, 3, false, &info), nullptr);
  EXPECT_EQ(info.end, ObjectDataEnd::kNoData);
  EXPECT_EQ(Read(*doc, 0), nullptr);
  EXPECT_EQ(Read(*doc, 404), nullptr);
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(ReadObjectBytes(*doc, 3, bytes));
  EXPECT_FALSE(doc->problems.damaged);
}

// Damage inside one object's chunks: the read answers the records before it and sets the flag.
struct ChunkDamage {
  const char* name;
  int32_t at;  // offset from the second chunk's header
  // The value is written little-endian in 2 or 4 bytes, the order chunk headers use.
  int32_t width;
  int32_t value;
};

class DamagedChunk : public ::testing::TestWithParam<ChunkDamage> {};

// With chunks split at 23 and 68, the first chunk holds attribute 11 whole. Damage at or after the
// second chunk therefore leaves exactly that record, plus the damage flag.
TEST_P(DamagedChunk, StopsWithTheRecordsReadSoFar) {
  FixtureDoc model;
  model.chunkPad = 1;
  FixtureObject& o = ThreeAttrObject(model, 9);
  o.segments = {{Kind::kChunk, -1, {23, 68}}};
  FixtureFile file = WriteFixture(model);
  const FixtureChunkPlace first = file.chunks.at(9)[0];
  const FixtureChunkPlace second = file.chunks.at(9)[1];
  const ChunkDamage& d = GetParam();
  // A negative offset addresses the first chunk's header, at -at bytes from its start.
  const size_t base = size_t(d.at < 0 ? first.page : second.page) * kDocPageSize +
                      size_t(d.at < 0 ? first.offset : second.offset);
  const size_t where = base + size_t(d.at < 0 ? -d.at : d.at);
  if (d.width == 2) {
    file.bytes[where] = uint8_t(d.value);
    file.bytes[where + 1] = uint8_t(d.value >> 8);
  } else {
    file.PutLE32(where, d.value);
  }
  auto doc = OpenBytes(file.bytes);
  ObjectReadInfo info;
  Chain chain = Read(*doc, 9, false, &info);
  EXPECT_TRUE(doc->problems.damaged);
  EXPECT_EQ(info.end, ObjectDataEnd::kDamaged);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->id, 11);
  EXPECT_TRUE(HasAttrData(chain.get()));
}

// Offset 0 of a chunk is its 2-byte length; offsets 6 and 8 of the first chunk hold the next
// chunk's id and table index. The cases break the length, point to a missing id or index, or make
// the chunk continue into itself.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedChunk,
                         ::testing::Values(ChunkDamage{"NextChunkNotOnPage", -6, 2, 77},
                                           ChunkDamage{"NextIndexOutsideTable", -8, 4, 100000},
                                           ChunkDamage{"ChunkShorterThanItsHeader", 0, 2, 2},
                                           ChunkDamage{"ChunkPassesPageEnd", 0, 2, 4090},
                                           ChunkDamage{"ContinuesIntoItself", -6, 2, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

// Chunks split at 23, 30 and 38. The third chunk is patched to claim a continuation into the
// first, so the walk must stop with damage instead of cycling, keeping at least one record.
TEST(PagedObject, ChunkCycleEndsWithDamageInsteadOfHanging) {
  FixtureDoc model;
  model.chunkPad = 1;
  FixtureObject& o = ThreeAttrObject(model, 9);
  o.segments = {{Kind::kChunk, -1, {23, 30, 38}}};
  FixtureFile file = WriteFixture(model);
  const auto& places = file.chunks.at(9);
  // the third chunk claims to continue into the first one again
  const size_t third = size_t(places[2].page) * kDocPageSize + size_t(places[2].offset);
  const size_t first = size_t(places[0].page) * kDocPageSize + size_t(places[0].offset);
  // Sets bit 15 of the id, the continued flag, so the reader follows the links written next.
  file.bytes[third + 3] |= 0x80;
  // The next id is copied from the first chunk's id, with the continued bit of its high byte
  // cleared.
  file.bytes[third + 6] = file.bytes[first + 2];
  file.bytes[third + 7] = uint8_t(file.bytes[first + 3] & 0x7F);
  file.PutLE32(third + 8, 0);
  auto doc = OpenBytes(file.bytes);
  Chain chain = Read(*doc, 9);
  EXPECT_TRUE(doc->problems.damaged);
  EXPECT_GE(AttrListLength(chain.get()), 1);
}

TEST(PagedObject, SegmentOutsideTheFileOrTableIsDamage) {
  for (int32_t bad : {-1, 100000}) {
    FixtureDoc model;
    ThreeAttrObject(model, 9).segments = {{Kind::kWholePage, 40, {}}, {Kind::kChunk, -1, {}}};
    FixtureFile file = WriteFixture(model);
    // In the segment index page, the first 4 bytes are a field and each record is 16 bytes, so 4 +
    // 16 + 12 is 12 bytes into the second record.
    const int32_t segPage = file.indexPages.at(1);
    file.PutLE32(size_t(segPage) * kDocPageSize + 4 + 16 + 12, bad);  // second segment's index
    auto doc = OpenBytes(file.bytes);
    ObjectReadInfo info;
    Chain chain = Read(*doc, 9, false, &info);
    EXPECT_TRUE(doc->problems.damaged);
    // The first segment's 40 bytes cover attribute 11 (0 to 23), so it reads whole before the bad
    // segment is met.
    EXPECT_EQ(chain->id, 11);  // the first attribute came whole from the first segment
    EXPECT_EQ(info.end, ObjectDataEnd::kDamaged);
  }
}

// Chunks are walked head to tail from offset 0, with a 2-byte length then a 2-byte id. Chunk 3 at
// offset 20 is still found although its length is zero, but the walk cannot step past it, so id 4
// is not found.
TEST(ChunkWalk, StopsAtAZeroLengthOrAtThePageEnd) {
  std::vector<uint8_t> page(kDocPageSize, 0);
  auto put16 = [&](size_t at, int v) {
    page[at] = uint8_t(v);
    page[at + 1] = uint8_t(v >> 8);
  };
  put16(0, 8);
  put16(2, 1);
  put16(8, 12);
  put16(10, 0x8000 | 2);
  put16(20, 0);  // zero length
  put16(22, 3);
  EXPECT_EQ(FindChunkOffset(page, 1), 0);
  EXPECT_EQ(FindChunkOffset(page, 2), 8);  // the continued bit is not part of the id
  EXPECT_EQ(FindChunkOffset(page, 3), 20);
  EXPECT_EQ(FindChunkOffset(page, 4), -1);
  put16(20, 4090);  // steps past the page end
  EXPECT_EQ(FindChunkOffset(page, 4), -1);
  // Cut to 10 bytes, the chunk header at offset 8 is incomplete, so even id 2 is not found.
  EXPECT_EQ(FindChunkOffset(std::span<const uint8_t>(page).first(10), 2), -1);  // header cut by the file end
}

// SeekChunk walks from the current position, so the file is first put at the page start. Id 0
// leaves the position there, id 2 moves to that chunk's header, and an absent id answers
// end-of-file and marks damage.
TEST(SeekChunk, PositionsAtTheChunkHeaderOrSetsDamage) {
  FixtureDoc model;
  model.Add(1, 501).Attr(1, FixtureData().I32(1));
  model.Add(2, 501).Attr(2, FixtureData().I32(2));
  FixtureFile file = WriteFixture(model);
  const FixtureChunkPlace second = file.chunks.at(2)[0];
  auto doc = OpenBytes(file.bytes);
  const int32_t pageStart = second.page * kDocPageSize;
  ASSERT_EQ(SeekDocFile(*doc, 1, pageStart), 0);
  EXPECT_EQ(SeekChunk(*doc, 0), 0);
  int32_t at = 0;
  TellDocFile(*doc, &at);
  EXPECT_EQ(at, pageStart);
  EXPECT_EQ(SeekChunk(*doc, 2), 0);
  TellDocFile(*doc, &at);
  EXPECT_EQ(at, pageStart + second.offset);
  SeekDocFile(*doc, 1, pageStart);
  EXPECT_EQ(SeekChunk(*doc, 99), kDocEndOfFile);
  EXPECT_TRUE(doc->problems.damaged);
}

}  // namespace
}  // namespace vorn::test
