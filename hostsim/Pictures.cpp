// The stand-in host's pictures: file specs (XFJl), import handles and picture import
// (XIOc), the picture of a box (XPUg) and the PDF companion's query.
#include "hostsim/Pictures.h"

#include <cstring>
#include <filesystem>

#include "PictureFiles.h"
#include "Text.h"
#include "hostsim/Host.h"
#include "hostsim/Layout.h"
#include "platform/Paths.h"

namespace hostsim {

// Answers null for an id that has no spec, including a disposed one.
FileSpec* PictureModel::SpecFor(hostapi::HostFileSpec id) {
  auto it = specs_.find(id);
  return it == specs_.end() ? nullptr : &it->second;
}

// Handle ids come from a counter that increases with each handle, so an id is not handed out twice
// in one model.
hostapi::HostFileHandle PictureModel::AddHandle(ImportHandle h) {
  const hostapi::HostFileHandle id = nextHandle_++;
  handles_[id] = std::move(h);
  return id;
}

ImportHandle* PictureModel::HandleFor(hostapi::HostFileHandle id) {
  auto it = handles_.find(id);
  return it == handles_.end() ? nullptr : &it->second;
}

// The picture is created empty on first use. Its box field is set on every call, so a new entry
// knows its box.
HostPicture& PictureModel::PictureOf(int32_t box) {
  HostPicture& p = pictures_[box];
  p.box = box;
  return p;
}

const HostPicture* PictureModel::FindPicture(int32_t box) const {
  auto it = pictures_.find(box);
  return it == pictures_.end() ? nullptr : &it->second;
}

// Picture ids are box ids offset by kPictureBase; ChangePicture subtracts the offset to find the
// box.
int32_t PictureModel::PictureId(int32_t box) { return kPictureBase + box; }

// Nothing happens when the source has no picture or both ids name the same box. Otherwise any
// picture of the destination box is overwritten.
void PictureModel::CopyPicture(int32_t from, int32_t to) {
  const HostPicture* original = FindPicture(from);
  if (original == nullptr || from == to) return;
  HostPicture copy = *original;
  copy.box = to;
  pictures_[to] = std::move(copy);
}

// Only absolute links are taken: a drive letter followed by a slash or backslash, or a single
// leading slash. "C:\pics\a.tif" is accepted, while "pics/a.tif" and "//server/a.tif" give an
// empty string, which callers treat as file not found.
std::string LinkedFileLocation(const std::string& link) {
  const bool drive = link.size() > 2 && std::isalpha(static_cast<unsigned char>(link[0])) && link[1] == ':' &&
                     (link[2] == '\\' || link[2] == '/');
  const bool rooted = !link.empty() && link[0] == '/' && (link.size() < 2 || link[1] != '/');
  return drive || rooted ? platform::ToNativePath(link) : std::string();
}

namespace {

namespace fn = hostapi::fn;
using hostapi::HostFileHandle;
using hostapi::HostFileSpec;

PictureModel& Pictures() { return Host::Current().pictures(); }

// There is no stamp for an empty path or anything but a regular file. Errors from the size and
// time queries after that check are not looked at.
std::optional<FileStamp> StampOf(const std::string& nativePath) {
  std::error_code ec;
  if (nativePath.empty() || !std::filesystem::is_regular_file(nativePath, ec)) return std::nullopt;
  FileStamp s;
  s.size = std::filesystem::file_size(nativePath, ec);
  s.modified = int64_t(std::filesystem::last_write_time(nativePath, ec).time_since_epoch().count());
  return s;
}

PictureContent ContentOf(const PictureFacts& f) {
  return {f.kind,        f.pixelWidth, f.pixelHeight, f.xResolution,
          f.yResolution, f.width,      f.height,      f.paletteColors};
}

// Reads the linked file of a picture into it. Answers 0 or the import error.
int16_t ReadLinkedFile(HostPicture& p) {
  // The read goes through the same absolute-link rule as an import.
  const std::string native = LinkedFileLocation(p.link);
  if (native.empty()) return int16_t(hostapi::kErrFileNotFound);
  const PictureRead read = ReadPictureFile(native);
  // Only errors other than a missing file mark the link unreadable, and a missing file clears the
  // mark, so StateOf can tell the two apart. On any error the picture's earlier content is kept.
  p.linkUnreadable = read.error != 0 && read.error != hostapi::kErrFileNotFound;
  if (read.error != 0) return read.error;
  p.content = ContentOf(read.facts);
  p.contentFromLink = true;
  // The stamp is taken after the read; StateOf compares it with the file's current stamp to report
  // a modified link.
  p.linkStamp = StampOf(native).value_or(FileStamp{});
  return 0;
}

// ---- File specs ----
int32_t NewSpec(HostFileSpec* out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = Pictures().AddSpec();
  return 0;
}

int32_t DisposeSpec(HostFileSpec spec) { return Pictures().DisposeSpec(spec) ? 0 : hostapi::kErrBadId; }

// Runs a change on a file spec; bad ids are refused.
template <typename Change>
int32_t ChangeSpec(HostFileSpec spec, Change change) {
  // The change's own return value becomes the function's result.
  FileSpec* s = Pictures().SpecFor(spec);
  if (s == nullptr) return hostapi::kErrBadId;
  return change(*s);
}

int32_t SetVolume(HostFileSpec spec, int16_t v) {
  // The comma expression assigns the field and then yields 0 as the result.
  return ChangeSpec(spec, [v](FileSpec& s) { return s.volume = v, 0; });
}

int32_t SetFolder(HostFileSpec spec, int32_t v) {
  return ChangeSpec(spec, [v](FileSpec& s) { return s.folder = v, 0; });
}

int32_t SetType(HostFileSpec spec, uint32_t type) {
  return ChangeSpec(spec, [type](FileSpec& s) { return s.fileType = type, 0; });
}

// The path of a file description: its text from byte 6, which must end inside the description.
bool DescriptionPath(const uint8_t* d, std::string* path) {
  // A description whose text has no terminating zero within the room after kFileDescriptionPathAt
  // is refused rather than read past its end.
  const auto* text = reinterpret_cast<const char*>(d + hostapi::kFileDescriptionPathAt);
  const size_t room = size_t(hostapi::kFileDescriptionSize - hostapi::kFileDescriptionPathAt);
  const size_t n = strnlen(text, room);
  if (n == room) return false;
  path->assign(text, n);
  return true;
}

// The volume is copied from the first bytes and the folder from byte 2, in host byte order. The
// name is the part after the last slash or backslash, so "C:\pics\a.tif" gets the name "a.tif".
int32_t SetFromDescription(HostFileSpec spec, const void* description) {
  if (description == nullptr) return hostapi::kErrBadParam;
  return ChangeSpec(spec, [description](FileSpec& s) {
    const auto* d = static_cast<const uint8_t*>(description);
    std::string path;
    if (!DescriptionPath(d, &path)) return hostapi::kErrBadParam;
    std::memcpy(&s.volume, d, sizeof s.volume);
    std::memcpy(&s.folder, d + 2, sizeof s.folder);
    s.path = path;
    const size_t leaf = path.find_last_of("\\/");
    s.name = Utf8ToUtf16(leaf == std::string::npos ? path : path.substr(leaf + 1));
    return 0;
  });
}

// Makes a description that SetFromDescription reads back: the whole record is zeroed, giving
// volume and folder 0, and the path is written at its place. The path must leave room for its
// terminating zero; the first two parameters are ignored.
int32_t Describe(int32_t, int32_t, const char* path, void* record) {
  if (path == nullptr || record == nullptr) return hostapi::kErrBadParam;
  Host::Current().Note(path);
  const size_t n = std::strlen(path);
  if (n >= size_t(hostapi::kFileDescriptionSize - hostapi::kFileDescriptionPathAt))
    return hostapi::kErrBadParam;
  auto* d = static_cast<uint8_t*>(record);
  std::memset(d, 0, size_t(hostapi::kFileDescriptionSize));
  std::memcpy(d + hostapi::kFileDescriptionPathAt, path, n);
  return 0;
}

// A host string's text, or none for a bad id.
const std::u16string* TextOf(hostapi::HostString s) { return Host::Current().StringFor(s); }

int32_t SetName(HostFileSpec spec, hostapi::HostString name) {
  const std::u16string* text = TextOf(name);
  if (text == nullptr) return hostapi::kErrBadId;
  return ChangeSpec(spec, [text](FileSpec& s) { return s.name = *text, 0; });
}

// The path is stored as UTF-8, the form LinkedFileLocation and the picture readers take.
int32_t SetPath(HostFileSpec spec, hostapi::HostString path) {
  const std::u16string* text = TextOf(path);
  if (text == nullptr) return hostapi::kErrBadId;
  Host::Current().Note(Utf16ToUtf8(*text));
  return ChangeSpec(spec, [text](FileSpec& s) { return s.path = Utf16ToUtf8(*text), 0; });
}

// out and kept both receive the creator just set.
int32_t SetCreator(HostFileSpec spec, int32_t* in, int32_t* out, int32_t* kept) {
  if (in == nullptr) return hostapi::kErrBadParam;
  return ChangeSpec(spec, [&](FileSpec& s) {
    s.creator = *in;
    if (out != nullptr) *out = s.creator;
    if (kept != nullptr) *kept = s.creator;
    return 0;
  });
}

// ---- Import handles and import ----
int32_t ReadLE32(const uint8_t* at) {
  // memcpy reads the value without needing the record to be aligned.
  int32_t v = 0;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// The record's length and kind fields must both match, or it is refused before the box and spec
// are looked up. A spec with an empty path answers kErrFileNotFound.
int32_t CreateHandle(const void* record, HostFileHandle* out) {
  if (record == nullptr || out == nullptr) return hostapi::kErrBadParam;
  const auto* r = static_cast<const uint8_t*>(record);
  int16_t kind = 0;
  std::memcpy(&kind, r + hostapi::kHostFileRecordKindAt, sizeof kind);
  if (ReadLE32(r + hostapi::kHostFileRecordLengthAt) != hostapi::kHostFileRecordSize ||
      kind != hostapi::kHostFileRecordKind)
    return hostapi::kErrBadParam;
  const int32_t box = ReadLE32(r + hostapi::kHostFileRecordBoxAt);
  const FileSpec* spec = Pictures().SpecFor(uint32_t(ReadLE32(r + hostapi::kHostFileRecordSpecAt)));
  if (spec == nullptr || Host::Current().boxes().BoxById(box) == nullptr) return hostapi::kErrBadId;
  if (spec->path.empty()) return hostapi::kErrFileNotFound;
  Host::Current().Note(spec->path);
  *out = Pictures().AddHandle(ImportHandle{box, *spec});
  return 0;
}

// The caller's handle is zeroed only when the disposal succeeds.
int32_t DisposeHandle(HostFileHandle* handle) {
  if (handle == nullptr) return hostapi::kErrBadParam;
  if (!Pictures().DisposeHandle(*handle)) return hostapi::kErrBadId;
  *handle = 0;
  return 0;
}

// The handle for an import into a box: it must exist and have been made for that box.
ImportHandle* HandleForBox(int32_t box, HostFileHandle handle) {
  ImportHandle* h = Pictures().HandleFor(handle);
  return h != nullptr && h->box == box && Host::Current().boxes().BoxById(box) != nullptr ? h : nullptr;
}

// The file is read when the import is made. On failure the error goes both to *importError and to
// the return value, and the box's picture is left unchanged.
int32_t ImportFromHandle(int32_t box, HostFileHandle handle, int32_t, int32_t options, int16_t* importError) {
  if (importError == nullptr) return hostapi::kErrBadParam;
  *importError = 0;
  const ImportHandle* h = HandleForBox(box, handle);
  if (h == nullptr) return hostapi::kErrBadId;
  const std::string native = LinkedFileLocation(h->file.path);
  const PictureRead read =
      native.empty() ? PictureRead{int16_t(hostapi::kErrFileNotFound), {}} : ReadPictureFile(native);
  Host::Current().Note(h->file.path + (read.error != 0 ? " not read" : " read as " + read.facts.kind));
  if (read.error != 0) {
    *importError = read.error;
    return read.error;
  }
  HostPicture& p = Pictures().PictureOf(box);
  Host::Current().boxes().BoxById(box)->hasPicture = true;
  p.content = ContentOf(read.facts);
  p.importOptions = options;
  p.linkUnreadable = false;
  // A pasted picture keeps the content read but has no link, name or stamp, so StateOf reports it
  // as pasted.
  const bool pasted = options == hostapi::kImportPastedPicture;
  p.link = pasted ? std::string() : h->file.path;
  p.linkName = pasted ? std::u16string() : h->file.name;
  p.contentFromLink = !pasted;
  p.linkStamp = pasted ? FileStamp{} : StampOf(native).value_or(FileStamp{});
  return 0;
}

// The picture is linked whatever the read gives, and the answer is always 0; a missing or
// unreadable file shows only in the note and later in StateOf. contentFromLink is cleared before
// the read, so a failed read leaves the picture reported as modified once the file can be found.
int32_t GetFromHandle(int32_t box, HostFileHandle handle) {
  const ImportHandle* h = HandleForBox(box, handle);
  if (h == nullptr) return hostapi::kErrBadId;
  HostPicture& p = Pictures().PictureOf(box);
  Host::Current().boxes().BoxById(box)->hasPicture = true;
  p.link = h->file.path;
  p.linkName = h->file.name;
  // A spec without a file type keeps the picture's earlier one.
  p.fileType = h->file.fileType != 0 ? h->file.fileType : p.fileType;
  p.creator = h->file.creator;
  p.contentFromLink = false;
  const int16_t read = ReadLinkedFile(p);
  Host::Current().Note(p.link + (read == 0                           ? " read"
                                 : read == hostapi::kErrFileNotFound ? " missing"
                                                                     : " unreadable"));
  return 0;
}

// ---- The picture of a box ----
int32_t UpdatePicture(int32_t box, int32_t) {
  // Only a box that already has a picture with a link can be updated. The answer is the read's
  // result, 0 or the import error.
  if (Host::Current().boxes().BoxById(box) == nullptr) return hostapi::kErrBadId;
  const HostPicture* found = Pictures().FindPicture(box);
  if (found == nullptr || found->link.empty()) return hostapi::kErrBadParam;
  HostPicture& p = Pictures().PictureOf(box);
  const int16_t read = ReadLinkedFile(p);
  return read;
}

// A picture box's picture, made on first use; bad ids and boxes of other kinds are refused.
template <typename Change>
int32_t ChangePicture(int32_t picture, Change change) {
  // Boxes whose content kind is not a picture are refused as bad ids.
  const HostBox* b = Host::Current().boxes().BoxById(picture - kPictureBase);
  if (b == nullptr || b->record.contentKind != hostapi::kContentPicture) return hostapi::kErrBadId;
  change(Pictures().PictureOf(b->id));
  return 0;
}

int32_t SetNegative(int32_t picture, int32_t v) {
  return ChangePicture(picture, [v](HostPicture& p) { p.negative = v != 0; });
}

int32_t SetFileType(int32_t picture, uint32_t type) {
  return ChangePicture(picture, [type](HostPicture& p) { p.fileType = type; });
}

int32_t SetSuppressed(int32_t picture, int32_t v) {
  return ChangePicture(picture, [v](HostPicture& p) { p.suppressed = v != 0; });
}

int32_t SetBounds(int32_t picture, hostapi::Fixed top, hostapi::Fixed left, hostapi::Fixed bottom,
                  hostapi::Fixed right) {
  return ChangePicture(picture, [&](HostPicture& p) {
    p.bounds[0] = top;
    p.bounds[1] = left;
    p.bounds[2] = bottom;
    p.bounds[3] = right;
  });
}

int32_t SetMaskChannel(int32_t picture, int32_t channel) {
  // The channel is checked before the picture id, so a negative channel with a bad id answers
  // kErrBadParam.
  if (channel < 0) return hostapi::kErrBadParam;
  return ChangePicture(picture, [channel](HostPicture& p) { p.maskChannel = channel; });
}

// The PDF companion: the page shown and the page count of a PDF picture (one page each here).
int32_t PdfBoxInfo(int32_t box, void* record) {
  // Two int32 values are written: both 1 for a box whose picture content is PDF, both 0 otherwise,
  // including a box with no picture.
  if (record == nullptr) return hostapi::kErrBadParam;
  if (Host::Current().boxes().BoxById(box) == nullptr) return hostapi::kErrBadId;
  const HostPicture* p = Pictures().FindPicture(box);
  const int32_t isPdf = p != nullptr && p->content && p->content->kind == "PDF" ? 1 : 0;
  const int32_t info[2] = {isPdf, isPdf};
  std::memcpy(record, info, sizeof info);
  return 0;
}

}  // namespace

// The checks run in order: no picture, pasted, missing file, unreadable file, modified, then ok. A
// missing file is therefore reported even when it was also marked unreadable, and a link read
// without content counts as modified.
int32_t PictureModel::StateOf(int32_t box) const {
  const HostPicture* p = FindPicture(box);
  if (p == nullptr || (!p->content && p->link.empty())) return hostapi::kPictureStateNone;
  if (p->link.empty()) return hostapi::kPictureStatePasted;
  const std::optional<FileStamp> now = StampOf(LinkedFileLocation(p->link));
  if (!now) return hostapi::kPictureStateMissing;
  if (p->linkUnreadable) return hostapi::kPictureStateUnreadable;
  if (!p->contentFromLink || !(*now == p->linkStamp)) return hostapi::kPictureStateModified;
  return hostapi::kPictureStateOk;
}

// Each function of this file is bound to its host function id.
void RegisterPictureFunctions(Host& host) {
  host.Implement<fn::XTNewFileSpec>(&NewSpec);
  host.Implement<fn::XTDisposeFileSpec>(&DisposeSpec);
  host.Implement<fn::XTSetFileSpecVolume>(&SetVolume);
  host.Implement<fn::XTSetFileSpecFolder>(&SetFolder);
  host.Implement<fn::XTSetFileSpecFromDescription>(&SetFromDescription);
  host.Implement<fn::XTSetFileSpecType>(&SetType);
  host.Implement<fn::XTDescribeFile>(&Describe);
  host.Implement<fn::XTSetFileSpecName>(&SetName);
  host.Implement<fn::XTSetFileSpecPath>(&SetPath);
  host.Implement<fn::XTSetFileSpecCreator>(&SetCreator);
  host.Implement<fn::XioCreateFileHandle>(&CreateHandle);
  host.Implement<fn::XioDisposeFileHandle>(&DisposeHandle);
  host.Implement<fn::XTImportPictureFromHandle>(&ImportFromHandle);
  host.Implement<fn::XTGetPictureFromHandle>(&GetFromHandle);
  host.Implement<fn::XTUpdatePicture>(&UpdatePicture);
  host.Implement<fn::XTSetPictureNegative>(&SetNegative);
  host.Implement<fn::XTSetPictureFileType>(&SetFileType);
  host.Implement<fn::XTSetPictureSuppressed>(&SetSuppressed);
  host.Implement<fn::XTSetPictureBounds>(&SetBounds);
  host.Implement<fn::XTSetPictureMaskChannel>(&SetMaskChannel);
  host.Implement<fn::PDFXTGetBoxPdfInfo>(&PdfBoxInfo);
}

}  // namespace hostsim
