// What tables cost against their size: whole conversions of documents whose story holds tables
// of 8 columns, with the text-box fixes and AutoAdjust Tables on. The host calls per cell and
// the cells the stand-in host lays out per cell stay the same whatever the table's size: setting
// every row's height must not lay out every cell again, nor must merging cells.
#include "layout/LayoutDocument.h"
#include "tables/TableTestSupport.h"

namespace vorn::test {
namespace {

struct Cost {
  size_t calls = 0;
  uint64_t cellsLaidOut = 0;
  size_t savedCells = 0;
};

class TableScale : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    DefaultPrefs();
    ConversionOptions.fixTextBoxes = 1;
    ConversionOptions.fixLinkedBoxes = 1;
    ConversionOptions.autoAdjustTables = 1;
  }

  // Converts tables of `rows` rows each (8 columns; with `merged`, the first two cells of every
  // second row are one) and answers what it cost.
  Cost Convert(const std::vector<int32_t>& rows, bool merged) {
    std::vector<TableDef> tables;
    for (int32_t n : rows) {
      TableDef t = UniformTable(n, 8, 30, 12);
      if (merged) {
        for (size_t r = 1; r < t.blocks[0].size(); r += 2) {
          t.blocks[0][r].sizeRows[0][0] = Sized(60, 12);
          t.blocks[0][r].sizeRows[0][1] = Covered();
        }
      }
      tables.push_back(t);
    }
    const std::vector<uint8_t> bytes = TableStoryDocument(tables);
    host().ClearJournal();
    const uint64_t before = host().tables().cellsLaidOut;
    int16_t status = 0;
    ReadDriverTest::Convert(bytes, &status);
    EXPECT_EQ(status, 0);
    Cost cost{host().journal().size(), host().tables().cellsLaidOut - before, 0};
    auto& docs = host().documents();
    const nlohmann::json saved = docs.DocumentJson(*docs.documents().back());
    for (const nlohmann::json& t : saved["tables"]) cost.savedCells += t["cells"].size();
    return cost;
  }
};

TEST_F(TableScale, TheCostPerCellDoesNotGrowWithTheTable) {
  for (const bool merged : {false, true}) {
    const Cost small = Convert({8}, merged);
    const Cost large = Convert({64}, merged);
    ASSERT_EQ(small.savedCells, merged ? 60u : 64u) << merged;
    ASSERT_EQ(large.savedCells, merged ? 480u : 512u) << merged;
    // Eight times the cells: at most eight times the host calls (and the document's own few).
    EXPECT_LE(large.calls, 8 * small.calls) << merged;
    // The host lays a table out when it is made, fitted and sized, not once per row or span.
    EXPECT_LE(small.cellsLaidOut, 8u * 64) << merged;
    EXPECT_LE(large.cellsLaidOut, 8u * 512) << merged;
  }
}

}  // namespace
}  // namespace vorn::test
