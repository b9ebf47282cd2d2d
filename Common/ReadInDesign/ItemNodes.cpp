// Page items as nodes of attribute slots.
#include <unordered_set>
#include <utility>
#include <vector>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/ReadDriver.h"

namespace vorn {

namespace {

// Pairs one attribute id with the ItemNode slot that receives its record. Several ids may share a
// slot: 337 and 1484 both go to transform, and 340 and 1501 both go to bounds.
struct SlotOfAttr {
  int32_t id;
  AttrRecord* ItemNode::*slot;
};

// ItemSlotOf searches this table from the front and stops at the first matching id. An id listed
// twice therefore only ever reaches its first slot.
constexpr SlotOfAttr kSlots[] = {
    {347, &ItemNode::contentList},     {35844, &ItemNode::pictureLink},
    {337, &ItemNode::transform},       {1484, &ItemNode::transform},
    {1037, &ItemNode::groupTransform}, {340, &ItemNode::bounds},
    {1501, &ItemNode::bounds},         {5675, &ItemNode::pathGeometry},
    {5685, &ItemNode::kept5685},       {28163, &ItemNode::graphicAttrs},
    {5667, &ItemNode::contentKind},    {279, &ItemNode::kept279},
    {14115, &ItemNode::insets},        {260, &ItemNode::kept260},
    {1320, &ItemNode::kept1320},       {1306, &ItemNode::kept1306},
    {5135, &ItemNode::kept5135},       {45834, &ItemNode::textOnPath},
    {14083, &ItemNode::textWrap},      {26129, &ItemNode::singleRunText},
    {13064, &ItemNode::guide},         {11309, &ItemNode::kept11309},
    {11275, &ItemNode::label},         {5124, &ItemNode::overrideList},
    {5157, &ItemNode::masterItemFlag}, {5156, &ItemNode::overriddenMasterItem},
};

// Every slot of a node, for freeing.
constexpr AttrRecord* ItemNode::*kAllSlots[] = {
    &ItemNode::contentList,    &ItemNode::pictureLink,    &ItemNode::transform,
    &ItemNode::groupTransform, &ItemNode::bounds,         &ItemNode::pathGeometry,
    &ItemNode::kept5685,       &ItemNode::graphicAttrs,   &ItemNode::contentKind,
    &ItemNode::kept279,        &ItemNode::insets,         &ItemNode::kept260,
    &ItemNode::kept1320,       &ItemNode::kept1306,       &ItemNode::kept5135,
    &ItemNode::textOnPath,     &ItemNode::textWrap,       &ItemNode::singleRunText,
    &ItemNode::guide,          &ItemNode::kept11309,      &ItemNode::label,
    &ItemNode::overrideList,   &ItemNode::masterItemFlag, &ItemNode::overriddenMasterItem,
};

// Builds the chain in uid order by writing through a pointer to the last next field, so no walk to
// the tail is needed. An empty uid list returns null. A uid that cannot be read marks the
// container damaged and ends the chain there, but the nodes read before it are still returned.
ItemNode* ReadNodes(ConversionContext* ctx, const std::vector<int32_t>& uids) {
  ItemNode* head = nullptr;
  ItemNode** tail = &head;
  for (const int32_t uid : uids) {
    ItemNode* node = ReadItemNode(ctx, uid);
    if (node == nullptr) {
      ctx->problems.damaged = true;
      break;
    }
    // ReadItemNode does not store the uid, so it is set here for the later lookups that key on
    // node->uid.
    node->uid = uid;
    *tail = node;
    tail = &node->next;
  }
  return head;
}

}  // namespace

// Returns null for an id with no slot, which tells ReadItemNode to free that record rather than
// keep it.
AttrRecord* ItemNode::*ItemSlotOf(int32_t attrId) {
  for (const SlotOfAttr& s : kSlots) {
    if (s.id == attrId) return s.slot;
  }
  return nullptr;
}

// Detaches each record of the object's chain in turn and either files it in its slot or frees it.
// An object with no attributes still yields an empty node but counts an item problem. Null comes
// back only when the node itself cannot be allocated.
ItemNode* ReadItemNode(ConversionContext* ctx, int32_t uid) {
  ItemNode* node = NewModelNode<ItemNode>();
  if (node == nullptr) return nullptr;
  AttrRecord* chain = ReadObject(*ctx, uid, false);
  if (chain == nullptr) ++ctx->problemFlags.itemProblems;
  while (chain != nullptr) {
    // Step to the next record before detaching this one. Clearing its next means a record that is
    // slotted or freed does not take the rest of the chain with it.
    AttrRecord* record = std::exchange(chain, chain->next);
    record->next = nullptr;
    AttrRecord* ItemNode::*slot = ItemSlotOf(record->id);
    if (slot != nullptr) {
      ReplaceSlot(&(node->*slot), record);
    } else {
      FreeAttrList(record);
    }
  }
  return node;
}

// Gives ReadNewItemNodes a set of its own that is dropped on return, so nothing in it is shared
// with any other call.
ItemNode* ReadItemNodes(ConversionContext* ctx, const AttrRecord* list) {
  std::unordered_set<int32_t> ownList;
  return ReadNewItemNodes(ctx, list, ownList);
}

ItemNode* ReadNewItemNodes(ConversionContext* ctx, const AttrRecord* list,
                           std::unordered_set<int32_t>& seen) {
  // The uids named by the list go through TakeUids with the caller's set, and are then read in the
  // order left in uids.
  std::vector<int32_t> uids = UidsOfList(*ctx, list, true);
  TakeUids(*ctx, uids, seen);
  return ReadNodes(ctx, uids);
}

void FreeItemNodes(ItemNode* chain) {
  while (chain != nullptr) {
    ItemNode* next = chain->next;
    // Each slot's records are freed before the node's block, and next was read first because the
    // block is released.
    for (AttrRecord* ItemNode::*slot : kAllSlots) FreeAttrList(chain->*slot);
    FreeSizedBlock(chain);
    chain = next;
  }
}

}  // namespace vorn
