// "AddLayers", the layer pass after the spreads and the clean-up of the run-around layers.
#include "Common/Vorn_CreateObject/Layers.h"

#include <string>

#include "Common/ReadInDesign/Swatches.h"
#include "Common/Vorn_CreateObject/BoxRecordOps.h"
#include "Common/Vorn_CreateObject/BoxTags.h"
#include "Common/Vorn_CreateObject/Colors.h"
#include "Common/Vorn_CreateObject/PageOps.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"
#include "Win/Prefs.h"
#include "framework/KVPathText.h"

namespace vorn {

namespace {

constexpr int32_t kLayerGrowStep = 8;
constexpr char kTakenSuffix[] = "_2";
constexpr int32_t kNoHostLayer = -1;  // the active layer when the first layer could not be made

// The layer records under one lock for the lifetime of the object; no records when the context
// has none (or the array is not one of layer records).
class LockedLayers {
 public:
  explicit LockedLayers(ConversionContext* ctx) : handle_(ctx->recordArrays.layers) {
    if (MemHandleElementSize(handle_) != int32_t(sizeof(LayerRecord))) return;
    count_ = MemHandleCount(handle_);
    records_ = count_ > 0 ? static_cast<LayerRecord*>(LockMemHandle(handle_)) : nullptr;
    if (records_ == nullptr) count_ = 0;
  }
  ~LockedLayers() {
    if (records_ != nullptr) UnlockMemHandle(handle_);
  }
  LockedLayers(const LockedLayers&) = delete;
  LockedLayers& operator=(const LockedLayers&) = delete;

  int32_t count() const { return count_; }
  LayerRecord& operator[](int32_t i) { return records_[i]; }
  LayerRecord* begin() { return records_; }
  LayerRecord* end() { return records_ + count_; }

