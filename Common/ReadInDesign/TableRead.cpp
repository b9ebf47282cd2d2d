// ReadTable: one table model into a TableRecord with its cells (the file form is in Tables.h).
//
// Every row, column and cell number read from the file is checked against the table's size
// before it is used. Cell data that names a row past the table, a trailer of no rows, rows or
// columns that the table does not have, a cell id given twice, or data cut short, is damage: the
// table is left out with a report and nothing is written outside its cell array.
#include <algorithm>
#include <string>
#include <vector>

#include "Common/ErrorReport.h"
#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/ItemWalkParts.h"
#include "Common/ReadInDesign/TableParts.h"
#include "Common/dbgLogger/dbgLogger.h"

namespace vorn {

namespace {

constexpr int32_t kAnchorModelAttr = 46717;
constexpr int32_t kTableSizeAttr = 46600;
constexpr int32_t kTableAttrsAttr = 46696;
constexpr int32_t kRowListAttr = 46614;
constexpr int32_t kCellDataAttr = 46843;
constexpr int32_t kBlockListAttr = 609;
constexpr int32_t kCellSizeEntry = 46741;
constexpr int32_t kCoveredEntry = 46612;
constexpr size_t kCellStyleBytes = 8;  // int32 0 and the cell style's uid after every cell run

// One table being read: its record, its locked cells and where the walk stands.
struct TableRead {
  ConversionContext* ctx = nullptr;
  TableRecord* table = nullptr;
  TableCell* cells = nullptr;
  int32_t firstRow = 0;    // F: the row at which the current block starts
  int32_t rowsDone = 0;    // Q: rows finished in the current block
  int64_t accounted = 0;   // cells the row entries have accounted for
  int32_t runColumns = 0;  // r: the columns of the current row entry
  std::vector<int32_t> listedIds;  // every cell id the trailers' lists gave

