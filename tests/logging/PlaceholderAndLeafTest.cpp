/*
 * Tests the placeholder picture builder and the path leaf helper. BuildPlaceholderBitmap takes
 * top, left, bottom and right bounds in units where kPt is one point and returns a memory handle
 * holding an uncompressed 8-bit bitmap file with one palette colour and all-zero pixels, or 0 for
 * bounds it refuses. MakePlaceholderBitmap stores such a picture in a caller's handle and flag and
 * frees the handle it replaces. LeafName cuts a path in place to its last element and, with a
 * double-byte trail callback bound into the host, ignores separators that are the second byte of a
 * character.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Win/FileRecords.h"
#include "tests/logging/HostFixture.h"

namespace vorn::test {
namespace {

namespace fn = hostapi::fn;

// ---- Placeholder picture ----

uint32_t Get32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Element size is 1, so the count is a byte count; the handle is locked only while the bytes are
// copied.
std::vector<uint8_t> Bytes(MemHandle h) {
  const int32_t n = MemHandleCount(h);
  const auto* p = static_cast<const uint8_t*>(LockMemHandle(h));
  std::vector<uint8_t> bytes(p, p + n);
  UnlockMemHandle(h);
  return bytes;
}

constexpr double kPt = 65536.0;

// Width and height in points go in; expected pixel size and padded row length come out.
struct BitmapCase {
  double widthPt, heightPt;
  int32_t width, height, rowBytes;
};

class PlaceholderSizes : public ::testing::TestWithParam<BitmapCase> {};

TEST_P(PlaceholderSizes, AreWholePointsWithRowsPaddedToFourBytes) {
  const BitmapCase& c = GetParam();
  // The bounds start at 10 and 20 points to show that only their differences decide the size.
  const MemHandle h =
      BuildPlaceholderBitmap(10 * kPt, 20 * kPt, (10 + c.heightPt) * kPt, (20 + c.widthPt) * kPt);
  ASSERT_NE(h, 0u);
  MemHandleInfo info{};
  GetMemHandleInfo(h, &info);
  EXPECT_EQ(info.elementSize, 1);
  EXPECT_EQ(info.growStep, 256);
  // A lock count of 0 shows the builder leaves the handle unlocked.
  EXPECT_EQ(info.lockCount, 0);
  const std::vector<uint8_t> b = Bytes(h);
  const uint32_t pixels = uint32_t(c.rowBytes * c.height);
  // 58 is the 14-byte file header, the 40-byte info header and one 4-byte palette entry before the
  // pixels.
  ASSERT_EQ(b.size(), 58u + pixels);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(Get32(&b[2]), 58u + pixels);
  EXPECT_EQ(Get32(&b[6]), 0u);
  EXPECT_EQ(Get32(&b[10]), 58u);
  EXPECT_EQ(Get32(&b[14]), 40u);
  EXPECT_EQ(int32_t(Get32(&b[18])), c.width);
  EXPECT_EQ(int32_t(Get32(&b[22])), c.height);
  EXPECT_EQ(Get16(&b[26]), 1);
  EXPECT_EQ(Get16(&b[28]), 8);
  // Compression, image size and both resolutions are 0 for these sizes; offsets 46 and 50 count
  // one colour, and 54 holds that colour.
  for (int at : {30, 34, 38, 42}) EXPECT_EQ(Get32(&b[size_t(at)]), 0u) << at;
  EXPECT_EQ(Get32(&b[46]), 1u);
  EXPECT_EQ(Get32(&b[50]), 1u);
  EXPECT_EQ(Get32(&b[54]), 0x00808080u);
  for (size_t i = 58; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << i;
  FreeMemHandle(h);
}

// Rows are padded to four bytes, so 10 pixels take 12 and 613 take 616; fractional points are cut,
// so 10.99 x 3.5 gives 10 x 3; 58 + 12 x 3 = 94.
INSTANTIATE_TEST_SUITE_P(Table, PlaceholderSizes,
                         ::testing::Values(BitmapCase{10, 3, 10, 3, 12},  // file size 94
                                           BitmapCase{1, 1, 1, 1, 4}, BitmapCase{4, 2, 4, 2, 4},
                                           BitmapCase{10.99, 3.5, 10, 3, 12},
                                           BitmapCase{613, 792, 613, 792, 616},
                                           BitmapCase{1024, 5, 1024, 5, 1024}));

TEST(Placeholder, TenByThreePointsIs94Bytes) {
  // Bounds from the origin: 10 points wide, 3 points high.
  const MemHandle h = BuildPlaceholderBitmap(0, 0, 3 * kPt, 10 * kPt);
  EXPECT_EQ(MemHandleCount(h), 94);
  FreeMemHandle(h);
}

struct BadBounds {
  double top, left, bottom, right;
};

class PlaceholderRefusals : public ::testing::TestWithParam<BadBounds> {};

TEST_P(PlaceholderRefusals, GiveNoPicture) {
  const BadBounds& b = GetParam();
  EXPECT_EQ(BuildPlaceholderBitmap(b.top, b.left, b.bottom, b.right), 0u);
}

// Refused: empty, under one point wide, right before left, bottom before top, far too large,
// infinite and NaN sizes.
INSTANTIATE_TEST_SUITE_P(
    Table, PlaceholderRefusals,
    ::testing::Values(BadBounds{0, 0, 0, 0}, BadBounds{0, 0, 3 * kPt, 0.5 * kPt},  // under one point wide
                      BadBounds{0, 10 * kPt, 3 * kPt, 0}, BadBounds{3 * kPt, 0, 0, 10 * kPt},  // negative
                      BadBounds{0, 0, 1e300, 1e300}, BadBounds{0, 0, 4e7 * kPt, 10 * kPt},     // too large
                      BadBounds{0, 0, 1.0 / 0.0, 10 * kPt}, BadBounds{0, 0, 3 * kPt, 0.0 / 0.0}));

// A picture longer than 1024 points on a side is drawn with 1024 pixels on that side and a
// resolution that keeps its size: 5545 x 3999 pt would otherwise take 22 MB.
TEST(Placeholder, LargePicturesAreScaledDownKeepingTheirSize) {
  // The longer side becomes 1024 pixels and the other follows the ratio: 3999 x 1024 / 5545 is
  // about 738.5, giving 738.
  const MemHandle h = BuildPlaceholderBitmap(0, 0, 3999 * kPt, 5545 * kPt);
  ASSERT_NE(h, 0u);
  const std::vector<uint8_t> b = Bytes(h);
  const uint32_t width = Get32(&b[18]), height = Get32(&b[22]);
  EXPECT_EQ(width, 1024u);
  EXPECT_EQ(height, 738u);
  EXPECT_EQ(b.size(), 58u + 1024u * 738u);
  // The header holds pixels per metre; times 0.0254 gives pixels per inch, the same on both axes.
  const double dpi = Get32(&b[38]) * 0.0254;
  EXPECT_EQ(Get32(&b[38]), Get32(&b[42]));
  // The resolution is whole pixels per metre: the size holds within 0.2 %.
  EXPECT_NEAR(width / dpi * 72, 5545, 5545 * 0.002);
  EXPECT_NEAR(height / dpi * 72, 3999, 3999 * 0.002);
  FreeMemHandle(h);
}

class PlaceholderRecord : public LogFolderTest {};

TEST_F(PlaceholderRecord, ReplacesTheOldPictureAndSetsTheFlag) {
  MemHandle picture = 0;
  int32_t flag = 0;
  const double first[4] = {0, 0, 3 * kPt, 10 * kPt};
  ASSERT_EQ(MakePlaceholderBitmap(nullptr, first, &picture, &flag), 0);
  EXPECT_EQ(flag, 1);
  const MemHandle old = picture;
  const double second[4] = {0, 0, 2 * kPt, 2 * kPt};
  // 2 x 2 points gives two 4-byte rows, 58 + 8 bytes; the first picture's handle is freed and
  // counts 0.
  ASSERT_EQ(MakePlaceholderBitmap(nullptr, second, &picture, &flag), 0);
  EXPECT_EQ(MemHandleCount(picture), 58 + 8);
  EXPECT_EQ(MemHandleCount(old), 0);  // freed
  FreeMemHandle(picture);
}

TEST_F(PlaceholderRecord, BadBoundsLeaveTheRecordAndAreLogged) {
  MemHandle picture = 0;
  int32_t flag = 0;
  const double empty[4] = {5 * kPt, 5 * kPt, 5 * kPt, 5 * kPt};
  // Equal bounds give -1, leave the handle and flag untouched and log the bounds in points.
  EXPECT_EQ(MakePlaceholderBitmap(nullptr, empty, &picture, &flag), -1);
  EXPECT_EQ(picture, 0u);
  EXPECT_EQ(flag, 0);
  EXPECT_NE(LogText().find("MakePlaceholderBitmap: no placeholder for picture bounds (5, 5, 5, 5)"),
            std::string::npos);
}

// ---- Last element of a path ----

struct LeafCase {
  const char* path;
  const char* leaf;
};

// LeafName edits in place, so the path is copied into a 256-byte buffer first; inputs must be
// shorter than that.
std::string Leaf(const char* path) {
  char buffer[256];
  std::strcpy(buffer, path);
  LeafName(buffer);
  return buffer;
}

class LeafNames : public ::testing::TestWithParam<LeafCase> {};

TEST_P(LeafNames, KeepTheLastElement) { EXPECT_EQ(Leaf(GetParam().path), GetParam().leaf); }

// A trailing backslash or colon is dropped and the element before it kept; a relative backslash
// path comes back whole, and an empty string stays empty.
INSTANTIATE_TEST_SUITE_P(
    Table, LeafNames,
    ::testing::Values(LeafCase{"C:\\Work\\Links\\logo.tif", "logo.tif"},
                      LeafCase{"C:\\Work\\Links\\", "Links"}, LeafCase{"Work:Links:logo.tif", "logo.tif"},
                      LeafCase{"logo.tif", "logo.tif"}, LeafCase{"\\\\server\\share\\a.tif", "a.tif"},
                      LeafCase{"Work:Links:", "Links"}, LeafCase{"logo:", "logo"}, LeafCase{"C:\\a", "a"},
                      LeafCase{"relative\\dir\\x.tif", "relative\\dir\\x.tif"}, LeafCase{"", ""}));

// Shift-JIS: the first byte of a pair is 0x81..0x9F or 0xE0..0xFC; its second byte may be '\'.
int32_t ShiftJisTrail(const char* text, int32_t lengthThroughByte, int32_t) {
  // Scans from the start because a trail byte cannot be told apart on its own; returns 1 only when
  // the last byte in range is the second of a pair, and ignores the third argument.
  bool trail = false;
  for (int32_t i = 0; i < lengthThroughByte; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (trail) {
      trail = false;
      if (i == lengthThroughByte - 1) return 1;
      continue;
    }
    trail = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
  }
  return 0;
}

class LeafNameDoubleByte : public BoundHostTest {
 protected:
  void SetUp() override {
    // The callback is put in place before the base SetUp runs.
    host_.Implement<fn::XTIsDoubleByteTrail>(&ShiftJisTrail);
    BoundHostTest::SetUp();
  }
};

TEST_F(LeafNameDoubleByte, SecondBytesAreNotSeparators) {
  // "\x95\x5c" is one character whose second byte is '\'.
  EXPECT_EQ(Leaf("C:\\Work\\\x95\x5c.tif"), "\x95\x5c.tif");
  EXPECT_EQ(Leaf("C:\\Work\\\x95\x5c"), "\x95\x5c");
  // An ASCII folder with a trailing backslash is still cut as without the callback.
  EXPECT_EQ(Leaf("C:\\Work\\Links\\"), "Links");
}

}  // namespace
}  // namespace vorn::test
