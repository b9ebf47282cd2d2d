/*
 * Builds synthetic InDesign documents whose size grows with one number n, one generator per
 * feature: style sheets, swatches, list runs, groups, subpaths, text boxes, paragraphs, tables and
 * missing links. Each generator fills a fixture model through the style, story, swatch and page
 * builders, and then serialises it. kFamilies maps each family's name to its list of n values and
 * its generator, and FindScaleFamily looks a family up by that name.
 */
#include "support/scale/ScaleDocuments.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "Common/ReadInDesign/Stories.h"
#include "colors/SwatchFixture.h"
#include "stories/StoryTestSupport.h"
#include "support/TestPictures.h"
#include "tables/TableFixture.h"

namespace vorn::test {

namespace {

constexpr int32_t kMajor = 7;  // the newest version the reader takes, as most real files are
constexpr double kPageWidth = kScalePageWidth, kPageHeight = kScalePageHeight;
constexpr double kMargin = 36;
constexpr int32_t kParagraphsPerBox = 40;
constexpr int32_t kRunsPerBlock = 200;  // real files keep a few hundred runs to a block
constexpr size_t kUnitsPerTextRun = 2000;
constexpr size_t kUnitsPerPiece = 500;  // a piece counts its units in 9 bits

// A document of one font family and the two basic styles, with stories and pages.
struct TextDocument {
  // A paged, little-endian document of version kMajor, with the font family registered before any
  // style or story refers to it.
  TextDocument() : story({FixtureFormat::kPaged, ByteOrder::kLittle, kMajor}), pages(story.doc) {
    story.doc.AddFontFamily("Arial", {"Regular", "Bold", "Italic"}, 0);
  }
  std::vector<uint8_t> Bytes() {
    // The pages are finished before the document is serialised, so the spreads built so far are
    // part of the bytes.
    pages.Finish();
    return story.doc.Bytes();
  }
  StyleDocument& doc() { return story.doc; }

