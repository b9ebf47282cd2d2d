// The stand-in host's Table XTension: tables with ids of their own, each with a table box on a
// spread and a text box per cell, rows and columns with their sizes, merged cells, grid lines,
// header and footer rows, fitting, rotation. Table ids lie in a range of their own, so a table id
// given for a box (or a box for a table) is an error.
//
// Geometry: the table's box holds the grid; column c starts at the box's left edge plus the
// widths of the columns before it, row r at its top plus the heights of the rows above. A cell's
// box covers its cell (and the cells its span covers). Sizing the table box scales the rows and
// columns to it.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "hostapi/LayoutRecords.h"
#include "hostapi/Functions.h"  // the host's table limits

namespace hostsim {

class Host;
struct HostDocument;

// One grid line's attributes.
struct HostGridLine {
  hostapi::Fixed weight = hostapi::kFixedOne;  // -1: no line
  hostapi::Fixed shade = hostapi::kFixedOne;
  hostapi::Fixed gapShade = hostapi::kFixedOne;
  int32_t style = 0;
  int32_t color = 1;
  int32_t gapColor = hostapi::kBoxNoColor;
};

struct HostTableCell {
  int32_t box = 0;         // 0 for a cell covered by another's span
  int32_t coveredBy = -1;  // the number of the spanning cell, -1 when the cell is not covered
  int32_t rowSpan = 1;
  int32_t columnSpan = 1;
  bool fitWidth = false;
  bool fitHeight = false;
};

struct HostTable {
  int32_t id = 0;
  int32_t box = 0;
  int32_t document = 0;  // the document's reference
  int32_t rows = 0;
  int32_t columns = 0;
  std::vector<hostapi::Fixed> rowHeights;
  std::vector<hostapi::Fixed> columnWidths;
  std::vector<HostTableCell> cells;      // rows x columns, row by row
  std::vector<HostGridLine> horizontal;  // rows + 1, top to bottom
  std::vector<HostGridLine> vertical;    // columns + 1, left to right
  int32_t headerRows = 0;
  int32_t footerRows = 0;
  hostapi::Fixed angle = 0;
  hostapi::Fixed fitLimits[2] = {0, 0};  // width, height
  bool keepsBounds = true;
  bool keepsProportions = true;

  HostTableCell& Cell(int32_t row, int32_t column) {
    return cells[size_t(row) * size_t(columns) + size_t(column)];
  }
};

class TableModel {
 public:
  // Table ids start here: never a box, story or picture id.
  static constexpr int32_t kIdBase = 0x70000000;
  // The largest table the host makes.
  static constexpr int32_t kMaxSide = 4096;
  static constexpr int32_t kMaxCells = hostapi::kMaxTableCells;

  HostTable& Add();
  HostTable* ById(int32_t id);
  // The table of a table box, or of a cell's box (with the cell's number).
  HostTable* OfBox(int32_t box);
  HostTable* OfCellBox(int32_t box, int32_t* cell);
  // The table and its cells' boxes go (the caller removes the table box itself).
  void Remove(int32_t id);
  // The document is closed: its tables go.
  void RemoveDocument(int32_t documentRef);
  std::vector<const HostTable*> OfDocument(int32_t documentRef) const;
  size_t count() const { return tables_.size(); }
  // The look-up of a table's boxes: every box of a table, one cell's box, a box that left its
  // table.
  void IndexBoxes(const HostTable& table);
  void IndexCell(const HostTable& table, int32_t cell);
  void ForgetBox(int32_t box);
  // A table whose sizes or spans changed lays its cells out when a box is next looked at, so
  // that setting every row and column costs one layout, not one each.
  void LayOutLater(int32_t id);
  void LayOutPending();
  // The cells laid out so far (their boxes placed on the grid), for tests of the host's cost.
  uint64_t cellsLaidOut = 0;

 private:
  struct BoxPlace {
    int32_t table;
    int32_t cell;  // -1: the table's own box
  };
  std::map<int32_t, HostTable> tables_;
  std::map<int32_t, BoxPlace> placeOfBox_;  // table boxes and cell boxes
  std::set<int32_t> pendingLayouts_;
  int32_t next_ = kIdBase + 1;
};

// The host wrote a table box's record: the table takes the box's new bounds.
void TableBoxChanged(int32_t box);
// The host is deleting a box: a table box takes its table with it (0); a cell's box cannot be
// deleted by itself (kErrBadParam).
int32_t TableBoxDeleted(int32_t box);

// The tables of a document as the saved document shows them (an array made on write,
// hostsim/JsonWriter.h: the tables must last until it is written).
nlohmann::json TablesJson(const Host& host, const HostDocument& doc);

}  // namespace hostsim
