/*
 * Builds test documents whose one text frame holds a story with tables. AddTable turns each table
 * definition into model objects: an anchor, a table model, cell blocks and a cell data list.
 * Within a block, each row entry is written as length-prefixed cell runs, cell id lists and size
 * entries. AddTableStoryFrame then writes the story text, with one anchor character per table in
 * the frame's own text and the cells' text after it, plus inline and range runs that tie
 * characters to tables and anchored items. The document functions set the byte order first, then
 * build one page around that frame and return the serialized bytes.
 */
#include "tables/TableFixture.h"

#include "Common/ReadInDesign/Stories.h"
#include "items/ItemFixture.h"
#include "layout/LayoutDocument.h"
#include "stories/StoryFixture.h"
#include "styles/StyleFixture.h"

namespace vorn::test {

namespace {

// The tag that opens every size entry, followed by the tags of the sub-entries it may hold.
constexpr int32_t kSizeEntryTag = 46694;
constexpr int32_t kSizeSubEntry = 46741;
constexpr int32_t kCoveredSubEntry = 46612;
constexpr int32_t kOtherSubEntry = 131621;

// Encodes one value as its id, an int16 payload length, then the payload. A stroke id takes 8
// bytes: its number as int32, then a zero int32. A raw value uses rawType both as the declared
// length and as the count of zero bytes, so rawType 6 writes six zeros.
FixtureData ValueBytes(const TableValue& v) {
  FixtureData d;
  switch (v.kind) {
    case TableValue::Kind::kDouble:
      d.I32(v.id).I16(8).F64(v.number);
      break;
    case TableValue::Kind::kInt32:
      d.I32(v.id).I16(4).I32(int32_t(v.number));
      break;
    case TableValue::Kind::kStrokeId:
      d.I32(v.id).I16(8).I32(int32_t(v.number)).I32(0);
      break;
    case TableValue::Kind::kRaw:
      d.I32(v.id).I16(v.rawType).Text(std::string(size_t(v.rawType), '\0'));
      break;
  }
  return d;
}

// A size entry: int32, int16 length, then the sub-entries.
FixtureData SizeEntry(const SizeEntryDef& e) {
  FixtureData body;
  switch (e.kind) {
    // Covered has an empty body, so its length field is 0. CoveredEntry instead holds one 4-byte
    // sub-entry.
    case SizeEntryDef::Kind::kCovered:
      break;
    case SizeEntryDef::Kind::kCoveredEntry:
      body.I16(1).I32(kCoveredSubEntry).I16(4).I32(0);
      break;
    case SizeEntryDef::Kind::kNoSize:
      body.I16(1).I32(kOtherSubEntry).I16(12).Text(std::string(12, '\0'));
      break;
    case SizeEntryDef::Kind::kSized: {
      FixtureData sub;  // 128 bytes: the size at 28 and 36 (34 and 42 from the sub-entry's start)
      sub.Text(std::string(28, '\0')).F64(e.width).F64(e.height).Text(std::string(84, '\0'));
      // Two sub-entries: a 12-byte zero one, then the 128-byte size one. The body is 2 + 18 + 134
      // = 154 bytes.
      body.I16(2).I32(kOtherSubEntry).I16(12).Text(std::string(12, '\0'));
      body.I32(kSizeSubEntry).I16(int16_t(sub.size())).Append(sub);
      break;
    }
  }
  FixtureData d;
  // The length counts only the body, not the tag or the length field itself.
  d.I32(kSizeEntryTag).I16(int16_t(body.size())).Append(body);
  return d;
}

// Serializes one row entry. When ids must be generated, firstCell is the id of its first cell.
FixtureData RowEntry(const RowEntryDef& e, int32_t columns, int32_t firstCell) {
  FixtureData d;
  d.I32(int32_t(e.runs.size()));
  for (const CellRunDef& run : e.runs) {
    // The int16 is 1 when the run carries a value list. With 0, the two trailing int32s follow
    // directly.
    d.I32(run.span).I16(run.values.empty() ? 0 : 1);
    if (!run.values.empty()) d.Append(TableValues(run.values));
    d.I32(0).I32(run.cellStyle);
  }
  d.I32(e.rows);
  std::vector<std::vector<int32_t>> lists = e.ids;
  // With no explicit ids, one list is numbered from firstCell per element of listColumns, or else
  // rows lists of columns ids each. Each list starts columns ids after the previous one, even if
  // shorter: columns 3, firstCell 6 and listColumns {2, 3} give {6, 7} and {9, 10, 11}.
  if (lists.empty()) {
    std::vector<int32_t> columnsOfList = e.listColumns;
    // A negative row count yields no lists rather than a huge vector.
    if (columnsOfList.empty()) columnsOfList.assign(size_t(std::max(e.rows, 0)), columns);
    int32_t cell = firstCell;
    for (int32_t n : columnsOfList) {
      lists.emplace_back();
      for (int32_t i = 0; i < n; ++i) lists.back().push_back(cell + i);
      cell += columns;
    }
  }
  for (const std::vector<int32_t>& list : lists) {
    d.I32(int32_t(list.size()));
    for (int32_t id : list) d.I32(id);
  }
  // When sizeRowCount is set, it replaces the written count without changing how many size rows
  // follow. This lets a test declare a count that disagrees with the data.
  d.I32(e.sizeRowCount.value_or(int32_t(e.sizeRows.size())));
  for (const auto& row : e.sizeRows) {
    d.I16(int16_t(row.size()));
    for (const SizeEntryDef& s : row) d.Append(SizeEntry(s));
  }
  FixtureData withLength;
  // The leading length counts the bytes after it, unless declaredLength replaces it.
  withLength.I32(e.declaredLength.value_or(int32_t(d.size()))).Append(d);
  return withLength;
}

FixtureData RowList(const std::vector<RowRunDef>& runs) {
  FixtureData d;
  d.I32(int32_t(runs.size()));
  // Each run is its row count, a flag of 1, its values and two zero int32s.
  for (const RowRunDef& r : runs) d.I32(r.rows).I16(1).Append(TableValues(r.values)).I32(0).I32(0);
  return d;
}

// A text run of pieces of at most 511 units each (a piece's count has 9 bits): one-byte pieces,
// and 16-bit ones for the units above 0xFF (an anchored item's U+FFFC).
TextRunSpec LongText(const std::u16string& text) {
  constexpr size_t kPieceUnits = 511;
  TextRunSpec run;
  // Pieces split at the 511-unit limit and at each change between units above 0xFF and the rest.
  // So 600 narrow units give pieces of 511 and 89, and u"ab\xFFFCc" gives "ab", a wide "\xFFFC"
  // and "c".
  for (size_t at = 0; at < text.size();) {
    const bool wide = text[at] > 0xFF;
    size_t end = at;
    while (end < text.size() && end - at < kPieceUnits && (text[end] > 0xFF) == wide) ++end;
    const std::u16string_view units = std::u16string_view(text).substr(at, end - at);
    run.pieces.push_back(wide ? Wide(units) : Bytes(units));
    at = end;
  }
  return run;
}

// A page with a text frame whose story holds the tables, in a document of that data order.
std::vector<uint8_t> OnePageOfTables(LayoutDocument& doc, const std::vector<TableDef>& tables) {
  // One layer, single pages, one font and text basics of 12 in the workspace. The frame spans x 36
  // to 576 and y -360 to 360 on the spread's one page.
  doc.AddLayer({});
  doc.SetFacing(false);
  doc.AddFont("Arial");
  doc.Workspace().Attr(575, TextAttrList(TextBasics(12)));
  SpreadSpec spread = Spread({PageSpec{}});
  spread.items.push_back(AddTableStoryFrame(doc, tables, 36, -360, 576, 360));
  doc.AddLayoutSpread(false, spread);
  return doc.Bytes();
}

}  // namespace

// Each value gets its group and an int16 length covering the int16 1 after it plus the value. A
// double value (4 + 2 + 8 = 14 bytes) is therefore written with length 16.
FixtureData TableValues(const std::vector<TableValue>& values) {
  FixtureData d;
  d.I16(int16_t(values.size()));
  for (const TableValue& v : values) {
    const FixtureData value = ValueBytes(v);
    d.I32(v.group).I16(int16_t(2 + value.size())).I16(1).Append(value);
  }
  return d;
}

RowEntryDef UniformRow(int32_t columns, double width, double height) {
  RowEntryDef e;
  // One size row of columns identical Sized entries.
  e.sizeRows.push_back(std::vector<SizeEntryDef>(size_t(columns), Sized(width, height)));
  return e;
}

TableDef UniformTable(int32_t rows, int32_t columns, double width, double height) {
  TableDef t;
  t.rows = rows;
  t.columns = columns;
  t.blocks.emplace_back();
  // Every row entry goes into a single block.
  for (int32_t r = 0; r < rows; ++r) t.blocks[0].push_back(UniformRow(columns, width, height));
  return t;
}

// Uids are taken in a fixed order: anchor, model, cell list and style list, then one per block.
// The anchor's 46717 attribute points at the model, and the cell list points back at the model and
// lists the blocks.
TableUids AddTable(DocumentFixture& doc, const TableDef& def) {
  TableUids u;
  u.anchor = doc.NextUid();
  u.model = doc.NextUid();
  u.cellList = doc.NextUid();
  const int32_t styleList = doc.NextUid();
  doc.model.Add(u.anchor, kTableAnchorClassId)
      .Attr(66635, FixtureData().I32(0))
      .Attr(46717, FixtureData().I32(u.model).Text(std::string(90, '\0')));
  FixtureObject& model = doc.model.Add(u.model, kTableModelClassId);
  model.Attr(46600,
             FixtureData().I32(def.rows).I32(def.columns).I32(def.headerRows).I32(def.footerRows).I32(0));
  model.Attr(46696, TableValues(def.tableValues));
  if (def.rowList) model.Attr(46614, RowList(*def.rowList));
  if (def.withCellData) {
    // Links the style list uid and the cell list uid from the model.
    model.Attr(46843, FixtureData().I32(2).I32(styleList).I32(46602).I32(u.cellList).I32(46598).I32(0));
  }
  FixtureData blockList;
  blockList.I16(int16_t(def.blocks.size()));
  // firstCell carries across blocks, so generated ids continue: after entries totalling 2 rows of
  // 3 columns, the next block starts at 6.
  int32_t firstCell = 0;
  for (const auto& entries : def.blocks) {
    const int32_t block = doc.NextUid();
    u.blocks.push_back(block);
    // Each block is listed as 4 followed by its uid.
    blockList.I32(4).I32(block);
    FixtureData data;
    data.I32(46608).I32(u.cellList).I16(int16_t(entries.size()));
    for (const RowEntryDef& e : entries) {
      data.Append(RowEntry(e, def.columns, firstCell));
      firstCell += e.rows * def.columns;
    }
    doc.model.Add(block, kCellBlockClassId).Attr(610, data);
  }
  // Added after the blocks so its block list is complete. Its uid was reserved earlier so every
  // block's data can name it.
  doc.model.Add(u.cellList, kCellDataListClassId)
      .Attr(46642, FixtureData().I32(u.model))
      .Attr(609, blockList);
  return u;
}

// Returns the uid of the inline anchored-item object wrapping a rectangle item of the given size.
// Only a positive radius adds graphic attributes carrying it.
int32_t AddAnchoredRectangle(DocumentFixture& doc, double width, double height, double radius) {
  const int32_t item = doc.NextUid();
  FixtureObject& frame = doc.model.Add(item, kItemClassId)
                             .Attr(347, FixtureData().I32(0).I32(0).UidList({}))
                             .Attr(5675, RectPath(0, 0, width, height));
  if (radius > 0) frame.Attr(28163, GraphicAttrs({{28271, {Int(23061)}}, {28272, {Dbl(radius)}}}));
  const int32_t anchored = doc.NextUid();
  doc.model.Add(anchored, kInlineAnchoredItem).Attr(712, FixtureData().I32(0).I32(0).UidList({item}));
  return anchored;
}

int32_t AddTableStoryFrame(DocumentFixture& doc, const std::vector<TableDef>& tables, double left, double top,
                           double right, double bottom) {
  // own is the frame's text: a leading "x", then per table one \x16 anchor character and rows - 1
  // \x17 characters, then a final return. The cells' text follows it, each cell ending in a
  // return.
  std::u16string own = u"x";
  std::vector<InlineRunSpec> objects;  // {position, kind, uid}
  std::vector<RangeRunSpec> ranges;
  std::u16string cellsText;
  std::vector<std::pair<int32_t, int32_t>> anchoredInCells;  // {position in the cells' text, uid}
  for (const TableDef& def : tables) {
    const TableUids uids = AddTable(doc, def);
    own += u'\x16';
    objects.push_back({int32_t(own.size()) - 1, kInlineTable, uids.anchor});
    own.append(size_t(std::max(def.rows - 1, 0)), u'\x17');
    std::vector<CellTextDef> cells = def.cellTexts;
    if (cells.empty())
      for (int32_t cell = 0; cell < def.rows * def.columns; ++cell) cells.push_back({cell, u"c", 0});
    for (const CellTextDef& c : cells) {
      const size_t marker = c.text.find(u'\xFFFC');
      // Only the first U+FFFC of a cell is anchored, and only when the cell names an item.
      if (c.anchored != 0 && marker != std::u16string::npos)
        anchoredInCells.emplace_back(int32_t(cellsText.size() + marker), c.anchored);
      // The range length includes the cell's return, tagged with the table model and cell id.
      ranges.push_back({int32_t(c.text.size()) + 1, uids.model, c.id});
      cellsText += c.text + u"\r";
    }
  }
  own += u'\r';
  // Cell positions are shifted by own's length after its final return. Objects stay in ascending
  // order because every table anchor lies within own.
  for (const auto& [at, uid] : anchoredInCells)
    objects.push_back({int32_t(own.size()) + at, kInlineAnchoredItem, uid});
  // Each inline run ends with its object's character.
  const int32_t total = int32_t(own.size() + cellsText.size());
  std::vector<InlineRunSpec> inlines;
  int32_t runStart = 0;
  // Inline runs tile the text, each ending on its object. For one 2 x 2 table, own is 4 units and
  // the cells 8, so the table at 1 gives a run of 2 and the rest a kind-0 run of 10.
  for (const InlineRunSpec& o : objects) {
    inlines.push_back({o.characters + 1 - runStart, o.kind, o.uid});
    runStart = o.characters + 1;
  }
  inlines.push_back({total - runStart, 0, 0});
  // The first range covers own and belongs to no table.
  ranges.insert(ranges.begin(), {int32_t(own.size()), 0, 0});
  StoryWriter stories(doc);
  const int32_t story =
      stories.Add({{{LongText(own + cellsText)}}, {{{total, 0, {}}}}, {}, {inlines}, {ranges}});
  const int32_t frame = doc.NextUid();
  // The story is threaded into the new frame uid, and the item's 347 attribute lists that frame's
  // content.
  const int32_t thread = stories.Thread(story, {frame});
  const int32_t content = stories.FrameContent(frame, thread);
  const int32_t item = doc.NextUid();
  doc.model.Add(item, kItemClassId)
      .Attr(337, Translation(0, 0))
      .Attr(5675, RectPath(left, top, right, bottom))
      .Attr(347, FixtureData().I32(0).I32(0).UidList({content}));
  return item;
}

std::vector<uint8_t> TableStoryDocument(const std::vector<TableDef>& tables, ByteOrder order) {
  LayoutDocument doc;
  // The order must be set before anything is serialized.
  doc.model.order = order;
  return OnePageOfTables(doc, tables);
}

std::vector<uint8_t> EditedTableDocument(ByteOrder order) {
  LayoutDocument doc;
  doc.model.order = order;
  // Made 2 x 2 (ids 0 to 3); a column inserted in the middle (4, 5); a row above (6 to 8) and one
  // below (9 to 11); the row of 2, 5, 3 deleted.
  const std::vector<std::vector<int32_t>> ids = {{6, 7, 8}, {0, 4, 1}, {9, 10, 11}};
  // Each row's ids replace the generated ones. cellTexts are row-major, named like "r0c0".
  TableDef t = UniformTable(3, 3, 60, 14);
  for (size_t r = 0; r < ids.size(); ++r) {
    t.blocks[0][r].ids = {ids[r]};
    for (size_t c = 0; c < ids[r].size(); ++c) {
      const std::string name = "r" + std::to_string(r) + "c" + std::to_string(c);
      t.cellTexts.push_back({ids[r][c], std::u16string(name.begin(), name.end()), 0});
    }
  }
  // Index 4 is row 1, column 1 (id 4, "r1c1"). It gets a space and an anchored 30 x 20 rectangle.
  CellTextDef& middle = t.cellTexts[4];
  middle.text += u" \xFFFC";
  middle.anchored = AddAnchoredRectangle(doc, 30, 20);
  return OnePageOfTables(doc, {t});
}

std::vector<uint8_t> SpanningRowsDocument(ByteOrder order) {
  LayoutDocument doc;
  doc.model.order = order;
  TableDef t = UniformTable(4, 3, 50, 15);
  // 3 columns of 58 pt with their insets and 1 pt edges between them: 176 pt, 168 pt without insets.
  for (const auto& [row, height] : {std::pair{0, 40.0}, {1, 25.0}}) {
    // In rows 0 and 1, one Sized entry spans the row's width and is followed by two Covered
    // entries.
    t.blocks[0][size_t(row)].sizeRows = {{Sized(168, height), Covered(), Covered()}};
  }
  return OnePageOfTables(doc, {t});
}

std::vector<uint8_t> CodeBlockDocument(ByteOrder order) {
  LayoutDocument doc;
  doc.model.order = order;
  TableDef t = UniformTable(3, 1, 300, 14);
  // Cells 0 and 2 hold only an anchored 300 x 8 rectangle with radius 4, around a one-line code
  // cell.
  t.cellTexts = {{0, u"\xFFFC", AddAnchoredRectangle(doc, 300, 8, 4)},
                 {1, u"int main() { return 0; }", 0},
                 {2, u"\xFFFC", AddAnchoredRectangle(doc, 300, 8, 4)}};
  return OnePageOfTables(doc, {t});
}

}  // namespace vorn::test
