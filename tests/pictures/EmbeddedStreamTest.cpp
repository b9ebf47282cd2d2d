// The bytes of embedded pictures: an object's stream in both formats and every segment layout,
// exactly as long as its segments say, and none for a stream that cannot be read whole.
#include <gtest/gtest.h>

#include <numeric>

#include "Common/ReadInDesign/PlacedGraphic.h"
#include "framework/MemHandle.h"
#include "reader/ReaderTestUtil.h"

namespace {

using namespace vorn;
using vorn::test::FixtureDoc;
using vorn::test::FixtureFormat;
using vorn::test::FixtureSegment;

// Builds n bytes counting up from 7 (wrapping as uint8_t). The first byte is then overwritten, and
// the second too when n > 1. Each size gives distinct content, so a stream that is cut short or
// padded compares unequal.
std::vector<uint8_t> Picture(size_t n) {
  std::vector<uint8_t> bytes(n);
  std::iota(bytes.begin(), bytes.end(), uint8_t(7));
  bytes[0] = 0xFF;
  if (n > 1) bytes[1] = 0xD8;
  return bytes;
}

// Copies the block's SizedBlockSize bytes and then frees it. A null block gives an empty vector,
// which the tests read as "no stream".
std::vector<uint8_t> Stream(DocFile& doc, int32_t uid) {
  void* block = ReadEmbeddedStream(doc, uid);
  if (block == nullptr) return {};
  const auto* p = static_cast<const uint8_t*>(block);
  std::vector<uint8_t> bytes(p, p + SizedBlockSize(block));
  FreeSizedBlock(block);
  return bytes;
}

// One segment layout of the fixture. An empty segments list leaves the split to the fixture, and
// sizes lists the picture lengths tried under it.
struct Layout {
  const char* name;
  FixtureFormat format;
  ByteOrder order;
  std::vector<FixtureSegment> segments;
  std::vector<size_t> sizes;
};

TEST(EmbeddedStreams, AreAsLongAsTheirSegmentsInEveryLayout) {
  using Kind = FixtureSegment::Kind;
  const Layout layouts[] = {
      {"automatic, padded last chunk", FixtureFormat::kPaged, ByteOrder::kLittle, {}, {1, 1001, 1999, 9001}},
      {"a page then a chunk",
       FixtureFormat::kPaged,
       ByteOrder::kBig,
       {{Kind::kWholePage, 3952, {}}, {Kind::kChunk, -1, {}}},
       {3953, 4999}},
      {"continued chunks",
       FixtureFormat::kPaged,
       ByteOrder::kLittle,
       {{Kind::kChunk, -1, {1000, 1000, 1001}}},
       {3001}},
      {"old format", FixtureFormat::kOld, ByteOrder::kBig, {}, {1, 1001, 5001}}};
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    // A fresh document is written for each length, with the picture as object 300.
    for (size_t n : l.sizes) {
      FixtureDoc model;
      model.format = l.format;
      model.order = l.order;
      auto& o = model.Add(300, 297);
      o.raw = Picture(n);
      o.segments = l.segments;
      auto doc = vorn::test::OpenFixture(model);
      EXPECT_EQ(Stream(*doc, 300), Picture(n)) << n;
    }
  }
}

TEST(EmbeddedStreams, AStreamThatCannotBeReadWholeGivesNone) {
  FixtureDoc model;
  auto& o = model.Add(300, 297);
  o.raw = Picture(3001);
  o.segments = {{FixtureSegment::Kind::kChunk, -1, {1500, 1501}}};
  vorn::test::FixtureFile file = vorn::test::WriteFixture(model);
  // The second chunk's page times kDocPageSize plus its offset gives its place in the file, where
  // its header is overwritten.
  const auto second = file.chunks.at(300)[1];
  file.PutLE32(size_t(second.page) * kDocPageSize + size_t(second.offset),
               0x00010002);  // a broken chunk header
  auto doc = vorn::test::OpenBytes(file.bytes);
  // The first chunk is still intact, yet the whole read yields nothing.
  EXPECT_TRUE(Stream(*doc, 300).empty());
  // Uid 0 and an absent uid 999 likewise yield nothing.
  EXPECT_TRUE(Stream(*doc, 0).empty());
  EXPECT_TRUE(Stream(*doc, 999).empty());
}

}  // namespace
