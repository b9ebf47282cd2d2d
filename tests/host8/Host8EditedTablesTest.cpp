// Tables as InDesign leaves them after edits, through whole conversions with the host-8 build:
// the cells' text by their ids, rows of spanning cells with their heights, items anchored in
// cells' text.
#include "tables/EditedTables.h"

namespace vorn::test {
namespace {

using Host8EditedTables = CraftedTablesTest;

TEST_F(Host8EditedTables, CellsTheirTextRowsTheirHeightsAndAnchoredItemsTheirCells) {
  for (const ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
    const std::string what = order == ByteOrder::kLittle ? "little-endian" : "big-endian";
    ExpectEditedTable(Converted(EditedTableDocument(order)), what);
    ExpectSpanningRows(Converted(SpanningRowsDocument(order)), what);
    ExpectCodeBlock(Converted(CodeBlockDocument(order)), what);
  }
}

}  // namespace
}  // namespace vorn::test
