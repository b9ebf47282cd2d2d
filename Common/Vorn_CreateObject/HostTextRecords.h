// The host's text records as this build's host lays them out: the paragraph record and the
// paragraph style-sheet record have a numbering part on host 9 only.
#pragma once

#include "hostapi/TextRecords.h"

namespace vorn {

using HostCharRecord = hostapi::HostCharRecord;
using CharStyleSheetRecord = hostapi::HostCharStyleSheet;
#if VORN_HOST_VERSION == 8
using HostParaRecord = hostapi::HostParaRecord8;
using ParaStyleSheetRecord = hostapi::HostParaStyleSheet8;
#else
using HostParaRecord = hostapi::HostParaRecord;
using ParaStyleSheetRecord = hostapi::HostParaStyleSheet;
#endif

}  // namespace vorn
