// The geometry of a table read: row heights and column widths from the sizes of its cells, the
// spans of cells larger than their row or column, and the table's size with its edges.
//
// A row is as high as its lowest cell and a column as wide as its narrowest (cells without a size
// do not count: they would make the row or column 0). A cell more than 0.1 pt higher than its row
// reaches into the covered cells below it, one row at a time while what remains of its height
// (less its bottom edge, and each row's height and edge) is still more than 0.1 pt; likewise to
// the right. The table is as high as its rows (each with its bottom edge, the first also with its
// top edge) and as wide as its columns.
#include <algorithm>
#include <vector>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/TableParts.h"

namespace vorn {

namespace {

constexpr double kSpanTolerance = 6553.6;  // 0.1 pt

// The smallest positive size of each row (or column).
void SmallestSizes(const TableRecord& t, TableCell* cells, bool rows, std::vector<int32_t>* sizes) {
  sizes->assign(size_t(rows ? t.rows : t.columns), 0);
  for (int64_t i = 0; i < int64_t(t.rows) * t.columns; ++i) {
    const TableCell& c = cells[i];
    const int32_t size = rows ? CellHeight(c) : CellWidth(c);
    int32_t& smallest = (*sizes)[size_t(rows ? c.row : c.column)];
    if (c.covered == 0 && size > 0 && (smallest == 0 || smallest > size)) smallest = size;
  }
}

// How many covered cells below (rows) or to the right of the cell at (row, column) it reaches into.
int32_t ExtraSpan(const TableRecord& t, TableCell* cells, int32_t row, int32_t column, bool rows,
                  const std::vector<int32_t>& sizes) {
  const TableCell& c = *TableCellAt(t, cells, row, column);
  const int32_t at = rows ? row : column, count = rows ? t.rows : t.columns;
  const int edge = rows ? 3 : 2;  // bottom, right
  double excess = double(rows ? CellHeight(c) : CellWidth(c)) - sizes[size_t(at)];
  if (excess <= kSpanTolerance) return 0;
  excess -= c.attrs.edges.weights[edge];
  int32_t extra = 0;
  for (int32_t next = at + 1; next < count && excess > kSpanTolerance; ++next) {
    const TableCell& n = *TableCellAt(t, cells, rows ? next : row, rows ? column : next);
    if (n.covered == 0) break;
    ++extra;
    excess -= sizes[size_t(next)] + n.attrs.edges.weights[edge];
  }
  return extra;
}

// Spans of the cells larger than their row (down) or column (to the right).
void SpanLargeCells(const TableRecord& t, TableCell* cells, const std::vector<int32_t>& heights,
                    const std::vector<int32_t>& widths) {
  for (int32_t row = 0; row < t.rows; ++row) {
    for (int32_t column = 0; column < t.columns; ++column) {
      TableCell& c = *TableCellAt(t, cells, row, column);
      if (c.covered != 0) continue;
      c.extraRows += ExtraSpan(t, cells, row, column, true, heights);
      c.extraColumns += ExtraSpan(t, cells, row, column, false, widths);
    }
  }
}

// The table's height (rows) or width (columns): per row the largest of its cells that are as high
// as the row, with the bottom edge (and the top edge in the first row).
double TableExtent(const TableRecord& t, TableCell* cells, bool rows, const std::vector<int32_t>& sizes) {
  std::vector<int32_t> largest(sizes.size(), 0);
  for (int64_t i = 0; i < int64_t(t.rows) * t.columns; ++i) {
    const TableCell& c = cells[i];
    const size_t line = size_t(rows ? c.row : c.column);
    const int32_t size = rows ? CellHeight(c) : CellWidth(c);
    if (c.covered != 0 || size != sizes[line]) continue;
    const double* w = c.attrs.edges.weights;
    const double outer = line == 0 ? (rows ? w[1] : w[0]) : 0;
    largest[line] = std::max(largest[line], TruncToInt32(size + (rows ? w[3] : w[2]) + outer));
  }
  double extent = 0;
  for (int32_t v : largest) extent += v;
  return extent;
}

// A MemHandle of int32 holding the sizes; 0 when it cannot be had.
MemHandle SizeList(const std::vector<int32_t>& sizes) {
  MemHandle h = NewMemHandle(int32_t(sizeof(int32_t)), int32_t(sizes.size()), 0, 1);
  auto* values = static_cast<int32_t*>(LockMemHandle(h));
  if (values == nullptr) {
    FreeMemHandleAndNull(&h);
    return 0;
  }
  std::copy(sizes.begin(), sizes.end(), values);
  UnlockMemHandle(h);
  return h;
}

}  // namespace

bool ComputeTableGeometry(TableRecord* table, TableCell* cells) {
  std::vector<int32_t> heights, widths;
  SmallestSizes(*table, cells, true, &heights);
  SmallestSizes(*table, cells, false, &widths);
  SpanLargeCells(*table, cells, heights, widths);
  table->bounds[0] = 0;
  table->bounds[1] = 0;
  table->bounds[2] = TableExtent(*table, cells, true, heights);
  table->bounds[3] = TableExtent(*table, cells, false, widths);
  FreeMemHandleAndNull(&table->rowHeights);
  FreeMemHandleAndNull(&table->columnWidths);
  table->rowHeights = SizeList(heights);
  table->columnWidths = SizeList(widths);
  return table->rowHeights != 0 && table->columnWidths != 0;
}

}  // namespace vorn
