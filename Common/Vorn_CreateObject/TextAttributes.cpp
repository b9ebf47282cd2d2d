// The host's character and paragraph records of a decoded attribute block.
#include "Common/Vorn_CreateObject/TextAttributes.h"

#include <cmath>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/Swatches.h"
#include "Common/Vorn_CreateObject/SpineAlignment.h"
#include "Public/HostWrappers.h"
#include "Win/HostLanguage.h"
#include "framework/FontLookup.h"

namespace vorn {

namespace {

using hostapi::Fixed;
using hostapi::kFixedOne;

// Host colour indices. kNoColorSwatch is what HostColorOfSwatch answers are compared against to
// spot the no-colour swatch; kWhite and kBlack serve as fallbacks.
constexpr int16_t kNoColorSwatch = -3;
constexpr int16_t kWhite = 0;
constexpr int16_t kBlack = 1;

bool IsSet(int32_t v) { return v != kAttrUnset; }

// The scale of the record: the vertical scale with its flag when only it differs from 100 %.
void SetScale(const TextAttrBlock* block, HostCharRecord* out) {
  const int32_t h = block->horizontalScale;
  const int32_t v = block->verticalScale;
  if (h == kFixedOne && v != kFixedOne) {
    out->scale = v != 0 ? v : kFixedOne;
    if (v != 0) out->scaleFlags |= hostapi::kScaleVertical;
  } else {
    out->scale = h != 0 ? h : kFixedOne;
  }
}

// Text without a fill (the no-colour swatch) shows its stroke: the stroke's colour and shade
// and the outline style, or white when the stroke has no colour either.
void OutlineWithoutFill(ConversionContext* ctx, const TextAttrBlock* block, HostCharRecord* out) {
  // A stroke colour that no swatch knows falls back to black. Only a stroke that is itself the
  // no-colour swatch gives white, and then without the outline bit.
  const int16_t stroke = HostColorOfSwatch(ctx, block->strokeColor, kBlack);
  if (stroke == kNoColorSwatch) {
    out->colorIndex = kWhite;
    return;
  }
  out->colorIndex = stroke;
  const int32_t strokeShade = block->strokeTint;
  // A stroke tint of 0 or unset keeps the shade the fill gave. A shade still 0 or unset becomes
  // 100 %, so the outline shows.
  if (strokeShade != 0 && IsSet(strokeShade)) {
    out->shade = strokeShade;
  } else if (out->shade == 0 || !IsSet(out->shade)) {
    out->shade = kFixedOne;
  }
  out->styleBits |= hostapi::kStyleOutline;
}

// The host's font check for small capitals: the face has small capitals of its own.
bool FaceHasSmallCaps(int16_t font, int16_t styleBits) {
  // Only the low two style bits go to the face look-up. Any failure answers false, so the caller
  // then sets the host's small caps style. The face is released after its value is read.
  int32_t face = 0;
  if (XTGetFontFace(font, int16_t(styleBits & 3), &face) != 0) return false;
  int32_t value = 0;
  const bool own = XTGetFontFaceValue(face, &value) == 0 && value == hostapi::kFaceOwnSmallCaps;
  XTReleaseFontFace(face);
  return own;
}

// Each flag turns its bit on only for the value 1 (position 1 superscript, 2 subscript), and
// nothing is cleared, as ConvertCharacterAttributes hands over a zeroed record. Small caps are
// asked of fontId and styleBits, so both must be set before this runs.
void SetStyleBits(const TextAttrBlock* block, HostCharRecord* out) {
  if (block->position == 1) out->styleBits |= hostapi::kStyleSuperscript;
  if (block->position == 2) out->styleBits |= hostapi::kStyleSubscript;
  if (block->underline == 1) out->styleBits |= hostapi::kStyleUnderline;
  if (block->strikethrough == 1) out->styleBits |= hostapi::kStyleStrikethrough;
  if (block->noBreak == 1) out->styleBits |= hostapi::kStyleNoBreak;
  if (block->capitalization == 1 && !FaceHasSmallCaps(out->fontId, out->styleBits)) {
    out->styleBits |= hostapi::kStyleSmallCaps;
  }
  if (block->capitalization == 2) out->styleBits |= hostapi::kStyleAllCaps;
  if (block->attr6980 != 0 && IsSet(block->attr6980)) out->scaleFlags |= hostapi::kScaleLigatureBits;
}

// The face's style bits: the mapped ones, or those of the face name when no font was mapped.
int16_t FontStyleBits(const TextAttrBlock* block) {
  // A negative value or kAttrUnset means no font was mapped; the bits then come from the face
  // name's text.
  const int32_t bits = block->fontStyleBits;
  if (bits >= 0 && IsSet(bits)) return int16_t(bits);
  return int16_t(StyleBits(block->fontStyleName.text));
}

// One paragraph rule: weight, style, tint, opacity, colour, blend flag, indents and offset.
void SetRule(ConversionContext* ctx, hostapi::HostParaRule* rule, int32_t weight, int32_t tint, int32_t color,
             const int32_t (&place)[3]) {
  // lineStyle is always 0. A rule colour that is the no-colour swatch, like an unknown one,
  // becomes black. Opacity and blend come from the shared ctx->textScale, as for the character
  // records.
  rule->weight = weight;
  rule->lineStyle = 0;
  rule->tint = tint;
  rule->opacity = Fixed(ctx->textScale.opacity);
  const int16_t host = HostColorOfSwatch(ctx, color, kBlack);
  rule->colorIndex = host == kNoColorSwatch ? kBlack : host;
  rule->blendMode = ctx->textScale.blendFlag == 1 ? 1 : 0;
  rule->leftIndent = place[0];
  rule->rightIndent = place[1];
  rule->offset = place[2];
}

int16_t ParagraphFlags(int16_t flags, const TextAttrBlock* b) {
  // Each listed bit is either set or cleared, so the bits of the incoming flags not named here
  // stay as they were.
  const auto put = [&flags](int16_t bit, bool on) { flags = int16_t(on ? (flags | bit) : (flags & ~bit)); };
  put(hostapi::kParaKeepWithNext, b->keepWithNext > 0);  // a count of the next paragraph's lines
  put(hostapi::kParaDropCaps, b->attr6926 > 0);          // a count of characters, not a flag
  put(hostapi::kParaKeepAllLines, (b->keepAllLines & 1) != 0);
  put(hostapi::kParaKeepTogether, (b->keepLinesTogether & 1) != 0);
  // A rule is turned on only with its on bit and a nonzero weight. The length bits are always
  // cleared, and the text width bit follows a width value of 2.
  put(hostapi::kParaRuleAbove, (b->ruleAboveOn & 1) != 0 && b->ruleAboveWeight != 0);
  put(hostapi::kParaRuleBelow, (b->ruleBelowOn & 1) != 0 && b->ruleBelowWeight != 0);
  put(hostapi::kParaRuleAboveLength, false);
  put(hostapi::kParaRuleAboveTextWidth, b->ruleAboveWidth == 2);
  put(hostapi::kParaRuleBelowLength, false);
  put(hostapi::kParaRuleBelowTextWidth, b->ruleBelowWidth == 2);
  put(hostapi::kParaReserved11, false);
  put(hostapi::kParaReserved12, false);
  return flags;
}

// 7038: 0 left, 1 centred, 2 right, 3 fully justified (forced), 8 and 9 toward and away from
// the spine as on a right-hand page (SpineAlignment.h), any other value justified.
uint8_t HostAlignment(int32_t alignment) {
  // Examples: 1 stays 1; 3 becomes kAlignForced; 8 maps as on a right-hand page whatever page the
  // text is on; 5 or -1 become kAlignJustified.
  if (alignment >= 0 && alignment <= 2) return uint8_t(alignment);
  if (IsSpineAlignment(alignment)) return SpineHostAlignment(alignment, PageSide::kRight);
  return alignment == 3 ? hostapi::kAlignForced : hostapi::kAlignJustified;
}

void SetNumbering([[maybe_unused]] const TextAttrBlock* b, [[maybe_unused]] HostParaRecord* r) {
#if VORN_HOST_VERSION != 8
  // A numbering asset is kept only with a list kind of 11 or 12; any other kind writes 0 for both.
  // In the host-8 build the record is left untouched.
  const bool listed = b->numberingAsset >= 1 && (b->listKind == 11 || b->listKind == 12);
  r->numbering.numberingAsset = listed ? b->numberingAsset : 0;
  r->numbering.listKind = b->listKind == 11 || b->listKind == 12 ? b->listKind : 0;
  r->numbering.numberingChanged = b->numberingChanged;
  r->numbering.startNumber = b->startNumber;
  r->numbering.restartNumbering = uint8_t(b->restartNumbering);
  for (int i = 0; i < 3; ++i) r->numbering.hostReserved[i] = 0;
#endif
}

}  // namespace

// The record used when a block cannot be converted: the first system font, 12 pt, 100 % scale, and
// black at full shade and opacity.
HostCharRecord DefaultCharacterRecord() {
  HostCharRecord r{};
  r.fontId = hostapi::kFirstSystemFontId;
  r.size = 12 * kFixedOne;
  r.scale = kFixedOne;
  r.colorIndex = kBlack;
  r.shade = kFixedOne;
  r.opacity = kFixedOne;
  return r;
}

int16_t HostColorOfSwatch(ConversionContext* ctx, int32_t swatchUid, int16_t fallback) {
  SwatchRecord swatch{};
  // The fallback covers both an id that no swatch has (the search answers 0) and a swatch that has
  // no host colour index (-1).
  if (FindSwatchById(ctx, &swatch, swatchUid) == 0 || swatch.hostColorIndex == -1) return fallback;
  return int16_t(swatch.hostColorIndex);
}

void ConvertCharacterAttributes(ConversionContext* ctx, TextAttrBlock* block, HostCharRecord* out) {
  *out = HostCharRecord{};
  // A size of 0, or both scales 0, leaves no usable record. The default is used and counted as a
  // text problem, and nothing else of the block is read.
  if (block->fontSize == 0 || (block->horizontalScale == 0 && block->verticalScale == 0)) {
    *out = DefaultCharacterRecord();
    ++ctx->problemFlags.textProblems;
    return;
  }
  const int16_t font = MapFont(ctx, block);
  // A failed mapping (-1) leaves the font id -1 in the record; otherwise the id comes from
  // block->hostFontId.
  out->fontId = font == -1 ? int16_t(-1) : block->hostFontId;
  out->styleBits = FontStyleBits(block);
  out->size = block->fontSize;
  const double points = double(block->fontSize) / kFixedOne;
  // The host keeps baseline shift relative to the size and in the opposite direction. At 10 pt
  // with a 2 pt shift, -(2 × 65536) / 10 gives -13107.
  out->baselineShift = TruncToInt32(-double(block->baselineShift) / points);
  SetScale(block, out);
  out->colorIndex = HostColorOfSwatch(ctx, block->fillColor, kBlack);
  // The fill tint becomes the shade here. OutlineWithoutFill reads it a few lines below and may
  // replace it.
  out->shade = block->fillTint;
  out->opacity = Fixed(ctx->textScale.opacity);
  out->blendMode = ctx->textScale.blendFlag == 1 ? 1 : 0;
  if (out->colorIndex == kNoColorSwatch) OutlineWithoutFill(ctx, block, out);
  if (IsSet(block->language)) out->language = uint8_t(block->language);
  out->ligatures = block->ligatures & 3;
  // Runs after the font id, the style bits and any outline bit are set. It only adds bits, so the
  // outline bit survives.
  SetStyleBits(block, out);
  out->tracking = block->tracking;
  out->kerning = block->kerning;
}

void ConvertParagraphAttributes(ConversionContext* ctx, const TextAttrBlock* b, HostParaRecord* r) {
  r->flags = ParagraphFlags(r->flags, b);
  // Hyphenation is always set to 2.
  r->hyphenation = 2;
  r->alignment = HostAlignment(b->alignment);
  r->dropCapCharacters = uint8_t(b->attr6926);
  r->dropCapLines = uint8_t(b->attr6925);
  r->keepStartLines = uint8_t(b->keepFirstLines);
  r->keepEndLines = uint8_t(b->keepLastLines);
  // A language of -1 takes the host's own language code; kAttrUnset leaves the record's language
  // as it was.
  if (b->language == -1) {
    r->language = uint8_t(HostLanguageCode);
  } else if (IsSet(b->language)) {
    r->language = uint8_t(b->language);
  }
  r->leftIndent = b->leftIndent;
  r->firstLineIndent = b->firstLineIndent;
  r->rightIndent = b->rightIndent;
  r->leading = b->leading;
  r->spaceBefore = b->spaceBefore;
  r->spaceAfter = b->spaceAfter;
  SetRule(ctx, &r->ruleAbove, b->ruleAboveWeight, b->ruleAboveTint, b->ruleAboveColor,
          {b->ruleAboveLeftIndent, b->ruleAboveRightIndent, b->ruleAboveOffset});
  SetRule(ctx, &r->ruleBelow, b->ruleBelowWeight, b->ruleBelowTint, b->ruleBelowColor,
          {b->ruleBelowLeftIndent, b->ruleBelowRightIndent, b->ruleBelowOffset});
  // reserved1 is always -1.
  r->reserved1 = -1;
  SetNumbering(b, r);
}

namespace {

// The family of the document whose face the host knows by this font id and style.
int32_t FamilyOfFont(ConversionContext* ctx, int16_t fontId, int32_t styleBits) {
  // A linear walk of the document's family list. The first family with a face whose host font id
  // and face value both match wins; kAttrUnset is answered when none does.
  for (const FontFamilyRecord* f = ctx->documentLists.fontFamilies; f != nullptr; f = f->next) {
    for (const FontFaceRecord* face = f->faces; face != nullptr; face = face->next) {
      if (face->hostFontId == fontId && face->hostFaceValue == styleBits) return f->uid;
    }
  }
  return kAttrUnset;
}

// Sets or clears a style bit by an attribute that is set: on for 1, off for anything else.
void PutStyleBit(int32_t attr, int16_t bit, HostCharRecord* r) {
  // An unset attribute leaves the bit alone; any set value other than 1 clears it.
  if (!IsSet(attr)) return;
  r->styleBits = int16_t(attr == 1 ? (r->styleBits | bit) : (r->styleBits & ~bit));
}

void OverlayFont(ConversionContext* ctx, TextAttrBlock* block, HostCharRecord* r) {
  // When the block names no family but the record already has a font, the record's font and style
  // are written back into the block (style 0 for -1) and a family is looked up for them. That
  // family can then let the next step map the same font.
  if (!IsSet(block->fontFamily) && r->fontId != -1 &&
      (block->fontStyleBits == -1 || block->fontStyleName.length > 0)) {
    KeepFontStyle(ctx, block, r->fontId, block->fontStyleBits == -1 ? 0 : block->fontStyleBits);
  }
  if (IsSet(block->fontFamily) && MapFont(ctx, block) != -1) {
    r->fontId = block->hostFontId;
    // Only the low two style bits change to the block's face; the record's other style bits stay.
    r->styleBits = int16_t((r->styleBits & ~3) | (FontStyleBits(block) & 3));
  }
}

void OverlayScale(const TextAttrBlock* block, HostCharRecord* r) {
  // The record holds one scale: with kScaleVertical it is the vertical one and the horizontal is
  // 100 %, without it the reverse. Both are rebuilt, the block's set values replace them, and
  // SetScale chooses again. Example: a record of 120 % vertical and a block horizontal of 80 %
  // give h 80 % and v 120 %, so the scale is 80 % without the flag.
  if (!IsSet(block->horizontalScale) && !IsSet(block->verticalScale)) return;
  const bool vertical = (r->scaleFlags & hostapi::kScaleVertical) != 0;
  TextAttrBlock scales{};
  scales.horizontalScale = IsSet(block->horizontalScale) ? block->horizontalScale
                           : vertical                    ? kFixedOne
                                                         : r->scale;
  scales.verticalScale = IsSet(block->verticalScale) ? block->verticalScale : vertical ? r->scale : kFixedOne;
  r->scaleFlags = int16_t(r->scaleFlags & ~hostapi::kScaleVertical);
  SetScale(&scales, r);
}

void OverlayColor(ConversionContext* ctx, const TextAttrBlock* block, HostCharRecord* r) {
  // A fill colour that no swatch knows keeps the record's colour. Opacity and blend are always
  // reset from ctx->textScale, even when the block sets no colour.
  if (IsSet(block->fillColor)) r->colorIndex = HostColorOfSwatch(ctx, block->fillColor, r->colorIndex);
  if (IsSet(block->fillTint)) r->shade = block->fillTint;
  r->opacity = Fixed(ctx->textScale.opacity);
  r->blendMode = ctx->textScale.blendFlag == 1 ? 1 : 0;
  if (r->colorIndex == kNoColorSwatch) OutlineWithoutFill(ctx, block, r);
}

void OverlayStyleBits(const TextAttrBlock* block, HostCharRecord* r) {
  if (IsSet(block->position)) {
    // A set position clears superscript, subscript and superior before setting at most one of
    // them; any value besides 1 and 2 leaves none.
    r->styleBits &=
        int16_t(~(hostapi::kStyleSuperscript | hostapi::kStyleSubscript | hostapi::kStyleSuperior));
    if (block->position == 1) r->styleBits |= hostapi::kStyleSuperscript;
    if (block->position == 2) r->styleBits |= hostapi::kStyleSubscript;
  }
  PutStyleBit(block->underline, hostapi::kStyleUnderline, r);
  PutStyleBit(block->strikethrough, hostapi::kStyleStrikethrough, r);
  PutStyleBit(block->noBreak, hostapi::kStyleNoBreak, r);
  if (IsSet(block->capitalization)) {
    // Small caps are checked against the font that OverlayFont may have just changed.
    r->styleBits &= int16_t(~(hostapi::kStyleSmallCaps | hostapi::kStyleAllCaps));
    if (block->capitalization == 1 && !FaceHasSmallCaps(r->fontId, r->styleBits))
      r->styleBits |= hostapi::kStyleSmallCaps;
    if (block->capitalization == 2) r->styleBits |= hostapi::kStyleAllCaps;
  }
  // A set zero clears the ligature bits; a set nonzero value sets them.
  if (IsSet(block->attr6980))
    r->scaleFlags = int16_t(block->attr6980 != 0 ? (r->scaleFlags | hostapi::kScaleLigatureBits)
                                                 : (r->scaleFlags & ~hostapi::kScaleLigatureBits));
}

}  // namespace

void KeepFontStyle(ConversionContext* ctx, TextAttrBlock* block, int16_t fontId, int32_t styleBits) {
  // The block itself is changed: it takes the record's font id and style bits, and its family
  // becomes kAttrUnset when no face of the document matches.
  block->hostFontId = fontId;
  block->fontStyleBits = styleBits;
  block->fontFamily = FamilyOfFont(ctx, fontId, styleBits);
}

// Only set members of the block replace the record's. The font goes first so the small caps check
// sees the final font. The size comes before the baseline shift, which is divided by that size and
// recomputed only when the block sets a shift.
void OverlayCharacterAttributes(ConversionContext* ctx, TextAttrBlock* block, HostCharRecord* r) {
  OverlayFont(ctx, block, r);
  if (IsSet(block->fontSize) && block->fontSize > 0) r->size = block->fontSize;
  if (IsSet(block->baselineShift) && r->size > 0)
    r->baselineShift = TruncToInt32(-double(block->baselineShift) / (double(r->size) / kFixedOne));
  OverlayScale(block, r);
  OverlayColor(ctx, block, r);
  if (IsSet(block->language)) r->language = uint8_t(block->language);
  if (IsSet(block->ligatures)) r->ligatures = block->ligatures & 3;
  OverlayStyleBits(block, r);
  if (IsSet(block->tracking)) r->tracking = block->tracking;
  if (IsSet(block->kerning)) r->kerning = block->kerning;
}

}  // namespace vorn
