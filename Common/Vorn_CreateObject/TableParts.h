// What the table builder's source files share.
#pragma once

#include "Common/ReadInDesign/Tables.h"
#include "Common/Vorn_CreateObject/Tables.h"

namespace vorn {

// Each cell that is not covered becomes a text box with the cell's fill, insets and text-frame
// settings (its story sized for the host's defaults), and gets its box data tags.
void SetCellAttributes(ConversionContext* ctx, TableRecord* table, TableCell* cells);

// The table's header and footer rows on its box.
void SetRepeatedRows(int32_t tableBox, const TableRecord& table);

// The two Table XTension calls of the sizing that only the host-9 deliverable makes (the host-8
// deliverable has its own forms of these): the table's keep-proportions flag is read, and the
// sized bounds are passed to the table.
void TableKeepsProportions(int32_t tableBox);
void PassBoundsToTable(int32_t tableBox, const hostapi::Fixed bounds[4]);

}  // namespace vorn