  // story is declared before pages because pages is built from story.doc, and members are
  // initialised in declaration order.
  StoryDoc story;
  SpreadsOfOnePage pages;
};

// Runs cut into blocks as real files keep them.
template <typename Run>
std::vector<std::vector<Run>> InBlocks(const std::vector<Run>& runs, size_t perBlock = kRunsPerBlock) {
  // Cuts 450 runs at 200 to a block into blocks of 200, 200 and 50; no runs give no blocks.
  std::vector<std::vector<Run>> blocks;
  for (size_t i = 0; i < runs.size(); i += perBlock)
    blocks.emplace_back(runs.begin() + long(i), runs.begin() + long(std::min(runs.size(), i + perBlock)));
  return blocks;
}

// A story's text as runs of one-byte pieces.
std::vector<std::vector<TextRunSpec>> TextBlocks(std::u16string_view text) {
  std::vector<TextRunSpec> runs;
  // 4500 units make text runs of 2000, 2000 and 500. These are cut into 4, 4 and 1 pieces of up to
  // 500 units, and the runs go four to a block.
  for (size_t i = 0; i < text.size(); i += kUnitsPerTextRun) {
    const std::u16string_view run = text.substr(i, kUnitsPerTextRun);
    TextRunSpec spec;
    for (size_t k = 0; k < run.size(); k += kUnitsPerPiece) spec.pieces.push_back(Bytes(run.substr(k, kUnitsPerPiece)));
    runs.push_back(std::move(spec));
  }
  return InBlocks(runs, 4);
}

// Widens each byte to one UTF-16 unit, which maps exactly only for ASCII text.
std::u16string Units(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// A story made paragraph by paragraph: each paragraph is one paragraph run, and one character
// run unless it brings its own.
class StoryText {
 public:
  explicit StoryText(int32_t plainCharacterStyle) : plain_(plainCharacterStyle) {}

  // A paragraph (its return is added) of a style with local attributes; `emphasis`, when not 0,
  // is the character style of the paragraph's first word.
  void Paragraph(const std::string& text, int32_t style, std::vector<AttrValue> attrs = {}, int32_t emphasis = 0) {
    const std::u16string units = Units(text) + u"\r";
    text_ += units;
    // The length counts the added return. "Item 1 of run 1." gives 17.
    const int32_t length = int32_t(units.size());
    paragraphs_.push_back({length, style, std::move(attrs)});
    // With no space, find gives npos and the conversion makes word negative. The word > 0 test
    // therefore also rejects a text that starts with a space, so such paragraphs get a single
    // plain run.
    const int32_t word = int32_t(text.find(' '));
    if (emphasis != 0 && word > 0) {
      // For "Item 1 of run 1." the space is at 4, which gives an emphasis run of 4 and a plain run
      // of 13.
      characters_.push_back({word, emphasis, {}});
      characters_.push_back({length - word, plain_, {}});
    } else {
      characters_.push_back({length, plain_, {}});
    }
  }

  StorySpec Spec() const {
    return {TextBlocks(text_), InBlocks(paragraphs_), InBlocks(characters_), {}, {}};
  }
  int32_t paragraphs() const { return int32_t(paragraphs_.size()); }

 private:
  int32_t plain_;
  std::u16string text_;
  std::vector<FormatRunSpec> paragraphs_, characters_;
};

// Shows a story in a chain of text boxes, one on each of `boxes` new pages.
void ChainOnPages(TextDocument& d, int32_t story, int32_t boxes) {
  std::vector<int32_t> frames;
  // All frame uids are reserved before the thread is made, since Thread takes the whole chain.
  // Each frame then gets a new page, and a page item with a uid of its own at the page margins.
  for (int32_t i = 0; i < boxes; ++i) frames.push_back(d.doc().NextUid());
  const int32_t thread = d.story.stories.Thread(story, frames);
  for (int32_t frame : frames) {
    d.pages.Next();
    const int32_t content = d.story.stories.FrameContent(frame, thread);
    d.pages.Frame(d.doc().NextUid(), kMargin, kMargin, kPageWidth - 2 * kMargin, kPageHeight - 2 * kMargin,
                  {content});
  }
}

// A ceiling division with a floor of one: 0 and 40 paragraphs need one box, 41 need two.
int32_t BoxesFor(int32_t paragraphs) { return std::max(1, (paragraphs + kParagraphsPerBox - 1) / kParagraphsPerBox); }

// A paragraph style's list attributes: a numbered list ("1." and a tab) or bullets (a bullet and
// a tab), at a left indent of 18 pt.
std::vector<AttrValue> ListAttrs(const StyleDocument& doc, bool numbered) {
  if (numbered) {
    return {Int32Value(107521, 2), Int32Value(107531, 107639), RecordValue(107555, 107707, doc.Name("^#.^t")),
            DoubleValue(6934, 18)};
  }
  return {Int32Value(107521, 1), RecordValue(107526, 107571, FixtureData().I32(0).I32(0x2022)),
          RecordValue(107556, 107708, doc.Name("^t")), DoubleValue(6934, 18)};
}

// Two tab stops: decimal with a full stop and a leader, then left.
FixtureData Tabs() { return FixtureData().I16(2).F64(36).I16(3).I16('.').I16(1).I16('-').F64(72).I16(0).I16(0); }

}  // namespace

std::vector<uint8_t> StyleSheetsDocument(int32_t n) {
  TextDocument d;
  StyleDocument& doc = d.doc();
  // Chains of ten based-on styles, fifty styles to a style group.
  for (bool paragraph : {true, false}) {
    const char* kind = paragraph ? "Paragraph" : "Character";
    const int32_t root = paragraph ? d.story.noParagraphStyle : d.story.noCharacterStyle;
    // Paragraph styles take the odd extra: n = 125 gives 63 paragraph and 62 character styles.
    const int32_t count = paragraph ? (n + 1) / 2 : n / 2;
    int32_t previous = root, group = 0;
    for (int32_t i = 0; i < count; ++i) {
      // A new group opens at i = 0, 50, 100 and so on, named by its ordinal: "Paragraph group 2"
      // holds styles 51 to 100.
      if (i % 50 == 0) group = doc.AddGroup(paragraph, std::string(kind) + " group " + std::to_string(i / 50 + 1));
      std::vector<AttrValue> attrs = {DoubleValue(6915, 8 + i % 9)};
      if (paragraph) {
        attrs.push_back(DoubleValue(6934, (i % 5) * 6.0));
        if (i % 7 == 0) attrs.push_back(RecordValue(6953, 6922, Tabs()));
      } else if (i % 3 == 0) {
        attrs.push_back(RecordValue(6914, 6914, doc.Name("Bold").U8(0)));
      }
      // Every tenth style is based on the root and the next nine on their predecessor, which gives
      // chains of ten.
      const int32_t basedOn = i % 10 == 0 ? root : previous;
      previous = doc.AddStyle(paragraph, {std::string(kind) + " " + std::to_string(i + 1), basedOn, 0, attrs, group});
    }
  }
  // One page is added, so the document has a page even though it holds no text.
  d.pages.Next();
  return d.Bytes();
}

namespace {

// A document of one font and one page whose swatch lists name the swatches and inks made.
struct SwatchBook {
  SwatchBook() : d(kMajor) { d.doc.AddFont("Arial"); }
  std::vector<uint8_t> Bytes() {
    d.List(swatches);
    d.Inks(inks);
    SpreadsOfOnePage pages(d.doc);
    pages.Next();
    pages.Finish();
    return d.Bytes();
  }
  SwatchDocument d;
  std::vector<int32_t> swatches, inks;
};

}  // namespace

std::vector<uint8_t> SwatchesDocument(int32_t n) {
  SwatchBook book;
  SwatchDocument& d = book.d;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t uid = d.doc.NextUid();
    const std::string name = "Swatch " + std::to_string(i + 1);
    // a steps through 0 to 1 in hundredths as i goes round 101 values, and b steps once each time
    // a wraps. i = 205 gives a = 0.03 and b = 0.02.
    const double a = (i % 101) / 100.0, b = (i / 101 % 101) / 100.0;
    // The kind of swatch follows i % 8: 3 is RGB, 5 is Lab, 7 is a spot swatch with its own ink,
    // and the rest are process swatches whose fourth value is (i % 3) / 4.
    switch (i % 8) {
      case 3:
        d.Add(uid).Attr(7952, d.Named(name)).Attr(7937, RgbData(a, b, 1 - a));
        break;
      case 5:
        d.Add(uid).Attr(7952, d.Named(name)).Attr(7937, LabData(100 * a, 50 - 100 * b, 20));
        break;
      case 7: {  // a spot colour of its own ink
        const int32_t ink = d.doc.NextUid();
        d.Ink(ink, name);
        // Only spot swatches add an ink, so the ink list has about n / 8 entries, while every
        // swatch goes in the swatch list.
        book.inks.push_back(ink);
        d.Process(uid, name, a, b, 0.5, 0).Attr(7945, InkListData({ink}));
        break;
      }
      default:
        d.Process(uid, name, a, b, 1 - a, (i % 3) / 4.0);
        break;
    }
    book.swatches.push_back(uid);
  }
  return book.Bytes();
}

std::vector<uint8_t> CaseVariantSwatchesDocument(int32_t n) {
  static const std::string kBases[] = {"processgreenish", "warmredcolours", "deepskyblueish", "goldenrodtones"};
  SwatchBook book;
  for (int32_t i = 0; i < n; ++i) {
    // Variant v of its name: letter k upper case where bit k of v is set.
    std::string name = kBases[i % 4];
    // Names repeat by case alone. i = 9 takes base 1 ("warmredcolours") with v = 2, which gives
    // "wArmredcolours". With n of 1000 or less, v stays below 256, so only the first eight letters
    // change.
    const int32_t v = i / 4;
    for (size_t k = 0; k < name.size(); ++k)
      if ((v >> k) & 1) name[k] = char(std::toupper(static_cast<unsigned char>(name[k])));
    const int32_t uid = book.d.doc.NextUid();
    book.d.Process(uid, name, (i % 100) / 100.0, (i % 7) / 7.0, 0.2, 0);
    book.swatches.push_back(uid);
  }
  return book.Bytes();
}

std::vector<uint8_t> ListRunsDocument(int32_t n) {
  TextDocument d;
  const int32_t body = d.doc().AddStyle(true, {"Body", d.story.noParagraphStyle, 0, {DoubleValue(6915, 11)}});
  StoryText text(d.story.noCharacterStyle);
  for (int32_t run = 0; run < n; ++run) {
    // Each run is three list paragraphs, numbered on even runs and bulleted on odd ones, then one
    // plain paragraph: 4n paragraphs in all.
    const bool numbered = run % 2 == 0;
    for (int32_t k = 1; k <= 3; ++k)
      text.Paragraph("Item " + std::to_string(k) + " of run " + std::to_string(run + 1) + ".", body,
                     ListAttrs(d.doc(), numbered));
    text.Paragraph("A plain paragraph between the runs.", body);
  }
  const int32_t story = d.story.stories.Add(text.Spec());
  ChainOnPages(d, story, BoxesFor(text.paragraphs()));
  return d.Bytes();
}

std::vector<uint8_t> OwnListsDocument(int32_t n) {
  TextDocument d;
  const int32_t body = d.doc().AddStyle(true, {"Body", d.story.noParagraphStyle, 0, {DoubleValue(6915, 11)}});
  StoryText text(d.story.noCharacterStyle);
  for (int32_t i = 0; i < n; ++i) {
    // i = 9 gives "Part 2.2". Each paragraph's numbering text starts with its own part, so no two
    // paragraphs share one.
    const std::string part = "Part " + std::to_string(i / 8 + 1) + "." + std::to_string(i % 8 + 1);
    text.Paragraph("The paragraph of " + part + ".", body,
                   {Int32Value(107521, 2), Int32Value(107531, 107639), RecordValue(107555, 107707, d.doc().Name(part + ".^#^t")),
                    DoubleValue(6934, 18)});
  }
  const int32_t story = d.story.stories.Add(text.Spec());
  ChainOnPages(d, story, BoxesFor(n));
  return d.Bytes();
}

std::vector<uint8_t> SharedGroupsDocument(int32_t levels) {
  TextDocument d;
  d.pages.Next();
  // Level 0: two frames; level k: two groups that both hold the two items of level k - 1.
  int32_t a = d.doc().NextUid(), b = d.doc().NextUid();
  d.pages.Frame(a, 100, 100, 20, 20, {}, false);
  d.pages.Frame(b, 140, 100, 20, 20, {}, false);
  // Each level's two groups both hold the previous level's two items, so every item has two
  // parents. Unfolded as a tree, a top group reaches 2^(levels - 1) copies of each frame: 524288
  // at 20 levels.
  for (int32_t level = 1; level <= levels; ++level) {
    const int32_t groupA = d.doc().NextUid(), groupB = d.doc().NextUid();
    // The final argument is true only for the first group of the top level.
    d.pages.Item(kGroupClassId, groupA, {a, b}, level == levels);
    d.pages.Item(kGroupClassId, groupB, {a, b}, false);
    a = groupA;
    b = groupB;
  }
  return d.Bytes();
}

std::vector<uint8_t> SubpathsDocument(int32_t n) {
  TextDocument d;
  d.pages.Next();
  // Round shapes of three curve points on a square grid that fills the page inside its margins
  // (with the point that closes each, 16 000 of them stay within the 65 536 points of a shape).
  const int32_t columns = std::max(1, int32_t(std::ceil(std::sqrt(double(n)))));
  // The radius of 0.4 cells leaves a gap between neighbours. A handle of 0.7698 r is 4/3 tan(30
  // degrees) times r, the usual Bezier length for a 120-degree arc.
  const double cell = (kPageWidth - 2 * kMargin) / columns, r = 0.4 * cell, handle = 0.7698 * r;
  constexpr double kThird = 2.0943951023931953;  // 120 degrees
  std::vector<SubpathDef> subpaths;
  for (int32_t i = 0; i < n; ++i) {
    const double cx = (i % columns + 0.5) * cell, cy = (i / columns + 0.5) * cell;
    SubpathDef shape;
    for (int32_t k = 0; k < 3; ++k) {
      const double a = k * kThird, x = cx + r * std::cos(a), y = cy + r * std::sin(a);
      // The handle runs along the tangent (-sin a, cos a), so each point's in- and out-handles lie
      // on one line and the outline stays smooth.
      const double tx = -std::sin(a) * handle, ty = std::cos(a) * handle;
      shape.points.push_back(Curve(x - tx, y - ty, x, y, x + tx, y + ty));
    }
    subpaths.push_back(std::move(shape));
  }
  // All n shapes are subpaths of one item, placed with its origin at the margins.
  d.pages.Item(kItemClassId, d.doc().NextUid(), {}).Attr(5675, PathData(subpaths)).Attr(337, SpreadsOfOnePage::At(kMargin, kMargin));
  return d.Bytes();
}

std::vector<uint8_t> TextBoxesDocument(int32_t n) {
  TextDocument d;
  const int32_t body = d.doc().AddStyle(true, {"Body", d.story.noParagraphStyle, 0, {DoubleValue(6915, 11)}});
  constexpr int32_t kPerPage = 10;
  for (int32_t i = 0; i < n; ++i) {
    // A new page starts every ten boxes. The boxes stand 70 pt apart and are 60 pt tall, and each
    // threads its own one-paragraph story through a single frame.
    if (i % kPerPage == 0) d.pages.Next();
    StoryText text(d.story.noCharacterStyle);
    text.Paragraph("Box " + std::to_string(i + 1) + " has a story of its own.", body);
    const int32_t story = d.story.stories.Add(text.Spec());
    const int32_t frame = d.doc().NextUid();
    const int32_t content = d.story.stories.FrameContent(frame, d.story.stories.Thread(story, {frame}));
    d.pages.Frame(d.doc().NextUid(), kMargin, kMargin + 70.0 * (i % kPerPage), kPageWidth - 2 * kMargin, 60,
                  {content});
  }
  return d.Bytes();
}

std::vector<uint8_t> ParagraphsDocument(int32_t n) {
  TextDocument d;
  const int32_t numbered = d.doc().AddStyle(
      true, {"Numbered", d.story.noParagraphStyle, 0, ListAttrs(d.doc(), true)});
  const int32_t emphasis = d.doc().AddStyle(false, {"Emphasis", d.story.noCharacterStyle, 0, {Int16Value(6954, 1)}});
  StoryText text(d.story.noCharacterStyle);
  for (int32_t i = 0; i < n; ++i)
    text.Paragraph("Paragraph " + std::to_string(i + 1) + " of the running list.", numbered, {},
                   i % 4 == 0 ? emphasis : 0);
  const int32_t story = d.story.stories.Add(text.Spec());
  ChainOnPages(d, story, BoxesFor(n));
  return d.Bytes();
}

std::vector<uint8_t> TableCellsDocument(int32_t n, int32_t cellsPerTable) {
  constexpr int32_t kColumns = 8, kRowsPerBlock = 64;
  TextDocument d;
  const int32_t rowsPerTable = std::max(1, cellsPerTable / kColumns);
  // n = 2000 with 1000 cells per table gives 250 rows in all and 125 rows to a table, so two
  // tables; the last table takes whatever rows are left.
  for (int32_t rowsLeft = std::max(1, n / kColumns); rowsLeft > 0; rowsLeft -= rowsPerTable) {
    const int32_t rows = std::min(rowsLeft, rowsPerTable);
    TableDef def;
    def.rows = rows;
    def.columns = kColumns;
    std::vector<RowEntryDef> entries(size_t(rows), UniformRow(kColumns, 60, 14));
    def.blocks = InBlocks(entries, kRowsPerBlock);
    const TableUids table = AddTable(d.doc(), def);
    // The story: a letter, the table's anchor, its end, a return; then each cell's text.
    std::u16string text = u"x\x16\x17\r";
    // The first range covers the four opening units with 0 for the table and the cell. Each later
    // range covers one cell's text and names the table model and the cell's index.
    std::vector<RangeRunSpec> ranges = {{int32_t(text.size()), 0, 0}};
    for (int32_t cell = 0; cell < rows * kColumns; ++cell) {
      // Cell texts repeat every 1000 cells, each followed by a return.
      const std::u16string cellText = Units(std::to_string(cell % 1000)) + u"\r";
      text += cellText;
      ranges.push_back({int32_t(cellText.size()), table.model, cell});
    }
    const int32_t length = int32_t(text.size());
    const int32_t story = d.story.stories.Add({TextBlocks(text),
                                               {{{length, d.story.noParagraphStyle, {}}}},
                                               {{{length, d.story.noCharacterStyle, {}}}},
                                               {{{2, kInlineTable, table.anchor}, {length - 2}}},
                                               InBlocks(ranges)});
    ChainOnPages(d, story, 1);
  }
  return d.Bytes();
}

namespace {

constexpr int32_t kImageClass = 5890;
constexpr int32_t kPreviewClass = 5896;
constexpr int32_t kDataClass = 297;
constexpr int32_t kLinkClass = 35906;
constexpr int32_t kLinkLocationClass = 35905;

}  // namespace

int32_t LinkedImage(DocumentFixture& doc, const std::string& path, const std::vector<uint8_t>& preview,
                    int32_t stored, int32_t previewClass) {
  // The preview and data uids are reserved only when a preview is given. An empty preview leaves
  // the image with no preview attribute and no preview objects.
  const int32_t image = doc.NextUid(), link = doc.NextUid(), location = doc.NextUid();
  const int32_t previewUid = preview.empty() ? 0 : doc.NextUid(), data = preview.empty() ? 0 : doc.NextUid();
  // The image points to the link, the link to its location, and the location holds the path, the
  // stored value and the format name.
  FixtureObject& o = doc.model.Add(image, kImageClass)
                         .Attr(5683, RectData(0, 0, 200, 100))
                         .Attr(337, Matrix(0.5, 0, 0, 0.5, 0, 0))
                         .Attr(36028, FixtureData().I32(0x101).I32(1).I32(link));
  if (previewUid != 0) {
    o.Attr(5901, FixtureData().I32(previewUid));
    doc.model.Add(previewUid, kPreviewClass)
        .Attr(5897, FixtureData().I32(previewClass))
        .Attr(281, FixtureData().I32(data));
    doc.model.Add(data, kDataClass).raw = preview;
  }
  // The same file name record goes into both the link and its location.
  const FixtureData fileId = doc.Name("file " + std::to_string(image));
  doc.model.Add(link, kLinkClass)
      .Attr(35995, FixtureData()
                       .I32(0)
                       .I32(0x101)
                       .I32(location)
                       .I32(1)
                       .I32(0)
                       .I32(0)
                       .I32(0)
                       .I32(0)
                       .Append(fileId)
                       .I32(0x01D551F6)
                       .I32(0x7E8D6E91));
  doc.model.Add(location, kLinkLocationClass)
      .Attr(35986, FixtureData()
                       .U8(1)
                       .I32(int32_t(path.size()))
                       .Text(path)
                       .I32(0x101)
                       .I32(0)
                       .I32(0)
                       .I32(stored)
                       .Append(fileId)
                       .I32(0)
                       .I32(0)
                       .I32(0)
                       .I32(0)
                       .Append(doc.Name("TIFF")));
  return image;
}

std::vector<uint8_t> MissingLinksDocument(int32_t n) {
  // A 16 by 8 JPEG made once for all calls. If GraphicsMagick cannot write it, it is empty and the
  // images get no preview.
  static const std::vector<uint8_t> preview = TestPictureBytes("JPEG", 16, 8, 72);
  TextDocument d;
  constexpr int32_t kPerPage = 8;
  for (int32_t i = 0; i < n; ++i) {
    if (i % kPerPage == 0) d.pages.Next();
    const int32_t image =
        LinkedImage(d.doc(), "file:C:/Missing pictures/picture " + std::to_string(i + 1) + ".tif", preview);
    // Eight images to a page, in two columns 280 pt apart and four rows 180 pt apart.
    const int32_t place = i % kPerPage;
    d.pages.Frame(d.doc().NextUid(), kMargin + 280.0 * (place % 2), kMargin + 180.0 * (place / 2), 100, 50, {image})
        .Attr(5667, FixtureData().I16(1));
  }
  return d.Bytes();
}

namespace {

// N, 2N, ... 64N.
std::vector<int32_t> To64N(int32_t n) { return {n, 2 * n, 4 * n, 8 * n, 16 * n, 32 * n, 64 * n}; }

// To64N(125) gives the sizes 125, 250, 500 up to 8000. The tables family calls TableCellsDocument
// through a lambda, so the cells per table take their default value.
const ScaleFamily kFamilies[] = {
    {"styles", "style sheets", To64N(125), 12, &StyleSheetsDocument},
    {"swatches", "swatches", {1000, 2000, 4000, 8000}, 16, &SwatchesDocument},
    {"casenames", "case-variant names", {125, 250, 500, 1000}, 12, &CaseVariantSwatchesDocument},
    {"listruns", "list runs", To64N(125), 6, &ListRunsDocument},
    {"ownlists", "lists of their own", To64N(64), 6, &OwnListsDocument},
    {"groups", "group levels", {3, 5, 10, 20}, 4, &SharedGroupsDocument},
    {"subpaths", "subpaths", To64N(250), 8, &SubpathsDocument},
    {"boxes", "text boxes", To64N(500), 12, &TextBoxesDocument},
    {"paragraphs", "paragraphs", To64N(1500), 50, &ParagraphsDocument},
    {"tables", "table cells", {2000, 4000, 8000, 16000}, 48, [](int32_t n) { return TableCellsDocument(n); }},
    {"missinglinks", "missing links", {125, 250, 500, 1000}, 10, &MissingLinksDocument},
};

}  // namespace

std::span<const ScaleFamily> ScaleFamilies() { return kFamilies; }

// A linear search by exact name, giving nullptr when no family matches.
const ScaleFamily* FindScaleFamily(std::string_view name) {
  for (const ScaleFamily& f : kFamilies)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace vorn::test
