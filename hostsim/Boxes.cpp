// Boxes' data tags and host memory handles of the stand-in host.
#include "hostsim/Boxes.h"

#include <cstring>

#include "hostsim/Host.h"

namespace hostsim {

HostBox& BoxModel::AddBox() {
  HostBox b;
  // Ids come from nextBox_, which is raised on every add, so AddBox never hands out a removed
  // box's id again.
  b.id = nextBox_++;
  return boxes_[b.id] = std::move(b);
}

HostBox* BoxModel::BoxById(int32_t id) {
  // Any put-off work is done first, so callers see boxes as that work leaves them. Peek looks up
  // without doing it.
  DoPutOffWork();
  return Peek(id);
}

HostBox* BoxModel::Peek(int32_t id) {
  auto it = boxes_.find(id);
  return it == boxes_.end() ? nullptr : &it->second;
}

bool BoxModel::RemoveBox(int32_t id) {
  auto it = boxes_.find(id);
  if (it == boxes_.end()) return false;
  // The record is copied before the erase because the box's storage goes with it, and
  // DisposeLooseShapes still needs the record.
  const hostapi::HostBoxRecord record = it->second.record;
  boxes_.erase(it);
  Unindex(id);
  DisposeLooseShapes(record);
  if (Host* host = Host::CurrentOrNull()) {  // its text and its picture go with it
    host->stories().RemoveBox(id);
    host->pictures().ForgetBox(id);
  }
  // Removing the current box leaves no box current (0).
  if (currentBox == id) currentBox = 0;
  return true;
}

void BoxModel::RemoveBoxesOf(int32_t document) {
  // The ids are gathered first because RemoveBox erases from boxes_, which would break iteration
  // over it.
  std::vector<int32_t> ids;
  for (const auto& [id, box] : boxes_)
    if (box.document == document) ids.push_back(id);
  for (int32_t id : ids) RemoveBox(id);
}

hostapi::HostHandle BoxModel::NewHandle(std::vector<uint8_t> bytes) {
  const hostapi::HostHandle h = nextHandle_++;
  handles_[h].bytes = std::move(bytes);
  return h;
}

HostMemoryBlock* BoxModel::HandleFor(hostapi::HostHandle h) {
  auto it = handles_.find(h);
  return it == handles_.end() ? nullptr : &it->second;
}

bool BoxModel::DisposeHandle(hostapi::HostHandle h) {
  // Any shape entry for the handle goes with it. The call returns false when the handle was
  // unknown.
  shapes_.erase(h);
  return handles_.erase(h) == 1;
}

hostapi::HostBoxRecord* BoxModel::NewRecord(const hostapi::HostBoxRecord& init) {
  // The record lives on the heap, owned by records_ and keyed by its own address, so the returned
  // pointer stays valid until ReleaseRecord.
  auto r = std::make_unique<hostapi::HostBoxRecord>(init);
  hostapi::HostBoxRecord* p = r.get();
  records_[p] = std::move(r);
  return p;
}

bool BoxModel::ReleaseRecord(const hostapi::HostBoxRecord* r) {
  auto it = records_.find(r);
  if (it == records_.end()) return false;
  // Ownership is moved out before the erase, so the record outlives its map entry while
  // DisposeLooseShapes reads it.
  const std::unique_ptr<hostapi::HostBoxRecord> record = std::move(it->second);
  records_.erase(it);
  DisposeLooseShapes(*record);
  return true;
}

namespace {

namespace fn = hostapi::fn;
using hostapi::HostHandle;

BoxModel& Boxes() { return Host::Current().boxes(); }

// The largest host handle the stand-in hands out.
constexpr int32_t kMaxHandleSize = 64 << 20;

int32_t NewHandle(int32_t size, HostHandle* out) {
  // Sizes from 0 to 64 MiB are accepted, and the block starts zero-filled.
  if (out == nullptr || size < 0 || size > kMaxHandleSize) return hostapi::kErrBadParam;
  *out = Boxes().NewHandle(std::vector<uint8_t>(size_t(size), 0));
  return 0;
}

// A shape that a box owns stays with the box.
int32_t DisposeHandle(HostHandle h) {
  // An owned shape gives kErrBadParam and an unknown handle gives kErrBadId.
  if (Boxes().ShapeOwned(h)) return hostapi::kErrBadParam;
  return Boxes().DisposeHandle(h) ? 0 : hostapi::kErrBadId;
}

int32_t GetHandleSize(HostHandle h, int32_t* out) {
  HostMemoryBlock* b = Boxes().HandleFor(h);
  if (b == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = int32_t(b->bytes.size());  // never above kMaxHandleSize
  return 0;
}

int32_t LockHandle(HostHandle h, void** out) {
  HostMemoryBlock* b = Boxes().HandleFor(h);
  if (b == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  // Each lock raises a count that UnlockHandle lowers. While the count is above zero,
  // GetMissingFonts will not resize the block.
  ++b->locks;
  *out = b->bytes.data();
  return 0;
}

int32_t UnlockHandle(HostHandle h) {
  HostMemoryBlock* b = Boxes().HandleFor(h);
  if (b == nullptr) return hostapi::kErrBadId;
  // Extra unlocks stop at zero rather than fail.
  if (b->locks > 0) --b->locks;
  return 0;
}

int32_t GetBoxDataRef(int32_t box, int32_t* out) {
  if (Boxes().BoxById(box) == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = box + BoxModel::kRefOffset;
  return 0;
}

int32_t GetBoxData(int32_t ref, uint32_t tag, HostHandle* out) {
  HostBox* b = Boxes().BoxByRef(ref);
  if (b == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  auto it = b->dataTags.find(tag);
  *out = it == b->dataTags.end() ? 0 : Boxes().NewHandle(it->second);
  return 0;
}

int32_t SetBoxData(int32_t ref, uint32_t tag, HostHandle h) {
  HostBox* b = Boxes().BoxByRef(ref);
  if (b == nullptr) return hostapi::kErrBadId;
  // Handle 0 removes the tag, and removing an absent tag still succeeds.
  if (h == 0) {
    b->dataTags.erase(tag);
    return 0;
  }
  HostMemoryBlock* block = Boxes().HandleFor(h);
  if (block == nullptr) return hostapi::kErrBadId;
  // The bytes are copied, so the handle can be disposed of afterwards without touching the box.
  b->dataTags[tag] = block->bytes;
  return 0;
}

int32_t SetBoxName(int32_t box, hostapi::HostString name) {
  HostBox* b = Boxes().BoxById(box);
  if (b == nullptr) return hostapi::kErrBadId;
  const std::u16string* text = Host::Current().StringFor(name);
  if (text == nullptr) return hostapi::kErrBadId;
  b->name = *text;
  return 0;
}

}  // namespace

void RegisterBoxFunctions(Host& host) {
  host.Implement<fn::XTSetBoxName>(&SetBoxName);
  host.Implement<fn::XTNewHandle>(&NewHandle);
  host.Implement<fn::XTDisposeHandle>(&DisposeHandle);
  host.Implement<fn::XTGetHandleSize>(&GetHandleSize);
  host.Implement<fn::XTLockHandle>(&LockHandle);
  host.Implement<fn::XTUnlockHandle>(&UnlockHandle);
  host.Implement<fn::XTGetBoxDataRef>(&GetBoxDataRef);
  host.Implement<fn::XTGetBoxData>(&GetBoxData);
  host.Implement<fn::XTSetBoxData>(&SetBoxData);
}

}  // namespace hostsim
