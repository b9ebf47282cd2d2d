// The table builder on a host document: host tables from the reader's records with their grid
// lines, spans, sizes, header and footer rows and cells; the grid rules; the fit of anchored
// tables with the fix options on and off; the post-conversion fit of the cells.
#include <array>
#include <cstring>

#include "Common/ReadInDesign/Stories.h"
#include "Common/Vorn_CreateObject/ConversionProgress.h"
#include "Common/Vorn_CreateObject/EndStage.h"
#include "Common/Vorn_CreateObject/StoryText.h"
#include "Common/Vorn_CreateObject/HostDocument.h"
#include "Common/Vorn_CreateObject/TableParts.h"
#include "Common/Vorn_CreateObject/Tables.h"
#include "Public/HostWrappers.h"
#include "hostsim/Stories.h"
#include "layout/LayoutDocument.h"
#include "tables/TableTestSupport.h"

namespace vorn::test {
namespace {

constexpr double kPt = 65536.0;
constexpr int32_t kFixedOne = 0x10000;

class TableBuild : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    tableCounter_ = TableCounter;
    AutoFitTableList().clear();
    colours.AddColour(600, 5);  // the host's cyan
  }
  void TearDown() override {
    TableCounter = tableCounter_;
    LayoutTest::TearDown();
  }

  // A document with one page, the table of `def` read into its context and its host document made.
  ConversionContext& Read(const TableDef& def) {
    LayoutDocument doc;
    doc.AddLayoutSpread(false, Spread({PageSpec{}}));
    const TableUids uids = AddTable(doc, def);
    ConversionContext& ctx = Prepare(doc);
    ctx.textScale = {kPt, 0, kPt};
    ReadTable(&ctx, uids.anchor, kFirstTableTag);
    return ctx;
  }
  ConversionContext& Built(const TableDef& def) {
    ConversionContext& ctx = Read(def);
    BuildTables(&ctx);
    return ctx;
  }
  TableRecord Record(const ConversionContext& ctx) { return TablesOf(ctx).at(0); }
  int32_t TableBox(const TableRecord& t) {
    int32_t box = 0;
    EXPECT_EQ(XTGetTableBox(t.hostTable, &box), 0);
    return box;
  }
  std::vector<uint8_t> Tag(int32_t box, uint32_t tag) {
    hostsim::HostBox* b = host().boxes().BoxById(box);
    if (b == nullptr || b->dataTags.count(tag) == 0) return {};
    return b->dataTags.at(tag);
  }
  static int32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                   uint32_t(b[at + 3]) << 24);
  }
  nlohmann::json SavedTable() { return Saved()["tables"][0]; }

  // A text box on the page (top, left, bottom, right in points).
  int32_t TextBox(ConversionContext& ctx, int32_t top, int32_t left, int32_t bottom, int32_t right) {
    hostapi::HostBoxRecord* r = nullptr;
    EXPECT_EQ(XTNewBoxRecord(ctx.hostDocument, hostapi::kContentText, int16_t(hostapi::kShapeRectangle), &r), 0);
    if (r == nullptr) return 0;
    const hostapi::Fixed bounds[4] = {top * kFixedOne, left * kFixedOne, bottom * kFixedOne, right * kFixedOne};
    std::copy(bounds, bounds + 4, r->bounds);
    int32_t box = 0;
    EXPECT_EQ(XTInstallBox(ctx.hostDocument, r, 0, 0, 0, &box), 0);
    XTDisposeBoxRecord(r, 1);
    return box;
  }

  // The story as the reader leaves it: `own` (where '#' stands for the table's marker), then each
  // cell's text with its closing return, in run ranges {model, cell number}; the box is current.
  void StoryWithCells(ConversionContext& ctx, int32_t box, const std::u16string& own,
                      const std::vector<std::pair<int32_t, std::u16string>>& cells, int32_t model) {
    MemHandle ranges = 0;
    int32_t p = 0;
    for (char16_t c : own) {
      if (c == u'#') {
        InsertSpecialCharacter(&ctx, box, p++, kFirstTableTag);
      } else {
        InsertStoryText(box, p++, 1, &c);
      }
    }
    AppendStoryElement(&ranges, RunRange{0, p - 1, 1, 0});
    for (const auto& [number, text] : cells) {
      const std::u16string units = text + u"\r";
      InsertStoryText(box, p, int32_t(units.size()), units.data());
      AppendStoryElement(&ranges, RunRange{p, p + int32_t(units.size()) - 1, model, number});
      p += int32_t(units.size());
    }
    AppendStoryElement(&ctx.storyLists.runRangeStack, ranges);
    ctx.currentTextBox = box;
  }

  // The text of a box's story ("" for none), and the saved text of each saved cell in row order.
  std::u16string StoryText(int32_t box) {
    const hostsim::HostStory* story = host().stories().ForBox(box, false);
    return story != nullptr ? story->text.str() : u"";
  }
  std::vector<std::string> CellTexts() {
    std::vector<std::string> out;
    const nlohmann::json saved = Saved();
    for (const auto& cell : saved["tables"][0]["cells"])
      out.push_back(cell["story"].is_null() ? "" : saved["stories"][cell["story"].get<size_t>() - 1]["text"]);
    return out;
  }

  ColourSink colours;
  int32_t tableCounter_ = 0;
};

