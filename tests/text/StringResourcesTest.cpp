// String resources: the system's LoadStringA over registered tables, and the plug-in's localized
// strings by language.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/LocalizedStrings.h"
#include "platform/CodePages.h"
#include "platform/Resources.h"

namespace {

// kLong's 600 units are more than the 511-byte buffer used below can hold. kKana's 300 units each
// convert to two bytes under code page 932, as the cutting test expects.
const std::u16string kLong(600, u'x');
const std::u16string kKana(300, u'\u3042');
// IDs map to UTF-16 text. ID 10 holds an empty string, which LoadStringA reports like a missing
// one, with length 0. The c_str() pointers stay valid because kLong and kKana are defined, and so
// initialized, before this table in the same file.
const platform::StringResource kTable[] = {
    {7, u"Caf\u00E9"}, {8, kLong.c_str()}, {9, kKana.c_str()}, {10, u""}};

// The function-local static registers the table on the first call only. Every test therefore
// shares one handle, and registration runs after the namespace-scope strings exist.
HINSTANCE TestModule() {
  static const HINSTANCE module = platform::RegisterModuleStrings("StringTest", kTable);
  return module;
}

TEST(LoadStringA, CopiesTheStringInTheAnsiCodePage) {
  char buffer[16];
  EXPECT_EQ(LoadStringA(TestModule(), 7, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "Caf\xE9");
  EXPECT_STREQ(platform::ModuleName(TestModule()), "StringTest");
}

TEST(LoadStringA, MissingStringsAndModulesLeaveAnEmptyText) {
  char buffer[16];
  // The cases are an unknown ID, an empty string, a null module and a handle never registered. The
  // strcpy before each call proves the buffer is overwritten with an empty string, not left alone.
  for (auto [module, id] :
       {std::pair<HINSTANCE, UINT>{TestModule(), 99}, {TestModule(), 10}, {0, 7}, {9999, 7}}) {
    std::strcpy(buffer, "old text");
    EXPECT_EQ(LoadStringA(module, id, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
  }
}

TEST(LoadStringA, CutsToTheBufferWithoutSplittingACharacter) {
  char buffer[512];
  std::memset(buffer, 'Z', sizeof buffer);
  // A size of 511 leaves room for 510 bytes plus the terminator. buffer[511] lies outside the
  // given size, so it must keep its 'Z'.
  EXPECT_EQ(LoadStringA(TestModule(), 8, buffer, 511), 510);
  EXPECT_EQ(std::strlen(buffer), 510u);
  EXPECT_EQ(buffer[511], 'Z');  // nothing past the given size

  platform::ScopedAnsiCodePage ansi(932);
  // Five two-byte characters take 10 bytes plus the terminator, which makes 11. A sixth character
  // would need 13, which is more than 12, so the copy stops at 10 rather than writing half a
  // character.
  EXPECT_EQ(LoadStringA(TestModule(), 9, buffer, 12), 10);  // five whole characters of two bytes
  EXPECT_STREQ(buffer, "\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0");
}

class LocalizedStrings : public ::testing::Test {
 protected:
  // LanguageStringOffset is global state. Resetting it keeps one test's language from leaking into
  // the next.
  void TearDown() override { vorn::LanguageStringOffset = 0; }
};

struct LocalizedCase {
  int32_t offset;
  uint16_t base;
  uint16_t index;
  const char* text;  // in the ANSI code page 1252
};

class LocalizedStringByLanguage : public LocalizedStrings,
                                  public ::testing::WithParamInterface<LocalizedCase> {};

// The ID looked up is base + offset + index. For example, 20000 + 100 + 1 = 20101.
TEST_P(LocalizedStringByLanguage, LoadsBasePlusOffsetPlusIndex) {
  const LocalizedCase& c = GetParam();
  vorn::LanguageStringOffset = c.offset;
  char buffer[vorn::kLocalizedStringBufferSize];
  EXPECT_EQ(vorn::LoadLocalizedString(c.base, c.index, buffer), int32_t(std::strlen(c.text)));
  EXPECT_STREQ(buffer, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LocalizedStringByLanguage,
    ::testing::Values(LocalizedCase{0, 20000, 1, "Vorn"}, LocalizedCase{100, 20000, 1, "Vorn9"},
                      LocalizedCase{300, 20000, 1, "Vorn9"}, LocalizedCase{0, 20000, 4, "Vorn9.prefs"},
                      LocalizedCase{300, 20000, 12, "Bild"}, LocalizedCase{100, 20000, 14, "Mise en page 1"},
                      LocalizedCase{0, 21000, 1, "Convert InDesign\xAE Document"},
                      LocalizedCase{100, 21000, 1, "Convertir un document InDesign\xAE\x85"},
                      LocalizedCase{300, 21000, 2, "InDesign\xAE Dokument konvertieren\x85"},
                      LocalizedCase{0, 21000, 4, "Conversion Options"},
                      LocalizedCase{300, 21000, 4, "Konvertierungsoptionen"}));

TEST_F(LocalizedStrings, AMissingStringGivesAnEmptyTextNotTheBuffersOldContent) {
  char buffer[vorn::kLocalizedStringBufferSize];
  std::strcpy(buffer, "left over");
  EXPECT_EQ(vorn::LoadLocalizedString(20000, 99, buffer), 0);
  EXPECT_STREQ(buffer, "");
  // 21000 + 200 + 4 = 21204 has no entry, so the buffer must still be emptied.
  vorn::LanguageStringOffset = 200;  // no table at this offset
  std::strcpy(buffer, "left over");
  EXPECT_EQ(vorn::LoadLocalizedString(21000, 4, buffer), 0);
  EXPECT_STREQ(buffer, "");
}

TEST_F(LocalizedStrings, EveryStringExistsInTheThreeLanguages) {
  const uint16_t numbers[][2] = {{20000, 1}, {20000, 4}, {20000, 12}, {20000, 14},
                                 {21000, 1}, {21000, 2}, {21000, 4}};
  for (int32_t offset : {0, 100, 300}) {
    vorn::LanguageStringOffset = offset;
    for (const auto& n : numbers) {
      char buffer[vorn::kLocalizedStringBufferSize];
      // On failure the streamed sum names the missing ID. For example, 21000 + 300 + 4 = 21304.
      EXPECT_GT(vorn::LoadLocalizedString(n[0], n[1], buffer), 0) << n[0] + offset + n[1];
    }
  }
}

}  // namespace
