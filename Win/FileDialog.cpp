/*
 * Shows the system's file-open dialog and turns what the person chose into a list of file records.
 * ChooseFilesToOpen sizes a buffer for one path or many and hands it to GetOpenFileNameA, with a
 * hook that centres the dialog. ChosenPaths then splits the returned buffer into full paths, and
 * MakeRecords converts each path to UTF-16 and appends a record to a growable MemHandle. Problems
 * are reported in alerts captioned with the dialog's title, or "Vorn" when the title is empty.
 */
#include "Win/FileDialog.h"

#include <cstring>
#include <string>
#include <vector>

#include "Common/Vorn_CreateObject/SystemAlert.h"
#include "Win/FileRecords.h"
#include "Win/WindowPlacement.h"
#include "framework/KVPathText.h"
#include "framework/TextRec.h"

namespace vorn {

namespace {

constexpr const char* kTooManyFiles = "Too many files were chosen at once. Choose fewer files and try again.";
constexpr const char* kPathsTooLong = "These files were not opened, as their paths are too long:\n";
constexpr const char* kNoMemory = "There is not enough memory to open the chosen files.";

// The texts of the buffer up to the first empty one (at most `size` bytes are looked at).
std::vector<std::string> BufferStrings(const char* buffer, size_t size) {
  std::vector<std::string> strings;
  size_t i = 0;
  // The buffer is a run of NUL-ended texts closed by an empty one. strnlen keeps each text within
  // the size, and the loop stops once i passes the end.
  while (i < size && buffer[i] != 0) {
    const size_t n = strnlen(buffer + i, size - i);
    strings.emplace_back(buffer + i, n);
    i += n + 1;
  }
  return strings;
}

// The full paths the buffer names: one path, or a folder and the names in it.
std::vector<std::string> ChosenPaths(const char* buffer, size_t size, bool multiple) {
  std::vector<std::string> strings = BufferStrings(buffer, size);
  if (strings.empty()) return {};
  // With multiple selection the dialog writes the folder first and then each name: "C:\Docs",
  // "a.indd", "b.indd" gives "C:\Docs\a.indd" and "C:\Docs\b.indd". A single choice arrives as one
  // full path even then.
  if (!multiple || strings.size() == 1) return {strings[0]};
  std::string folder = strings[0];
  if (folder.back() != '\\') folder.push_back('\\');  // a drive's root already ends in one
  std::vector<std::string> paths;
  for (size_t i = 1; i < strings.size(); ++i) paths.push_back(folder + strings[i]);
  return paths;
}

void Report(const char* title, const char* first, const char* second) {
  ShowAlert(title != nullptr && *title != 0 ? title : "Vorn", first, second, kAlertButtonsOk);
}

// Appends the record of one path; false when the path does not fit a record (nothing appended).
// *noMemory is set when the list cannot grow.
bool AppendRecord(MemHandle records, const std::string& path, bool* noMemory) {
  std::vector<char16_t> units(path.size() + 1);
  const int32_t n = CopyCharsToUnits(path.data(), int32_t(path.size()), units.data(), int32_t(units.size()));
  // A path of more units than a record holds is refused before anything is appended, so the caller
  // can list it as too long.
  if (n > kTextRecMaxUnits) return false;
  auto* record = static_cast<FileRecord*>(AppendMemHandleElements(records, 1, 1));
  if (record == nullptr) {
    *noMemory = true;
    // Answering true here keeps the path out of the too-long list; the caller stops on the memory
    // flag instead.
    return true;
  }
  TextRecSet(&record->name, units.data(), n, 0);
  TextRecCopy(&record->path, &record->name);
  UnlockMemHandle(records);
  return true;
}

// The records of the chosen paths; 0 when none could be taken (after telling the person why).
MemHandle MakeRecords(const std::vector<std::string>& paths, const char* title) {
  MemHandle records = NewMemHandle(int32_t(sizeof(FileRecord)), 0, 1, 1);
  bool noMemory = records == 0;
  std::string tooLong;
  for (size_t i = 0; i < paths.size() && !noMemory; ++i)
    if (!AppendRecord(records, paths[i], &noMemory)) tooLong += paths[i] + "\n";
  if (!tooLong.empty()) Report(title, kPathsTooLong, tooLong.c_str());
  if (noMemory) Report(title, kNoMemory, nullptr);
  // When memory ran out, the partial list is freed as well, so the caller gets either every record
  // that could be taken or none.
  if (noMemory || MemHandleCount(records) == 0) FreeMemHandleAndNull(&records);
  return records;
}

}  // namespace

int32_t CopyCharsToUnits(const char* text, int32_t n, char16_t* units, int32_t capacity) {
  if (text == nullptr || units == nullptr || n <= 0 || capacity <= 0) return 0;
  return PathBytesToUnits(text, n, units, capacity);
}

UINT_PTR FileDialogHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_NOTIFY && lParam != 0 && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE)
    CenterWindowOnScreen(GetParent(hook), 0, 0);
  return 1;
}

int16_t ChooseFilesToOpen(const char* title, const char* filter, MemHandle* records, int32_t multiple) {
  if (records == nullptr) return -1;
  *records = 0;
  const int32_t chars = multiple != 0 ? kMultipleChoiceChars : kSingleChoiceChars;
  MemHandle textBlock = NewMemHandle(1, chars, 0, 1);
  MemHandle recordBlock = NewMemHandle(int32_t(sizeof(OPENFILENAMEA)), 1, 0, 1);
  auto* text = static_cast<char*>(LockMemHandle(textBlock));
  auto* ofn = static_cast<OPENFILENAMEA*>(LockMemHandle(recordBlock));
  int16_t answer = -1;
  if (text != nullptr && ofn != nullptr) {
    ofn->lStructSize = kOpenFileNameSize32;
    ofn->lpstrFile = text;
    ofn->nMaxFile = DWORD(chars);
    ofn->nFilterIndex = 1;
    ofn->lpfnHook = &FileDialogHook;
    ofn->Flags = kFileDialogFlags | (multiple != 0 ? OFN_ALLOWMULTISELECT : 0);
    ofn->lpstrFilter = filter;
    ofn->lpstrTitle = title;
    if (GetOpenFileNameA(ofn)) {
      *records = MakeRecords(ChosenPaths(text, size_t(chars), multiple != 0), title);
      answer = *records != 0 ? 0 : -1;
    } else if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) {
      Report(title, kTooManyFiles, nullptr);
    }
  } else {
    Report(title, kNoMemory, nullptr);
  }
  // Both blocks are freed on every path. By this point the records have already copied the paths
  // out of the text block.
  FreeMemHandle(textBlock);
  FreeMemHandle(recordBlock);
  return answer;
}

}  // namespace vorn
