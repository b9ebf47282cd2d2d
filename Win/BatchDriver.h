// The convert command: the user picks InDesign files; each is opened through the host, its
// header checked, read and rebuilt as a host document, with the Conversion Options dialog once
// per batch and the user-break question during a document.
#pragma once

#include <cstdint>
#include <vector>

#include "hostapi/Records.h"

namespace vorn {

struct ConversionContext;

// Batch state.
extern int32_t BatchFileCounter;   // files started in the running batch; 0 when none runs
extern int32_t BatchFileIndex;     // the next file record
extern int32_t BatchAbort;         // the batch stops after the current document
extern int32_t OptionsShownThisBatch;
extern int16_t LastOpenResult;     // the last host open, then the last ReadInDesign
extern int32_t BreakHandlerArmed;
// The windows of the documents converted in the batch, in order.
extern std::vector<hostapi::HostWindowRef> ConvertedWindowList;

void DispatchMenuCommand(int16_t item);
// The host's conversion mode back to 0; answers the host's status.
int32_t EndBusyState();
void ConvertInDesignDocuments();
// True when the open file's header is one this reader reads; sets the data order and version.
bool IsSupportedInDesignFile(ConversionContext* ctx);
// The progress poll's Cancel: with the handler armed and flag set, sets the abort flag and asks.
void OnUserBreak(ConversionContext* ctx, int32_t flag);
// The user-break question (kind 2).
void BreakDialog(int32_t kind);
void ArmBreakHandler(int32_t flag);

}  // namespace vorn
