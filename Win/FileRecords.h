// File records and the file operations on them: existence, deletion, the last element of a
// path, relinking a moved linked picture next to its document, and the grey placeholder picture
// for pictures that cannot be imported.
#pragma once

#include <cstdint>
#include <string>

#include "framework/MemHandle.h"
#include "framework/TextRec.h"

namespace vorn {

struct ConversionContext;

// Size of the area ahead of the texts that holds the host's file spec.
inline constexpr int32_t kFileSpecAreaSize = 276;
// The part of that area handed to the host: an int16, an int32 and 256 further bytes.
inline constexpr int32_t kFileSpecSize = 262;

// One file the system works with (a chosen document, a linked picture). A plain value, copied
// whole. Every file operation below uses `path`.
struct FileRecord {
  // The host's file spec: zero in a record made by the file-open dialog; an int16 at
  // byte 0 and an int32 at byte 2 (FileSpecVolume, FileSpecFolder), then bytes.
  uint8_t fileSpec[kFileSpecAreaSize];
  TextRec name;  // the file's name (the file-open dialog puts the full path here too)
  TextRec path;  // the full path in Windows form
};
static_assert(sizeof(FileRecord) == 4404, "FileRecord is a fixed-layout record of 4404 bytes");

// The two leading values of the file spec area.
int16_t FileSpecVolume(const FileRecord* record);
int32_t FileSpecFolder(const FileRecord* record);
void SetFileSpecLocation(FileRecord* record, int16_t volume, int32_t folder);

// Copies `name` into `path`.
void CopyNameToPath(const ConversionContext* ctx, FileRecord* record);

// 0: Windows has no volume numbers (the caller uses its own default).
int16_t VolumeNumberForPath(const char* path);
// Sets a length-prefixed name to empty and the volume number to 0.
void EmptyVolumeName(unsigned char* name, int16_t* volume);

// ---- Files ----
// 0 when the file at `path` can be opened for reading (with read sharing), -1 when it cannot or
// when `path` is empty.
int32_t FileSpecExists(const ConversionContext* ctx, const FileRecord* record);
// Deletes the file at `path`; failures are ignored.
void DeleteFileSpec(const ConversionContext* ctx, const FileRecord* record);

// Looks for the leaf of a Windows path in the immediate subfolders of its folder, in the order
// the system lists them; the first hit replaces the path. Answers whether one was found.
bool FindFileInSubfolders(std::string* windowsPath);

// Relinks a linked file that is not where its record says: when the link's path does not
// exist, the file of the same name is looked for in the document's folder, then in that
// folder's immediate subfolders, and the record's name and path are set to the file found.
// A link found nowhere keeps its record (so later reports name the file that is missing).
// Answers 0 when the link exists (found or relinked), -1 when it was found nowhere.
int32_t LocateLinkedFile(const ConversionContext* ctx, const FileRecord* document, FileRecord* link);
// The same with the context's document (its fileRecord).
template <typename Context>
int32_t LocateLinkedFile(const Context* ctx, FileRecord* link) {
  return LocateLinkedFile(ctx, ctx != nullptr ? &ctx->fileRecord : nullptr, link);
}

// ---- Paths ----
// Keeps only the last element of an 8-bit path, in place: '\' separates the elements of a
// Windows path ("C:\..." or "\\server\..."), ':' those of any other (Mac) path; one trailing
// separator is dropped first. A path without separator is left as it is. A byte that is the
// second byte of a double-byte character is never taken for a separator.
void LeafName(char* path);
// Cuts the extension of the path's last element (at its last '.' after the element's first
// byte), never at a dot in a folder name. Separators as for LeafName.
void StripLeafExtension(char* path);
// The same on a text record of a path's units (no double-byte test: the units are characters).
void StripLeafExtensionW(TextRec* path);
// The same on a text record (no double-byte test: the units are characters); the encoding is
// kept. A path without a separator is left as it is, trailing separator included.
void LeafNameW(TextRec* path);

// ---- Placeholder picture ----
// Pictures longer than this many points on a side give no placeholder.
inline constexpr int64_t kPlaceholderPixelLimit = 32 * 1024 * 1024;
// The longest side of a placeholder in pixels: larger pictures are drawn with fewer pixels.
inline constexpr int64_t kPlaceholderMaxSide = 1024;
// Size of the headers and palette in front of the pixels.
inline constexpr int32_t kPlaceholderHeaderSize = 58;

// A grey 8-bit Windows bitmap file image for picture bounds in 16.16 points (width and height in
// whole points, cut toward zero), in a byte MemHandle (element size 1, grow step 256): one pixel
// per point, no resolution (72 dpi); a picture longer than kPlaceholderMaxSide points on a side is
// scaled down to that many pixels with the resolution that keeps its size in points. Answers 0
// (nothing made) when the bounds give no picture (empty, negative, not numbers or longer than
// kPlaceholderPixelLimit points), or when the memory cannot be had.
MemHandle BuildPlaceholderBitmap(double top, double left, double bottom, double right);

// Builds the placeholder for the bounds (top, left, bottom, right in 16.16 points), frees the
// picture *placeholder held and stores the new one there, and sets *placeholderFlag to 1.
// Answers 0; -1 when no picture could be made (logged; the record is left as it was).
int32_t MakePlaceholderBitmap(const ConversionContext* ctx, const double bounds[4], MemHandle* placeholder,
                              int32_t* placeholderFlag);

}  // namespace vorn
