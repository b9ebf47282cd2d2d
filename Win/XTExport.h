// The module's export, as the host finds it by name.
#pragma once

#include <cstdint>

#include "hostapi/Records.h"

#define VORN_EXPORT __attribute__((visibility("default")))

extern "C" VORN_EXPORT int32_t XTActivateCallback(hostapi::ActivationRecord* record);

namespace vorn {
int32_t OnActivateExport(hostapi::ActivationRecord* record);
}
