// Whole documents of many lists for the cost checks: one page whose text frame shows one story of
// list runs (paragraphs of a numbered or bulleted list) with a paragraph outside the list after
// each run, every paragraph a paragraph run and a character run of its own. The lists are either
// paragraphs' own list attributes under a style without a list, or a style's list.
#pragma once

#include <string>
#include <vector>

#include "stories/StoryTestSupport.h"

namespace vorn::test {

constexpr int32_t kTextFrameItemClass = 25089;
constexpr int32_t kArabicNumberFormat = 107639;  // the first number format of the file's list
constexpr int32_t kPieceUnits = 500;             // units of a text piece: at most 511

// The list attributes of a numbered list with a format text.
inline std::vector<AttrValue> NumberedList(StyleDocument& d, const std::string& format) {
  return {Int32Value(107521, 2), Int32Value(107531, kArabicNumberFormat),
          RecordValue(107555, 107707, d.Name(format))};
}

struct ListDocumentSpec {
  int32_t listRuns = 10;         // runs of list paragraphs, each followed by one plain paragraph
  int32_t paragraphsPerRun = 5;  // list paragraphs of a run
  bool listsOfTheirOwn = true;   // the paragraphs' own attributes, under a style without a list
  bool distinct = false;         // with lists of their own: each run's list differs ("^#.n" for run n)
  std::string format = "^#.^t";  // the number format
  int32_t runsPerBlock = 1000;   // paragraph and character runs of a list block
};

// The text of a list document: "item n" and "note n" paragraphs.
class ListDocument {
 public:
  explicit ListDocument(const ListDocumentSpec& spec) : spec_(spec), doc_(kDocumentKinds[0]) {
    StyleDocument& d = doc_.doc;
    plain_ = d.AddStyle(true, {"Plain", 0, 0, {DoubleValue(6915, 12)}});
    listed_ =
        d.AddStyle(true, {"Steps", 0, 0, Append({DoubleValue(6915, 12)}, NumberedList(d, spec.format))});
    std::u16string text;
    std::vector<FormatRunSpec> paragraphs, characters;
    const std::vector<AttrValue> same = NumberedList(d, spec.format);
    for (int32_t run = 0; run < spec.listRuns; ++run) {
      const std::vector<AttrValue> own = spec.distinct ? NumberedList(d, "^#." + std::to_string(run)) : same;
      for (int32_t i = 0; i < spec.paragraphsPerRun; ++i) {
        const std::u16string p = u"item " + Number(run * spec.paragraphsPerRun + i) + u"\r";
        text += p;
        paragraphs.push_back({int32_t(p.size()), spec.listsOfTheirOwn ? plain_ : listed_,
                              spec.listsOfTheirOwn ? own : std::vector<AttrValue>{}});
        characters.push_back({int32_t(p.size()), doc_.noCharacterStyle, {}});
      }
      const std::u16string note = u"note " + Number(run) + u"\r";
      text += note;
      paragraphs.push_back({int32_t(note.size()), plain_, {}});
      characters.push_back({int32_t(note.size()), doc_.noCharacterStyle, {}});
    }
    paragraphs_ = int32_t(paragraphs.size());
    StorySpec story;
    TextRunSpec textRun;
    for (size_t at = 0; at < text.size(); at += kPieceUnits)
      textRun.pieces.push_back(vorn::test::Bytes(std::u16string_view(text).substr(at, kPieceUnits)));
    story.text = {{textRun}};
    story.paragraphs = Blocks(paragraphs);
    story.characters = Blocks(characters);
    story_ = doc_.stories.Add(story);
    AddFramedPage();
  }

  std::vector<uint8_t> Bytes() { return doc_.doc.Bytes(); }
  int32_t paragraphs() const { return paragraphs_; }

 private:
  static std::vector<AttrValue> Append(std::vector<AttrValue> a, const std::vector<AttrValue>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  static std::u16string Number(int32_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
  }

  std::vector<std::vector<FormatRunSpec>> Blocks(const std::vector<FormatRunSpec>& runs) const {
    std::vector<std::vector<FormatRunSpec>> blocks;
    for (size_t at = 0; at < runs.size(); at += size_t(spec_.runsPerBlock))
      blocks.emplace_back(runs.begin() + long(at),
                          runs.begin() + long(std::min(runs.size(), at + size_t(spec_.runsPerBlock))));
    return blocks;
  }

  // A document spread of one 612 x 792 page with the story's frame over the page.
  void AddFramedPage() {
    StyleDocument& d = doc_.doc;
    const int32_t layer = d.layers().empty() ? 0 : d.layers().front();
    const int32_t spread = d.NextUid(), pagesLayer = d.NextUid(), page = d.NextUid();
    const int32_t itemLayer = d.NextUid(), item = d.NextUid(), frame = d.NextUid();
    const FixtureData middle = FixtureData().F64(1).F64(0).F64(0).F64(1).F64(-306).F64(-396);
    d.model.Add(page, kPageClass)
        .Attr(347, FixtureData().I32(spread).I32(pagesLayer).I32(0))
        .Attr(340, FixtureData().F64(0).F64(0).F64(612).F64(792))
        .Attr(337, middle);
    d.model.Add(pagesLayer, kSpreadLayerClass)
        .Attr(770, FixtureData().I32(layer).I16(0))
        .Attr(771, FixtureData().I32(spread).I32(spread).UidList({page}));
    const int32_t content = doc_.stories.FrameContent(frame, doc_.stories.Thread(story_, {frame}));
    FixtureData path;  // one closed rectangle of corner points: (36, 36) to (576, 756)
    path.I32(1).I32(4);
    for (const auto& [x, y] : {std::pair{36.0, 36.0}, {36.0, 756.0}, {576.0, 756.0}, {576.0, 36.0}})
      path.I32(2).F64(x).F64(y);
    path.I16(0);
    d.model.Add(item, kTextFrameItemClass)
        .Attr(347, FixtureData().I32(spread).I32(itemLayer).UidList({content}))
        .Attr(5675, path)
        .Attr(337, middle);
    d.model.Add(itemLayer, kSpreadLayerClass)
        .Attr(770, FixtureData().I32(layer).I16(0))
        .Attr(771, FixtureData().I32(spread).I32(spread).UidList({item}));
    d.model.Add(spread, kSpreadClass)
        .Attr(1283, FixtureData().I32(spread).I32(0).UidList({pagesLayer, itemLayer}));
    d.ListSpread(false, spread);
  }

  ListDocumentSpec spec_;
  StoryDoc doc_;
  int32_t plain_ = 0;
  int32_t listed_ = 0;
  int32_t story_ = 0;
  int32_t paragraphs_ = 0;
};

}  // namespace vorn::test
