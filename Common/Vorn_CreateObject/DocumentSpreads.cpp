// "CreatSpreads": the document pages spread by spread, with their sections, margins, columns and
// masters, then each spread's items; the layer pass and the text chains afterwards.
//
// A host spread is at most 48 in wide: the pages of a wider single-sided spread go to several
// host spreads, each set up with its own pages' margins, columns and masters, and each item goes
// to the host spread of the pages it stands on. Where the pages are made from the last (the flag
// of preference 1331), each page's items go with the host page made for it.
#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>
#include <vector>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/ItemWalk.h"
#include "Common/ReadInDesign/ItemWalkParts.h"
#include "Common/ReadInDesign/PathGeometry.h"
#include "Common/Vorn_CreateObject/ConversionProgress.h"
#include "Common/Vorn_CreateObject/Layers.h"
#include "Common/Vorn_CreateObject/PageOps.h"
#include "Common/Vorn_CreateObject/SpreadPages.h"
#include "Common/Vorn_CreateObject/Spreads.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"

namespace vorn {

namespace {

// Insertion codes of a page: the first page of a spread, a later page; the code of a page that
// starts a new host spread because the spread would grow wider than the host takes; the bits a
// facing document adds to pages left of the spine.
constexpr int32_t kFirstOfSpread = 133;
constexpr int32_t kLaterInSpread = 129;
constexpr int32_t kNewHostSpread = 4;
constexpr int32_t kLeftOfSpine = 96;
constexpr double kMaxSpreadWidth = 226492416.0;  // 48 in
// Where a guide keeps the uid of what owns it (its spread or a page) and its orientation.
constexpr size_t kGuideOwnerOffset = 8;
constexpr size_t kGuideOrientationOffset = 12;
// Groups inside groups are looked into this deep for where they stand.
constexpr int32_t kMaxPlaceDepth = 16;

// The state of the pass over the document spreads.
struct DocumentPass {
  double x1 = 0;          // the horizontal position of page 1
  int32_t page = 1;       // the last page made
  bool firstPage = true;  // the document's first page (which the new document has) is still to use
  int32_t result = 0;
};

// The pages of one host spread among the pages made for an InDesign spread: the first (from 0)
// and how many.
struct HostPart {
  int32_t first = 0;
  int32_t count = 0;
};

// The insertion code of the j-th of n pages of a spread; run counts the pages of the host spread
// so far in a document without facing pages.
int32_t LocationCode(const ConversionContext* ctx, int32_t j, int32_t n, int32_t* run) {
  if (ctx->facingPages != 0) {
    if (j == 0) return kFirstOfSpread + kLeftOfSpine;
    return j < n / 2 ? kLaterInSpread + kLeftOfSpine : kLaterInSpread;
  }
  if (j == 0) return kFirstOfSpread;
  // A host spread takes pages up to 48 in: a page that would pass that starts a new one.
  if (double(*run + 1) * ctx->pageSize.width > kMaxSpreadWidth) {
    *run = 1;
    return kNewHostSpread;
  }
  ++*run;
  return kLaterInSpread;
}

// The page nodes in the order their host pages are made: from the last with the flag of
// preference 1331. Host page j of the spread takes node j of this list for its section, its
// margins and columns, its master, and the items and guides that stand on the node's page.
std::vector<ItemNode*> PagesInHostOrder(const ConversionContext* ctx, std::vector<ItemNode*> nodes) {
  if (PagesMadeFromTheLast(ctx)) std::reverse(nodes.begin(), nodes.end());
  return nodes;
}

// Inserts the pages of a spread and runs the section rule for each; answers how many pages the
// spread got and, in *parts, how they fall into host spreads. A page the host refuses ends the
// spread's pages there.
int32_t InsertSpreadPages(ConversionContext* ctx, const std::vector<ItemNode*>& pages, DocumentPass& pass,
                          std::vector<HostPart>* parts) {
  const int32_t wanted = pages.empty() ? 1 : int32_t(pages.size());
  int32_t run = 1, made = 0;
  parts->assign(1, HostPart{});
  for (int32_t j = 0; j < wanted; ++j) {
    if (pass.firstPage) {
      pass.firstPage = false;
    } else {
      const int32_t code = LocationCode(ctx, j, wanted, &run);
      ShowStepLabel(ctx, "insertPage");
      const int32_t status = XTInsertPages(ctx->hostDocument, pass.page, 1, code, 0, 1);
      if (status != 0) {
        VORN_LOG("XTInsertPages %d, returned error=%d(%#x)", pass.page, status, status);
        break;
      }
      ++pass.page;
      if (code == kNewHostSpread) parts->push_back(HostPart{made, 0});
    }
    ++made;
    ++parts->back().count;
    if (j < int32_t(pages.size())) {
      ShowStepLabel(ctx, "pageItem");
      ApplySectionRule(ctx, pass.page, pages[size_t(j)]);
    }
  }
  return made;
}

// Places, sets up and gives their masters to the host pages of the host spread whose first page
// is f; page k of it takes node k of `pages`.
void SetUpSpreadPages(ConversionContext* ctx, const std::vector<ItemNode*>& pages,
                      const hostapi::HostPageRecord& r, int32_t f, double x1) {
  const int32_t doc = ctx->hostDocument;
  int32_t spreadBox = 0;
  if (XTGetSpreadBox(doc, r.spread, &spreadBox) != 0) return;
  SpreadBoxPages box(spreadBox);
  if (!box) return;
  const double width = ctx->pageSize.width;
  const bool firstOfDocument = r.spread == 1 && r.pageInSpread == 1;
  for (int32_t k = 0; k < box.count() && size_t(k) < pages.size(); ++k) {
    hostapi::HostSpreadPage& page = box.page(k);
    const ItemNode* node = pages[size_t(k)];
    if (ctx->facingPages != 0 && HasAttrData(node->transform)) {
      uint8_t side = 0;
      XTGetFirstPageSide(doc, &side);
      ByteCursor c = AttrCursor(*ctx, node->transform);
      DocMatrix m;
      ReadMatrix(m, *ctx, c);
      const double pos = (side - 1) * width + x1 + m.tx * kFixedUnit - page.rect[1];
      if ((pos >= width || pos <= -width) && !firstOfDocument) XTOffsetRect(page.rect, TruncToInt32(pos), 0);
    }
    ApplyPageNode(ctx, node, page);
  }
  box.Write();
  for (int32_t k = 0; k < box.count() && size_t(k) < pages.size(); ++k) {
    ShowStepLabel(ctx, "mastToPage");
    const int32_t master = MasterIndexForPage(ctx, pages[size_t(k)]->kept5135);
    if (master != 0) XTApplyMaster(doc, master, f + k, f + k);
  }
}

// ---- Where an item stands, for a spread split over host spreads ----

// Where a page item stands across its spread: its outline's or its bounds' extent, a group's
// members' together. Each group of the spread is entered once (`entered`), as the walk converts
// each item once: groups that list each other cost no more than the lists they hold.
SpreadExtent ItemExtent(ConversionContext* ctx, const ItemNode* node, const DocMatrix& parent, int32_t depth,
                        std::unordered_set<int32_t>& entered) {
  SpreadExtent e;
  if (depth > kMaxPlaceDepth) return e;
  if (ItemClassOf(ctx, node) == kGroupClass) {
    if (!entered.insert(node->uid).second) return e;
    DocMatrix g = ReadItemTransform(ctx, node->groupTransform);
    MultiplyMatrix(&g, g, parent);
    ItemNode* members = ReadItemNodes(ctx, node->contentList);
    for (const ItemNode* m = members; m != nullptr; m = m->next)
      e.Add(ItemExtent(ctx, m, g, depth + 1, entered));
    FreeItemNodes(members);
    return e;
  }
  DocMatrix m = ReadItemTransform(ctx, node->transform);
  MultiplyMatrix(&m, m, parent);
  PathGeometry path = ReadPathGeometry(ctx, node->pathGeometry, m, false);
  if (path != 0) {
    const HostRect b = PathGeometryHeader(path).bounds;
    FreePathGeometry(path);
    e.Add(b.left / kFixedUnit + m.tx);
    e.Add(b.right / kFixedUnit + m.tx);
    return e;
  }
  return RectExtent(ctx, node->bounds, m);
}

// The extents of the host parts' pages in the spread.
std::vector<SpreadExtent> PartExtents(ConversionContext* ctx, const std::vector<ItemNode*>& pages,
                                      const std::vector<HostPart>& parts) {
  std::vector<SpreadExtent> extents(parts.size());
  for (size_t k = 0; k < parts.size(); ++k) {
    for (int32_t j = parts[k].first; j < parts[k].first + parts[k].count && size_t(j) < pages.size(); ++j)
      extents[k].Add(RectExtent(ctx, pages[size_t(j)]->bounds, ReadItemTransform(ctx, pages[size_t(j)]->transform)));
  }
  return extents;
}

// The part of a page node (by the part of its host page), or of an item (a page's guide by its
// page, a horizontal guide of the spread with the first part, anything else by where it stands).
size_t PartOfItem(ConversionContext* ctx, const ItemNode* node, const std::vector<ItemNode*>& pages,
                  const std::vector<HostPart>& parts, const std::vector<SpreadExtent>& extents,
                  std::unordered_set<int32_t>& entered) {
  const auto partOfPage = [&](int32_t uid) -> std::optional<size_t> {
    for (size_t k = 0; k < parts.size(); ++k)
      for (int32_t j = parts[k].first; j < parts[k].first + parts[k].count && size_t(j) < pages.size(); ++j)
        if (pages[size_t(j)]->uid == uid) return k;
    return std::nullopt;
  };
  if (const auto page = partOfPage(node->uid)) return *page;
  if (ItemClassOf(ctx, node) == kGuideClass) {
    if (!HasAttrData(node->guide)) return 0;
    const int32_t owner = AttrInt32At(ctx, node->guide, kGuideOwnerOffset);
    if (owner != AttrInt32At(ctx, node->contentList, 0)) return partOfPage(owner).value_or(0);
    if (AttrInt16At(ctx, node->guide, kGuideOrientationOffset) != 0) return 0;
    return NearestExtent(extents, AttrDoubleAt(ctx, node->guide, 0));
  }
  const SpreadExtent e = ItemExtent(ctx, node, kIdentityMatrix, 0, entered);
  return e.empty() ? 0 : NearestExtent(extents, e.centre());
}

// The items of a spread split by part (a run of its pages): for each part, copies of the
// spread's layers whose chains hold copies of that part's nodes (the document model's chains
// stay as they are).
class SpreadParts {
 public:
  SpreadParts(ConversionContext* ctx, const SpreadRecord* s, const std::vector<ItemNode*>& pages,
              const std::vector<HostPart>& parts)
      : spread_(*s), parts_(parts.size()), views_(parts.size()) {
    // Reading where items stand counts no problem twice: the walk reads them again.
    const ProblemFlags flags = ctx->problemFlags;
    const ContainerProblems problems = ctx->problems;
    const std::vector<SpreadExtent> extents = PartExtents(ctx, pages, parts);
    std::unordered_set<int32_t> entered;
    for (const SpreadLayerRecord* l = s->layers; l != nullptr; l = l->next) {
      for (PartLayers& p : parts_) p.layers.push_back(Layer{*l, {}});
      for (const ItemNode* n = l->items; n != nullptr; n = n->next)
        parts_[PartOfItem(ctx, n, pages, parts, extents, entered)].layers.back().items.push_back(*n);
    }
    ctx->problemFlags = flags;
    ctx->problems = problems;
  }
  SpreadParts(const SpreadParts&) = delete;
  SpreadParts& operator=(const SpreadParts&) = delete;

