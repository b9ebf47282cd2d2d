// The stand-in host's tables: the model (ids, the look-up of their boxes) and their geometry
// (laying out the cells in the table box, scaling to new bounds).
#include <algorithm>
#include <numeric>
#include <utility>

#include "GroupModel.h"
#include "LayoutModel.h"
#include "TableParts.h"

namespace hostsim {

// The id comes from next_, which is incremented for each table. The new table is not yet in the
// box index, so callers fill in box and cells and then call IndexBoxes.
HostTable& TableModel::Add() {
  HostTable t;
  t.id = next_++;
  return tables_[t.id] = std::move(t);
}

HostTable* TableModel::ById(int32_t id) {
  auto it = tables_.find(id);
  return it == tables_.end() ? nullptr : &it->second;
}

// A box counts as a table box only when its place has cell -1 and the table still names that box,
// so a place whose table has since taken another box resolves to null.
HostTable* TableModel::OfBox(int32_t box) {
  auto it = placeOfBox_.find(box);
  HostTable* t = it == placeOfBox_.end() || it->second.cell >= 0 ? nullptr : ById(it->second.table);
  return t != nullptr && t->box == box ? t : nullptr;
}

// Besides the place, the index must be in range and that cell must still hold the box. *cell
// receives the row-major index, row * columns + column.
HostTable* TableModel::OfCellBox(int32_t box, int32_t* cell) {
  auto it = placeOfBox_.find(box);
  if (it == placeOfBox_.end() || it->second.cell < 0) return nullptr;
  HostTable* t = ById(it->second.table);
  const size_t n = size_t(it->second.cell);
  if (t == nullptr || n >= t->cells.size() || t->cells[n].box != box) return nullptr;
  if (cell != nullptr) *cell = int32_t(n);
  return t;
}

// This must run after the cells have their boxes; the table box is entered with cell -1 to tell it
// apart from a cell.
void TableModel::IndexBoxes(const HostTable& table) {
  placeOfBox_[table.box] = BoxPlace{table.id, -1};
  for (size_t i = 0; i < table.cells.size(); ++i) IndexCell(table, int32_t(i));
}

// Covered cells have box 0 and get no entry, so only cells that own a box resolve through
// OfCellBox.
void TableModel::IndexCell(const HostTable& table, int32_t cell) {
  const int32_t box = table.cells[size_t(cell)].box;
  if (box != 0) placeOfBox_[box] = BoxPlace{table.id, cell};
}

void TableModel::ForgetBox(int32_t box) { placeOfBox_.erase(box); }

// Cell boxes go through RemoveCellBox, which drops their anchored boxes and their boxes in the box
// model. The table box's place is erased only if it still names this table, and the table box
// itself stays in the box model.
void TableModel::Remove(int32_t id) {
  HostTable* t = ById(id);
  if (t == nullptr) return;
  for (const HostTableCell& c : t->cells)
    if (c.box != 0) RemoveCellBox(c.box);
  if (auto it = placeOfBox_.find(t->box); it != placeOfBox_.end() && it->second.table == id) placeOfBox_.erase(it);
  // Dropping the id from the pending set keeps a later LayOutPending from looking up a table that
  // no longer exists.
  pendingLayouts_.erase(id);
  tables_.erase(id);
}

// Ids are collected first because Remove erases from tables_ while the loop would still be walking
// it.
void TableModel::RemoveDocument(int32_t documentRef) {
  std::vector<int32_t> ids;
  for (const auto& [id, t] : tables_)
    if (t.document == documentRef) ids.push_back(id);
  for (int32_t id : ids) Remove(id);
}

std::vector<const HostTable*> TableModel::OfDocument(int32_t documentRef) const {
  std::vector<const HostTable*> out;
  for (const auto& [id, t] : tables_)
    if (t.document == documentRef) out.push_back(&t);
  return out;
}

// The set holds one entry per table however many changes arrive, so a table is laid out once per
// round. PutOffWork tells the box model that work is waiting, and RegisterTableFunctions installs
// LayOutPending as that work.
void TableModel::LayOutLater(int32_t id) {
  pendingLayouts_.insert(id);
  Host::Current().boxes().PutOffWork();
}

void TableModel::LayOutPending() {
  // The set is swapped out before the loop, so layouts queued while these run wait for the next
  // round instead of changing the set being iterated.
  const std::set<int32_t> pending = std::exchange(pendingLayouts_, {});
  for (int32_t id : pending)
    if (HostTable* t = ById(id)) LayOutTable(*t);
}

// The order is anchored boxes first, then the place index, then the box itself.
void RemoveCellBox(int32_t box) {
  DeleteAnchoredBoxes(box);  // they go with the cell's text
  Host::Current().tables().ForgetBox(box);
  Host::Current().boxes().RemoveBox(box);
}

// ---- Geometry ----

void LayOutTable(HostTable& t) {
  // Cells are counted even when the table box is gone and nothing is laid out.
  Host::Current().tables().cellsLaidOut += t.cells.size();
  BoxModel& boxes = Host::Current().boxes();
  HostBox* tableBox = boxes.BoxById(t.box);
  if (tableBox == nullptr) return;
  Fixed* b = tableBox->record.bounds;
  // Edges are kept in 64 bits: x[0] is the left edge and x[i+1] = x[i] + width i. For example,
  // left 100 and widths 50 and 70 give x = 100, 150, 220.
  std::vector<int64_t> x(size_t(t.columns) + 1, b[1]), y(size_t(t.rows) + 1, b[0]);
  for (int32_t c = 0; c < t.columns; ++c) x[size_t(c) + 1] = x[size_t(c)] + t.columnWidths[size_t(c)];
  for (int32_t r = 0; r < t.rows; ++r) y[size_t(r) + 1] = y[size_t(r)] + t.rowHeights[size_t(r)];
  // Bottom and right are derived from the sums, so top and left are the only edges of the table
  // box kept as given.
  b[2] = Fixed(y.back());
  b[3] = Fixed(x.back());
  for (int32_t r = 0; r < t.rows; ++r) {
    for (int32_t c = 0; c < t.columns; ++c) {
      const HostTableCell& cell = t.Cell(r, c);
      // Covered cells (box 0) and boxes that no longer exist are skipped.
      HostBox* box = cell.box != 0 ? boxes.BoxById(cell.box) : nullptr;
      if (box == nullptr) continue;
      Fixed* cb = box->record.bounds;
      cb[0] = Fixed(y[size_t(r)]);
      cb[1] = Fixed(x[size_t(c)]);
      // A span reaches the edge after its last spanned line, clamped to the grid. For example,
      // rowSpan 2 at row 1 of a 3-row table ends at y[3].
      cb[2] = Fixed(y[size_t(std::min(r + cell.rowSpan, t.rows))]);
      cb[3] = Fixed(x[size_t(std::min(c + cell.columnSpan, t.columns))]);
      box->record.angle = t.angle;
      // Once a cell's box has moved, the boxes anchored in its text are moved to follow it.
      KeepAnchoredBoxesAtAnchor(cell.box);
    }
  }
}

namespace {

// Sizes scaled so that they add up to `total` exactly (the last one takes what rounding leaves).
void ScaleSizes(std::vector<Fixed>& sizes, int64_t total) {
  const int64_t old = std::accumulate(sizes.begin(), sizes.end(), int64_t(0));
  // An empty list, an all-zero or negative sum, or a non-positive total leaves the sizes
  // unchanged.
  if (old <= 0 || total <= 0 || sizes.empty()) return;
  int64_t used = 0;
  for (size_t i = 0; i + 1 < sizes.size(); ++i) {
    // Each size but the last scales proportionally, truncated, with a floor of 1. For example, 10,
    // 20, 30 scaled to 100 give 16 and 33, then the last takes 100 - 49 = 51.
    sizes[i] = Fixed(std::max<int64_t>(1, int64_t(sizes[i]) * total / old));
    used += sizes[i];
  }
  sizes.back() = Fixed(std::max<int64_t>(1, total - used));
}

}  // namespace

void ScaleTable(HostTable& t, const Fixed bounds[4]) {
  HostBox* tableBox = Host::Current().boxes().BoxById(t.box);
  if (tableBox == nullptr) return;
  // Widths scale to right - left and heights to bottom - top, computed in 64 bits.
  ScaleSizes(t.columnWidths, int64_t(bounds[3]) - bounds[1]);
  ScaleSizes(t.rowHeights, int64_t(bounds[2]) - bounds[0]);
  tableBox->record.bounds[0] = bounds[0];
  tableBox->record.bounds[1] = bounds[1];
  LayOutTable(t);
}

// This rescales the table to its box's current bounds. With no current host, a box that holds no
// table, or a missing box, it does nothing.
void TableBoxChanged(int32_t box) {
  Host* host = Host::CurrentOrNull();
  HostTable* t = host != nullptr ? host->tables().OfBox(box) : nullptr;
  const HostBox* b = t != nullptr ? host->boxes().BoxById(box) : nullptr;
  if (b == nullptr) return;
  const Fixed bounds[4] = {b->record.bounds[0], b->record.bounds[1], b->record.bounds[2],
                           b->record.bounds[3]};
  ScaleTable(*t, bounds);
}

// Deleting a cell's box on its own is refused with kErrBadParam, deleting a table box removes the
// whole table, and any other box returns 0.
int32_t TableBoxDeleted(int32_t box) {
  Host* host = Host::CurrentOrNull();
  if (host == nullptr) return 0;
  if (host->tables().OfCellBox(box, nullptr) != nullptr) return hostapi::kErrBadParam;
  if (HostTable* t = host->tables().OfBox(box)) host->tables().Remove(t->id);
  return 0;
}

}  // namespace hostsim
