// The stand-in host's Table XTension (hostapi/functions/Tables.h): new tables, their cells'
// boxes, merging, sizes, grid lines, header and footer rows, fitting, rotation and bounds. Table
// ids and box ids are told apart: each function takes the one its description names and refuses
// the other with kErrBadId.
#include <algorithm>

#include "LayoutModel.h"
#include "TableParts.h"

namespace hostsim {

namespace {

namespace fn = hostapi::fn;

constexpr Fixed kOne = hostapi::kFixedOne;
constexpr Fixed kMaxLineSize = 3456 * kOne;   // 48 in
constexpr Fixed kMaxGridWeight = 864 * kOne;  // as a frame
// Line styles 0 to 15 inclusive are accepted.
constexpr int32_t kMaxLineStyle = 15;

TableModel& Tables() { return Host::Current().tables(); }
BoxModel& Boxes() { return Host::Current().boxes(); }

HostTable* TableById(int32_t id, int32_t* status) {
  HostTable* t = Tables().ById(id);
  *status = t != nullptr ? 0 : hostapi::kErrBadId;
  return t;
}

// Table ids and box ids have separate lookups: TableById serves functions that take a table id,
// and TableOfBox serves those that take the table's box; each refuses the other kind with
// kErrBadId.
HostTable* TableOfBox(int32_t box, int32_t* status) {
  HostTable* t = Tables().OfBox(box);
  *status = t != nullptr ? 0 : hostapi::kErrBadId;
  return t;
}

// Both ends are inclusive. The 64-bit parameters let callers pass products such as rows * columns
// without overflow.
bool InRange(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

// ---- New tables ----

int32_t NewCellBox(const HostBox& tableBox) {
  // A cell's box shares the table box's document, spread and layer, but it is not pushed onto the
  // spread's box list; it has text content and no frame.
  HostBox& box = Boxes().AddBox();
  box.document = tableBox.document;
  box.spread = tableBox.spread;
  box.layer = tableBox.layer;
  box.record = DefaultBoxRecord(hostapi::kContentText, hostapi::kShapeRectangle);
  box.record.frameWidth = 0;
  return box.id;
}

// Each side must be 1..kMaxSide, the cell count at most kMaxCells, and the extents positive and no
// larger than kMaxLineSize per row or column. For example, 4 rows allow bottom - top up to 4 *
// kMaxLineSize.
bool TableSizeOk(int32_t columns, int32_t rows, int32_t top, int32_t left, int32_t bottom, int32_t right) {
  return InRange(columns, 1, TableModel::kMaxSide) && InRange(rows, 1, TableModel::kMaxSide) &&
         int64_t(columns) * rows <= TableModel::kMaxCells && bottom > top && right > left &&
         int64_t(bottom) - top <= kMaxLineSize * int64_t(rows) &&
         int64_t(right) - left <= kMaxLineSize * int64_t(columns);
}

int32_t NewTable(int16_t spreadIndex, int32_t top, int32_t left, int32_t bottom, int32_t right,
                 int32_t columns, int32_t rows, int32_t* out, int32_t) {
  // The last argument is ignored. *out is zeroed first, so every failure after this point leaves
  // 0.
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = 0;
  HostDocument* doc = Host::Current().documents().current();
  LayoutAccess a = doc != nullptr ? FindLayout(doc->ref) : LayoutAccess{};
  if (!a) return hostapi::kErrBadId;
  HostSpread* spread = SpreadAt(a.content(), MasterView(a.content()), spreadIndex);
  const HostLayer* layer = doc->layers.Find(doc->layers.active);
  // The active layer must exist and be unlocked.
  if (spread == nullptr || layer == nullptr || layer->locked) return hostapi::kErrBadParam;
  if (!TableSizeOk(columns, rows, top, left, bottom, right)) return hostapi::kErrBadParam;
  // The box is created only after every check has passed, so a refused call creates no box or
  // table.
  HostBox& box = Boxes().AddBox();
  box.document = doc->ref;
  box.spread = spread->id;
  box.layer = layer->id;
  box.record = DefaultBoxRecord(hostapi::kContentNone, hostapi::kShapeRectangle);
  box.xtensionContent = true;  // the Table XTension keeps the box's content
  box.record.flags1 |= hostapi::kBoxNoBackground;
  box.record.frameWidth = 0;
  box.record.bounds[0] = top;
  box.record.bounds[1] = left;
  spread->boxes.push_back(box.id);
  HostTable& t = Tables().Add();
  t.box = box.id;
  t.document = doc->ref;
  t.rows = rows;
  t.columns = columns;
  // The sizes use integer division. For example, a height of 100 units over 3 rows gives 33 each,
  // so after layout the bottom is top + 99 rather than the requested bottom.
  t.rowHeights.assign(size_t(rows), Fixed((int64_t(bottom) - top) / rows));
  t.columnWidths.assign(size_t(columns), Fixed((int64_t(right) - left) / columns));
  // There is one grid line per edge, outer edges included: rows + 1 horizontal lines and columns +
  // 1 vertical lines.
  t.horizontal.resize(size_t(rows) + 1);
  t.vertical.resize(size_t(columns) + 1);
  // Cells are stored in row-major order, and each starts with its own box and no span.
  t.cells.resize(size_t(rows) * size_t(columns));
  for (HostTableCell& c : t.cells) c.box = NewCellBox(box);
  Tables().IndexBoxes(t);
  LayOutTable(t);
  *out = t.id;
  return 0;
}

// ---- Cells ----

int32_t GetCellBox(int32_t table, int32_t column, int32_t row, int32_t* out) {
  int32_t status = 0;
  HostTable* t = TableById(table, &status);
  if (t == nullptr) return status;
  // Row and column are zero-based and must lie inside the grid.
  if (out == nullptr || !InRange(row, 0, t->rows - 1) || !InRange(column, 0, t->columns - 1))
    return hostapi::kErrBadParam;
  const HostTableCell& c = t->Cell(row, column);
  *out = c.coveredBy >= 0 ? t->cells[size_t(c.coveredBy)].box : c.box;
  return 0;
}

// The cells a merge from `first` would cover are free: not covered by another cell, not spanning.
bool MergeAreaFree(HostTable& t, int32_t first, int32_t row, int32_t column, int32_t rows, int32_t columns) {
  // Each cell in the area must be the head itself, a cell already covered by this head (so a merge
  // can grow or shrink), or an uncovered cell with no span.
  for (int32_t r = row; r < row + rows; ++r) {
    for (int32_t c = column; c < column + columns; ++c) {
      const HostTableCell& cell = t.Cell(r, c);
      const int32_t n = r * t.columns + c;
      if (n == first) continue;
      if (cell.coveredBy != -1 && cell.coveredBy != first) return false;
      if (cell.coveredBy == -1 && (cell.rowSpan > 1 || cell.columnSpan > 1)) return false;
    }
  }
  return true;
}

int32_t MergeCells(int32_t cellBox, int32_t columns, int32_t rows) {
  int32_t first = 0;
  HostTable* t = Tables().OfCellBox(cellBox, &first);
  if (t == nullptr) return hostapi::kErrBadId;
  // The head's row-major index is split into row and column: for example, cell 7 of a 3-column
  // table is row 2, column 1.
  const int32_t row = first / t->columns, column = first % t->columns;
  // The span must fit between the head and the grid's bottom and right edges.
  if (!InRange(rows, 1, t->rows - row) || !InRange(columns, 1, t->columns - column) ||
      !MergeAreaFree(*t, first, row, column, rows, columns))
    return hostapi::kErrBadParam;
  const HostBox* firstBox = Boxes().Peek(cellBox);  // merging looks at no geometry
  HostTableCell& head = t->cells[size_t(first)];
  // The cell's old span ends first: the cells it covered get boxes of their own.
  for (int32_t r = row; r < row + head.rowSpan; ++r) {
    for (int32_t c = column; c < column + head.columnSpan; ++c) {
      HostTableCell& cell = t->Cell(r, c);
      // Every cell the head covered gets a fresh box here, including cells inside the new area;
      // the next loop removes those again.
      if (cell.coveredBy != first) continue;
      cell = HostTableCell{};
      cell.box = NewCellBox(*firstBox);
      Tables().IndexCell(*t, r * t->columns + c);
    }
  }
  for (int32_t r = row; r < row + rows; ++r) {
    for (int32_t c = column; c < column + columns; ++c) {
      HostTableCell& cell = t->Cell(r, c);
      if (r * t->columns + c == first) continue;
      // Every cell in the new area except the head loses its box, its anchored boxes and its index
      // entry, and becomes covered by the head.
      RemoveCellBox(cell.box);
      cell = HostTableCell{};
      cell.box = 0;
      cell.coveredBy = first;
    }
  }
  head.rowSpan = rows;
  head.columnSpan = columns;
  // The layout is deferred, so several merges in a row lay out once.
  Tables().LayOutLater(t->id);
  return 0;
}

int32_t SetCellFit(int32_t box, int32_t cell, int32_t which, int32_t flag) {
  int32_t status = 0;
  HostTable* t = TableOfBox(box, &status);
  if (t == nullptr) return status;
  // The cell is a row-major index; which is 0 for width and 1 for height.
  if (!InRange(cell, 0, int64_t(t->rows) * t->columns - 1) || (which != 0 && which != 1))
    return hostapi::kErrBadParam;
  HostTableCell* c = &t->cells[size_t(cell)];
  // A covered cell's setting goes to the merged cell that covers it.
  if (c->coveredBy >= 0) c = &t->cells[size_t(c->coveredBy)];
  (which == 0 ? c->fitWidth : c->fitHeight) = flag != 0;
  return 0;
}

// ---- Rows and columns ----

int32_t GetRowHeight(int32_t table, int32_t row, Fixed* out) {
  int32_t status = 0;
  HostTable* t = TableById(table, &status);
  if (t == nullptr) return status;
  if (out == nullptr || !InRange(row, 0, t->rows - 1)) return hostapi::kErrBadParam;
  *out = t->rowHeights[size_t(row)];
  return 0;
}

int32_t GetColumnWidth(int32_t table, int32_t column, Fixed* out) {
  int32_t status = 0;
  HostTable* t = TableById(table, &status);
  if (t == nullptr) return status;
  if (out == nullptr || !InRange(column, 0, t->columns - 1)) return hostapi::kErrBadParam;
  *out = t->columnWidths[size_t(column)];
  return 0;
}

int32_t SetLineSize(int32_t table, int32_t kind, int32_t index, Fixed size, int32_t) {
  int32_t status = 0;
  HostTable* t = TableById(table, &status);
  if (t == nullptr) return status;
  std::vector<Fixed>* sizes = kind == hostapi::kTableColumn ? &t->columnWidths
                              : kind == hostapi::kTableRow  ? &t->rowHeights
                                                            : nullptr;
  // kind picks columns or rows; any other kind, an index outside the list, or a size outside
  // 1..kMaxLineSize is refused.
  if (sizes == nullptr || !InRange(index, 0, int64_t(sizes->size()) - 1) || !InRange(size, 1, kMaxLineSize))
    return hostapi::kErrBadParam;
  (*sizes)[size_t(index)] = size;
  // The layout is deferred, so several size changes lay out once.
  Tables().LayOutLater(t->id);
  return 0;
}

int32_t GetTableSize(int32_t box, int16_t* columns, int32_t* rows) {
  int32_t status = 0;
  HostTable* t = TableOfBox(box, &status);
  if (t == nullptr) return status;
  if (columns == nullptr || rows == nullptr) return hostapi::kErrBadParam;
  *columns = int16_t(t->columns);
  *rows = t->rows;
  return 0;
}

// (table box, first, last, on): rows [first, last] of the header (or footer) rows.
int32_t SetRepeatedRows(int32_t box, int32_t first, int32_t last, int32_t on, bool header) {
  int32_t status = 0;
  HostTable* t = TableOfBox(box, &status);
  if (t == nullptr) return status;
  // first must be 0, and the count is last + 1 when on is 1 and 0 when on is 0.
  if (first != 0 || !InRange(last, 0, t->rows - 1) || (on != 0 && on != 1)) return hostapi::kErrBadParam;
  const int32_t count = on != 0 ? last + 1 : 0;
  // Header and footer rows together may not exceed the table's rows. For example, with 5 rows and
  // 2 footer rows, last may be at most 2 for headers.
  if (count + (header ? t->footerRows : t->headerRows) > t->rows) return hostapi::kErrBadParam;
  (header ? t->headerRows : t->footerRows) = count;
  return 0;
}
int32_t SetHeaderRows(int32_t box, int32_t first, int32_t last, int32_t on) {
  return SetRepeatedRows(box, first, last, on, true);
}
int32_t SetFooterRows(int32_t box, int32_t first, int32_t last, int32_t on) {
  return SetRepeatedRows(box, first, last, on, false);
}

// ---- Grid lines ----

HostGridLine* GridLine(HostTable& t, const int16_t* row, const int16_t* column, uint8_t horizontal,
                       uint8_t vertical) {
  if (row == nullptr || column == nullptr) return nullptr;
  // Exactly one of the two flags must be 1. A horizontal index runs 0..rows and a vertical index
  // 0..columns, so the outer edges count; any other combination gives null.
  if (horizontal == 1 && vertical == 0 && InRange(*row, 0, t.rows)) return &t.horizontal[size_t(*row)];
  if (horizontal == 0 && vertical == 1 && InRange(*column, 0, t.columns)) return &t.vertical[size_t(*column)];
  return nullptr;
}

// An attribute with no field here returns null, so both callers refuse it with kErrBadParam before
// any value is checked.
int32_t* GridValue(HostGridLine& line, int32_t attribute) {
  switch (attribute) {
    case hostapi::kGridWeight:
      return &line.weight;
    case hostapi::kGridShade:
      return &line.shade;
    case hostapi::kGridGapShade:
      return &line.gapShade;
    case hostapi::kGridStyle:
      return &line.style;
    case hostapi::kGridColor:
      return &line.color;
    case hostapi::kGridGapColor:
      return &line.gapColor;
    default:
      return nullptr;
  }
}

// 0 when the value may be set, else a status.
int32_t CheckGridValue(const HostTable& t, int32_t attribute, int32_t value) {
  switch (attribute) {
    case hostapi::kGridWeight:
      // A weight of -1 is accepted alongside 0..kMaxGridWeight.
      return value == -1 || InRange(value, 0, kMaxGridWeight) ? 0 : hostapi::kErrBadParam;
    case hostapi::kGridShade:
    case hostapi::kGridGapShade:
      // Shades run from 0 to kOne, which is 1.0 in Fixed.
      return InRange(value, 0, kOne) ? 0 : hostapi::kErrBadParam;
    case hostapi::kGridStyle:
      return InRange(value, 0, kMaxLineStyle) ? 0 : hostapi::kErrBadParam;
    // Colors must be kBoxNoColor or a color of the table's document; anything else gives kErrBadId
    // rather than kErrBadParam.
    default: {
      const HostDocument* doc = Host::Current().documents().DocumentOf(t.document);
      return value == hostapi::kBoxNoColor || (doc != nullptr && doc->colors.Find(value) != nullptr)
                 ? 0
                 : hostapi::kErrBadId;
    }
  }
}

int32_t SetGridAttribute(int32_t table, int32_t attribute, int32_t value, int16_t* row, int16_t* column,
                         uint8_t horizontal, uint8_t vertical) {
  int32_t status = 0;
  HostTable* t = TableById(table, &status);
  if (t == nullptr) return status;
  HostGridLine* line = GridLine(*t, row, column, horizontal, vertical);
  int32_t* target = line != nullptr ? GridValue(*line, attribute) : nullptr;
  if (target == nullptr) return hostapi::kErrBadParam;
  // The value is written only after it passes the check, so a refused value leaves the line
  // unchanged.
  status = CheckGridValue(*t, attribute, value);
  if (status == 0) *target = value;
  return status;
}

int32_t GetGridAttribute(int32_t table, int32_t attribute, int16_t* row, int16_t* column, uint8_t horizontal,
                         uint8_t vertical, int32_t* out) {
  int32_t status = 0;
  HostTable* t = TableById(table, &status);
  if (t == nullptr) return status;
  HostGridLine* line = GridLine(*t, row, column, horizontal, vertical);
  int32_t* value = line != nullptr ? GridValue(*line, attribute) : nullptr;
  // The attribute is checked before the out pointer, so both an unknown attribute and a null out
  // give kErrBadParam.
  if (value == nullptr || out == nullptr) return hostapi::kErrBadParam;
  *out = *value;
  return 0;
}

}  // namespace

void RegisterTableFunctions(Host& host) {
  // This installs the box model's put-off work: when it runs, every table queued by LayOutLater is
  // laid out. The table-box functions are registered at the end of this same call.
  host.boxes().SetPutOffWork([tables = &host.tables()] { tables->LayOutPending(); });
  host.Implement<fn::XTNewTable>(&NewTable);
  host.Implement<fn::XTGetTableCellBox>(&GetCellBox);
  host.Implement<fn::XTMergeTableCells>(&MergeCells);
  host.Implement<fn::XTSetTableCellFit>(&SetCellFit);
  host.Implement<fn::XTGetTableRowHeight>(&GetRowHeight);
  host.Implement<fn::XTGetTableColumnWidth>(&GetColumnWidth);
  host.Implement<fn::XTSetTableLineSize>(&SetLineSize);
  host.Implement<fn::XTGetTableSize>(&GetTableSize);
  host.Implement<fn::XTSetTableHeaderRows>(&SetHeaderRows);
  host.Implement<fn::XTSetTableFooterRows>(&SetFooterRows);
  host.Implement<fn::XTSetTableGridAttribute>(&SetGridAttribute);
  host.Implement<fn::XTGetTableGridAttribute>(&GetGridAttribute);
  RegisterTableBoxFunctions(host);
}

}  // namespace hostsim
