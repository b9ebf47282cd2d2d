// Tables anchored in stories: the reader's record of one table (TableRecord, DocumentModel.h) with
// its grid of cells, and ReadTable, which decodes a table model into one.
//
// File form (data order), as the real files of versions 5 and 6 hold it:
// - Anchor (the inline object of kind 46673): attribute 46717, the model's uid at data offset 0.
// - Model: 46600 rows, columns, header rows, footer rows (int32 each); 46696 the table's own
//   attributes (a text attribute list: int16 group count, groups); 46614 the row list; 46843 the
//   uid of the cell-data list at data offset 12.
// - Row list (46614) and column list (46615): int32 run count; runs of {int32 rows or columns
//   covered, int16 1, a text attribute list, 8 zero bytes}. A row height is the value 46621 of
//   group 46604.
// - Cell-data list: attribute 609, int16 block count, 8-byte entries {int32, block uid}; a block's
//   first attribute holds an int16 row-entry count at offset 8 and the row entries from 10.
// - Row entry: int32 byte length B of the rest; int32 cell-run count; the cell runs; the trailer;
//   the size rows.
// - Cell run: int32 span; int16 flag; with a flag, a text attribute list; then an int32 0 and the
//   uid of the cell's cell style.
// - Trailer: int32 q (rows the entry covers), q lists {int32 n (columns), n cell ids}, int32
//   m (size rows, = q). List k holds the ids of the cells of row (the entry's row + k), column by
//   column. A cell's id is the number its text's run range names it by in the story: ids are given
//   once when a cell is made and kept through edits, so after rows or columns were inserted or
//   deleted they no longer follow the grid.
// - Size row: int16 entry count, entries {int32, int16 length n, n bytes: int16 sub-entry count,
//   sub-entries {int32 id, int16 size t, t bytes}}; sub-entry 46741 holds the cell's width and
//   height (points) as doubles at its offsets 34 and 42, 46612 marks the cell covered, an entry of
//   length 0 stands for a covered cell. Version-2 entries hold the size in their own bytes.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "Common/ReadInDesign/BoxRecord.h"
#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/FixedValues.h"
#include "hostapi/Functions.h"  // the host's table limits

namespace vorn {

constexpr int32_t kTableAnchorClass = 46673;

// A table's cells are one array; rows and columns are 16-bit in a cell. A table of more cells
// than the host makes is read without cells, and its text stays in the story.
constexpr int32_t kMaxTableSide = 32767;
constexpr int32_t kMaxTableCells = hostapi::kMaxTableCells;

// The attribute members of one cell, copied as a whole into the cells of merged rows.
struct TableCellAttrs {
  double value46839;
  double value46838;
  double insets[4];  // 46636, 46635, 46637, 46638; the width adds [1] and [2], the height [0] and [3]
  double valueC;
  double rotation;  // 46709: (360 - value) x 65536
  TableEdgeSettings edges;
  int32_t fillColour;  // -3: no fill
  double fillTint;
  int32_t value46649;
  int32_t textFrameOption;    // 46711; the builder passes its low byte to the cell's box
  int32_t textFrameFlags[2];  // 46710: (1, 0) for the value 2
  double textFrameValues[2];  // 46712, 46802
  int32_t value46807;         // 1 when the file's value is 0
  double value46808;
  int32_t valueK;
  int32_t thirdColour;  // 46810
  double thirdTint;     // 46811
  int32_t value46812;
  int32_t fourthColour;
  double fourthTint;  // 66579
  int32_t value66613;
};

// A cell's box as the builder makes it: the host's box, its content type (text), the cell's
// bounds (top 0, left 0, bottom and right its size with insets) and the blend of a gradient
// fill. A cell uses nothing else of a page item's box record, which is twenty times its size.
struct TableCellBox {
  int32_t hostBoxId;
  int32_t contentType;
  HostRect bounds;
  FillSettings fill;  // its blend
};

// One cell of a table: its place, its span (extra columns and rows it covers), its box and its
// attributes.
struct TableCell {
  int16_t column;
  int16_t row;
  int16_t reserved;
  int16_t extraColumns;
  int16_t extraRows;
  TableCellBox box;
  int32_t index;    // row x columns + column
  int32_t covered;  // 1 when a merged neighbour covers the cell
  int32_t noSize;   // 1 when the file gives the cell no size
  TableCellAttrs attrs;
  int32_t id;  // the number the story's run range of its text names it by; -1 when the file gives none
};
static_assert(std::is_trivially_copyable_v<TableCell>, "cells are copied and zero-filled as bytes");

// A cell's height and width (16.16, with its insets); 0 for a cell without a size.
inline int32_t CellHeight(const TableCell& c) { return TruncToInt32(c.box.bounds.bottom - c.box.bounds.top); }
inline int32_t CellWidth(const TableCell& c) { return TruncToInt32(c.box.bounds.right - c.box.bounds.left); }

// Decodes the table the anchor object names and appends one TableRecord to the context's table
// array (none when the model is incomplete or its cell data is damaged; a record without cells
// when they are too many or cannot be had). Damage and size problems are reported.
void ReadTable(ConversionContext* ctx, int32_t anchorUid, int32_t tag);

// The cells of a table by their ids, the numbers the story's run ranges name them by: a sorted
// look-up made once per table.
class TableCellIds {
 public:
  TableCellIds(const TableRecord& table, const TableCell* cells);
  // The cell's place in the cell array (row x columns + column), -1 for an id no cell has.
  int64_t Find(int32_t id) const;

 private:
  std::vector<std::pair<int32_t, int32_t>> ids_;  // (id, place), by id
};

// The cell at (row, column) of a locked cell array, or none outside the table.
TableCell* TableCellAt(const TableRecord& table, TableCell* cells, int32_t row, int32_t column);
inline const TableCell* TableCellAt(const TableRecord& table, const TableCell* cells, int32_t row,
                                    int32_t column) {
  return TableCellAt(table, const_cast<TableCell*>(cells), row, column);
}

}  // namespace vorn
