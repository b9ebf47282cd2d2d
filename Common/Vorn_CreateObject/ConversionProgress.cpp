// The progress service: step position and total in the conversion context, one progress dialog
// and the status text for the whole process (one conversion runs at a time).
#include "Common/Vorn_CreateObject/ConversionProgress.h"

#include <cstdio>
#include <string>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/dbgLogger/NamedCounters.h"
#include "Win/BatchDriver.h"
#include "Win/Prefs.h"
#include "Win/ProgressDlog.h"
#include "Win/WindowPlacement.h"
#include "framework/KVPathText.h"

namespace vorn {

// Never reset here, so it keeps growing across documents; ComputeStepTotal adds its current value
// to each document's total, and StartDocumentFixes records it in tablesAtStart.
int32_t TableCounter = 0;

namespace {

// Chains longer than this are taken as damaged (a cycle); counting stops there.
constexpr int64_t kChainStepLimit = 1 << 24;
// StepDisplayMode cycles displayMode through 0 to 3 (3 wraps to 0); the bits kDisplayLabelsAsText
// and kDisplayShowWindow of the new mode decide how labels and the document window show.
constexpr int32_t kDisplayModeCount = 4;

// One state for the whole process: `on` becomes 1 only when StartProgress creates the dialog and 0
// in CloseProgress, and UpdateProgressText does nothing while it is 0.
struct ProgressState {
  int32_t on = 0;
  ProgressDlog* dialog = nullptr;
  std::string lastLabel;
  std::string statusText;
  uint32_t lastRefresh = 0;
};

ProgressState& State() {
  static ProgressState state;
  return state;
}

// Counts nodes along `next`, giving up at kChainStepLimit so a cyclic chain still ends.
template <typename Node>
int64_t ChainLength(const Node* node) {
  int64_t n = 0;
  for (; node != nullptr && n < kChainStepLimit; node = node->next) ++n;
  return n;
}

// Example: 2 spreads, 1 master spread, 10 swatches, 3 character and 4 paragraph styles,
// TableCounter 5 give 6 + 3 + 10 + 7 + 5 = 31; negative counts add nothing and the sum is clamped
// to INT32_MAX.
int32_t ComputeStepTotal(const ConversionContext* ctx) {
  const DocumentLists& lists = ctx->documentLists;
  int64_t total = 3 * ChainLength(lists.spreads) + 3 * ChainLength(lists.masterSpreads);
  total += MemHandleCount(ctx->recordArrays.swatches) > 0 ? MemHandleCount(ctx->recordArrays.swatches) : 0;
  total += ChainLength(lists.characterStyles) + ChainLength(lists.paragraphStyles);
  total += TableCounter > 0 ? TableCounter : 0;
  return total > INT32_MAX ? INT32_MAX : int32_t(total);
}

// The position steps stop at while the document is not finished: seven eighths of the total.
int32_t StepCap(const ConversionContext* ctx) { return ctx->progressTotal - ctx->progressTotal / 8; }

std::string Bounded(const char* text) {
  std::string s(text);
  if (s.size() > kProgressTextMax) s.resize(kProgressTextMax);
  return s;
}

// The label, or one dot per character of it when labels show as dots.
std::string StatusOfLabel(const std::string& label) {
  if ((ConversionOptions.displayMode & kDisplayLabelsAsText) != 0) return label;
  return std::string(label.size(), '.');
}

// The document's leaf name as an 8-bit (UTF-8) path text.
std::string DocumentLeafName(const ConversionContext* ctx) {
  TextRec leaf = ctx->fileRecord.name;  // the whole record: a path may hold more units than a copy keeps
  LeafNameW(&leaf);
  char buffer[4 * kTextRecStorage];
  TextRecToPath(&leaf, buffer, int32_t(sizeof buffer));
  return buffer;
}

HWND NativeWindowOf(hostapi::HostWindowRef window) {
  return window != nullptr ? HWND(window->nativeWindow) : 0;
}

// The "*" label forces an immediate status refresh; the new mode then shows or hides the document
// window and is saved with the preferences.
void StepDisplayMode(ConversionContext* ctx) {
  UpdateProgressText(ctx, "*");
  const uint32_t mode = uint32_t(ConversionOptions.displayMode);
  ConversionOptions.displayMode = int32_t((mode + 1) % kDisplayModeCount);
  ShowHostWindow(ctx->documentWindow, (ConversionOptions.displayMode & kDisplayShowWindow) != 0 ? 1 : 0);
  SavePrefs();
}

void ShowDialogPosition(ProgressDlog* dialog, int32_t position) {
  dialog->value = position;
  dialog->SetProgress();
}

}  // namespace

// The dialog is made only when there is none; a later call reuses it and only resets its value and
// maximum. It is parented to the document's native window when there is one.
void StartProgress(ConversionContext* ctx) {
  if (ctx == nullptr) return;
  ProgressState& st = State();
  ctx->progressPosition = 0;
  ctx->progressTotal = 0;
  st.statusText.clear();
  st.lastLabel.clear();
  ctx->progressTotal = ComputeStepTotal(ctx);
  ctx->abortFlag = 0;
  if (st.dialog == nullptr) {
    const std::string name = DocumentLeafName(ctx);
    const HWND parent = NativeWindowOf(ctx->documentWindow);
    st.dialog = parent != 0 ? new ProgressDlog(name.c_str(), parent) : new ProgressDlog(name.c_str());
    st.on = 1;
  }
  st.dialog->value = 0;
  st.dialog->maximum = ctx->progressTotal;
}

// A text starting with '.' is a tick, not a label; a label starting with '*' forces the refresh.
// Each refresh interval a tick appends one dot, and a status over 20 characters falls back to the
// label, so "spread" grows dots to 21 characters and then starts again. The unsigned subtraction
// stays right when the tick count wraps.
int32_t UpdateProgressText(ConversionContext* ctx, const char* text) {
  ProgressState& st = State();
  if (st.on == 0 || ctx == nullptr) return 1;
  const uint32_t now = Ticks17();
  uint32_t elapsed = now - st.lastRefresh;
  const bool label = text != nullptr && text[0] != '.';
  if (label) {
    st.lastLabel = Bounded(text);
    st.statusText = StatusOfLabel(st.lastLabel);
    if (text[0] == '*') elapsed = 10;
  }
  if (st.statusText.size() > kProgressTextFallback) st.statusText = StatusOfLabel(st.lastLabel);
  if (!label && elapsed >= kProgressRefreshTicks && st.statusText.size() < kProgressTextMax)
    st.statusText += '.';
  if (elapsed >= kProgressRefreshTicks) {
    st.lastRefresh = now;
    if (st.dialog != nullptr) st.dialog->SetItemText(kProgressStatusControl, st.statusText.c_str());
  }
  return ctx->abortFlag;
}

int32_t ShowProgressLabel(ConversionContext* ctx, const char* label, int32_t count) {
  char text[kProgressTextMax + 1];
  std::snprintf(text, sizeof text, "%s %d", label != nullptr ? label : "", int(count));
  UpdateProgressText(ctx, text);
  return CheckProgressAndCancel(ctx);
}

// While not aborted the position stops at seven eighths of the total (total 31 gives 31 - 3 = 28);
// after an abort it is only held to the total. The dialog is polled only when no abort is set.
int32_t CheckProgressAndCancel(ConversionContext* ctx) {
  if (ctx == nullptr) return 1;
  if (ctx->abortFlag == 0) {
    if (ctx->progressPosition >= StepCap(ctx)) ctx->progressPosition = StepCap(ctx);
  } else if (ctx->progressPosition >= ctx->progressTotal) {
    ctx->progressPosition = ctx->progressTotal;
  }
  UpdateProgressText(ctx, ".");
  if (ctx->abortFlag != 0) return ctx->abortFlag;
  ProgressDlog* dialog = State().dialog;
  if (dialog == nullptr) return ctx->abortFlag;
  const int32_t answer = dialog->RunModeless();
  if (answer == kProgressAnswerCancel) {
    UpdateProgressText(ctx, "*Cancel*");
    OnUserBreak(ctx, 1);
  } else if (answer == kProgressAnswerDisplayMode) {
    StepDisplayMode(ctx);
  }
  return ctx->abortFlag;
}

// An abort jumps the bar to its end; otherwise one step, never past the cap.
int32_t StepProgress(ConversionContext* ctx) {
  if (ctx == nullptr) return 1;
  if (ctx->abortFlag != 0) {
    ctx->progressPosition = ctx->progressTotal;
  } else if (ctx->progressPosition < StepCap(ctx)) {
    ++ctx->progressPosition;
  }
  ProgressState& st = State();
  if (st.on != 0 && st.dialog != nullptr) ShowDialogPosition(st.dialog, ctx->progressPosition);
  return CheckProgressAndCancel(ctx);
}

// Setting the abort flag lifts the seven-eighths cap and keeps CheckProgressAndCancel from polling
// the dialog; the bar shows total - 3 up to total before the saved flag comes back.
void FinishProgress(ConversionContext* ctx) {
  if (ctx == nullptr) return;
  const int32_t savedAbort = ctx->abortFlag;
  ctx->abortFlag = 1;
  ProgressState& st = State();
  if (st.on != 0 && st.dialog != nullptr) {
    for (int32_t back = 3; back >= 0; --back) {
      ShowDialogPosition(st.dialog, ctx->progressTotal - back);
      CheckProgressAndCancel(ctx);
    }
  }
  ctx->abortFlag = savedAbort;
}

// After this the next StartProgress creates a new dialog.
void CloseProgress() {
  ProgressState& st = State();
  st.on = 0;
  ReleaseAndNull(&st.dialog);
}

void ShowProgressWindow(ConversionContext*, int32_t show) {
  ProgressDlog* dialog = State().dialog;
  if (dialog != nullptr) dialog->Show(show);
}

// Windows without a native handle are skipped.
void ShowConvertedWindows(const std::vector<hostapi::HostWindowRef>& windows) {
  for (hostapi::HostWindowRef window : windows) {
    const HWND native = NativeWindowOf(window);
    if (native == 0) continue;
    SetFocus(native);
    ShowHostWindow(window, 1);
    ShowWindow(native, SW_SHOWNORMAL);
  }
}

bool ProgressIsOn() { return State().on != 0; }

ProgressDlog* CurrentProgressDialog() { return State().dialog; }

const char* ProgressStatusText() { return State().statusText.c_str(); }

}  // namespace vorn
