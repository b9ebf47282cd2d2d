// Host functions of pictures: file specs (XFJl), file handles and picture import
// (XIOc), the picture of a picture box (XPUg) and the PDF companion's query. Included by
// hostapi/Functions.h.
//
// A file spec is a host object (a 32-bit id) that names one file: its path, its name,
// two location values, a file type and a creator. A file handle (XIOc) is a host object made
// from a host file record (below) that names the file spec of a file to import; it does not
// open the file. Pictures are imported into a box from a handle.
#pragma once

namespace hostapi {

using HostFileSpec = uint32_t;    // file spec (XFJl entry 20)
using HostFileHandle = uint32_t;  // picture import handle (XIOc entry 1)

// The host file record handed to XioCreateFileHandle: 18 bytes, little-endian, packed.
constexpr int32_t kHostFileRecordSize = 18;
constexpr int16_t kHostFileRecordKind = 1;
// Offsets in it: the record's length (int32), its kind (int16), the box id (int32) and the
// file spec (32-bit id); the last four bytes are 0.
constexpr int kHostFileRecordLengthAt = 0;
constexpr int kHostFileRecordKindAt = 4;
constexpr int kHostFileRecordBoxAt = 6;
constexpr int kHostFileRecordSpecAt = 10;

// The file description the host writes into the leading area of a caller's file record
// (XTDescribeFile): an int16 location value, an int32 location value, then the file's full path
// as a 0-terminated 8-bit text in the file system's own bytes (UTF-8).
constexpr int32_t kFileDescriptionSize = 262;
constexpr int32_t kFileDescriptionPathAt = 6;

// Import options of XTImportPictureFromHandle.
constexpr int32_t kImportLinkedPreview = 48;   // the file is a preview of a picture that has a file name
constexpr int32_t kImportPastedPicture = 448;  // the picture has no file of its own (pasted)

// Import errors the host answers for a picture file it cannot take.
constexpr int16_t kImportErrUnknownKind = 68;  // no import filter reads this kind of file
constexpr int16_t kImportErrDamaged = -39;     // the file ends early or its data cannot be read

// Link states of a box's picture (XTGetPictureState).
constexpr int32_t kPictureStateNone = 0;        // the box holds no picture
constexpr int32_t kPictureStateMissing = 1;     // the linked file cannot be found
constexpr int32_t kPictureStateModified = 2;    // the linked file changed since it was read
constexpr int32_t kPictureStateOk = 3;          // the picture shows its linked file as read
constexpr int32_t kPictureStatePasted = 4;      // the picture has no linked file
constexpr int32_t kPictureStateUnreadable = 6;  // the linked file exists but is no picture the host reads

// The record PDFXTGetBoxPdfInfo fills: 8 bytes.
constexpr int32_t kPdfBoxInfoSize = 8;

}  // namespace hostapi

namespace hostapi::fn {

// ---- File specs (XFJl) ----
// (out file spec) a new, empty file spec
HOSTAPI_FUNCTION(XTNewFileSpec, XFJ, 20, int32_t(HostFileSpec*))
// (file spec) releases it
HOSTAPI_FUNCTION(XTDisposeFileSpec, XFJ, 21, int32_t(HostFileSpec))
// (file spec, first location value)
HOSTAPI_FUNCTION(XTSetFileSpecVolume, XFJ, 25, int32_t(HostFileSpec, int16_t))
// (file spec, second location value)
HOSTAPI_FUNCTION(XTSetFileSpecFolder, XFJ, 27, int32_t(HostFileSpec, int32_t))
// (file spec, file description of kFileDescriptionSize bytes) the file spec names the
// file that the description's path names
HOSTAPI_FUNCTION(XTSetFileSpecFromDescription, XFJ, 29, int32_t(HostFileSpec, const void*))
// (file spec, file type as a four-character code)
HOSTAPI_FUNCTION(XTSetFileSpecType, XFJ, 31, int32_t(HostFileSpec, uint32_t))
// (0, 0, full path as a 0-terminated 8-bit text, the caller's file record) writes the file
// description of the path into the record's first kFileDescriptionSize bytes; a path too long
// for the description is refused and nothing is written
HOSTAPI_FUNCTION(XTDescribeFile, XFJ, 37, int32_t(int32_t, int32_t, const char*, void*))
// (file spec, file name as a host string)
HOSTAPI_FUNCTION(XTSetFileSpecName, XFJ, 48, int32_t(HostFileSpec, HostString))
// (file spec, full path as a host string) the file spec names the file of that path
HOSTAPI_FUNCTION(XTSetFileSpecPath, XFJ, 50, int32_t(HostFileSpec, HostString))
// (file spec, creator in, creator out, creator kept) the file's creator code: the value the
// first address holds is taken; the other two receive what the file spec then holds
HOSTAPI_FUNCTION(XTSetFileSpecCreator, XFJ, 103, int32_t(HostFileSpec, int32_t*, int32_t*, int32_t*))

// ---- File handles and picture import (XIOc) ----
// (host file record, out handle) a handle for the file that the record's file spec names;
// the file need not exist. The status fits in 16 bits.
HOSTAPI_FUNCTION(XioCreateFileHandle, XIO, 1, int32_t(const void*, HostFileHandle*))
// (address of the handle) releases the handle and sets it to 0
HOSTAPI_FUNCTION(XioDisposeFileHandle, XIO, 3, int32_t(HostFileHandle*))
// (box, handle, 0, import options, out import error) reads the handle's file into the box's
// picture (kind, pixel size, resolution) and links the picture to that file; an error status
// and an import error (kImportErr...) when the file cannot be read
HOSTAPI_FUNCTION(XTImportPictureFromHandle, XIO, 5,
                 int32_t(int32_t, HostFileHandle, int32_t, int32_t, int16_t*))
// (box, handle) links the box's picture to the handle's file and reads the file when it exists;
// a picture whose file cannot be found keeps what it showed and is missing
HOSTAPI_FUNCTION(XTGetPictureFromHandle, XIO, 13, int32_t(int32_t, HostFileHandle))

// ---- The picture of a box (XPUg) ----
// (box, 0) reads the box's picture again from its linked file; an error when the box holds no
// picture or its file cannot be read
HOSTAPI_FUNCTION(XTUpdatePicture, XPU, 8, int32_t(int32_t, int32_t))
// (picture, 0 or 1) shows the picture as a negative
HOSTAPI_FUNCTION(XTSetPictureNegative, XPU, 87, int32_t(int32_t, int32_t))
// (picture, file type as a four-character code)
HOSTAPI_FUNCTION(XTSetPictureFileType, XPU, 116, int32_t(int32_t, uint32_t))
// (picture, 0 or 1) leaves the picture out of print
HOSTAPI_FUNCTION(XTSetPictureSuppressed, XPU, 130, int32_t(int32_t, int32_t))
// (picture, top, left, bottom, right) the picture's own bounds, 16.16 points
HOSTAPI_FUNCTION(XTSetPictureBounds, XPU, 135, int32_t(int32_t, Fixed, Fixed, Fixed, Fixed))
// (picture, 0 or an alpha channel's number) the channel that masks the picture, 0 for none
HOSTAPI_FUNCTION(XTSetPictureMaskChannel, XPU, 142, int32_t(int32_t, int32_t))

// ---- PDF companion (PDFXTApi) ----
// (box, out record of kPdfBoxInfoSize bytes) what the PDF companion knows of the box's picture:
// int32 page shown (0 for a picture that is no PDF), int32 page count
HOSTAPI_FUNCTION(PDFXTGetBoxPdfInfo, PDFXT, 15, int32_t(int32_t, void*))

}  // namespace hostapi::fn
