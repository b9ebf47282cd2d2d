// Swatches: the decoded colours of a document and the look-up of a colour id.
//
// The read driver reads the workspace's two swatch lists into two MemHandle arrays of
// SwatchRecords (ConversionContext::recordArrays.swatches and .secondSwatches); the builder's
// "Colors" stage makes a host colour for each and writes its index back; FindSwatchById answers
// which record (and so which host colour and tint) stands for an InDesign colour id.
#pragma once

#include <cstdint>
#include <string>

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
  int32_t gradientType;     // the type stored after a gradient's stops (2: radial)
  int32_t classId;          // the swatch object's class, 0 when not known
  int32_t unknownClass;     // 1 when the object is of a class that holds no colour the decoder knows
  int32_t libraryTag;       // the colour library the swatch names (its tag), 0 for none
  int32_t libraryLookup;    // kLibrary...: how the look-up in that library went
  int32_t libraryStandIn;   // 1: a library colour without values of its own or the library's,
                            // given the stand-in values (kLibraryStandIn...)
};

// How the look-up of a library colour went (SwatchRecord::libraryLookup).
constexpr int32_t kLibraryNotLooked = 0;
constexpr int32_t kLibraryFound = 1;
constexpr int32_t kLibraryNoTable = 2;     // the library's table is not installed (or was refused)
constexpr int32_t kLibraryNotInTable = 3;  // the table has no colour of that name

// The stand-in of a library colour whose values are known neither to the document nor to an
// installed table: a middle grey, in the library's own values (CMYK, or L a b).
constexpr uint16_t kLibraryStandInCmyk[4] = {0, 0, 0, 32768};
constexpr uint16_t kLibraryStandInLab[3] = {32767, 32768, 32768};

// What SwatchRecord::hostColorIndex holds besides a host colour: 0 is the host's white (a real
// colour: a white fill stays white), 1, 5, 6, 7 and 8 its black, cyan, magenta, yellow and
// registration.
constexpr int32_t kNoHostColor = -1;   // the swatch has no host colour of its own (yet)
constexpr int32_t kNoneSwatch = -3;    // the None swatch: no colour at all

// Swatch lists hold at most this many records; a longer list is cut and counts as damage.
constexpr int32_t kMaxSwatchesPerList = 8192;

// Fills the record from the attribute chain of a swatch object. The caller sets uid, host colour
// index (-1), class and the builder value (-1) first, and frees the chain after. Colour-library
// colours are looked up (MapLibraryColorName).
void DecodeSwatch(ConversionContext* ctx, SwatchRecord* swatch, const AttrRecord* chain);
// Rewrites the name of a colour-library colour into the tables' form and looks it up.
void MapLibraryColorName(ConversionContext* ctx, SwatchRecord* swatch);
// Looks the swatch's library name up in the table of its library tag (framework/ColorLibrary.h);
// 1 when its values are known (also for the tags that are no library), 0 otherwise. A look-up in
// a library notes how it went (SwatchRecord::libraryLookup).
int LookupLibraryColor(ConversionContext* ctx, SwatchRecord* swatch);
// A library colour that ends its decoding with no values, neither the document's nor a table's,
// keeps its library and name and takes the stand-in values; answers true when it did.
bool UseLibraryStandIn(ConversionContext* ctx, SwatchRecord* swatch);
// Reports once per document the library colours that have the stand-in: their names, their
// libraries and why (the library's table is not installed, or does not hold the colour). A
// warning: the file is not damaged.
void ReportLibraryStandIns(ConversionContext* ctx);
// The plain model of the values a swatch holds: "QRGB", "QLAB" or "QCMK".
int32_t PlainModelOfValues(const SwatchRecord* swatch);
// The folder of the colour-library tables: a folder given here wins over the preferences' one
// (tests, the dump tool); null goes back to the preferences.
void SetColorLibraryFolder(const char* folder);
// Drops the tables read for the document before; the next look-up reads them again.
void ForgetColorLibraries();
// A model or library tag's four characters (in memory order, as the record keeps them).
std::string SwatchTagText(int32_t tag);
// True when the class is one whose objects the decoder reads as swatches.
bool IsSwatchClass(int32_t classId);
// Frees each record's ink list, then the array; the variable becomes 0.
void FreeSwatchArray(MemHandle* swatches);

// Fills *out with the record that stands for the colour id (from the swatch lists, the file, or
// the builder's defaults): 1 when a record was produced, 0 otherwise. The caller reads the host
// colour index and the tint from its copy.
int FindSwatchById(ConversionContext* ctx, SwatchRecord* out, int32_t colorId);

}  // namespace vorn
