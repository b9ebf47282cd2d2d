// The same model written in both container formats and both data orders reads back the same.
#include <gtest/gtest.h>

#include <tuple>

#include "reader/ReaderTestUtil.h"

namespace vorn::test {
namespace {

// Each byte is seed plus seven times its position, wrapping modulo 256: seed 3 gives 3, 10, 17,
// 24. Because the bytes change from one position to the next, data taken from a wrong offset or a
// wrong page shows up as a mismatch.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(seed + i * 7);
  return v;
}

// A model with objects of every size and shape the writers produce.
FixtureDoc VariedModel(FixtureFormat format, ByteOrder order) {
  FixtureDoc doc;
  doc.format = format;
  doc.order = order;
  // The root object's four uid lists lead on: 769 to objects 10 and 11, 5121 to 20, 1281 to 30 to
  // 32, and 19457 is an empty list.
  doc.Add(1, 0xE01)
      .Attr(769, FixtureData().UidList({10, 11}))
      .Attr(5121, FixtureData().UidList({20}))
      .Attr(1281, FixtureData().UidList({30, 31, 32}))
      .Attr(19457, FixtureData().UidList({}));
  // Values of three widths in one attribute, so the TypedValues test checks byte swapping for
  // eight-, four- and two-byte values.
  doc.Add(2, 0x2202).Attr(1331, FixtureData().F64(2.5).F64(-1e300).I32(7).I16(-3));
  doc.Add(10, 770).Attr(100, FixtureData().I32(1));
  doc.Add(11, 770).Attr(100, FixtureData().I32(2)).Attr(101, FixtureData().U8(9));
  doc.Add(20, 5122).Attr(300, FixtureData().Bytes(Pattern(9000, 3)));  // several whole pages
  // Six doubles that ReadMatrix gives back, in the test below, as a = 1, d = 1, tx = 36, ty = -72.
  doc.Add(30, 1282).Attr(337, FixtureData().F64(1).F64(0).F64(0).F64(1).F64(36).F64(-72));
  doc.Add(31, 1282).Attr(400, FixtureData().Bytes(Pattern(1500, 5))).Attr(401, FixtureData().I32(5));
  doc.Add(32, 1282).Attr(402, FixtureData().Bytes(Pattern(3000, 11)));  // whole page + chunk
  // An object with an index entry and no data: it must read as a null chain ending in kNoData.
  doc.Add(40, 297).withoutData = true;
  return doc;
}

// Parameters are the container format and the data order; the instantiation at the end runs all
// four combinations.
class RoundTrip : public ::testing::TestWithParam<std::tuple<FixtureFormat, ByteOrder>> {};

TEST_P(RoundTrip, EveryObjectReadsBackAsItsModel) {
  const auto [format, order] = GetParam();
  const FixtureDoc model = VariedModel(format, order);
  auto doc = OpenFixture(model);
  EXPECT_EQ(doc->formatMarker, format == FixtureFormat::kPaged ? kFormatPaged : kFormatOld);
  EXPECT_EQ(DataOrder(*doc), order);
  for (const FixtureObject& o : model.objects) {
    ObjectReadInfo info;
    // Read by uid. The info records how the object's data ended.
    Chain chain = Read(*doc, o.uid, false, &info);
    if (o.withoutData) {
      EXPECT_EQ(chain, nullptr);
      EXPECT_EQ(info.end, ObjectDataEnd::kNoData);
      continue;
    }
    ExpectChainMatches(chain.get(), o, order);
    EXPECT_EQ(info.end, ObjectDataEnd::kComplete) << o.uid;
    // When read by uid, every record's key is the uid of the object it came from.
    for (const AttrRecord* r = chain.get(); r; r = r->next) EXPECT_EQ(r->key, o.uid);
  }
  EXPECT_FALSE(doc->problems.damaged);
  EXPECT_EQ(doc->problems.badIndexPages, 0);
}

TEST_P(RoundTrip, TypedValuesAreTheSameInBothDataOrders) {
  const auto [format, order] = GetParam();
  auto doc = OpenFixture(VariedModel(format, order));
  Chain ws = Read(*doc, 2);
  // The cursor reads in the document's data order, so the same values must come back whichever
  // order wrote them.
  ByteCursor c = AttrCursor(*doc, FindAttr(ws.get(), 1331));
  EXPECT_EQ(ReadDouble(*doc, c), 2.5);
  EXPECT_EQ(ReadDouble(*doc, c), -1e300);
  EXPECT_EQ(ReadInt32(*doc, c), 7);
  EXPECT_EQ(ReadInt16(*doc, c), -3);
  EXPECT_TRUE(c.ok());
  Chain spread = Read(*doc, 30);
  ByteCursor m = AttrCursor(*doc, FindAttr(spread.get(), 337));
  DocMatrix matrix;
  ReadMatrix(matrix, *doc, m);
  EXPECT_EQ(matrix.a, 1);
  EXPECT_EQ(matrix.d, 1);
  EXPECT_EQ(matrix.tx, 36);
  EXPECT_EQ(matrix.ty, -72);
}

TEST_P(RoundTrip, ObjectListsAndClassListsGiveTheSameUids) {
  const auto [format, order] = GetParam();
  auto doc = OpenFixture(VariedModel(format, order));
  // Read by class: 0xE01 is a class id, and the object found is the root, uid 1.
  Chain root = Read(*doc, 0xE01, true);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->key, 0xE01);  // read by class: the key is the class id
  // Follows attribute 769's uids (10, 11) and chains their records: 1 from object 10 and 2 from
  // object 11 make 3. Each record keeps its object's uid as key.
  Chain layers(ReadObjectList(*doc, root.get(), 769, false));
  ASSERT_EQ(AttrListLength(layers.get()), 3);
  EXPECT_EQ(layers->key, 10);
  EXPECT_EQ(layers->next->key, 11);

  // The buffer lists the uids of class 1282 (30, 31, 32) and belongs to the caller until
  // FreeUidList. A class without objects gives null.
  uint8_t* list = ListObjectsOfClass(*doc, 1282);
  ASSERT_EQ(UidListCount(list), 3);
  ByteCursor c = UidListCursor(*doc, list);
  EXPECT_EQ(ReadInt32(*doc, c), 30);
  EXPECT_EQ(ReadInt32(*doc, c), 31);
  EXPECT_EQ(ReadInt32(*doc, c), 32);
  FreeUidList(list);
  EXPECT_EQ(ListObjectsOfClass(*doc, 4242), nullptr);
}

// Gives names such as PagedLE and OldBE.
std::string RoundTripName(const ::testing::TestParamInfo<RoundTrip::ParamType>& info) {
  const auto [format, order] = info.param;
  return std::string(format == FixtureFormat::kPaged ? "Paged" : "Old") +
         (order == ByteOrder::kLittle ? "LE" : "BE");
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         ::testing::Combine(::testing::Values(FixtureFormat::kPaged, FixtureFormat::kOld),
                                            ::testing::Values(ByteOrder::kLittle, ByteOrder::kBig)),
                         RoundTripName);

}  // namespace
}  // namespace vorn::test
