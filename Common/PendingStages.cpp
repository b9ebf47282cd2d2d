// Stand-ins for the decoders and builder stages that the read driver calls and that are not
// built yet. Each one logs that it is not available and does nothing else; each is deleted from
// here when its component lands.
#include "Common/ReadInDesign/ConversionStages.h"
#include "Common/ReadInDesign/ItemWalk.h"
#include "Common/ReadInDesign/Stories.h"
#include "Common/Vorn_CreateObject/StyleSheets.h"
#include "Common/Vorn_CreateObject/ConversionProgress.h"
#include "Common/Vorn_CreateObject/FinishConversion.h"
#include "Public/HostWrappers.h"
#include "Common/dbgLogger/dbgLogger.h"

namespace vorn {

namespace {

void LogPending(const char* name) { VORN_LOG("%s is not available yet", name); }

}  // namespace

#if VORN_HOST_VERSION != 8
// Bullets and numbering: the numbering of a paragraph style or of a paragraph.
void ApplyParagraphNumbering(ConversionContext*, int32_t, int32_t, TextAttrBlock*, HostParaRecord*) {
  LogPending("ApplyParagraphNumbering");
}
// Builder: the numbering style sheets of host 9 ("ExtStyles").
int32_t EnsureNumberingStyle(ConversionContext*, StyleRecord*, TextAttrBlock*, HostParaRecord*) {
  LogPending("EnsureNumberingStyle");
  return 0;
}
#endif
// Builder: the layers ("AddLayers").
void CreateLayers(ConversionContext*) { LogPending("CreateLayers"); }
// Builder: the master spreads ("MastSpreads").
int32_t BuildMasterSpreads(ConversionContext*) {
  LogPending("BuildMasterSpreads");
  return 0;
}
// Builder: the document spreads ("CreatSpreads").
int32_t BuildDocumentSpreads(ConversionContext*) {
  LogPending("BuildDocumentSpreads");
  return 0;
}
// Builder: the end stage.
void RunEndStage(ConversionContext*, int32_t) { LogPending("RunEndStage"); }

}  // namespace vorn

namespace vorn {

// The finishing step's recalculation, first-page display and summary come later; for now it
// runs the progress to its end, closes it and gives the host its normal mode back.
void FinishConversion(ConversionContext* ctx, bool) {
  LogPending("FinishConversion");
  FinishProgress(ctx);
  CloseProgress();
  XTSetConversionMode(0);
}

}  // namespace vorn

namespace vorn {

// Builder: the box installer; no box is made yet.
int32_t BuildBoxFromItem(ConversionContext*, BoxRecord*) {
  LogPending("BuildBoxFromItem");
  return 0;
}
// Builder: ruler guides and the master copies that page items override.
int32_t CreateRulerGuide(int32_t, double, int32_t, int32_t, int32_t) {
  LogPending("CreateRulerGuide");
  return 0;
}
void DeleteOverriddenMasterBox(ConversionContext*, int32_t, int32_t) { LogPending("DeleteOverriddenMasterBox"); }
void DeleteOverriddenMasterGuide(ConversionContext*, int32_t, int32_t) { LogPending("DeleteOverriddenMasterGuide"); }
// Builder: anchored boxes and groups after each top-level item.
int32_t PasteAnchoredBoxes(ConversionContext*) {
  LogPending("PasteAnchoredBoxes");
  return 0;
}
void BuildGroups(ConversionContext*) { LogPending("BuildGroups"); }
// Text chains: the text an item keeps in itself; the groups made inside an anchored item.
void FillSingleRunTextBox(ConversionContext*, int32_t, const AttrRecord*, const ItemScale*) {
  LogPending("FillSingleRunTextBox");
}
void CloseItemGroup(ConversionContext*) { LogPending("CloseItemGroup"); }
// Tables: the table of an anchor in a story, and the tables of the story built, filled with
// their cell text and placed.
void ReadTable(ConversionContext*, int32_t, int32_t) { LogPending("ReadTable"); }
void BuildTables(ConversionContext*) { LogPending("BuildTables"); }
void DistributeCellText(ConversionContext*) { LogPending("DistributeCellText"); }
void PlaceAnchoredTables(ConversionContext*) { LogPending("PlaceAnchoredTables"); }
// Pictures: the placed graphic of a picture frame.
void ReadPlacedGraphic(ConversionContext*, const AttrRecord*, BoxRecord*, const DocMatrix&) {
  LogPending("ReadPlacedGraphic");
}

}  // namespace vorn
