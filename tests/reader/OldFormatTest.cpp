// The old container format: directory pages, directory records and record runs.
#include <gtest/gtest.h>

#include "reader/ReaderTestUtil.h"

namespace vorn::test {
namespace {

// Deterministic bytes (seed + 3·i, wrapping at 256) make misplaced or reordered records show up as
// data mismatches; the first byte equals the seed.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(seed + i * 3);
  return v;
}

// Five objects: the root lists uids 3 and 4, whose 3000- and 5000-byte attributes need many
// records, and uid 5 has a directory entry but no data.
FixtureDoc OldModel(ByteOrder order) {
  FixtureDoc doc;
  doc.format = FixtureFormat::kOld;
  doc.order = order;
  doc.Add(1, 0xE01).Attr(769, FixtureData().UidList({3, 4}));
  doc.Add(2, 0x2202).Attr(1331, FixtureData().F64(3.5));
  doc.Add(3, 770).Attr(100, FixtureData().Bytes(Pattern(3000, 1)));  // many records, several pages
  doc.Add(4, 770).Attr(100, FixtureData().Bytes(Pattern(5000, 2)));
  doc.Add(5, 297).withoutData = true;
  return doc;
}

// Objects the model marks as having no data must read as null; all others must match the model
// attribute by attribute.
void ExpectModelReads(const FixtureDoc& model, DocFile& doc) {
  for (const FixtureObject& o : model.objects) {
    Chain chain = Read(doc, o.uid);
    if (o.withoutData) {
      EXPECT_EQ(chain, nullptr);
      continue;
    }
    ExpectChainMatches(chain.get(), o, model.order);
  }
}

// Every combination of data order, reversed page-chain file order and records straddling page
// boundaries must read each object undamaged. The directory keeps one entry per object, including
// the dataless one.
TEST(OldFormat, PageChainInAnyFileOrderAndRecordsAcrossPages) {
  for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
    for (bool reversed : {false, true}) {
      for (bool straddle : {false, true}) {
        FixtureDoc model = OldModel(order);
        model.reversePageChain = reversed;
        model.straddleRecords = straddle;
        const FixtureFile file = WriteFixture(model);
        // At least three directory pages are needed, so that reversing the chain order really
        // changes the page order in the file.
        ASSERT_GE(file.dirPagesInChainOrder.size(), 3u);
        auto doc = OpenBytes(file.bytes);
        EXPECT_EQ(doc->objectIndex.dirEntries.size(), model.objects.size());
        ExpectModelReads(model, *doc);
        EXPECT_FALSE(doc->problems.damaged) << reversed << straddle;
      }
    }
  }
}

// Entries keep directory order, so entries[4] is uid 5: it has an entry but no record run, and
// FindDirEntry answers null for it.
TEST(OldFormat, DirectoryEntriesAreLocatedAtTheirRuns) {
  auto doc = OpenFixture(OldModel(ByteOrder::kLittle));
  const auto& entries = doc->objectIndex.dirEntries;
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].classId, 0xE01);
  EXPECT_TRUE(entries[0].located());
  EXPECT_FALSE(entries[4].located());  // no record run
  EXPECT_EQ(FindDirEntry(*doc, 5), nullptr);
  ASSERT_NE(FindDirEntry(*doc, 4), nullptr);
  // the stream continues from where SeekDirEntry puts it
  ASSERT_NE(SeekDirEntry(*doc, 770, true), nullptr);
  EXPECT_EQ(doc->objectIndex.old.record.uid, 3);
  uint8_t header[8];
  EXPECT_EQ(ReadStreamBytes(*doc, header, 8), 8);
  EXPECT_EQ(ByteCursor(header).I32LE(), 100);
  EXPECT_EQ(ByteCursor(header).At(4).I32LE(), 3000);
  EXPECT_EQ(ReadStreamByte(*doc), 1);  // first data byte of the pattern
}

