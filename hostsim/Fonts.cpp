// The stand-in host's font list and the font functions of the host interface.
#include "hostsim/Fonts.h"

#include <algorithm>
#include <fstream>

#include "Text.h"
#include "hostsim/Host.h"
#include "platform/Gdi.h"

namespace hostsim {

namespace {

// Compares ASCII letters without regard to case and every other byte exactly, so UTF-8 names match
// only in the same case outside A to Z; names of different lengths are unequal before any
// character is looked at.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// The system's faces, one per family and style (the system lists a face once per character set).
std::vector<HostFont> SystemFaces() {
  std::vector<HostFont> faces;
  // Ids follow the order of platform::InstalledFonts(), so the face at index i gets
  // kFirstSystemFontId + i; FontById depends on this when it turns an id back into an index.
  int16_t id = hostapi::kFirstSystemFontId;
  for (const platform::InstalledFont& f : platform::InstalledFonts()) {
    HostFont face{id++, f.family, f.style, f.fullName, false};
    faces.push_back(std::move(face));
  }
  return faces;
}

}  // namespace

FontTable::FontTable() { list_.count = Count(); }

// Rebuilt on each call, with the system faces first in platform order and then the missing fonts
// in the order they were added, so fonts installed later show up here.
std::vector<HostFont> FontTable::Fonts() const {
  std::vector<HostFont> all = SystemFaces();
  all.insert(all.end(), missing_.begin(), missing_.end());
  return all;
}

std::optional<HostFont> FontTable::FontById(int16_t id) const {
  // Ids from kFirstSystemFontId up are indexes into the installed fonts; lower ids are looked up
  // among the missing fonts.
  if (id >= hostapi::kFirstSystemFontId) {
    const std::optional<platform::InstalledFont> f =
        platform::InstalledFontAt(size_t(id - hostapi::kFirstSystemFontId));
    if (!f) return std::nullopt;
    return HostFont{id, f->family, f->style, f->fullName, false};
  }
  auto it = missingById_.find(id);
  if (it == missingById_.end()) return std::nullopt;
  return missing_[it->second];
}

int32_t FontTable::Count() const { return int32_t(platform::InstalledFontCount() + missing_.size()); }

// Three passes: an exact full name over every font, including missing ones; then a present font of
// that family, preferring style "Regular" and otherwise taking the first one listed; then a
// missing font of that family. For example, "Foo" with only "Foo Bold" and "Foo Italic" installed
// answers the id of "Foo Bold".
std::optional<int16_t> FontTable::IdForName(const std::string& name) const {
  if (name.empty()) return std::nullopt;
  const std::vector<HostFont> all = Fonts();
  for (const HostFont& f : all) {
    if (SameName(f.fullName, name)) return f.id;
  }
  std::optional<int16_t> first;
  for (const HostFont& f : all) {
    if (f.missing || !SameName(f.family, name)) continue;
    if (f.style == "Regular") return f.id;
    if (!first) first = f.id;
  }
  if (first) return first;
  for (const HostFont& f : missing_) {
    if (SameName(f.family, name)) return f.id;
  }
  return std::nullopt;
}

// Only ids below zero that no font has yet are taken.
bool FontTable::AddMissing(int16_t id, std::string family, std::string style) {
  if (id >= 0 || family.empty() || FontById(id)) return false;
  // For example, family "Foo" with style "Bold" gives "Foo Bold", while style "" or "Foo" gives
  // "Foo".
  std::string fullName = style.empty() || style == family ? family : family + " " + style;
  missingById_[id] = missing_.size();
  missing_.push_back({id, std::move(family), std::move(style), std::move(fullName), true});
  // The revision counter and the list's count both change, so anyone holding the list sees the
  // added font.
  ++revision_;
  list_.count = Count();
  return true;
}

hostapi::HostFontList* FontTable::list() {
  // The count is read again on every call because fonts can be installed after the table is built.
  list_.count = Count();
  return &list_;
}

int32_t FontTable::OpenFace(int16_t id) {
  // Face numbers are never reused; the font id is not checked here, so callers must check it
  // first.
  const int32_t face = nextFace_++;
  faces_[face] = id;
  return face;
}

std::optional<int16_t> FontTable::FaceFont(int32_t face) const {
  auto it = faces_.find(face);
  return it == faces_.end() ? std::nullopt : std::optional<int16_t>(it->second);
}

nlohmann::json FontTable::Json(int16_t id) const {
  const std::optional<HostFont> f = FontById(id);
  // An unknown id is reported as missing, with null family and style.
  if (!f) return {{"id", id}, {"family", nullptr}, {"style", nullptr}, {"missing", true}};
  return {{"id", id}, {"family", f->family}, {"style", f->style}, {"missing", f->missing}};
}

// Reads a spec of the form "family:style". For example, "Foo:Bold Italic" gives full name "Foo
// Bold Italic", weight FW_BOLD and italic, while "Foo" and "Foo:" both give style Regular and full
// name "Foo". The Bold, Italic and Oblique tests are case-sensitive substring matches.
bool InstallFontSpec(const std::string& spec) {
  const size_t colon = spec.find(':');
  platform::InstalledFont font;
  font.family = spec.substr(0, colon);
  font.style = colon == std::string::npos || colon + 1 == spec.size() ? "Regular" : spec.substr(colon + 1);
  // An empty family, as in ":Bold", installs nothing.
  if (font.family.empty()) return false;
  font.fullName = font.style == "Regular" ? font.family : font.family + " " + font.style;
  font.weight = font.style.find("Bold") != std::string::npos ? FW_BOLD : FW_NORMAL;
  font.italic =
      font.style.find("Italic") != std::string::npos || font.style.find("Oblique") != std::string::npos;
  platform::InstallFont(font);
  return true;
}

// Stops at the first bad line, and fonts from earlier lines stay installed; error is written only
// when the call fails.
bool InstallFontsFile(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Lines that are blank, or whose first non-blank character is '#', are skipped, and spaces,
    // tabs and CR are trimmed from both ends.
    const size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') continue;
    const size_t end = line.find_last_not_of(" \t\r");
    if (!InstallFontSpec(line.substr(start, end - start + 1))) {
      *error = path + ":" + std::to_string(number) + ": no font family in \"" + line + "\"";
      return false;
    }
  }
  return true;
}

