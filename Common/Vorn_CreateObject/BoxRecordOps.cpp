// Small operations on installed host boxes and their records.
#include "Common/Vorn_CreateObject/BoxRecordOps.h"

#include <algorithm>

#include "Public/HostWrappers.h"

namespace vorn {

namespace {

constexpr hostapi::Fixed kOnePoint = hostapi::kFixedOne;

// A box's record, released when it goes.
class FetchedRecord {
 public:
  // When the host cannot give the record, record_ stays null, so get() returns null and the
  // destructor releases nothing; every caller checks get() first.
  explicit FetchedRecord(int32_t box) {
    if (XTGetBoxRecord(0, box, 0, &record_) != 0) record_ = nullptr;
  }
  ~FetchedRecord() {
    if (record_ != nullptr) DisposeBoxRecord(record_, 1);
  }
  FetchedRecord(const FetchedRecord&) = delete;
  FetchedRecord& operator=(const FetchedRecord&) = delete;
  hostapi::HostBoxRecord* get() const { return record_; }

 private:
  hostapi::HostBoxRecord* record_ = nullptr;
};

}  // namespace

int32_t DisposeBoxRecord(hostapi::HostBoxRecord* record, int32_t flag) {
  return XTDisposeBoxRecord(record, flag);
}

int32_t DeleteBox(int32_t box, uint8_t flag) { return XTDeleteBox(box, flag); }

bool GetBoxBounds(int32_t box, hostapi::Fixed bounds[4]) {
  const FetchedRecord record(box);
  hostapi::HostBoxRecord* r = record.get();
  if (r == nullptr) return false;
  uint8_t shape = 0;
  XTGetBoxShapeType(r, &shape);
  // Outline shapes with a shape handle take the shape's bounds, and other boxes take the host's
  // box bounds; both get the outset below. A contentless box of shape type 2 or lower returns its
  // record bounds unchanged, so 0,0,72,72 stays 0,0,72,72, while host bounds 0,0,72,72 become
  // -1,-1,73,73.
  if (hostapi::IsOutlineShape(shape) && r->shape != 0) {
    if (XTGetShapeBounds(r->shape, bounds) != 0) return false;
  } else if (r->contentKind == hostapi::kContentNone && shape <= 2) {
    std::copy(r->bounds, r->bounds + 4, bounds);
    return true;
  } else if (XTGetBoxBounds(box, bounds, 0, 0) != 0) {
    return false;
  }
  // An outset: every edge moves 1 pt outward.
  XTInsetRect(bounds, -kOnePoint, -kOnePoint);
  return true;
}

int32_t GetBoxRunaroundType(int32_t box) {
  const FetchedRecord record(box);
  // Both a missing record and a real kind of 0 give 0.
  return record.get() != nullptr ? record.get()->runaround.kind : 0;
}

void SetBoxRunaroundType(int32_t box, int32_t kind) {
  const FetchedRecord record(box);
  if (record.get() == nullptr) return;
  // The kind is cut to 8 bits, then written back; FetchedRecord still releases the record
  // afterwards.
  record.get()->runaround.kind = uint8_t(kind);
  XTPutBoxRecord(record.get(), box, 0, 0);
}

}  // namespace vorn
