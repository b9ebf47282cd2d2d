// The box installer: a host box record filled from a BoxRecord, installed, and then given its
// picture, data tags, drop shadow and layer.
#include "Common/Vorn_CreateObject/BoxInstaller.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/ItemWalk.h"
#include "Common/Vorn_CreateObject/BoxRecordOps.h"
#include "Common/Vorn_CreateObject/Layers.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"
#include "Win/Prefs.h"
#include "Win/VornPC.h"

namespace vorn {

namespace {

using hostapi::HostBoxRecord;

constexpr int32_t kNoBoxRecord = -108;
constexpr int32_t kNoHostColorIndex = -1;
constexpr int32_t kFullShade = 0x10000;
constexpr int32_t kDefaultShadowOpacity = 0xC000;
constexpr int32_t kDefaultColumns = 1;
constexpr int32_t kDefaultGutter = 0xC0000;  // 12 pt
// Text flags the installer sets or clears.
constexpr uint32_t kTextOptionBit = 1u << 3;
constexpr uint32_t kInsetsDifferBit = 1u << 10;
constexpr uint32_t kTextClearedBits = 0x1 | 0x2 | 0x4 | 0x10 | 0x40 | 0x80;
// The most a frame's widening may stretch a side of an outline.
constexpr double kMaxWideningScale = 1000;

int32_t Fx(double v) { return TruncToInt32(v); }
// A colour for the host: a swatch without a host colour of its own (-1, a gradient's) gives no
// colour, which the host takes, rather than an index it refuses with the whole box.
int16_t ColorIndex(int32_t v) { return v == kNoHostColorIndex ? hostapi::kBoxNoColor : int16_t(v); }
// A percentage of a percentage (16.16 fractions).
int32_t Scaled(double whole, double part) { return Fx(whole / kFixedUnit * part); }
uint32_t Bits3(int32_t v) { return uint32_t(v) & 7u; }

void SetBit(uint32_t* word, uint32_t bit, bool on) { *word = on ? *word | bit : *word & ~bit; }

// The settings every box takes: fill, angles, anchor, frame, gaps and bounds.
void WriteCommonSettings(const BoxRecord& b, HostBoxRecord* r) {
  r->contentKind = uint8_t(b.contentType);
  SetBit(&r->flags1, hostapi::kBoxNoBackground, b.fill.noFill != 0);
  SetBit(&r->flags1, 1u << 3, false);
  SetBit(&r->flags1, 1u << 4, (b.value28280 & 1) != 0);
  r->backgroundColor = ColorIndex(b.fill.colour);
  r->backgroundShade = Fx(b.fill.shade);
  r->backgroundOpacity = Scaled(b.effects.opacity, b.effects.fillOpacity);
  r->backgroundBlend = 0;
  r->angle = Fx(b.rotation);
  r->skew = Fx(b.skew);
  SetBit(&r->flags2, hostapi::kBoxAnchorCustom, (b.anchor.customPosition & 1) != 0);
  for (uint32_t bit : {1u << 4, 1u << 5, 1u << 6, 1u << 13}) SetBit(&r->flags2, bit, false);
  r->anchorPosition = Fx(b.anchor.position);
  r->anchorValue = 0;
  r->frameColor = ColorIndex(b.frame.colour);
  r->frameShade = Fx(b.frame.shade);
  r->frameOpacity = Scaled(b.effects.opacity, b.effects.strokeOpacity);
  r->frameBlend = 0;
  r->gapColor = ColorIndex(b.frame.gapColour);
  r->gapShade = Fx(b.frame.gapShade);
  r->gapOpacity = kFullShade;
  r->gapBlend = 0;
  r->frameWidth = Fx(b.frame.width);
  r->frameOptions = uint8_t(((b.frame.noGap & 1) << 1) | ((b.frame.arrowheads & 0xF) << 2));
  r->frameOptions2 = 0;
  r->frameStyle = int16_t(b.frame.style);
  const double bounds[4] = {b.bounds.top, b.bounds.left, b.bounds.bottom, b.bounds.right};
  for (int i = 0; i < 4; ++i) r->bounds[i] = Fx(bounds[i]);
}

int32_t ContourCount(hostapi::HostHandle shape) {
  hostapi::HostShapeHeader header;
  return ReadShapeHeader(shape, &header) ? header.contourCount : 0;
}

// Whether an outline of these bounds can be mapped onto bounds wider by `amount` on every side:
// not when a side is so thin (a few 16.16 units) that the map would stretch it more than
// kMaxWideningScale times, handles and all.
bool WideningFits(const hostapi::Fixed from[4], double amount) {
  for (const double side : {double(from[2]) - from[0], double(from[3]) - from[1]}) {
    if (!(side * kMaxWideningScale >= side + 2 * amount)) return false;
  }
  return true;
}

// A closed outline with one contour and a coloured frame grows by the frame where the stroke
// lies outside the path: half of it for a centred stroke (alignment 0), all of it outside (2).
// An outline too thin to widen, or one the host does not map, stays as it is.
void WidenByFrame(const BoxRecord& b, hostapi::HostHandle shape) {
  XTScaleShape(shape, kFullShade, kFullShade);
  hostapi::Fixed from[4] = {};
  XTGetShapeBounds(shape, from);
  const int32_t contours = ContourCount(shape);
  if (!(b.frame.width > 0 && b.frame.colour >= 0 && contours == 1 && XTShapeIsClosed(shape) != 0)) return;
  double amount = 0;
  if (b.frame.strokeAlignment == 0) amount = b.frame.width / 2;
  if (b.frame.strokeAlignment == 2) amount = b.frame.width;
  if (amount == 0 || !WideningFits(from, Fx(amount))) return;
  hostapi::Fixed to[4] = {from[0], from[1], from[2], from[3]};
  if (XTInsetRect(to, -Fx(amount), -Fx(amount)) != 0 || XTMapShape(shape, from, to) != 0) return;
  hostapi::HostShapeHeader header;
  if (ReadShapeHeader(shape, &header)) {
    header.contourCount = contours;
    WriteShapeHeader(shape, header);
  }
  for (int32_t c = 0; c < contours; ++c) XTUpdateContour(shape, c);
  XTUpdateShape(shape);
  XTGetShapeBounds(shape, to);
  XTEndShape(shape, 1);
}

// The geometry of a shape type: the corners' size, or the outline of an outline shape.
void WriteShape(ConversionContext* ctx, BoxRecord* b, HostBoxRecord* r) {
  const int32_t shape = b->shapeType;
  if (hostapi::HasCornerEffect(shape)) r->cornerSize = Fx(b->frame.cornerSize);
  if (!hostapi::IsOutlineShape(shape) || b->pathGeometry == 0) return;
  const hostapi::HostHandle outline = BuildBezierShape(ctx, b->pathGeometry);
  if (outline != 0) {
    XTNormalizeShape(outline);
    if (shape == 10 || shape == 11) WidenByFrame(*b, outline);
    r->shape = outline;
  }
  FreePathGeometryAndNull(&b->pathGeometry);
}

void WriteOverprint(const BoxRecord& b, HostBoxRecord* r) {
  const FrameSettings& f = b.frame;
  r->overprint[0] = Bits3(f.overprint[2]) | Bits3(f.overprint[1]) << 3 | Bits3(f.overprint[0]) << 6 |
                    Bits3(f.gapValues[1]) << 9 | Bits3(f.gapValues[2]) << 12;
  r->overprint[1] = Bits3(f.gapValues[0]);
}

// Columns and gutter as the host takes them: none given (0) is one column and a 12 pt gutter, and
// a single column's gutter of 0 is 12 pt too; a frame of several columns keeps a gutter of 0 (its
// columns would be narrower than the document's). A value past the host's limits is held to the
// nearest it takes, so that the box and its story are not lost over one setting. Logged once per
// document.
void WriteColumns(ConversionContext* ctx, const TextFrameSettings& t, HostBoxRecord* r) {
  const int32_t columns = t.columns != 0 ? t.columns : kDefaultColumns;
  const int32_t gutter = t.gutter != 0 || columns > 1 ? Fx(t.gutter) : kDefaultGutter;
  r->columns = uint8_t(std::clamp<int32_t>(columns, hostapi::kMinColumns, hostapi::kMaxColumns));
  r->gutter = std::clamp<int32_t>(gutter, 0, hostapi::kMaxGutter);
  if ((r->columns == columns && r->gutter == gutter) || ctx->textBoxLimitsLogged != 0) return;
  ctx->textBoxLimitsLogged = 1;
  VORN_LOG(
      "Text box with %d columns and a gutter of %.4f pt: held to %d columns and %.4f pt (the host "
      "takes %d to %d columns and a gutter of 0 to %d pt)",
      int(columns), gutter / kFixedUnit, int(r->columns), r->gutter / kFixedUnit, hostapi::kMinColumns,
      hostapi::kMaxColumns, int(hostapi::kMaxGutter / hostapi::kFixedOne));
}

void WriteTextSettings(ConversionContext* ctx, const BoxRecord& b, HostBoxRecord* r) {
  const TextFrameSettings& t = b.textFrame;
  r->textFlags &= ~kTextClearedBits;
  SetBit(&r->textFlags, kTextOptionBit, t.verticalFlag != 0);
  SetBit(&r->textFlags, kInsetsDifferBit, t.insetsDiffer != 0);
  WriteColumns(ctx, t, r);
  const double insets[4] = {t.insets[0], t.insets[1], t.insets[3], t.insets[2]};
  for (int i = 0; i < 4; ++i) r->insets[i] = Fx(insets[i]);
  r->textReserved[0] = r->textReserved[1] = 0;
  r->textOption = uint8_t(t.optionValue);
  r->textOptionValues[0] = Fx(t.optionValues[0]);
  r->textOptionValues[1] = Fx(t.optionValues[1]);
  for (int i = 0; i < 4; ++i) r->textOnPath[i] = uint8_t(t.pathValues[i]);
  if (t.pathValues[4] != 0) r->flags2 |= hostapi::kBoxPathFlipped;
}

void WriteAnchor(const BoxRecord& b, HostBoxRecord* r) {
  SetBit(&r->flags2, hostapi::kBoxAnchorCustom, (b.anchor.customPosition & 1) != 0);
  r->anchorPosition = Fx(b.anchor.position);
  r->anchorValue = 0;
  r->runaround.kind = 1;
}

// One run-around block into the host's settings; its outline becomes a shape.
void CopyRunaround(ConversionContext* ctx, RunAroundBlock& block, PathGeometry* outline,
                   hostapi::HostRunaround* out) {
  out->kind = uint8_t(block.kind);
  out->leading = block.leading;
  out->options[0] = uint8_t(block.options[1]);
  out->options[1] = uint8_t(block.options[0]);
  out->options[2] = uint8_t(block.options[2]);
  out->firstOffset = Fx(block.firstOffset);
  for (int i = 0; i < 4; ++i) out->outsets[i] = Fx(block.outsets[i]);
  out->secondOffset = Fx(block.secondOffset);
  out->flags = int16_t(block.flags);
  out->value = int16_t(block.value);
  out->percentage = Fx(block.percentage);
  if (*outline != 0) {
    out->outline = BuildBezierShape(ctx, *outline);
    FreePathGeometryAndNull(outline);
  }
}

bool DefaultPictureView(const PictureSettings& p) {
  return p.colour == 1 && p.shade == kFixedUnit && p.opacity == kFixedUnit && p.viewValue == 0 &&
         p.viewValues[0] == kFixedUnit && p.viewValues[1] == kFixedUnit;
}

// The picture's colour, shade, opacity and view values, when they are not the defaults and the
// host lets them be set.
void SetPictureView(ConversionContext* ctx, int32_t box, const PictureSettings& p) {
  if (DefaultPictureView(p)) return;
  ctx->pictureViewUsed = 1;
  int32_t picture = 0;
  if (XTIsPictureBox(box) == 0 || XTGetBoxPicture(box, &picture) != 0 || picture == 0) return;
  uint8_t locked = 1;
  int32_t state = 0;
  XTGetPictureViewLocked(picture, &locked);
  XTGetPictureState(box, 0, &state);
  if (locked != 0 || state == 1) return;
  if (XTSetPictureColor(picture, int16_t(p.colour)) != 0 || XTSetPictureShade(picture, Fx(p.shade)) != 0 ||
      XTSetPictureOpacity(picture, Fx(p.opacity)) != 0 || XTSetPictureViewMode(picture, p.viewValue) != 0 ||
      XTSetPictureViewScale1(picture, Fx(p.viewValues[0])) != 0) {
    return;
  }
  XTSetPictureViewScale2(picture, Fx(p.viewValues[1]));
}

void InstallPicture(ConversionContext* ctx, int32_t id, BoxRecord* box) {
  const int32_t handling = ConversionOptions.pictureHandling;
  if (box->contentType != kContentPicture || handling == kPictureEmptyBox) return;
  LoadEmbeddedPicture(ctx, box, handling == kPictureGrayPreview ? 1 : 0);
  HostBoxRecord* r = nullptr;
  if (XTGetBoxRecord(0, id, 0, &r) != 0 || r == nullptr) return;
  SetPictureBoxSettings(ctx, r, box);
  ImportPictureIntoBox(ctx, r, box);
  SetPictureRunaround(ctx, r, box);
  int32_t second = 0;
  const int32_t status = XTSetXTBox(r, id, 0, &second);
  DisposeBoxRecord(r, 1);
  if (status != 0 || second != 0) {
    VORN_LOG("XTSetXTBox returned errors: %d(%#x),%d(%#x), skipping PictureView logic.", status, status,
             second, second);
    return;
  }
  if (handling == kPictureUse) SetPictureView(ctx, id, box->picture);
}

void ApplyDropShadow(int32_t id, const BoxRecord& box) {
  if (box.effects.shadow.mode == 0 || DropShadowXTCode == 0 || DropShadowXTRef == 0) return;
  const hostapi::HostDropShadowRecord shadow = DropShadowRecord(box);
  XTApplyDropShadow(id, &shadow);
}

// The box goes to its layer (or a run-around layer), on a master page as on a document page: the
// host puts a new box on the active layer, the first, which may be hidden.
void PlaceOnLayer(ConversionContext* ctx, int32_t id, BoxRecord* box, int32_t runaroundKind) {
  if (ctx->recordArrays.layers == 0) return;
  LayerRecord layer{};
  if (!FindLayerRecord(ctx, box->layerUid, &layer)) return;
  box->layerUid = ChooseBoxLayer(ctx, layer, box->ignoreWrap, runaroundKind);
  PutBoxOnLayer(ctx, id, box->layerUid);
}

// What follows a box's installation: the text box it belongs to, its picture, tags, shadow and
// layer.
void FinishBox(ConversionContext* ctx, int32_t id, BoxRecord* box) {
  const int32_t runaroundKind = GetBoxRunaroundType(id);
  if (box->anchor.uid != 0) {
    AddAnchoredBoxPair(ctx, ctx->currentTextBox, id);
  } else {
    ctx->currentTextBox = id;
  }
  InstallPicture(ctx, id, box);
  AttachBoxDataTags(ctx, box);
  ApplyDropShadow(id, *box);
  PlaceOnLayer(ctx, id, box, runaroundKind);
}

}  // namespace

void SetBoxRunaround(ConversionContext* ctx, HostBoxRecord* record, BoxRecord* box) {
  CopyRunaround(ctx, box->runAround.box, &box->runAround.boxOutline, &record->runaround);
}

void SetPictureRunaround(ConversionContext* ctx, HostBoxRecord* record, BoxRecord* box) {
  if (TextRecLength(&box->picture.file.path) == 0) return;
  CopyRunaround(ctx, box->runAround.picture, &box->runAround.pictureOutline, &record->pictureRunaround);
}

hostapi::HostDropShadowRecord DropShadowRecord(const BoxRecord& box) {
  const auto& s = box.effects.shadow;
  hostapi::HostDropShadowRecord r{};
  r.distance = Fx(std::sqrt(s.xOffset * s.xOffset + s.yOffset * s.yOffset));
  // The direction the light comes from, every quadrant kept: an offset down and to the right
  // (x 7, y 7) is 135 degrees.
  double angle = std::atan2(s.xOffset, s.yOffset) * 180.0 / std::numbers::pi + 90.0;
  if (angle > 180.0) angle -= 360.0;
  r.angle = Fx(angle * kFixedUnit);
  r.size = Fx(s.blur);
  r.opacity = Scaled(box.effects.opacity, s.opacity);
  if (r.opacity == 0) r.opacity = kDefaultShadowOpacity;
  r.scale = kFullShade;
  r.shade = Fx(s.shade);
  if (r.shade == 0) r.shade = kFullShade;
  r.enabled = 1;
  r.synchronised = 1;
  r.multiply = s.flag != 0 ? 1 : 0;
  r.color = ColorIndex(s.colour);
  return r;
}

int32_t BuildBoxFromItem(ConversionContext* ctx, BoxRecord* box) {
  const int32_t requested =
      box->contentType == kContentNone && box->shapeType > 4 ? kContentPicture : box->contentType;
  HostBoxRecord* r = nullptr;
  if (XTNewBoxRecord(ctx->hostDocument, requested, int16_t(box->shapeType), &r) != 0 || r == nullptr)
    return kNoBoxRecord;
  WriteCommonSettings(*box, r);
  WriteShape(ctx, box, r);
  SetBoxRunaround(ctx, r, box);
  WriteOverprint(*box, r);
  if (box->contentType == kContentText) WriteTextSettings(ctx, *box, r);
  if (box->anchor.uid != 0) WriteAnchor(*box, r);
  int32_t id = 0;
  const int32_t status = XTInstallBox(ctx->hostDocument, r, 0, 0, 0, &id);
  if (status != 0) VORN_LOG("XTInstallBox err=%d(%#x), boxid=%d(%#x)", status, status, id, id);
  DisposeBoxRecord(r, 1);
  box->hostBoxId = id;
  if (id != 0 && XTBoxExists(id) != 0) FinishBox(ctx, id, box);
  return 0;
}

}  // namespace vorn