TEST_F(TableBuild, ATableBecomesAHostTableWithItsGridSizesAndCells) {
  TableDef def = UniformTable(2, 3, 50, 10);
  def.blocks[0][0].runs = {{1, {Int(46653, 600), Dbl(46654, 40), Dbl(46636, 6.0)}}};
  ConversionContext& ctx = Built(def);
  const TableRecord t = Record(ctx);
  ASSERT_NE(t.hostTable, 0);
  EXPECT_EQ(TableCounter, tableCounter_ + 1);
  const nlohmann::json saved = SavedTable();
  EXPECT_EQ(saved["rows"], 2);
  EXPECT_EQ(saved["columns"], 3);
  EXPECT_EQ(saved["columnWidths"], nlohmann::json({58.0, 58.0, 58.0}));
  EXPECT_EQ(saved["rowHeights"][1], 18.0);
  EXPECT_EQ(saved["cells"][0]["fill"]["color"], "Cyan");
  EXPECT_NEAR(saved["cells"][0]["fill"]["shade"].get<double>(), 40.0, 0.001);
  EXPECT_EQ(saved["cells"][0]["insets"][0], 6.0);
  EXPECT_EQ(saved["cells"][1]["fill"], nullptr);
  EXPECT_EQ(saved["gridLines"]["horizontal"][1]["weight"], 1.0);
  const int32_t box = TableBox(t);
  const std::vector<uint8_t> grid = Tag(box, kTagTableGrid);
  ASSERT_EQ(grid.size(), 224u) << "3 + 4 lines of 32 bytes";
  EXPECT_EQ(Le32(grid, 0), kFixedOne);
  EXPECT_EQ(Le32(grid, 8), kFixedOne);
  EXPECT_EQ(grid[26] & kGridLineVertical, 0);
  EXPECT_NE(grid[3 * 32 + 26] & kGridLineVertical, 0);
  const std::vector<uint8_t> widths = Tag(box, kTagColumnWidths);
  ASSERT_EQ(widths.size(), 12u);
  EXPECT_EQ(Le32(widths, 8), int32_t(58 * kPt));
  EXPECT_EQ(Tag(box, kTagRowHeights).size(), 8u);
  EXPECT_EQ(SavedLayout()["spreads"][0]["boxes"][0]["kind"], "table");
}

TEST_F(TableBuild, SpansAreMergedAndHeaderAndFooterRowsSet) {
  TableDef def;
  def.rows = 3;
  def.columns = 2;
  def.headerRows = 1;
  def.footerRows = 1;
  RowEntryDef top;
  top.sizeRows = {{Sized(30, 22), Sized(30, 2)}};
  RowEntryDef middle;
  middle.sizeRows = {{Covered(), Sized(30, 2)}};
  def.blocks = {{top, middle, UniformRow(2, 30, 2)}};
  Built(def);
  const nlohmann::json saved = SavedTable();
  EXPECT_EQ(saved["headerRows"], 1);
  EXPECT_EQ(saved["footerRows"], 1);
  ASSERT_EQ(saved["cells"].size(), 5u);
  EXPECT_EQ(saved["cells"][0]["rowSpan"], 2);
  EXPECT_EQ(saved["rowHeights"], nlohmann::json({10.0, 10.0, 10.0}));
}

TEST_F(TableBuild, RecordsWithoutCellsAndCancelsBuildNothing) {
  TableDef def = UniformTable(1, 1, 30, 10);
  def.rows = 300;
  def.columns = 300;  // too many cells: kept without them
  ConversionContext& ctx = Built(def);
  EXPECT_EQ(Record(ctx).hostTable, 0);
  EXPECT_TRUE(Saved()["tables"].empty());

  ConversionContext& cancelled = Read(UniformTable(1, 1, 30, 10));
  cancelled.abortFlag = 1;
  BuildTables(&cancelled);
  EXPECT_EQ(Record(cancelled).hostTable, 0);
}

TEST_F(TableBuild, ATableTheHostRefusesIsPassedOver) {
  ConversionContext& ctx = Read(UniformTable(2, 2, 30, 10));
  host().InjectFailure<hostapi::fn::XTNewTable>(hostapi::kErrBadParam);
  BuildTables(&ctx);
  EXPECT_EQ(Record(ctx).hostTable, 0);
  EXPECT_EQ(host().CountCalls<hostapi::fn::XTGetTableCellBox>(), 0u);
}

