// The stand-in host's layout model: looking up layouts, views, spreads and pages, laying out
// pages, a new layout's content, and applying masters to document pages.
#include "LayoutModel.h"

#include "GroupModel.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace hostsim {

namespace {

DocumentModel& Docs() { return Host::Current().documents(); }
BoxModel& Boxes() { return Host::Current().boxes(); }

// Names given to the masters and the layer that StartLayoutContent creates.
constexpr char16_t kFirstMasterName[] = u"A-Master";
constexpr char16_t kBlankSingleName[] = u"Blank Single";
constexpr char16_t kBlankFacingName[] = u"Blank Facing";
constexpr char16_t kDefaultLayerName[] = u"Default";

}  // namespace

// Linear search that returns the first layer with the id, or null.
const HostLayer* LayerList::Find(int32_t id) const {
  for (const HostLayer& l : layers)
    if (l.id == id) return &l;
  return nullptr;
}

// The non-const overload reuses the const search.
HostLayer* LayerList::Find(int32_t id) { return const_cast<HostLayer*>(std::as_const(*this).Find(id)); }

LayoutAccess FindLayout(int32_t ref) {
  LayoutAccess a;
  a.doc = Docs().DocumentOf(ref);
  if (a.doc == nullptr) return a;
  // When LayoutByRef finds nothing, the document's first layout is used; layout stays null only
  // when the document has no layouts.
  a.layout = Docs().LayoutByRef(ref);
  if (a.layout == nullptr && !a.doc->layouts.empty()) a.layout = &a.doc->layouts.front();
  return a;
}

int32_t SpreadCount(const LayoutContent& c, bool masterView) {
  // In master view, each master counts as one spread.
  return int32_t(masterView ? c.masters.size() : c.spreads.size());
}

HostSpread* SpreadAt(LayoutContent& c, bool masterView, int32_t index) {
  // Spread indexes are 1-based; an index outside 1..count gives null.
  if (index < 1 || index > SpreadCount(c, masterView)) return nullptr;
  return masterView ? &c.masters[size_t(index - 1)].spread : &c.spreads[size_t(index - 1)];
}

int32_t PageCount(const LayoutContent& c, bool masterView) {
  int32_t n = 0;
  if (masterView) {
    for (const HostMaster& m : c.masters) n += int32_t(m.spread.pages.size());
  } else {
    for (const HostSpread& s : c.spreads) n += int32_t(s.pages.size());
  }
  return n;
}

// Example: with spreads of 1, 2 and 2 pages, page 4 is spread 3 at page index 0. Page 0 or any
// page past the last gives an empty PagePlace.
PagePlace FindPage(LayoutContent& c, bool masterView, int32_t pageNumber) {
  PagePlace p;
  if (pageNumber < 1) return p;
  int32_t first = 1;
  for (int32_t k = 1; k <= SpreadCount(c, masterView); ++k) {
    HostSpread* s = SpreadAt(c, masterView, k);
    const int32_t n = int32_t(s->pages.size());
    if (pageNumber < first + n) return {s, k, pageNumber - first};
    first += n;
  }
  return p;
}

// Sums the page counts of the spreads before spreadIndex; an index past the end gives one more
// than the total. The const_cast only lets SpreadAt be reused, and nothing is changed.
int32_t FirstPageOf(const LayoutContent& c, bool masterView, int32_t spreadIndex) {
  int32_t first = 1;
  for (int32_t k = 1; k < spreadIndex && k <= SpreadCount(c, masterView); ++k)
    first += int32_t(SpreadAt(const_cast<LayoutContent&>(c), masterView, k)->pages.size());
  return first;
}

// Looks through every document and layout, masters first, and returns the 1-based master number
// for a master spread and 0 for a document spread.
SpreadAccess FindSpread(int32_t spreadId) {
  for (const auto& d : Docs().documents())
    for (HostLayout& l : d->layouts) {
      LayoutContent& c = l.content;
      for (size_t k = 0; k < c.masters.size(); ++k)
        if (c.masters[k].spread.id == spreadId) return {{d.get(), &l}, &c.masters[k].spread, int32_t(k + 1)};
      for (HostSpread& s : c.spreads)
        if (s.id == spreadId) return {{d.get(), &l}, &s, 0};
    }
  return {};
}

