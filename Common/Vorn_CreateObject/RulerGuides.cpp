// Ruler guides on the current document: the guide helpers, the reader's guide creation, and the
// removal of master guides and of the item ids guides carry while a page is built.
//
// The host numbers spreads and pages across both views, master spreads and pages first; the
// helpers take the numbers of the view shown and translate them, every one the same way.
#include <vector>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/Vorn_CreateObject/PageOps.h"
#include "Common/Vorn_CreateObject/SpreadPages.h"
#include "Public/HostWrappers.h"

namespace vorn {

namespace {

// The current document, 0 when there is none.
int32_t CurrentDocument() {
  const int32_t id = XTCurrentDocumentId();
  return id < 0 ? 0 : XTDocumentRefOfId(id);
}

// A spread index or page number of the view shown in the host's numbering across both views.
int32_t HostGuideNumber(int32_t document, int32_t number, int32_t which) {
  int32_t layout = 0;
  XTLayoutOfDocument(document, &layout);
  if (XTMasterViewShown(layout) != 0) return number;
  int32_t masters = 0;
  if (which == kSpreadGuides) {
    XTGetMasterCount(document, &masters);
  } else {
    XTGetMasterPageCount(document, &masters);
  }
  return number + masters;
}

}  // namespace

int32_t GuideCount(int32_t number, int32_t kind, int32_t which) {
  const int32_t doc = CurrentDocument();
  int32_t count = 0;
  if (XTCheckStatus(XTGuideCount(doc, HostGuideNumber(doc, number, which), kind, which, &count)) != 0)
    return 0;
  return count;
}

int32_t GetGuide(int32_t number, int32_t kind, int32_t index, hostapi::HostGuideRecord* out, int32_t which) {
  const int32_t doc = CurrentDocument();
  return XTCheckStatus(XTGetGuide(doc, HostGuideNumber(doc, number, which), kind, index, out, which));
}

int32_t SetGuide(int32_t number, int32_t kind, int32_t index, const hostapi::HostGuideRecord* guide,
                 int32_t which) {
  const int32_t doc = CurrentDocument();
  return XTCheckStatus(XTSetGuide(doc, HostGuideNumber(doc, number, which), kind, index, guide, which));
}

int32_t DeleteGuide(int32_t number, int32_t kind, int32_t index, int32_t which) {
  const int32_t doc = CurrentDocument();
  return XTCheckStatus(XTDeleteGuide(doc, HostGuideNumber(doc, number, which), kind, index, which));
}

int32_t AddGuide(int32_t number, int32_t kind, const hostapi::HostGuideRecord* guide, int32_t which) {
  const int32_t doc = CurrentDocument();
  if (doc == 0) return 0;
  int32_t index = 0;
  XTCheckStatus(XTAddGuide(doc, HostGuideNumber(doc, number, which), kind, guide, which, &index));
  return index;
}

int32_t CreateRulerGuide(int32_t kind, double position, int32_t number, int32_t which, int32_t itemId) {
  hostapi::HostGuideRecord guide{};
  guide.position = TruncToInt32(position);
  guide.itemId = itemId;
  return AddGuide(number, kind, &guide, which);
}

namespace {

// The spread index of a page of the view shown, 0 for a page the host does not know.
int32_t SpreadOfPage(ConversionContext* ctx, int32_t page) {
  hostapi::HostPageRecord r{};
  return GetPageInfo(ctx->hostDocument, page, 0, &r) == 0 ? r.spread : 0;
}

// The page numbers of a spread of the view shown.
std::vector<int32_t> PagesOfSpread(ConversionContext* ctx, int32_t spread) {
  std::vector<int32_t> pages;
  const int32_t first = FirstPageOfSpread(ctx, spread);
  int32_t box = 0;
  if (first == 0 || XTGetSpreadBox(ctx->hostDocument, spread, &box) != 0) return pages;
  const SpreadBoxPages record(box);
  for (int32_t k = 0; k < record.count(); ++k) pages.push_back(first + k);
  return pages;
}

// Calls f(number, which) for the spread's own guides and then for each of its pages' guides.
template <typename F>
void ForEachGuideOwner(ConversionContext* ctx, int32_t spread, F f) {
  f(spread, kSpreadGuides);
  for (int32_t page : PagesOfSpread(ctx, spread)) f(page, kPageGuides);
}

}  // namespace

// Spreads hold their pages in order: the first page of a spread is looked for by halving.
int32_t FirstPageOfSpread(ConversionContext* ctx, int32_t spread) {
  const int32_t* current = ctx->currentPageRecord;
  if (current[0] == spread && current[4] >= 1 && current[3] >= current[4])
    return current[3] - (current[4] - 1);
  int32_t layout = 0, last = 0;
  XTLayoutOfDocument(ctx->hostDocument, &layout);
  XTGetLastPage(ctx->hostDocument, uint8_t(XTMasterViewShown(layout) != 0 ? 1 : 0), &last);
  int32_t low = 1, high = last;
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (SpreadOfPage(ctx, middle) < spread) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low <= last && SpreadOfPage(ctx, low) == spread ? low : 0;
}

void DeleteMasterGuidesOnPage(ConversionContext* ctx, int32_t spread) {
  ForEachGuideOwner(ctx, spread, [](int32_t number, int32_t which) {
    for (int32_t kind : kGuideKinds) {
      const int32_t count = GuideCount(number, kind, which);
      for (int32_t i = 0; i < count; ++i) DeleteGuide(number, kind, 0, which);
    }
  });
}

void StripGuideIdsOnPage(ConversionContext* ctx, int32_t spread) {
  ForEachGuideOwner(ctx, spread, [](int32_t number, int32_t which) {
    for (int32_t kind : kGuideKinds) {
      const int32_t count = GuideCount(number, kind, which);
      for (int32_t i = 0; i < count; ++i) {
        hostapi::HostGuideRecord g{};
        if (GetGuide(number, kind, i, &g, which) != 0 || g.itemId == 0) continue;
        g.itemId = 0;
        SetGuide(number, kind, i, &g, which);
      }
    }
  });
}

}  // namespace vorn