// The grid rules, on records made by hand.
struct GridCase {
  const char* what;
  int32_t cellColour;
  double cellWeight;
  int32_t tableColour;
  int32_t expectColour;
  int32_t expectWeight;
};

TEST(TableGrid, LinesTakeTheQualifyingEdges) {
  const GridCase cases[] = {
      {"a cell edge of colour -2 and 1 pt", -2, kPt, -3, -2, kFixedOne},
      {"a cell edge of no colour", -3, kPt, -3, -3, -1},
      {"a cell edge of no weight", 5, 0, -3, -3, -1},
      {"the table's edge before the cells'", 5, 2 * kPt, 6, 6, kFixedOne},
  };
  for (const GridCase& c : cases) {
    TableRecord t{};
    t.rows = 1;
    t.columns = 2;
    for (int side = 0; side < 4; ++side) {
      t.edges.colours[side] = c.tableColour;
      t.edges.weights[side] = kPt;
      t.edges.gapColours[side] = -3;
      t.bordersGiven[side] = 1;  // the table's own list gives its border
    }
    TableCell cells[2];
    std::memset(static_cast<void*>(cells), 0, sizeof cells);
    for (TableCell& cell : cells) {
      for (int side = 0; side < 4; ++side) {
        cell.attrs.edges.colours[side] = c.cellColour;
        cell.attrs.edges.weights[side] = c.cellWeight;
        cell.attrs.edges.gapColours[side] = -3;
      }
    }
    const std::vector<GridLineRecord> lines = TableGridLines(t, cells);
    ASSERT_EQ(lines.size(), 5u) << c.what;
    EXPECT_EQ(lines[0].colour, c.expectColour) << c.what;
    EXPECT_EQ(lines[0].weight, c.expectWeight) << c.what;
    EXPECT_EQ(lines[0].gapColour, -3) << c.what;
    EXPECT_NE(lines[0].flags & kGridLineNoGap, 0) << c.what;
    EXPECT_EQ((lines[0].flags & kGridLineNoEdge) != 0, c.expectWeight == -1) << c.what;
    EXPECT_NE(lines[3].flags & kGridLineVertical, 0) << c.what;
  }
}

TEST(TableGrid, ALineKeepsTheGapOfAStyleWithOne) {
  TableRecord t{};
  t.rows = 1;
  t.columns = 1;
  for (int side = 0; side < 4; ++side) {
    t.edges.colours[side] = 1;
    t.edges.weights[side] = 3 * kPt;
    t.edges.styles[side] = side == 1 ? 4 : 0;
    t.edges.gapColours[side] = 5;
    t.edges.gapShades[side] = 0.5 * kPt;
    t.bordersGiven[side] = 1;
  }
  TableCell cell;
  std::memset(static_cast<void*>(&cell), 0, sizeof cell);
  const std::vector<GridLineRecord> lines = TableGridLines(t, &cell);
  EXPECT_EQ(lines[0].gapColour, 5) << "the top edge's style has a gap";
  EXPECT_EQ(lines[0].gapShade, kFixedOne / 2);
  EXPECT_EQ(lines[1].gapColour, -3) << "a solid bottom edge has none";
  EXPECT_EQ(lines[1].gapShade, kFixedOne);
}

// A table of one row (column) keeps its closing line when the table's bottom (right) edge has the
// colour of its top (left) one, or a lower colour index.
TEST(TableGrid, TheClosingLineOfOneRowOrColumnTakesTheTablesEdge) {
  struct Case {
    int32_t rows, columns;
    int32_t firstColour, closingColour;
  };
  for (const Case& c : {Case{1, 3, 1, 1}, Case{3, 1, 1, 1}, Case{1, 1, 5, 1}, Case{2, 2, 1, 1}}) {
    TableRecord t{};
    t.rows = c.rows;
    t.columns = c.columns;
    for (int side = 0; side < 4; ++side) {
      t.edges.colours[side] = side < 2 ? c.firstColour : c.closingColour;
      t.edges.weights[side] = 2 * kPt;
      t.edges.gapColours[side] = -3;
      t.bordersGiven[side] = 1;
    }
    std::vector<TableCell> cells(size_t(c.rows * c.columns));
    std::memset(static_cast<void*>(cells.data()), 0, cells.size() * sizeof(TableCell));
    for (TableCell& cell : cells)
      for (int side = 0; side < 4; ++side) cell.attrs.edges.colours[side] = -3;  // cells without edges
    const std::vector<GridLineRecord> lines = TableGridLines(t, cells.data());
    ASSERT_EQ(lines.size(), size_t(c.rows + c.columns + 2));
    const size_t bottom = size_t(c.rows), right = lines.size() - 1;
    for (size_t i : {size_t(0), bottom, bottom + 1, right}) {
      const int32_t colour = i == 0 || i == bottom + 1 ? c.firstColour : c.closingColour;
      EXPECT_EQ(lines[i].colour, colour) << c.rows << "x" << c.columns << " line " << i;
      EXPECT_EQ(lines[i].weight, 2 * kFixedOne) << c.rows << "x" << c.columns << " line " << i;
    }
  }
}

