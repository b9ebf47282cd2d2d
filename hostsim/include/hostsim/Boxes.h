// The stand-in host's boxes: each box has its record (geometry, frame, fill, run-around, text
// and picture settings), a place on a spread and a layer, its data tags, a drop shadow and a
// picture view; host memory handles (some of which are shapes); and the box records handed out
// to the plug-in until it releases them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "hostapi/HostTypes.h"
#include "hostapi/LayoutRecords.h"

namespace hostsim {

struct HostBox {
  int32_t id = 0;
  std::map<uint32_t, std::vector<uint8_t>> dataTags;  // the host's own copies of the blocks
  int32_t document = 0;  // the document's reference; 0 for a box made without one
  int32_t spread = 0;    // the id of the spread that holds it
  int32_t layer = 0;
  bool fromMaster = false;          // a copy of a master item on a document page
  int32_t masterBox = 0;            // for such a copy: the master's box it was copied from
  hostapi::HostBoxRecord record{};  // its settings as last written; it owns the shapes named there
  std::optional<hostapi::HostDropShadowRecord> dropShadow;
  bool hasPicture = false;  // a picture was imported into it (PictureModel keeps it)
  std::u16string name;      // the item name the plug-in gave it
  int32_t anchoredIn = 0;  // the text box in whose text the box is anchored, 0 for none
  int32_t anchorPosition = 0;
  bool xtensionContent = false;  // a companion XTension keeps its content (a table's box)
  uint8_t locks[4] = {};         // by lock item kind (kLockItem...): 1 locked
  // Text settings: runs around anchored outlines, set on the grid, vertical, first baseline lock.
  int32_t textSettings[4] = {};
  std::vector<int32_t> members;  // a group's members (boxes and groups), back to front; empty for a box
  int32_t group = 0;             // the group that holds the box, 0 for none
  nlohmann::json pictureView = nlohmann::json::object();
};

struct HostMemoryBlock {
  std::vector<uint8_t> bytes;
  int32_t locks = 0;
};

class BoxModel {
 public:
  HostBox& AddBox();
  // Looking a box up (or at every box) first does the work the host put off (a table's layout
  // after its sizes or spans changed); Peek finds a box without it, for what reads no geometry.
  HostBox* BoxById(int32_t id);
  HostBox* Peek(int32_t id);
  void SetPutOffWork(std::function<void()> work) { putOffWork_ = std::move(work); }
  void PutOffWork() { workPutOff_ = true; }
  bool RemoveBox(int32_t id);
  // Removes every box of a document (it was closed).
  void RemoveBoxesOf(int32_t document);
  // Box references are the ids offset, so that a reference is never taken for an id.
  static constexpr int32_t kRefOffset = 0x40000000;
  HostBox* BoxByRef(int32_t ref) { return BoxById(ref - kRefOffset); }

  hostapi::HostHandle NewHandle(std::vector<uint8_t> bytes);
  HostMemoryBlock* HandleFor(hostapi::HostHandle h);
  bool DisposeHandle(hostapi::HostHandle h);
  size_t liveHandles() const { return handles_.size(); }

  // Shapes are handles whose block holds a HostShapeHeader and its points.
  hostapi::HostHandle NewShape();
  bool IsShape(hostapi::HostHandle h) const { return shapes_.count(h) != 0; }
  // A copy of a shape moved by dx, dy (0 when h is not a shape).
  hostapi::HostHandle CopyShape(hostapi::HostHandle h, hostapi::Fixed dx, hostapi::Fixed dy);
  // True when some box's record names the handle (a look-up in the index of the boxes' shapes).
  bool ShapeOwned(hostapi::HostHandle h) const;
  // A box's record was set or changed (or the box was made as a copy): the index of the handles
  // the boxes' records name follows it. Call it before disposing of the old record's loose shapes.
  void RecordChanged(const HostBox& box);
  // True when the index names exactly the handles the boxes' records name (for checks).
  bool ShapeIndexInStep() const;
  // Disposes of the shapes a record names that no box owns.
  void DisposeLooseShapes(const hostapi::HostBoxRecord& r);

  // Box records handed out by the host until the plug-in releases them.
  hostapi::HostBoxRecord* NewRecord(const hostapi::HostBoxRecord& init);
  bool IsLiveRecord(const hostapi::HostBoxRecord* r) const { return records_.count(r) != 0; }
  bool ReleaseRecord(const hostapi::HostBoxRecord* r);
  size_t liveRecords() const { return records_.size(); }

  int32_t NewSpreadId() { return nextSpread_++; }
  int32_t currentBox = 0;
  // The selection (XTStartSelection, XTSelectBox): items of one spread, in the order selected.
  std::vector<int32_t> selection;
  int32_t selectionSpread = 0;
  // The item the clipboard holds (a box of the clipboard's document), 0 when it is empty.
  int32_t clipboard = 0;
  // Shape points the shape calls have read, written or moved so far: what they cost, for tests.
  size_t shapePointVisits = 0;

  const std::map<int32_t, HostBox>& boxes() const {
    DoPutOffWork();
    return boxes_;
  }

 private:
  void DoPutOffWork() const {
    if (!workPutOff_) return;
    workPutOff_ = false;
    if (putOffWork_) putOffWork_();
  }

  std::map<int32_t, HostBox> boxes_;
  std::function<void()> putOffWork_;
  mutable bool workPutOff_ = false;
  int32_t nextBox_ = 1;
  int32_t nextSpread_ = 1;
  std::map<hostapi::HostHandle, HostMemoryBlock> handles_;
  hostapi::HostHandle nextHandle_ = 0x9001;
  std::set<hostapi::HostHandle> shapes_;
  // The handles the boxes' records name (shape, run-around outline, picture run-around outline):
  // per handle the number of places naming it, per box what it was last indexed with.
  std::unordered_map<hostapi::HostHandle, int32_t> namedHandles_;
  std::unordered_map<int32_t, std::array<hostapi::HostHandle, 3>> indexedBoxes_;
  void Unindex(int32_t box);
  std::map<const hostapi::HostBoxRecord*, std::unique_ptr<hostapi::HostBoxRecord>> records_;
};

}  // namespace hostsim
