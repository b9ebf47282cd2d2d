// The stand-in host's state around boxes and documents that the fitting of text boxes and the
// end of a conversion touch: a box's text settings, item locks, the host's mode, undoable
// changes and waiting events, missing fonts, the picture view, and two arithmetic helpers.
#include <algorithm>
#include <cstring>
#include <limits>
#include <set>

#include "LayoutModel.h"

namespace hostsim {

namespace {

namespace fn = hostapi::fn;
using hostapi::Fixed;
using hostapi::HostHandle;

BoxModel& Boxes() { return Host::Current().boxes(); }
ApplicationState& App() { return Host::Current().app(); }

// ---- A box's text settings: 0 around outlines, 1 on the grid, 2 vertical, 3 first baseline ----

int32_t GetSetting(int32_t box, int index, int32_t* out) {
  // The box is looked up before `out` is checked, so an unknown id with a null `out` gives
  // kErrBadId. `index` is not checked here; only the wrappers below choose it, from 0 to 3.
  const HostBox* b = Boxes().BoxById(box);
  if (b == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = b->textSettings[index];
  return 0;
}

int32_t SetSetting(int32_t box, int index, int32_t value) {
  HostBox* b = Boxes().BoxById(box);
  if (b == nullptr) return hostapi::kErrBadId;
  // Each setting is a flag. Any value other than 0 or 1, such as 2, is refused with kErrBadParam
  // and leaves the box unchanged.
  if (value != 0 && value != 1) return hostapi::kErrBadParam;
  b->textSettings[index] = value;
  return 0;
}

// Settings 1 (on the grid) and 3 (first baseline lock) have getters only; they have no setter
// here.
int32_t GetAroundOutlines(int32_t box, int32_t* out) { return GetSetting(box, 0, out); }
int32_t SetAroundOutlines(int32_t box, int32_t v) { return SetSetting(box, 0, v); }
int32_t GetOnGrid(int32_t box, int32_t* out) { return GetSetting(box, 1, out); }
int32_t GetOrientation(int32_t box, int32_t* out) { return GetSetting(box, 2, out); }
int32_t SetOrientation(int32_t box, int32_t v) { return SetSetting(box, 2, v); }
int32_t GetFirstBaselineLock(int32_t box, int32_t* out) { return GetSetting(box, 3, out); }

// ---- Item locks ----

bool LockItemKind(int32_t kind) { return kind >= hostapi::kLockItemContent && kind <= hostapi::kLockItemPosition; }

int32_t GetItemLock(int32_t kind, int32_t box, uint8_t* out) {
  // Unlike GetSetting, `out` and the kind are checked first and `*out` is zeroed before the box
  // lookup, so an unknown box still leaves 0 in `*out`.
  if (out == nullptr || !LockItemKind(kind)) return hostapi::kErrBadParam;
  *out = 0;
  const HostBox* b = Boxes().BoxById(box);
  if (b == nullptr) return hostapi::kErrBadId;
  *out = b->locks[kind];
  return 0;
}

int32_t SetItemLock(int32_t, int64_t item, uint8_t locked) {
  // The first argument is ignored. The item packs the lock kind in its high 32 bits and the box id
  // in its low 32 bits, so item 0x0000000100000007 gives kind 1 and box 7.
  const int32_t kind = int32_t(item >> 32), box = int32_t(item & 0xFFFFFFFF);
  if (!LockItemKind(kind) || locked > 1) return hostapi::kErrBadParam;
  HostBox* b = Boxes().BoxById(box);
  if (b == nullptr) return hostapi::kErrBadId;
  b->locks[kind] = locked;
  return 0;
}

// ---- The host's mode, undoable changes and waiting events ----

int32_t SetHostMode(int32_t mode) {
  // The mode is a flag: only 0 and 1 are kept.
  if (mode != 0 && mode != 1) return hostapi::kErrBadParam;
  App().hostMode = mode;
  return 0;
}

int32_t GetHostMode(int32_t* out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = App().hostMode;
  return 0;
}

int32_t BeginChange(int32_t, int32_t, int32_t box) {
  // Only the box is checked; the other two arguments are ignored. Each successful call raises the
  // open-change count that EndChange lowers, so the calls must pair.
  if (Boxes().BoxById(box) == nullptr) return hostapi::kErrBadId;
  ++App().openChanges;
  return 0;
}

int32_t EndChange() {
  if (App().openChanges <= 0) return hostapi::kErrBadParam;  // nothing open
  --App().openChanges;
  return 0;
}

// Gives 1 while any event waits and 0 otherwise; HandleWaitingEvent takes them one at a time.
int32_t EventWaiting() { return App().waitingEvents > 0 ? 1 : 0; }

int32_t HandleWaitingEvent(int32_t) {
  // With nothing waiting it still returns 0 and changes nothing, so a loop on EventWaiting ends
  // once the count reaches zero.
  if (App().waitingEvents <= 0) return 0;
  --App().waitingEvents;
  ++App().eventsHandled;
  return 0;
}

// ---- Missing fonts and the picture view ----

// The missing fonts the document's stories use, by number.
std::set<int16_t> MissingFontsOf(int32_t documentRef) {
  Host& host = Host::Current();
  // A set keeps the ids in ascending order and once each, even when several formats or stories use
  // the same missing font.
  std::set<int16_t> ids;
  for (const HostStory* s : host.stories().OfDocument(documentRef))
    for (const CharFormat& f : s->charFormats) {
      const std::optional<HostFont> font = host.fonts().FontById(f.record.fontId);
      if (font && font->missing) ids.insert(f.record.fontId);
    }
  return ids;
}

int32_t GetMissingFonts(int32_t documentId, HostHandle h) {
  const HostDocument* doc = Host::Current().documents().DocumentById(documentId);
  HostMemoryBlock* block = Boxes().HandleFor(h);
  // Returns 1 on success and 0 on any failure, not an error code. A locked block is refused
  // because the resize below may move the bytes that a lock handed out.
  if (doc == nullptr || block == nullptr || block->locks > 0) return 0;
  const std::set<int16_t> ids = MissingFontsOf(doc->ref);
  // Brace initialization makes a one-element vector holding the count, not that many zeros, and
  // the ids follow. For example, missing fonts {3, 9} fill the block with the int16 values 2, 3,
  // 9, six bytes in all.
  std::vector<int16_t> list{int16_t(ids.size())};
  list.insert(list.end(), ids.begin(), ids.end());
  block->bytes.resize(list.size() * sizeof(int16_t));
  std::memcpy(block->bytes.data(), list.data(), block->bytes.size());
  return 1;
}

// The value the document's picture and font calls take: its window's number.
int32_t ViewValueOf(const HostDocument& doc) { return doc.window != nullptr ? int32_t(doc.window->nativeWindow) : -1; }

int32_t ShowMissingFonts(HostHandle h, int32_t, int32_t value, int32_t document) {
  const HostDocument* doc = Host::Current().documents().DocumentOf(document);
  const HostMemoryBlock* block = Boxes().HandleFor(h);
  if (doc == nullptr || block == nullptr) return hostapi::kErrBadId;
  // `value` must equal the document's view value, and the block must hold at least the count word
  // that GetMissingFonts writes. On success only a counter is raised.
  if (value != ViewValueOf(*doc) || block->bytes.size() < sizeof(int16_t)) return hostapi::kErrBadParam;
  ++App().missingFontListsShown;
  return 0;
}

int32_t GetDocumentViewValue(int32_t document, int32_t* out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = -1;
  const HostDocument* doc = Host::Current().documents().DocumentOf(document);
  if (doc == nullptr) return hostapi::kErrBadId;
  *out = ViewValueOf(*doc);
  return 0;
}

int32_t ClearPictureView(int32_t value, int32_t) {
  // -1 is the value of a document without a window, so it is refused. The second argument is
  // ignored.
  if (value == -1) return hostapi::kErrBadParam;
  App().pictureViewCleared = true;
  return 0;
}

// ---- Arithmetic ----

int32_t NormalizeRect(Fixed* r) {
  if (r == nullptr) return hostapi::kErrBadParam;
  // `r` holds four Fixed values, and the pairs 0/2 and 1/3 are each put in ascending order. For
  // example, {10, 5, 2, 1} becomes {2, 1, 10, 5}.
  if (r[0] > r[2]) std::swap(r[0], r[2]);
  if (r[1] > r[3]) std::swap(r[1], r[3]);
  return 0;
}

int32_t FixedDivide(Fixed a, Fixed b) {
  // Division by zero saturates by the sign of `a`: a negative `a` gives INT32_MIN, and zero or a
  // positive `a` gives INT32_MAX.
  if (b == 0) return a < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  // `a` is widened to 64 bits before it is scaled by kFixedOne. The quotient truncates toward zero
  // and is then clamped, so a large `a` over a small `b` saturates rather than wraps.
  const int64_t q = (int64_t(a) * hostapi::kFixedOne) / b;
  return int32_t(std::clamp<int64_t>(q, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

void RegisterBoxStateFunctions(Host& host) {
  host.Implement<fn::XTGetTextAroundOutlines>(&GetAroundOutlines);
  host.Implement<fn::XTSetTextAroundOutlines>(&SetAroundOutlines);
  host.Implement<fn::XTGetTextOnGrid>(&GetOnGrid);
  host.Implement<fn::XTGetBoxOrientation>(&GetOrientation);
  host.Implement<fn::XTSetBoxOrientation>(&SetOrientation);
  host.Implement<fn::XTGetFirstBaselineLock>(&GetFirstBaselineLock);
  host.Implement<fn::XTGetItemLock>(&GetItemLock);
  host.Implement<fn::XTSetItemLock>(&SetItemLock);
  host.Implement<fn::XTSetHostMode>(&SetHostMode);
  host.Implement<fn::XTGetHostMode>(&GetHostMode);
  host.Implement<fn::XTBeginChange>(&BeginChange);
  host.Implement<fn::XTEndChange>(&EndChange);
  host.Implement<fn::XTEventWaiting>(&EventWaiting);
  host.Implement<fn::XTHandleWaitingEvent>(&HandleWaitingEvent);
  host.Implement<fn::XTGetMissingFonts>(&GetMissingFonts);
  host.Implement<fn::XTShowMissingFonts>(&ShowMissingFonts);
  host.Implement<fn::XTGetDocumentViewValue>(&GetDocumentViewValue);
  host.Implement<fn::XTClearPictureView>(&ClearPictureView);
  host.Implement<fn::XTNormalizeRect>(&NormalizeRect);
  host.Implement<fn::XTFixedDivide>(&FixedDivide);
}

}  // namespace hostsim
