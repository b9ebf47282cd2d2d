// Font families whose names have characters beyond ASCII hold them twice in attribute 15877: with
// those characters escaped ("<30BD><30FC>...", one-byte runs), then right after it in UTF-16
// (16-bit runs), and their faces' names likewise; a composite font's PostScript name follows
// ("ATC-30bd30fc..."). The names in UTF-16 are the fonts' names: in the saved document, in the
// font look-up and in the missing fonts, in either data order.
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Gdi.h"
#include "readdriver/ReadDriverTestSupport.h"
#include "styles/StyleFixture.h"

namespace vorn::test {
namespace {

const std::u16string kFamily = u"\u30BD\u30FC\u30B9\u30B3\u30FC\u30C9";  // ソースコード
const std::u16string kFace = u"\u30DF\u30C7\u30A3\u30A2\u30E0";          // ミディアム
constexpr char kFamilyUtf8[] = "\xE3\x82\xBD\xE3\x83\xBC\xE3\x82\xB9\xE3\x82\xB3\xE3\x83\xBC\xE3\x83\x89";
constexpr char kFaceUtf8[] = "\xE3\x83\x9F\xE3\x83\x87\xE3\x82\xA3\xE3\x82\xA2\xE3\x83\xA0";

// The text with every character beyond ASCII written as "<HHHH>".
std::u16string Escaped(const std::u16string& text) {
  std::u16string out;
  for (const char16_t c : text) {
    if (c < 0x80) {
      out += c;
      continue;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "<%04X>", unsigned(c));
    for (const char* h = hex; *h != 0; ++h) out += char16_t(*h);
  }
  return out;
}

// A document whose default text is in the family's one face (its default face). The family's
// name is given twice: first as the text's escaped form, then in UTF-16 (by default the same name).
StyleDocument CompositeFontDocument(ByteOrder order, const std::u16string& name = Escaped(kFamily),
                                    const std::u16string& second = kFamily) {
  StyleDocument doc(5, order);
  const int32_t uid = doc.NextUid();
  FixtureData family;
  // The name escaped, then right after it in UTF-16: 00 00 06 00 06 80 bd 30 fc 30 b9 30 b3 30 fc
  // 30 c9 30 in the little-endian order.
  family.I16(1).Append(CountedString(name, false)).Append(CountedString(second, true));
  family.I16(0).I16(0).I16(-1).I16(1);
  family.Append(CountedString(Escaped(kFace), false))
      .Append(doc.Name("ATC-30bd30fc30b930b330fc30c9"))
      .Append(CountedString(Escaped(kFamily + u" " + kFace), false))
      .Append(CountedString(kFace, true))
      .Append(CountedString(kFamily + u" " + kFace, true))
      .I32(1)
      .Append(CountedStringInt32Count("1.0"));
  doc.model.Add(uid, kFontFamilyClassId).Attr(15877, family);
  doc.Workspace().Attr(15878, FixtureData().UidList({uid}));
  std::vector<AttrValue> defaults = TextBasics(12);
  defaults.push_back(Int32Value(6955, uid));
  doc.SetDefaults(defaults);
  doc.AddStyle(true, {"[No paragraph style]", 0, 0, {}});
  doc.AddStyle(true, {"Code", 0, 0, {}});
  return doc;
}

class CompositeFontName : public ReadDriverTest, public ::testing::WithParamInterface<ByteOrder> {
 protected:
  void TearDown() override {
    platform::ResetFonts();
    ReadDriverTest::TearDown();
  }
  nlohmann::json CodeFont(ConversionContext** out = nullptr,
                          StyleDocument doc = CompositeFontDocument(GetParam())) {
    int16_t status = 0;
    ConversionContext& ctx = Convert(doc.Bytes(), &status);
    EXPECT_EQ(status, 0);
    if (out != nullptr) *out = &ctx;
    auto& docs = host_->host().documents();
    const nlohmann::json saved = docs.DocumentJson(*docs.documents().back());
    for (const auto& sheet : saved["paragraphStyles"])
      if (sheet["name"] == "Code") return sheet["attributes"]["font"];
    ADD_FAILURE() << "no style sheet Code";
    return {};
  }
};

TEST_P(CompositeFontName, TheNamesInUtf16AreTheFontsNames) {
  ConversionContext* ctx = nullptr;
  const nlohmann::json font = CodeFont(&ctx);
  const FontFamilyRecord* family = ctx->documentLists.fontFamilies;
  ASSERT_NE(family, nullptr);
  EXPECT_STREQ(family->unicodeName.text, kFamilyUtf8);
  ASSERT_NE(family->faces, nullptr);
  EXPECT_STREQ(family->faces->unicodeName.text, kFaceUtf8);
  EXPECT_EQ(std::string(family->faces->names[0].text), "<30DF><30C7><30A3><30A2><30E0>")
      << "the escaped name stays what runs' face names are matched against";
  EXPECT_EQ(font["family"], kFamilyUtf8);
  EXPECT_EQ(font["style"], kFaceUtf8);
  EXPECT_TRUE(font["missing"]) << "the system has no such font: a missing font, under its own name";
}

TEST_P(CompositeFontName, TheFontLookUpFindsTheFamilyByItsName) {
  platform::InstalledFont installed;
  installed.family = kFamilyUtf8;
  installed.style = kFaceUtf8;
  installed.fullName = std::string(kFamilyUtf8) + " " + kFaceUtf8;
  platform::InstallFont(installed);
  const nlohmann::json font = CodeFont();
  EXPECT_EQ(font["family"], kFamilyUtf8);
  EXPECT_EQ(font["style"], kFaceUtf8);
  EXPECT_FALSE(font["missing"]) << font.dump();
}

// A family whose first name has no escaped characters keeps it, though a native name follows in
// UTF-16 ("Kozuka Mincho Pro", then its Japanese name, as a CS4 sample holds them); so does one
// whose second name is not its first one's characters.
TEST_P(CompositeFontName, ANameWithoutEscapesOrWithAnotherNameAfterItStays) {
  const std::u16string japanese = u"\u5C0F\u585A\u660E\u671D Pro";
  for (const auto& [first, second, saved] :
       {std::tuple{std::u16string(u"Kozuka Mincho Pro"), japanese, std::string("Kozuka Mincho Pro")},
        std::tuple{Escaped(kFamily), japanese, std::string("<30BD><30FC><30B9><30B3><30FC><30C9>")}}) {
    ConversionContext* ctx = nullptr;
    const nlohmann::json font = CodeFont(&ctx, CompositeFontDocument(GetParam(), first, second));
    EXPECT_EQ(font["family"], saved);
    EXPECT_EQ(ctx->documentLists.fontFamilies->unicodeName.length, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(DataOrders, CompositeFontName,
                         ::testing::Values(ByteOrder::kLittle, ByteOrder::kBig), [](const auto& info) {
                           return info.param == ByteOrder::kLittle ? "Little" : "Big";
                         });

}  // namespace
}  // namespace vorn::test
