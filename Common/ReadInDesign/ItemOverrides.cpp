// The pages of the spread the walk converts, and the master copies its pages and items stand in
// for: a page's override list (5124) and an item that names its master item (5156) each delete
// the copy on one host page, the one made for the page that overrides it, so that the other
// pages of the spread keep theirs.
#include <algorithm>
#include <cmath>

#include "Common/ReadInDesign/ItemWalkParts.h"
#include "Common/dbgLogger/dbgLogger.h"

namespace vorn {

namespace {

int32_t WalkMode(const ConversionContext* ctx) { return ctx->masterMode != 0 ? 1 : 0; }

// The spread of a uid in the list of the mode being converted. The stages convert spreads in
// list order, so the search starts after `after` (a record of that list, or none) and then goes
// round from the head.
const SpreadRecord* FindSpread(const ConversionContext* ctx, int32_t uid, const SpreadRecord* after) {
  for (const SpreadRecord* s = after != nullptr ? after->next : nullptr; s != nullptr; s = s->next) {
    if (s->uid == uid) return s;
  }
  const SpreadRecord* s =
      ctx->masterMode != 0 ? ctx->documentLists.masterSpreads : ctx->documentLists.spreads;
  for (; s != nullptr; s = s->next) {
    if (s->uid == uid) return s;
  }
  return nullptr;
}

// Calls f(page node, place) for the spread's pages (its first spread layer's items), the place
// being that of the node's host page among those made for the spread: from the last where the
// pages are made from the last.
template <typename F>
void ForEachPagePlace(const ConversionContext* ctx, const SpreadRecord* spread, F f) {
  if (spread == nullptr || spread->layers == nullptr) return;
  int32_t count = 0;
  for (const ItemNode* page = spread->layers->items; page != nullptr; page = page->next) ++count;
  const bool fromTheLast = PagesMadeFromTheLast(ctx);
  int32_t j = 0;
  for (const ItemNode* page = spread->layers->items; page != nullptr; page = page->next, ++j)
    f(page, fromTheLast ? count - 1 - j : j);
}

// The host page of a place of the walk's spread (the current page record numbers the spread's
// first page).
MasterCopy CopyOn(const ConversionContext* ctx, int32_t place, int32_t masterItem) {
  return MasterCopy{ctx->currentPageRecord[0], ctx->currentPageRecord[3] + place, masterItem};
}

}  // namespace

size_t NearestExtent(const std::vector<SpreadExtent>& extents, double x) {
  size_t best = 0;
  double distance = std::numeric_limits<double>::infinity();
  for (size_t k = 0; k < extents.size(); ++k) {
    if (extents[k].empty()) continue;
    const double d = x < extents[k].left    ? extents[k].left - x
                     : x > extents[k].right ? x - extents[k].right
                                            : 0;
    if (d < distance) {
      distance = d;
      best = k;
    }
  }
  return best;
}

SpreadExtent RectExtent(ConversionContext* ctx, const AttrRecord* bounds, const DocMatrix& m) {
  SpreadExtent e;
  if (!HasAttrData(bounds)) return e;
  ByteCursor c = AttrCursor(*ctx, bounds);
  DocRect r;
  ReadRect(r, *ctx, c);
  if (!c.ok()) return e;
  for (const double x : {r.left, r.right})
    for (const double y : {r.top, r.bottom}) e.Add(m.a * x + m.c * y + m.tx);
  if (!std::isfinite(e.left) || !std::isfinite(e.right)) return SpreadExtent{};
  return e;
}

void TakeWalkPages(ConversionContext* ctx, const SpreadRecord* spread) {
  WalkPages& w = ctx->walkPages;
  const int32_t mode = WalkMode(ctx);
  if (w.masterMode == mode && w.spreadUid == spread->uid) return;
  const SpreadRecord* full = FindSpread(ctx, spread->uid, w.masterMode == mode ? w.spread : nullptr);
  w = WalkPages{};
  w.spreadUid = spread->uid;
  w.masterMode = mode;
  w.spread = full;
  // Reading where the pages stand counts no problem: the spread stages read their transforms.
  const ProblemFlags flags = ctx->problemFlags;
  const ContainerProblems problems = ctx->problems;
  ForEachPagePlace(ctx, full != nullptr ? full : spread, [&](const ItemNode* page, int32_t place) {
    w.placeOfPage.emplace(page->uid, place);
    if (size_t(place) >= w.extents.size()) w.extents.resize(size_t(place) + 1);
    w.extents[size_t(place)] = RectExtent(ctx, page->bounds, ReadItemTransform(ctx, page->transform));
    const OverrideList list = ReadOverrideList(ctx, page->overrideList);
    if (!list.damaged)
      for (const int32_t item : list.items) w.listedOn.emplace(item, place);
  });
  ctx->problemFlags = flags;
  ctx->problems = problems;
}

int32_t PageIndexInSpread(const ConversionContext* ctx, int32_t spreadUid, int32_t pageUid) {
  const WalkPages& w = ctx->walkPages;
  if (w.masterMode == WalkMode(ctx) && w.spreadUid == spreadUid) {
    const auto it = w.placeOfPage.find(pageUid);
    return it != w.placeOfPage.end() ? it->second : 0;
  }
  int32_t found = -1;
  ForEachPagePlace(ctx, FindSpread(ctx, spreadUid, nullptr), [&](const ItemNode* page, int32_t place) {
    if (page->uid == pageUid && found < 0) found = place;
  });
  return std::max(found, 0);
}

int32_t PagePlaceAt(const ConversionContext* ctx, double x) {
  return int32_t(NearestExtent(ctx->walkPages.extents, x));
}

void DeleteCopyOverriddenBy(ConversionContext* ctx, const ItemNode* node, int32_t place, bool guide) {
  const auto listed = ctx->walkPages.listedOn.find(node->uid);
  if (listed != ctx->walkPages.listedOn.end()) place = listed->second;
  const MasterCopy copy = CopyOn(ctx, place, AttrInt32At(ctx, node->overriddenMasterItem, 0));
  if (guide) {
    CurrentItemWalkSink().DeleteOverriddenGuide(ctx, copy);
  } else {
    CurrentItemWalkSink().DeleteOverriddenBox(ctx, copy);
  }
}

OverrideList ReadOverrideList(ConversionContext* ctx, const AttrRecord* list) {
  OverrideList out;
  if (!HasAttrData(list)) return out;
  ByteCursor c = AttrCursor(*ctx, list);
  const int32_t count = ReadInt32(*ctx, c);
  if (count == 0 && c.ok() && c.AtEnd()) return out;
  // Each list is counted again; a count the data cannot hold is cut to what it holds. True when
  // the list holds the count it should.
  const auto readList = [&](std::vector<int32_t>& uids) {
    const int32_t n = ReadInt32(*ctx, c);
    const size_t held = c.remaining() / sizeof(int32_t);
    const size_t take = n > 0 ? std::min(size_t(n), held) : 0;
    for (size_t i = 0; i < take; ++i) uids.push_back(ReadInt32(*ctx, c));
    return n == count && take == size_t(std::max(n, 0));
  };
  const bool masters = readList(out.masterItems);
  const bool items = readList(out.items);
  out.damaged = !c.ok() || count < 0 || !masters || !items || !c.AtEnd();
  return out;
}

void DeleteOverriddenItems(ConversionContext* ctx, const ItemNode* node) {
  if (!HasAttrData(node->overrideList)) return;
  const OverrideList list = ReadOverrideList(ctx, node->overrideList);
  // A damaged list deletes nothing: its counts cannot say which of its values are master items
  // (a first count too large takes the second list's count for one).
  if (list.damaged) {
    ++ctx->problemFlags.itemProblems;
    VORN_LOG("Override list of item %d is damaged (%d bytes): %d master items and %d items read, none deleted",
             int(node->uid), int(node->overrideList->length), int(list.masterItems.size()),
             int(list.items.size()));
    return;
  }
  // The copies on the host page made for this page: a node that is not one of the walk's pages
  // takes the first.
  const auto page = ctx->walkPages.placeOfPage.find(node->uid);
  const int32_t place = page != ctx->walkPages.placeOfPage.end() ? page->second : 0;
  ItemWalkSink& sink = CurrentItemWalkSink();
  for (const int32_t masterItem : list.masterItems) {
    const MasterCopy copy = CopyOn(ctx, place, masterItem);
    sink.DeleteOverriddenBox(ctx, copy);
    sink.DeleteOverriddenGuide(ctx, copy);
  }
}

}  // namespace vorn
