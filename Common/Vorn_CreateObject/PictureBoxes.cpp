// The two picture steps of a picture box: its picture settings in the host box record, and the
// import of its linked picture.
#include <array>
#include <cstring>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/Vorn_CreateObject/BoxDataTags.h"
#include "Common/Vorn_CreateObject/BoxInstaller.h"
#include "Public/HostWrappers.h"
#include "Public/QuarkFuncGroups.h"
#include "Win/FileRecords.h"

namespace vorn {
namespace {

using hostapi::HostBoxRecord;

constexpr uint32_t kFlags2Cleared = 0x80;
constexpr uint16_t kPictureFlagsCleared = 0x7F00;  // bits 8-14
constexpr hostapi::Fixed kPictureValues[2] = {0x2D0000, 0x3C0000};
// The picture states after which the import asks the host to update the picture once and reads the
// state again.
constexpr int32_t kStateModified = 2;
constexpr int32_t kStateUnread = 6;

// A host string of a text's units; 0 when the host gives none.
hostapi::HostString HostStringOf(const char16_t* units, int32_t n) {
  // s starts at 0, so a failed QSBNewFromUnits call yields 0 rather than an unset handle.
  hostapi::HostString s = 0;
  return QSBNewFromUnits(units, 0, n, &s) == 0 ? s : 0;
}

// The file spec of the picture's file, linked into the box through a host file handle.
void LinkPictureFile(int32_t box, const BoxRecord& b) {
  const PictureSettings& p = b.picture;
  // Zero-filled, then filled at host-defined offsets with its length, kind, the box id and the
  // file spec, in that order.
  std::array<uint8_t, hostapi::kHostFileRecordSize> record{};
  const int32_t length = hostapi::kHostFileRecordSize;
  const int16_t kind = hostapi::kHostFileRecordKind;
  std::memcpy(record.data() + hostapi::kHostFileRecordLengthAt, &length, sizeof length);
  std::memcpy(record.data() + hostapi::kHostFileRecordKindAt, &kind, sizeof kind);
  std::memcpy(record.data() + hostapi::kHostFileRecordBoxAt, &box, sizeof box);
  hostapi::HostFileSpec spec = 0;
  // Each host step runs only while status is still 0, so the first failure skips the rest, while
  // the releases at the end still run.
  int32_t status = XTNewFileSpec(&spec);
  std::memcpy(record.data() + hostapi::kHostFileRecordSpecAt, &spec, sizeof spec);
  if (status == 0) status = XTSetFileSpecVolume(spec, FileSpecVolume(&p.file));
  if (status == 0) status = XTSetFileSpecFolder(spec, FileSpecFolder(&p.file));
  // Both strings are made whatever the status, so that each has a matching release below.
  const hostapi::HostString path = HostStringOf(p.file.path.units, TextRecUnitsInUse(&p.file.path));
  if (status == 0) status = XTSetFileSpecPath(spec, path);
  TextRec leaf;
  // A copy, so LeafNameW cuts it down to the leaf name without touching the box's own path.
  TextRecCopy(&leaf, &p.file.path);
  LeafNameW(&leaf);
  const hostapi::HostString name = HostStringOf(leaf.units, TextRecUnitsInUse(&leaf));
  if (status == 0) status = XTSetFileSpecName(spec, name);
  // A placeholder picture gets creator 0, and the same value goes to all three creator arguments.
  int32_t creator = p.placeholderFlag != 0 ? 0 : p.fileCreator;
  if (status == 0) status = XTSetFileSpecCreator(spec, &creator, &creator, &creator);
  if (status == 0) status = XTSetFileSpecType(spec, uint32_t(p.fileType));
  hostapi::HostFileHandle handle = 0;
  if (status == 0) status = XioCreateFileHandle(record.data(), &handle);
  // The picture is fetched through the handle only when every step above succeeded.
  if (status == 0) XTGetPictureFromHandle(box, handle);
  QSBRelease(name);
  QSBRelease(path);
  XTDisposeFileSpec(spec);
  // The handle is disposed only when XioCreateFileHandle made one.
  if (handle != 0) XioDisposeFileHandle(&handle);
}

}  // namespace

void SetPictureBoxSettings(ConversionContext*, HostBoxRecord* r, BoxRecord* box) {
  if (r == nullptr || box == nullptr) return;
  const PictureSettings& p = box->picture;
  // A box with neither a preview nor stored data keeps its host record untouched.
  if (p.previewUid == 0 && p.storedDataUid == 0) return;
  // Clears the kFlags2Cleared bit, then sets the flip bit from bit 0 of mirrored alone: mirrored 3
  // flips the picture, mirrored 2 does not.
  r->flags2 &= ~kFlags2Cleared;
  r->flags2 = (r->flags2 & ~hostapi::kBoxPictureFlipped) |
              ((box->mirrored & 1) != 0 ? hostapi::kBoxPictureFlipped : 0);
  r->pictureFlags &= uint16_t(~kPictureFlagsCleared);
  r->pictureOverprintPad = 0;
  r->pictureOverprint = uint8_t(p.overprint);
  // Reorders the source bounds: element 1 becomes left, 0 top, 3 right and 2 bottom.
  const double bounds[4] = {p.bounds[1], p.bounds[0], p.bounds[3], p.bounds[2]};  // left, top, right, bottom
  for (int i = 0; i < 4; ++i) r->pictureBounds[i] = int16_t(TruncToInt32(bounds[i]));
  r->pictureColor = int16_t(p.colour);
  r->pictureShade = TruncToInt32(p.shade);
  // The box opacity is divided by kFixedUnit and scales the picture's own opacity: a box opacity
  // of kFixedUnit keeps p.opacity, and half of it halves p.opacity.
  r->pictureOpacity = TruncToInt32(box->effects.opacity / kFixedUnit * p.opacity);
  const double placement[4] = {p.angle, p.skew, p.xOffset, p.yOffset};
  const double scales[4] = {p.xScale, p.yScale, p.furtherScales[0], p.furtherScales[1]};
  for (int i = 0; i < 4; ++i) {
    r->picturePlacement[i] = TruncToInt32(placement[i]);
    r->pictureScales[i] = TruncToInt32(scales[i]);
    r->pictureOptions[i] = 0;
  }
  r->pictureValues[0] = kPictureValues[0];
  r->pictureValues[1] = kPictureValues[1];
}

void ImportPictureIntoBox(ConversionContext*, HostBoxRecord*, BoxRecord* box) {
  // With no file path there is nothing to link, so the host box is left as it is.
  if (box == nullptr || TextRecUnitsInUse(&box->picture.file.path) == 0) return;
  const int32_t id = box->hostBoxId;
  int32_t picture = 0;
  // Stops unless the id names a picture box that already holds a picture.
  if (XTIsPictureBox(id) == 0 || XTGetBoxPicture(id, &picture) != 0 || picture == 0) return;
  const PictureSettings& p = box->picture;
  XTSetPictureFileType(picture, uint32_t(p.fileType));
  XTSetPictureMaskChannel(picture, 0);
  XTSetPictureSuppressed(picture, 0);
  XTSetPictureBounds(picture, TruncToInt32(p.fixedBounds[0]), TruncToInt32(p.fixedBounds[1]),
                     TruncToInt32(p.fixedBounds[2]), TruncToInt32(p.fixedBounds[3]));
  XTSetPictureNegative(picture, 0);
  // The file is linked only after the picture's type, bounds and flags are set.
  LinkPictureFile(id, *box);
  // PDFXTGetBoxPdfInfo is called only when the host offers it.
  if (HostHas<hostapi::fn::PDFXTGetBoxPdfInfo>()) {
    uint8_t info[hostapi::kPdfBoxInfoSize] = {};
    PDFXTGetBoxPdfInfo(id, info);
  }
  int32_t state = 0;
  XTGetPictureState(id, 1, &state);
  if (state == kStateModified || state == kStateUnread) {
    XTUpdatePicture(id, 0);
    XTGetPictureState(id, 1, &state);
  }
  // A state still nonzero after the update attaches the picture's path to the box as a tag.
  if (state != 0) AttachBoxTag(id, kTagPicturePath, PicturePathBlock(p.file.path));
}

}  // namespace vorn
