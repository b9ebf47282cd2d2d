// The page items of every master spread and spread as the item walk hands them to the builder:
// boxes, guides, groups and the master items pages override. Lengths in points, angles in
// degrees as InDesign shows them; bounds in the coordinates of the item's page (the page whose
// rectangle holds the item's centre; page 0 = the pasteboard, measured from the spread's first
// page) and, as handed over, from the spread's first page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {
struct ConversionContext;
struct SwatchRecord;
}

namespace vorndump {

struct Rect {
  double left = 0, top = 0, right = 0, bottom = 0;
};

struct PageFact {
  int32_t uid = 0;
  int32_t number = 0;  // document page number (masters: the page's place in its master spread)
  Rect bounds;         // from the spread's first page
  int32_t appliedMaster = 0;  // the uid of the master spread whose items the page shows, 0 none
};

struct ItemFact {
  int32_t uid = 0;
  int32_t sequence = 0;
  std::string content;  // "text", "picture", "empty"
  std::string shape;    // "line", "rectangle", "bevel rectangle", ..., "oval", "closed path", "open path"
  int32_t page = 0;
  int32_t layerUid = 0;
  std::string layer;
  Rect bounds;        // on its page
  Rect spreadBounds;  // from the spread's first page, as the installer gets them
  double rotation = 0, skew = 0;
  bool flipped = false;
  int32_t pathPoints = 0;  // of a kept outline
  double strokeWidth = 0;
  int32_t strokeColour = 0;  // the InDesign colour uid
  double strokeShade = 0;    // percent
  int32_t strokeAlignment = 0;
  bool filled = false;
  int32_t fillColour = 0;
  double fillShade = 0;
  bool blend = false;
  double opacity = 100;
  int32_t runAround = 0;
  double runAroundOutsets[4] = {0, 0, 0, 0};
  int32_t columns = 0;
  double insets[4] = {0, 0, 0, 0};
  bool textOnPath = false;
  std::string label;
  int32_t masterItemUid = 0;
  int32_t group = 0;  // the innermost group holding the item, 0 for none
};

struct GuideFact {
  int32_t uid = 0;
  std::string orientation;  // "vertical" or "horizontal"
  double position = 0;      // on its page (x or y)
  int32_t page = 0;         // 0 for a guide of the whole spread
};

struct GroupFact {
  int32_t uid = 0;
  int32_t group = 0;  // the group holding this one, 0 for none
  std::vector<int32_t> members;
};

// A text frame as the walk meets it: the story it shows and its place in the story's chain.
struct TextFrameFact {
  int32_t item = 0;
  int32_t pathFlag = 0;  // 1: the item's text on a path
  int32_t story = 0;
  int32_t index = 0;
};

struct SpreadFact {
  bool master = false;
  int32_t uid = 0;
  std::vector<PageFact> pages;
  std::vector<ItemFact> items;
  std::vector<GuideFact> guides;
  std::vector<GroupFact> groups;
  std::vector<int32_t> overridden;  // master items the pages of this spread override
  std::vector<TextFrameFact> textFrames;
};

// The dump's answer to a colour look-up: the swatch decoded for the uid (if any) with the uid in
// place of a host colour, so that colours show by their InDesign uid.
int SwatchShownByUid(const vorn::ConversionContext* ctx, vorn::SwatchRecord* out, int32_t colourId);

// Walks every master spread (in master mode) and spread of a read document model.
std::vector<SpreadFact> WalkSpreadItems(vorn::ConversionContext* ctx);

}  // namespace vorndump
