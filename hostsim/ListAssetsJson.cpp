// The saved form of the bullets, numbering and outline styles of a document and of a paragraph's
// list: assets by name, lengths in points, sizes in percent.
#include <cmath>

#include "Text.h"
#include "hostsim/Host.h"
#include "hostsim/ListAssets.h"
#include "hostsim/StyleSheets.h"

namespace hostsim {

namespace {

using nlohmann::json;

// A 16.16 value divided by 65536 gives points, so 98304 gives 1.5.
double Points(hostapi::Fixed f) { return double(f) / 65536.0; }
// 1.0 in 16.16 is 100 percent, rounded to two decimals. 32768 gives 50, and 1 gives
// round(0.15)/100, which is 0.
double Percent(hostapi::Fixed f) { return std::round(double(f) * 10000.0 / 65536.0) / 100.0; }

const char* NumberStyleName(int32_t style) {
  static constexpr const char* kNames[] = {"arabic", "upperRoman", "lowerRoman", "upperLetters", "lowerLetters"};
  // A style is used as an index from 0. Any value outside 0..kNumberLowerLetters is written as
  // "unknown".
  return style >= 0 && style <= hostapi::kNumberLowerLetters ? kNames[style] : "unknown";
}

const char* AlignmentName(int32_t a) {
  // Any value other than center or right is written as "left".
  return a == hostapi::kNumberAlignCenter ? "center" : a == hostapi::kNumberAlignRight ? "right" : "left";
}

json AssetName(const AssetSpace& space, int32_t kind, int32_t id) {
  std::u16string name;
  // An id that names no asset of the kind, such as 0, becomes null.
  return ListAssetName(space, kind, id, &name) ? json(Utf16ToUtf8(name)) : json(nullptr);
}

json CharacterSheetName(const AssetSpace& space, int32_t sheet) {
  const std::vector<HostStyleSheet>* sheets = space.Sheets(hostapi::kAssetCharStyleSheet);
  // A position outside the list, including -1 for none, becomes null.
  if (sheet < 1 || size_t(sheet) > sheets->size()) return nullptr;
  const hostapi::HostCharStyleSheet& s = (*sheets)[size_t(sheet - 1)].character;
  return Utf16ToUtf8(std::u16string(s.name, size_t(std::clamp<int16_t>(s.nameLength, 0, hostapi::kMaxStyleSheetName))));
}

json NumberingJson(const AssetSpace& space, const NumberingStyleAsset& a) {
  // Only the fields of the asset's mode carry values. bullet is null for a numbered style, and
  // numberStyle is null for a bullet style.
  return {{"name", Utf16ToUtf8(a.name)},
          {"kind", "numbering"},
          {"bullet", a.numbered ? json(nullptr) : json(Utf16ToUtf8(a.bullet))},
          {"numberStyle", a.numbered ? json(NumberStyleName(a.numberStyle)) : json(nullptr)},
          {"textBefore", Utf16ToUtf8(a.textBefore)},
          {"textAfter", Utf16ToUtf8(a.textAfter)},
          {"characterStyle", CharacterSheetName(space, a.characterStyleSheet)},
          {"relativeSize", Percent(a.relativeSize)},
          {"baselineOffset", Points(a.baselineOffset)},
          {"alignment", AlignmentName(a.alignment)}};
}

json OutlineJson(const AssetSpace& space, const OutlineStyleAsset& a) {
  json levels = json::array();
  // Every element of levels is written, used or not, so the array keeps one entry per level.
  for (const OutlineLevelAsset& l : a.levels) {
    levels.push_back({{"numberingStyle", AssetName(space, hostapi::kAssetNumberingStyle, l.numberingStyle)},
                      {"indent", Points(l.indent)},
                      {"levelText", Utf16ToUtf8(l.levelText)},
                      {"textBefore", Utf16ToUtf8(l.textBefore)},
                      {"textAfter", Utf16ToUtf8(l.textAfter)},
                      {"showsLevelAbove", l.showsLevelAbove}});
  }
  return {{"name", Utf16ToUtf8(a.name)}, {"kind", "outline"}, {"levels", levels}};
}

json EntryListJson(const EntryListAsset& a) {
  json entries = json::array();
  for (const ListEntryAsset& e : a.entries) {
    entries.push_back({{"entryKind", e.kind},
                       {"firstValue", e.first},
                       {"secondValue", e.second},
                       {"values", e.values},
                       {"text", Utf16ToUtf8(e.text)}});
  }
  return {{"name", Utf16ToUtf8(a.name)}, {"kind", "entryList"}, {"entries", entries}};
}

}  // namespace

// Assets are grouped by kind in this order, and each kind keeps its list order. An unknown space
// gives an empty array.
json ListsJson(Host& host, int32_t spaceId) {
  json out = json::array();
  const AssetSpace* space = host.assets().SpaceFor(host, spaceId);
  if (space == nullptr) return out;
  for (const NumberingStyleAsset& a : space->lists.numberingStyles) out.push_back(NumberingJson(*space, a));
  for (const OutlineStyleAsset& a : space->lists.outlineStyles) out.push_back(OutlineJson(*space, a));
  for (const EntryListAsset& a : space->lists.entryLists) out.push_back(EntryListJson(a));
  return out;
}

void AddParagraphList(json& attributes, const hostapi::HostParaNumbering& n, const AssetSpace* space, int32_t level) {
  // Nothing is written when there is no list (0 or negative), when there is no space, or when the
  // id names no asset.
  if (n.numberingAsset <= 0 || space == nullptr) return;
  // Any list kind other than outline is looked up as a numbering style.
  const bool outline = n.listKind == hostapi::kAssetOutlineStyle;
  const json name = AssetName(*space, outline ? hostapi::kAssetOutlineStyle : hostapi::kAssetNumberingStyle,
                              n.numberingAsset);
  if (name.is_null()) return;
  // level is saved counting from 1, so an outline paragraph at level 0 saves as 1. Numbering lists
  // always save level 1.
  attributes["numbering"] = {{"list", name},
                             {"kind", outline ? "outline" : "numbering"},
                             {"level", outline ? level + 1 : 1},
                             {"startNumber", n.startNumber},
                             {"restart", n.restartNumbering != 0}};
}

}  // namespace hostsim
