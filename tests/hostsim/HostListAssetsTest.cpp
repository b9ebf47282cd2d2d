// Numbering, outline and entry-list assets of the stand-in host, reached through the plug-in's
// tables: records checked as the host checks them, names unique in their kind, counts, ids and
// names, paragraphs put into lists and outline levels, and the saved lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Public/HostWrappers.h"
#include "support/BoundHost.h"

namespace {

using hostapi::HostString;

// Each test gets a fresh bound host and a document named "Lists.qxp". Its asset space and
// reference are kept for the calls, and the document is made current.
class HostListAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    hostsim::HostDocument& doc = host_->documents().AddDocument(u"Lists.qxp");
    space_ = doc.assetSpace;
    docRef_ = doc.ref;
    host_->documents().SetCurrent(doc.id);
  }

  // Every string field of a record must be a string the host made, since ids it never made are
  // refused as kErrBadId.
  HostString Str(const std::u16string& s) { return host_->NewString(s); }

  hostapi::HostNumberingStyle Bullet(const std::u16string& name, const std::u16string& bullet) {
    hostapi::HostNumberingStyle r{};
    r.name = Str(name);
    // -1 is accepted as the character style sheet, where 5, a sheet the space lacks, is refused.
    r.characterStyleSheet = -1;
    r.relativeSize = hostapi::kFixedOne;
    r.textBefore = Str(u"");
    r.textAfter = Str(u"");
    r.numbered = 0;
    r.bulletText = Str(bullet);
    return r;
  }

  hostapi::HostNumberingStyle Number(const std::u16string& name, int32_t style) {
    // The bullet text "x" stays in the record, yet a numbered style is saved with a null bullet,
    // as OutlinesNameNumberingStylesOfTheirSpace checks.
    hostapi::HostNumberingStyle r = Bullet(name, u"x");
    r.numbered = 1;
    r.numberStyle = style;
    r.textAfter = Str(u".");
    return r;
  }

  // An outline whose nine levels use one numbering style, 18 pt apart.
  hostapi::HostHandle Levels(int32_t numbering) {
    hostapi::HostHandle h = 0;
    void* bytes = nullptr;
    // The handle holds exactly nine level records; a shorter handle (32 bytes) is refused as
    // kErrBadParam.
    EXPECT_EQ(vorn::XTNewHandle(int32_t(9 * sizeof(hostapi::HostOutlineLevel)), &h), 0);
    EXPECT_EQ(vorn::XTLockHandle(h, &bytes), 0);
    auto* l = static_cast<hostapi::HostOutlineLevel*>(bytes);
    // Indent 18 * kFixedOne is saved as 18.0. The field set to 1 for levels after the first is the
    // one the saved outline reports as showsLevelAbove.
    for (int i = 0; i < 9; ++i) l[i] = {0, 18 * hostapi::kFixedOne, numbering, Str(u"."), 0, 0, i > 0 ? 1 : 0, 0};
    // The handle is locked only while the records are written and unlocked before the host reads
    // it.
    vorn::XTUnlockHandle(h);
    return h;
  }

  nlohmann::json Saved(const char* key) {
    // Reads one key of the saved JSON of the most recently added document.
    return host_->documents().DocumentJson(*host_->documents().documents().back())[key];
  }

  vorn::test::BoundHost host_;
  int32_t space_ = 0;
  int32_t docRef_ = 0;
};