namespace {

namespace fn = hostapi::fn;
using hostapi::HostFontList;

// Looks up Host::Current() on every call, so each call works on the table of the host that is
// current at that moment.
FontTable& Fonts() { return Host::Current().fonts(); }

int32_t GetFontList(HostFontList** out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = Fonts().list();
  return 0;
}

// Only checks that the list is the host's own; the change itself happens through AddFontToList.
int32_t BeginFontListChange(HostFontList* list) { return Fonts().IsList(list) ? 0 : hostapi::kErrBadId; }

int32_t FindFont(int16_t* id, hostapi::HostString name, int32_t mode, HostFontList* list, uint8_t* found) {
  // The list is checked before the pointers, so a wrong list gives kErrBadId even when id or found
  // is null.
  if (!Fonts().IsList(list)) return hostapi::kErrBadId;
  if (id == nullptr || found == nullptr) return hostapi::kErrBadParam;
  *found = 0;
  // In by-number mode *id is only tested, and *found is 1 when FontById knows the id.
  if (mode == hostapi::kFontByNumber) {
    *found = Fonts().FontById(*id) ? 1 : 0;
    return 0;
  }
  if (mode != hostapi::kFontByName) return hostapi::kErrBadParam;
  const std::u16string* text = Host::Current().StringFor(name);
  if (text == nullptr) return hostapi::kErrBadId;
  // When no font matches, *id keeps the caller's value and *found stays 0.
  if (const std::optional<int16_t> match = Fonts().IdForName(Utf16ToUtf8(*text))) {
    *id = *match;
    *found = 1;
  }
  return 0;
}

int32_t AddFontToList(HostFontList* list, const hostapi::HostFontEntry* entry, int32_t kind) {
  if (!Fonts().IsList(list)) return hostapi::kErrBadId;
  // Only missing fonts can be added, and the family must be 1 to 255 UTF-16 units long; a null
  // style name becomes empty, which makes the full name the family alone.
  if (entry == nullptr || kind != hostapi::kFontMissing || entry->familyUnitCount <= 0 ||
      entry->familyUnitCount > 255 || entry->familyUnits == nullptr) {
    return hostapi::kErrBadParam;
  }
  const std::u16string family(entry->familyUnits, size_t(entry->familyUnitCount));
  const std::string style = entry->styleName != nullptr ? std::string(entry->styleName) : std::string();
  return Fonts().AddMissing(entry->id, Utf16ToUtf8(family), style) ? 0 : hostapi::kErrBadParam;
}

// The second argument is ignored, and missing fonts have no face to open.
int32_t GetFontFace(int16_t font, int16_t, int32_t* out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  const std::optional<HostFont> f = Fonts().FontById(font);
  if (!f || f->missing) return hostapi::kErrBadId;
  *out = Fonts().OpenFace(font);
  return 0;
}

// The system's faces are TrueType faces without small capitals of their own.
int32_t GetFontFaceValue(int32_t face, int32_t* out) {
  // The face is checked before out, so an unknown face gives kErrBadId even when out is null; any
  // known face answers 1.
  if (!Fonts().FaceFont(face)) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = 1;
  return 0;
}

int32_t ReleaseFontFace(int32_t face) { return Fonts().CloseFace(face) ? 0 : hostapi::kErrBadId; }

}  // namespace

void RegisterFontFunctions(Host& host) {
  host.Implement<fn::XTGetFontList>(&GetFontList);
  host.Implement<fn::XTBeginFontListChange>(&BeginFontListChange);
  host.Implement<fn::XTFindFont>(&FindFont);
  host.Implement<fn::XTAddFontToList>(&AddFontToList);
  host.Implement<fn::XTGetFontFace>(&GetFontFace);
  host.Implement<fn::XTGetFontFaceValue>(&GetFontFaceValue);
  host.Implement<fn::XTReleaseFontFace>(&ReleaseFontFace);
}

}  // namespace hostsim
