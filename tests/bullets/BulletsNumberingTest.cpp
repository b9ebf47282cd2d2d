// Bullets and numbering on the stand-in host: paragraph styles and paragraphs in lists, the
// texts around the number, tabs after numbers, numbering that runs on, names made unique, a
// record made again at most once, look-ups by key, bullets given as glyphs, and damaged values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Common/ErrorReport.h"
#include "Common/ReadInDesign/StyleLists.h"
#include "Common/Vorn_CreateObject/BulletsNumbering.h"
#include "Public/HostWrappers.h"
#include "hostsim/FontMetrics.h"
#include "hostsim/Fonts.h"
#include "stories/StoryTestSupport.h"
#include "support/TestSupport.h"

namespace vorn::test {
namespace {

namespace fn = hostapi::fn;
using nlohmann::json;

constexpr int32_t kArabicFormat = 107639;  // the first number format of the file's list

std::vector<AttrValue> Numbered(StyleDocument& d, const std::string& expression, int32_t format = kArabicFormat,
                                std::vector<AttrValue> more = {}) {
  std::vector<AttrValue> v = {Int32Value(107521, 2), Int32Value(107531, format),
                              RecordValue(107555, 107707, d.Name(expression)), DoubleValue(6915, 12)};
  v.insert(v.end(), more.begin(), more.end());
  return v;
}

AttrValue Bullet(int32_t kind, int32_t character) {
  return RecordValue(107526, 107571, FixtureData().I32(kind).I32(character));
}

std::vector<AttrValue> Bulleted(StyleDocument& d, const std::string& text, int32_t character = 0x2022) {
  return {Int32Value(107521, 1), Bullet(0, character), RecordValue(107556, 107708, d.Name(text)),
          DoubleValue(6915, 12)};
}

class BulletsNumbering : public StoryTest {
 protected:
  json Saved(const char* key) {
    auto& docs = host_->host().documents();
    return docs.DocumentJson(*docs.documents().back())[key];
  }

  json List(const std::string& name) {
    for (const json& l : Saved("lists"))
      if (l["name"] == name) return l;
    ADD_FAILURE() << "no list " << name;
    return json::object();
  }

  std::vector<std::string> ListNames() {
    std::vector<std::string> names;
    for (const json& l : Saved("lists")) names.push_back(l["name"]);
    return names;
  }

  json StyleNumbering(const std::string& name) {
    for (const json& s : Saved("paragraphStyles"))
      if (s["name"] == name) return s["attributes"].value("numbering", json());
    ADD_FAILURE() << "no style sheet " << name;
    return json();
  }

  ConversionContext& ConvertOnly(StoryDoc& doc) {
    int16_t status = 0;
    ConversionContext& ctx = Convert(doc.doc.Bytes(), &status);
    EXPECT_EQ(status, 0);
    return ctx;
  }

