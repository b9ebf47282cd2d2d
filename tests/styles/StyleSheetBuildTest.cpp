// The "CharStyles" and "ParaStyles" stages on documents of styles: names with group paths, name
// clashes, the no-style and normal styles, links, inheritance, tabs, keys, fonts and the range
// check, as the stand-in host's saved document shows them.
#include <string>
#include <vector>

#include "Common/ReadInDesign/StyleLists.h"
#include "Common/Vorn_CreateObject/StyleSheets.h"
#include "readdriver/ReadDriverTestSupport.h"
#include "styles/StyleFixture.h"

namespace vorn::test {
namespace {

namespace fn = hostapi::fn;

class StyleSheetBuildTest : public ReadDriverTest {
 protected:
  // The document's default list gives text a size and scales, as real documents' lists do.
  ConversionContext& Build(StyleDocument& doc) {
    // Unless a test has set its own defaults (defaultsSet_), the default list gets a 12 pt size
    // and two scales of 1. This must happen before Bytes writes the workspace.
    if (!defaultsSet_) doc.SetDefaults(TextBasics(12));
    int16_t status = 0;
    ConversionContext& ctx = Convert(doc.Bytes(), &status);
    EXPECT_EQ(status, 0);
    return ctx;
  }

  nlohmann::json Saved(const char* key) {
    auto& docs = host_->host().documents();
    return docs.DocumentJson(*docs.documents().back())[key];
  }

  std::vector<std::string> Names(const char* key) {
    std::vector<std::string> names;
    for (const auto& s : Saved(key)) names.push_back(s["name"]);
    return names;
  }

  // Returns the first sheet with the name. If none has it, the test fails there and null JSON is
  // returned.
  nlohmann::json Sheet(const char* key, const std::string& name) {
    for (const auto& s : Saved(key)) {
      if (s["name"] == name) return s;
    }
    ADD_FAILURE() << "no style sheet " << name;
    return {};
  }

  bool defaultsSet_ = false;

