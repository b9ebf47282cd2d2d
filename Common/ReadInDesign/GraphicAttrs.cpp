// Stroke, fill, blend and transparency effects of a page item (attribute 28163) into its box.
//
// The attribute holds an int32 group count, then groups: int32 attribute id, int16 length of the
// rest of the group, int16 value count and the values, each an int32 (not used), an int16 size
// and that many bytes (1 unsigned byte, 2 int16, 4 int32, 8 double; 16 a point, which leaves the
// number as it was; any other size is passed over). Every value is applied with its group's id.
#include <cstdint>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/ItemWalkParts.h"
#include "Common/ReadInDesign/Swatches.h"
#include "Common/dbgLogger/dbgLogger.h"

namespace vorn {

namespace {

constexpr size_t kGroupHeadBytes = 6;  // attribute id and length
constexpr size_t kValueHeadBytes = 6;  // the unused int32 and the size
constexpr int16_t kPointValueBytes = 16;
constexpr double kShadowOpacity = 49152.0;  // 75 %
constexpr double kShadowOffset = 458752.0;  // 7 pt
constexpr double kShadowBlur = 327680.0;    // 5 pt
constexpr double kFeatherWidth = 589824.0;  // 9 pt
constexpr int32_t kBlendTag = 0x51584342;   // "QXCB"
constexpr int32_t kLinearShapeCode = 10000;
constexpr int32_t kManyStopsShapeCode = 27672;
// InDesign's corner kinds (28271). Real files show the rounded corner (23061, RoundedCorner in
// InDesign's export of them); the others are taken to follow it in the order InDesign lists its
// corner kinds.
constexpr int32_t kCornerRounded = 23061;
constexpr int32_t kCornerInverseRounded = 23062;
constexpr int32_t kCornerInset = 23063;
constexpr int32_t kCornerBevel = 23064;
constexpr int32_t kCornerFancy = 23065;

// The working values of one item's groups.
struct StrokeAndFill {
  int32_t strokeColour = -1;
  double strokeWeight = 0;
  double strokeTint = kFixedUnit;
  double strokeSwatchTint = 0;
  int32_t strokeOverprint = 0;
  int32_t strokeType = 0;
  int32_t startArrow = 0;
  int32_t endArrow = 0;
  int32_t fillColour = -1;
  double fillTint = kFixedUnit;
  double fillSwatchTint = 0;
  int32_t fillOverprint = 0;
  int32_t gapColour = -1;
  double gapTint = kFixedUnit;
  double gapSwatchTint = 0;
  int32_t gapValue = 0;
  int32_t alignment = 0;
};

double Percent(double v) { return v * kFixedUnit / 100; }
double Tint(double v) { return v == -1 ? kFixedUnit : Percent(v); }

// A fill colour id: a plain swatch, or a gradient whose ends give the fill and the blend.
void ReadFillColour(ConversionContext* ctx, double id, BoxRecord* box, StrokeAndFill* st) {
  FillFromSwatch(ctx, TruncToInt32(id), &st->fillColour, &st->fillSwatchTint, &box->fill.blend);
}

void StartDropShadow(EffectSettings& e, double v) {
  e.shadow.mode = TruncToInt32(v);
  e.shadow.flag = 1;
  e.shadow.opacity = kShadowOpacity;
  e.shadow.xOffset = e.shadow.yOffset = kShadowOffset;
  e.shadow.blur = kShadowBlur;
  e.shadow.percentages[0] = e.shadow.percentages[1] = 0;
  e.shadow.colour = 1;
  e.shadow.shade = kFixedUnit;
}

void StartFeather(EffectSettings& e, double v) {
  e.feather.mode = TruncToInt32(v);
  e.feather.width = kFeatherWidth;
  e.feather.values[0] = 0;
  e.feather.values[1] = kFixedUnit;
  e.feather.kind = 2;
  e.feather.percentage = Percent(v);
}

// Stroke and fill ids; false for ids of another kind.
bool ApplyStrokeAndFill(ConversionContext* ctx, int32_t id, double v, BoxRecord* box, StrokeAndFill* st) {
  switch (id) {
    case 28260:
      LookUpColour(ctx, v, &st->strokeColour, &st->strokeSwatchTint);
      if (st->strokeWeight == 0) st->strokeWeight = kFixedUnit;
      return true;
    case 28261:
      st->strokeWeight = v * kFixedUnit;
      return true;
    case 28262:
      st->strokeTint = Tint(v);
      return true;
    case 28263:
      st->strokeOverprint = v != 0;
      return true;
    case 28264:
      if (box->shapeType != kShapeLine) ReadFillColour(ctx, v, box, st);
      return true;
    case 28265:
      st->fillTint = Tint(v);
      return true;
    case 28266:
      st->fillOverprint = v != 0;
      return true;
    case 28270:
      st->strokeType = TruncToInt32(v);
      return true;
    case 28273:
      if (v != 0) st->startArrow = 1;
      return true;
    case 28274:
      if (v != 0) st->endArrow = 1;
      return true;
    case 28297:
      LookUpColour(ctx, v, &st->gapColour, &st->gapSwatchTint);
      return true;
    case 28298:
      st->gapTint = Tint(v);
      return true;
    case 28299:
      st->gapValue = TruncToInt32(v);
      return true;
    case 28300:
      st->alignment = TruncToInt32(v);
      return true;
    default:
      return false;
  }
}

// The host shape of a rectangle with InDesign's corner kind (28271): a rounded corner gives a
// rounded rectangle, a bevel a bevelled one, and the corners cut into the box (inverse rounded,
// inset, fancy) a concave one. Another kind leaves the rectangle as it is.
int32_t CornerShape(int32_t kind) {
  switch (kind) {
    case kCornerRounded:
      return kShapeRoundCorners;
    case kCornerBevel:
      return kShapeBevelCorners;
    case kCornerInverseRounded:
    case kCornerInset:
    case kCornerFancy:
      return kShapeConcaveCorners;
    default:
      return kShapeRectangle;
  }
}

void ApplyCorner(int32_t id, double v, BoxRecord* box) {
  if (id == 28271 && box->shapeType == kShapeRectangle) {
    box->shapeType = CornerShape(TruncToInt32(v));
  } else if (id == 28272) {
    // InDesign's corner radius; the host takes the corners' size, twice the radius.
    box->frame.cornerSize = v * kFixedUnit * 2;
  } else if (id == 28280) {
    box->value28280 = TruncToInt32(v);
  } else if (id == 21790) {
    box->fill.blend.angle = v * kFixedUnit;
  } else if (id == 125736) {
    box->textScale = Percent(v);
  }
}

void ApplyEffect(ConversionContext* ctx, int32_t id, double v, BoxRecord* box) {
  EffectSettings& e = box->effects;
  switch (id) {
    case 67606:
      e.opacity = ctx->textScale.opacity = Percent(v);
      break;
    case 67607:
      e.blendFlag = ctx->textScale.blendFlag = v == 1;
      break;
    case 67610:
      StartDropShadow(e, v);
      break;
    case 67611:
      e.shadow.xOffset = v * kFixedUnit;
      break;
    case 67612:
      e.shadow.yOffset = v * kFixedUnit;
      break;
    case 67614:
      e.shadow.opacity = Percent(v);
      break;
    case 67615:
      e.shadow.flag = v == 1;
      break;
    case 67616:
      e.shadow.blur = v * kFixedUnit;
      break;
    case 67617:
      StartFeather(e, v);
      break;
    case 67619:
      e.feather.values[0] = Percent(v);
      break;
    case 67620:
      e.feather.values[1] = Percent(v);
      break;
    case 67621:
      e.feather.kind = TruncToInt32(v);
      break;
    case 67639:
      LookUpColour(ctx, v, &e.shadow.colour, &e.shadow.shade);
      break;
    case 67658:
      e.shadow.percentages[0] = Percent(v);
      break;
    case 67659:
      e.shadow.percentages[1] = Percent(v);
      break;
    case 67660:
      e.feather.percentage = Percent(v);
      break;
    case 67729:
      e.fillOpacity = Percent(v);
      break;
    case 67800:
      e.strokeOpacity = Percent(v);
      break;
    default:
      ApplyCorner(id, v, box);
      break;
  }
}

// One group's values, each handed to apply with the group's id; false when a count or size
// reaches past the group.
bool ReadGroupValues(ConversionContext* ctx, ByteCursor& g, int32_t id, const GraphicValueVisitor& apply) {
  const int16_t count = ReadInt16(*ctx, g);
  if (!g.ok() || count < 0 || size_t(count) > g.remaining() / kValueHeadBytes) return false;
  double value = 0;
  for (int16_t k = 0; k < count; ++k) {
    g.Skip(4);
    const int16_t size = ReadInt16(*ctx, g);
    if (!g.ok() || size < 0 || size_t(size) > g.remaining()) return false;
    ByteCursor v = g.Sub(size_t(size));
    switch (size) {
      case 1:
        value = v.U8();
        break;
      case 2:
        value = ReadInt16(*ctx, v);
        break;
      case 4:
        value = ReadInt32(*ctx, v);
        break;
      case 8:
        value = ReadDouble(*ctx, v);
        break;
      case kPointValueBytes:
        break;
      default:
        continue;
    }
    apply(id, value);
  }
  return true;
}

void SetGap(const StrokeAndFill& st, FrameSettings& f) {
  if (st.gapColour == -1) return;
  f.noGap = 0;
  f.gapColour = st.gapColour;
  f.gapShade = st.gapTint;
  f.gapValues[0] = f.gapValues[1] = f.gapValues[2] = st.gapValue;
}

void ClearGap(FrameSettings& f) {
  f.noGap = 1;
  f.gapColour = 0;
  f.gapShade = kFixedUnit;
}

// A host colour index of 0 is white: a white stroke is kept.
bool HasStroke(const StrokeAndFill& st) { return st.strokeWeight > 0 && st.strokeColour >= 0; }

void FinishLine(const StrokeAndFill& st, BoxRecord* box) {
  FrameSettings& f = box->frame;
  if (HasStroke(st)) {
    f.width = st.strokeWeight;
    f.colour = st.strokeColour;
    f.shade = st.strokeTint;
    f.overprint[0] = f.overprint[1] = f.overprint[2] = st.strokeOverprint;
    f.style = MapStrokeType(st.strokeType);
    f.arrowheads = st.startArrow && st.endArrow ? 5 : st.startArrow ? 2 : st.endArrow ? 1 : 0;
    const double shift = st.alignment == 1   ? st.strokeWeight / 2
                         : st.alignment == 2 ? -st.strokeWeight / 2
                                             : 0;
    box->bounds.top += shift;
    box->bounds.bottom += shift;
    SetGap(st, f);
    if (st.gapColour != -1) return;
  } else {
    f.width = 0;
    f.style = 0;
    f.arrowheads = 0;
    box->fill.colour = 1;
    box->fill.shade = kFixedUnit;
    f.colour = st.strokeColour;
    f.shade = st.strokeTint;
  }
  ClearGap(f);
}

void FinishShape(const StrokeAndFill& st, BoxRecord* box) {
  FrameSettings& f = box->frame;
  if (HasStroke(st)) {
    f.width = st.strokeWeight;
    f.colour = st.strokeColour;
    f.shade = st.strokeTint;
    if (box->shapeType >= kShapeRectangle && box->shapeType <= kShapeOval) {
      f.overprint[2] = st.strokeOverprint;
      const double grow = st.alignment == 0 ? st.strokeWeight / 2 : st.alignment == 2 ? st.strokeWeight : 0;
      box->bounds = {box->bounds.top - grow, box->bounds.left - grow, box->bounds.bottom + grow,
                     box->bounds.right + grow};
    }
    f.style = MapStrokeType(st.strokeType);
    SetGap(st, f);
    if (st.gapColour == -1) ClearGap(f);
  } else {
    f.width = 0;
    f.colour = 1;
    f.shade = kFixedUnit;
    f.style = 0;
    ClearGap(f);
  }
  if (st.fillColour == -1) {
    box->fill.noFill = 1;
    box->fill.colour = 0;
    box->fill.shade = kFixedUnit;
  } else {
    box->fill.noFill = 0;
    box->fill.colour = st.fillColour;
    box->fill.shade = st.fillTint;
    f.overprint[0] = st.fillOverprint;
    f.overprint[1] = f.overprint[2] = st.strokeOverprint;
  }
}

}  // namespace

bool LookUpColour(ConversionContext* ctx, double id, int32_t* colour, double* tint) {
  SwatchRecord swatch{};
  if (CurrentItemWalkSink().FindSwatch(ctx, &swatch, TruncToInt32(id)) == 0 || swatch.noColor != 0)
    return false;
  *colour = swatch.hostColorIndex;
  *tint = swatch.tint;
  return true;
}

bool FillFromSwatch(ConversionContext* ctx, int32_t id, int32_t* colour, double* tint, BlendSettings* blend) {
  SwatchRecord swatch{};
  if (CurrentItemWalkSink().FindSwatch(ctx, &swatch, id) == 0 || swatch.noColor != 0) return false;
  if (swatch.isGradient == 0) {
    *colour = swatch.hostColorIndex;
    *tint = swatch.tint;
    return true;
  }
  int32_t colours[2] = {-1, -1};
  double tints[2] = {0, 0};
  for (int i = 0; i < 2; ++i) LookUpColour(ctx, swatch.gradientEnds[i], &colours[i], &tints[i]);
  int32_t code = swatch.gradientShape;
  const int main = code == 27674 || code == 27675 || code == 27676 ? 1 : 0;
  *colour = colours[main];
  *tint = tints[main];
  blend->secondColour = colours[1 - main];
  if (swatch.gradientStops > 2) code = kManyStopsShapeCode;
  blend->on = 1;
  blend->shapeCode = code;
  blend->tag = code == kLinearShapeCode ? 0 : kBlendTag;
  blend->kind = code == kLinearShapeCode ? 3 : code == kManyStopsShapeCode ? 0 : 4;
  blend->fifthValue = 2;
  blend->firstValue = kFixedUnit;
  blend->thirdValue = 0;
  blend->fourthValue = kFixedUnit;
  blend->finalValue = 0;
  return true;
}

bool ForEachGraphicValue(ConversionContext* ctx, const AttrRecord* attrs, const GraphicValueVisitor& apply) {
  if (!HasAttrData(attrs)) return true;
  ByteCursor c = AttrCursor(*ctx, attrs);
  const int32_t count = ReadInt32(*ctx, c);
  if (!c.ok() || count < 0 || size_t(count) > c.remaining() / kGroupHeadBytes) return false;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t id = ReadInt32(*ctx, c);
    const int16_t length = ReadInt16(*ctx, c);
    if (!c.ok() || length < 0 || size_t(length) > c.remaining()) return false;
    ByteCursor group = c.Sub(size_t(length));
    if (!ReadGroupValues(ctx, group, id, apply)) return false;
  }
  return true;
}

