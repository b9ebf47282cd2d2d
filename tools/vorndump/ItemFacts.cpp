/*
 * Runs the shared spread item walk over a document's master spreads and then its spreads, with a
 * recording sink in place of a real host. The sink captures each spread's boxes, guides,
 * overridden master items, text-frame stories and groups into a SpreadFact. Before each walk,
 * SetUpSpread sets the context's page origin and page record, and masterMode is set for each
 * chain. After each walk, the page rectangles are read. Items are then placed on the page that
 * holds their centre, and page guides are made relative to their page.
 */
#include "ItemFacts.h"

#include <cmath>
#include <map>

#include "Common/ReadInDesign/ItemWalk.h"
#include "Common/ReadInDesign/Stories.h"
#include "Common/ReadInDesign/Swatches.h"
#include "Common/Vorn_CreateObject/SpreadPages.h"
#include "DocumentFacts.h"

namespace vorndump {

namespace {

using vorn::BoxRecord;
using vorn::ConversionContext;
using vorn::ItemNode;

// Host values divided by this give points: 36 × 65536 gives 36.0.
constexpr double kUnit = 65536.0;

// Any type that is neither text nor picture reads "empty".
const char* ContentName(int32_t type) {
  return type == vorn::kContentText ? "text" : type == vorn::kContentPicture ? "picture" : "empty";
}

const char* ShapeName(int32_t type) {
  switch (type) {
    case vorn::kShapeLine:
      return "line";
    case vorn::kShapeOpenBezier:
      return "open path";
    case vorn::kShapeRectangle:
      return "rectangle";
    case vorn::kShapeBevelCorners:
      return "bevel rectangle";
    case vorn::kShapeConcaveCorners:
      return "concave rectangle";
    case vorn::kShapeRoundCorners:
      return "rounded rectangle";
    case vorn::kShapeOval:
      return "oval";
    case vorn::kShapeClosedBezier:
      return "closed path";
    default:
      return "?";
  }
}

Rect InPoints(const vorn::HostRect& r) {
  return {r.left / kUnit, r.top / kUnit, r.right / kUnit, r.bottom / kUnit};
}

// The swatch record of a colour uid from the decoded lists, if any.
bool FindDecodedSwatch(const ConversionContext* ctx, int32_t uid, vorn::SwatchRecord* out) {
  // The first list is searched before the second, so a uid present in both returns its first-list
  // record.
  for (vorn::MemHandle h : {ctx->recordArrays.swatches, ctx->recordArrays.secondSwatches}) {
    const int32_t n = vorn::MemHandleCount(h);
    const auto* swatches = static_cast<const vorn::SwatchRecord*>(vorn::LockMemHandle(h));
    bool found = false;
    for (int32_t i = 0; swatches != nullptr && i < n && !found; ++i) {
      if (swatches[i].uid == uid) {
        *out = swatches[i];
        found = true;
      }
    }
    // Unlocked before returning, found or not, so no handle stays locked.
    vorn::UnlockMemHandle(h);
    if (found) return true;
  }
  return false;
}

// Records what the walk hands over. Boxes get ids of their own so that the walk goes on as it
// does after a real installation; colours are shown by their InDesign uid; each text frame's
// story is noted (StoryFacts reads it); pictures are not read.
class RecordingSink : public vorn::ItemWalkSink {
 public:
  // The SpreadFact is not owned; in WalkChain it is a local that outlives the sink.
  explicit RecordingSink(SpreadFact* spread) : spread_(spread) {}

