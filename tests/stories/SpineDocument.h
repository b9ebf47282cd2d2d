// A facing-pages document for paragraphs aligned toward and away from the spine (7038 = 8 and 9):
// paragraph styles of each kind, a master spread of a left and a right page each with a page
// number of each kind, and document spreads (one right page, then a left and a right page) whose
// second spread holds a story threaded from its left page onto its right page. Converted whole,
// with either deliverable; the saved document tells on which side each paragraph's first line
// stands.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "layout/LayoutDocument.h"
#include "readdriver/ReadDriverTestSupport.h"
#include "stories/StoryFixture.h"
#include "styles/StyleFixture.h"

namespace vorn::test {

constexpr int16_t kTowardSpine = 8;
constexpr int16_t kAwayFromSpine = 9;

class SpineDocument : public LayoutDocument {
 public:
  explicit SpineDocument(bool facing) : stories(*this) {
    SetFacing(facing);
    AddLayer(LayerSpec{});
    AddFont("Arial");
    Workspace().Attr(575, TextAttrList(TextBasics(12)));
    Style("[No paragraph style]", {});
    away = Style("Page Number", {Int16Value(7038, kAwayFromSpine)});
    toward = Style("Chapter Ref", {Int16Value(7038, kTowardSpine)});
    plain = Style("Body", {});
  }

  // One paragraph of a story: its text (a return is added) and its paragraph style, with its
  // own alignment when given.
  struct Paragraph {
    std::u16string text;
    int32_t style;
    int16_t ownAlignment = -1;
  };

  int32_t Story(const std::vector<Paragraph>& paragraphs) {
    std::u16string text;
    std::vector<FormatRunSpec> runs;
    for (const Paragraph& p : paragraphs) {
      text += p.text + u"\r";
      std::vector<AttrValue> own;
      if (p.ownAlignment >= 0) own.push_back(Int16Value(7038, p.ownAlignment));
      runs.push_back({int32_t(p.text.size() + 1), p.style, own});
    }
    return stories.Add({{{Text(text)}}, {runs}, {{{int32_t(text.size()), 0, {}}}}, {}, {}});
  }

  // Text frames showing a story, linked in the order given; bounds in the spread's coordinates
  // (x = 0 the spine: a left page from -612 to 0, a right page from 0 to 612; y from the
  // page's top).
  std::vector<int32_t> Frames(int32_t story, const std::vector<std::array<double, 4>>& bounds) {
    std::vector<int32_t> frameObjects;
    for (size_t i = 0; i < bounds.size(); ++i) frameObjects.push_back(NextUid());
    const int32_t thread = stories.Thread(story, frameObjects);
    std::vector<int32_t> items;
    for (size_t i = 0; i < bounds.size(); ++i) {
      const auto [left, top, right, bottom] = bounds[i];
      items.push_back(NextUid());
      FixtureData path;
      path.I32(1).I32(4);
      for (auto [x, y] : {std::pair{left, top}, {left, bottom}, {right, bottom}, {right, top}})
        path.I32(2).F64(x).F64(y);
      path.I16(0);
      model.Add(items.back(), kFrameClass)
          .Attr(347, FixtureData().I32(0).I32(0).UidList({stories.FrameContent(frameObjects[i], thread)}))
          .Attr(5675, path)
          .Attr(337, FixtureData().F64(1).F64(0).F64(0).F64(1).F64(0).F64(-396));
    }
    return items;
  }

  // The master spread of the pages given (tx -612 for a left page, 0 for a right page) with its
  // items, then document spreads of the pages given, each with its items.
  void Spreads(const std::vector<double>& masterPages, const std::vector<int32_t>& masterItems,
               const std::vector<std::vector<double>>& spreadPages,
               const std::vector<std::vector<int32_t>>& spreadItems) {
    std::vector<PageSpec> pages;
    for (double tx : masterPages) pages.push_back(SizedPage(612, 792, tx, -396));
    SpreadSpec master = Spread(pages);
    master.items = masterItems;
    master.name = std::pair<std::string, std::string>("A", "Master");
    const int32_t masterUid = AddLayoutSpread(true, master);
    for (size_t s = 0; s < spreadPages.size(); ++s) {
      std::vector<PageSpec> pages;
      for (double tx : spreadPages[s]) {
        pages.push_back(SizedPage(612, 792, tx, -396));
        pages.back().appliedMaster = masterUid;
      }
      SpreadSpec spread = Spread(pages);
      spread.items = s < spreadItems.size() ? spreadItems[s] : std::vector<int32_t>{};
      AddLayoutSpread(false, spread);
    }
  }

