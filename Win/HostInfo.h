// What the plug-in knows about the host it runs in. The activation code sets the host version
// when the host activates the plug-in; until then it is 0.
#pragma once

#include <cstdint>

namespace vorn {

// The host version as 0xMMmm (0x0916 is 9.16), or 0 before activation.
int16_t HostVersion();
void SetHostVersion(int16_t version);

// The host's product name ("QuarkXPress") and its version's major number and minor number (the
// minor number is the low byte of HostVersion, shown in hexadecimal: 0x16 reads as 16). Every
// output is optional.
void GetHostNameAndVersion(const char** name, int* major, int* minor);

}  // namespace vorn
