// Linked pictures that are not where their links say: the folders they are looked for in (each
// listed once per document, so that looking for many links costs one listing of each folder and
// not one per link), the links found nowhere, and what stands in their boxes instead.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorn {

// What stands in a picture box in place of its picture's file: the document's preview of it,
// the copy of the file the document holds, the grey placeholder, or nothing.
enum class PictureStandIn : int32_t { kNothing = 0, kPreview, kStoredCopy, kPlaceholder };
inline constexpr size_t kPictureStandInKinds = 4;

// The links of a document found nowhere, each path once in the order met, with the number of
// their boxes that show each stand-in.
class MissingPictureList {
 public:
  // Notes a path; false when it was noted before.
  bool Note(const std::string& path);
  // Counts a box of a noted path that shows the stand-in; a path not noted is no missing link.
  void NoteStandIn(const std::string& path, PictureStandIn shown);
  bool Contains(const std::string& path) const { return index_.count(path) != 0; }
  const std::vector<std::string>& paths() const { return paths_; }
  // The boxes of the path at a position by stand-in (indexed by PictureStandIn).
  const std::array<int32_t, kPictureStandInKinds>& StandIns(size_t position) const { return shown_[position]; }
  bool empty() const { return paths_.empty(); }
  size_t size() const { return paths_.size(); }
  void clear();

 private:
  std::vector<std::string> paths_;
  std::vector<std::array<int32_t, kPictureStandInKinds>> shown_;
  std::unordered_map<std::string, size_t> index_;
};
bool operator==(const MissingPictureList& list, const std::vector<std::string>& paths);

// The folder a moved linked picture is looked for in (the document's folder, in Windows form)
// and its immediate subfolders: every file name there, listed once, and what each link looked
// for came to, so that a link named many times is looked for once.
class LinkFolders {
 public:
  // The places of a file of this name: in the folder itself first, then in its subfolders in
  // the order the system lists them. The folder is listed on first use (again only when another
  // folder is asked for).
  const std::vector<std::string>& PlacesOf(const std::string& folder, const std::string& name);
  // What a link came to: the path found, "" when found nowhere; none before it was looked for.
  std::optional<std::string> Located(const std::string& link) const;
  void Remember(const std::string& link, const std::string& found) { located_[link] = found; }
  // Folders listed and files tried so far (for the cost checks of tests).
  int32_t listings() const { return listings_; }
  int32_t tries() const { return tries_; }
  void CountTry() { ++tries_; }
  void clear();

 private:
  void List(const std::string& folder);
  std::string folder_;
  bool listed_ = false;
  std::unordered_map<std::string, std::vector<std::string>> places_;
  std::unordered_map<std::string, std::string> located_;
  int32_t listings_ = 0;
  int32_t tries_ = 0;
};

}  // namespace vorn
