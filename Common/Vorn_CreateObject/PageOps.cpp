// Page and master operations on the host document, the walk over a spread's boxes, and the
// removal of master copies from document pages.
#include "Common/Vorn_CreateObject/PageOps.h"

#include "Common/Vorn_CreateObject/BoxRecordOps.h"
#include "Common/Vorn_CreateObject/BoxTags.h"
#include "Common/Vorn_CreateObject/ConversionProgress.h"
#include "Common/dbgLogger/NamedCounters.h"
#include "Public/HostWrappers.h"

namespace vorn {

namespace {

// The first master made for the document is the host's master 3.
constexpr int32_t kFirstMasterIndex = 3;
constexpr int32_t kBlankSingleMaster = 1;
constexpr int32_t kBlankFacingMaster = 2;
// DeleteMasterItemsOnPage deletes at most this many boxes.
constexpr int32_t kMaxDeletedBoxes = 65535;

int32_t LayoutOf(int32_t document) {
  int32_t layout = 0;
  if (XTLayoutOfDocument(document, &layout) != 0) return 0;
  return layout;
}

}  // namespace

int32_t ShowStepLabel(ConversionContext* ctx, const char* label) {
  return ShowProgressLabel(ctx, label, IncrementCounter(label));
}

int32_t GetPageInfo(int32_t document, int32_t page, int32_t flag, hostapi::HostPageRecord* out) {
  return XTGetPageInfo(LayoutOf(document), page, flag, out);
}

int32_t GetCurrentPage(int32_t document, int32_t* page) { return XTGetCurrentPage(LayoutOf(document), page); }

int32_t GoToPage(int32_t document, int32_t page) { return XTGoToPage(LayoutOf(document), page); }

int32_t ShowMasterPage(int32_t document, int32_t n) { return XTShowMasterPage(LayoutOf(document), n); }

int32_t MasterIndexForPage(ConversionContext* ctx, const AttrRecord* appliedMaster) {
  int32_t uid = 0;
  if (HasAttrData(appliedMaster)) {
    ByteCursor c = AttrCursor(*ctx, appliedMaster);
    uid = ReadInt32(*ctx, c);
  }
  if (uid == 0) return ctx->facingPages != 0 ? kBlankFacingMaster : kBlankSingleMaster;
  int32_t count = 0;
  XTGetMasterCount(ctx->hostDocument, &count);
  int32_t index = kFirstMasterIndex;
  for (const SpreadRecord* m = ctx->documentLists.masterSpreads; m != nullptr; m = m->next, ++index) {
    if (m->childLists != nullptr && m->childLists->key == uid) return index <= count ? index : 0;
  }
  return 0;
}

int32_t FirstBoxOf(int32_t document, int32_t spread, int32_t flag) {
  int32_t box = 0;
  if (XTFirstBoxOfSpread(document, spread, flag, &box) != 0) return 0;
  return box;
}

int32_t NextBoxOf(int32_t box) {
  int32_t next = 0;
  if (XTNextBoxOfSpread(box, 1, &next) != 0) return 0;
  return next;
}

void DeleteMasterItemsOnPage(ConversionContext* ctx, int32_t spread) {
  for (int32_t n = 0; n < kMaxDeletedBoxes; ++n) {
    const int32_t box = FirstBoxOf(ctx->hostDocument, spread, 1);
    if (box == 0) return;
    DeleteBox(box, 0);
    // A box the host keeps would be met again and again.
    if (FirstBoxOf(ctx->hostDocument, spread, 1) == box) return;
  }
}

void StripItemTagsOnPage(ConversionContext* ctx, int32_t spread) {
  ForEachBoxOfSpread(ctx->hostDocument, spread, 1, [](int32_t box) {
    int32_t tag = 0;
    if (ReadBoxTag(box, kTagMasterItem, &tag)) RemoveBoxTag(box, kTagMasterItem);
  });
}

}  // namespace vorn
