// Font lookup through the system's font enumeration and the host's font list: faces found by
// their full names, by their family, not at all, and the same answer on every query.
#include <gtest/gtest.h>

#include <string>

#include "framework/FontLookup.h"
#include "platform/Gdi.h"
#include "support/BoundHost.h"

namespace vorn::test {
namespace {

namespace fn = hostapi::fn;

// Each test begins and ends with the font cache released and the system's fonts reset, so the
// faces one test installs and the lookups it caches cannot change another test's answers.
class FontLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReleaseFontCache();
    platform::ResetFonts();
  }
  void TearDown() override {
    ReleaseFontCache();
    platform::ResetFonts();
  }

  // The stand-in host's id of a name.
  int16_t HostId(const std::string& name) { return host_->fonts().IdForName(name).value_or(0); }

  // Builds the face's full name as the family, a space and the style, e.g. "Museo Test" and
  // "Light" give "Museo Test Light", the name HostId later asks the host's font list for.
  void Install(const std::string& family, const std::string& style) {
    platform::InstalledFont f;
    f.family = family;
    f.style = style;
    f.fullName = family + " " + style;
    platform::InstallFont(f);
  }

  BoundHost host_;
};

TEST_F(FontLookupTest, AStyledFaceIsFoundByItsFullNameOnEveryQuery) {
  int16_t id = 0;
  EXPECT_EQ(FindHostFontId("Arial", "Bold", &id), 1);
  EXPECT_EQ(id, HostId("Arial Bold"));
  // The styled face has an id of its own, not the family's id.
  EXPECT_NE(id, HostId("Arial"));
  // Counts XTFindFont calls after the first lookup; the second lookup must leave the count
  // unchanged, so its answer comes from the cache.
  const size_t asked = host_->CountCalls<fn::XTFindFont>();
  int16_t again = 0;
  EXPECT_EQ(FindHostFontId("Arial", "Bold", &again), 1) << "a later query answers as the first did";
  EXPECT_EQ(again, id);
  EXPECT_EQ(host_->CountCalls<fn::XTFindFont>(), asked) << "the face's id is asked of the host once";
}

TEST_F(FontLookupTest, AStyleTheFamilyLacksFallsBackToTheRegularFace) {
  int16_t id = 0;
  // No Condensed face is installed for this family, so the lookup still returns 1 but gives the
  // regular face's id; a null style then gives the same id.
  EXPECT_EQ(FindHostFontId("Times New Roman", "Condensed", &id), 1);
  EXPECT_EQ(id, HostId("Times New Roman"));
  int16_t noStyle = 0;
  EXPECT_EQ(FindHostFontId("Times New Roman", nullptr, &noStyle), 1);
  EXPECT_EQ(noStyle, id);
}

TEST_F(FontLookupTest, AFamilyWithoutRegularFallsBackToItsFirstFace) {
  // The family has only Light and Bold. With no Regular face, the first installed face (Light) is
  // the fallback.
  Install("Museo Test", "Light");
  Install("Museo Test", "Bold");
  int16_t id = 0;
  EXPECT_EQ(FindHostFontId("Museo Test", "Condensed", &id), 1);
  EXPECT_EQ(id, HostId("Museo Test Light"));
}

TEST_F(FontLookupTest, AFamilyTheSystemLacksGivesNoIdAndLeavesTheOutIdAlone) {
  // 77 marks the out id. A failed lookup returns 0 and must not write to it, on the first query,
  // on a repeated query and for an empty family.
  int16_t id = 77;
  EXPECT_EQ(FindHostFontId("Minion Pro", "Regular", &id), 0);
  EXPECT_EQ(id, 77);
  EXPECT_EQ(FindHostFontId("Minion Pro", "Regular", &id), 0);
  EXPECT_EQ(id, 77);
  EXPECT_EQ(FindHostFontId("", "Regular", &id), 0);
  EXPECT_EQ(host_->CountCalls<fn::XTFindFont>(), 0u) << "a family without faces is never asked of the host";
}

