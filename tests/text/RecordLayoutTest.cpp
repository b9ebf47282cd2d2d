// Record layouts and byte order: swapping single values, converting records between byte orders
// and alignments, and the layouts this code refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/RecordLayout.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(SwapInt, ReversesTheBytesInPlace) {
  uint8_t two[] = {0x01, 0x02};
  vorn::SwapInt16(two);
  EXPECT_EQ(Bytes(two, two + 2), (Bytes{0x02, 0x01}));
  uint8_t four[] = {0x01, 0x02, 0x03, 0x04};
  vorn::SwapInt32(four);
  EXPECT_EQ(Bytes(four, four + 4), (Bytes{0x04, 0x03, 0x02, 0x01}));
  int16_t zero16 = 0;
  int32_t zero32 = 0;
  vorn::SwapInt16(&zero16);
  vorn::SwapInt32(&zero32);
  EXPECT_EQ(zero16, 0);
  EXPECT_EQ(zero32, 0);
  uint8_t unaligned[] = {0xEE, 0x11, 0x22, 0x33, 0x44};  // a value inside a byte buffer
  vorn::SwapInt32(unaligned + 1);
  EXPECT_EQ(Bytes(unaligned, unaligned + 5), (Bytes{0xEE, 0x44, 0x33, 0x22, 0x11}));
}

struct ConvertCase {
  const char* layout;
  uint32_t fromFlags;
  uint32_t toFlags;
  Bytes from;
  Bytes to;
};

class ConvertStructCase : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertStructCase, WritesEveryValueInTheTargetOrder) {
  const ConvertCase& c = GetParam();
  Bytes out(c.to.size() + 4, 0xCC);  // room to see that nothing is written past the record
  EXPECT_EQ(vorn::ConvertStruct(c.from.data(), out.data(), c.fromFlags, c.toFlags, c.layout),
            int32_t(c.to.size()));
  EXPECT_EQ(Bytes(out.begin(), out.begin() + ptrdiff_t(c.to.size())), c.to);
  EXPECT_EQ(Bytes(out.end() - 4, out.end()), Bytes(4, 0xCC));
}

const Bytes kHeader = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                       0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10};

INSTANTIATE_TEST_SUITE_P(
    ReaderLayouts, ConvertStructCase,
    ::testing::Values(
        // a big-endian value of object data
        ConvertCase{"L", 1, 0x10, {0x12, 0x34, 0x56, 0x78}, {0x78, 0x56, 0x34, 0x12}},
        ConvertCase{"W", 1, 0x10, {0xAA, 0xBB}, {0xBB, 0xAA}},
        // each 16-bit value reversed on its own, not the four bytes as a whole
        ConvertCase{"2W", 1, 0x10, {0xAA, 0xBB, 0xCC, 0xDD}, {0xBB, 0xAA, 0xDD, 0xCC}},
        ConvertCase{"2W", 0x11, 0x10, {0xAA, 0xBB, 0xCC, 0xDD}, {0xAA, 0xBB, 0xCC, 0xDD}},
        // the header layout: little-endian to little-endian is a copy of 16 bytes
        ConvertCase{"2L,2W,1L", 0x11, 0x10, kHeader, kHeader},
        ConvertCase{
            "2L,2W,1L",
            1,
            0x10,
            kHeader,
            {0x04, 0x03, 0x02, 0x01, 0x08, 0x07, 0x06, 0x05, 0x0A, 0x09, 0x0C, 0x0B, 0x10, 0x0F, 0x0E, 0x0D}},
        ConvertCase{
            "2L,2W,1L",
            0x10,
            0x00,
            kHeader,
            {0x04, 0x03, 0x02, 0x01, 0x08, 0x07, 0x06, 0x05, 0x0A, 0x09, 0x0C, 0x0B, 0x10, 0x0F, 0x0E, 0x0D}},
        ConvertCase{"4L", 0x11, 0x10, kHeader, kHeader},
        // "1L", "0L" and "L" are the same layout; separators other than ',' work alike
        ConvertCase{"1L", 1, 0x10, {1, 2, 3, 4}, {4, 3, 2, 1}},
        ConvertCase{"0L", 1, 0x10, {1, 2, 3, 4}, {4, 3, 2, 1}},
        ConvertCase{"1W 1L;x1W", 0x11, 0x01, {1, 2, 3, 4, 5, 6, 7, 8}, {2, 1, 6, 5, 4, 3, 8, 7}},
        ConvertCase{"", 1, 0x10, {}, {}}));

INSTANTIATE_TEST_SUITE_P(
    Alignment, ConvertStructCase,
    ::testing::Values(
        // a 32-bit value after a 16-bit one moves to offset 4 under 4-byte alignment
        ConvertCase{"W,L", 0x10, 0x12, {1, 2, 3, 4, 5, 6}, {1, 2, 0xCC, 0xCC, 3, 4, 5, 6}},
        ConvertCase{"W,L", 0x12, 0x00, {1, 2, 0, 0, 3, 4, 5, 6}, {2, 1, 6, 5, 4, 3}},
        // byte offsets are raised to even under 2-byte alignment; equal flags copy the gaps too
        ConvertCase{"L,W,L", 0x11, 0x11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}));

struct SizeCase {
  const char* layout;
  uint32_t flags;
  int32_t size;
};

class StructFormatSizeCase : public ::testing::TestWithParam<SizeCase> {};

TEST_P(StructFormatSizeCase, SumsTheValuesWithTheLayoutsAlignment) {
  EXPECT_EQ(vorn::StructFormatSize(GetParam().layout, GetParam().flags), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, StructFormatSizeCase,
    ::testing::Values(SizeCase{"2L,2W,1L", 0x11, 16}, SizeCase{"4L", 0x10, 16}, SizeCase{"2W", 1, 4},
                      SizeCase{"W,L", 0x10, 6}, SizeCase{"W,L", 0x11, 6}, SizeCase{"W,L", 0x12, 8},
                      SizeCase{"W,L", 0x13, 8}, SizeCase{"L,W,L", 0x12, 12}, SizeCase{"12W", 0, 24},
                      SizeCase{nullptr, 0, 0},
                      // layouts this code does not convert
                      SizeCase{"2N", 0, -1}, SizeCase{"B", 0, -1}, SizeCase{"(2L)", 0, -1},
                      SizeCase{"L,b", 0, -1}, SizeCase{"65536L", 0, -1}, SizeCase{"99999999999L", 0, -1},
                      SizeCase{"2,L", 0, -1},
                      SizeCase{"65535L,65535L,65535L,65535L,65535L", 0, -1}));  // over a megabyte

TEST(ConvertStruct, ALayoutItRefusesWritesNothing) {
  uint8_t from[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  uint8_t to[8] = {};
  EXPECT_EQ(vorn::ConvertStruct(from, to, 1, 0x10, "L,2A"), -1);
  EXPECT_EQ(Bytes(to, to + 8), Bytes(8, 0));
  EXPECT_EQ(vorn::ConvertStruct(nullptr, to, 1, 0x10, "L"), -1);
}

}  // namespace
