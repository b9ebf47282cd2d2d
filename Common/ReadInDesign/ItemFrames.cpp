// One frame: its content, defaults, text settings, wrap, name and master role into a BoxRecord,
// handed to the box installer, then its story or nested content.
#include <algorithm>
#include <cstring>
#include <limits>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/ItemWalkParts.h"
#include "framework/Encodings.h"

namespace vorn {

namespace {

constexpr size_t kContentCountOffset = 8;
constexpr size_t kFirstContentOffset = 12;
constexpr int32_t kImageBoundsAttr = 5683;
constexpr int32_t kItemListAttr = 347;
constexpr int32_t kTextFrameValueAttr = 14128;
constexpr int32_t kColumnsAttr = 721;
constexpr int32_t kFrameOptionsAttr = 718;
constexpr double kDefaultGutter = 786432.0;        // 12 pt
constexpr double kDefaultWrapOffset = 131072.0;    // 2 pt
constexpr double kDefaultWrapPercentage = 6553.6;  // 10 %
constexpr size_t kLabelMarkBytes = 2;
constexpr int32_t kLabelMaxBytes = 255;

// Reads the content list's int32 count at byte 8; an item without the list counts as 0. Callers
// treat any non-zero value, negative included, as having content.
int32_t ContentCount(const ConversionContext* ctx, const ItemNode* node) {
  return HasAttrData(node->contentList) ? AttrInt32At(ctx, node->contentList, kContentCountOffset) : 0;
}

// The text frame object's settings: options, columns, insets.
void ReadTextFrameSettings(ConversionContext* ctx, const ItemNode* node, int32_t frameUid, BoxRecord* box) {
  // The frame object is freed once its three attributes are taken. The insets come from the item
  // node, not from the frame.
  AttrRecord* frame = ReadObject(*ctx, frameUid, false);
  TextFrameSettings& t = box->textFrame;
  const AttrRecord* value = FindAttr(frame, kTextFrameValueAttr);
  box->ignoreWrap = HasAttrData(value) ? AttrInt16At(ctx, value, 0) : 0;
  const AttrRecord* columns = FindAttr(frame, kColumnsAttr);
  t.columns = HasAttrData(columns) ? AttrInt32At(ctx, columns, 0) : 1;
  // Column count (int32 at 0) and gutter (double at 4, scaled by kFixedUnit) share one attribute.
  // Without it the frame gets one column and the default gutter.
  t.gutter = HasAttrData(columns) ? AttrDoubleAt(ctx, columns, 4) * kFixedUnit : kDefaultGutter;
  const AttrRecord* options = FindAttr(frame, kFrameOptionsAttr);
  if (HasAttrData(options)) {
    // Documents before version 4 keep the option fields six bytes further in.
    const size_t base = ctx->documentVersion[0] >= 4 ? 0 : 6;
    t.verticalFlag = AttrInt16At(ctx, options, base) == 2 ? 1 : 0;
    t.verticalCompanion = 0;
    t.optionValue = AttrInt16At(ctx, options, base + 2);
    t.optionValues[0] = AttrDoubleAt(ctx, options, base + 4) * kFixedUnit;
    // Read only for paged formats; otherwise the field keeps whatever the record already held.
    if (IsPagedFormat(*ctx)) t.optionValues[1] = AttrDoubleAt(ctx, options, base + 12) * kFixedUnit;
  }
  FreeAttrList(frame);
  if (HasAttrData(node->insets)) {
    // The doubles come from bytes 20, 12, 36 and 28 in that order. insetsDiffer is set when any of
    // them differs from the first.
    const size_t offsets[4] = {20, 12, 36, 28};
    for (int i = 0; i < 4; ++i) t.insets[i] = AttrDoubleAt(ctx, node->insets, offsets[i]) * kFixedUnit;
    t.insetsDiffer = t.insets[0] != t.insets[1] || t.insets[0] != t.insets[2] || t.insets[0] != t.insets[3];
  }
}

// Runs before any attribute is read, so the later readers can replace these values. Only lines
// start filled (noFill 0).
void SetDefaults(BoxRecord* box) {
  box->fill.colour = 0;
  box->fill.shade = kFixedUnit;
  box->fill.noFill = box->shapeType == kShapeLine ? 0 : 1;
  box->effects.opacity = kFixedUnit;
  box->effects.fillOpacity = kFixedUnit;
  box->effects.strokeOpacity = kFixedUnit;
  box->textScale = kFixedUnit;
  box->frame.width = 0;
  box->frame.colour = 1;
  box->frame.shade = 0;
  box->frame.style = 0;
  box->frame.arrowheads = 0;
  box->frame.noGap = 1;
  box->runAround.picture.kind = 1;
  if (box->contentType != kContentPicture) return;
  PictureSettings& p = box->picture;
  // Rectangle-to-oval shapes and lines get the box height, then width, divided by kFixedUnit with
  // 0.5 added.
  if ((box->shapeType >= kShapeRectangle && box->shapeType <= kShapeOval) || box->shapeType == kShapeLine) {
    p.bounds[2] = (box->bounds.bottom - box->bounds.top) / kFixedUnit + 0.5;
    p.bounds[3] = (box->bounds.right - box->bounds.left) / kFixedUnit + 0.5;
  }
  p.colour = 1;
  p.shade = p.opacity = kFixedUnit;
  p.viewValues[0] = p.viewValues[1] = kFixedUnit;
  p.xScale = p.yScale = kFixedUnit;
  p.furtherScales[0] = p.furtherScales[1] = kFixedUnit;
}

// Path code mappings. Pair 4 gives (0,0), 2 gives (0,1), 5 gives (1,0), any other value (1,1).
// Effect 1, 3 and 2 give 0, 1 and 3, and any other 2. Alignment 2 gives 2, 3 gives 1, any other 0.
int32_t PathPairFirst(int16_t v) { return v == 2 || v == 4 ? 0 : 1; }
int32_t PathPairSecond(int16_t v) { return v == 4 || v == 5 ? 0 : 1; }
int32_t PathEffect(int16_t v) { return v == 1 ? 0 : v == 3 ? 1 : v == 2 ? 3 : 2; }
int32_t PathAlignment(int16_t v) { return v == 2 ? 2 : v == 3 ? 1 : 0; }

void ReadTextOnPath(const ConversionContext* ctx, const ItemNode* node, BoxRecord* box) {
  // Uses the same non-zero int32 test at 0 as ClassifyFrameContent. It runs after
  // ReadGraphicAttrs, so a path-text frame ends unfilled whatever fill the attributes set.
  if (!HasAttrData(node->textOnPath) || AttrInt32At(ctx, node->textOnPath, 0) == 0) return;
  box->fill.noFill = 1;
  int32_t* v = box->textFrame.pathValues;
  const int16_t pair = AttrInt16At(ctx, node->textOnPath, 8);
  v[0] = PathPairFirst(pair);
  v[1] = PathPairSecond(pair);
  v[2] = PathEffect(AttrInt16At(ctx, node->textOnPath, 10));
  v[3] = PathAlignment(AttrInt16At(ctx, node->textOnPath, 12));
  v[4] = AttrInt16At(ctx, node->textOnPath, 16);
}

// The item's name: the first value of its script-label list (a two-byte mark, a pair count,
// then key and value strings), cut to 255 bytes.
void ReadLabel(ConversionContext* ctx, const ItemNode* node, BoxRecord* box) {
  if (!HasAttrData(node->label)) return;
  ByteCursor c = AttrCursor(*ctx, node->label);
  c.Skip(kLabelMarkBytes);
  // A pair count of zero or less means no name. Only the first pair is read, and its key string is
  // passed over.
  if (ReadInt32(*ctx, c) <= 0) return;
  DocString key;
  DocString value;
  ReadIDStringNarrow(*ctx, &key, &c);
  ReadIDStringNarrow(*ctx, &value, &c);
  // The value's narrow text can reach 511 bytes and is cut to 255 here; an empty value leaves the
  // label untouched.
  const int32_t n = std::clamp<int32_t>(value.length, 0, kLabelMaxBytes);
  if (n > 0) TextRecFromBytes(ctx, &box->label, value.text, n, DefaultTextEncoding(ctx));
}

void SetAnchor(const ConversionContext* ctx, const AnchorInfo* anchor, BoxRecord* box) {
  if (anchor == nullptr) return;
  box->anchor.uid = anchor->uid;
  // A position of -1 stands for the box's top plus the page origin's y.
  box->anchor.position = anchor->position == -1 ? box->bounds.top + ctx->pageOrigin.y : anchor->position;
  box->anchor.customPosition = anchor->customPosition;
}

// A master item carries its uid to its box; a page's item that stands in for one deletes the
// master's copy on its page (the page under the middle of its box, unless a page's override list
// names it).
void SetMasterRole(ConversionContext* ctx, const ItemNode* node, BoxRecord* box) {
  if (ctx->masterMode != 0) {
    box->masterItemUid = OverriddenMasterUid(ctx, node);
  } else if (HasAttrData(node->overriddenMasterItem)) {
    // The box's horizontal middle, made relative to the page and item origins and divided by
    // kFixedUnit, picks the page place whose master copy is deleted.
    const double middle = (box->bounds.left + box->bounds.right) / 2 - ctx->pageOrigin.x - ctx->itemOrigin.x;
    DeleteCopyOverriddenBy(ctx, node, PagePlaceAt(ctx, middle / kFixedUnit), false);
  }
}

// A filled outline of a frame that shows no text along a path, or one with a preview, is closed.
void CloseFilledOutline(BoxRecord* box, bool textOnPath) {
  // Text frames, path-text frames and boxes without geometry are never closed; neither is an
  // unfilled box without a picture preview.
  if (box->contentType == kContentText || textOnPath || box->pathGeometry == 0) return;
  if (box->fill.noFill != 0 && box->picture.previewUid == 0) return;
  if (box->shapeType == kShapeOpenBezier) box->shapeType = kShapeClosedBezier;
  ClosePathGeometry(box->pathGeometry);
}

// Everything about the box before it goes to the installer.
void DescribeFrame(ConversionContext* ctx, ItemNode* node, const DocMatrix& m, bool textOnPath,
                   BoxRecord* box) {
  // Order matters. Defaults come first so readers can replace them. Path text follows the graphic
  // attributes so it can force noFill. Closing comes last because it reads the fill and preview
  // set earlier.
  SetDefaults(box);
  ReadGraphicAttrs(ctx, box, node->graphicAttrs);
  ReadTextOnPath(ctx, node, box);
  if (node->textWrap != nullptr) ReadTextWrap(ctx, node->textWrap, box, 0);
  if (box->contentType == kContentPicture && HasAttrData(node->contentList)) {
    CurrentItemWalkSink().ReadPicture(ctx, node->contentList, box, m);
  }
  RunAroundBlock& wrap = box->runAround.box;
  // A standard wrap with a non-zero first option has its outsets negated. This happens after
  // ReadTextWrap and the picture reader have both had the chance to set them.
  if (wrap.kind == 1 && wrap.options[0] != 0) {
    for (double& outset : wrap.outsets) outset = -outset;
  }
  ReadLabel(ctx, node, box);
  SetMasterRole(ctx, node, box);
  CloseFilledOutline(box, textOnPath);
}

// A picture frame whose content is a page item of its own (no image bounds on the content or
// on what the content holds) converts that item.
void ConvertNestedContent(ConversionContext* ctx, const ItemNode* node, int32_t layerUid) {
  // Image bounds on the first content object, or on the first object of its item list, mark an
  // image, and nothing is converted. Both records serve only this test and are freed before any
  // conversion.
  AttrRecord* content = ReadObject(*ctx, AttrInt32At(ctx, node->contentList, kFirstContentOffset), false);
  AttrRecord* inner = nullptr;
  bool image = HasAttrData(FindAttr(content, kImageBoundsAttr));
  if (!image) {
    const AttrRecord* list = FindAttr(content, kItemListAttr);
    if (HasAttrData(list)) inner = ReadObject(*ctx, AttrInt32At(ctx, list, kFirstContentOffset), false);
    image = HasAttrData(FindAttr(inner, kImageBoundsAttr));
  }
  FreeAttrList(content);
  FreeAttrList(inner);
  if (image) return;
  ItemNode* items = ReadItemNodes(ctx, node->contentList);
  // What a frame holds is no member of the group around the frame: a group in it stands alone.
  const GroupWalk outer = ctx->groupWalk;
  ctx->groupWalk.openGroup = 0;
  ctx->groupWalk.openSlot = 0;
  ConvertPageItem(ctx, items, layerUid, nullptr, nullptr);
  ctx->groupWalk = outer;
  FreeItemNodes(items);
}

void ReadFrameText(ConversionContext* ctx, const ItemNode* node, const BoxRecord& box,
                   const ItemScale& scale) {
  // The box's text scale applies only while its text is read, and is put back to kFixedUnit
  // afterwards.
  ctx->textScale.frameScale = box.textScale;
  ItemWalkSink& sink = CurrentItemWalkSink();
  // A non-zero single-run flag fills the box directly. Otherwise the story is read, and a frame
  // with a text-on-path record also reads story 1.
  if (HasAttrData(node->singleRunText) && AttrInt16At(ctx, node->singleRunText, 0) != 0) {
    sink.FillSingleRun(ctx, box.hostBoxId, node->singleRunText, scale);
  } else {
    sink.ReadStory(ctx, *node, box.hostBoxId, 0);
    if (node->textOnPath != nullptr) sink.ReadStory(ctx, *node, box.hostBoxId, 1);
  }
  ctx->textScale.frameScale = kFixedUnit;
}

}  // namespace

// The class of the first content object decides text or picture. With no content, a path-text
// record with a non-zero flag makes a text line, a zero flag makes a picture frame, and no record
// makes a rectangle picture frame; the single-run flag then overrides. A picture frame whose
// content-kind record is missing or zero ends with no content.
void ClassifyFrameContent(ConversionContext* ctx, const ItemNode* node, BoxRecord* box, int32_t* textOnPath) {
  *textOnPath = 0;
  const bool pathText = HasAttrData(node->textOnPath) && AttrInt32At(ctx, node->textOnPath, 0) != 0;
  if (ContentCount(ctx, node) != 0) {
    const int32_t first = AttrInt32At(ctx, node->contentList, kFirstContentOffset);
    if (ObjectClass(ctx, first) == kTextFrameClass) {
      ReadTextFrameSettings(ctx, node, first, box);
      if (pathText) *textOnPath = 1;
      box->contentType = kContentText;
    } else {
      box->shapeType = kShapeRectangle;
      box->contentType = kContentPicture;
    }
  } else {
    if (HasAttrData(node->textOnPath)) {
      box->contentType = pathText ? kContentText : kContentPicture;
      if (pathText) {
        *textOnPath = 1;
        box->shapeType = kShapeLine;
      }
    } else {
      box->shapeType = kShapeRectangle;
      box->contentType = kContentPicture;
    }
    if (HasAttrData(node->singleRunText)) {
      box->contentType = AttrInt16At(ctx, node->singleRunText, 0) != 0 ? kContentText : kContentPicture;
    }
  }
  if (box->contentType == kContentPicture &&
      (!HasAttrData(node->contentKind) || AttrInt16At(ctx, node->contentKind, 0) == 0)) {
    box->contentType = kContentNone;
  }
}

void ReadTextWrap(ConversionContext* ctx, const AttrRecord* wrap, BoxRecord* box, int32_t pictureFlag) {
  if (!HasAttrData(wrap)) return;
  RunAroundBlock& b = box->runAround.box;
  const int16_t kind = AttrInt16At(ctx, wrap, 0);
  // Codes 1 to 3 give a standard wrap (kind 1). Code 6 gives kind 2 only when pictureFlag is set,
  // and DescribeFrame passes 0. Any other code turns the wrap off.
  if (kind >= 1 && kind <= 3) {
    b.kind = 1;
  } else if (kind == 6) {
    b.kind = pictureFlag != 0 ? 2 : 1;
  } else {
    b.kind = 0;
  }
  b.options[0] = AttrInt16At(ctx, wrap, 2);
  b.outsets[0] = AttrDoubleAt(ctx, wrap, 16) * kFixedUnit;
  // A standard wrap reads four outsets, from bytes 16, 8, 32 and 24. The other kinds copy the
  // value at 16 to all four.
  if (b.kind == 1) {
    b.outsets[1] = AttrDoubleAt(ctx, wrap, 8) * kFixedUnit;
    b.outsets[2] = AttrDoubleAt(ctx, wrap, 32) * kFixedUnit;
    b.outsets[3] = AttrDoubleAt(ctx, wrap, 24) * kFixedUnit;
  } else {
    b.outsets[1] = b.outsets[2] = b.outsets[3] = b.outsets[0];
  }
  // Both offsets and the percentage always take their defaults, whatever the record holds.
  b.firstOffset = kDefaultWrapOffset;
  b.secondOffset = kDefaultWrapOffset;
  b.percentage = kDefaultWrapPercentage;
}

void FreeBoxRecord(BoxRecord* box) {
  if (box == nullptr) return;
  FreePathGeometry(box->pathGeometry);
  FreePathGeometry(box->runAround.boxOutline);
  FreePathGeometry(box->runAround.pictureOutline);
  FreeMemHandle(box->picture.placeholder);
  // Zeroing after the frees leaves no pointer to released memory in the record.
  std::memset(static_cast<void*>(box), 0, sizeof *box);
}

int32_t ConvertFrame(ConversionContext* ctx, ItemNode* node, int32_t layerUid, const DocMatrix* parent,
                     const AnchorInfo* anchor) {
  BoxRecord box;
  // Zeroed because many fields are only written on some paths, such as the second option value and
  // the picture settings.
  std::memset(static_cast<void*>(&box), 0, sizeof box);
  box.sequenceNumber = ctx->boxCounter;
  // The counter stops at INT32_MAX instead of overflowing, so later boxes share that sequence
  // number.
  if (ctx->boxCounter < std::numeric_limits<int32_t>::max()) ++ctx->boxCounter;
  // Shifts the item origin's y by the known page top plus origin, or by the page height when the
  // top is not known.
  ctx->itemOrigin.y += ctx->pageTop.known != 0 ? -(ctx->pageTop.y + ctx->pageOrigin.y) : ctx->pageSize.height;
  box.layerUid = layerUid;
  int32_t textOnPath = 0;
  ClassifyFrameContent(ctx, node, &box, &textOnPath);
  DocMatrix m = ReadItemTransform(ctx, node->transform);
  // Combines the item's transform with the parent's into m, so nested items are placed through
  // both.
  if (parent != nullptr) MultiplyMatrix(&m, m, *parent);
  ItemScale scale;
  // PlaceFrame fills the bounds and scale. When it declines, the box is freed and 0 is returned.
  if (!PlaceFrame(ctx, node, m, textOnPath != 0, &box, &scale)) {
    if (box.contentType == kContentText) CurrentItemWalkSink().ReadStory(ctx, *node, 0, 0);  // a chain goes on
    FreeBoxRecord(&box);
    return 0;
  }
  DescribeFrame(ctx, node, m, textOnPath != 0, &box);
  SetAnchor(ctx, anchor, &box);
  CurrentItemWalkSink().InstallBox(ctx, *node, &box);
  if (box.hostBoxId != 0 && box.contentType == kContentText) {
    ReadFrameText(ctx, node, box, scale);
  } else if (box.contentType == kContentText) {
    CurrentItemWalkSink().ReadStory(ctx, *node, 0, 0);  // no box: the chain's next box takes the story
  } else if (box.contentType == kContentPicture && ContentCount(ctx, node) != 0) {
    ConvertNestedContent(ctx, node, layerUid);
  }
  // The host box id, 0 when no box was installed, is taken before the record is freed.
  const int32_t id = box.hostBoxId;
  FreeBoxRecord(&box);
  return id;
}

}  // namespace vorn