// With the runs written in the opposite order to the directory, all four objects that have data
// must still be located and read undamaged.
TEST(OldFormat, RunsInAnotherOrderThanTheDirectoryAreAllLocated) {
  for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
    FixtureDoc model = OldModel(order);
    model.reverseRuns = true;
    auto doc = OpenFixture(model);
    const auto& entries = doc->objectIndex.dirEntries;
    ASSERT_EQ(entries.size(), 5u);
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(entries[i].located()) << entries[i].uid;
    ExpectModelReads(model, *doc);
    EXPECT_FALSE(doc->problems.damaged);
  }
}

// Three dataless entries give both passes no runs to find. Nothing is located, the ended flag is
// cleared afterwards, and reading answers null without damage.
TEST(OldFormat, DirectoryWithoutObjectRecordsEndsBothPasses) {
  FixtureDoc model;
  model.format = FixtureFormat::kOld;
  for (int32_t uid = 1; uid <= 3; ++uid) model.Add(uid, 100 + uid).withoutData = true;
  auto doc = OpenFixture(model);
  EXPECT_EQ(doc->objectIndex.dirEntries.size(), 3u);
  for (const auto& e : doc->objectIndex.dirEntries) EXPECT_FALSE(e.located());
  EXPECT_FALSE(doc->objectIndex.old.ended);  // cleared after the passes
  EXPECT_EQ(Read(*doc, 2), nullptr);
  EXPECT_FALSE(doc->problems.damaged);
}

// The last page's next link is rewritten to point back into the chain. Opening must detect the
// cycle and mark damage instead of looping, and the root must still read in full.
TEST(OldFormat, CycleInThePageChainEndsWithDamage) {
  FixtureDoc model = OldModel(ByteOrder::kBig);
  FixtureFile file = WriteFixture(model);
  const auto& chain = file.dirPagesInChainOrder;
  // the last page links back to the second page of the chain
  const size_t last = size_t(kDocHeaderSize) + size_t(chain.back()) * kDocPageSize;
  const int32_t target = chain[1];
  // The link is written big-endian to match the Motorola container order of this big-endian model.
  for (int i = 0; i < 4; ++i) file.bytes[last + 4 + size_t(i)] = uint8_t(uint32_t(target) >> (8 * (3 - i)));
  auto doc = OpenBytes(file.bytes);
  EXPECT_TRUE(doc->problems.damaged);
  Chain root = Read(*doc, 1);  // reading still works, and ends
  ExpectChainMatches(root.get(), model.objects[0], model.order);
}

// Offset 18 after the header is the first record's length byte, set to 3. Offset 5 is the second
// byte of the first page's big-endian link at offsets 4 to 7, so 0x70 there makes the link at
// least 0x700000 pages.
TEST(OldFormat, BadRecordLengthOrPageLinkIsDamage) {
  struct Case {
    size_t offset;
    uint8_t value;
  };
  // the first record's length byte below 10; the first page's next link far past the file
  for (const Case c : {Case{size_t(kDocHeaderSize) + 18, 3}, Case{size_t(kDocHeaderSize) + 5, 0x70}}) {
    FixtureFile file = WriteFixture(OldModel(ByteOrder::kBig));
    file.bytes[c.offset] = c.value;
    auto doc = OpenBytes(file.bytes);
    EXPECT_TRUE(doc->problems.damaged);
  }
}

// Half the file is gone, so reading every entry, with the results ignored, must still finish, and
// the damage flag must be set.
TEST(OldFormat, TruncatedFileReadsWhatItHolds) {
  FixtureFile file = WriteFixture(OldModel(ByteOrder::kLittle));
  file.bytes.resize(file.bytes.size() / 2);
  auto doc = OpenBytes(file.bytes);
  for (const auto& e : doc->objectIndex.dirEntries) Read(*doc, e.uid);
  EXPECT_TRUE(doc->problems.damaged);
}

}  // namespace
}  // namespace vorn::test
