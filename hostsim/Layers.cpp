// The stand-in host's Layer XTension (a document's layers, back to front) and DropShadow
// XTension.
#include <algorithm>
#include <cstring>

#include "LayoutModel.h"
#include "Text.h"

namespace hostsim {

namespace {

namespace fn = hostapi::fn;

// Limits used by NewLayer: name length in bytes, number of layers, and the highest id it hands
// out.
constexpr size_t kMaxLayerName = 255;
constexpr size_t kMaxLayers = 256;
constexpr int32_t kMaxLayerId = 0x7FFF;
constexpr int32_t kNoLayer = -1;  // "no layer" where a layer is made active: the Default layer

// Null for a ref that names no document of the current host.
HostDocument* Doc(int32_t ref) { return Host::Current().documents().DocumentOf(ref); }
BoxModel& Boxes() { return Host::Current().boxes(); }

// A layer of a document: both must exist.
HostLayer* Layer(int32_t doc, int32_t layer, int32_t* status) {
  // Sets status to 0 or kErrBadId, so a caller that gets null can return the status as it is.
  HostDocument* d = Doc(doc);
  HostLayer* l = d != nullptr ? d->layers.Find(layer) : nullptr;
  *status = l != nullptr ? 0 : hostapi::kErrBadId;
  return l;
}

// A 0-terminated UTF-8 name of at most kMaxLayerName bytes, or none.
bool ReadName(const char* text, std::u16string* out) {
  if (text == nullptr) return false;
  // Reads at most kMaxLayerName + 1 bytes, so an overlong name is found without scanning all of
  // it. Example: 256 bytes give n = 256 > 255, so the name is refused; an empty name is refused
  // too.
  const size_t n = strnlen(text, kMaxLayerName + 1);
  if (n == 0 || n > kMaxLayerName) return false;
  *out = Utf8ToUtf16(std::string_view(text, n));
  return true;
}

// The second argument is ignored. Names compare as exact UTF-16 strings; an unknown document or a
// bad name gives 0.
int32_t LayerNameExists(int32_t doc, int32_t, const char* name) {
  HostDocument* d = Doc(doc);
  std::u16string n;
  if (d == nullptr || !ReadName(name, &n)) return 0;
  return std::any_of(d->layers.layers.begin(), d->layers.layers.end(),
                     [&](const HostLayer& l) { return l.name == n; })
             ? 1
             : 0;
}

// Checks in order: unknown document gives kErrBadId; a null out, a bad name or a name already in
// use gives kErrBadParam; a full list or used-up ids also give kErrBadParam.
int32_t NewLayer(int32_t doc, const char* name, int32_t* out) {
  HostDocument* d = Doc(doc);
  if (d == nullptr) return hostapi::kErrBadId;
  std::u16string n;
  if (out == nullptr || !ReadName(name, &n) || LayerNameExists(doc, 0, name) != 0)
    return hostapi::kErrBadParam;
  // Deleting a layer does not lower nextId, so once ids past 0x7FFF are reached no layer can be
  // made, even with fewer than 256 layers.
  if (d->layers.layers.size() >= kMaxLayers || d->layers.nextId > kMaxLayerId) return hostapi::kErrBadParam;
  HostLayer l;
  l.id = d->layers.nextId++;
  l.name = n;
  // Appended at the end of the list, which holds layers back to front, so the new layer is
  // frontmost.
  d->layers.layers.push_back(l);
  *out = l.id;
  return 0;
}

int32_t SetActiveLayer(int32_t doc, int32_t layer) {
  // -1 is mapped to the Default layer only for an existing document; for an unknown one, Layer
  // reports kErrBadId.
  if (layer == kNoLayer && Doc(doc) != nullptr) layer = kDefaultLayerId;
  int32_t status = 0;
  if (Layer(doc, layer, &status) == nullptr) return status;
  Doc(doc)->layers.active = layer;
  return 0;
}

// One setting of a layer.
template <typename F>
int32_t Change(int32_t doc, int32_t layer, F&& change) {
  // Applies the change only to an existing layer, and otherwise returns the lookup's status.
  int32_t status = 0;
  HostLayer* l = Layer(doc, layer, &status);
  if (l == nullptr) return status;
  change(*l);
  return 0;
}

int32_t ShowLayer(int32_t doc, int32_t layer) {
  return Change(doc, layer, [](HostLayer& l) { l.visible = true; });
}
int32_t HideLayer(int32_t doc, int32_t layer) {
  return Change(doc, layer, [](HostLayer& l) { l.visible = false; });
}
int32_t LockLayer(int32_t doc, int32_t layer) {
  return Change(doc, layer, [](HostLayer& l) { l.locked = true; });
}
int32_t UnlockLayer(int32_t doc, int32_t layer) {
  return Change(doc, layer, [](HostLayer& l) { l.locked = false; });
}

int32_t SetLayerPrintable(int32_t doc, int32_t layer, int32_t printable) {
  // The layer is checked before the value, so an unknown layer reports kErrBadId even when the
  // value is also bad; only 0 and 1 are accepted.
  int32_t status = 0;
  if (Layer(doc, layer, &status) == nullptr) return status;
  if (printable != 0 && printable != 1) return hostapi::kErrBadParam;
  return Change(doc, layer, [printable](HostLayer& l) { l.printable = printable != 0; });
}

int32_t SetLayerKeepRunaround(int32_t doc, int32_t layer, int16_t keep) {
  int32_t status = 0;
  if (Layer(doc, layer, &status) == nullptr) return status;
  if (keep != 0 && keep != 1) return hostapi::kErrBadParam;
  return Change(doc, layer, [keep](HostLayer& l) { l.keepRunaround = keep != 0; });
}

int32_t SetLayerColor(int32_t doc, int32_t layer, const hostapi::HostRGB* color) {
  int32_t status = 0;
  if (Layer(doc, layer, &status) == nullptr) return status;
  if (color == nullptr) return hostapi::kErrBadParam;
  return Change(doc, layer, [color](HostLayer& l) { l.color = *color; });
}

// With position -1 the layer moves to the start of the list (the back); otherwise it goes just
// after the layer whose id is position. Example: [1,2,3] with layer 1 and position 3 becomes [2,3]
// and then [2,3,1].
int32_t MoveLayer(int32_t doc, int32_t layer, int32_t position) {
  int32_t status = 0;
  if (Layer(doc, layer, &status) == nullptr) return status;
  std::vector<HostLayer>& list = Doc(doc)->layers.layers;
  // A position equal to the layer is refused, because the layer is removed before position is
  // searched for.
  if (position != -1 && (position == layer || Doc(doc)->layers.Find(position) == nullptr))
    return hostapi::kErrBadParam;
  // Always found, because Layer succeeded above.
  auto it = std::find_if(list.begin(), list.end(), [layer](const HostLayer& l) { return l.id == layer; });
  const HostLayer moved = *it;
  list.erase(it);
  // The search for position runs on the list after the erase.
  auto at = list.begin();
  if (position != -1)
    at = std::find_if(list.begin(), list.end(), [position](const HostLayer& l) { return l.id == position; }) +
         1;
  list.insert(at, moved);
  return 0;
}

// The boxes of a document on a layer.
std::vector<int32_t> BoxesOnLayer(int32_t docRef, int32_t layer) {
  std::vector<int32_t> ids;
  for (const auto& [id, box] : Boxes().boxes())
    if (box.document == docRef && box.layer == layer) ids.push_back(id);
  return ids;
}

// The third argument is ignored; the boxes on the layer are removed with it rather than moved.
int32_t DeleteLayer(int32_t doc, int32_t layer, int32_t) {
  int32_t status = 0;
  if (Layer(doc, layer, &status) == nullptr) return status;
  HostDocument* d = Doc(doc);
  if (layer == kDefaultLayerId) return hostapi::kErrBadParam;  // the Default layer stays
  // Reads each box's spread before removing the box, then takes the id off that spread's box list
  // so the spread keeps no stale id.
  for (int32_t id : BoxesOnLayer(d->ref, layer)) {
    const SpreadAccess s = FindSpread(Boxes().BoxById(id)->spread);
    if (s) std::erase(s.spread->boxes, id);
    Boxes().RemoveBox(id);
  }
  std::erase_if(d->layers.layers, [layer](const HostLayer& l) { return l.id == layer; });
  // The active layer falls back to Default so the document always has an active layer that exists.
  if (d->layers.active == layer) d->layers.active = kDefaultLayerId;
  return 0;
}

// Only checks that the box exists; nothing else is done.
int32_t UpdateBoxLayer(int32_t box) { return Boxes().BoxById(box) != nullptr ? 0 : hostapi::kErrBadId; }

int32_t MoveBoxToLayer(int32_t boxId, int32_t layer) {
  HostBox* box = Boxes().BoxById(boxId);
  if (box == nullptr) return hostapi::kErrBadId;
  HostDocument* d = Doc(box->document);
  HostLayer* to = d != nullptr ? d->layers.Find(layer) : nullptr;
  if (to == nullptr) return hostapi::kErrBadId;
  const HostLayer* from = d->layers.Find(box->layer);
  // Refused when either the target layer or the box's current layer is locked; a box whose layer
  // no longer exists can still be moved.
  if (to->locked || (from != nullptr && from->locked)) return hostapi::kErrBadParam;
  box->layer = layer;
  return 0;
}

int32_t ApplyDropShadow(int32_t boxId, const hostapi::HostDropShadowRecord* shadow) {
  HostBox* box = Boxes().BoxById(boxId);
  if (box == nullptr) return hostapi::kErrBadId;
  // Distance and size must be non-negative, and opacity and shade must lie in 0..kFixedOne; angle,
  // colour and multiply are stored unchecked.
  if (shadow == nullptr || shadow->distance < 0 || shadow->size < 0 || shadow->opacity < 0 ||
      shadow->opacity > hostapi::kFixedOne || shadow->shade < 0 || shadow->shade > hostapi::kFixedOne)
    return hostapi::kErrBadParam;
  box->dropShadow = *shadow;
  return 0;
}

}  // namespace

// Binds each host layer and drop-shadow function tag to its implementation above.
void RegisterLayerFunctions(Host& host) {
  host.Implement<fn::XTLayerNameExists>(&LayerNameExists);
  host.Implement<fn::XTSetActiveLayer>(&SetActiveLayer);
  host.Implement<fn::XTNewLayer>(&NewLayer);
  host.Implement<fn::XTShowLayer>(&ShowLayer);
  host.Implement<fn::XTHideLayer>(&HideLayer);
  host.Implement<fn::XTLockLayer>(&LockLayer);
  host.Implement<fn::XTUnlockLayer>(&UnlockLayer);
  host.Implement<fn::XTSetLayerPrintable>(&SetLayerPrintable);
  host.Implement<fn::XTSetLayerColor>(&SetLayerColor);
  host.Implement<fn::XTMoveLayer>(&MoveLayer);
  host.Implement<fn::XTDeleteLayer>(&DeleteLayer);
  host.Implement<fn::XTSetLayerKeepRunaround>(&SetLayerKeepRunaround);
  host.Implement<fn::XTUpdateBoxLayer>(&UpdateBoxLayer);
  host.Implement<fn::XTMoveBoxToLayer>(&MoveBoxToLayer);
  host.Implement<fn::XTApplyDropShadow>(&ApplyDropShadow);
}

}  // namespace hostsim
