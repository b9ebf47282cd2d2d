// File operations on file records: existence, deletion and relinking of linked files.
#include <string>

#include "Win/FileRecords.h"
#include "framework/KVPathText.h"
#include "framework/KVUrl.h"
#include "platform/Files.h"

namespace vorn {
namespace {

// Room for four bytes per unit of a record's text storage, for the 8-bit form of the path.
constexpr int32_t kPathBufferSize = 4 * kTextRecStorage;

// The 8-bit path of a record's `path`; empty when it has none or it does not fit.
std::string PathOf(const FileRecord* record) {
  if (record == nullptr || TextRecUnitsInUse(&record->path) == 0) return {};
  char buffer[kPathBufferSize];
  if (TextRecToPath(&record->path, buffer, kPathBufferSize) <= 0) return {};
  return buffer;
}

bool CanOpenForReading(const std::string& path) {
  if (path.empty()) return false;
  // A file counts as existing only if it can be opened for reading; the handle is closed at once.
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

bool IsDotsOnly(const char* name) {
  // Empty names, "." and ".." are all treated as not being real subfolders.
  if (*name == '\0') return true;
  for (; *name != '\0'; ++name)
    if (*name != '.') return false;
  return true;
}

// The location of the link's file in the document's folder or one of its subfolders, with '\'
// separators; empty when it is in neither.
std::string FindNextToDocument(const std::string& documentPath, const std::string& linkPath) {
  KVUrl* link = new KVUrl(linkPath.c_str());
  KVUrl* document = new KVUrl(documentPath.c_str());
  KVUrl* candidate = new KVUrl(document, link->NameText());
  std::string found;
  if (candidate->Exists()) {
    found = candidate->Path()->Data();
  } else {
    // When the document's folder lacks the file, the candidate's native path is searched one
    // subfolder level down.
    KVString* native = candidate->NativePath(true, false);
    std::string path = native->Data();
    native->Release();
    if (FindFileInSubfolders(&path)) found = path;
  }
  candidate->Release();
  document->Release();
  link->Release();
  // Either result is given '\' separators for the Windows file calls.
  for (char& c : found)
    if (c == '/') c = '\\';
  return found;
}

}  // namespace

int32_t FileSpecExists(const ConversionContext*, const FileRecord* record) {
  return CanOpenForReading(PathOf(record)) ? 0 : -1;
}

void DeleteFileSpec(const ConversionContext*, const FileRecord* record) {
  const std::string path = PathOf(record);
  if (!path.empty()) DeleteFileA(path.c_str());
}

bool FindFileInSubfolders(std::string* windowsPath) {
  if (windowsPath == nullptr) return false;
  // The split falls after the last '\' or ':'. For example, "C:\Docs\pic.tif" gives the folder
  // "C:\Docs\" and the leaf "pic.tif", and each direct subfolder, such as "C:\Docs\Links\", is
  // tried in turn.
  const size_t split = windowsPath->find_last_of("\\:");
  if (split == std::string::npos) return false;
  const std::string folder = windowsPath->substr(0, split + 1);
  const std::string leaf = windowsPath->substr(split + 1);
  WIN32_FIND_DATAA entry{};
  const HANDLE search = FindFirstFileA((folder + "*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool found = false;
  do {
    // Plain files and dot entries are skipped. Only the first readable match is taken, and with no
    // match the path is left unchanged.
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || IsDotsOnly(entry.cFileName)) continue;
    const std::string candidate = folder + entry.cFileName + "\\" + leaf;
    if (CanOpenForReading(candidate)) {
      *windowsPath = candidate;
      found = true;
    }
  } while (!found && FindNextFileA(search, &entry));
  FindClose(search);
  return found;
}

int32_t LocateLinkedFile(const ConversionContext* ctx, const FileRecord* document, FileRecord* link) {
  if (link == nullptr) return -1;
  // A link that already opens is left as it is; otherwise both records need a path to search from.
  if (FileSpecExists(ctx, link) == 0) return 0;
  const std::string linkPath = PathOf(link);
  const std::string documentPath = PathOf(document);
  if (linkPath.empty() || documentPath.empty()) return -1;
  const std::string found = FindNextToDocument(documentPath, linkPath);
  if (found.empty()) return -1;
  KVUrl* location = new KVUrl(found.c_str());
  // On a match, both the name and the path of the link record are rewritten, the name to the found
  // file's leaf.
  TextRecFromPath(&link->name, location->NameText());
  TextRecFromPath(&link->path, found.c_str());
  location->Release();
  return 0;
}

}  // namespace vorn