 private:
  MemHandle handle_;
  LayerRecord* records_ = nullptr;
  int32_t count_ = 0;
};

bool FixRunArounds() { return ConversionOptions.fixRunArounds != 0; }

// The host layer for a record under its name, or under the name with "_2" when the document
// already has the first; -1 when both are taken or the host makes none.
int32_t NewHostLayer(ConversionContext* ctx, const LayerRecord& r) {
  std::string name = PathUnitsToText(r.name.units, TextRecUnitsInUse(&r.name));
  if (XTLayerNameExists(ctx->hostDocument, 0, name.c_str()) != 0) {
    name += kTakenSuffix;
    if (XTLayerNameExists(ctx->hostDocument, 0, name.c_str()) != 0) return -1;
  }
  int32_t id = 0;
  if (XTNewLayer(ctx->hostDocument, name.c_str(), &id) != 0 || id <= 0) {
    VORN_LOG("The host made no layer \"%s\"", name.c_str());
    return -1;
  }
  return id;
}

// A layer's colour names a swatch of the document or an object of the file (InDesign keeps the
// colours of layers as objects of their own); for any other id the host keeps its colour.
bool LayerColorKnown(ConversionContext* ctx, int32_t id) {
  {
    const SwatchListLock list(ctx->recordArrays.swatches);
    if (list.Find(id) != nullptr) return true;
  }
  return IsPagedFormat(*ctx) ? FindObjectEntry(*ctx, id, false) != nullptr
                             : FindDirEntry(*ctx, id) != nullptr;
}

// Visibility, printing, lock, keep-runaround and colour of a new host layer.
void SetLayerSettings(ConversionContext* ctx, LayerRecord& r, bool keepUnlocked) {
  const int32_t doc = ctx->hostDocument;
  const int32_t id = r.hostLayerId;
  if (r.valueA != 0) {
    XTShowLayer(doc, id);
  } else {
    XTHideLayer(doc, id);
  }
  XTSetLayerPrintable(doc, id, r.valueD == 0 ? 1 : 0);
  if (r.valueB != 0 && !keepUnlocked) {
    XTLockLayer(doc, id);
  } else {
    XTUnlockLayer(doc, id);
  }
  XTSetLayerKeepRunaround(doc, id, int16_t(r.valueC));
  SwatchRecord swatch{};
  if (LayerColorKnown(ctx, r.colour) && FindSwatchById(ctx, &swatch, r.colour) != 0) {
    for (int i = 0; i < 3; ++i) r.builderColour[i] = swatch.rgb[i];
    const hostapi::HostRGB rgb{r.builderColour[0], r.builderColour[1], r.builderColour[2]};
    XTSetLayerColor(doc, id, &rgb);
  }
}

// Makes a record's host layer with its settings; answers its id, -1 when none was made.
int32_t MakeLayer(ConversionContext* ctx, LayerRecord& r, bool first) {
  r.hostLayerId = NewHostLayer(ctx, r);
  if (r.hostLayerId > 0) SetLayerSettings(ctx, r, first);
  return r.hostLayerId;
}

int32_t PositiveId(int32_t id) { return id > 0 ? id : 0; }

}  // namespace

void AppendLayerRecord(ConversionContext* ctx, const char* name) {
  MemHandle& layers = ctx->recordArrays.layers;
  if (layers == 0) layers = NewMemHandle(int32_t(sizeof(LayerRecord)), 0, kLayerGrowStep, 1);
  auto* r = static_cast<LayerRecord*>(AppendMemHandleElements(layers, 1, 1));
  if (r == nullptr) return;
  r->uid = -1;
  r->hostLayerId = -1;
  r->colour = -1;
  r->valueA = 1;
  NarrowToTextRec(name, &r->name);
  UnlockMemHandle(layers);
}

int32_t CreateFirstLayer(ConversionContext* ctx) {
  LockedLayers layers(ctx);
  if (layers.count() == 0) return 0;
  return PositiveId(MakeLayer(ctx, layers[0], true));
}

void CreateLayers(ConversionContext* ctx) {
  if (ctx == nullptr) return;
  const bool fix = FixRunArounds();
  if (fix) {
    AppendLayerRecord(ctx, kRunAroundLayerName);
    AppendLayerRecord(ctx, kIgnoreRunAroundLayerName);
  }
  RunAroundLayerState& state = ctx->runAroundLayers;
  {
    // The first record's layer is made last, by CreateFirstLayer; the others in order.
    LockedLayers layers(ctx);
    for (int32_t i = 1; i < layers.count(); ++i) MakeLayer(ctx, layers[i], false);
  }
  state.firstLayer = CreateFirstLayer(ctx);
  if (fix) {
    LockedLayers layers(ctx);
    const int32_t n = layers.count();
    state.runAroundLayer = n >= 2 ? PositiveId(layers[n - 2].hostLayerId) : 0;
    state.ignoreLayer = n >= 1 ? PositiveId(layers[n - 1].hostLayerId) : 0;
  }
  // Without a first layer of its own the document's boxes go on the host's default layer.
  XTSetActiveLayer(ctx->hostDocument, state.firstLayer != 0 ? state.firstLayer : kNoHostLayer);
}

bool FindLayerRecord(ConversionContext* ctx, int32_t uid, LayerRecord* out) {
  LockedLayers layers(ctx);
  for (const LayerRecord& r : layers)
    if (r.uid == uid) {
      *out = r;
      return true;
    }
  return false;
}

int32_t ChooseBoxLayer(ConversionContext* ctx, const LayerRecord& r, int32_t ignoreWrap,
                       int32_t runaroundKind) {
  RunAroundLayerState& s = ctx->runAroundLayers;
  if (FixRunArounds() && s.ignoreLayer != 0 && ignoreWrap != 0) {
    ++s.ignoreCount;
    return s.ignoreLayer;
  }
  if (FixRunArounds() && s.runAroundLayer != 0 && runaroundKind != 0) {
    ++s.runAroundCount;
    return s.runAroundLayer;
  }
  return r.hostLayerId;
}

void PutBoxOnLayer(ConversionContext* ctx, int32_t box, int32_t layer) {
  if (layer > 0) {
    // The lock is the target layer's own; the first layer stays unlocked until the clean-up.
    bool locked = false;
    {
      LockedLayers layers(ctx);
      for (const LayerRecord& r : layers)
        if (r.hostLayerId == layer) locked = r.valueB != 0 && layer != ctx->runAroundLayers.firstLayer;
    }
    if (locked) XTUnlockLayer(ctx->hostDocument, layer);
    XTMoveBoxToLayer(box, layer);
    XTUpdateBoxLayer(box);
    if (locked) XTLockLayer(ctx->hostDocument, layer);
    return;
  }
  XTUpdateBoxLayer(box);
}

namespace {

// Reads and removes a box's layer and ignore-wrap tags; false when it has no layer tag.
bool TakeLayerTags(int32_t box, int32_t* layerUid, int32_t* ignoreWrap) {
  if (!ReadBoxTag(box, kTagLayer, layerUid)) return false;
  if (!ReadBoxTag(box, kTagIgnoreWrap, ignoreWrap)) *ignoreWrap = 0;
  RemoveBoxTag(box, kTagLayer);
  RemoveBoxTag(box, kTagIgnoreWrap);
  return true;
}

void LayerPassOnSpread(ConversionContext* ctx, int32_t spread) {
  ForEachBoxOfSpread(ctx->hostDocument, spread, 1, [ctx](int32_t box) {
    int32_t uid = 0, ignoreWrap = 0;
    if (!TakeLayerTags(box, &uid, &ignoreWrap)) return;
    LayerRecord r{};
    if (!FindLayerRecord(ctx, uid, &r)) return;
    PutBoxOnLayer(ctx, box, ChooseBoxLayer(ctx, r, ignoreWrap, GetBoxRunaroundType(box)));
  });
}

}  // namespace

void AssignItemLayers(ConversionContext* ctx) {
  {
    LockedLayers layers(ctx);
    if (layers.count() < 2) return;
  }
  const int32_t doc = ctx->hostDocument;
  int32_t lastMaster = 0;
  XTGetSpreadCount(doc, 1, &lastMaster);
  for (int32_t k = 3; k <= lastMaster; ++k) {
    ShowStepLabel(ctx, "mstLaySprd");
    ShowMasterPage(doc, k - 2);
    ForEachBoxOfSpread(doc, k, 1, [](int32_t box) {
      int32_t uid = 0, ignoreWrap = 0;
      TakeLayerTags(box, &uid, &ignoreWrap);
    });
  }
  XTGoToSpread(doc, 1);
  ShowMasterPage(doc, 0);
  int32_t spreads = 0;
  XTGetSpreadCount(doc, 0, &spreads);
  for (int32_t k = 1; k <= spreads; ++k) {
    ShowStepLabel(ctx, "laySprd");
    LayerPassOnSpread(ctx, k);
  }
}

void CleanUpRunAroundLayers(ConversionContext* ctx) {
  RunAroundLayerState& s = ctx->runAroundLayers;
  const int32_t doc = ctx->hostDocument;
  if (s.runAroundCount == 0 && s.runAroundLayer != 0) XTDeleteLayer(doc, s.runAroundLayer, 0);
  s.runAroundLayer = 0;
  if (s.ignoreCount == 0 && s.ignoreLayer != 0) XTDeleteLayer(doc, s.ignoreLayer, 0);
  s.ignoreLayer = 0;
  if (s.firstLayer == 0) return;
  XTMoveLayer(doc, s.firstLayer, -1);
  XTSetActiveLayer(doc, s.firstLayer);
  LockedLayers layers(ctx);
  if (layers.count() > 0 && layers[0].valueB != 0) XTLockLayer(doc, s.firstLayer);
}

}  // namespace vorn
