// "CreatSpreads": the document pages spread by spread, with their sections, margins, columns and
// masters, then each spread's items; the layer pass and the text chains afterwards.
#include <vector>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/ItemWalk.h"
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

// The state of the pass over the document spreads.
struct DocumentPass {
  double x1 = 0;          // the horizontal position of page 1
  int32_t page = 1;       // the last page made
  bool firstPage = true;  // the document's first page (which the new document has) is still to use
  int32_t result = 0;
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

// Inserts the pages of a spread and runs the section rule for each; answers how many pages the
// spread got. A page the host refuses ends the spread's pages there.
int32_t InsertSpreadPages(ConversionContext* ctx, const std::vector<ItemNode*>& nodes, DocumentPass& pass) {
  const int32_t wanted = nodes.empty() ? 1 : int32_t(nodes.size());
  // With the flag of preference 1331 the page nodes are walked from the last.
  const bool backwards = ctx->pref1331Flag != 0;
  int32_t cursor = backwards ? wanted - 1 : 0;
  int32_t run = 1, made = 0;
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
    }
    ++made;
    if (cursor >= 0 && cursor < int32_t(nodes.size())) {
      ShowStepLabel(ctx, "pageItem");
      ApplySectionRule(ctx, pass.page, nodes[size_t(cursor)]);
      cursor += backwards ? -1 : 1;
    }
  }
  return made;
}

// Places, sets up and gives their masters to the host pages of the spread just made, whose first
// page is f.
void SetUpSpreadPages(ConversionContext* ctx, const std::vector<ItemNode*>& nodes,
                      const hostapi::HostPageRecord& r, int32_t f, double x1) {
  const int32_t doc = ctx->hostDocument;
  int32_t spreadBox = 0;
  if (XTGetSpreadBox(doc, r.spread, &spreadBox) != 0) return;
  SpreadBoxPages box(spreadBox);
  if (!box) return;
  const double width = ctx->pageSize.width;
  const bool firstOfDocument = r.spread == 1 && r.pageInSpread == 1;
  for (int32_t k = 0; k < box.count() && size_t(k) < nodes.size(); ++k) {
    hostapi::HostSpreadPage& page = box.page(k);
    const ItemNode* node = nodes[size_t(k)];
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
  for (int32_t k = 0; k < box.count() && size_t(k) < nodes.size(); ++k) {
    ShowStepLabel(ctx, "mastToPage");
    const int32_t master = MasterIndexForPage(ctx, nodes[size_t(k)]->kept5135);
    if (master != 0) XTApplyMaster(doc, master, f + k, f + k);
  }
}

void BuildSpread(ConversionContext* ctx, SpreadRecord* s, DocumentPass& pass) {
  ShowStepLabel(ctx, "spread");
  if (StepProgress(ctx) != 0) {
    pass.result = -1;
    return;
  }
  if (s->layers == nullptr) return;
  const std::vector<ItemNode*> nodes = PageNodes(s);
  const int32_t made = InsertSpreadPages(ctx, nodes, pass);
  if (made == 0) return;
  const int32_t doc = ctx->hostDocument;
  const int32_t f = pass.page - (made - 1);
  ShowStepLabel(ctx, "xtGoPage");
  GoToPage(doc, f);
  ShowStepLabel(ctx, "xtGetPgNm");
  hostapi::HostPageRecord r{};
  if (GetPageInfo(doc, f, 0, &r) != 0 || r.state == hostapi::kPageInvalid) {
    VORN_LOG("Invalid SpreadBox: pageNum=%d", pass.page);
    return;
  }
  StorePageRecord(ctx, r);
  SetUpSpreadPages(ctx, nodes, r, f, pass.x1);
  if (!ShowsMasterItems(ctx, s)) {
    DeleteMasterItemsOnPage(ctx, r.spread);
    DeleteMasterGuidesOnPage(ctx, r.spread);
  }
  if (!nodes.empty()) SetPageOrigin(ctx, nodes.front());
  SetHostPageOrigin(ctx, r);
  ShowStepLabel(ctx, "readPage");
  ConvertSpreadItems(ctx, s);
  StripItemTagsOnPage(ctx, r.spread);
  StripGuideIdsOnPage(ctx, r.spread);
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
