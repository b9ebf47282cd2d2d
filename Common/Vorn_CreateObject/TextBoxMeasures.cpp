// What the growing of a text box asks the host: the box's line records, whether it is a table's
// box, its lock, and the limits of its growth. The table code asks the line records for the top
// of a box's first line too.
#include <cstring>
#include <vector>

#include "Common/Vorn_CreateObject/PageOps.h"
#include "Common/Vorn_CreateObject/TextBoxGrowing.h"
#include "Public/HostWrappers.h"

namespace vorn {

namespace {

using hostapi::Fixed;
using hostapi::HostHandle;
using hostapi::kLineTopWord;

// The box's line records as the host's last composition left them; empty when it gives none.
std::vector<uint8_t> ReadLineRecords(int32_t box) {
  const int32_t zero = 0;
  HostHandle h = 0;
  std::vector<uint8_t> bytes;
  if (XTGetLineRecords(&box, &zero, 0, 0, &h) != 0 || h == 0) return bytes;
  int32_t size = 0;
  void* data = nullptr;
  if (XTGetHandleSize(h, &size) == 0 && size > 0 && XTLockHandle(h, &data) == 0 && data != nullptr) {
    bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    XTUnlockHandle(h);
  }
  XTDisposeHandle(h);
  return bytes;
}

int32_t RecordCount(const std::vector<uint8_t>& records) { return int32_t(records.size() / kLineRecordBytes); }

// The flag word of the second-to-last record (the box's last line), 0 without two records.
uint16_t LastLineFlags(int32_t box, int32_t* count) {
  const std::vector<uint8_t> records = ReadLineRecords(box);
  const int32_t n = RecordCount(records);
  if (count != nullptr) *count = n;
  if (n < 2) return 0;
  uint16_t flags = 0;
  std::memcpy(&flags, records.data() + size_t(n - 2) * kLineRecordBytes + 4, sizeof flags);
  return flags;
}

Fixed ToFixedPoints(double v) { return Fixed(v); }

}  // namespace

bool LastLineMarked(int32_t box, int32_t* count) {
  const std::vector<uint8_t> records = ReadLineRecords(box);
  const int32_t n = RecordCount(records);
  if (count != nullptr) *count = n;
  if (n == 0) return false;
  int32_t end = 0;
  std::memcpy(&end, records.data() + size_t(n - 1) * kLineRecordBytes + 36, sizeof end);
  return end == kLineOverflowMarker;
}

bool LineRecordTestA(int32_t box, int32_t* count) { return (LastLineFlags(box, count) & kLineTestAFlags) != 0; }
bool LineRecordTestB(int32_t box, int32_t* count) { return (LastLineFlags(box, count) & kLineTestBFlags) != 0; }

bool FirstLineTop(int32_t box, Fixed* top) {
  const std::vector<uint8_t> records = ReadLineRecords(box);
  if (top == nullptr || RecordCount(records) < 2) return false;  // the end record alone: no line
  std::memcpy(top, records.data() + size_t(kLineTopWord) * sizeof(int32_t), sizeof *top);
  return true;
}

bool IsTableBox(int32_t box) {
  if (XTBoxExists(box) == 0 || XTIsXTensionBox(box) == 0) return false;
  uint8_t table = 0;
  XTIsTableBox(box, &table);
  return table != 0;
}

int32_t ContainingTableBox(int32_t box) {
  const int32_t container = XTContainingBox(box);
  return container != 0 && IsTableBox(container) ? container : 0;
}

void GetBoxLock(int32_t box, uint8_t* locked) {
  if (locked == nullptr) return;
  *locked = 0;
  XTGetItemLock(hostapi::kLockItemBox, box, locked);
  if (*locked != 1) XTGetItemLock(hostapi::kLockItemPosition, box, locked);
}

void SetBoxLock(int32_t box, uint8_t locked) {
  XTBeginChange(hostapi::kChangeLock, 0, box);
  for (int32_t kind : {hostapi::kLockItemBox, hostapi::kLockItemContent, hostapi::kLockItemPosition}) {
    const int64_t item = (int64_t(kind) << 32) | uint32_t(box);
    XTSetItemLock(0, item, locked);
  }
  XTEndChange();
}

BoxUnlocked::BoxUnlocked(int32_t box) : box_(box) {
  GetBoxLock(box_, &locked_);
  if (locked_ != 0) SetBoxLock(box_, 0);
}

BoxUnlocked::~BoxUnlocked() {
  if (locked_ != 0) SetBoxLock(box_, 1);
}

// The page's origin plus its size less 1 pt: of the page that holds the box when the host tells
// where it lies, else of the page the spread stages last placed.
void ComputeGrowLimits(ConversionContext* ctx, int32_t box, GrowLimits* out) {
  double x = ctx->hostPageOrigin.x, y = ctx->hostPageOrigin.y;
  hostapi::HostBoxLocation where{};
  HostHandle pages = 0;
  // The location names the page from 1 (0 on the pasteboard), on a document spread (master 0).
  if (box != 0 && XTGetBoxLocation(box, 0, &where) == 0 && where.master == 0 && where.spread > 0 && where.page > 0 &&
      XTGetSpreadPages(ctx->hostDocument, where.spread, &pages) == 0 && pages != 0) {
    int32_t size = 0;
    void* data = nullptr;
    const int32_t page = where.page - 1;
    if (XTGetHandleSize(pages, &size) == 0 && size >= (page + 1) * 2 && XTLockHandle(pages, &data) == 0) {
      int16_t number = 0;
      std::memcpy(&number, static_cast<const uint8_t*>(data) + page * 2, sizeof number);
      XTUnlockHandle(pages);
      hostapi::HostPageRecord record{};
      Fixed px = 0, py = 0;
      if (GetPageInfo(ctx->hostDocument, number, 0, &record) == 0 && record.state != hostapi::kPageInvalid &&
          XTGetPagePosition(ctx->hostDocument, &record, &px, &py) == 0) {
        x = px;
        y = py;
      }
    }
    XTDisposeHandle(pages);
  }
  out->bottom = ToFixedPoints(y + ctx->pageSize.height - kOnePoint);
  out->right = ToFixedPoints(x + ctx->pageSize.width - kOnePoint);
}

}  // namespace vorn
