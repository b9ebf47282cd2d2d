// Swatches: the decoded colours of a document and the look-up of a colour id.
//
// The read driver reads the workspace's two swatch lists into two MemHandle arrays of
// SwatchRecords (ConversionContext::recordArrays.swatches and .secondSwatches); the builder's
// "Colors" stage makes a host colour for each and writes its index back; FindSwatchById answers
// which record (and so which host colour and tint) stands for an InDesign colour id.
#pragma once

#include <cstdint>

#include "framework/MemHandle.h"
#include "framework/TextRec.h"

namespace vorn {

struct ConversionContext;
struct AttrRecord;

// Colour kinds of a swatch.
constexpr int32_t kColorKindNone = 0;  // no colour space decoded (HSB for the builder's defaults)
constexpr int32_t kColorKindRGB = 1;
constexpr int32_t kColorKindCMYK = 2;
constexpr int32_t kColorKindLab = 16;
constexpr int32_t kColorKindMixedInk = 17;

// One element of a swatch's ink list.
struct SwatchInk {
  int32_t ownerUid;  // the swatch
  int32_t inkUid;
  double fraction;  // 1.0 = 100 %
};
static_assert(sizeof(SwatchInk) == 16, "ink list elements are 16 bytes");

// One decoded swatch, an element of a MemHandle; plain data, zero-filled when made.
struct SwatchRecord {
  TextRec name;             // the swatch name, or the default name made at the end of decoding
  int32_t uid;              // the swatch object
  int32_t hostColorIndex;   // -1 when made; the host colour written by the "Colors" stage
  int32_t colorKind;        // kColorKind...
  int32_t modelTag;         // "QRGB", "QCMK", "QLAB" or a colour-library tag, in memory order; 0
  int32_t singleInk;        // 1 when the ink list names exactly one ink
  uint16_t rgb[3];          // 0..65535
  uint16_t cmyk[4];         // 0..65535 each; L, a, b and 0 for L*a*b*
  uint16_t hsb[3];          // only the builder's default swatches
  TextRec libraryName;      // "NAM=" and the library colour's name; empty otherwise
  int32_t libraryModelTag;  // written by the colour-library look-up
  int32_t builderValue;     // -1, written by the builder
  MemHandle inks;           // SwatchInk elements
  int32_t swatchType;       // 2 plain named swatch, 5 named gradient, else the value after a library name
  int32_t libraryCode;      // 0x7B00 + n
  int32_t baseColor;        // uid of the colour this swatch is a tint of, 0 otherwise
  int32_t noColor;          // 1 for the None swatch
  int32_t isGradient;
  int32_t gradientStops;
  int32_t gradientEnds[2];  // colour uids of the first two stops
  int32_t gradientShape;    // 10000, 27672, 27674, 27675 or 27676
  double tint;              // 16.16 fraction, 65536.0 for 100 %
};

// Fills *out with the record that stands for the colour id (from the swatch lists, the file, or
// the builder's defaults): 1 when a record was produced, 0 otherwise. The caller reads the host
// colour index and the tint from its copy.
int FindSwatchById(ConversionContext* ctx, SwatchRecord* out, int32_t colorId);

}  // namespace vorn
