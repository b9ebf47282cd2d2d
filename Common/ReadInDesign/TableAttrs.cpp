// The attributes of a table and of its cells: defaults, and the decoding of one value of the
// table's own list (46696), of a cell run or of a row list run.
//
// Values are applied by their group's id (the row list by the value's id). Lengths become 16.16
// points, percentages 16.16 fractions (-1 is 100 %). A colour id is looked up as a swatch: none,
// or the None swatch, changes nothing; otherwise the colour takes the host colour, its side's
// shade 100 %, and the swatch's tint (unless it is 0, which stands for none) is remembered for the
// shade attribute of the same side after it, which is scaled by it. Stroke types are class ids
// at the start of the value (8 bytes in the cells' lists), mapped to host line styles. A side of
// the table's border that its own list sets (any of the side's edge values that changes
// something) is marked as given: the builder draws the other sides from the cells' edges.
#include <cmath>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/ItemWalkParts.h"
#include "Common/ReadInDesign/TableParts.h"

namespace vorn {

namespace {

constexpr double kDefaultInset = 262144.0;  // 4 pt
constexpr int32_t kBlack = 1;
constexpr int32_t kNoColour = -3;

// The ids of one family of edge attributes, side 0..3 (left, top, right, bottom).
struct EdgeIds {
  int32_t weights[4];
  int32_t shades[4];
  int32_t colours[4];
  int32_t styles[4];
  int32_t values[4];
  int32_t gapColours[4];
  int32_t gapShades[4];
  int32_t gapValues[4];
};

constexpr EdgeIds kTableEdgeIds = {{46675, 46681, 46678, 46684}, {46764, 46766, 46765, 46767},
                                   {46676, 46682, 46679, 46685}, {46677, 46683, 46680, 46686},
                                   {46782, 46784, 46783, 46785}, {66601, 66603, 66602, 66604},
                                   {66584, 66586, 66585, 66587}, {66618, 66620, 66619, 66621}};

constexpr EdgeIds kCellEdgeIds = {{46661, 46663, 46662, 46664}, {46760, 46762, 46761, 46763},
                                  {46665, 46666, 46667, 46668}, {46669, 46671, 46670, 46672},
                                  {46778, 46780, 46779, 46781}, {66592, 66594, 66593, 66595},
                                  {66575, 66577, 66576, 66578}, {66609, 66611, 66610, 66612}};

enum class EdgeField : uint8_t { kWeight, kShade, kColour, kStyle, kValue, kGapColour, kGapShade, kGapValue };

constexpr int32_t kCellInsetIds[4] = {46636, 46635, 46637, 46638};

int SideIn(const int32_t (&ids)[4], int32_t id) {
  for (int side = 0; side < 4; ++side) {
    if (ids[side] == id) return side;
  }
  return -1;
}

// The field and side an id names in a family; false for ids of no edge.
bool FindEdgeField(const EdgeIds& ids, int32_t id, EdgeField* field, int* side) {
  const int32_t(*families[])[4] = {&ids.weights, &ids.shades,     &ids.colours,   &ids.styles,
                                   &ids.values,  &ids.gapColours, &ids.gapShades, &ids.gapValues};
  for (size_t f = 0; f < std::size(families); ++f) {
    *side = SideIn(*families[f], id);
    if (*side >= 0) {
      *field = EdgeField(f);
      return true;
    }
  }
  return false;
}

double Percent(double v) { return v == -1 ? kFixedUnit : v * kFixedUnit / 100; }

// A percentage scaled by a remembered swatch tint.
double TintedPercent(double v, double tint, bool remembered) {
  return remembered ? Percent(v) * (tint / kFixedUnit) : Percent(v);
}

// The number of a value: types 1, 2, 4 and 8, and the first double of a point (16).
bool ValueNumber(const DocFile& doc, const TypedAttrValue& entry, double* out) {
  if (entry.type == 16) {
    ByteCursor c = entry.value.At(0);
    *out = ReadDouble(doc, c);
    return c.ok();
  }
  return TextAttrNumber(doc, entry, out) && std::isfinite(*out);
}

// The host line style of a stroke-type value: the class id at its start.
int32_t StrokeStyleOf(const DocFile& doc, const TypedAttrValue& entry, double number) {
  if (entry.type < 4) return MapStrokeType(TruncToInt32(number));
  ByteCursor c = entry.value.At(0);
  return MapStrokeType(ReadInt32(doc, c));
}

// What one value does to an edge family, decided once and applied to every target.
struct EdgeChange {
  EdgeField field = EdgeField::kWeight;
  int side = 0;
  double number = 0;
  int32_t colour = 0;
  bool skip = false;  // a colour that found no swatch
};

EdgeChange DecodeEdgeChange(ConversionContext* ctx, const TypedAttrValue& entry, EdgeField field, int side,
                            double v, TableTints* tints) {
  EdgeChange change{field, side, v, 0, false};
  SideTints* memory =
      field == EdgeField::kColour || field == EdgeField::kShade ? &tints->edges : &tints->gaps;
  switch (field) {
    case EdgeField::kWeight:
      change.number = v * kFixedUnit;
      break;
    case EdgeField::kShade:
    case EdgeField::kGapShade:
      change.number = TintedPercent(v, memory->tints[side], memory->remembered[side]);
      break;
    case EdgeField::kColour:
    case EdgeField::kGapColour:
      change.skip = !LookUpColour(ctx, v, &change.colour, &memory->tints[side]);
      // As for fills, a swatch tint of 0 stands for none (an ordinary swatch), not for 0 %.
      if (!change.skip) memory->remembered[side] = memory->tints[side] != 0;
      break;
    case EdgeField::kStyle:
      change.colour = StrokeStyleOf(*ctx, entry, v);
      break;
    case EdgeField::kValue:
    case EdgeField::kGapValue:
      change.colour = TruncToInt32(v);
      break;
  }
  return change;
}

void ApplyEdgeChange(const EdgeChange& c, TableEdgeSettings* e) {
  if (c.skip) return;
  switch (c.field) {
    case EdgeField::kWeight:
      e->weights[c.side] = c.number;
      break;
    case EdgeField::kShade:
      e->shades[c.side] = c.number;
      break;
    case EdgeField::kColour:
      e->colours[c.side] = c.colour;
      e->shades[c.side] = kFixedUnit;
      break;
    case EdgeField::kStyle:
      e->styles[c.side] = c.colour;
      break;
    case EdgeField::kValue:
      e->values[c.side] = c.colour;
      break;
    case EdgeField::kGapColour:
      e->gapColours[c.side] = c.colour;
      e->gapShades[c.side] = kFixedUnit;
      break;
    case EdgeField::kGapShade:
      e->gapShades[c.side] = c.number;
      break;
    case EdgeField::kGapValue:
      e->gapValues[c.side] = c.colour;
      break;
  }
}

void SetEdgeDefaults(TableEdgeSettings* e) {
  for (int side = 0; side < 4; ++side) {
    e->weights[side] = kFixedUnit;
    e->shades[side] = kFixedUnit;
    e->colours[side] = kBlack;
    e->styles[side] = 0;
    e->values[side] = 0;
    e->gapColours[side] = kNoColour;
    e->gapShades[side] = kFixedUnit;
    e->gapValues[side] = 0;
  }
}

// The ids of the table's two line groups.
struct LineIds {
  int32_t strokeType, tint, value, colour, colourTint, gapValue;
};
constexpr LineIds kLineIds[2] = {{46687, 46776, 46794, 66599, 66582, 66616},
                                 {46688, 46777, 46795, 66600, 66583, 66617}};

// The members of the table's two line groups; false for other ids.
bool ApplyLineAttr(ConversionContext* ctx, TableRecord* table, const TypedAttrValue& entry, double v,
                   TableTints* tints) {
  const int32_t id = entry.attrId;
  for (int which = 0; which < 2; ++which) {
    const LineIds& ids = kLineIds[which];
    TableLineSettings& line = which == 0 ? table->firstLines : table->secondLines;
    if (id == ids.strokeType) {
      line.strokeType = StrokeStyleOf(*ctx, entry, v);
    } else if (id == ids.tint) {
      line.tint = Percent(v);
    } else if (id == ids.value) {
      line.value = TruncToInt32(v);
    } else if (id == ids.colour) {
      if (LookUpColour(ctx, v, &line.colour, &line.colourTint)) {
        tints->lines[which] = line.colourTint;
        tints->linesRemembered[which] = line.colourTint != 0;
      }
    } else if (id == ids.colourTint) {
      line.colourTint = TintedPercent(v, tints->lines[which], tints->linesRemembered[which]);
    } else if (id == ids.gapValue) {
      line.gapValue = TruncToInt32(v);
    } else {
      continue;
    }
    return true;
  }
  return false;
}

// The fill of a cell run (46653): a swatch or a gradient, scaling each cell's current tint.
void ApplyCellFill(ConversionContext* ctx, TableCell* cells, int32_t count, double v, TableTints* tints) {
  int32_t colour = kNoColour;
  double tint = 0;
  BlendSettings blend{};
  if (!FillFromSwatch(ctx, TruncToInt32(v), &colour, &tint, &blend)) return;
  tints->fill = tint;
  tints->fillRemembered = tint != 0;  // as for the fill itself, a tint of 0 stands for none
  for (int32_t i = 0; i < count; ++i) {
    TableCell& cell = cells[i];
    if (blend.on != 0) cell.box.fill.blend = blend;
    cell.attrs.fillColour = colour;
    cell.attrs.fillTint = tint != 0 ? tint / kFixedUnit * cell.attrs.fillTint : kFixedUnit;
  }
}

// The cell members other than edges and fill; false for ids of no member.
bool ApplyCellValue(TableCellAttrs* a, int32_t id, double v, const TableTints* tints) {
  const int inset = SideIn(kCellInsetIds, id);
  if (inset >= 0) {
    a->insets[inset] = v * kFixedUnit;
    return true;
  }
  switch (id) {
    case 46839:
      a->value46839 = v * kFixedUnit;
      return true;
    case 46838:
      a->value46838 = v * kFixedUnit;
      return true;
    case 46709:
      a->rotation = (360 - v) * kFixedUnit;
      return true;
    case 46654:
      a->fillTint = TintedPercent(v, tints->fill, tints->fillRemembered);
      return true;
    case 46649:
      a->value46649 = TruncToInt32(v);
      return true;
    case 46711:
      a->textFrameOption = TruncToInt32(v);
      return true;
    case 46710:
      a->textFrameFlags[0] = TruncToInt32(v) == 2 ? 1 : 0;
      a->textFrameFlags[1] = 0;
      return true;
    case 46712:
      a->textFrameValues[0] = v * kFixedUnit;
      return true;
    case 46802:
      a->textFrameValues[1] = v * kFixedUnit;
      return true;
    case 46807:
      a->value46807 = v == 0 ? 1 : 0;
      return true;
    case 46808:
      a->value46808 = v * kFixedUnit;
      return true;
    case 46811:
      a->thirdTint = Percent(v);
      return true;
    case 46812:
      a->value46812 = TruncToInt32(v);
      return true;
    case 66579:
      a->fourthTint = Percent(v);
      return true;
    case 66613:
      a->value66613 = TruncToInt32(v);
      return true;
    default:
      return false;
  }
}

}  // namespace

void SetTableDefaults(TableRecord* table) {
  SetEdgeDefaults(&table->edges);
  table->values46690_46691[0] = kDefaultInset;
  table->values46690_46691[1] = -kDefaultInset;
}

void InitTableCell(TableCell* cell, int32_t row, int32_t column, int32_t columns) {
  cell->column = int16_t(column);
  cell->row = int16_t(row);
  cell->index = row * columns + column;
  cell->id = -1;
  cell->box.contentType = kContentText;
  TableCellAttrs& a = cell->attrs;
  for (double& inset : a.insets) inset = kDefaultInset;
  a.valueC = kFixedUnit;
  SetEdgeDefaults(&a.edges);
  a.fillColour = kNoColour;
  a.fillTint = kFixedUnit;
  a.thirdColour = kNoColour;
  a.thirdTint = kFixedUnit;
  a.fourthColour = kNoColour;
  a.fourthTint = kFixedUnit;
}

void ApplyTableAttr(ConversionContext* ctx, TableRecord* table, const TypedAttrValue& entry,
                    TableTints* tints) {
  double v = 0;
  if (!ValueNumber(*ctx, entry, &v)) return;
  EdgeField field;
  int side = 0;
  if (FindEdgeField(kTableEdgeIds, entry.attrId, &field, &side)) {
    const EdgeChange change = DecodeEdgeChange(ctx, entry, field, side, v, tints);
    ApplyEdgeChange(change, &table->edges);
    if (!change.skip) table->bordersGiven[side] = 1;
  } else if (entry.attrId == 46690 || entry.attrId == 46691) {
    table->values46690_46691[entry.attrId - 46690] = v * kFixedUnit;
  } else {
    ApplyLineAttr(ctx, table, entry, v, tints);
  }
}

void ApplyCellAttr(ConversionContext* ctx, TableCell* cells, int32_t count, const TypedAttrValue& entry,
                   TableTints* tints) {
  double v = 0;
  if (count <= 0 || !ValueNumber(*ctx, entry, &v)) return;
  EdgeField field;
  int side = 0;
  if (FindEdgeField(kCellEdgeIds, entry.attrId, &field, &side)) {
    const EdgeChange change = DecodeEdgeChange(ctx, entry, field, side, v, tints);
    for (int32_t i = 0; i < count; ++i) ApplyEdgeChange(change, &cells[i].attrs.edges);
  } else if (entry.attrId == 46653) {
    ApplyCellFill(ctx, cells, count, v, tints);
  } else if (entry.attrId == 46810) {
    int32_t colour = 0;
    double tint = 0;
    if (!LookUpColour(ctx, v, &colour, &tint)) return;
    for (int32_t i = 0; i < count; ++i) {
      cells[i].attrs.thirdColour = colour;
      cells[i].attrs.thirdTint = tint;
    }
  } else {
    for (int32_t i = 0; i < count; ++i) ApplyCellValue(&cells[i].attrs, entry.attrId, v, tints);
  }
}

void ApplyRowAttr(const DocFile& doc, TableRowRecord* row, const TypedAttrValue& entry) {
  double v = 0;
  if (!ValueNumber(doc, entry, &v)) return;
  if (entry.valueId == 46621) row->height = v;
  if (entry.valueId == 66567) row->value66567 = TruncToInt32(v);
  if (entry.valueId == 46753) row->value46753 = TruncToInt32(v);
}

}  // namespace vorn
