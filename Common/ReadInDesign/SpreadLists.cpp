// The document's spreads and master spreads with their spread layers and items, and its layers.
#include <algorithm>
#include <utility>
#include <vector>

#include "Common/ReadInDesign/ReadDriver.h"
#include "framework/MemHandle.h"

namespace vorn {

namespace {

constexpr int32_t kTransformAttr = 337;
constexpr int32_t kChildListsAttr = 1283;
constexpr int32_t kSpreadAttr5122 = 5122;
constexpr int32_t kSpreadAttr5133 = 5133;
constexpr int32_t kLayerRefAttr = 770;
constexpr int32_t kItemListAttr = 771;
constexpr size_t kChildListCountOffset = 8;
constexpr int32_t kLayerGrowStep = 8;


std::vector<int32_t> SpreadUids(ConversionContext* ctx, const AttrRecord* root, int32_t attrId) {
  const AttrRecord* list = FindAttr(root, attrId);
  if (HasAttrData(list)) {
    ByteCursor c = AttrCursor(*ctx, list);
    const int32_t count = ReadInt32(*ctx, c);
    return ReadUids(ctx, c, count);
  }
  uint8_t* classList = ListObjectsOfClass(*ctx, attrId);
  ByteCursor c = UidListCursor(*ctx, classList);
  std::vector<int32_t> uids = ReadUids(ctx, c, UidListCount(classList));
  FreeUidList(classList);
  return uids;
}

// Keeps a uid for the model once: a list naming an object twice marks damage.
bool FirstTimeInModel(ConversionContext* ctx, int32_t uid) {
  if (ctx->modelUids.insert(uid).second) return true;
  ctx->problems.damaged = true;
  return false;
}

// Moves the spread object's records into the record's slots; frees the others.
void TakeSpreadRecords(AttrRecord* chain, SpreadRecord* spread) {
  while (chain != nullptr) {
    AttrRecord* record = std::exchange(chain, chain->next);
    record->next = nullptr;
    switch (record->id) {
      case kTransformAttr:
        ReplaceSlot(&spread->transform, record);
        break;
      case kChildListsAttr:
        ReplaceSlot(&spread->childLists, record);
        break;
      case kSpreadAttr5122:
        ReplaceSlot(&spread->attr5122, record);
        break;
      case kSpreadAttr5133:
        ReplaceSlot(&spread->attr5133, record);
        break;
      default:
        FreeAttrList(record);
        break;
    }
  }
}

void TakeSpreadLayerRecords(AttrRecord* chain, SpreadLayerRecord* layer) {
  while (chain != nullptr) {
    AttrRecord* record = std::exchange(chain, chain->next);
    record->next = nullptr;
    switch (record->id) {
      case kLayerRefAttr:
        ReplaceSlot(&layer->layerRef, record);
        break;
      case kItemListAttr:
        ReplaceSlot(&layer->itemList, record);
        break;
      default:
        FreeAttrList(record);
        break;
    }
  }
}

// A layer object's record is a layer when its int16 at 14 (12 before version 5) is 1.
bool IsLayerRecord(const ConversionContext* ctx, const AttrRecord* r) {
  ByteCursor c = AttrCursor(*ctx, r);
  c.Skip(ctx->documentVersion[0] >= 5 ? 14 : 12);
  return ReadInt16(*ctx, c) == 1;
}

int32_t Int16At(const ConversionContext* ctx, const AttrRecord* r, size_t offset) {
  ByteCursor c = AttrCursor(*ctx, r);
  c.Skip(offset);
  return ReadInt16(*ctx, c);
}

void FillLayerRecord(ConversionContext* ctx, const AttrRecord* r, LayerRecord* layer) {
  const int32_t major = ctx->documentVersion[0];
  const bool v5 = major >= 5;
  layer->uid = r->key;
  layer->hostLayerId = 0;
  ByteCursor colour = AttrCursor(*ctx, r);
  colour.Skip(v5 ? 10 : 8);
  layer->colour = ReadInt32(*ctx, colour);
  layer->valueA = Int16At(ctx, r, 2);
  layer->valueB = Int16At(ctx, r, 0);
  layer->valueD = v5 && Int16At(ctx, r, 4) == 0 ? 1 : 0;
  layer->valueE = Int16At(ctx, r, v5 ? 6 : 4);
  layer->valueF = Int16At(ctx, r, v5 ? 8 : 6);
  ByteCursor name = AttrCursor(*ctx, r);
  name.Skip(v5 ? 18 : 16);
  ReadIDString(*ctx, nullptr, &name, &layer->name);
  layer->valueC = major >= 3 ? ReadInt16(*ctx, name) : 0;
}

// A zeroed record at the end of the layer array (made on first use), or none without memory.
bool AppendLayerRecord(ConversionContext* ctx, const AttrRecord* r) {
  MemHandle& layers = ctx->recordArrays.layers;
  if (layers == 0) layers = NewMemHandle(int32_t(sizeof(LayerRecord)), 0, kLayerGrowStep, 1);
  if (layers == 0) return false;
  auto* layer = static_cast<LayerRecord*>(AppendMemHandleElements(layers, 1, 1));
  if (layer == nullptr) return false;
  FillLayerRecord(ctx, r, layer);
  UnlockMemHandle(layers);
  return true;
}

}  // namespace

// Reads count int32 uids at the cursor; a count the data cannot hold is cut and marks damage.
std::vector<int32_t> ReadUids(ConversionContext* ctx, ByteCursor& c, int32_t count) {
  std::vector<int32_t> uids;
  if (!c.ok() || count <= 0) return uids;
  const size_t held = c.remaining() / 4;
  if (size_t(count) > held) ctx->problems.damaged = true;
  const size_t n = std::min(size_t(count), held);
  uids.reserve(n);
  for (size_t i = 0; i < n; ++i) uids.push_back(ReadInt32(*ctx, c));
  return uids;
}

SpreadLayerRecord* ReadSpreadLayers(ConversionContext* ctx, const AttrRecord* childLists) {
  if (!HasAttrData(childLists)) return nullptr;
  ByteCursor c = AttrCursor(*ctx, childLists);
  c.Skip(kChildListCountOffset);
  const int32_t count = ReadInt32(*ctx, c);
  SpreadLayerRecord* head = nullptr;
  SpreadLayerRecord** tail = &head;
  for (const int32_t uid : ReadUids(ctx, c, count)) {
    if (!FirstTimeInModel(ctx, uid)) continue;
    SpreadLayerRecord* layer = NewModelNode<SpreadLayerRecord>();
    if (layer == nullptr) {
      ctx->problems.damaged = true;
      break;
    }
    layer->uid = uid;
    *tail = layer;
    tail = &layer->next;
    AttrRecord* chain = ReadObject(*ctx, uid, false);
    if (chain == nullptr) ++ctx->problemFlags.missingSpreadLayers;
    TakeSpreadLayerRecords(chain, layer);
    layer->items = ReadNewItemNodes(ctx, layer->itemList, ctx->modelUids);
  }
  return head;
}

SpreadRecord* ReadSpreadList(ConversionContext* ctx, const AttrRecord* root, int32_t attrId) {
  SpreadRecord* head = nullptr;
  SpreadRecord** tail = &head;
  for (const int32_t uid : SpreadUids(ctx, root, attrId)) {
    if (!FirstTimeInModel(ctx, uid)) continue;
    SpreadRecord* spread = NewModelNode<SpreadRecord>();
    if (spread == nullptr) {
      ctx->problems.damaged = true;
      break;
    }
    spread->uid = uid;
    *tail = spread;
    tail = &spread->next;
    AttrRecord* chain = ReadObject(*ctx, uid, false);
    if (chain == nullptr) ++ctx->problemFlags.missingSpreads;
    TakeSpreadRecords(chain, spread);
    spread->layers = ReadSpreadLayers(ctx, spread->childLists);
  }
  return head;
}

void ReadLayers(ConversionContext* ctx) {
  for (const AttrRecord* r = ctx->layerObjects; HasAttrData(r); r = r->next) {
    if (!IsLayerRecord(ctx, r)) continue;
    if (!AppendLayerRecord(ctx, r)) {
      ctx->problems.damaged = true;
      return;
    }
  }
}

}  // namespace vorn