TEST_F(HostListAssets, RecordsAreCheckedAsTheHostChecksThem) {
  int32_t id = 0;
  const hostapi::HostNumberingStyle good = Bullet(u"Dots", u"\u2022");
  // Each row spoils one field of a copy of the good record and names the status the host must
  // answer.
  struct Row {
    const char* what;
    void (*spoil)(hostapi::HostNumberingStyle&);
    int32_t status;
  };
  const Row rows[] = {
      {"a name the host never made", [](hostapi::HostNumberingStyle& r) { r.name = 9999; }, hostapi::kErrBadId},
      {"a bullet text it never made", [](hostapi::HostNumberingStyle& r) { r.bulletText = 9999; }, hostapi::kErrBadId},
      {"a size of 10 %", [](hostapi::HostNumberingStyle& r) { r.relativeSize = 6553; }, hostapi::kErrBadParam},
      {"an alignment of 7", [](hostapi::HostNumberingStyle& r) { r.alignment = 7; }, hostapi::kErrBadParam},
      {"a character style sheet it lacks", [](hostapi::HostNumberingStyle& r) { r.characterStyleSheet = 5; },
       hostapi::kErrBadParam},
      {"the host's own flags", [](hostapi::HostNumberingStyle& r) { r.flags = 1; }, hostapi::kErrBadParam},
      {"a number style of 9",
       [](hostapi::HostNumberingStyle& r) {
         r.numbered = 1;
         r.numberStyle = 9;
       },
       hostapi::kErrBadParam},
  };
  for (const Row& row : rows) {
    hostapi::HostNumberingStyle r = good;
    row.spoil(r);
    EXPECT_EQ(vorn::XTAddNumberingStyle(space_, &r, &id), row.status) << row.what;
  }
  EXPECT_EQ(vorn::XTAddNumberingStyle(9999, &good, &id), hostapi::kErrBadId) << "a space it never made";
  // Every refused add above left the space with no numbering style.
  EXPECT_EQ(vorn::XTCountAssets(space_, hostapi::kAssetNumberingStyle), 0) << "nothing refused is kept";
  ASSERT_EQ(vorn::XTAddNumberingStyle(space_, &good, &id), 0);
  // "DOTS" clashes with the stored "Dots", so names are compared without regard to case.
  const hostapi::HostNumberingStyle same = Bullet(u"DOTS", u"*");
  int32_t other = 0;
  EXPECT_EQ(vorn::XTAddNumberingStyle(space_, &same, &other), hostapi::kErrStyleNameInUse);
  // A style may take its own name in another case, and the stored name then becomes "DOTS", as
  // read back below.
  EXPECT_EQ(vorn::XTSetNumberingStyle(space_, id, &same), 0) << "its own name, in another case";
  EXPECT_EQ(vorn::XTSetNumberingStyle(space_, id + 100, &same), hostapi::kErrBadId);
  HostString name = 0;
  int32_t listed = 0;
  ASSERT_EQ(vorn::XTAssetIdAt(space_, hostapi::kAssetNumberingStyle, 0, &listed), 0);
  EXPECT_EQ(listed, id);
  ASSERT_EQ(vorn::XTAssetName(space_, hostapi::kAssetNumberingStyle, id, &name), 0);
  EXPECT_EQ(*host_->StringFor(name), u"DOTS");
  // Ids are looked up within their kind, so a numbering style's id is unknown as an outline.
  EXPECT_EQ(vorn::XTAssetName(space_, hostapi::kAssetOutlineStyle, id, &name), hostapi::kErrBadId);
}

// A replaced asset that takes a new name gives its old name up; names of one kind only are
// compared, and each kind keeps its assets in the order they were added.
TEST_F(HostListAssets, ARenamedAssetGivesItsOldNameUp) {
  int32_t first = 0, second = 0, renamed = 0;
  const hostapi::HostNumberingStyle a = Bullet(u"List", u"a"), b = Bullet(u"Other", u"b");
  ASSERT_EQ(vorn::XTAddNumberingStyle(space_, &a, &first), 0);
  ASSERT_EQ(vorn::XTAddNumberingStyle(space_, &b, &second), 0);
  const hostapi::HostNumberingStyle moved = Bullet(u"Moved", u"a");
  // Renaming the first style to "Moved" frees "List" while the style keeps its place in the list.
  ASSERT_EQ(vorn::XTSetNumberingStyle(space_, first, &moved), 0);
  EXPECT_EQ(vorn::XTAddNumberingStyle(space_, &a, &renamed), 0) << "\"List\" is free again";
  const hostapi::HostNumberingStyle again = Bullet(u"MOVED", u"c");
  EXPECT_EQ(vorn::XTAddNumberingStyle(space_, &again, &renamed), hostapi::kErrStyleNameInUse);
  // Replacing a different style with "MOVED" fails too, because the first style already holds
  // "Moved".
  EXPECT_EQ(vorn::XTSetNumberingStyle(space_, second, &again), hostapi::kErrStyleNameInUse);
  const hostapi::HostOutlineStyle outline{Str(u"moved"), Levels(first)};
  int32_t outlineId = 0;
  EXPECT_EQ(vorn::XTAddOutlineStyle(space_, &outline, &outlineId), 0) << "another kind";
  std::vector<std::u16string> names;
  for (int32_t i = 0; i < vorn::XTCountAssets(space_, hostapi::kAssetNumberingStyle); ++i) {
    int32_t id = 0;
    HostString name = 0;
    ASSERT_EQ(vorn::XTAssetIdAt(space_, hostapi::kAssetNumberingStyle, i, &id), 0);
    ASSERT_EQ(vorn::XTAssetName(space_, hostapi::kAssetNumberingStyle, id, &name), 0);
    names.push_back(*host_->StringFor(name));
  }
  // The renamed style stays first, and the "List" added later goes last.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Moved", u"Other", u"List"}));
}

