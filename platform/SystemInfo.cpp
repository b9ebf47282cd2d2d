/*
 * Answers the version, processor, product and metrics queries from one system identity. That
 * identity is the override set with SetSystemIdentity, or else a fixed default describing a 64-bit
 * workstation with a service pack. Each query reads Current() afresh, so a new override takes
 * effect on the next call. Screen sizes come from the window table instead.
 */
#include "platform/SystemInfo.h"

#include <cstring>

#include "platform/WindowsScreen.h"

namespace platform {
namespace {

std::optional<SystemIdentity>& Override() {
  static std::optional<SystemIdentity> identity;
  return identity;
}

SystemIdentity Current() { return Override() ? *Override() : DefaultSystemIdentity(); }

}  // namespace

SystemIdentity DefaultSystemIdentity() {
  SystemIdentity s;
  s.version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
  s.version.dwMajorVersion = 6;
  s.version.dwMinorVersion = 1;
  s.version.dwBuildNumber = 7601;
  s.version.dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::strcpy(s.version.szCSDVersion, "Service Pack 1");
  s.version.wServicePackMajor = 1;
  s.version.wSuiteMask = 0x0100;  // single user
  s.version.wProductType = VER_NT_WORKSTATION;
  s.nativeInfo.wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
  s.nativeInfo.dwPageSize = 4096;
  s.nativeInfo.lpMinimumApplicationAddress = 0x10000;
  s.nativeInfo.lpMaximumApplicationAddress = 0x7FFFFFEFFFFull;
  s.nativeInfo.dwActiveProcessorMask = 0x3;
  s.nativeInfo.dwNumberOfProcessors = 2;
  s.nativeInfo.dwProcessorType = 8664;
  s.nativeInfo.dwAllocationGranularity = 65536;
  s.nativeInfo.wProcessorLevel = 6;
  s.productType = PRODUCT_ULTIMATE;
  return s;
}

void SetSystemIdentity(std::optional<SystemIdentity> identity) { Override() = std::move(identity); }

}  // namespace platform

BOOL GetVersionExA(OSVERSIONINFOEXA* info) {
  // The caller must set dwOSVersionInfoSize to the extended structure's size; any other size is
  // refused.
  if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXA)) return FALSE;
  const platform::SystemIdentity s = platform::Current();
  // An identity with versionReadable false makes the call fail and leaves *info as the caller
  // filled it.
  if (!s.versionReadable) return FALSE;
  *info = s.version;
  // Restored because copying s.version replaced it with whatever the identity held.
  info->dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
  return TRUE;
}

void GetNativeSystemInfo(SYSTEM_INFO* info) {
  // Reports the architecture as stored, unlike GetSystemInfo; a null pointer does nothing.
  if (info != nullptr) *info = platform::Current().nativeInfo;
}

void GetSystemInfo(SYSTEM_INFO* info) {
  if (info == nullptr) return;
  *info = platform::Current().nativeInfo;
  // A 32-bit program on a 64-bit system is shown an x86 processor.
  if (info->wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64)
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
}

BOOL GetProductInfo(DWORD osMajor, DWORD, DWORD, DWORD, DWORD* productType) {
  if (productType == nullptr) return FALSE;
  // Versions before 6 get PRODUCT_UNDEFINED and FALSE whatever the identity holds; the other
  // version arguments are ignored.
  if (osMajor < 6) {
    *productType = PRODUCT_UNDEFINED;
    return FALSE;
  }
  *productType = platform::Current().productType;
  return TRUE;
}

int GetSystemMetrics(int index) {
  if (index == SM_CXSCREEN) return platform::ScreenWidth();
  if (index == SM_CYSCREEN) return platform::ScreenHeight();
  // Every index other than the screen sizes and SM_SERVERR2 answers 0.
  return index == SM_SERVERR2 ? platform::Current().serverR2 : 0;
}
