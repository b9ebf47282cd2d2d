// Writes the fuzz seed corpus: small files of both container formats and data orders, documents
// with styles and with page items, and whole documents (root, workspace with preferences,
// languages and fonts, layers, master spread and spread with pages and a box, a section) for the
// conversion.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Common/ReadInDesign/Stories.h"
#include "stories/StoryFixture.h"
#include "styles/StyleFixture.h"
#include "tables/TableFixture.h"
#include "readdriver/DocumentFixture.h"
#include "support/IndesignFixture.h"
#include "support/TestPictures.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: reader_fuzz_seeds DIR\n");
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
  vorn::test::PhotoshopOptions psd;
  psd.runLength = true;
  psd.dpi = 144;
  Write(dir / ("pictures" + std::to_string(n++) + ".indd"), PictureSeed(37377, vorn::test::PhotoshopFile(8, 5, psd)));
  Write(dir / ("pictures" + std::to_string(n++) + ".indd"),
        PictureSeed(15105, vorn::test::TestPictureBytes("GIF", 8, 5, 72)));
  return 0;
}
