// The read driver: one document from the open file to the end stage.
#include "Common/ReadInDesign/ReadDriver.h"

#include <cmath>
#include <string>

#include "Common/ErrorReport.h"
#include "Common/ReadInDesign/ConversionStages.h"
#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/PlacedGraphic.h"
#include "Common/ReadInDesign/Swatches.h"
#include "Common/Vorn_CreateObject/EndStage.h"
#include "Common/dbgLogger/NamedCounters.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"
#include "Win/HostLanguage.h"

namespace vorn {

namespace {

// Name under which the whole read is timed.
constexpr const char* kReadTimer = "ReadInDesign";
// Fixed source positions passed with the language and page-size log entries.
constexpr int32_t kLanguageLogLine = 12493;
constexpr int32_t kPageSizeLogLine = 12618;
constexpr double kPointsPerInch = 72.0;
// 48 in is 3456 pt; a wider or taller page is reported.
constexpr double kLargestPageInches = 48.0;
constexpr DocRect kLetterPage{0, 0, 612, 792};
// A4 in points: 210 mm × 72 / 25.4 = 595.2756 pt.
constexpr DocRect kA4Page{0, 0, 595.275590551, 841.889763778};

// The log source name is worked out once and reused.
const std::string& SourceName() {
  static const std::string name = LogSourceName(__FILE__);
  return name;
}

// Reads the whole file into memory; the host file is closed afterwards when the context asks for
// it and the image is there (without an image every read still needs the host file).
void LoadMemoryImage(ConversionContext* ctx) {
  // On a non-zero status or a missing image, reading stays on the host file and the file is kept
  // open.
  const int16_t status = LoadDocImage(*ctx);
  if (status != 0 || ctx->fileImage == nullptr) {
    VORN_LOG("The file could not be read into memory (status %d); reading through the host", status);
    return;
  }
  if (ctx->closeAfterLoad != 0) {
    CloseDocFile(*ctx);
    // fileRef is zeroed along with the close, so later reads go through the memory image only.
    ctx->fileRef = 0;
  }
}

void ReadDocumentObjects(ConversionContext* ctx) {
  ctx->documentObjects.root = ReadObject(*ctx, kRootClass, true);
  ctx->documentObjects.workspace = ReadObject(*ctx, kWorkspaceClass, true);
  // A missing root or workspace marks the document for salvage, so RunConversionStages stops after
  // the layers.
  if (ctx->documentObjects.root == nullptr || ctx->documentObjects.workspace == nullptr) {
    ctx->problemFlags.salvage = 1;
    ctx->problems.damaged = true;
  }
}

void ReadDocumentLists(ConversionContext* ctx) {
  const AttrRecord* root = ctx->documentObjects.root;
  // Passing modelUids lets each read mark the uids it takes, shared with the spread and item
  // readers.
  ctx->layerObjects = ReadObjectList(*ctx, root, kLayerListAttr, false, &ctx->modelUids);
  if (ctx->layerObjects == nullptr) ctx->problemFlags.layerListMissing = 1;
  ctx->documentLists.masterSpreads = ReadSpreadList(ctx, root, kMasterSpreadListAttr);
  ctx->documentLists.spreads = ReadSpreadList(ctx, root, kSpreadListAttr);
  ctx->documentLists.sections = ReadObjectList(*ctx, root, kSectionListAttr, false, &ctx->modelUids);
}

void ReadStyleLists(ConversionContext* ctx) {
  // Major version 5 and up use list ids 10452/10453, and older files use 558/559. The ids are set
  // before anything that reads them.
  const bool version5 = ctx->documentVersion[0] > 4;
  ParagraphStyleListId = version5 ? 10452 : 558;
  CharacterStyleListId = version5 ? 10453 : 559;
  ctx->documentLists.paragraphStyles = ReadStyleList(ctx, ParagraphStyleListId);
  ctx->documentLists.characterStyles = ReadStyleList(ctx, CharacterStyleListId);
}

// The bounds of the first item of the first spread layer of the first spread of the chain, when
// they make a page: finite, with a positive width and height.
bool FirstPageBounds(const ConversionContext* ctx, const SpreadRecord* spreads, DocRect* out) {
  if (spreads == nullptr || spreads->layers == nullptr || spreads->layers->items == nullptr) return false;
  const AttrRecord* bounds = spreads->layers->items->bounds;
  if (!HasAttrData(bounds)) return false;
  ByteCursor c = AttrCursor(*ctx, bounds);
  DocRect r;
  ReadRect(r, *ctx, c);
  const double width = r.right - r.left;
  const double height = r.bottom - r.top;
  // c.ok() rejects bounds whose data ran short. A rect 0,0,792,612 (top, left, bottom, right)
  // gives a 612 × 792 page.
  if (!c.ok() || !std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0) return false;
  *out = r;
  return true;
}

// A page over 48 inches is reported once; the conversion goes on with the size unchanged. The
// name is the report's own form of it, as in the header above it.
void ReportOversizePage(ConversionContext* ctx, double width, double height) {
  const std::string text = FormatString(
      "Page Size too Big!\n-------------------------\n%s\n%3.0fin X %3.0fin\n-------------------------\n"
      "Quark Max: 48in X 48in",
      DocumentReportName(ctx).c_str(), width / kPointsPerInch, height / kPointsPerInch);
  // An empty formatted text is not reported.
  if (text.empty()) return;
  const std::string report = std::string(DocumentErrorHeader(ctx)) + "\n" + text;
  ReportError(report.c_str());
  VORN_LOG_AT(SourceName().c_str(), kPageSizeLogLine, "%s", text.c_str());
}

void AnnounceStage(const char* label) {
  // Each label keeps its own count, which is shown with it in the progress display.
  const int32_t count = IncrementCounter(label);
  ShowProgressLabel(CurrentConversionContext, label, count);
}

void AppendCount(std::string& list, const char* what, int32_t count) {
  // Zero and negative counts are left out; the separator is added only after the first entry, e.g.
  // "spreads 1, fonts 2".
  if (count <= 0) return;
  list += list.empty() ? "" : ", ";
  list += what;
  list += " " + std::to_string(count);
}

// What could not be read, as "index pages 2, spreads 1, ...", empty when nothing.
std::string DamagedParts(const ConversionContext* ctx) {
  const ProblemFlags& p = ctx->problemFlags;
  std::string parts;
  AppendCount(parts, "index pages", ctx->problems.badIndexPages);
  AppendCount(parts, "spreads", p.missingSpreads);
  AppendCount(parts, "spread layers", p.missingSpreadLayers);
  if (p.layerListMissing != 0) parts += parts.empty() ? "layer list" : ", layer list";
  AppendCount(parts, "fonts", p.fontProblems);
  // The counts of both swatch lists are summed into one entry.
  AppendCount(parts, "swatches", p.swatchProblems[0] + p.swatchProblems[1]);
  AppendCount(parts, "styles", p.styleProblems);
  AppendCount(parts, "page items", p.itemProblems);
  AppendCount(parts, "text", p.textProblems);
  return parts;
}

// Checked in the order in which salvage can be set: root, workspace, then the page-size fallback
// in ComputePageSize.
std::string SalvageReason(const ConversionContext* ctx) {
  if (ctx->documentObjects.root == nullptr) return "the document root is missing";
  if (ctx->documentObjects.workspace == nullptr) return "the document workspace is missing";
  return "no page has bounds";
}

void LogReadProblems(const ConversionContext* ctx) {
  const ProblemFlags& p = ctx->problemFlags;
  VORN_LOG(
      "Read problems: damaged=%d, badIndexPages=%d, missingSpreads=%d, missingSpreadLayers=%d, "
      "layerListMissing=%d, fontProblems=%d, swatchProblems=%d/%d, styleProblems=%d, itemProblems=%d, "
      "textProblems=%d, salvage=%d, defaultPageSize=%d",
      ctx->problems.damaged ? 1 : 0, ctx->problems.badIndexPages, p.missingSpreads, p.missingSpreadLayers,
      p.layerListMissing, p.fontProblems, p.swatchProblems[0], p.swatchProblems[1], p.styleProblems,
      p.itemProblems, p.textProblems, p.salvage, p.defaultPageSize);
}

}  // namespace

void ComputePageSize(ConversionContext* ctx) {
  DocRect r;
  // Document spreads are tried first, then master spreads. Only when both fail does the default
  // page mark damage and salvage.
  if (!FirstPageBounds(ctx, ctx->documentLists.spreads, &r) &&
      !FirstPageBounds(ctx, ctx->documentLists.masterSpreads, &r)) {
    ctx->problems.damaged = true;
    ctx->problemFlags.salvage = 1;
    ctx->problemFlags.defaultPageSize = 1;
    r = MetricDefault() ? kA4Page : kLetterPage;
  }
  const double width = r.right - r.left;
  const double height = r.bottom - r.top;
  // An oversize page is only reported; its size is kept.
  if (width / kPointsPerInch > kLargestPageInches || height / kPointsPerInch > kLargestPageInches) {
    ReportOversizePage(ctx, width, height);
  }
  // Stored in 16.16: 612 pt becomes 40108032.
  ctx->pageSize.width = width * kFixedUnit;
  ctx->pageSize.height = height * kFixedUnit;
}

void ReadDocumentModel(ConversionContext* ctx, int16_t loadFlag) {
  // Text scale starts at 1.0, 0, 1.0 in fixed units before any file data is read.
  ctx->textScale = TextScaleValues{kFixedUnit, 0, kFixedUnit};
  StartTimer(kReadTimer);
  StartDocumentFixes(ctx);
  XTHandleWaitingEvent(1);
  ctx->hostLanguageCode = HostLanguageCode;
  DocFileSize(*ctx, &ctx->fileSize);
  if (loadFlag != 0) LoadMemoryImage(ctx);
  ReadDocHeader(*ctx);
  // Defaults are set after the header and before the preferences, which can override them.
  SetDocumentDefaults(ctx);
  ReadObjectIndex(*ctx);
  ReadDocumentObjects(ctx);
  ReadDocPrefs(ctx);
  // The document language is taken from the defaults block after the preferences are read, and
  // logged.
  ctx->documentLanguage = ctx->defaultTextAttrs.language;
  VORN_LOG_AT(SourceName().c_str(), kLanguageLogLine, "InDesign Document Language=%s",
              LanguageName(ctx->documentLanguage));
  ReadDocumentLists(ctx);
  ReadSwatchList(ctx);
  ReadSecondSwatchList(ctx);
  ReadFontList(ctx);
  // The default text attributes are decoded only after the swatches and fonts are read.
  DecodeTextAttrs(ctx, nullptr, &ctx->defaultTextAttrs);
  // Only formats older than the paged one are switched to the old Japanese marker.
  if (ctx->defaultTextAttrs.language == kLanguageJapanese && ctx->formatMarker < kFormatPaged) {
    ctx->formatMarker = kFormatOldJapanese;
  }
  ReadStyleLists(ctx);
  // ReadLayers needs the layer objects from ReadDocumentLists. ComputePageSize needs the spread
  // lists.
  ReadLayers(ctx);
  ComputePageSize(ctx);
}

int16_t SalvageDocument(ConversionContext*) {
  VORN_LOG("Salvaging: the pages of this document cannot be read; no spread is built");
  return -1;
}

int16_t RunConversionStages(ConversionContext* ctx) {
  AnnounceStage("CreatDoc");
  const int16_t created = CreateHostDocument(ctx);
  // A failed host document stops every later stage, and its status is returned.
  if (created != 0) return created;
  AnnounceStage("Prefs");
  ApplyDocumentPreferences(ctx);
  AnnounceStage("Colors");
  BuildColorList(ctx);
  AnnounceStage("CharStyles");
  BuildCharacterStyleSheets(ctx);
  AnnounceStage("ParaStyles");
  BuildParagraphStyleSheets(ctx);
#if VORN_HOST_VERSION != 8
  AnnounceStage("ExtStyles");
  EnsureNumberingStyle(ctx, nullptr, nullptr, nullptr);
#endif
  AnnounceStage("AddLayers");
  CreateLayers(ctx);
  // Salvage comes after colours, styles and layers, so those are converted even when the pages
  // cannot be read.
  if (ctx->problemFlags.salvage != 0) {
    AnnounceStage("Salvaging");
    return SalvageDocument(ctx);
  }
  ctx->masterMode = 1;
  AnnounceStage("MastSpreads");
  int32_t status = BuildMasterSpreads(ctx);
  // Master mode is cleared before the status is checked, so it is off even when the masters fail.
  // Document spreads are built only after the masters succeed.
  ctx->masterMode = 0;
  if (status == 0) {
    AnnounceStage("CreatSpreads");
    status = BuildDocumentSpreads(ctx);
  }
  return int16_t(status);
}

void ReportReadProblems(ConversionContext* ctx) {
  LogReadProblems(ctx);
  std::string text;
  if (ctx->problemFlags.salvage != 0) {
    text += "\nThe pages could not be read (" + SalvageReason(ctx) +
            "): only colours, style sheets and layers were converted.";
  }
  const std::string parts = DamagedParts(ctx);
  if (!parts.empty()) {
    text += "\nThe file is damaged; not read: " + parts + ".";
  } else if (ctx->problems.damaged && ctx->problemFlags.salvage == 0) {
    text += "\nThe file is damaged; some objects could not be read.";
  }
  if (text.empty()) return;
  const std::string report = std::string(DocumentErrorHeader(ctx)) + text;
  ReportError(report.c_str());
  VORN_LOG("%s", report.c_str());
}

int16_t ReadInDesign(ConversionContext* ctx, int16_t loadFlag) {
  ReadDocumentModel(ctx, loadFlag);
  // All reports run, and the end stage gets the status, even when a stage failed.
  const int16_t status = RunConversionStages(ctx);
  ReportReadProblems(ctx);
  ReportMissingPictures(ctx);
  ReportLibraryStandIns(ctx);
  RunEndStage(ctx, status);
  return status;
}

}  // namespace vorn
