// Files and folders of the stand-in system over the POSIX file calls. Every open file is kept
// in one table under a 32-bit id with its access, share mode and file pointer, so that the
// Win32 rules (sharing, access, file pointer beyond the end) hold for the whole process.
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Paths.h"

namespace {

// Each thread has its own last error. Every entry point below sets it, either through Fail or
// directly, on success as well as on failure.
thread_local DWORD lastError = ERROR_SUCCESS;

// Identifies the file itself rather than its path, so opens made through different paths or hard
// links count as the same file for the sharing and deletion checks.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

// The file pointer lives here, not in the descriptor. Reads and writes use pread and pwrite at
// position, so the pointer may sit beyond the end of the file and the descriptor's own offset is
// never used.
struct OpenFile {
  int fd = -1;
  FileId id;
  DWORD access = 0;
  DWORD share = 0;
  int64_t position = 0;
};

// The whole listing is taken when FindFirstFileA runs, so later changes to the folder are not
// seen. next is the index FindNextFileA hands out next.
struct Search {
  std::vector<WIN32_FIND_DATAA> entries;
  size_t next = 0;
};

// One mutex guards both maps and diskLeft. File handles and search handles come from the same
// lastId counter, so an id is never in both maps.
struct Table {
  std::mutex mutex;
  std::map<HANDLE, OpenFile> files;
  std::map<HANDLE, Search> searches;
  // It is advanced before each use, so the first handle given out is 0x101.
  HANDLE lastId = 0x100;
  // Set by SetDiskSpaceLimit, lowered by each byte WriteFile writes, and raised again by
  // DeleteFileA.
  int64_t diskLeft = -1;  // bytes WriteFile may still write; -1: no limit
};

// Never destroyed: files may still be closed while other static objects go away.
Table& Files() {
  static Table* table = new Table;
  return *table;
}

// Sets the thread's error and hands back result, so a call can fail, or succeed with
// ERROR_SUCCESS, in one return statement.
template <typename T>
T Fail(DWORD code, T result) {
  lastError = code;
  return result;
}

// The caller must hold the mutex. Skips 0, INVALID_HANDLE_VALUE and any id already used by an open
// file or a search.
HANDLE NewId(Table& t) {
  do {
    ++t.lastId;
  } while (t.lastId == 0 || t.lastId == INVALID_HANDLE_VALUE || t.files.count(t.lastId) != 0 ||
           t.searches.count(t.lastId) != 0);
  return t.lastId;
}

// Examples: "a/b" gives "a", "/a" gives "/", and "a" gives ".".
std::string ParentOf(const std::string& native) {
  const size_t slash = native.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : native.substr(0, slash);
}

bool IsFolder(const std::string& native) {
  struct stat st;
  return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The system error code for an errno of a call on the native path.
DWORD ErrorFromErrno(int e, const std::string& native) {
  switch (e) {
    case ENOENT:
      // If the parent folder exists, only the last name is missing, which is a file-not-found.
      // Otherwise a folder on the way is missing, which is a path-not-found. For example "/tmp/x"
      // with /tmp present gives ERROR_FILE_NOT_FOUND.
      return IsFolder(ParentOf(native)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case EINVAL:
      return ERROR_INVALID_NAME;
    default:
      return ERROR_ACCESS_DENIED;  // EACCES, EPERM, EISDIR, EROFS and the rest
  }
}

// Whether an open with access a may coexist with one whose share mode is s.
bool ShareAllows(DWORD a, DWORD s) {
  // For example, a new GENERIC_READ against an open whose share mode is only FILE_SHARE_WRITE is
  // refused.
  if ((a & GENERIC_READ) && !(s & FILE_SHARE_READ)) return false;
  if ((a & GENERIC_WRITE) && !(s & FILE_SHARE_WRITE)) return false;
  return true;
}

// Opens without read or write access (attribute queries) take no part in sharing.
bool SharingAllows(const Table& t, const FileId& id, DWORD access, DWORD share) {
  if ((access & (GENERIC_READ | GENERIC_WRITE)) == 0) return true;
  // Checks both ways: the new access against each open's share mode, and each open's access
  // against the new share mode. For example, an open that reads and shares only reading blocks a
  // new read-write open, however the new one shares.
  for (const auto& [h, f] : t.files) {
    if (!(f.id == id) || (f.access & (GENERIC_READ | GENERIC_WRITE)) == 0) continue;
    if (!ShareAllows(access, f.share) || !ShareAllows(f.access, share)) return false;
  }
  return true;
}

// The caller must hold the mutex. The pointer stays valid until that entry is erased.
OpenFile* Find(Table& t, HANDLE h) {
  auto it = t.files.find(h);
  return it == t.files.end() ? nullptr : &it->second;
}

// The path argument of a call as a native path; empty when there is none.
std::string NativeOf(const char* path) {
  // Null and empty paths both give the empty string, which callers report as ERROR_PATH_NOT_FOUND.
  if (path == nullptr || *path == 0) return {};
  return platform::ToNativePath(path);
}

// The open never waits: a FIFO without a writer would block an open for reading (O_NONBLOCK is
// cleared again once the file turned out to be a plain file).
int OpenFlags(DWORD access, DWORD disposition, bool truncate) {
  const bool read = (access & GENERIC_READ) != 0;
  // Truncation opens for writing even without GENERIC_WRITE, since O_TRUNC needs write access.
  const bool write = (access & GENERIC_WRITE) != 0 || truncate;
  int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY);
  // O_EXCL makes an existing file fail with EEXIST. OPEN_EXISTING and TRUNCATE_EXISTING add no
  // O_CREAT, so a missing file fails with ENOENT.
  if (disposition == CREATE_NEW) flags |= O_CREAT | O_EXCL;
  if (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) flags |= O_CREAT;
  if (truncate) flags |= O_TRUNC;
  return flags;
}

// The checks of CreateFileA on a file that exists (st): answers the error, or 0. Only plain files
// open: a folder, a FIFO, a socket or a device is refused.
DWORD CheckExisting(const Table& t, const struct stat& st, DWORD access, DWORD share, DWORD disposition,
                    bool truncate) {
  if (!S_ISREG(st.st_mode)) return ERROR_ACCESS_DENIED;
  if (disposition == CREATE_NEW) return ERROR_FILE_EXISTS;
  // Truncating counts as writing for the sharing check. A CREATE_ALWAYS asked with read access
  // alone is still refused while another open does not share writing.
  const DWORD effective = access | (truncate ? GENERIC_WRITE : 0);
  if (!SharingAllows(t, FileId{st.st_dev, st.st_ino}, effective, share)) return ERROR_SHARING_VIOLATION;
  return ERROR_SUCCESS;
}

int64_t FileSizeOf(int fd) {
  struct stat st;
  // Answers -1 when fstat fails. Callers report that as an invalid handle.
  return ::fstat(fd, &st) == 0 ? int64_t(st.st_size) : -1;
}

// Moves the file pointer to base + distance; answers the new position or -1 (error set).
int64_t MovePointer(HANDLE h, int64_t distance, DWORD method) {
  // Takes the table lock itself, so it must not be called while the mutex is held. SetFilePointer
  // and _llseek call it unlocked for this reason.
  Table& t = Files();
  std::lock_guard lock(t.mutex);
  OpenFile* f = Find(t, h);
  if (f == nullptr) return Fail(ERROR_INVALID_HANDLE, int64_t(-1));
  int64_t base = 0;
  if (method == FILE_CURRENT) {
    base = f->position;
  } else if (method == FILE_END) {
    // FILE_END uses the current size from fstat, so growth made through other handles is seen.
    base = FileSizeOf(f->fd);
    if (base < 0) return Fail(ERROR_INVALID_HANDLE, int64_t(-1));
  } else if (method != FILE_BEGIN) {
    return Fail(ERROR_INVALID_PARAMETER, int64_t(-1));
  }
  // The pointer stays unchanged on this error. For example, base 10 with distance -11 fails. There
  // is no upper bound tied to the file size: moving beyond the end is allowed.
  if (distance < 0 && base + distance < 0) return Fail(ERROR_NEGATIVE_SEEK, int64_t(-1));
  // Tests for overflow without forming the sum, which would itself overflow.
  if (distance > 0 && base > INT64_MAX - distance) return Fail(ERROR_INVALID_PARAMETER, int64_t(-1));
  f->position = base + distance;
  lastError = ERROR_SUCCESS;
  return f->position;
}

// ---- folder listing ----

// Advances past one character of a UTF-8 name (a lead byte and its continuation bytes).
size_t NextChar(std::string_view s, size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

// Only a to z are folded. Bytes of 0x80 and above must match exactly.
char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// Wildcard match: '*' any run of characters, '?' one character, ASCII letters without case.
// Backtracks only to the last '*', so the time stays linear in name x pattern.
bool Matches(std::string_view name, std::string_view pattern) {
  size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    // Records where the star is and where in the name its run began, so a later mismatch can
    // return here.
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n = NextChar(name, n);
    } else if (p < pattern.size() && FoldAscii(pattern[p]) == FoldAscii(name[n])) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = starN = NextChar(name, starN);
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

FILETIME ToFileTime(const struct timespec& ts) {
  constexpr int64_t kEpochDifference = 11644473600;  // seconds from 1601 to 1970
  // Counts 100 ns ticks since 1601. For example, tv_sec 0 gives 116444736000000000.
  const int64_t ticks = (int64_t(ts.tv_sec) + kEpochDifference) * 10000000 + ts.tv_nsec / 100;
  // Times that fall before 1601 are clamped to 0.
  const uint64_t u = ticks < 0 ? 0 : uint64_t(ticks);
  return FILETIME{DWORD(u & 0xFFFFFFFFu), DWORD(u >> 32)};
}

DWORD AttributesOf(const struct stat& st) {
  // Only the owner's write bit decides read-only. A folder keeps the directory attribute and may
  // also get read-only.
  if (S_ISDIR(st.st_mode))
    return FILE_ATTRIBUTE_DIRECTORY | ((st.st_mode & S_IWUSR) ? 0 : FILE_ATTRIBUTE_READONLY);
  return (st.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

WIN32_FIND_DATAA EntryFor(const std::string& name, const struct stat& st) {
  WIN32_FIND_DATAA e{};
  e.dwFileAttributes = AttributesOf(st);
  e.ftCreationTime = ToFileTime(st.st_ctim);
  e.ftLastAccessTime = ToFileTime(st.st_atim);
  e.ftLastWriteTime = ToFileTime(st.st_mtim);
  // Folders report size 0.
  const uint64_t size = S_ISDIR(st.st_mode) ? 0 : uint64_t(st.st_size);
  e.nFileSizeHigh = DWORD(size >> 32);
  e.nFileSizeLow = DWORD(size & 0xFFFFFFFFu);
  // Copies the terminator as well. ListFolder keeps only names shorter than MAX_PATH, so the copy
  // fits cFileName.
  std::memcpy(e.cFileName, name.c_str(), name.size() + 1);
  return e;
}

bool DotEntry(const std::string& n) { return n == "." || n == ".."; }

// The names of a native folder that match the pattern, in the listing's order; false with
// the error set when the folder cannot be read.
bool ListFolder(const std::string& folder, std::string_view pattern, std::vector<WIN32_FIND_DATAA>& out) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    const int e = errno;
    // A missing folder, or a name that is not a folder, always gives ERROR_PATH_NOT_FOUND, never a
    // file-not-found.
    return Fail(e == ENOENT || e == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(e, folder), false);
  }
  // "." and ".." are dropped only at the root. Elsewhere they are listed when the pattern matches
  // them.
  const bool root = folder == "/";
  std::vector<std::string> names;
  while (const dirent* d = ::readdir(dir)) {
    const std::string name = d->d_name;
    if (name.size() >= MAX_PATH || (root && DotEntry(name)) || !Matches(name, pattern)) continue;
    names.push_back(name);
  }
  ::closedir(dir);
  // "." and ".." come first, and the rest follow in byte order. The result does not depend on
  // readdir's order. Two dot entries compare by bytes, so "." comes before "..".
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    if (DotEntry(a) != DotEntry(b)) return DotEntry(a);
    return a < b;  // byte order
  });
  for (const std::string& name : names) {
    struct stat st;
    // Keeps the root from giving "//name".
    const std::string full = (folder == "/" ? "" : folder) + "/" + name;
    // stat follows links. For a link whose target is gone, lstat describes the link itself.
    // Entries neither call can read are dropped without an error, so the list may end up empty.
    if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) continue;
    out.push_back(EntryFor(name, st));
  }
  return true;
}

}  // namespace

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD code) { lastError = code; }

