// Stand-ins for the decoders and builder stages that the read driver calls and that are not
// built yet. Each one logs that it is not available and does nothing else; each is deleted from
// here when its component lands.
#include "Common/ReadInDesign/ConversionStages.h"
#include "Common/ReadInDesign/ItemWalk.h"
#include "Common/Vorn_CreateObject/BoxInstaller.h"
#include "Common/ReadInDesign/Stories.h"
#include "Common/Vorn_CreateObject/StyleSheets.h"
#include "Common/Vorn_CreateObject/ConversionProgress.h"
#include "Common/Vorn_CreateObject/EndStage.h"
#include "Common/Vorn_CreateObject/Layers.h"
#include "Common/Vorn_CreateObject/Spreads.h"
#include "Public/HostWrappers.h"
#include "Common/dbgLogger/dbgLogger.h"

namespace vorn {

namespace {

void LogPending(const char* name) { VORN_LOG("%s is not available yet", name); }

}  // namespace

// Text chains: the links of the text frames converted since the last call.
void LinkTextChains(ConversionContext*, int32_t) { LogPending("LinkTextChains"); }

}  // namespace vorn


namespace vorn {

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
void CentreBoxOnBox(int32_t, int32_t) { LogPending("CentreBoxOnBox"); }
// Tables: the table of an anchor in a story, and the tables of the story built, filled with
// their cell text and placed.
void ReadTable(ConversionContext*, int32_t, int32_t) { LogPending("ReadTable"); }
void BuildTables(ConversionContext*) { LogPending("BuildTables"); }
void DistributeCellText(ConversionContext*) { LogPending("DistributeCellText"); }
void PlaceAnchoredTables(ConversionContext*) { LogPending("PlaceAnchoredTables"); }
// Anchored boxes: a box anchored in a text box, to be pasted into its text.
void AddAnchoredBoxPair(ConversionContext*, int32_t, int32_t) { LogPending("AddAnchoredBoxPair"); }
// Tables: the table boxes the fixes fit, and the fit of one table's cells.
std::vector<int32_t>& AutoFitTableList() {
  static std::vector<int32_t> boxes;
  return boxes;
}
void AutoFitTableCells(ConversionContext*, int32_t, int32_t, int32_t) { LogPending("AutoFitTableCells"); }

}  // namespace vorn
