// Ruler guides of the stand-in host's spreads and pages (XGEc). Spreads and pages are numbered
// across both views: the master spreads (pages) first, then the document's.
#include "LayoutModel.h"

namespace hostsim {

namespace {

namespace fn = hostapi::fn;
using hostapi::HostGuideRecord;

// Reads, changes, deletes and appends the ruler guides of one spread or page. Each function first
// resolves the guide list through GuideList, then checks its own index and pointer arguments, and
// RegisterGuideFunctions binds all five to the host's guide entries. A spread or page number
// counts the master spreads (pages) first, then the document's. AddGuide refuses to grow a list
// past kMaxGuides guides.
constexpr size_t kMaxGuides = 1000;

// The guide list of a spread (which = 1) or page (which = 0) and kind, or none.
std::vector<HostGuide>* GuideList(int32_t doc, int32_t number, int32_t kind, int32_t which, int32_t* status) {
  // The status is set before each check, so a failing check leaves its own code: bad id for an
  // unknown document, and bad parameter for a bad kind or which, or for a number that names no
  // spread or page.
  const LayoutAccess a = FindLayout(doc);
  *status = hostapi::kErrBadId;
  if (!a) return nullptr;
  *status = hostapi::kErrBadParam;
  if ((kind != hostapi::kGuideVertical && kind != hostapi::kGuideHorizontal) || (which != 0 && which != 1))
    return nullptr;
  LayoutContent& c = a.content();
  // The kind minus one selects which of the two guide lists of the spread or page is returned.
  const size_t k = size_t(kind - 1);
  if (which == 1) {
    const int32_t masters = SpreadCount(c, true);
    // With 2 master spreads, number 2 is looked up among the masters and number 3 is passed to the
    // document view as 1.
    HostSpread* s = number <= masters ? SpreadAt(c, true, number) : SpreadAt(c, false, number - masters);
    if (s == nullptr) return nullptr;
    *status = 0;
    return &s->guides[k];
  }
  const int32_t masterPages = PageCount(c, true);
  const PagePlace p =
      number <= masterPages ? FindPage(c, true, number) : FindPage(c, false, number - masterPages);
  if (!p) return nullptr;
  *status = 0;
  return &p.page().guides[k];
}

int32_t GuideCount(int32_t doc, int32_t number, int32_t kind, int32_t which, int32_t* out) {
  int32_t status = 0;
  std::vector<HostGuide>* list = GuideList(doc, number, kind, which, &status);
  if (list == nullptr) return status;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = int32_t(list->size());
  return 0;
}

int32_t GetGuide(int32_t doc, int32_t number, int32_t kind, int32_t index, HostGuideRecord* out,
                 int32_t which) {
  int32_t status = 0;
  std::vector<HostGuide>* list = GuideList(doc, number, kind, which, &status);
  if (list == nullptr) return status;
  if (out == nullptr || index < 0 || size_t(index) >= list->size()) return hostapi::kErrBadParam;
  const HostGuide& g = (*list)[size_t(index)];
  *out = HostGuideRecord{g.position, g.itemId, {0, 0}};
  return 0;
}

int32_t SetGuide(int32_t doc, int32_t number, int32_t kind, int32_t index, const HostGuideRecord* guide,
                 int32_t which) {
  int32_t status = 0;
  std::vector<HostGuide>* list = GuideList(doc, number, kind, which, &status);
  if (list == nullptr) return status;
  if (guide == nullptr || index < 0 || size_t(index) >= list->size()) return hostapi::kErrBadParam;
  HostGuide& g = (*list)[size_t(index)];
  // Only position and item id are copied; the guide's third field keeps its value.
  g.position = guide->position;
  g.itemId = guide->itemId;
  return 0;
}

int32_t DeleteGuide(int32_t doc, int32_t number, int32_t kind, int32_t index, int32_t which) {
  int32_t status = 0;
  std::vector<HostGuide>* list = GuideList(doc, number, kind, which, &status);
  if (list == nullptr) return status;
  if (index < 0 || size_t(index) >= list->size()) return hostapi::kErrBadParam;
  // Every later guide moves down one index, so indexes held by a caller past this one shift.
  list->erase(list->begin() + index);
  return 0;
}

int32_t AddGuide(int32_t doc, int32_t number, int32_t kind, const HostGuideRecord* guide, int32_t which,
                 int32_t* out) {
  int32_t status = 0;
  std::vector<HostGuide>* list = GuideList(doc, number, kind, which, &status);
  if (list == nullptr) return status;
  // A list that already holds 1000 guides refuses another with bad parameter.
  if (guide == nullptr || out == nullptr || list->size() >= kMaxGuides) return hostapi::kErrBadParam;
  list->push_back(HostGuide{guide->position, guide->itemId, false});
  *out = int32_t(list->size() - 1);
  return 0;
}

}  // namespace

void RegisterGuideFunctions(Host& host) {
  host.Implement<fn::XTGuideCount>(&GuideCount);
  host.Implement<fn::XTGetGuide>(&GetGuide);
  host.Implement<fn::XTSetGuide>(&SetGuide);
  host.Implement<fn::XTDeleteGuide>(&DeleteGuide);
  host.Implement<fn::XTAddGuide>(&AddGuide);
}

}  // namespace hostsim
