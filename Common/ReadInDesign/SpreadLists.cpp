// The document's spreads and master spreads with their spread layers and items, and its layers.
#include <algorithm>
#include <utility>
#include <vector>

#include "Common/ReadInDesign/ReadDriver.h"
#include "framework/MemHandle.h"

namespace vorn {

namespace {

// Ids of the spread, spread-layer and item-list records kept in the model.
constexpr int32_t kTransformAttr = 337;
constexpr int32_t kChildListsAttr = 1283;
constexpr int32_t kSpreadAttr5122 = 5122;
constexpr int32_t kSpreadAttr5133 = 5133;
constexpr int32_t kLayerRefAttr = 770;
constexpr int32_t kItemListAttr = 771;
// Smallest capacity of the layer array: 3 layers still reserve 8, and 20 reserve 20.
constexpr int32_t kLayerGrowStep = 8;

// The spreads that root attribute attrId lists, or every object of class attrId.
std::vector<int32_t> SpreadUids(ConversionContext* ctx, const AttrRecord* root, int32_t attrId) {
  const AttrRecord* list = FindAttr(root, attrId);
  // A root without the list attribute falls back to scanning all objects of class attrId.
  return HasAttrData(list) ? UidsOfList(*ctx, list, false) : UidsOfClass(*ctx, attrId);
}

// Moves the spread object's records into the record's slots; frees the others.
void TakeSpreadRecords(AttrRecord* chain, SpreadRecord* spread) {
  while (chain != nullptr) {
    AttrRecord* record = std::exchange(chain, chain->next);
    // Each record is detached before it goes into a slot, so a slot holds that record alone.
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
  // From version 5 on, the layer fields sit 2 bytes further into the record.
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
  // valueD is set only for version 5 and up, and is 1 there when the int16 at offset 4 is 0.
  layer->valueD = v5 && Int16At(ctx, r, 4) == 0 ? 1 : 0;
  layer->valueE = Int16At(ctx, r, v5 ? 6 : 4);
  layer->valueF = Int16At(ctx, r, v5 ? 8 : 6);
  ByteCursor name = AttrCursor(*ctx, r);
  name.Skip(v5 ? 18 : 16);
  ReadIDString(*ctx, nullptr, &name, &layer->name);
  // valueC is the int16 right after the name, read only for major version 3 and up.
  layer->valueC = major >= 3 ? ReadInt16(*ctx, name) : 0;
}

// A zeroed record at the end of the layer array (made on first use with room for `expected`
// records, so that many layers do not grow it step by step), or none without memory.
bool AppendLayerRecord(ConversionContext* ctx, const AttrRecord* r, int32_t expected) {
  MemHandle& layers = ctx->recordArrays.layers;
  if (layers == 0)
    layers = NewMemHandle(int32_t(sizeof(LayerRecord)), 0, std::max(expected, kLayerGrowStep), 1);
  if (layers == 0) return false;
  auto* layer = static_cast<LayerRecord*>(AppendMemHandleElements(layers, 1, 1));
  if (layer == nullptr) return false;
  FillLayerRecord(ctx, r, layer);
  // The array is unlocked only after the record has been filled.
  UnlockMemHandle(layers);
  return true;
}

}  // namespace

SpreadLayerRecord* ReadSpreadLayers(ConversionContext* ctx, const AttrRecord* childLists) {
  SpreadLayerRecord* head = nullptr;
  SpreadLayerRecord** tail = &head;
  for (const int32_t uid : UidsOfList(*ctx, childLists, true)) {
    // A uid that TakeUid refuses is skipped, and no node is made for it.
    if (!TakeUid(*ctx, uid, ctx->modelUids)) continue;
    SpreadLayerRecord* layer = NewModelNode<SpreadLayerRecord>();
    if (layer == nullptr) {
      ctx->problems.damaged = true;
      break;
    }
    // The node is linked before its object is read, so a layer whose object is missing stays in
    // the list, empty, and is counted.
    layer->uid = uid;
    *tail = layer;
    tail = &layer->next;
    AttrRecord* chain = ReadObject(*ctx, uid, false);
    if (chain == nullptr) ++ctx->problemFlags.missingSpreadLayers;
    TakeSpreadLayerRecords(chain, layer);
    // Items come from the layer's item list; a layer without item-list data passes a null record.
    layer->items = ReadNewItemNodes(ctx, layer->itemList, ctx->modelUids);
  }
  return head;
}

SpreadRecord* ReadSpreadList(ConversionContext* ctx, const AttrRecord* root, int32_t attrId) {
  SpreadRecord* head = nullptr;
  SpreadRecord** tail = &head;
  for (const int32_t uid : SpreadUids(ctx, root, attrId)) {
    if (!TakeUid(*ctx, uid, ctx->modelUids)) continue;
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
    // The spread layers come from the spread's child lists (1283), read only after the spread's
    // records are taken.
    spread->layers = ReadSpreadLayers(ctx, spread->childLists);
  }
  return head;
}

void ReadLayers(ConversionContext* ctx) {
  int32_t expected = 0;
  // First pass: count the layer records so that the array is sized once.
  for (const AttrRecord* r = ctx->layerObjects; HasAttrData(r); r = r->next)
    expected += IsLayerRecord(ctx, r);
  for (const AttrRecord* r = ctx->layerObjects; HasAttrData(r); r = r->next) {
    if (!IsLayerRecord(ctx, r)) continue;
    // An append failure marks damage and stops, keeping the layers appended so far.
    if (!AppendLayerRecord(ctx, r, expected)) {
      ctx->problems.damaged = true;
      return;
    }
  }
}

}  // namespace vorn
