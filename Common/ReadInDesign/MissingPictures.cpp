// Linked pictures that could not be found, reported under the document's header.
#include <algorithm>
#include <string>

#include "Common/ErrorReport.h"
#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/PlacedGraphic.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "framework/KVPathText.h"

namespace vorn {

namespace {
constexpr size_t kMissingPicturesNamed = 2;  // file names in the report; the log has every path
}  // namespace

void NoteMissingPicture(ConversionContext* ctx, const FileRecord* picture) {
  if (ctx == nullptr || picture == nullptr) return;
  const std::string path = PathUnitsToText(picture->path.units, TextRecUnitsInUse(&picture->path));
  if (path.empty()) return;
  auto& missing = ctx->missingPictures;
  if (std::find(missing.begin(), missing.end(), path) == missing.end()) missing.push_back(path);
}

void ReportMissingPictures(ConversionContext* ctx) {
  if (ctx == nullptr || ctx->missingPictures.empty()) return;
  std::string log = DocumentErrorHeader(ctx);
  for (const std::string& path : ctx->missingPictures) log += "\nLinked picture not found: " + path;
  VORN_LOG("%s", log.c_str());
  // The report names the files (the log has their paths); a long list is cut short.
  const size_t n = ctx->missingPictures.size();
  std::string report = std::string(DocumentErrorHeader(ctx)) + "\nLinked pictures not found: ";
  for (size_t i = 0; i < n && i < kMissingPicturesNamed; ++i) {
    const std::string& path = ctx->missingPictures[i];
    report += (i > 0 ? ", " : "") + path.substr(path.find_last_of("\\:/") + 1);
  }
  if (n > kMissingPicturesNamed) report += " and " + std::to_string(n - kMissingPicturesNamed) + " more";
  report += " (previews used; see the log).";
  ReportError(report.c_str());
}

}  // namespace vorn
