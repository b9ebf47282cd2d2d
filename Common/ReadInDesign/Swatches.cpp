// Swatches: the workspace's two swatch lists and the decoder of one swatch object.
//
// Every value comes out of the attribute data through a bounded cursor; a value the attribute
// does not hold (a short colour record, a count past its data) is left as it was and marks the
// file damaged, so a broken swatch keeps what could be read and never reads outside its data.
#include "Common/ReadInDesign/Swatches.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <unordered_set>
#include <vector>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/IDString.h"
#include "framework/ColorLibrary.h"
#include "framework/Encodings.h"
#include "hostapi/Functions.h"

namespace vorn {

namespace {

// Workspace lists and the classes read when a list attribute is missing.
constexpr int32_t kSwatchListAttr = 7938;
constexpr int32_t kSecondSwatchListAttr = 7948;
constexpr int32_t kColorClass = 7941;
constexpr int32_t kListedColorClass = 7937;
constexpr int32_t kGradientClass = 21763;
constexpr int32_t kNoneClass = 28171;
constexpr int32_t kInkClass = 7943;
constexpr int32_t kFirstListClasses[] = {kColorClass, kListedColorClass, kGradientClass, kNoneClass};
constexpr int32_t kSecondListClasses[] = {kInkClass};

// Attributes of a swatch object.
constexpr int32_t kAttrName = 7949;
constexpr int32_t kAttrGradientName = 21765;
constexpr int32_t kAttrLibraryName = 7952;
constexpr int32_t kAttrColor = 7937;
constexpr int32_t kAttrInks = 7945;
constexpr int32_t kAttrMoreInks = 8020;
constexpr int32_t kAttrTint = 7972;
constexpr int32_t kAttrBaseColor = 279;
constexpr int32_t kAttrNoColor = 7984;
constexpr int32_t kAttrGradient = 21763;

// Swatch types the decoder sets.
constexpr int32_t kTypeNamed = 2;
constexpr int32_t kTypeGradient = 5;

// Colour spaces of the colour record (7937): int32 space, int16 count, doubles from offset 6.
constexpr int32_t kSpaceRGB = 5;
constexpr int32_t kSpaceLab = 7;
constexpr int32_t kSpaceMixedInk = 9;
constexpr size_t kColorValuesAt = 6;
constexpr double kLabClamp = 120.0;

// The ink-list attributes: int32 not read, int32 n, n int32 ink uids; read only above 8 bytes.
constexpr size_t kInkListHeader = 8;
constexpr int32_t kMaxSwatchInks = 1024;

// Colour-library codes: the int32 after a library colour's name is 0x7B00 + code.
constexpr int32_t kLibraryCodeBase = 0x7B00;
constexpr int32_t kLastLibraryCode = 26;
struct LibraryCodeTag {
  int32_t code;
  const char* tag;
};
constexpr LibraryCodeTag kLibraryCodes[] = {
    {0, "PnPU"},  {1, "Dic0"},  {2, "Foc0"},  {10, "Tru0"}, {11, "Toy0"},
    {12, "PnCo"}, {13, "PnPr"}, {14, "PnUn"}, {15, "PnMt"}, {16, "PnCE"},
    {22, "PnMC"}, {23, "PnAC"}, {24, "PnAU"}, {25, "PnPS"}, {26, "Toy0"},
};

// Gradient record: int16 n, n int32 stop colours, 2n doubles (stop positions), int32 type.
constexpr int32_t kGradientRadial = 2;
constexpr int32_t kShapeLinear = 10000;
constexpr int32_t kShapeThreeStops = 27672;
constexpr int32_t kShapeRadialInner = 27674;
constexpr int32_t kShapeRadial = 27675;
constexpr int32_t kShapeRadialOuter = 27676;

struct DecodeState {
  ConversionContext* ctx;
  SwatchRecord* swatch;
  double lab[3] = {0, 0, 0};  // the decoded L, a and b (a and b clamped) for the default name
};

void MarkDamaged(const DecodeState& st) { st.ctx->problems.damaged = true; }

int32_t Tag(const char* text) { return int32_t(hostapi::ColorModelTag(text[0], text[1], text[2], text[3])); }

// A value 0.0 .. 1.0 as a 16-bit component (truncated; out-of-range values kept in range).
uint16_t Component(double value) { return uint16_t(std::clamp(TruncToInt32(value * 65535.0), 0, 65535)); }

uint16_t Complement(int32_t sum) { return uint16_t(std::max(0, 65535 - sum)); }

// A counted string at the cursor into the swatch's name; the narrow text goes to *narrow.
void ReadSwatchName(const DecodeState& st, ByteCursor& c) {
  DocString narrow;
  if (ReadIDString(*st.ctx, &narrow, &c, &st.swatch->name) != 0) MarkDamaged(st);
}

void DecodeName(const DecodeState& st, const AttrRecord* attr, int32_t type, bool gradient) {
  ByteCursor c = AttrCursor(*st.ctx, attr);
  ReadSwatchName(st, c);
  st.swatch->swatchType = type;
  if (gradient) st.swatch->isGradient = 1;
}

void ApplyLibraryCode(const DecodeState& st) {
  SwatchRecord* s = st.swatch;
  const int64_t code = int64_t(s->libraryCode) - kLibraryCodeBase;
  for (const LibraryCodeTag& entry : kLibraryCodes) {
    if (entry.code == code) {
      s->modelTag = Tag(entry.tag);
      s->libraryTag = s->modelTag;
      MapLibraryColorName(st.ctx, s);
      return;
    }
  }
  const bool inTable = code >= 0 && code <= kLastLibraryCode;
  if (inTable || s->modelTag == 0) s->modelTag = Tag("QCMK");
}

// 7952: the name, then int32 type, two int32 not used, int32 library code.
void DecodeLibraryName(const DecodeState& st, const AttrRecord* attr) {
  ByteCursor c = AttrCursor(*st.ctx, attr);
  ReadSwatchName(st, c);
  if (!c.Has(16)) {
    MarkDamaged(st);
    return;
  }
  st.swatch->swatchType = ReadInt32(*st.ctx, c);
  c.Skip(8);
  st.swatch->libraryCode = ReadInt32(*st.ctx, c);
  ApplyLibraryCode(st);
}

// Reads n doubles from offset 6; false (and damage) when the record does not hold them.
bool ReadValues(const DecodeState& st, const AttrRecord* attr, double* out, size_t n) {
  ByteCursor c = AttrCursor(*st.ctx, attr);
  if (!c.Skip(kColorValuesAt) || !c.Has(8 * n)) {
    MarkDamaged(st);
    return false;
  }
  for (size_t i = 0; i < n; ++i) out[i] = ReadDouble(*st.ctx, c);
  return true;
}

// The space of a colour library's values, by its tag: 'L' (L a b), 'C' (CMYK), 0 for no library.
char LibrarySpace(int32_t tag) {
  const ColorLibraryInfo* library = FindColorLibrary(SwatchTagText(tag));
  if (library == nullptr) return 0;
  return library->lab ? 'L' : 'C';
}

// The colour's model follows the values the document gives: a plain model (or none) becomes the
// model of these values. Values that come after a library look-up in a space its library does
// not hold (RGB, or L a b for a CMYK library, or CMYK for a L a b one) replace the library's: the
// colour becomes a plain colour of these values, so that its model and its values agree.
void TakeModelOfValues(const DecodeState& st, char space, const char* model) {
  SwatchRecord* s = st.swatch;
  const char library = LibrarySpace(s->modelTag);
  if (library == space) return;
  if (library != 0) TextRecClear(&s->libraryName);
  s->modelTag = Tag(model);
}

// RGB from the CMYK slots: R = 65535 - (C + K), and so on.
void RgbFromCmyk(SwatchRecord* s) {
  for (int i = 0; i < 3; ++i) s->rgb[i] = Complement(int32_t(s->cmyk[i]) + s->cmyk[3]);
}

void DecodeRgb(const DecodeState& st, const AttrRecord* attr) {
  double v[3];
  if (!ReadValues(st, attr, v, 3)) return;
  SwatchRecord* s = st.swatch;
  TakeModelOfValues(st, 'R', "QRGB");
  s->colorKind = kColorKindRGB;
  for (int i = 0; i < 3; ++i) {
    s->rgb[i] = Component(v[i]);
    s->cmyk[i] = Complement(s->rgb[i]);
  }
  s->cmyk[3] = 0;
}

double ClampLab(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -kLabClamp, kLabClamp); }

void DecodeLab(DecodeState& st, const AttrRecord* attr) {
  double v[3];
  if (!ReadValues(st, attr, v, 3)) return;
  SwatchRecord* s = st.swatch;
  TakeModelOfValues(st, 'L', "QLAB");
  s->colorKind = kColorKindLab;
  st.lab[0] = v[0];
  st.lab[1] = ClampLab(v[1]);
  st.lab[2] = ClampLab(v[2]);
  s->cmyk[0] = uint16_t(std::clamp(TruncToInt32(v[0] * 65535.0 / 100.0), 0, 65535));
  for (int i = 1; i < 3; ++i) {
    s->cmyk[i] = uint16_t(std::clamp(TruncToInt32((st.lab[i] + 128.0) / 256.0 * 65536.0), 0, 65535));
  }
  s->cmyk[3] = 0;
  RgbFromCmyk(s);
}

void DecodeCmyk(const DecodeState& st, const AttrRecord* attr) {
  double v[4];
  if (!ReadValues(st, attr, v, 4)) return;
  SwatchRecord* s = st.swatch;
  TakeModelOfValues(st, 'C', "QCMK");
  s->colorKind = kColorKindCMYK;
  for (int i = 0; i < 4; ++i) s->cmyk[i] = Component(v[i]);
  RgbFromCmyk(s);
}

// The swatch's ink list, made with n elements when it has none; none when it cannot be made.
SwatchInk* LockInks(SwatchRecord* s, int32_t n, int32_t* count) {
  if (s->inks == 0 && n > 0) s->inks = NewMemHandle(int32_t(sizeof(SwatchInk)), n, 0, 1);
  *count = MemHandleCount(s->inks);
  return *count > 0 ? static_cast<SwatchInk*>(LockMemHandle(s->inks)) : nullptr;
}

// Mixed ink: the int16 count, then one fraction per element of the ink list.
void DecodeMixedInk(const DecodeState& st, const AttrRecord* attr) {
  SwatchRecord* s = st.swatch;
  s->colorKind = kColorKindMixedInk;
  ByteCursor c = AttrCursor(*st.ctx, attr);
  c.Skip(4);
  int32_t declared = ReadInt16(*st.ctx, c);
  const int32_t held = int32_t(std::min<size_t>(c.remaining() / 8, kMaxSwatchInks));
  if (!c.ok() || declared < 0 || declared > held) {
    MarkDamaged(st);
    declared = std::clamp(declared, 0, held);
  }
  int32_t count = 0;
  SwatchInk* inks = LockInks(s, declared, &count);
  if (inks == nullptr) return;
  for (int32_t i = 0; i < count; ++i) {
    if (!c.Has(8)) {
      MarkDamaged(st);
      break;
    }
    inks[i].ownerUid = s->uid;
    inks[i].fraction = ReadDouble(*st.ctx, c);
  }
  UnlockMemHandle(s->inks);
}

void DecodeColor(DecodeState& st, const AttrRecord* attr) {
  ByteCursor c = AttrCursor(*st.ctx, attr);
  const int32_t space = ReadInt32(*st.ctx, c);
  if (!c.ok()) {
    MarkDamaged(st);
    return;
  }
  switch (space) {
    case kSpaceRGB:
      return DecodeRgb(st, attr);
    case kSpaceLab:
      return DecodeLab(st, attr);
    case kSpaceMixedInk:
      return DecodeMixedInk(st, attr);
    default:
      return DecodeCmyk(st, attr);
  }
}

// 7945, 8020: one ink marks a spot colour; more inks go into the ink list.
void DecodeInkList(const DecodeState& st, const AttrRecord* attr) {
  if (size_t(attr->length) <= kInkListHeader) return;
  ByteCursor c = AttrCursor(*st.ctx, attr);
  c.Skip(4);
  int32_t n = ReadInt32(*st.ctx, c);
  SwatchRecord* s = st.swatch;
  if (n == 1) {
    s->singleInk = 1;
    return;
  }
  const int32_t held = int32_t(std::min<size_t>(c.remaining() / 4, kMaxSwatchInks));
  if (n < 0 || n > held) {
    MarkDamaged(st);
    n = std::clamp(n, 0, held);
  }
  int32_t count = 0;
  SwatchInk* inks = LockInks(s, n, &count);
  if (inks == nullptr) return;
  for (int32_t i = 0; i < std::min(n, count); ++i) {
    inks[i].ownerUid = s->uid;
    inks[i].inkUid = ReadInt32(*st.ctx, c);
  }
  UnlockMemHandle(s->inks);
}

// A tint in percent: -1 is 100 %; above 0 it becomes a 16.16 fraction, rounded; 0 and other
// negative values stay as they are; a value that is no finite number counts as unknown (0).
double TintFraction(double percent) {
  if (percent == -1.0) return kFixedUnit;
  if (!std::isfinite(percent)) return 0.0;
  if (percent <= 0.0) return percent;
  const double fraction = std::floor(percent * 655.36 + 0.5);
  return std::isfinite(fraction) ? fraction : 0.0;
}

void DecodeTint(const DecodeState& st, const AttrRecord* attr) {
  ByteCursor c = AttrCursor(*st.ctx, attr);
  const double percent = ReadDouble(*st.ctx, c);
  if (!c.ok()) return MarkDamaged(st);
  st.swatch->tint = TintFraction(percent);
}

void DecodeBaseColor(const DecodeState& st, const AttrRecord* attr) {
  ByteCursor c = AttrCursor(*st.ctx, attr);
  const int32_t uid = ReadInt32(*st.ctx, c);
  if (!c.ok()) return MarkDamaged(st);
  st.swatch->baseColor = uid;
}

bool DoublesAre(const DecodeState& st, const ByteCursor& c, size_t at,
                std::initializer_list<double> expected) {
  for (const double v : expected) {
    ByteCursor d = c.At(at);
    if (ReadDouble(*st.ctx, d) != v) return false;
    at += 8;
  }
  return true;
}

int32_t GradientShape(const DecodeState& st, const ByteCursor& c, int32_t stops, int32_t type) {
  if (type != kGradientRadial) {
    return stops == 3 && DoublesAre(st, c, 14, {0.0, 0.5, 1.0, 0.25, 0.75, 1.0}) ? kShapeThreeStops
                                                                                 : kShapeLinear;
  }
  if (stops != 2) return kShapeRadial;
  if (DoublesAre(st, c, 10, {0.0, 1.0, 0.25, 1.0})) return kShapeRadialInner;
  if (DoublesAre(st, c, 10, {0.0, 1.0, 0.75, 1.0})) return kShapeRadialOuter;
  return kShapeRadial;
}

// 21763: a record shorter than its stop count says keeps the stop colours it holds and the
// linear shape.
void DecodeGradient(const DecodeState& st, const AttrRecord* attr) {
  SwatchRecord* s = st.swatch;
  const ByteCursor c = AttrCursor(*st.ctx, attr);
  ByteCursor at = c;
  const int32_t stops = ReadInt16(*st.ctx, at);
  s->isGradient = 1;
  s->gradientStops = std::max(stops, 0);
  s->gradientShape = kShapeLinear;
  for (int32_t i = 0; i < std::min(stops, 2) && at.Has(4); ++i) s->gradientEnds[i] = ReadInt32(*st.ctx, at);
  const int64_t typeAt = 2 + 20 * int64_t(stops);
  if (!at.ok() || stops < 0 || typeAt + 4 > int64_t(c.size())) return MarkDamaged(st);
  ByteCursor typeCursor = c.At(size_t(typeAt));
  s->gradientType = ReadInt32(*st.ctx, typeCursor);
  s->gradientShape = GradientShape(st, c, stops, s->gradientType);
}

void DecodeAttribute(DecodeState& st, const AttrRecord* attr) {
  switch (attr->id) {
    case kAttrName:
      return DecodeName(st, attr, kTypeNamed, false);
    case kAttrGradientName:
      return DecodeName(st, attr, kTypeGradient, true);
    case kAttrLibraryName:
      return DecodeLibraryName(st, attr);
    case kAttrColor:
      return DecodeColor(st, attr);
    case kAttrInks:
    case kAttrMoreInks:
      return DecodeInkList(st, attr);
    case kAttrTint:
      return DecodeTint(st, attr);
    case kAttrBaseColor:
      return DecodeBaseColor(st, attr);
    case kAttrGradient:
      return DecodeGradient(st, attr);
    default:
      return;
  }
}

int32_t Percent(uint16_t component) { return int32_t(component / 655.35 + 0.5); }
int32_t Byte(uint16_t component) { return int32_t(component / 257.0 + 0.5); }

// The name an unnamed swatch gets from its values.
void MakeDefaultName(const DecodeState& st) {
  const SwatchRecord* s = st.swatch;
  char text[64];
  if (s->colorKind == kColorKindRGB) {
    std::snprintf(text, sizeof text, "R=%d G=%d B=%d", Byte(s->rgb[0]), Byte(s->rgb[1]), Byte(s->rgb[2]));
  } else if (s->colorKind == kColorKindLab) {
    std::snprintf(text, sizeof text, "L=%d a=%d b=%d", int(TruncToInt32(st.lab[0])),
                  int(TruncToInt32(st.lab[1])), int(TruncToInt32(st.lab[2])));
  } else {
    std::snprintf(text, sizeof text, "C=%d M=%d Y=%d K=%d", Percent(s->cmyk[0]), Percent(s->cmyk[1]),
                  Percent(s->cmyk[2]), Percent(s->cmyk[3]));
  }
  TextRecFromCString(st.ctx, &st.swatch->name, text, DefaultTextEncoding(st.ctx));
}

// ---- The lists ----

// The uids of the workspace's list attribute; false when it has none. A count the attribute
// cannot hold, or above the limit, is cut and marks the file damaged.
bool ListedUids(ConversionContext* ctx, int32_t attrId, std::vector<int32_t>* uids) {
  const AttrRecord* attr = FindAttr(ctx->documentObjects.workspace, attrId);
  if (!HasAttrData(attr)) return false;
  ByteCursor c = AttrCursor(*ctx, attr);
  int32_t count = ReadInt32(*ctx, c);
  const int32_t held = int32_t(std::min<size_t>(c.remaining() / 4, kMaxSwatchesPerList));
  if (!c.ok() || count < 0 || count > held) {
    ctx->problems.damaged = true;
    count = std::clamp(count, 0, held);
  }
  for (int32_t i = 0; i < count; ++i) uids->push_back(ReadInt32(*ctx, c));
  return true;
}

// The uids of every object of the classes, each once, up to the limit.
bool ClassUids(ConversionContext* ctx, std::span<const int32_t> classes, std::vector<int32_t>* uids) {
  std::unordered_set<int32_t> seen;
  for (const int32_t classId : classes) {
    uint8_t* list = ListObjectsOfClass(*ctx, classId);
    ByteCursor c = UidListCursor(*ctx, list);
    while (c.Has(4)) {
      const int32_t uid = ReadInt32(*ctx, c);
      if (!seen.insert(uid).second) continue;
      if (uids->size() == size_t(kMaxSwatchesPerList)) {
        ctx->problems.damaged = true;
        break;
      }
      uids->push_back(uid);
    }
    FreeUidList(list);
  }
  return !uids->empty();
}

// Reads one listed object into its (zeroed) record; false when it could not be read.
bool ReadSwatchObject(ConversionContext* ctx, int32_t uid, SwatchRecord* record) {
  ObjectReadInfo info;
  AttrRecord* chain = ReadObject(*ctx, uid, false, &info);
  if (chain == nullptr) return false;
  record->uid = uid;
  record->hostColorIndex = kNoHostColor;
  record->builderValue = -1;
  record->classId = info.classId;
  record->unknownClass = IsSwatchClass(info.classId) ? 0 : 1;
  DecodeSwatch(ctx, record, chain);
  FreeAttrList(chain);
  return true;
}

// One list into its array: the uids of the list attribute, or of the classes without it.
void ReadList(ConversionContext* ctx, int32_t attrId, std::span<const int32_t> classes, MemHandle& array,
              int32_t& problems) {
  FreeSwatchArray(&array);
  std::vector<int32_t> uids;
  if (!ListedUids(ctx, attrId, &uids) && !ClassUids(ctx, classes, &uids)) {
    ++problems;  // the array stays empty
    return;
  }
  if (uids.empty()) return;
  array = NewMemHandle(int32_t(sizeof(SwatchRecord)), int32_t(uids.size()), 8, 1);
  if (array == 0) {
    ++problems;
    return;
  }
  auto* records = static_cast<SwatchRecord*>(LockMemHandle(array));
  for (size_t i = 0; i < uids.size(); ++i) {
    if (!ReadSwatchObject(ctx, uids[i], &records[i])) ++problems;
  }
  UnlockMemHandle(array);
}

}  // namespace