TEST_F(HostListAssets, OutlinesNameNumberingStylesOfTheirSpace) {
  int32_t numbers = 0;
  const hostapi::HostNumberingStyle n = Number(u"Steps", hostapi::kNumberLowerRoman);
  ASSERT_EQ(vorn::XTAddNumberingStyle(space_, &n, &numbers), 0);
  int32_t outline = 0;
  // numbers + 50 is not a numbering style of this space, so the outline's level reference is
  // refused.
  const hostapi::HostOutlineStyle wrong{Str(u"Outline"), Levels(numbers + 50)};
  EXPECT_EQ(vorn::XTAddOutlineStyle(space_, &wrong, &outline), hostapi::kErrBadId);
  hostapi::HostHandle small = 0;
  ASSERT_EQ(vorn::XTNewHandle(32, &small), 0);
  const hostapi::HostOutlineStyle shortRecord{Str(u"Outline"), small};
  EXPECT_EQ(vorn::XTAddOutlineStyle(space_, &shortRecord, &outline), hostapi::kErrBadParam);
  const hostapi::HostOutlineStyle right{Str(u"Outline"), Levels(numbers)};
  ASSERT_EQ(vorn::XTAddOutlineStyle(space_, &right, &outline), 0);
  const nlohmann::json lists = Saved("lists");
  ASSERT_EQ(lists.size(), 2u);
  // Styles are saved in the order they were added: the numbering style first, then the outline.
  EXPECT_EQ(lists[0]["numberStyle"], "lowerRoman");
  EXPECT_EQ(lists[0]["textAfter"], ".");
  EXPECT_EQ(lists[0]["bullet"], nullptr);
  EXPECT_EQ(lists[1]["kind"], "outline");
  EXPECT_EQ(lists[1]["levels"].size(), 9u);
  EXPECT_EQ(lists[1]["levels"][1]["numberingStyle"], "Steps");
  EXPECT_EQ(lists[1]["levels"][1]["indent"], 18.0);
  EXPECT_EQ(lists[1]["levels"][1]["showsLevelAbove"], true);
}

TEST_F(HostListAssets, ParagraphsJoinListsOfTheirDocument) {
  int32_t dots = 0;
  const hostapi::HostNumberingStyle b = Bullet(u"Dots", u"\u2022");
  ASSERT_EQ(vorn::XTAddNumberingStyle(space_, &b, &dots), 0);
  // A text box tied to this document gives its story through XTGetBoxText, and the story becomes
  // part of the document's saved stories.
  hostsim::HostBox& box = host_->boxes().AddBox();
  box.record.contentKind = hostapi::kContentText;
  box.document = docRef_;
  int32_t story = 0;
  ASSERT_EQ(vorn::XTGetBoxText(box.id, &story, nullptr, nullptr, nullptr), 0);
  // Six units making two paragraphs, "ab\r" at 0–2 and "cd\r" at 3–5.
  ASSERT_EQ(vorn::XTInsertText(story, 0, 6, u"ab\rcd\r", 0), 0);
  // Each refusal has its own cause: no asset with id dots + 7, a numbering id asked as an outline,
  // -1 with a list kind, and an outline level for a paragraph in no outline.
  EXPECT_EQ(vorn::XTSetParaList(story, 0, 3, dots + 7, hostapi::kAssetNumberingStyle), hostapi::kErrBadId);
  EXPECT_EQ(vorn::XTSetParaList(story, 0, 3, dots, hostapi::kAssetOutlineStyle), hostapi::kErrBadId)
      << "a numbering style is not an outline";
  EXPECT_EQ(vorn::XTSetParaList(story, 0, 3, -1, hostapi::kAssetNumberingStyle), hostapi::kErrBadParam);
  EXPECT_EQ(vorn::XTSetParaOutlineLevel(story, 0, 3, 1), hostapi::kErrBadParam) << "not in an outline";
  // Units 0–2 cover only the first paragraph, so the second gets no numbering in the saved story.
  ASSERT_EQ(vorn::XTSetParaList(story, 0, 3, dots, hostapi::kAssetNumberingStyle), 0);
  char16_t units[8] = {};
  int32_t got = 0;
  // From offset 4, 10 units are asked but only units 4 and 5 remain, so got is 2.
  ASSERT_EQ(vorn::XTGetStoryText(story, 4, 10, units, &got), 0);
  EXPECT_EQ(got, 2) << "cut at the story's end";
  EXPECT_EQ(std::u16string(units, 2), u"d\r");
  // Offset 7 lies past the story's six units.
  EXPECT_EQ(vorn::XTGetStoryText(story, 7, 1, units, &got), hostapi::kErrBadParam);
  const nlohmann::json paragraphs = Saved("stories")[0]["paragraphs"];
  ASSERT_EQ(paragraphs.size(), 2u);
  EXPECT_EQ(paragraphs[0]["attributes"]["numbering"]["list"], "Dots");
  EXPECT_FALSE(paragraphs[1]["attributes"].contains("numbering"));
  // List id 0 with kind 0 takes the first paragraph out of its list.
  ASSERT_EQ(vorn::XTSetParaList(story, 0, 1, 0, 0), 0);
  EXPECT_FALSE(Saved("stories")[0]["paragraphs"][0]["attributes"].contains("numbering")) << "taken out";
}

