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

// Spans of the cells larger than their row (down) or column (to the right).
void SpanLargeCells(const TableRecord& t, TableCell* cells, const std::vector<int32_t>& heights,
                    const std::vector<int32_t>& widths) {
  for (int32_t row = 0; row < t.rows; ++row) {
    for (int32_t column = 0; column < t.columns; ++column) {
      TableCell& c = *TableCellAt(t, cells, row, column);
      if (c.covered != 0) continue;
      double excess = double(CellHeight(c)) - heights[size_t(row)];
      if (excess > kSpanTolerance) {
        excess -= c.attrs.edges.weights[3];
        for (int32_t below = row + 1; below < t.rows && excess > kSpanTolerance; ++below) {
          const TableCell& next = *TableCellAt(t, cells, below, column);
          if (next.covered == 0) break;
          ++c.extraRows;
          excess -= heights[size_t(below)] + next.attrs.edges.weights[3];
        }
      }
      excess = double(CellWidth(c)) - widths[size_t(column)];
      if (excess > kSpanTolerance) {
        excess -= c.attrs.edges.weights[2];
        for (int32_t right = column + 1; right < t.columns && excess > kSpanTolerance; ++right) {
          const TableCell& next = *TableCellAt(t, cells, row, right);
          if (next.covered == 0) break;
          ++c.extraColumns;
          excess -= widths[size_t(right)] + next.attrs.edges.weights[2];
        }
      }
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
