// The document model: the records the reader makes of a document's lists and keeps in the
// conversion context until the document is done.
//
// Chains (spreads, spread layers, font families and faces, styles, page items) are singly linked
// nodes, each a zero-filled SizedBlock; arrays (layers, text chains, groups, tables, anchored
// items) are MemHandles of records. Every record here is plain data: no constructor does work
// and no destructor runs, so nodes are made with NewModelNode and freed with FreeSizedBlock.
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>

#include "Common/ReadInDesign/IDString.h"
#include "Common/ReadInDesign/ItemNode.h"
#include "Common/ReadInDesign/ObjectStore.h"
#include "Common/ReadInDesign/TextAttrBlock.h"
#include "framework/MemHandle.h"
#include "framework/TextRec.h"

namespace vorn {

// One layer of one spread: which layer (770), which items (771) and the items read.
struct SpreadLayerRecord {
  int32_t uid = 0;
  AttrRecord* itemList = nullptr;  // 771: int32 count at 8, item uids from 12
  AttrRecord* layerRef = nullptr;  // 770: int32 layer uid at 0, int16 kind at 4
  ItemNode* items = nullptr;       // the objects of 771; in a master spread's first layer: its pages
  SpreadLayerRecord* next = nullptr;
};

// One spread or master spread.
struct SpreadRecord {
  int32_t uid = 0;
  AttrRecord* childLists = nullptr;  // 1283: int32 count at 8, spread-layer uids from 12
  AttrRecord* attr5122 = nullptr;
  AttrRecord* transform = nullptr;  // 337
  SpreadLayerRecord* layers = nullptr;
  AttrRecord* attr5133 = nullptr;
  SpreadRecord* next = nullptr;
};

// One layer of the document, an element of the layer array. The six values are carried from
// the layer data for the builder.
struct LayerRecord {
  int32_t uid;          // the layer object's uid
  int32_t hostLayerId;  // 0 from the reader; the builder's layer, -1 when it skipped the layer
  TextRec name;
  int32_t colour;             // uid of a swatch
  uint16_t builderColour[3];  // the layer colour for the host (RGB), written by the builder
  int32_t valueA;             // int16 at data + 2
  int32_t valueB;             // int16 at data + 0
  int32_t valueC;             // the int16 after the name (from version 3)
  int32_t valueD;             // version 5 on: 1 when the int16 at data + 4 is 0
  int32_t valueE;             // int16 at data + 6 (data + 4 before version 5)
  int32_t valueF;             // int16 at data + 8 (data + 6 before version 5)
};

// One face of a font family. The builder compares names[0] with a run's face name and uses
// names[1] and names[2] when it has to make a font.
struct FontFaceRecord {
  int16_t hostFontId = -1;  // -1 until the builder resolves the face
  int16_t hostFaceValue = 0;
  DocString names[6];  // names 1 to 6
  // UTF-8: the face's name (name 1) from its UTF-16 form, where the data holds one of the name
  // that name 1 gives with its non-ASCII characters escaped ("<30DF>"); empty otherwise.
  DocString unicodeName;
  FontFaceRecord* next = nullptr;
};

struct FontFamilyRecord {
  DocString familyName;
  // UTF-8: the family's name from its UTF-16 form, where the data holds one right after a name
  // whose non-ASCII characters are escaped ("<30BD><30FC>..."); empty otherwise.
  DocString unicodeName;
  int32_t uid = 0;
  int16_t hostFontId = -1;
  int16_t hostFaceValue = 0;
  DocString secondName;  // Japanese documents, old form
  int16_t kind = 0;
  int16_t value1 = 0;
  int16_t value2 = 0;
  int16_t value3 = 0;
  int16_t faceCount = 0;
  FontFaceRecord* faces = nullptr;
  FontFamilyRecord* next = nullptr;
};

// One node of a character or paragraph style chain (a style group or a style).
struct StyleRecord {
  int32_t uid = 0;
  DocString name;                   // written by the builder: the display name, UTF-8
  AttrRecord* styleData = nullptr;  // 560: next-style uid at 0, based-on uid at 4, the name further on
  AttrRecord* attrList = nullptr;   // 575: the style's own text attributes
  TextAttrBlock block;              // filled when the builder resolves the style
  int32_t resolved = 0;
  int32_t resolvedBasedOn = 0;      // the style the block was resolved from; 0: none (or a cycle)
  DocString groupName;                // 10450, UTF-8
  AttrRecord* groupRecord = nullptr;  // 10468: uid of the style's group at 4
  StyleRecord* next = nullptr;
};

// One text frame of a chain of linked frames. A frame of several columns has one frame object
// per column in the chain's list, one after the other; the frame that follows it names the last.
struct ThreadRecord {
  int32_t box;               // host box of the frame
  int32_t previousFrameUid;  // 0 for the chain's first frame
  MemHandle frameList;       // first frame only: every frame uid of the chain, in order
  int32_t columns;           // the frame's places in the list (0 counts as 1)
};

// One group met by the item walk.
struct GroupRecord {
  ItemNode* itemNode;  // the group's node, read by nothing after the group's conversion
  MemHandle members;   // int32 host box ids in member order, 0 for a member without a box
  int32_t parent;      // the record (index + 1) of the group that holds this one, 0 for none
  int32_t parentSlot;  // this group's place in its parent's member list
};

// One box anchored in text, waiting to be pasted.
struct AnchoredItemEntry {
  int32_t textBox;
  int32_t anchoredBox;
  int32_t textPosition;
};
static_assert(sizeof(AnchoredItemEntry) == 12, "anchored-item entries are 12 bytes");

// One row of a table (the row list, attribute 46614).
struct TableRowRecord {
  int32_t reserved;
  double height;  // 46621, points
  int32_t value66567;
  int32_t value46753;
};

// The edge settings of a table's outer edges or of one cell, side 0..3 for left, top, right and
// bottom. Weights in 16.16 points, shades as 16.16 fractions, colours as host colour indexes,
// styles as host line styles.
struct TableEdgeSettings {
  double weights[4];
  double shades[4];
  int32_t colours[4];
  int32_t styles[4];
  int32_t values[4];
  int32_t gapColours[4];
  double gapShades[4];
  int32_t gapValues[4];
};

// One of the table's two line groups (46687 ... and 46688 ...).
struct TableLineSettings {
  int32_t strokeType;
  double tint;
  int32_t value;
  int32_t colour;
  double colourTint;
  int32_t gapValue;
};

// One table of a story; its cells (TableCell, Tables.h) are one array of rows x columns, row by
// row.
struct TableRecord {
  double bounds[4];  // top, left, bottom, right
  MemHandle cells;   // rows x columns cells, row by row; none when they could not be had
  int32_t hostTable;
  int32_t anchorTag;  // the "TM" tag of the table's marker in the story
  int32_t columns;
  int32_t rows;
  int32_t headerRows;
  int32_t footerRows;
  MemHandle columnWidths;  // int32 per column
  MemHandle rowHeights;    // int32 per row
  MemHandle rowRecords;    // TableRowRecord per row
  TableEdgeSettings edges;  // the defaults where the table's own list (46696) gives none
  int32_t bordersGiven[4];  // 1 for a side (left, top, right, bottom) the table's own list sets
  TableLineSettings firstLines;
  TableLineSettings secondLines;
  double values46690_46691[2];
  int32_t modelUid;  // the table model: the owner of the cells' text ranges in the story
};

// A new zero-filled node of a chain, or none when the memory cannot be had.
template <typename T>
T* NewModelNode() {
  static_assert(std::is_trivially_destructible_v<T>, "model nodes are freed without a destructor");
  void* block = NewSizedBlock(int32_t(sizeof(T)), 1);
  return block != nullptr ? new (block) T{} : nullptr;
}

// Puts a record into a slot, freeing the record the slot held.
inline void ReplaceSlot(AttrRecord** slot, AttrRecord* record) {
  FreeAttrList(*slot);
  *slot = record;
}

}  // namespace vorn
