// The stand-in host's asset spaces as far as style sheets go: the application's space and one
// per document, each with its character (kind 1) and paragraph (kind 2) style sheets in index
// order. A space starts with the host's "Normal" style sheet of each kind at index 0. Names are
// unique in a space without regard to ASCII case; records are checked the way the host checks
// them (name, size, scale, tabs) and kept as the host's own copies. As a host does, a space keeps
// its style sheets indexed by folded name and by asset id, so that no call reads every sheet.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "hostapi/TextRecords.h"
#include "hostsim/Colors.h"
#include "hostsim/ListAssets.h"

namespace hostsim {

class Host;
class FontTable;

struct HostStyleSheet {
  int32_t assetId = 0;
  hostapi::HostCharStyleSheet character{};  // kind 1
  hostapi::HostParaStyleSheet paragraph{};  // kind 2, kept in the host-9 layout on both hosts
  std::vector<hostapi::HostTabRecord> tabs;
};

// The index of one kind's style sheets: the asset of each folded name, the place of each asset.
struct StyleSheetLookup {
  std::unordered_map<std::u16string, int32_t> assetOfName;
  std::unordered_map<int32_t, size_t> placeOfAsset;
};

struct AssetSpace {
  int32_t id = 0;
  // Changed only through the style-sheet functions, which keep the lookups in step.
  std::vector<HostStyleSheet> characterSheets;
  std::vector<HostStyleSheet> paragraphSheets;
  StyleSheetLookup characterLookup;
  StyleSheetLookup paragraphLookup;
  int32_t nextAssetId = 1;
  std::map<int32_t, int32_t> announcements;  // kind -> changes announced
  ListAssets lists;                          // kinds 11 to 13

  // The list of a style-sheet kind, none for other kinds.
  std::vector<HostStyleSheet>* Sheets(int32_t kind);
  const std::vector<HostStyleSheet>* Sheets(int32_t kind) const;
  StyleSheetLookup* Lookup(int32_t kind);
  // Adds a style sheet at the end of its kind's list (its name must be free).
  void Append(int32_t kind, HostStyleSheet sheet);
  // The style sheet of an asset id, none when the kind has no such asset.
  HostStyleSheet* SheetById(int32_t kind, int32_t assetId);
  // The asset that has the name (ASCII case folded), 0 when none.
  int32_t AssetNamed(int32_t kind, const std::u16string& name) const;
  // Gives a style sheet its new record's name in the index (before the record is stored).
  void Rename(int32_t kind, const HostStyleSheet& sheet, const std::u16string& name);
  // Removes a style sheet from its kind's list.
  void Erase(int32_t kind, int32_t assetId);
};

class AssetSpaces {
 public:
  static constexpr int32_t kApplicationSpace = 0x6F00;

  // The application's space or that of a live document, made on first use; none otherwise.
  AssetSpace* SpaceFor(Host& host, int32_t id);
  const AssetSpace* Find(int32_t id) const;
  // A closed document's space goes with it.
  void Drop(int32_t id) { spaces_.erase(id); }
  // Uses of the application's space not released yet.
  int32_t applicationHolds = 0;

 private:
  std::map<int32_t, AssetSpace> spaces_;
};

// The "Normal" character record of a new space: font kFirstSystemFontId, 12 pt, 100 %, black.
hostapi::HostCharRecord DefaultCharRecord();

// A paragraph record in the running host version's layout read into the host-9 layout, and
// written back.
hostapi::HostParaRecord ParaRecordFromHost(const void* record);
void ParaRecordToHost(const hostapi::HostParaRecord& r, void* record);

// The attributes of a character record, and of a paragraph record with its tabs, as the saved
// document names them.
nlohmann::json CharacterAttributesJson(const hostapi::HostCharRecord& c, const FontTable& fonts,
                                       const ColorList& colors);
nlohmann::json ParagraphAttributesJson(const hostapi::HostParaRecord& p, const std::vector<hostapi::HostTabRecord>& tabs,
                                       const ColorList& colors);

// The style sheets of a kind of a space as the saved document shows them (an array, index
// order); the space is made when it was not used yet.
nlohmann::json StyleSheetsJson(Host& host, int32_t space, int32_t kind, const ColorList& colors);

// The colour index that stands for "no colour" in text and rule records.
constexpr int16_t kNoColorSwatch = -3;
// A host colour as the saved document names it: its name in the document's colour list, "None"
// for no colour, null for an index the list does not hold.
nlohmann::json ColorName(const ColorList& colors, int16_t index);

}  // namespace hostsim
