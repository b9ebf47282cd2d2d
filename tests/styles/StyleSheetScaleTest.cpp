// The style-sheet stages' cost in host calls: every style sheet is looked up in the conversion's
// index of the host's names, so the host's records are read a few times per style, not once per
// style and sheet; a name whose numbered forms are known to be taken costs no host call.
#include <string>
#include <vector>

#include "Common/Vorn_CreateObject/StyleSheets.h"
#include "readdriver/ReadDriverTestSupport.h"
#include "styles/StyleFixture.h"

namespace vorn::test {
namespace {

namespace fn = hostapi::fn;

class StyleSheetScale : public ReadDriverTest {
 protected:
  // Converts a document of n paragraph and n character styles, each based on the one before;
  // answers the host's style-sheet calls of the conversion.
  size_t SheetCalls(int n) {
    StyleDocument doc(5);
    doc.SetDefaults(TextBasics(12));
    doc.AddStyle(true, {"[No paragraph style]", 0, 0, {}});
    doc.AddStyle(false, {"[No character style]", 0, 0, {}});
    int32_t para = 0;
    int32_t chars = 0;
    for (int i = 0; i < n; ++i) {
      para = doc.AddStyle(true, {"Para " + std::to_string(i), para, 0, {DoubleValue(6915, 8 + i % 9)}});
      chars = doc.AddStyle(false, {"Char " + std::to_string(i), chars, 0, {DoubleValue(6918, 0.9)}});
    }
    host_->host().ClearJournal();
    int16_t status = 0;
    Convert(doc.Bytes(), &status);
    EXPECT_EQ(status, 0);
    auto& h = host_->host();
    EXPECT_EQ(h.documents().DocumentJson(*h.documents().documents().back())["paragraphStyles"].size(),
              size_t(n + 1));
    return h.CountCalls<fn::XTGetCharStyleSheet>() + h.CountCalls<fn::XTGetParaStyleSheet>() +
           h.CountCalls<fn::XTAssetIdAt>() + h.CountCalls<fn::XTCountAssets>() +
           h.CountCalls<fn::XTAddCharStyleSheet>() + h.CountCalls<fn::XTAddParaStyleSheet>() +
           h.CountCalls<fn::XTSetCharStyleSheet>() + h.CountCalls<fn::XTSetParaStyleSheet>();
  }
};

TEST_F(StyleSheetScale, HostCallsGrowWithTheStylesNotWithTheirSquare) {
  const size_t small = SheetCalls(40);
  const size_t large = SheetCalls(160);
  EXPECT_LE(small, 2 * 40 * 10u) << "a few calls per style sheet";
  EXPECT_LE(large, small * 4 + small / 10) << small << " calls for 40 styles of each kind, " << large << " for 160";
}

TEST_F(StyleSheetScale, CaseVariantsOfANameTakeNumbersUpTo99AndTheRestAskNothing) {
  StyleDocument doc(5);
  doc.SetDefaults(TextBasics(12));
  doc.AddStyle(true, {"[No paragraph style]", 0, 0, {}});
  doc.AddStyle(false, {"[No character style]", 0, 0, {}});
  std::vector<int32_t> uids;
  for (int i = 0; i < 102; ++i) {
    std::string name = "heading";
    for (size_t b = 0; b < name.size(); ++b) {
      if ((i >> b) & 1) name[b] = char(name[b] - 'a' + 'A');
    }
    uids.push_back(doc.AddStyle(false, {name, 0, 0, {}}));
  }
  host_->host().ClearJournal();
  int16_t status = 0;
  ConversionContext& ctx = Convert(doc.Bytes(), &status);
  auto& h = host_->host();
  const nlohmann::json sheets = h.documents().DocumentJson(*h.documents().documents().back())["characterStyles"];
  ASSERT_EQ(sheets.size(), 1u + 99u) << "Normal, the name and its numbers 2 to 99";
  EXPECT_EQ(sheets[1]["name"], "heading");
  EXPECT_EQ(sheets[2]["name"], "Heading 2");
  EXPECT_EQ(sheets[99]["name"], "hEadiNG 99");
  EXPECT_EQ(h.CountCalls<fn::XTAddCharStyleSheet>(), 99u) << "each name taken was asked once, no other";
  for (size_t i = 99; i < uids.size(); ++i) {
    EXPECT_EQ(FindHostStyleSheetIndex(&ctx, kCharacterStyleKind, uids[i]), kNoHostStyleSheet) << i;
  }
  EXPECT_EQ(FindHostStyleSheetIndex(&ctx, kCharacterStyleKind, uids[98]), 100) << "the 99th sheet";
}

}  // namespace
}  // namespace vorn::test
