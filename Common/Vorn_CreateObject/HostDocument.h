// The first two stages of a conversion: "CreatDoc" makes the host document with its only layout,
// page size, facing pages, columns and gutter, its window and the progress; "Prefs" copies the
// document preferences the reader decoded into it (CreateHostDocument and
// ApplyDocumentPreferences, declared with the other stages in ConversionStages.h).
//
// The preference setters act on the host's current document (the new one from its creation on):
// each finds it, makes one host call, hands the host's status to XTCheckStatus and answers that.
#pragma once

#include <cstdint>

#include "Common/ReadInDesign/ConversionStages.h"
#include "hostapi/HostTypes.h"

namespace vorn {

// Page sizes the host takes, 16.16 points: 48 in, and 24 in for the width with facing pages.
inline constexpr double kMaxPageHeight = 226492416.0;
inline constexpr double kMaxPageWidth = 226492416.0;

// Results of CreateHostDocument.
inline constexpr int16_t kCreateDocHostError = -4;
inline constexpr int16_t kCreateDocNoAssetSpace = -999;

// The layout: localized string 20014 ("Layout 1"), type 'XDOC'.
inline constexpr uint16_t kLayoutNameBase = 20000;
inline constexpr uint16_t kLayoutNameIndex = 14;
inline constexpr uint32_t kLayoutTypeDocument = 0x58444F43;  // 'XDOC'

// Cuts the context's page size to what the host takes.
void ClampPageSize(ConversionContext* ctx);
// The host document's name: the file record's leaf name without its extension, with ".qxp".
void HostDocumentName(const ConversionContext* ctx, TextRec* name);

// ---- Preference setters ----
int32_t SetLigatures(uint8_t on);
int32_t SetMeasurementUnits(uint8_t horizontal, uint8_t vertical);
int32_t SetSuperscriptPrefs(hostapi::Fixed position, hostapi::Fixed size);
int32_t SetSubscriptPrefs(hostapi::Fixed position, hostapi::Fixed size);
int32_t SetSmallCapsPrefs(hostapi::Fixed size);
// On the current document's layout; nothing (0) without a current document.
int32_t SetKeepMasterItemChanges(uint8_t keep);
// On the layout of the given document.
int32_t SetShowInvisibles(int32_t document, uint8_t show);
// On the current document's layout.
int32_t SetGridsShown(uint8_t baselineGrid, uint8_t pageGrid);
// Lengths in 16.16 points.
int32_t SetBaselineGridIncrement(hostapi::Fixed increment);
int32_t SetBaselineGridStart(hostapi::Fixed start);

}  // namespace vorn