TEST_F(HostListAssets, EntryListsKeepTheirEntries) {
  hostapi::HostHandle h = 0;
  void* bytes = nullptr;
  ASSERT_EQ(vorn::XTNewHandle(int32_t(2 * sizeof(hostapi::HostListEntry)), &h), 0);
  ASSERT_EQ(vorn::XTLockHandle(h, &bytes), 0);
  auto* e = static_cast<hostapi::HostListEntry*>(bytes);
  // The first entry's text is a host string; the second has text 0, and its third number, 9, is
  // saved as secondValue.
  e[0] = {1, 2, 3, {4, 5, 6}, Str(u"first"), {}};
  e[1] = {7, 8, 9, {0, 0, 0}, 0, {}};
  vorn::XTUnlockHandle(h);
  int32_t id = 0;
  const hostapi::HostEntryList list{Str(u"Entries"), h};
  ASSERT_EQ(vorn::XTAddEntryList(space_, &list, &id), 0);
  hostapi::HostHandle odd = 0;
  ASSERT_EQ(vorn::XTNewHandle(47, &odd), 0);
  const hostapi::HostEntryList bad{Str(u"Odd"), odd};
  // The 47-byte handle is refused, and only the good list is kept.
  EXPECT_EQ(vorn::XTAddEntryList(space_, &bad, &id), hostapi::kErrBadParam);
  const nlohmann::json saved = Saved("lists");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0]["kind"], "entryList");
  EXPECT_EQ(saved[0]["entries"][0]["text"], "first");
  EXPECT_EQ(saved[0]["entries"][1]["secondValue"], 9);
}

}  // namespace

namespace {

// A paragraph style sheet may name a list of its own space only.
TEST_F(HostListAssets, ParagraphStyleSheetsNameListsOfTheirSpace) {
  // Both unnamed namespaces of this file are one namespace, so the fixture declared above is in
  // scope here.
  hostapi::HostParaStyleSheet sheet{};
  const std::u16string name = u"Steps";
  // The name is copied into the fixed array without a terminator, and nameLength gives its size.
  std::copy(name.begin(), name.end(), sheet.name);
  sheet.nameLength = int16_t(name.size());
  // With these character values the add at the end succeeds, so the list reference is the only
  // field varied below.
  sheet.character.fontId = hostapi::kFirstSystemFontId;
  sheet.character.size = 10 * hostapi::kFixedOne;
  sheet.character.scale = hostapi::kFixedOne;
  sheet.character.colorIndex = 1;
  int32_t numbers = 0;
  const hostapi::HostNumberingStyle n = Number(u"Steps", hostapi::kNumberArabic);
  ASSERT_EQ(vorn::XTAddNumberingStyle(space_, &n, &numbers), 0);
  int32_t id = 0;
  // numbers + 3 names no asset of this space, so the sheet is refused as kErrBadId.
  sheet.paragraph.numbering.numberingAsset = numbers + 3;
  sheet.paragraph.numbering.listKind = hostapi::kAssetNumberingStyle;
  EXPECT_EQ(vorn::XTAddParaStyleSheet(space_, &sheet, &id), hostapi::kErrBadId);
  sheet.paragraph.numbering.numberingAsset = -1;
  EXPECT_EQ(vorn::XTAddParaStyleSheet(space_, &sheet, &id), hostapi::kErrBadParam) << "no list has no kind";
  sheet.paragraph.numbering.numberingAsset = numbers;
  ASSERT_EQ(vorn::XTAddParaStyleSheet(space_, &sheet, &id), 0);
  const nlohmann::json saved = Saved("paragraphStyles");
  // The saved sheet names its list by the numbering style's name.
  EXPECT_EQ(saved.back()["attributes"]["numbering"]["list"], "Steps");
}

}  // namespace
