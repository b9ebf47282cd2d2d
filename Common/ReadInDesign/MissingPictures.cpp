// Linked pictures that could not be found: where they are looked for, and the warning under the
// document's header that names them with what stands in their boxes.
#include "Common/ReadInDesign/MissingPictures.h"

#include <string>

#include "Common/ErrorReport.h"
#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/PlacedGraphic.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "framework/KVPathText.h"
#include "platform/Files.h"

namespace vorn {

namespace {
constexpr size_t kMissingPicturesNamed = 2;  // file names in the report; the log has every path

// What stands in boxes, as the report and the log tell it: "used" for one kind, counts by kind
// for more ("previews used in 3 boxes, placeholders in 1").
struct StandInWords {
  const char* one;    // "preview"
  const char* many;   // "previews"
  const char* alone;  // "previews used"
};
constexpr StandInWords kWords[kPictureStandInKinds] = {{"nothing", "nothing", "nothing shown"},
                                                       {"preview", "previews", "previews used"},
                                                       {"stored copy", "stored copies", "stored copies used"},
                                                       {"placeholder", "placeholders", "placeholders used"}};
// The order they are told in.
constexpr PictureStandIn kTold[] = {PictureStandIn::kPreview, PictureStandIn::kStoredCopy,
                                    PictureStandIn::kPlaceholder, PictureStandIn::kNothing};

std::string StandInText(const std::array<int32_t, kPictureStandInKinds>& boxes, bool single) {
  int32_t kinds = 0;
  for (int32_t n : boxes) kinds += n > 0 ? 1 : 0;
  std::string text;
  for (PictureStandIn s : kTold) {
    const int32_t n = boxes[size_t(s)];
    if (n == 0) continue;
    const StandInWords& w = kWords[size_t(s)];
    if (kinds == 1) return single && n == 1 ? std::string(w.one) + (s == PictureStandIn::kNothing ? " shown" : " used")
                                            : w.alone;
    text += text.empty() ? std::string(w.many) + " used in " + std::to_string(n) + (n == 1 ? " box" : " boxes")
                         : ", " + std::string(w.many) + " in " + std::to_string(n);
  }
  return text;
}

// The boxes of a path by stand-in; a link whose box was never made shows nothing.
std::array<int32_t, kPictureStandInKinds> BoxesOf(const MissingPictureList& list, size_t i) {
  std::array<int32_t, kPictureStandInKinds> boxes = list.StandIns(i);
  int32_t total = 0;
  for (int32_t n : boxes) total += n;
  if (total == 0) boxes[size_t(PictureStandIn::kNothing)] = 1;
  return boxes;
}

}  // namespace

// ---- MissingPictureList ----
bool MissingPictureList::Note(const std::string& path) {
  if (!index_.emplace(path, paths_.size()).second) return false;
  paths_.push_back(path);
  shown_.push_back({});
  return true;
}

void MissingPictureList::NoteStandIn(const std::string& path, PictureStandIn shown) {
  const auto it = index_.find(path);
  if (it != index_.end()) ++shown_[it->second][size_t(shown)];
}

void MissingPictureList::clear() {
  paths_.clear();
  shown_.clear();
  index_.clear();
}

bool operator==(const MissingPictureList& list, const std::vector<std::string>& paths) {
  return list.paths() == paths;
}

// ---- LinkFolders ----
void LinkFolders::List(const std::string& folder) {
  places_.clear();
  folder_ = folder;
  listed_ = true;
  // The folder's own files first, then each immediate subfolder's, in the listing's order.
  std::vector<std::string> subfolders;
  const auto list = [this](const std::string& at, std::vector<std::string>* folders) {
    ++listings_;
    WIN32_FIND_DATAA entry{};
    const HANDLE search = FindFirstFileA((at + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
      const std::string name = entry.cFileName;
      if (name.find_first_not_of('.') == std::string::npos) continue;
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        places_[name].push_back(at + "\\" + name);
      } else if (folders != nullptr) {
        folders->push_back(at + "\\" + name);
      }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
  };
  list(folder, &subfolders);
  for (const std::string& sub : subfolders) list(sub, nullptr);
}

const std::vector<std::string>& LinkFolders::PlacesOf(const std::string& folder, const std::string& name) {
  if (!listed_ || folder != folder_) List(folder);
  static const std::vector<std::string> kNone;
  const auto it = places_.find(name);
  return it == places_.end() ? kNone : it->second;
}

std::optional<std::string> LinkFolders::Located(const std::string& link) const {
  const auto it = located_.find(link);
  if (it == located_.end()) return std::nullopt;
  return it->second;
}

void LinkFolders::clear() { *this = LinkFolders{}; }

// ---- The report ----
void NoteMissingPicture(ConversionContext* ctx, const FileRecord* picture) {
  if (ctx == nullptr || picture == nullptr) return;
  const std::string path = PathUnitsToText(picture->path.units, TextRecUnitsInUse(&picture->path));
  if (!path.empty()) ctx->missingPictures.Note(path);
}

void NotePictureStandIn(ConversionContext* ctx, const FileRecord* picture, PictureStandIn shown) {
  if (ctx == nullptr || picture == nullptr || ctx->missingPictures.empty()) return;
  ctx->missingPictures.NoteStandIn(PathUnitsToText(picture->path.units, TextRecUnitsInUse(&picture->path)), shown);
}

void ReportMissingPictures(ConversionContext* ctx) {
  if (ctx == nullptr || ctx->missingPictures.empty()) return;
  const MissingPictureList& missing = ctx->missingPictures;
  const size_t n = missing.size();
  // The log has every path, whole, with what stands in its boxes.
  std::string log = DocumentWarningHeader(ctx);
  std::array<int32_t, kPictureStandInKinds> all{};
  for (size_t i = 0; i < n; ++i) {
    const auto boxes = BoxesOf(missing, i);
    for (size_t k = 0; k < kPictureStandInKinds; ++k) all[k] += boxes[k];
    log += "\nLinked picture not found: " + missing.paths()[i] + " (" + StandInText(boxes, true) + ")";
  }
  logEx1(LogSourceName(__FILE__).c_str(), __LINE__, false, false, log);
  // The report names the first files (the log has their paths); a long list is cut short.
  std::string report = std::string(DocumentWarningHeader(ctx)) + "\nLinked pictures not found: ";
  for (size_t i = 0; i < n && i < kMissingPicturesNamed; ++i) {
    const std::string& path = missing.paths()[i];
    report += (i > 0 ? ", " : "") + ReportLineText(path.substr(path.find_last_of("\\:/") + 1));
  }
  if (n > kMissingPicturesNamed) report += " and " + std::to_string(n - kMissingPicturesNamed) + " more";
  report += " (" + std::to_string(n) + (n == 1 ? " file; " : " files; ") + StandInText(all, false) + "; see the log).";
  ReportError(report.c_str());
}

}  // namespace vorn
