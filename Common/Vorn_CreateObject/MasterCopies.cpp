// The master copies a page's items stand in for, deleted page by page: each host page of a
// spread carries its own copy of a master item (as many copies as pages on the master), and an
// override deletes the copy on its page only. The copies are indexed once per spread, boxes by
// the item id of their master-item tag and the page under their middle, guides by owner and
// item id, so that a deletion costs no walk over the spread.
#include <array>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Common/ReadInDesign/SpreadExtent.h"
#include "Common/Vorn_CreateObject/BoxRecordOps.h"
#include "Common/Vorn_CreateObject/BoxTags.h"
#include "Common/Vorn_CreateObject/PageOps.h"
#include "Common/Vorn_CreateObject/SpreadPages.h"
#include "Public/HostWrappers.h"

namespace vorn {

// The master copies of one host spread of the view shown.
struct MasterCopies {
  int32_t document = 0;
  int32_t masterView = 0;
  int32_t spread = 0;
  int32_t firstPage = 0;            // 0: the spread has no pages
  std::vector<SpreadExtent> pages;  // each page across the spread (16.16)
  bool boxesRead = false;
  // (item id, page index) -> the boxes tagged with the item on that page, back to front.
  std::unordered_map<uint64_t, std::vector<int32_t>> boxes;
  bool guidesRead = false;
  // Per owner (0 the spread, 1 + k its page k) and kind: the item ids of its guides, in the
  // host's order.
  std::vector<std::array<std::vector<int32_t>, 2>> guides;
  std::unordered_set<uint64_t> guideOwners;  // (item id, owner) of the guides that carry an id
};

namespace {

uint64_t Key(int32_t itemId, int32_t slot) { return (uint64_t(uint32_t(itemId)) << 32) | uint32_t(slot); }

int32_t MasterViewShown(int32_t document) {
  int32_t layout = 0;
  XTLayoutOfDocument(document, &layout);
  return XTMasterViewShown(layout) != 0 ? 1 : 0;
}

// The index of a spread of the view shown: made again for another spread, view or document.
MasterCopies& CopiesOf(ConversionContext* ctx, int32_t spread) {
  const int32_t doc = ctx->hostDocument;
  const int32_t view = MasterViewShown(doc);
  std::shared_ptr<MasterCopies>& index = ctx->masterCopies;
  if (index != nullptr && index->document == doc && index->masterView == view && index->spread == spread)
    return *index;
  index = std::make_shared<MasterCopies>();
  index->document = doc;
  index->masterView = view;
  index->spread = spread;
  index->firstPage = FirstPageOfSpread(ctx, spread);
  int32_t box = 0;
  if (index->firstPage != 0 && XTGetSpreadBox(doc, spread, &box) == 0) {
    SpreadBoxPages record(box);
    for (int32_t k = 0; k < record.count(); ++k) {
      SpreadExtent page;
      page.Add(record.page(k).rect[1]);
      page.Add(record.page(k).rect[3]);
      index->pages.push_back(page);
    }
  }
  return *index;
}

// The index of a page among the spread's, -1 for a page of another spread.
int32_t PageIndexOf(const MasterCopies& c, int32_t page) {
  const int64_t k = int64_t(page) - c.firstPage;
  return c.firstPage != 0 && k >= 0 && k < int64_t(c.pages.size()) ? int32_t(k) : -1;
}

// Every tagged box of the spread, on the page under its middle (or the nearest).
void ReadBoxes(ConversionContext* ctx, MasterCopies& c) {
  c.boxesRead = true;
  ForEachBoxOfSpread(ctx->hostDocument, c.spread, 1, [&c](int32_t box) {
    int32_t itemId = 0;
    hostapi::Fixed b[4] = {};
    if (!ReadBoxTag(box, kTagMasterItem, &itemId) || !GetBoxBounds(box, b)) return;
    const size_t k = NearestExtent(c.pages, (double(b[1]) + double(b[3])) / 2);
    c.boxes[Key(itemId, int32_t(k))].push_back(box);
  });
}

// The guide list of an owner: its number in the view shown and which.
int32_t OwnerNumber(const MasterCopies& c, size_t owner) {
  return owner == 0 ? c.spread : c.firstPage + int32_t(owner) - 1;
}
int32_t OwnerWhich(size_t owner) { return owner == 0 ? kSpreadGuides : kPageGuides; }

// The item ids of an owner's guides of one kind, as the host has them now.
void ReadGuideIds(MasterCopies& c, size_t owner, size_t kind) {
  const int32_t number = OwnerNumber(c, owner), which = OwnerWhich(owner);
  const int32_t count = GuideCount(number, kGuideKinds[kind], which);
  std::vector<int32_t>& ids = c.guides[owner][kind];
  ids.clear();
  for (int32_t i = 0; i < count; ++i) {
    hostapi::HostGuideRecord g{};
    if (GetGuide(number, kGuideKinds[kind], i, &g, which) != 0) break;
    ids.push_back(g.itemId);
    if (g.itemId != 0) c.guideOwners.insert(Key(g.itemId, int32_t(owner)));
  }
}

void ReadGuides(MasterCopies& c) {
  c.guidesRead = true;
  c.guides.resize(c.pages.size() + 1);
  for (size_t owner = 0; owner < c.guides.size(); ++owner)
    for (size_t kind = 0; kind < 2; ++kind) ReadGuideIds(c, owner, kind);
}

// Whether the guide at an index of the list still carries the item id (a host that keeps its
// guides in order of position may have put a guide added since before it).
bool GuideCarries(const MasterCopies& c, size_t owner, size_t kind, size_t index, int32_t itemId) {
  hostapi::HostGuideRecord g{};
  return GetGuide(OwnerNumber(c, owner), kGuideKinds[kind], int32_t(index), &g, OwnerWhich(owner)) == 0 &&
         g.itemId == itemId;
}

// Deletes the guides of one list that carry the item id: from the last, so that the places of
// those before stay as the index has them. Where the host's list no longer matches the index, it
// is read again, once.
void DeleteGuidesOf(MasterCopies& c, size_t owner, size_t kind, int32_t itemId) {
  std::vector<int32_t>& ids = c.guides[owner][kind];
  bool reread = false;
  for (size_t i = ids.size(); i-- > 0;) {
    if (ids[i] != itemId) continue;
    if (!GuideCarries(c, owner, kind, i, itemId)) {
      if (reread) continue;
      reread = true;
      ReadGuideIds(c, owner, kind);
      i = ids.size();
      continue;
    }
    if (DeleteGuide(OwnerNumber(c, owner), kGuideKinds[kind], int32_t(i), OwnerWhich(owner)) == 0)
      ids.erase(ids.begin() + std::ptrdiff_t(i));
  }
}

}  // namespace

void DeleteOverriddenMasterBox(ConversionContext* ctx, int32_t spread, int32_t page, int32_t itemId) {
  MasterCopies& c = CopiesOf(ctx, spread);
  const int32_t k = PageIndexOf(c, page);
  if (k < 0) return;
  if (!c.boxesRead) ReadBoxes(ctx, c);
  const auto it = c.boxes.find(Key(itemId, k));
  if (it == c.boxes.end()) return;
  DeleteBox(it->second.front(), 0);  // the backmost, the first the spread's boxes show
  it->second.erase(it->second.begin());
  if (it->second.empty()) c.boxes.erase(it);
}

void DeleteOverriddenMasterGuide(ConversionContext* ctx, int32_t spread, int32_t page, int32_t itemId) {
  MasterCopies& c = CopiesOf(ctx, spread);
  const int32_t k = PageIndexOf(c, page);
  if (k < 0) return;
  if (!c.guidesRead) ReadGuides(c);
  for (const size_t owner : {size_t(0), size_t(k) + 1}) {
    if (c.guideOwners.erase(Key(itemId, int32_t(owner))) == 0) continue;
    for (size_t kind = 0; kind < 2; ++kind) DeleteGuidesOf(c, owner, kind, itemId);
    c.guideOwners.erase(Key(itemId, int32_t(owner)));  // a list read again lists those left
  }
}

void ForgetMasterCopies(ConversionContext* ctx) { ctx->masterCopies.reset(); }

}  // namespace vorn
