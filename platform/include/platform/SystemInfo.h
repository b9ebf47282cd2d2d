// Version and system information of the stand-in system. The answers are fixed (a 64-bit
// Windows 7 Ultimate, Service Pack 1, build 7601) so that everything built from them, such as
// the log banner, is the same on every machine. Tests may put other answers in place.
#pragma once

#include <optional>

#include "platform/Windows.h"

struct OSVERSIONINFOEXA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  char szCSDVersion[128];  // service-pack text, empty when none
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};

struct SYSTEM_INFO {
  WORD wProcessorArchitecture;
  WORD wReserved;
  DWORD dwPageSize;
  uint64_t lpMinimumApplicationAddress;
  uint64_t lpMaximumApplicationAddress;
  uint64_t dwActiveProcessorMask;
  DWORD dwNumberOfProcessors;
  DWORD dwProcessorType;
  DWORD dwAllocationGranularity;
  WORD wProcessorLevel;
  WORD wProcessorRevision;
};

constexpr DWORD VER_PLATFORM_WIN32s = 0;
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

constexpr BYTE VER_NT_WORKSTATION = 1;
constexpr BYTE VER_NT_DOMAIN_CONTROLLER = 2;
constexpr BYTE VER_NT_SERVER = 3;

constexpr WORD VER_SUITE_ENTERPRISE = 0x0002;
constexpr WORD VER_SUITE_DATACENTER = 0x0080;
constexpr WORD VER_SUITE_PERSONAL = 0x0200;
constexpr WORD VER_SUITE_BLADE = 0x0400;
constexpr WORD VER_SUITE_STORAGE_SERVER = 0x2000;
constexpr WORD VER_SUITE_COMPUTE_SERVER = 0x4000;

constexpr WORD PROCESSOR_ARCHITECTURE_INTEL = 0;
constexpr WORD PROCESSOR_ARCHITECTURE_IA64 = 6;
constexpr WORD PROCESSOR_ARCHITECTURE_AMD64 = 9;
constexpr WORD PROCESSOR_ARCHITECTURE_UNKNOWN = 0xFFFF;

constexpr int SM_SERVERR2 = 89;

constexpr DWORD PRODUCT_UNDEFINED = 0x00000000;
constexpr DWORD PRODUCT_ULTIMATE = 0x00000001;
constexpr DWORD PRODUCT_PROFESSIONAL = 0x00000030;

// Fills the record; FALSE (nothing filled) unless dwOSVersionInfoSize is sizeof(OSVERSIONINFOEXA).
BOOL GetVersionExA(OSVERSIONINFOEXA* info);

// The processor of the system (GetNativeSystemInfo) and as a 32-bit program sees it
// (GetSystemInfo, which reports an x86 processor).
void GetNativeSystemInfo(SYSTEM_INFO* info);
void GetSystemInfo(SYSTEM_INFO* info);

// The product type (edition) of a system version; FALSE before version 6.
BOOL GetProductInfo(DWORD osMajor, DWORD osMinor, DWORD spMajor, DWORD spMinor, DWORD* productType);

// System metrics: SM_SERVERR2 (0), the screen's size (SM_CXSCREEN, SM_CYSCREEN, platform/WindowsScreen.h);
// every other index answers 0.
int GetSystemMetrics(int index);

namespace platform {

// Everything the functions above answer.
struct SystemIdentity {
  bool versionReadable = true;  // false: GetVersionExA fails
  OSVERSIONINFOEXA version{};
  SYSTEM_INFO nativeInfo{};
  DWORD productType = PRODUCT_UNDEFINED;
  int serverR2 = 0;
};

// The fixed answers of the stand-in system.
SystemIdentity DefaultSystemIdentity();

// Replaces the answers for the process (none restores the fixed answers).
void SetSystemIdentity(std::optional<SystemIdentity> identity);

}  // namespace platform
