#include "tables/TableFixture.h"

#include "Common/ReadInDesign/Stories.h"
#include "items/ItemFixture.h"
#include "layout/LayoutDocument.h"
#include "stories/StoryFixture.h"
#include "styles/StyleFixture.h"

namespace vorn::test {

namespace {

constexpr int32_t kSizeEntryTag = 46694;
constexpr int32_t kSizeSubEntry = 46741;
constexpr int32_t kCoveredSubEntry = 46612;
constexpr int32_t kOtherSubEntry = 131621;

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
      body.I16(2).I32(kOtherSubEntry).I16(12).Text(std::string(12, '\0'));
      body.I32(kSizeSubEntry).I16(int16_t(sub.size())).Append(sub);
      break;
    }
  }
  FixtureData d;
  d.I32(kSizeEntryTag).I16(int16_t(body.size())).Append(body);
  return d;
}

FixtureData RowEntry(const RowEntryDef& e, int32_t columns, int32_t firstCell) {
  FixtureData d;
  d.I32(int32_t(e.runs.size()));
  for (const CellRunDef& run : e.runs) {
    d.I32(run.span).I16(run.values.empty() ? 0 : 1);
    if (!run.values.empty()) d.Append(TableValues(run.values));
    d.I32(0).I32(run.cellStyle);
  }
  d.I32(e.rows);
  std::vector<int32_t> lists = e.listColumns;
  if (lists.empty()) lists.assign(size_t(std::max(e.rows, 0)), columns);
  int32_t cell = firstCell;
  for (int32_t n : lists) {
    d.I32(n);
    for (int32_t i = 0; i < n; ++i) d.I32(cell + i);
    cell += columns;
  }
  d.I32(e.sizeRowCount.value_or(int32_t(e.sizeRows.size())));
  for (const auto& row : e.sizeRows) {
    d.I16(int16_t(row.size()));
    for (const SizeEntryDef& s : row) d.Append(SizeEntry(s));
  }
  FixtureData withLength;
  withLength.I32(e.declaredLength.value_or(int32_t(d.size()))).Append(d);
  return withLength;
}

FixtureData RowList(const std::vector<RowRunDef>& runs) {
  FixtureData d;
  d.I32(int32_t(runs.size()));
  for (const RowRunDef& r : runs) d.I32(r.rows).I16(1).Append(TableValues(r.values)).I32(0).I32(0);
  return d;
}

// A text run of one-byte pieces of at most 511 units each (a piece's count has 9 bits).
TextRunSpec LongText(const std::u16string& text) {
  constexpr size_t kPieceUnits = 511;
  TextRunSpec run;
  for (size_t at = 0; at < text.size(); at += kPieceUnits)
    run.pieces.push_back(Bytes(std::u16string_view(text).substr(at, kPieceUnits)));
  return run;
}

}  // namespace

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
  e.sizeRows.push_back(std::vector<SizeEntryDef>(size_t(columns), Sized(width, height)));
  return e;
}

TableDef UniformTable(int32_t rows, int32_t columns, double width, double height) {
  TableDef t;
  t.rows = rows;
  t.columns = columns;
  t.blocks.emplace_back();
  for (int32_t r = 0; r < rows; ++r) t.blocks[0].push_back(UniformRow(columns, width, height));
  return t;
}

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
    model.Attr(46843, FixtureData().I32(2).I32(styleList).I32(46602).I32(u.cellList).I32(46598).I32(0));
  }
  FixtureData blockList;
  blockList.I16(int16_t(def.blocks.size()));
  int32_t firstCell = 0;
  for (const auto& entries : def.blocks) {
    const int32_t block = doc.NextUid();
    u.blocks.push_back(block);
    blockList.I32(4).I32(block);
    FixtureData data;
    data.I32(46608).I32(u.cellList).I16(int16_t(entries.size()));
    for (const RowEntryDef& e : entries) {
      data.Append(RowEntry(e, def.columns, firstCell));
      firstCell += e.rows * def.columns;
    }
    doc.model.Add(block, kCellBlockClassId).Attr(610, data);
  }
  doc.model.Add(u.cellList, kCellDataListClassId)
      .Attr(46642, FixtureData().I32(u.model))
      .Attr(609, blockList);
  return u;
}

int32_t AddTableStoryFrame(DocumentFixture& doc, const std::vector<TableDef>& tables, double left, double top,
                           double right, double bottom) {
  std::u16string own = u"x";
  std::vector<InlineRunSpec> inlines;
  std::vector<RangeRunSpec> ranges;
  int32_t runStart = 0;
  std::u16string cellsText;
  for (const TableDef& def : tables) {
    const TableUids uids = AddTable(doc, def);
    own += u'\x16';
    inlines.push_back({int32_t(own.size()) - runStart, kInlineTable, uids.anchor});
    runStart = int32_t(own.size());
    own.append(size_t(std::max(def.rows - 1, 0)), u'\x17');
    for (int32_t cell = 0; cell < def.rows * def.columns; ++cell) {
      ranges.push_back({2, uids.model, cell});
      cellsText += u"c\r";
    }
  }
  own += u'\r';
  const int32_t total = int32_t(own.size() + cellsText.size());
  inlines.push_back({total - runStart, 0, 0});
  ranges.insert(ranges.begin(), {int32_t(own.size()), 0, 0});
  StoryWriter stories(doc);
  const int32_t story =
      stories.Add({{{LongText(own + cellsText)}}, {{{total, 0, {}}}}, {}, {inlines}, {ranges}});
  const int32_t frame = doc.NextUid();
  const int32_t thread = stories.Thread(story, {frame});
  const int32_t content = stories.FrameContent(frame, thread);
  const int32_t item = doc.NextUid();
  doc.model.Add(item, kItemClassId)
      .Attr(337, Translation(0, 0))
      .Attr(5675, RectPath(left, top, right, bottom))
      .Attr(347, FixtureData().I32(0).I32(0).UidList({content}));
  return item;
}

std::vector<uint8_t> TableStoryDocument(const std::vector<TableDef>& tables) {
  LayoutDocument doc;
  doc.AddLayer({});
  doc.SetFacing(false);
  doc.AddFont("Arial");
  doc.Workspace().Attr(575, TextAttrList(TextBasics(12)));
  SpreadSpec spread = Spread({PageSpec{}});
  spread.items.push_back(AddTableStoryFrame(doc, tables, 36, -360, 576, 360));
  doc.AddLayoutSpread(false, spread);
  return doc.Bytes();
}

}  // namespace vorn::test
