// The names of saved documents: the n-th document of a name in a run gets a number before the
// name's extension.
#include <gtest/gtest.h>

#include "tools/vornhost/Saving.h"

namespace {

struct NameCase {
  const char* document;
  int n;
  const char* file;
};

class SavedNames : public testing::TestWithParam<NameCase> {};

TEST_P(SavedNames, NumberTheNameBeforeItsExtension) {
  EXPECT_EQ(vornhost::SavedFileName(GetParam().document, GetParam().n), GetParam().file);
}

// Names that would pass the file system's 255 bytes: cut before the extension, between characters,
// with room for the number.
TEST(SavedLongNames, AreCutBetweenCharactersBeforeTheirExtension) {
  const std::string a246(246, 'a'), cjk = "\xE6\x97\xA5";  // 日
  std::string cjk83;
  for (int i = 0; i < 83; ++i) cjk83 += cjk;
  const struct {
    std::string document;
    int n;
    std::string file;
  } cases[] = {
      {a246 + ".qxp", 1, a246 + ".qxp.json"},  // 255 bytes: as it is
      {a246 + "bcd.qxp", 1, a246 + ".qxp.json"},
      {a246 + "bcd.qxp", 2, a246.substr(2) + "-2.qxp.json"},
      {a246 + "bcd.qxp", 10, a246.substr(3) + "-10.qxp.json"},
      {"x" + cjk83 + ".qxp", 1, "x" + cjk83.substr(0, 81 * 3) + ".qxp.json"},  // not 246 bytes: inside a character
      {"x" + cjk83 + ".qxp", 2, "x" + cjk83.substr(0, 81 * 3) + "-2.qxp.json"},
      {std::string(300, 'b'), 1, std::string(250, 'b') + ".json"},                // no extension
      {"b." + std::string(300, 'q'), 1, "b." + std::string(248, 'q') + ".json"},  // an extension with no room left
  };
  for (const auto& c : cases) {
    const std::string file = vornhost::SavedFileName(c.document, c.n);
    EXPECT_EQ(file, c.file) << c.document.size() << " bytes, n " << c.n;
    EXPECT_LE(file.size(), vornhost::kMaxFileNameBytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SavedNames,
                         testing::Values(NameCase{"Brochure.qxp", 1, "Brochure.qxp.json"},
                                         NameCase{"Brochure.qxp", 2, "Brochure-2.qxp.json"},
                                         NameCase{"Brochure.v2.qxp", 3, "Brochure.v2-3.qxp.json"},
                                         NameCase{"Brochure", 2, "Brochure-2.json"},
                                         NameCase{".qxp", 2, ".qxp-2.json"}));

}  // namespace