// A side of the border the table's own list does not give is drawn from the cells' edges along
// it: their weight, or no line where they have none; under a last row all covered, the edges of
// the cells whose spans cover it. A side the list gives takes the table's edge.
TEST(TableGrid, OuterLinesAreTheCellsEdgesWhereTheTableGivesNoBorder) {
  for (const bool lastRowCovered : {false, true}) {
    TableRecord t{};
    t.rows = 2;
    t.columns = 2;
    for (int side = 0; side < 4; ++side) {  // the reader's default border: 1 pt black
      t.edges.colours[side] = 1;
      t.edges.weights[side] = kPt;
      t.edges.gapColours[side] = -3;
    }
    t.edges.colours[1] = 5;  // the top side, given: 2 pt of colour 5
    t.edges.weights[1] = 2 * kPt;
    t.bordersGiven[1] = 1;
    TableCell cells[4];
    std::memset(static_cast<void*>(cells), 0, sizeof cells);
    for (TableCell& cell : cells) {
      for (int side = 0; side < 4; ++side) {
        cell.attrs.edges.colours[side] = 1;
        cell.attrs.edges.weights[side] = 0.5 * kPt;
        cell.attrs.edges.gapColours[side] = -3;
      }
    }
    for (int i = 0; i < 4; ++i) {
      cells[i].column = int16_t(i % 2);
      cells[i].row = int16_t(i / 2);
      cells[i].attrs.edges.weights[0] = i % 2 == 0 ? 0 : 0.5 * kPt;  // the left side's cells: no left edge
    }
    if (lastRowCovered) {
      cells[2].covered = cells[3].covered = 1;
      cells[0].extraRows = cells[1].extraRows = 1;  // the first row's cells span the last row
    }
    const std::vector<GridLineRecord> lines = TableGridLines(t, cells);
    ASSERT_EQ(lines.size(), 6u);
    const std::string what = lastRowCovered ? "last row covered" : "every cell there";
    EXPECT_EQ(lines[0].weight, 2 * kFixedOne) << what << ": the top side the table gives";
    EXPECT_EQ(lines[0].colour, 5) << what;
    EXPECT_EQ(lines[1].weight, lastRowCovered ? -1 : kFixedOne / 2)
        << what << ": an inner line has no default";
    EXPECT_EQ(lines[2].weight, kFixedOne / 2) << what << ": the bottom side, not the 1 pt default";
    EXPECT_EQ(lines[3].weight, -1) << what << ": the cells' left edges have no weight";
    EXPECT_NE(lines[3].flags & kGridLineNoEdge, 0) << what;
    EXPECT_EQ(lines[5].weight, kFixedOne / 2) << what << ": the right side";
    EXPECT_EQ(lines[5].colour, 1) << what;
  }
}

// The closing line along a last row (column) that spans cover takes the spanning cells' edges;
// only where no cell and no span lies along it does it take the table's default border (1 pt).
TEST(TableGrid, ClosingLinesUnderSpansTakeTheSpanningCellsEdges) {
  struct Case {
    const char* what;
    std::array<int16_t, 4> extraRows, extraColumns, covered;
    int32_t bottom, right;  // the closing lines' weights
  };
  const Case cases[] = {
      {"the last row under two row spans", {1, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 1}, 2 * kFixedOne, 2 * kFixedOne},
      {"the last column under two column spans", {0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 1}, 2 * kFixedOne,
       2 * kFixedOne},
      {"both under one cell", {1, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 1, 1}, 2 * kFixedOne, 2 * kFixedOne},
      {"a last row covered by no span", {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 1}, kFixedOne, kFixedOne / 2},
  };
  for (const Case& c : cases) {
    TableRecord t{};
    t.rows = 2;
    t.columns = 2;
    for (int side = 0; side < 4; ++side) {  // the reader's default border, not given
      t.edges.colours[side] = 1;
      t.edges.weights[side] = kPt;
      t.edges.gapColours[side] = -3;
    }
    TableCell cells[4];
    std::memset(static_cast<void*>(cells), 0, sizeof cells);
    for (int i = 0; i < 4; ++i) {
      TableCell& cell = cells[i];
      cell.row = int16_t(i / 2);
      cell.column = int16_t(i % 2);
      cell.extraRows = c.extraRows[size_t(i)];
      cell.extraColumns = c.extraColumns[size_t(i)];
      cell.covered = c.covered[size_t(i)];
      for (int side = 0; side < 4; ++side) {
        cell.attrs.edges.colours[side] = 1;
        const bool spans = cell.extraRows > 0 || cell.extraColumns > 0;
        cell.attrs.edges.weights[side] = side >= 2 && spans ? 2 * kPt : 0.5 * kPt;  // a span's right and bottom
        cell.attrs.edges.gapColours[side] = -3;
      }
    }
    const std::vector<GridLineRecord> lines = TableGridLines(t, cells);
    ASSERT_EQ(lines.size(), 6u) << c.what;
    EXPECT_EQ(lines[2].weight, c.bottom) << c.what << ": the closing line under the last row";
    EXPECT_EQ(lines[5].weight, c.right) << c.what << ": the closing line after the last column";
  }
}

