// Writes the fuzz seed corpus: small files of both container formats and data orders, documents
// with styles and with page items, and whole documents (root, workspace with preferences,
// languages and fonts, layers, master spread and spread with pages and a box, a section) for the
// conversion; documents of every area's fixture builders (swatches, lists, layers, masters and
// sections, wide spreads split over host spreads, override lists, page items and groups,
// pictures, tables edited in InDesign); every scale family at its small size; and every real
// sample document (.indd) of the samples folder, when there is one.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Common/ReadInDesign/Stories.h"
#include "colors/SwatchFixture.h"
#include "items/ItemFixture.h"
#include "layout/LayoutDocument.h"
#include "readdriver/DocumentFixture.h"
#include "stories/StoryFixture.h"
#include "stories/StoryTestSupport.h"
#include "styles/StyleFixture.h"
#include "support/IndesignFixture.h"
#include "support/TestPictures.h"
#include "support/scale/ScaleDocuments.h"
#include "tables/TableFixture.h"

namespace {

using vorn::ByteOrder;
using vorn::test::DocumentFixture;
using vorn::test::FixtureData;
using vorn::test::FixtureDoc;
using vorn::test::FixtureFormat;
using vorn::test::FixtureSegment;

FixtureDoc Model(FixtureFormat format, ByteOrder order, bool continued) {
  FixtureDoc doc;
  doc.format = format;
  doc.order = order;
  doc.Add(1, 0xE01)
      .Attr(769, FixtureData().UidList({3, 4}))
      .Attr(5121, FixtureData().I32(0).I32(0).UidList({5}))
      .Attr(1281, FixtureData().UidList({}));
  doc.Add(2, 0x2202)
      .Attr(316, vorn::test::CountedString(u"Swatch name", true))
      .Attr(317, vorn::test::CountedString(u"Plain name", false))
      .Attr(1331, FixtureData().F64(1.5).I32(2))
      .Attr(7938, FixtureData().UidList({8, 9, 14}))
      .Attr(7948, FixtureData().UidList({10}));
  doc.Add(3, 770).Attr(100, FixtureData().Text(std::string(300, 'x')));
  doc.Add(4, 770).Attr(100, FixtureData().I16(1).I16(2));
  doc.Add(5, 7937).Attr(101, FixtureData().Text(std::string(5000, 'y')));
  doc.Add(6, 297).raw = std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13};
  doc.Add(7, 501).withoutData = true;
  // Swatches: a colour of a colour library, a gradient, the None swatch and an ink.
  doc.Add(8, 7941)
      .Attr(7952, FixtureData().Append(vorn::test::CountedString(u"PANTONE 185 C", false)).I32(0).I32(0).I32(0).I32(
                      0x7B00 + 12))
      .Attr(7937, FixtureData().I32(6).I16(4).F64(0).F64(1).F64(1).F64(0))
      .Attr(7945, FixtureData().I32(0).I32(1).I32(10))
      .Attr(7972, FixtureData().F64(-1).I32(0));
  doc.Add(9, 21763).Attr(21763, FixtureData().I16(2).I32(8).I32(14).F64(0).F64(1).F64(0.25).F64(1).I32(2));
  doc.Add(14, 28171).Attr(7984, vorn::test::CountedString(u"None", false));
  doc.Add(10, 7943).Attr(7949, vorn::test::CountedString(u"PANTONE 185 C", false));
  if (continued && format == FixtureFormat::kPaged) {
    doc.objects[2].segments = {{FixtureSegment::Kind::kChunk, 13, {}},
                               {FixtureSegment::Kind::kChunk, -1, {100, 195}}};
  }
  return doc;
}

