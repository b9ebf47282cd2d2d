// Tables as InDesign leaves them after edits, through whole conversions in either data order: the
// cells' text by the ids the row data lists (out of order after rows and a column were inserted
// and deleted), rows whose only cell spans every column, and items anchored in cells' text.
#include "tables/EditedTables.h"
#include "tables/TableTestSupport.h"

namespace vorn::test {
namespace {

class EditedTables : public CraftedTablesTest, public ::testing::WithParamInterface<ByteOrder> {
 protected:
  std::string What() const { return GetParam() == ByteOrder::kLittle ? "little-endian" : "big-endian"; }
};

TEST_P(EditedTables, EachCellHoldsTheTextItsIdNames) {
  ExpectEditedTable(Converted(EditedTableDocument(GetParam())), What());
}

TEST_P(EditedTables, RowsOfCellsSpanningEveryColumnKeepTheirHeights) {
  ExpectSpanningRows(Converted(SpanningRowsDocument(GetParam())), What());
}

TEST_P(EditedTables, ItemsAnchoredInCellsStayInTheirCells) {
  ExpectCodeBlock(Converted(CodeBlockDocument(GetParam())), What());
}

INSTANTIATE_TEST_SUITE_P(Orders, EditedTables, ::testing::Values(ByteOrder::kLittle, ByteOrder::kBig),
                         ByteOrderName);

}  // namespace
}  // namespace vorn::test
