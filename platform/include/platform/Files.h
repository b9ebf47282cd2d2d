// Files and folders of the stand-in system, under the Win32 names the plug-in calls.
//
// Paths are Windows-style 8-bit texts (see platform/Paths.h: both separators, "C:" for the
// root, a leading '/' taken as it is). Their bytes are UTF-8: the file system's own names pass
// through unchanged, so a name read from a folder listing opens the same file again.
//
// Handles are 32-bit ids, never pointers. Sharing follows the system's rules within the
// process: an open that the share modes of the opens already held do not allow fails with
// ERROR_SHARING_VIOLATION, and so does deleting a file that is open without FILE_SHARE_DELETE.
// Names are case-sensitive on this file system (on Windows they are not).
//
// Every failing call sets the thread's last error (GetLastError) to a system error code.
#pragma once

#include <cstdint>

#include "platform/Windows.h"

using HANDLE = uint32_t;  // an open file or a folder search
using HFILE = int32_t;    // the same id in the form the old file calls (_lclose, _llseek) take

constexpr HANDLE INVALID_HANDLE_VALUE = 0xFFFFFFFFu;
constexpr HFILE HFILE_ERROR = -1;
constexpr DWORD MAX_PATH = 260;

// Access rights.
constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;

// Share modes.
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD FILE_SHARE_DELETE = 0x4;

// Creation dispositions.
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

// File attributes.
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

// Move methods of SetFilePointer (and origins of _llseek).
constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;

// System error codes that the file calls set.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr DWORD ERROR_READ_FAULT = 30;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_DIRECTORY = 267;

struct FILETIME {
  DWORD dwLowDateTime;   // 100-nanosecond intervals since 1 January 1601 (UTC), low half
  DWORD dwHighDateTime;  // high half
};

// One entry of a folder listing.
struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  char cFileName[MAX_PATH];  // the entry's name (no folder), 0-terminated
  char cAlternateFileName[14];
};

// The last error of the calling thread.
DWORD GetLastError();
void SetLastError(DWORD code);

// Opens or creates a file. access: GENERIC_READ and/or GENERIC_WRITE (0 for neither); share:
// FILE_SHARE_* bits; disposition: CREATE_NEW ... TRUNCATE_EXISTING. The security, flags and
// template arguments are accepted and ignored. Answers the handle, or INVALID_HANDLE_VALUE.
// CREATE_ALWAYS and OPEN_ALWAYS on an existing file succeed and set ERROR_ALREADY_EXISTS.
// A folder cannot be opened (ERROR_ACCESS_DENIED).
HANDLE CreateFileA(const char* fileName, DWORD access, DWORD shareMode, void* security, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);

// Reads up to toRead bytes at the file pointer and advances it; *bytesRead gets the count
// (0 at the end of the file, which is not an error). overlapped must be null.
BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* bytesRead, void* overlapped);

// Writes at the file pointer and advances it by what was written; *bytesWritten gets the
// count. A full disk writes what fits and fails with ERROR_DISK_FULL.
BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* bytesWritten, void* overlapped);

// Moves the file pointer; distanceHigh (optional) holds the upper 32 bits of a 64-bit signed
// distance and receives the upper half of the new position. Answers the low half of the new
// position, or INVALID_SET_FILE_POINTER with the last error set (a position before the start:
// ERROR_NEGATIVE_SEEK). A position beyond the end is allowed.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod);

// The file's size: the low half, the high half through sizeHigh when given. INVALID_FILE_SIZE
// with the last error set when the handle is bad.
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);

// Cuts or extends the file to the file pointer.
BOOL SetEndOfFile(HANDLE file);

// Closes a file handle (a folder search is closed with FindClose).
BOOL CloseHandle(HANDLE object);

// Deletes a file (not a folder: ERROR_ACCESS_DENIED).
BOOL DeleteFileA(const char* fileName);

// Creates one folder; its parent must exist (ERROR_PATH_NOT_FOUND), and it must not
// (ERROR_ALREADY_EXISTS). The security argument is ignored.
BOOL CreateDirectoryA(const char* pathName, void* security);

// Removes an empty folder (ERROR_DIR_NOT_EMPTY otherwise; ERROR_DIRECTORY for a file).
BOOL RemoveDirectoryA(const char* pathName);

// The attributes of a file or folder, or INVALID_FILE_ATTRIBUTES.
DWORD GetFileAttributesA(const char* fileName);

// Lists a folder: pattern is a folder path followed by a name pattern with '*' and '?'
// ("C:\Job\*", "C:\Job\*.indd"; ASCII letters match without case). The entries come in a
// stable order: "." and ".." first (when the pattern matches them and the folder is not the
// root), then the names in ascending byte order. Answers the search handle and fills the first
// entry; INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when nothing matches, or
// ERROR_PATH_NOT_FOUND when the folder does not exist. The listing is taken when the search
// starts. Names longer than MAX_PATH - 1 bytes are not listed.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* found);
// The next entry; FALSE with ERROR_NO_MORE_FILES after the last.
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* found);
BOOL FindClose(HANDLE search);

// The old file calls on a handle from CreateFileA: close (0, or HFILE_ERROR), and move the
// file pointer (answers the new position, or HFILE_ERROR when it is negative, does not fit a
// LONG, or the handle is bad).
HFILE _lclose(HFILE file);
LONG _llseek(HFILE file, LONG offset, int origin);

namespace platform {

// Test support: after this call, writes through WriteFile fail with ERROR_DISK_FULL once
// bytesLeft more bytes have been written (the write that crosses the limit writes the part
// that fits). A negative value lifts the limit.
void SetDiskSpaceLimit(int64_t bytesLeft);

// The number of file and search handles open in this process (for leak tests).
int OpenFileHandleCount();

}  // namespace platform
