// Style sheets of the stand-in host's asset spaces, reached through the plug-in's tables: the
// normal style sheets a space starts with, names the host refuses, the checks of a record, tabs,
// the application's space and the saved document's style sheets. Also its font list.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Public/HostWrappers.h"
#include "platform/Gdi.h"
#include "support/BoundHost.h"

namespace {

using hostapi::HostCharStyleSheet;
using hostapi::HostParaStyleSheet;

// Fills a sheet with a name and character fields the host accepts: the first system font, 10 pt,
// scale one and colour index 1.
template <typename Sheet>
Sheet Named(const std::u16string& name) {
  Sheet s{};
  std::copy(name.begin(), name.end(), s.name);
  s.nameLength = int16_t(name.size());
  s.character.fontId = hostapi::kFirstSystemFontId;
  s.character.size = 10 * hostapi::kFixedOne;
  s.character.scale = hostapi::kFixedOne;
  s.character.colorIndex = 1;
  return s;
}

class HostStyleSheets : public ::testing::Test {
 protected:
  // Each test adds a document and keeps its asset space id.
  void SetUp() override { space_ = host_->documents().AddDocument(u"Styles.qxp").assetSpace; }

  // Reads the newest document's saved JSON, SetUp's one unless a test adds another.
  nlohmann::json Saved(const char* key) {
    return host_->documents().DocumentJson(*host_->documents().documents().back())[key];
  }

