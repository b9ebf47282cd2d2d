// The bytes of an embedded picture: an object's data stream, cut to its segments' lengths.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Common/ReadInDesign/ObjectStore.h"
#include "Common/ReadInDesign/PlacedGraphic.h"
#include "framework/MemHandle.h"

namespace vorn {
namespace {

// The stream length the segment records of a paged object give, or -1 when it is longer than
// the file (a file cannot hold more).
int64_t SegmentLengths(DocFile& doc, int32_t uid) {
  int32_t fileSize = 0;
  if (DocFileSize(doc, &fileSize) != 0) return -1;
  int64_t total = 0;
  for (int32_t sequence = 1;; ++sequence) {
    const SegmentEntry* seg = FindSegment(doc, uid, sequence);
    if (seg == nullptr) return total;
    total += std::max<int16_t>(seg->length, 0);
    if (total > fileSize) return -1;
  }
}

}  // namespace

void* ReadEmbeddedStream(DocFile& doc, int32_t uid) {
  std::vector<uint8_t> bytes;
  if (uid == 0 || !ReadObjectBytes(doc, uid, bytes)) return nullptr;
  if (IsPagedFormat(doc)) {
    const int64_t length = SegmentLengths(doc, uid);
    if (length <= 0 || bytes.size() < size_t(length)) return nullptr;  // damaged or cut short
    bytes.resize(size_t(length));
  }
  if (bytes.size() > size_t(INT32_MAX)) return nullptr;
  void* block = NewSizedBlock(int32_t(bytes.size()), 0);
  if (block != nullptr) std::memcpy(block, bytes.data(), bytes.size());
  return block;
}

}  // namespace vorn
