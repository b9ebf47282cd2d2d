// Page items as the document model keeps them: one node per item object, its attribute records
// sorted into fixed slots by attribute id, chained to the next item of the same list.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "Common/ReadInDesign/ObjectStore.h"

namespace vorn {

struct ConversionContext;

// One page item. Every slot holds the item's record of that id (the last one when the object
// has several), detached from the object's chain, or none. Slots named "kept" are carried for
// the builder and read by nothing in the item walk.
struct ItemNode {
  int32_t uid = 0;
  AttrRecord* contentList = nullptr;           // 347: int32 count at 8, content uids from 12
  AttrRecord* pictureLink = nullptr;           // 35844
  AttrRecord* transform = nullptr;             // 337 or 1484: six doubles a, b, c, d, tx, ty
  AttrRecord* groupTransform = nullptr;        // 1037
  AttrRecord* bounds = nullptr;                // 340 or 1501: left, top, right, bottom
  AttrRecord* pathGeometry = nullptr;          // 5675
  AttrRecord* kept5685 = nullptr;              // 5685
  AttrRecord* graphicAttrs = nullptr;          // 28163
  AttrRecord* contentKind = nullptr;           // 5667: int16, 0 makes a picture frame empty
  AttrRecord* kept279 = nullptr;               // 279
  AttrRecord* insets = nullptr;                // 14115
  AttrRecord* kept260 = nullptr;               // 260
  AttrRecord* kept1320 = nullptr;              // 1320
  AttrRecord* kept1306 = nullptr;              // 1306
  AttrRecord* kept5135 = nullptr;              // 5135
  AttrRecord* textOnPath = nullptr;            // 45834
  AttrRecord* textWrap = nullptr;              // 14083
  AttrRecord* singleRunText = nullptr;         // 26129: int16 flag at 0
  AttrRecord* guide = nullptr;                 // 13064
  AttrRecord* kept11309 = nullptr;             // 11309
  AttrRecord* label = nullptr;                 // 11275: two counted strings, the second is the name
  AttrRecord* overrideList = nullptr;          // 5124
  AttrRecord* masterItemFlag = nullptr;        // 5157: int32
  AttrRecord* overriddenMasterItem = nullptr;  // 5156: int32 uid of a master item
  ItemNode* next = nullptr;
};

// The slot of an attribute id, or none for ids the node does not keep.
AttrRecord* ItemNode::*ItemSlotOf(int32_t attrId);

// Reads the objects an item list attribute names (int32 count at data offset 8, uids from 12),
// one node each, in list order. An attribute without data gives none. A count larger than the
// data holds is cut to what it holds (and sets the damage flag); an item the list names again
// is read once (and sets the damage flag).
ItemNode* ReadItemNodes(ConversionContext* ctx, const AttrRecord* list);
// ReadItemNodes for the document model: a uid already in `seen` (an object listed twice, or
// already in the model) is passed over and sets the damage flag; the others are added to it.
ItemNode* ReadNewItemNodes(ConversionContext* ctx, const AttrRecord* list, std::unordered_set<int32_t>& seen);
// A zeroed node with the object's records in their slots; an object that cannot be read adds
// 1 to the item problem counter and leaves the slots empty. The caller stores the uid. None only
// when the memory cannot be had.
ItemNode* ReadItemNode(ConversionContext* ctx, int32_t uid);
// Frees every node of the chain with the records in its slots.
void FreeItemNodes(ItemNode* chain);

}  // namespace vorn
