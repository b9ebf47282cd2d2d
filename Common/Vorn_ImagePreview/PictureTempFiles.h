// Temporary picture files of a conversion batch. They live in a folder of their own that the
// plug-in makes, new, inside the system's temporary folder on the first write of a batch and
// removes at the end of the batch. Each file is made new (never over an existing file) under a
// name of the batch's sequence number and a safe form of the picture's name, short enough for the
// host's file record, and is deleted by exactly the path that was written. Nothing a document holds can name a place outside that
// folder.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vorn {

// Characters kept of a picture's name in a temporary file's name.
inline constexpr size_t kTempNameStemMax = 64;

// The safe form of a picture's name for a temporary file: the last element of the path (either
// separator, and ':'), its extension cut at the last '.', every character other than an ASCII
// letter, digit, space, '_', '.' or '-' replaced by '_', at most kTempNameStemMax characters,
// and "Vorn_PASTEDIMAGE" for a name that leaves nothing. UTF-16 units in, 8-bit text out.
std::string TempNameStem(std::u16string_view name);

// The longest path (bytes) of a file the host's file record can name: its description holds the
// path from byte 6 on, with its 0 byte.
inline constexpr size_t kHostFilePathMax = 255;

// Writes the bytes to a new file "<sequence>_<stem>.<extension>" in the batch's folder (made on
// first use); the stem is cut as far as the path must be for the host's file record to hold it.
// Answers the file's path (Windows form), or "" when it could not be written (the folder or the
// file could not be made, or not all bytes were written; nothing is left behind).
std::string WritePictureTempFile(std::string_view stem, std::string_view extension,
                                 std::span<const uint8_t> bytes);

// Why the batch's last write failed.
enum class TempFileProblem { kNone, kNoFolder, kPathTooLong, kNotWritten };
struct TempFileFailure {
  TempFileProblem problem = TempFileProblem::kNone;
  std::string folder;  // the folder it was to be written in (Windows form)
};
const TempFileFailure& LastTempFileFailure();
// True the first time in a batch that a write failed: the failure is reported once per batch.
bool TakeTempFileFailureReport();

// Deletes a file this batch wrote, by the path WritePictureTempFile answered; any other path is
// left alone. Answers whether the file was one of the batch's.
bool DeletePictureTempFile(const std::string& path);

// The end of a batch: deletes the files still left and removes the folder.
void EndPictureTempBatch();

// The batch's folder (Windows form, ending in '\'), or "" while it has none.
const std::string& PictureTempFolder();

}  // namespace vorn