// A table of 4 x 6 cells whose edges are all 0.5 pt and whose own list gives no border: its 20
// outer edges are 0.5 pt as the inner ones (they were the reader's 1 pt default border). Given a
// top border, the table's list draws that side.
TEST_F(TableBuild, ATableWithoutBorderIsDrawnWithItsCellsEdges) {
  for (const bool topGiven : {false, true}) {
    TableDef def = UniformTable(4, 6, 40, 10);
    for (RowEntryDef& row : def.blocks[0])
      row.runs = {{6, {Dbl(46661, 0.5), Dbl(46663, 0.5), Dbl(46662, 0.5), Dbl(46664, 0.5)}}};
    if (topGiven) def.tableValues = {Dbl(46681, 2.0)};
    Built(def);
    const nlohmann::json lines = host().SaveState()["documents"].back()["tables"][0]["gridLines"];
    ASSERT_EQ(lines["horizontal"].size(), 5u);
    ASSERT_EQ(lines["vertical"].size(), 7u);
    for (const char* kind : {"horizontal", "vertical"}) {
      for (size_t i = 0; i < lines[kind].size(); ++i) {
        const double wanted = topGiven && std::string(kind) == "horizontal" && i == 0 ? 2.0 : 0.5;
        EXPECT_EQ(lines[kind][i]["weight"], wanted)
            << kind << " line " << i << (topGiven ? ", top given" : "");
        EXPECT_EQ(lines[kind][i]["color"], "Black") << kind << " line " << i;
      }
    }
  }
}

TEST_F(TableBuild, SizingToABoxNeedsAFixOptionAndFillsTheFitList) {
  struct Case {
    int32_t textBoxes, autoAdjust, linked;
    size_t listed;
  };
  for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 0, 0, 0}, Case{0, 1, 0, 1}, Case{0, 0, 1, 0}}) {
    ConversionContext& ctx = Built(UniformTable(1, 1, 30, 10));
    TableRecord t = Record(ctx);
    ConversionOptions.fixTextBoxes = c.textBoxes;
    ConversionOptions.autoAdjustTables = c.autoAdjust;
    ConversionOptions.fixLinkedBoxes = c.linked;
    AutoFitTableList().assign({77});  // another document's
    StartDocumentFixes(&ctx);          // each document starts with an empty list
    host().ClearJournal();
    SizeTableToBox(&ctx, TableBox(t), &t);
    const bool on = c.textBoxes + c.autoAdjust + c.linked != 0;
    EXPECT_EQ(AutoFitTableList().size(), on ? c.listed : 0u);
    EXPECT_EQ(host().CountCalls<hostapi::fn::XTIsTableBox>(), on ? 1u : 0u) << "off: nothing is asked";
  }
}

