// The end of one document's conversion: the end stage after the spread stages (picture view
// cleared, run-around layers tidied, missing fonts reported, text boxes grown and tables fitted)
// and the finishing step the batch driver runs after the read (FinishConversion.h).
#pragma once

#include <cstdint>
#include <vector>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/Vorn_CreateObject/Tables.h"  // the table boxes the fixes fit, and their cells' fit

namespace vorn {

// Nothing without a document window. Otherwise the run-around layers are tidied, missing fonts
// reported for a single-file batch, and, with a fix option on, the text-box and table fixes run.
void RunPostConversionFixes(ConversionContext* ctx);
// Logs how many fonts the document lacks and shows the host's list of them.
void ReportMissingFonts(ConversionContext* ctx);
// Grows unlinked text boxes and the boxes of every text chain, fits the listed tables and logs
// the summary line (none after a cancel).
void RunTextBoxFixes(ConversionContext* ctx);
// Makes the document's own fit list and table count start empty (when the document starts).
void StartDocumentFixes(ConversionContext* ctx);

}  // namespace vorn
