// The stand-in host's layout content: spreads of pages with their boxes and guides, master pages,
// sections, and the document's layers.
//
// Coordinates are the layout's 16.16 points, one coordinate space per spread: y = 0 is the top of
// the spread's pages; x = 0 is the spine of a facing spread (left pages stand left of it) and the
// left edge of the first page of any other spread. Boxes and guides keep such coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hostapi/LayoutRecords.h"

namespace hostsim {

struct HostGuide {
  hostapi::Fixed position = 0;
  int32_t itemId = 0;
  bool fromMaster = false;  // copied from the page's master
};
// [0] vertical guides (kind 1), [1] horizontal guides (kind 2).
using GuideLists = std::array<std::vector<HostGuide>, 2>;

struct HostPage {
  hostapi::Fixed rect[4] = {};     // top, left, bottom, right
  hostapi::Fixed margins[4] = {};  // top, bottom, left, right
  int16_t columns = 1;
  hostapi::Fixed gutter = 0;
  bool left = false;   // a left page of a facing layout
  int32_t master = 0;  // document pages: the master index applied
  GuideLists guides;
};

struct HostSpread {
  int32_t id = 0;  // unique in the host; the spread's box is kSpreadBoxBase + id
  std::vector<HostPage> pages;
  GuideLists guides;
  std::vector<int32_t> boxes;  // back to front
};

struct HostMaster {
  std::u16string name;
  bool blank = false;  // the host's masters 1 and 2 for pages without a master
  HostSpread spread;
};

// Numbering styles of sections, 1 to 6.
enum class Numbering : int32_t {
  kArabic = 1,
  kUpperRoman,
  kLowerRoman,
  kUpperLetters,
  kLowerLetters,
  kChinese
};

struct HostSection {
  int32_t firstPage = 1;
  int32_t start = 1;
  int32_t style = 1;
  std::u16string prefix;
};

struct LayoutContent {
  std::vector<HostMaster> masters;  // master index k is masters[k - 1]
  std::vector<HostSpread> spreads;
  std::vector<HostSection> sections;  // by first page
  int32_t shownMaster = 0;            // 0: the document pages are shown; else a master index
  int32_t currentPage = 1;            // in the view shown
  int32_t documentPage = 1;           // the current document page while a master is shown
  hostapi::Fixed pageWidth = 0;
  hostapi::Fixed pageHeight = 0;
  bool facing = false;
};

struct HostLayer {
  int32_t id = 0;
  std::u16string name;
  bool visible = true;
  bool locked = false;
  bool printable = true;
  bool keepRunaround = true;
  hostapi::HostRGB color{0, 0, 0};
};

struct LayerList {
  std::vector<HostLayer> layers;  // back to front
  int32_t active = 0;
  int32_t nextId = 1;
  HostLayer* Find(int32_t id);
  const HostLayer* Find(int32_t id) const;
};

// Spread boxes and pictures are named by ids of their own ranges.
constexpr int32_t kSpreadBoxBase = 0x30000000;
constexpr int32_t kPictureBase = 0x50000000;
// The largest width of a spread (48 in) and the layout coordinates' gap between spreads.
constexpr hostapi::Fixed kMaxSpreadWidth = 48 * 72 * 65536;
constexpr int32_t kDefaultLayerId = 1;

}  // namespace hostsim