// A spread with a page, a layer of frames (a turned rectangle with stroke and fill, a line, a
// text frame, an oval), a group holding a frame, a guide and a group of two frames, and a page
// override list.
FixtureDoc ItemsModel(FixtureFormat format, ByteOrder order) {
  FixtureDoc doc;
  doc.format = format;
  doc.order = order;
  const auto path = [](std::initializer_list<std::pair<double, double>> points, int16_t open) {
    FixtureData d;
    d.I32(1).I32(int32_t(points.size()));
    for (const auto& [x, y] : points) d.I32(2).F64(x).F64(y);
    return d.I16(open);
  };
  const auto list = [](int32_t spread, std::initializer_list<int32_t> uids) {
    return FixtureData().I32(spread).I32(spread).UidList(uids);
  };
  const FixtureData turned = FixtureData().F64(0.8).F64(0.6).F64(-0.6).F64(0.8).F64(10).F64(-20);
  doc.Add(1, 0xE01)
      .Attr(769, FixtureData().UidList({3}))
      .Attr(5121, FixtureData().UidList({}))
      .Attr(1281, FixtureData().UidList({10}));
  doc.Add(2, 0x2202).Attr(1331, FixtureData().F64(1.5).I32(2));
  doc.Add(3, 770).Attr(772, FixtureData().I16(0).I16(0).I16(0).I16(0).I16(0).I32(5).I16(1).I16(0));
  doc.Add(10, 1281).Attr(1283, FixtureData().I32(10).I32(0).UidList({11, 12}));
  doc.Add(11, 769).Attr(770, FixtureData().I32(3).I16(0)).Attr(771, list(10, {20}));
  doc.Add(12, 769).Attr(770, FixtureData().I32(3).I16(1)).Attr(771, list(10, {21, 22, 23, 24, 25}));
  doc.Add(20, 1295)
      .Attr(347, list(10, {}))
      .Attr(340, FixtureData().F64(0).F64(0).F64(612).F64(792))
      .Attr(337, FixtureData().F64(1).F64(0).F64(0).F64(1).F64(100).F64(100))
      .Attr(5124, FixtureData().I32(1).I32(1).I32(40).I32(1).I32(21));
  FixtureData graphics;
  graphics.I32(2).I32(28260).I16(12).I16(1).I32(0).I16(4).I32(7);
  graphics.I32(28264).I16(16).I16(1).I32(0).I16(8).F64(9);
  doc.Add(21, 25089)
      .Attr(347, list(10, {}))
      .Attr(5675, path({{0, 0}, {0, 50}, {80, 50}, {80, 0}}, 0))
      .Attr(337, turned)
      .Attr(28163, graphics)
      .Attr(14083, FixtureData().I16(1).I16(1).I32(0).F64(1).F64(2).F64(3).F64(4));
  doc.Add(22, 25089).Attr(347, list(10, {})).Attr(5675, path({{0, 0}, {100, 30}}, 1));
  doc.Add(23, 25089)
      .Attr(347, FixtureData().I32(10).I32(12).UidList({30}))
      .Attr(5675, path({{0, 0}, {0, 9}, {9, 9}}, 0));
  doc.Add(30, 611)
      .Attr(721, FixtureData().I32(2).F64(12))
      .Attr(718, FixtureData().I16(2).I16(1).F64(3).F64(4));
  doc.Add(24, 1025).Attr(347, list(10, {26, 27, 28})).Attr(1037, turned);
  doc.Add(28, 1025).Attr(347, list(10, {29, 31}));  // a group in the group
  doc.Add(29, 25089).Attr(347, list(10, {})).Attr(5675, path({{10, 10}, {20, 10}, {20, 20}, {10, 20}}, 0));
  doc.Add(31, 25089).Attr(347, list(10, {})).Attr(5675, path({{30, 10}, {40, 10}, {40, 20}, {30, 20}}, 0));
  doc.Add(26, 25089).Attr(347, list(10, {})).Attr(5675, path({{1, 1}, {5, 1}, {5, 5}, {1, 5}}, 0));
  doc.Add(27, 13057).Attr(347, list(10, {})).Attr(13064, FixtureData().F64(100).I32(20).I16(1));
  doc.Add(25, 25089)
      .Attr(5675, path({{2, 2}, {8, 3}}, 1))
      .Attr(347, list(10, {}))
      .Attr(11275, FixtureData()
                       .I16(0x7B7B)
                       .I32(1)
                       .Append(vorn::test::CountedString(u"Label", false))
                       .Append(vorn::test::CountedString(u"Logo", false)));
  return doc;
}

// Styles in a group, with tabs and a lead-in, based on the no-style.
std::vector<uint8_t> StyleSeed(FixtureFormat format, ByteOrder order) {
  using namespace vorn::test;
  StyleDocument doc(format == FixtureFormat::kOld ? 3 : 5, order, format);
  doc.SetDefaults(TextBasics(12));
  const int32_t none = doc.AddStyle(true, {"[No paragraph style]", 0, 0, TextBasics(12)});
  const int32_t chapter = doc.AddGroup(true, "Chapter");
  FixtureData tabs;
  tabs.I16(2).F64(36).I16(3).I16('.').I16(1).I16('-').F64(72).I16(0).I16(0);
  FixtureData leadIn;
  leadIn.I32(1).I32(none).I32(6).I16(0x4006).Text("(^n)12");
  doc.AddStyle(true, {"Heading", none, 0, {DoubleValue(6915, 18), RecordValue(6953, 6922, tabs),
                                           RecordValue(7029, 7096, leadIn)}, chapter});
  const int32_t noChar = doc.AddStyle(false, {"[No character style]", 0, 0, {}});
  doc.AddStyle(false, {"Strong", noChar, 0, {RecordValue(6914, 6914, doc.Name("Bold").U8(0))}});
  return doc.Bytes();
}

