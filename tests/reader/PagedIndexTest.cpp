// Header and page index of the paged format, including damaged indexes.
#include <gtest/gtest.h>

#include "reader/ReaderTestUtil.h"

namespace vorn::test {
namespace {

// Version 6.2 with a root listing uid 5, whose single attribute 100 holds 42, which tests read
// back to check data order.
FixtureDoc SmallModel(ByteOrder order = ByteOrder::kLittle) {
  FixtureDoc doc;
  doc.order = order;
  doc.major = 6;
  doc.minor = 2;
  doc.Add(1, 0xE01).Attr(769, FixtureData().UidList({5}));
  doc.Add(5, 770).Attr(100, FixtureData().I32(42));
  return doc;
}

// A GUID in either byte form at the start marks the paged format. The index and trailers are
// always read in Intel order, and the data order follows the model, so reading 42 in both orders
// shows ReadInt32 applies the data order.
TEST(DocHeader, BothGuidFormsArePagedAndOffset24NamesTheDataOrder) {
  struct Case {
    bool swappedGuid;
    ByteOrder order;
  };
  for (const Case c : {Case{false, ByteOrder::kLittle}, Case{true, ByteOrder::kLittle},
                       Case{false, ByteOrder::kBig}, Case{true, ByteOrder::kBig}}) {
    FixtureDoc model = SmallModel(c.order);
    model.swappedGuid = c.swappedGuid;
    auto doc = OpenFixture(model);
    EXPECT_EQ(doc->formatMarker, kFormatPaged);
    EXPECT_EQ(doc->containerByteOrder, kContainerIntel);  // index and trailers stay little-endian
    EXPECT_EQ(doc->dataByteOrder, c.order == ByteOrder::kLittle ? 1 : 2);
    EXPECT_EQ(doc->documentVersion[0], 6);
    EXPECT_EQ(doc->documentVersion[1], 2);
    Chain layer = Read(*doc, 5);
    ByteCursor at = AttrCursor(*doc, layer.get());
    EXPECT_EQ(ReadInt32(*doc, at), 42);
  }
}

// Any other start is taken as the old format: Motorola container order, data order 2, and version
// forced to 1.
TEST(DocHeader, OtherStartIsTheOldFormatWithVersionOne) {
  FixtureDoc model = SmallModel(ByteOrder::kBig);
  model.format = FixtureFormat::kOld;
  auto doc = OpenFixture(model);
  EXPECT_EQ(doc->formatMarker, kFormatOld);
  EXPECT_EQ(doc->containerByteOrder, kContainerMotorola);
  EXPECT_EQ(doc->dataByteOrder, 2);
  EXPECT_EQ(doc->documentVersion[0], 1);
}

// A six-byte file is too short for the header, so the header and index reads both answer
// end-of-file and mark damage.
TEST(DocHeader, ShortFileAnswersEndOfFile) {
  const std::vector<uint8_t> bytes = {0x06, 0x06, 0xED, 0xF5, 0, 0};
  DocFile doc;
  ASSERT_TRUE(AttachDocImage(doc, bytes));
  EXPECT_EQ(ReadDocHeader(doc), kDocEndOfFile);
  EXPECT_EQ(ReadObjectIndex(doc), kDocEndOfFile);
  EXPECT_TRUE(doc.problems.damaged);
}

// The level-one list begins 128 bytes into the index start page. Filling every slot with the same
// level-two page grows the page table to its full size, yet the same two objects are indexed only
// once. A zero in slot 5 stops the list after five level-two pages.
TEST(PageIndex, LevelOneListReadsUpTo989LevelTwoPagesAndStopsAtZero) {
  FixtureFile file = WriteFixture(SmallModel());
  const size_t list = size_t(file.indexStartPage) * kDocPageSize + 128;
  const int32_t levelTwo = file.levelTwoPages.at(0);
  // PutLE32 is used because index structures stay in Intel order whatever the data order.
  for (int i = 0; i < kLevelOneEntries; ++i) file.PutLE32(list + 4 * size_t(i), levelTwo);
  {
    auto doc = OpenBytes(file.bytes);
    EXPECT_EQ(doc->objectIndex.pageTable.size(), size_t(kLevelOneEntries) * kLevelTwoEntries);
    EXPECT_EQ(doc->objectIndex.objects.size(), 2u);  // each index page is read once
    EXPECT_EQ(doc->problems.badIndexPages, 0);
  }
  file.PutLE32(list + 4 * 5, 0);
  auto doc = OpenBytes(file.bytes);
  EXPECT_EQ(doc->objectIndex.pageTable.size(), 5u * kLevelTwoEntries);
}

// A level-two page that the file does not hold still takes its 989 page-table entries (empty),
// so that the pages after it keep their indices and their objects are found.
TEST(PageIndex, LevelTwoPageOutsideTheFileIsPaddedAndLaterPagesAreRead) {
  // Entry 0 of the table stays page 0 as padding, and the missing page counts once in
  // badIndexPages, while object 5 on a later index page is still found and read.
  FixtureDoc model = SmallModel();
  model.missingLevelTwoPages = 1;
  auto doc = OpenFixture(model);
  ASSERT_EQ(doc->objectIndex.pageTable.size(), 2u * kLevelTwoEntries);
  EXPECT_EQ(doc->objectIndex.pageTable[0].page, 0);
  EXPECT_TRUE(doc->problems.damaged);
  EXPECT_EQ(doc->problems.badIndexPages, 1);
  ASSERT_EQ(doc->objectIndex.objects.size(), 2u);
  Chain layer = Read(*doc, 5);
  ByteCursor at = AttrCursor(*doc, layer.get());
  EXPECT_EQ(ReadInt32(*doc, at), 42);
}

TEST(PageIndex, LevelTwoListCutByTheFileEndIsPadded) {
  FixtureFile file = WriteFixture(SmallModel());
  const size_t used = file.pageTable.size();
  // The level-two page must be the file's last page, so that cutting the file shortens only its
  // list.
  ASSERT_EQ(file.levelTwoPages.back(), int32_t(file.bytes.size() / kDocPageSize) - 1);  // the last page
  // The cut keeps the 128 bytes before the list and exactly the used entries; the rest of the list
  // is padded.
  file.bytes.resize(size_t(file.levelTwoPages.back()) * kDocPageSize + 128 + 4 * used);
  auto doc = OpenBytes(file.bytes);
  EXPECT_EQ(doc->objectIndex.pageTable.size(), size_t(kLevelTwoEntries));
  EXPECT_TRUE(doc->problems.damaged);
  EXPECT_EQ(doc->objectIndex.objects.size(), 2u);
  EXPECT_NE(Read(*doc, 5), nullptr);
}

// Damage to one index page: what the trailer or the count says, and what the reader makes of it.
struct TrailerCase {
  const char* name;
  int32_t offset;  // in the index page
  int32_t value;
  bool counted;  // counted as a bad index page
};

class DamagedIndexPage : public ::testing::TestWithParam<TrailerCase> {};

// Damage to the object index page leaves the objects table empty while the segments from the other
// index page survive, so the root cannot be read. Only count damage adds to badIndexPages.
TEST_P(DamagedIndexPage, LeavesThePageUnindexed) {
  const TrailerCase& c = GetParam();
  FixtureFile file = WriteFixture(SmallModel());
  const int32_t objectPage = file.indexPages.at(0);
  file.PutLE32(size_t(objectPage) * kDocPageSize + size_t(c.offset), c.value);
  auto doc = OpenBytes(file.bytes);
  EXPECT_TRUE(doc->objectIndex.objects.empty());
  EXPECT_FALSE(doc->objectIndex.segments.empty());
  EXPECT_EQ(doc->problems.badIndexPages, c.counted ? 1 : 0);
  EXPECT_EQ(Read(*doc, 1), nullptr);
}

// Bad trailer values (an index outside the table, naming another page, negative, or an unknown
// kind) leave the page unindexed without counting it. A count with upper bits set, or one larger
// than the page holds, is counted as a bad page.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedIndexPage,
                         ::testing::Values(TrailerCase{"IndexOutsideTable", 4088, 5000, false},
                                           TrailerCase{"IndexNamingAnotherPage", 4088, 0, false},
                                           TrailerCase{"NegativeIndex", 4088, -1, false},
                                           TrailerCase{"UnknownKind", 4084, 3, false},
                                           TrailerCase{"CountWithUpperBits", 0, 0x10000, true},
                                           TrailerCase{"CountPastThePage", 0, 256, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// Records from the two index pages land in separate tables: object records give uid 1 of class
// 0xE01, and the second segment record is uid 5, sequence 1.
TEST(PageIndex, SegmentRecordsAndObjectRecordsGoToTheirTables) {
  FixtureFile file = WriteFixture(SmallModel());
  auto doc = OpenBytes(file.bytes);
  ASSERT_EQ(doc->objectIndex.objects.size(), 2u);
  EXPECT_EQ(doc->objectIndex.objects[0].uid, 1);
  EXPECT_EQ(doc->objectIndex.objects[0].classId, 0xE01);
  ASSERT_EQ(doc->objectIndex.segments.size(), 2u);
  EXPECT_EQ(doc->objectIndex.segments[1].uid, 5);
  EXPECT_EQ(doc->objectIndex.segments[1].sequence, 1);
  // the object page with a non-zero first field becomes a page of segment records
  file.PutLE32(size_t(file.indexPages[0]) * kDocPageSize + 4, 1);
  auto changed = OpenBytes(file.bytes);
  EXPECT_TRUE(changed->objectIndex.objects.empty());
  EXPECT_EQ(changed->objectIndex.segments.size(), 4u);
}

// Uid 5 is indexed twice, as class 770 and as class 999. A lookup by uid answers the first entry's
// class, 770, and a lookup by class 770 answers uid 5 because it comes before uid 7. Segment 2 of
// uid 7 does not exist.
TEST(PageIndex, LookUpsAnswerTheFirstEntryInFileOrder) {
  FixtureDoc model = SmallModel();
  model.Add(7, 770).Attr(100, FixtureData().I32(1));
  model.Add(5, 999).Attr(100, FixtureData().I32(2));  // a second record for uid 5
  auto doc = OpenFixture(model);
  EXPECT_EQ(FindObjectEntry(*doc, 5, false)->classId, 770);
  EXPECT_EQ(FindObjectEntry(*doc, 770, true)->uid, 5);
  EXPECT_EQ(FindObjectEntry(*doc, 12345, true), nullptr);
  EXPECT_EQ(FindSegment(*doc, 7, 1)->uid, 7);
  EXPECT_EQ(FindSegment(*doc, 7, 2), nullptr);
}

}  // namespace
}  // namespace vorn::test
