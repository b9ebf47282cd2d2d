// BuildTables: a host table for each TableRecord of the story being read: made on the current
// page's spread with the record's bounds, its grid lines from the table's and the cells' edges,
// merged cells for the spans, the rows' heights and columns' widths, and each cell's box set up
// as a text box with the cell's fill, insets and text-frame settings.
#include <algorithm>
#include <vector>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/Tables.h"
#include "Common/Vorn_CreateObject/BoxInstaller.h"
#include "Common/Vorn_CreateObject/BoxRecordOps.h"
#include "Common/Vorn_CreateObject/BoxDataTags.h"
#include "Common/Vorn_CreateObject/ConversionProgress.h"
#include "Common/Vorn_CreateObject/PageOps.h"
#include "Common/Vorn_CreateObject/TableParts.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"

namespace vorn {

namespace {

using hostapi::Fixed;

constexpr int32_t kFixedOne = 0x10000;
constexpr int32_t kNoColour = -3;

// Default values of a grid line's attributes: an attribute that has its default is not set.
struct GridAttribute {
  int32_t code;
  int32_t GridLineRecord::*value;
  int16_t GridLineRecord::*value16;
  int32_t defaultValue;
};
constexpr GridAttribute kGridAttributes[] = {
    {hostapi::kGridWeight, &GridLineRecord::weight, nullptr, kFixedOne},
    {hostapi::kGridStyle, nullptr, &GridLineRecord::style, 0},
    {hostapi::kGridColor, nullptr, &GridLineRecord::colour, 1},
    {hostapi::kGridShade, &GridLineRecord::shade, nullptr, kFixedOne},
    {hostapi::kGridGapColor, nullptr, &GridLineRecord::gapColour, kNoColour},
    {hostapi::kGridGapShade, &GridLineRecord::gapShade, nullptr, kFixedOne},
};

// The bottom and right grow to the largest cell's; all four become whole numbers.
void GrowBounds(TableRecord* t, const TableCell* cells) {
  const int64_t count = int64_t(t->rows) * t->columns;
  for (int64_t i = 0; i < count; ++i) {
    t->bounds[2] = std::max(t->bounds[2], cells[i].box.bounds.bottom);
    t->bounds[3] = std::max(t->bounds[3], cells[i].box.bounds.right);
  }
  for (double& b : t->bounds) b = TruncToInt32(b);
}

// The host table on the current page's spread; its box, or 0 when none was made.
int32_t CreateHostTable(ConversionContext* ctx, TableRecord* t) {
  int32_t page = 0;
  hostapi::HostPageRecord record{};
  GetCurrentPage(ctx->hostDocument, &page);
  GetPageInfo(ctx->hostDocument, page, 0, &record);
  ShowStepLabel(ctx, "creatTbl");
  int32_t table = 0;
  const int32_t status =
      XTNewTable(record.spread, TruncToInt32(t->bounds[0]), TruncToInt32(t->bounds[1]),
                 TruncToInt32(t->bounds[2]), TruncToInt32(t->bounds[3]), t->columns, t->rows, &table, 0);
  if (status != 0 || table == 0) {
    VORN_LOG("XTNewTable err=%d, %d x %d", status, t->rows, t->columns);
    return 0;
  }
  t->hostTable = table;
  int32_t box = 0;
  XTGetTableBox(table, &box);
  XTLayOutTable(box, 0);
  SetRepeatedRows(box, *t);
  return box;
}

// Each line's attributes that differ from their defaults, where the table has another value.
void ApplyGridLines(int32_t table, const TableRecord& t, const std::vector<GridLineRecord>& lines) {
  int16_t row = 0, column = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool vertical = (lines[i].flags & kGridLineVertical) != 0;
    if (vertical) {
      column = int16_t(i - size_t(t.rows) - 1);
    } else {
      row = int16_t(i);
    }
    for (const GridAttribute& a : kGridAttributes) {
      const int32_t value = a.value != nullptr ? lines[i].*a.value : int32_t(lines[i].*a.value16);
      if (value == a.defaultValue) continue;
      int32_t current = 0;
      const uint8_t h = vertical ? 0 : 1, v = vertical ? 1 : 0;
      if (XTGetTableGridAttribute(table, a.code, &row, &column, h, v, &current) == 0 && current != value)
        XTSetTableGridAttribute(table, a.code, value, &row, &column, h, v);
    }
  }
}

void BuildGrid(ConversionContext* ctx, int32_t box, const TableRecord& t, const TableCell* cells) {
  ShowStepLabel(ctx, "tblGrids");
  const std::vector<GridLineRecord> lines = TableGridLines(t, cells);
  const std::vector<uint8_t> block = GridLineBlock(lines);
  AttachBoxTag(box, kTagTableGrid, block);
  ApplyGridLines(t.hostTable, t, lines);
}

// A column's width or a row's height where the table has another.
void SetLineSize(int32_t table, int32_t kind, int32_t index, Fixed size) {
  Fixed current = 0;
  const int32_t status = kind == hostapi::kTableColumn ? XTGetTableColumnWidth(table, index, &current)
                                                       : XTGetTableRowHeight(table, index, &current);
  if (status == 0 && current != size) XTSetTableLineSize(table, kind, index, size, 0);
}

// Spans are merged; then every row takes its height and every column its width from the reader's
// lists (the smallest sizes of the cells that have one), whatever cells span it: a row whose only
// cell spans columns has its height all the same. A row or column without a size keeps the host's.
void SizeCells(ConversionContext* ctx, TableRecord* t, TableCell* cells) {
  ShowStepLabel(ctx, "adjCells");
  for (int32_t r = 0; r < t->rows; ++r) {
    for (int32_t c = 0; c < t->columns; ++c) {
      TableCell& cell = *TableCellAt(*t, cells, r, c);
      if (XTGetTableCellBox(t->hostTable, c, r, &cell.box.hostBoxId) != 0) continue;
      if (cell.extraColumns > 0 || cell.extraRows > 0)
        XTMergeTableCells(cell.box.hostBoxId, cell.extraColumns + 1, cell.extraRows + 1);
    }
  }
  for (const auto& [kind, list] :
       {std::pair{hostapi::kTableColumn, t->columnWidths}, {hostapi::kTableRow, t->rowHeights}}) {
    const std::vector<Fixed> sizes = ElementsOf<Fixed>(list);  // 16.16
    const int32_t count = kind == hostapi::kTableColumn ? t->columns : t->rows;
    for (int32_t i = 0; i < count && size_t(i) < sizes.size(); ++i)
      if (sizes[size_t(i)] > 0) SetLineSize(t->hostTable, kind, i, sizes[size_t(i)]);
  }
}

// One table of the record array: false when a cancel ends the build.
bool BuildTable(ConversionContext* ctx, TableRecord* t) {
  if (StepProgress(ctx) != 0) return false;
  auto* cells = static_cast<TableCell*>(LockMemHandle(t->cells));
  if (cells == nullptr) return true;  // a table whose cells could not be had
  GrowBounds(t, cells);
  const int32_t box = CreateHostTable(ctx, t);
  if (box != 0) {
    BuildGrid(ctx, box, *t, cells);
    SizeCells(ctx, t, cells);
    SetCellAttributes(ctx, t, cells);
    AttachTableSizeTags(ctx, t);
  }
  UnlockMemHandle(t->cells);
  return true;
}

}  // namespace