// A spread whose two text frames show one story (a chain): text with page numbers, a variable, a
// footnote, an anchored frame, a table of two rows with its cells' text after the footnote's, and
// the host's special characters; paragraph and character runs with styles and local attributes,
// inline objects and run ranges.
std::vector<uint8_t> StorySeed(FixtureFormat format, ByteOrder order) {
  using namespace vorn::test;
  StyleDocument doc(format == FixtureFormat::kOld ? 3 : 5, order, format);
  doc.SetDefaults(TextBasics(12));
  const int32_t noPara = doc.AddStyle(true, {"[No paragraph style]", 0, 0, TextBasics(12)});
  // Body is a numbered list ("1." and a tab) at level 1, the story's second paragraph its second
  // level ("1.1" and a tab); the real samples bring bullet lists.
  const int32_t body = doc.AddStyle(true, {"Body",
                                           noPara,
                                           0,
                                           {DoubleValue(6915, 14), Int32Value(6917, 1), Int32Value(107521, 2),
                                            Int32Value(107531, 107639), RecordValue(107555, 107707, doc.Name("^#.^t")),
                                            Int32Value(107544, 1), DoubleValue(6934, 18)}});
  const std::vector<AttrValue> level2 = {Int32Value(107521, 2), Int32Value(107544, 2), Int32Value(107531, 107639),
                                         RecordValue(107555, 107707, doc.Name("^1.^#^t")), DoubleValue(6934, 36)};
  const int32_t noChar = doc.AddStyle(false, {"[No character style]", 0, 0, {}});
  const int32_t strong = doc.AddStyle(false, {"Strong", noChar, 0, {Int16Value(6954, 1)}});
  StoryWriter writer(doc);
  const int32_t variable = doc.NextUid();
  doc.model.Add(variable, 51892).Attr(10429, FixtureData().Append(doc.Name("File Name")).I32(0).I32(51878));
  doc.Workspace().Attr(10378, FixtureData().UidList({variable}));
  const int32_t reference = doc.NextUid();
  doc.model.Add(reference, 51812).Attr(4107, doc.Name("File Name"));
  const int32_t note = doc.NextUid();
  doc.model.Add(note, 591).Attr(100, FixtureData().I32(0));
  const int32_t inner = doc.NextUid();
  doc.model.Add(inner, 25089)
      .Attr(347, FixtureData().I32(0).I32(0).UidList({}))
      .Attr(340, FixtureData().F64(0).F64(0).F64(20).F64(10));
  const int32_t anchor = doc.NextUid();
  doc.model.Add(anchor, 610)
      .Attr(10240, FixtureData().F64(0).F64(0).F64(0).F64(1).F64(3.5).I16(1))
      .Attr(712, FixtureData().I32(0).I32(0).UidList({inner}));
  const TableUids table = AddTable(doc, UniformTable(2, 1, 40, 12));
  const int32_t story = writer.Add(
      {{{{{Bytes(u"Page \x18 of \x19 in \x18:\x07\x0a\xa0\x08\x03\x04 "), Wide(u"\xfeff\xfffc\x2011\xe002"),
           Bytes(u"\x16\x17\r\r")}}},
        {Text(u"\x04\tNote\rA\rB\r")}},
       {{{32, body, {}},
         {11, noPara, {RecordValue(6953, 6922, FixtureData().I16(1).F64(36).I16(0).I16(0)), level2[0], level2[1], level2[2],
                       level2[3], level2[4]}}}},
       {{{5, noChar, {}},
         {1, noChar, {Int32Value(6921, 3)}},
         {4, strong, {DoubleValue(6939, 16)}},
         {1, noChar, {Int32Value(6921, 1)}},
         {32, noChar, {}}}},
       {{{6, vorn::kInlineNamedReference, reference},
         {17, vorn::kInlineFootnote, note},
         {3, vorn::kInlineAnchoredItem, anchor},
         {3, vorn::kInlineTable, table.anchor},
         {14}}},
       {{{32, 0, 0}, {7, note, 0}, {2, table.model, 0}, {2, table.model, 1}}}});
  const int32_t first = doc.NextUid(), second = doc.NextUid();
  const int32_t thread = writer.Thread(story, {first, second});
  const int32_t spread = doc.NextUid(), pages = doc.NextUid(), items = doc.NextUid(), page = doc.NextUid();
  std::vector<int32_t> frames;
  for (int32_t f : {first, second}) {
    const int32_t item = doc.NextUid();
    const double top = 10 + 60.0 * double(frames.size());
    const int32_t content = writer.FrameContent(f, thread);
    doc.model.Add(item, 25089)
        .Attr(347, FixtureData().I32(spread).I32(items).UidList({content}))
        .Attr(5675, FixtureData()
                        .I32(1)
                        .I32(4)
                        .I32(2)
                        .F64(10)
                        .F64(top)
                        .I32(2)
                        .F64(10)
                        .F64(top + 50)
                        .I32(2)
                        .F64(200)
                        .F64(top + 50)
                        .I32(2)
                        .F64(200)
                        .F64(top)
                        .I16(0));
    frames.push_back(item);
  }
  doc.model.Add(page, 1295)
      .Attr(347, FixtureData().I32(spread).I32(pages).UidList({}))
      .Attr(340, FixtureData().F64(0).F64(0).F64(612).F64(792));
  doc.model.Add(pages, 769)
      .Attr(770, FixtureData().I32(doc.layers().front()).I16(0))
      .Attr(771, FixtureData().I32(spread).I32(spread).UidList({page}));
  doc.model.Add(items, 769)
      .Attr(770, FixtureData().I32(doc.layers().front()).I16(1))
      .Attr(771, FixtureData().I32(spread).I32(spread).UidList(frames));
  doc.model.Add(spread, 1281).Attr(1283, FixtureData().I32(spread).I32(0).UidList({pages, items}));
  doc.ListSpread(false, spread);
  return doc.Bytes();
}

FixtureData Zeros(size_t n) { return FixtureData().Bytes(std::vector<uint8_t>(n, 0)); }

std::vector<uint8_t> WholeDocument(int32_t major, ByteOrder order, FixtureFormat format) {
  DocumentFixture doc(major, order, format);
  vorn::test::LayerSpec pages;
  pages.name = "Pages";
  pages.isLayer = 0;
  doc.AddLayer(pages);
  doc.AddLayer({});
  doc.AddSpread(true, {vorn::test::PageBounds{}});
  doc.AddSpread(false, {vorn::test::PageBounds{}, vorn::test::PageBounds{612, 0, 1224, 792, 1501}}, true);
  doc.AddSection();
  doc.AddFont("Minion Pro");
  doc.SetLanguages({{-1, "German: Swiss"}, {3, "English: USA"}});
  vorn::test::FixtureObject& ws = doc.Workspace();
  ws.Attr(4610, FixtureData().I32(4614).I32(4609));
  ws.Attr(1331, Zeros(38).I32(2).I16(0).I32(1).Append(Zeros(20)));
  ws.Attr(1375, Zeros(2).F64(12.5).F64(0.25).Append(Zeros(8)));
  FixtureData text;
  text.F64(70).F64(58.3).F64(60).F64(33.3).F64(-25).Append(Zeros(84)).I16(1).Append(Zeros(20));
  ws.Attr(640, text);
  return doc.Bytes();
}