bool IsSwatchClass(int32_t classId) {
  return classId == 0 || classId == kColorClass || classId == kListedColorClass ||
         classId == kGradientClass || classId == kNoneClass || classId == kInkClass;
}

void DecodeSwatch(ConversionContext* ctx, SwatchRecord* swatch, const AttrRecord* chain) {
  if (ctx == nullptr || swatch == nullptr) return;
  DecodeState st{ctx, swatch};
  for (const AttrRecord* attr = chain; attr != nullptr; attr = attr->next) {
    if (attr->id == kAttrNoColor) swatch->noColor = 1;  // the record's presence marks the None swatch
    if (!HasAttrData(attr)) break;
    DecodeAttribute(st, attr);
  }
  UseLibraryStandIn(ctx, swatch);
  if (TextRecLength(&swatch->name) > 0 || swatch->noColor != 0) return;
  if (swatch->modelTag == 0) swatch->isGradient = 1;
  MakeDefaultName(st);
}

void ReadSwatchList(ConversionContext* ctx) {
  if (ctx == nullptr) return;
  ForgetColorLibraries();  // a new document reads the tables again
  ReadList(ctx, kSwatchListAttr, kFirstListClasses, ctx->recordArrays.swatches,
           ctx->problemFlags.swatchProblems[0]);
}

void ReadSecondSwatchList(ConversionContext* ctx) {
  if (ctx == nullptr) return;
  ReadList(ctx, kSecondSwatchListAttr, kSecondListClasses, ctx->recordArrays.secondSwatches,
           ctx->problemFlags.swatchProblems[1]);
}

void FreeSwatchArray(MemHandle* swatches) {
  if (swatches == nullptr) return;
  const int32_t n = MemHandleCount(*swatches);
  if (n > 0 && MemHandleElementSize(*swatches) == int32_t(sizeof(SwatchRecord))) {
    auto* records = static_cast<SwatchRecord*>(LockMemHandle(*swatches));
    for (int32_t i = 0; records != nullptr && i < n; ++i) FreeMemHandleAndNull(&records[i].inks);
    UnlockMemHandle(*swatches);
  }
  FreeMemHandleAndNull(swatches);
}

}  // namespace vorn