HANDLE CreateFileA(const char* fileName, DWORD access, DWORD shareMode, void*, DWORD disposition, DWORD,
                   HANDLE) {
  const std::string native = NativeOf(fileName);
  // Reached by a null or empty name.
  if (native.empty()) return Fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
  // Only dispositions in the range from CREATE_NEW to TRUNCATE_EXISTING are accepted.
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING)
    return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  if (disposition == TRUNCATE_EXISTING && !(access & GENERIC_WRITE))
    return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  const bool truncate = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
  Table& t = Files();
  // The lock is held from the sharing check until the handle is in the table. Another open cannot
  // register in between.
  std::lock_guard lock(t.mutex);
  struct stat st;
  const bool existed = ::stat(native.c_str(), &st) == 0;
  if (existed) {
    // A missing file needs no sharing check, since no open of it can be in the table.
    const DWORD error = CheckExisting(t, st, access, shareMode, disposition, truncate);
    if (error != ERROR_SUCCESS) return Fail(error, INVALID_HANDLE_VALUE);
  }
  const int fd = ::open(native.c_str(), OpenFlags(access, disposition, truncate), 0666);
  if (fd < 0) return Fail(ErrorFromErrno(errno, native), INVALID_HANDLE_VALUE);
  // fstat runs again on the opened descriptor. A newly created file had no earlier stat, and the
  // object may differ from what stat saw. Anything but a plain file is closed and refused.
  // Clearing O_NONBLOCK makes later reads and writes block as usual.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return Fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
  }
  const HANDLE h = NewId(t);
  // The pointer starts at 0. The caller's access is stored, not the effective one, so a truncating
  // open with read access alone still cannot write.
  t.files[h] = OpenFile{fd, FileId{st.st_dev, st.st_ino}, access, shareMode, 0};
  // CREATE_ALWAYS and OPEN_ALWAYS on an existing file still succeed, but leave
  // ERROR_ALREADY_EXISTS as the last error.
  const bool reportExisting = existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
  lastError = reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS;
  return h;
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* bytesRead, void* overlapped) {
  // Zeroed first, so every failure reports 0 bytes.
  if (bytesRead != nullptr) *bytesRead = 0;
  if (overlapped != nullptr || (buffer == nullptr && toRead > 0)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  Table& t = Files();
  std::lock_guard lock(t.mutex);
  OpenFile* f = Find(t, file);
  if (f == nullptr) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!(f->access & GENERIC_READ)) return Fail(ERROR_ACCESS_DENIED, FALSE);
  DWORD done = 0;
  // Loops until the buffer is full or the end of the file is reached, retrying after short reads
  // and EINTR. Reading at or past the end succeeds with 0 bytes.
  while (done < toRead) {
    const ssize_t got = ::pread(f->fd, static_cast<char*>(buffer) + done, toRead - done, f->position);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Fail(ERROR_READ_FAULT, FALSE);
    if (got == 0) break;  // end of the file
    done += DWORD(got);
    f->position += got;
    // Updated after each chunk, and the pointer moves with it, so a later failure still reports
    // the bytes already read.
    if (bytesRead != nullptr) *bytesRead = done;
  }
  lastError = ERROR_SUCCESS;
  return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* bytesWritten, void* overlapped) {
  if (bytesWritten != nullptr) *bytesWritten = 0;
  if (overlapped != nullptr || (buffer == nullptr && toWrite > 0))
    return Fail(ERROR_INVALID_PARAMETER, FALSE);
  Table& t = Files();
  std::lock_guard lock(t.mutex);
  OpenFile* f = Find(t, file);
  if (f == nullptr) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!(f->access & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED, FALSE);
  DWORD allowed = toWrite;
  // Example: with diskLeft 100 and toWrite 250, 100 bytes are written and diskLeft drops to 0. The
  // call then returns FALSE with ERROR_DISK_FULL and *bytesWritten set to 100.
  if (t.diskLeft >= 0 && int64_t(allowed) > t.diskLeft) allowed = DWORD(t.diskLeft);
  DWORD done = 0;
  while (done < allowed) {
    // Writing at a pointer beyond the end extends the file. POSIX reads the gap back as zeros.
    const ssize_t put = ::pwrite(f->fd, static_cast<const char*>(buffer) + done, allowed - done, f->position);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      const bool full = errno == ENOSPC || errno == EDQUOT || errno == EFBIG;
      return Fail(full ? ERROR_DISK_FULL : ERROR_WRITE_FAULT, FALSE);
    }
    if (put == 0) break;  // nothing more fits
    done += DWORD(put);
    f->position += put;
    if (t.diskLeft >= 0) t.diskLeft -= put;
    if (bytesWritten != nullptr) *bytesWritten = done;
  }
  // Fails with ERROR_DISK_FULL whenever fewer bytes than asked were written.
  return Fail(done < toWrite ? ERROR_DISK_FULL : ERROR_SUCCESS, BOOL(done == toWrite));
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod) {
  // With the high half, the low half is taken unsigned. So high 0 with distance -1 moves forward
  // 4294967295, not back by one.
  const int64_t move = distanceHigh == nullptr
                           ? int64_t(distance)
                           : int64_t((uint64_t(uint32_t(*distanceHigh)) << 32) | uint32_t(distance));
  if (distanceHigh == nullptr) {
    // Without the high half the new position must fit 32 bits: check before moving.
    const int64_t here = MovePointer(file, 0, FILE_CURRENT);
    if (here < 0) return INVALID_SET_FILE_POINTER;
    const int64_t moved = MovePointer(file, move, moveMethod);
    if (moved < 0) return INVALID_SET_FILE_POINTER;
    // A result of 0xFFFFFFFF or more cannot be told apart from INVALID_SET_FILE_POINTER. The
    // pointer is put back and the call fails, for example for a target of 0x100000000.
    if (moved >= int64_t(INVALID_SET_FILE_POINTER)) {
      MovePointer(file, here, FILE_BEGIN);
      return Fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
    }
    return DWORD(moved);
  }
  const int64_t moved = MovePointer(file, move, moveMethod);
  if (moved < 0) return INVALID_SET_FILE_POINTER;
  *distanceHigh = LONG(uint64_t(moved) >> 32);
  return DWORD(uint64_t(moved) & 0xFFFFFFFFu);
}

DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
  Table& t = Files();
  std::lock_guard lock(t.mutex);
  OpenFile* f = Find(t, file);
  const int64_t size = f == nullptr ? -1 : FileSizeOf(f->fd);
  if (size < 0) return Fail(ERROR_INVALID_HANDLE, INVALID_FILE_SIZE);
  // Without sizeHigh, sizes of 4 GiB and more lose their high bits.
  if (sizeHigh != nullptr) *sizeHigh = DWORD(uint64_t(size) >> 32);
  lastError = ERROR_SUCCESS;
  return DWORD(uint64_t(size) & 0xFFFFFFFFu);
}

BOOL SetEndOfFile(HANDLE file) {
  Table& t = Files();
  std::lock_guard lock(t.mutex);
  OpenFile* f = Find(t, file);
  if (f == nullptr) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!(f->access & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED, FALSE);
  // Cuts or extends the file to the pointer. Any failure is reported as disk full, and diskLeft is
  // not changed.
  if (::ftruncate(f->fd, off_t(f->position)) != 0) return Fail(ERROR_DISK_FULL, FALSE);
  return Fail(ERROR_SUCCESS, TRUE);
}

BOOL CloseHandle(HANDLE object) {
  Table& t = Files();
  std::lock_guard lock(t.mutex);
  auto it = t.files.find(object);
  // Accepts only file handles. Search handles must go to FindClose.
  if (it == t.files.end()) return Fail(ERROR_INVALID_HANDLE, FALSE);
  ::close(it->second.fd);
  t.files.erase(it);
  return Fail(ERROR_SUCCESS, TRUE);
}

