// The end stage, the post-conversion fixes and the finishing step of one document.
#include "Common/Vorn_CreateObject/EndStage.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "Common/ReadInDesign/ConversionStages.h"
#include "Common/Vorn_CreateObject/ConversionProgress.h"
#include "Common/Vorn_CreateObject/FinishConversion.h"
#include "Common/Vorn_CreateObject/Layers.h"
#include "Common/Vorn_CreateObject/PageOps.h"
#include "Common/Vorn_CreateObject/SpineAlignment.h"
#include "Common/Vorn_CreateObject/TextBoxGrowing.h"
#include "Common/dbgLogger/NamedCounters.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"
#include "Win/Prefs.h"
#include "framework/KVPathText.h"

namespace vorn {

namespace {

// Waiting host events handled when a document is finished, at most.
constexpr int32_t kMaxFinishEvents = 100;

// The fixes' counts of one document.
struct FixCounts {
  int32_t spreads = 0;
  int32_t unlinked = 0;
  std::vector<int32_t> chainHeads;
  int32_t followers = 0;  // boxes after the chain heads in their chains
  int32_t linked = 0;
};

bool AnyFixOption() {
  return ConversionOptions.fixTextBoxes != 0 || ConversionOptions.fixLinkedBoxes != 0 ||
         ConversionOptions.autoAdjustTables != 0;
}

// "recalc": the document's text set again, and its first page shown.
void Recalculate(ConversionContext* ctx) {
  ShowStepLabel(ctx, "recalc");
  XTRecalcDocument(ctx->hostDocument, 1);
  GoToPage(ctx->hostDocument, 1);
}

void CountChain(int32_t head, FixCounts* counts) {
  std::unordered_set<int32_t> seen{head};
  for (int32_t b = XTNextChainBox(head); b != 0 && seen.size() < size_t(kMaxSpreadBoxes); b = XTNextChainBox(b)) {
    if (!seen.insert(b).second) break;  // a chain that loops
    ++counts->followers;
  }
}

void FixBoxOfSpread(ConversionContext* ctx, int32_t box, FixCounts* counts) {
  if (XTBoxExists(box) == 0 || XTIsTextBox(box) == 0) return;
  const int32_t next = XTNextChainBox(box), prev = XTPreviousChainBox(box);
  if (next == 0 && prev == 0) {
    ++counts->unlinked;
    if (ConversionOptions.fixTextBoxes != 0 || ConversionOptions.autoAdjustTables != 0) {
      ShowStepLabel(ctx, "textBox");
      GrowTextBox(ctx, box);
    }
  } else if (next != 0 && prev == 0 &&
             (ConversionOptions.fixLinkedBoxes != 0 || ConversionOptions.autoAdjustTables != 0)) {
    counts->chainHeads.push_back(box);
    CountChain(box, counts);
  }
}

// Every text box of every document spread; false after a cancel.
bool SpreadPass(ConversionContext* ctx, FixCounts* counts) {
  for (int32_t s = 1; s <= counts->spreads; ++s) {
    if (StepProgress(ctx) != 0) break;
    // The boxes are listed first: growing may put boxes in front of others.
    std::vector<int32_t> boxes;
    ForEachBoxOfSpread(ctx->hostDocument, s, 0, [&](int32_t box) { boxes.push_back(box); });
    for (int32_t box : boxes) FixBoxOfSpread(ctx, box, counts);
  }
  return CheckProgressAndCancel(ctx) == 0;
}

// Every box of every chain, in chain order; false when the abort flag ends the fixes.
bool ChainPass(ConversionContext* ctx, FixCounts* counts) {
  const int32_t inChains = counts->followers + int32_t(counts->chainHeads.size());
  for (int32_t head : counts->chainHeads) {
    if (StepProgress(ctx) != 0) break;
    std::unordered_set<int32_t> seen;
    ChainGrowing chain(ctx);
    for (int32_t b = head; b != 0 && int32_t(seen.size()) < inChains; b = XTNextChainBox(b)) {
      if (!seen.insert(b).second) break;  // a chain that loops
      ++counts->linked;
      const std::string status = "lnkBox " + std::to_string(counts->linked) + "(" + std::to_string(inChains) + ")";
      if (UpdateProgressText(ctx, status.c_str()) != 0) {
        chain.Finish();
        return false;
      }
      chain.Grow(b);
    }
    chain.Finish();
  }
  return true;
}

// The tables of the fit list; false when the abort flag ends the fixes.
bool TablePass(ConversionContext* ctx) {
  const std::vector<int32_t> tables = AutoFitTableList();
  const int32_t total = int32_t(tables.size());
  int32_t count = 0;
  for (int32_t box : tables) {
    if (StepProgress(ctx) != 0) break;
    int32_t vertical = 0;
    XTGetBoxOrientation(box, &vertical);
    ++count;
    const std::string status = "autoTbl " + std::to_string(count) + "(" + std::to_string(total) + ")";
    if (UpdateProgressText(ctx, status.c_str()) != 0) return false;
    AutoFitTableCells(ctx, box, vertical == 0 ? 1 : 0, vertical != 0 ? 1 : 0);
  }
  return true;
}

}  // namespace

void StartDocumentFixes(ConversionContext* ctx) {
  AutoFitTableList().clear();
  ctx->autoFitListCleared = 1;
  ctx->tablesAtStart = TableCounter;
}

void RunEndStage(ConversionContext* ctx, int32_t) {
  if (ctx == nullptr) return;
  if (ctx->pictureViewUsed != 0) {
    ShowStepLabel(ctx, "clrPict");
    int32_t view = -1;
    XTGetDocumentViewValue(ctx->hostDocument, &view);
    XTClearPictureView(view, 0);
  }
  RunPostConversionFixes(ctx);
  // Where the boxes' text finally stands decides the paragraphs aligned by the spine.
  AlignParagraphsByTheirPages(ctx);
}

void RunPostConversionFixes(ConversionContext* ctx) {
  if (ctx->documentWindow == nullptr) return;
  CleanUpRunAroundLayers(ctx);
  if (ctx->multiFileBatch == 0) ReportMissingFonts(ctx);
  if (AnyFixOption()) {
    ShowStepLabel(ctx, "fix Overflow");
    RunTextBoxFixes(ctx);
  }
}

void ReportMissingFonts(ConversionContext* ctx) {
  if (ctx->documentWindow == nullptr) return;
  ctx->hostDocumentId = XTDocumentIdOf(ctx->hostDocument);
  XTSelectDocument(ctx->hostDocumentId);
  hostapi::HostHandle block = 0;
  if (XTNewHandle(2, &block) != 0 || block == 0) return;
  if (XTGetMissingFonts(ctx->hostDocumentId, block) != 0) {
    int16_t count = 0;
    void* data = nullptr;
    if (XTLockHandle(block, &data) == 0 && data != nullptr) {
      std::memcpy(&count, data, sizeof count);
      XTUnlockHandle(block);
    }
    int32_t view = -1;
    if (count > 0) {
      VORN_LOG("There are %d missing fonts.", int(count));
      if (XTGetDocumentViewValue(ctx->hostDocument, &view) == 0 && view != -1) {
        ShowProgressWindow(ctx, 0);
        XTShowMissingFonts(block, 0, view, ctx->hostDocument);
        ShowProgressWindow(ctx, 1);
      }
    }
  }
  XTDisposeHandle(block);
}

void RunTextBoxFixes(ConversionContext* ctx) {
  ctx->boxCounter = 0;
  FixCounts counts;
  XTGetSpreadCount(ctx->hostDocument, 0, &counts.spreads);
  Recalculate(ctx);
  if (!SpreadPass(ctx, &counts)) return;
  Recalculate(ctx);
  if (!ChainPass(ctx, &counts)) return;
  Recalculate(ctx);
  if (!TablePass(ctx)) return;
  VORN_LOG("TextBoxes: Unlinked=%d, Chains=%d, Linked=%d - Spreads:%d, Tables:%d", int(counts.unlinked),
           int(counts.chainHeads.size()), int(counts.linked), int(counts.spreads),
           int(TableCounter - ctx->tablesAtStart));
}

void FinishConversion(ConversionContext* ctx, bool aborted) {
  if (ctx == nullptr) return;
  if (ctx->documentWindow == nullptr) {
    // A document that got no window: nothing to recalculate or sum up, but the progress and the
    // host's modes do not stay as the conversion left them.
    CloseProgress();
    XTSetHostMode(0);
    XTSetConversionMode(0);
    return;
  }
  ctx->hostDocumentId = XTDocumentIdOf(ctx->hostDocument);
  XTSelectDocument(ctx->hostDocumentId);
  if (!aborted) Recalculate(ctx);
  FinishProgress(ctx);
  CloseProgress();
  const std::string elapsed = StopTimer("ReadInDesign");
  char name[kTextRecStorage * 3 + 1] = {};
  TextRecToPath(&ctx->fileRecord.name, name, int32_t(sizeof name));
  VORN_LOG("\nDocument Name:%s\n--Conversion Time: %s --\nOptions Used: Fix TextBoxes %d, Fix LinkedBoxes %d, "
           "Fix RunArounds %d, AutoAdjust Tables %d",
           name, elapsed.c_str(), int(ConversionOptions.fixTextBoxes), int(ConversionOptions.fixLinkedBoxes),
           int(ConversionOptions.fixRunArounds), int(ConversionOptions.autoAdjustTables));
  for (int32_t handled = 0; handled < kMaxFinishEvents && XTEventWaiting() != 0; ++handled) XTHandleWaitingEvent(0);
  XTSetHostMode(0);
  XTSetConversionMode(0);
}

}  // namespace vorn
