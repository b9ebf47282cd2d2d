/*
 * Keeps the host version in one file-local value and splits it into a major number (high byte) and
 * a minor number (low byte).
 */
#include "Win/HostInfo.h"

namespace vorn {
namespace {
int16_t gHostVersion = 0;
}  // namespace

int16_t HostVersion() { return gHostVersion; }
void SetHostVersion(int16_t version) { gHostVersion = version; }

void GetHostNameAndVersion(const char** name, int* major, int* minor) {
  // Unsigned, so a high byte of 0x80 or more shifts in no sign bits.
  const uint16_t v = uint16_t(gHostVersion);
  if (name != nullptr) *name = "QuarkXPress";
  if (major != nullptr) *major = v >> 8;
  if (minor != nullptr) *minor = v & 0xFF;
}

}  // namespace vorn