  vorn::test::BoundHost host_;
  int32_t space_ = 0;
};

TEST_F(HostStyleSheets, ASpaceStartsWithTheNormalStyleSheets) {
  // A new space holds only Normal in each of the two style sheet kinds.
  EXPECT_EQ(vorn::XTCountAssets(space_, hostapi::kAssetCharStyleSheet), 1);
  EXPECT_EQ(vorn::XTCountAssets(space_, hostapi::kAssetParaStyleSheet), 1);
  // Asset kind 11 has none; 0x1234 is no space, refused with kErrBadId.
  EXPECT_EQ(vorn::XTCountAssets(space_, 11), 0) << "no numbering styles";
  EXPECT_EQ(vorn::XTCountAssets(0x1234, 1), hostapi::kErrBadId);
  int32_t id = 0;
  ASSERT_EQ(vorn::XTAssetIdAt(space_, hostapi::kAssetParaStyleSheet, 0, &id), 0);
  HostParaStyleSheet normal{};
  ASSERT_EQ(vorn::XTGetParaStyleSheet(space_, id, &normal), 0);
  EXPECT_EQ(std::u16string(normal.name, size_t(normal.nameLength)), u"Normal");
  EXPECT_EQ(normal.marker, hostapi::kParaSheetNormal);
  // Index 1 is past the one sheet.
  EXPECT_EQ(vorn::XTAssetIdAt(space_, hostapi::kAssetParaStyleSheet, 1, &id), hostapi::kErrBadParam);
  EXPECT_EQ(vorn::XTDeleteAsset(space_, hostapi::kAssetParaStyleSheet, id), hostapi::kErrBadParam)
      << "the normal style sheet cannot be deleted";
}

TEST_F(HostStyleSheets, ANameTheSpaceHoldsIsRefusedWhateverItsCase) {
  int32_t id = 0;
  auto heading = Named<HostCharStyleSheet>(u"heading");
  ASSERT_EQ(vorn::XTAddCharStyleSheet(space_, &heading, &id), 0);
  auto upper = Named<HostCharStyleSheet>(u"HEADING");
  // Names compare without case: "HEADING" clashes with "heading", and "normal" with Normal.
  EXPECT_EQ(vorn::XTAddCharStyleSheet(space_, &upper, &id), hostapi::kErrStyleNameInUse);
  auto normal = Named<HostCharStyleSheet>(u"normal");
  EXPECT_EQ(vorn::XTAddCharStyleSheet(space_, &normal, &id), hostapi::kErrStyleNameInUse);
  auto other = Named<HostCharStyleSheet>(u"Heading 2");
  EXPECT_EQ(vorn::XTAddCharStyleSheet(space_, &other, &id), 0);
  // Three sheets: Normal, heading and Heading 2; id holds Heading 2's id.
  EXPECT_EQ(vorn::XTCountAssets(space_, hostapi::kAssetCharStyleSheet), 3);
  // Renaming onto another sheet's name is refused too; keeping one's own name is not.
  EXPECT_EQ(vorn::XTSetCharStyleSheet(space_, id, &upper), hostapi::kErrStyleNameInUse);
  other.character.size = 14 * hostapi::kFixedOne;
  // Setting Heading 2 with its own name and a new size succeeds.
  EXPECT_EQ(vorn::XTSetCharStyleSheet(space_, id, &other), 0);
}

TEST_F(HostStyleSheets, RenamedAndDeletedSheetsFreeTheirNamesAndTheOthersStayReachable) {
  int32_t first = 0, second = 0, third = 0, id = 0;
  auto a = Named<HostCharStyleSheet>(u"Alpha");
  auto b = Named<HostCharStyleSheet>(u"Beta");
  auto c = Named<HostCharStyleSheet>(u"Gamma");
  ASSERT_EQ(vorn::XTAddCharStyleSheet(space_, &a, &first), 0);
  ASSERT_EQ(vorn::XTAddCharStyleSheet(space_, &b, &second), 0);
  ASSERT_EQ(vorn::XTAddCharStyleSheet(space_, &c, &third), 0);
  auto renamed = Named<HostCharStyleSheet>(u"Delta");
  // Alpha becomes Delta, so "ALPHA" is free and "delta" clashes.
  ASSERT_EQ(vorn::XTSetCharStyleSheet(space_, first, &renamed), 0);
  auto again = Named<HostCharStyleSheet>(u"ALPHA");
  EXPECT_EQ(vorn::XTAddCharStyleSheet(space_, &again, &id), 0) << "Alpha was renamed: its name is free";
  auto delta = Named<HostCharStyleSheet>(u"delta");
  EXPECT_EQ(vorn::XTAddCharStyleSheet(space_, &delta, &id), hostapi::kErrStyleNameInUse);
  // Deleting Beta frees its name; Gamma, added after it, keeps its id.
  ASSERT_EQ(vorn::XTDeleteAsset(space_, hostapi::kAssetCharStyleSheet, second), 0);
  auto beta = Named<HostCharStyleSheet>(u"BETA");
  EXPECT_EQ(vorn::XTAddCharStyleSheet(space_, &beta, &id), 0) << "the deleted sheet's name is free";
  HostCharStyleSheet read{};
  ASSERT_EQ(vorn::XTGetCharStyleSheet(space_, third, &read), 0) << "a sheet after the deleted one";
  EXPECT_EQ(std::u16string(read.name, size_t(read.nameLength)), u"Gamma");
  EXPECT_EQ(vorn::XTGetCharStyleSheet(space_, second, &read), hostapi::kErrBadId);
  int32_t at = 0;
  // Index 2 after the deletion: Normal 0, Delta 1, Gamma 2.
  ASSERT_EQ(vorn::XTAssetIdAt(space_, hostapi::kAssetCharStyleSheet, 2, &at), 0);
  EXPECT_EQ(at, third) << "Normal, Delta, Gamma, ALPHA, BETA";
}

TEST_F(HostStyleSheets, ADocumentMadeAfterAnotherClosedStartsWithAFreshSpace) {
  int32_t id = 0;
  auto heading = Named<HostCharStyleSheet>(u"Heading");
  ASSERT_EQ(vorn::XTAddCharStyleSheet(space_, &heading, &id), 0);
  hostsim::DocumentModel& documents = host_->documents();
  // The closed document's ref and id, read before closing.
  const int32_t closedRef = documents.documents().back()->ref;
  const int16_t closedId = documents.documents().back()->id;
  ASSERT_TRUE(documents.CloseDocument(closedRef));
  const hostsim::HostDocument& next = documents.AddDocument(u"Next.qxp");
  EXPECT_EQ(next.id, closedId) << "the freed document id is handed out again";
  // The new space holds only Normal, so "Heading" can be added again.
  EXPECT_EQ(vorn::XTCountAssets(next.assetSpace, hostapi::kAssetCharStyleSheet), 1)
      << "the closed document's style sheets do not reach the new one";
  EXPECT_EQ(vorn::XTAddCharStyleSheet(next.assetSpace, &heading, &id), 0);
}

TEST_F(HostStyleSheets, RecordsTheHostCannotTakeAreRefused) {
  int32_t id = 0;
  // Refused records: an empty name, a 1 pt size, a scale of 5 and a name length of 64 with one
  // unit written.
  auto empty = Named<HostCharStyleSheet>(u"");
  auto zeroSize = Named<HostCharStyleSheet>(u"Small");
  zeroSize.character.size = hostapi::kFixedOne;
  auto wide = Named<HostCharStyleSheet>(u"Wide");
  wide.character.scale = 5 * hostapi::kFixedOne;
  auto longName = Named<HostCharStyleSheet>(u"x");
  longName.nameLength = 64;
  for (const HostCharStyleSheet* r : {&empty, &zeroSize, &wide, &longName}) {
    EXPECT_EQ(vorn::XTAddCharStyleSheet(space_, r, &id), hostapi::kErrBadParam);
  }
  // A null record is refused; 999 names no sheet.
  EXPECT_EQ(vorn::XTAddCharStyleSheet(space_, nullptr, &id), hostapi::kErrBadParam);
  EXPECT_EQ(vorn::XTGetCharStyleSheet(space_, 999, &empty), hostapi::kErrBadId);
}

TEST_F(HostStyleSheets, TabsAreCopiedFromTheHandleAndKeptWhenARecordComesBackWithout) {
  hostapi::HostHandle tabs = 0;
  // Room for two tab records.
  ASSERT_EQ(vorn::XTNewHandle(2 * int32_t(sizeof(hostapi::HostTabRecord)), &tabs), 0);
  void* bytes = nullptr;
  ASSERT_EQ(vorn::XTLockHandle(tabs, &bytes), 0);
  auto* t = static_cast<hostapi::HostTabRecord*>(bytes);
  // In the saved form below the first record has leader "." and the second aligns on "." at 72 pt.
  t[0] = {0, 0, 0, {u'.', u' '}, 36 * hostapi::kFixedOne};
  t[1] = {3, 0, 1, {u' ', u' '}, 72 * hostapi::kFixedOne};
  auto sheet = Named<HostParaStyleSheet>(u"Table");
  sheet.tabCount = 2;
  sheet.tabs = tabs;
  int32_t id = 0;
  ASSERT_EQ(vorn::XTAddParaStyleSheet(space_, &sheet, &id), 0);
  vorn::XTDisposeHandle(tabs);  // the host has its own copy

  HostParaStyleSheet back{};
  // The count comes back, but no handle.
  ASSERT_EQ(vorn::XTGetParaStyleSheet(space_, id, &back), 0);
  EXPECT_EQ(back.tabCount, 2);
  EXPECT_EQ(back.tabs, 0u) << "no handle is handed out";
  // Written back with tabs 0 and tabCount 2, the sheet keeps its tabs; basedOn 1 names Normal.
  back.basedOn = 1;
  ASSERT_EQ(vorn::XTSetParaStyleSheet(space_, id, &back), 0);
  // Index 1 is the sheet after Normal.
  const nlohmann::json saved = Saved("paragraphStyles")[1];
  EXPECT_EQ(saved["basedOn"], "Normal");
  ASSERT_EQ(saved["attributes"]["tabs"].size(), 2u);
  EXPECT_EQ(saved["attributes"]["tabs"][0]["leader"], ".");
  EXPECT_EQ(saved["attributes"]["tabs"][1]["alignOn"], ".");
  EXPECT_EQ(saved["attributes"]["tabs"][1]["position"], 72.0);

  back.tabCount = 3;  // a count without the tabs
  // With no handle, a count other than the kept two is refused.
  EXPECT_EQ(vorn::XTSetParaStyleSheet(space_, id, &back), hostapi::kErrBadParam);
  back.tabCount = 1;
  back.tabs = 0x7777;
  // An unknown handle gives kErrBadId.
  EXPECT_EQ(vorn::XTSetParaStyleSheet(space_, id, &back), hostapi::kErrBadId);
}

TEST_F(HostStyleSheets, TheApplicationsSpaceIsHeldUntilReleased) {
  // A space of its own, apart from the document's; fetching it adds one hold.
  const int32_t app = vorn::XTApplicationAssetSpace();
  ASSERT_NE(app, 0);
  EXPECT_NE(app, space_);
  EXPECT_EQ(host_->assets().applicationHolds, 1);
  EXPECT_EQ(vorn::XTAnnounceAssetChange(app, hostapi::kAssetCharStyleSheet), 0);
  EXPECT_EQ(vorn::XTReleaseAssetSpace(app), 0);
  // One release drops the hold; a document's space has none to release.
  EXPECT_EQ(vorn::XTReleaseAssetSpace(app), hostapi::kErrBadId) << "released once only";
  EXPECT_EQ(vorn::XTReleaseAssetSpace(space_), hostapi::kErrBadId) << "a document's space is not released";
}

TEST_F(HostStyleSheets, TheSavedDocumentNamesLinksAndAttributes) {
  auto body = Named<HostParaStyleSheet>(u"Body");
  // next and basedOn count sheets from 1: Normal 1, Body 2, Head 3.
  body.next = 3;  // "Head", added below
  body.key = 16671;
  body.modifiers = 768;
  body.character.styleBits = hostapi::kStyleBold | hostapi::kStyleSmallCaps;
  body.character.scale = 78643;
  // Only the vertical flag is set, so the horizontal scale saves as 100.
  body.character.scaleFlags = hostapi::kScaleVertical;
  body.paragraph.leading = 14 * hostapi::kFixedOne;
  body.paragraph.alignment = hostapi::kAlignCenter;
  // Only the rule-above flag is set, so ruleBelow saves as null.
  body.paragraph.flags = hostapi::kParaRuleAbove;
  body.paragraph.ruleAbove.weight = 2 * hostapi::kFixedOne;
  int32_t id = 0;
  ASSERT_EQ(vorn::XTAddParaStyleSheet(space_, &body, &id), 0);
  auto head = Named<HostParaStyleSheet>(u"Head");
  head.basedOn = 2;
  head.next = 40;  // no such index
  ASSERT_EQ(vorn::XTAddParaStyleSheet(space_, &head, &id), 0);

  const nlohmann::json saved = Saved("paragraphStyles");
  ASSERT_EQ(saved.size(), 3u);
  const nlohmann::json& b = saved[1];
  EXPECT_EQ(b["next"], "Head");
  // Named leaves basedOn 0, saved as null; the font id saves as Arial and colour index 1 as Black.
  EXPECT_EQ(b["basedOn"], nullptr);
  EXPECT_EQ(b["keyboard"]["key"], 16671);
  const nlohmann::json& a = b["attributes"];
  EXPECT_EQ(a["typeStyles"], nlohmann::json::array({"bold", "smallCaps"}));
  EXPECT_EQ(a["verticalScale"], 120.0);
  EXPECT_EQ(a["horizontalScale"], 100.0);
  EXPECT_EQ(a["font"]["family"], "Arial");
  EXPECT_EQ(a["color"], "Black");
  EXPECT_EQ(a["leading"], 14.0);
  EXPECT_EQ(a["alignment"], "center");
  EXPECT_EQ(a["ruleAbove"]["weight"], 2.0);
  EXPECT_EQ(a["ruleBelow"], nullptr);
  EXPECT_EQ(saved[2]["basedOn"], "Body");
  EXPECT_EQ(saved[2]["next"], nullptr);
  // Head's leading is left at 0, saved as "auto".
  EXPECT_EQ(saved[2]["attributes"]["leading"], "auto");
  EXPECT_EQ(Saved("characterStyles")[0]["name"], "Normal");
}

TEST(HostFonts, SystemFacesAndMissingFontsAreFoundByName) {
  vorn::test::BoundHost h;
  hostsim::FontTable& fonts = h->fonts();
  const int16_t arial = fonts.IdForName("Arial").value();
  EXPECT_EQ(arial, hostapi::kFirstSystemFontId);
  EXPECT_EQ(fonts.IdForName("arial bold"), fonts.IdForName("Arial Bold")) << "names compare without case";
  EXPECT_FALSE(fonts.IdForName("Minion Pro"));
  // AddMissing takes a negative number not in use; the font is then found by name and saved as
  // missing.
  EXPECT_TRUE(fonts.AddMissing(-2, "Minion Pro", "Bold"));
  EXPECT_FALSE(fonts.AddMissing(-2, "Other", "")) << "a number in use";
  EXPECT_FALSE(fonts.AddMissing(3, "Other", "")) << "missing fonts have negative numbers";
  EXPECT_EQ(fonts.IdForName("Minion Pro"), int16_t(-2));
  EXPECT_EQ(fonts.Json(-2)["missing"], true);
  // The list handed out counts every font.
  EXPECT_EQ(fonts.list()->count, int32_t(fonts.Fonts().size()));
}

TEST(HostFonts, AFontsFileNamesFacesAndReportsItsFaultyLine) {
  vorn::test::TempDir dir;
  const std::filesystem::path file = dir.path() / "fonts.txt";
  std::ofstream(file) << "# faces of the test\nGill Sans:Light\n\n  Gill Sans  \n:Bold\n";
  std::string error;
  EXPECT_FALSE(hostsim::InstallFontsFile(file.string(), &error));
  EXPECT_EQ(error, file.string() + ":5: no font family in \":Bold\"");
  vorn::test::BoundHost h;
  EXPECT_TRUE(h->fonts().IdForName("Gill Sans Light"));
  // A family given without a style gets "Regular".
  EXPECT_EQ(h->fonts().FontById(*h->fonts().IdForName("Gill Sans"))->style, "Regular");
  EXPECT_FALSE(hostsim::InstallFontsFile((dir.path() / "none.txt").string(), &error));
  // Resets the font list for later tests.
  platform::ResetFonts();
}

}  // namespace
