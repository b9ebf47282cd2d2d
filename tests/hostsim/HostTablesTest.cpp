// The stand-in host's Table XTension: tables and their boxes in separate id spaces, cells as text
// boxes, merging, sizes, grid lines, header and footer rows, fitting, bounds and the saved form.
#include "LayoutHost.h"
#include "hostsim/Stories.h"

namespace vorn::test {
namespace {

using hostapi::Fixed;

// Each test runs on the document SetUp makes. The helpers check their host call with EXPECT rather
// than ASSERT, so a failing call is reported and the helper returns 0 without stopping the test.
class HostTables : public LayoutHost {
 protected:
  void SetUp() override { MakeDocument(false); }

  // A table of rows x columns in a box of 300 x 100 pt at (50, 40) on the first spread.
  int32_t NewTable(int32_t rows, int32_t columns) {
    int32_t table = 0;
    // Arguments go spread, top, left, bottom, right, then columns before rows, which is the
    // reverse of this helper's order.
    EXPECT_EQ(XTNewTable(int16_t(1), 50 * kPt, 40 * kPt, 150 * kPt, 340 * kPt, columns, rows, &table, 0), 0);
    return table;
  }
  int32_t BoxOf(int32_t table) {
    int32_t box = 0;
    EXPECT_EQ(XTGetTableBox(table, &box), 0);
    return box;
  }
  // Column comes before row here, as in XTGetTableCellBox; a cell covered by a merge answers the
  // spanning cell's box.
  int32_t Cell(int32_t table, int32_t column, int32_t row) {
    int32_t box = 0;
    EXPECT_EQ(XTGetTableCellBox(table, column, row, &box), 0);
    return box;
  }
  // The four values are top, left, bottom, right, the order every bounds check below uses.
  std::vector<Fixed> Bounds(int32_t box) {
    Fixed b[4] = {};
    EXPECT_EQ(XTGetBoxBounds(box, b, 0, 0), 0);
    return {b[0], b[1], b[2], b[3]};
  }
  // Values in the saved form are in points, not Fixed.
  nlohmann::json SavedTable(size_t i = 0) { return Saved()["tables"][i]; }
};

TEST_F(HostTables, ANewTableHasABoxOnTheSpreadAndATextBoxPerCell) {
  const int32_t table = NewTable(2, 3);
  const int32_t box = BoxOf(table);
  EXPECT_NE(table, box);
  EXPECT_NE(XTBoxExists(box), 0);
  EXPECT_EQ(Bounds(box), (std::vector<Fixed>{50 * kPt, 40 * kPt, 150 * kPt, 340 * kPt}));
  const int32_t cell = Cell(table, 2, 1);
  // Column 2, row 1 of a 2 x 3 table has rows of 100 / 2 = 50 pt and columns of 300 / 3 = 100 pt.
  // That gives top 50 + 50 = 100 and left 40 + 2 x 100 = 240, with bottom and right meeting the
  // table's own.
  EXPECT_EQ(Bounds(cell), (std::vector<Fixed>{100 * kPt, 240 * kPt, 150 * kPt, 340 * kPt}));
  hostapi::HostBoxRecord* r = nullptr;
  ASSERT_EQ(XTGetBoxRecord(0, cell, 0, &r), 0);
  EXPECT_EQ(r->contentKind, hostapi::kContentText);
  XTDisposeBoxRecord(r, 1);
  // Starting at 9 shows that each call below writes the flag rather than leaving it alone.
  uint8_t flag = 9;
  ASSERT_EQ(XTIsTableBox(box, &flag), 0);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(XTIsTableBox(cell, &flag), 0);
  EXPECT_EQ(flag, 0);
  ASSERT_EQ(XTIsTableCellBox(cell, &flag), 0);
  EXPECT_EQ(flag, 1);
  int16_t columns = 0;
  int32_t rows = 0;
  // Takes the table's box, not its table id, and answers columns as int16 and rows as int32.
  ASSERT_EQ(XTGetTableSize(box, &columns, &rows), 0);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(rows, 2);
  const nlohmann::json boxes = SavedLayout()["spreads"][0]["boxes"];
  ASSERT_EQ(boxes.size(), 1u) << "the cells belong to the table, not to the spread";
  EXPECT_EQ(boxes[0]["kind"], "table");
  const nlohmann::json saved = SavedTable();
  EXPECT_EQ(saved["id"], 1);
  EXPECT_EQ(saved["box"], boxes[0]["id"]);
  // The box is split evenly: 100 pt over 2 rows and 300 pt over 3 columns.
  EXPECT_EQ(saved["rowHeights"], nlohmann::json({50.0, 50.0}));
  EXPECT_EQ(saved["columnWidths"], nlohmann::json({100.0, 100.0, 100.0}));
  EXPECT_EQ(saved["cells"].size(), 6u);
  // There is one line per edge: rows + 1 = 3 horizontal lines and columns + 1 = 4 vertical lines.
  EXPECT_EQ(saved["gridLines"]["horizontal"].size(), 3u);
  EXPECT_EQ(saved["gridLines"]["vertical"].size(), 4u);
  EXPECT_EQ(saved["gridLines"]["vertical"][0]["color"], "Black");
}

TEST_F(HostTables, TableIdsAndBoxIdsAreNeverTakenForEachOther) {
  const int32_t table = NewTable(2, 2);
  const int32_t box = BoxOf(table);
  const int32_t cell = Cell(table, 0, 0);
  int32_t out = 0;
  Fixed size = 0;
  uint8_t flag = 0;
  int16_t columns = 0;
  int32_t rows = 0;
  // These five calls take a table id, so the box id is unknown to them.
  EXPECT_EQ(XTGetTableBox(box, &out), hostapi::kErrBadId);
  EXPECT_EQ(XTGetTableCellBox(box, 0, 0, &out), hostapi::kErrBadId);
  EXPECT_EQ(XTGetTableRowHeight(box, 0, &size), hostapi::kErrBadId);
  EXPECT_EQ(XTSetTableLineSize(box, hostapi::kTableRow, 0, 10 * kPt, 0), hostapi::kErrBadId);
  EXPECT_EQ(XTRotateTable(box, 0), hostapi::kErrBadId);
  // From here on the calls take a box id, so the table id is refused.
  EXPECT_EQ(XTGetTableSize(table, &columns, &rows), hostapi::kErrBadId);
  EXPECT_EQ(XTIsTableBox(table, &flag), hostapi::kErrBadId);
  EXPECT_EQ(XTSetTableHeaderRows(table, 0, 0, 1), hostapi::kErrBadId);
  EXPECT_EQ(XTSetTableHeaderRows(cell, 0, 0, 1), hostapi::kErrBadId) << "a cell's box is not the table's";
  EXPECT_EQ(XTDeleteBox(table, 0), hostapi::kErrBadId);
  EXPECT_EQ(XTMergeTableCells(table, 2, 1), hostapi::kErrBadId);
  // Unlike the unknown ids above, a cell's box is a known box, so the refusal is kErrBadParam.
  EXPECT_EQ(XTDeleteBox(cell, 0), hostapi::kErrBadParam) << "a cell's box cannot go alone";
  EXPECT_EQ(XTBoxExists(table), 0);
}

TEST_F(HostTables, MergedCellsSpanTheirNeighboursWhoseBoxesGo) {
  const int32_t table = NewTable(3, 3);
  const int32_t first = Cell(table, 0, 0);
  const int32_t covered = Cell(table, 1, 1);
  // After the cell's box come the span in columns and then the span in rows, as the saved spans of
  // the next two merges show.
  ASSERT_EQ(XTMergeTableCells(first, 2, 2), 0);
  EXPECT_EQ(XTBoxExists(covered), 0);
  EXPECT_EQ(Cell(table, 1, 1), first) << "a covered cell answers the spanning cell's box";
  // Rows are 100 pt / 3 high, truncated in Fixed, so the bottom adds two truncated row heights
  // rather than 200 pt / 3. The right edge adds two 100 pt columns.
  EXPECT_EQ(Bounds(first), (std::vector<Fixed>{50 * kPt, 40 * kPt, Fixed(50 * kPt + 2 * (100 * kPt / 3)),
                                               Fixed(40 * kPt + 2 * 100 * kPt)}));
  // The cell at column 2, row 0 spans 2 rows and covers (2, 1).
  EXPECT_EQ(XTMergeTableCells(Cell(table, 2, 0), 1, 2), 0);
  // The cell at column 0, row 2 spans 2 columns and covers (1, 2).
  EXPECT_EQ(XTMergeTableCells(Cell(table, 0, 2), 2, 1), 0);
  // Starting at column 2, a 2-column span would reach column 3 of a 3-column table.
  EXPECT_EQ(XTMergeTableCells(Cell(table, 2, 2), 2, 1), hostapi::kErrBadParam) << "past the last column";
  nlohmann::json cells = SavedTable()["cells"];
  // Of 9 cells, the 2 x 2 merge covers 3 and each 1 x 2 merge covers 1, which leaves 4.
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[0]["rowSpan"], 2);
  EXPECT_EQ(cells[0]["columnSpan"], 2);
  EXPECT_EQ(cells[1]["column"], 2);
  EXPECT_EQ(cells[1]["rowSpan"], 2);
  EXPECT_EQ(cells[2]["row"], 2);
  EXPECT_EQ(cells[2]["columnSpan"], 2);
  // Merging the first cell by itself ends its span: the cells it covered get boxes again.
  ASSERT_EQ(XTMergeTableCells(Cell(table, 1, 0), 1, 1), 0);
  // (1, 1) has a box of its own again, distinct from the first cell's.
  EXPECT_NE(Cell(table, 1, 1), first);
  EXPECT_NE(XTBoxExists(Cell(table, 1, 1)), 0);
  cells = SavedTable()["cells"];
  // The 3 cells the first merge covered are back: 4 + 3 = 7.
  EXPECT_EQ(cells.size(), 7u);
  EXPECT_EQ(cells[0]["rowSpan"], 1);
}

TEST_F(HostTables, OverlappingMergesAreRefused) {
  const int32_t table = NewTable(3, 3);
  ASSERT_EQ(XTMergeTableCells(Cell(table, 1, 1), 2, 2), 0);
  // A 2 x 2 merge from (0, 0) would take (1, 1), which is already spanned.
  EXPECT_EQ(XTMergeTableCells(Cell(table, 0, 0), 2, 2), hostapi::kErrBadParam);
  // A span of 0 columns is refused.
  EXPECT_EQ(XTMergeTableCells(Cell(table, 0, 0), 0, 1), hostapi::kErrBadParam);
  ASSERT_EQ(XTMergeTableCells(Cell(table, 1, 1), 2, 2), 0) << "the same merge again changes nothing";
  // This is 9 cells less the 3 covered by the one merge.
  EXPECT_EQ(SavedTable()["cells"].size(), 6u);
}

TEST_F(HostTables, SizesOfRowsAndColumnsMoveTheCellsAndTheBox) {
  const int32_t table = NewTable(2, 2);
  ASSERT_EQ(XTSetTableLineSize(table, hostapi::kTableColumn, 0, 30 * kPt, 0), 0);
  ASSERT_EQ(XTSetTableLineSize(table, hostapi::kTableRow, 1, 20 * kPt, 0), 0);
  // Only rows 0 and 1 exist.
  EXPECT_EQ(XTSetTableLineSize(table, hostapi::kTableRow, 2, 20 * kPt, 0), hostapi::kErrBadParam);
  // Line kind 2 is refused, so it is neither kTableRow nor kTableColumn.
  EXPECT_EQ(XTSetTableLineSize(table, 2, 0, 20 * kPt, 0), hostapi::kErrBadParam);
  EXPECT_EQ(XTSetTableLineSize(table, hostapi::kTableRow, 0, 0, 0), hostapi::kErrBadParam);
  Fixed size = 0;
  ASSERT_EQ(XTGetTableColumnWidth(table, 0, &size), 0);
  EXPECT_EQ(size, 30 * kPt);
  ASSERT_EQ(XTGetTableRowHeight(table, 1, &size), 0);
  EXPECT_EQ(size, 20 * kPt);
  // The box follows its lines. Columns of 30 + 150 = 180 put the right edge at 220, and rows of 50
  // + 20 = 70 put the bottom at 120.
  EXPECT_EQ(Bounds(BoxOf(table)), (std::vector<Fixed>{50 * kPt, 40 * kPt, 120 * kPt, 220 * kPt}));
  // Cell (1, 1) starts below row 0, at 50 + 50, and right of column 0, at 40 + 30.
  EXPECT_EQ(Bounds(Cell(table, 1, 1)), (std::vector<Fixed>{100 * kPt, 70 * kPt, 120 * kPt, 220 * kPt}));
  // Whoever looks at the boxes next, the plug-in or the saved document, sees the new layout.
  ASSERT_EQ(XTSetTableLineSize(table, hostapi::kTableRow, 0, 10 * kPt, 0), 0);
  // Row 0 at 10 pt makes the table 30 pt high, so the bottom is 50 + 30 = 80, saved in points.
  EXPECT_EQ(SavedLayout()["spreads"][0]["boxes"][0]["bounds"], nlohmann::json({50.0, 40.0, 80.0, 220.0}));
  // Reads the host's own box store rather than a plug-in call, showing that the cell's record
  // itself moved, to a top of 50 + 10 = 60.
  const hostsim::HostBox& cell = host->boxes().boxes().at(Cell(table, 1, 1));
  EXPECT_EQ(cell.record.bounds[0], 60 * kPt);
}

TEST_F(HostTables, TheTableFollowsItsBoxAndItsBounds) {
  const int32_t table = NewTable(2, 2);
  const int32_t box = BoxOf(table);
  hostapi::HostBoxRecord* r = nullptr;
  ASSERT_EQ(XTGetBoxRecord(0, box, 0, &r), 0);
  r->bounds[0] = 0;
  r->bounds[1] = 0;
  r->bounds[2] = 50 * kPt;
  r->bounds[3] = 600 * kPt;
  int32_t second = 0;
  // Setting the table's box through the generic box call also resizes the table's rows and
  // columns.
  ASSERT_EQ(XTSetXTBox(r, box, 0, &second), 0);
  XTDisposeBoxRecord(r, 1);
  // The new box has 50 pt of height over 2 rows and 600 pt of width over 2 columns.
  EXPECT_EQ(SavedTable()["rowHeights"], nlohmann::json({25.0, 25.0}));
  EXPECT_EQ(SavedTable()["columnWidths"], nlohmann::json({300.0, 300.0}));
  // A box 20 pt high and 40 pt wide at (10, 10) gives rows of 10 and columns of 20, so cell (1, 1)
  // runs from (20, 30) to (30, 50).
  ASSERT_EQ(XTSetTableBounds(box, 10 * kPt, 10 * kPt, 30 * kPt, 50 * kPt), 0);
  EXPECT_EQ(Bounds(Cell(table, 1, 1)), (std::vector<Fixed>{20 * kPt, 30 * kPt, 30 * kPt, 50 * kPt}));
  // A top equal to the bottom leaves no height and is refused.
  EXPECT_EQ(XTSetTableBounds(box, 10 * kPt, 10 * kPt, 10 * kPt, 50 * kPt), hostapi::kErrBadParam);
}

TEST_F(HostTables, GridLinesAreReadAndWrittenByLine) {
  const int32_t table = NewTable(2, 3);
  int16_t row = 2, column = -1;
  int32_t value = 0;
  ASSERT_EQ(XTSetTableGridAttribute(table, hostapi::kGridWeight, 3 * kPt, &row, &column, 1, 0), 0);
  ASSERT_EQ(XTSetTableGridAttribute(table, hostapi::kGridColor, 5, &row, &column, 1, 0), 0);
  ASSERT_EQ(XTGetTableGridAttribute(table, hostapi::kGridWeight, &row, &column, 1, 0, &value), 0);
  EXPECT_EQ(value, 3 * kPt);
  row = 2;
  column = 3;
  ASSERT_EQ(XTSetTableGridAttribute(table, hostapi::kGridWeight, -1, &row, &column, 0, 1), 0);
  // An unknown color is refused as a bad id, while the other bad values below are refused as bad
  // params.
  EXPECT_EQ(XTSetTableGridAttribute(table, hostapi::kGridColor, 300, &row, &column, 0, 1),
            hostapi::kErrBadId);
  EXPECT_EQ(XTSetTableGridAttribute(table, hostapi::kGridShade, 2 * kPt, &row, &column, 0, 1),
            hostapi::kErrBadParam);
  EXPECT_EQ(XTSetTableGridAttribute(table, 2, 0, &row, &column, 0, 1), hostapi::kErrBadParam);
  // Both directions at once are refused.
  EXPECT_EQ(XTSetTableGridAttribute(table, hostapi::kGridWeight, 0, &row, &column, 1, 1),
            hostapi::kErrBadParam);
  column = 4;
  EXPECT_EQ(XTSetTableGridAttribute(table, hostapi::kGridWeight, 0, &row, &column, 0, 1),
            hostapi::kErrBadParam);
  const nlohmann::json lines = SavedTable()["gridLines"];
  EXPECT_EQ(lines["horizontal"][2]["weight"], 3.0);
  EXPECT_EQ(lines["horizontal"][2]["color"], "Cyan");
  EXPECT_EQ(lines["vertical"][3]["weight"], nullptr);
  // A line never set is saved with a weight of 1.
  EXPECT_EQ(lines["horizontal"][0]["weight"], 1.0);
}

TEST_F(HostTables, HeaderAndFooterRowsFitTheTable) {
  const int32_t box = BoxOf(NewTable(4, 2));
  // Rows 0 to 1 become header rows and are saved as a count of 2. A last argument of 0, used
  // below, clears them.
  ASSERT_EQ(XTSetTableHeaderRows(box, 0, 1, 1), 0);
  ASSERT_EQ(XTSetTableFooterRows(box, 0, 0, 1), 0);
  EXPECT_EQ(XTSetTableFooterRows(box, 0, 2, 1), hostapi::kErrBadParam) << "2 + 3 rows of 4";
  EXPECT_EQ(XTSetTableHeaderRows(box, 1, 1, 1), hostapi::kErrBadParam);
  // Rows 0 to 4 would be 5 rows in a table of 4.
  EXPECT_EQ(XTSetTableHeaderRows(box, 0, 4, 1), hostapi::kErrBadParam);
  EXPECT_EQ(SavedTable()["headerRows"], 2);
  EXPECT_EQ(SavedTable()["footerRows"], 1);
  ASSERT_EQ(XTSetTableHeaderRows(box, 0, 0, 0), 0);
  EXPECT_EQ(SavedTable()["headerRows"], 0);
}

TEST_F(HostTables, FittingLimitsRotationAndFlags) {
  const int32_t table = NewTable(2, 2);
  const int32_t box = BoxOf(table);
  // Cell 3 is set to fit its height and cell 0 its width. Cell indexes run 0 to 3 and the
  // direction is 0 or 1, so 4 and 2 are refused.
  ASSERT_EQ(XTSetTableCellFit(box, 3, 1, 1), 0);
  ASSERT_EQ(XTSetTableCellFit(box, 0, 0, 1), 0);
  EXPECT_EQ(XTSetTableCellFit(box, 4, 0, 1), hostapi::kErrBadParam);
  EXPECT_EQ(XTSetTableCellFit(box, 0, 2, 1), hostapi::kErrBadParam);
  Fixed width = 200 * kPt, height = 0;
  // A height limit of 0 is accepted and read back as 0.
  ASSERT_EQ(XTSetTableFitLimits(box, &width, &height), 0);
  width = height = -1;
  ASSERT_EQ(XTGetTableFitLimits(box, &width, &height), 0);
  EXPECT_EQ(width, 200 * kPt);
  EXPECT_EQ(height, 0);
  // The angle is passed in Fixed like a length: 90 * kPt is saved as 90.0.
  ASSERT_EQ(XTRotateTable(table, 90 * kPt), 0);
  EXPECT_EQ(XTRotateTable(table, 400 * kPt), hostapi::kErrBadParam);
  uint8_t flag = 0;
  ASSERT_EQ(XTGetTableKeepsBounds(box, &flag), 0);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(XTLayOutTable(box, 0), 0);
  const nlohmann::json saved = SavedTable();
  EXPECT_EQ(saved["cells"][3]["fitHeight"], true);
  EXPECT_EQ(saved["cells"][0]["fitWidth"], true);
  EXPECT_EQ(saved["cells"][0]["fitHeight"], false);
  EXPECT_EQ(saved["angle"], 90.0);
  EXPECT_EQ(saved["fitLimits"]["width"], 200.0);
}

TEST_F(HostTables, DeletingTheTableBoxTakesTheTableAndItsCells) {
  const int32_t table = NewTable(2, 2);
  const int32_t cell = Cell(table, 1, 1);
  // The count is taken after the lookups, so the difference is only what the delete removes.
  const size_t boxes = host->boxes().boxes().size();
  ASSERT_EQ(XTDeleteBox(BoxOf(table), 0), 0);
  EXPECT_EQ(XTBoxExists(cell), 0);
  // The delete removes the table's box and its 4 cells.
  EXPECT_EQ(host->boxes().boxes().size(), boxes - 5);
  int32_t out = 0;
  EXPECT_EQ(XTGetTableBox(table, &out), hostapi::kErrBadId);
  EXPECT_TRUE(Saved()["tables"].empty());
  EXPECT_EQ(host->tables().count(), 0u);
}

// A box pasted into a cell's text is anchored there, at the cell's inner top-left corner on the
// table's spread; it keeps to that corner when the rows and columns change, goes with a copy of
// the table into the copy's cell, and is deleted with its table.
TEST_F(HostTables, BoxesPastedIntoACellsTextStayWithTheirCell) {
  const int32_t table = NewTable(2, 2);
  const int32_t cell = Cell(table, 1, 1);
  int32_t story = 0;
  ASSERT_EQ(XTGetBoxText(cell, &story, nullptr, nullptr, nullptr), 0);
  // Two characters give the cell's story a position 1 to paste at.
  ASSERT_EQ(XTInsertText(story, 0, 2, u"ab", 0), 0);
  // The pasted box is 20 pt high and 40 pt wide, and PasteInto answers the anchored box's id.
  const int32_t anchored = PasteInto(Install(300, 300, 320, 340), cell, 1);
  ASSERT_NE(anchored, 0);
  const auto topLeft = [&](int32_t box) { return std::vector<Fixed>{Bounds(box)[0], Bounds(box)[1]}; };
  // The cell's insets are read once and also reused for the copied cell below.
  const Fixed* insets = host->boxes().BoxById(cell)->record.insets;
  const std::vector<Fixed> inner = {Bounds(cell)[0] + insets[0], Bounds(cell)[1] + insets[1]};
  EXPECT_EQ(host->boxes().BoxById(anchored)->record.bounds[0], inner[0]);
  EXPECT_EQ(host->boxes().BoxById(anchored)->record.bounds[1], inner[1]);
  const nlohmann::json layout = SavedLayout();
  nlohmann::json saved;
  // If several anchored boxes were found, the last would be kept; here there is one.
  for (const auto& b : layout["spreads"][0]["boxes"])
    if (b.contains("anchoredIn")) saved = b;
  ASSERT_FALSE(saved.is_null()) << "on the table's spread";
  EXPECT_EQ(saved["anchoredIn"]["position"], 1);
  // The fourth saved cell, at column 1, row 1, owns the story the box sits in.
  EXPECT_EQ(SavedTable()["cells"][3]["story"], saved["anchoredIn"]["story"]);

  ASSERT_EQ(XTSetTableLineSize(table, hostapi::kTableRow, 0, 20 * kPt, 0), 0);
  ASSERT_EQ(XTSetTableLineSize(table, hostapi::kTableColumn, 0, 100 * kPt, 0), 0);
  // Row 0 at 20 pt puts the cell's top at 50 + 20, and column 0 at 100 pt puts its left at 40 +
  // 100 = 140.
  EXPECT_EQ(Bounds(cell)[0], 70 * kPt);
  const hostsim::HostBox* moved = host->boxes().BoxById(anchored);
  EXPECT_EQ(moved->record.bounds[0], 70 * kPt + insets[0]) << "it keeps to the cell's corner";
  EXPECT_EQ(moved->record.bounds[1], 140 * kPt + insets[1]);
  EXPECT_EQ(moved->record.bounds[2] - moved->record.bounds[0], 20 * kPt) << "and its size";

  const int32_t text = TextBox(400, 40, 700, 540, u"x");
  // Pasting the table's box into another box's text copies the whole table, and the call answers
  // the copy's box.
  const int32_t copy = PasteInto(BoxOf(table), text, 1);
  ASSERT_NE(copy, 0);
  const hostsim::HostTable* copied = host->tables().OfBox(copy);
  ASSERT_NE(copied, nullptr);
  // Index 3 is the copy's counterpart of the cell that holds the box.
  const int32_t copiedCell = copied->cells[3].box;
  int32_t copiedStory = 0;
  ASSERT_EQ(XTGetBoxText(copiedCell, &copiedStory, nullptr, nullptr, nullptr), 0);
  const int32_t copiedBox = XTAnchoredBoxAt(copiedStory, 1, copiedCell);
  ASSERT_NE(copiedBox, 0) << "the copy's cell holds a copy of the box";
  EXPECT_NE(copiedBox, anchored);
  EXPECT_EQ(topLeft(copiedBox), (std::vector<Fixed>{Bounds(copiedCell)[0] + insets[0], Bounds(copiedCell)[1] + insets[1]}));

  // Deleting the original table leaves the copy, which is a separate table with its own boxes.
  ASSERT_EQ(XTDeleteBox(BoxOf(table), 0), 0);
  EXPECT_EQ(XTBoxExists(anchored), 0) << "deleted with its table";
  EXPECT_NE(XTBoxExists(copiedBox), 0) << "the copy's stays";
}

TEST_F(HostTables, NewTablesAreCheckedAndClosedDocumentsTakeTheirTables) {
  int32_t table = 0;
  EXPECT_EQ(XTNewTable(int16_t(2), 0, 0, 10 * kPt, 10 * kPt, 1, 1, &table, 0), hostapi::kErrBadParam)
      << "spread";
  EXPECT_EQ(XTNewTable(int16_t(1), 0, 0, 10 * kPt, 10 * kPt, 0, 1, &table, 0), hostapi::kErrBadParam);
  EXPECT_EQ(XTNewTable(int16_t(1), 0, 0, 0, 10 * kPt, 1, 1, &table, 0), hostapi::kErrBadParam);
  EXPECT_EQ(XTNewTable(int16_t(1), 0, 0, 10 * kPt, 10 * kPt, 300, 300, &table, 0), hostapi::kErrBadParam);
  NewTable(1, 1);
  EXPECT_EQ(host->tables().count(), 1u);
  // Closing the document also removes its tables from the host's store.
  ASSERT_EQ(XTCloseDocument(doc, 1), 0);
  EXPECT_EQ(host->tables().count(), 0u);
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

class HostTextBoxes : public LayoutHost {
 protected:
  void SetUp() override { MakeDocument(false); }
};

TEST_F(HostTextBoxes, AnchoredBoxesOrientationAndTheHostMode) {
  const int32_t text = TextBox(0, 0, 100, 100);
  const int32_t box = Install(10, 10, 20, 20);
  int32_t out = -1;
  // A box that is not anchored answers 0 with success, not an error.
  ASSERT_EQ(XTTextBoxOfAnchoredBox(box, &out), 0);
  EXPECT_EQ(out, 0) << "not anchored";
  EXPECT_EQ(XTTextBoxOfAnchoredBox(box + 100, &out), hostapi::kErrBadId);
  // Sets the anchoring fields directly in the host's store instead of pasting.
  host->boxes().BoxById(box)->anchoredIn = text;
  host->boxes().BoxById(box)->anchorPosition = 7;
  ASSERT_EQ(XTTextBoxOfAnchoredBox(box, &out), 0);
  EXPECT_EQ(out, text);
  ASSERT_EQ(XTGetBoxOrientation(box, &out), 0);
  EXPECT_EQ(out, 0);
  // Mode 1 is taken and mode 2 refused, and the mode set is read back.
  ASSERT_EQ(XTSetHostMode(1), 0);
  EXPECT_EQ(XTSetHostMode(2), hostapi::kErrBadParam);
  ASSERT_EQ(XTGetHostMode(&out), 0);
  EXPECT_EQ(out, 1);
  // XTIsTextBox answers 1 or 0 directly rather than a status code.
  EXPECT_EQ(XTIsTextBox(text), 1);
  EXPECT_EQ(XTIsTextBox(box), 0);
  EXPECT_EQ(XTRedrawBox(box + 100, 2, 1), hostapi::kErrBadId);
}

TEST_F(HostTextBoxes, TextMovesToTheEndOfAnotherStoryWithItsFormattingAndTags) {
  const int32_t from = TextBox(0, 0, 100, 100);
  const int32_t to = TextBox(0, 200, 100, 300);
  int32_t a = 0, b = 0;
  ASSERT_EQ(XTGetBoxText(from, &a, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(XTGetBoxText(to, &b, nullptr, nullptr, nullptr), 0);
  // "abc\rdefgh" is 9 characters long, and the selection 4 to 6 below is "de".
  ASSERT_EQ(XTInsertText(a, 0, 9, u"abc\rdefgh", 0), 0);
  ASSERT_EQ(XTInsertText(b, 0, 2, u"x\r", 0), 0);
  ASSERT_EQ(XTSetTextSelection(a, 4, 6, 0), 0);
  ASSERT_EQ(XTSetCharAttribute(a, hostapi::kAttrSize, 20 * kPt), 0);
  ASSERT_EQ(XTSetCharAttribute(a, hostapi::kAttrTag, 77), 0);
  // Moves characters 2 to 7, "c\rdef", to the end of b's "x\r", so a keeps "ab" and "gh".
  ASSERT_EQ(XTMoveTextToStory(a, 2, 7, b, 0), 0);
  const hostsim::HostStory* source = host->stories().ById(a);
  const hostsim::HostStory* target = host->stories().ById(b);
  EXPECT_EQ(source->text, u"abgh");
  EXPECT_EQ(target->text, u"x\rc\rdef");
  // Tags travel with their characters, so "de" lands at positions 4 and 5.
  EXPECT_EQ(target->tags, (std::vector<int32_t>{0, 0, 0, 0, 77, 77, 0}));
  EXPECT_EQ(target->charFormats[target->charFormat[4]].record.size, 20 * kPt);
  // "f" keeps its own format, the same one the untouched "x" has.
  EXPECT_EQ(target->charFormats[target->charFormat[6]], target->charFormats[target->charFormat[0]]);
  struct Case {
    int32_t story, start, end, target, status;
  };
  // Each case is refused: the same story as target, a backward range, an end past the 4 characters
  // now left, a negative start, an unknown target, and a box id used as a story.
  for (const Case& c : {Case{a, 0, 1, a, hostapi::kErrBadParam}, Case{a, 3, 2, b, hostapi::kErrBadParam},
                        Case{a, 0, 5, b, hostapi::kErrBadParam}, Case{a, -1, 1, b, hostapi::kErrBadParam},
                        Case{a, 0, 1, b + 99, hostapi::kErrBadId}, Case{from, 0, 1, b, hostapi::kErrBadId}})
    EXPECT_EQ(XTMoveTextToStory(c.story, c.start, c.end, c.target, 0), c.status) << c.start << " " << c.end;
  EXPECT_EQ(source->text, u"abgh") << "refused moves change nothing";
}

}  // namespace
}  // namespace vorn::test
