// The progress service of one document's conversion: a step position against a total fixed
// when the host document is created, a short status text, and the progress dialog polled for
// Cancel and the display-mode request after every step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "hostapi/Records.h"

namespace vorn {

struct ConversionContext;
class ProgressDlog;

// Tables built since the plug-in started (never reset); the table builder counts into it and
// the step total of a document includes it.
extern int32_t TableCounter;

// The status text's limit and how often the status item is refreshed (ticks of 17 ms).
inline constexpr size_t kProgressTextMax = 1023;
inline constexpr size_t kProgressTextFallback = 20;  // a longer status falls back to the label
inline constexpr uint32_t kProgressRefreshTicks = 6;

// Fixes the step total and opens the progress dialog.
void StartProgress(ConversionContext* ctx);
// Shows label + " " + count and checks; answers the abort flag.
int32_t ShowProgressLabel(ConversionContext* ctx, const char* label, int32_t count);
// The status text engine; answers the abort flag (1 when progress is off or ctx is none).
int32_t UpdateProgressText(ConversionContext* ctx, const char* text);
// Caps the position, animates the status and polls the dialog; answers the abort flag.
int32_t CheckProgressAndCancel(ConversionContext* ctx);
// One step of the bar, then CheckProgressAndCancel.
int32_t StepProgress(ConversionContext* ctx);
// Runs the bar to its end.
void FinishProgress(ConversionContext* ctx);
// Ends the progress and releases the dialog.
void CloseProgress();
// Shows (1) or hides (0) the dialog window when there is one.
void ShowProgressWindow(ConversionContext* ctx, int32_t show);
// After a batch: shows and focuses every converted document's window, in order.
void ShowConvertedWindows(const std::vector<hostapi::HostWindowRef>& windows);

// For tests: whether progress is on, the dialog (none when there is none) and the status text.
bool ProgressIsOn();
ProgressDlog* CurrentProgressDialog();
const char* ProgressStatusText();

}  // namespace vorn
