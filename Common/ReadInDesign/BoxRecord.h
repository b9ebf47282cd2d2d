// The reader's description of one page item for the builder's box installer, and what goes with
// it: the run-around blocks, the anchor of an item anchored in text and the box's picture.
//
// Units: lengths in 16.16 points (65536.0 = 1 pt) and angles in 16.16 degrees with InDesign's
// sign reversed, both kept as doubles; percentages, tints and opacities as 16.16 fractions
// (65536.0 = 100 %); colours as host colour indexes (from the SwatchRecords the "Colors" stage
// wrote). The record is plain data: ConvertPageItem zero-fills it, fills it, hands it to
// BuildBoxFromItem and frees it with FreeBoxRecord.
#pragma once

#include <cstdint>

#include "Common/ReadInDesign/PathGeometry.h"
#include "Win/FileRecords.h"
#include "framework/MemHandle.h"
#include "framework/TextRec.h"

namespace vorn {

// Content types of a box.
constexpr int32_t kContentNone = 0;
constexpr int32_t kContentText = 3;
constexpr int32_t kContentPicture = 4;

// Shape types of a box.
constexpr int32_t kShapeLine = 1;
constexpr int32_t kShapeOpenBezier = 4;
constexpr int32_t kShapeRectangle = 5;
constexpr int32_t kShapeRoundCorners = 6;    // rectangles with a corner effect: 6 rounded,
constexpr int32_t kShapeConcaveCorners = 7;  // 7 concave, 8 bevelled
constexpr int32_t kShapeBevelCorners = 8;
constexpr int32_t kShapeOval = 9;
constexpr int32_t kShapeClosedBezier = 11;

// One run-around setting; a box has one for itself and one for its picture.
struct RunAroundBlock {
  int32_t leading;  // 0: the reader never sets it
  int32_t kind;     // 0 none
  double outsets[4];
  int32_t flags;
  int32_t value;
  double firstOffset;
  double secondOffset;
  double percentage;
  int32_t options[3];  // the first is the invert value of a text wrap
  int32_t index;
  int32_t finalOption;
};

// For an item anchored in text (made by the story reader): the inline object that holds it, its
// vertical position (16.16 points, -1 for the item's own top) and whether it was placed by hand.
struct AnchorInfo {
  int32_t uid;
  int32_t position;
  int32_t customPosition;
};

// The anchor as the box carries it.
struct BoxAnchor {
  int32_t uid;
  int32_t customPosition;
  double position;  // the item's top plus the page origin's y when the anchor gave -1
};

// A blend (gradient) fill, in the order the installer copies it.
struct BlendSettings {
  int32_t on;
  int32_t tag;         // 0 or "QXCB" as a 32-bit value
  int32_t shapeCode;   // the gradient's shape code (10000, 27672, 27674 ...)
  int32_t kind;        // 3 for code 10000, 0 for 27672, else 4
  int32_t fifthValue;  // 2
  int32_t secondColour;
  double firstValue;   // 65536.0
  double angle;        // attribute 21790, 16.16 degrees
  double thirdValue;   // 0
  double fourthValue;  // 65536.0
  int32_t finalValue;  // 0
};

struct FillSettings {
  int32_t colour;  // 0 none (a line without stroke gets 1)
  double shade;
  int32_t noFill;  // 1 when the box has no fill
  BlendSettings blend;
};

struct FrameSettings {
  double width;
  int32_t colour;
  double shade;
  int32_t style;       // MapStrokeType code
  int32_t arrowheads;  // 0 none, 1 end, 2 start, 5 both
  int32_t strokeAlignment;
  double cornerSize;     // shapes 6-8: the corners' size, twice the item's corner radius
  int32_t overprint[3];  // fill, stroke, stroke (the first two differ for a line)
  int32_t noGap;         // 1 when the stroke has no gap colour
  int32_t gapColour;
  double gapShade;
  int32_t gapValues[3];
};

struct RunAroundSettings {
  RunAroundBlock box;      // the item's own text wrap
  RunAroundBlock picture;  // the picture's clipping
  PathGeometry boxOutline;
  PathGeometry pictureOutline;
};

// The text-frame settings of a text box.
struct TextFrameSettings {
  int32_t verticalFlag;       // 718: 1 when its first int16 is 2
  int32_t verticalCompanion;  // 0
  int32_t optionValue;        // 718: the int16 after the first
  double optionValues[2];     // 718: the doubles after it (the second in the paged format only)
  int32_t columns;            // 721, default 1
  double gutter;              // 721, default 12 pt
  double insets[4];           // 14115: the doubles at 20, 12, 36 and 28
  int32_t insetsDiffer;
  int32_t pathValues[5];  // text on a path: the pair from offset 8, then offsets 10, 12 and 16
};

// Transparency effects.
struct EffectSettings {
  double opacity;  // 67606
  int32_t blendFlag;
  double fillOpacity;  // 67729
  int32_t fillBlend;
  double strokeOpacity;  // 67800
  int32_t strokeBlend;
  struct {
    int32_t mode;  // 67617
    double width;
    double values[2];   // 67619, 67620
    int32_t kind;       // 67621
    double percentage;  // 67660
  } feather;
  struct {
    int32_t mode;           // 67610: a drop shadow is on
    int32_t flag;           // 67615
    double opacity;         // 67614
    double xOffset;         // 67611
    double yOffset;         // 67612
    double blur;            // 67616
    double percentages[2];  // 67658, 67659
    int32_t colour;         // 67639
    double shade;
  } shadow;
};

// How the picture sits in a picture box (filled by the picture reader).
struct PictureSettings {
  double bounds[4];  // top, left, bottom, right of the image, in points
  int32_t colour;
  double shade;
  double opacity;
  int16_t viewValue;
  double viewValues[2];
  int32_t overprint;
  double xScale;
  double yScale;
  double furtherScales[2];
  double angle;
  double skew;
  double xOffset;
  double yOffset;
  int32_t fileType;
  int32_t fileCreator;
  double fixedBounds[4];  // top, left, bottom, right, 16.16
  FileRecord file;
  MemHandle placeholder;
  int32_t placeholderFlag;
  int32_t previewUid;
  int32_t previewType;
  int32_t storedDataUid;
};

struct BoxRecord {
  int32_t hostBoxId;       // written by the installer; 0 when no box was made
  int32_t sequenceNumber;  // the box counter before this frame
  int32_t contentType;
  int32_t shapeType;
  int32_t layerUid;
  HostRect bounds;
  PathGeometry pathGeometry;  // the Bézier outline; none for lines, rectangles and ovals
  double rotation;
  double skew;
  int32_t mirrored;
  BoxAnchor anchor;
  FillSettings fill;
  FrameSettings frame;
  RunAroundSettings runAround;
  TextFrameSettings textFrame;
  double textScale;  // 125736
  int32_t value28280;
  TextRec label;  // the item's name
  EffectSettings effects;
  int32_t masterItemUid;  // on master pages: the item's uid when pages override it
  PictureSettings picture;
  int32_t ignoreWrap;  // 14128 of the text frame
};

// Frees the record's geometries and handles and zero-fills it.
void FreeBoxRecord(BoxRecord* box);

}  // namespace vorn
