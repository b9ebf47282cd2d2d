// Linked pictures that could not be found, reported under the document's header.
#include <algorithm>
#include <string>

#include "Common/ErrorReport.h"
#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/PlacedGraphic.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "framework/KVPathText.h"

namespace vorn {

void NoteMissingPicture(ConversionContext* ctx, const FileRecord* picture) {
  if (ctx == nullptr || picture == nullptr) return;
  const std::string path = PathUnitsToText(picture->path.units, TextRecUnitsInUse(&picture->path));
  if (path.empty()) return;
  auto& missing = ctx->missingPictures;
  if (std::find(missing.begin(), missing.end(), path) == missing.end()) missing.push_back(path);
}

void ReportMissingPictures(ConversionContext* ctx) {
  if (ctx == nullptr || ctx->missingPictures.empty()) return;
  std::string report = DocumentErrorHeader(ctx);
  for (const std::string& path : ctx->missingPictures) report += "\nLinked picture not found: " + path;
  ReportError(report.c_str());
  VORN_LOG("%s", report.c_str());
}

}  // namespace vorn
