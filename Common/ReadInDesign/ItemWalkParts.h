// What the item walk's source files share: small readers of attribute data and the steps one
// file gives the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "Common/ReadInDesign/ItemWalk.h"
#include "Common/ReadInDesign/SpreadExtent.h"

namespace vorn {

// Values at an offset of a record's data, in the data order (0 when the data does not reach).
int16_t AttrInt16At(const ConversionContext* ctx, const AttrRecord* r, size_t offset);
int32_t AttrInt32At(const ConversionContext* ctx, const AttrRecord* r, size_t offset);
double AttrDoubleAt(const ConversionContext* ctx, const AttrRecord* r, size_t offset);

// Walks the groups of a graphic attribute list (28163) and hands every value to apply with its
// group's attribute id; false when a count or size reaches past its data (the values before it
// were handed over).
using GraphicValueVisitor = std::function<void(int32_t id, double value)>;
bool ForEachGraphicValue(ConversionContext* ctx, const AttrRecord* attrs, const GraphicValueVisitor& apply);

// The class of an object from the index (0 when it is not indexed).
int32_t ObjectClass(const ConversionContext* ctx, int32_t uid);
// A transform attribute (337, 1037 ...), or the identity without one; a transform cut short or
// not finite adds 1 to the item problems and gives the identity.
DocMatrix ReadItemTransform(ConversionContext* ctx, const AttrRecord* attr);
// The uid a master item carries to its box or guide: its own when pages override it (5157), else 0.
int32_t OverriddenMasterUid(const ConversionContext* ctx, const ItemNode* node);
// Bounds, angles, mirror flag, shape and outline of a frame with transform m; its scales into
// *scale. False when the frame makes no box (no path geometry, or neither path nor bounds).
bool PlaceFrame(ConversionContext* ctx, const ItemNode* node, const DocMatrix& m, bool textOnPath,
                BoxRecord* box, ItemScale* scale);
// The host colour and tint of a colour id; false when no swatch answers or it is the None swatch.
bool LookUpColour(ConversionContext* ctx, double id, int32_t* colour, double* tint);
// A fill colour id into a host colour and tint: a plain swatch, or a gradient whose ends give the
// colour and the blend settings. False (nothing changed) when no swatch answers or it is None.
bool FillFromSwatch(ConversionContext* ctx, int32_t id, int32_t* colour, double* tint, BlendSettings* blend);
// One frame: its box record, the installer, then its story or nested content.
int32_t ConvertFrame(ConversionContext* ctx, ItemNode* node, int32_t layerUid, const DocMatrix* parent,
                     const AnchorInfo* anchor);

// ---- The pages of the walk and the master copies its items stand in for (ItemOverrides.cpp) ----

// The extent of a bounds rectangle (340) mapped by m; empty without one, or when it is not finite.
SpreadExtent RectExtent(ConversionContext* ctx, const AttrRecord* bounds, const DocMatrix& m);

// Takes the pages of the spread the walk is to convert (ctx->walkPages), unless they are taken
// already: from the document's record of the spread (the walk may be given a part of it).
void TakeWalkPages(ConversionContext* ctx, const SpreadRecord* spread);
// The place of a page's host page among those made for its spread (from 0); 0 when the spread
// does not hold the page.
int32_t PageIndexInSpread(const ConversionContext* ctx, int32_t spreadUid, int32_t pageUid);
// The place of the page of the walk's spread that stands at x (points across the spread), or of
// the nearest.
int32_t PagePlaceAt(const ConversionContext* ctx, double x);
// An item that names the master item it stands in for (5156), outside master mode: the master's
// copy goes from the page whose override list names the item, else from the page at `place`
// (the item's own). Boxes or guides as `guide` says.
void DeleteCopyOverriddenBy(ConversionContext* ctx, const ItemNode* node, int32_t place, bool guide);

}  // namespace vorn
