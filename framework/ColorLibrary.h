// Colour-library tables: the colours of printed colour libraries, one table per library tag,
// each with the colour's name and four 16-bit values (C, M, Y, K, 65535 = 100 %; for the Lab
// libraries L, a and b in the swatch records' Lab encoding, then 0).
//
// The plug-in ships no library data: the rows are the libraries' published data, which the user
// supplies as plain text files, one per library tag, named TAG.txt ("PnCo.txt"; the tags "PnHx"
// and "PnHC" share "PnHx.txt") in a folder of their choice. The file format:
//
//   # a comment: lines whose first character that is not a blank is '#', and blank lines
//   0 5242 64224 0 Yellow 012
//
// A row is four decimal values from 0 to 65535 separated by blanks (spaces or tabs), a blank,
// then the colour's name up to the end of the line (blanks at its end are not part of it; at
// most kLibraryNameMax bytes, compared with the ASCII letters folded). Lines end with LF or
// CR LF. A file that breaks these rules is refused as a whole, with its name, the line and why.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct ColorLibraryRow {
  std::string name;
  uint16_t c = 0;
  uint16_t m = 0;
  uint16_t y = 0;
  uint16_t k = 0;
};
using ColorLibraryTable = std::vector<ColorLibraryRow>;

constexpr size_t kLibraryNameMax = 255;
constexpr int64_t kLibraryFileMaxBytes = 8 << 20;

// One colour library the plug-in knows.
struct ColorLibraryInfo {
  char tag[5];      // the swatch's library tag
  char fileTag[5];  // the tag that names its file
  bool lab;         // values are L, a, b (the swatch's library model becomes "QLAB")
};

// The library of a tag (four characters in reading order), none for any other tag.
const ColorLibraryInfo* FindColorLibrary(std::string_view tag);
// True for the model tags that are no library: "QRGB", "QWN1", "QWS1", "QLAB", "QCMK", "QHSB".
bool IsPlainColorModel(std::string_view tag);

// Parses the text of a table file. On a line that breaks the format answers false with the
// line's number (from 1) and what is wrong with it; rows then holds nothing.
bool ParseColorLibraryText(std::string_view text, ColorLibraryTable* rows, int32_t* badLine,
                           std::string* reason);

struct ColorLibraryFile {
  enum class Status { kLoaded, kMissing, kRefused } status = Status::kMissing;
  std::string path;     // the file looked for
  std::string problem;  // for kRefused: the file, the line and what is wrong
  ColorLibraryTable rows;
};

// Reads the table of a library from FOLDER/FILETAG.txt. A missing file is no problem; a file
// that cannot be read, is too large or breaks the format is refused with a text that names it.
ColorLibraryFile LoadColorLibraryFile(const std::string& folder, const ColorLibraryInfo& library);

// True when the folder exists (and is a folder).
bool ColorLibraryFolderExists(const std::string& folder);

// The first row whose name equals the key with the ASCII letters folded; none when no row does.
const ColorLibraryRow* FindLibraryRow(const ColorLibraryTable& table, const char* key);

}  // namespace vorn
