// The Conversion Options dialog, run by the host through the plug-in's second private
// callback, and the host progress dialog's callback at the first.
#pragma once

#include <cstdint>

#include "Win/Prefs.h"

namespace vorn {

// The options as they were when the dialog was created; put back by a cancel.
extern ConversionOptionsRecord OptionsBackup;

// Handles one dialog event (a hostapi::DialogCallbackRecord); always answers 0, the record's
// handled field tells the host whether the event was handled.
int32_t OptionsDialogCallback(void* record);
// The host progress dialog is never opened: nothing to do.
int32_t ProgressDialogCallback(void* record);

}  // namespace vorn
