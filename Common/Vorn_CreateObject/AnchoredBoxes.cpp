// Boxes anchored in text: recorded while their items are converted, pasted into their text box's
// text at the story's anchored-item markers (or centred on the text box where they cannot go into
// its text), through the host's clipboard. A table cell's text takes its anchored boxes as any
// text does: the cell's text is moved into the cell first, and its boxes are pasted there.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Common/ReadInDesign/ItemWalk.h"
#include "Common/ReadInDesign/Stories.h"
#include "Common/Vorn_CreateObject/BoxInstaller.h"
#include "Common/Vorn_CreateObject/BoxRecordOps.h"
#include "Common/Vorn_CreateObject/Groups.h"
#include "Common/Vorn_CreateObject/PageOps.h"
#include "Common/Vorn_CreateObject/StoryText.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "framework/MemHandle.h"

namespace vorn {

namespace {

// The position of the next anchored-item marker of a story from p on; -1 when there is none.
int32_t NextAnchorMarker(int32_t story, int32_t length) {
  int32_t p = 0, tag = 0, units = 0;
  for (int64_t steps = int64_t(length) + 1; steps > 0 && NextTaggedRun(story, &p, 1, 0, &tag, &units) != 0;
       --steps) {
    if (MarkerKind(tag) == kTagAnchor) return p;
    p += std::max(units, 1);
  }
  return -1;
}

// A table's own box cannot take an anchored box (its cells' boxes can). Without the Table
// XTension the answer stays 0: no box is a table's.
bool IsTableBox(int32_t textBox) {
  uint8_t table = 0;
  if (XTIsTableBox(textBox, &table) != 0) table = 0;
  return table != 0;
}

// Pastes the anchored box into the text at p (the marker there is gone); the original goes once
// the host has put its copy into the text.
void PasteAt(ConversionContext* ctx, int32_t story, int32_t p, const AnchoredItemEntry& e) {
  if (IsTableBox(e.textBox)) {
    if (XTBoxExists(e.anchoredBox) != 0) CentreBoxOnBox(e.anchoredBox, e.textBox);
    return;
  }
  XTUpdateBoxLayer(e.anchoredBox);
  CopyPasteBoxIntoText(ctx, e.anchoredBox, e.textBox);
  const int32_t copy = XTAnchoredBoxAt(story, p, e.textBox);
  if (copy != 0 && copy != e.anchoredBox) DeleteBox(e.anchoredBox, 0);
}

// One entry: the box goes to the story's next marker, or is centred on its text box.
void PasteEntry(ConversionContext* ctx, const AnchoredItemEntry& e) {
  if (e.textBox == 0 || XTBoxExists(e.textBox) == 0 || XTIsTextBox(e.textBox) == 0) return;
  int32_t story = 0, length = 0;
  if (!BoxStory(e.textBox, &story, &length)) return;
  const int32_t p = NextAnchorMarker(story, length);
  if (p < 0) {
    if (XTBoxExists(e.anchoredBox) != 0) CentreBoxOnBox(e.anchoredBox, e.textBox);
    return;
  }
  RemoveMarker(e.textBox, story, p, nullptr);
  XTSetTextSelection(story, p, p, 0);
  if (XTBoxExists(e.textBox) != 0 && XTBoxExists(e.anchoredBox) != 0) PasteAt(ctx, story, p, e);
  if (BoxStory(e.textBox, &story, nullptr)) XTSetTextSelection(story, 0, 0, 0);
  // The host is asked once more about the anchored box, which the paste may have replaced.
  XTBoxExists(e.anchoredBox);
}

// How far the centre of [lo, hi] must move to the centre of [targetLo, targetHi]; the halves are
// cut toward zero. Bounds far apart give a move the host refuses, never a wrapped one.
hostapi::Fixed CentringOffset(hostapi::Fixed targetLo, hostapi::Fixed targetHi, hostapi::Fixed lo,
                              hostapi::Fixed hi) {
  const int64_t offset = (targetLo + (int64_t(targetHi) - targetLo) / 2) - (lo + (int64_t(hi) - lo) / 2);
  return hostapi::Fixed(std::clamp<int64_t>(offset, INT32_MIN, INT32_MAX));
}

}  // namespace

void AddAnchoredBoxPair(ConversionContext* ctx, int32_t textBox, int32_t anchoredBox) {
  int32_t story = 0, position = 0;
  if (textBox != 0 && XTGetBoxText(textBox, &story, &position, nullptr, nullptr) != 0) position = 0;
  AppendStoryElement(&ctx->recordArrays.anchoredItems, AnchoredItemEntry{textBox, anchoredBox, position});
}

int32_t PasteAnchoredBoxes(ConversionContext* ctx) {
  PasteAnchoredBoxesIn(ctx, 0);
  return 0;
}

void PasteAnchoredBoxesIn(ConversionContext* ctx, int32_t textBox) {
  MemHandle list = ctx->recordArrays.anchoredItems;
  const int32_t n = MemHandleCount(list);
  // A text box whose text has no marker takes none: its entries are not looked for (one table's
  // cells would each walk the whole list).
  int32_t story = 0, length = 0;
  if (n <= 0 || (textBox != 0 && (!BoxStory(textBox, &story, &length) || NextAnchorMarker(story, length) < 0)))
    return;
  for (int32_t i = 0; i < n; ++i) {
    auto* stored = static_cast<AnchoredItemEntry*>(MemHandleElementAt(list, i, 0));
    if (stored == nullptr) continue;
    const AnchoredItemEntry e = *stored;
    if (textBox != 0 && e.textBox != textBox) continue;
    PasteEntry(ctx, e);
    stored = static_cast<AnchoredItemEntry*>(MemHandleElementAt(list, i, 0));
    if (stored != nullptr) stored->textBox = stored->anchoredBox = 0;
  }
}

void CopyPasteBoxIntoText(ConversionContext* ctx, int32_t box, int32_t textBox) {
  if (CountGroupsInBox(box) > 2) {
    VORN_LOG("Box didn't get copypasted because it is part of a group.");
    return;
  }
  int32_t page = 0, mode = 0;
  GetCurrentPage(ctx->hostDocument, &page);
  if (XTGetHostMode(&mode) != 0) mode = 1;
  XTSetHostMode(0);
  const int32_t clipboard = XTDocumentRefOfId(hostapi::kClipboardDocumentId);
  XTCopyBox(box, ctx->hostDocument, clipboard, 1);
  XTSetHostMode(textBox != 0 ? 1 : 0);
  XTSetCurrentBox(textBox);
  XTPasteClipboard(clipboard, 1);
  XTSetHostMode(mode);
  int32_t now = 0;
  if (GetCurrentPage(ctx->hostDocument, &now) == 0 && now != page) GoToPage(ctx->hostDocument, page);
}

bool GetBoxLocation(int32_t box, hostapi::HostBoxLocation* out) { return XTGetBoxLocation(box, 0, out) == 0; }

bool SameSpread(const hostapi::HostBoxLocation& a, const hostapi::HostBoxLocation& b) {
  return a.place != hostapi::kPlaceInText && b.place != hostapi::kPlaceInText && a.master == b.master &&
         a.spread == b.spread;
}

void MoveBox(int32_t box, hostapi::Fixed horizontal, hostapi::Fixed vertical, int16_t flag) {
  XTCheckStatus(XTMoveBox(box, horizontal, vertical, flag));
}

// Across and up or down: the box's centre goes onto the target's.
void CentreBoxOnBox(int32_t box, int32_t target) {
  SetBoxRunaroundType(box, 1);
  hostapi::Fixed t[4] = {}, b[4] = {};
  if (!GetBoxBounds(target, t) || !GetBoxBounds(box, b)) return;
  MoveBox(box, CentringOffset(t[1], t[3], b[1], b[3]), CentringOffset(t[0], t[2], b[0], b[2]), 1);
}

}  // namespace vorn
