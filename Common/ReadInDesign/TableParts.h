// What the table reader's source files share: the attribute decoders of the table and of its
// cells, the defaults, and the geometry computed once every cell is read.
#pragma once

#include <cstdint>

#include "Common/ReadInDesign/Tables.h"
#include "Common/ReadInDesign/TextAttrs.h"

namespace vorn {

// The swatch tints a colour attribute leaves for the tint attributes after it, per side. A tint
// attribute scales by the tint its side's colour remembered (when one did).
struct SideTints {
  double tints[4];
  bool remembered[4];
};

// The state of one cell run (or of the table's own list): what its colours remembered.
struct TableTints {
  SideTints edges{};
  SideTints gaps{};
  double fill = 0;
  bool fillRemembered = false;
  double lines[2] = {0, 0};
  bool linesRemembered[2] = {false, false};
};

// The defaults of the table's own members (edges, the two doubles of 46690 and 46691).
void SetTableDefaults(TableRecord* table);
// A cell at (row, column) with the defaults of every member.
void InitTableCell(TableCell* cell, int32_t row, int32_t column, int32_t columns);

// One value of the table's own attribute list (46696), by its group's id; ids not known and
// values that are not numbers change nothing.
void ApplyTableAttr(ConversionContext* ctx, TableRecord* table, const TypedAttrValue& entry,
                    TableTints* tints);
// One value of a cell run, by its group's id, into `count` cells from `cells` on.
void ApplyCellAttr(ConversionContext* ctx, TableCell* cells, int32_t count, const TypedAttrValue& entry,
                   TableTints* tints);
// One value of a row list run into a row record, by the value's id (46621 the height in points).
void ApplyRowAttr(const DocFile& doc, TableRowRecord* row, const TypedAttrValue& entry);

// Row heights and column widths from the cells' sizes, the spans of cells larger than their
// row or column, and the table's size with its edges; makes the record's two size lists.
// False when the lists cannot be had.
bool ComputeTableGeometry(TableRecord* table, TableCell* cells);

}  // namespace vorn
