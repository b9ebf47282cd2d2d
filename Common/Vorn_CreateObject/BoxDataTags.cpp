// Box data tags: small blocks the builder attaches to a host box under a 32-bit key (where an
// item came from, its layer, its ignore-run-around flag, its blend, its picture's link path).
#include "Common/Vorn_CreateObject/BoxDataTags.h"

#include <cstring>
#include <vector>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/Vorn_CreateObject/BoxInstaller.h"
#include "Public/HostWrappers.h"

namespace vorn {
namespace {

constexpr int32_t kLinearShapeCode = 10000;
constexpr uint32_t kBlendTypeCode = 0x42435851;  // the bytes "QXCB" in memory
constexpr size_t kBlendBlockSize = 42;

template <typename T>
void Put(std::vector<uint8_t>& block, size_t at, T value) {
  std::memcpy(block.data() + at, &value, sizeof value);
}

// The 42-byte blend block of a gradient fill.
std::vector<uint8_t> BlendBlock(const ConversionContext* ctx, const BlendSettings& b) {
  // Ten fields fill bytes 0 to 29 of the block; bytes 30 to 41 stay zero.
  std::vector<uint8_t> block(kBlendBlockSize, 0);
  // A shape code other than kLinearShapeCode puts the type code into the first four bytes; the
  // linear code leaves them zero.
  Put(block, 0, b.shapeCode != kLinearShapeCode ? kBlendTypeCode : 0u);
  Put(block, 4, int16_t(b.shapeCode));
  Put(block, 6, int16_t(b.kind));
  Put(block, 8, int16_t(2));
  Put(block, 10, TruncToInt32(b.angle));
  Put(block, 14, TruncToInt32(b.thirdValue));
  Put(block, 18, TruncToInt32(b.firstValue));
  Put(block, 22, TruncToInt32(ctx->textScale.opacity));
  Put(block, 26, int16_t(b.secondColour));
  // Only a blend flag of exactly 1 writes 1; any other value writes 0.
  Put(block, 28, int16_t(ctx->textScale.blendFlag == 1 ? 1 : 0));
  return block;
}

template <typename T>
std::vector<uint8_t> Int32Block(T value) {
  // The value is cut to int32 first, so the block always holds four bytes in the machine's byte
  // order.
  std::vector<uint8_t> block(sizeof(int32_t));
  const int32_t v = int32_t(value);
  std::memcpy(block.data(), &v, sizeof v);
  return block;
}

// Gives the box the item's name as a host string.
void NameBox(int32_t box, const TextRec& label) {
  const int32_t n = TextRecUnitsInUse(&label);
  // An empty label leaves the box unnamed; the host string is released once the box has been given
  // its name.
  if (n <= 0) return;
  hostapi::HostString name = 0;
  if (QSBNewFromUnits(label.units, 0, n, &name) != 0) return;
  XTSetBoxName(box, name);
  QSBRelease(name);
}

}  // namespace

int32_t AttachBoxTag(int32_t box, uint32_t key, const std::vector<uint8_t>& bytes) {
  hostapi::HostHandle h = 0;
  int32_t status = XTNewHandle(int32_t(bytes.size()), &h);
  // A zero handle with a zero status still answers an error, kErrBadParam.
  if (status != 0 || h == 0) return status != 0 ? status : hostapi::kErrBadParam;
  void* data = nullptr;
  status = XTLockHandle(h, &data);
  if (status == 0 && data != nullptr) {
    std::memcpy(data, bytes.data(), bytes.size());
    XTUnlockHandle(h);
    int32_t ref = 0;
    status = XTGetBoxDataRef(box, &ref);
    if (status == 0) status = XTSetBoxData(ref, key, h);
  } else if (status == 0) {
    status = hostapi::kErrBadParam;
  }
  // Disposed on every path once a handle was made, because the host keeps its own copy of the
  // block.
  XTDisposeHandle(h);
  return status;
}

std::vector<uint8_t> PicturePathBlock(const TextRec& path) {
  const int32_t n = TextRecUnitsInUse(&path);
  // The layout is 4 bytes of encoding, 4 bytes of count, 2 bytes per unit, then a zero unit. For
  // example, 3 units give 16 bytes, with the units at 8 to 13 and the zero at 14 and 15.
  std::vector<uint8_t> block(size_t(n) * 2 + 10, 0);
  std::memcpy(block.data(), &path.encoding, 4);
  std::memcpy(block.data() + 4, &n, 4);
  std::memcpy(block.data() + 8, path.units, size_t(n) * 2);
  return block;
}

void AttachBoxDataTags(ConversionContext* ctx, BoxRecord* box) {
  // Only a box the host installed, one with a nonzero id, takes tags; no tag's status is checked
  // here.
  if (ctx == nullptr || box == nullptr || box->hostBoxId == 0) return;
  const int32_t id = box->hostBoxId;
  if (box->fill.blend.on != 0) AttachBoxTag(id, kTagBlend, BlendBlock(ctx, box->fill.blend));
  NameBox(id, box->label);
  // The master-item tag goes on only when there is a uid, while the layer and ignore-wrap tags go
  // on every box.
  if (box->masterItemUid != 0) AttachBoxTag(id, kTagMasterItem, Int32Block(box->masterItemUid));
  AttachBoxTag(id, kTagLayer, Int32Block(box->layerUid));
  AttachBoxTag(id, kTagIgnoreWrap, Int32Block(box->ignoreWrap));
}

}  // namespace vorn