// A document with two tables: one of cell runs with values (edges, a fill, insets, a rotation),
// a merged row entry, a covered cell and a span; one of two blocks.
std::vector<uint8_t> TableSeed(int32_t major, ByteOrder order) {
  using namespace vorn::test;
  DocumentFixture doc(major, order);
  doc.AddSpread(false, {PageBounds{}});
  TableDef t;
  t.rows = 3;
  t.columns = 3;
  t.headerRows = 1;
  t.tableValues = {Dbl(46675, 2), Int(46676, 24), Dbl(46764, 50), Stroke(46686, 23082)};
  t.rowList = std::vector<RowRunDef>{{3, {Dbl(46604, 20, 46621)}}};
  RowEntryDef first;
  first.runs = {{2, {Dbl(46661, 0.5), Int(46665, 24), Int(46653, 24), Dbl(46654, 30)}}, {1, {}, 0x10000}};
  first.sizeRows = {{Sized(60, 20), Covered(), Sized(30, 10)}};
  RowEntryDef merged;
  merged.rows = 2;
  merged.runs = {{3, {Dbl(46636, 2), Dbl(46709, 90), Int(46807, 0)}}};
  merged.sizeRows = {{Sized(30, 10), Sized(30, 10), Sized(30, 10)}, {Sized(30, 10), Sized(30, 10), Sized(30, 10)}};
  t.blocks = {{first, merged}};
  AddTable(doc, t);
  TableDef two = UniformTable(2, 2, 40, 12);
  two.blocks.push_back({UniformRow(2, 40, 12)});
  two.rows = 3;
  AddTable(doc, two);
  return doc.Bytes();
}

// A whole document whose page holds a picture frame with a preview of the class and bytes (a
// Photoshop file, a GIF), so that the conversion reaches the host's readers of those kinds.
std::vector<uint8_t> PictureSeed(int32_t previewClass, std::vector<uint8_t> preview) {
  DocumentFixture doc(7, ByteOrder::kLittle);
  doc.AddLayer({});
  doc.AddSpread(true, {vorn::test::PageBounds{}});
  doc.AddSpread(false, {vorn::test::PageBounds{}}, true);
  doc.AddSection();
  doc.AddFont("Minion Pro");
  int32_t frame = 0;  // the spread's last page item becomes the picture frame
  for (const vorn::test::FixtureObject& o : doc.model.objects)
    if (o.classId == vorn::test::kPageClass) frame = o.uid;
  const int32_t image = doc.NextUid(), previewObject = doc.NextUid(), data = doc.NextUid();
  FixtureData path;
  path.I32(1).I32(4);
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {0.0, 50.0}, {80.0, 50.0}, {80.0, 0.0}}) path.I32(2).F64(x).F64(y);
  doc.Object(frame).classId = 25089;
  doc.Object(frame)
      .Attr(347, FixtureData().I32(0).I32(0).UidList({image}))
      .Attr(5675, path.I16(0))
      .Attr(337, FixtureData().F64(1).F64(0).F64(0).F64(1).F64(100).F64(100))
      .Attr(5667, FixtureData().I16(1));
  doc.model.Add(image, 5890)
      .Attr(5683, FixtureData().F64(0).F64(0).F64(80).F64(50))
      .Attr(5901, FixtureData().I32(previewObject));
  doc.model.Add(previewObject, 5896).Attr(5897, FixtureData().I32(previewClass)).Attr(281, FixtureData().I32(data));
  doc.model.Add(data, 297).raw = std::move(preview);
  return doc.Bytes();
}

void Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// ---- Documents of the per-area fixture builders ----

// Swatches of every kind: process, RGB and Lab colours, a spot colour of its ink, mixed inks and a
// tint of one, a tint, a gradient, a smooth shade, a colour-library colour, the None swatch, an
// ink without colour, and names that differ only in case.
std::vector<uint8_t> SwatchSeed(ByteOrder order) {
  using namespace vorn::test;
  SwatchDocument d(7, order);
  d.doc.AddFont("Arial");
  d.Ink(7, "Process Cyan");
  d.Ink(8, "Process Black");
  d.Ink(9, "Spot Red");
  d.Process(100, "Gold", 0, 0.2, 1, 0);
  d.Process(101, "gold", 0, 0.3, 1, 0);
  d.Process(102, "GOLD", 0, 0.4, 1, 0);
  d.Add(103).Attr(7952, d.Named("Violet")).Attr(7937, RgbData(0.5, 0, 0.5));
  d.Add(104).Attr(7952, d.Named("Clay")).Attr(7937, LabData(50, 20, -10));
  d.Process(105, "Spot Red", 0, 1, 1, 0).Attr(7945, InkListData({9}));
  d.Add(106).Attr(7952, d.Named("Mix")).Attr(7945, InkListData({7, 9})).Attr(7937, ColorData(9, {0.5, 0}));
  d.Add(107)
      .Attr(7952, d.Named("Mix tint"))
      .Attr(279, FixtureData().I32(106))
      .Attr(7945, InkListData({7, 7}))
      .Attr(7937, ColorData(9, {0.3, 0.6}));
  d.Add(108).Attr(7952, d.Named("", 5)).Attr(279, FixtureData().I32(100)).Attr(7972, TintData(40));
  d.Add(109, kGradientClassId).Attr(21763, GradientData({100, 103}, {0, 1, 0.5, 0.5}, 1)).Attr(21765, d.doc.Name(""));
  d.Add(110, kSmoothShadeClassId)
      .Attr(21810, FixtureData().Bytes(std::vector<uint8_t>(92, 0)))
      .Attr(21809, d.doc.Name("").I32(5));
  d.Add(111).Attr(7952, d.Named("PANTONE 185 C", 15, 0x7B00 + 12)).Attr(7937, CmykData(0, 0.9, 0.8, 0));
  d.Add(112, kNoneClassId).Attr(7984, d.doc.Name("None"));
  d.Add(113).Attr(7949, d.doc.Name("Named, no colour"));
  d.Inks({7, 8, 9});
  d.List({100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113});
  return d.Bytes();
}

