// The conversion of a decoded TextAttrBlock into the host's character and paragraph records,
// with the font mapping (document font family and face to a host font id, registering fonts
// the host lacks as missing fonts) and the range check of the values a block holds.
#pragma once

#include <cstdint>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/Vorn_CreateObject/HostTextRecords.h"

namespace vorn {

// The character record of text without a size or a scale: font kFirstSystemFontId, 12 pt,
// 100 %, plain, black at full shade and opacity.
HostCharRecord DefaultCharacterRecord();

// The whole character record of a block (zeroed first). A block without a size, or without
// either scale, gives the default record and counts a text problem. Maps the block's font.
void ConvertCharacterAttributes(ConversionContext* ctx, TextAttrBlock* block, HostCharRecord* out);

// The character members a block sets (not kAttrUnset) written over a record that holds the
// text's formatting: a character style's block, which holds only what the style sets.
void OverlayCharacterAttributes(ConversionContext* ctx, TextAttrBlock* block, HostCharRecord* record);
// A block that names a face but no font family takes the record's font: its id and style, and
// the family of the document's face the host knows by them.
void KeepFontStyle(ConversionContext* ctx, TextAttrBlock* block, int16_t fontId, int32_t styleBits);

// The paragraph members of a block written over a record (members the block does not drive are
// left as they are).
void ConvertParagraphAttributes(ConversionContext* ctx, const TextAttrBlock* block, HostParaRecord* record);

// The host font of the block's family (6955) and face (6914): the host font id (-1 when the
// document has no such family), written with the style bits into the block and cached in the
// face.
int16_t MapFont(ConversionContext* ctx, TextAttrBlock* block);

// The number of a font face the host lacks: the number the host's font list already knows for
// the face (the family's name and the style's: every face of a family has its own), else the
// first free number of -2, -3, ..., registered with the family and style names (in the
// document's encoding, or UTF-8 with utf8). *id is left alone when the host refuses.
void AssignMissingFontNumber(ConversionContext* ctx, int16_t* id, const char* family, const char* style,
                             bool utf8 = false);

// The host colour of a swatch uid: its index, or fallback when the colours hold none for it.
int16_t HostColorOfSwatch(ConversionContext* ctx, int32_t swatchUid, int16_t fallback);

// Replaces each value the host cannot take (font size, scales, tracking, kerning, lengths, tints,
// tab positions, colours the document's swatches lack) by its default; answers how many.
// Members left open (kAttrUnset) are not values.
int32_t CheckTextAttrRanges(ConversionContext* ctx, TextAttrBlock* block);

}  // namespace vorn