void PlaceSpreadPages(const LayoutContent& c, HostSpread& spread) {
  // In facing layouts the left pages start at a negative x, so the first right page begins at 0.
  // Example: one left and one right page of width W lie at -W..0 and 0..W.
  int32_t leftPages = 0;
  if (c.facing)
    for (const HostPage& p : spread.pages) leftPages += p.left ? 1 : 0;
  for (size_t i = 0; i < spread.pages.size(); ++i) {
    HostPage& p = spread.pages[i];
    // The product is taken in 64 bits before it is narrowed back to Fixed.
    const Fixed x = Fixed((int64_t(i) - leftPages) * c.pageWidth);
    p.rect[0] = 0;
    p.rect[1] = x;
    p.rect[2] = c.pageHeight;
    p.rect[3] = x + c.pageWidth;
  }
}

// The setup's margins 0, 2, 1, 3 become the page's top, bottom, left and right, the order PageJson
// saves them in.
HostPage NewPage(const HostLayout& layout, bool left) {
  HostPage p;
  const PageSetup& s = layout.setup;
  p.margins[0] = s.margins[0];
  p.margins[1] = s.margins[2];
  p.margins[2] = s.margins[1];
  p.margins[3] = s.margins[3];
  p.columns = s.columns;
  p.gutter = s.gutter;
  p.left = left;
  return p;
}

namespace {

HostMaster NewMaster(const HostLayout& layout, std::u16string name, bool twoPages, bool blank) {
  HostMaster m;
  m.name = std::move(name);
  m.blank = blank;
  m.spread.id = Boxes().NewSpreadId();
  // A two-page master has a left page followed by a right page.
  if (twoPages) m.spread.pages.push_back(NewPage(layout, true));
  m.spread.pages.push_back(NewPage(layout, false));
  PlaceSpreadPages(layout.content, m.spread);
  return m;
}

}  // namespace

void StartLayoutContent(HostDocument& doc, HostLayout& layout) {
  LayoutContent& c = layout.content;
  c.pageWidth = layout.setup.width;
  c.pageHeight = layout.setup.height;
  c.facing = layout.setup.facingPages;
  // Masters 1 and 2 are the blank ones and 3 is the A-Master, which the first page uses; the
  // A-Master has two pages only in facing layouts.
  c.masters.push_back(NewMaster(layout, kBlankSingleName, false, true));
  c.masters.push_back(NewMaster(layout, kBlankFacingName, true, true));
  c.masters.push_back(NewMaster(layout, kFirstMasterName, c.facing, false));
  HostSpread first;
  first.id = Boxes().NewSpreadId();
  // The first document page is a right page.
  first.pages.push_back(NewPage(layout, false));
  first.pages.back().master = 3;
  PlaceSpreadPages(c, first);
  c.spreads.push_back(std::move(first));
  c.sections.push_back(HostSection{});
  // The Default layer is made only when the document has no layers, so another layout of the same
  // document does not add a second one.
  if (doc.layers.layers.empty()) {
    HostLayer l;
    l.id = doc.layers.nextId++;
    l.name = kDefaultLayerName;
    doc.layers.layers.push_back(l);
    doc.layers.active = l.id;
  }
}

// ---- Boxes on spreads ----

void BoxBounds(const HostBox& box, Fixed out[4]) {
  // A group uses GroupBounds when that succeeds, and otherwise its own record.
  if (!box.members.empty() && GroupBounds(box, out)) return;
  RecordBounds(box.record, out);
}

void RecordBounds(const hostapi::HostBoxRecord& r, Fixed out[4]) {
  // An outline shape uses its path's bounds when the handle is a shape and OutlineBounds succeeds;
  // otherwise the record's bounds are used.
  if (hostapi::IsOutlineShape(r.shapeType) && r.shape != 0) {
    const HostMemoryBlock* block = Boxes().IsShape(r.shape) ? Boxes().HandleFor(r.shape) : nullptr;
    if (block != nullptr && OutlineBounds(ReadShape(*block), -1, out)) return;
  }
  std::copy(r.bounds, r.bounds + 4, out);
}

