// The table reader on table models written in either data order: sizes, spans, attributes of
// the table and of cell runs, merged rows, header and footer rows, and damaged cell data.
#include <array>
#include <cmath>

#include "tables/TableTestSupport.h"

namespace vorn::test {
namespace {

// One point in the 16.16 fixed form the table records hold sizes and weights in; for example, 18
// pt is 18 x 65536 = 1179648.
constexpr double kPt = 65536.0;

using TableReadTest = TableTest;

// With no row list the reader takes every row height and column width from the cells' size rows.
// Each size is the written cell size plus the insets: 10 + 2 x 4 = 18 pt high and 50 + 2 x 4 = 58
// pt wide.
TEST_P(TableReadTest, UniformTableWithoutRowListGetsSizesFromItsCells) {
  DocumentFixture doc = NewDocument();
  const TableUids uids = AddTable(doc, UniformTable(3, 4, 50, 10));
  ConversionContext& ctx = ReadTableOf(doc, uids.anchor);
  const TableRecord t = OnlyTable(ctx);
  EXPECT_EQ(t.rows, 3);
  EXPECT_EQ(t.columns, 4);
  EXPECT_EQ(t.anchorTag, kFirstTableTag);
  EXPECT_EQ(t.modelUid, uids.model);
  EXPECT_EQ(t.rowRecords, 0) << "no row list, no row records";
  // Cells are 50 x 10 pt plus 4 pt insets on every side.
  EXPECT_EQ(Int32sOf(t.rowHeights), std::vector<int32_t>(3, int32_t(18 * kPt)));
  EXPECT_EQ(Int32sOf(t.columnWidths), std::vector<int32_t>(4, int32_t(58 * kPt)));
  // 1 pt edges: each row with its bottom edge, the first with its top edge too.
  EXPECT_DOUBLE_EQ(t.bounds[2], (3 * 19 + 1) * kPt);
  // Widths work like heights. Each of the 4 columns is 58 pt plus its 1 pt right edge, and the
  // table adds one left edge: 4 x 59 + 1 = 237 pt. Index 3 of the bounds is the right side, and
  // index 2 is the bottom.
  EXPECT_DOUBLE_EQ(t.bounds[3], (4 * 59 + 1) * kPt);
  const std::vector<TableCell> cells = CellsOf(t);
  ASSERT_EQ(cells.size(), 12u);
  for (const TableCell& c : cells) {
    // Cells are stored row by row, so the index is row x columns + column; cells[7] is row 1,
    // column 3 because 1 x 4 + 3 = 7.
    EXPECT_EQ(c.index, c.row * 4 + c.column);
    EXPECT_EQ(c.box.contentType, kContentText);
    EXPECT_EQ(c.covered, 0);
    EXPECT_EQ(c.noSize, 0);
    EXPECT_EQ(c.extraRows + c.extraColumns, 0);
    // A cell whose runs set no fill keeps -3 as its fill colour, and its bottom edge keeps the 1
    // pt default that the bounds above count on.
    EXPECT_EQ(c.attrs.fillColour, -3);
    EXPECT_DOUBLE_EQ(c.attrs.edges.weights[3], kPt);
  }
  EXPECT_EQ(cells[7].row, 1);
  EXPECT_EQ(cells[7].column, 3);
}

TEST_P(TableReadTest, HeaderFooterRowsAndRowListAreRead) {
  DocumentFixture doc = NewDocument();
  TableDef def = UniformTable(5, 2, 40, 12);
  def.headerRows = 1;
  def.footerRows = 2;
  // The two runs cover 2 + 4 = 6 rows against a table of 5. Group 46604 carries the height under
  // id 46621, and the record keeps it in plain points, not fixed.
  def.rowList = std::vector<RowRunDef>{{2, {Dbl(46604, 20.0, 46621)}}, {4, {Dbl(46604, 33.5, 46621)}}};
  const TableUids uids = AddTable(doc, def);
  const TableRecord t = OnlyTable(ReadTableOf(doc, uids.anchor));
  EXPECT_EQ(t.headerRows, 1);
  EXPECT_EQ(t.footerRows, 2);
  ASSERT_EQ(MemHandleCount(t.rowRecords), 5) << "a row list longer than the table is read up to its rows";
  const auto* rows = static_cast<const TableRowRecord*>(LockMemHandle(t.rowRecords));
  EXPECT_DOUBLE_EQ(rows[0].height, 20.0);
  EXPECT_DOUBLE_EQ(rows[1].height, 20.0);
  EXPECT_DOUBLE_EQ(rows[4].height, 33.5);
  UnlockMemHandle(t.rowRecords);
}

TEST_P(TableReadTest, CellRunsSetTheirCellsAndTintsFollowTheirColours) {
  DocumentFixture doc = NewDocument();
  TableDef def = UniformTable(1, 4, 30, 10);
  // Swatch 500 stands for colour 9 at half tint (32768 of 65536), and swatch 501 for colour 11
  // with no tint given.
  colours.AddColour(500, 9, 32768.0);  // a 50 % tint swatch
  colours.AddColour(501, 11);
  def.blocks[0][0].runs = {
      {1, {Dbl(46661, 2.5), Int(46665, 500), Dbl(46760, 50)}},  // left weight, colour, then its tint
      {2, {Dbl(46762, 50), Int(46666, 500), Dbl(46709, 90)}},   // top tint before its colour
      {1, {Int(46653, 501), Dbl(46654, 40), Dbl(46636, 6.0), Stroke(46669, 23082), Int(46807, 3)}}};
  const TableUids uids = AddTable(doc, def);
  const std::vector<TableCell> cells = CellsOf(OnlyTable(ReadTableOf(doc, uids.anchor)));
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_DOUBLE_EQ(cells[0].attrs.edges.weights[0], 2.5 * kPt);
  EXPECT_EQ(cells[0].attrs.edges.colours[0], 9);
  // The run's tint of 50 scales the swatch's own 32768 by half, giving 16384.
  EXPECT_DOUBLE_EQ(cells[0].attrs.edges.shades[0], 16384.0) << "50 % of a 50 % swatch";
  for (int i : {1, 2}) {
    EXPECT_EQ(cells[i].attrs.edges.colours[1], 9);
    // In the second run the tint comes first and the colour after it, so the shade ends at full
    // 65536 rather than a scaled value; the order of values in a run changes the result.
    EXPECT_DOUBLE_EQ(cells[i].attrs.edges.shades[1], kPt) << "the colour after the tint resets it";
    // Value 46709 written as 90 is read as a rotation of 270 degrees.
    EXPECT_DOUBLE_EQ(cells[i].attrs.rotation, 270 * kPt);
    EXPECT_DOUBLE_EQ(cells[i].attrs.edges.weights[0], kPt) << "the first run's values stay in its cell";
  }
  EXPECT_EQ(cells[3].attrs.fillColour, 11);
  // A fill tint of 40 becomes 40 % of 65536, that is 26214.4.
  EXPECT_DOUBLE_EQ(cells[3].attrs.fillTint, 40 * kPt / 100);
  EXPECT_DOUBLE_EQ(cells[3].attrs.insets[0], 6 * kPt);
  // The stroke type is written as its class id in an 8-byte value, and the reader must turn that
  // id into the host's style through MapStrokeType.
  EXPECT_EQ(cells[3].attrs.edges.styles[0], MapStrokeType(23082)) << "an 8-byte stroke-type id";
  // A written 3 for 46807 is read as 0, and a cell whose run never names 46807 also holds 0; the
  // next test shows that a written 0 gives 1.
  EXPECT_EQ(cells[3].attrs.value46807, 0);
  EXPECT_EQ(cells[0].attrs.value46807, 0);
  // The inset of the last cell is in its height.
  EXPECT_DOUBLE_EQ(cells[3].box.bounds.bottom, (10 + 6 + 4) * kPt);
}

TEST_P(TableReadTest, ValueZeroOf46807GivesOne) {
  DocumentFixture doc = NewDocument();
  TableDef def = UniformTable(1, 1, 30, 10);
  def.blocks[0][0].runs = {{1, {Int(46807, 0), Dbl(46711, 2), Int(46710, 2)}}};
  const TableUids uids = AddTable(doc, def);
  const TableCell c = CellsOf(OnlyTable(ReadTableOf(doc, uids.anchor))).at(0);
  // Only these three values sit in the one run: 46807 as 0 comes out 1, and the pair 46711 and
  // 46710 set the text frame option to 2 and the first flag to 1.
  EXPECT_EQ(c.attrs.value46807, 1);
  EXPECT_EQ(c.attrs.textFrameOption, 2);
  EXPECT_EQ(c.attrs.textFrameFlags[0], 1);
}

TEST_P(TableReadTest, RunsWithoutValuesAndLargeCellStyleUidsKeepTheirPlace) {
  DocumentFixture doc = NewDocument();
  TableDef def = UniformTable(2, 3, 30, 10);
  // A run with flag 0 followed by a cell style uid of 0x10000 or more, then a run with values.
  def.blocks[0][0].runs = {{2, {}, 0x12345}, {1, {Dbl(46664, 3.0)}, 0x10000}};
  const TableUids uids = AddTable(doc, def);
  const std::vector<TableCell> cells = CellsOf(OnlyTable(ReadTableOf(doc, uids.anchor)));
  EXPECT_DOUBLE_EQ(cells[0].attrs.edges.weights[3], kPt);
  EXPECT_DOUBLE_EQ(cells[2].attrs.edges.weights[3], 3 * kPt);
  // cells[5] is the last cell of row 1. Row 0's runs do not reach it, so it keeps the 1 pt bottom
  // edge.
  EXPECT_DOUBLE_EQ(cells[5].attrs.edges.weights[3], kPt) << "the second row has runs of its own";
}

TEST_P(TableReadTest, GradientFillsSetTheBlendOfEveryCellOfTheRun) {
  struct Case {
    int32_t shape;
    int32_t tag;
    int32_t kind;
    int32_t fill;
    int32_t second;
  };
  // Shape 10000 gives blend kind 3 with tag 0, fill colour 21 (end 601) and second colour 22 (end
  // 602). Shape 27675 gives kind 4 with the given tag, and the two ends swap roles.
  for (const Case& c : {Case{10000, 0, 3, 21, 22}, Case{27675, 0x51584342, 4, 22, 21}}) {
    DocumentFixture doc = NewDocument();
    colours.AddColour(601, 21);
    colours.AddColour(602, 22);
    SwatchRecord& g = colours.AddColour(600, -1);
    g.isGradient = 1;
    g.gradientStops = 2;
    g.gradientEnds[0] = 601;
    g.gradientEnds[1] = 602;
    g.gradientShape = c.shape;
    TableDef def = UniformTable(1, 2, 30, 10);
    // A single run spans both cells and names only the gradient swatch as fill, so both cells must
    // carry the same blend.
    def.blocks[0][0].runs = {{2, {Int(46653, 600)}}};
    const TableUids uids = AddTable(doc, def);
    for (const TableCell& cell : CellsOf(OnlyTable(ReadTableOf(doc, uids.anchor)))) {
      EXPECT_EQ(cell.box.fill.blend.on, 1) << c.shape;
      EXPECT_EQ(cell.box.fill.blend.tag, c.tag) << c.shape;
      EXPECT_EQ(cell.box.fill.blend.kind, c.kind) << c.shape;
      EXPECT_EQ(cell.attrs.fillColour, c.fill) << c.shape;
      EXPECT_EQ(cell.box.fill.blend.secondColour, c.second) << c.shape;
    }
  }
}

// An ordinary swatch carries the tint 0 for "no tint": the tint attribute after it stands alone.
TEST_P(TableReadTest, TintsAfterASwatchWithoutATintStandAlone) {
  DocumentFixture doc = NewDocument();
  // The swatch's tint of 0.0 marks it as untinted, so every tint value below is taken as it
  // stands: 40 gives 40 % of 65536, with no scaling by the swatch.
  colours.AddColour(510, 7, 0.0);
  TableDef def = UniformTable(1, 1, 30, 10);
  // Three colour-and-tint pairs, each naming swatch 510: 46682 with 46766 set the top edge, 66603
  // with 66586 the top gap, and 66599 with 66582 the first lines.
  def.tableValues = {Int(46682, 510), Dbl(46766, 40), Int(66603, 510), Dbl(66586, 30),
                     Int(66599, 510), Dbl(66582, 20)};
  // The cell's run sets the bottom edge colour with tint 50 and the bottom gap with tint 60, the
  // same way the table's pairs do.
  def.blocks[0][0].runs = {{1, {Int(46668, 510), Dbl(46763, 50), Int(66595, 510), Dbl(66578, 60)}}};
  const TableUids uids = AddTable(doc, def);
  const TableRecord t = OnlyTable(ReadTableOf(doc, uids.anchor));
  EXPECT_EQ(t.edges.colours[1], 7);
  EXPECT_DOUBLE_EQ(t.edges.shades[1], 40 * kPt / 100);
  EXPECT_DOUBLE_EQ(t.edges.gapShades[1], 30 * kPt / 100);
  EXPECT_DOUBLE_EQ(t.firstLines.colourTint, 20 * kPt / 100);
  const TableCell c = CellsOf(t).at(0);
  EXPECT_EQ(c.attrs.edges.colours[3], 7);
  EXPECT_DOUBLE_EQ(c.attrs.edges.shades[3], 50 * kPt / 100);
  EXPECT_DOUBLE_EQ(c.attrs.edges.gapShades[3], 60 * kPt / 100);
}

TEST_P(TableReadTest, TableEdgesAndLineGroupsComeFromTheTablesOwnList) {
  DocumentFixture doc = NewDocument();
  colours.AddColour(700, 30, 32768.0);
  TableDef def = UniformTable(1, 1, 30, 10);
  // The left weight is 3 pt. The left colour is swatch 700 (colour 30 at 32768), and tint 50
  // scales it to 16384. The bottom style is the stroke id 23096, and the first lines use swatch
  // 700 at 50 %. 46690 is 2 pt and 46794 is 7.
  def.tableValues = {Dbl(46675, 3.0), Int(46676, 700), Dbl(46764, 50),  Stroke(46686, 23096),
                     Int(66599, 700), Dbl(66582, 50),  Dbl(46690, 2.0), Int(46794, 7)};
  const TableUids uids = AddTable(doc, def);
  const TableRecord t = OnlyTable(ReadTableOf(doc, uids.anchor));
  EXPECT_DOUBLE_EQ(t.edges.weights[0], 3 * kPt);
  EXPECT_EQ(t.edges.colours[0], 30);
  EXPECT_DOUBLE_EQ(t.edges.shades[0], 16384.0);
  EXPECT_EQ(t.edges.styles[3], MapStrokeType(23096));
  // The top weight is not in the list, so it keeps the 1 pt default, and the top gap colour keeps
  // -3.
  EXPECT_DOUBLE_EQ(t.edges.weights[1], kPt);
  EXPECT_EQ(t.edges.gapColours[1], -3);
  EXPECT_EQ(t.firstLines.colour, 30);
  EXPECT_DOUBLE_EQ(t.firstLines.colourTint, 16384.0);
  EXPECT_EQ(t.firstLines.value, 7);
  EXPECT_DOUBLE_EQ(t.values46690_46691[0], 2 * kPt);
  // The list names only 46690, yet the second slot of the pair holds -4 pt.
  EXPECT_DOUBLE_EQ(t.values46690_46691[1], -4 * kPt);
}

// The sides of the border the table's own list sets are marked as given, whatever value of the
// side it sets; an empty list gives none, and a colour that names no swatch changes nothing.
TEST_P(TableReadTest, TheSidesOfTheBorderTheTablesListSetsAreGiven) {
  // The sides run left, top, right, bottom in bordersGiven, as the cases show: a left weight marks
  // 0, a bottom style 3, a top colour 1 and a right gap shade 2. Swatch 700 is the one the third
  // case names, and 999 names no swatch.
  colours.AddColour(700, 30);
  const struct Case {
    const char* what;
    std::vector<TableValue> values;
    std::array<int32_t, 4> given;
  } cases[] = {
      {"an empty list", {}, {0, 0, 0, 0}},
      {"left weight, bottom style", {Dbl(46675, 0.5), Stroke(46686, 23096)}, {1, 0, 0, 1}},
      {"top colour, right gap shade", {Int(46682, 700), Dbl(66585, 20)}, {0, 1, 1, 0}},
      {"a colour of no swatch", {Int(46682, 999)}, {0, 0, 0, 0}},
      {"line groups and insets only", {Int(46794, 7), Dbl(46690, 2.0)}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    DocumentFixture doc = NewDocument();
    TableDef def = UniformTable(1, 1, 30, 10);
    def.tableValues = c.values;
    const TableUids uids = AddTable(doc, def);
    const TableRecord t = OnlyTable(ReadTableOf(doc, uids.anchor));
    // std::to_array turns the record's plain array into a std::array so that one comparison checks
    // all four sides.
    EXPECT_EQ(std::to_array(t.bordersGiven), c.given) << c.what;
  }
}

TEST_P(TableReadTest, ARowEntryOfTwoRowsCopiesItsAttributesDown) {
  DocumentFixture doc = NewDocument();
  TableDef def;
  def.rows = 3;
  def.columns = 2;
  RowEntryDef first = UniformRow(2, 30, 10);
  RowEntryDef merged;
  merged.rows = 2;
  // The two-row entry has a single run spanning both columns that sets a 0.5 pt right weight
  // (46662). Its two size rows keep the second and third rows sized and uncovered.
  merged.runs = {{2, {Dbl(46662, 0.5)}}};
  merged.sizeRows = {{Sized(30, 10), Sized(30, 10)}, {Sized(30, 10), Sized(30, 10)}};
  def.blocks = {{first, merged}};
  const TableUids uids = AddTable(doc, def);
  const std::vector<TableCell> cells = CellsOf(OnlyTable(ReadTableOf(doc, uids.anchor)));
  ASSERT_EQ(cells.size(), 6u);
  // Cell 1 belongs to the first entry, which keeps the 1 pt default. Cells 2 to 5 show that the
  // merged entry's run reaches down into both of its rows.
  EXPECT_DOUBLE_EQ(cells[1].attrs.edges.weights[2], kPt);
  for (int i = 2; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(cells[size_t(i)].attrs.edges.weights[2], 0.5 * kPt) << i;
    EXPECT_EQ(cells[size_t(i)].noSize, 0) << i;
    EXPECT_EQ(cells[size_t(i)].covered, 0) << i;
  }
}

TEST_P(TableReadTest, TheRowsOfASecondBlockFollowTheFirstBlocks) {
  DocumentFixture doc = NewDocument();
  TableDef def = UniformTable(2, 2, 30, 10);
  RowEntryDef tall = UniformRow(2, 30, 20);
  tall.runs = {{1, {Dbl(46663, 2.0)}}};
  def.rows = 3;
  // The second block holds one entry for row 2, with cells 20 pt high, so that row measures 20 + 8
  // = 28 pt.
  def.blocks.push_back({tall});
  const TableUids uids = AddTable(doc, def);
  const TableRecord t = OnlyTable(ReadTableOf(doc, uids.anchor));
  EXPECT_EQ(Int32sOf(t.rowHeights),
            (std::vector<int32_t>{int32_t(18 * kPt), int32_t(18 * kPt), int32_t(28 * kPt)}));
  // cells[4] is row 2, column 0 (2 x 2 + 0). The second block's run gives it its 2 pt top weight
  // (46663), so that block's rows follow the first block's two rows.
  EXPECT_DOUBLE_EQ(CellsOf(t)[4].attrs.edges.weights[1], 2 * kPt);
}

TEST_P(TableReadTest, ACellHigherThanItsRowSpansTheCoveredCellBelow) {
  DocumentFixture doc = NewDocument();
  TableDef def;
  def.rows = 2;
  def.columns = 2;
  RowEntryDef top;
  top.sizeRows = {{Sized(30, 22), Sized(30, 2)}};
  RowEntryDef bottom;
  bottom.sizeRows = {{Covered(), Sized(30, 2)}};
  def.blocks = {{top, bottom}};
  const TableUids uids = AddTable(doc, def);
  const TableRecord t = OnlyTable(ReadTableOf(doc, uids.anchor));
  const std::vector<TableCell> cells = CellsOf(t);
  // The row is 10 pt high (the second cell); the first cell is 30: 20 pt more, less its 1 pt edge.
  EXPECT_EQ(Int32sOf(t.rowHeights)[0], int32_t(10 * kPt));
  // The 20 pt the first cell has beyond its row carries it over the covered cell below, so it
  // spans one extra row and no extra columns.
  EXPECT_EQ(cells[0].extraRows, 1);
  EXPECT_EQ(cells[0].extraColumns, 0);
  // cells[2] is row 1, column 0, marked covered in the bottom entry's size row.
  EXPECT_EQ(cells[2].covered, 1);
  EXPECT_EQ(cells[1].extraRows, 0);
}

TEST_P(TableReadTest, ACellWiderThanItsColumnSpansTheCoveredCellToTheRight) {
  DocumentFixture doc = NewDocument();
  TableDef def;
  def.rows = 2;
  def.columns = 3;
  RowEntryDef top;
  top.sizeRows = {{Sized(70, 10), Covered(), Sized(30, 10)}};
  def.blocks = {{top, UniformRow(3, 30, 10)}};
  const TableUids uids = AddTable(doc, def);
  const std::vector<TableCell> cells = CellsOf(OnlyTable(ReadTableOf(doc, uids.anchor)));
  // The first cell is 70 + 8 = 78 pt wide against 38 pt columns, so it takes the covered cell to
  // its right.
  EXPECT_EQ(cells[0].extraColumns, 1);
  EXPECT_EQ(cells[1].covered, 1);
  // cells[3] opens the second row, which comes from a uniform row, so nothing spans there.
  EXPECT_EQ(cells[3].extraColumns, 0);
}

TEST_P(TableReadTest, SizeEntriesWithoutSizeOrCoveredBySubEntry) {
  DocumentFixture doc = NewDocument();
  TableDef def;
  def.rows = 1;
  def.columns = 3;
  RowEntryDef row;
  // A no-size entry marks its cell noSize without covering it. A covered-entry kind marks its cell
  // covered.
  row.sizeRows = {{Sized(30, 10), {SizeEntryDef::Kind::kNoSize}, {SizeEntryDef::Kind::kCoveredEntry}}};
  def.blocks = {{row}};
  const TableUids uids = AddTable(doc, def);
  const TableRecord t = OnlyTable(ReadTableOf(doc, uids.anchor));
  const std::vector<TableCell> cells = CellsOf(t);
  EXPECT_EQ(cells[1].noSize, 1);
  EXPECT_EQ(cells[1].covered, 0);
  EXPECT_EQ(cells[2].covered, 1);
  EXPECT_EQ(Int32sOf(t.rowHeights)[0], int32_t(18 * kPt)) << "a cell without size does not make the row 0";
  // Column 1's only cell has no size, so its width stays 0, while the row takes its 18 pt from
  // cell 0.
  EXPECT_EQ(Int32sOf(t.columnWidths)[1], 0);
}

// The report of a table larger than the host makes says so (not that memory ran out).
TEST_P(TableReadTest, TooManyCellsAreReportedAndTheTableKeptWithoutCells) {
  struct Case {
    int32_t rows, columns;
    const char* report;
  };
  // 20000 x 20000 is 400000000 cells, and 2049 x 8 = 16392; each is over the host's 16384. Only
  // the first report adds the sentence about the table's text.
  for (const Case& c : {Case{20000, 20000, "Rows[20000] x Cols[20000] = 400000000 cells; the host makes tables "
                                           "of at most 16384 cells. The table's text stays in the story."},
                        Case{2049, 8, "Rows[2049] x Cols[8] = 16392 cells; the host makes tables of at most "
                                      "16384 cells."}}) {
    ClearErrorList();
    DocumentFixture doc = NewDocument();
    TableDef def = UniformTable(1, 1, 30, 10);
    def.rows = c.rows;
    def.columns = c.columns;
    const TableUids uids = AddTable(doc, def);
    ctx_ = &ReadModel(doc.Bytes());
    // The model is read without ReadTableOf so that the page number can be set first; the value 7
    // here is the "Page 7" the report names.
    ctx_->currentPageRecord[3] = 7;
    ReadTable(ctx_, uids.anchor, kFirstTableTag);
    const TableRecord t = OnlyTable(*ctx_);
    // Unlike damaged data, a table that is too large keeps its record, but with no cell array.
    EXPECT_EQ(t.cells, 0);
    EXPECT_NE(ErrorListText().find(std::string("Table too large on Page 7!\n\n") + c.report), std::string::npos)
        << ErrorListText();
    EXPECT_EQ(ErrorListText().find("memory"), std::string::npos) << ErrorListText();
  }
}

// The cell array's limit, and sizes whose product does not fit 32 bits.
TEST_P(TableReadTest, TheCellArraysLimitHoldsWithoutOverflow) {
  struct Case {
    int32_t rows, columns;
    bool cells;
  };
  // 128 x 128 = 16384 is the largest table that gets cells, and 128 x 129 = 16512 is not. 65536 x
  // 65536 is 2^32, which wraps to 0 in 32 bits, and 0x7FFFFFFF squared also overflows; both must
  // still be refused.
  for (const Case& c : {Case{128, 128, true}, Case{1, kMaxTableCells, true}, Case{128, 129, false},
                        Case{kMaxTableSide + 1, 1, false}, Case{65536, 65536, false},
                        Case{0x7FFFFFFF, 0x7FFFFFFF, false}}) {
    ClearErrorList();
    DocumentFixture doc = NewDocument();
    TableDef def = UniformTable(1, 1, 30, 10);
    def.rows = c.rows;
    def.columns = c.columns;
    // The fixture writes cell data for only the first cell whatever the declared size, so the huge
    // cases do not write huge documents.
    def.blocks[0][0].listColumns = {1};  // the cell data of the first cell only
    const TableUids uids = AddTable(doc, def);
    const TableRecord t = OnlyTable(ReadTableOf(doc, uids.anchor));
    EXPECT_EQ(t.cells != 0, c.cells) << c.rows << " x " << c.columns;
    // The ternary computes rows x columns only for the cases that have cells, so the test itself
    // never multiplies an overflowing pair.
    EXPECT_EQ(MemHandleCount(t.cells), c.cells ? c.rows * c.columns : 0);
    EXPECT_EQ(ErrorListText().find("Table too large") == std::string::npos, c.cells) << c.rows << " x " << c.columns;
  }
}

TEST_P(TableReadTest, CellsThatCannotBeHadAreReportedLikeTooMany) {
  DocumentFixture doc = NewDocument();
  const TableUids uids = AddTable(doc, UniformTable(2, 3, 30, 10));
  ctx_ = &ReadModel(doc.Bytes());
  // Only the next global allocation fails, so the cell array cannot be had. The count is set back
  // to 0 so later allocations succeed.
  platform::FailNextGlobalAllocs(1);
  ReadTable(ctx_, uids.anchor, kFirstTableTag);
  platform::FailNextGlobalAllocs(0);
  EXPECT_EQ(OnlyTable(*ctx_).cells, 0);
  // A failed allocation gets a memory report naming the sizes, unlike the cap check, which reports
  // "Table too large".
  EXPECT_NE(ErrorListText().find("Rows[2] x Cols[3] exceeds available memory."), std::string::npos);
}

// Damaged cell data: the table is left out with a report, and nothing is written outside it.
TEST_P(TableReadTest, DamagedCellDataLeavesTheTableOut) {
  struct Case {
    const char* what;
    void (*damage)(TableDef&);
  };
  // Each case changes one field of a 3 x 3 uniform table. Unless a list gives ids, cells take
  // their places as ids (row 0 is 0, 1, 2), so the list {6, 0, 8} repeats cell 0's id in another
  // row.
  const Case cases[] = {
      {"trailer of no rows", [](TableDef& d) { d.blocks[0][1].rows = 0; }},
      {"rows past the last", [](TableDef& d) { d.blocks[0][2].rows = 2; }},
      {"more row entries than rows", [](TableDef& d) { d.blocks[0].push_back(UniformRow(3, 30, 10)); }},
      {"a list of more columns than the table", [](TableDef& d) { d.blocks[0][0].listColumns = {4}; }},
      {"a list of no columns", [](TableDef& d) { d.blocks[0][0].listColumns = {0}; }},
      {"a list longer than its entry", [](TableDef& d) { d.blocks[0][0].declaredLength = 16; }},
      {"an id given twice in a list", [](TableDef& d) { d.blocks[0][1].ids = {{3, 4, 3}}; }},
      {"an id given twice in two rows", [](TableDef& d) { d.blocks[0][2].ids = {{6, 0, 8}}; }},
      {"an id below 0", [](TableDef& d) { d.blocks[0][1].ids = {{3, -4, 5}}; }},
      {"a row entry longer than its block", [](TableDef& d) { d.blocks[0][2].declaredLength = 100000; }},
      {"a row entry shorter than its runs", [](TableDef& d) { d.blocks[0][1].declaredLength = 10; }},
      {"a negative size-row count", [](TableDef& d) { d.blocks[0][0].sizeRowCount = -1; }},
      {"size rows cut short", [](TableDef& d) { d.blocks[0][0].sizeRowCount = 40; }},
      {"no rows", [](TableDef& d) { d.rows = 0; }},
      {"more header and footer rows than rows", [](TableDef& d) { d.headerRows = d.footerRows = 2; }},
  };
  for (const Case& c : cases) {
    ClearErrorList();
    DocumentFixture doc = NewDocument();
    TableDef def = UniformTable(3, 3, 30, 10);
    c.damage(def);
    const TableUids uids = AddTable(doc, def);
    ConversionContext& ctx = ReadTableOf(doc, uids.anchor);
    // Damaged data leaves out the whole table record, not just its cells, and the report names the
    // page.
    EXPECT_TRUE(TablesOf(ctx).empty()) << c.what;
    EXPECT_NE(ErrorListText().find("Table damaged on Page"), std::string::npos) << c.what;
  }
}

// The row data's lists give each cell its id, the number its text's run range names it by: out of
// order once rows and columns were inserted and deleted. A row entry of two rows has a list for
// each. Row data without lists numbers the cells by their places.
TEST_P(TableReadTest, CellsTakeTheIdsTheirRowsListsGive) {
  DocumentFixture doc = NewDocument();
  TableDef def = UniformTable(2, 3, 30, 10);
  // Four rows: entry 0 gives row 0 the ids 6 to 8, entry 1 covers rows 1 and 2 with one list each,
  // and a second block gives row 3 the ids 9 to 11.
  def.rows = 4;
  def.blocks[0][0].ids = {{6, 7, 8}};
  def.blocks[0][1].rows = 2;
  def.blocks[0][1].ids = {{0, 4, 1}, {12, 13, 14}};
  // The size row is copied so that the two-row entry has one size row per row.
  def.blocks[0][1].sizeRows.push_back(def.blocks[0][1].sizeRows[0]);
  def.blocks.push_back({UniformRow(3, 30, 10)});
  def.blocks[1][0].ids = {{9, 10, 11}};
  const TableUids uids = AddTable(doc, def);
  const TableRecord t = OnlyTable(ReadTableOf(doc, uids.anchor));
  const std::vector<TableCell> cells = CellsOf(t);
  const std::vector<int32_t> ids = {6, 7, 8, 0, 4, 1, 12, 13, 14, 9, 10, 11};
  ASSERT_EQ(cells.size(), ids.size());
  const auto* locked = static_cast<const TableCell*>(LockMemHandle(t.cells));
  const TableCellIds byId(t, locked);
  UnlockMemHandle(t.cells);
  for (size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(cells[i].id, ids[i]) << i;
    EXPECT_EQ(cells[i].index, int32_t(i)) << "the place stays the place";
    // Find answers the place of the cell that carries an id.
    EXPECT_EQ(byId.Find(ids[i]), int64_t(i)) << ids[i];
  }
  // Ids 2, 3 and 5 lie inside the listed range but appear in no list; 15 is past it and -1 is
  // below 0. Each must answer -1.
  for (const int32_t missing : {2, 3, 5, 15, -1}) EXPECT_EQ(byId.Find(missing), -1) << missing;

  DocumentFixture unlisted = NewDocument();
  TableDef none = UniformTable(2, 2, 30, 10);
  // A block with no row entries writes no lists, so each cell's id falls back to its place.
  none.blocks = {{}};  // a block of no row entries: no lists
  const std::vector<TableCell> placed = CellsOf(OnlyTable(ReadTableOf(unlisted, AddTable(unlisted, none).anchor)));
  ASSERT_EQ(placed.size(), 4u);
  for (const TableCell& c : placed) EXPECT_EQ(c.id, c.index);
}

TEST_P(TableReadTest, SpansPastTheRowAreCutToIt) {
  DocumentFixture doc = NewDocument();
  TableDef def = UniformTable(2, 3, 30, 10);
  // Row 0 has runs of 2 and then 50. The 50 is cut to the one cell left in the row, so cell 2 gets
  // 6 pt and row 1 is untouched.
  def.blocks[0][0].runs = {{2, {Dbl(46661, 5.0)}}, {50, {Dbl(46661, 6.0)}}};
  // Row 1's only run has a span of -4, so it sets no cell, and cell 3 keeps the 1 pt default.
  def.blocks[0][1].runs = {{-4, {Dbl(46661, 7.0)}}};
  const TableUids uids = AddTable(doc, def);
  const std::vector<TableCell> cells = CellsOf(OnlyTable(ReadTableOf(doc, uids.anchor)));
  EXPECT_DOUBLE_EQ(cells[1].attrs.edges.weights[0], 5 * kPt);
  EXPECT_DOUBLE_EQ(cells[2].attrs.edges.weights[0], 6 * kPt);
  EXPECT_DOUBLE_EQ(cells[3].attrs.edges.weights[0], kPt) << "a negative span sets no cell";
}

TEST_P(TableReadTest, IncompleteModelsMakeNoRecordAndNoReport) {
  for (int variant = 0; variant < 3; ++variant) {
    ClearErrorList();
    DocumentFixture doc = NewDocument();
    TableDef def = UniformTable(1, 1, 30, 10);
    // Variant 0 writes no cell data. Variant 1 drops the cell list's last attribute, its block
    // list. Variant 2 hands the model's uid where an anchor is expected.
    def.withCellData = variant != 0;
    const TableUids uids = AddTable(doc, def);
    if (variant == 1) doc.Object(uids.cellList).attrs.pop_back();    // no block list
    const int32_t anchor = variant == 2 ? uids.model : uids.anchor;  // not an anchor
    ConversionContext& ctx = ReadTableOf(doc, anchor);
    EXPECT_TRUE(TablesOf(ctx).empty()) << variant;
    // Such models are passed over in silence: there is no record, unlike damaged data, and no
    // report.
    EXPECT_EQ(ErrorCount(), 0) << variant;
  }
}

// Every test runs once on little-endian and once on big-endian data, and ByteOrderName names each
// instance.
INSTANTIATE_TEST_SUITE_P(ByteOrders, TableReadTest, ::testing::Values(ByteOrder::kLittle, ByteOrder::kBig),
                         ByteOrderName);

}  // namespace
}  // namespace vorn::test
