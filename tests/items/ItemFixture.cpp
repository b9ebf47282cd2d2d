#include "items/ItemFixture.h"

#include <numeric>

namespace vorn::test {

double ItemDocument::PageTx(const SpreadLayout& layout, size_t page) const {
  double total = 0;
  for (const PageDef& p : layout.pages) total += p.width;
  double before = 0;
  for (size_t i = 0; i < page; ++i) before += layout.pages[i].width;
  return before - total / 2;
}

ItemDocument::Spread ItemDocument::AddPagedSpread(bool master, const SpreadLayout& layout,
                                                  const std::vector<int32_t>& layerUids) {
  Spread s;
  s.uid = NextUid();
  const int32_t defaultLayer = layers().empty() ? 0 : layers().front();
  const auto layerOf = [&](size_t i) { return i < layerUids.size() ? layerUids[i] : defaultLayer; };
  const int32_t pagesLayer = NextUid();
  for (size_t i = 0; i < layout.pages.size(); ++i) {
    const PageDef& p = layout.pages[i];
    const int32_t page = NextUid();
    model.Add(page, kPageClass)
        .Attr(347, FixtureData().I32(s.uid).I32(pagesLayer).I32(0))
        .Attr(340, RectData(0, 0, p.width, p.height))
        .Attr(337, Translation(PageTx(layout, i), -p.height / 2));
    s.pages.push_back(page);
  }
  model.Add(pagesLayer, kSpreadLayerClass)
      .Attr(770, FixtureData().I32(defaultLayer).I16(0))
      .Attr(771, FixtureData().I32(s.uid).I32(s.uid).UidList(s.pages));
  std::vector<int32_t> spreadLayers{pagesLayer};
  for (size_t i = 0; i < layout.layerKinds.size(); ++i) {
    const int32_t layer = NextUid();
    model.Add(layer, kSpreadLayerClass)
        .Attr(770, FixtureData().I32(layerOf(i)).I16(int16_t(layout.layerKinds[i])));
    layerItems_[layer];
    layerSpread_[layer] = s.uid;
    s.itemLayers.push_back(layer);
    spreadLayers.push_back(layer);
  }
  model.Add(s.uid, master ? kMasterSpreadClass : kSpreadClass)
      .Attr(1283, FixtureData().I32(s.uid).I32(0).UidList(spreadLayers));
  ListSpread(master, s.uid);
  return s;
}

FixtureObject& ItemDocument::AddItem(const Spread& spread, int32_t classId, int32_t uid,
                                     const std::vector<int32_t>& content, size_t layer, bool listed) {
  const int32_t itemLayer = spread.itemLayers.at(layer);
  if (listed) layerItems_[itemLayer].push_back(uid);
  FixtureObject& o = model.Add(uid, classId);
  o.Attr(347, FixtureData().I32(spread.uid).I32(itemLayer).UidList(content));
  return o;
}

std::vector<uint8_t> ItemDocument::Write() {
  for (const auto& [layer, items] : layerItems_) {
    for (FixtureObject& o : model.objects) {
      if (o.uid == layer)
        o.Attr(771, FixtureData().I32(layerSpread_[layer]).I32(layerSpread_[layer]).UidList(items));
    }
  }
  return Bytes();
}

int32_t RecordingSink::InstallBox(ConversionContext*, const ItemNode& item, BoxRecord* box) {
  SeenBox seen;
  seen.uid = item.uid;
  seen.box = *box;
  seen.box.pathGeometry = 0;
  seen.box.runAround.boxOutline = seen.box.runAround.pictureOutline = 0;
  seen.outlineHeader = PathGeometryHeader(box->pathGeometry);
  for (int32_t s = 0; s < seen.outlineHeader.subpathCount; ++s) {
    const PathSubpath sub = PathGeometrySubpath(box->pathGeometry, s);
    std::vector<PathPoint> points;
    for (int32_t k = 0; k < sub.pointCount; ++k) points.push_back(PathGeometryPoint(box->pathGeometry, s, k));
    seen.outline.push_back(points);
  }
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
    ctx.pageOrigin = {-m.tx * 65536, m.ty * 65536};
  }
  ctx.masterMode = master ? 1 : 0;
  ConvertSpreadItems(&ctx, spread);
  ctx.masterMode = 0;
}

}  // namespace vorn::test
