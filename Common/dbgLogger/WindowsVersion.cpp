// The system text of the log banner.
#include <cstring>
#include <string>

#include "Common/dbgLogger/dbgLogger.h"

namespace vorn {
namespace {

// Has answers true when any bit of the given suite mask is set in the record's wSuiteMask.
bool Has(const OSVERSIONINFOEXA& v, WORD suite) { return (v.wSuiteMask & suite) != 0; }
bool IsWorkstation(const OSVERSIONINFOEXA& v) { return v.wProductType == VER_NT_WORKSTATION; }

// EditionOfProduct maps a GetProductInfo product type to its edition text. Unlisted types answer
// empty text, including 0, which is what the caller passes before major version 6. Types 4 and 10
// give the same text.
const char* EditionOfProduct(DWORD productType) {
  switch (productType) {
    case 1:
      return "Ultimate Edition";
    case 2:
      return "Home Basic Edition";
    case 3:
      return "Home Premium Edition";
    case 4:
      return "Enterprise Edition";
    case 6:
      return "Business Edition";
    case 7:
      return "Standard Edition";
    case 8:
      return "Datacenter Edition";
    case 9:
      return "Small Business Server";
    case 10:
      return "Enterprise Edition";
    case 11:
      return "Starter Edition";
    case 12:
      return "Datacenter Edition (core installation)";
    case 13:
      return "Standard Edition (core installation)";
    case 14:
      return "Enterprise Edition (core installation)";
    case 15:
      return "Enterprise Edition for Itanium-based Systems";
    case 17:
      return "Web Server Edition";
    case 18:
      return "Cluster Server Edition";
    case 25:
      return "Small Business Server Premium Edition";
    default:
      return "";
  }
}

// Version6Name names only minors 0 and 1. A higher minor leaves s empty, so the result is the
// edition text alone. Example: 6.0 non-workstation with type 7 gives "Windows Server 2008 Standard
// Edition".
std::string Version6Name(const OSVERSIONINFOEXA& v, DWORD productType) {
  std::string s;
  if (v.dwMinorVersion == 0) s = IsWorkstation(v) ? "Windows Vista " : "Windows Server 2008 ";
  if (v.dwMinorVersion == 1) s = IsWorkstation(v) ? "Windows 7 " : "Windows Server 2008 R2 ";
  return s + EditionOfProduct(productType);
}

// The suite checks run in order and the first set bit wins. A record with both the datacenter and
// enterprise bits reads as Datacenter. On Itanium with neither bit the edition is empty.
std::string ServerEdition2003(const OSVERSIONINFOEXA& v, WORD arch) {
  if (arch == PROCESSOR_ARCHITECTURE_IA64) {
    if (Has(v, VER_SUITE_DATACENTER)) return "Datacenter Edition for Itanium-based Systems";
    if (Has(v, VER_SUITE_ENTERPRISE)) return "Enterprise Edition for Itanium-based Systems";
    return "";
  }
  if (arch == PROCESSOR_ARCHITECTURE_AMD64) {
    if (Has(v, VER_SUITE_DATACENTER)) return "Datacenter x64 Edition";
    if (Has(v, VER_SUITE_ENTERPRISE)) return "Enterprise x64 Edition";
    return "Standard x64 Edition";
  }
  if (Has(v, VER_SUITE_COMPUTE_SERVER)) return "Compute Cluster Edition";
  if (Has(v, VER_SUITE_DATACENTER)) return "Datacenter Edition";
  if (Has(v, VER_SUITE_ENTERPRISE)) return "Enterprise Edition";
  if (Has(v, VER_SUITE_BLADE)) return "Web Edition";
  return "Standard Edition";
}

// A nonzero SM_SERVERR2 metric takes precedence over the storage-server bit and the workstation
// x64 case. The server edition is appended only for non-workstation records, e.g. "Windows Server
// 2003, " followed by "Enterprise Edition".
std::string Version52Name(const OSVERSIONINFOEXA& v, WORD arch, int serverR2) {
  std::string s;
  if (serverR2 != 0) {
    s = "Windows Server 2003 R2, ";
  } else if (Has(v, VER_SUITE_STORAGE_SERVER)) {
    s = "Windows Storage Server 2003";
  } else if (IsWorkstation(v) && arch == PROCESSOR_ARCHITECTURE_AMD64) {
    s = "Windows XP Professional x64 Edition";
  } else {
    s = "Windows Server 2003, ";
  }
  if (!IsWorkstation(v)) s += ServerEdition2003(v, arch);
  return s;
}

std::string Version51Name(const OSVERSIONINFOEXA& v) {
  return std::string("Windows XP ") + (Has(v, VER_SUITE_PERSONAL) ? "Home Edition" : "Professional");
}

std::string Version50Name(const OSVERSIONINFOEXA& v) {
  std::string s = "Windows 2000 ";
  if (IsWorkstation(v)) return s + "Professional";
  if (Has(v, VER_SUITE_DATACENTER)) return s + "Datacenter Server";
  if (Has(v, VER_SUITE_ENTERPRISE)) return s + "Advanced Server";
  return s + "Server";
}

// The record is zeroed and its size field set before GetVersionExA, which reads the size to tell
// which record form it was given. When the call fails the answer is false and the record stays
// zeroed.
bool ReadVersion(OSVERSIONINFOEXA* v) {
  *v = OSVERSIONINFOEXA{};
  v->dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
  return GetVersionExA(v) != FALSE;
}

}  // namespace

// Majors other than 5 and 6, and minors above 2 under major 5, add no name. strnlen bounds the
// service-pack text by the array even if it has no terminator. The bitness suffix is added only
// above major 5 and only for AMD64 or Intel. Example: 5.1 with the personal suite bit, build 2600,
// no service pack, gives "Microsoft Windows XP Home Edition (build 2600)".
std::string DescribeWindowsVersion(const OSVERSIONINFOEXA& v, const SYSTEM_INFO& system, DWORD productType,
                                   int serverR2) {
  const WORD arch = system.wProcessorArchitecture;
  std::string s = "Microsoft ";
  if (v.dwMajorVersion == 6) s += Version6Name(v, productType);
  if (v.dwMajorVersion == 5 && v.dwMinorVersion == 2) s += Version52Name(v, arch, serverR2);
  if (v.dwMajorVersion == 5 && v.dwMinorVersion == 1) s += Version51Name(v);
  if (v.dwMajorVersion == 5 && v.dwMinorVersion == 0) s += Version50Name(v);
  const std::string servicePack(v.szCSDVersion, strnlen(v.szCSDVersion, sizeof v.szCSDVersion));
  if (!servicePack.empty()) s += " " + servicePack;
  s += FormatString(" (build %d)", int(v.dwBuildNumber));
  if (v.dwMajorVersion > 5) {
    if (arch == PROCESSOR_ARCHITECTURE_AMD64) s += ", 64-bit";
    if (arch == PROCESSOR_ARCHITECTURE_INTEL) s += ", 32-bit";
  }
  return s;
}

std::string GetWindowsVersionText() {
  OSVERSIONINFOEXA v;
  // Non-NT platforms, majors below 5 and a failed version read all give the fixed text without
  // querying anything more.
  if (!ReadVersion(&v) || v.dwPlatformId != VER_PLATFORM_WIN32_NT || v.dwMajorVersion < 5)
    return "WinVer Unknown";
  SYSTEM_INFO system{};
  GetNativeSystemInfo(&system);
  DWORD productType = 0;
  // GetProductInfo is called only from major 6 on; below that productType stays 0.
  if (v.dwMajorVersion >= 6) GetProductInfo(v.dwMajorVersion, v.dwMinorVersion, 0, 0, &productType);
  return DescribeWindowsVersion(v, system, productType, GetSystemMetrics(SM_SERVERR2));
}

bool IsLegacyWindows() {
  OSVERSIONINFOEXA v;
  // When the version cannot be read the system counts as not legacy.
  if (!ReadVersion(&v)) return false;
  return v.dwMajorVersion == 5 && (v.dwMinorVersion == 0 || v.dwMinorVersion == 1);
}

}  // namespace vorn
