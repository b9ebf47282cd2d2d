// The stand-in host's Table XTension on table boxes: what a box is, a table's box, laying out,
// fit limits, rotation, bounds and the table's flags.
#include "LayoutModel.h"
#include "TableParts.h"

namespace hostsim {

namespace {

namespace fn = hostapi::fn;

constexpr Fixed kMaxAngle = 360 * hostapi::kFixedOne;
constexpr Fixed kMaxLimit = 3456 * hostapi::kFixedOne;  // 48 in

// Each call resolves the host that is current at that moment, so these functions act on whichever
// host is current when the plugin calls them.
TableModel& Tables() { return Host::Current().tables(); }

// Only the box that holds the whole table resolves, because OfBox refuses a place that carries a
// cell index, so passing a cell's box gives kErrBadId.
HostTable* TableOfBox(int32_t box, int32_t* status) {
  HostTable* t = Tables().OfBox(box);
  *status = t != nullptr ? 0 : hostapi::kErrBadId;
  return t;
}

// An unknown box gives kErrBadId before a null out gives kErrBadParam; a known box that holds no
// table gives status 0 with *out set to 0.
int32_t IsTableBox(int32_t box, uint8_t* out) {
  if (Host::Current().boxes().BoxById(box) == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = Tables().OfBox(box) != nullptr ? 1 : 0;
  return 0;
}

int32_t IsTableCellBox(int32_t box, uint8_t* out) {
  if (Host::Current().boxes().BoxById(box) == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = Tables().OfCellBox(box, nullptr) != nullptr ? 1 : 0;
  return 0;
}

int32_t GetTableBox(int32_t table, int32_t* out) {
  const HostTable* t = Tables().ById(table);
  if (t == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = t->box;
  return 0;
}

// For any table box this reports 0; the only failures come from the lookup and a null out.
int32_t GetContinued(int32_t box, int32_t* out) {
  int32_t status = 0;
  if (TableOfBox(box, &status) == nullptr) return status;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = 0;
  return 0;
}

// A flag of a table box's table.
int32_t GetFlag(int32_t box, uint8_t* out, bool HostTable::*flag) {
  int32_t status = 0;
  const HostTable* t = TableOfBox(box, &status);
  if (t == nullptr) return status;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = t->*flag ? 1 : 0;
  return 0;
}
// Each getter passes a pointer to a bool member of HostTable, so one body serves every flag.
int32_t GetKeepsBounds(int32_t box, uint8_t* out) { return GetFlag(box, out, &HostTable::keepsBounds); }
int32_t GetKeepsProportions(int32_t box, uint8_t* out) {
  return GetFlag(box, out, &HostTable::keepsProportions);
}

// The second argument is ignored. The layout runs at once rather than through LayOutLater, and a
// box that holds no table returns kErrBadId.
int32_t LayOut(int32_t box, int32_t) {
  int32_t status = 0;
  HostTable* t = TableOfBox(box, &status);
  if (t != nullptr) LayOutTable(*t);
  return status;
}

int32_t SetFitLimits(int32_t box, Fixed* width, Fixed* height) {
  int32_t status = 0;
  HostTable* t = TableOfBox(box, &status);
  if (t == nullptr) return status;
  // Both limits must lie in 0..kMaxLimit inclusive: a width of 3456 * kFixedOne passes, and one
  // unit more fails. On any failure neither limit changes.
  if (width == nullptr || height == nullptr || *width < 0 || *height < 0 || *width > kMaxLimit ||
      *height > kMaxLimit)
    return hostapi::kErrBadParam;
  t->fitLimits[0] = *width;
  t->fitLimits[1] = *height;
  return 0;
}

int32_t GetFitLimits(int32_t box, Fixed* width, Fixed* height) {
  int32_t status = 0;
  const HostTable* t = TableOfBox(box, &status);
  if (t == nullptr) return status;
  if (width == nullptr || height == nullptr) return hostapi::kErrBadParam;
  *width = t->fitLimits[0];
  *height = t->fitLimits[1];
  return 0;
}

// This takes a table id where its neighbours take the table's box.
int32_t RotateTable(int32_t table, Fixed angle) {
  HostTable* t = Tables().ById(table);
  if (t == nullptr) return hostapi::kErrBadId;
  // The bounds are inclusive, so -360 to 360 degrees in Fixed are accepted.
  if (angle < -kMaxAngle || angle > kMaxAngle) return hostapi::kErrBadParam;
  t->angle = angle;
  // The table box's record takes the new angle only if the box still exists; LayOutTable then
  // copies t->angle onto every cell's box.
  if (HostBox* b = Host::Current().boxes().BoxById(t->box)) b->record.angle = angle;
  LayOutTable(*t);
  return 0;
}

int32_t SetBounds(int32_t box, Fixed top, Fixed left, Fixed bottom, Fixed right) {
  int32_t status = 0;
  HostTable* t = TableOfBox(box, &status);
  if (t == nullptr) return status;
  // The extents are taken in 64 bits so that subtracting extreme Fixed edges cannot overflow.
  const int64_t height = int64_t(bottom) - top, width = int64_t(right) - left;
  // Each row and column must get at least one unit and at most kMaxLimit. For example, 3 rows need
  // a height from 3 to 3 * kMaxLimit. Inverted bounds give a negative extent and fail.
  if (height < t->rows || width < t->columns || height > kMaxLimit * int64_t(t->rows) ||
      width > kMaxLimit * int64_t(t->columns))
    return hostapi::kErrBadParam;
  const Fixed bounds[4] = {top, left, bottom, right};
  // ScaleTable keeps only top and left from these bounds; the bottom and right edges come back
  // from the scaled row and column sums.
  ScaleTable(*t, bounds);
  return 0;
}

// Not a table function, but what the table code asks of every cell's box.
}  // namespace

void RegisterTableBoxFunctions(Host& host) {
  host.Implement<fn::XTIsTableBox>(&IsTableBox);
  host.Implement<fn::XTIsTableCellBox>(&IsTableCellBox);
  host.Implement<fn::XTGetTableBox>(&GetTableBox);
  host.Implement<fn::XTGetTableContinued>(&GetContinued);
  host.Implement<fn::XTGetTableKeepsBounds>(&GetKeepsBounds);
  host.Implement<fn::XTGetTableKeepsProportions>(&GetKeepsProportions);
  host.Implement<fn::XTLayOutTable>(&LayOut);
  host.Implement<fn::XTSetTableFitLimits>(&SetFitLimits);
  host.Implement<fn::XTGetTableFitLimits>(&GetFitLimits);
  host.Implement<fn::XTRotateTable>(&RotateTable);
  host.Implement<fn::XTSetTableBounds>(&SetBounds);
}

}  // namespace hostsim
