// Tables as InDesign leaves them after edits, through whole conversions with the host-8 build:
// the cells' text by their ids, rows of spanning cells with their heights, items anchored in
// cells' text.
#include "layout/LayoutDocument.h"
#include "tables/EditedTables.h"
#include "tables/TableFixture.h"

namespace vorn::test {
namespace {

class Host8EditedTables : public LayoutTest {
 protected:
  nlohmann::json Converted(const std::vector<uint8_t>& bytes) {
    int16_t status = 0;
    Convert(bytes, &status);
    EXPECT_EQ(status, 0);
    auto& docs = host().documents();
    return docs.DocumentJson(*docs.documents().back());
  }
};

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
