// One named wrapper per host function the plug-in calls, named by its role. Each forwards to
// CallHost<>, which checks the arguments against the function's signature at compile time.
#pragma once

#include "Public/HostCalls.h"

#define VORN_HOST_WRAPPER(Name)                                          \
  template <typename... Args>                                            \
  inline int32_t Name(Args&&... args) {                                  \
    return ::vorn::CallHost<::hostapi::fn::Name>(std::forward<Args>(args)...); \
  }

namespace vorn {

// Host strings
VORN_HOST_WRAPPER(QSBNewFromUnits)
VORN_HOST_WRAPPER(QSBRelease)
VORN_HOST_WRAPPER(QSBCompare)
VORN_HOST_WRAPPER(QSBGetUnits)
VORN_HOST_WRAPPER(QSBGetLength)
VORN_HOST_WRAPPER(QSBNewFromBytes)
VORN_HOST_WRAPPER(QSCNewEmpty)
VORN_HOST_WRAPPER(QSCRelease)
VORN_HOST_WRAPPER(QSBNewFromChars)
VORN_HOST_WRAPPER(QSCInsert)

// Alerts and host error texts
VORN_HOST_WRAPPER(XTShowAlert)
VORN_HOST_WRAPPER(XTEndErrorText)
VORN_HOST_WRAPPER(XTHasErrorText)
VORN_HOST_WRAPPER(XTGetErrorText)

// Host files
VORN_HOST_WRAPPER(XTOpenFile)
VORN_HOST_WRAPPER(XTCloseFile)
VORN_HOST_WRAPPER(XTReadFile)
VORN_HOST_WRAPPER(XTWriteFile)
VORN_HOST_WRAPPER(XTGetFileLength)
VORN_HOST_WRAPPER(XTGetFilePosition)
VORN_HOST_WRAPPER(XTSetFileLength)
VORN_HOST_WRAPPER(XTSetFilePosition)
VORN_HOST_WRAPPER(XTIsDoubleByteTrail)
VORN_HOST_WRAPPER(XTOpenOrCreatePrefsFile)
VORN_HOST_WRAPPER(XTClosePrefsFile)

}  // namespace vorn
