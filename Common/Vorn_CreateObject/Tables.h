// The table builder: host tables (through the Table XTension) from the reader's TableRecords of a
// story, with their grid lines, spans, sizes and cell attributes; the cells' text moved out of the
// story into the cells; each table placed at its marker in the text and fitted to the text box
// that holds it; and the post-conversion fit of the tables' cells.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/Vorn_CreateObject/Groups.h"  // pasting a box into text, moving a box
#include "Common/Vorn_CreateObject/TextBoxGrowing.h"  // a box's lock state
#include "hostapi/LayoutRecords.h"

namespace vorn {

struct TableCell;

// Box data tags of a table box (little-endian blocks): the grid lines, the column widths and row
// heights (int32 each), and the table's bounds (four int32: top, left, bottom, right).
inline constexpr uint32_t kTagTableGrid = 0x01545058;
inline constexpr uint32_t kTagColumnWidths = 0x02545058;
inline constexpr uint32_t kTagRowHeights = 0x03545058;
inline constexpr uint32_t kTagTableBounds = 0x01545643;

// One record of the grid-line block: rows + 1 horizontal lines (top to bottom), then columns + 1
// vertical lines (left to right).
inline constexpr int32_t kGridLineBytes = 32;
inline constexpr int16_t kGridLineVertical = 0x10;
inline constexpr int16_t kGridLineNoEdge = 0x04;
inline constexpr int16_t kGridLineNoGap = 0x02;

struct GridLineRecord {
  int32_t weight;  // 16.16 points; -1 without an edge
  int32_t shade;
  int32_t gapShade;  // 0x10000 without a gap
  int16_t style;
  int16_t colour;     // -3 without an edge
  int16_t gapColour;  // -3 without a gap
  int16_t flags;      // kGridLine...
};

// The grid lines of a table: from the table's outer edges and its cells' edges.
std::vector<GridLineRecord> TableGridLines(const TableRecord& table, const TableCell* cells);
// The block as the table box keeps it.
std::vector<uint8_t> GridLineBlock(const std::vector<GridLineRecord>& lines);

// Builds a host table for every TableRecord of the context (stopping at a cancel).
void BuildTables(ConversionContext* ctx);
// Moves each cell's text from the end of the story into the cell; 0, or the cancel result.
int32_t DistributeCellText(ConversionContext* ctx);
// Puts each table at its marker in the story and deletes the tables that have none.
void PlaceAnchoredTables(ConversionContext* ctx);
// Fits a table anchored in a text box to that box (with one of the three fix options on).
void SizeTableToBox(ConversionContext* ctx, int32_t tableBox, TableRecord* table);
// Lets every cell of the table fit its text in width or in height (the post-conversion fixes).
void AutoFitTableCells(ConversionContext* ctx, int32_t tableBox, int32_t fitWidth, int32_t fitHeight);
// The tags of the column widths and row heights on the table's box.
void AttachTableSizeTags(ConversionContext* ctx, TableRecord* table);
// The record's bounds as a tag of the table box, when its table keeps its bounds: answers the
// host's status of the attachment (0 when nothing was to attach), -1 when the box does not exist.
int32_t StoreTableBoundsTag(TableRecord* table, int32_t tableBox, const hostapi::Fixed rect[4]);

// The table boxes the post-conversion fixes fit (AutoAdjust Tables), emptied once per document.
std::vector<int32_t>& AutoFitTableList();

}  // namespace vorn
