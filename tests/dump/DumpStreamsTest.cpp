// The dump tool tells byte streams apart from attribute lists by their whole headers, in objects
// of any class: picture data that reads as a plausible attribute before its first impossible
// length is a stream of a sound file, not damage; an attribute list cut short that merely starts
// like a picture is damage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/IndesignFixture.h"
#include "support/TestPictures.h"
#include "vorndump/Inspect.h"

namespace vorn::test {
namespace {

constexpr int32_t kNoClass = 0;
constexpr int32_t kPictureClass = 297;

void Put(std::vector<uint8_t>& out, ByteOrder order, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    const int shift = order == ByteOrder::kBig ? 8 * (bytes - 1 - i) : 8 * i;
    out.push_back(uint8_t(v >> shift));
  }
}

// A 2 x 2 grey TIFF in the given byte order: header, the picture's four bytes, then its IFD.
std::vector<uint8_t> GreyTiff(ByteOrder order) {
  std::vector<uint8_t> t = order == ByteOrder::kBig ? std::vector<uint8_t>{'M', 'M', 0, 42}
                                                    : std::vector<uint8_t>{'I', 'I', 42, 0};
  Put(t, order, 8, 4);  // the IFD follows the header
  struct Entry {
    uint16_t tag, type;
    uint32_t value;
  };
  const Entry entries[] = {{256, 3, 2},  {257, 3, 2}, {258, 3, 8}, {259, 3, 1},
                           {262, 3, 1},  {273, 4, 0}, {278, 3, 2}, {279, 4, 4}};
  const uint32_t pixels = 8 + 2 + 12 * 8 + 4;
  Put(t, order, 8, 2);
  for (const Entry& e : entries) {
    Put(t, order, e.tag, 2);
    Put(t, order, e.type, 2);
    Put(t, order, 1, 4);
    if (e.type == 3) {  // a short sits in the first two bytes of the value field
      Put(t, order, e.value, 2);
      Put(t, order, 0, 2);
    } else {
      Put(t, order, e.tag == 273 ? pixels : e.value, 4);
    }
  }
  Put(t, order, 0, 4);  // no further IFD
  t.insert(t.end(), {0x20, 0x60, 0xA0, 0xE0});
  return t;
}

// An EPS file with the binary header of DOS EPS files: its PostScript starts at byte 30.
std::vector<uint8_t> DosEps() {
  const std::string ps = TestEpsText(0, 0, 72, 72);
  std::vector<uint8_t> b = {0xC5, 0xD0, 0xD3, 0xC6};
  for (uint32_t v : {30u, uint32_t(ps.size()), 0u, 0u, 0u, 0u}) Put(b, ByteOrder::kLittle, v, 4);
  b.insert(b.end(), {0xFF, 0xFF});
  b.insert(b.end(), ps.begin(), ps.end());
  return b;
}

std::vector<uint8_t> TextBytes(const std::string& s) { return {s.begin(), s.end()}; }

struct StreamCase {
  const char* name;
  std::vector<uint8_t> (*bytes)();
  const char* kind;
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

const StreamCase kStreams[] = {
    {"BigEndianTiff", [] { return GreyTiff(ByteOrder::kBig); }, "TIFF"},
    {"LittleEndianTiff", [] { return GreyTiff(ByteOrder::kLittle); }, "TIFF"},
    {"WrittenTiff", [] { return TestPictureBytes("TIFF", 3, 2, 72); }, "TIFF"},
    {"Jpeg", [] { return TestPictureBytes("JPEG", 3, 2, 72); }, "JPEG"},
    {"Png", [] { return TestPictureBytes("PNG", 3, 2, 72); }, "PNG"},
    {"Gif", [] { return TestPictureBytes("GIF", 3, 2, 72); }, "GIF"},
    {"Bmp", [] { return TestPictureBytes("BMP", 3, 2, 72); }, "BMP"},
    {"Photoshop", [] { return TestPictureBytes("PSD", 3, 2, 72); }, "PSD"},
    {"PcPaintbrush", [] { return TestPictureBytes("PCX", 3, 2, 72); }, "PCX"},
    {"Pdf", [] { return TextBytes(TestPdfText(72, 72)); }, "PDF"},
    {"PostScriptEps", [] { return TextBytes(TestEpsText(0, 0, 72, 72)); }, "EPS"},
    {"DosEps", DosEps, "EPS"},
};

class DumpStreams : public ::testing::TestWithParam<StreamCase> {};

// A sound document with the picture in an object of no class, beside an attribute object; in
// both data orders and both container formats.
TEST_P(DumpStreams, APictureInAnObjectOfNoClassIsAStreamOfASoundFile) {
  const StreamCase& c = GetParam();
  const std::vector<uint8_t> picture = c.bytes();
  ASSERT_GT(picture.size(), 16u);
  for (FixtureFormat format : {FixtureFormat::kPaged, FixtureFormat::kOld}) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
      SCOPED_TRACE(std::string(format == FixtureFormat::kPaged ? "paged " : "old ") +
                   (order == ByteOrder::kBig ? "BE" : "LE"));
      FixtureDoc model;
      model.format = format;
      model.order = order;
      model.Add(10, 501).Attr(20, FixtureData().I32(7)).Attr(21, FixtureData().I32(8));
      model.Add(11, kNoClass).raw = picture;
      model.Add(12, kPictureClass).raw = picture;
      const std::vector<uint8_t> file = WriteFixture(model).bytes;
      DocFile doc;
      ASSERT_TRUE(AttachDocImage(doc, file));
      const vorndump::DocumentView view = vorndump::Inspect(doc);
      EXPECT_FALSE(view.damaged);
      EXPECT_EQ(view.damagedObjects, 0u);
      EXPECT_EQ(view.streams, 2u);
      EXPECT_EQ(view.attributeObjects, 1u);
      ASSERT_EQ(view.objects.size(), 3u);
      for (const vorndump::ObjectView& o : view.objects) {
        if (o.uid == 10) {
          EXPECT_EQ(o.attrs.size(), 2u);
          continue;
        }
        EXPECT_EQ(o.streamKind, c.kind) << "object " << o.uid;
        EXPECT_GE(o.bytes, int32_t(picture.size())) << "object " << o.uid;  // chunks are padded
        EXPECT_LT(o.bytes, int32_t(picture.size()) + 4) << "object " << o.uid;
        EXPECT_NE(o.end, ObjectDataEnd::kDamaged) << "object " << o.uid;
        EXPECT_TRUE(o.attrs.empty()) << "object " << o.uid;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PictureSignatures, DumpStreams, ::testing::ValuesIn(kStreams),
                         [](const ::testing::TestParamInfo<StreamCase>& p) { return std::string(p.param.name); });

// The picture's signature does not excuse real damage: an attribute list cut short stays damage,
// and so does picture data whose stream the file does not hold whole.
TEST(DumpDamage, AnAttributeListCutShortAndACutPictureStreamStayDamage) {
  FixtureDoc model;
  FixtureObject& cut = model.Add(10, kNoClass).Attr(20, FixtureData().I32(7));
  cut.attrs.push_back({21, FixtureData().I32(1).I32(2), 400});  // declares more than the stream holds
  const vorndump::DocumentView attrs = [&] {
    DocFile doc;
    const std::vector<uint8_t> file = WriteFixture(model).bytes;
    EXPECT_TRUE(AttachDocImage(doc, file));
    return vorndump::Inspect(doc);
  }();
  EXPECT_TRUE(attrs.damaged);
  EXPECT_EQ(attrs.damagedObjects, 1u);
  EXPECT_EQ(attrs.streams, 0u);

  FixtureDoc pictures;
  pictures.order = ByteOrder::kBig;
  pictures.chunkPad = 1;
  std::vector<uint8_t> tiff = GreyTiff(ByteOrder::kBig);
  tiff.resize(1800, 0x55);
  pictures.Add(11, kNoClass).raw = tiff;
  pictures.objects.back().segments = {{FixtureSegment::Kind::kChunk, -1, {900, 900}}};
  FixtureFile file = WriteFixture(pictures);
  const FixtureChunkPlace second = file.chunks.at(11).at(1);
  const size_t length = size_t(second.page) * kDocPageSize + size_t(second.offset);
  file.bytes[length] = uint8_t(4090 & 0xFF);  // the second chunk runs past its page's end
  file.bytes[length + 1] = uint8_t(4090 >> 8);
  DocFile doc;
  ASSERT_TRUE(AttachDocImage(doc, file.bytes));
  const vorndump::DocumentView cutPicture = vorndump::Inspect(doc);
  EXPECT_TRUE(cutPicture.damaged);
  EXPECT_EQ(cutPicture.damagedObjects, 1u);
  EXPECT_EQ(cutPicture.streams, 0u);
}

// An attribute list cut short whose first attribute id reads like a picture's first bytes ("BM",
// FF D8, a PCX maker byte with its version and coding) is damage: no whole header fits it.
class DumpCutLists : public ::testing::TestWithParam<int32_t> {};

TEST_P(DumpCutLists, WhoseFirstIdReadsLikeASignatureStayDamage) {
  FixtureDoc model;
  FixtureObject& cut = model.Add(10, kNoClass).Attr(GetParam(), FixtureData().I32(7));
  cut.attrs.push_back({21, FixtureData().I32(1).I32(2), 400});  // declares more than the stream holds
  const std::vector<uint8_t> file = WriteFixture(model).bytes;
  DocFile doc;
  ASSERT_TRUE(AttachDocImage(doc, file));
  const vorndump::DocumentView view = vorndump::Inspect(doc);
  EXPECT_TRUE(view.damaged);
  EXPECT_EQ(view.damagedObjects, 1u);
  EXPECT_EQ(view.streams, 0u);
  ASSERT_EQ(view.objects.size(), 1u);
  EXPECT_EQ(view.objects[0].streamKind, "");
}

INSTANTIATE_TEST_SUITE_P(Ids, DumpCutLists, ::testing::Values(19778, 55551, 0x0001050A));

}  // namespace
}  // namespace vorn::test