  std::vector<uint8_t> Bytes() {
    WriteStyles();
    return LayoutDocument::Bytes();
  }

  int32_t away = 0, toward = 0, plain = 0;
  StoryWriter stories;

 private:
  int32_t Style(const std::string& name, const std::vector<AttrValue>& attrs) {
    const int32_t uid = NextUid();
    FixtureData data;
    data.I32(0).I32(0).I32(0);
    if (model.major >= 6) data.I32(0);
    data.I16(0).I16(0).I32(0).Append(Name(name));
    model.Add(uid, kStyleClassId).Attr(560, data).Attr(575, TextAttrList(attrs));
    styles_.push_back(uid);
    return uid;
  }

  // The paragraph style list (version 5 on): the no-style, the root group holding the others, and
  // the first of them.
  void WriteStyles() {
    if (written_) return;
    written_ = true;
    const int32_t root = NextUid();
    FixtureData children;
    children.I32(root).I32(0).I32(int32_t(styles_.size() - 1));
    for (size_t i = 1; i < styles_.size(); ++i) {
      children.I32(styles_[i]);
      Object(styles_[i]).Attr(10468, FixtureData().I32(root).I32(root).I32(0));
    }
    model.Add(root, kStyleClassId).Attr(10460, children);
    Workspace().Attr(10452, FixtureData().I32(styles_[0]).I32(root).I32(styles_[1]));
  }

  std::vector<int32_t> styles_;
  bool written_ = false;
};

// Where the saved document's text stands: the side of the page of every box ("left", "right" or
// "single"), and of each paragraph of each story the side of the box of its first line (of its
// story's first box when no line of it was set) and its alignment.
struct SavedSpineParagraph {
  std::string text;
  std::string side;
  std::string alignment;
  std::string style;
};

inline std::map<int32_t, std::string> SavedBoxSides(const nlohmann::json& layout) {
  std::map<int32_t, std::string> sides;
  const auto spreadsOf = [&](const nlohmann::json& spreads) {
    for (const auto& s : spreads)
      for (const auto& b : s["boxes"]) {
        const nlohmann::json page = b["page"];
        if (page.is_number_integer() && page.get<size_t>() < s["pages"].size())
          sides[b["id"].get<int32_t>()] = s["pages"][page.get<size_t>()]["side"].get<std::string>();
      }
  };
  for (const auto& m : layout["masterPages"]) spreadsOf(m["spreads"]);
  spreadsOf(layout["spreads"]);
  return sides;
}

inline std::vector<SavedSpineParagraph> SavedSpineParagraphs(const nlohmann::json& doc) {
  const std::map<int32_t, std::string> sides = SavedBoxSides(doc["layouts"][0]);
  std::vector<SavedSpineParagraph> out;
  for (const auto& story : doc["stories"]) {
    const std::string text = story["text"];
    for (const auto& p : story["paragraphs"]) {
      const int32_t start = p["start"];
      nlohmann::json box = story["boxes"].empty() ? nlohmann::json() : story["boxes"][0];
      for (const auto& line : story["lines"])
        if (line["start"].get<int32_t>() <= start &&
            start < line["start"].get<int32_t>() + std::max(line["length"].get<int32_t>(), 1)) {
          box = line["box"];
          break;
        }
      const auto side = box.is_number_integer() ? sides.find(box.get<int32_t>()) : sides.end();
      out.push_back({text.substr(size_t(start), size_t(p["length"].get<int32_t>())),
                     side != sides.end() ? side->second : "", p["attributes"]["alignment"],
                     p["style"].is_string() ? p["style"].get<std::string>() : ""});
    }
  }
  return out;
}

// The alignment a paragraph of 7038 = 8 or 9 takes on a page of that side.
inline std::string SpineReading(int16_t alignment, const std::string& side) {
  const bool left = side == "left";
  return (alignment == kAwayFromSpine) != left ? "right" : "left";
}

class SpineAlignmentTest : public ReadDriverTest {
 protected:
  // The document converted whole, as the host saves it.
  nlohmann::json ConvertWhole(SpineDocument& doc) {
    int16_t status = 0;
    Convert(doc.Bytes(), &status);
    EXPECT_EQ(status, 0);
    auto& docs = host_->host().documents();
    return docs.DocumentJson(*docs.documents().back());
  }

