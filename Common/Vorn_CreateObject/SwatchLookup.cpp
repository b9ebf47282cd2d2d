// The record, host colour and tint that stand for an InDesign colour id, and the built-in host
// colours of pure process values.
#include <cstring>
#include <string>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/Vorn_CreateObject/Colors.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "framework/Encodings.h"

namespace vorn {

namespace {

constexpr int32_t kMaxTintDepth = 8;
// Records the look-ups may add to the first list beyond what the document listed.
constexpr int32_t kMaxListedAndAdded = 2 * kMaxSwatchesPerList;
constexpr int32_t kDefaultLibraryCode = 7937;
constexpr uint16_t kF = 65535;

// InDesign's default swatches (ids 11 to 23 but 14, the None swatch).
struct DefaultSwatchRow {
  int32_t id;
  const char* name;
  uint16_t rgb[3];
  uint16_t cmyk[4];
  uint16_t hsb[3];
  int32_t type;
  int32_t secondValue;
};
constexpr DefaultSwatchRow kDefaultSwatches[] = {
    {11, "Black", {0, 0, 0}, {0, 0, 0, kF}, {0, 0, 0}, 10, 7},
    {12, "Cyan", {0, kF, kF}, {kF, 0, 0, 0}, {32768, kF, kF}, 0, 7},
    {13, "Magenta", {kF, 0, kF}, {0, kF, 0, 0}, {54614, kF, kF}, 0, 7},
    {15, "Paper", {0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0}, 14, 3},
    {16, "Registration", {0, 0, 0}, {kF, kF, kF, kF}, {0, 0, 0}, 10, 7},
    {17, "Yellow", {kF, kF, 0}, {0, 0, kF, 0}, {10922, kF, kF}, 0, 7},
    {18, "C=0 M=0 Y=100 K=0", {kF, kF, 0}, {0, 0, kF, 0}, {10922, kF, kF}, 15, 0},
    {19, "C=0 M=100 Y=0 K=0", {kF, 0, kF}, {0, kF, 0, 0}, {54614, kF, kF}, 15, 0},
    {20, "C=100 M=0 Y=0 K=0", {0, kF, kF}, {kF, 0, 0, 0}, {32768, kF, kF}, 15, 0},
    {21, "C=100 M=90 Y=10 K=0", {0, 6554, 58982}, {kF, 58981, 6553, 0}, {42477, kF, 58982}, 15, 0},
    {22, "C=15 M=100 Y=100 K=0", {55705, 0, 0}, {9830, kF, kF, 0}, {0, kF, 55705}, 15, 0},
    {23, "C=75 M=5 Y=100 K=0", {16384, 62259, 0}, {49151, 3276, kF, 0}, {18971, kF, 62259}, 15, 0},
};
constexpr int32_t kNoneSwatchId = 14;

// The record whose colour answers for a swatch: the swatch, or for a tint its base colour (a
// tint of a tint leads on to the colour, to a limited depth).
SwatchRecord* ColorSource(const SwatchListLock& list, SwatchRecord* match, int32_t* missingBase) {
  SwatchRecord* source = match;
  for (int32_t depth = 0; source->baseColor != 0 && depth < kMaxTintDepth; ++depth) {
    SwatchRecord* base = list.Find(source->baseColor);
    if (base == nullptr) *missingBase = source->baseColor;
    if (base == nullptr || base == source) break;
    source = base;
  }
  return source;
}

// Answers from the first list: the record (for a tint, its base colour with the tint's own
// tint), with the host colour made when the record that carries the colour has none yet.
bool AnswerFromList(ConversionContext* ctx, SwatchRecord* out, int32_t id, int32_t* missingBase) {
  SwatchListLock list(ctx->recordArrays.swatches);
  SwatchRecord* match = list.Find(id);
  if (match == nullptr) return false;
  SwatchRecord* source = ColorSource(list, match, missingBase);
  SwatchRecord answer = *source;
  answer.tint = match->tint;
  if (source->hostColorIndex == kNoHostColor) {
    EnsureSwatchHostColor(ctx, &answer);
    source->hostColorIndex = answer.hostColorIndex;
  }
  *out = answer;
  return true;
}

// Adds a record to the end of the first list; it takes over the record's ink list.
bool AppendSwatch(ConversionContext* ctx, const SwatchRecord& record) {
  MemHandle& array = ctx->recordArrays.swatches;
  if (array == 0) array = NewMemHandle(int32_t(sizeof(SwatchRecord)), 0, 8, 1);
  if (MemHandleElementSize(array) != int32_t(sizeof(SwatchRecord)) ||
      MemHandleCount(array) >= kMaxListedAndAdded) {
    return false;
  }
  auto* added = static_cast<SwatchRecord*>(AppendMemHandleElements(array, 1, 1));
  if (added == nullptr) return false;
  *added = record;
  UnlockMemHandle(array);
  return true;
}

// Reads the object of that id from the file into a new record of the list.
bool AppendFromFile(ConversionContext* ctx, int32_t id) {
  ObjectReadInfo info;
  AttrRecord* chain = ReadObject(*ctx, id, false, &info);
  if (chain == nullptr) return false;
  SwatchRecord record{};
  record.uid = id;
  record.hostColorIndex = kNoHostColor;
  record.builderValue = -1;
  record.classId = info.classId;
  record.unknownClass = IsSwatchClass(info.classId) ? 0 : 1;
  DecodeSwatch(ctx, &record, chain);
  FreeAttrList(chain);
  if (AppendSwatch(ctx, record)) return true;
  FreeMemHandleAndNull(&record.inks);
  return false;
}

bool AppendDefault(ConversionContext* ctx, int32_t id) {
  SwatchRecord record{};
  return DefaultSwatch(id, &record) && AppendSwatch(ctx, record);
}

// The values after each '=' of the name: 0 or 100 (other numbers store nothing), at most four.
void NamedPercentages(const std::string& name, int32_t (&values)[4]) {
  int32_t stored = 0;
  for (size_t i = 0; i < name.size() && stored < 4; ++i) {
    if (name[i] != '=') continue;
    size_t end = i + 1;
    while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
    const std::string number = name.substr(i + 1, end - i - 1);
    if (number == "0" || number == "100") values[stored++] = number == "0" ? 0 : 100;
  }
}

}  // namespace

bool DefaultSwatch(int32_t id, SwatchRecord* out) {
  if (out == nullptr) return false;
  *out = SwatchRecord{};
  out->uid = id;
  out->hostColorIndex = kNoHostColor;
  if (id == kNoneSwatchId) {
    out->noColor = 1;
    return true;
  }
  for (const DefaultSwatchRow& row : kDefaultSwatches) {
    if (row.id != id) continue;
    TextRecFromCString(nullptr, &out->name, row.name, DefaultTextEncoding(nullptr));
    std::memcpy(out->rgb, row.rgb, sizeof out->rgb);
    std::memcpy(out->cmyk, row.cmyk, sizeof out->cmyk);
    std::memcpy(out->hsb, row.hsb, sizeof out->hsb);
    out->colorKind = kColorKindCMYK;
    out->modelTag = int32_t(hostapi::kModelCMYK);
    out->swatchType = row.type;
    out->builderValue = row.secondValue;
    out->libraryCode = kDefaultLibraryCode;
    out->tint = 65536.0;
    return true;
  }
  return false;
}

int FindSwatchById(ConversionContext* ctx, SwatchRecord* out, int32_t colorId) {
  if (ctx == nullptr || out == nullptr) return 0;
  // Colour ids are object uids: 0 and the unset marker name no colour (a style that leaves its
  // colour open), which is no problem of the file.
  if (colorId <= 0 || colorId == kAttrUnset) return 0;
  int32_t missingBase = 0;
  if (!AnswerFromList(ctx, out, colorId, &missingBase)) {
    if (!AppendFromFile(ctx, colorId)) {
      ++ctx->problemFlags.swatchProblems[0];
      VORN_LOG("Colour %d is neither a swatch of the document nor one of its objects", int(colorId));
      if (!AppendDefault(ctx, colorId)) return 0;
    }
    // Now in the list: answered as any listed swatch, so its first user gets its host colour too.
    if (!AnswerFromList(ctx, out, colorId, &missingBase)) return 0;
  }
  if (missingBase != 0 && AppendFromFile(ctx, missingBase)) AnswerFromList(ctx, out, colorId, &missingBase);
  return 1;
}

int BuiltInColorForCmyk(const SwatchRecord* s) {
  if (s == nullptr || s->colorKind != kColorKindCMYK || s->noColor != 0) return -1;
  const uint16_t* c = s->cmyk;
  const int32_t full = int32_t(c[0] == kF) + int32_t(c[1] == kF) + int32_t(c[2] == kF) + int32_t(c[3] == kF);
  const int32_t zero = int32_t(c[0] == 0) + int32_t(c[1] == 0) + int32_t(c[2] == 0) + int32_t(c[3] == 0);
  if (zero == 4) return hostapi::kColorWhite;
  if (full != 1 || zero != 3) return -1;
  if (c[0] == kF) return hostapi::kColorCyan;
  if (c[1] == kF) return hostapi::kColorMagenta;
  if (c[2] == kF) return hostapi::kColorYellow;
  return hostapi::kColorBlack;
}

int BuiltInColorForName(ConversionContext* ctx, const SwatchRecord* s) {
  if (s == nullptr) return -1;
  TextRec copy = s->name;
  char text[kTextBytesBufferSize] = {};
  TextRecToCString(ctx, text, &copy);
  int32_t v[4] = {-1, -1, -1, -1};
  NamedPercentages(text, v);
  struct Pattern {
    int32_t values[4];
    int color;
  };
  constexpr Pattern kPatterns[] = {
      {{100, 0, 0, 0}, hostapi::kColorCyan},   {{0, 100, 0, 0}, hostapi::kColorMagenta},
      {{0, 0, 100, 0}, hostapi::kColorYellow}, {{0, 0, 0, 100}, hostapi::kColorBlack},
      {{0, 0, 0, 0}, hostapi::kColorWhite},    {{100, 100, 100, 100}, hostapi::kColorRegistration},
  };
  for (const Pattern& p : kPatterns)
    if (std::memcmp(p.values, v, sizeof v) == 0) return p.color;
  return -1;
}

}  // namespace vorn
