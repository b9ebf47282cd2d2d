// Colours: the "Colors" stage makes a host colour for every swatch of the first list that stands
// for a colour of its own (BuildColorList, declared with the other stages), and FindSwatchById
// (Common/ReadInDesign/Swatches.h) answers for any colour id the record, host colour and tint
// that stand for it, making host colours on demand.
//
// What a swatch becomes in the host (SwatchRecord::hostColorIndex):
//   - the None swatch: kNoneSwatch (-3);
//   - gradients, tints, swatches without a model tag and objects of classes that hold no colour
//     (pasted smooth shades): no host colour of their own (-1); a tint is answered as its base
//     colour with its own tint, a gradient's two end colours get host colours;
//   - pure process colours of CMYK swatches: the host's built-in colours (white 0, black 1,
//     cyan 5, magenta 6, yellow 7, registration 8), also by name ("C=100 M=0 Y=0 K=0");
//   - any other colour: the host colour of its name, made when there is none (a name the host
//     refuses because another colour has it gets " 2", " 3", ...); mixed inks become multi-ink
//     colours whose inks are the host colours of their inks.
#pragma once

#include <cstdint>
#include <span>

#include "Common/ReadInDesign/Swatches.h"
#include "hostapi/Functions.h"

namespace vorn {

// Holds a counted lock on a swatch array for its lifetime and finds records by uid. Nothing may
// add records to the array while one is held.
class SwatchListLock {
 public:
  explicit SwatchListLock(MemHandle array);
  ~SwatchListLock();
  SwatchListLock(const SwatchListLock&) = delete;
  SwatchListLock& operator=(const SwatchListLock&) = delete;

  std::span<SwatchRecord> records() const { return {records_, size_t(count_)}; }
  // The first record of the uid, none when the array has none.
  SwatchRecord* Find(int32_t uid) const;

 private:
  MemHandle array_ = 0;
  SwatchRecord* records_ = nullptr;
  int32_t count_ = 0;
};

// The record of the uid in the first swatch list, none when there is none; the caller holds the
// list's lock (the answer is a record of that lock's records).
SwatchRecord* FindSwatchRecord(const SwatchListLock& list, int32_t uid);

// Maps the swatch onto a built-in colour or the host colour of its name, or makes one; writes the
// index into the record and answers it (-1 when the host made none).
int16_t CreateHostColor(ConversionContext* ctx, SwatchRecord* swatch);
// Gives the swatch a host colour when it stands for one: the None swatch -3, a gradient's end
// colours theirs (recursively, to a limited depth), any other colour what the first pass of
// "Colors" gives a named one (black, registration, paper white, or CreateHostColor). Tints,
// swatches without a model tag and objects of unknown classes get none.
void EnsureSwatchHostColor(ConversionContext* ctx, SwatchRecord* swatch);

// The built-in colour of a CMYK swatch's pure process values (0, 1, 5, 6, 7), -1 for any other
// swatch.
int BuiltInColorForCmyk(const SwatchRecord* swatch);
// The built-in colour a name of the form "C=100 M=0 Y=0 K=0" stands for (0, 1, 5, 6, 7, 8), -1 for
// any other name.
int BuiltInColorForName(ConversionContext* ctx, const SwatchRecord* swatch);
// The host colour of an ink of the second swatch list: the first list's colour of the same name,
// or the host's process colour of that ink; -1 (no colour) when there is neither.
int32_t HostColorForInk(ConversionContext* ctx, int32_t inkUid);
// A new host colour in the list; the index the host gave, -4 when it gave none.
int16_t NewHostColor(int32_t list, int32_t flags);

// The record InDesign's default swatch of that id (11 to 23) has; false for any other id.
bool DefaultSwatch(int32_t id, SwatchRecord* out);

}  // namespace vorn