  TableCell* Cell(int32_t row, int32_t column) const { return TableCellAt(*table, cells, row, column); }
  int64_t CellCount() const { return int64_t(table->rows) * table->columns; }
};

void Report(ConversionContext* ctx, const std::string& text) {
  const std::string report = std::string(DocumentErrorHeader(ctx)) + text;
  ReportError(report.c_str());
  VORN_LOG("%s", report.c_str());
}

void ReportTable(ConversionContext* ctx, const char* what, const TableRecord& table) {
  Report(ctx, FormatString(what, ctx->currentPageRecord[3], table.rows, table.columns));
}

constexpr const char* kTooLarge =
    "\nTable too large on Page %d!\n\nRows[%d] x Cols[%d] exceeds available memory.";

// A table of more cells than the host makes: why it is not made, and what becomes of its text.
void ReportTooManyCells(ConversionContext* ctx, const TableRecord& table) {
  const int64_t cells = int64_t(table.rows) * table.columns;
  Report(ctx, FormatString("\nTable too large on Page %d!\n\nRows[%d] x Cols[%d] = %lld cells; the host makes "
                           "tables of at most %d cells. The table's text stays in the story.",
                           ctx->currentPageRecord[3], table.rows, table.columns, static_cast<long long>(cells),
                           kMaxTableCells));
}
constexpr const char* kDamaged =
    "\nTable damaged on Page %d!\n\nRows[%d] x Cols[%d]: its cell data cannot be read; the table is left "
    "out.";

// The bytes [start, end) of a cursor's span, as a cursor of its own.
ByteCursor Slice(const ByteCursor& c, size_t start, size_t end) {
  return ByteCursor(c.bytes().subspan(start, end - start), c.order());
}

// The block uids of a list object's attribute 609 (int16 count, 8-byte entries {int32, uid}).
std::vector<int32_t> BlockUids(ConversionContext* ctx, const AttrRecord* list) {
  std::vector<int32_t> uids;
  ByteCursor c = AttrCursor(*ctx, list);
  const int32_t count = ReadInt16(*ctx, c);
  for (int32_t i = 0; i < count && c.Has(8); ++i) {
    ReadInt32(*ctx, c);
    uids.push_back(ReadInt32(*ctx, c));
  }
  return uids;
}

// The row list (46614): runs of rows with the same values, read up to the table's rows.
void ReadRowList(ConversionContext* ctx, TableRecord* table, const AttrRecord* list) {
  if (!HasAttrData(list)) return;
  table->rowRecords = NewMemHandle(int32_t(sizeof(TableRowRecord)), table->rows, 0, 1);
  auto* rows = static_cast<TableRowRecord*>(LockMemHandle(table->rowRecords));
  if (rows == nullptr) return;
  ByteCursor c = AttrCursor(*ctx, list);
  const int32_t runs = ReadInt32(*ctx, c);
  int32_t row = 0;
  for (int32_t i = 0; i < runs && row < table->rows && c.ok(); ++i) {
    const int32_t covered = ReadInt32(*ctx, c);
    ReadInt16(*ctx, c);
    TableRowRecord values{};
    ReadTextAttrEntries(*ctx, c, [&](const TypedAttrValue& e) { ApplyRowAttr(*ctx, &values, e); });
    c.Skip(8);
    for (int32_t n = 0; n < covered && row < table->rows; ++n) rows[row++] = values;
  }
  UnlockMemHandle(table->rowRecords);
}

// One cell run at column *column of the row: its values into the cells it spans.
bool ReadCellRun(TableRead& t, ByteCursor& entry, int32_t row, int32_t* column) {
  ConversionContext* ctx = t.ctx;
  const int32_t columns = t.table->columns;
  const int32_t span = std::clamp(ReadInt32(*ctx, entry), 0, columns - *column);
  const int16_t flag = ReadInt16(*ctx, entry);
  if (flag != 0) {
    TableTints tints;
    TableCell* first = t.Cell(row, *column);
    const bool intact = ReadTextAttrEntries(*ctx, entry, [&](const TypedAttrValue& e) {
      if (t.accounted < t.CellCount() && first != nullptr) ApplyCellAttr(ctx, first, span, e, &tints);
    });
    if (!intact) return false;
  }
  if (!entry.Skip(kCellStyleBytes)) return false;
  *column += span;
  if (*column >= columns) *column = 0;
  return true;
}

// The trailer: q, q lists of cell ids, m. Sets r (the first list's columns) and gives the cells
// of row (row + k), column by column, the ids of list k; answers the rows covered, or 0 for
// damage (a list longer than the table's row or than the entry, an id below 0).
int32_t ReadTrailer(TableRead& t, ByteCursor& entry, int32_t row, int32_t* sizeRows) {
  ConversionContext* ctx = t.ctx;
  const int32_t rows = ReadInt32(*ctx, entry);
  if (rows < 1 || rows > t.table->rows - row) return 0;
  for (int32_t list = 0; list < rows; ++list) {
    const int32_t n = ReadInt32(*ctx, entry);
    if (n < 1 || n > t.table->columns || !entry.Has(size_t(n) * 4)) return 0;
    for (int32_t column = 0; column < n; ++column) {
      const int32_t id = ReadInt32(*ctx, entry);
      if (id < 0) return 0;
      if (TableCell* cell = t.Cell(row + list, column)) cell->id = id;
      t.listedIds.push_back(id);
    }
    if (list == 0) t.runColumns = n;
  }
  *sizeRows = ReadInt32(*ctx, entry);
  if (!entry.ok() || *sizeRows < 0) return 0;
  t.accounted += int64_t(t.runColumns) * rows;
  return rows;
}

// The cells' ids once every row entry is read: those the trailers' lists gave (an id given twice
// is damage: false), or, for row data without lists, the cells' places (row x columns + column),
// as files whose tables were never edited number them.
bool SettleCellIds(TableRead& t) {
  if (t.listedIds.empty()) {
    for (int64_t i = 0; i < t.CellCount(); ++i) t.cells[i].id = t.cells[i].index;
    return true;
  }
  std::sort(t.listedIds.begin(), t.listedIds.end());
  return std::adjacent_find(t.listedIds.begin(), t.listedIds.end()) == t.listedIds.end();
}

// The rows below the entry's first row take its cells' attributes and blends.
void CopyMergedRows(TableRead& t, int32_t row, int32_t rows) {
  for (int32_t below = row + 1; below < row + rows; ++below) {
    for (int32_t column = 0; column < t.runColumns; ++column) {
      const TableCell* source = t.Cell(row, column);
      TableCell* target = t.Cell(below, column);
      if (source == nullptr || target == nullptr) continue;
      target->attrs = source->attrs;
      target->box.fill.blend = source->box.fill.blend;
    }
  }
}

// The width and height (points) a size entry gives; false when it gives none. A sub-entry 46612
// marks the cell covered.
bool CellSizeOf(const ConversionContext* ctx, ByteCursor entry, double* width, double* height,
                bool* covered) {
  if (ctx->documentVersion[0] == 2) {
    auto at = [&](size_t offset) {
      ByteCursor c = entry.At(offset);
      return ReadDouble(*ctx, c);
    };
    *width = at(42) - at(26);
    *height = at(50) - at(34);
    return true;
  }
  entry.Seek(6);
  const int32_t subEntries = ReadInt16(*ctx, entry);
  bool found = false;
  for (int32_t i = 0; i < subEntries && entry.ok(); ++i) {
    const size_t start = entry.pos();
    const int32_t id = ReadInt32(*ctx, entry);
    const uint16_t size = entry.U16(DataOrder(*ctx));
    if (!entry.Skip(size)) break;
    if (id == kCoveredEntry) *covered = true;
    if (id != kCellSizeEntry || found) continue;
    ByteCursor sub = Slice(entry, start, entry.pos());
    sub.Seek(34);
    *width = ReadDouble(*ctx, sub);
    *height = ReadDouble(*ctx, sub);
    found = sub.ok();
  }
  return found;
}

// One size entry into its cell: covered, no size, or the cell's bounds with its insets.
void ApplySizeEntry(const TableRead& t, ByteCursor entry, TableCell* cell) {
  if (entry.size() <= 6) {
    cell->covered = 1;
    return;
  }
  double width = 0, height = 0;
  bool covered = false;
  const bool sized = CellSizeOf(t.ctx, entry, &width, &height, &covered);
  cell->covered = covered ? 1 : 0;
  if (covered) return;
  const double* insets = cell->attrs.insets;
  if (sized && std::isfinite(width) && std::isfinite(height) && width != 0 && height != 0) {
    cell->box.bounds = {0, 0, height * kFixedUnit + insets[0] + insets[3],
                        width * kFixedUnit + insets[1] + insets[2]};
    cell->noSize = 0;
  } else {
    cell->noSize = 1;
  }
}

// The size rows of an entry: each walks the cells of its row; the walk moves to the next row
// after r entries. False when the data is cut short.
bool ReadSizeRows(TableRead& t, ByteCursor& entry, int32_t sizeRows) {
  ConversionContext* ctx = t.ctx;
  for (int32_t k = 0; k < sizeRows && t.firstRow + t.rowsDone < t.table->rows; ++k) {
    const int32_t count = ReadInt16(*ctx, entry);
    if (!entry.ok()) return false;
    int32_t column = 0;
    for (int32_t i = 0; i < count && t.firstRow + t.rowsDone < t.table->rows; ++i) {
      const size_t start = entry.pos();
      entry.Skip(4);
      const uint16_t length = entry.U16(DataOrder(*ctx));
      if (!entry.ok() || !entry.Has(length)) return false;
      entry.Skip(length);
      TableCell* cell = t.Cell(t.firstRow + t.rowsDone, column);
      if (cell != nullptr) ApplySizeEntry(t, Slice(entry, start, entry.pos()), cell);
      if (++column == t.runColumns) {
        column = 0;
        ++t.rowsDone;
      }
    }
    for (int32_t rest = column; rest < t.runColumns; ++rest) {
      TableCell* cell = t.Cell(t.firstRow + t.rowsDone, rest);
      if (cell != nullptr) cell->covered = 1;
    }
  }
  return true;
}

// One row entry (the bytes after its length field). False for damage.
bool ReadRowEntry(TableRead& t, ByteCursor entry) {
  ConversionContext* ctx = t.ctx;
  const int32_t row = t.firstRow + t.rowsDone;
  if (row >= t.table->rows) return false;
  const int32_t runs = ReadInt32(*ctx, entry);
  if (!entry.ok() || runs < 0) return false;
  int32_t column = 0;
  for (int32_t i = 0; i < runs; ++i) {
    if (!ReadCellRun(t, entry, row, &column)) return false;
  }
  int32_t sizeRows = 0;
  const int32_t rows = ReadTrailer(t, entry, row, &sizeRows);
  if (rows == 0) return false;
  CopyMergedRows(t, row, rows);
  return ReadSizeRows(t, entry, sizeRows);
}

// One block of the cell data: its row entries. False for damage.
bool ReadCellBlock(TableRead& t, int32_t blockUid) {
  ConversionContext* ctx = t.ctx;
  AttrRecord* block = ReadObject(*ctx, blockUid, false);
  bool intact = HasAttrData(block);
  ByteCursor data = AttrCursor(*ctx, block);
  data.Seek(8);
  const int32_t entries = ReadInt16(*ctx, data);
  t.rowsDone = 0;
  for (int32_t i = 0; i < entries && intact; ++i) {
    const int32_t length = ReadInt32(*ctx, data);
    intact =
        data.ok() && length >= 0 && data.Has(size_t(length)) && ReadRowEntry(t, data.Sub(size_t(length)));
  }
  FreeAttrList(block);
  t.firstRow += std::min(t.rowsDone, t.table->rows - t.firstRow);
  return intact;
}

// The cells of a table of a size already checked; false when they cannot be had.
bool MakeCells(TableRecord* table) {
  const int32_t count = table->rows * table->columns;
  table->cells = NewMemHandle(int32_t(sizeof(TableCell)), count, 0, 1);
  auto* cells = static_cast<TableCell*>(LockMemHandle(table->cells));
  if (cells == nullptr) {
    FreeMemHandleAndNull(&table->cells);
    return false;
  }
  for (int32_t i = 0; i < count; ++i)
    InitTableCell(&cells[i], i / table->columns, i % table->columns, table->columns);
  UnlockMemHandle(table->cells);
  return true;
}

bool AppendTable(ConversionContext* ctx, const TableRecord& table) {
  MemHandle& tables = ctx->recordArrays.tables;
  if (tables == 0) tables = NewMemHandle(int32_t(sizeof(TableRecord)), 0, 4, 1);
  auto* added = tables != 0 ? static_cast<TableRecord*>(AppendMemHandleElements(tables, 1, 1)) : nullptr;
  if (added == nullptr) return false;
  *added = table;
  UnlockMemHandle(tables);
  return true;
}

void FreeTableRecord(TableRecord* table) {
  FreeMemHandleAndNull(&table->cells);
  FreeMemHandleAndNull(&table->columnWidths);
  FreeMemHandleAndNull(&table->rowHeights);
  FreeMemHandleAndNull(&table->rowRecords);
}

// Reads the cell blocks into the record's cells; false for damage.
bool ReadCells(ConversionContext* ctx, TableRecord* table, const std::vector<int32_t>& blocks) {
  TableRead t;
  t.ctx = ctx;
  t.table = table;
  t.cells = static_cast<TableCell*>(LockMemHandle(table->cells));
  bool intact = t.cells != nullptr;
  for (size_t i = 0; i < blocks.size() && intact; ++i) intact = ReadCellBlock(t, blocks[i]);
  if (intact) intact = SettleCellIds(t) && ComputeTableGeometry(table, t.cells);
  UnlockMemHandle(table->cells);
  return intact;
}

// The table of a model whose size, cell-data list and blocks are known.
void ReadTableModel(ConversionContext* ctx, const AttrRecord* model, const std::vector<int32_t>& blocks,
                    TableRecord table) {
  ByteCursor size = AttrCursor(*ctx, FindAttr(model, kTableSizeAttr));
  table.rows = ReadInt32(*ctx, size);
  table.columns = ReadInt32(*ctx, size);
  table.headerRows = ReadInt32(*ctx, size);
  table.footerRows = ReadInt32(*ctx, size);
  if (table.rows < 1 || table.columns < 1 || table.headerRows < 0 || table.footerRows < 0 ||
      int64_t(table.headerRows) + table.footerRows > table.rows) {
    ReportTable(ctx, kDamaged, table);
    return;
  }
  SetTableDefaults(&table);
  // A table kept without cells is passed over by the builder, and its text stays in the story.
  const bool tooMany = int64_t(table.rows) * table.columns > kMaxTableCells;
  if (tooMany || !MakeCells(&table)) {
    if (tooMany) {
      ReportTooManyCells(ctx, table);
    } else {
      ReportTable(ctx, kTooLarge, table);
    }
    if (!AppendTable(ctx, table)) FreeTableRecord(&table);
    return;
  }
  TableTints tints;
  ForEachTextAttrEntry(*ctx, AttrCursor(*ctx, FindAttr(model, kTableAttrsAttr)),
                       [&](const TypedAttrValue& e) { ApplyTableAttr(ctx, &table, e, &tints); });
  ReadRowList(ctx, &table, FindAttr(model, kRowListAttr));
  if (!ReadCells(ctx, &table, blocks)) {
    ReportTable(ctx, kDamaged, table);
    FreeTableRecord(&table);
    return;
  }
  if (!AppendTable(ctx, table)) {
    ReportTable(ctx, kTooLarge, table);
    FreeTableRecord(&table);
  }
}

}  // namespace

TableCellIds::TableCellIds(const TableRecord& table, const TableCell* cells) {
  const int64_t count = cells != nullptr ? int64_t(table.rows) * table.columns : 0;
  for (int64_t i = 0; i < count; ++i)
    if (cells[i].id >= 0) ids_.emplace_back(cells[i].id, int32_t(i));
  std::sort(ids_.begin(), ids_.end());
}

int64_t TableCellIds::Find(int32_t id) const {
  const auto it = std::lower_bound(ids_.begin(), ids_.end(), std::pair<int32_t, int32_t>(id, INT32_MIN));
  return it != ids_.end() && it->first == id ? it->second : -1;
}

TableCell* TableCellAt(const TableRecord& table, TableCell* cells, int32_t row, int32_t column) {
  if (cells == nullptr || row < 0 || column < 0 || row >= table.rows || column >= table.columns)
    return nullptr;
  return &cells[int64_t(row) * table.columns + column];
}

void ReadTable(ConversionContext* ctx, int32_t anchorUid, int32_t tag) {
  AttrRecord* anchor = ReadObject(*ctx, anchorUid, false);
  const int32_t modelUid = AttrInt32At(ctx, FindAttr(anchor, kAnchorModelAttr), 0);
  FreeAttrList(anchor);
  AttrRecord* model = modelUid != 0 ? ReadObject(*ctx, modelUid, false) : nullptr;
  const AttrRecord* cellData = FindAttr(model, kCellDataAttr);
  AttrRecord* list = nullptr;
  if (HasAttrData(FindAttr(model, kTableSizeAttr)) && HasAttrData(cellData)) {
    list = ReadObject(*ctx, AttrInt32At(ctx, cellData, 12), false);
  }
  const AttrRecord* blocks = FindAttr(list, kBlockListAttr);
  if (HasAttrData(blocks)) {
    TableRecord table{};
    table.anchorTag = tag;
    table.modelUid = modelUid;
    ReadTableModel(ctx, model, BlockUids(ctx, blocks), table);
  }
  FreeAttrList(list);
  FreeAttrList(model);
}

}  // namespace vorn
