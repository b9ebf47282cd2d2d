// Colour-library colours: the name of a library colour rewritten into the form the tables use,
// and its look-up in the table of its library tag.
//
// The tables come from the folder the user names (Win/ColorLibraryPrefs.h); each document reads
// the tables it needs again at its first look-up of a library, so that a changed folder or file
// counts from the next document on. A folder that does not exist and a table file that is
// refused are reported once per document; the look-up goes on without them.
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Common/ErrorReport.h"
#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/Swatches.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Win/ColorLibraryPrefs.h"
#include "framework/ColorLibrary.h"
#include "framework/Encodings.h"
#include "framework/KVPathText.h"
#include "framework/TextUtilities.h"
#include "hostapi/Functions.h"

namespace vorn {

namespace {

constexpr char kKeyPrefix[] = "NAM=";
constexpr size_t kKeyPrefixLength = 4;
constexpr size_t kStandInsNamed = 3;  // colours the report names; the log has every one

struct LibraryState {
  std::optional<std::string> folderOverride;
  bool folderRead = false;  // for the current document
  std::string folder;
  std::map<std::string, std::optional<ColorLibraryTable>> tables;  // by file tag; none: no table
};

LibraryState& State() {
  static LibraryState state;
  return state;
}

void ReportLibraryProblem(const ConversionContext* ctx, const std::string& text) {
  // The text names a folder or a file: on one line in the report, as it is in the log.
  const std::string report = std::string(DocumentErrorHeader(ctx)) + "\n" + ReportLineText(text);
  VORN_LOG("%s", text.c_str());
  ReportError(report.c_str());
}

const std::string& LibraryFolder(const ConversionContext* ctx) {
  LibraryState& st = State();
  if (st.folderRead) return st.folder;
  st.folderRead = true;
  st.folder = st.folderOverride ? *st.folderOverride : LoadColorLibraryFolder();
  if (st.folder.empty()) {
    VORN_LOG("No colour-library folder is set: colour-library colours keep the document's own values "
             "(those without values of their own get a stand-in)");
  } else if (!ColorLibraryFolderExists(st.folder)) {
    ReportLibraryProblem(ctx,
                         "The colour-library folder \"" + st.folder +
                             "\" does not exist: colour-library colours keep the document's own values (those "
                             "without values of their own get a stand-in).");
    st.folder.clear();
  }
  return st.folder;
}

const ColorLibraryTable* TableFor(const ConversionContext* ctx, const ColorLibraryInfo& library) {
  LibraryState& st = State();
  auto it = st.tables.find(library.fileTag);
  if (it == st.tables.end()) {
    std::optional<ColorLibraryTable> table;
    const std::string& folder = LibraryFolder(ctx);
    if (!folder.empty()) {
      ColorLibraryFile file = LoadColorLibraryFile(folder, library);
      if (file.status == ColorLibraryFile::Status::kLoaded) {
        table = std::move(file.rows);
        VORN_LOG("Colour library %s: %d colours from %s", library.fileTag, int(table->size()),
                 file.path.c_str());
      } else if (file.status == ColorLibraryFile::Status::kRefused) {
        ReportLibraryProblem(ctx, file.problem +
                                      " The library's colours keep the document's own values (those without "
                                      "values of their own get a stand-in).");
      }
    }
    it = st.tables.emplace(library.fileTag, std::move(table)).first;
  }
  return it->second ? &*it->second : nullptr;
}

// A text record as 8-bit text of its encoding.
std::string CText(const ConversionContext* ctx, const TextRec& rec) {
  TextRec copy = rec;
  char buffer[kTextBytesBufferSize] = {};
  TextRecToCString(ctx, buffer, &copy);
  return buffer;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsNoCase(const std::string& a, const char* b) { return CompareNoCase(a.c_str(), b) == 0; }

// The index of the first space that is a byte of its own, -1 when there is none.
int32_t FirstOwnSpace(const std::string& name) {
  for (size_t i = 0; i < name.size(); ++i)
    if (name[i] == ' ' && !IsTrailByte(name.c_str(), int32_t(i + 1))) return int32_t(i);
  return -1;
}

// "Pn" libraries: from the end, every byte that is no digit cuts the suffix there; a space cuts
// it and ends the scan. Bytes of double-byte characters are passed over.
void PantoneSuffix(std::string* suffix, const std::string& tag) {
  size_t end = suffix->size();
  for (size_t i = suffix->size(); i-- > 0;) {
    if (i > 0 && IsTrailByte(suffix->c_str(), int32_t(i + 1))) {
      --i;  // the lead byte goes with it
      continue;
    }
    const char c = (*suffix)[i];
    if (c == ' ') {
      end = i;
      break;
    }
    if (!IsDigit(c)) end = i;
  }
  suffix->resize(end);
  if ((tag == "PnPU" || tag == "PnPr") && suffix->rfind("DS ", 0) == 0) suffix->erase(0, 3);
}

void ToyoSuffix(std::string* suffix) {
  if (!suffix->empty() && suffix->back() == '*') suffix->pop_back();
  *suffix += "pc";
}

// How many characters a DIC suffix of the form NNN[B]p*** loses (0 when it has another form).
size_t DicCut(const std::string& suffix) {
  if (suffix.size() < 7 || !IsDigit(suffix[0]) || !IsDigit(suffix[1]) || !IsDigit(suffix[2])) return 0;
  const bool b = suffix[3] == 'B' || suffix[3] == 'b';
  const std::string rest = suffix.substr(b ? 4 : 3);
  if (!EqualsNoCase(rest, "p***")) return 0;
  const int n = (suffix[0] - '0') * 100 + (suffix[1] - '0') * 10 + (suffix[2] - '0');
  if (n == 584) return 1;
  if (b) return 0;
  if (n == 592) return 3;
  if (n == 590 || n == 591 || (n >= 593 && n <= 598)) return 2;
  if ((n >= 585 && n <= 589) || (n >= 599 && n <= 621)) return 1;
  return 0;
}

void DicSuffix(std::string* suffix, int32_t version) {
  if (version == 3) {
    if (EqualsNoCase(*suffix, "584_Bp**")) *suffix = "584Bp**";
    if (EqualsNoCase(*suffix, "546_1/2p")) *suffix = "546-1/2p";
    return;
  }
  const size_t s = suffix->find('s');
  if (s != std::string::npos) (*suffix)[s] = 'p';
  suffix->resize(suffix->size() - DicCut(*suffix));
}

void SetLibraryName(ConversionContext* ctx, SwatchRecord* swatch, const std::string& text) {
  TextRecFromCString(ctx, &swatch->libraryName, text.c_str(), DefaultTextEncoding(ctx));
}

// The library colour's name as the tables write it (the part of the swatch's name after its
// first own space, rewritten per library); false when the name has no such space.
bool LibraryColorName(ConversionContext* ctx, const SwatchRecord* swatch, std::string* out) {
  const std::string name = CText(ctx, swatch->name);
  const int32_t space = FirstOwnSpace(name);
  if (space < 0) return false;
  std::string suffix = name.substr(size_t(space) + 1);
  const std::string tag = SwatchTagText(swatch->modelTag);
  const int32_t version = ctx->documentVersion[0];
  if (tag == "Toy0" && version >= 4) {
    ToyoSuffix(&suffix);
  } else if (tag == "Dic0" && version >= 3) {
    DicSuffix(&suffix, version);
  } else if (tag.rfind("Pn", 0) == 0) {
    PantoneSuffix(&suffix, tag);
  }
  *out = suffix;
  return true;
}

std::string SwatchNameText(const SwatchRecord& s) {
  return PathUnitsToText(s.name.units, TextRecUnitsInUse(&s.name));
}

const char* StandInReason(const SwatchRecord& s) {
  return s.libraryLookup == kLibraryNotInTable ? "not in the library's table"
                                               : "the library's table is not installed";
}

}  // namespace

std::string SwatchTagText(int32_t tag) {
  std::string text;
  for (int shift = 0; shift < 32; shift += 8) {
    const char c = char((uint32_t(tag) >> shift) & 0xFF);
    text += c;
  }
  return text;
}

void SetColorLibraryFolder(const char* folder) {
  State().folderOverride = folder != nullptr ? std::optional<std::string>(folder) : std::nullopt;
  ForgetColorLibraries();
}

void ForgetColorLibraries() {
  LibraryState& st = State();
  st.folderRead = false;
  st.folder.clear();
  st.tables.clear();
}

int LookupLibraryColor(ConversionContext* ctx, SwatchRecord* swatch) {
  if (swatch == nullptr) return 0;
  const std::string tag = SwatchTagText(swatch->modelTag);
  if (IsPlainColorModel(tag)) return 1;
  const ColorLibraryInfo* library = FindColorLibrary(tag);
  if (library == nullptr) return 0;
  const std::string name = CText(ctx, swatch->libraryName);
  const char* key = name.size() > kKeyPrefixLength ? name.c_str() + kKeyPrefixLength : name.c_str();
  const ColorLibraryTable* table = TableFor(ctx, *library);
  const ColorLibraryRow* row = table != nullptr ? FindLibraryRow(*table, key) : nullptr;
  if (row != nullptr) {
    swatch->cmyk[0] = row->c;
    swatch->cmyk[1] = row->m;
    swatch->cmyk[2] = row->y;
    swatch->cmyk[3] = row->k;
  }
  swatch->libraryLookup = row != nullptr ? kLibraryFound : table != nullptr ? kLibraryNotInTable : kLibraryNoTable;
  if (library->lab) swatch->libraryModelTag = int32_t(hostapi::kModelLab);
  return row != nullptr ? 1 : 0;
}

int32_t PlainModelOfValues(const SwatchRecord* swatch) {
  if (swatch->colorKind == kColorKindRGB) return int32_t(hostapi::kModelRGB);
  if (swatch->colorKind == kColorKindLab) return int32_t(hostapi::kModelLab);
  return int32_t(hostapi::kModelCMYK);
}

void MapLibraryColorName(ConversionContext* ctx, SwatchRecord* swatch) {
  if (ctx == nullptr || swatch == nullptr) return;
  std::string suffix;
  const std::string tag = SwatchTagText(swatch->modelTag);
  if (!LibraryColorName(ctx, swatch, &suffix)) {
    // No colour of the library can be named: only whether its table is there is known.
    const ColorLibraryInfo* library = FindColorLibrary(tag);
    if (library != nullptr) {
      swatch->libraryLookup = TableFor(ctx, *library) != nullptr ? kLibraryNotInTable : kLibraryNoTable;
    }
    return;
  }
  SetLibraryName(ctx, swatch, kKeyPrefix + suffix);
  if (LookupLibraryColor(ctx, swatch) == 1) return;
  if (tag == "Toy0") {
    if (ctx->documentVersion[0] >= 4) SetLibraryName(ctx, swatch, kKeyPrefix + suffix + "*");
    return;
  }
  TextRecClear(&swatch->libraryName);
  // The colour keeps the values it holds (when they came before its name), under their model.
  swatch->modelTag = PlainModelOfValues(swatch);
}

bool UseLibraryStandIn(ConversionContext* ctx, SwatchRecord* swatch) {
  if (ctx == nullptr || swatch == nullptr || swatch->libraryTag == 0 || swatch->libraryLookup == kLibraryFound ||
      swatch->colorKind != kColorKindNone || swatch->noColor != 0 || swatch->isGradient != 0) {
    return false;
  }
  const ColorLibraryInfo* library = FindColorLibrary(SwatchTagText(swatch->libraryTag));
  if (library == nullptr) return false;
  // The library and the colour's name stay, so that a host that has the library's data shows the
  // colour itself.
  swatch->modelTag = swatch->libraryTag;
  std::string suffix;
  if (LibraryColorName(ctx, swatch, &suffix)) {
    const bool toyo = SwatchTagText(swatch->libraryTag) == "Toy0" && ctx->documentVersion[0] >= 4;
    SetLibraryName(ctx, swatch, kKeyPrefix + suffix + (toyo ? "*" : ""));
  }
  if (library->lab) {
    std::copy(std::begin(kLibraryStandInLab), std::end(kLibraryStandInLab), swatch->cmyk);
    swatch->cmyk[3] = 0;
  } else {
    std::copy(std::begin(kLibraryStandInCmyk), std::end(kLibraryStandInCmyk), swatch->cmyk);
  }
  for (int i = 0; i < 3; ++i) swatch->rgb[i] = uint16_t(65535 - kLibraryStandInCmyk[3]);
  swatch->libraryStandIn = 1;
  return true;
}

void ReportLibraryStandIns(ConversionContext* ctx) {
  if (ctx == nullptr || MemHandleCount(ctx->recordArrays.swatches) <= 0 ||
      MemHandleElementSize(ctx->recordArrays.swatches) != int32_t(sizeof(SwatchRecord))) {
    return;
  }
  std::vector<std::string> named;
  const int32_t n = MemHandleCount(ctx->recordArrays.swatches);
  const auto* records = static_cast<const SwatchRecord*>(LockMemHandle(ctx->recordArrays.swatches));
  for (int32_t i = 0; records != nullptr && i < n; ++i) {
    const SwatchRecord& s = records[i];
    if (s.libraryStandIn == 0 || s.unknownClass != 0) continue;
    named.push_back("\"" + SwatchNameText(s) + "\" (" + SwatchTagText(s.libraryTag) + ": " + StandInReason(s) + ")");
  }
  UnlockMemHandle(ctx->recordArrays.swatches);
  if (named.empty()) return;
  std::string all;
  for (const std::string& entry : named) all += "\n" + entry;
  VORN_LOG("%s\nColour-library colours without values of their own, given a grey stand-in:%s",
           DocumentErrorHeader(ctx), all.c_str());
  std::string report = std::string(DocumentWarningHeader(ctx)) + "\nColour-library colours without values (grey " +
                       "stand-ins used): ";
  for (size_t i = 0; i < named.size() && i < kStandInsNamed; ++i)
    report += (i > 0 ? ", " : "") + ReportLineText(named[i]);  // the log above keeps the names as they are
  if (named.size() > kStandInsNamed) report += " and " + std::to_string(named.size() - kStandInsNamed) + " more";
  report += ". Install the libraries' tables to get their values (see the log).";
  ReportError(report.c_str());
}

}  // namespace vorn
