// The real InDesign files of ../shared/samples: what the container and object store must read.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "reader/ReaderTestUtil.h"
#include "support/TestSupport.h"

namespace vorn::test {
namespace {

// The cast keeps the constant's bit pattern in a signed uid.
constexpr int32_t kRootClass = 0xE01;
constexpr int32_t kWorkspaceClass = 0x2202;
constexpr int32_t kPictureClass = 297;
constexpr int32_t kXmpUid = int32_t(0x80000001u);

// Reads the whole file into memory; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> LoadSample(const std::string& name) {
  std::ifstream in(SamplesDir() / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Samples that must read without damage. The stub without an index is tested on its own at the
// end.
const char* const kReadable[] = {
    "xmpsdk_BlueSquare.indd",
    "grefel_4-4_Tabellen.indd",
    "grefel_7-7_Mustervorlagen.indd",
    "grefel_10-5_LookAroundAssertions-CS4.indd",
    "blerchin_resume.indd",
    "anitah_business_card.indd",
    "tika_testINDD.indd",
};

class Sample : public ::testing::TestWithParam<const char*> {};

TEST_P(Sample, RootAndWorkspaceReadWithTheirAttributes) {
  VORN_REQUIRE_SAMPLES();
  const auto bytes = LoadSample(GetParam());
  ASSERT_FALSE(bytes.empty());
  auto doc = OpenBytes(bytes);
  EXPECT_EQ(doc->formatMarker, kFormatPaged);
  EXPECT_FALSE(doc->objectIndex.objects.empty());
  EXPECT_FALSE(doc->objectIndex.segments.empty());
  // The root and workspace are read by class id, since their uids can differ from file to file.
  Chain root = Read(*doc, kRootClass, true);
  Chain workspace = Read(*doc, kWorkspaceClass, true);
  ASSERT_NE(root, nullptr);
  ASSERT_NE(workspace, nullptr);
  // The same four uid-list attributes the round-trip model gives its root.
  for (int32_t id : {769, 5121, 1281, 19457}) EXPECT_TRUE(HasAttrData(FindAttr(root.get(), id))) << id;
  EXPECT_FALSE(doc->problems.damaged);
}

TEST_P(Sample, EveryIndexedObjectReadsWithoutDamage) {
  VORN_REQUIRE_SAMPLES();
  auto doc = OpenBytes(LoadSample(GetParam()));
  int attributeObjects = 0, streams = 0;
  // Only complete endings count as attribute objects. An impossible length or a terminator is
  // accepted just for picture-class objects and the XMP uid.
  for (const ObjectEntry& o : doc->objectIndex.objects) {
    ObjectReadInfo info;
    Chain chain = Read(*doc, o.uid, false, &info);
    EXPECT_NE(info.end, ObjectDataEnd::kDamaged) << o.uid;
    if (info.end == ObjectDataEnd::kComplete) ++attributeObjects;
    if (info.end == ObjectDataEnd::kImpossibleLength || info.end == ObjectDataEnd::kTerminator) {
      ++streams;
      EXPECT_TRUE(o.classId == kPictureClass || o.uid == kXmpUid)
          << "uid " << o.uid << " class " << o.classId;
    }
  }
  EXPECT_GT(attributeObjects, 100);
  EXPECT_GE(streams, 1);  // at least the XMP packet
  EXPECT_FALSE(doc->problems.damaged);
  EXPECT_EQ(doc->problems.badIndexPages, 0);
}

// Characters other than letters and digits become '_': "tika_testINDD.indd" is named
// tika_testINDD_indd.
INSTANTIATE_TEST_SUITE_P(Real, Sample, ::testing::ValuesIn(kReadable), [](const auto& param) {
  std::string name = param.param;
  for (char& ch : name) {
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

// The header still reads as paged, but with no object index the damage flag is set, the index
// stays empty and the root cannot be read.
TEST(DamagedSample, StubWithoutIndexSetsTheDamageFlag) {
  VORN_REQUIRE_SAMPLES();
  auto doc = OpenBytes(LoadSample("exiftool_InDesign.indd"));
  EXPECT_EQ(doc->formatMarker, kFormatPaged);
  EXPECT_TRUE(doc->problems.damaged);
  EXPECT_EQ(Read(*doc, kRootClass, true), nullptr);
  EXPECT_EQ(doc->objectIndex.objects.size(), 0u);
}

}  // namespace
}  // namespace vorn::test