void ReadGraphicAttrs(ConversionContext* ctx, BoxRecord* box, const AttrRecord* attrs) {
  if (!HasAttrData(attrs)) return;
  StrokeAndFill st;
  const bool whole = ForEachGraphicValue(ctx, attrs, [&](int32_t id, double v) {
    if (!ApplyStrokeAndFill(ctx, id, v, box, &st)) ApplyEffect(ctx, id, v, box);
  });
  if (!whole) {
    ++ctx->problemFlags.itemProblems;
    VORN_LOG("Damaged graphic attributes of item %d", int(attrs->key));
  }
  if (st.fillSwatchTint != 0) st.fillTint *= st.fillSwatchTint / kFixedUnit;
  if (st.strokeSwatchTint != 0) st.strokeTint *= st.strokeSwatchTint / kFixedUnit;
  box->frame.strokeAlignment = st.alignment;
  if (box->shapeType == kShapeLine) {
    FinishLine(st, box);
  } else {
    FinishShape(st, box);
  }
}

int32_t MapStrokeType(int32_t strokeType) {
  switch (strokeType) {
    case 23082:
      return 2;
    case 23095:
      return 3;
    case 23096:
      return 1;
    case 23097:
    case 23102:
    case 23103:
      return 4;
    case 45060:
    case 45063:
      return 5;
    case 45061:
      return 6;
    case 45062:
      return 7;
    case 45064:
      return 8;
    case 45065:
      return 9;
    case 45082:
      return 10;
    default:
      return 0;
  }
}

}  // namespace vorn
