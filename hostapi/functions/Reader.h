// Host functions the document reader calls. Included by hostapi/Functions.h.
#pragma once

namespace hostapi::fn {

// ---- Host events (XUEh) ----
// (flag) handles one waiting host event
HOSTAPI_FUNCTION(XTHandleWaitingEvent, XUE, 12, int32_t(int32_t))

}  // namespace hostapi::fn
