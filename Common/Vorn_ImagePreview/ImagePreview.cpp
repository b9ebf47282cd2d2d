// Picture preview import through a temporary file and a host file handle.
#include "Common/Vorn_ImagePreview/ImagePreview.h"

#include <array>
#include <cstring>
#include <span>
#include <string>

#include "Common/ErrorReport.h"
#include "Common/ReadInDesign/BoxRecord.h"
#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/Vorn_ImagePreview/PictureTempFiles.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"
#include "framework/KVPathText.h"

namespace vorn {
namespace {

constexpr const char* kSource = ".\\Common\\Vorn_ImagePreview";
constexpr int kLineNoHandle = 747;
constexpr int kLineNotImported = 772;
constexpr int32_t kPreviewErrorCode = -10;
// The two import errors that count as a refusal in ImportPictureBytes; only these lead to the
// placeholder try or to kRefused.
constexpr int16_t kRetryUnknownKind = 68;
constexpr int16_t kRetryDamaged = -39;

// A null block gives an empty span; otherwise the span covers the SizedBlock's whole size as
// SizedBlockSize reports it.
std::span<const uint8_t> BytesOf(const void* block) {
  if (block == nullptr) return {};
  return {static_cast<const uint8_t*>(block), size_t(SizedBlockSize(block))};
}

// Reports a failed step under the document's header and logs the same text.
void ReportPreviewProblem(ConversionContext* ctx, int32_t hostCode, const char* file, const char* extra,
                          int line) {
  // When no report text comes back, nothing is reported or logged. The text is copied before it is
  // used twice.
  const char* report = ComposeErrorReport(ctx, kPreviewErrorCode, hostCode, file, extra);
  if (report == nullptr) return;
  const std::string text = report;
  ReportError(text.c_str());
  logEx1(kSource, line, false, false, text);
}

// The host file record (18 bytes) for a box, with room for the file spec at bytes 10-13.
std::array<uint8_t, hostapi::kHostFileRecordSize> HostFileRecord(int32_t box) {
  // Zero-filled, so the spec slot holds 0 until ImportFile stores the new file spec there.
  std::array<uint8_t, hostapi::kHostFileRecordSize> r{};
  const int32_t length = hostapi::kHostFileRecordSize;
  const int16_t kind = hostapi::kHostFileRecordKind;
  std::memcpy(r.data() + hostapi::kHostFileRecordLengthAt, &length, sizeof length);
  std::memcpy(r.data() + hostapi::kHostFileRecordKindAt, &kind, sizeof kind);
  std::memcpy(r.data() + hostapi::kHostFileRecordBoxAt, &box, sizeof box);
  return r;
}

// What the host made of a file: whether it imported it, and its import error.
struct FileImport {
  bool imported = false;
  int16_t importError = 0;
};

// Lets the host import the file at path into the box.
FileImport ImportFile(ConversionContext* ctx, const PreviewTarget& box, const std::string& path) {
  FileRecord file{};
  TextRecFromPath(&file.path, path.c_str());
  XTDescribeFile(0, 0, path.c_str(), &file);
  // The description is a fixed-size copy of the file spec with its last byte forced to 0, so
  // fileText, which points into it, is always terminated for the reports.
  std::array<uint8_t, kFileSpecSize> description{};
  std::memcpy(description.data(), file.fileSpec, description.size());
  description.back() = 0;
  const char* fileText = reinterpret_cast<const char*>(description.data() + hostapi::kFileDescriptionPathAt);

  // The spec's value is written into the record before the spec is filled from the description. It
  // is disposed at the end on every path.
  auto record = HostFileRecord(box.hostBoxId);
  hostapi::HostFileSpec spec = 0;
  XTNewFileSpec(&spec);
  std::memcpy(record.data() + hostapi::kHostFileRecordSpecAt, &spec, sizeof spec);
  XTSetFileSpecFromDescription(spec, description.data());
  hostapi::HostFileHandle handle = 0;
  const int16_t e = int16_t(XioCreateFileHandle(record.data(), &handle));
  int16_t importError = 0;
  bool imported = false;
  if (e != 0) {
    ReportPreviewProblem(ctx, e, fileText, "XioCreateFileHandle() returned OSERR.", kLineNoHandle);
    // Zeroed so that the cleanup below does not dispose a handle that was never made.
    handle = 0;
  } else {
    // A picture with a name is imported as a linked preview. One without a name, such as a pasted
    // image, is imported as a pasted picture.
    const bool named = box.picture != nullptr && TextRecLength(&box.picture->name) > 0;
    const int32_t options = named ? hostapi::kImportLinkedPreview : hostapi::kImportPastedPicture;
    const int32_t s = XTImportPictureFromHandle(box.hostBoxId, handle, 0, options, &importError);
    // Success needs both the call's status and the import error to be 0.
    imported = s == 0 && importError == 0;
    if (!imported) {
      const int32_t s2 = XTUpdatePicture(box.hostBoxId, 0);
      // Reported only when the picture update also fails and the host gave an import error. A
      // failure with import error 0 stays silent.
      if (s2 != 0 && importError != 0)
        ReportPreviewProblem(ctx, importError, fileText, "Unable to Import Preview!", kLineNotImported);
    }
  }
  XTDisposeFileSpec(spec);
  if (handle != 0) XioDisposeFileHandle(&handle);
  return {imported, importError};
}

// A temporary file that could not be made is reported once per batch, under the header of the
// document it first happened in, and logged.
void ReportTempFileFailure(ConversionContext* ctx) {
  // The failure is taken only once per batch, so later failed writes of the same batch report
  // nothing.
  if (!TakeTempFileFailureReport()) return;
  const TempFileFailure& f = LastTempFileFailure();
  std::string text;
  switch (f.problem) {
    case TempFileProblem::kNoFolder:
      text = "Pictures could not be imported: no folder for temporary files could be made in " + f.folder + ".";
      break;
    case TempFileProblem::kPathTooLong:
      text = "Pictures could not be imported: the temporary folder " + f.folder +
             " is too long a path for the host's file records.";
      break;
    case TempFileProblem::kNotWritten:
      text = "A picture could not be written into the temporary folder " + f.folder +
             " (its placeholder is used where it can be).";
      break;
    // kNone means the last write did not fail, so there is nothing to report.
    case TempFileProblem::kNone:
      return;
  }
  const std::string report =
      std::string(DocumentErrorHeader(ctx)) + "\n" + ReportLineText(text) + " Reported once per batch.";
  ReportError(report.c_str());
  VORN_LOG("%s", report.c_str());
}

// Makes the placeholder picture of the box and answers a SizedBlock copy of it (the box's
// member is used up), or none.
void* PlaceholderCopy(ConversionContext* ctx, PreviewTarget& box) {
  // All three members are needed to make the placeholder. Without any of them the import has no
  // placeholder to use.
  if (box.pictureBounds == nullptr || box.placeholder == nullptr || box.placeholderFlag == nullptr)
    return nullptr;
  MakePlaceholderBitmap(ctx, box.pictureBounds, box.placeholder, box.placeholderFlag);
  // A null handle means no placeholder bitmap was made.
  if (*box.placeholder == 0) return nullptr;
  const int32_t n = MemHandleCount(*box.placeholder);
  void* copy = NewSizedBlock(n, 0);
  if (copy != nullptr) {
    MoveBytes(LockMemHandle(*box.placeholder), copy, n);
    UnlockMemHandle(*box.placeholder);
  }
  // The handle is freed and nulled even when the copy could not be allocated. In that case null
  // comes back and the placeholder is gone.
  FreeMemHandleAndNull(box.placeholder);
  return copy;
}

}  // namespace

const char* PreviewExtension(uint32_t type) {
  switch (type) {
    case kTypeTIFF:
      return "tif";
    case kTypeJPEG:
      return "jpg";
    case kTypeBMP:
      return "bmp";
    case kTypeGIFf:
    case kTypeGIFF:
      return "gif";
    case kTypePDF:
      return "pdf";
    case kTypePNGf:
    case kTypePNGF:
      return "png";
    case kTypePSD:
      return "psd";
    default:
      return "epsf";
  }
}

uint32_t CheckedPreviewType(uint32_t type, const void* bytes) {
  const auto data = BytesOf(bytes);
  const int first = data.empty() ? -1 : data[0];
  const bool tiffMark = first == 'M' || first == 'I';
  // Empty data gives first = -1, so a JPEG or TIFF without bytes becomes 0. For example, a JPEG
  // whose data starts with 'I' becomes a TIFF, and a TIFF starting with 0x89 becomes 0.
  if (type == kTypeJPEG && first != 0xFF) return tiffMark ? kTypeTIFF : 0;
  if (type == kTypeTIFF && !tiffMark) return first == 0xFF ? kTypeJPEG : 0;
  return type;
}

std::string WritePreviewTempFile(ConversionContext*, const void* bytes, uint32_t type,
                                 const FileRecord* record) {
  std::u16string_view name;
  // Without a record the name stays empty, and TempNameStem then gives "Vorn_PASTEDIMAGE".
  if (record != nullptr)
    name = std::u16string_view(record->name.units, size_t(TextRecUnitsInUse(&record->name)));
  return WritePictureTempFile(TempNameStem(name), PreviewExtension(type), BytesOf(bytes));
}

PreviewTarget PreviewTargetOf(BoxRecord* box, uint32_t type) {
  // The target points into *box, so it may be used only while that record lives.
  PreviewTarget t;
  t.hostBoxId = box->hostBoxId;
  t.previewType = type;
  t.picture = &box->picture.file;
  t.pictureBounds = box->picture.fixedBounds;
  t.placeholder = &box->picture.placeholder;
  t.placeholderFlag = &box->picture.placeholderFlag;
  return t;
}

PictureImport ImportPictureBytes(ConversionContext* ctx, PreviewTarget& box, const void* bytes,
                                 bool placeholderOnRefusal) {
  PictureImport result = PictureImport::kNothing;
  bool retried = false;
  void* placeholder = nullptr;
  uint32_t type = bytes != nullptr ? CheckedPreviewType(box.previewType, bytes) : 0;
  // At most two passes are made. A second pass always runs with a placeholder copy, which makes
  // mayRetry false, so it cannot loop again.
  for (;;) {
    if (bytes == nullptr) {
      FreeSizedBlock(placeholder);
      placeholder = PlaceholderCopy(ctx, box);
      if (placeholder == nullptr) break;
      bytes = placeholder;
      type = kTypeBMP;  // the placeholder is a Windows bitmap
    }
    const bool placeholderMade = box.placeholderFlag != nullptr && *box.placeholderFlag != 0;
    // A retry is allowed only on the first pass, with the caller's bytes, and when no placeholder
    // was made for the box before.
    const bool mayRetry = !retried && !placeholderMade && placeholder == nullptr;
    const std::string path = WritePreviewTempFile(ctx, bytes, type, box.picture);
    if (path.empty()) {
      ReportTempFileFailure(ctx);
      // A file that could not be written may be too large: the small placeholder is tried.
      if (!mayRetry || LastTempFileFailure().problem != TempFileProblem::kNotWritten) break;
      retried = true;
      bytes = nullptr;
      continue;
    }
    const FileImport imported = ImportFile(ctx, box, path);
    // The temporary file is deleted right after the import, whatever the outcome.
    DeletePictureTempFile(path);
    if (imported.imported) {
      result = placeholder != nullptr ? PictureImport::kPlaceholder : PictureImport::kBytes;
      break;
    }
    const bool refused = imported.importError == kRetryUnknownKind || imported.importError == kRetryDamaged;
    // For example, the host rejects JPEG bytes as damaged and placeholderOnRefusal is true: the
    // next pass imports the BMP placeholder and the result is kPlaceholder.
    if (!refused || !mayRetry) break;
    if (!placeholderOnRefusal) {
      result = PictureImport::kRefused;
      break;
    }
    retried = true;
    bytes = nullptr;
  }
  // Only the placeholder copy made here is freed. The caller's bytes stay the caller's.
  FreeSizedBlock(placeholder);
  return result;
}

PictureImport ImportPreviewImage(ConversionContext* ctx, BoxRecord* box, const void* bytes) {
  // A null box gives kNothing. Otherwise a refusal always falls back to the placeholder.
  if (box == nullptr) return PictureImport::kNothing;
  PreviewTarget target = PreviewTargetOf(box, uint32_t(box->picture.previewType));
  return ImportPictureBytes(ctx, target, bytes, true);
}

}  // namespace vorn