// Paragraph styles with lists (numbers on two levels, bullets of a character and of a glyph, a
// number with its own character style) and a story through two chained text boxes whose
// paragraphs use them, with local lists under a style without one and a list that restarts.
std::vector<uint8_t> ListSeed() {
  using namespace vorn::test;
  StoryDoc d({FixtureFormat::kPaged, ByteOrder::kLittle, 7});
  StyleDocument& doc = d.doc;
  const int32_t family = doc.AddFontFamily("Arial", {"Regular", "Bold"}, 0);
  const int32_t strong = doc.AddStyle(false, {"Strong", d.noCharacterStyle, 0, {Int16Value(6954, 1)}});
  const auto numbered = [&](const char* format, int32_t level, double indent) {
    return std::vector<AttrValue>{Int32Value(107521, 2), Int32Value(107544, level), Int32Value(107531, 107639),
                                  RecordValue(107555, 107707, doc.Name(format)), DoubleValue(6934, indent),
                                  Int32Value(107552, strong)};
  };
  const int32_t first = doc.AddStyle(true, {"Steps", d.noParagraphStyle, 0, numbered("^#.^t", 1, 18)});
  const int32_t second = doc.AddStyle(true, {"Substeps", first, 0, numbered("^1.^#^t", 2, 36)});
  const int32_t dots = doc.AddStyle(
      true, {"Dots", d.noParagraphStyle, 0,
             {Int32Value(107521, 1), RecordValue(107526, 107571, FixtureData().I32(0).I32(0x2022)),
              RecordValue(107556, 107708, doc.Name("^t")), Int32Value(107551, strong)}});
  const int32_t glyphs = doc.AddStyle(
      true, {"Glyphs", d.noParagraphStyle, 0,
             {Int32Value(107521, 1), RecordValue(107526, 107571, FixtureData().I32(2).I32(200)),
              Int32Value(107539, family), RecordValue(107556, 107708, doc.Name(" ^e"))}});
  const int32_t body = doc.AddStyle(true, {"Body", d.noParagraphStyle, 0, {DoubleValue(6915, 11)}});
  const std::vector<AttrValue> local = {Int32Value(107521, 2), Int32Value(107531, 107640),
                                        RecordValue(107555, 107707, doc.Name("(^#)")), Int32Value(107527, 4),
                                        Int32Value(107549, 1)};
  const std::u16string text = u"one\rtwo\rtwo a\rtwo b\rthree\rdot\rglyph\rplain\rlocal\rlocal again\r";
  const int32_t story = d.stories.Add({{{Text(text)}},
                                       {{{4, first, {}},
                                         {4, first, {}},
                                         {6, second, {}},
                                         {6, second, {}},
                                         {6, first, {}},
                                         {4, dots, {}},
                                         {6, glyphs, {}},
                                         {6, body, {}},
                                         {6, body, local},
                                         {12, body, local}}},
                                       {{{3, strong, {}}, {int32_t(text.size()) - 3, d.noCharacterStyle, {}}}},
                                       {},
                                       {}});
  SpreadsOfOnePage pages(doc);
  const int32_t frames[] = {doc.NextUid(), doc.NextUid()};
  const int32_t thread = d.stories.Thread(story, {frames[0], frames[1]});
  for (int32_t frame : frames) {
    pages.Next();
    pages.Frame(doc.NextUid(), 36, 36, 200, 40, {d.stories.FrameContent(frame, thread)});
  }
  pages.Finish();
  return doc.Bytes();
}

// Layers with their flags, facing pages, two named masters (one of two pages) with margins and
// columns applied to the pages of spreads of one, two and three pages with frames, and sections
// with prefixes, markers and start numbers.
std::vector<uint8_t> LayoutSeed(int32_t major) {
  using namespace vorn::test;
  LayoutDocument doc(major);
  doc.AddFont("Arial");
  doc.SetFacing(true);
  doc.AddLayer(LayerSpec{"Base", 1, 1, 1, 0, 1});
  doc.AddLayer(LayerSpec{"Notes", 1, 0, 0, 1, 0});
  doc.AddLayer(LayerSpec{"Notes", 0});
  PageSpec margined;
  margined.margins = {36, 36, 48, 54};
  margined.columnValues = 3;
  SpreadSpec a = Spread({SizedPage(612, 792, -612, -396), margined});
  a.name = {"A", "Master"};
  const int32_t masterA = doc.AddLayoutSpread(true, a);
  SpreadSpec b = Spread({PageSpec{}});
  b.name = {"B", "Chapter"};
  b.showsMasterItems = 0;
  const int32_t masterB = doc.AddLayoutSpread(true, b);
  PageSpec onA = SizedPage(612, 792, -612, -396), onB;
  onA.appliedMaster = masterA;
  onB.appliedMaster = masterB;
  std::vector<int32_t> pages;
  SpreadSpec first = Spread({onB});
  first.rectangles = {{{10, 10, 200, 100}}, {{-100, 300, 50, 400}}};
  doc.AddLayoutSpread(false, first, &pages);
  doc.AddLayoutSpread(false, Spread({onA, onB}));
  std::vector<int32_t> gatefold;
  doc.AddLayoutSpread(false, Spread({onA, onB, SizedPage(300, 792, 612, -396)}), &gatefold);
  doc.AddSectionData("", "", pages.front(), 1, 0);
  doc.AddSectionData("B-", "Part", gatefold.front(), 7, 2);
  return doc.Bytes();
}

