// Inside the stand-in host: finding layouts, spreads, pages and boxes, laying out pages,
// applying masters, checking box records, shapes as data, and the saved form of a layout.
#pragma once

#include <climits>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "hostsim/Host.h"

namespace hostsim {

using hostapi::Fixed;

// ---- Shapes as data ----
struct ShapeData {
  hostapi::HostShapeHeader header{};
  std::vector<hostapi::HostShapePoint> points;
};
ShapeData ReadShape(const HostMemoryBlock& block);
void WriteShape(HostMemoryBlock& block, const ShapeData& s);
// The exact bounds of the curves of one contour (or of all for -1); false without points.
bool OutlineBounds(const ShapeData& s, int32_t contour, Fixed out[4]);

// A computed coordinate as a 16.16 value: whether it is one, and the nearest one (0 for not a
// number). The host never converts a value out of range: it refuses the call or holds it.
inline bool InFixedRange(double v) { return v >= double(INT32_MIN) && v <= double(INT32_MAX); }
Fixed SaturatedFixed(double v);

// ---- Layouts, views, spreads and pages ----
struct LayoutAccess {
  HostDocument* doc = nullptr;
  HostLayout* layout = nullptr;
  explicit operator bool() const { return layout != nullptr; }
  LayoutContent& content() const { return layout->content; }
};
// The first layout of a document reference, or the layout of a layout reference.
LayoutAccess FindLayout(int32_t ref);

inline bool MasterView(const LayoutContent& c) { return c.shownMaster != 0; }
int32_t SpreadCount(const LayoutContent& c, bool masterView);
// Spread `index` (from 1) of a view, or none.
HostSpread* SpreadAt(LayoutContent& c, bool masterView, int32_t index);
int32_t PageCount(const LayoutContent& c, bool masterView);

struct PagePlace {
  HostSpread* spread = nullptr;
  int32_t spreadIndex = 0;  // from 1
  int32_t pageIndex = 0;    // from 0
  explicit operator bool() const { return spread != nullptr; }
  HostPage& page() const { return spread->pages[size_t(pageIndex)]; }
};
PagePlace FindPage(LayoutContent& c, bool masterView, int32_t pageNumber);
// The number of the first page of a spread of a view.
int32_t FirstPageOf(const LayoutContent& c, bool masterView, int32_t spreadIndex);

// A spread anywhere in the host, by its id.
struct SpreadAccess {
  LayoutAccess where;
  HostSpread* spread = nullptr;
  int32_t master = 0;  // the master index of a master spread, 0 for a document spread
  explicit operator bool() const { return spread != nullptr; }
};
SpreadAccess FindSpread(int32_t spreadId);

// Places a spread's pages side by side from their order (left pages left of the spine).
void PlaceSpreadPages(const LayoutContent& c, HostSpread& spread);
// A new page with the layout's size and setup margins, columns and gutter.
HostPage NewPage(const HostLayout& layout, bool left);
// The masters, the first spread with its page and the first section of a new layout, and the
// document's first layer.
void StartLayoutContent(HostDocument& doc, HostLayout& layout);
// Replaces the master items of a document page with copies of master `master`'s items.
void ApplyMasterToPage(HostDocument& doc, LayoutContent& c, HostSpread& spread, size_t pageIndex,
                       int32_t master);

// ---- Boxes ----
// A box's bounds (top, left, bottom, right), from its outline when it has one.
void BoxBounds(const HostBox& box, Fixed out[4]);
// A record's bounds, from its outline when it names one.
void RecordBounds(const hostapi::HostBoxRecord& r, Fixed out[4]);
// Where a box anchored in text stands: the inner top-left corner of the text box whose text holds
// it (lines are not composed here). The box's record is kept relative to that place: the plug-in
// reads it with the anchor at 0, 0, and a record written to the box keeps its size, not its place.
// False for a box that is not anchored.
bool AnchorPlace(const HostBox& box, Fixed* x, Fixed* y);
// Moves a record by dx, dy; the shapes it names are replaced by moved copies (the caller
// disposes of the originals that no box keeps).
void MoveRecord(hostapi::HostBoxRecord& r, Fixed dx, Fixed dy);
// The index of the page of a spread that holds the box's centre, -1 on the pasteboard.
int32_t PageOfBox(const HostSpread& spread, const HostBox& box);
// A new box record with the host's defaults for a content kind and shape type.
hostapi::HostBoxRecord DefaultBoxRecord(int32_t content, int16_t shape);
// 0 when a record may be installed or written back in that document, else a status.
int32_t CheckBoxRecord(const HostDocument* doc, const hostapi::HostBoxRecord& r);
// The spread of the current page of the view shown.
HostSpread* CurrentSpread(LayoutContent& c);

// ---- Sections ----
// The page's number as its section shows it.
std::u16string PageLabel(const LayoutContent& c, int32_t pageNumber);
const char* NumberingName(int32_t style);

// ---- Saved form ----
// masterPages, sections and spreads of a layout (the spreads and every spread's boxes are
// arrays made on write, hostsim/JsonWriter.h).
void AddLayoutContentJson(const HostDocument& doc, const HostLayout& layout, nlohmann::json& out);
nlohmann::json LayersJson(const HostDocument& doc);
// The saved number of every box of a document (host box id -> number): the boxes in saved order,
// master pages first, counted from 1.
std::map<int32_t, int32_t> SavedBoxIds(const HostDocument& doc);
std::string ColorName(const HostDocument& doc, int32_t index);

}  // namespace hostsim
