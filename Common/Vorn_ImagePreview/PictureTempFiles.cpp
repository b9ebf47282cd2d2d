// The batch's folder of temporary picture files.
#include "Common/Vorn_ImagePreview/PictureTempFiles.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Common/dbgLogger/dbgLogger.h"
#include "platform/Files.h"
#include "platform/System.h"

namespace vorn {
namespace {

// A temporary path of this length or longer is treated as no folder.
constexpr DWORD kTempPathBufferSize = 1024;
constexpr const char* kFolderPrefix = "VornPictures";
// Folder names tried before giving up (names left by earlier runs are skipped).
constexpr int32_t kFolderTries = 1000;
constexpr const char* kEmptyStem = "Vorn_PASTEDIMAGE";

// There is one instance per process, and EndPictureTempBatch sets it back to its initial values.
struct BatchFiles {
  std::string folder;              // "" until made
  int32_t sequence = 0;            // of the last file named
  std::vector<std::string> files;  // written and not deleted yet
  TempFileFailure failure;         // of the last write
  bool failureReported = false;
  bool noFolder = false;  // the folder could not be made: not tried again in this batch
};

BatchFiles& Batch() {
  static BatchFiles batch;
  return batch;
}

bool IsSafeAscii(char16_t u) {
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == ' ' || u == '_' ||
         u == '.' || u == '-';
}

// Makes the batch's folder, new, in the system's temporary folder.
bool MakeFolder(BatchFiles& b) {
  if (!b.folder.empty()) return true;
  if (b.noFolder) return false;
  // Set before trying, so any failure below leaves it set and the folder is not tried again in
  // this batch. Only success clears it.
  b.noFolder = true;
  char temp[kTempPathBufferSize] = {};
  const DWORD n = GetTempPathA(kTempPathBufferSize, temp);
  // The folder kept for the failure report is the system temporary path, or "" when GetTempPathA
  // failed or the path did not fit the buffer.
  b.failure.folder = n > 0 && n < kTempPathBufferSize ? std::string(temp, n) : std::string();
  if (n == 0 || n >= kTempPathBufferSize) return false;
  for (int32_t i = 1; i <= kFolderTries; ++i) {
    const std::string folder = std::string(temp, n) + kFolderPrefix + std::to_string(i);
    if (CreateDirectoryA(folder.c_str(), nullptr) != 0) {
      b.folder = folder + "\\";
      b.noFolder = false;
      return true;
    }
    // Only a name that already exists moves on to the next number, from VornPictures1 up to
    // VornPictures1000. Any other error stops the search.
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return false;
}

// Writes all bytes to a file that did not exist; false leaves no file behind.
bool WriteNewFile(const std::string& path, std::span<const uint8_t> bytes) {
  // CREATE_NEW fails when the file exists, so an existing file is never written over.
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, 0);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    // Each WriteFile call takes at most 1 << 30 bytes, since its count is a DWORD.
    const DWORD part = DWORD(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    ok = WriteFile(file, bytes.data() + done, part, &written, nullptr) != 0 && written == part;
    done += written;
  }
  CloseHandle(file);
  // A short or failed write removes the partial file.
  if (!ok) DeleteFileA(path.c_str());
  return ok;
}

}  // namespace

std::string TempNameStem(std::u16string_view name) {
  // For example, u"C:\pics\logo é.final.tif" becomes "logo é.final" and then "logo _.final". A
  // name ending in a separator leaves nothing and gives "Vorn_PASTEDIMAGE".
  const size_t cut = name.find_last_of(u"\\/:");
  if (cut != std::u16string_view::npos) name.remove_prefix(cut + 1);
  const size_t dot = name.rfind(u'.');
  if (dot != std::u16string_view::npos) name = name.substr(0, dot);
  std::string stem;
  for (char16_t u : name.substr(0, kTempNameStemMax)) stem.push_back(IsSafeAscii(u) ? char(u) : '_');
  return stem.empty() ? kEmptyStem : stem;
}

namespace {

std::string Fail(BatchFiles& b, TempFileProblem problem) {
  b.failure.problem = problem;
  return {};
}

}  // namespace

std::string WritePictureTempFile(std::string_view stem, std::string_view extension,
                                 std::span<const uint8_t> bytes) {
  BatchFiles& b = Batch();
  // Cleared on every write, so LastTempFileFailure describes only the latest one.
  b.failure.problem = TempFileProblem::kNone;
  if (!MakeFolder(b)) {
    VORN_LOG("No folder for temporary pictures in %s", b.failure.folder.c_str());
    return Fail(b, TempFileProblem::kNoFolder);
  }
  b.failure.folder = b.folder;
  char number[16];
  // The sequence is taken modulo 1000000 and printed with at least four digits: 7 gives "0007_"
  // and 123456 gives "123456_".
  std::snprintf(number, sizeof number, "%04d_", int(++b.sequence % 1000000));
  std::string path = b.folder + number;
  // For example, "C:\Temp\VornPictures1\" plus "0007_" is 28 bytes, and with ".tif" fixed is 32,
  // so the stem may keep up to 223 characters and a stem of kTempNameStemMax is kept whole.
  const size_t fixed = path.size() + 1 + extension.size();  // all but the stem
  if (fixed + 1 > kHostFilePathMax) {
    VORN_LOG("The temporary folder %s leaves no room for a file name the host can take", b.folder.c_str());
    return Fail(b, TempFileProblem::kPathTooLong);
  }
  path.append(stem.substr(0, kHostFilePathMax - fixed));  // the stem is ASCII: one byte a character
  path += '.';
  path.append(extension);
  if (!WriteNewFile(path, bytes)) {
    VORN_LOG("The temporary picture %s could not be written", path.c_str());
    return Fail(b, TempFileProblem::kNotWritten);
  }
  // Recorded so that only this path can be deleted by DeletePictureTempFile, and so that
  // EndPictureTempBatch removes it if it is still left.
  b.files.push_back(path);
  return path;
}

const TempFileFailure& LastTempFileFailure() { return Batch().failure; }

bool TakeTempFileFailureReport() {
  BatchFiles& b = Batch();
  // failureReported is cleared only by EndPictureTempBatch, so the next batch can report again.
  if (b.failure.problem == TempFileProblem::kNone || b.failureReported) return false;
  b.failureReported = true;
  return true;
}

bool DeletePictureTempFile(const std::string& path) {
  BatchFiles& b = Batch();
  const auto it = std::find(b.files.begin(), b.files.end(), path);
  if (it == b.files.end()) return false;
  DeleteFileA(path.c_str());
  b.files.erase(it);
  return true;
}

void EndPictureTempBatch() {
  BatchFiles& b = Batch();
  for (const std::string& path : b.files) DeleteFileA(path.c_str());
  if (!b.folder.empty()) {
    // The trailing '\' is dropped for RemoveDirectoryA, which fails while the folder still holds
    // files. That failure is logged.
    const std::string folder = b.folder.substr(0, b.folder.size() - 1);
    if (RemoveDirectoryA(folder.c_str()) == 0) VORN_LOG("The folder %s could not be removed", folder.c_str());
  }
  // Resetting clears noFolder, the sequence and the report flag, so the next batch makes a new
  // folder and numbers its files from 1.
  b = BatchFiles{};
}

const std::string& PictureTempFolder() { return Batch().folder; }

}  // namespace vorn
