// The stand-in file layer: Win32 file calls on Windows-style paths.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Each test notes the open handle count first and checks at the end that it is the same again. The
// disk limit is lifted even when a test fails partway through.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { baseHandles_ = platform::OpenFileHandleCount(); }
  void TearDown() override {
    platform::SetDiskSpaceLimit(-1);
    EXPECT_EQ(platform::OpenFileHandleCount(), baseHandles_) << "a test leaked a handle";
  }

  // The Windows form ("C:\tmp\vorn-test-...\name") of a name in the temporary folder.
  std::string Win(const std::string& name = "") const {
    return platform::ToWindowsPath((tmp_.path() / name).string());
  }
  // The host path of the same file, used to prepare and inspect files without going through the
  // layer being tested.
  fs::path Native(const std::string& name) const { return tmp_.path() / name; }

  // Writes in binary mode through the standard library; the unnamed stream closes at the end of
  // the statement, so the bytes are on disk before the next call.
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Native(name), std::ios::binary) << bytes;
  }
  // Reads the whole file in binary; a file that is missing reads as empty.
  std::string Get(const std::string& name) const {
    std::ifstream in(Native(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  vorn::test::TempDir tmp_;
  int baseHandles_ = 0;
};

// Opens an existing file for reading with a chosen share mode, shared reading by default.
HANDLE OpenRead(const std::string& path, DWORD share = FILE_SHARE_READ) {
  return CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
}

// ---- creation dispositions ----

struct DispositionCase {
  const char* label;
  // Whether f.bin is created holding "old" before the call.
  bool exists;
  DWORD disposition;
  bool opens;
  DWORD error;          // last error after the call
  const char* content;  // file content afterwards; null: no file
};

class DispositionTest : public FilesTest, public ::testing::WithParamInterface<DispositionCase> {};

TEST_P(DispositionTest, OpensCreatesOrTruncatesAsTheDispositionSays) {
  const DispositionCase& c = GetParam();
  if (c.exists) Put("f.bin", "old");
  // The last error is primed with a value no case expects, so a call that leaves it untouched
  // fails the check; success has to set ERROR_SUCCESS or ERROR_ALREADY_EXISTS itself.
  SetLastError(12345);
  const HANDLE h =
      CreateFileA(Win("f.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition, 0, 0);
  EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
  EXPECT_EQ(GetLastError(), c.error);
  if (h != INVALID_HANDLE_VALUE) {
    EXPECT_TRUE(CloseHandle(h));
  }
  if (c.content == nullptr) {
    EXPECT_FALSE(fs::exists(Native("f.bin")));
  } else {
    EXPECT_EQ(Get("f.bin"), c.content);
  }
}

// CREATE_NEW fails on an existing file. CREATE_ALWAYS and OPEN_ALWAYS succeed on one but report
// ERROR_ALREADY_EXISTS, and only CREATE_ALWAYS empties it. TRUNCATE_EXISTING needs the file to
// exist. The unknown disposition 9 leaves "old" as it was, and each label names its instance.
INSTANTIATE_TEST_SUITE_P(
    Files, DispositionTest,
    ::testing::Values(
        DispositionCase{"NewOnMissing", false, CREATE_NEW, true, ERROR_SUCCESS, ""},
        DispositionCase{"NewOnExisting", true, CREATE_NEW, false, ERROR_FILE_EXISTS, "old"},
        DispositionCase{"AlwaysOnMissing", false, CREATE_ALWAYS, true, ERROR_SUCCESS, ""},
        DispositionCase{"AlwaysOnExisting", true, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
        DispositionCase{"ExistingOnMissing", false, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
        DispositionCase{"ExistingOnExisting", true, OPEN_EXISTING, true, ERROR_SUCCESS, "old"},
        DispositionCase{"OpenAlwaysOnMissing", false, OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
        DispositionCase{"OpenAlwaysOnExisting", true, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
        DispositionCase{"TruncateOnMissing", false, TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
        DispositionCase{"TruncateOnExisting", true, TRUNCATE_EXISTING, true, ERROR_SUCCESS, ""},
        DispositionCase{"BadDisposition", true, 9, false, ERROR_INVALID_PARAMETER, "old"}),
    [](const ::testing::TestParamInfo<DispositionCase>& p) { return std::string(p.param.label); });

struct BadPathCase {
  const char* label;
  std::string path;  // relative to the temporary folder, Windows form
  DWORD error;
};

// A missing leaf gives FILE_NOT_FOUND, a missing folder gives PATH_NOT_FOUND, and a folder opened
// as a file gives ACCESS_DENIED.
TEST_F(FilesTest, OpeningWhatIsNotAFileFailsWithTheSystemsError) {
  fs::create_directory(Native("sub"));
  const std::vector<BadPathCase> cases = {
      {"missing file", "none.bin", ERROR_FILE_NOT_FOUND},
      {"missing folder", "nofolder\\none.bin", ERROR_PATH_NOT_FOUND},
      {"a folder", "sub", ERROR_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(OpenRead(Win(c.path)), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // A null path is refused; for the empty path the error is also checked, PATH_NOT_FOUND.
  EXPECT_EQ(CreateFileA(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(CreateFileA("", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// A FIFO without a writer, a socket or a device is no file: the open is refused at once instead
// of waiting for a writer (or reading without end).
TEST_F(FilesTest, OnlyPlainFilesOpenAndTheOpenNeverWaits) {
  ASSERT_EQ(::mkfifo(Native("pipe").c_str(), 0600), 0);
  // The FIFO has no writer, and /dev/null is a character device; neither is a plain file.
  for (const std::string& path : {Win("pipe"), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    // Access 0, asking for no reading or writing, must be refused too.
    for (DWORD access : {DWORD(GENERIC_READ), DWORD(GENERIC_WRITE), DWORD(0)}) {
      // The open runs on another thread so that a blocking open cannot hang the test; the test
      // gives up after 10 seconds.
      auto open = std::async(std::launch::async, [&] {
        return CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
      });
      if (open.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        std::ofstream(Native("pipe")) << "x";  // lets a waiting open go on, then fails
        FAIL() << "the open waited";
      }
      EXPECT_EQ(open.get(), INVALID_HANDLE_VALUE);
    }
    // A refused open of something that is not a plain file sets ACCESS_DENIED.
    EXPECT_EQ(OpenRead(path), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  }
}

// ---- paths ----

TEST_F(FilesTest, WindowsPathsWithEitherSeparatorAndUtf8NamesReachTheSameFile) {
  for (const std::string name : {"Café.indd", "日本語.indd", "plain.indd"}) {
    SCOPED_TRACE(name);
    Put(name, "x");
    std::string mixed = Win(name);  // every other separator turned into '/'
    bool turn = false;
    for (char& c : mixed)
      if (c == '\\' && (turn = !turn)) c = '/';
    // The Windows form, the mixed form and the native path must all reach the same one-byte file.
    for (const std::string& path : {Win(name), mixed, (tmp_.path() / name).string()}) {
      const HANDLE h = OpenRead(path);
      ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
      EXPECT_EQ(GetFileSize(h, nullptr), 1u);
      EXPECT_TRUE(CloseHandle(h));
    }
  }
}

// ---- reading, writing and the file pointer ----

TEST_F(FilesTest, WritesAndReadsMoveTheFilePointer) {
  const HANDLE h =
      CreateFileA(Win("rw.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, 0);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  EXPECT_TRUE(WriteFile(h, "abcdef", 6, &n, nullptr));
  EXPECT_EQ(n, 6u);
  // A zero move from FILE_CURRENT answers the current position: 6 after writing six bytes.
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 6u);
  EXPECT_EQ(SetFilePointer(h, 2, nullptr, FILE_BEGIN), 2u);
  char buf[8] = {};
  EXPECT_TRUE(ReadFile(h, buf, 3, &n, nullptr));
  EXPECT_EQ(std::string(buf, n), "cde");
  // Moving -1 from the end of the 6-byte file gives 5, the position of the last byte, "f".
  EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_END), 5u);
  EXPECT_TRUE(ReadFile(h, buf, 8, &n, nullptr));
  EXPECT_EQ(std::string(buf, n), "f");
  EXPECT_TRUE(ReadFile(h, buf, 8, &n, nullptr)) << "the end of the file is not an error";
  EXPECT_EQ(n, 0u);
  // Beyond the end: the gap reads as zeros once something is written after it.
  EXPECT_EQ(SetFilePointer(h, 2, nullptr, FILE_END), 8u);
  EXPECT_TRUE(WriteFile(h, "z", 1, &n, nullptr));
  DWORD high = 7;
  // Six bytes, a two-byte gap and "z" make 9; the high half is set to 0 even though the caller
  // passed 7.
  EXPECT_EQ(GetFileSize(h, &high), 9u);
  EXPECT_EQ(high, 0u);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(Get("rw.bin"), std::string("abcdef\0\0z", 9));
}

TEST_F(FilesTest, APointerBeforeTheStartIsRefusedAndLeavesThePointer) {
  Put("p.bin", "0123456789");
  const HANDLE h = OpenRead(Win("p.bin"));
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(SetFilePointer(h, 4, nullptr, FILE_BEGIN), 4u);
  // 4 - 5 would be -1, so the move is refused with NEGATIVE_SEEK and the pointer stays at 4.
  EXPECT_EQ(SetFilePointer(h, -5, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 4u);
  // 7 is not a move method.
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, 7), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // 64-bit positions through the high half.
  LONG hi = 1;
  // With hi = 1 the position is 2^32 + 16; the low half, 16, is returned and hi stays 1.
  EXPECT_EQ(SetFilePointer(h, 16, &hi, FILE_BEGIN), 16u);
  EXPECT_EQ(hi, 1);
  // Without the high half the position must fit 32 bits.
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The handle still works after the refusal; moving to 3 succeeds.
  EXPECT_EQ(SetFilePointer(h, 3, nullptr, FILE_BEGIN), 3u);
  // The old calls take the same handle.
  EXPECT_EQ(_llseek(HFILE(h), 0, FILE_END), 10);
  // 10 - 11 would land before the start, so HFILE_ERROR is returned and the position stays at 10.
  EXPECT_EQ(_llseek(HFILE(h), -11, FILE_END), HFILE_ERROR);
  EXPECT_EQ(_llseek(HFILE(h), 0, FILE_CURRENT), 10);
  EXPECT_EQ(_lclose(HFILE(h)), 0);
  // _lclose ends the handle, so a second close fails and the handle count in TearDown still
  // balances.
  EXPECT_EQ(_lclose(HFILE(h)), HFILE_ERROR);
}

// A read-only handle refuses writes and SetEndOfFile, and sets n from 99 to 0. A write-only handle
// refuses reads but can move the pointer and cut the file there: "data" cut at 2 becomes "da".
TEST_F(FilesTest, CallsOutsideTheHandlesAccessAreDenied) {
  Put("a.bin", "data");
  DWORD n = 99;
  char buf[4];
  const HANDLE r = OpenRead(Win("a.bin"));
  EXPECT_FALSE(WriteFile(r, "x", 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(n, 0u);
  EXPECT_FALSE(SetEndOfFile(r));
  EXPECT_TRUE(CloseHandle(r));
  const HANDLE w = CreateFileA(Win("a.bin").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, 0);
  EXPECT_FALSE(ReadFile(w, buf, 4, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(SetFilePointer(w, 2, nullptr, FILE_BEGIN), 2u);
  EXPECT_TRUE(SetEndOfFile(w));
  EXPECT_TRUE(CloseHandle(w));
  EXPECT_EQ(Get("a.bin"), "da");
}

// After CloseHandle the value is stale: reading from it gives INVALID_HANDLE, and a second close
// and a size query are refused. A search handle is a separate kind that only FindClose closes, and
// only once.
TEST_F(FilesTest, StaleAndWrongHandlesAreRefused) {
  Put("h.bin", "x");
  const HANDLE h = OpenRead(Win("h.bin"));
  EXPECT_TRUE(CloseHandle(h));
  DWORD n = 0;
  char c;
  EXPECT_FALSE(ReadFile(h, &c, 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
  EXPECT_EQ(GetFileSize(h, nullptr), INVALID_FILE_SIZE);
  WIN32_FIND_DATAA fd;
  const HANDLE s = FindFirstFileA(Win("*").c_str(), &fd);
  ASSERT_NE(s, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(CloseHandle(s)) << "a search is closed with FindClose";
  EXPECT_TRUE(FindClose(s));
  EXPECT_FALSE(FindClose(s));
}

// With 4 bytes of room, a 6-byte write stores "abcd", reports 4 and fails with DISK_FULL; the next
// write stores nothing. Once the limit is lifted, "h" is added, giving "abcdh".
TEST_F(FilesTest, AFullDiskWritesWhatFitsAndReportsTheFailure) {
  const HANDLE h = CreateFileA(Win("full.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, 0);
  platform::SetDiskSpaceLimit(4);
  DWORD n = 0;
  EXPECT_FALSE(WriteFile(h, "abcdef", 6, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  EXPECT_EQ(n, 4u);
  EXPECT_FALSE(WriteFile(h, "g", 1, &n, nullptr));
  EXPECT_EQ(n, 0u);
  EXPECT_TRUE(WriteFile(h, "", 0, &n, nullptr)) << "writing nothing always fits";
  platform::SetDiskSpaceLimit(-1);
  EXPECT_TRUE(WriteFile(h, "h", 1, &n, nullptr));
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(Get("full.bin"), "abcdh");
  // Deleting a file gives its room back.
  platform::SetDiskSpaceLimit(0);
  EXPECT_TRUE(DeleteFileA(Win("full.bin").c_str()));
  const HANDLE again = CreateFileA(Win("again.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, 0);
  EXPECT_FALSE(WriteFile(again, "123456", 6, &n, nullptr));
  EXPECT_EQ(n, 5u);
  EXPECT_TRUE(CloseHandle(again));
}

// ---- sharing ----

struct ShareCase {
  DWORD firstAccess, firstShare, secondAccess, secondShare;
  bool secondOpens;
};

// A second open succeeds only if the first share mode allows the second access and the second
// share mode allows the first access. For example, the fifth row fails because the second open
// shares only reading while the first holds write access. A first open with no access blocks
// nobody.
TEST_F(FilesTest, ASecondOpenNeedsBothShareModesToAllowIt) {
  const std::vector<ShareCase> cases = {
      {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
      {GENERIC_READ, 0, GENERIC_READ, FILE_SHARE_READ, false},
      {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, 0, false},
      {GENERIC_WRITE, 0, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
      {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, false},
      {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_WRITE, true},
      {GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ, false},
      {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_READ | GENERIC_WRITE,
       FILE_SHARE_READ | FILE_SHARE_WRITE, true},
      {0, 0, GENERIC_READ, FILE_SHARE_READ, true},
  };
  Put("s.bin", "x");
  for (size_t i = 0; i < cases.size(); ++i) {
    const ShareCase& c = cases[i];
    SCOPED_TRACE("case " + std::to_string(i));
    const HANDLE a =
        CreateFileA(Win("s.bin").c_str(), c.firstAccess, c.firstShare, nullptr, OPEN_EXISTING, 0, 0);
    ASSERT_NE(a, INVALID_HANDLE_VALUE);
    const HANDLE b =
        CreateFileA(Win("s.bin").c_str(), c.secondAccess, c.secondShare, nullptr, OPEN_EXISTING, 0, 0);
    EXPECT_EQ(b != INVALID_HANDLE_VALUE, c.secondOpens);
    if (b != INVALID_HANDLE_VALUE) {
      CloseHandle(b);
    } else {
      // A refused second open sets SHARING_VIOLATION.
      EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    }
    CloseHandle(a);
  }
}

// Opened with only FILE_SHARE_READ, both a CREATE_ALWAYS open, which would empty the file, and a
// delete are refused, and the content stays. An open that includes FILE_SHARE_DELETE lets the
// delete through, and once that handle is closed the file is gone.
TEST_F(FilesTest, AnOpenWithoutShareModesKeepsOthersFromTruncatingOrDeleting) {
  Put("k.bin", "keep");
  const HANDLE a = OpenRead(Win("k.bin"), FILE_SHARE_READ);
  EXPECT_EQ(CreateFileA(Win("k.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, 0),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(DeleteFileA(Win("k.bin").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(Get("k.bin"), "keep");
  CloseHandle(a);
  const HANDLE d = OpenRead(Win("k.bin"), FILE_SHARE_READ | FILE_SHARE_DELETE);
  EXPECT_TRUE(DeleteFileA(Win("k.bin").c_str()));
  CloseHandle(d);
  EXPECT_FALSE(fs::exists(Native("k.bin")));
}

// ---- deleting, folders and attributes ----

TEST_F(FilesTest, DeleteAndFolderCallsAnswerTheSystemsErrors) {
  Put("file.txt", "x");
  fs::create_directory(Native("dir"));
  Put("dir/inner.txt", "y");
  struct Case {
    const char* label;
    // Captureless lambdas convert to this function pointer, so each case carries the call it
    // tests.
    BOOL (*call)(const std::string&);
    std::string path;
    BOOL ok;
    DWORD error;
  };
  auto del = [](const std::string& p) { return DeleteFileA(p.c_str()); };
  auto mkdir = [](const std::string& p) { return CreateDirectoryA(p.c_str(), nullptr); };
  auto rmdir = [](const std::string& p) { return RemoveDirectoryA(p.c_str()); };
  // The cases run in order and build on each other: "make new" creates new, which "remove empty"
  // then removes, and file.txt is deleted only after RemoveDirectory has refused it with
  // ERROR_DIRECTORY.
  const std::vector<Case> cases = {
      {"delete missing", del, Win("none.txt"), FALSE, ERROR_FILE_NOT_FOUND},
      {"delete in missing folder", del, Win("nodir\\none.txt"), FALSE, ERROR_PATH_NOT_FOUND},
      {"delete a folder", del, Win("dir"), FALSE, ERROR_ACCESS_DENIED},
      {"make existing", mkdir, Win("dir"), FALSE, ERROR_ALREADY_EXISTS},
      {"make under missing", mkdir, Win("a\\b"), FALSE, ERROR_PATH_NOT_FOUND},
      {"make new, trailing separator", mkdir, Win("new\\"), TRUE, ERROR_SUCCESS},
      {"remove non-empty", rmdir, Win("dir"), FALSE, ERROR_DIR_NOT_EMPTY},
      {"remove a file", rmdir, Win("file.txt"), FALSE, ERROR_DIRECTORY},
      {"remove empty", rmdir, Win("new"), TRUE, ERROR_SUCCESS},
      {"delete a file", del, Win("file.txt"), TRUE, ERROR_SUCCESS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.call(c.path), c.ok);
    // The last error is checked on success too, where it must be ERROR_SUCCESS.
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_FALSE(fs::exists(Native("file.txt")));
  EXPECT_FALSE(fs::exists(Native("new")));
  EXPECT_EQ(GetFileAttributesA(Win("dir").c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
  // A plain file reports exactly FILE_ATTRIBUTE_NORMAL; a missing path gives
  // INVALID_FILE_ATTRIBUTES and FILE_NOT_FOUND.
  EXPECT_EQ(GetFileAttributesA(Win("dir\\inner.txt").c_str()), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributesA(Win("gone").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// ---- folder listing ----

std::vector<std::string> List(const std::string& pattern, DWORD* error = nullptr) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA fd;
  const HANDLE s = FindFirstFileA(pattern.c_str(), &fd);
  if (s == INVALID_HANDLE_VALUE) {
    if (error) *error = GetLastError();
    return names;
  }
  do {
    names.push_back(fd.cFileName);
  } while (FindNextFileA(s, &fd));
  if (error) *error = GetLastError();
  FindClose(s);
  return names;
}

TEST_F(FilesTest, ListingsComeInAStableSortedOrderAndFollowThePattern) {
  for (const char* n : {"b.indd", "a.INDD", "Z.txt", "日本語.indd", "Café.indd", "ab.txt", "noext"})
    Put(n, "1");
  fs::create_directory(Native("Links"));
  using V = std::vector<std::string>;
  struct Case {
    std::string pattern;
    V names;
  };
  const std::vector<Case> cases = {
      {"*",
       V{".", "..", "Café.indd", "Links", "Z.txt", "a.INDD", "ab.txt", "b.indd", "noext", "日本語.indd"}},
      {"*.*",
       V{".", "..", "Café.indd", "Links", "Z.txt", "a.INDD", "ab.txt", "b.indd", "noext", "日本語.indd"}},
      {"*.indd", V{"Café.indd", "a.INDD", "b.indd", "日本語.indd"}},
      {"?.txt", V{"Z.txt"}},
      {"???.indd", V{"日本語.indd"}},
      {"caf?.INDD", V{"Café.indd"}},
      {"a*", V{"a.INDD", "ab.txt"}},
      {"*b*", V{"ab.txt", "b.indd"}},
      {"noext", V{"noext"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    DWORD error = 0;
    EXPECT_EQ(List(Win(c.pattern), &error), c.names);
    // A listing that runs to its end finishes with NO_MORE_FILES.
    EXPECT_EQ(error, ERROR_NO_MORE_FILES);
  }
}

TEST_F(FilesTest, ListingEntriesCarryAttributesAndSizes) {
  Put("five.bin", "12345");
  fs::create_directory(Native("sub"));
  WIN32_FIND_DATAA fd;
  // The pattern is joined by hand and names the same place as Win("f*"); the entry carries the
  // size 5, no folder bit and a write time whose high half is nonzero.
  const HANDLE s = FindFirstFileA((Win() + "\\f*").c_str(), &fd);
  ASSERT_NE(s, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(fd.cFileName, "five.bin");
  EXPECT_EQ(fd.nFileSizeLow, 5u);
  EXPECT_EQ(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_NE(fd.ftLastWriteTime.dwHighDateTime, 0u);
  FindClose(s);
  const HANDLE d = FindFirstFileA(Win("s*").c_str(), &fd);
  ASSERT_NE(d, INVALID_HANDLE_VALUE);
  EXPECT_EQ(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
  FindClose(d);
}

TEST_F(FilesTest, AListingWithoutMatchesOrFolderFails) {
  struct Case {
    std::string pattern;
    DWORD error;
  };
  // No match gives FILE_NOT_FOUND, and a missing folder gives PATH_NOT_FOUND. A pattern that ends
  // in a separator with nothing after it matches nothing and also gives FILE_NOT_FOUND.
  const std::vector<Case> cases = {
      {Win("*.indd"), ERROR_FILE_NOT_FOUND},
      {Win("missing\\*"), ERROR_PATH_NOT_FOUND},
      {Win() + "\\", ERROR_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    WIN32_FIND_DATAA fd;
    EXPECT_EQ(FindFirstFileA(c.pattern.c_str(), &fd), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

}  // namespace