BOOL DeleteFileA(const char* fileName) {
  const std::string native = NativeOf(fileName);
  if (native.empty()) return Fail(ERROR_PATH_NOT_FOUND, FALSE);
  Table& t = Files();
  std::lock_guard lock(t.mutex);
  struct stat st;
  if (::stat(native.c_str(), &st) != 0) return Fail(ErrorFromErrno(errno, native), FALSE);
  // Folders are refused here and must go through RemoveDirectoryA.
  if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED, FALSE);
  const FileId id{st.st_dev, st.st_ino};
  for (const auto& [h, f] : t.files)
    if (f.id == id && !(f.share & FILE_SHARE_DELETE)) return Fail(ERROR_SHARING_VIOLATION, FALSE);
  if (::unlink(native.c_str()) != 0) return Fail(ErrorFromErrno(errno, native), FALSE);
  // Uses st_size from before the unlink. Only the last link gives its room back.
  if (t.diskLeft >= 0 && st.st_nlink <= 1) t.diskLeft += st.st_size;  // its room is free again
  return Fail(ERROR_SUCCESS, TRUE);
}

BOOL CreateDirectoryA(const char* pathName, void*) {
  const std::string native = NativeOf(pathName);
  if (native.empty()) return Fail(ERROR_PATH_NOT_FOUND, FALSE);
  // The mode 0777, like 0666 in CreateFileA, is reduced by the process umask.
  if (::mkdir(native.c_str(), 0777) == 0) return Fail(ERROR_SUCCESS, TRUE);
  const int e = errno;
  // Here EEXIST gives ERROR_ALREADY_EXISTS rather than ERROR_FILE_EXISTS. ENOENT gives a
  // path-not-found without looking at the parent.
  return Fail(e == EEXIST   ? ERROR_ALREADY_EXISTS
              : e == ENOENT ? ERROR_PATH_NOT_FOUND
                            : ErrorFromErrno(e, native),
              FALSE);
}

