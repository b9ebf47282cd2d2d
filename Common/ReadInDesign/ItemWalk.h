// The item walk: turns the page items of one spread into boxes. The builder's spread stages set
// up each page and call ConvertSpreadItems once per spread; it walks the spread's items layer by
// layer, and ConvertPageItem fills one BoxRecord per frame and hands it to the builder's box
// installer. Afterwards the frame's story, nested content or picture is read. Guides and groups
// take their own paths (ReadGuide, ReadGroup).
//
// Everything the walk hands to other components goes through an ItemWalkSink: by default the
// builder and the story and picture readers; tests and the dump tool put a sink of their own in
// place to see every box, guide and group.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/ReadInDesign/BoxRecord.h"
#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/Geometry.h"

namespace vorn {

struct SwatchRecord;

// Item classes the walk tells apart.
constexpr int32_t kGuideClass = 13057;
constexpr int32_t kGroupClass = 1025;
constexpr int32_t kSplineItemClass = 25089;
constexpr int32_t kTextFrameClass = 611;

// The horizontal and vertical scale of an item's transform.
struct ItemScale {
  double x = 1;
  double y = 1;
};

// One ruler guide as the walk gives it to the builder.
struct GuideRequest {
  int32_t kind;         // 1 vertical (a position across), 2 horizontal
  double position;      // 16.16 points on the host page
  int32_t number;       // the page number, or the spread index for a spread guide
  int32_t spreadGuide;  // 1 for a guide of the spread, 0 for a guide of a page
  int32_t itemUid;      // on master pages: the guide's uid when pages override it, else 0
};

// The copy of a master item on one host page, which an item of that page stands in for.
struct MasterCopy {
  int32_t spread;      // the host spread being built (the current page record's)
  int32_t page;        // the host page that carries the copy, numbered in the view shown
  int32_t masterItem;  // the master item's uid
};

class ItemWalkSink {
 public:
  virtual ~ItemWalkSink() = default;
  // The box installer (BuildBoxFromItem): writes the host box id into the record.
  virtual int32_t InstallBox(ConversionContext* ctx, const ItemNode& item, BoxRecord* box);
  // A ruler guide (CreateRulerGuide).
  virtual void AddGuide(ConversionContext* ctx, const ItemNode& item, const GuideRequest& guide);
  // The master copy, box or guides, a page's item stands in for (DeleteOverriddenMasterBox,
  // DeleteOverriddenMasterGuide).
  virtual void DeleteOverriddenBox(ConversionContext* ctx, const MasterCopy& copy);
  virtual void DeleteOverriddenGuide(ConversionContext* ctx, const MasterCopy& copy);
  // The record that stands for a colour id (FindSwatchById).
  virtual int FindSwatch(ConversionContext* ctx, SwatchRecord* out, int32_t colourId);
  // The story of a text frame (ReadFrameStory); path flag 1 for its text on a path.
  virtual void ReadStory(ConversionContext* ctx, const ItemNode& item, int32_t box, int32_t pathFlag);
  // The text an item keeps in itself (FillSingleRunTextBox).
  virtual void FillSingleRun(ConversionContext* ctx, int32_t box, const AttrRecord* text,
                             const ItemScale& scale);
  // The picture of a picture frame (ReadPlacedGraphic).
  virtual void ReadPicture(ConversionContext* ctx, const AttrRecord* contentList, BoxRecord* box,
                           const DocMatrix& frameTransform);
  // A group was read: its members in order and the box id each produced (0 for none). Nothing
  // by default.
  virtual void GroupRead(ConversionContext* ctx, const ItemNode& group, const ItemNode* members,
                         const int32_t* boxIds, int32_t count);
};

// The sink the walk uses now.
ItemWalkSink& CurrentItemWalkSink();
// Puts a sink in place (none: the default) and answers the one it replaces.
ItemWalkSink* SetItemWalkSink(ItemWalkSink* sink);

// ---- The walk ----

// Converts every item of one spread, layer by layer in the document's layer order. The page
// origins and the current page record are set by the caller; the spread's first page gives the
// top edge the items are measured from.
void ConvertSpreadItems(ConversionContext* ctx, const SpreadRecord* spread);
// Converts one item: the host box id of a frame; 0 for guides, groups, override lists and items
// that made no box.
int32_t ConvertPageItem(ConversionContext* ctx, ItemNode* node, int32_t layerUid, const DocMatrix* parent,
                        const AnchorInfo* anchor);
// The class of the item itself (the object its content list was read from); 0 without one.
int32_t ItemClassOf(const ConversionContext* ctx, const ItemNode* node);
// A group's members, each converted with the group's transform; one GroupRecord. Answers the
// stop status.
int32_t ReadGroup(ConversionContext* ctx, ItemNode* node, int32_t layerUid, const DocMatrix* parent);
// A ruler guide.
void ReadGuide(ConversionContext* ctx, const ItemNode* node);
// True when the host pages of a document spread are made from its last page node to its first
// (the flag of preference 1331): host page j of the spread is made for node n - 1 - j, and takes
// its section, margins, columns, master, items and guides. Master spreads pair from the first.
bool PagesMadeFromTheLast(const ConversionContext* ctx);
// A page's list 5124 of the master items it overrides: an int32 count N, then the N master
// items and the N items that stand in their place, each list counted again (N; N uids; N; N
// uids). Damaged when the counts disagree with each other or with the data's length; the uids
// the data holds are read all the same, but a damaged list is not acted on.
struct OverrideList {
  std::vector<int32_t> masterItems;
  std::vector<int32_t> items;
  bool damaged = false;
};
OverrideList ReadOverrideList(ConversionContext* ctx, const AttrRecord* list);
// The master items a page overrides (its list 5124): their copies on the host page made for it
// are deleted. A damaged list is an item problem and deletes nothing.
void DeleteOverriddenItems(ConversionContext* ctx, const ItemNode* node);

// ---- Frames ----

// Content type, shape type and text-frame settings from the frame's content; sets the
// text-on-path flag.
void ClassifyFrameContent(ConversionContext* ctx, const ItemNode* node, BoxRecord* box, int32_t* textOnPath);
// The box's (or, with the picture flag, a picture's) text wrap into the box run-around block.
void ReadTextWrap(ConversionContext* ctx, const AttrRecord* wrap, BoxRecord* box, int32_t pictureFlag);
// Stroke, fill, blend and effect groups (attribute 28163) into the box.
void ReadGraphicAttrs(ConversionContext* ctx, BoxRecord* box, const AttrRecord* attrs);
// The host line style of an InDesign stroke type.
int32_t MapStrokeType(int32_t strokeType);

// ---- What the walk calls in other components ----

// Box installer: 0, or -108 when the host gives no box record.
int32_t BuildBoxFromItem(ConversionContext* ctx, BoxRecord* box);
// Guides and master copies on the current document.
int32_t CreateRulerGuide(int32_t kind, double position, int32_t number, int32_t which, int32_t itemId);
void DeleteOverriddenMasterBox(ConversionContext* ctx, int32_t spreadIndex, int32_t page, int32_t itemId);
void DeleteOverriddenMasterGuide(ConversionContext* ctx, int32_t spreadIndex, int32_t page, int32_t itemId);
// Anchored boxes and groups, after each top-level item.
int32_t PasteAnchoredBoxes(ConversionContext* ctx);
void BuildGroups(ConversionContext* ctx);
// Stories: a frame's story, the text an item keeps in itself, and the run ranges of the stories
// read for a top-level item.
void ReadFrameStory(ConversionContext* ctx, const ItemNode* item, int32_t box, int32_t pathFlag);
void FillSingleRunTextBox(ConversionContext* ctx, int32_t textBox, const AttrRecord* text,
                          const ItemScale* scale);
void FreeRunRanges(ConversionContext* ctx);
// Pictures: the placed graphic of a picture frame.
void ReadPlacedGraphic(ConversionContext* ctx, const AttrRecord* contentList, BoxRecord* box,
                       const DocMatrix& frameTransform);

}  // namespace vorn
