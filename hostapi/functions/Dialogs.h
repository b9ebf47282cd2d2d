// Host functions of the dialogs the host runs for a plug-in through a private callback.
// Included by hostapi/Functions.h.
#pragma once

namespace hostapi::fn {

// (private callback code, 0, out answer) runs a plug-in dialog through that callback; the
// answer is 2 when the user confirmed it
HOSTAPI_FUNCTION(XTRunPluginDialog, XCF, 2, int32_t(int32_t, int32_t, int32_t*))
// (out point) the position of the dialog being run
HOSTAPI_FUNCTION(XTGetDialogPosition, XCF, 28, int32_t(HostPoint*))
// (point, vertical offset, horizontal offset) moves the dialog being run by an offset from a point
HOSTAPI_FUNCTION(XTMoveDialog, XXS, 1, int32_t(HostPoint*, int32_t, int32_t))
// (item, default flag, role) gives a button its role: role 2 with the default flag for OK,
// role 1 for Cancel
HOSTAPI_FUNCTION(XTSetDialogButtonRole, XZC, 1, int32_t(int32_t, int32_t, int32_t))
// (item, 0) makes an item of the template one the host keeps a value for
HOSTAPI_FUNCTION(XTAddDialogItem, XZC, 5, int32_t(int32_t, int32_t))
// (item, value) sets an item's value (a radio button or check box: 1 on, 0 off)
HOSTAPI_FUNCTION(XTSetDialogItemValue, XZC, 8, int32_t(int32_t, int32_t))

}  // namespace hostapi::fn