  DocumentKind kind_ = kDocumentKinds[0];
};

// "^#.^t": no text before the number, a full stop after it, and a tab after the number at the
// start of every paragraph; the character runs keep their text after the inserted tabs, and
// the numbering starts again at the list's first paragraph.
TEST_F(BulletsNumbering, NumberedParagraphsGetATabAfterTheNumberAndRunsStayOnTheirText) {
  StoryDoc doc(kind_);
  const int32_t steps = doc.doc.AddStyle(true, {"Steps", 0, 0, Numbered(doc.doc, "^#.^t")});
  const int32_t story = doc.stories.Add({{{Text(u"One\rTwo\rThree\r")}},
                                         {{{14, steps, {}}}},
                                         {{{4, doc.noCharacterStyle, {}},
                                           {3, doc.noCharacterStyle, {DoubleValue(6915, 20)}},
                                           {7, doc.noCharacterStyle, {}}}},
                                         {},
                                         {}});
  const json saved = ReadInto(doc, story);
  EXPECT_EQ(Units(saved["text"]), u"\tOne\r\tTwo\r\tThree");
  const json steps1 = List("Steps");
  EXPECT_EQ(steps1["kind"], "numbering");
  EXPECT_EQ(steps1["numberStyle"], "arabic");
  EXPECT_EQ(steps1["textBefore"], "");
  EXPECT_EQ(steps1["textAfter"], ".");
  EXPECT_EQ(steps1["bullet"], nullptr);
  ASSERT_EQ(saved["paragraphs"].size(), 3u);
  const json& first = saved["paragraphs"][0]["attributes"]["numbering"];
  EXPECT_EQ(first["kind"], "outline") << "a numbered list goes on in the outline style made for it";
  EXPECT_EQ(first["list"], "Steps");
  EXPECT_EQ(first["startNumber"], 1);
  EXPECT_EQ(first["restart"], true);
  for (const json& p : saved["paragraphs"]) EXPECT_EQ(p["attributes"]["numbering"]["list"], "Steps");
  std::u16string large;
  for (const json& r : saved["characterRuns"]) {
    const std::u16string text = Units(saved["text"]).substr(r["start"].get<size_t>(), r["length"].get<size_t>());
    if (r["attributes"]["size"] == 20.0) large += text;
    if (text == u"\t" && r["start"] != 0)
      EXPECT_EQ(r["attributes"]["typeStyles"], json::array({"noBreak"})) << "a tab after a return";
  }
  EXPECT_EQ(large, u"\tTwo") << "the 20 pt run covers its paragraph's text and the tab before it";
  const json outline = Saved("lists")[1];
  EXPECT_EQ(outline["kind"], "outline");
  EXPECT_EQ(outline["levels"][0]["numberingStyle"], "Steps");
}

// A numbered list goes on after a paragraph outside it: its next paragraph starts at the running
// total + 1.
TEST_F(BulletsNumbering, ANumberedListGoesOnAfterAnotherParagraph) {
  StoryDoc doc(kind_);
  const int32_t steps = doc.doc.AddStyle(true, {"Steps", 0, 0, Numbered(doc.doc, "^#)")});
  const int32_t body = doc.doc.AddStyle(true, {"Body", 0, 0, {DoubleValue(6915, 12)}});
  const int32_t story = doc.stories.Add(
      {{{Text(u"a\rb\rnote\rc\r")}}, {{{4, steps, {}}, {5, body, {}}, {2, steps, {}}}}, {}, {}, {}});
  const json saved = ReadInto(doc, story);
  ASSERT_EQ(saved["paragraphs"].size(), 4u);
  EXPECT_FALSE(saved["paragraphs"][2]["attributes"].contains("numbering"));
  const json& c = saved["paragraphs"][3]["attributes"]["numbering"];
  EXPECT_EQ(c["startNumber"], 3);
  EXPECT_EQ(List("Steps")["textAfter"], ")");
  EXPECT_EQ(Units(saved["text"]), u"a\rb\rnote\rc") << "no tab without ^t";
}

// A second level of a numbered list: the outline style gives the level its numbering style and
// indent, and the level starts at 1; the paragraph carries its outline level.
TEST_F(BulletsNumbering, DeeperLevelsIndentTheOutlineAndStartAtOne) {
  StoryDoc doc(kind_);
  const int32_t first = doc.doc.AddStyle(true, {"L1", 0, 0, Numbered(doc.doc, "^#.^t")});
  const int32_t second = doc.doc.AddStyle(
      true, {"L2", 0, 0, Numbered(doc.doc, "^1.^#^t", kArabicFormat, {Int32Value(107544, 2), DoubleValue(6934, 18)})});
  const int32_t story =
      doc.stories.Add({{{Text(u"a\rb\rc\r")}}, {{{2, first, {}}, {2, second, {}}, {2, first, {}}}}, {}, {}, {}});
  const json saved = ReadInto(doc, story);
  ASSERT_EQ(saved["paragraphs"].size(), 3u);
  const json& b = saved["paragraphs"][1]["attributes"]["numbering"];
  EXPECT_EQ(b["list"], "L1") << "the outline style made for the first level";
  EXPECT_EQ(b["kind"], "outline");
  EXPECT_EQ(b["level"], 2);
  EXPECT_EQ(b["startNumber"], 1);
  EXPECT_EQ(b["restart"], true);
  EXPECT_EQ(saved["paragraphs"][2]["attributes"]["numbering"]["startNumber"], 2) << "the first level goes on";
  const json outline = Saved("lists")[2];
  ASSERT_EQ(outline["kind"], "outline");
  EXPECT_EQ(outline["levels"][0]["numberingStyle"], "L1");
  EXPECT_EQ(outline["levels"][1]["numberingStyle"], "L2");
  EXPECT_EQ(outline["levels"][1]["indent"], 18.0);
}

// The number formats of the file's list: the host's numbering style and the zeros before the
// number; a format the host has no numbering style for is refused and its style stays out of
// lists.
TEST_F(BulletsNumbering, NumberFormatsBecomeTheHostsNumberStyles) {
  struct Row {
    int32_t format;
    const char* numberStyle;
    const char* zeros;
  };
  const Row rows[] = {{107639, "arabic", ""},       {107671, "arabic", "0"},      {107640, "upperRoman", ""},
                      {107641, "lowerRoman", ""},   {107642, "upperLetters", ""}, {107643, "lowerLetters", ""},
                      {107635, "arabic", "00"},     {107636, "arabic", "000"}};
  StoryDoc formats(kind_);
  for (const Row& r : rows)
    formats.doc.AddStyle(true, {"F" + std::to_string(r.format), 0, 0, Numbered(formats.doc, "^#", r.format)});
  formats.doc.AddStyle(true, {"Unknown", 0, 0, Numbered(formats.doc, "^#", 107634)});
  ConvertOnly(formats);
  for (const Row& r : rows) {
    const json l = List("F" + std::to_string(r.format));
    EXPECT_EQ(l["numberStyle"], r.numberStyle) << r.format;
    EXPECT_EQ(l["textBefore"], r.zeros) << r.format;
  }
  EXPECT_TRUE(StyleNumbering("Unknown").is_null());
  EXPECT_NE(log().find("Unable to Add kAssetBN:'Unknown'"), std::string::npos);
}

// Bullets: the bullet character alone with a tab after it for "^t"; the character and the text
// after it otherwise; metacharacters; a missing or damaged character gives the usual bullet.
TEST_F(BulletsNumbering, BulletStylesKeepTheirCharacterAndText) {
  StoryDoc doc(kind_);
  doc.doc.AddStyle(true, {"Dots", 0, 0, Bulleted(doc.doc, "^t")});
  doc.doc.AddStyle(true, {"Arrows", 0, 0, Bulleted(doc.doc, " ^e", 0x203A)});
  doc.doc.AddStyle(true, {"Damaged", 0, 0, Bulleted(doc.doc, "^", 0x7FFFFFF0)});
  doc.doc.AddStyle(true, {"Wide", 0, 0, Bulleted(doc.doc, "^x", 0x1F600)});
  ConvertOnly(doc);
  EXPECT_EQ(List("Dots")["bullet"], "\u2022");
  EXPECT_EQ(List("Arrows")["bullet"], "\u203a \u2026");
  EXPECT_EQ(List("Damaged")["bullet"], "?^") << "no valid character: no bullet, and the lone caret stays";
  EXPECT_EQ(List("Wide")["bullet"], "\U0001F600^x");
  EXPECT_EQ(StyleNumbering("Dots")["kind"], "numbering");
  EXPECT_EQ(StyleNumbering("Dots")["list"], "Dots");
}

// Two paragraph styles of one display name but different formats give two numbering styles, the
// second named with a blank and 2.
// Names are told apart as the host tells them, without ASCII case: "steps" is in use once "Steps"
// is, and its numbering style is named on. A style of the same name and list uses the first one's.
TEST_F(BulletsNumbering, StylesOfOneNameGiveNumberedNames) {
  StoryDoc doc(kind_);
  doc.doc.AddStyle(true, {"Steps", 0, 0, Numbered(doc.doc, "^#.")});
  doc.doc.AddStyle(true, {"Steps", 0, 0, Numbered(doc.doc, "^#:")});
  doc.doc.AddStyle(true, {"steps", 0, 0, Numbered(doc.doc, "^#-")});
  doc.doc.AddStyle(true, {"Steps", 0, 0, Numbered(doc.doc, "^#.")});
  ConvertOnly(doc);
  EXPECT_EQ(ListNames(),
            (std::vector<std::string>{"Steps", "Steps 2", "steps 3", "Steps", "Steps 2", "steps 3"}));
  EXPECT_EQ(List("Steps")["textAfter"], ".");
  EXPECT_EQ(List("Steps 2")["textAfter"], ":");
  EXPECT_EQ(List("steps 3")["textAfter"], "-");
  EXPECT_EQ(log().find("Unable to Add"), std::string::npos);
}

// Two paragraphs of the style "Plain", which has no list, each with a list of its own: lists that
// differ in one field the host keeps in a numbering style are two numbering styles, each with its
// own value of that field; lists that differ only in what the host does not keep share one.
TEST_F(BulletsNumbering, ListsShareANumberingStyleOnlyWhenTheHostKeepsTheSameForBoth) {
  struct Row {
    const char* what;
    // The list attributes of the first (second = false) or the second paragraph.
    std::function<std::vector<AttrValue>(StoryDoc&, bool second)> list;
    const char* field;  // the saved field that tells the two apart; nullptr: one numbering style
    json first, second;
  };
  const auto numbered = [](StoryDoc& d, const std::string& format, std::vector<AttrValue> more = {}) {
    std::vector<AttrValue> v = {Int32Value(107521, 2), Int32Value(107531, kArabicFormat),
                                RecordValue(107555, 107707, d.doc.Name(format))};
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  const auto bulleted = [](StoryDoc& d, int32_t character, const std::string& text, std::vector<AttrValue> more = {}) {
    std::vector<AttrValue> v = {Int32Value(107521, 1), Bullet(0, character),
                                RecordValue(107556, 107708, d.doc.Name(text))};
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  // A character style of its own for each paragraph.
  const auto characterStyle = [](StoryDoc& d, bool second) {
    return d.doc.AddStyle(false, {second ? "Blue" : "Red", d.noCharacterStyle, 0, {DoubleValue(6915, second ? 9 : 10)}});
  };
  const Row rows[] = {
      {"the number's alignment",
       [&](StoryDoc& d, bool s) { return numbered(d, "^#.", {Int32Value(107554, s ? 2 : 0)}); },
       "alignment", "left", "right"},
      {"the bullet's alignment",
       [&](StoryDoc& d, bool s) { return bulleted(d, 0x2022, "^t", {Int32Value(107553, s ? 1 : 0)}); },
       "alignment", "left", "center"},
      {"the number style",
       [&](StoryDoc& d, bool s) { return numbered(d, "^#.", {Int32Value(107531, s ? 107640 : kArabicFormat)}); },
       "numberStyle", "arabic", "upperRoman"},
      {"the zeros before the number",
       [&](StoryDoc& d, bool s) { return numbered(d, "^#.", {Int32Value(107531, s ? 107671 : kArabicFormat)}); },
       "textBefore", "", "0"},
      {"the text before the number",
       [&](StoryDoc& d, bool s) { return numbered(d, s ? "[^#" : "(^#"); }, "textBefore", "(", "["},
      {"the text after the number",
       [&](StoryDoc& d, bool s) { return numbered(d, s ? "^#:" : "^#."); }, "textAfter", ".", ":"},
      {"a number or none",
       [&](StoryDoc& d, bool s) { return numbered(d, s ? "Step" : "^#."); }, "bullet", nullptr, "Step"},
      {"the number's character style",
       [&](StoryDoc& d, bool s) { return numbered(d, "^#.", {Int32Value(107552, characterStyle(d, s))}); },
       "characterStyle", "Red", "Blue"},
      {"the bullet's character style",
       [&](StoryDoc& d, bool s) { return bulleted(d, 0x2022, "^t", {Int32Value(107551, characterStyle(d, s))}); },
       "characterStyle", "Red", "Blue"},
      {"the bullet", [&](StoryDoc& d, bool s) { return bulleted(d, s ? 0x2023 : 0x2022, "^t"); }, "bullet",
       "\u2022", "\u2023"},
      {"the text after the bullet", [&](StoryDoc& d, bool s) { return bulleted(d, 0x2022, s ? " ^t" : "^t"); },
       "bullet", "\u2022", "\u2022 "},
      // What the host keeps the same for both.
      {"a bullet's alignment in numbered lists",
       [&](StoryDoc& d, bool s) { return numbered(d, "^#.", {Int32Value(107553, s ? 2 : 0)}); }, nullptr, {}, {}},
      {"a bullet in numbered lists",
       [&](StoryDoc& d, bool s) { return numbered(d, "^#.", {Bullet(0, s ? 0x2023 : 0x2022)}); }, nullptr, {}, {}},
      {"the start number",
       [&](StoryDoc& d, bool s) { return numbered(d, "^#.", {Int32Value(107527, s ? 7 : 1)}); }, nullptr, {}, {}},
      {"a number's format and alignment in bullet lists",
       [&](StoryDoc& d, bool s) {
         return bulleted(d, 0x2022, "^t",
                         {RecordValue(107555, 107707, d.doc.Name(s ? "^#:" : "^#.")), Int32Value(107554, s ? 2 : 0)});
       },
       nullptr, {}, {}},
      {"the font of a bullet given as a character",
       [&](StoryDoc& d, bool s) { return bulleted(d, 0x2022, "^t", {Int32Value(107539, s ? 901 : 900)}); },
       nullptr, {}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    host_.reset();  // a fresh host for each row (the old one unbinds the groups as it goes)
    host_ = std::make_unique<BoundHost>();
    StoryDoc doc(kind_);
    const int32_t plain = doc.doc.AddStyle(true, {"Plain", 0, 0, {DoubleValue(6915, 12)}});
    const int32_t story = doc.stories.Add(
        {{{Text(u"a\rb\r")}}, {{{2, plain, r.list(doc, false)}, {2, plain, r.list(doc, true)}}}, {}, {}, {}});
    const json saved = ReadInto(doc, story);
    std::vector<std::string> numbering;
    for (const json& l : Saved("lists"))
      if (l["kind"] == "numbering") numbering.push_back(l["name"]);
    ASSERT_EQ(saved["paragraphs"].size(), 2u);
    const json& paragraphs = saved["paragraphs"];
    if (r.field == nullptr) {
      EXPECT_EQ(numbering, std::vector<std::string>{"Plain"});
      EXPECT_EQ(paragraphs[1]["attributes"]["numbering"]["list"], "Plain");
      continue;
    }
    EXPECT_EQ(numbering, (std::vector<std::string>{"Plain", "Plain 2"}));
    if (numbering.size() != 2) continue;
    EXPECT_EQ(List("Plain")[r.field], r.first);
    EXPECT_EQ(List("Plain 2")[r.field], r.second);
    EXPECT_EQ(paragraphs[0]["attributes"]["numbering"]["list"], "Plain");
    EXPECT_EQ(paragraphs[1]["attributes"]["numbering"]["list"], "Plain 2");
  }
}

// Bullets given as the same glyph id of two fonts: each is the character its own font sets with
// the glyph, so the two are numbering styles of their own.
TEST_F(BulletsNumbering, OneGlyphOfTwoFontsIsTwoBullets) {
  hostsim::InstallFontSpec("DejaVu Sans");
  hostsim::InstallFontSpec("DejaVu Sans Mono");
  const uint32_t glyph = hostsim::FontLibrary::Shared().Face("DejaVu Sans", "Regular").GlyphOf(U'\u2023');
  const char32_t mono = hostsim::FontLibrary::Shared().Face("DejaVu Sans Mono", "Regular").CharOfGlyph(glyph);
  ASSERT_NE(glyph, 0u);
  ASSERT_NE(mono, 0u);
  ASSERT_NE(mono, U'\u2023') << "the glyph id stands for another character in the second font";
  StoryDoc doc(kind_);
  const int32_t sans = doc.doc.AddFontFamily("DejaVu Sans", {"Book"}, 0);
  const int32_t sansMono = doc.doc.AddFontFamily("DejaVu Sans Mono", {"Book"}, 0);
  const int32_t plain = doc.doc.AddStyle(true, {"Plain", 0, 0, {DoubleValue(6915, 12)}});
  const auto glyphBullet = [&](int32_t family) {
    return std::vector<AttrValue>{Int32Value(107521, 1), Bullet(kBulletGlyph, int32_t(glyph)),
                                  Int32Value(107539, family), RecordValue(107556, 107708, doc.doc.Name("^t"))};
  };
  const int32_t story = doc.stories.Add(
      {{{Text(u"a\rb\r")}}, {{{2, plain, glyphBullet(sans)}, {2, plain, glyphBullet(sansMono)}}}, {}, {}, {}});
  const json saved = ReadInto(doc, story);
  EXPECT_EQ(ListNames(), (std::vector<std::string>{"Plain", "Plain 2"}));
  EXPECT_EQ(List("Plain")["bullet"], "\u2023");
  EXPECT_EQ(List("Plain 2")["bullet"], hostsim::Utf16ToUtf8(std::u16string(1, char16_t(mono))));
  ASSERT_EQ(saved["paragraphs"].size(), 2u);
  EXPECT_EQ(saved["paragraphs"][1]["attributes"]["numbering"]["list"], "Plain 2");
}

// Numbered names fit the host's limit of 63 units: the style's name gives way to the number, and
// the paragraphs of the style keep their list.
TEST_F(BulletsNumbering, NumberedNamesAtTheHostsLimitCutTheNameForTheNumber) {
  for (const size_t units : {61, 62, 63}) {
    SCOPED_TRACE(std::to_string(units) + " units");
    host_.reset();  // a fresh host for each size (the old one unbinds the groups as it goes)
    host_ = std::make_unique<BoundHost>();
    const std::string name = std::string(61, 'x') + std::string("yz").substr(0, units - 61);
    const std::string numbered = std::string(61, 'x') + " 2";
    StoryDoc doc(kind_);
    const int32_t first = doc.doc.AddStyle(true, {name, 0, 0, Numbered(doc.doc, "^#.")});
    const int32_t second = doc.doc.AddStyle(true, {name, 0, 0, Numbered(doc.doc, "^#:")});
    const int32_t story =
        doc.stories.Add({{{Text(u"a\rb\r")}}, {{{2, first, {}}, {2, second, {}}}}, {}, {}, {}});
    const json saved = ReadInto(doc, story);
    std::vector<std::string> numbering;
    for (const json& l : Saved("lists"))
      if (l["kind"] == "numbering") numbering.push_back(l["name"]);
    EXPECT_EQ(numbering, (std::vector<std::string>{name, numbered}));
    ASSERT_EQ(saved["paragraphs"].size(), 2u);
    EXPECT_EQ(saved["paragraphs"][1]["attributes"]["numbering"]["list"], numbered);
    EXPECT_EQ(log().find("Unable to Add"), std::string::npos);
  }
  // The cut never leaves half a surrogate pair, and a longer number takes more of the name.
  StoryDoc doc(kind_);
  ConversionContext& ctx = ConvertOnly(doc);
  const std::u16string pair = u"\U0001D11E";  // one character of two units
  TextRec base, name;
  const std::u16string units = std::u16string(60, u'x') + pair + u"z";
  TextRecSet(&base, units.data(), int32_t(units.size()), 0);
  int32_t counter = 0;
  NextSuffixedName(&ctx, &base, &name, &counter);
  EXPECT_EQ(std::u16string(name.units, size_t(name.count)), std::u16string(60, u'x') + u" 2");
  counter = 9;
  NextSuffixedName(&ctx, &base, &name, &counter);
  EXPECT_EQ(std::u16string(name.units, size_t(name.count)), std::u16string(60, u'x') + u" 10");
  TextRecSet(&base, u"List", 4, 0);
  NextSuffixedName(&ctx, &base, &name, &counter);
  EXPECT_EQ(Narrow(name), "List 11") << "a short name stays whole";
}

// A numbered name that a paragraph style or style sheet of the document holds is never given to
// another list: the second list of the style "Plain" passes over "Plain 2", which a style of that
// name holds (before its numbering style is made), and the style "Plain 2" names its own.
TEST_F(BulletsNumbering, NumberedNamesPassOverTheNamesOfParagraphStyles) {
  StoryDoc doc(kind_);
  doc.doc.AddStyle(true, {"Plain", 0, 0, Numbered(doc.doc, "^#.")});
  doc.doc.AddStyle(true, {"Plain", 0, 0, Numbered(doc.doc, "^#:")});
  doc.doc.AddStyle(true, {"PLAIN 2", 0, 0, Numbered(doc.doc, "^#-")});
  ConvertOnly(doc);
  std::vector<std::string> numbering;
  for (const json& l : Saved("lists"))
    if (l["kind"] == "numbering") numbering.push_back(l["name"]);
  EXPECT_EQ(numbering, (std::vector<std::string>{"Plain", "Plain 3", "PLAIN 2"}));
  EXPECT_EQ(List("Plain 3")["textAfter"], ":");
  EXPECT_EQ(List("PLAIN 2")["textAfter"], "-");
  EXPECT_EQ(StyleNumbering("PLAIN 2")["list"], "PLAIN 2");
}

// The names of the list assets a document holds are read from the host once; later look-ups,
// in any case, are answered from them.
TEST_F(BulletsNumbering, AssetNamesAreReadFromTheHostOnce) {
  StoryDoc doc(kind_);
  ConversionContext& ctx = ConvertOnly(doc);
  int32_t document = 0;
  ASSERT_EQ(XTCurrentDocument(&document), 0);
  const int32_t space = XTAssetSpaceOf(document);
  hostsim::Host& host = host_->host();
  hostapi::HostNumberingStyle dots{};
  dots.name = host.NewString(u"Dots");
  dots.characterStyleSheet = -1;
  dots.relativeSize = hostapi::kFixedOne;
  dots.bulletText = host.NewString(u"\u2022");
  int32_t id = 0;
  ASSERT_EQ(XTAddNumberingStyle(space, &dots, &id), 0);
  host.ClearJournal();
  const auto find = [&](const char16_t* text) {
    TextRec name;
    TextRecSet(&name, text, int32_t(std::char_traits<char16_t>::length(text)), 0);
    int32_t found = 0;
    EXPECT_EQ(FindAssetIdByTextRec(&ctx, &found, &name, kBnNumberingKind), 0);
    return found;
  };
  EXPECT_EQ(find(u"Dots"), id);
  EXPECT_EQ(find(u"DOTS"), id);
  EXPECT_EQ(find(u"Dashes"), -1);
  EXPECT_EQ(host.CountCalls<fn::XTAssetName>(), 1u);
}

// A paragraph whose bullet differs from its style's gets a numbering style of its own, made once:
// a second such paragraph uses it again.
TEST_F(BulletsNumbering, ARecordThatDiffersIsMadeAgainOnlyOnce) {
  StoryDoc doc(kind_);
  const int32_t list = doc.doc.AddStyle(true, {"List", 0, 0, Bulleted(doc.doc, "^t")});
  const std::vector<AttrValue> star = {RecordValue(107556, 107708, doc.doc.Name("*"))};
  const int32_t story = doc.stories.Add(
      {{{Text(u"a\rb\rc\r")}}, {{{2, list, star}, {2, list, {}}, {2, list, star}}}, {}, {}, {}});
  const json saved = ReadInto(doc, story);
  EXPECT_EQ(ListNames(), (std::vector<std::string>{"List", "List 2"}));
  EXPECT_EQ(List("List 2")["bullet"], "\u2022*");
  EXPECT_EQ(host_->host().CountCalls<fn::XTAddNumberingStyle>(), 2u);
  ASSERT_EQ(saved["paragraphs"].size(), 3u);
  EXPECT_EQ(saved["paragraphs"][0]["attributes"]["numbering"]["list"], "List 2");
  EXPECT_EQ(saved["paragraphs"][1]["attributes"]["numbering"]["list"], "List");
  EXPECT_EQ(saved["paragraphs"][2]["attributes"]["numbering"]["list"], "List 2");
}

// The asset id of a record by its key: -1 for no match, a negative key and a missing list.
TEST_F(BulletsNumbering, AssetIdsByKeyAnswerMinusOneWithoutAMatch) {
  StoryDoc doc(kind_);
  ConversionContext& empty = ConvertOnly(doc);
  EXPECT_EQ(BnAssetIdOfRecord(&empty, 0, kBnNumberingKind), -1) << "no list";
  StoryDoc listed(kind_);
  listed.doc.AddStyle(true, {"Steps", 0, 0, Numbered(listed.doc, "^#")});
  ConversionContext& ctx = ConvertOnly(listed);
  const int32_t id = BnAssetIdOfRecord(&ctx, 0, kBnNumberingKind);
  EXPECT_GT(id, 0);
  EXPECT_EQ(BnAssetIdOfRecord(&ctx, 0, kBnOutlineKind), ctx.numbering.currentOutline);
  EXPECT_EQ(BnAssetIdOfRecord(&ctx, 1, kBnNumberingKind), -1) << "never a valid id such as 1";
  EXPECT_EQ(BnAssetIdOfRecord(&ctx, -3, kBnNumberingKind), -1);
  EXPECT_EQ(BnAssetIdOfRecord(&ctx, 0, kBnEntryListKind), -1);
  TextRec base;
  TextRecSet(&base, u"List", 4, 0);
  TextRec name;
  int32_t counter = 0;
  NextSuffixedName(&ctx, &base, &name, &counter);
  NextSuffixedName(&ctx, &base, &name, &counter);
  EXPECT_EQ(counter, 3);
  EXPECT_EQ(Narrow(name), "List 3");
}

// A paragraph style's list definition is found by its uid: finding every style of a document
// costs a few walks of its style chain, not a walk per style (the numbering step of every
// paragraph style walked the whole chain: 8 000 styles took 41 times what 1 000 took). The least
// of five rounds counts, the look-ups made anew in each round.
TEST_F(BulletsNumbering, ListDefinitionsAreFoundByUidNotByWalkingTheStyles) {
  constexpr int32_t kStyles = 4000;
  StoryDoc doc(kind_);
  std::vector<int32_t> uids;
  for (int32_t i = 0; i < kStyles; ++i)
    uids.push_back(doc.doc.AddStyle(true, {"Style " + std::to_string(i), 0, 0, {DoubleValue(6915, 12)}}));
  ConversionContext& ctx = ReadModel(doc.doc.Bytes());
  const auto least = [](const std::function<void()>& work) {
    double seconds = 1e9;
    for (int round = 0; round < 5; ++round) {
      timespec start{}, end{};
      clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
      work();
      clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
      seconds = std::min(seconds, double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9);
    }
    return seconds;
  };
  int64_t seen = 0;
  const double walk = least([&] {
    for (const StyleRecord* s = ctx.documentLists.paragraphStyles; s != nullptr; s = s->next)
      seen += IsStyleNode(s) ? s->uid + s->name.length : 0;
  });
  int32_t found = 0;
  const double find = least([&] {
    ctx.numberingLookups.reset();
    found = 0;
    for (const int32_t uid : uids) {
      TextRec name;
      const StyleRecord* s = FindListDefinition(&ctx, uid, &name);
      found += s != nullptr && s->uid == uid ? 1 : 0;
    }
  });
  EXPECT_GT(seen, 0);
  EXPECT_EQ(found, kStyles);
  EXPECT_LE(find, 100 * walk) << "finding " << kStyles << " styles took " << find << " s, a walk of them " << walk;
  TextRec name;
  EXPECT_EQ(FindListDefinition(&ctx, 1 << 30, &name), nullptr);
  EXPECT_EQ(name.count, 0);
}

// The format walk's cases, on a block of each list type.
TEST(TranslateNumberingFormat, MetacharactersPlaceholdersAndLevels) {
  struct Row {
    int32_t listType;
    int32_t bullet;
    const char16_t* format;
    const char16_t* out;
    const char16_t* before;
    const char16_t* after;
    int32_t placeholders;
    int32_t tab;
    const char16_t* level;
  };
  const Row rows[] = {
      {1, 0x2022, u"^t", u"\u2022", u"", u"", 0, 1, u""},
      {1, 0, u"^>^B", u"\u2022\u2002\u2022", u"", u"", 0, 0, u""},
      {2, 0, u"^#.^t", u"", u"", u".", 1, 1, u""},
      {2, 0, u"(^#)", u"", u"(", u")", 1, 0, u""},
      {2, 0, u"^1.^#.^t", u"", u"", u".", 3, 1, u"."},
      {2, 0, u"^x^^^", u"^x^^", u"", u"", 0, 0, u""},
  };
  for (const Row& r : rows) {
    auto block = std::make_unique<TextAttrBlock>();
    block->listType = r.listType;
    block->numberFormat = r.listType >= 2 ? 1 : 0;
    block->bulletCharacter = r.bullet;
    TextRec format, out, before, after;
    TextRecSet(&format, r.format, int32_t(std::char_traits<char16_t>::length(r.format)), 0);
    TextRecClear(&out);
    TranslateNumberingFormat(nullptr, &out, &format, &before, &after, block.get());
    const auto units = [](const TextRec& t) { return std::u16string(t.units, size_t(t.count)); };
    EXPECT_EQ(units(out), r.out) << hostsim::Utf16ToUtf8(r.format);
    EXPECT_EQ(units(before), r.before) << hostsim::Utf16ToUtf8(r.format);
    EXPECT_EQ(units(after), r.after) << hostsim::Utf16ToUtf8(r.format);
    EXPECT_EQ(block->numberPlaceholders, r.placeholders) << hostsim::Utf16ToUtf8(r.format);
    EXPECT_EQ(block->tabAfterNumber, r.tab) << hostsim::Utf16ToUtf8(r.format);
    EXPECT_EQ(units(block->textAfterLevel), r.level) << hostsim::Utf16ToUtf8(r.format);
  }
}

// A bullet given as a glyph id: the characters the host's font sets with it, "?" when the font
// cannot tell (a font the system lacks).
TEST_F(BulletsNumbering, GlyphBulletsBecomeTheFontsCharacters) {
  hostsim::InstallFontSpec("DejaVu Sans");
  hostsim::FontFace& face = hostsim::FontLibrary::Shared().Face("DejaVu Sans", "Regular");
  const uint32_t glyph = face.GlyphOf(U'\u2023');
  ASSERT_NE(glyph, 0u);
  StoryDoc doc(kind_);
  ConversionContext& ctx = ConvertOnly(doc);
  FontFamilyRecord family;
  std::snprintf(family.familyName.text, sizeof family.familyName.text, "DejaVu Sans");
  family.familyName.length = 11;
  family.uid = 77;
  ctx.documentLists.fontFamilies = &family;
  auto block = std::make_unique<TextAttrBlock>();
  block->listType = 1;
  block->bulletKind = kBulletGlyph;
  block->bulletCharacter = int32_t(glyph);
  block->bulletFontFamily = 77;
  auto record = std::make_unique<NumberingStyleRecord>();
  ResolveBulletCharacter(&ctx, block.get(), record.get());
  EXPECT_EQ(std::u16string(record->data.bulletText.units, size_t(record->data.bulletText.count)), u"\u2023");
  block->bulletFontFamily = 78;  // no such family: the default, which only a substitute stands for
  ResolveBulletCharacter(&ctx, block.get(), record.get());
  EXPECT_EQ(Narrow(record->data.bulletText), "?");
  EXPECT_EQ(host_->host().CountCalls<fn::XTNoteFailedCall>(), 1u);
  EXPECT_EQ(host_->host().fonts().openFaces(), 0u) << "every face opened is closed";
  ctx.documentLists.fontFamilies = nullptr;
}

// Damaged values: a level far beyond nine, an alignment the host refuses; a document without an
// asset space reports it.
TEST_F(BulletsNumbering, DamagedValuesNeitherCrashNorListAParagraph) {
  StoryDoc doc(kind_);
  const int32_t deep = doc.doc.AddStyle(true, {"Deep", 0, 0, Numbered(doc.doc, "^#", kArabicFormat,
                                                                       {Int32Value(107544, 100000)})});
  const int32_t odd = doc.doc.AddStyle(true, {"Odd", 0, 0, Numbered(doc.doc, "^#", kArabicFormat,
                                                                     {Int32Value(107554, 77)})});
  const int32_t story = doc.stories.Add(
      {{{Text(u"a\rb\rc\rd\r")}}, {{{2, deep, {}}, {2, deep, {}}, {2, odd, {}}, {2, odd, {}}}}, {}, {}, {}});
  const json saved = ReadInto(doc, story);
  ASSERT_EQ(saved["paragraphs"].size(), 4u);
  EXPECT_EQ(saved["paragraphs"][0]["attributes"]["numbering"]["list"], "Deep");
  EXPECT_FALSE(saved["paragraphs"][2]["attributes"].contains("numbering"));
  EXPECT_FALSE(saved["paragraphs"][3]["attributes"].contains("numbering"));
  const std::string message = "Unable to Add kAssetBN:'Odd'";
  const size_t at = log().find(message);
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ(log().find(message, at + 1), std::string::npos) << "a refused style is offered once";
  EXPECT_EQ(host_->host().CountCalls<fn::XTAddNumberingStyle>(), 2u);

  ClearErrorList();
  StoryDoc other(kind_);
  other.doc.AddStyle(true, {"Steps", 0, 0, Numbered(other.doc, "^#")});
  host_->host().InjectFailure<fn::XTCurrentDocument>(hostapi::kErrBadId);
  ConvertOnly(other);
  EXPECT_NE(ErrorListText().find("Error Retrieving Asset Space from current document."), std::string::npos);
  ClearErrorList();
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

// Real files: the reader's list attributes of every sample's styles, and blerchin_resume's "List"
// style (a "›" of its Light face and a space after it, in 40 paragraphs, as its PDF shows them).
class BulletsNumberingSamples : public BulletsNumbering {
 protected:
  json ConvertSample(const char* file) {
    std::ifstream in(SamplesDir() / file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int16_t status = 0;
    ConversionContext& ctx = Convert(bytes, &status);
    EXPECT_EQ(status, 0);
    for (const StyleRecord* s = ctx.documentLists.paragraphStyles; s != nullptr; s = s->next) {
      const TextAttrBlock& b = s->block;
      EXPECT_GE(b.listType, 0) << file;
      EXPECT_LE(b.listType, 2) << file;
      EXPECT_GE(b.listLevel, 0) << file;
    }
    auto& docs = host_->host().documents();
    return docs.DocumentJson(*docs.documents().back());
  }
};

TEST_F(BulletsNumberingSamples, TheResumesListStyleIsABulletList) {
  VORN_REQUIRE_SAMPLES();
  const json saved = ConvertSample("blerchin_resume.indd");
  ASSERT_EQ(saved["lists"].size(), 1u);
  const json& list = saved["lists"][0];
  EXPECT_EQ(list["name"], "List");
  EXPECT_EQ(list["bullet"], "\u203a ");
  EXPECT_EQ(list["numberStyle"], nullptr);
  int paragraphs = 0;
  for (const json& story : saved["stories"])
    for (const json& p : story["paragraphs"])
      if (p["attributes"].contains("numbering")) {
        ++paragraphs;
        EXPECT_EQ(p["style"], "List");
        EXPECT_EQ(p["attributes"]["numbering"]["list"], "List");
      }
  EXPECT_EQ(paragraphs, 40);
}

class SamplesWithoutLists : public BulletsNumberingSamples, public ::testing::WithParamInterface<const char*> {};

TEST_P(SamplesWithoutLists, MakeNone) {
  VORN_REQUIRE_SAMPLES();
  EXPECT_TRUE(ConvertSample(GetParam())["lists"].empty());
}

INSTANTIATE_TEST_SUITE_P(Samples, SamplesWithoutLists,
                         ::testing::Values("grefel_4-4_Tabellen.indd", "grefel_7-7_Mustervorlagen.indd",
                                           "xmpsdk_BlueSquare.indd", "anitah_business_card.indd",
                                           "railsgirlshh_logo.indd"));

}  // namespace
}  // namespace vorn::test
