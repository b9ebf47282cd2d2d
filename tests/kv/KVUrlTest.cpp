// KVUrl: path forms, derived locations and the file operations on a location.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/Encodings.h"
#include "framework/KVArray.h"
#include "framework/KVPathText.h"
#include "framework/KVStream.h"
#include "framework/KVUrl.h"
#include "framework/TextRec.h"
#include "kv/KVTestSupport.h"
#include "platform/Files.h"
#include "platform/GlobalMemory.h"
#include "platform/Paths.h"
#include "support/TestSupport.h"

namespace vorn {
namespace {

using test::Hold;
using test::Text;

// Text copies Length() bytes from Data(), so a name or path with embedded zero bytes or multibyte
// UTF-8 comes back whole; these helpers keep the checks below to plain string compares.
std::string PathOf(const KVUrl* u) { return Text(u->Path()); }
std::string NameOf(const KVUrl* u) { return Text(u->Name()); }

// ---- path forms ----

TEST(KVUrlPathTest, TextsBecomeSlashPathsWithTheirLeafName) {
  struct Case {
    const char* text;
    const char* path;
    const char* name;
  };
  // Backslashes and any colon after position 1 become '/', and the name is what follows the last
  // separator, so a trailing separator leaves an empty name; empty and null texts both give an
  // empty path.
  const std::vector<Case> cases = {
      {"C:\\Temp\\x.tif", "C:/Temp/x.tif", "x.tif"},
      {"Disk:folder:pic.eps", "Disk/folder/pic.eps", "pic.eps"},
      {"a:b", "a:b", "a:b"},  // a colon at position 1 stays
      {"plain.indd", "plain.indd", "plain.indd"},
      {"C:/mixed\\seps/a.indd", "C:/mixed/seps/a.indd", "a.indd"},
      {"C:\\Jobs\\", "C:/Jobs/", ""},
      {"/tmp/x", "/tmp/x", "x"},
      {"C:\\Jobs\\Café.indd", "C:/Jobs/Café.indd", "Café.indd"},
      {"", "", ""},
      {nullptr, "", ""},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE cannot stream a null pointer, so the null case gets its own label.
    SCOPED_TRACE(c.text ? c.text : "(none)");
    auto u = Hold(new KVUrl(c.text));
    EXPECT_EQ(PathOf(u.get()), c.path);
    EXPECT_EQ(NameOf(u.get()), c.name);
    // NameText is checked as well as Name so the C string and the KVString form agree.
    EXPECT_STREQ(u->NameText(), c.name);
  }
}

TEST(KVUrlPathTest, NativePathConvertsAndCutsToTheFolderOnRequest) {
  struct Case {
    const char* text;
    bool convert, folder;
    const char* native;
  };
  // With convert set the slashes go back to backslashes; with folder set the path is cut after its
  // last separator, keeping it, and a text without one, such as "plain", comes back whole.
  const std::vector<Case> cases = {
      {"C:\\Temp\\x.tif", true, false, "C:\\Temp\\x.tif"},
      {"C:\\Temp\\x.tif", true, true, "C:\\Temp\\"},
      {"C:\\Temp\\x.tif", false, true, "C:/Temp/"},
      {"C:\\Temp\\x.tif", false, false, "C:/Temp/x.tif"},
      {"plain", true, true, "plain"},
  };
  for (const auto& c : cases) {
    auto u = Hold(new KVUrl(c.text));
    // Hold adopts the returned string as it does objects made with new, so the test owns it and it
    // is released at the end of each pass.
    auto native = Hold(u->NativePath(c.convert, c.folder));
    EXPECT_EQ(Text(native.get()), c.native) << c.text << " convert " << c.convert << " folder " << c.folder;
  }
}

TEST(KVUrlPathTest, ANameJoinsTheFolderPartOfAnotherLocation) {
  struct Case {
    const char* folder;
    const char* name;
    const char* path;
    const char* leaf;
  };
  // The joined path is the other location's text up to and including its last separator, then the
  // name with its backslashes turned to '/'; the leaf comes from the name's last part.
  const std::vector<Case> cases = {
      {"C:/docs/a.indd", "b.tif", "C:/docs/b.tif", "b.tif"},
      {"C:\\docs\\", "b.tif", "C:/docs/b.tif", "b.tif"},
      {"D:\\Job\\日本語.indd", "Café.tif", "D:/Job/Café.tif", "Café.tif"},
      {"C:/docs/a.indd", "sub\\c.tif", "C:/docs/sub/c.tif", "c.tif"},
      {"a.indd", "b.tif", "b.tif", "b.tif"},  // no folder part
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    auto folder = Hold(new KVUrl(c.folder));
    auto joined = Hold(new KVUrl(folder.get(), c.name));
    EXPECT_EQ(PathOf(joined.get()), c.path);
    EXPECT_EQ(NameOf(joined.get()), c.leaf);
  }
  // The cast picks the overload that takes a location rather than a folder text; a null location
  // leaves the name alone as the path.
  auto none = Hold(new KVUrl(static_cast<const KVUrl*>(nullptr), "x.tif"));
  EXPECT_EQ(PathOf(none.get()), "x.tif");
}

TEST(KVUrlPathTest, AFolderTextAndANameJoinWithOneSeparator) {
  struct Case {
    const char* folder;
    const char* name;
    const char* path;
  };
  // Exactly one '/' lands between folder and name whether or not the folder ends with a separator,
  // and an empty folder adds none.
  const std::vector<Case> cases = {
      {"C:\\Temp", "x.tif", "C:/Temp/x.tif"},
      {"C:\\Temp\\", "x.tif", "C:/Temp/x.tif"},
      {"C:/Temp/", "x.tif", "C:/Temp/x.tif"},
      {"", "x.tif", "x.tif"},
  };
  for (const auto& c : cases) {
    auto u = Hold(new KVUrl(c.folder, c.name));
    EXPECT_EQ(PathOf(u.get()), c.path) << c.folder;
    EXPECT_EQ(NameOf(u.get()), "x.tif");
  }
}

TEST(KVUrlPathTest, UnitsAreAFileNameInUtf16) {
  const std::u16string units = u"C:\\Jobs\\\u65E5\u672C\u8A9E.indd";
  auto u = Hold(new KVUrl(units.data(), int32_t(units.size())));
  EXPECT_EQ(PathOf(u.get()), "C:/Jobs/日本語.indd");
  EXPECT_EQ(NameOf(u.get()), "日本語.indd");

  // 1100 one-byte units exceed the path's capacity and are cut to 1023 bytes rather than refused.
  const std::u16string tooLong(1100, u'a');
  auto cut = Hold(new KVUrl(tooLong.data(), int32_t(tooLong.size())));
  EXPECT_EQ(cut->Path()->Length(), 1023);
  // A negative count gives an empty path instead of reading the units.
  auto none = Hold(new KVUrl(units.data(), -5));
  EXPECT_EQ(PathOf(none.get()), "");
}

TEST(KVUrlPathTest, ParentAppendAndExtensionDeriveFromThePath) {
  auto u = Hold(new KVUrl("C:\\docs\\a.b.indd"));
  // Parent keeps the trailing separator and so has an empty name; a path without a separator has
  // an empty parent.
  auto parent = Hold(u->Parent());
  EXPECT_EQ(PathOf(parent.get()), "C:/docs/");
  EXPECT_EQ(NameOf(parent.get()), "");
  auto bare = Hold(Hold(new KVUrl("plain"))->Parent());
  EXPECT_EQ(PathOf(bare.get()), "");

  struct Case {
    const char* name;
    const char* stem;
  };
  // Only the text after the last dot is dropped, and a name whose only dot leads it, such as
  // ".hidden", keeps it.
  for (const Case& c : std::vector<Case>{{"a.b.indd", "a.b"}, {".hidden", ".hidden"}, {"noext", "noext"}}) {
    auto stem = Hold(Hold(new KVUrl(c.name))->NameWithoutExtension());
    EXPECT_EQ(Text(stem.get()), c.stem) << c.name;
  }

  auto grown = Hold(new KVUrl("C:\\docs\\a"));
  // AppendText extends the raw path, converting backslashes, and re-derives the name from the new
  // last part: ".indd" lengthens the leaf, "\\sub" starts a new one.
  grown->AppendText(".indd");
  EXPECT_EQ(PathOf(grown.get()), "C:/docs/a.indd");
  EXPECT_EQ(NameOf(grown.get()), "a.indd");
  grown->AppendText("\\sub");
  EXPECT_EQ(PathOf(grown.get()), "C:/docs/a.indd/sub");
  EXPECT_EQ(NameOf(grown.get()), "sub");
}

TEST(KVUrlPathTest, PathAndNameCanBeChangedInPlaceAndKept) {
  auto u = Hold(new KVUrl("C:\\a\\b.tif"));
  // Path returns the location's own string, so the in-place change shows through the same pointer.
  KVString* path = u->Path();
  path->ReplaceChar('/', '\\');  // as the linked-file search does before copying it out
  EXPECT_EQ(Text(path), "C:\\a\\b.tif");
  // Retained adds a reference so the name outlives the location after reset; the Release below
  // balances it.
  KVString* kept = Retained(u->Name());
  u.reset();
  EXPECT_EQ(Text(kept), "b.tif");
  kept->Release();
}

// ---- file operations ----

class KVUrlFileTest : public ::testing::Test {
 protected:
  // Handle and global-block counts are taken here and must match again in TearDown, so every file
  // operation a test drives has to close what it opens and free what it allocates, on failure
  // paths too.
  void SetUp() override {
    handles_ = platform::OpenFileHandleCount();
    blocks_ = platform::LiveGlobalBlocks();
  }
  void TearDown() override {
    EXPECT_EQ(platform::OpenFileHandleCount(), handles_);
    EXPECT_EQ(platform::LiveGlobalBlocks(), blocks_);
  }
  // The Windows path of a name in the temporary folder.
  std::string Win(const std::string& name) const {
    // Win("") gives the temporary folder itself, which the tests use as a prefix for names and
    // search patterns.
    return platform::ToWindowsPath((tmp_.path() / name).string());
  }
  void Put(const std::string& name, const std::string& bytes) const {
    // The temporary stream is written in binary and closed at the end of the statement, so the
    // bytes are on disk unchanged before any KVUrl reads them.
    std::ofstream(tmp_.path() / name, std::ios::binary) << bytes;
  }

