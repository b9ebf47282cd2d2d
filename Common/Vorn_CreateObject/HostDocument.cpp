// "CreatDoc" and "Prefs": the host document of a conversion and its preferences.
#include "Common/Vorn_CreateObject/HostDocument.h"

#include <cstring>
#include <string>

#include "Common/ErrorReport.h"
#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/Vorn_CreateObject/ConversionProgress.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"
#include "Win/FileRecords.h"
#include "Win/Prefs.h"
#include "Win/WindowPlacement.h"
#include "framework/LocalizedStrings.h"
#include "platform/CodePages.h"

namespace vorn {

namespace {

using hostapi::Fixed;
using hostapi::HostString;

// Appended unit by unit in HostDocumentName; the terminating zero is not pushed.
constexpr char16_t kDocumentSuffix[] = u".qxp";
constexpr char kAssetSpaceError[] = "Error Retrieving Asset Space from current document.";

// A 16.16 length for the host, cut toward zero (kept within the 32-bit range).
Fixed ToFixed(double v) {
  // The negated test also sends NaN to INT32_MIN. Values are already 16.16, so the cast only
  // truncates toward zero: 1.9 becomes 1 and -1.9 becomes -1.
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  return Fixed(v);
}

// The layout's name from the localized string (text of the system ANSI code page).
void LayoutName(TextRec* name) {
  char text[kLocalizedStringBufferSize];
  LoadLocalizedString(kLayoutNameBase, kLayoutNameIndex, text);
  TextRecClear(name);
  // The whole string is converted without its terminator, so TextRecTerminate closes it. A failed
  // conversion (0) leaves an empty name.
  const int n = MultiByteToWideChar(CP_ACP, 0, text, int(std::strlen(text)), name->units, kTextRecMaxUnits);
  TextRecTerminate(name, n > 0 ? n : 0);
}

HostString NewHostString(const TextRec* text) {
  HostString s = 0;
  // Answers 0 when the host refuses, and callers release only non-zero strings.
  if (QSBNewFromUnits(text->units, 0, TextRecLength(text), &s) != 0) return 0;
  return s;
}

// One entry of the error report (and the log): the document header, then the lines of the code
// and the host's status.
void ReportHostFailure(const ConversionContext* ctx, int32_t hostStatus) {
  std::string text = DocumentErrorHeader(ctx);
  // Without composed lines the entry is the header alone.
  const char* lines = ComposeErrorLines(ctx, kCreateDocHostError, hostStatus);
  if (lines != nullptr) text += lines;
  VORN_LOG("%s", text.c_str());
  ReportError(text.c_str());
}

void ReportMissingAssetSpace(const ConversionContext* ctx) {
  std::string text = DocumentErrorHeader(ctx);
  text += "\n";
  text += kAssetSpaceError;
  VORN_LOG("%s", text.c_str());
  ReportError(text.c_str());
}

// The defaults of -1 mean "not made". CreateHostDocument closes the document only when it is 0 or
// more.
struct CreatedDocument {
  int32_t status = 0;
  int32_t document = -1;
  int32_t layout = -1;
};

// Steps of the creation that talk to the host: setup, document, layout, releases.
CreatedDocument MakeDocumentAndLayout(const ConversionContext* ctx) {
  CreatedDocument made;
  TextRec docName, layoutName;
  HostDocumentName(ctx, &docName);
  LayoutName(&layoutName);
  const Fixed margins[4] = {0, 0, 0, 0};
  int32_t setup = 0;
  const int32_t setupStatus =
      XTNewDocumentSetup(ToFixed(ctx->pageSize.height), ToFixed(ctx->pageSize.width), margins,
                         uint8_t(ctx->facingPages != 0 ? 1 : 0), int16_t(ctx->columnCount),
                         ToFixed(ctx->gutterWidth), 0, 1, 0, &setup);
  // Returns before any host string exists, so nothing needs releasing. CreateHostDocument reports
  // this failure.
  if (setupStatus != 0 || setup == 0) {
    VORN_LOG("The host gave no document setup (%d)", int(setupStatus));
    made.status = kCreateDocHostError;
    return made;
  }
  const HostString docString = NewHostString(&docName);
  const HostString layoutString = NewHostString(&layoutName);
  made.status = XTNewDocument(docString, &made.document);
  if (made.status != 0) {
    // Reset so that the caller does not try to close a document that was never made.
    made.document = -1;
    ReportHostFailure(ctx, made.status);
  } else {
    made.status = XTNewLayout(made.document, layoutString, kLayoutTypeDocument, setup, &made.layout);
    // A failed layout keeps the document id, so CreateHostDocument closes it.
    if (made.status != 0) ReportHostFailure(ctx, made.status);
  }
  // Once the setup exists, these releases run whether the document and layout were made or not.
  if (docString != 0) QSBRelease(docString);
  if (layoutString != 0) QSBRelease(layoutString);
  XTReleaseDocumentSetup(setup);
  return made;
}

// The context's references to the new document, which becomes the current one.
void TakeDocument(ConversionContext* ctx, int32_t layout) {
  // The document reference comes from the layout's document id, and the stored id is read back
  // from that reference.
  ctx->hostDocument = XTDocumentRefOfId(XTDocumentIdOf(layout));
  ctx->hostDocumentId = int16_t(XTDocumentIdOf(ctx->hostDocument));
  XTLayoutOfDocument(ctx->hostDocument, &ctx->hostLayout);
  XTSelectDocument(ctx->hostDocumentId);
  hostapi::HostWindowRef window = nullptr;
  // The window stays null when the host gives none.
  if (XTCurrentDocumentWindow(&window) != 0) window = nullptr;
  ctx->documentWindow = window;
  XTSetAutoPageInsertion(ctx->hostDocument, uint8_t(0));  // off
  XTSetAutoSaveInterval(ctx->hostDocument, 0);            // never
}

// The current document's reference, 0 when there is none.
int32_t CurrentDocumentRef() {
  // A negative id means no current document.
  const int32_t id = XTCurrentDocumentId();
  return id < 0 ? 0 : XTDocumentRefOfId(id);
}

int32_t LayoutOf(int32_t document) {
  int32_t layout = 0;
  if (XTLayoutOfDocument(document, &layout) != 0) return 0;
  return layout;
}

}  // namespace

void ClampPageSize(ConversionContext* ctx) {
  double maxWidth = kMaxPageWidth;
  // Integer division: 226492416 / 2 = 113246208, which is 24 in. The clamps only shrink a size;
  // smaller pages keep theirs.
  if (ctx->facingPages != 0) maxWidth = double(int32_t(kMaxPageWidth) / 2);
  if (maxWidth < ctx->pageSize.width) ctx->pageSize.width = maxWidth;
  if (kMaxPageHeight < ctx->pageSize.height) ctx->pageSize.height = kMaxPageHeight;
}

void HostDocumentName(const ConversionContext* ctx, TextRec* name) {
  *name = ctx->fileRecord.name;  // the whole record: a path may hold more units than a copy keeps
  LeafNameW(name);
  TextRecStripExtension(name);
  // For example, "Brochure.indd" becomes "Brochure.qxp".
  for (const char16_t* u = kDocumentSuffix; *u != 0; ++u) TextRecPushUnit(name, *u);
}

int16_t CreateHostDocument(ConversionContext* ctx) {
  if (ctx == nullptr) return kCreateDocHostError;
  ClampPageSize(ctx);
  const CreatedDocument made = MakeDocumentAndLayout(ctx);
  if (made.status != 0 || made.layout == -1) {
    // Only a document that was actually made is closed.
    if (made.document >= 0) XTCloseDocument(made.document, 1);
    ctx->documentWindow = nullptr;
    ReportHostFailure(ctx, made.status);
    return kCreateDocHostError;
  }
  TakeDocument(ctx, made.layout);
  ctx->assetSpace = XTAssetSpaceOf(ctx->hostDocument);
  if (ctx->assetSpace == 0) {
    // The document stays open and the context keeps its references; only the result tells the
    // caller.
    ReportMissingAssetSpace(ctx);
    return kCreateDocNoAssetSpace;
  }
  // The window is shown only for a single-file batch with the show-window display option on.
  const bool show = ctx->multiFileBatch == 0 && (ConversionOptions.displayMode & kDisplayShowWindow) != 0;
  ShowHostWindow(ctx->documentWindow, show ? 1 : 0);
  StartProgress(ctx);
  // Set only after the window and the progress are in place.
  XTSetConversionMode(-1);
  return 0;
}

void ApplyDocumentPreferences(ConversionContext* ctx) {
  if (ctx == nullptr) return;
  // The percentages are superscript position and size, subscript position and size, then
  // small-caps size. These setters act on the current document, so this must run after
  // CreateHostDocument has selected the new one.
  const int32_t* pct = ctx->textPercentages;
  SetLigatures(1);
  SetMeasurementUnits(ctx->measureUnits.horizontal, ctx->measureUnits.vertical);
  SetSuperscriptPrefs(pct[0], pct[1]);
  SetSubscriptPrefs(pct[2], pct[3]);
  SetSmallCapsPrefs(pct[4]);
  SetKeepMasterItemChanges(1);
  // Unlike the other setters, this acts on the context's document rather than the current one.
  SetShowInvisibles(ctx->hostDocument, uint8_t(ctx->textPrefFlag));
  SetGridsShown(0, 0);
  // The InDesign grid preferences' baseline increment and start.
  SetBaselineGridIncrement(ctx->pref1375Lengths[0]);
  SetBaselineGridStart(ctx->pref1375Lengths[1]);
}

// ---- Preference setters ----

int32_t SetLigatures(uint8_t on) {
  // Without a current document the reference is 0 and still goes to the host; only
  // SetKeepMasterItemChanges stops first.
  return XTCheckStatus(XTSetLigatures(CurrentDocumentRef(), on));
}

int32_t SetMeasurementUnits(uint8_t horizontal, uint8_t vertical) {
  return XTCheckStatus(XTSetMeasurementUnits(CurrentDocumentRef(), horizontal, vertical));
}

int32_t SetSuperscriptPrefs(Fixed position, Fixed size) {
  // The one size fills both of the host's size arguments, as in the subscript and small-caps
  // setters.
  return XTCheckStatus(XTSetSuperscript(CurrentDocumentRef(), position, size, size));
}

int32_t SetSubscriptPrefs(Fixed position, Fixed size) {
  return XTCheckStatus(XTSetSubscript(CurrentDocumentRef(), position, size, size));
}

int32_t SetSmallCapsPrefs(Fixed size) {
  return XTCheckStatus(XTSetSmallCaps(CurrentDocumentRef(), size, size));
}

int32_t SetKeepMasterItemChanges(uint8_t keep) {
  const int32_t document = CurrentDocumentRef();
  if (document == 0) return 0;
  // LayoutOf answers 0 when the host gives no layout, and that 0 is passed on.
  return XTCheckStatus(XTSetKeepMasterItemChanges(LayoutOf(document), keep));
}

int32_t SetShowInvisibles(int32_t document, uint8_t show) {
  // The document comes from the caller, so this works whether or not that document is current.
  return XTCheckStatus(XTSetShowInvisibles(LayoutOf(document), show));
}

int32_t SetGridsShown(uint8_t baselineGrid, uint8_t pageGrid) {
  // Both grids are set in one host call on the current document's layout.
  return XTCheckStatus(XTSetGridsShown(LayoutOf(CurrentDocumentRef()), baselineGrid, pageGrid));
}

int32_t SetBaselineGridIncrement(Fixed increment) {
  return XTCheckStatus(XTSetBaselineGridIncrement(CurrentDocumentRef(), increment));
}

int32_t SetBaselineGridStart(Fixed start) {
  // The start is a 16.16 length, like the increment.
  return XTCheckStatus(XTSetBaselineGridStart(CurrentDocumentRef(), start));
}

}  // namespace vorn