TEST_F(TableBuild, AnAnchoredTableTakesItsTextBoxsWidth) {
  TableDef def = UniformTable(2, 2, 200, 10);
  def.headerRows = 1;
  ConversionContext& ctx = Built(def);
  TableRecord t = Record(ctx);
  const int32_t textBox = TextBox(ctx, 100, 50, 400, 300);
  StoryWithCells(ctx, textBox, u"ab\r", {}, t.modelUid);
  hostapi::Fixed own[4];
  ASSERT_EQ(XTGetBoxBounds(TableBox(t), own, 0, 0), 0);
  CopyPasteBoxIntoText(&ctx, TableBox(t), textBox);
  const hostsim::HostStory* story = host().stories().ForBox(textBox, false);
  ASSERT_NE(story, nullptr);
  ASSERT_EQ(story->anchoredBoxes.size(), 1u);
  const int32_t tableBox = story->anchoredBoxes[0];
  ASSERT_EQ(XTDeleteBox(TableBox(t), 0), 0);
  t.hostTable = 0;  // the copy replaces it
  // The host keeps an anchored box's record relative to its anchor.
  hostapi::HostBoxRecord* r = nullptr;
  ASSERT_EQ(XTGetBoxRecord(0, tableBox, 0, &r), 0);
  EXPECT_EQ(r->bounds[0], 0);
  EXPECT_EQ(r->bounds[1], 0);
  EXPECT_EQ(r->bounds[3], own[3] - own[1]) << "its size stays";
  XTDisposeBoxRecord(r, 1);
  ConversionOptions.autoAdjustTables = 1;
  host().ClearJournal();
  SizeTableToBox(&ctx, tableBox, &t);
  EXPECT_EQ(host().CountCalls<hostapi::fn::XTGetTableKeepsProportions>(), 1u);
  EXPECT_EQ(host().CountCalls<hostapi::fn::XTSetTableBounds>(), 1u) << "the sized bounds go to the table";
  hostapi::Fixed b[4];
  ASSERT_EQ(XTGetBoxBounds(tableBox, b, 0, 0), 0);
  EXPECT_EQ(b[0], 100 * kFixedOne) << "it stays at its anchor, the text box's inner corner";
  EXPECT_EQ(b[1], 50 * kFixedOne);
  EXPECT_EQ(b[3], 298 * kFixedOne) << "1 pt inside the text box on either side: 248 pt wide";
  const std::vector<uint8_t> tag = Tag(tableBox, kTagTableBounds);
  ASSERT_EQ(tag.size(), 16u);
  EXPECT_EQ(Le32(tag, 12), TruncToInt32(t.bounds[3]));
  EXPECT_EQ(SavedTable()["headerRows"], 1);
  EXPECT_EQ(host().boxes().BoxById(textBox)->record.editFlags & hostapi::kBoxBeingGrown, 0) << "unmarked";
  EXPECT_EQ(Saved()["tables"][0]["columnWidths"], nlohmann::json({124.0, 124.0})) << "scaled to 248 pt";
}

// A table box fitted into a text box from 50 pt to 300 pt across and 100 pt to 400 pt down,
// without the orientation flag: the table starts 1 pt inside the text box's corner (51, 101);
// an edge that would reach the text box's edge stops 1 pt inside it, one short of it stays.
TEST(TableFit, EdgesStopOnePointInsideTheTextBoxOnlyWhenTheyWouldReachIt) {
  struct Case {
    const char* what;
    double width, height, heightLimit;
    double right, bottom;  // expected, in points
  };
  const Case cases[] = {
      {"well inside", 100, 50, 1000, 151, 151},
      {"between 1 pt inside and the edge", 248.5, 298.5, 1000, 299.5, 399.5},
      {"reaching the edge", 249, 299, 1000, 299, 399},
      {"beyond the edge", 400, 500, 1000, 299, 399},
      {"as high as the height limit: not cut", 400, 500, 500, 299, 601},
  };
  for (const Case& c : cases) {
    const hostapi::Fixed t[4] = {100 * kFixedOne, 50 * kFixedOne, 400 * kFixedOne, 300 * kFixedOne};
    hostapi::Fixed b[4] = {0, 0, hostapi::Fixed(c.height * kPt), hostapi::Fixed(c.width * kPt)};
    FitTableBounds(t, b, false, hostapi::Fixed(c.heightLimit * kPt));
    EXPECT_EQ(b[0], 101 * kFixedOne) << c.what;
    EXPECT_EQ(b[1], 51 * kFixedOne) << c.what;
    EXPECT_EQ(b[2], hostapi::Fixed(c.bottom * kPt)) << c.what;
    EXPECT_EQ(b[3], hostapi::Fixed(c.right * kPt)) << c.what;
  }
}

// The bounds tag goes to a table's box whose table keeps its bounds; the answer is the host's
// status of the attachment, -1 for a box that does not exist.
TEST_F(TableBuild, TheBoundsTagAnswersTheAttachmentsStatus) {
  ConversionContext& ctx = Built(UniformTable(1, 1, 30, 10));
  TableRecord t = Record(ctx);
  const int32_t box = TableBox(t);
  const hostapi::Fixed rect[4] = {};
  EXPECT_EQ(StoreTableBoundsTag(&t, box, rect), 0);
  EXPECT_EQ(Tag(box, kTagTableBounds).size(), 16u);
  host().InjectFailure<hostapi::fn::XTSetBoxData>(hostapi::kErrBadParam, 1);
  EXPECT_EQ(StoreTableBoundsTag(&t, box, rect), hostapi::kErrBadParam);
  EXPECT_EQ(StoreTableBoundsTag(&t, TextBox(ctx, 10, 10, 50, 50), rect), 0) << "not a table's box";
  EXPECT_EQ(StoreTableBoundsTag(&t, 424242, rect), -1);
}

