// "Colors": host colours for the swatches, and the host colour of an ink.
#include "Common/Vorn_CreateObject/Colors.h"

#include <string>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/ConversionStages.h"
#include "Common/ReadInDesign/FixedValues.h"
#include "Common/Vorn_CreateObject/ConversionProgress.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"
#include "framework/ColorLibrary.h"
#include "framework/Encodings.h"

namespace vorn {

namespace {

using hostapi::HostString;
using hostapi::kNoColor;

constexpr int32_t kEveryColor = 16;       // the kind of colours the default walk visits
constexpr int32_t kMaxColorWalk = 32768;  // a list holds no more colours than 16-bit indices
constexpr int32_t kTypeGradient = 5;
constexpr int32_t kTypeBlackOrRegistration = 10;
constexpr int32_t kTypeNamedProcess = 15;
// " 2", " 3", ... for a name the host refuses: one more number than a list holds colours.
constexpr int32_t kMaxNameNumber = kMaxColorWalk + 1;
constexpr int32_t kMaxGradientDepth = 8;
constexpr double kLeastInkFraction = 0.001;
constexpr uint16_t kFull = 65535;
constexpr int32_t kBuiltInColors[] = {hostapi::kColorWhite,  hostapi::kColorBlack,
                                      hostapi::kColorCyan,   hostapi::kColorMagenta,
                                      hostapi::kColorYellow, hostapi::kColorRegistration};

int32_t ColorList(const ConversionContext* ctx) { return XTGetColorList(ctx->hostDocumentId); }

HostString NewHostString(std::u16string_view text) {
  HostString s = 0;
  if (QSBNewFromUnits(text.data(), 0, int32_t(text.size()), &s) != 0) return 0;
  return s;
}

std::u16string Units(const TextRec& rec) {
  return std::u16string(rec.units, size_t(TextRecUnitsInUse(&rec)));
}

std::string CText(const ConversionContext* ctx, const TextRec& rec) {
  TextRec copy = rec;
  char buffer[kTextBytesBufferSize] = {};
  TextRecToCString(ctx, buffer, &copy);
  return buffer;
}

// The host colour of that name (the case must match), kNoColor when there is none.
int32_t FindHostColorByName(int32_t list, const TextRec& name) {
  const HostString s = NewHostString(Units(name));
  if (s == 0) return kNoColor;
  const int32_t index = XTFindColorByName(list, s, 1);
  QSBRelease(s);
  return index;
}

// Names a new colour. A name the host refuses because another colour has it (in any case) is
// tried again with " 2", " 3", ...: the first number whose name is free, found in the
// conversion's index of the list's names without asking the host for every taken one. A list
// holds fewer colours than there are numbers to try, so every colour gets a name. Answers 0 when
// the colour was named.
int32_t NameHostColor(ConversionContext* ctx, int32_t list, int32_t index, const TextRec& name) {
  int32_t status = hostapi::kErrNameInUse;
  const auto offer = [&](const std::u16string& text) {
    const HostString s = NewHostString(text);
    status = s != 0 ? XTSetColorName(list, index, 0, s) : hostapi::kErrBadParam;
    if (s != 0) QSBRelease(s);
    if (status == 0) return NameOffer::kAccepted;
    return status == hostapi::kErrNameInUse ? NameOffer::kInUse : NameOffer::kStop;
  };
  const std::u16string base = Units(name);
  const std::u16string given = ctx->hostNames.colors.Offer(
      base, kMaxNameNumber, [&](int32_t n) { return base + NumberSuffix(n); }, offer);
  if (given.empty()) {
    VORN_LOG("The host did not take a colour's name (%d)", int(status));
    return status != 0 ? status : hostapi::kErrNameInUse;
  }
  return 0;
}

void DescribeHostColor(int32_t list, int32_t index, uint32_t model, const int32_t (&values)[4],
                       const std::string& key) {
  char buffer[hostapi::kColorDescriptionSize] = {};
  XTMakeColorDescription(model, values[0], values[1], values[2], values[3], key.c_str(), buffer);
  XTSetColorDescription(list, index, 1, model, buffer);
}

bool IsCmyk(const SwatchRecord* s) { return s->colorKind == kColorKindCMYK; }

bool AllCmyk(const SwatchRecord* s, uint16_t value) {
  for (const uint16_t c : s->cmyk)
    if (c != value) return false;
  return true;
}

// The four values the host gets, in the space of the model the colour is described in: RGB, L a
// b (in the first three CMYK slots) or HSB and 0, or CMYK (also for a colour-library colour,
// whose CMYK slots hold the library's values, and for a swatch without colour values of its own).
void ComponentsOf(const SwatchRecord* s, int32_t (&out)[4]) {
  const uint32_t model = uint32_t(s->modelTag);
  const ColorLibraryInfo* library = FindColorLibrary(SwatchTagText(s->modelTag));
  const uint16_t* from = s->cmyk;
  bool fourth = true;
  if (model == hostapi::kModelRGB) {
    from = s->rgb;
    fourth = false;
  } else if (model == hostapi::kModelLab || (library != nullptr && library->lab)) {
    fourth = false;
  } else if (model == hostapi::kModelHSB) {
    from = s->hsb;
    fourth = false;
  }
  for (int i = 0; i < 3; ++i) out[i] = from[i];
  out[3] = fourth ? s->cmyk[3] : 0;
}

// The host colour of a swatch that stands for a colour of its own: black and registration, the
// paper white of a CMYK swatch, or CreateHostColor.
int32_t OwnColor(ConversionContext* ctx, SwatchRecord* s) {
  if (s->swatchType == kTypeBlackOrRegistration) {
    return IsCmyk(s) && AllCmyk(s, kFull) ? hostapi::kColorRegistration : hostapi::kColorBlack;
  }
  if (IsCmyk(s) && AllCmyk(s, 0)) return hostapi::kColorWhite;
  return CreateHostColor(ctx, s);
}

// The host colour of a swatch in the first pass of "Colors". The flags come first: the None
// swatch, gradients, unnamed swatches and tints are never taken for paper white.
int32_t FirstPassColor(ConversionContext* ctx, SwatchRecord* s) {
  if (s->unknownClass != 0) return kNoHostColor;
  if (s->noColor != 0) return kNoneSwatch;
  if (s->isGradient != 0 || s->swatchType == kTypeGradient || s->modelTag == 0) return kNoHostColor;
  if (s->baseColor != 0) return kNoHostColor;  // a tint: FindSwatchById answers it
  return OwnColor(ctx, s);
}

bool IsBuiltIn(int32_t index) {
  for (const int32_t b : kBuiltInColors)
    if (b == index) return true;
  return false;
}

// A colour of the new document's own that nothing uses and that may go.
bool IsUnusedDefault(int32_t list, int32_t index) {
  using namespace hostapi;
  return !IsBuiltIn(index) && XTColorHasProperty(list, index, kColorPropertyBuiltIn) == 0 &&
         XTColorHasProperty(list, index, kColorPropertyDeletable) == 1 &&
         XTColorHasProperty(list, index, kColorPropertyMultiInk) == 0 &&
         XTColorHasProperty(list, index, kColorPropertyUsedByItem) == 0 &&
         XTColorHasProperty(list, index, kColorPropertySpot) == 0 &&
         XTColorHasProperty(list, index, kColorPropertyUsedByStyle) == 0;
}

void ClearHostDefaults(int32_t list) {
  int32_t index = XTFirstColor(list, kEveryColor);
  for (int32_t steps = 0; index >= 0 && steps < kMaxColorWalk; ++steps) {
    const int32_t next = XTNextColor(list, kEveryColor, index);
    if (IsUnusedDefault(list, index)) XTDeleteColor(list, index);
    index = next;
  }
  XTEndColorChanges(list);
}

// The first pass: one progress step per swatch; a cancel ends it. Answers the colours made.
int32_t MakeColors(ConversionContext* ctx) {
  SwatchListLock list(ctx->recordArrays.swatches);
  int32_t made = 0;
  for (SwatchRecord& s : list.records()) {
    if (StepProgress(ctx) != 0) break;
    if (s.colorKind == kColorKindMixedInk) continue;
    s.hostColorIndex = FirstPassColor(ctx, &s);
    if (s.hostColorIndex > hostapi::kColorRegistration) ++made;
  }
  return made;
}

// True when a mixed-ink swatch of the list is a tint of the uid.
bool IsMixedInkBase(const SwatchListLock& list, int32_t uid) {
  for (const SwatchRecord& s : list.records())
    if (s.colorKind == kColorKindMixedInk && s.baseColor == uid) return true;
  return false;
}

// The ink uid at a position of the swatch's ink list, or of its base colour's list for a tint.
int32_t InkUidAt(const SwatchRecord* base, const SwatchInk& own, int32_t i) {
  if (base == nullptr || base->inks == 0 || i >= MemHandleCount(base->inks)) return own.inkUid;
  const auto* inks = static_cast<const SwatchInk*>(MemHandleElementAt(base->inks, i, 1));
  const int32_t uid = inks != nullptr ? inks->inkUid : own.inkUid;
  UnlockMemHandle(base->inks);
  return uid;
}

void AddInks(ConversionContext* ctx, int32_t list, const SwatchListLock& swatches, const SwatchRecord* s,
             int32_t index) {
  const int32_t n = MemHandleCount(s->inks);
  if (n <= 0) return;
  const SwatchRecord* base = s->baseColor != 0 ? swatches.Find(s->baseColor) : nullptr;
  const bool namedAsBase = s->baseColor == 0 && IsMixedInkBase(swatches, s->uid);
  const auto* inks = static_cast<const SwatchInk*>(LockMemHandle(s->inks));
  for (int32_t i = 0; inks != nullptr && i < n; ++i) {
    double fraction = inks[i].fraction;
    if (!(fraction > 0.0)) fraction = namedAsBase ? 1.0 : kLeastInkFraction;
    const int32_t inkUid = InkUidAt(base, inks[i], i);
    const int32_t ink = HostColorForInk(ctx, inkUid);
    if (ink < 0) {
      VORN_LOG("Multi-ink colour %d: ink %d has no host colour and is left out", int(s->uid), int(inkUid));
      continue;
    }
    const hostapi::HostColorInkRecord record{
        int16_t(index), int16_t(ink), TruncToInt32(fraction * kFixedUnit), {}};
    XTAddColorInk(list, &record);
  }
  UnlockMemHandle(s->inks);
}

int32_t MakeMultiInkColor(ConversionContext* ctx, int32_t list, const SwatchListLock& swatches,
                          SwatchRecord* s) {
  if (s->unknownClass != 0) return kNoHostColor;
  const int32_t existing = FindHostColorByName(list, s->name);
  if (existing != kNoColor) return existing;
  const int32_t index = NewHostColor(list, 0);
  if (index < 0) return kNoHostColor;
  NameHostColor(ctx, list, index, s->name);
  XTSetColorMark(list, index, hostapi::kColorMarkMultiInk);
  const int32_t values[4] = {s->cmyk[0], s->cmyk[1], s->cmyk[2], s->cmyk[3]};
  const uint32_t model = s->modelTag != 0 ? uint32_t(s->modelTag) : hostapi::kModelCMYK;
  DescribeHostColor(list, index, model, values, CText(ctx, s->libraryName));
  AddInks(ctx, list, swatches, s, index);
  return index;
}

// The second pass: every mixed-ink swatch, whether or not the first pass was cancelled.
void MakeMultiInkColors(ConversionContext* ctx, int32_t list) {
  SwatchListLock swatches(ctx->recordArrays.swatches);
  for (SwatchRecord& s : swatches.records()) {
    if (s.colorKind == kColorKindMixedInk) s.hostColorIndex = MakeMultiInkColor(ctx, list, swatches, &s);
  }
}

void EnsureToDepth(ConversionContext* ctx, SwatchRecord* s, int32_t depth) {
  if (s->unknownClass != 0) return;
  if (s->noColor != 0) {
    s->hostColorIndex = kNoneSwatch;
    return;
  }
  if (s->isGradient == 0) {
    if (s->modelTag != 0 && s->baseColor == 0) s->hostColorIndex = OwnColor(ctx, s);
    return;
  }
  if (depth >= kMaxGradientDepth) return;
  for (const int32_t uid : s->gradientEnds) {
    SwatchListLock list(ctx->recordArrays.swatches);
    SwatchRecord* end = list.Find(uid);
    if (end == nullptr || end->hostColorIndex != kNoHostColor) continue;
    const int builtIn = BuiltInColorForCmyk(end);
    if (builtIn != -1) {
      end->hostColorIndex = builtIn;
    } else {
      EnsureToDepth(ctx, end, depth + 1);
    }
  }
}

}  // namespace

SwatchListLock::SwatchListLock(MemHandle array) : array_(array) {
  const int32_t n = MemHandleCount(array);
  if (n <= 0 || MemHandleElementSize(array) != int32_t(sizeof(SwatchRecord))) return;
  records_ = static_cast<SwatchRecord*>(LockMemHandle(array));
  count_ = records_ != nullptr ? n : 0;
}

SwatchListLock::~SwatchListLock() {
  if (records_ != nullptr) UnlockMemHandle(array_);
}

SwatchRecord* SwatchListLock::Find(int32_t uid) const {
  for (SwatchRecord& s : records())
    if (s.uid == uid) return &s;
  return nullptr;
}

SwatchRecord* FindSwatchRecord(const SwatchListLock& list, int32_t uid) { return list.Find(uid); }

int16_t NewHostColor(int32_t list, int32_t flags) {
  int32_t index = kNoColor;
  XTNewColor(list, flags, &index);
  return int16_t(index);
}

int16_t CreateHostColor(ConversionContext* ctx, SwatchRecord* s) {
  if (ctx == nullptr || s == nullptr) return kNoHostColor;
  const int32_t list = ColorList(ctx);
  if (s->swatchType == kTypeGradient || s->swatchType == kTypeNamedProcess) {
    const int builtIn = BuiltInColorForName(ctx, s);
    if (builtIn != -1) return int16_t(s->hostColorIndex = builtIn);
  }
  const int32_t existing = FindHostColorByName(list, s->name);
  if (existing != kNoColor) return int16_t(s->hostColorIndex = existing);
  int32_t values[4];
  ComponentsOf(s, values);
  const int32_t index = NewHostColor(list, 0);
  if (index < 0) return int16_t(s->hostColorIndex = kNoHostColor);
  NameHostColor(ctx, list, index, s->name);
  XTSetColorMark(list, index, hostapi::kColorMarkMade);
  DescribeHostColor(list, index, uint32_t(s->modelTag), values, CText(ctx, s->libraryName));
  XTSetColorSpot(list, index, 1, s->singleInk != 0 ? 1 : 0);
  return int16_t(s->hostColorIndex = index);
}

void EnsureSwatchHostColor(ConversionContext* ctx, SwatchRecord* swatch) {
  if (ctx == nullptr || swatch == nullptr) return;
  EnsureToDepth(ctx, swatch, 0);
}

int32_t HostColorForInk(ConversionContext* ctx, int32_t inkUid) {
  if (ctx == nullptr) return kNoHostColor;
  const SwatchListLock inks(ctx->recordArrays.secondSwatches);
  const SwatchRecord* ink = inks.Find(inkUid);
  if (ink == nullptr) return kNoHostColor;
  const SwatchListLock colors(ctx->recordArrays.swatches);
  for (const SwatchRecord& s : colors.records())
    if (TextRecCompare(&s.name, &ink->name) == 0) return s.hostColorIndex;
  std::string name = CText(ctx, ink->name);
  for (const char* process : {"Cyan", "Magenta", "Yellow", "Black"}) {
    const std::string longName = std::string("Process ") + process;
    const size_t at = name.find(longName);
    if (at != std::string::npos) name.replace(at, longName.size(), process);
  }
  const int32_t named = XTFindNamedColor(hostapi::kModelCMYK, name.c_str(), 0);
  const int32_t index = XTColorOfNamedColor(ColorList(ctx), hostapi::kModelCMYK, named, 1);
  return index < 0 ? kNoHostColor : index;
}

int32_t BuildColorList(ConversionContext* ctx) {
  if (ctx == nullptr) return -1;
  const int32_t list = ColorList(ctx);
  if (list == 0) {
    VORN_LOG("Colors: the host document has no colour list");
    return -1;
  }
  ClearHostDefaults(list);
  const int32_t made = MakeColors(ctx);
  MakeMultiInkColors(ctx, list);
  VORN_LOG("Colors: %d swatches, %d host colours made", int(MemHandleCount(ctx->recordArrays.swatches)),
           int(made));
  return ctx->abortFlag != 0 ? -1 : 0;
}

}  // namespace vorn
