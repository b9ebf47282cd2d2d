// Placed pictures: how the image of a picture frame sits in its box, its view values, clipping
// and wrap, and its preview. The link is read in PictureLinkRecords.cpp.
#include "Common/ReadInDesign/PlacedGraphic.h"

#include <cmath>
#include <memory>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/ItemWalkParts.h"
#include "Common/ReadInDesign/PathGeometry.h"
#include "Common/ReadInDesign/PictureTypes.h"
#include "Common/ReadInDesign/Swatches.h"
#include "Win/Prefs.h"

namespace vorn {
namespace {

// Attribute ids looked up on the frame's content list, the image object, its preview object and
// the image's graphic attribute values.
constexpr int32_t kAttrContentList = 347;
constexpr int32_t kAttrImageBounds = 5683;
constexpr int32_t kAttrImageTransform = 337;
constexpr int32_t kAttrClipping = 11290;
constexpr int32_t kAttrPath = 5675;
constexpr int32_t kAttrPathAlternative = 5685;
constexpr int32_t kAttrTextWrap = 14083;
constexpr int32_t kAttrWrapContour = 14141;
constexpr int32_t kAttrGraphic = 28163;
constexpr int32_t kAttrFillColour = 28264;
constexpr int32_t kAttrFillTint = 28265;
constexpr int32_t kAttrFillOverprint = 28266;
constexpr int32_t kAttrOpacity = 67606;
constexpr int32_t kAttrPreview = 5901;
constexpr int32_t kAttrPreviewClass = 5897;
constexpr int32_t kAttrPreviewData = 281;
// 16.16 fixed-point scale: 1.0 becomes 65536 and 12.5 pt becomes 819200.
constexpr double kUnit = 65536.0;

// Run-around flag bits and kinds.
constexpr int32_t kFlagOutline = 0x1;
constexpr int32_t kFlagWrapFromPicture = 0x4;
constexpr int32_t kFlagNoIndex = 0x10;
constexpr int32_t kKindOutline = 3;

// Takes an angle in 16.16 degrees: 45 × 65536 gives tan(45°) = 1, and -45 × 65536 gives -1.
double Tan(double degrees16) { return std::tan(DegreesToRadians(degrees16 / kUnit)); }

// The image object of a frame's content list: the object it names, or the one that object's own
// content list names when it has no image bounds. None without bounds.
OwnedChain ReadImageObject(ConversionContext* ctx, const AttrRecord* contentList, int32_t* uid) {
  *uid = AttrInt32At(ctx, contentList, 12);
  // The uid comes from the int32 at offset 12 of the content list. When that object has no image
  // bounds, its own content list is followed one level only, and *uid is updated to the object
  // finally read.
  OwnedChain image(ReadObject(*ctx, *uid, false));
  if (image && !HasAttrData(FindAttr(image.get(), kAttrImageBounds))) {
    *uid = AttrInt32At(ctx, FindAttr(image.get(), kAttrContentList), 12);
    image.reset(ReadObject(*ctx, *uid, false));
  }
  // After both steps the result is empty when there are still no bounds, but *uid keeps the last
  // uid read.
  if (image && !HasAttrData(FindAttr(image.get(), kAttrImageBounds))) image.reset();
  return image;
}

// Stores the rectangle in top, left, bottom, right order. A coordinate that is not finite becomes
// 0, so the 16.16 copy never holds infinity or NaN.
void ReadImageBounds(ConversionContext* ctx, const AttrRecord* bounds, PictureSettings* p) {
  ByteCursor c = AttrCursor(*ctx, bounds);
  DocRect r;
  ReadRect(r, *ctx, c);
  const double points[4] = {r.top, r.left, r.bottom, r.right};
  for (int i = 0; i < 4; ++i) {
    p->bounds[i] = std::isfinite(points[i]) ? points[i] : 0;
    p->fixedBounds[i] = p->bounds[i] * kUnit;
  }
}

// The angle, skew, scales and offsets of the image in its box, from the image's transform I and
// the frame's transform M.
void PlaceImage(ConversionContext* ctx, const DocMatrix& image, const DocMatrix& frame, BoxRecord* box) {
  PictureSettings& p = box->picture;
  // The image's own rectangle at the origin, in points: height is bounds[2]-bounds[0] and width is
  // bounds[3]-bounds[1]. PlaceImage needs ReadImageBounds to have run first.
  const HostRect r{0, 0, p.bounds[2] - p.bounds[0], p.bounds[3] - p.bounds[1]};
  const TransformedRect own = TransformRect(r, image, kGeometryTolerance);
  // The mirror test takes 16.16 lengths: its corners agree within 0.0072 pt.
  const HostRect fixedRect{0, 0, r.bottom * kUnit, r.right * kUnit};
  // Each mirror flips the box's flag, so a mirrored frame holding a mirrored image ends up
  // unmirrored.
  if (IsMirrored(image, fixedRect) != 0) box->mirrored ^= 1;
  // Angle and skew come from the image transform alone and are negated into 16.16. A rotation of
  // 30 is stored as -1966080.
  p.angle = -own.parts.rotation * kUnit;
  p.skew = -own.parts.skew * kUnit;
  DocMatrix both;
  // Scale and position come from the image transform combined with the frame transform, so the
  // frame's scaling is part of xScale and yScale.
  MultiplyMatrix(&both, image, frame);
  const TransformedRect t = TransformRect(r, both, kGeometryTolerance);
  p.xScale = t.parts.xScale * kUnit;
  p.yScale = t.parts.yScale * kUnit;
  // Page and item origins are added to every placed coordinate, so x and y share the frame of
  // box->bounds.
  const double dx = ctx->pageOrigin.x + ctx->itemOrigin.x, dy = ctx->pageOrigin.y + ctx->itemOrigin.y;
  const HostRect placed{t.bounds.top * kUnit + dy, t.bounds.left * kUnit + dx, t.bounds.bottom * kUnit + dy,
                        t.bounds.right * kUnit + dx};
  double x = t.parts.xShift * kUnit + dx, y = t.parts.yShift * kUnit + dy;
  // Undoes the image's own rotation about the centre of its placed bounds before the skew
  // correction.
  RotateAroundCentre(placed, own.parts.rotation, 0, &x, &y);
  const double height = p.fixedBounds[2] - p.fixedBounds[0];
  // Half the image height, scaled and sheared. For a 100 pt tall image, fixed height is 6553600;
  // at yScale 65536 with a skew of 45° this gives d1 = 3276800 × 1 × tan.
  const double d1 = height / 2 * (p.yScale / kUnit) * Tan(p.skew);
  x += box->mirrored != 0 ? d1 : -d1;
  const HostRect& b = box->bounds;
  // Undoes the box rotation about the box centre, then removes the box skew measured from the
  // box's vertical middle.
  RotateAroundCentre(b, -box->rotation / kUnit, 0, &x, &y);
  x -= ((b.bottom - b.top) / 2 - (y - b.top)) * Tan(box->skew);
  // A mirrored image is measured from its other edge, so its scaled height is taken off y.
  if (box->mirrored != 0) y -= height * p.yScale / kUnit;
  // The image-bounds origin is scaled and added back, so the offsets refer to the image's bounds
  // origin and not to its placed corner.
  p.xOffset = x - b.left + p.xScale / kUnit * p.fixedBounds[1];
  p.yOffset = y - b.top + p.yScale / kUnit * p.fixedBounds[0];
}

// An index byte of a run-around (0 and 255 mean none and set kFlagNoIndex).
void TakeIndex(uint8_t value, RunAroundBlock* block) {
  // 0 and 255 both stand for no index.
  if (value == 0 || value == 255) {
    block->index = 0;
    block->flags |= kFlagNoIndex;
  } else {
    block->index = value;
  }
}

// The outline of a run-around: attribute 5675, or 5685 when 5675 holds no path.
PathGeometry ReadOutline(ConversionContext* ctx, const AttrRecord* object) {
  // Falls back to 5685 when 5675 has no data, is 4 bytes or shorter, or its first int32 is 0.
  const AttrRecord* path = FindAttr(object, kAttrPath);
  if (!HasAttrData(path) || path->length <= 4 || AttrInt32At(ctx, path, 0) == 0)
    path = FindAttr(object, kAttrPathAlternative);
  return ReadPathGeometry(ctx, path, kIdentityMatrix, false);
}

// Fills the picture run-around block from the image's clipping attribute. Nothing is changed when
// that attribute has no data.
void ReadClipping(ConversionContext* ctx, const AttrRecord* image, BoxRecord* box) {
  const AttrRecord* clip = FindAttr(image, kAttrClipping);
  if (!HasAttrData(clip)) return;
  RunAroundBlock& b = box->runAround.picture;
  // Raw kind 1→5, 2→4, 3→3, 4→3 with the outline flag. Any other raw value gives 1, so entry 0 is
  // never used.
  static constexpr int32_t kKinds[] = {1, 5, 4, 3, 3};
  const int32_t raw = AttrInt32At(ctx, clip, 0);
  b.kind = raw >= 1 && raw <= 4 ? kKinds[raw] : 1;
  if (raw == 4) b.flags |= kFlagOutline;
  // Both offsets share the value at byte 4, and all outsets share the value at byte 12, each
  // scaled to 16.16.
  b.firstOffset = b.secondOffset = AttrDoubleAt(ctx, clip, 4) * kUnit;
  const double outset = AttrDoubleAt(ctx, clip, 12) * kUnit;
  for (double& o : b.outsets) o = outset;
  ByteCursor c = AttrCursor(*ctx, clip);
  // The byte is a fraction of 255 in 16.16: 255 gives 65536 and 128 gives about 32896.
  b.percentage = c.At(20).U8() / 255.0 * kUnit;
  // Kinds 4 and 3 take their index from different bytes, 22 and 24.
  if (b.kind == 4) TakeIndex(c.At(22).U8(), &b);
  if (b.kind == 3) TakeIndex(c.At(24).U8(), &b);
  // The real files keep the option bits at offset 25.
  const int32_t options = AttrInt32At(ctx, clip, 25);
  b.options[0] = (options & 0x100) != 0;
  b.options[1] = (options & 0x400) != 0;
  b.options[2] = 1;
  b.finalOption = (options & 0x200) != 0;
  // Raw kinds 1 to 4 map to 5, 4 or 3, so only the fallback kind 1 skips the outline. Any earlier
  // outline is freed before it is replaced.
  if (b.kind != 0 && b.kind != 1) {
    FreePathGeometryAndNull(&box->runAround.pictureOutline);
    box->runAround.pictureOutline = ReadOutline(ctx, image);
  }
}

// Reads the box run-around from the image's text wrap. It is skipped when the box already has a
// run-around kind or the image has no wrap data.
void ReadImageWrap(ConversionContext* ctx, const AttrRecord* image, BoxRecord* box) {
  const AttrRecord* wrap = FindAttr(image, kAttrTextWrap);
  if (box->runAround.box.kind != 0 || !HasAttrData(wrap)) return;
  ReadTextWrap(ctx, wrap, box, 1);
  RunAroundBlock& b = box->runAround.box;
  const AttrRecord* contour = FindAttr(image, kAttrWrapContour);
  // Only a wrap of kind 2 that also has a contour attribute is refined. The contour maps raw 1→5,
  // 2→4, 3→3, 4→2, 5→7, and anything else to 1.
  if (b.kind == 2 && HasAttrData(contour)) {
    static constexpr int32_t kKinds[] = {1, 5, 4, 3, 2, 7};
    const int32_t raw = AttrInt32At(ctx, contour, 0);
    // Earlier flags are cleared so that only the index flag and kFlagWrapFromPicture remain.
    b.flags = 0;
    b.kind = raw >= 1 && raw <= 5 ? kKinds[raw] : 1;
    ByteCursor c = AttrCursor(*ctx, contour);
    if (b.kind == 4) TakeIndex(c.At(14).U8(), &b);
    if (b.kind == 3) TakeIndex(c.At(16).U8(), &b);
    b.options[1] = (AttrInt32At(ctx, contour, 18) & 0x100) != 0;
    b.options[2] = 0;
    b.flags |= kFlagWrapFromPicture;
  }
  // The int32 at offset 4 of the wrap is the uid of the object that holds the outline path.
  OwnedChain path(ReadObject(*ctx, AttrInt32At(ctx, wrap, 4), false));
  if (!path) return;
  FreePathGeometryAndNull(&box->runAround.boxOutline);
  box->runAround.boxOutline = ReadOutline(ctx, path.get());
  // A non-zero outline forces kind 3 with the outline flag, overriding any kind the contour chose.
  if (box->runAround.boxOutline != 0) {
    b.kind = kKindOutline;
    b.flags |= kFlagOutline;
  }
}

// The image's own colour, shade, overprint and opacity (its graphic attributes, 28163).
void ReadImageGraphicAttrs(ConversionContext* ctx, const AttrRecord* image, BoxRecord* box) {
  PictureSettings& p = box->picture;
  ForEachGraphicValue(ctx, FindAttr(image, kAttrGraphic), [&](int32_t id, double v) {
    if (id == kAttrFillColour) {
      SwatchRecord swatch{};
      // The colour is kept only when the swatch is found, is not "no colour" and has a positive
      // host index. Otherwise p.colour is left unchanged.
      const bool found = CurrentItemWalkSink().FindSwatch(ctx, &swatch, TruncToInt32(v)) != 0;
      if (found && swatch.noColor == 0 && swatch.hostColorIndex > 0) p.colour = swatch.hostColorIndex;
    } else if (id == kAttrFillTint) {
      // The tint is a percentage scaled to kFixedUnit: 50 gives half of it, and -1 means full
      // shade.
      p.shade = v == -1 ? kFixedUnit : v * kFixedUnit / 100;
    } else if (id == kAttrFillOverprint) {
      p.overprint = v != 0;
    } else if (id == kAttrOpacity) {
      p.opacity = v * kFixedUnit / 100;
    }
  });
}

// Sets the preview uid and type only when the preview object exists and its data attribute 281
// names a non-zero uid. Otherwise *p is left unchanged.
void ReadPreview(ConversionContext* ctx, const AttrRecord* image, PictureSettings* p) {
  const AttrRecord* preview = FindAttr(image, kAttrPreview);
  if (!HasAttrData(preview)) return;
  OwnedChain object(ReadObject(*ctx, AttrInt32At(ctx, preview, 0), false));
  if (!object) return;
  const int32_t data = AttrInt32At(ctx, FindAttr(object.get(), kAttrPreviewData), 0);
  if (data == 0) return;
  p->previewUid = data;
  // The type comes from the preview object's class (attribute 5897). PreviewTypeOfClass answers
  // TIFF for an unlisted class.
  p->previewType =
      int32_t(PreviewTypeOfClass(AttrInt32At(ctx, FindAttr(object.get(), kAttrPreviewClass), 0)));
}

}  // namespace

void ReadPlacedGraphic(ConversionContext* ctx, const AttrRecord* contentList, BoxRecord* box,
                       const DocMatrix& frameTransform) {
  // Nothing is read when the picture handling asks for an empty box.
  if (ctx == nullptr || box == nullptr || ConversionOptions.pictureHandling == kPictureEmptyBox) return;
  // The int32 at offset 8 of the content list must be non-zero for there to be content.
  if (!HasAttrData(contentList) || AttrInt32At(ctx, contentList, 8) == 0) return;
  int32_t imageUid = 0;
  const OwnedChain image = ReadImageObject(ctx, contentList, &imageUid);
  if (!image) return;
  // Bounds are read before PlaceImage, which uses p.bounds and p.fixedBounds. An image without a
  // transform keeps its bounds but no placement values.
  ReadImageBounds(ctx, FindAttr(image.get(), kAttrImageBounds), &box->picture);
  const AttrRecord* transform = FindAttr(image.get(), kAttrImageTransform);
  if (HasAttrData(transform)) PlaceImage(ctx, ReadItemTransform(ctx, transform), frameTransform, box);
  ReadImageGraphicAttrs(ctx, image.get(), box);
  ReadClipping(ctx, image.get(), box);
  ReadImageWrap(ctx, image.get(), box);
  ReadPreview(ctx, image.get(), &box->picture);
  // The link gets the uid of the object the image was actually read from, which may be the nested
  // one.
  ReadPictureLink(ctx, image.get(), imageUid, box);
}

}  // namespace vorn
