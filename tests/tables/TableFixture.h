// Table models for the table tests, written into a document fixture in the form the real files
// hold: anchor, model (size, attributes, row list, cell-data list) and the cell-data blocks of
// row entries with cell runs, trailers and size rows. Fields a test damages on purpose can be
// given explicitly.
#pragma once

#include <cstdint>
#include <string>
#include <optional>
#include <vector>

#include "readdriver/DocumentFixture.h"

namespace vorn::test {

constexpr int32_t kTableAnchorClassId = 46673;
constexpr int32_t kTableModelClassId = 46600;
constexpr int32_t kCellDataListClassId = 46598;
constexpr int32_t kCellBlockClassId = 46740;

// One value of an attribute list: its group's id, its own id and what it holds.
struct TableValue {
  enum class Kind { kDouble, kInt32, kStrokeId, kRaw } kind = Kind::kDouble;
  int32_t group = 0;
  int32_t id = 0;
  double number = 0;
  int16_t rawType = 0;  // kRaw: a value of this many zero bytes
};
inline TableValue Dbl(int32_t group, double v, int32_t id = 1) {
  return {TableValue::Kind::kDouble, group, id, v};
}
inline TableValue Int(int32_t group, int32_t v, int32_t id = 1) {
  return {TableValue::Kind::kInt32, group, id, double(v)};
}
// A stroke type as the cells' lists hold it: the class id in an 8-byte value.
inline TableValue Stroke(int32_t group, int32_t classId) {
  return {TableValue::Kind::kStrokeId, group, 1, double(classId)};
}

// An attribute list: int16 group count, groups of one value each.
FixtureData TableValues(const std::vector<TableValue>& values);

struct CellRunDef {
  int32_t span = 1;
  std::vector<TableValue> values;  // none: a run with flag 0
  int32_t cellStyle = 0x68;
};

// One size entry of a size row.
struct SizeEntryDef {
  enum class Kind { kSized, kCovered, kCoveredEntry, kNoSize } kind = Kind::kSized;
  double width = 0;  // points, without insets
  double height = 0;
};
inline SizeEntryDef Sized(double w, double h) { return {SizeEntryDef::Kind::kSized, w, h}; }
inline SizeEntryDef Covered() { return {SizeEntryDef::Kind::kCovered}; }

struct RowEntryDef {
  std::vector<CellRunDef> runs;
  int32_t rows = 1;                  // q
  std::vector<int32_t> listColumns;  // n of each list; empty: the table's columns, q lists
  // The lists' cell ids, one list per row of the entry; empty: the cells' places (row x columns +
  // column), as in a table never edited.
  std::vector<std::vector<int32_t>> ids;
  std::vector<std::vector<SizeEntryDef>> sizeRows;
  std::optional<int32_t> sizeRowCount;    // m as written; none: sizeRows.size()
  std::optional<int32_t> declaredLength;  // B as written; none: the real length
};

struct RowRunDef {
  int32_t rows = 1;
  std::vector<TableValue> values;
};

// One cell's text in the story: the id its run range names, its text (the writer adds the
// closing return) and the anchored-item object (class 610) at the U+FFFC in it, if any.
struct CellTextDef {
  int32_t id = 0;
  std::u16string text = u"c";
  int32_t anchored = 0;
};

struct TableDef {
  int32_t rows = 1, columns = 1, headerRows = 0, footerRows = 0;
  std::vector<TableValue> tableValues;  // 46696
  std::optional<std::vector<RowRunDef>> rowList;
  std::vector<std::vector<RowEntryDef>> blocks;
  bool withCellData = true;
  // The cells' texts in story order; none: "c" in every cell, named by its place.
  std::vector<CellTextDef> cellTexts;
};

// A table of rows x columns in one block, one row entry per row, every cell sized w x h points.
TableDef UniformTable(int32_t rows, int32_t columns, double width, double height);
// The row entry of one row whose cells are all w x h.
RowEntryDef UniformRow(int32_t columns, double width, double height);

struct TableUids {
  int32_t anchor = 0;
  int32_t model = 0;
  int32_t cellList = 0;
  std::vector<int32_t> blocks;
};

// Writes the table's objects into the document; the anchor is what a story's inline run names.
TableUids AddTable(DocumentFixture& doc, const TableDef& def);

// An object anchored in text (class 610) holding a w x h pt rectangle frame, its corners rounded
// (kind 23061) with the radius when it is above 0; answers the object's uid.
int32_t AddAnchoredRectangle(DocumentFixture& doc, double width, double height, double radius = 0);

// A text frame item whose story holds the tables, as real files keep them: "x", each table's
// anchor and row markers (0x16, then 0x17 for every further row), a return; then every cell's
// text (its cellTexts, else "c") with its return under the run range of its table's model and
// the cell's id. The frame's bounds are left, top, right, bottom in its spread. Answers the
// item's uid, for a spread's items.
int32_t AddTableStoryFrame(DocumentFixture& doc, const std::vector<TableDef>& tables, double left, double top,
                           double right, double bottom);

// A whole document of one page (Letter, single-sided) with Arial as its font, 12 pt text by
// default, and a text frame on the page whose story holds the tables.
std::vector<uint8_t> TableStoryDocument(const std::vector<TableDef>& tables, ByteOrder order = ByteOrder::kLittle);

// Tables as InDesign leaves them after edits, for the tests, the fuzz seeds and the end-to-end
// row of crafted tables:
// - EditedTable: 3 x 3, made 2 x 2, then two rows and a column inserted, a row deleted: the row
//   data's ids are out of order. Every cell has text of its own ("r<row>c<column>"); the middle
//   cell holds, after its text, a 30 x 20 pt rectangle anchored in it.
// - SpanningRowsTable: 4 x 3 whose first two rows hold only a cell spanning every column, each
//   with a height of its own (40 and 25 pt).
// - CodeBlockTable: one column of three rows whose first and last cells hold only a rounded
//   rectangle anchored in their text (a code block's caps), the middle one a line of code.
std::vector<uint8_t> EditedTableDocument(ByteOrder order);
std::vector<uint8_t> SpanningRowsDocument(ByteOrder order);
std::vector<uint8_t> CodeBlockDocument(ByteOrder order);

}  // namespace vorn::test
