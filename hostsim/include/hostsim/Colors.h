// The stand-in host's colours: every document has one colour list, whose colours are known by
// their 16-bit index. A new document's list holds the host's built-in colours (white, black,
// cyan, magenta, yellow, registration at 0, 1, 5, 6, 7, 8, never deleted) and three default
// colours (red, green, blue at 2, 3, 4) that a user may delete. New colours take the next index
// after the highest one ever used. Names are unique in a list whatever their case; the list keeps
// an index of them by the folded name, as a host does, so a look-up by name reads no other
// colour.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "hostapi/Functions.h"

namespace hostsim {

struct HostColorInk {
  int16_t ink = 0;       // the colour that serves as the ink
  int32_t fraction = 0;  // 16.16, 65536 = 100 %
};

struct HostColor {
  int16_t index = 0;
  std::u16string name;
  uint32_t model = 0;  // a model tag (hostapi::ColorModelTag); 0 until the colour is described
  uint16_t components[4] = {0, 0, 0, 0};
  std::string libraryKey;  // "NAM=" and the colour's name in its library; empty otherwise
  bool spot = false;
  bool builtIn = false;
  bool deletable = true;
  bool usedByItem = false;
  bool usedByStyle = false;
  int32_t mark = 0;
  std::vector<HostColorInk> inks;
};

// What kind of values a model's four components hold.
enum class ColorSpace { kNone, kCMYK, kRGB, kLab, kHSB };
// The space of a model tag: the plain models, the web models (RGB) and the colour libraries the
// host knows (CMYK, or Lab for the four Lab libraries); kNone for a tag it does not know.
ColorSpace SpaceOfModel(uint32_t model);

class ColorList {
 public:
  // The list of a new document: built-in and default colours.
  ColorList();

  HostColor* Find(int32_t index);
  const HostColor* Find(int32_t index) const;
  const std::map<int16_t, HostColor>& colors() const { return colors_; }
  // A new colour without name or description; nullptr when the 16-bit indices are used up.
  HostColor* Add();
  bool Delete(int32_t index);
  // Gives the colour at the index that name (the caller checked that no other colour has it).
  void Rename(int32_t index, std::u16string name);
  // The index of the colour of that name (exactly, or in any case), hostapi::kNoColor when none.
  int32_t FindByName(std::u16string_view name, bool matchCase) const;
  // The colour walk in index order; hostapi::kNoColor at the end.
  int32_t First() const;
  int32_t Next(int32_t index) const;
  // Runs of changes the plug-in ended (XTEndColorChanges).
  int32_t changeRuns = 0;

  // The colours as the saved document holds them, in index order.
  nlohmann::json Json() const;

 private:
  std::map<int16_t, HostColor> colors_;
  std::unordered_map<std::u16string, int16_t> byFoldedName_;  // named colours only
  int32_t next_ = 9;
};

// Colour lists are known by 0x50000 + the document id.
constexpr int32_t kColorListBase = 0x50000;

}  // namespace hostsim
