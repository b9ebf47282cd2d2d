// The finishing step of one document's conversion, run by the batch driver after ReadInDesign.
#pragma once

#include <cstdint>

namespace vorn {

struct ConversionContext;

// Finishes the document: recalculation and first page unless aborted, progress closed,
// summary logged.
void FinishConversion(ConversionContext* ctx, bool aborted);

}  // namespace vorn
