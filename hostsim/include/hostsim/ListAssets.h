// The stand-in host's bullets, numbering and outline styles: assets of a document's asset space
// beside its style sheets. Numbering styles (kind 11) are a bullet or a number with the texts
// around it; outline styles (kind 12) give nine levels a numbering style and an indent; entry
// lists (kind 13) keep named lists of entries. Records are checked as the host checks them
// (names unique in their kind without regard to ASCII case, strings and handles that exist,
// values in range, levels naming numbering styles of the space) and kept as the host's copies.
// Paragraphs of stories and paragraph style sheets refer to them by asset id (XTSetParaList).
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "hostapi/Functions.h"

namespace hostsim {

class Host;
struct AssetSpace;

struct NumberingStyleAsset {
  int32_t assetId = 0;
  std::u16string name;
  int32_t characterStyleSheet = -1;  // index + 1, -1 none
  hostapi::Fixed relativeSize = hostapi::kFixedOne;
  hostapi::Fixed baselineOffset = 0;
  int32_t alignment = hostapi::kNumberAlignLeft;
  std::u16string textBefore;
  std::u16string textAfter;
  bool numbered = false;
  int32_t numberStyle = hostapi::kNumberArabic;  // when numbered
  std::u16string bullet;                         // when not
};

struct OutlineLevelAsset {
  hostapi::Fixed indent = 0;
  int32_t numberingStyle = 0;  // asset id, 0 none
  std::u16string levelText;
  std::u16string textBefore;
  std::u16string textAfter;
  bool showsLevelAbove = false;
};

struct OutlineStyleAsset {
  int32_t assetId = 0;
  std::u16string name;
  std::array<OutlineLevelAsset, hostapi::kOutlineLevels> levels;
};

struct ListEntryAsset {
  int16_t kind = 0;
  int32_t first = 0;
  int32_t second = 0;
  std::array<int16_t, 3> values{};
  std::u16string text;
};

struct EntryListAsset {
  int32_t assetId = 0;
  std::u16string name;
  std::vector<ListEntryAsset> entries;
};

// One kind's look-ups, as a host finds its assets: the place of each asset id in its list and the
// id of each name (without ASCII case). Kept by the functions that add and replace assets.
struct ListAssetIndex {
  std::unordered_map<int32_t, size_t> placeOfId;
  std::unordered_map<std::u16string, int32_t> idOfName;
};

struct ListAssets {
  std::vector<NumberingStyleAsset> numberingStyles;
  std::vector<OutlineStyleAsset> outlineStyles;
  std::vector<EntryListAsset> entryLists;
  ListAssetIndex index[3];  // kinds 11 to 13
};

// Whether a kind is one of the list kinds (11 to 13).
bool IsListKind(int32_t kind);
// The asset ids of a list kind in index order, and an asset's name (false when there is none).
std::vector<int32_t> ListAssetIds(const AssetSpace& space, int32_t kind);
bool ListAssetName(const AssetSpace& space, int32_t kind, int32_t assetId, std::u16string* name);
const NumberingStyleAsset* FindNumberingStyle(const AssetSpace& space, int32_t assetId);
const OutlineStyleAsset* FindOutlineStyle(const AssetSpace& space, int32_t assetId);

// Whether a paragraph may name the list: an asset of 0 or -1 with kind 0 (no list), or a
// numbering (11) or outline (12) style of the space.
bool ValidParagraphList(const AssetSpace* space, int32_t assetId, int32_t kind);

// The saved document's lists of a space (numbering styles, outline styles, entry lists, each in
// the order they were added) and a paragraph's list membership, added to its attributes as
// "numbering" when it has a list (level: the outline level from 1, 0 for none).
nlohmann::json ListsJson(Host& host, int32_t space);
void AddParagraphList(nlohmann::json& attributes, const hostapi::HostParaNumbering& n, const AssetSpace* space,
                      int32_t level);

}  // namespace hostsim
