// The stand-in host's pictures: file specs, import handles and the picture of each
// picture box (what it shows, the file it is linked to, its settings).
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "hostapi/Functions.h"

namespace hostsim {

// What an imported picture shows (read from a file by the host's import filters).
struct PictureContent {
  std::string kind;  // "JPEG", "PNG", "TIFF", "BMP", "GIF", "PSD", "PNM", "PCX", "EPS", "PDF"
  int32_t pixelWidth = 0;
  int32_t pixelHeight = 0;
  double xResolution = 0;  // pixels per inch
  double yResolution = 0;
  double width = 0;  // points
  double height = 0;
  int32_t paletteColors = 0;
};

// A file spec (XFJl): the file it names and what the plug-in set on it.
struct FileSpec {
  int16_t volume = 0;
  int32_t folder = 0;
  std::string path;  // the full path as given (Windows form, UTF-8)
  std::u16string name;
  uint32_t fileType = 0;
  int32_t creator = 0;
};

// An import handle (XIOc): the box it was made for and the file its spec named then.
struct ImportHandle {
  int32_t box = 0;
  FileSpec file;
};

// Where a linked file stood when the host last read it, to see later changes.
struct FileStamp {
  uintmax_t size = 0;
  int64_t modified = 0;
  bool operator==(const FileStamp&) const = default;
};

struct HostPicture {
  int32_t box = 0;
  std::optional<PictureContent> content;  // what the box shows; none before a picture was read
  std::string link;                       // the linked file's path as the plug-in gave it, "" for none
  std::u16string linkName;
  bool contentFromLink = false;  // the content was read from the linked file itself
  bool linkUnreadable = false;   // the linked file was found but is no picture the host reads
  FileStamp linkStamp;           // the linked file when it was read
  uint32_t fileType = 0;
  int32_t creator = 0;
  int32_t importOptions = 0;
  hostapi::Fixed bounds[4] = {};  // top, left, bottom, right
  int32_t negative = 0;
  int32_t suppressed = 0;
  int32_t maskChannel = 0;
};

class PictureModel {
 public:
  hostapi::HostFileSpec AddSpec() {
    const hostapi::HostFileSpec id = nextSpec_++;
    specs_[id] = FileSpec{};
    return id;
  }
  FileSpec* SpecFor(hostapi::HostFileSpec id);
  bool DisposeSpec(hostapi::HostFileSpec id) { return specs_.erase(id) == 1; }
  size_t liveSpecs() const { return specs_.size(); }

  hostapi::HostFileHandle AddHandle(ImportHandle h);
  ImportHandle* HandleFor(hostapi::HostFileHandle id);
  bool DisposeHandle(hostapi::HostFileHandle id) { return handles_.erase(id) == 1; }
  size_t liveHandles() const { return handles_.size(); }

  // The picture of a box, made on first use.
  HostPicture& PictureOf(int32_t box);
  const HostPicture* FindPicture(int32_t box) const;
  // Picture ids, as the picture functions take them (kPictureBase + the box id).
  static int32_t PictureId(int32_t box);
  void ForgetBox(int32_t box) { pictures_.erase(box); }
  // A copy of a box (the clipboard's, a box pasted into text) shows the same picture, linked to
  // the same file.
  void CopyPicture(int32_t from, int32_t to);

  // The state of a box's picture now (hostapi kPictureState...): the linked file is looked at.
  int32_t StateOf(int32_t box) const;
  // The box's picture as the saved document shows it (an empty picture when it has none yet).
  nlohmann::json PictureJson(int32_t box) const;

 private:
  std::map<hostapi::HostFileSpec, FileSpec> specs_;
  hostapi::HostFileSpec nextSpec_ = 0x7001;
  std::map<hostapi::HostFileHandle, ImportHandle> handles_;
  hostapi::HostFileHandle nextHandle_ = 0x8001;
  std::map<int32_t, HostPicture> pictures_;
};

struct HostBox;

// Keys of the box data tags the saved document shows by meaning (memory order of their bytes:
// "CTLI", "LAY#", "VRNi", "XQBK"; "HTPI" names the value's characters from the high byte).
constexpr uint32_t kTagMasterItem = 0x494C5443;
constexpr uint32_t kTagLayer = 0x2359414C;
constexpr uint32_t kTagIgnoreWrap = 0x694E5256;
constexpr uint32_t kTagBlend = 0x4B425158;
constexpr uint32_t kTagPicturePath = 0x48545049;
constexpr size_t kBlendTagSize = 42;
// A box's data tags as the saved document shows them.
nlohmann::json DataTagsJson(const HostBox& box);

// The host's import filters that need a large library (JPEG, PNG, TIFF, PDF, PCX) are modules of
// their own ("vornpictures_<kind>.so"), loaded from this folder the first time a picture of their
// kind is read, as a host loads its filters; the build's module folder unless set. A module that
// cannot be loaded leaves the host without a filter for its kind (import error 68). Setting the
// folder looks every module up again there (a library loaded before stays loaded), and, with
// fallBack, in the build's module folder when it is not there.
void SetPictureReaderFolder(const std::string& folder, bool fallBack = false);
std::string PictureReaderFolder();
// The reader modules loaded so far in this process ("jpeg", "pdf", ...), by name.
std::vector<std::string> LoadedPictureReaders();

// Where a link's file is on this system: its native path, or "" for a path the host does not
// look up (a relative path, a share or device path).
std::string LinkedFileLocation(const std::string& link);

}  // namespace hostsim
