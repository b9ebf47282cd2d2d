// Colour-library tables: the libraries the plug-in knows, the table file format and its reader.
#include "framework/ColorLibrary.h"

#include <cstring>

#include "framework/TextUtilities.h"
#include "platform/Files.h"

namespace vorn {

namespace {

// Searched front to back by FindColorLibrary; "PnHC" names its file with "PnHx", so both tags read
// the same table, and the entries marked true hold L, a, b values.
constexpr ColorLibraryInfo kLibraries[] = {
    {"PnCo", "PnCo", false}, {"PnUn", "PnUn", false}, {"PnMt", "PnMt", false}, {"PnPS", "PnPS", false},
    {"PnCE", "PnCE", false}, {"PnPE", "PnPE", false}, {"PnPr", "PnPr", false}, {"PnPU", "PnPU", false},
    {"PnHS", "PnHS", false}, {"PnHx", "PnHx", false}, {"PnHC", "PnHx", false}, {"PnHU", "PnHU", false},
    {"PnMC", "PnMC", true},  {"PnAC", "PnAC", true},  {"PnAU", "PnAU", true},  {"PNGO", "PNGO", true},
    {"Dic0", "Dic0", false}, {"Foc0", "Foc0", false}, {"Toy0", "Toy0", false}, {"Tru0", "Tru0", false},
    {"ToCF", "ToCF", false},
};

// Only these exact four-character tags count as plain models for IsPlainColorModel.
constexpr const char* kPlainModels[] = {"QRGB", "QWN1", "QWS1", "QLAB", "QCMK", "QHSB"};
constexpr char kTableExtension[] = ".txt";
constexpr int32_t kValuesPerRow = 4;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A decimal value 0..65535 at the start of s (moved past it); false when there is none.
bool TakeValue(std::string_view* s, uint16_t* out) {
  // Leading zeros are accepted, so "007" reads as 7.
  size_t n = 0;
  uint32_t v = 0;
  while (n < s->size() && (*s)[n] >= '0' && (*s)[n] <= '9') {
    v = v * 10 + uint32_t((*s)[n] - '0');
    // Checked after each digit, so "65536" is refused on its last digit; v is at most 65535 before
    // each step, so v * 10 + 9 stays well within 32 bits.
    if (v > 65535) return false;
    ++n;
  }
  // No digit at the start, as in "-5" or a name where a value should be, gives false.
  if (n == 0) return false;
  s->remove_prefix(n);
  *out = uint16_t(v);
  return true;
}

// One row's line (blanks at both ends already cut); false with the reason.
bool ParseRow(std::string_view line, ColorLibraryRow* row, std::string* reason) {
  uint16_t* values[kValuesPerRow] = {&row->c, &row->m, &row->y, &row->k};
  for (uint16_t* v : values) {
    // Each value must be followed by a blank. Because the line's end was already trimmed, a blank
    // after the fourth value means some text follows, so the name is never empty. "0 5242 64224 0"
    // alone fails on the fourth value.
    if (!TakeValue(&line, v) || line.empty() || !IsBlank(line.front())) {
      *reason = "expected four values from 0 to 65535 and the colour's name";
      return false;
    }
    line = TrimBlanks(line);
  }
  // The limit counts bytes, not characters.
  if (line.size() > kLibraryNameMax) {
    *reason = "the colour's name is longer than " + std::to_string(kLibraryNameMax) + " bytes";
    return false;
  }
  row->name.assign(line);
  return true;
}

std::string TablePath(const std::string& folder, const char* fileTag) {
  std::string path = folder;
  // A separator is added only when the folder lacks one. An empty folder gives the bare
  // "PnCo.txt".
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return path + fileTag + kTableExtension;
}

// The whole file, or false with the reason.
bool ReadWholeFile(const std::string& path, std::string* text, std::string* reason) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
  if (file == INVALID_HANDLE_VALUE) {
    *reason = "it cannot be opened";
    return false;
  }
  DWORD high = 0;
  const DWORD low = GetFileSize(file, &high);
  // The high and low halves are joined into one 64-bit size before the limit check.
  const int64_t size = (int64_t(high) << 32) | int64_t(low);
  // The limit is checked before the resize, so no more than kLibraryFileMaxBytes is ever
  // allocated.
  bool ok = size <= kLibraryFileMaxBytes;
  if (!ok) *reason = "it is larger than " + std::to_string(kLibraryFileMaxBytes >> 20) + " MB";
  if (ok) {
    text->resize(size_t(size));
    DWORD read = 0;
    // An empty file skips ReadFile and yields an empty text.
    ok = size == 0 || (ReadFile(file, text->data(), DWORD(size), &read, nullptr) && read == DWORD(size));
    if (!ok) *reason = "it cannot be read";
  }
  // Reached on every path after a successful open, so the handle is always closed.
  CloseHandle(file);
  return ok;
}

}  // namespace

const ColorLibraryInfo* FindColorLibrary(std::string_view tag) {
  for (const ColorLibraryInfo& library : kLibraries)
    if (tag == library.tag) return &library;
  return nullptr;
}

bool IsPlainColorModel(std::string_view tag) {
  for (const char* model : kPlainModels)
    if (tag == model) return true;
  return false;
}

bool ParseColorLibraryText(std::string_view text, ColorLibraryTable* rows, int32_t* badLine,
                           std::string* reason) {
  rows->clear();
  int32_t number = 0;
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without LF (npos) consumes the rest of the text and ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Only one CR before LF is removed. Any other CR or NUL refuses the line, as in "x\r\r\n".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find('\0') != std::string_view::npos || line.find('\r') != std::string_view::npos) {
      *reason = "the line holds a control character";
    } else {
      line = TrimBlanks(line);
      // Blank and comment lines still advance the line number but add no row.
      if (line.empty() || line.front() == '#') continue;
      ColorLibraryRow row;
      if (ParseRow(line, &row, reason)) {
        rows->push_back(std::move(row));
        continue;
      }
    }
    *badLine = number;
    // Rows are cleared so a refused file never returns part of its table.
    rows->clear();
    return false;
  }
  return true;
}

ColorLibraryFile LoadColorLibraryFile(const std::string& folder, const ColorLibraryInfo& library) {
  ColorLibraryFile out;
  out.path = TablePath(folder, library.fileTag);
  // An absent path leaves the status at kMissing, with the path set and no problem text.
  if (GetFileAttributesA(out.path.c_str()) == INVALID_FILE_ATTRIBUTES) return out;
  std::string text, reason;
  int32_t line = 0;
  if (!ReadWholeFile(out.path, &text, &reason)) {
    out.status = ColorLibraryFile::Status::kRefused;
    out.problem = "Colour library file \"" + out.path + "\": " + reason + ".";
    return out;
  }
  if (!ParseColorLibraryText(text, &out.rows, &line, &reason)) {
    out.status = ColorLibraryFile::Status::kRefused;
    out.problem =
        "Colour library file \"" + out.path + "\", line " + std::to_string(line) + ": " + reason + ".";
    return out;
  }
  out.status = ColorLibraryFile::Status::kLoaded;
  return out;
}

bool ColorLibraryFolderExists(const std::string& folder) {
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

const ColorLibraryRow* FindLibraryRow(const ColorLibraryTable& table, const char* key) {
  // The length check comes first, so CompareNoCase runs only on names of equal length.
  const size_t length = key == nullptr ? 0 : std::strlen(key);
  for (const ColorLibraryRow& row : table)
    if (row.name.size() == length && CompareNoCase(row.name.c_str(), key) == 0) return &row;
  return nullptr;
}

}  // namespace vorn
