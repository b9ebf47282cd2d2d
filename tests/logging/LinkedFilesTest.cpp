/*
 * Tests how a linked file whose recorded path no longer exists is looked for again, first beside
 * the document and then in the folders directly below it, plus the helpers that check, delete and
 * search for files. Each test builds files below its own temporary folder and turns their paths
 * into Windows form, the form file records hold. Records are filled from path text with
 * TextRecFromPath and read back with TextRecToPath. The table-driven relink test also checks that
 * no file handle is left open.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Win/FileRecords.h"
#include "framework/KVPathText.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/TestSupport.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// Name and path both get the whole path text, so a fresh record's name is not a leaf; after a
// successful relink the name becomes only the leaf.
FileRecord Record(const std::string& path) {
  FileRecord r{};
  TextRecFromPath(&r.name, path.c_str());
  TextRecFromPath(&r.path, path.c_str());
  return r;
}

// The path is read back into a stack buffer four times kTextRecStorage bytes long, bounded by
// sizeof buffer.
std::string PathText(const TextRec& rec) {
  char buffer[4 * kTextRecStorage];
  TextRecToPath(&rec, buffer, sizeof buffer);
  return buffer;
}

class LinkedFiles : public ::testing::Test {
 protected:
  // The Windows form of a file below the temporary folder.
  std::string Win(const std::string& relative) const {
    return platform::ToWindowsPath((temp_.path() / relative).string());
  }
  // Parent folders are made first because an ofstream does not create them; the file gets four
  // bytes of content.
  void Make(const std::string& relative) const {
    fs::create_directories((temp_.path() / relative).parent_path());
    std::ofstream(temp_.path() / relative) << "data";
  }
  void MakeFolder(const std::string& relative) const { fs::create_directories(temp_.path() / relative); }

  TempDir temp_;
};

struct RelinkCase {
  const char* name;
  std::vector<const char*> files;  // files to make (folders end with '/')
  const char* link;                // the link's path as the document gives it
  const char* expected;            // where it ends up, relative to the temporary folder; null: unchanged
};

class Relinking : public LinkedFiles, public ::testing::WithParamInterface<RelinkCase> {};

TEST_P(Relinking, LooksNextToTheDocumentThenInItsSubfolders) {
  const RelinkCase& c = GetParam();
  Make("Job/doc.indd");
  for (const char* f : c.files) {
    const std::string s = f;
    // A trailing slash marks a folder to create; any other entry becomes a file with content.
    if (s.back() == '/') {
      MakeFolder(s);
    } else {
      Make(s);
    }
  }
  // The document lies in Job, so the search starts in Job and then moves to its immediate
  // subfolders.
  const FileRecord document = Record(Win("Job/doc.indd"));
  FileRecord link = Record(c.link);
  // Kept to prove that a failed search leaves both path and name untouched.
  const FileRecord before = link;
  // Returns 0 when the link exists or is found and -1 otherwise; the first argument is null
  // throughout these tests.
  const int32_t result = LocateLinkedFile(nullptr, &document, &link);
  if (c.expected == nullptr) {
    EXPECT_EQ(result, -1);
    EXPECT_EQ(TextRecCompare(&link.path, &before.path), 0);
    EXPECT_EQ(TextRecCompare(&link.name, &before.name), 0);
  } else {
    EXPECT_EQ(result, 0);
    // On success the path is the found file's Windows path, the name only its last element, and
    // the record passes FileSpecExists.
    EXPECT_EQ(PathText(link.path), Win(c.expected));
    EXPECT_EQ(PathText(link.name), fs::path(c.expected).filename().string());
    EXPECT_EQ(FileSpecExists(nullptr, &link), 0);
  }
  // Catches any file handle the search left open.
  EXPECT_EQ(platform::OpenFileHandleCount(), 0);
}

// SameFolder shows the document's folder is tried before subfolders; in FirstListedSubfolderWins A
// wins although B was made first; MacStyleLink shows a colon-separated link still yields its leaf;
// OnlyOneLevelDeep and FilesNamedLikeTheFolderAreNoFolders show that only real folders one level
// down are searched.
INSTANTIATE_TEST_SUITE_P(
    Table, Relinking,
    ::testing::Values(
        RelinkCase{
            "SameFolder", {"Job/logo.tif", "Job/Assets/logo.tif"}, "C:\\Old\\Pics\\logo.tif", "Job/logo.tif"},
        RelinkCase{"Subfolder", {"Job/Assets/logo.tif"}, "C:\\Old\\Pics\\logo.tif", "Job/Assets/logo.tif"},
        RelinkCase{"FirstListedSubfolderWins",
                   {"Job/B/logo.tif", "Job/A/logo.tif"},
                   "C:\\Old\\logo.tif",
                   "Job/A/logo.tif"},
        RelinkCase{"MacStyleLink", {"Job/Links/pic.eps"}, "Disk:Old:pic.eps", "Job/Links/pic.eps"},
        RelinkCase{"NonAsciiName",
                   {"Job/Bilder/Caf\xc3\xa9.tif"},
                   "C:\\Alt\\Caf\xc3\xa9.tif",
                   "Job/Bilder/Caf\xc3\xa9.tif"},
        RelinkCase{"OnlyOneLevelDeep", {"Job/A/deep/logo.tif"}, "C:\\Old\\logo.tif", nullptr},
        RelinkCase{"FoundNowhereKeepsTheRecord", {"Job/Assets/"}, "C:\\Old\\Pics\\logo.tif", nullptr},
        RelinkCase{"FilesNamedLikeTheFolderAreNoFolders", {"Job/Assets"}, "C:\\Old\\logo.tif", nullptr}),
    [](const auto& param) { return std::string(param.param.name); });

// A link that exists returns 0 and keeps its path, even with a file of the same name beside the
// document.
TEST_F(LinkedFiles, ALinkThatExistsIsLeftAlone) {
  Make("Elsewhere/logo.tif");
  Make("Job/logo.tif");
  const FileRecord document = Record(Win("Job/doc.indd"));
  FileRecord link = Record(Win("Elsewhere/logo.tif"));
  EXPECT_EQ(LocateLinkedFile(nullptr, &document, &link), 0);
  EXPECT_EQ(PathText(link.path), Win("Elsewhere/logo.tif"));
}

TEST_F(LinkedFiles, FileSpecExistsNeedsAPathThatOpensForReading) {
  Make("a.tif");
  FileRecord present = Record(Win("a.tif"));
  FileRecord missing = Record(Win("b.tif"));
  FileRecord empty{};
  EXPECT_EQ(FileSpecExists(nullptr, &present), 0);
  EXPECT_EQ(FileSpecExists(nullptr, &missing), -1);
  // An empty record and a null record both count as missing.
  EXPECT_EQ(FileSpecExists(nullptr, &empty), -1);
  EXPECT_EQ(FileSpecExists(nullptr, nullptr), -1);
  // Held by someone who allows no reading: missing for the caller.
  const HANDLE held = CreateFileA(Win("a.tif").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, 0);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(FileSpecExists(nullptr, &present), -1);
  CloseHandle(held);
}

// Deleting the now missing file again and deleting an empty record must simply return; the test
// only needs them not to crash or throw.
TEST_F(LinkedFiles, DeleteFileSpecDeletesAndIgnoresFailures) {
  Make("a.tif");
  FileRecord present = Record(Win("a.tif"));
  DeleteFileSpec(nullptr, &present);
  EXPECT_FALSE(fs::exists(temp_.path() / "a.tif"));
  DeleteFileSpec(nullptr, &present);
  FileRecord empty{};
  DeleteFileSpec(nullptr, &empty);
}

// The folder named "..." is passed over while ".hidden" is searched, so the file is found there; a
// bare name with no folder and a path whose folder does not exist both give false.
TEST_F(LinkedFiles, FindFileInSubfoldersSkipsDotNames) {
  Make("Job/.../logo.tif");
  Make("Job/.hidden/logo.tif");
  std::string path = Win("Job/logo.tif");
  // On success the string is rewritten in place as the subfolder path, a backslash and the leaf.
  ASSERT_TRUE(FindFileInSubfolders(&path));
  EXPECT_EQ(path, Win("Job/.hidden") + "\\logo.tif");
  std::string none = "logo.tif";
  EXPECT_FALSE(FindFileInSubfolders(&none));
  std::string noFolder = Win("Missing/logo.tif");
  EXPECT_FALSE(FindFileInSubfolders(&noFolder));
}

}  // namespace
}  // namespace vorn::test
