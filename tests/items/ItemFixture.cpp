/*
 * Copies what the item walk hands to RecordingSink into its vectors, numbering boxes from
 * nextBoxId. Walk finds a spread by uid, sets the page origin from the transform of the first item
 * in the spread's first layer, and converts the spread with master mode on only during that call.
 */
#include "items/ItemFixture.h"

namespace vorn::test {

int32_t RecordingSink::InstallBox(ConversionContext*, const ItemNode& item, BoxRecord* box) {
  SeenBox seen;
  seen.uid = item.uid;
  seen.box = *box;
  // The geometry handles are zeroed so the stored copy keeps no handle; the outline's points are
  // copied into `outline` instead.
  seen.box.pathGeometry = 0;
  seen.box.runAround.boxOutline = seen.box.runAround.pictureOutline = 0;
  seen.outlineHeader = PathGeometryHeader(box->pathGeometry);
  for (int32_t s = 0; s < seen.outlineHeader.subpathCount; ++s) {
    seen.outline.push_back(PathGeometryPoints(box->pathGeometry, s));
  }
  // With nextBoxId 0 the box keeps the id the walk gave it; otherwise ids count up from the
  // field's value, 100, 101 and so on.
  if (nextBoxId != 0) box->hostBoxId = nextBoxId++;
  seen.box.hostBoxId = box->hostBoxId;
  boxes.push_back(seen);
  return 0;
}

int RecordingSink::FindSwatch(ConversionContext*, SwatchRecord* out, int32_t colourId) {
  const auto it = swatches.find(colourId);
  if (it == swatches.end()) return 0;
  *out = it->second;
  return 1;
}

void RecordingSink::GroupRead(ConversionContext*, const ItemNode& group, const ItemNode* members,
                              const int32_t* boxIds, int32_t count) {
  SeenGroup g{group.uid, {}, std::vector<int32_t>(boxIds, boxIds + count)};
  for (const ItemNode* m = members; m != nullptr; m = m->next) g.members.push_back(m->uid);
  groups.push_back(g);
}

const SeenBox* RecordingSink::Box(int32_t uid) const {
  for (const SeenBox& b : boxes) {
    if (b.uid == uid) return &b;
  }
  return nullptr;
}

void ItemWalkTest::Walk(ConversionContext& ctx, int32_t spreadUid, bool master) {
  const SpreadRecord* spread = master ? ctx.documentLists.masterSpreads : ctx.documentLists.spreads;
  while (spread != nullptr && spread->uid != spreadUid) spread = spread->next;
  ASSERT_NE(spread, nullptr) << "no spread " << spreadUid;
  ctx.hostPageOrigin = {};
  const ItemNode* page = spread->layers != nullptr ? spread->layers->items : nullptr;
  if (page != nullptr && HasAttrData(page->transform)) {
    ByteCursor c = AttrCursor(ctx, page->transform);
    DocMatrix m;
    ReadMatrix(m, ctx, c);
    // Points become 65536ths with x negated: a page at tx -306 gives an origin x of 306 * 65536.
    ctx.pageOrigin = {-m.tx * 65536, m.ty * 65536};
  }
  ctx.masterMode = master ? 1 : 0;
  ConvertSpreadItems(&ctx, spread);
  // Reset so a later walk of a document spread does not run in master mode.
  ctx.masterMode = 0;
}

}  // namespace vorn::test
