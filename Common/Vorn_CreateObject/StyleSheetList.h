// The host's style-sheet lists of the current host document: add, replace, find by name, read,
// count and delete, for character (asset kind 1) and paragraph (kind 2) style sheets.
//
// Each operation works on the current host document's asset space; without a document it uses
// the application's space, which it announces after a change and releases afterwards. Records
// are this build's (CharStyleSheetRecord, ParaStyleSheetRecord); indices count from 0.
//
// Look-ups by name with a conversion context answer from the context's index of the names
// (ConversionContext::hostNames): the host's list is read once per document, then the index
// follows the style sheets added with OfferStyleSheet. Replacing a record keeps the index when
// the record keeps its name (the conversion never renames a style sheet, nor deletes one).
#pragma once

#include <cstdint>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/Vorn_CreateObject/HostTextRecords.h"

namespace vorn {

constexpr int32_t kCharSheets = hostapi::kAssetCharStyleSheet;
constexpr int32_t kParaSheets = hostapi::kAssetParaStyleSheet;

// Adds a record at the end of the list of the kind: 1 when the host took it (out index = its
// index), 0 when it refused.
int32_t AddStyleSheetRecord(int32_t* outIndex, const void* record, int32_t kind);
int32_t AddCharStyleSheet(int32_t* outIndex, const CharStyleSheetRecord* record);
int32_t AddParaStyleSheet(int32_t* outIndex, const ParaStyleSheetRecord* record);

// Adds a record as AddStyleSheetRecord does and notes its name in the context's index: the host's
// status (kErrStyleNameInUse when another style sheet has the name in any case).
int32_t OfferStyleSheet(ConversionContext* ctx, const void* record, int32_t kind, int32_t* outIndex);
// The context's index of the current document's style sheets of the kind, read from the host
// when it was not yet; none without a context or an asset space.
StyleSheetNames* StyleSheetNamesOf(ConversionContext* ctx, int32_t kind);

// Replaces the style sheet at an index: 1 when the host took the record.
int32_t ReplaceStyleSheetAt(int32_t index, const void* record, int32_t kind);
int32_t SetCharStyleSheet(int32_t index, const CharStyleSheetRecord* record);
int32_t SetParaStyleSheet(int32_t index, const ParaStyleSheetRecord* record);

// The first style sheet of the kind whose name equals the text unit by unit: 1 with its index
// (and its record, when asked for), 0 when there is none.
int32_t FindStyleSheetByName(ConversionContext* ctx, const TextRec* name, void* outRecord, int32_t kind,
                             int32_t* outIndex);
int32_t FindCharStyleSheetByName(ConversionContext* ctx, const TextRec* name, CharStyleSheetRecord* outRecord,
                                 int32_t* outIndex);
int32_t FindParaStyleSheetByName(ConversionContext* ctx, const TextRec* name, ParaStyleSheetRecord* outRecord,
                                 int32_t* outIndex);

// The record at an index of a space: the host's status, and *ok = 1 when it is 0.
int32_t GetCharStyleSheetRecord(int32_t space, int32_t index, CharStyleSheetRecord* out, int32_t* ok);
int32_t GetParaStyleSheetRecord(int32_t space, int32_t index, ParaStyleSheetRecord* out, int32_t* ok);
// The same on the current document's space: answers *ok.
int32_t GetStyleSheetOfDoc(int32_t index, void* out, int32_t kind);
int32_t GetParaStyleSheetOfDoc(int32_t index, ParaStyleSheetRecord* out);
int32_t GetCharStyleSheetOfDoc(int32_t index, CharStyleSheetRecord* out);

// The number of style sheets of a space: 0, or 12 without an out pointer.
int32_t CountCharStyleSheets(int32_t space, int32_t* outCount);
int32_t CountParaStyleSheets(int32_t space, int32_t* outCount);

// Deletes the style sheet at an index: 1 when the host did.
int32_t DeleteStyleSheetAt(int32_t index, int32_t kind);

// The asset space the list operations use: the current document's, else the application's.
int32_t CurrentStyleSheetSpace();

}  // namespace vorn