  int32_t InstallBox(ConversionContext* ctx, const ItemNode& item, BoxRecord* box) override {
    spread_->items.push_back(Describe(ctx, item, *box));
    // Ids count up from 1 for each sink, so each spread numbers its boxes anew.
    box->hostBoxId = ++lastBox_;
    return 0;
  }
  void AddGuide(ConversionContext*, const ItemNode& item, const vorn::GuideRequest& g) override {
    // Guides are held until the spread's pages are known; AddGuides converts them.
    guides_.push_back({item.uid, g});
  }
  void DeleteOverriddenBox(ConversionContext*, const vorn::MasterCopy& copy) override {
    // Only the master item's uid is noted; nothing is deleted.
    spread_->overridden.push_back(copy.masterItem);
  }
  void DeleteOverriddenGuide(ConversionContext*, const vorn::MasterCopy&) override {}
  int FindSwatch(ConversionContext* ctx, vorn::SwatchRecord* out, int32_t colourId) override {
    // Always succeeds, so every colour shows, by its uid.
    return SwatchShownByUid(ctx, out, colourId);
  }
  void ReadStory(ConversionContext* ctx, const ItemNode& item, int32_t, int32_t pathFlag) override {
    TextFrameFact f{item.uid, pathFlag, 0, 0};
    // A frame is recorded only when FrameStory finds its story.
    if (vorn::FrameStory(ctx, &item, pathFlag, &f.story, &f.index)) spread_->textFrames.push_back(f);
  }
  // Text runs and picture data are not read, so these do nothing.
  void FillSingleRun(ConversionContext*, int32_t, const vorn::AttrRecord*, const vorn::ItemScale&) override {}
  void ReadPicture(ConversionContext*, const vorn::AttrRecord*, BoxRecord*, const vorn::DocMatrix&) override {
  }
  void GroupRead(ConversionContext*, const ItemNode& group, const ItemNode* members, const int32_t*,
                 int32_t count) override {
    GroupFact g{group.uid, 0, {}};
    // Stops at count members or at the end of the list, whichever comes first: count 3 with two
    // nodes gives two members.
    for (const ItemNode* m = members; m != nullptr && int32_t(g.members.size()) < count; m = m->next) {
      g.members.push_back(m->uid);
    }
    spread_->groups.push_back(g);
  }

  struct Guide {
    int32_t uid;
    vorn::GuideRequest request;
  };
  const std::vector<Guide>& guides() const { return guides_; }

 private:
  // Shades and opacity become percentages: 32768 / 65536 × 100 gives 50. pathPoints adds up the
  // points of every subpath.
  static ItemFact Describe(const ConversionContext* ctx, const ItemNode& item, const BoxRecord& box) {
    ItemFact f;
    f.uid = item.uid;
    f.sequence = box.sequenceNumber;
    f.content = ContentName(box.contentType);
    f.shape = ShapeName(box.shapeType);
    f.layerUid = box.layerUid;
    // The layer name is looked up for each box, with a scan of the layer array each time.
    f.layer = LayerName(*ctx, box.layerUid);
    f.spreadBounds = InPoints(box.bounds);
    f.rotation = box.rotation / kUnit;
    f.skew = box.skew / kUnit;
    f.flipped = box.mirrored != 0;
    const vorn::PathHeader outline = vorn::PathGeometryHeader(box.pathGeometry);
    for (int32_t s = 0; s < outline.subpathCount; ++s) {
      f.pathPoints += vorn::PathGeometrySubpath(box.pathGeometry, s).pointCount;
    }
    f.strokeWidth = box.frame.width / kUnit;
    f.strokeColour = box.frame.colour;
    f.strokeShade = box.frame.shade / kUnit * 100;
    f.strokeAlignment = box.frame.strokeAlignment;
    f.filled = box.fill.noFill == 0;
    f.fillColour = box.fill.colour;
    f.fillShade = box.fill.shade / kUnit * 100;
    f.blend = box.fill.blend.on != 0;
    f.opacity = box.effects.opacity / kUnit * 100;
    f.runAround = box.runAround.box.kind;
    for (int i = 0; i < 4; ++i) f.runAroundOutsets[i] = box.runAround.box.outsets[i] / kUnit;
    f.columns = box.textFrame.columns;
    for (int i = 0; i < 4; ++i) f.insets[i] = box.textFrame.insets[i] / kUnit;
    f.textOnPath = box.textFrame.pathValues[0] != 0 || box.textFrame.pathValues[1] != 0;
    f.label = NarrowText(box.label);
    f.masterItemUid = box.masterItemUid;
    return f;
  }

