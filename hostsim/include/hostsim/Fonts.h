// The stand-in host's font list: the faces the stand-in system has (platform::InstalledFonts,
// numbered from kFirstSystemFontId in the system's order, so fonts installed later keep the
// numbers of those before them) and the missing fonts the plug-in registers under negative
// numbers. Names compare without ASCII case, as font names do on the system.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "hostapi/TextRecords.h"

namespace hostsim {

struct HostFont {
  int16_t id = 0;
  std::string family;
  std::string style;     // the face's style name ("Bold"); as registered for a missing font
  std::string fullName;  // the full face name: the system's; the family and style of a missing font
  bool missing = false;
};

class FontTable {
 public:
  FontTable();

  // Every font: the system's faces, then the missing fonts.
  std::vector<HostFont> Fonts() const;
  // A fixed cost, whatever the number of fonts (the composer looks fonts up for every run).
  std::optional<HostFont> FontById(int16_t id) const;
  // A full face name (of a missing font: its family and style, "Gill Sans Light", or its family
  // when it has no other style), else a system family's name (its "Regular" face, or its first),
  // else a missing font's family name (the first registered).
  std::optional<int16_t> IdForName(const std::string& name) const;
  // Registers a missing font; false when the id is in use or not negative.
  bool AddMissing(int16_t id, std::string family, std::string style);
  // Counts the missing fonts registered: a font id may name another font after it changed.
  uint64_t revision() const { return revision_; }

  // The list record handed to the plug-in; its count follows the fonts.
  hostapi::HostFontList* list();
  bool IsList(const hostapi::HostFontList* l) const { return l == &list_; }

  // Faces handed out by XTGetFontFace.
  int32_t OpenFace(int16_t id);
  std::optional<int16_t> FaceFont(int32_t face) const;
  bool CloseFace(int32_t face) { return faces_.erase(face) == 1; }
  size_t openFaces() const { return faces_.size(); }

  // A font as the saved document shows it: family, style, and whether it is missing.
  nlohmann::json Json(int16_t id) const;

 private:
  int32_t Count() const;

  std::vector<HostFont> missing_;
  std::unordered_map<int16_t, size_t> missingById_;  // places in missing_
  uint64_t revision_ = 0;
  hostapi::HostFontList list_{};
  std::map<int32_t, int16_t> faces_;
  int32_t nextFace_ = 0x5001;
};

// Adds a face to the stand-in system from a "FAMILY[:STYLE]" text (style "Regular" when none is
// given); false for an empty family.
bool InstallFontSpec(const std::string& spec);
// Installs the faces of a file of such lines (blank lines and lines starting with '#' aside);
// false with a message naming the file and line of the first line that names no family, or when
// the file cannot be read (faces before that line stay installed).
bool InstallFontsFile(const std::string& path, std::string* error);

}  // namespace hostsim
