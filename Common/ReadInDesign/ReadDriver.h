// The read driver: reads one open document into the conversion context (preferences, language,
// layers, spreads and master spreads, sections, swatches, fonts, default text attributes, style
// lists, page size) and runs the builder's stages on it.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/ReadInDesign/ConversionContext.h"

namespace vorn {

constexpr int32_t kRootClass = 0xE01;
constexpr int32_t kWorkspaceClass = 0x2202;
constexpr int32_t kMasterSpreadListAttr = 5121;
constexpr int32_t kSpreadListAttr = 1281;
constexpr int32_t kLayerListAttr = 769;
constexpr int32_t kSectionListAttr = 19457;
constexpr int32_t kFontListMissing = 69;  // ReadFontList: the document lists no font
constexpr int32_t kLanguageJapanese = 14;

// Converts one open document: 0, or the first non-zero stage result; -1 when the document was
// salvaged (its pages could not be read). With the load flag the whole file is read into memory
// first (and the host file closed when the context asks for it).
int16_t ReadInDesign(ConversionContext* ctx, int16_t loadFlag);

// Steps of ReadInDesign, also used on their own (the dump tool, tests).
// Reads everything up to the page size into the context (no builder stage runs).
void ReadDocumentModel(ConversionContext* ctx, int16_t loadFlag);
// Runs the builder's stages in their order, each counted and shown by name; answers the status.
int16_t RunConversionStages(ConversionContext* ctx);
// Reports the problems met while reading (one entry under the document's header, when there
// are any) and logs their counts.
void ReportReadProblems(ConversionContext* ctx);

// The defaults that reading the header sets: facing pages 1, one column, 12 pt gutter,
// language -1, metric or imperial units, text percentages, 1375 lengths, 1343 flag.
void SetDocumentDefaults(ConversionContext* ctx);
// Workspace preferences: units (4610), facing pages (1331), 1375, 1343, text percentages (640)
// and the default block's language.
void ReadDocPrefs(ConversionContext* ctx);
void ReadMeasureUnits(ConversionContext* ctx);
// InDesign unit id to host unit code; an unknown id gives MetricDefault().
uint8_t MapMeasureUnit(int32_t unitId);
// True when the host's language is not English (US): metric units and A4 pages by default.
bool MetricDefault();
// The host language code of the first language of the workspace's list 11536 whose key matches
// (-1 matches every entry) and whose name is known; HostLanguageCode otherwise.
int32_t DocLanguageCode(ConversionContext* ctx, int32_t key);
// The host language code of an InDesign language name, or -1 for a name the table lacks.
int32_t LanguageCodeOfName(const char* name);

// The font families of the workspace's list 15878 (or of every object of class 15875): 0, or
// kFontListMissing when the document has none.
int32_t ReadFontList(ConversionContext* ctx);
// The layer records of the layer objects.
void ReadLayers(ConversionContext* ctx);
// The spreads that root attribute attrId lists (or every object of class attrId).
SpreadRecord* ReadSpreadList(ConversionContext* ctx, const AttrRecord* root, int32_t attrId);
// ReadUidList for the context: count int32 uids at the cursor, cut to what the data holds.
inline std::vector<int32_t> ReadUids(ConversionContext* ctx, ByteCursor& c, int32_t count) {
  return ReadUidList(*ctx, c, count);
}
// The spread layers that a spread's attribute 1283 lists, each with its items.
SpreadLayerRecord* ReadSpreadLayers(ConversionContext* ctx, const AttrRecord* childLists);
// The stage that runs instead of the spread stages when the pages cannot be read: converts
// nothing and answers -1.
int16_t SalvageDocument(ConversionContext* ctx);

// The page size: the bounds of the first document page, else of the first master page, else
// the default page (damage and salvage); reports a page over 48 inches.
void ComputePageSize(ConversionContext* ctx);

}  // namespace vorn