  SpreadFact* spread_;
  // Last box id handed out; each box takes the next one.
  int32_t lastBox_ = 0;
  std::vector<Guide> guides_;
};

// Sets the page origins as the spread stages do: the host page at 0, the page origin from the
// spread's first page.
void SetUpSpread(ConversionContext* ctx, const vorn::SpreadRecord* spread, int32_t index, int32_t firstPage) {
  // With no layer or no items, the context's page origin stays as it was.
  ctx->hostPageOrigin = {};
  const ItemNode* first = spread->layers != nullptr ? spread->layers->items : nullptr;
  if (first != nullptr) vorn::SetPageOrigin(ctx, first);
  // The whole page record is zeroed, then slot 0 gets the spread's index and slot 3 its first page
  // number.
  for (int32_t& v : ctx->currentPageRecord) v = 0;
  ctx->currentPageRecord[0] = index;
  ctx->currentPageRecord[3] = firstPage;
}

// The pages' rectangles in the coordinates the walk placed the items in.
std::vector<PageFact> SpreadPages(ConversionContext* ctx, const vorn::SpreadRecord* spread,
                                  int32_t firstPage) {
  std::vector<PageFact> pages;
  // The items of the spread's first layer are read as its pages.
  const ItemNode* page = spread->layers != nullptr ? spread->layers->items : nullptr;
  for (; page != nullptr; page = page->next) {
    // A missing transform gives the identity, and missing bounds give a default DocRect.
    vorn::DocMatrix m = vorn::kIdentityMatrix;
    vorn::DocRect b;
    if (vorn::HasAttrData(page->transform)) {
      vorn::ByteCursor c = vorn::AttrCursor(*ctx, page->transform);
      vorn::ReadMatrix(m, *ctx, c);
    }
    if (vorn::HasAttrData(page->bounds)) {
      vorn::ByteCursor c = vorn::AttrCursor(*ctx, page->bounds);
      vorn::ReadRect(b, *ctx, c);
    }
    const double left = (m.tx + b.left) * kUnit + ctx->pageOrigin.x;
    // With a known page top, top is the page's y in host units minus pageTop.y. Otherwise,
    // pageOrigin.y and the page height are added.
    const double top = ctx->pageTop.known != 0
                           ? (m.ty + b.top) * kUnit - ctx->pageTop.y
                           : (m.ty + b.top) * kUnit + ctx->pageOrigin.y + ctx->pageSize.height;
    // Width and height come from the untransformed bounds, in points.
    const Rect r{left / kUnit, top / kUnit, left / kUnit + (b.right - b.left),
                 top / kUnit + (b.bottom - b.top)};
    int32_t applied = 0;
    if (vorn::HasAttrData(page->kept5135)) {
      vorn::ByteCursor c = vorn::AttrCursor(*ctx, page->kept5135);
      // The value of this attribute, or 0 when the page has none.
      applied = vorn::ReadInt32(*ctx, c);
    }
    // Pages number on from firstPage in list order: firstPage 4 gives pages 4 and 5.
    pages.push_back({page->uid, firstPage + int32_t(pages.size()), r, applied});
  }
  return pages;
}

Rect Relative(const Rect& r, const Rect& page) {
  return {r.left - page.left, r.top - page.top, r.right - page.left, r.bottom - page.top};
}

// Places each item on the page that holds its centre, and each group member in its group.
void AssignPages(SpreadFact* spread) {
  std::map<int32_t, int32_t> groupOf;
  for (const GroupFact& g : spread->groups) {
    // A member listed in two groups keeps the later one.
    for (int32_t member : g.members) groupOf[member] = g.uid;
  }
  // A group that is itself a member gets its parent's uid, and a top-level group gets 0.
  for (GroupFact& g : spread->groups) g.group = groupOf.count(g.uid) != 0 ? groupOf[g.uid] : 0;
  for (ItemFact& item : spread->items) {
    const Rect& s = item.spreadBounds;
    const double cx = (s.left + s.right) / 2;
    const double cy = (s.top + s.bottom) / 2;
    item.bounds = s;
    item.group = groupOf.count(item.uid) != 0 ? groupOf[item.uid] : 0;
    for (size_t i = 0; i < spread->pages.size(); ++i) {
      const Rect& p = spread->pages[i].bounds;
      // Edges are inclusive, so a centre on a shared edge goes to the earlier page. An item on no
      // page keeps its default page and spread-relative bounds.
      if (cx >= p.left && cx <= p.right && cy >= p.top && cy <= p.bottom) {
        item.page = spread->pages[i].number;
        item.bounds = Relative(s, p);
        break;
      }
    }
  }
}

void AddGuides(const RecordingSink& sink, SpreadFact* spread) {
  for (const auto& [uid, g] : sink.guides()) {
    // Kind 2 is horizontal; every other kind is vertical.
    GuideFact f{uid, g.kind == 2 ? "horizontal" : "vertical", g.position / kUnit, 0};
    const int32_t index = spread->pages.empty() ? -1 : g.number - spread->pages.front().number;
    // With pages 4 and 5, a page guide numbered 5 gives index 1, and a horizontal one then loses
    // that page's top. Spread guides, or numbers outside the spread, keep spread positions and
    // page 0.
    if (g.spreadGuide == 0 && index >= 0 && size_t(index) < spread->pages.size()) {
      const Rect& p = spread->pages[size_t(index)].bounds;
      f.page = g.number;
      f.position -= g.kind == 2 ? p.top : p.left;
    }
    spread->guides.push_back(f);
  }
}

void WalkChain(ConversionContext* ctx, const vorn::SpreadRecord* chain, bool master,
               std::vector<SpreadFact>* out, int32_t* nextPage) {
  int32_t index = 0;
  // Index restarts at 0 for each chain.
  for (const vorn::SpreadRecord* s = chain; s != nullptr; s = s->next, ++index) {
    SpreadFact fact;
    fact.master = master;
    fact.uid = s->uid;
    // Every master spread numbers its pages from 1, while spreads carry on from nextPage.
    const int32_t firstPage = master ? 1 : *nextPage;
    SetUpSpread(ctx, s, index, firstPage);
    RecordingSink sink(&fact);
    // The previous sink is put back right after the walk, so only this spread's calls are
    // recorded.
    vorn::ItemWalkSink* previous = vorn::SetItemWalkSink(&sink);
    vorn::ConvertSpreadItems(ctx, s);
    vorn::SetItemWalkSink(previous);
    vorn::FreeGroupArray(ctx);
    // Pages are read after the walk; AssignPages and AddGuides need them.
    fact.pages = SpreadPages(ctx, s, firstPage);
    if (!master) *nextPage += int32_t(fact.pages.size());
    AssignPages(&fact);
    AddGuides(sink, &fact);
    out->push_back(std::move(fact));
  }
}

}  // namespace

int SwatchShownByUid(const ConversionContext* ctx, vorn::SwatchRecord* out, int32_t colourId) {
  // An unknown uid gives a zeroed record that still carries the uid.
  if (!FindDecodedSwatch(ctx, colourId, out)) *out = vorn::SwatchRecord{};
  out->hostColorIndex = colourId;
  return 1;
}

std::vector<SpreadFact> WalkSpreadItems(ConversionContext* ctx) {
  std::vector<SpreadFact> spreads;
  // A salvaged document yields no spreads.
  if (ctx->problemFlags.salvage != 0) return spreads;
  // Shared by both chains but advanced only by document spreads, so their pages start at 1.
  int32_t nextPage = 1;
  ctx->masterMode = 1;
  WalkChain(ctx, ctx->documentLists.masterSpreads, true, &spreads, &nextPage);
  ctx->masterMode = 0;
  WalkChain(ctx, ctx->documentLists.spreads, false, &spreads, &nextPage);
  return spreads;
}

}  // namespace vorndump
