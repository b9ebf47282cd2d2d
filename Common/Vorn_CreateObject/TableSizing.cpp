// Tables fitted to the text box they are anchored in (SizeTableToBox), the table box's bounds tag,
// the list of table boxes the post-conversion fixes fit, and that fit (AutoFitTableCells).
//
// SizeTableToBox needs one of the three fix options. The table box is marked like a text box
// being grown while its bounds change, is unlocked for it when it was locked, and takes the text
// box's place: it starts 1 pt inside the text box and is cut at its right edge (and at its bottom
// while it is lower than the table's height limit).
#include <algorithm>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/Vorn_CreateObject/BoxRecordOps.h"
#include "Common/Vorn_CreateObject/BoxDataTags.h"
#include "Common/Vorn_CreateObject/PageOps.h"
#include "Common/Vorn_CreateObject/TableParts.h"
#include "Common/Vorn_CreateObject/TextBoxGrowing.h"
#include "Public/HostWrappers.h"
#include "Win/Prefs.h"

namespace vorn {

namespace {

using hostapi::Fixed;

bool AnyFixOption() {
  return ConversionOptions.fixTextBoxes != 0 || ConversionOptions.autoAdjustTables != 0 ||
         ConversionOptions.fixLinkedBoxes != 0;
}

bool HasOutline(const hostapi::HostBoxRecord& r) {
  return r.shapeType >= 9 && r.shapeType <= 11 && r.shape != 0;
}

// A box's bounds: its outline's for shape kinds 9 to 11, else its record's.
void RecordBounds(const hostapi::HostBoxRecord& r, Fixed out[4]) {
  if (HasOutline(r) && XTGetShapeBounds(r.shape, out) == 0) return;
  std::copy(r.bounds, r.bounds + 4, out);
}

// Sets or clears the mark the text-box growing also uses on a box's record.
void MarkBox(int32_t box, bool on) {
  hostapi::HostBoxRecord* r = nullptr;
  if (XTGetBoxRecord(0, box, 0, &r) != 0 || r == nullptr) return;
  Fixed geometry[4];
  XTGetBoxBounds(box, geometry, 1, 0);
  r->editFlags =
      uint16_t(on ? (r->editFlags | hostapi::kBoxBeingGrown) : (r->editFlags & ~hostapi::kBoxBeingGrown));
  int32_t second = 0;
  XTSetXTBox(r, box, 0, &second);
  DisposeBoxRecord(r, 1);
}

// Writes the new bounds into the table box; false when its record cannot be had.
bool WriteTableBounds(int32_t tableBox, int32_t textBox, bool vertical, Fixed heightLimit) {
  hostapi::HostBoxRecord* text = nullptr;
  hostapi::HostBoxRecord* table = nullptr;
  Fixed t[4] = {}, b[4] = {};
  const bool ok = XTGetBoxRecord(0, textBox, 0, &text) == 0 && text != nullptr &&
                  XTGetBoxRecord(0, tableBox, 0, &table) == 0 && table != nullptr;
  if (ok) {
    RecordBounds(*text, t);
    RecordBounds(*table, b);
    Fixed own[4];
    std::copy(b, b + 4, own);
    FitTableBounds(t, b, vertical, heightLimit);
    if (HasOutline(*table)) {
      XTMapShape(table->shape, own, b);
    } else {
      std::copy(b, b + 4, table->bounds);
    }
    int32_t second = 0;
    XTSetXTBox(table, tableBox, 0, &second);
    XTRedrawBox(tableBox, 2, 1);
    XTRecomposeChanged(1);
  }
  if (text != nullptr) DisposeBoxRecord(text, 1);
  if (table != nullptr) DisposeBoxRecord(table, 1);
  return ok;
}

// Steps with the text box current and the host mode on.
void FitToTextBox(int32_t tableBox, int32_t textBox, TableRecord* record) {
  int32_t orientation = 0;
  XTGetBoxOrientation(tableBox, &orientation);
  XTSetHostMode(1);
  XTSetCurrentBox(textBox);
  Fixed limits[2] = {0, 0};
  XTGetTableFitLimits(tableBox, &limits[0], &limits[1]);
  int32_t continued = 0;
  XTGetTableContinued(tableBox, &continued);
  TableKeepsProportions(tableBox);
  MarkBox(textBox, true);
  {
    const BoxUnlocked unlocked(textBox);
    if (WriteTableBounds(tableBox, textBox, orientation != 0, limits[1])) {
      Fixed bounds[4] = {};
      XTGetBoxBounds(tableBox, bounds, 0, 0);
      StoreTableBoundsTag(record, tableBox, bounds);
      PassBoundsToTable(tableBox, bounds);
      Fixed width = orientation != 0 ? limits[0] : 0, height = orientation != 0 ? 0 : limits[1];
      XTSetTableFitLimits(tableBox, &width, &height);
      SetRepeatedRows(tableBox, *record);
    }
  }
  MarkBox(textBox, false);
}

}  // namespace

void FitTableBounds(const Fixed t[4], Fixed b[4], bool vertical, Fixed heightLimit) {
  const int64_t tw = int64_t(t[3]) - t[1], th = int64_t(t[2]) - t[0];
  const int64_t bw = int64_t(b[3]) - b[1], bh = int64_t(b[2]) - b[0];
  const int64_t top = int64_t(b[0]) + t[0] + kOnePoint, left = int64_t(b[1]) + t[1] + kOnePoint;
  int64_t bottom = b[2], right = b[3];
  if (vertical) {
    if (bw >= th) right = left + th - kOnePoint;
    if (bh >= tw) bottom = top + tw - kOnePoint;
  } else {
    // An edge that would reach the text box's edge stops 1 pt inside it.
    const auto cut = [](int64_t edge, int64_t limit) { return edge >= limit ? limit - kOnePoint : edge; };
    right = cut(left + bw, t[3]);
    bottom = bh >= heightLimit ? top + bh : cut(top + bh, t[2]);
  }
  const int64_t values[4] = {top, left, bottom, right};
  for (int i = 0; i < 4; ++i) b[i] = Fixed(std::clamp<int64_t>(values[i], INT32_MIN, INT32_MAX));
}

std::vector<int32_t>& AutoFitTableList() {
  static std::vector<int32_t> boxes;
  return boxes;
}

void SetRepeatedRows(int32_t tableBox, const TableRecord& t) {
  if (t.headerRows > 0) XTSetTableHeaderRows(tableBox, 0, t.headerRows - 1, 1);
  if (t.footerRows > 0) XTSetTableFooterRows(tableBox, 0, t.footerRows - 1, 1);
}

void SizeTableToBox(ConversionContext* ctx, int32_t tableBox, TableRecord* record) {
  if (!AnyFixOption()) return;
  if (ctx->autoFitListCleared == 0) {
    AutoFitTableList().clear();
    ctx->autoFitListCleared = 1;
  }
  if (ConversionOptions.autoAdjustTables != 0 && tableBox != 0) AutoFitTableList().push_back(tableBox);
  ShowStepLabel(ctx, "sizeTable");
  int32_t mode = 0, current = 0;
  XTGetHostMode(&mode);
  XTGetCurrentBox(&current);
  uint8_t isTable = 0;
  if (XTIsTableBox(tableBox, &isTable) != 0 || isTable == 0) return;
  int32_t textBox = 0;
  if (XTTextBoxOfAnchoredBox(tableBox, &textBox) == 0 && textBox != 0)
    FitToTextBox(tableBox, textBox, record);
  if (current != 0) XTSetCurrentBox(current);
  XTSetHostMode(mode);
}

// The box given is the table's box already (an anchored copy's table has an id the record does
// not know): it must be a table's box, and the tag goes to it.
int32_t StoreTableBoundsTag(TableRecord* table, int32_t tableBox, const Fixed[4]) {
  if (XTBoxExists(tableBox) == 0) return -1;
  uint8_t isTable = 0, keeps = 0;
  if (XTIsTableBox(tableBox, &isTable) != 0 || isTable == 0) return 0;
  if (XTGetTableKeepsBounds(tableBox, &keeps) != 0 || keeps == 0) return 0;
  std::vector<uint8_t> bytes(16);
  for (int i = 0; i < 4; ++i) {
    const uint32_t v = uint32_t(TruncToInt32(table->bounds[i]));
    for (int b = 0; b < 4; ++b) bytes[size_t(i * 4 + b)] = uint8_t(v >> (8 * b));
  }
  return AttachBoxTag(tableBox, kTagTableBounds, bytes);
}

void AutoFitTableCells(ConversionContext* ctx, int32_t tableBox, int32_t fitWidth, int32_t fitHeight) {
  ShowStepLabel(ctx, "autoTbl");
  int16_t columns = 0;
  int32_t rows = 0;
  if (XTGetTableSize(tableBox, &columns, &rows) != 0) return;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      const int32_t cell = columns * r + c;
      if (fitHeight != 0) XTSetTableCellFit(tableBox, cell, 1, fitHeight);
      if (fitWidth != 0) XTSetTableCellFit(tableBox, cell, 0, fitWidth);
    }
  }
}

}  // namespace vorn
