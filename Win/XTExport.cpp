// The module's single export: the host's activation entry.
#include "Win/XTExport.h"

extern "C" VORN_EXPORT int32_t XTActivateCallback(hostapi::ActivationRecord* record) {
  return vorn::OnActivateExport(record);
}

namespace vorn {

// Until start-up is built the plug-in accepts activation and registers nothing.
int32_t OnActivateExport(hostapi::ActivationRecord* /*record*/) { return 0; }

}  // namespace vorn
