// Pages shared by the master and document spread stages.
#include "Common/Vorn_CreateObject/SpreadPages.h"

#include <algorithm>
#include <cmath>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/Vorn_CreateObject/BoxRecordOps.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"

namespace vorn {

namespace {

constexpr int32_t kMarginCount = 4;
// The host's margins (top, bottom, left, right) are the doubles at these data offsets.
constexpr size_t kMarginOffsets[kMarginCount] = {8, 24, 0, 16};
constexpr size_t kColumnValuesOffset = 4;

// A length in points as the nearest 16.16 value.
int32_t RoundToFixed(double points) { return TruncToInt32(std::round(points * kFixedUnit)); }

// The two margins of a side (top and bottom, or left and right): 0 or more, and together less
// than the page's extent; the first keeps what it can.
void FitMargins(hostapi::Fixed* first, hostapi::Fixed* second, int64_t extent) {
  const int64_t most = std::max<int64_t>(extent - 1, 0);
  *first = hostapi::Fixed(std::clamp<int64_t>(*first, 0, most));
  *second = hostapi::Fixed(std::clamp<int64_t>(*second, 0, most - *first));
}

// A page setting the host does not take would make it refuse the whole spread record, and every
// page of the spread would lose its margins, columns and gutter: such settings become the
// nearest the host takes, and the first of a document is logged.
void KeepWithinHostLimits(ConversionContext* ctx, hostapi::HostSpreadPage& page) {
  const hostapi::HostSpreadPage wanted = page;
  page.columns = std::clamp<int16_t>(page.columns, 1, hostapi::kMaxPageColumns);
  page.gutter = std::clamp<hostapi::Fixed>(page.gutter, 0, hostapi::kMaxPageGutter);
  FitMargins(&page.margins[0], &page.margins[1], int64_t(page.rect[2]) - page.rect[0]);
  FitMargins(&page.margins[2], &page.margins[3], int64_t(page.rect[3]) - page.rect[1]);
  const bool kept = page.columns == wanted.columns && page.gutter == wanted.gutter &&
                    std::equal(page.margins, page.margins + kMarginCount, wanted.margins);
  if (kept || ctx->pageLimitsLogged != 0) return;
  ctx->pageLimitsLogged = 1;
  const auto pt = [](hostapi::Fixed v) { return double(v) / kFixedUnit; };
  VORN_LOG("A page of %d columns, gutter %.2f pt, margins %.2f %.2f %.2f %.2f pt (top, bottom, left, right) "
           "passes the host's limits (1 to %d columns, gutter up to %.0f pt, margins within the page): it "
           "gets the nearest the host takes (the first such page of the document)",
           int(wanted.columns), pt(wanted.gutter), pt(wanted.margins[0]), pt(wanted.margins[1]),
           pt(wanted.margins[2]), pt(wanted.margins[3]), int(hostapi::kMaxPageColumns),
           pt(hostapi::kMaxPageGutter));
}

}  // namespace

std::vector<ItemNode*> PageNodes(const SpreadRecord* spread) {
  std::vector<ItemNode*> nodes;
  if (spread == nullptr || spread->layers == nullptr) return nodes;
  for (ItemNode* n = spread->layers->items; n != nullptr; n = n->next) nodes.push_back(n);
  return nodes;
}

bool ShowsMasterItems(ConversionContext* ctx, const SpreadRecord* spread) {
  if (!HasAttrData(spread->attr5133)) return true;
  ByteCursor c = AttrCursor(*ctx, spread->attr5133);
  return ReadInt16(*ctx, c) != 0;
}

SpreadBoxPages::SpreadBoxPages(int32_t spreadBox) : box_(spreadBox) {
  if (XTGetBoxRecord(0, spreadBox, 0, &record_) != 0) record_ = nullptr;
}

SpreadBoxPages::~SpreadBoxPages() {
  if (record_ != nullptr) DisposeBoxRecord(record_, 1);
}

int32_t SpreadBoxPages::count() const {
  if (record_ == nullptr || record_->pageCount < 0) return 0;
  return std::min<int32_t>(record_->pageCount, hostapi::kMaxSpreadPages);
}

void SpreadBoxPages::Write() {
  if (record_ == nullptr) return;
  const int32_t status = XTPutBoxRecord(record_, box_, 0, 0);
  if (status != 0) VORN_LOG("The host kept its pages' margins and columns, error=%d(%#x)", status, status);
}

void ApplyPageNode(ConversionContext* ctx, const ItemNode* node, hostapi::HostSpreadPage& page) {
  if (HasAttrData(node->kept1306)) {
    const ByteCursor data = AttrCursor(*ctx, node->kept1306);
    for (int32_t m = 0; m < kMarginCount; ++m) {
      ByteCursor c = data.At(kMarginOffsets[m]);
      const double v = ReadDouble(*ctx, c);
      if (c.ok()) page.margins[m] = RoundToFixed(v);
    }
  }
  if (HasAttrData(node->kept1320)) {
    ByteCursor c = AttrCursor(*ctx, node->kept1320);
    const int32_t n = ReadInt32(*ctx, c);
    page.columns = int16_t(std::clamp(n / 2, 1, int32_t(INT16_MAX)));
    // The gutter follows the n column values; a count the data cannot hold leaves it as it is.
    const int64_t at = int64_t(kColumnValuesOffset) + 8 * int64_t(n);
    ByteCursor gutter = at >= 0 && at <= int64_t(c.size()) ? c.At(size_t(at)) : ByteCursor();
    const double g = ReadDouble(*ctx, gutter);
    if (n >= 0 && gutter.ok()) page.gutter = ToFixed16(g);
  }
  KeepWithinHostLimits(ctx, page);
}

void StorePageRecord(ConversionContext* ctx, const hostapi::HostPageRecord& r) {
  const int16_t values[5] = {r.spread, r.view, r.state, r.pageNumber, r.pageInSpread};
  for (int i = 0; i < 5; ++i) ctx->currentPageRecord[i] = values[i];
}

void SetPageOrigin(ConversionContext* ctx, const ItemNode* page) {
  if (!HasAttrData(page->transform)) return;
  ByteCursor c = AttrCursor(*ctx, page->transform);
  DocMatrix m;
  ReadMatrix(m, *ctx, c);
  if (!c.ok() || !std::isfinite(m.tx) || !std::isfinite(m.ty)) return;
  // The page's left edge: its bounds need not start at its transform's origin (a page made
  // narrower from its right edge keeps its right where it was).
  double left = 0;
  if (HasAttrData(page->bounds)) {
    ByteCursor b = AttrCursor(*ctx, page->bounds);
    DocRect r;
    ReadRect(r, *ctx, b);
    if (b.ok() && std::isfinite(r.left) && std::isfinite(m.tx + r.left)) left = r.left;
  }
  ctx->pageOrigin.x = -(m.tx + left) * kFixedUnit;
  ctx->pageOrigin.y = m.ty * kFixedUnit;
}

void SetHostPageOrigin(ConversionContext* ctx, const hostapi::HostPageRecord& r) {
  hostapi::Fixed x = 0, y = 0;
  if (XTGetPagePosition(ctx->hostDocument, &r, &x, &y) != 0) return;
  ctx->hostPageOrigin.x = x;
  ctx->hostPageOrigin.y = y;
}

HostStringHolder::HostStringHolder(const TextRec* text) {
  if (QSBNewFromUnits(text->units, 0, TextRecUnitsInUse(text), &string_) != 0) string_ = 0;
}

HostStringHolder::~HostStringHolder() {
  if (string_ != 0) QSBRelease(string_);
}

}  // namespace vorn
