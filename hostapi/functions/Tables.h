// The table of the Table XTension (entries from 0). Included by hostapi/Functions.h.
//
// A table has an id of its own, from a range that is never a box id, and a box: the table box,
// which stands on a spread like any box. Its cells are text boxes that belong to the table. Rows
// and columns count from 0; a cell's number is columns x row + column. Functions that name a
// table take its id; those that name a box take the table box, and a table id given where a box
// is expected (or a box where a table is) is refused with kErrBadId.
//
// Grid lines: a table of r rows and c columns has r + 1 horizontal lines (0 at the top) and c + 1
// vertical lines (0 at the left). A line is named by a row index and a column index passed by
// address, and two flags: horizontal (1, 0) names the horizontal line of the row index (the column
// index is -1); vertical (0, 1) names the vertical line of the column index (the row index is
// the row count). Attributes of a line: kGridWeight (16.16 points), kGridShade (16.16 fraction),
// kGridGapShade, kGridStyle (a host line style), kGridColor and kGridGapColor (host colour
// indices, -3 none).
#pragma once

#include "hostapi/LayoutRecords.h"

namespace hostapi {

constexpr int32_t kGridWeight = 0;
constexpr int32_t kGridShade = 1;
constexpr int32_t kGridGapShade = 3;
constexpr int32_t kGridStyle = 5;
constexpr int32_t kGridColor = 6;
constexpr int32_t kGridGapColor = 7;

// The most cells a table has: a larger one is refused by XTNewTable.
constexpr int32_t kMaxTableCells = 16384;

// The sizes of XTSetTableLineSize: a column's width or a row's height.
constexpr int32_t kTableColumn = 0;
constexpr int32_t kTableRow = 1;

}  // namespace hostapi

namespace hostapi::fn {

// ---- Table XTension ----
// (spread index of the view shown, top, left, bottom, right, columns, rows, out table, 0) a new
// table with its box on that spread, in front of its boxes, on the active layer: rows of equal
// height and columns of equal width, every grid line 1 pt black
HOSTAPI_FUNCTION(XTNewTable, TableXT, 0,
                 int32_t(int16_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t*, int32_t))
// (table, row, out height) a row's height (16.16 points)
HOSTAPI_FUNCTION(XTGetTableRowHeight, TableXT, 7, int32_t(int32_t, int32_t, Fixed*))
// (table, column, out width) a column's width (16.16 points)
HOSTAPI_FUNCTION(XTGetTableColumnWidth, TableXT, 8, int32_t(int32_t, int32_t, Fixed*))
// (table box, out columns, out rows)
HOSTAPI_FUNCTION(XTGetTableSize, TableXT, 9, int32_t(int32_t, int16_t*, int32_t*))
// (box, out flag) 1 when the box is a table's box, 0 for any other box
HOSTAPI_FUNCTION(XTIsTableBox, TableXT, 10, int32_t(int32_t, uint8_t*))
// (box, out flag) 1 when the box is a cell of a table, 0 for any other box
HOSTAPI_FUNCTION(XTIsTableCellBox, TableXT, 11, int32_t(int32_t, uint8_t*))
// (table, column, row, out cell box) the text box of a cell; a cell covered by another's span
// gives the spanning cell's box
HOSTAPI_FUNCTION(XTGetTableCellBox, TableXT, 12, int32_t(int32_t, int32_t, int32_t, int32_t*))
// (table, out box) the table's box
HOSTAPI_FUNCTION(XTGetTableBox, TableXT, 14, int32_t(int32_t, int32_t*))
// (cell box, columns, rows) merges the cells from this one on: it spans them, their boxes go
HOSTAPI_FUNCTION(XTMergeTableCells, TableXT, 24, int32_t(int32_t, int32_t, int32_t))
// (table box, out flag) 1 when the table goes on in another box (it never does here)
HOSTAPI_FUNCTION(XTGetTableContinued, TableXT, 26, int32_t(int32_t, int32_t*))
// (table, attribute, value, row index, column index, horizontal, vertical) sets an attribute of a
// grid line
HOSTAPI_FUNCTION(XTSetTableGridAttribute, TableXT, 40,
                 int32_t(int32_t, int32_t, int32_t, int16_t*, int16_t*, uint8_t, uint8_t))
// (table box, out flag) 1 when the table keeps its size with its box (the box's bounds are its)
HOSTAPI_FUNCTION(XTGetTableKeepsBounds, TableXT, 45, int32_t(int32_t, uint8_t*))
// (table, attribute, row index, column index, horizontal, vertical, out value) an attribute of a
// grid line
HOSTAPI_FUNCTION(XTGetTableGridAttribute, TableXT, 55,
                 int32_t(int32_t, int32_t, int16_t*, int16_t*, uint8_t, uint8_t, int32_t*))
// (table box, 0) lays the table out: its cells take their places in its box
HOSTAPI_FUNCTION(XTLayOutTable, TableXT, 58, int32_t(int32_t, int32_t))
// (table box, width limit, height limit) the largest width and height the table may grow to
// when its cells fit their text (0: none)
HOSTAPI_FUNCTION(XTSetTableFitLimits, TableXT, 62, int32_t(int32_t, Fixed*, Fixed*))
// (table box, out width limit, out height limit)
HOSTAPI_FUNCTION(XTGetTableFitLimits, TableXT, 66, int32_t(int32_t, Fixed*, Fixed*))
// (table, angle) turns the table (16.16 degrees)
HOSTAPI_FUNCTION(XTRotateTable, TableXT, 68, int32_t(int32_t, Fixed))
// (table box, cell number, 0 width or 1 height, flag) a cell grows or shrinks to fit its text
HOSTAPI_FUNCTION(XTSetTableCellFit, TableXT, 69, int32_t(int32_t, int32_t, int32_t, int32_t))
// (table box, first row, last row, 1 on or 0 off) the rows from the top that repeat as headers
HOSTAPI_FUNCTION(XTSetTableHeaderRows, TableXT, 74, int32_t(int32_t, int32_t, int32_t, int32_t))
// (table box, first row, last row, 1 on or 0 off) the rows from the bottom that repeat as footers,
// counted from the first footer row
HOSTAPI_FUNCTION(XTSetTableFooterRows, TableXT, 75, int32_t(int32_t, int32_t, int32_t, int32_t))
// (table, kTableColumn or kTableRow, index, size, 0) a column's width or a row's height; the
// table's box grows or shrinks with it
HOSTAPI_FUNCTION(XTSetTableLineSize, TableXT, 80, int32_t(int32_t, int32_t, int32_t, Fixed, int32_t))
// (table box, top, left, bottom, right) the table takes these bounds: its rows and columns are
// scaled to them
HOSTAPI_FUNCTION(XTSetTableBounds, TableXT, 89, int32_t(int32_t, Fixed, Fixed, Fixed, Fixed))
// (table box, out flag) 1 when the table's rows and columns keep their proportions as it is
// sized
HOSTAPI_FUNCTION(XTGetTableKeepsProportions, TableXT, 98, int32_t(int32_t, uint8_t*))

// ---- Boxes the table code asks about (XIGc) ----
// (box) answers non-zero for a text box (not a status)
HOSTAPI_FUNCTION(XTIsTextBox, XIG, 3, int32_t(int32_t))

}  // namespace hostapi::fn