void MoveRecord(hostapi::HostBoxRecord& r, Fixed dx, Fixed dy) {
  r.bounds[0] += dy, r.bounds[2] += dy, r.bounds[1] += dx, r.bounds[3] += dx;
  BoxModel& boxes = Boxes();
  // Each shape handle is replaced with a moved copy, so a record that shared handles with another,
  // such as a master box, stops sharing them.
  if (r.shape != 0) r.shape = boxes.CopyShape(r.shape, dx, dy);
  if (r.runaround.outline != 0) r.runaround.outline = boxes.CopyShape(r.runaround.outline, dx, dy);
  if (r.pictureRunaround.outline != 0)
    r.pictureRunaround.outline = boxes.CopyShape(r.pictureRunaround.outline, dx, dy);
}

int32_t PageOfBox(const HostSpread& spread, const HostBox& box) {
  Fixed b[4];
  BoxBounds(box, b);
  // The centre is computed in double so the sum of two Fixed values cannot overflow. Page rects
  // are half-open, so a centre on a shared edge belongs to the right or lower page; -1 means no
  // page.
  const double cy = (double(b[0]) + b[2]) / 2, cx = (double(b[1]) + b[3]) / 2;
  for (size_t i = 0; i < spread.pages.size(); ++i) {
    const Fixed* r = spread.pages[i].rect;
    if (cx >= r[1] && cx < r[3] && cy >= r[0] && cy < r[2]) return int32_t(i);
  }
  return -1;
}

HostSpread* CurrentSpread(LayoutContent& c) {
  const bool master = MasterView(c);
  // In master view this is the shown master's spread; otherwise it is the spread that holds the
  // current page.
  if (master) return SpreadAt(c, true, c.shownMaster);
  const PagePlace p = FindPage(c, false, c.currentPage);
  return p ? p.spread : nullptr;
}

namespace {

// The master page whose items go onto a document page: the master's only page, or its first page
// on the same side of the spine.
int32_t MasterPageFor(const HostSpread& master, const HostPage& page) {
  for (size_t i = 0; i < master.pages.size(); ++i)
    if (master.pages[i].left == page.left) return int32_t(i);
  // Falls back to the master's first page when no page is on the same side.
  return 0;
}

// Which page of its spread a master box belongs to: the page under its centre, else the page
// nearest to it horizontally.
int32_t MasterBoxPage(const HostSpread& spread, const HostBox& box) {
  const int32_t on = PageOfBox(spread, box);
  if (on >= 0) return on;
  Fixed b[4];
  BoxBounds(box, b);
  const double cx = (double(b[1]) + b[3]) / 2;
  int32_t best = 0;
  double bestDistance = -1;
  for (size_t i = 0; i < spread.pages.size(); ++i) {
    const Fixed* r = spread.pages[i].rect;
    // The distance is 0 when the centre lies within a page's width; on ties the earlier page wins.
    const double d = cx < r[1] ? r[1] - cx : (cx > r[3] ? cx - r[3] : 0);
    if (bestDistance < 0 || d < bestDistance) best = int32_t(i), bestDistance = d;
  }
  return best;
}

// Removes only master copies whose centre lies on this page, together with the page's master
// guides; each copy leaves its group before it is removed.
void RemoveMasterItems(LayoutContent&, HostSpread& spread, size_t pageIndex) {
  std::vector<int32_t> gone;
  for (int32_t id : spread.boxes) {
    const HostBox* b = Boxes().BoxById(id);
    if (b != nullptr && b->fromMaster && PageOfBox(spread, *b) == int32_t(pageIndex)) gone.push_back(id);
  }
  for (int32_t id : gone) {
    std::erase(spread.boxes, id);
    if (HostBox* b = Boxes().BoxById(id)) LeaveGroup(*b);  // a group of other pages' copies keeps the rest
    Boxes().RemoveBox(id);
  }
  for (auto& list : spread.pages[pageIndex].guides)
    std::erase_if(list, [](const HostGuide& g) { return g.fromMaster; });
}

// A chain or a group of a master may run from one of its pages on to another: the copies the
// pages of one spread took of its boxes belong together again. A chain's copies form one chain
// (one copy of the text, in the master's order); a group's copy holds the copies of its members
// that other pages took.
void JoinCopiesAcrossPages(HostSpread& spread) {
  std::map<int32_t, int32_t> copyOf;  // master box -> its copy on this spread
  for (int32_t id : spread.boxes)
    if (const HostBox* b = Boxes().BoxById(id); b != nullptr && b->fromMaster && b->masterBox != 0)
      copyOf.emplace(b->masterBox, id);
  const auto copied = [&](int32_t original) {
    const auto it = copyOf.find(original);
    return it != copyOf.end() ? it->second : 0;
  };
  StoryModel& stories = Host::Current().stories();
  std::set<int32_t> chains;
  // Each story is handled once; its copies are chained in the story's box order, skipping boxes
  // with no copy here, and only when at least two remain.
  for (const auto& [original, copy] : copyOf) {
    const HostStory* s = stories.ForBox(original, false);
    if (s == nullptr || s->boxes.size() < 2 || !chains.insert(s->id).second) continue;
    std::vector<int32_t> boxes;
    for (int32_t b : s->boxes)
      if (copied(b) != 0) boxes.push_back(copied(b));
    if (boxes.size() > 1) stories.FormChain(boxes);
  }
  // Rebuilds each copied group's member list from the members' copies; members with no copy are
  // dropped from the list.
  for (const auto& [original, copy] : copyOf) {
    const HostBox* group = Boxes().BoxById(original);
    HostBox* g = Boxes().BoxById(copy);
    if (group == nullptr || g == nullptr || group->members.empty()) continue;
    std::vector<int32_t> members;
    for (int32_t m : group->members) {
      HostBox* member = Boxes().BoxById(copied(m));
      // A member that another group still holds stays there (a member whose group went is free).
      if (member == nullptr || (member->group != copy && Boxes().BoxById(member->group) != nullptr)) continue;
      member->group = copy;
      members.push_back(member->id);
    }
    g->members = std::move(members);
  }
}

}  // namespace

