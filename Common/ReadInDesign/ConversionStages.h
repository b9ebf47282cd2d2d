// What the read driver calls beyond the reader core: the decoders of swatches, text attributes
// and style lists, the progress label, and the builder's stages, in the order the driver runs
// them. Each is declared here with the signature its component gives it.
#pragma once

#include <cstdint>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/Vorn_CreateObject/HostTextRecords.h"

namespace vorn {

// ---- Decoders ----
// The first and the second SwatchRecord array of the context.
void ReadSwatchList(ConversionContext* ctx);
void ReadSecondSwatchList(ConversionContext* ctx);
// Decodes a text attribute list over the block; without a record, the workspace's attribute 575.
void DecodeTextAttrs(ConversionContext* ctx, const AttrRecord* list, TextAttrBlock* block);
// The style chain that the workspace's list attribute names, or none.
StyleRecord* ReadStyleList(ConversionContext* ctx, int32_t listAttrId);

// ---- Progress ----
// Shows the label, a blank and the count in the progress status; answers the abort flag.
int32_t ShowProgressLabel(ConversionContext* ctx, const char* label, int32_t count);

// ---- Builder stages ----
// "CreatDoc": the host document; 0, -4 when a host call fails, -999 without an asset space.
int16_t CreateHostDocument(ConversionContext* ctx);
// "Prefs"
void ApplyDocumentPreferences(ConversionContext* ctx);
// "Colors"
int32_t BuildColorList(ConversionContext* ctx);
// "CharStyles", "ParaStyles"
void BuildCharacterStyleSheets(ConversionContext* ctx);
void BuildParagraphStyleSheets(ConversionContext* ctx);
// "ExtStyles" (host 9): called with no style, block or record.
int32_t EnsureNumberingStyle(ConversionContext* ctx, StyleRecord* style, TextAttrBlock* block,
                             HostParaRecord* para);
// "AddLayers"
void CreateLayers(ConversionContext* ctx);
// "MastSpreads", "CreatSpreads": 0, or -1 when the conversion was cancelled.
int32_t BuildMasterSpreads(ConversionContext* ctx);
int32_t BuildDocumentSpreads(ConversionContext* ctx);
// The end stage, after the last stage that ran.
void RunEndStage(ConversionContext* ctx, int32_t status);

}  // namespace vorn