  vorn::test::TempDir tmp_;
  int handles_ = 0;
  size_t blocks_ = 0;
};

TEST_F(KVUrlFileTest, ExistsOnlyForFilesThatOpenForSharedReading) {
  Put("here.indd", "x");
  std::filesystem::create_directory(tmp_.path() / "folder");
  struct Case {
    std::string path;
    bool exists;
  };
  const std::vector<Case> cases = {
      {Win("here.indd"), true},
      {Win("missing.indd"), false},
      {Win("folder"), false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hold(new KVUrl(c.path.c_str()))->Exists(), c.exists) << c.path;
  }
  // A handle opened with no sharing makes the file unopenable for shared reading, so Exists
  // answers false although the file is there.
  const HANDLE locked = CreateFileA(Win("here.indd").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, 0);
  EXPECT_FALSE(Hold(new KVUrl(Win("here.indd").c_str()))->Exists()) << "open without sharing elsewhere";
  CloseHandle(locked);
}

TEST_F(KVUrlFileTest, DeleteFileAnswersWhetherTheFileWent) {
  Put("gone.tif", "x");
  auto u = Hold(new KVUrl(Win("gone.tif").c_str()));
  // 0 means the file was removed; a second call on the now missing file gives -1.
  EXPECT_EQ(u->DeleteFile(), 0);
  EXPECT_FALSE(u->Exists());
  EXPECT_EQ(u->DeleteFile(), -1);
}

TEST_F(KVUrlFileTest, MakeFoldersCreatesEveryFolderButNotTheFile) {
  // Every folder before the last separator is made and the last part is taken as a file name, so
  // nothing is created for it.
  auto u = Hold(new KVUrl(Win("a\\b\\c\\file.txt").c_str()));
  EXPECT_EQ(u->MakeFolders(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(tmp_.path() / "a/b/c"));
  EXPECT_FALSE(std::filesystem::exists(tmp_.path() / "a/b/c/file.txt"));
  EXPECT_EQ(u->MakeFolders(), 0) << "folders that exist already are fine";

  Put("plainfile", "x");
  // A plain file standing where a folder is needed fails the call with -1, whether it is the
  // deepest folder or an earlier one.
  auto blocked = Hold(new KVUrl(Win("plainfile\\sub\\f.txt").c_str()));
  EXPECT_EQ(blocked->MakeFolders(), -1);
  auto lastIsFile = Hold(new KVUrl(Win("plainfile\\f.txt").c_str()));
  EXPECT_EQ(lastIsFile->MakeFolders(), -1);
  // With no separator there is no folder to make, so the call succeeds without doing anything.
  EXPECT_EQ(Hold(new KVUrl("noseparator"))->MakeFolders(), 0);
}

TEST_F(KVUrlFileTest, ListingAFolderGivesAnEmptyArrayOnThisPlatform) {
  Put("one.txt", "1");
  auto folder = Hold(new KVUrl(Win("").c_str()));
  auto entries = Hold(folder->ListFolder());
  ASSERT_NE(entries, nullptr);
  EXPECT_EQ(entries->Count(), 0);
  EXPECT_EQ(entries->RefCount(), 1) << "the caller holds the only reference";
}

TEST_F(KVUrlFileTest, ReadAllGivesTheWholeFileOrNone) {
  // The length argument keeps the zero byte and 0xFF in the string, so ReadAll must return the
  // bytes as stored rather than stop at the zero.
  const std::string bytes("bin\0ary\xFF", 8);
  Put("data.bin", bytes);
  auto text = Hold(Hold(new KVUrl(Win("data.bin").c_str()))->ReadAll());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Text(text.get()), bytes);
  Put("empty.bin", "");
  auto empty = Hold(Hold(new KVUrl(Win("empty.bin").c_str()))->ReadAll());
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Length(), 0);
  // A missing file gives null from ReadAll and OpenInput alike, while an empty file gives a
  // zero-length string.
  EXPECT_EQ(Hold(new KVUrl(Win("missing.bin").c_str()))->ReadAll(), nullptr);
  EXPECT_EQ(Hold(new KVUrl(Win("missing.bin").c_str()))->OpenInput(), nullptr);
}

// Names outside ASCII go from a text record through the location, the output stream and the
// file system's listing back to the same units.
TEST_F(KVUrlFileTest, NonAsciiNamesSurviveTheWholeRoundTrip) {
  for (const std::u16string leaf : {u"Caf\u00E9.indd", u"\u65E5\u672C\u8A9E.indd"}) {
    const std::string folder = Win("");
    TextRec path{}, name{};
    // The leaf's units are turned into path text and prefixed with the folder, then read back into
    // units for the constructor.
    TextRecFromPath(&path, (folder + PathUnitsToText(leaf.data(), int32_t(leaf.size()))).c_str());
    TextRecSet(&name, leaf.data(), int32_t(leaf.size()), 0);

    auto u = Hold(new KVUrl(path.units, path.count));
    auto out = Hold(u->OpenOutput());
    ASSERT_EQ(out->LastResult(), 0);
    EXPECT_EQ(out->WriteText("content"), 0);
    // Resetting the stream closes the file, so the content is written and the handle released
    // before the file is checked, read, deleted and counted.
    out.reset();

    // Name is UTF-8, so u8path makes the file system look up the same name.
    const std::string utf8 = test::Text(u->Name());
    EXPECT_TRUE(std::filesystem::exists(tmp_.path() / std::filesystem::u8path(utf8)));
    EXPECT_TRUE(u->Exists());
    WIN32_FIND_DATAA found;
    // The ANSI listing gives the narrow file name, which after conversion must compare equal to
    // the leaf's original units.
    const HANDLE search = FindFirstFileA((folder + "*.indd").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    FindClose(search);
    TextRec listed{};
    TextRecFromPath(&listed, found.cFileName);
    EXPECT_EQ(TextRecCompare(&listed, &name), 0);
    char back[kTextBytesBufferSize];
    // A positive result means the units converted back to a narrow path, and a location made from
    // that path must read the same content.
    ASSERT_GT(TextRecToPath(&path, back, sizeof back), 0);
    auto again = Hold(new KVUrl(back));
    auto text = Hold(again->ReadAll());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Text(text.get()), "content");
    // Deleting the file leaves the folder without an .indd file, so the next pass's search finds
    // only its own.
    EXPECT_EQ(u->DeleteFile(), 0);
  }
}

}  // namespace
}  // namespace vorn