void BuildTables(ConversionContext* ctx) {
  MemHandle tables = ctx->recordArrays.tables;
  const int32_t count = MemHandleCount(tables);
  if (tables == 0 || count <= 0) return;
  TableCounter += count;
  auto* records = static_cast<TableRecord*>(LockMemHandle(tables));
  for (int32_t i = 0; records != nullptr && i < count; ++i) {
    if (!BuildTable(ctx, &records[i])) break;
  }
  UnlockMemHandle(tables);
}

void AttachTableSizeTags(ConversionContext*, TableRecord* table) {
  if (table->hostTable == 0) return;
  int32_t box = 0;
  if (XTGetTableBox(table->hostTable, &box) != 0) return;
  for (const auto& [tag, list] :
       {std::pair{kTagColumnWidths, table->columnWidths}, {kTagRowHeights, table->rowHeights}}) {
    const int32_t n = MemHandleCount(list);
    const auto* values = static_cast<const int32_t*>(LockMemHandle(list));
    if (values == nullptr) continue;
    std::vector<uint8_t> bytes(size_t(n) * 4);
    for (int32_t i = 0; i < n; ++i)
      for (int b = 0; b < 4; ++b) bytes[size_t(i) * 4 + size_t(b)] = uint8_t(uint32_t(values[i]) >> (8 * b));
    UnlockMemHandle(list);
    AttachBoxTag(box, tag, bytes);
  }
}

}  // namespace vorn