  // Searches the paragraph chain, then the character chain, and returns nullptr if the uid is in
  // neither.
  StyleRecord* Node(ConversionContext& ctx, int32_t uid) {
    for (StyleRecord* chain : {ctx.documentLists.paragraphStyles, ctx.documentLists.characterStyles}) {
      for (StyleRecord* s = chain; s != nullptr; s = s->next) {
        if (s->uid == uid) return s;
      }
    }
    return nullptr;
  }
};

TEST_F(StyleSheetBuildTest, GroupPathsFollowTheGroupLinksUpward) {
  StyleDocument doc(5);
  const int32_t none = doc.AddStyle(true, {"[No paragraph style]", 0, 0, {DoubleValue(6915, 12)}});
  const int32_t normal = doc.AddStyle(true, {"NormalParagraphStyle", none, 0, {}});
  const int32_t chapter = doc.AddGroup(true, "Chapter");
  doc.AddGroup(true, "Sibling");
  const int32_t head = doc.AddStyle(true, {"Heading", normal, 0, {DoubleValue(6915, 18)}, chapter});
  const int32_t inner = doc.AddGroup(true, "Inner", chapter);
  doc.AddStyle(true, {"Deep", head, 0, {}, inner});
  // "Chapter:" (8 characters) plus 60 x's makes 68 characters. That is cut to the host's 63,
  // leaving 55 x's.
  doc.AddStyle(true, {std::string(60, 'x'), 0, 0, {}, chapter});
  Build(doc);
  // The no-style makes no sheet, and neither do groups, including the empty "Sibling".
  // NormalParagraphStyle becomes the host's "Normal".
  EXPECT_EQ(Names("paragraphStyles"),
            (std::vector<std::string>{"Normal", "Chapter:Heading", "Chapter:Inner:Deep",
                                      "Chapter:" + std::string(55, 'x')}));
  EXPECT_EQ(Sheet("paragraphStyles", "Chapter:Heading")["basedOn"], "Normal");
  EXPECT_EQ(Sheet("paragraphStyles", "Chapter:Inner:Deep")["basedOn"], "Chapter:Heading");
  // Deep sets no size of its own, so it inherits Heading's 18 pt through its base.
  EXPECT_EQ(Sheet("paragraphStyles", "Chapter:Inner:Deep")["attributes"]["size"], 18.0) << "inherited";
  EXPECT_EQ(Sheet("paragraphStyles", "Normal")["attributes"]["size"], 12.0);
}

TEST_F(StyleSheetBuildTest, RefusedNamesAreTriedWithANumberAndEqualNamesShareOneSheet) {
  StyleDocument doc(5);
  doc.AddStyle(true, {"[No paragraph style]", 0, 0, {DoubleValue(6915, 12)}});
  const int32_t none = doc.AddStyle(false, {"[No character style]", 0, 0, {}, 0, 0, 0, true, false});
  doc.AddStyle(false, {"heading", none, 0, {Int16Value(6954, 1)}});
  // The host refuses "Heading" beside "heading", so it becomes "Heading 2". "HEADING" is refused
  // too, and since "Heading 2" is already taken it becomes "HEADING 3".
  doc.AddStyle(false, {"Heading", none, 0, {}});
  doc.AddStyle(false, {"HEADING", none, 0, {}});
  doc.AddStyle(false, {"Emphasis", none, 0, {DoubleValue(6915, 9)}});
  // Two styles with exactly the same name share one sheet, and the later style's attributes win:
  // 11 pt here and 13 pt for Body.
  doc.AddStyle(false, {"Emphasis", none, 0, {DoubleValue(6915, 11)}});
  doc.AddStyle(true, {"Body", 0, 0, {DoubleValue(6915, 9)}});
  doc.AddStyle(true, {"Body", 0, 0, {DoubleValue(6915, 13)}});
  ConversionContext& ctx = Build(doc);
  EXPECT_EQ(Names("characterStyles"),
            (std::vector<std::string>{"Normal", "heading", "Heading 2", "HEADING 3", "Emphasis"}));
  EXPECT_EQ(Sheet("characterStyles", "Emphasis")["attributes"]["size"], 11.0)
      << "the second one's attributes";
  EXPECT_EQ(Sheet("characterStyles", "heading")["attributes"]["typeStyles"],
            nlohmann::json::array({"underline"}));
  // Heading is based on the no-style, which has no sheet, so basedOn is null.
  EXPECT_EQ(Sheet("characterStyles", "Heading 2")["basedOn"], nullptr) << "the no-style makes no sheet";
  EXPECT_EQ(Names("paragraphStyles"), (std::vector<std::string>{"Normal", "Body"}));
  EXPECT_EQ(Sheet("paragraphStyles", "Body")["attributes"]["size"], 13.0);
  // Index 1 holds the character no-style; index 0 holds the paragraph one. Its record keeps the
  // name as written.
  EXPECT_EQ(ctx.noStyleUid[1], none);
  EXPECT_STREQ(Node(ctx, none)->name.text, "[No character style]");
}

// A style whose name is refused never takes the numbered name of another style of the document:
// "a" (beside "A") passes over "a 2", which the style "a 2" holds, so that each of the three keeps
// a style sheet and its own size; so for character and for paragraph styles.
TEST_F(StyleSheetBuildTest, ARefusedNamePassesOverTheNamesOfTheDocumentsStyles) {
  StyleDocument doc(5);
  doc.AddStyle(true, {"[No paragraph style]", 0, 0, {DoubleValue(6915, 12)}});
  const int32_t none = doc.AddStyle(false, {"[No character style]", 0, 0, {}});
  std::vector<int32_t> uids[2];
  for (const bool paragraph : {false, true}) {
    // Each kind gets "A" at 10 pt, "a" at 11 pt and "a 2" at 13 pt. "a" is refused beside "A", and
    // "a 2" belongs to a document style, so "a" takes "a 3".
    for (const auto& [name, size] : {std::pair{"A", 10.0}, {"a", 11.0}, {"a 2", 13.0}})
      uids[paragraph].push_back(doc.AddStyle(paragraph, {name, paragraph ? 0 : none, 0, {DoubleValue(6915, size)}}));
  }
  ConversionContext& ctx = Build(doc);
  for (const char* key : {"characterStyles", "paragraphStyles"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Names(key), (std::vector<std::string>{"Normal", "A", "a 3", "a 2"}));
    EXPECT_EQ(Sheet(key, "A")["attributes"]["size"], 10.0);
    EXPECT_EQ(Sheet(key, "a 3")["attributes"]["size"], 11.0);
    EXPECT_EQ(Sheet(key, "a 2")["attributes"]["size"], 13.0);
  }
  for (const bool paragraph : {false, true}) {
    const int32_t kind = paragraph ? kParagraphStyleKind : kCharacterStyleKind;
    // Sheet indices start at 1 with Normal, followed by A, "a 3" and "a 2", so "a" finds index 3
    // and "a 2" finds index 4.
    EXPECT_EQ(FindHostStyleSheetIndex(&ctx, kind, uids[paragraph][1]), 3) << "a: the sheet a 3";
    EXPECT_EQ(FindHostStyleSheetIndex(&ctx, kind, uids[paragraph][2]), 4) << "a 2: its own sheet";
  }
}

// Names cut to the host's 63 units: eight styles whose names (group path included) agree in 66
// characters, and one named as their cut name, are nine style sheets, numbered as a refused name
// is (the name cut so that the number fits); each keeps its own size. So for character and for
// paragraph styles.
TEST_F(StyleSheetBuildTest, StylesWhoseCutNamesAgreeGetNumberedNames) {
  StyleDocument doc(5);
  doc.AddStyle(true, {"[No paragraph style]", 0, 0, {DoubleValue(6915, 12)}});
  const int32_t none = doc.AddStyle(false, {"[No character style]", 0, 0, {}});
  const std::string common(54, 'n');  // "Chapter:Sub:" and these: 66 characters
  std::vector<int32_t> uids[2];
  for (const bool paragraph : {false, true}) {
    // The groups "Chapter" and "Sub" give each style the path "Chapter:Sub:" (12 characters).
    const int32_t sub = doc.AddGroup(paragraph, "Sub", doc.AddGroup(paragraph, "Chapter"));
    for (int i = 0; i < 8; ++i) {
      uids[paragraph].push_back(doc.AddStyle(
          paragraph, {common + char('A' + i), paragraph ? 0 : none, 0, {DoubleValue(6915, 10 + i)}, sub}));
    }
    // The ninth style's own path, 12 + 51 = 63 characters, equals the cut name. Style A already
    // holds that name, so this style is numbered too.
    uids[paragraph].push_back(doc.AddStyle(
        paragraph, {common.substr(0, 51), paragraph ? 0 : none, 0, {DoubleValue(6915, 30)}, sub}));
  }
  ConversionContext& ctx = Build(doc);
  // Each of the eight styles has a 67-character path (12 + 54 + 1 letter), all cut to this same
  // 63-character name. Style A takes it first.
  const std::string cut = "Chapter:Sub:" + common.substr(0, 51);
  std::vector<std::string> expected{"Normal", cut};
  // The numbered names keep 61 characters, then a space and one digit, exactly 63. B to H get 2 to
  // 8, and the ninth style gets 9.
  for (int n = 2; n <= 9; ++n) expected.push_back(cut.substr(0, 61) + " " + std::to_string(n));
  for (const char* key : {"characterStyles", "paragraphStyles"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Names(key), expected);
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(Sheet(key, expected[size_t(i) + 1])["attributes"]["size"], 10.0 + i);
    EXPECT_EQ(Sheet(key, expected[9])["attributes"]["size"], 30.0) << "the style named as their cut name";
  }
  for (const bool paragraph : {false, true}) {
    const int32_t kind = paragraph ? kParagraphStyleKind : kCharacterStyleKind;
    for (size_t i = 0; i < uids[paragraph].size(); ++i)
      EXPECT_EQ(FindHostStyleSheetIndex(&ctx, kind, uids[paragraph][i]), int32_t(i) + 2) << i;
  }
}

// A style refused for its own name ("a" beside "A") whose numbered names 2 to 99 the document's
// styles hold tries as many numbered names as any other: it gets "a 100".
TEST_F(StyleSheetBuildTest, TheRetryCountsOnlyTheNamesItTries) {
  StyleDocument doc(5);
  doc.AddStyle(true, {"[No paragraph style]", 0, 0, {DoubleValue(6915, 12)}});
  const int32_t none = doc.AddStyle(false, {"[No character style]", 0, 0, {}});
  for (const bool paragraph : {false, true}) {
    doc.AddStyle(paragraph, {"A", paragraph ? 0 : none, 0, {DoubleValue(6915, 10)}});
    doc.AddStyle(paragraph, {"a", paragraph ? 0 : none, 0, {DoubleValue(6915, 11)}});
    // Every numbered name from "a 2" to "a 99" belongs to a document style. "a" passes over them
    // without using up tries and takes "a 100".
    for (int n = 2; n <= 99; ++n)
      doc.AddStyle(paragraph, {"a " + std::to_string(n), paragraph ? 0 : none, 0, {}});
  }
  Build(doc);
  // Sheets follow document order: "a" comes third with its numbered name, before the 98 styles
  // that hold 2 to 99.
  std::vector<std::string> expected{"Normal", "A", "a 100"};
  for (int n = 2; n <= 99; ++n) expected.push_back("a " + std::to_string(n));
  for (const char* key : {"characterStyles", "paragraphStyles"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Names(key), expected);
    EXPECT_EQ(Sheet(key, "a 100")["attributes"]["size"], 11.0);
  }
}

TEST_F(StyleSheetBuildTest, AStyleWhoseEveryNameIsRefusedGetsNoSheet) {
  StyleDocument doc(5);
  doc.AddStyle(true, {"[No paragraph style]", 0, 0, {DoubleValue(6915, 12)}});
  const int32_t none = doc.AddStyle(false, {"[No character style]", 0, 0, {}});
  const int32_t refused = doc.AddStyle(false, {"Refused", none, 0, {}});
  // Every XTAddCharStyleSheet call fails with name in use, so every name tried is refused.
  host_->host().InjectFailure<fn::XTAddCharStyleSheet>(hostapi::kErrStyleNameInUse);
  ConversionContext& ctx = Build(doc);
  // There are 99 calls: the plain name, then "Refused 2" to "Refused 99". After that no sheet is
  // made, the uid maps to kNoHostStyleSheet, and the log records it.
  EXPECT_EQ(host_->host().CountCalls<fn::XTAddCharStyleSheet>(), 99u) << "the name, then 2 to 99";
  EXPECT_EQ(Names("characterStyles"), std::vector<std::string>{"Normal"});
  EXPECT_EQ(FindHostStyleSheetIndex(&ctx, kCharacterStyleKind, refused), kNoHostStyleSheet);
  EXPECT_NE(log().find("No style sheet was made for \"Refused\""), std::string::npos);
}

TEST_F(StyleSheetBuildTest, NormalParagraphStyleChangesTheHostsNormalStyleInPlace) {
  StyleDocument doc(6);
  const int32_t none = doc.AddStyle(true, {"[No paragraph style]", 0, 0, {DoubleValue(6915, 12)}});
  // NormalParagraphStyle changes the host's "Normal" in place with its 15 pt leading from 6939. It
  // gets no basedOn, since its base is the no-style.
  const int32_t normal = doc.AddStyle(true, {"NormalParagraphStyle", none, 0, {DoubleValue(6939, 15)}});
  doc.AddStyle(true, {"Body", normal, 0, {}});
  ConversionContext& ctx = Build(doc);
  EXPECT_EQ(Names("paragraphStyles"), (std::vector<std::string>{"Normal", "Body"}));
  EXPECT_EQ(Sheet("paragraphStyles", "Normal")["attributes"]["leading"], 15.0);
  EXPECT_EQ(Sheet("paragraphStyles", "Normal")["basedOn"], nullptr);
  EXPECT_EQ(Sheet("paragraphStyles", "Body")["basedOn"], "Normal");
  // The record's name is rewritten to the host's name, so styles based on it link to "Normal" at
  // index 1, while the no-style has no sheet.
  EXPECT_STREQ(Node(ctx, normal)->name.text, "Normal") << "the style takes the host's name";
  EXPECT_EQ(ctx.noStyleUid[0], none);
  EXPECT_EQ(FindHostStyleSheetIndex(&ctx, kParagraphStyleKind, normal), 1);
  EXPECT_EQ(FindHostStyleSheetIndex(&ctx, kParagraphStyleKind, none), kNoHostStyleSheet);
}

TEST_F(StyleSheetBuildTest, NextStylesLinkByNameAndAMissingOneMeansTheStyleItself) {
  StyleDocument doc(5);
  doc.AddStyle(true, {"[No paragraph style]", 0, 0, {DoubleValue(6915, 12)}});
  const int32_t body = doc.AddStyle(true, {"Body", 0, 0, {}});
  doc.AddStyle(true, {"Head", 0, body, {}});
  // A next of 0 and a next uid that has no object (4444) both fall back to the style itself, as
  // Body and Lost show.
  doc.AddStyle(true, {"Lost", 0, 4444, {}});
  Build(doc);
  EXPECT_EQ(Sheet("paragraphStyles", "Head")["next"], "Body");
  EXPECT_EQ(Sheet("paragraphStyles", "Body")["next"], "Body");
  EXPECT_EQ(Sheet("paragraphStyles", "Lost")["next"], "Lost");
}

TEST_F(StyleSheetBuildTest, BasedOnCyclesEndTheChain) {
  StyleDocument doc(5);
  doc.AddStyle(true, {"[No paragraph style]", 0, 0, {DoubleValue(6915, 12)}});
  const int32_t a = doc.AddStyle(true, {"A", 0, 0, {DoubleValue(6950, 3)}});
  const int32_t b = doc.AddStyle(true, {"B", a, a, {DoubleValue(6915, 20)}});
  // The links now form a cycle: A is based on B and B on A. Self is made based on itself.
  doc.Relink(a, b, b);
  const int32_t self = doc.AddStyle(true, {"Self", 0, 0, {}});
  doc.Relink(self, self, 0);
  ConversionContext& ctx = Build(doc);
  // The links agree with the inheritance: B, whose base led back to A, is based on nothing.
  EXPECT_EQ(Sheet("paragraphStyles", "A")["basedOn"], "B");
  EXPECT_EQ(Sheet("paragraphStyles", "B")["basedOn"], nullptr);
  EXPECT_EQ(Sheet("paragraphStyles", "Self")["basedOn"], nullptr);
  EXPECT_EQ(Sheet("paragraphStyles", "A")["attributes"]["size"], 20.0)
      << "A is based on B, which ended the chain";
  EXPECT_EQ(Sheet("paragraphStyles", "B")["attributes"]["spaceBefore"], 0.0) << "nothing of A";
  // A style based only on itself is based on nothing and takes the default 12 pt. It is still
  // marked resolved (1).
  EXPECT_EQ(Sheet("paragraphStyles", "Self")["attributes"]["size"], 12.0) << "based on itself: the default";
  EXPECT_EQ(Sheet("paragraphStyles", "B")["next"], "A") << "next styles may go round";
  EXPECT_EQ(Node(ctx, self)->resolved, 1);
}

TEST_F(StyleSheetBuildTest, CharacterStylesOfACycleAreLinkedAsTheyInherit) {
  StyleDocument doc(5);
  doc.AddStyle(true, {"[No paragraph style]", 0, 0, {DoubleValue(6915, 12)}});
  const int32_t none = doc.AddStyle(false, {"[No character style]", 0, 0, {}});
  const int32_t a = doc.AddStyle(false, {"A", none, 0, {DoubleValue(6915, 7)}});
  const int32_t b = doc.AddStyle(false, {"B", a, 0, {}});
  const int32_t c = doc.AddStyle(false, {"C", b, 0, {Int16Value(6954, 1)}});
  // The base links now run A to C to B and back to A. The chain ends at B, so A inherits C's
  // underline and C keeps B as its base.
  doc.Relink(a, c, 0);  // A -> C -> B -> A
  Build(doc);
  EXPECT_EQ(Sheet("characterStyles", "A")["basedOn"], "C");
  EXPECT_EQ(Sheet("characterStyles", "C")["basedOn"], "B");
  EXPECT_EQ(Sheet("characterStyles", "B")["basedOn"], nullptr);
  EXPECT_EQ(Sheet("characterStyles", "A")["attributes"]["typeStyles"], nlohmann::json::array({"underline"}))
      << "A inherits from C";
}

TEST_F(StyleSheetBuildTest, CharacterStylesKeepOnlyTheirOwnAttributesAfterTheSecondPass) {
  StyleDocument doc(5);
  doc.SetDefaults(TextBasics(9));
  defaultsSet_ = true;
  doc.AddStyle(true, {"[No paragraph style]", 0, 0, {DoubleValue(6915, 12), DoubleValue(6918, 1.0)}});
  const int32_t none = doc.AddStyle(false, {"[No character style]", 0, 0, {}});
  // Orphan's base is uid 9999, which has no object.
  const int32_t orphan = doc.AddStyle(false, {"Orphan", 9999, 0, {Int16Value(6954, 1)}});
  ConversionContext& ctx = Build(doc);
  // The first pass fills Orphan from the default block at 9 pt. The second pass leaves only its
  // own attributes: size unset and underline 1.
  EXPECT_EQ(Sheet("characterStyles", "Orphan")["attributes"]["size"], 9.0) << "first pass: the default block";
  const TextAttrBlock& block = Node(ctx, orphan)->block;
  EXPECT_EQ(block.fontSize, kAttrUnset) << "second pass: nothing but its own";
  EXPECT_EQ(block.underline, 1);
  EXPECT_EQ(Node(ctx, none)->block.fontSize, kAttrUnset);
  // The context's defaults hold 12 * 65536 from the first paragraph style, not the 9 pt of the
  // document's default list.
  EXPECT_EQ(ctx.defaultTextAttrs.fontSize, 12 * 65536) << "the first paragraph style's block";
}

TEST_F(StyleSheetBuildTest, TabsAreCutToAHundredAndKeysBecomeHostKeys) {
  StyleDocument doc(6);
  doc.AddStyle(true, {"[No paragraph style]", 0, 0, {DoubleValue(6915, 12)}});
  FixtureData tabs;
  tabs.I16(120);
  // The tab record is an int16 count, then per tab an f64 position 5 * (i + 1), an int16 type i %
  // 3, an int16 1 and an int16 leader '.'.
  for (int i = 0; i < 120; ++i) tabs.F64(5.0 * (i + 1)).I16(int16_t(i % 3)).I16(1).I16('.');
  const int32_t table = doc.AddStyle(true, {"Table", 0, 0, {RecordValue(6953, 6922, tabs)}, 0, 'A', 0x0011});
  ConversionContext& ctx = Build(doc);
  const nlohmann::json sheet = Sheet("paragraphStyles", "Table");
  ASSERT_EQ(sheet["attributes"]["tabs"].size(), 100u);
  // The 120 tabs are cut to 100. The last one kept, index 99, is at 5 * 100 = 500; index 2 has
  // type 2 and shows as right.
  EXPECT_EQ(sheet["attributes"]["tabs"][99]["position"], 500.0);
  EXPECT_EQ(sheet["attributes"]["tabs"][2]["type"], "right");
  EXPECT_EQ(sheet["attributes"]["tabs"][0]["leader"], ".");
  EXPECT_EQ(Node(ctx, table)->block.tabCount, 100);
  // Key 'A' (65) becomes 65 * 257 - 34 = 16671. Modifiers 0x0011 become 768.
  EXPECT_EQ(sheet["keyboard"]["key"], 'A' * 257 - 34);
  EXPECT_EQ(sheet["keyboard"]["modifiers"], 256 + 512);
  EXPECT_EQ(host_->host().boxes().liveHandles(), 0u) << "records and tab handles are disposed";
}

TEST_F(StyleSheetBuildTest, ValuesBeyondTheHostsLimitsTakeTheNearestOneItTakesAndAreLogged) {
  StyleDocument doc(5);
  doc.AddStyle(true, {"[No paragraph style]", 0, 0, {DoubleValue(6915, 12), DoubleValue(6918, 1)}});
  // Attribute 6918 is the horizontal scale, where 1 means 100 %, so 9 is 900 %. Attribute 6923 is
  // the tracking.
  doc.AddStyle(true, {"Huge", 0, 0, {DoubleValue(6915, 2000), DoubleValue(6918, 9), DoubleValue(6923, 1e6)}});
  doc.AddStyle(true, {"Tiny", 0, 0, {DoubleValue(6915, 0.5), DoubleValue(6918, 0.125), DoubleValue(6923, -1e6)}});
  ConversionContext& ctx = Build(doc);
  const nlohmann::json huge = Sheet("paragraphStyles", "Huge")["attributes"];
  // Each value is held to the nearest value the host takes: size 720 and 2, scale 400 and 25,
  // tracking 500 and -500.
  EXPECT_EQ(huge["size"], 720.0);
  EXPECT_EQ(huge["horizontalScale"], 400.0);
  EXPECT_EQ(huge["tracking"], 500.0);
  const nlohmann::json tiny = Sheet("paragraphStyles", "Tiny")["attributes"];
  EXPECT_EQ(tiny["size"], 2.0);
  EXPECT_EQ(tiny["horizontalScale"], 25.0);
  EXPECT_EQ(tiny["tracking"], -500.0);
  // The clamping is only logged. It counts as neither a style problem nor an error-list entry.
  EXPECT_EQ(ctx.problemFlags.styleProblems, 0) << "the file is not damaged";
  EXPECT_EQ(ErrorListText().find("styles"), std::string::npos) << ErrorListText();
  EXPECT_NE(log().find("Style sheet \"Huge\": values beyond the host's limits: size 2000 pt became 720 pt"),
            std::string::npos)
      << log();
  EXPECT_NE(log().find("horizontal scale 900 % became 400 %"), std::string::npos) << log();
  EXPECT_NE(log().find("became -500/200 em"), std::string::npos) << log();
}

// A sound InDesign CS3 document: a character style with a stroke of colour None, 1.825 pt wide
// (6922, which the host's text has no place for) and no tint of its own; and a stroke tint above
// 100 % (6977), which the host takes at most as 100 %.
TEST_F(StyleSheetBuildTest, AStrokeWeightIsNoShadeAndAShadeAboveAHundredPercentIsNoDamage) {
  StyleDocument doc(5);
  const int32_t arial = doc.AddFontFamily("Arial", {"Regular"}, 0);
  std::vector<AttrValue> defaults = TextBasics(12);
  defaults.push_back(Int32Value(6955, arial));
  doc.SetDefaults(defaults);
  defaultsSet_ = true;
  const int32_t noneSwatch = doc.NextUid();
  // The swatch named "None" gets a uid of its own and is listed in the workspace's attribute 7938.
  doc.model.Add(noneSwatch, 28171).Attr(7984, doc.Name("None"));
  doc.Workspace().Attr(7938, FixtureData().UidList({noneSwatch}));
  doc.AddStyle(true, {"[No paragraph style]", 0, 0, {}});
  doc.AddStyle(false, {"[No character style]", 0, 0, {}});
  const int32_t outline =
      doc.AddStyle(false, {"Outline", 0, 0, {Int32Value(6930, noneSwatch), DoubleValue(6922, 1.825)}});
  const int32_t deep =
      doc.AddStyle(false, {"Deep", 0, 0, {Int32Value(6930, noneSwatch), DoubleValue(6977, 182.5)}});
  ConversionContext& ctx = Build(doc);
  EXPECT_EQ(ErrorCount(), 0) << ErrorListText();
  EXPECT_EQ(ctx.problemFlags.styleProblems, 0);
  EXPECT_FALSE(ctx.problems.damaged);
  EXPECT_EQ(log().find("Style sheet \"Outline\""), std::string::npos) << "1.825 pt is a weight, not a shade";
  // 1.825 pt in 16.16 fixed point is 1.825 * 65536 = 119603.2, kept as 119603, with nothing
  // logged.
  EXPECT_EQ(Node(ctx, outline)->block.strokeWeight, 119603);
  EXPECT_NE(log().find("Style sheet \"Deep\": values beyond the host's limits: stroke shade 182.5 % became "
                       "100 % (the host takes 0 % to 100 %)"),
            std::string::npos)
      << log();
  // The 182.5 % tint is logged and held to 100 %, which is 65536 in 16.16 fixed point. The None
  // colour is kept.
  EXPECT_EQ(Node(ctx, deep)->block.strokeTint, 65536) << "what the text applies is held to the limit too";
  EXPECT_EQ(Node(ctx, deep)->block.strokeColor, noneSwatch);
  EXPECT_EQ(Names("characterStyles"), (std::vector<std::string>{"Normal", "Outline", "Deep"}));
}

TEST_F(StyleSheetBuildTest, FontsMapToSystemFacesOrToMissingFonts) {
  StyleDocument doc(5);
  // Arial's default face index 1 is Regular.
  const int32_t arial = doc.AddFontFamily("Arial", {"Narrow", "Regular", "Bold"}, 1);
  const int32_t minion = doc.AddFontFamily("Minion Pro", {"Regular", "Bold"}, 0);
  std::vector<AttrValue> defaults = TextBasics(12);
  defaults.push_back(Int32Value(6955, arial));
  doc.SetDefaults(defaults);
  defaultsSet_ = true;
  const int32_t none = doc.AddStyle(true, {"[No paragraph style]", 0, 0, defaults});
  doc.AddStyle(true, {"Body", none, 0, {}});
  doc.AddStyle(false, {"[No character style]", 0, 0, {}});
  // A face record naming "Bold" maps to Arial Bold, found by its full face name, so no bold type
  // style is added.
  doc.AddStyle(false, {"Strong", 0, 0, {RecordValue(6914, 6914, doc.Name("Bold").U8(0))}});
  doc.AddStyle(false, {"Old", 0, 0, {Int32Value(6955, minion)}});
  doc.AddStyle(
      false, {"Old Bold", 0, 0, {Int32Value(6955, minion), RecordValue(6914, 6914, doc.Name("Bold").U8(0))}});
  Build(doc);
  const nlohmann::json normal = Sheet("paragraphStyles", "Body")["attributes"]["font"];
  EXPECT_EQ(normal["family"], "Arial");
  EXPECT_EQ(normal["style"], "Regular") << "the family's default face";
  const nlohmann::json strong = Sheet("characterStyles", "Strong")["attributes"];
  EXPECT_EQ(strong["font"]["style"], "Bold") << "found by its full face name";
  EXPECT_EQ(strong["typeStyles"], nlohmann::json::array()) << "so it is not made bold again";
  const nlohmann::json old = Sheet("characterStyles", "Old")["attributes"];
  const nlohmann::json oldBold = Sheet("characterStyles", "Old Bold")["attributes"];
  EXPECT_EQ(old["font"]["family"], "Minion Pro");
  // Minion Pro is not a system face. Each of its faces becomes its own missing font with a
  // negative id, and Old Bold falls back to the bold type style.
  EXPECT_TRUE(old["font"]["missing"]);
  EXPECT_LT(old["font"]["id"].get<int>(), 0);
  EXPECT_NE(oldBold["font"]["id"], old["font"]["id"]) << "a missing font per face";
  EXPECT_EQ(old["font"]["style"], "Regular");
  EXPECT_EQ(oldBold["font"]["style"], "Bold");
  EXPECT_EQ(oldBold["typeStyles"], nlohmann::json::array({"bold"}));
}

TEST_F(StyleSheetBuildTest, Version4DocumentsBuildFromTheirFlatLists) {
  for (FixtureFormat format : {FixtureFormat::kPaged, FixtureFormat::kOld}) {
    // Version 3 in the old format and version 4 in the paged format both use the flat list.
    StyleDocument doc(format == FixtureFormat::kOld ? 3 : 4, ByteOrder::kBig, format);
    const int32_t none = doc.AddStyle(true, {"[No paragraph style]", 0, 0, {DoubleValue(6915, 10)}});
    doc.AddStyle(true, {"Caption", none, 0, {DoubleValue(6950, 4)}, 0, 'C', 0x0100});
    Build(doc);
    const nlohmann::json caption = Sheet("paragraphStyles", "Caption");
    // The no-style's 10 pt reaches Caption, yet basedOn is null because the no-style has no sheet.
    // Modifiers 0x0100 become 2048.
    EXPECT_EQ(caption["attributes"]["size"], 10.0);
    EXPECT_EQ(caption["attributes"]["spaceBefore"], 4.0);
    EXPECT_EQ(caption["keyboard"]["modifiers"], 2048);
    EXPECT_EQ(caption["basedOn"], nullptr);
  }
}

}  // namespace
}  // namespace vorn::test
