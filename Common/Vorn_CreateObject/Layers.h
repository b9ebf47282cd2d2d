// Host layers of a conversion ("AddLayers"): one per InDesign layer, plus the two layers that
// collect run-around boxes when Fix RunArounds is on; the layer pass that puts boxes on their
// layers after the spreads; and the clean-up after the build.
#pragma once

#include <cstdint>

#include "Common/ReadInDesign/ConversionStages.h"

namespace vorn {

inline constexpr char kRunAroundLayerName[] = "VornRunAroundLayer";
inline constexpr char kIgnoreRunAroundLayerName[] = "VornIgnRunAroundLayer";

// Appends a layer record for a run-around layer (made with the array when the context has none).
void AppendLayerRecord(ConversionContext* ctx, const char* name);
// Makes the host layer of the first layer record; its id, 0 when none was made.
int32_t CreateFirstLayer(ConversionContext* ctx);
// The layer pass ("mastLayers"): strips the layer tags of master boxes and puts every document
// box with a layer tag on its layer. Nothing with fewer than two layer records.
void AssignItemLayers(ConversionContext* ctx);
// Deletes run-around layers that received no box; puts the first layer at the back, makes it
// the active layer and locks it when its InDesign layer is locked.
void CleanUpRunAroundLayers(ConversionContext* ctx);

// A copy of the layer record of an InDesign layer uid; false when there is none.
bool FindLayerRecord(ConversionContext* ctx, int32_t uid, LayerRecord* out);
// The host layer for a box of layer record r: the ignore-run-around layer for a box that ignores
// wrap, the run-around layer for a box with a run-around (Fix RunArounds on), else r's own layer.
// Counts the box into the run-around layer state.
int32_t ChooseBoxLayer(ConversionContext* ctx, const LayerRecord& r, int32_t ignoreWrap,
                       int32_t runaroundKind);
// Moves a box to a host layer (a locked layer is unlocked around the move); a layer id of 0 or
// less leaves the box where it is. The host is told about the box either way.
void PutBoxOnLayer(ConversionContext* ctx, int32_t box, int32_t layer);

}  // namespace vorn