TEST_F(TableBuild, AutoFitMakesOneCallPerCell) {
  ConversionContext& ctx = Built(UniformTable(3, 2, 30, 10));
  const int32_t box = TableBox(Record(ctx));
  host().ClearJournal();
  AutoFitTableCells(&ctx, box, 0, 1);
  EXPECT_EQ(host().CountCalls<hostapi::fn::XTSetTableCellFit>(), 6u);
  const nlohmann::json cells = SavedTable()["cells"];
  for (const auto& cell : cells) {
    EXPECT_EQ(cell["fitHeight"], true);
    EXPECT_EQ(cell["fitWidth"], false);
  }
  host().ClearJournal();
  AutoFitTableCells(&ctx, 12345, 1, 0);
  EXPECT_EQ(host().CountCalls<hostapi::fn::XTSetTableCellFit>(), 0u) << "not a table box";
}

// Three rows, two columns; the first cell spans the first two rows (cell 2 is covered).
TableDef SpanningTable() {
  TableDef def;
  def.rows = 3;
  def.columns = 2;
  RowEntryDef top;
  top.sizeRows = {{Sized(30, 22), Sized(30, 2)}};
  RowEntryDef middle;
  middle.sizeRows = {{Covered(), Sized(30, 2)}};
  def.blocks = {{top, middle, UniformRow(2, 30, 2)}};
  return def;
}

// A host whose new text is 9 pt at 80 % across: the cells' text starts at 12 pt and 100 % all the
// same (an empty cell keeps that size; text moved into a cell keeps its own).
TEST_F(TableBuild, CellTextStartsAtTwelvePointsAndFullWidth) {
  ConversionContext& ctx = Read(SpanningTable());
  // A new story starts with the host's defaults: change them.
  const hostsim::HostStory* sample = host().stories().ForBox(TextBox(ctx, 10, 10, 50, 50), true);
  ASSERT_NE(sample, nullptr);
  hostsim::CharFormat small = sample->charFormats[0];
  small.record.size = 9 * kFixedOne;
  small.record.scale = kFixedOne * 4 / 5;
  host().stories().SetDefaults(small, sample->paraFormats[0]);
  BuildTables(&ctx);
  const std::vector<TableCell> cells = CellsOf(Record(ctx));
  size_t checked = 0;
  for (const TableCell& cell : cells) {
    if (cell.covered != 0) continue;
    int32_t story = 0;
    ASSERT_EQ(XTGetBoxText(cell.box.hostBoxId, &story, nullptr, nullptr, nullptr), 0);
    int32_t size = 0, scale = 0;
    ASSERT_EQ(XTGetCharAttributes(story, -hostapi::kAttrSize - 100, &size, 0), 0);
    ASSERT_EQ(XTGetCharAttributes(story, -hostapi::kAttrHorizontalScale - 100, &scale, 0), 0);
    EXPECT_EQ(size, 12 * kFixedOne);
    EXPECT_EQ(scale, kFixedOne);
    ++checked;
  }
  EXPECT_EQ(checked, 5u);
}

TEST_F(TableBuild, CellTextGoesIntoItsCellsAndLeavesTheStory) {
  ConversionContext& ctx = Built(SpanningTable());
  const TableRecord t = Record(ctx);
  const int32_t box = TextBox(ctx, 100, 50, 400, 300);
  // Cell 2 is covered and 99 lies outside the table: their text goes with the rest.
  StoryWithCells(ctx, box, u"Own\r#\r",
                 {{0, u"A"}, {1, u"B b"}, {2, u"X"}, {3, u"D\rd"}, {99, u"Z"}, {4, u""}, {5, u"F"}}, t.modelUid);
  EXPECT_EQ(DistributeCellText(&ctx), 0);
  EXPECT_EQ(StoryText(box), u"Own\r\uFFFC") << "the own text without its closing return";
  EXPECT_EQ(CellTexts(), (std::vector<std::string>{"A", "B b", "D\rd", "", "F"}))
      << "each cell's text without its closing return; an empty cell has no story text";
}

TEST_F(TableBuild, ACellTextWhoseClosingReturnIsGoneKeepsItsLastCharacter) {
  ConversionContext& ctx = Built(UniformTable(1, 2, 30, 10));
  const int32_t box = TextBox(ctx, 100, 50, 400, 300);
  StoryWithCells(ctx, box, u"#\r", {{0, u"A"}, {1, u"BC"}}, Record(ctx).modelUid);
  int32_t story = 0, length = 0;
  ASSERT_TRUE(BoxStory(box, &story, &length));
  ASSERT_EQ(XTDeleteText(story, length - 1, length), 0);  // the story's end return, gone before
  DistributeCellText(&ctx);
  EXPECT_EQ(CellTexts(), (std::vector<std::string>{"A", "BC"}));
  EXPECT_EQ(StoryText(box), u"\uFFFC");
}

