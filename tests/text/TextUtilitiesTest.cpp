// C-string utilities: case-blind ordering, decimal text and cutting an extension with the
// host's double-byte test.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <string>

#include "Public/HostCalls.h"
#include "framework/TextUtilities.h"
#include "hostapi/Functions.h"
#include "platform/CodePages.h"

namespace {

struct CompareCase {
  const char* a;
  const char* b;
  int32_t result;
};

class CompareNoCaseOrder : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareNoCaseOrder, ShorterFirstThenBytesWithAsciiLettersFolded) {
  const CompareCase& c = GetParam();
  EXPECT_EQ(vorn::CompareNoCase(c.a, c.b), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, CompareNoCaseOrder,
    ::testing::Values(CompareCase{"b", "AB", -1},  // shorter first, although 'b' > 'A'
                      CompareCase{"AB", "b", 1}, CompareCase{"zz", "aaa", -1},
                      CompareCase{"Pantone", "PANTONE", 0}, CompareCase{"abc", "ABD", -1},
                      CompareCase{"abd", "ABC", 1}, CompareCase{"", "", 0},
                      CompareCase{"a[", "A{", -1},     // '[' and '{' are not letters: not folded
                      CompareCase{"\xE9", "\xC9", 1},  // nor are letters beyond ASCII
                      CompareCase{"\x80", "z", 1},     // bytes compare unsigned
                      CompareCase{nullptr, "", 0}, CompareCase{nullptr, "a", -1}));

struct DecimalCase {
  int32_t value;
  const char* text;
};

class IntToDecimalText : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(IntToDecimalText, WritesDigitsWithASignForNegatives) {
  char buffer[vorn::kDecimalBufferSize + 4];
  std::fill(std::begin(buffer), std::end(buffer), 'X');
  vorn::IntToDecimal(GetParam().value, buffer);
  EXPECT_STREQ(buffer, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, IntToDecimalText,
                         ::testing::Values(DecimalCase{0, "0"}, DecimalCase{7, "7"}, DecimalCase{-45, "-45"},
                                           DecimalCase{1000, "1000"}, DecimalCase{INT32_MAX, "2147483647"},
                                           DecimalCase{INT32_MIN, "-2147483648"}));

// The host's answer to XMFg entry 256, as the stand-in host gives it.
int32_t HostIsDoubleByteTrail(const char* text, int32_t length, int32_t /*script*/) {
  return platform::IsDoubleByteTrail(text, length) ? 1 : 0;
}

// Binds a file-group table whose double-byte test is the stand-in's, for the life of the test.
class StripExtensionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = vorn::GroupVariable(hostapi::Group::XMF);
    table_[size_t(vorn::EntryOf<hostapi::fn::XTIsDoubleByteTrail>())] =
        reinterpret_cast<hostapi::HostProc>(&HostIsDoubleByteTrail);
    vorn::GroupVariable(hostapi::Group::XMF) = table_.data();
  }
  void TearDown() override { vorn::GroupVariable(hostapi::Group::XMF) = saved_; }

  static std::string Strip(std::string text) {
    vorn::StripExtension(text.data());
    return std::string(text.c_str());
  }

 private:
  std::array<hostapi::HostProc, 400> table_{};
  hostapi::GroupTable saved_ = nullptr;
};

TEST_F(StripExtensionTest, CutsAtTheLastDotAfterTheFirstByte) {
  EXPECT_EQ(Strip("report.final.indd"), "report.final");
  EXPECT_EQ(Strip(".indd"), ".indd");
  EXPECT_EQ(Strip("a."), "a");
  EXPECT_EQ(Strip("noextension"), "noextension");
  EXPECT_EQ(Strip(""), "");
}

TEST_F(StripExtensionTest, SkipsADotThatIsTheSecondByteOfADoubleByteCharacter) {
  // "name.v2", then a lead byte of the system page, then '.': read from the start, that '.'
  // belongs to the lead byte's character.
  const std::string text = "name.v2\x81.";
  {
    platform::ScopedAnsiCodePage ansi(932);
    EXPECT_EQ(Strip(text), "name");
  }
  EXPECT_EQ(Strip(text), "name.v2\x81");  // a single-byte system page has no such bytes
}

TEST(StripExtension, WithoutTheHostEveryDotCounts) {
  const hostapi::GroupTable saved = vorn::GroupVariable(hostapi::Group::XMF);
  vorn::GroupVariable(hostapi::Group::XMF) = nullptr;
  platform::ScopedAnsiCodePage ansi(932);
  std::string text = "name.v2\x81.";
  vorn::StripExtension(text.data());
  EXPECT_STREQ(text.c_str(), "name.v2\x81");
  vorn::StripExtension(nullptr);  // nothing to cut
  vorn::GroupVariable(hostapi::Group::XMF) = saved;
}

}  // namespace
