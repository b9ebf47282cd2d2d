// The grid lines of a host table, from the table's outer edges and its cells' edges, and the
// block the table box keeps them in.
//
// A horizontal line takes the top edge of the last cell of its row (for the closing line the
// bottom edge of the cells along the last row: its own cells, and the cells whose spans cover it)
// that has a colour and a weight. The first and the closing line take the table's top (bottom)
// edge before the cells' when the table's own list gives that side of its border and the edge has
// a colour and a weight; a side the list does not give is the cells' edges, as InDesign draws
// it, and only a line along which no cell lies takes the table's default border. The vertical
// lines do the same from the left. A line keeps the gap of the edge it takes when the edge's
// style has one. A line without an edge (no colour, or no weight) is drawn as none.
#include <algorithm>
#include <vector>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/Tables.h"
#include "Common/Vorn_CreateObject/Tables.h"

namespace vorn {

namespace {

constexpr int32_t kNoColour = -3;
constexpr int32_t kFixedOne = 0x10000;
constexpr int kLeft = 0, kTop = 1, kRight = 2, kBottom = 3;

GridLineRecord EmptyLine(bool vertical) {
  GridLineRecord line{};
  line.gapShade = kFixedOne;
  line.flags = int16_t(kGridLineNoEdge | kGridLineNoGap | (vertical ? kGridLineVertical : 0));
  return line;
}

// An edge qualifies when it has a colour (an index above -3, none) and a weight.
bool Qualifies(const TableEdgeSettings& e, int side) {
  return e.colours[side] > kNoColour && e.weights[side] != 0;
}

void TakeEdge(GridLineRecord* line, const TableEdgeSettings& e, int side) {
  line->weight = TruncToInt32(e.weights[side]);
  line->shade = TruncToInt32(e.shades[side]);
  line->style = int16_t(e.styles[side]);
  line->colour = int16_t(e.colours[side]);
  line->flags = int16_t(line->flags & ~kGridLineNoEdge);
  if (e.styles[side] != 0 && e.colours[side] != kNoColour) {
    line->gapColour = int16_t(e.gapColours[side]);
    line->gapShade = TruncToInt32(e.gapShades[side]);
    line->flags = int16_t(line->flags & ~kGridLineNoGap);
  }
}

// The table's side of its border that an outer line lies on, and whether the table's own list
// gives it.
struct TableSide {
  const TableEdgeSettings* edges;  // none for an inner line
  int side;
  bool given;
};

// One line: the table's edge first (for an outer line whose side the table gives), then the edges
// of the cells along it (cellAt(k) gives the k-th cell of the row or column, `side` the edge of it
// that lies on the line); the table's default border last, for an outer line along which no cell
// lies. Each line is decided on its own: the closing line of a table of one row (column) keeps a
// bottom (right) edge of the same colour as the top (left) one.
template <typename CellAt>
GridLineRecord LineFrom(const TableSide& table, int32_t count, CellAt cellAt, int side, bool vertical) {
  GridLineRecord line = EmptyLine(vertical);
  if (table.edges != nullptr && table.given && Qualifies(*table.edges, table.side)) {
    TakeEdge(&line, *table.edges, table.side);
    return line;
  }
  bool cellAlong = false;
  for (int32_t k = 0; k < count; ++k) {
    const TableCell* c = cellAt(k);
    if (c == nullptr || c->covered != 0) continue;
    cellAlong = true;
    if (Qualifies(c->attrs.edges, side)) TakeEdge(&line, c->attrs.edges, side);
  }
  if (!cellAlong && table.edges != nullptr && !table.given && Qualifies(*table.edges, table.side))
    TakeEdge(&line, *table.edges, table.side);
  return line;
}

// The cells whose edge lies on the closing line after the last row (rows) or column: for each
// column (row) the last row's (column's) cell, or, where that is covered, the cell whose span
// covers it; none where no span does. Spans are walked once: a place taken stays taken.
std::vector<const TableCell*> ClosingCells(const TableRecord& t, const TableCell* cells, bool rows) {
  const int32_t count = rows ? t.columns : t.rows;
  const int32_t last = rows ? t.rows - 1 : t.columns - 1;
  std::vector<const TableCell*> along(size_t(std::max(count, 0)), nullptr);
  std::vector<int32_t> next(along.size() + 1);  // the first place from k on not taken yet
  for (size_t k = 0; k < next.size(); ++k) next[k] = int32_t(k);
  const auto firstFree = [&](int32_t k) {
    while (next[size_t(k)] != k) k = next[size_t(k)] = next[size_t(next[size_t(k)])];
    return k;
  };
  for (int64_t i = 0; cells != nullptr && i < int64_t(t.rows) * t.columns; ++i) {
    const TableCell& c = cells[i];
    const int32_t reach = rows ? c.row + c.extraRows : c.column + c.extraColumns;
    if (c.covered != 0 || reach < last) continue;
    const int32_t from = rows ? c.column : c.row;
    const int32_t to = std::min(from + (rows ? c.extraColumns : c.extraRows), count - 1);
    for (int32_t k = firstFree(std::clamp(from, 0, count)); k <= to; k = firstFree(k)) {
      along[size_t(k)] = &c;
      next[size_t(k)] = k + 1;
    }
  }
  return along;
}

void FinishLine(GridLineRecord* line) {
  if (line->colour == kNoColour || line->weight == 0 || (line->flags & kGridLineNoEdge) != 0) {
    line->colour = kNoColour;
    line->weight = -1;
    line->flags = int16_t(line->flags | kGridLineNoEdge);
  }
  if (line->gapColour == kNoColour || (line->flags & kGridLineNoGap) != 0) {
    line->gapColour = kNoColour;
    line->gapShade = kFixedOne;
    line->flags = int16_t(line->flags | kGridLineNoGap);
  }
}

void Put32(uint8_t* at, int32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(uint32_t(v) >> (8 * i));
}
void Put16(uint8_t* at, int16_t v) {
  at[0] = uint8_t(uint16_t(v));
  at[1] = uint8_t(uint16_t(v) >> 8);
}

}  // namespace

std::vector<GridLineRecord> TableGridLines(const TableRecord& t, const TableCell* cells) {
  std::vector<GridLineRecord> lines;
  const auto tableSide = [&](bool outer, int side) {
    return TableSide{outer ? &t.edges : nullptr, side, t.bordersGiven[side] != 0};
  };
  const std::vector<const TableCell*> bottom = ClosingCells(t, cells, true);
  const std::vector<const TableCell*> right = ClosingCells(t, cells, false);
  for (int32_t r = 0; r <= t.rows; ++r) {
    const bool closing = r == t.rows;
    const int side = closing ? kBottom : kTop;
    lines.push_back(LineFrom(
        tableSide(r == 0 || closing, side), t.columns,
        [&](int32_t k) { return closing ? bottom[size_t(k)] : TableCellAt(t, cells, r, k); }, side, false));
  }
  for (int32_t c = 0; c <= t.columns; ++c) {
    const bool closing = c == t.columns;
    const int side = closing ? kRight : kLeft;
    lines.push_back(LineFrom(
        tableSide(c == 0 || closing, side), t.rows,
        [&](int32_t k) { return closing ? right[size_t(k)] : TableCellAt(t, cells, k, c); }, side, true));
  }
  for (GridLineRecord& line : lines) FinishLine(&line);
  return lines;
}

std::vector<uint8_t> GridLineBlock(const std::vector<GridLineRecord>& lines) {
  std::vector<uint8_t> block(lines.size() * kGridLineBytes, 0);
  for (size_t i = 0; i < lines.size(); ++i) {
    uint8_t* at = block.data() + i * kGridLineBytes;
    const GridLineRecord& l = lines[i];
    Put32(at + 0, l.weight);
    Put32(at + 4, l.shade);
    Put32(at + 8, kFixedOne);
    Put32(at + 12, l.gapShade);
    Put32(at + 16, kFixedOne);
    Put16(at + 20, l.style);
    Put16(at + 22, l.colour);
    Put16(at + 24, l.gapColour);
    Put16(at + 26, l.flags);
  }
  return block;
}

}  // namespace vorn
