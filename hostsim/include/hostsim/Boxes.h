// The stand-in host's boxes as far as the plug-in reaches them so far: box ids with their data
// tags, and host memory handles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "hostapi/HostTypes.h"

namespace hostsim {

struct HostBox {
  int32_t id = 0;
  std::map<uint32_t, std::vector<uint8_t>> dataTags;  // the host's own copies of the blocks
};

struct HostMemoryBlock {
  std::vector<uint8_t> bytes;
  int32_t locks = 0;
};

class BoxModel {
 public:
  HostBox& AddBox();
  HostBox* BoxById(int32_t id);
  // Box references are the ids offset, so that a reference is never taken for an id.
  static constexpr int32_t kRefOffset = 0x40000000;
  HostBox* BoxByRef(int32_t ref) { return BoxById(ref - kRefOffset); }

  hostapi::HostHandle NewHandle(std::vector<uint8_t> bytes);
  HostMemoryBlock* HandleFor(hostapi::HostHandle h);
  bool DisposeHandle(hostapi::HostHandle h) { return handles_.erase(h) == 1; }
  size_t liveHandles() const { return handles_.size(); }

  const std::map<int32_t, HostBox>& boxes() const { return boxes_; }

 private:
  std::map<int32_t, HostBox> boxes_;
  int32_t nextBox_ = 1;
  std::map<hostapi::HostHandle, HostMemoryBlock> handles_;
  hostapi::HostHandle nextHandle_ = 0x9001;
};

}  // namespace hostsim