void ApplyMasterToPage(HostDocument& doc, LayoutContent& c, HostSpread& spread, size_t pageIndex,
                       int32_t master) {
  // Runs in this order: the old master items come off the page, the copies go in, then they are
  // relinked and joined, then guides are copied. master is a 1-based index that is not checked
  // here.
  RemoveMasterItems(c, spread, pageIndex);
  HostPage& page = spread.pages[pageIndex];
  page.master = master;
  const HostSpread& from = c.masters[size_t(master - 1)].spread;
  const int32_t masterPage = MasterPageFor(from, page);
  const Fixed* source = from.pages[size_t(masterPage)].rect;
  // The offset carries the master page onto this page: a master page whose left edge is at -W,
  // applied to a page whose left edge is at 0, gives dx = W.
  const Fixed dx = page.rect[1] - source[1], dy = page.rect[0] - source[0];
  size_t at = 0;  // master items stand behind the page's own, in the master's order
  std::map<int32_t, int32_t> copies;
  for (int32_t id : from.boxes) {
    const HostBox* original = Boxes().BoxById(id);
    if (original == nullptr || MasterBoxPage(from, *original) != masterPage) continue;
    // The copy takes the id of the slot AddBox made, then is moved into that slot; MoveRecord
    // gives it its own shape handles.
    HostBox copy = *original;
    HostBox& added = Boxes().AddBox();
    copy.id = added.id;
    copy.document = doc.ref;
    copy.spread = spread.id;
    copy.fromMaster = true;
    copy.masterBox = id;
    MoveRecord(copy.record, dx, dy);
    added = std::move(copy);
    Boxes().RecordChanged(added);
    Host::Current().stories().CopyStory(id, added.id, doc.ref);  // the copy shows the master's text
    // at counts up from 0, so the copies stand behind the page's own boxes in the master's order.
    spread.boxes.insert(spread.boxes.begin() + std::ptrdiff_t(at++), added.id);
    copies[id] = added.id;
  }
  RelinkCopies(copies);
  JoinCopiesAcrossPages(spread);
  const HostPage& sourcePage = from.pages[size_t(masterPage)];
  for (size_t kind = 0; kind < 2; ++kind)
    for (HostGuide g : sourcePage.guides[kind]) {
      // Guides move by the same offset and are marked so that RemoveMasterItems can take them off
      // again.
      g.position += kind == 0 ? dx : dy;
      g.fromMaster = true;
      page.guides[kind].push_back(g);
    }
}

}  // namespace hostsim
