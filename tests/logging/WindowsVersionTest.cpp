/*
 * Checks that DescribeWindowsVersion builds the exact description text from a filled
 * OSVERSIONINFOEXA, a SYSTEM_INFO, a product value and an R2 metric, over a table of cases. It
 * also checks that GetWindowsVersionText reads whatever identity platform::SetSystemIdentity
 * installed. Tests that install an identity pass std::nullopt at the end, so later tests see the
 * default identity again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/logging/LogFixture.h"

namespace vorn::test {
namespace {

// One table row: the system's answers, and the text they must produce. The text is compared
// exactly, spacing included.
struct VersionCase {
  DWORD major, minor, build;
  BYTE productType;  // VER_NT_*
  WORD suites;
  WORD arch;
  // Passed as the third argument of DescribeWindowsVersion, in place of the GetProductInfo result.
  DWORD product;  // GetProductInfo
  // Passed as the fourth argument; the one row with 1 here expects "R2" in its text.
  int serverR2;
  // Copied with strcpy into szCSDVersion, so it must be shorter than that 128-char array.
  const char* servicePack;
  const char* expected;
};

constexpr WORD kX86 = PROCESSOR_ARCHITECTURE_INTEL;
constexpr WORD kX64 = PROCESSOR_ARCHITECTURE_AMD64;
constexpr WORD kIA64 = PROCESSOR_ARCHITECTURE_IA64;
constexpr BYTE kWs = VER_NT_WORKSTATION;
constexpr BYTE kSrv = VER_NT_SERVER;

// Itanium rows expect no bitness suffix, while x86 and x64 rows for 6.x versions end in ", 32-bit"
// or ", 64-bit".
const VersionCase kVersionCases[] = {
    {6, 1, 7601, kWs, 0, kX64, 1, 0, "Service Pack 1",
     "Microsoft Windows 7 Ultimate Edition Service Pack 1 (build 7601), 64-bit"},
    {6, 1, 7600, kSrv, 0, kX64, 10, 0, "",
     "Microsoft Windows Server 2008 R2 Enterprise Edition (build 7600), 64-bit"},
    {6, 0, 6002, kWs, 0, kX86, 3, 0, "Service Pack 2",
     "Microsoft Windows Vista Home Premium Edition Service Pack 2 (build 6002), 32-bit"},
    {6, 0, 6001, kSrv, 0, kIA64, 15, 0, "",
     "Microsoft Windows Server 2008 Enterprise Edition for Itanium-based Systems (build 6001)"},
    {6, 1, 7601, kWs, 0, kX64, 48, 0, "", "Microsoft Windows 7  (build 7601), 64-bit"},
    {6, 2, 9200, kWs, 0, kX64, 25, 0, "",
     "Microsoft Small Business Server Premium Edition (build 9200), 64-bit"},
    {5, 2, 3790, kSrv, 0, kX86, 0, 1, "", "Microsoft Windows Server 2003 R2, Standard Edition (build 3790)"},
    {5, 2, 3790, kSrv, VER_SUITE_STORAGE_SERVER, kX86, 0, 0, "",
     "Microsoft Windows Storage Server 2003Standard Edition (build 3790)"},
    {5, 2, 3790, kWs, 0, kX64, 0, 0, "Service Pack 2",
     "Microsoft Windows XP Professional x64 Edition Service Pack 2 (build 3790)"},
    {5, 2, 3790, kSrv, VER_SUITE_DATACENTER, kIA64, 0, 0, "",
     "Microsoft Windows Server 2003, Datacenter Edition for Itanium-based Systems (build 3790)"},
    {5, 2, 3790, kSrv, VER_SUITE_ENTERPRISE, kIA64, 0, 0, "",
     "Microsoft Windows Server 2003, Enterprise Edition for Itanium-based Systems (build 3790)"},
    {5, 2, 3790, kSrv, 0, kIA64, 0, 0, "", "Microsoft Windows Server 2003,  (build 3790)"},
    {5, 2, 3790, kSrv, VER_SUITE_DATACENTER, kX64, 0, 0, "",
     "Microsoft Windows Server 2003, Datacenter x64 Edition (build 3790)"},
    {5, 2, 3790, kSrv, VER_SUITE_ENTERPRISE, kX64, 0, 0, "",
     "Microsoft Windows Server 2003, Enterprise x64 Edition (build 3790)"},
    {5, 2, 3790, kSrv, 0, kX64, 0, 0, "", "Microsoft Windows Server 2003, Standard x64 Edition (build 3790)"},
    {5, 2, 3790, kSrv, VER_SUITE_COMPUTE_SERVER | VER_SUITE_DATACENTER, kX86, 0, 0, "",
     "Microsoft Windows Server 2003, Compute Cluster Edition (build 3790)"},
    {5, 2, 3790, kSrv, VER_SUITE_DATACENTER | VER_SUITE_ENTERPRISE, kX86, 0, 0, "",
     "Microsoft Windows Server 2003, Datacenter Edition (build 3790)"},
    {5, 2, 3790, kSrv, VER_SUITE_ENTERPRISE | VER_SUITE_BLADE, kX86, 0, 0, "",
     "Microsoft Windows Server 2003, Enterprise Edition (build 3790)"},
    {5, 2, 3790, kSrv, VER_SUITE_BLADE, kX86, 0, 0, "",
     "Microsoft Windows Server 2003, Web Edition (build 3790)"},
    {5, 1, 2600, kWs, VER_SUITE_PERSONAL, kX86, 0, 0, "Service Pack 3",
     "Microsoft Windows XP Home Edition Service Pack 3 (build 2600)"},
    {5, 1, 2600, kWs, 0, kX86, 0, 0, "", "Microsoft Windows XP Professional (build 2600)"},
    {5, 0, 2195, kWs, 0, kX86, 0, 0, "", "Microsoft Windows 2000 Professional (build 2195)"},
    {5, 0, 2195, kSrv, VER_SUITE_DATACENTER, kX86, 0, 0, "",
     "Microsoft Windows 2000 Datacenter Server (build 2195)"},
    {5, 0, 2195, kSrv, VER_SUITE_ENTERPRISE, kX86, 0, 0, "",
     "Microsoft Windows 2000 Advanced Server (build 2195)"},
    {5, 0, 2195, VER_NT_DOMAIN_CONTROLLER, 0, kX86, 0, 0, "", "Microsoft Windows 2000 Server (build 2195)"},
};

class WindowsVersionCases : public ::testing::TestWithParam<VersionCase> {};

TEST_P(WindowsVersionCases, AreDescribedFromTheSystemsAnswers) {
  const VersionCase& c = GetParam();
  // Value-initialised, so every field the case does not set, such as the service pack numbers, is
  // zero.
  OSVERSIONINFOEXA v{};
  v.dwOSVersionInfoSize = sizeof v;
  v.dwMajorVersion = c.major;
  v.dwMinorVersion = c.minor;
  v.dwBuildNumber = c.build;
  // Every row describes an NT system, so the platform is fixed rather than taken from the case.
  v.dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::strcpy(v.szCSDVersion, c.servicePack);
  v.wSuiteMask = c.suites;
  v.wProductType = c.productType;
  // Only the processor architecture comes from the case; all other SYSTEM_INFO fields stay zero.
  SYSTEM_INFO si{};
  si.wProcessorArchitecture = c.arch;
  EXPECT_EQ(DescribeWindowsVersion(v, si, c.product, c.serverR2), c.expected);
}

// ValuesIn runs the parameterised test once for each row of kVersionCases.
INSTANTIATE_TEST_SUITE_P(Table, WindowsVersionCases, ::testing::ValuesIn(kVersionCases));

TEST(WindowsVersionText, IsFixedOnTheStandInSystem) {
  // Passing nullopt restores the default identity, whose text matches the first table row.
  platform::SetSystemIdentity(std::nullopt);
  EXPECT_EQ(GetWindowsVersionText(),
            "Microsoft Windows 7 Ultimate Edition Service Pack 1 (build 7601), 64-bit");
}

TEST(WindowsVersionText, IsUnknownWhenTheVersionCannotBeUsed) {
  struct Case {
    bool readable;
    DWORD platformId;
    DWORD major;
  };
  // Each case breaks one condition: the version is unreadable, the platform is not NT, or the
  // major version is 4. Each one must give the fallback text.
  for (const Case c : {Case{false, VER_PLATFORM_WIN32_NT, 6}, Case{true, VER_PLATFORM_WIN32_WINDOWS, 6},
                       Case{true, VER_PLATFORM_WIN32_NT, 4}}) {
    // Starting again from the default identity each time means only the fields this case sets
    // differ from a usable identity.
    platform::SystemIdentity id = platform::DefaultSystemIdentity();
    id.versionReadable = c.readable;
    id.version.dwPlatformId = c.platformId;
    id.version.dwMajorVersion = c.major;
    platform::SetSystemIdentity(id);
    EXPECT_EQ(GetWindowsVersionText(), "WinVer Unknown");
  }
  // Restores the default identity, so later tests do not inherit the last case.
  platform::SetSystemIdentity(std::nullopt);
}

TEST(WindowsVersionText, UsesTheNativeProcessorAndTheR2Metric) {
  platform::SystemIdentity id = platform::DefaultSystemIdentity();
  id.version.dwMajorVersion = 5;
  id.version.dwMinorVersion = 2;
  id.version.dwBuildNumber = 3790;
  // Clears the default's service pack, so the text has no service pack part.
  id.version.szCSDVersion[0] = '\0';
  id.version.wProductType = VER_NT_SERVER;
  // Selects the R2 name, as the table row with serverR2 1 does.
  id.serverR2 = 1;
  platform::SetSystemIdentity(id);
  // The native processor is x64 although a 32-bit program's GetSystemInfo reports x86.
  EXPECT_EQ(GetWindowsVersionText(), "Microsoft Windows Server 2003 R2, Standard x64 Edition (build 3790)");
  // Restores the default identity for the tests that follow.
  platform::SetSystemIdentity(std::nullopt);
}

}  // namespace
}  // namespace vorn::test
