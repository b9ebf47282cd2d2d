// Pages, spreads, master pages and sections of the stand-in host's layouts (XPHc, XDDi, XSQb,
// XPSg, XMBd, XDEd, XPGi).
#include <algorithm>

#include "LayoutModel.h"

namespace hostsim {

namespace {

namespace fn = hostapi::fn;
using hostapi::HostPageRecord;

// InsertPages refuses any count outside 1 to this value before a single page is inserted.
constexpr int32_t kMaxInsertedPages = 1000;
// Counted in UTF-16 units of the prefix string, so StartSection accepts a prefix of at most four
// units.
constexpr size_t kMaxSectionPrefix = 4;

// ---- Pages and spreads ----

int32_t GetSpreadBox(int32_t doc, int32_t spreadIndex, int32_t* out) {
  LayoutAccess a = FindLayout(doc);
  if (!a) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = 0;
  // The index is looked up in the view the layout shows, master spreads or document spreads.
  // Because *out was cleared first, a bad index still leaves 0 there.
  HostSpread* s = SpreadAt(a.content(), MasterView(a.content()), spreadIndex);
  if (s == nullptr) return hostapi::kErrBadParam;
  *out = kSpreadBoxBase + s->id;
  return 0;
}

// The page number is checked against the view shown, so it must be a master page while a master is
// shown. currentPage stores the number exactly as given.
int32_t GoToPage(int32_t layout, int32_t page) {
  LayoutAccess a = FindLayout(layout);
  if (!a) return hostapi::kErrBadId;
  LayoutContent& c = a.content();
  if (!FindPage(c, MasterView(c), page)) return hostapi::kErrBadParam;
  c.currentPage = page;
  return 0;
}

// masterView must be 0 or 1. Pages are numbered from 1, so the page count of the chosen view is
// also its last page number.
int32_t GetLastPage(int32_t doc, uint8_t masterView, int32_t* out) {
  LayoutAccess a = FindLayout(doc);
  if (!a) return hostapi::kErrBadId;
  if (out == nullptr || masterView > 1) return hostapi::kErrBadParam;
  *out = PageCount(a.content(), masterView != 0);
  return 0;
}

// Lays out a spread's pages again and refuses the change when the spread grows too wide.
bool FitsWidth(const LayoutContent& c, const HostSpread& s) {
  // Only the page count times the page width is checked, not where the pages lie. The product is
  // taken in 64 bits, so a large count cannot overflow; three pages of width W fit while 3 * W <=
  // kMaxSpreadWidth.
  return int64_t(s.pages.size()) * c.pageWidth <= kMaxSpreadWidth;
}

// Inserts one document page after page `after`; 0 puts it before the first page as a new first
// spread. The page is a left page only in a facing layout whose code asks for one.
int32_t InsertOnePage(HostDocument& doc, HostLayout& layout, int32_t after, int32_t code, int32_t master) {
  LayoutContent& c = layout.content;
  const bool left = c.facing && (code & hostapi::kInsertLeftPage) != 0;
  HostPage page = NewPage(layout, left);
  // With after == 0 this place is never read: the page always opens a new spread at index 0 and is
  // page 0 of it.
  const PagePlace at = FindPage(c, false, after);
  size_t spreadIndex = 0;
  const bool newSpread = after == 0 || (code & hostapi::kInsertNewSpread) != 0;
  // A new spread follows the whole spread of the page it comes after.
  if (newSpread && after != 0 && size_t(at.pageIndex + 1) != at.spread->pages.size())
    return hostapi::kErrBadParam;
  if (newSpread) {
    HostSpread s;
    s.id = Host::Current().boxes().NewSpreadId();
    s.pages.push_back(page);
    // PagePlace spread indexes count from 1 (the other branch subtracts 1 to index the vector).
    // Inserting at at.spreadIndex therefore puts the new spread straight after the spread that
    // holds `after`.
    spreadIndex = after == 0 ? 0 : size_t(at.spreadIndex);
    c.spreads.insert(c.spreads.begin() + std::ptrdiff_t(spreadIndex), std::move(s));
  } else {
    // The width limit is checked on a copy of the spread with the page added. A refused insertion
    // leaves the real spread untouched.
    HostSpread probe = *at.spread;
    probe.pages.insert(probe.pages.begin() + at.pageIndex + 1, page);
    if (!FitsWidth(c, probe)) return hostapi::kErrBadParam;
    spreadIndex = size_t(at.spreadIndex - 1);
    at.spread->pages.insert(at.spread->pages.begin() + at.pageIndex + 1, page);
  }
  // The reference is taken only after the insertion, because inserting into c.spreads can move its
  // elements.
  HostSpread& s = c.spreads[spreadIndex];
  PlaceSpreadPages(c, s);
  // This is the new page's place in its spread: 0 in a new spread, and just after `after`
  // otherwise.
  const size_t pageIndex = newSpread ? 0 : size_t(at.pageIndex + 1);
  ApplyMasterToPage(doc, c, s, pageIndex, master);
  // Sections that start after the insertion point move one page on; a section starting on page 1
  // never moves. For example, with after = 3 a section at page 4 becomes 5 and one at page 3
  // stays.
  for (HostSection& section : c.sections)
    if (section.firstPage > after && section.firstPage > 1) ++section.firstPage;
  return 0;
}

// Page k goes after page after + k, so the count new pages end up consecutive after `after`. The
// last parameter is ignored. A failure part way returns its status and keeps the pages already
// inserted.
int32_t InsertPages(int32_t doc, int32_t after, int32_t count, int32_t code, int32_t master, int32_t) {
  LayoutAccess a = FindLayout(doc);
  if (!a) return hostapi::kErrBadId;
  LayoutContent& c = a.content();
  // `after` may run from 0 (before the first page) to the page count (after the last).
  if (after < 0 || after > PageCount(c, false) || count < 1 || count > kMaxInsertedPages)
    return hostapi::kErrBadParam;
  if (master < 0 || master > int32_t(c.masters.size())) return hostapi::kErrBadId;
  // Master 0 picks the default: master 2 in a facing layout, master 1 otherwise. Masters are
  // numbered from 1, and a number out of range answers kErrBadId rather than kErrBadParam.
  const int32_t applied = master != 0 ? master : (c.facing ? 2 : 1);
  for (int32_t k = 0; k < count; ++k) {
    const int32_t status = InsertOnePage(*a.doc, *a.layout, after + k, code, applied);
    if (status != 0) return status;
  }
  return 0;
}

int32_t GetPageInfo(int32_t layout, int32_t page, int32_t, HostPageRecord* out) {
  LayoutAccess a = FindLayout(layout);
  if (!a) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  LayoutContent& c = a.content();
  const bool master = MasterView(c);
  // The record is filled even for a page that is not found; pageInSpread is stored counting from
  // 1. Every field is narrowed to int16.
  const PagePlace p = FindPage(c, master, page);
  *out = HostPageRecord{int16_t(p.spreadIndex), int16_t(master ? 1 : 0), 0, int16_t(page),
                        int16_t(p.pageIndex + 1)};
  // A page that is not found still gets its record, marked kPageInvalid, along with the error.
  if (!p) {
    out->state = hostapi::kPageInvalid;
    return hostapi::kErrBadParam;
  }
  return 0;
}

int32_t GetCurrentPage(int32_t layout, int32_t* out) {
  LayoutAccess a = FindLayout(layout);
  if (!a) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = a.content().currentPage;
  return 0;
}

// Unlike GetLastPage, the view flag here is an int32, and only 0 or 1 are accepted.
int32_t GetSpreadCount(int32_t doc, int32_t masterView, int32_t* out) {
  LayoutAccess a = FindLayout(doc);
  if (!a) return hostapi::kErrBadId;
  if (out == nullptr || (masterView != 0 && masterView != 1)) return hostapi::kErrBadParam;
  *out = SpreadCount(a.content(), masterView != 0);
  return 0;
}

// The record's view, spread and pageInSpread are read as GetPageInfo writes them. A nonzero view
// selects master spreads, and pageInSpread counts from 1.
int32_t GetPagePosition(int32_t doc, const HostPageRecord* page, Fixed* x, Fixed* y) {
  LayoutAccess a = FindLayout(doc);
  if (!a) return hostapi::kErrBadId;
  if (page == nullptr || x == nullptr || y == nullptr) return hostapi::kErrBadParam;
  HostSpread* s = SpreadAt(a.content(), page->view != 0, page->spread);
  if (s == nullptr || page->pageInSpread < 1 || size_t(page->pageInSpread) > s->pages.size())
    return hostapi::kErrBadParam;
  const HostPage& p = s->pages[size_t(page->pageInSpread - 1)];
  *x = p.rect[1];
  *y = p.rect[0];
  return 0;
}

// The current page becomes the first page of the spread, in the view shown.
int32_t GoToSpread(int32_t doc, int32_t spread) {
  LayoutAccess a = FindLayout(doc);
  if (!a) return hostapi::kErrBadId;
  LayoutContent& c = a.content();
  if (SpreadAt(c, MasterView(c), spread) == nullptr) return hostapi::kErrBadParam;
  c.currentPage = FirstPageOf(c, MasterView(c), spread);
  return 0;
}

// The prefix string is looked up before the layout is checked, and either failure answers
// kErrBadId. Style must be 1 to 6, and page must be a document page.
int32_t StartSection(int32_t doc, int32_t page, int32_t start, int32_t style, hostapi::HostString prefix) {
  LayoutAccess a = FindLayout(doc);
  const std::u16string* text = Host::Current().StringFor(prefix);
  if (!a || text == nullptr) return hostapi::kErrBadId;
  LayoutContent& c = a.content();
  if (page < 1 || page > PageCount(c, false) || start < 1 || style < 1 || style > 6 ||
      text->size() > kMaxSectionPrefix)
    return hostapi::kErrBadParam;
  // Any section already starting on this page is replaced. The list is then sorted again so
  // sections stay in page order.
  std::erase_if(c.sections, [page](const HostSection& s) { return s.firstPage == page; });
  c.sections.push_back(HostSection{page, start, style, *text});
  std::sort(c.sections.begin(), c.sections.end(),
            [](const HostSection& x, const HostSection& y) { return x.firstPage < y.firstPage; });
  return 0;
}

int32_t GetFirstPageSide(int32_t doc, uint8_t* out) {
  LayoutAccess a = FindLayout(doc);
  if (!a) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = a.content().facing ? 1 : 0;
  return 0;
}

// ---- Masters ----

int32_t GetMasterCount(int32_t doc, int32_t* out) {
  LayoutAccess a = FindLayout(doc);
  if (!a) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = int32_t(a.content().masters.size());
  return 0;
}

// This counts the pages of all master spreads, not the masters; GetMasterCount answers the number
// of masters.
int32_t GetMasterPageCount(int32_t doc, int32_t* out) {
  LayoutAccess a = FindLayout(doc);
  if (!a) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = PageCount(a.content(), true);
  return 0;
}

// first and last are checked up front, so every FindPage in the loop finds its page. The master is
// applied to each document page from first to last inclusive.
int32_t ApplyMaster(int32_t doc, int32_t master, int32_t first, int32_t last) {
  LayoutAccess a = FindLayout(doc);
  if (!a) return hostapi::kErrBadId;
  LayoutContent& c = a.content();
  if (master < 1 || master > int32_t(c.masters.size())) return hostapi::kErrBadId;
  if (first < 1 || last < first || last > PageCount(c, false)) return hostapi::kErrBadParam;
  for (int32_t n = first; n <= last; ++n) {
    const PagePlace p = FindPage(c, false, n);
    ApplyMasterToPage(*a.doc, c, *p.spread, size_t(p.pageIndex), master);
  }
  return 0;
}

// n = 0 returns to the document view and restores the page saved on entering the master view. Any
// other n shows master n + 2, so with four masters n may be 0 to 2, and n = 2 shows master 4.
int32_t ShowMasterPage(int32_t layout, int32_t n) {
  LayoutAccess a = FindLayout(layout);
  if (!a) return hostapi::kErrBadId;
  LayoutContent& c = a.content();
  if (n < 0 || n + 2 > int32_t(c.masters.size())) return hostapi::kErrBadParam;
  if (n == 0) {
    if (c.shownMaster != 0) c.currentPage = c.documentPage;
    c.shownMaster = 0;
    return 0;
  }
  // The document page is saved only when leaving the document view, so switching from one master
  // to another keeps it.
  if (c.shownMaster == 0) c.documentPage = c.currentPage;
  c.shownMaster = n + 2;
  c.currentPage = FirstPageOf(c, true, c.shownMaster);
  return 0;
}

// twoPages must be 0 or 1. A two-page request in a layout without facing pages still makes one
// page; a pair puts the left page first. The new master is appended after the existing ones.
int32_t NewMasterPage(int32_t doc, int32_t twoPages, int32_t, hostapi::HostString name) {
  LayoutAccess a = FindLayout(doc);
  const std::u16string* text = Host::Current().StringFor(name);
  if (!a || text == nullptr) return hostapi::kErrBadId;
  if (text->empty() || (twoPages != 0 && twoPages != 1)) return hostapi::kErrBadParam;
  LayoutContent& c = a.content();
  HostMaster m;
  m.name = *text;
  m.spread.id = Host::Current().boxes().NewSpreadId();
  const bool pair = twoPages != 0 && c.facing;
  if (pair) m.spread.pages.push_back(NewPage(*a.layout, true));
  m.spread.pages.push_back(NewPage(*a.layout, false));
  PlaceSpreadPages(c, m.spread);
  c.masters.push_back(std::move(m));
  return 0;
}

// A bad layout id also answers 0, the same as the document view.
int32_t MasterViewShown(int32_t layout) {
  LayoutAccess a = FindLayout(layout);
  return a && MasterView(a.content()) ? 1 : 0;
}

// The spread id is the box id less kSpreadBoxBase. A master number of 0 marks a document spread
// and is refused; otherwise it counts masters from 1. Blank masters cannot be renamed.
int32_t SetMasterName(int32_t spreadBox, hostapi::HostString name) {
  const SpreadAccess s = FindSpread(spreadBox - kSpreadBoxBase);
  const std::u16string* text = Host::Current().StringFor(name);
  if (!s || text == nullptr) return hostapi::kErrBadId;
  if (s.master == 0 || text->empty()) return hostapi::kErrBadParam;
  HostMaster& m = s.where.content().masters[size_t(s.master - 1)];
  if (m.blank) return hostapi::kErrBadParam;
  m.name = *text;
  return 0;
}

}  // namespace

// Each function of this file is bound to its host function id; a plug-in reaches them only through
// these.
void RegisterPageFunctions(Host& host) {
  host.Implement<fn::XTGetSpreadBox>(&GetSpreadBox);
  host.Implement<fn::XTGoToPage>(&GoToPage);
  host.Implement<fn::XTGetLastPage>(&GetLastPage);
  host.Implement<fn::XTInsertPages>(&InsertPages);
  host.Implement<fn::XTGetPageInfo>(&GetPageInfo);
  host.Implement<fn::XTGetCurrentPage>(&GetCurrentPage);
  host.Implement<fn::XTGetSpreadCount>(&GetSpreadCount);
  host.Implement<fn::XTGetPagePosition>(&GetPagePosition);
  host.Implement<fn::XTGoToSpread>(&GoToSpread);
  host.Implement<fn::XTStartSection>(&StartSection);
  host.Implement<fn::XTGetFirstPageSide>(&GetFirstPageSide);
  host.Implement<fn::XTGetMasterCount>(&GetMasterCount);
  host.Implement<fn::XTGetMasterPageCount>(&GetMasterPageCount);
  host.Implement<fn::XTApplyMaster>(&ApplyMaster);
  host.Implement<fn::XTShowMasterPage>(&ShowMasterPage);
  host.Implement<fn::XTNewMasterPage>(&NewMasterPage);
  host.Implement<fn::XTMasterViewShown>(&MasterViewShown);
  host.Implement<fn::XTSetMasterName>(&SetMasterName);
}

}  // namespace hostsim