TEST_F(FontLookupTest, AFaceFoundByItsFamilyAnswersSoOnEveryQuery) {
  // One injected XTFindFont failure makes the full face name unknown, so the lookup falls back to
  // the family's id and returns 0. The 0 tells the caller the id is the family's, and the italic
  // bits must still be added.
  host_->InjectFailure<fn::XTFindFont>(hostapi::kErrBadParam, 1);  // the full face name is not found
  int16_t id = 0;
  EXPECT_EQ(FindHostFontId("Courier New", "Italic", &id), 0) << "the id stands for the family";
  EXPECT_EQ(id, HostId("Courier New"));
  int16_t again = 0;
  EXPECT_EQ(FindHostFontId("Courier New", "Italic", &again), 0)
      << "so a caller adds the italic bits again and again";
  EXPECT_EQ(again, id);
}

TEST_F(FontLookupTest, AFaceTheHostDoesNotKnowIsAskedAgainLater) {
  // The injected failures leave the first query with no id, so it returns 0 and the out id keeps
  // 5. The second query reaches the host again and finds the face, so an unanswered face is not
  // cached as missing.
  host_->InjectFailure<fn::XTFindFont>(hostapi::kErrBadParam, 2);
  int16_t id = 5;
  EXPECT_EQ(FindHostFontId("Arial", "Italic", &id), 0);
  EXPECT_EQ(id, 5) << "no id known yet";
  EXPECT_EQ(FindHostFontId("Arial", "Italic", &id), 1);
  EXPECT_EQ(id, HostId("Arial Italic"));
}

TEST_F(FontLookupTest, LongFamilyNamesAreEnumeratedWithTheirFirst31Characters) {
  const std::string family = "Extraordinarily Long Family Name Of Forty";
  ASSERT_GE(family.size(), 40u);
  platform::InstalledFont f;
  // The full name keeps only the first 31 characters, as the system does. The lookup by the longer
  // family name must still match the face through that prefix.
  f.family = family;  // the system keeps 31 characters
  f.style = "Regular";
  f.fullName = family.substr(0, 31);
  platform::InstallFont(f);
  int16_t id = 0;
  EXPECT_EQ(FindHostFontId(family.c_str(), nullptr, &id), 1);
  EXPECT_EQ(id, HostId(family.substr(0, 31)));
}

TEST_F(FontLookupTest, FontsInstalledAfterTheFirstLookOfAFamilyAreNotSeen) {
  int16_t id = 0;
  // At this point Arial has no Narrow face, so the regular face is the answer. Installing Narrow
  // afterwards changes nothing, because the family's faces were enumerated on the first look and
  // are not enumerated again.
  EXPECT_EQ(FindHostFontId("Arial", "Narrow", &id), 1);
  EXPECT_EQ(id, HostId("Arial")) << "no Narrow face yet: the regular one";
  Install("Arial", "Narrow");
  int16_t later = 0;
  FindHostFontId("Arial", "Narrow", &later);
  EXPECT_EQ(later, id) << "the family's styles were enumerated once";
}

TEST(StyleBitsTest, StyleNamesGiveBoldAndItalicBits) {
  const struct {
    const char* name;
    int32_t bits;
  } cases[] = {{"Plain", 0},        {"Regular", 0}, {"Roman", 0},      {"Bold", 1},
               {"Italic", 2},       {"Oblique", 2}, {"BoldItalic", 3}, {"Bold Italic", 3},
               {"Bold Oblique", 3}, {"bold", 0},    {"Semibold", 0},   {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(StyleBits(c.name), c.bits) << c.name;
  EXPECT_EQ(StyleBits(nullptr), 0);
}

TEST_F(FontLookupTest, HostFontIdForNameAsksTheHostsFontList) {
  int16_t id = 0;
  // Returns 1 with the host's id when the host's font list has the name, and 0 when it does not.
  // After both calls no host string may still be live, whether the name was found or not.
  EXPECT_EQ(HostFontIdForName(&id, "Symbol"), 1);
  EXPECT_EQ(id, HostId("Symbol"));
  EXPECT_EQ(HostFontIdForName(&id, "Nowhere Sans"), 0);
  EXPECT_EQ(host_->liveStrings(), 0u) << "the name's host string is released";
}

}  // namespace
}  // namespace vorn::test
