// What the table builder's source files share.
#pragma once

#include "Common/ReadInDesign/Tables.h"
#include "Common/Vorn_CreateObject/Tables.h"
#include "framework/MemHandle.h"

namespace vorn {

// Each cell that is not covered and whose box is a text box gets the cell's fill, insets and
// text-frame settings and its box data tags; its story starts at 12 pt and 100 % across.
void SetCellAttributes(ConversionContext* ctx, TableRecord* table, TableCell* cells);

// A table box's bounds b (top, left, bottom, right) fitted into the text box bounds t: moved to
// 1 pt inside t's top left corner, then, across (vertical false), its right edge and (while it
// is lower than heightLimit) its bottom edge stop 1 pt inside t's where they would reach them;
// turned (vertical true), a side at least as long as t's other side gets that length less 1 pt.
void FitTableBounds(const hostapi::Fixed t[4], hostapi::Fixed b[4], bool vertical,
                    hostapi::Fixed heightLimit);

// The table's header and footer rows on its box.
void SetRepeatedRows(int32_t tableBox, const TableRecord& table);

// The two Table XTension calls of the sizing that only the host-9 deliverable makes (the host-8
// deliverable has its own forms of these): the table's keep-proportions flag is read, and the
// sized bounds are passed to the table.
void TableKeepsProportions(int32_t tableBox);
void PassBoundsToTable(int32_t tableBox, const hostapi::Fixed bounds[4]);

}  // namespace vorn