  // The spread as the walk sees it for part k: its layers with that part's items only.
  const SpreadRecord* View(size_t k) {
    PartLayers& p = parts_[k];
    for (size_t i = 0; i < p.layers.size(); ++i) {
      Layer& l = p.layers[i];
      for (size_t n = 0; n < l.items.size(); ++n) l.items[n].next = n + 1 < l.items.size() ? &l.items[n + 1] : nullptr;
      l.record.items = l.items.empty() ? nullptr : &l.items.front();
      l.record.next = i + 1 < p.layers.size() ? &p.layers[i + 1].record : nullptr;
    }
    SpreadRecord& view = views_[k];
    view = spread_;
    view.layers = p.layers.empty() ? nullptr : &p.layers.front().record;
    view.next = nullptr;
    return &view;
  }

 private:
  struct Layer {
    SpreadLayerRecord record;
    std::vector<ItemNode> items;
  };
  struct PartLayers {
    std::vector<Layer> layers;
  };
  SpreadRecord spread_;
  std::vector<PartLayers> parts_;
  std::vector<SpreadRecord> views_;
};

// ---- One spread ----

// Items converted onto the pages of a host spread: the spread (or the part of it) that holds
// them, the page node they are placed from and the host page that node is paired with.
struct Placement {
  const SpreadRecord* items;
  const ItemNode* originPage;
  int32_t hostPage;
};

// One host spread of S (all of S when it has only one): its page record, its pages set up, the
// master copies S hides deleted, its items converted. False when its first page is unknown.
bool BuildHostSpread(ConversionContext* ctx, const SpreadRecord* s, const std::vector<ItemNode*>& pages,
                     const std::vector<Placement>& placements, int32_t first, int32_t spreadFirst,
                     DocumentPass& pass) {
  const int32_t doc = ctx->hostDocument;
  ShowStepLabel(ctx, "xtGoPage");
  GoToPage(doc, first);
  ShowStepLabel(ctx, "xtGetPgNm");
  hostapi::HostPageRecord r{};
  if (GetPageInfo(doc, first, 0, &r) != 0 || r.state == hostapi::kPageInvalid) {
    VORN_LOG("Invalid SpreadBox: pageNum=%d", pass.page);
    return false;
  }
  StorePageRecord(ctx, r);
  // Page guides are numbered from the InDesign spread's first page, whichever host spread holds
  // them.
  ctx->currentPageRecord[3] = spreadFirst;
  SetUpSpreadPages(ctx, pages, r, first, pass.x1);
  if (!ShowsMasterItems(ctx, s)) {
    DeleteMasterItemsOnPage(ctx, r.spread);
    DeleteMasterGuidesOnPage(ctx, r.spread);
  }
  ShowStepLabel(ctx, "readPage");
  ForgetMasterCopies(ctx);  // the pages' masters were applied, or their copies deleted, since
  for (const Placement& p : placements) {
    if (p.originPage != nullptr) SetPageOrigin(ctx, p.originPage);
    hostapi::HostPageRecord page = r;
    if (p.hostPage == first || GetPageInfo(doc, p.hostPage, 0, &page) == 0) SetHostPageOrigin(ctx, page);
    ConvertSpreadItems(ctx, p.items);
  }
  StripItemTagsOnPage(ctx, r.spread);
  StripGuideIdsOnPage(ctx, r.spread);
  return true;
}

// The pages among which a spread's items are shared out: the host spreads' pages together (each
// host spread places its items from its first page), or, where pages are made from the last,
// each page alone, so that a page's items go with the host page that carries its master.
std::vector<HostPart> ItemSlots(const ConversionContext* ctx, const std::vector<HostPart>& parts, int32_t made,
                                size_t pageCount) {
  if (!PagesMadeFromTheLast(ctx) || pageCount == 0) return parts;
  std::vector<HostPart> slots;
  for (int32_t j = 0; j < made && size_t(j) < pageCount; ++j) slots.push_back(HostPart{j, 1});
  return slots;
}

void BuildSpread(ConversionContext* ctx, SpreadRecord* s, DocumentPass& pass) {
  ShowStepLabel(ctx, "spread");
  if (StepProgress(ctx) != 0) {
    pass.result = -1;
    return;
  }
  if (s->layers == nullptr) return;
  const std::vector<ItemNode*> pages = PagesInHostOrder(ctx, PageNodes(s));
  std::vector<HostPart> parts;
  const int32_t made = InsertSpreadPages(ctx, pages, pass, &parts);
  if (made == 0) return;
  const int32_t f = pass.page - (made - 1);
  const std::vector<HostPart> slots = ItemSlots(ctx, parts, made, pages.size());
  if (slots.size() == 1) {
    BuildHostSpread(ctx, s, pages, {Placement{s, pages.empty() ? nullptr : pages.front(), f}}, f, f, pass);
    return;
  }
  SpreadParts split(ctx, s, pages, slots);
  for (const HostPart& part : parts) {
    if (part.count == 0) continue;
    const auto begin = pages.begin() + std::min<ptrdiff_t>(part.first, ptrdiff_t(pages.size()));
    const auto end = pages.begin() + std::min<ptrdiff_t>(part.first + part.count, ptrdiff_t(pages.size()));
    std::vector<Placement> placements;
    for (size_t k = 0; k < slots.size(); ++k) {
      const HostPart& slot = slots[k];
      if (slot.first < part.first || slot.first >= part.first + part.count) continue;
      const ItemNode* origin = size_t(slot.first) < pages.size() ? pages[size_t(slot.first)] : nullptr;
      placements.push_back(Placement{split.View(k), origin, f + slot.first});
    }
    if (!BuildHostSpread(ctx, s, std::vector<ItemNode*>(begin, end), placements, f + part.first, f, pass) &&
        part.first == 0)
      return;
  }
}

}  // namespace

int32_t BuildDocumentSpreads(ConversionContext* ctx) {
  if (ctx == nullptr) return 0;
  DocumentPass pass;
  hostapi::HostPageRecord first{};
  hostapi::Fixed x = 0, y = 0;
  if (GetPageInfo(ctx->hostDocument, 1, 0, &first) == 0 &&
      XTGetPagePosition(ctx->hostDocument, &first, &x, &y) == 0)
    pass.x1 = x;
  for (SpreadRecord* s = ctx->documentLists.spreads; s != nullptr; s = s->next) {
    BuildSpread(ctx, s, pass);
    FreeGroupArray(ctx);
    FreeTableArray(ctx);
  }
  ShowStepLabel(ctx, "mastLayers");
  AssignItemLayers(ctx);
  if (CheckProgressAndCancel(ctx) != 0) return pass.result;
  XTSetCurrentBox(0);
  if (pass.result == 0) {
    ShowStepLabel(ctx, "fixChains");
    LinkTextChains(ctx, 0);
  }
  return pass.result;
}

}  // namespace vorn