// A single-sided spread of five pages 20 in wide (three host spreads), with the flag of
// preference 1331 or without: a master with margins on every page, a guide on each page and one
// across the spread, a frame on each page, a group across two host spreads holding a group, and
// two groups that list each other and themselves.
std::vector<uint8_t> WideSpreadSeed(int32_t fromTheLast) {
  using namespace vorn::test;
  constexpr double kWidth = 1440;
  LayoutDocument doc;
  doc.SetFacing(false, fromTheLast);
  doc.AddLayer(LayerSpec{});
  const int32_t master = doc.AddLayoutSpread(true, Spread({SizedPage(kWidth, 720, 0, -360)}));
  SpreadSpec wide;
  std::vector<int32_t> frames;
  for (int32_t j = 0; j < 5; ++j) {
    PageSpec page = SizedPage(kWidth, 720, j * kWidth, -360);
    page.appliedMaster = master;
    page.margins = {36.0 + j, 36, 36, 36};
    wide.pages.push_back(page);
    wide.guides.push_back(GuideSpec{j, j * kWidth + 200, 0});
    frames.push_back(doc.NextUid());
    doc.AddFrame(frames.back(), {j * kWidth + 100, -260, j * kWidth + 300, -160});
  }
  wide.guides.push_back(GuideSpec{-1, -300, 1});
  const int32_t outer = doc.NextUid(), inner = doc.NextUid(), a = doc.NextUid(), b = doc.NextUid();
  doc.AddGroup(inner, {frames[1], frames[2]});
  doc.AddGroup(outer, {frames[0], inner});
  doc.AddGroup(a, {b, frames[3], a});
  doc.AddGroup(b, {a, frames[4], b});
  wide.items = {outer, a, b};
  doc.AddLayoutSpread(false, wide);
  return doc.Bytes();
}

// Master A with three items that pages override; master B based on A, whose page overrides two
// of them; a page on A overriding all three and a page on B: override lists (5124) of several
// items, the overriding items naming their master item (5156).
std::vector<uint8_t> OverrideSeed() {
  using namespace vorn::test;
  LayoutDocument doc;
  doc.SetFacing(false);
  doc.AddLayer(LayerSpec{});
  SpreadSpec a = Spread({PageSpec{}});
  for (int32_t i = 0; i < 3; ++i) {
    a.items.push_back(doc.NextUid());
    doc.AddFrame(a.items.back(), {20.0 + 50 * i, -376, 30.0 + 50 * i, -366})
        .Attr(5157, FixtureData().I32(1).I32(0).I32(0));
  }
  const int32_t masterA = doc.AddLayoutSpread(true, a);
  const auto overriding = [&](SpreadSpec& spec, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      spec.items.push_back(doc.NextUid());
      doc.AddFrame(spec.items.back(), {20.0 + 50 * i, -376, 35.0 + 50 * i, -366})
          .Attr(5156, FixtureData().I32(a.items[i]));
    }
  };
  PageSpec onA;
  onA.appliedMaster = masterA;
  std::vector<int32_t> pages;
  SpreadSpec b = Spread({onA});
  overriding(b, 2);
  const int32_t masterB = doc.AddLayoutSpread(true, b, &pages);
  doc.Object(pages[0]).Attr(5124, OverrideListData({a.items[0], a.items[1]}, b.items));
  SpreadSpec onPage = Spread({onA});
  overriding(onPage, 3);
  doc.AddLayoutSpread(false, onPage, &pages);
  doc.Object(pages[0]).Attr(5124, OverrideListData(a.items, onPage.items));
  PageSpec onB;
  onB.appliedMaster = masterB;
  doc.AddLayoutSpread(false, Spread({onB}));
  return doc.Bytes();
}

