// The module's single export: the host's activation entry.
#include "Win/XTExport.h"

#include "Win/VornPC.h"

extern "C" VORN_EXPORT int32_t XTActivateCallback(hostapi::ActivationRecord* record) {
  return vorn::OnActivateExport(record);
}

namespace vorn {

int32_t OnActivateExport(hostapi::ActivationRecord* record) {
  if (record != nullptr) OnActivate(record);
  return 0;
}

}  // namespace vorn
