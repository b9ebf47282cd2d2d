// The table reader on the real samples: the tables of grefel_4-4 (InDesign 5) and grefel_10-5
// (InDesign 6) against what InDesign's IDML export of 4-4 says, and the cell sizes the files hold.
#include <fstream>
#include <iterator>

#include "tables/TableTestSupport.h"

namespace vorn::test {
namespace {

struct SampleTable {
  const char* file;
  int32_t rows, columns;
  std::vector<double> rowHeights, columnWidths;  // points
  double bottomEdge;                             // of the first cell
};

// grefel_4-4_Tabellen.idml, Stories/Story_u100.xml: BodyRowCount 4, ColumnCount 6, every Row
// SingleRowHeight 16.723876953125 and every Column SingleColumnWidth 87.0459317585. grefel_10-5
// has no export: its model's row list (46614) and column list (46615) hold 31.06 and 114.27 /
// 258.81, and its cells rule off their rows with 0.4 pt strokes above and below.
const SampleTable kSamples[] = {
    {"grefel_4-4_Tabellen.indd", 4, 6, std::vector<double>(4, 16.723876953125),
     std::vector<double>(6, 87.0459317585), 1.0},
    {"grefel_10-5_LookAroundAssertions-CS4.indd", 4, 2, std::vector<double>(4, 31.0638),
     std::vector<double>{114.272, 258.807}, 0.4},
};

std::vector<uint8_t> LoadSample(const std::string& name) {
  std::ifstream in(SamplesDir() / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TableSamplesTest : public ReadDriverTest {
 protected:
  ColourSink colours;
};

TEST_F(TableSamplesTest, TablesOfTheSamplesMatchTheirExports) {
  VORN_REQUIRE_SAMPLES();
  for (const SampleTable& s : kSamples) {
    ConversionContext& ctx = ReadModel(LoadSample(s.file));
    const std::vector<int32_t> anchors = UidsOfClass(ctx, kTableAnchorClass);
    ASSERT_EQ(anchors.size(), 1u) << s.file;
    ReadTable(&ctx, anchors[0], kFirstTableTag);
    const std::vector<TableRecord> tables = TablesOf(ctx);
    ASSERT_EQ(tables.size(), 1u) << s.file;
    const TableRecord& t = tables[0];
    EXPECT_EQ(t.rows, s.rows) << s.file;
    EXPECT_EQ(t.columns, s.columns) << s.file;
    EXPECT_EQ(t.headerRows + t.footerRows, 0) << s.file;
    const std::vector<int32_t> heights = Int32sOf(t.rowHeights);
    const std::vector<int32_t> widths = Int32sOf(t.columnWidths);
    ASSERT_EQ(heights.size(), s.rowHeights.size()) << s.file;
    ASSERT_EQ(widths.size(), s.columnWidths.size()) << s.file;
    for (size_t i = 0; i < heights.size(); ++i)
      EXPECT_NEAR(heights[i] / 65536.0, s.rowHeights[i], 0.01) << s.file;
    for (size_t i = 0; i < widths.size(); ++i)
      EXPECT_NEAR(widths[i] / 65536.0, s.columnWidths[i], 0.01) << s.file;
    ASSERT_EQ(MemHandleCount(t.rowRecords), s.rows) << s.file;
    const auto* rows = static_cast<const TableRowRecord*>(LockMemHandle(t.rowRecords));
    EXPECT_NEAR(rows[0].height, s.rowHeights[0], 0.01) << s.file;
    UnlockMemHandle(t.rowRecords);
    for (const TableCell& c : CellsOf(t)) {
      EXPECT_EQ(c.covered, 0) << s.file << " cell " << c.index;
      EXPECT_EQ(c.extraRows + c.extraColumns, 0) << s.file << " cell " << c.index;
      EXPECT_NEAR(c.attrs.edges.weights[3] / 65536.0, s.bottomEdge, 1e-9) << s.file;
    }
  }
}

TEST_F(TableSamplesTest, TheStaleTableModelOfGrefel44IsNoAnchorsTable) {
  VORN_REQUIRE_SAMPLES();
  // The file keeps a second table model (uid 0xEA, 6 x 6) whose objects the index lists without
  // a class: no anchor names it and InDesign's export has one table only.
  ConversionContext& ctx = ReadModel(LoadSample("grefel_4-4_Tabellen.indd"));
  EXPECT_EQ(UidsOfClass(ctx, kTableAnchorClass).size(), 1u);
  ReadTable(&ctx, 0xEE, kFirstTableTag);  // its anchor read as one all the same
  const std::vector<TableRecord> tables = TablesOf(ctx);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].rows, 6);
  EXPECT_EQ(tables[0].columns, 6);
}

}  // namespace
}  // namespace vorn::test
