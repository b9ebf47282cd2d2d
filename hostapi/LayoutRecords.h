// The host's records of a layout that the plug-in reads and writes: the box record (one box, or
// a spread with its pages), its run-around settings, the page record of a page number, guide
// records, shapes, layer colours and the drop-shadow record of the DropShadow XTension.
//
// Every record has a fixed layout of fixed-width fields (lengths and angles 16.16, 65536 = 1 pt
// or 1 degree; percentages 16.16, 65536 = 100 %); the host owns box records and shapes and hands
// the plug-in copies or handles.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hostapi/HostTypes.h"
#include "hostapi/Records.h"

namespace hostapi {

// ---- Box kinds ----
// Content kinds of a box.
constexpr uint8_t kContentNone = 0;
constexpr uint8_t kContentText = 3;
constexpr uint8_t kContentPicture = 4;
// Shape types of a box: 1 line, 5 rectangle, 6-8 rectangles with a corner effect (rounded,
// concave, bevelled), 9 oval, 3, 4, 10, 11 outlines given by a shape (3 and 4 open, 10 and 11
// closed; 4 and 11 are Bézier outlines).
constexpr uint8_t kShapeLine = 1;
constexpr uint8_t kShapeRectangle = 5;
constexpr uint8_t kShapeRounded = 6;
constexpr uint8_t kShapeConcave = 7;
constexpr uint8_t kShapeBevelled = 8;
constexpr uint8_t kShapeOval = 9;
constexpr bool HasCornerEffect(int shape) { return shape >= kShapeRounded && shape <= kShapeBevelled; }
constexpr bool IsOutlineShape(int shape) { return shape == 3 || shape == 4 || shape == 10 || shape == 11; }

// ---- Run-around ----
// Run-around kinds: 0 none, 1 the item's own edges (with outsets), 2 the picture's outline.
struct HostRunaround {
  uint8_t kind;
  uint8_t options[3];  // three option bytes
  int32_t leading;     // a 32-bit value the host keeps
  Fixed firstOffset;
  Fixed outsets[4];  // top, left, bottom, right
  Fixed secondOffset;
  int16_t flags;
  int16_t value;
  Fixed percentage;    // 16.16 fraction
  HostHandle outline;  // a shape (see HostShapeHeader), 0 for none; the host owns it once set
};
static_assert(sizeof(HostRunaround) == 44, "run-around settings are 44 bytes");

// ---- Spread pages ----
// One page of a spread as the spread's box record lists it.
struct HostSpreadPage {
  Fixed rect[4];     // top, left, bottom, right in the layout's coordinates
  Fixed margins[4];  // top, bottom, left, right
  int16_t columns;
  int16_t reserved;
  Fixed gutter;
};
static_assert(sizeof(HostSpreadPage) == 40, "a spread page is 40 bytes");

constexpr int kMaxSpreadPages = 48;
// What a page of a spread record may take: 1 to 30 columns, a gutter of at most 288 pt, margins
// of 0 or more whose two of a side together stay less than the page's height (top and bottom) or
// width (left and right).
constexpr int16_t kMaxPageColumns = 30;
constexpr Fixed kMaxPageGutter = 288 * kFixedOne;

// A box colour index that stands for no colour (the document's colours have indices from 0).
constexpr int16_t kBoxNoColor = -3;

// The columns and gutter a text box or a page takes: 1 to 30 columns, a gutter of 0 to 288 pt.
constexpr int kMinColumns = 1;
constexpr int kMaxColumns = 30;
constexpr Fixed kMaxGutter = 288 * kFixedOne;

// Bits of the box record's flag words.
constexpr uint32_t kBoxNoBackground = 0x1;      // first flags word: no fill
constexpr uint32_t kBoxAnchorCustom = 0x4;      // second flags word: custom anchored position
constexpr uint32_t kBoxPathFlipped = 0x80;      // second flags word: text on a path flipped
constexpr uint32_t kBoxPictureFlipped = 0x100;  // second flags word: picture mirrored
// The edit word: bit 0x2 is set while the plug-in grows a text box.
constexpr uint16_t kBoxBeingGrown = 0x2;

// The record of one box. The same record describes a spread (made by XTGetSpreadBox): then its
// page list holds the spread's pages.
struct HostBoxRecord {
  uint8_t contentKind;  // kContent...
  uint8_t shapeType;    // kShape...
  int16_t reserved0;
  uint32_t flags1;  // kBoxNoBackground; bit 3; bit 4
  uint32_t flags2;  // kBoxAnchorCustom, kBoxPathFlipped, kBoxPictureFlipped; bits 4-6, 13
  // Fill.
  int16_t backgroundColor;  // host colour index
  int16_t backgroundBlend;
  Fixed backgroundShade;
  Fixed backgroundOpacity;
  // Angles.
  Fixed angle;
  Fixed skew;
  // Anchored in text.
  Fixed anchorPosition;
  int32_t anchorValue;
  // Frame and its gaps.
  int16_t frameColor;
  int16_t frameBlend;
  Fixed frameShade;
  Fixed frameOpacity;
  int16_t gapColor;
  int16_t gapBlend;
  Fixed gapShade;
  Fixed gapOpacity;
  Fixed frameWidth;
  uint8_t frameOptions;  // bit 1 no gap colour; bits 2-5 arrowheads
  uint8_t frameOptions2;
  int16_t frameStyle;
  // Geometry: the bounds (top, left, bottom, right); an outline shape with a shape takes its
  // outline (and bounds) from the shape instead.
  Fixed bounds[4];
  HostHandle shape;
  Fixed cornerSize;  // shapes 6-8: the corners' size, twice their radius (a rounded corner's diameter)
  HostRunaround runaround;
  HostRunaround pictureRunaround;
  uint32_t overprint[2];
  // Text boxes.
  uint32_t textFlags;  // bit 3 text-frame option; bit 10 insets differ
  uint8_t columns;
  uint8_t textOption;
  int16_t reserved1;
  Fixed gutter;
  Fixed insets[4];  // top, left, bottom, right
  int32_t textReserved[2];
  int32_t textOptionValues[2];
  uint8_t textOnPath[4];
  // Picture boxes.
  uint16_t pictureFlags;
  uint8_t pictureOverprintPad;
  uint8_t pictureOverprint;
  int16_t pictureBounds[4];  // left, top, right, bottom in points
  int16_t pictureColor;
  int16_t reserved2;
  Fixed pictureShade;
  Fixed pictureOpacity;
  Fixed picturePlacement[4];  // angle, skew, x offset, y offset
  Fixed pictureScales[4];
  uint8_t pictureOptions[4];
  Fixed pictureValues[2];
  uint8_t hostPrivate[22];
  uint16_t editFlags;  // kBoxBeingGrown
  // A spread's pages.
  int16_t pageCount;
  int16_t reserved3;
  HostSpreadPage pages[kMaxSpreadPages];
};
static_assert(offsetof(HostBoxRecord, bounds) == 72, "the geometry follows the frame");
static_assert(offsetof(HostBoxRecord, editFlags) == 330, "the edit word sits at byte 330");
static_assert(sizeof(HostBoxRecord) == 336 + 40 * kMaxSpreadPages, "box records have a fixed size");

// ---- Pages ----
// The page record of a page number: five 16-bit values.
struct HostPageRecord {
  int16_t spread;        // index of the spread that holds the page, in the view shown
  int16_t view;          // 0 document pages, 1 master pages
  int16_t state;         // 0, or kPageInvalid
  int16_t pageNumber;    // the page's number in the view shown (from 1)
  int16_t pageInSpread;  // the page's place in its spread (from 1)
};
static_assert(sizeof(HostPageRecord) == 10, "page records are five 16-bit values");
constexpr int16_t kPageInvalid = 2001;

// Page insertion codes: bit kInsertNewSpread starts a new spread with the page, otherwise it
// joins the spread of the page it follows; in a facing document kInsertLeftPage makes it a
// left page (left of the spine). The other bits are accepted and have no effect.
constexpr int32_t kInsertNewSpread = 0x04;
constexpr int32_t kInsertLeftPage = 0x20;

// ---- Guides ----
// Guide kinds: 1 vertical (position is an x), 2 horizontal (position is a y); positions are
// in the layout's coordinates. Which: 1 the guides of a spread, 0 those of a page.
constexpr int32_t kGuideVertical = 1;
constexpr int32_t kGuideHorizontal = 2;
struct HostGuideRecord {
  Fixed position;
  int32_t itemId;  // a value the plug-in keeps with the guide (0 none)
  int32_t reserved[2];
};
static_assert(sizeof(HostGuideRecord) == 16, "guide records are 16 bytes");

// ---- Shapes ----
// A shape is a host memory handle (XMFg) whose block starts with this header and goes on with
// pointCount HostShapePoints. XSIg functions build and change it; the plug-in may read it and
// set the header's flags.
constexpr uint32_t kShapeClosed = 0x20;
struct HostShapeHeader {
  uint32_t flags;  // kShapeClosed
  int32_t contourCount;
  int32_t pointCount;
  Fixed bounds[4];  // top, left, bottom, right
};
static_assert(sizeof(HostShapeHeader) == 28, "shape headers are 28 bytes");
// Point kinds: 1 corner, 2 smooth, 4 symmetric.
struct HostShapePoint {
  int16_t kind;
  int16_t contour;
  HostPoint points[3];  // the handle before the point, the point, the handle after it
};
static_assert(sizeof(HostShapePoint) == 28, "shape points are 28 bytes");

// ---- Layers ----
struct HostRGB {
  uint16_t red;
  uint16_t green;
  uint16_t blue;
};

// ---- Drop shadows (DropShadow XTension) ----
struct HostDropShadowRecord {
  int32_t distance;  // 16.16 points
  int32_t angle;     // 16.16 degrees
  int32_t size;      // blur, 16.16 points
  int32_t opacity;   // 16.16 fraction
  int32_t scale;     // 16.16 fraction
  int32_t reserved0;
  int32_t shade;  // 16.16 fraction
  uint8_t enabled;
  uint8_t reserved1[2];
  uint8_t synchronised;
  uint8_t multiply;  // blend the shadow with what lies below
  uint8_t reserved2;
  int16_t color;  // host colour index
};
static_assert(sizeof(HostDropShadowRecord) == 36, "drop-shadow records are 36 bytes");

}  // namespace hostapi
