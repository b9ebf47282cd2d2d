// The cells of a host table as text boxes: the cell's fill, insets and text-frame settings in its
// box's record, the text size its story starts with, and the cell's box data tags.
#include <cstring>
#include <memory>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/Vorn_CreateObject/BoxInstaller.h"
#include "Common/Vorn_CreateObject/BoxRecordOps.h"
#include "Common/Vorn_CreateObject/PageOps.h"
#include "Common/Vorn_CreateObject/StoryText.h"
#include "Common/Vorn_CreateObject/TableParts.h"
#include "Public/HostWrappers.h"

namespace vorn {

namespace {

using hostapi::Fixed;

constexpr int32_t kNoColour = -3;
constexpr uint32_t kTextOptionFlagBits[2] = {1u << 3, 1u << 4};
constexpr uint32_t kInsetsDifferBit = 1u << 10;
constexpr uint8_t kFrameNoGapBits = 0x03;  // bits 0 and 1 set
constexpr uint8_t kFrameArrowBits = 0x3C;  // bits 2-5 cleared
constexpr int32_t kCellTextSize = 12 * hostapi::kFixedOne;
constexpr int32_t kCellTextScale = hostapi::kFixedOne;  // 100 %

void SetFlag(uint32_t* word, uint32_t bit, bool on) { *word = on ? (*word | bit) : (*word & ~bit); }

void FillCellRecord(const ConversionContext* ctx, const TableCellAttrs& a, hostapi::HostBoxRecord* r) {
  const bool noFill = a.fillColour == kNoColour;
  SetFlag(&r->flags1, hostapi::kBoxNoBackground, noFill);
  r->backgroundColor = int16_t(noFill ? 0 : a.fillColour);
  r->backgroundShade = TruncToInt32(a.fillTint);
  r->backgroundOpacity = r->frameOpacity = r->gapOpacity = TruncToInt32(ctx->textScale.opacity);
  r->backgroundBlend = r->frameBlend = r->gapBlend = int16_t(ctx->textScale.blendFlag == 1 ? 1 : 0);
  r->frameColor = 1;
  r->frameShade = 0;
  r->gapColor = 0;
  r->gapShade = 0;
  r->frameWidth = 0;
  r->frameStyle = 0;
  r->frameOptions = uint8_t((r->frameOptions | kFrameNoGapBits) & ~kFrameArrowBits);
  r->frameOptions2 = 0;
  bool differ = false;
  for (int i = 0; i < 4; ++i) {
    r->insets[i] = TruncToInt32(a.insets[i]);
    differ = differ || a.insets[i] != a.insets[0];
  }
  SetFlag(&r->textFlags, kInsetsDifferBit, differ);
  for (int i = 0; i < 2; ++i) SetFlag(&r->textFlags, kTextOptionFlagBits[i], a.textFrameFlags[i] != 0);
  r->textReserved[0] = TruncToInt32(a.textFrameValues[0]);
  r->textReserved[1] = 0;
  r->textOption = uint8_t(a.textFrameOption);
  r->textOptionValues[0] = TruncToInt32(a.textFrameValues[0]);
  r->textOptionValues[1] = TruncToInt32(a.textFrameValues[1]);
}

// The text a cell starts with: 12 pt at 100 % across, whatever the host's defaults for new text.
void SetCellTextDefaults(int32_t story) {
  XTSetCharAttribute(story, hostapi::kAttrSize, kCellTextSize);
  XTSetCharAttribute(story, hostapi::kAttrHorizontalScale, kCellTextScale);
}

// `item` is a page item's box record, zero but for what the cell's box gives it.
void SetUpCell(ConversionContext* ctx, TableCell* cell, int32_t story, BoxRecord* item) {
  SetCellTextDefaults(story);
  const int32_t box = cell->box.hostBoxId;
  hostapi::HostBoxRecord* r = nullptr;
  if (XTGetBoxRecord(0, box, 0, &r) != 0 || r == nullptr) return;
  FillCellRecord(ctx, cell->attrs, r);
  XTPutBoxRecord(r, box, 0, 0);
  DisposeBoxRecord(r, 1);
  item->hostBoxId = box;
  item->contentType = cell->box.contentType;
  item->bounds = cell->box.bounds;
  item->fill = cell->box.fill;
  AttachBoxDataTags(ctx, item);
}

}  // namespace

void SetCellAttributes(ConversionContext* ctx, TableRecord* t, TableCell* cells) {
  ShowStepLabel(ctx, "cellAttrs");
  const auto item = std::make_unique<BoxRecord>();
  std::memset(static_cast<void*>(item.get()), 0, sizeof(BoxRecord));
  for (int32_t r = 0; r < t->rows; ++r) {
    for (int32_t c = 0; c < t->columns; ++c) {
      TableCell& cell = *TableCellAt(*t, cells, r, c);
      if (cell.covered != 0 || XTGetTableCellBox(t->hostTable, c, r, &cell.box.hostBoxId) != 0) continue;
      int32_t story = 0;
      if (XTIsTextBox(cell.box.hostBoxId) == 0 || !BoxStory(cell.box.hostBoxId, &story, nullptr)) continue;
      SetUpCell(ctx, &cell, story, item.get());
    }
  }
}

}  // namespace vorn