// A table the host did not make (it refused it, or the table has more cells than it makes) keeps
// its cells' text in the story, as a damaged one does; its marker goes.
TEST_F(TableBuild, TextOfATableTheHostDidNotMakeStaysInTheStory) {
  for (const bool refused : {true, false}) {
    TableDef def = UniformTable(1, 2, 30, 10);
    if (!refused) {
      def.rows = 2;
      def.columns = kMaxTableCells;
      def.blocks[0][0].listColumns = {1};  // the cell data of the first cell only
    }
    ConversionContext& ctx = Read(def);
    if (refused) host().InjectFailure<hostapi::fn::XTNewTable>(hostapi::kErrBadParam);
    BuildTables(&ctx);
    host().ClearInjections();
    EXPECT_EQ(Record(ctx).hostTable, 0) << refused;
    const int32_t box = TextBox(ctx, 100, 50, 400, 300);
    StoryWithCells(ctx, box, u"#x\r", {{0, u"A"}, {1, u"B"}}, Record(ctx).modelUid);
    DistributeCellText(&ctx);
    EXPECT_EQ(StoryText(box), u"\uFFFCx\rA\rB\r") << refused;
    PlaceAnchoredTables(&ctx);
    EXPECT_EQ(StoryText(box), u"x\rA\rB\r") << refused << ": the marker goes";
  }
}

TEST_F(TableBuild, ACancelLeavesTheCellTextInTheStory) {
  ConversionContext& ctx = Built(UniformTable(1, 2, 30, 10));
  const int32_t box = TextBox(ctx, 100, 50, 400, 300);
  StoryWithCells(ctx, box, u"#\r", {{0, u"A"}, {1, u"B"}}, Record(ctx).modelUid);
  ctx.abortFlag = 1;
  EXPECT_NE(DistributeCellText(&ctx), 0);
  EXPECT_EQ(StoryText(box), u"\uFFFC\rA\rB\r");
}

// A table anchored in text: where the host pasted the table box at the marker, the table is fitted
// to its text box (and listed for the fixes with AutoAdjust Tables on); where it could not, the
// table box stays on the spread with text running around it.
TEST_F(TableBuild, AnchoredTablesArePlacedAtTheirMarkers) {
  struct Case {
    bool pasted;
    int32_t autoAdjust;
    size_t listed;
  };
  for (const Case& c : {Case{true, 1, 1}, Case{true, 0, 0}, Case{false, 1, 0}}) {
    ConversionContext& ctx = Built(UniformTable(2, 2, 30, 10));
    const int32_t tableBox = TableBox(Record(ctx));
    const int32_t box = TextBox(ctx, 100, 50, 400, 300);
    StoryWithCells(ctx, box, u"ab#\r", {}, Record(ctx).modelUid);
    if (!c.pasted) host().InjectFailure<hostapi::fn::XTPasteClipboard>(hostapi::kErrBadParam);
    ConversionOptions.fixTextBoxes = 1;
    ConversionOptions.autoAdjustTables = c.autoAdjust;
    AutoFitTableList().clear();
    PlaceAnchoredTables(&ctx);
    // Pasted: the marker's place holds the anchored copy (with a copy of the table), the original
    // box goes. Not pasted: the marker goes and the table box stays on the spread.
    EXPECT_EQ(StoryText(box), c.pasted ? u"ab\uFFFC\r" : u"ab\r");
    const hostsim::HostStory* story = host().stories().ForBox(box, false);
    ASSERT_NE(story, nullptr);
    const int32_t placed = c.pasted ? XTAnchoredBoxAt(story->id, 2, box) : tableBox;
    ASSERT_NE(placed, 0) << "the table stands at its marker";
    EXPECT_EQ(XTBoxExists(placed), 1) << "placed tables stay";
    EXPECT_EQ(XTBoxExists(tableBox), c.pasted ? 0 : 1) << "the pasted table's original box goes";
    uint8_t isTable = 0;
    ASSERT_EQ(XTIsTableBox(placed, &isTable), 0);
    EXPECT_EQ(isTable, 1);
    EXPECT_EQ(Record(ctx).hostTable, 0) << "the original table is done with either way";
    EXPECT_EQ(AutoFitTableList().size(), c.listed);
    if (c.pasted) {
      EXPECT_EQ(host().boxes().BoxById(placed)->anchoredIn, box);
    } else {
      EXPECT_EQ(host().boxes().BoxById(tableBox)->record.runaround.kind, 1);
    }
  }
}

TEST_F(TableBuild, TablesWithoutAMarkerAreDeleted) {
  ConversionContext& ctx = Built(UniformTable(2, 2, 30, 10));
  const int32_t tableBox = TableBox(Record(ctx));
  const int32_t box = TextBox(ctx, 100, 50, 400, 300);
  StoryWithCells(ctx, box, u"no marker\r", {}, Record(ctx).modelUid);
  PlaceAnchoredTables(&ctx);
  EXPECT_EQ(XTBoxExists(tableBox), 0);
  EXPECT_EQ(Record(ctx).hostTable, 0);
  EXPECT_TRUE(Saved()["tables"].empty());
}

}  // namespace
}  // namespace vorn::test
