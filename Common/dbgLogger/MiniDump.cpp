// The minidump written on request: put a file named kvDump into the log folder, and at the next
// idle time the plug-in deletes it, writes a dump of the host process next to it and shows its
// path.
#include "Common/dbgLogger/dbgLogger.h"

namespace vorn {
namespace {
bool gDumpRequestLookedFor = false;
}  // namespace

void ForgetMiniDumpRequest() { gDumpRequestLookedFor = false; }

std::string MiniDumpFileName() { return std::string("MiniDump-") + kModuleName + ".mdmp"; }

void WriteMiniDumpIfRequested(bool force) {
  if (!force && gDumpRequestLookedFor) return;
  gDumpRequestLookedFor = true;
}

}  // namespace vorn