// Page items of every kind on one spread: outlines (line, rectangle, oval, open and closed
// paths, two subpaths), turned, skewed and flipped frames with stroke and fill, a text frame with
// its settings and text on a path, picture and empty frames, a frame holding another, guides,
// nested groups, groups sharing members, and a group that holds itself.
std::vector<uint8_t> ItemSeed(FixtureFormat format, ByteOrder order) {
  using namespace vorn::test;
  OneSpread one(5, order, format);
  ItemDocument& doc = one.doc;
  doc.AddFont("Arial");
  const double k = 0.5523 * 50;
  const std::vector<PointDef> circle = {Curve(-k, -50, 0, -50, k, -50), Curve(50, -k, 50, 0, 50, k),
                                        Curve(k, 50, 0, 50, -k, 50), Curve(-50, k, -50, 0, -50, -k)};
  const std::vector<SubpathDef> paths[] = {
      {{{Corner(30, 5), Corner(0, 25)}, false}},
      {{{Corner(0, 0), Corner(0, 30), Corner(40, 30), Corner(40, 0)}}},
      {{circle}},
      {{{Corner(0, 0), Corner(40, 0), Corner(40, 30)}, false}},
      {{{Corner(0, 0), Corner(40, 30), Corner(0, 30), Corner(40, 0)}}},
      {{{Corner(0, 0), Corner(40, 0), Corner(40, 30)}}, {{Corner(5, 5), Corner(9, 9)}, false}},
  };
  const FixtureData graphics = GraphicAttrs({{28260, {Int(12)}}, {28264, {Dbl(9)}}, {67606, {Dbl(50)}}});
  double y = -390;
  for (const auto& path : paths) {
    one.Frame(doc.NextUid(), PathData(path), Translation(-300, y)).Attr(28163, graphics);
    y += 60;
  }
  one.Frame(doc.NextUid(), RectPath(-50, -25, 50, 25), Matrix(0.866, 0.5, -0.5, 0.866, 0, 0));
  one.Frame(doc.NextUid(), RectPath(0, 0, 50, 25), Matrix(1, 0, 0.3, 1, 100, 0));
  one.Frame(doc.NextUid(), RectPath(0, 0, 50, 25), Matrix(-1, 0, 0, 1, 200, 0));
  const int32_t text = doc.NextUid(), frame = doc.NextUid(), pathItem = doc.NextUid();
  doc.model.Add(frame, kTextFrameClassId)
      .Attr(14128, FixtureData().I16(1))
      .Attr(721, FixtureData().I32(3).F64(9))
      .Attr(718, FixtureData().I16(2).I16(3).F64(4.5).F64(6));
  one.Frame(text, RectPath(0, 0, 100, 50), Translation(0, 100), {frame})
      .Attr(14115, FixtureData().F64(0).I32(0).F64(1).F64(2).F64(3).F64(4))
      .Attr(45834, FixtureData().I32(0).I32(0).I16(4).I16(2).I16(3).I16(0).I16(7));
  one.Frame(pathItem, PathData({{{Corner(0, 0), Corner(50, 20), Corner(90, 0)}, false}}), Translation(0, 200), {frame})
      .Attr(45834, FixtureData().I32(pathItem).I32(0).I16(5).I16(3).I16(2).I16(0).I16(7));
  const int32_t image = doc.NextUid();
  doc.model.Add(image, kImageClassId).Attr(5683, RectData(0, 0, 10, 10));
  one.Frame(doc.NextUid(), RectPath(0, 0, 100, 50), Translation(100, 100), {image}).Attr(5667, FixtureData().I16(1));
  one.Frame(doc.NextUid(), RectPath(0, 0, 100, 50), Translation(100, 200), {image}).Attr(5667, FixtureData().I16(0));
  const int32_t inner = doc.NextUid();
  one.Frame(doc.NextUid(), RectPath(0, 0, 60, 60), Translation(200, 100), {inner}).Attr(5667, FixtureData().I16(1));
  doc.AddItem(one.spread, kItemClassId, inner, {}, 0, false).Attr(5675, RectPath(0, 0, 10, 10)).Attr(337, Translation(210, 110));
  doc.AddItem(one.spread, kGuideClassId, doc.NextUid()).Attr(13064, FixtureData().F64(-206).I32(one.spread.pages[0]).I16(0));
  doc.AddItem(one.spread, kGuideClassId, doc.NextUid()).Attr(13064, FixtureData().F64(-96).I32(one.spread.uid).I16(1));
  // Groups: an outer group holding a frame and an inner group; two groups that share both their
  // members (a frame and a group); a group that holds itself.
  const int32_t leafA = doc.NextUid(), leafB = doc.NextUid(), leafC = doc.NextUid();
  for (int32_t leaf : {leafA, leafB, leafC})
    doc.AddItem(one.spread, kItemClassId, leaf, {}, 0, false).Attr(5675, RectPath(0, 0, 10, 10)).Attr(337, Translation(-100, 300));
  const int32_t outer = doc.NextUid(), nested = doc.NextUid(), shareA = doc.NextUid(), shareB = doc.NextUid(),
                self = doc.NextUid();
  doc.AddItem(one.spread, kGroupClassId, nested, {leafB, leafC}, 0, false).Attr(1037, Matrix(2, 0, 0, 2, 0, 50));
  doc.AddItem(one.spread, kGroupClassId, outer, {leafA, nested}).Attr(1037, Translation(100, 0));
  doc.AddItem(one.spread, kGroupClassId, shareA, {leafA, nested});
  doc.AddItem(one.spread, kGroupClassId, shareB, {shareA, leafA, nested});
  doc.AddItem(one.spread, kGroupClassId, self, {leafC, self});
  return doc.Write();
}

// Picture boxes: a link found nowhere with a JPEG preview, one with a PNG preview, one with a copy
// of the file kept in the document, and one without a preview.
std::vector<uint8_t> PictureSeed() {
  using namespace vorn::test;
  DocumentFixture doc(7);
  doc.AddLayer({});
  doc.AddSpread(true, {PageBounds{}});
  doc.AddFont("Arial");
  SpreadsOfOnePage pages(doc);
  pages.Next();
  const int32_t stored = doc.NextUid();
  doc.model.Add(stored, 297).raw = TestPictureBytes("PNG", 12, 10, 144);
  const int32_t images[] = {
      LinkedImage(doc, "file:C:/Pictures/missing.tif", TestPictureBytes("JPEG", 16, 8, 72)),
      LinkedImage(doc, "file:/Volumes/Disk/Art/logo.png", TestPictureBytes("PNG", 8, 8, 72), 0, kPngPreviewClass),
      LinkedImage(doc, "file:C:/Pictures/kept.png", TestPictureBytes("JPEG", 16, 8, 72), stored),
      LinkedImage(doc, "file:C:/Pictures/bare.tif", {}),
  };
  double y = 36;
  for (int32_t image : images) {
    pages.Frame(doc.NextUid(), 36, y, 100, 50, {image}).Attr(5667, FixtureData().I16(1));
    y += 80;
  }
  pages.Finish();
  return doc.Bytes();
}