BOOL RemoveDirectoryA(const char* pathName) {
  const std::string native = NativeOf(pathName);
  if (native.empty()) return Fail(ERROR_PATH_NOT_FOUND, FALSE);
  if (::rmdir(native.c_str()) == 0) return Fail(ERROR_SUCCESS, TRUE);
  const int e = errno;
  // If the parent exists, the name itself is a file, which gives ERROR_DIRECTORY. Otherwise part
  // of the path is missing or is not a folder.
  if (e == ENOTDIR) return Fail(IsFolder(ParentOf(native)) ? ERROR_DIRECTORY : ERROR_PATH_NOT_FOUND, FALSE);
  // POSIX lets rmdir report a non-empty folder as EEXIST as well as ENOTEMPTY.
  return Fail(e == EEXIST ? ERROR_DIR_NOT_EMPTY : ErrorFromErrno(e, native), FALSE);
}

DWORD GetFileAttributesA(const char* fileName) {
  const std::string native = NativeOf(fileName);
  if (native.empty()) return Fail(ERROR_PATH_NOT_FOUND, INVALID_FILE_ATTRIBUTES);
  struct stat st;
  if (::stat(native.c_str(), &st) != 0) return Fail(ErrorFromErrno(errno, native), INVALID_FILE_ATTRIBUTES);
  return Fail(ERROR_SUCCESS, AttributesOf(st));
}

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* found) {
  if (pattern == nullptr || found == nullptr) return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  const std::string_view text(pattern);
  // Both backslash and slash count as separators. The folder part keeps its trailing separator.
  const size_t sep = text.find_last_of("\\/");
  const std::string folderText(sep == std::string_view::npos ? std::string_view() : text.substr(0, sep + 1));
  std::string namePattern(sep == std::string_view::npos ? text : text.substr(sep + 1));
  // A pattern that ends in a separator names no file.
  if (namePattern.empty()) return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
  if (namePattern == "*.*") namePattern = "*";  // the system's spelling of "every name"
  // A pattern with no folder part lists the current folder.
  std::string folder = folderText.empty() ? std::string(".") : platform::ToNativePath(folderText);
  // Drops the trailing slash, except from "/" itself.
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  Search search;
  // ListFolder has already set the error.
  if (!ListFolder(folder, namePattern, search.entries)) return INVALID_HANDLE_VALUE;
  if (search.entries.empty()) return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
  *found = search.entries[0];
  search.next = 1;
  // The listing is made without the lock. The lock is taken only to register the search.
  Table& t = Files();
  std::lock_guard lock(t.mutex);
  const HANDLE h = NewId(t);
  t.searches[h] = std::move(search);
  return Fail(ERROR_SUCCESS, h);
}