  static std::string SheetAlignment(const nlohmann::json& saved, const std::string& name) {
    for (const auto& sheet : saved["paragraphStyles"])
      if (sheet["name"] == name) return sheet["attributes"]["alignment"];
    ADD_FAILURE() << "no style sheet " << name;
    return "";
  }

  // The alignment a saved paragraph of the document must have: its style's spine alignment (or
  // its own, for the paragraphs named so) read on its page's side.
  static void ExpectAlignedByTheirPages(const std::vector<SavedSpineParagraph>& paragraphs) {
    for (const SavedSpineParagraph& p : paragraphs) {
      int16_t alignment = -1;
      if (p.style == "Page Number" || p.text.starts_with("Own away")) alignment = kAwayFromSpine;
      if (p.style == "Chapter Ref") alignment = kTowardSpine;
      if (alignment < 0) continue;
      EXPECT_EQ(p.alignment, SpineReading(alignment, p.side))
          << "\"" << p.text << "\" (" << p.style << ") on a page of side " << p.side;
    }
  }

  // A facing document: the master's page numbers of each kind on both its pages, their copies on
  // the document's pages, and a story threaded from a left page onto a right page, whose
  // paragraphs (of the styles, and one of its own alignment) take the reading of the page of the
  // box their line stands in.
  void ConvertAndCheckFacingDocument() {
    SpineDocument doc(true);
    std::vector<int32_t> master;
    for (const double x : {-560.0, 40.0}) {  // on the master's left page, on its right page
      for (const auto& [style, y] : {std::pair{doc.away, 740.0}, std::pair{doc.toward, 760.0}}) {
        const std::vector<int32_t> frame =
            doc.Frames(doc.Story({{u"\x18", style}}), {{x, y, x + 500, y + 16}});
        master.insert(master.end(), frame.begin(), frame.end());
      }
    }
    std::vector<SpineDocument::Paragraph> text;
    for (int i = 1; i <= 8; ++i) {
      const std::u16string n(1, char16_t(u'0' + i));
      text.push_back({(i % 2 == 1 ? u"Away from the spine " : u"Toward the spine ") + n,
                      i % 2 == 1 ? doc.away : doc.toward});
    }
    text.push_back({u"Own away from the spine", doc.plain, kAwayFromSpine});
    text.insert(text.begin() + 1, {u"Own away from the spine too", doc.plain, kAwayFromSpine});
    const int32_t story = doc.Story(text);
    const std::vector<int32_t> frames = doc.Frames(story, {{-560, 60, -60, 120}, {60, 60, 560, 400}});
    doc.Spreads({-612, 0}, master, {{0}, {-612, 0}}, {{}, frames});
    const nlohmann::json saved = ConvertWhole(doc);

    EXPECT_EQ(SheetAlignment(saved, "Page Number"), "right")
        << "away from the spine, as on a right-hand page";
    EXPECT_EQ(SheetAlignment(saved, "Chapter Ref"), "left") << "toward the spine, as on a right-hand page";
    const std::vector<SavedSpineParagraph> paragraphs = SavedSpineParagraphs(saved);
    ExpectAlignedByTheirPages(paragraphs);
    std::multiset<std::string> pageNumbers;
    std::set<std::string> storySides;
    for (const SavedSpineParagraph& p : paragraphs) {
      if (p.text.find("the spine") != std::string::npos) {
        storySides.insert(p.side);
      } else if (p.style == "Page Number" || p.style == "Chapter Ref") {
        pageNumbers.insert(p.style + " " + p.side);
      }
    }
    // Four on the master, two copied onto the first (right) page, four onto the next two pages.
    EXPECT_EQ(pageNumbers,
              (std::multiset<std::string>{"Chapter Ref left", "Chapter Ref left", "Chapter Ref right",
                                          "Chapter Ref right", "Chapter Ref right", "Page Number left",
                                          "Page Number left", "Page Number right", "Page Number right",
                                          "Page Number right"}));
    EXPECT_EQ(storySides, (std::set<std::string>{"left", "right"})) << "the story stands on both pages";
  }
};

}  // namespace vorn::test
