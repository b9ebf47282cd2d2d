/*
 * Reads every table of a document through the table reader and turns each result into a TableFact
 * of points, percents and uids. It then attaches the cell texts and writes the tables as text or
 * JSON. ReadTableFacts installs a walk sink that only answers colour look-ups and calls ReadTable
 * once per table anchor, copying the record it appended. It then restores the previous sink and
 * frees the table array. FindCellTexts must run afterwards with the stories, because only it fills
 * the text fields that ReadTableFacts leaves at -1.
 */
#include "TableFacts.h"

#include <algorithm>
#include <iomanip>
#include <map>

#include "Common/ReadInDesign/ItemWalk.h"
#include "Common/ReadInDesign/Tables.h"
#include "ItemFacts.h"
#include "framework/KVPathText.h"

namespace vorndump {

namespace {

// 16.16 fixed-point scale: a raw 98304 becomes 1.5 points, and a raw shade of 32768 becomes 50
// percent.
constexpr double kUnit = 65536.0;
// Puts the character codes of T and M in the top two bytes. ReadTable gets this plus a running
// index, so the tags of successive anchors differ only in their low bits.
constexpr int32_t kTableTag = int32_t(uint32_t('T') << 24 | uint32_t('M') << 16);

// Colours by their InDesign uid; nothing else of the walk is used.
class TableSink : public vorn::ItemWalkSink {
 public:
  // Forwards each colour look-up the reader makes during ReadTable to SwatchShownByUid; no other
  // callback of the sink is overridden.
  int FindSwatch(vorn::ConversionContext* ctx, vorn::SwatchRecord* out, int32_t colourId) override {
    return SwatchShownByUid(ctx, out, colourId);
  }
};

// Sides go by index 0 to 3 in EdgeFacts order. Weights become points and shades become percent, so
// a raw shade of 65536 reads as 100.
EdgeFacts EdgesOf(const vorn::TableEdgeSettings& e) {
  EdgeFacts f;
  for (int side = 0; side < 4; ++side) {
    f.weights[side] = e.weights[side] / kUnit;
    f.colours[side] = e.colours[side];
    f.styles[side] = e.styles[side];
    f.shades[side] = e.shades[side] / kUnit * 100;
  }
  return f;
}

// Each element is a 16.16 value turned into points; a null lock leaves the vector empty.
std::vector<double> PointsOf(vorn::MemHandle h) {
  std::vector<double> out;
  const int32_t n = vorn::MemHandleCount(h);
  const auto* values = static_cast<const int32_t*>(vorn::LockMemHandle(h));
  for (int32_t i = 0; values != nullptr && i < n; ++i) out.push_back(values[i] / kUnit);
  vorn::UnlockMemHandle(h);
  return out;
}

CellFact CellOf(const vorn::TableCell& c) {
  CellFact f;
  f.row = c.row;
  f.column = c.column;
  // The record stores spans as extra rows and columns beyond the first, so an extraRows of 0 gives
  // a rowSpan of 1.
  f.rowSpan = c.extraRows + 1;
  f.columnSpan = c.extraColumns + 1;
  f.covered = c.covered != 0;
  f.sized = c.noSize == 0;
  // Width and height come from the cell box bounds, so they include the insets.
  f.width = (c.box.bounds.right - c.box.bounds.left) / kUnit;
  f.height = (c.box.bounds.bottom - c.box.bounds.top) / kUnit;
  for (int i = 0; i < 4; ++i) f.insets[i] = c.attrs.insets[i] / kUnit;
  f.edges = EdgesOf(c.attrs.edges);
  f.fillColour = c.attrs.fillColour;
  f.fillShade = c.attrs.fillTint / kUnit * 100;
  f.id = c.id;
  return f;
}

// read is always true here. withCells only tells whether the cell handle is nonzero, so a table
// read without cells still gets its sizes and edges.
TableFact FactOf(const vorn::TableRecord& t) {
  TableFact f;
  f.modelUid = t.modelUid;
  f.read = true;
  f.withCells = t.cells != 0;
  f.rows = t.rows;
  f.columns = t.columns;
  f.headerRows = t.headerRows;
  f.footerRows = t.footerRows;
  // bounds is read as top, left, bottom, right: height is [2]-[0] and width is [3]-[1].
  f.height = (t.bounds[2] - t.bounds[0]) / kUnit;
  f.width = (t.bounds[3] - t.bounds[1]) / kUnit;
  f.rowHeights = PointsOf(t.rowHeights);
  f.columnWidths = PointsOf(t.columnWidths);
  f.edges = EdgesOf(t.edges);
  for (int side = 0; side < 4; ++side) f.bordersGiven[side] = t.bordersGiven[side] != 0;
  const int32_t rows = vorn::MemHandleCount(t.rowRecords);
  const auto* records = static_cast<const vorn::TableRowRecord*>(vorn::LockMemHandle(t.rowRecords));
  // Row list heights are copied raw, not divided by kUnit like the other sizes.
  for (int32_t i = 0; records != nullptr && i < rows; ++i) f.rowListHeights.push_back(records[i].height);
  vorn::UnlockMemHandle(t.rowRecords);
  const int32_t n = vorn::MemHandleCount(t.cells);
  const auto* cells = static_cast<const vorn::TableCell*>(vorn::LockMemHandle(t.cells));
  for (int32_t i = 0; cells != nullptr && i < n; ++i) f.cells.push_back(CellOf(cells[i]));
  vorn::UnlockMemHandle(t.cells);
  return f;
}

// The record ReadTable appended last, when it appended one.
bool LastTable(const vorn::ConversionContext* ctx, int32_t before, vorn::TableRecord* out) {
  const vorn::MemHandle h = ctx->recordArrays.tables;
  const int32_t n = vorn::MemHandleCount(h);
  // Only growth of the array past the count taken before ReadTable counts as a new record.
  // Otherwise the caller falls back to a default TableFact with read false.
  if (n <= before) return false;
  *out = static_cast<const vorn::TableRecord*>(vorn::LockMemHandle(h))[n - 1];
  vorn::UnlockMemHandle(h);
  return true;
}

// Always four objects, one for each side in EdgeFacts order.
nlohmann::json EdgesJson(const EdgeFacts& e) {
  nlohmann::json sides = nlohmann::json::array();
  for (int side = 0; side < 4; ++side) {
    sides.push_back({{"weight", e.weights[side]},
                     {"colour", e.colours[side]},
                     {"style", e.styles[side]},
                     {"shade", e.shades[side]}});
  }
  return sides;
}

// Prints weight, colour and style for each side; shades appear only in the JSON.
void PrintEdges(std::ostream& out, const EdgeFacts& e) {
  out << "edges";
  for (int side = 0; side < 4; ++side) {
    out << " " << e.weights[side] << "pt/" << e.colours[side] << "/" << e.styles[side];
  }
}

}  // namespace

std::vector<TableFact> ReadTableFacts(vorn::ConversionContext* ctx) {
  std::vector<TableFact> facts;
  TableSink sink;
  // The previous sink is kept so that it can be restored after the loop.
  vorn::ItemWalkSink* previous = vorn::SetItemWalkSink(&sink);
  int32_t index = 0;
  // index grows once per anchor whether or not a table was read, so each anchor gets its own tag.
  for (int32_t anchor : vorn::UidsOfClass(*ctx, vorn::kTableAnchorClass)) {
    // The count taken before the call is what LastTable compares against to see whether ReadTable
    // appended a record.
    const int32_t before = vorn::MemHandleCount(ctx->recordArrays.tables);
    vorn::ReadTable(ctx, anchor, kTableTag + index++);
    vorn::TableRecord record{};
    // An anchor whose read appended nothing still yields a fact, with read false and only the
    // anchor uid set, so facts match anchors one to one.
    TableFact f = LastTable(ctx, before, &record) ? FactOf(record) : TableFact{};
    f.anchorUid = anchor;
    facts.push_back(std::move(f));
  }
  vorn::SetItemWalkSink(previous);
  // The table array is freed only after every record has been copied into a fact.
  vorn::FreeTableArray(ctx);
  return facts;
}

// For each table, indexes the cells by id and scans every run range of every story. A range is
// used when its owner is the table's model uid and its index names one of those cells.
void FindCellTexts(std::vector<TableFact>* tables, const std::vector<StoryFact>& stories) {
  for (TableFact& t : *tables) {
    std::map<int32_t, CellFact*> byId;
    for (CellFact& c : t.cells)
      if (c.id >= 0) byId[c.id] = &c;
    for (const StoryFact& s : stories) {
      for (const auto& r : s.runRanges) {
        const auto cell = byId.find(r["index"].get<int32_t>());
        // When several ranges match the same cell, the last one scanned wins.
        if (r["owner"] != t.modelUid || cell == byId.end()) continue;
        const int32_t start = r["start"].get<int32_t>(), length = r["length"].get<int32_t>();
        CellFact& c = *cell->second;
        c.textStart = start;
        c.textLength = length;
        // Start and length are clamped to the story's units. For example, with 10 units, start 8
        // and length 5 give from 8 and n 2, and a negative start reads from 0. textStart and
        // textLength keep the unclamped values.
        const size_t from = std::min(size_t(std::max(start, 0)), s.units.size());
        const size_t n = std::min(size_t(std::max(length, 0)), s.units.size() - from);
        c.text = vorn::PathUnitsToText(s.units.data() + from, int32_t(n));
      }
    }
  }
}

nlohmann::json TablesJson(const std::vector<TableFact>& tables) {
  nlohmann::json out = nlohmann::json::array();
  for (const TableFact& t : tables) {
    nlohmann::json cells = nlohmann::json::array();
    for (const CellFact& c : t.cells) {
      // text is null when no range was found for the cell; otherwise it is an object holding the
      // range and the decoded content.
      cells.push_back({{"row", c.row},
                       {"column", c.column},
                       {"rowSpan", c.rowSpan},
                       {"columnSpan", c.columnSpan},
                       {"covered", c.covered},
                       {"sized", c.sized},
                       {"width", c.width},
                       {"height", c.height},
                       {"insets", c.insets},
                       {"edges", EdgesJson(c.edges)},
                       {"fillColour", c.fillColour},
                       {"fillShade", c.fillShade},
                       {"id", c.id},
                       {"text", c.textStart < 0 ? nlohmann::json(nullptr)
                                                : nlohmann::json({{"start", c.textStart},
                                                                  {"length", c.textLength},
                                                                  {"content", c.text}})}});
    }
    // Cells go in under the table entry in their stored order, next to the table's own sizes and
    // edges.
    out.push_back({{"anchor", t.anchorUid},
                   {"model", t.modelUid},
                   {"read", t.read},
                   {"withCells", t.withCells},
                   {"rows", t.rows},
                   {"columns", t.columns},
                   {"headerRows", t.headerRows},
                   {"footerRows", t.footerRows},
                   {"width", t.width},
                   {"height", t.height},
                   {"rowHeights", t.rowHeights},
                   {"columnWidths", t.columnWidths},
                   {"rowListHeights", t.rowListHeights},
                   {"edges", EdgesJson(t.edges)},
                   {"bordersGiven", t.bordersGiven},
                   {"cells", cells}});
  }
  return out;
}

void PrintTables(std::ostream& out, const std::vector<TableFact>& tables) {
  for (const TableFact& t : tables) {
    out << "table anchor " << t.anchorUid << ", model " << t.modelUid;
    // Tables that were not read print only their anchor and model.
    if (!t.read) {
      out << ": not read\n";
      continue;
    }
    out << ": " << t.rows << " rows x " << t.columns << " columns, header " << t.headerRows << ", footer "
        << t.footerRows << ", " << t.width << " x " << t.height << " pt" << (t.withCells ? "" : ", no cells")
        << "\n  row heights:";
    for (double h : t.rowHeights) out << " " << h;
    out << "\n  column widths:";
    for (double w : t.columnWidths) out << " " << w;
    out << "\n  table ";
    PrintEdges(out, t.edges);
    out << ", given:";
    for (bool given : t.bordersGiven) out << (given ? " yes" : " no");
    out << "\n";
    for (const CellFact& c : t.cells) {
      // The position is printed column first, then row.
      out << "  cell " << c.column << ":" << c.row;
      // Covered cells print only their position; their other fields are skipped.
      if (c.covered) {
        out << " covered\n";
        continue;
      }
      if (c.id >= 0) out << " id " << c.id;
      out << " span " << c.columnSpan << "x" << c.rowSpan << ", " << (c.sized ? "" : "no size, ") << c.width
          << " x " << c.height << " pt, ";
      PrintEdges(out, c.edges);
      out << ", fill " << c.fillColour << " " << c.fillShade << "%";
      // The text range appears only once FindCellTexts has found one.
      if (c.textStart >= 0) out << ", text " << c.textStart << "+" << c.textLength;
      out << "\n";
    }
  }
}

}  // namespace vorndump