void WriteAreaSeeds(const std::filesystem::path& dir, int& n) {
  for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig})
    Write(dir / ("swatches" + std::to_string(n++) + ".indd"), SwatchSeed(order));
  Write(dir / ("lists" + std::to_string(n++) + ".indd"), ListSeed());
  for (int32_t major : {5, 7}) Write(dir / ("layout" + std::to_string(n++) + ".indd"), LayoutSeed(major));
  for (int32_t flag : {0, 1}) Write(dir / ("widespread" + std::to_string(n++) + ".indd"), WideSpreadSeed(flag));
  Write(dir / ("overrides" + std::to_string(n++) + ".indd"), OverrideSeed());
  Write(dir / ("pageitems" + std::to_string(n++) + ".indd"), ItemSeed(FixtureFormat::kPaged, ByteOrder::kLittle));
  Write(dir / ("pageitems" + std::to_string(n++) + ".indd"), ItemSeed(FixtureFormat::kOld, ByteOrder::kBig));
  Write(dir / ("pictures" + std::to_string(n++) + ".indd"), PictureSeed());
}

// Every scale family at its small size.
void WriteFamilySeeds(const std::filesystem::path& dir, int& n) {
  for (const vorn::test::ScaleFamily& f : vorn::test::ScaleFamilies())
    Write(dir / (std::string(f.name) + std::to_string(n++) + ".indd"), f.build(f.small));
}

// Every real sample document of the folder (the samples are test data kept outside the project;
// they are copied into the seed folder, never committed): the environment's VORN_SAMPLES_DIR, or
// else the build's samples folder (by default the one beside the project). A missing folder is
// told and left out.
void WriteSampleSeeds(const std::filesystem::path& dir) {
  const char* chosen = std::getenv("VORN_SAMPLES_DIR");
  const std::filesystem::path samples = chosen != nullptr && *chosen != 0 ? chosen : VORN_DEFAULT_SAMPLES_DIR;
  std::error_code error;
  if (!std::filesystem::is_directory(samples, error)) {
    std::fprintf(stderr, "reader_fuzz_seeds: no samples folder %s, the seeds are the fixture documents alone\n",
                 samples.c_str());
    return;
  }
  int copied = 0;
  for (const auto& entry : std::filesystem::directory_iterator(samples, error)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".indd") continue;
    std::filesystem::copy_file(entry.path(), dir / ("sample-" + entry.path().filename().string()),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
      std::fprintf(stderr, "reader_fuzz_seeds: could not copy %s: %s\n", entry.path().c_str(), error.message().c_str());
      continue;
    }
    ++copied;
  }
  std::printf("reader_fuzz_seeds: %d sample documents from %s\n", copied, samples.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: reader_fuzz_seeds DIR   (real samples from $VORN_SAMPLES_DIR, else %s)\n",
                 VORN_DEFAULT_SAMPLES_DIR);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  int n = 0;
  for (FixtureFormat format : {FixtureFormat::kPaged, FixtureFormat::kOld}) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
      for (bool continued : {false, true}) {
        Write(dir / ("seed" + std::to_string(n++) + ".indd"), vorn::test::WriteFixture(Model(format, order, continued)).bytes);
      }
      Write(dir / ("styles" + std::to_string(n++) + ".indd"), StyleSeed(format, order));
      Write(dir / ("stories" + std::to_string(n++) + ".indd"), StorySeed(format, order));
    }
  }
  for (FixtureFormat format : {FixtureFormat::kPaged, FixtureFormat::kOld}) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
      Write(dir / ("items" + std::to_string(n++) + ".indd"), vorn::test::WriteFixture(ItemsModel(format, order)).bytes);
    }
  }
  const struct {
    int32_t major;
    ByteOrder order;
    FixtureFormat format;
  } documents[] = {{3, ByteOrder::kBig, FixtureFormat::kPaged},
                   {5, ByteOrder::kLittle, FixtureFormat::kPaged},
                   {7, ByteOrder::kBig, FixtureFormat::kPaged},
                   {1, ByteOrder::kLittle, FixtureFormat::kOld}};
  for (const auto& d : documents) {
    Write(dir / ("document" + std::to_string(n++) + ".indd"), WholeDocument(d.major, d.order, d.format));
  }
  for (int32_t major : {5, 6}) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
      Write(dir / ("tables" + std::to_string(n++) + ".indd"), TableSeed(major, order));
    }
  }
  // Whole documents of tables edited in InDesign: cell ids out of order with an item anchored in a
  // cell, rows of cells spanning every column, cells holding only anchored items.
  for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
    for (auto write : {vorn::test::EditedTableDocument, vorn::test::SpanningRowsDocument,
                       vorn::test::CodeBlockDocument}) {
      Write(dir / ("tables" + std::to_string(n++) + ".indd"), write(order));
    }
  }
  vorn::test::PhotoshopOptions psd;
  psd.runLength = true;
  psd.dpi = 144;
  Write(dir / ("pictures" + std::to_string(n++) + ".indd"), PictureSeed(37377, vorn::test::PhotoshopFile(8, 5, psd)));
  Write(dir / ("pictures" + std::to_string(n++) + ".indd"),
        PictureSeed(15105, vorn::test::TestPictureBytes("GIF", 8, 5, 72)));
  WriteAreaSeeds(dir, n);
  WriteFamilySeeds(dir, n);
  WriteSampleSeeds(dir);
  return 0;
}