BOOL FindNextFileA(HANDLE searchHandle, WIN32_FIND_DATAA* found) {
  Table& t = Files();
  std::lock_guard lock(t.mutex);
  auto it = t.searches.find(searchHandle);
  if (it == t.searches.end()) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (found == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  Search& s = it->second;
  // Once exhausted, every further call fails with ERROR_NO_MORE_FILES.
  if (s.next >= s.entries.size()) return Fail(ERROR_NO_MORE_FILES, FALSE);
  *found = s.entries[s.next++];
  return Fail(ERROR_SUCCESS, TRUE);
}

BOOL FindClose(HANDLE searchHandle) {
  Table& t = Files();
  std::lock_guard lock(t.mutex);
  // Accepts only search handles. File handles are refused.
  if (t.searches.erase(searchHandle) == 0) return Fail(ERROR_INVALID_HANDLE, FALSE);
  return Fail(ERROR_SUCCESS, TRUE);
}

// Answers 0 on success and HFILE_ERROR otherwise.
HFILE _lclose(HFILE file) { return CloseHandle(HANDLE(file)) ? 0 : HFILE_ERROR; }

LONG _llseek(HFILE file, LONG offset, int origin) {
  const HANDLE h = HANDLE(file);
  const int64_t here = MovePointer(h, 0, FILE_CURRENT);
  if (here < 0) return HFILE_ERROR;
  // origin is passed straight through as the move method.
  const int64_t moved = MovePointer(h, offset, DWORD(origin));
  if (moved < 0) return HFILE_ERROR;
  // A position above INT32_MAX does not fit LONG, so the old pointer is put back.
  if (moved > INT32_MAX) {
    MovePointer(h, here, FILE_BEGIN);
    return Fail(ERROR_INVALID_PARAMETER, LONG(HFILE_ERROR));
  }
  return LONG(moved);
}

namespace platform {

void SetDiskSpaceLimit(int64_t bytesLeft) {
  Table& t = Files();
  std::lock_guard lock(t.mutex);
  // Any negative value means no limit.
  t.diskLeft = bytesLeft < 0 ? -1 : bytesLeft;
}

// Counts open files and open searches together.
int OpenFileHandleCount() {
  Table& t = Files();
  std::lock_guard lock(t.mutex);
  return int(t.files.size() + t.searches.size());
}

}  // namespace platform
