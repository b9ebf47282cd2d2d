// The item walk: spreads, layers, groups, guides and override lists.
#include "Common/ReadInDesign/ItemWalk.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/ItemWalkParts.h"
#include "Common/ReadInDesign/Swatches.h"
#include "Common/Vorn_CreateObject/ConversionProgress.h"
#include "Common/dbgLogger/dbgLogger.h"

namespace vorn {

namespace {

// Class ids that ConvertPageItem converts as frames. Because 0 is included, an item with no
// content list, or whose content object has no class entry, is still converted as a frame.
constexpr int32_t kFrameClasses[] = {0, 9473, kSplineItemClass, 26123};
// A layer reference holds the layer uid first and its kind as an int16 at this offset.
constexpr size_t kLayerKindOffset = 4;
// Only these two kinds are converted; a layer reference of any other kind is skipped.
constexpr int16_t kFrontLayerKind = 0;
constexpr int16_t kBackLayerKind = 1;
// A guide record holds its position as a double at 0, its owner uid at 8 and its orientation as an
// int16 at 12.
constexpr size_t kGuideOwnerOffset = 8;
constexpr size_t kGuideOrientationOffset = 12;
constexpr int32_t kGroupGrowStep = 4;

// While gSink is null the default sink is used. SetItemWalkSink installs a replacement and returns
// the previous one so that it can be put back.
ItemWalkSink gDefaultSink;
ItemWalkSink* gSink = nullptr;

// Refuses an item nested too deep, and one converted already: under its first parent, or
// further out when it holds itself. Each item is converted once, whatever the paths to it.
bool EnterItem(ConversionContext* ctx, int32_t uid) {
  // Depth is checked before the uid is recorded, so an item refused for depth is not marked
  // converted and can still be converted through a shallower path.
  if (ctx->itemPath.depth >= kMaxItemNesting) {
    ++ctx->problemFlags.itemProblems;
    VORN_LOG("Item %d refused: it is nested more than %d deep", int(uid), int(kMaxItemNesting));
    return false;
  }
  // insert reports false for a uid already in the set. ConvertSpreadItems clears the set around
  // each master spread.
  if (!ctx->convertedItems.insert(uid).second) {
    ++ctx->problemFlags.itemProblems;
    VORN_LOG(
        "Item %d refused: it was converted already (it holds itself, or a second group or frame "
        "holds it)",
        int(uid));
    return false;
  }
  // Each successful EnterItem must be matched by one LeaveItem, as ConvertPageItem does.
  ++ctx->itemPath.depth;
  return true;
}

void LeaveItem(ConversionContext* ctx) {
  if (ctx->itemPath.depth > 0) --ctx->itemPath.depth;
}

// The uids of the document's layer objects, each once, in the document's order.
std::vector<int32_t> LayerObjectUids(const ConversionContext* ctx) {
  // The linear find keeps each uid's first position, so duplicates in layerObjects do not cause a
  // layer object to get two passes.
  std::vector<int32_t> uids;
  for (const AttrRecord* r = ctx->layerObjects; r != nullptr; r = r->next) {
    if (std::find(uids.begin(), uids.end(), r->key) == uids.end()) uids.push_back(r->key);
  }
  return uids;
}

// The top edge of the spread's first page, from its own transform and bounds.
PageTop SpreadPageTop(ConversionContext* ctx, const SpreadRecord* spread) {
  // The first item of the first spread layer is taken as the first page. Without it, or without
  // its transform, the result is an empty PageTop, and ReadGuide then falls back to the page
  // origin.
  const ItemNode* page = spread->layers != nullptr ? spread->layers->items : nullptr;
  if (page == nullptr || !HasAttrData(page->transform)) return {};
  ByteCursor tc = AttrCursor(*ctx, page->transform);
  DocMatrix m;
  ReadMatrix(m, *ctx, tc);
  DocRect bounds;
  if (HasAttrData(page->bounds)) {
    ByteCursor bc = AttrCursor(*ctx, page->bounds);
    ReadRect(bounds, *ctx, bc);
    // Unreadable bounds are replaced by an empty rectangle, so the transform's ty alone sets the
    // top.
    if (!bc.ok()) bounds = {};
  }
  const double top = (m.ty + bounds.top) * kFixedUnit;
  // A short transform read or a non-finite top leaves the top unknown.
  if (!tc.ok() || !std::isfinite(top)) return {};
  return {1, top};
}

void ConvertTopLevelItem(ConversionContext* ctx, ItemNode* node, int32_t layerUid) {
  // Every top-level item starts from unit text scale. The anchored boxes, run ranges and current
  // text box gathered while converting it are pasted or released before the next item, and groups
  // are built after each item.
  ctx->textScale = {kFixedUnit, 0, kFixedUnit};
  ConvertPageItem(ctx, node, layerUid, nullptr, nullptr);
  PasteAnchoredBoxes(ctx);
  FreeAnchoredItems(ctx);
  FreeRunRanges(ctx);
  ctx->currentTextBox = 0;
  BuildGroups(ctx);
}

// One pass over the spread's layers: every layer, or (filter given) those of one layer object.
// False when the conversion is to stop.
bool ConvertLayerPass(ConversionContext* ctx, const SpreadRecord* spread, const int32_t* filter) {
  // A cancel found before the pass starts returns false, which ends the layer-object loop in
  // ConvertSpreadItems.
  if (CheckProgressAndCancel(ctx) != 0) return false;
  for (const SpreadLayerRecord* layer = spread->layers; layer != nullptr; layer = layer->next) {
    if (CheckProgressAndCancel(ctx) != 0) return true;  // the next pass's check ends the walk
    if (!HasAttrData(layer->layerRef)) continue;
    ByteCursor c = AttrCursor(*ctx, layer->layerRef);
    const int32_t layerUid = ReadInt32(*ctx, c);
    // The kind is read before the filter is applied, so both fields come from the same cursor.
    c.Seek(kLayerKindOffset);
    const int16_t kind = ReadInt16(*ctx, c);
    if (filter != nullptr && layerUid != *filter) continue;
    if (kind != kFrontLayerKind && kind != kBackLayerKind) continue;
    for (ItemNode* node = layer->items; node != nullptr; node = node->next) {
      ConvertTopLevelItem(ctx, node, layerUid);
    }
  }
  return true;
}

ByteCursor CursorAt(const ConversionContext* ctx, const AttrRecord* r, size_t offset) {
  ByteCursor c = AttrCursor(*ctx, r);
  c.Seek(offset);
  return c;
}

}  // namespace

// ---- Shared readers ----

int16_t AttrInt16At(const ConversionContext* ctx, const AttrRecord* r, size_t offset) {
  // Each reader opens a fresh cursor at the given offset, so reads at different offsets do not
  // depend on one another.
  ByteCursor c = CursorAt(ctx, r, offset);
  return ReadInt16(*ctx, c);
}

int32_t AttrInt32At(const ConversionContext* ctx, const AttrRecord* r, size_t offset) {
  ByteCursor c = CursorAt(ctx, r, offset);
  return ReadInt32(*ctx, c);
}

double AttrDoubleAt(const ConversionContext* ctx, const AttrRecord* r, size_t offset) {
  ByteCursor c = CursorAt(ctx, r, offset);
  return ReadDouble(*ctx, c);
}

// Paged and older formats keep class ids in different tables. A uid found in neither gives 0,
// which kFrameClasses treats as a frame.
int32_t ObjectClass(const ConversionContext* ctx, int32_t uid) {
  if (IsPagedFormat(*ctx)) {
    const ObjectEntry* entry = FindObjectEntry(*ctx, uid, false);
    return entry != nullptr ? entry->classId : 0;
  }
  const DirEntryOld* entry = FindDirEntry(*ctx, uid);
  return entry != nullptr ? entry->classId : 0;
}

int32_t OverriddenMasterUid(const ConversionContext* ctx, const ItemNode* node) {
  // A node reports its own uid only when its master-item flag is present and nonzero. Otherwise it
  // reports 0.
  return HasAttrData(node->masterItemFlag) && AttrInt32At(ctx, node->masterItemFlag, 0) != 0 ? node->uid : 0;
}

// ---- The sink ----

int32_t ItemWalkSink::InstallBox(ConversionContext* ctx, const ItemNode&, BoxRecord* box) {
  // Each default sink method forwards to one conversion routine and adds nothing of its own.
  return BuildBoxFromItem(ctx, box);
}

void ItemWalkSink::AddGuide(ConversionContext*, const ItemNode&, const GuideRequest& g) {
  CreateRulerGuide(g.kind, g.position, g.number, g.spreadGuide, g.itemUid);
}

void ItemWalkSink::DeleteOverriddenBox(ConversionContext* ctx, const MasterCopy& copy) {
  DeleteOverriddenMasterBox(ctx, copy.spread, copy.page, copy.masterItem);
}

void ItemWalkSink::DeleteOverriddenGuide(ConversionContext* ctx, const MasterCopy& copy) {
  DeleteOverriddenMasterGuide(ctx, copy.spread, copy.page, copy.masterItem);
}

int ItemWalkSink::FindSwatch(ConversionContext* ctx, SwatchRecord* out, int32_t colourId) {
  return FindSwatchById(ctx, out, colourId);
}

void ItemWalkSink::ReadStory(ConversionContext* ctx, const ItemNode& item, int32_t box, int32_t pathFlag) {
  ReadFrameStory(ctx, &item, box, pathFlag);
}

void ItemWalkSink::FillSingleRun(ConversionContext* ctx, int32_t box, const AttrRecord* text,
                                 const ItemScale& scale) {
  FillSingleRunTextBox(ctx, box, text, &scale);
}

void ItemWalkSink::ReadPicture(ConversionContext* ctx, const AttrRecord* contentList, BoxRecord* box,
                               const DocMatrix& frameTransform) {
  ReadPlacedGraphic(ctx, contentList, box, frameTransform);
}

// The default does nothing with a group's members. ReadGroup calls it while the members and their
// box ids are still alive, just before freeing them.
void ItemWalkSink::GroupRead(ConversionContext*, const ItemNode&, const ItemNode*, const int32_t*, int32_t) {}

ItemWalkSink& CurrentItemWalkSink() { return gSink != nullptr ? *gSink : gDefaultSink; }

ItemWalkSink* SetItemWalkSink(ItemWalkSink* sink) { return std::exchange(gSink, sink); }

// ---- The walk ----

bool PagesMadeFromTheLast(const ConversionContext* ctx) { return ctx->masterMode == 0 && ctx->pref1331Flag != 0; }

// With no layer objects, one pass converts every layer. Otherwise there is one pass per layer
// object in document order, so items follow layer-object order rather than spread-layer order, and
// a cancelled pass ends the loop.
void ConvertSpreadItems(ConversionContext* ctx, const SpreadRecord* spread) {
  if (spread == nullptr) return;
  // A master spread's items are converted once for each master based on it: each conversion of
  // a master spread counts its own items, and leaves none counted for the document's spreads.
  const bool master = ctx->masterMode != 0;
  // Also cleared beforehand, so uids recorded by an earlier walk do not refuse this master
  // spread's items.
  if (master) ctx->convertedItems.clear();
  // This must run before any item is converted, because override deletion and guide placement read
  // ctx->walkPages and guides also read pageTop.
  TakeWalkPages(ctx, spread);
  ctx->pageTop = SpreadPageTop(ctx, spread);
  const std::vector<int32_t> layers = LayerObjectUids(ctx);
  if (layers.empty()) {
    ConvertLayerPass(ctx, spread, nullptr);
  } else {
    for (const int32_t layer : layers) {
      if (!ConvertLayerPass(ctx, spread, &layer)) break;
    }
  }
  if (master) ctx->convertedItems.clear();
}

int32_t ItemClassOf(const ConversionContext* ctx, const ItemNode* node) {
  if (node == nullptr || node->contentList == nullptr) return 0;
  return ObjectClass(ctx, node->contentList->key);
}

int32_t ConvertPageItem(ConversionContext* ctx, ItemNode* node, int32_t layerUid, const DocMatrix* parent,
                        const AnchorInfo* anchor) {
  if (node == nullptr) return 0;
  // Each item starts at the host page origin, which ReadGuide and frame placement add to their
  // positions.
  ctx->itemOrigin = ctx->hostPageOrigin;
  const int32_t classId = ItemClassOf(ctx, node);
  // Guides return before EnterItem, so they are neither depth-limited nor recorded as converted.
  if (classId == kGuideClass) {
    ReadGuide(ctx, node);
    return 0;
  }
  const bool group = classId == kGroupClass;
  const bool frame =
      std::find(std::begin(kFrameClasses), std::end(kFrameClasses), classId) != std::end(kFrameClasses);
  // Any other class makes no box, but its override list still deletes the master copies it names.
  if (!group && !frame) {
    DeleteOverriddenItems(ctx, node);
    return 0;
  }
  if (!EnterItem(ctx, node->uid)) return 0;
  int32_t box = 0;
  if (group) {
    ReadGroup(ctx, node, layerUid, parent);
  } else {
    box = ConvertFrame(ctx, node, layerUid, parent, anchor);
  }
  LeaveItem(ctx);
  return box;
}

DocMatrix ReadItemTransform(ConversionContext* ctx, const AttrRecord* attr) {
  // An absent transform gives identity without any problem. A short or non-finite one counts an
  // item problem and also falls back to identity.
  if (!HasAttrData(attr)) return kIdentityMatrix;
  ByteCursor c = AttrCursor(*ctx, attr);
  DocMatrix m;
  ReadMatrix(m, *ctx, c);
  const double values[] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
  if (c.ok() &&
      std::all_of(std::begin(values), std::end(values), [](double v) { return std::isfinite(v); })) {
    return m;
  }
  ++ctx->problemFlags.itemProblems;
  VORN_LOG("Damaged transform (attribute %d of item %d)", int(attr->id), int(attr->key));
  return kIdentityMatrix;
}

int32_t ReadGroup(ConversionContext* ctx, ItemNode* node, int32_t layerUid, const DocMatrix* parent) {
  const int32_t stop = CheckProgressAndCancel(ctx);
  if (stop != 0) return stop;
  DocMatrix g = ReadItemTransform(ctx, node->groupTransform);
  // The group's own transform is combined with the parent's, so its members receive the whole
  // chain of transforms.
  if (parent != nullptr) MultiplyMatrix(&g, g, *parent);
  MemHandle& groups = ctx->recordArrays.groups;
  // The group array is created the first time a group is read.
  if (groups == 0) groups = NewMemHandle(int32_t(sizeof(GroupRecord)), 0, kGroupGrowStep, 1);
  auto* record = groups != 0 ? static_cast<GroupRecord*>(AppendMemHandleElements(groups, 1, 1)) : nullptr;
  if (record == nullptr) return 0;
  record->itemNode = node;
  record->parent = ctx->groupWalk.openGroup;
  record->parentSlot = ctx->groupWalk.openSlot;
  // The record is unlocked before the members are converted, because nested groups append to the
  // same array. It is found again afterwards by its index, not through this pointer.
  UnlockMemHandle(groups);
  // Members record index + 1 as their open group.
  const int32_t index = MemHandleCount(groups) - 1;
  ItemNode* members = ReadItemNodes(ctx, node->contentList);
  std::vector<int32_t> boxIds;
  int32_t status = 0;
  // Saved so that the open group and slot are restored after the loop, whether or not it was
  // cancelled.
  const GroupWalk outer = ctx->groupWalk;
  for (ItemNode* m = members; m != nullptr; m = m->next) {
    status = CheckProgressAndCancel(ctx);
    if (status != 0) break;
    const TextScaleValues saved = ctx->textScale;
    ctx->groupWalk.openGroup = index + 1;
    // The slot is the member's position in boxIds. For example, the third member gets slot 2,
    // which is where its box id lands.
    ctx->groupWalk.openSlot = int32_t(boxIds.size());
    // A member that makes no box, such as a group, a guide or a refused item, still takes a slot
    // holding 0, so the slots stay aligned with the member order.
    boxIds.push_back(ConvertPageItem(ctx, m, layerUid, &g, nullptr));
    // Only opacity and the blend flag are restored between members. Any other text-scale field a
    // member changes carries over to the next member.
    ctx->textScale.opacity = saved.opacity;
    ctx->textScale.blendFlag = saved.blendFlag;
  }
  ctx->groupWalk.openGroup = outer.openGroup;
  ctx->groupWalk.openSlot = outer.openSlot;
  CurrentItemWalkSink().GroupRead(ctx, *node, members, boxIds.data(), int32_t(boxIds.size()));
  FreeItemNodes(members);
  MemHandle list = 0;
  if (!boxIds.empty()) {
    list = NewMemHandle(int32_t(sizeof(int32_t)), int32_t(boxIds.size()), 0, 1);
    auto* ids = static_cast<int32_t*>(LockMemHandle(list));
    if (ids != nullptr) std::copy(boxIds.begin(), boxIds.end(), ids);
    UnlockMemHandle(list);
  }
  // The record is fetched again by index because the array may have grown while the members were
  // read.
  auto* stored = static_cast<GroupRecord*>(MemHandleElementAt(groups, index, 1));
  if (stored != nullptr) {
    stored->members = list;
    stored->itemNode = nullptr;  // nested groups' nodes go with their parent's member list
    UnlockMemHandle(groups);
  } else {
    // If the record cannot be reached, the id list is freed rather than left unowned.
    FreeMemHandle(list);
  }
  // Returns the cancel status, which is 0 when every member was converted.
  return status;
}

void ReadGuide(ConversionContext* ctx, const ItemNode* node) {
  if (!HasAttrData(node->guide) || !HasAttrData(node->contentList)) return;
  ByteCursor c = AttrCursor(*ctx, node->guide);
  const double position = ReadDouble(*ctx, c) * kFixedUnit;
  c.Seek(kGuideOwnerOffset);
  const int32_t owner = ReadInt32(*ctx, c);
  c.Seek(kGuideOrientationOffset);
  const int16_t orientation = ReadInt16(*ctx, c);
  GuideRequest guide{};
  // A nonzero orientation gives kind 2, placed in y relative to the first page's top when that is
  // known and otherwise to the page origin. Zero gives kind 1, placed in x.
  if (orientation != 0) {
    const double top = ctx->pageTop.known != 0 ? -ctx->pageTop.y : -ctx->pageOrigin.y;
    guide.kind = 2;
    guide.position = position + ctx->itemOrigin.y + top;
  } else {
    guide.kind = 1;
    guide.position = position + ctx->itemOrigin.x + ctx->pageOrigin.x;
  }
  // The content list's first int32 names the guide's spread. An owner equal to it marks a guide of
  // the spread rather than of a page.
  const int32_t spreadUid = AttrInt32At(ctx, node->contentList, 0);
  // The guide's page among the spread's: its own, or for a guide of the spread the page it
  // crosses (a horizontal one, the first).
  int32_t place = 0;
  if (owner == spreadUid) {
    guide.spreadGuide = 1;
    guide.number = ctx->currentPageRecord[0];
    // The unscaled position is matched against the page extents, which RectExtent also builds in
    // document units before scaling.
    if (guide.kind == 1) place = PagePlaceAt(ctx, AttrDoubleAt(ctx, node->guide, 0));
  } else {
    // The place is found among the spread's pages, and an owner that is not found gives place 0.
    // The guide is then numbered from the spread's first page record.
    place = PageIndexInSpread(ctx, spreadUid, owner);
    guide.number = ctx->currentPageRecord[3] + place;
  }
  // In master mode the guide carries its own uid when it is flagged as a master item. In a
  // document spread, a guide that names a master item deletes that item's copy on the guide's
  // page.
  if (ctx->masterMode != 0) {
    guide.itemUid = OverriddenMasterUid(ctx, node);
  } else if (HasAttrData(node->overriddenMasterItem)) {
    DeleteCopyOverriddenBy(ctx, node, place, true);
  }
  CurrentItemWalkSink().AddGuide(ctx, *node, guide);
}

}  // namespace vorn
