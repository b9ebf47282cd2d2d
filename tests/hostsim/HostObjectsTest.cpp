// Host strings and host files as the plug-in reaches them through its tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Public/HostWrappers.h"
#include "hostsim/Host.h"
#include "platform/CodePages.h"
#include "support/BoundHost.h"

namespace {


// bound is declared before host, so the reference is taken from an already constructed bound host;
// dir holds the files the tests write.
class HostObjects : public ::testing::Test {
 protected:
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    // Writes the bytes into the temporary folder and returns the path as a string for XTOpenFile.
    const auto path = dir.path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  vorn::test::BoundHost bound;
  hostsim::Host& host = bound.host();
  vorn::test::TempDir dir;
};

TEST_F(HostObjects, StringsKeepTheirUnitsAndCompare) {
  hostapi::HostString a = 0, b = 0;
  ASSERT_EQ(vorn::QSBNewFromUnits(u"Caf\u00e9", 0, 4, &a), 0);
  // The byte form goes through the code page, and the test expects it to give the same four units
  // as the unit form.
  ASSERT_EQ(vorn::QSBNewFromBytes("Caf\xe9", 0, 4, &b), 0);
  int32_t n = 0;
  ASSERT_EQ(vorn::QSBGetLength(a, &n), 0);
  EXPECT_EQ(n, 4);
  char16_t units[8] = {};
  ASSERT_EQ(vorn::QSBGetUnits(b, units, 8), 0);
  EXPECT_EQ(std::u16string(units, 4), u"Caf\u00e9");
  int32_t order = 9;
  // A length of -1 means to the end of the string; comparing only a's first three units with all
  // of b orders a first.
  ASSERT_EQ(vorn::QSBCompare(a, 0, -1, b, 0, -1, &order), 0);
  EXPECT_EQ(order, 0);
  ASSERT_EQ(vorn::QSBCompare(a, 0, 3, b, 0, -1, &order), 0);
  EXPECT_LT(order, 0);
  EXPECT_EQ(vorn::QSBRelease(a), 0);
  EXPECT_EQ(vorn::QSBRelease(b), 0);
  // Each string was released once, so the host holds none.
  EXPECT_EQ(host.liveStrings(), 0u);
}

TEST_F(HostObjects, StringCallsRefuseBadIdsAndRanges) {
  hostapi::HostString a = 0;
  ASSERT_EQ(vorn::QSCNewEmpty(&a), 0);
  int32_t n = 0, order = 0;
  EXPECT_EQ(vorn::QSBGetLength(hostapi::HostString(999), &n), hostapi::kErrBadId);
  // Start 5 lies past the end of the empty string.
  EXPECT_EQ(vorn::QSBCompare(a, 5, -1, a, 0, -1, &order), hostapi::kErrBadParam);
  // A negative count is refused when making a string, unlike the -1 that QSBCompare takes as "to
  // the end"; a keeps its string, released below.
  EXPECT_EQ(vorn::QSBNewFromUnits(u"x", 0, -1, &a), hostapi::kErrBadParam);
  EXPECT_EQ(vorn::QSCRelease(a), 0);
  EXPECT_EQ(vorn::QSCRelease(a), hostapi::kErrBadId);  // released twice
}

TEST_F(HostObjects, FilesReadSeekAndReportTheirEnd) {
  const std::string path = WriteFile("doc.indd", "0123456789");
  hostapi::HostFileRef f = 0;
  ASSERT_EQ(vorn::XTOpenFile(int16_t(0), 0, path.c_str(), 1, &f), 0);
  int32_t length = 0;
  ASSERT_EQ(vorn::XTGetFileLength(f, &length), 0);
  EXPECT_EQ(length, 10);
  // Here mode 1 with offset 6 leaves the position at 6, which the "6789" read below confirms.
  ASSERT_EQ(vorn::XTSetFilePosition(f, int16_t(1), 6), 0);
  char buf[8] = {};
  int32_t count = 8;
  EXPECT_EQ(vorn::XTReadFile(f, &count, buf), hostapi::kErrEndOfFile);  // fewer than asked
  EXPECT_EQ(count, 4);
  EXPECT_EQ(std::string(buf, 4), "6789");
  int32_t pos = 0;
  // A position past the 10-byte length is refused with kErrEndOfFile, and the position is left at
  // the end, 10.
  EXPECT_EQ(vorn::XTSetFilePosition(f, int16_t(1), 11), hostapi::kErrEndOfFile);
  ASSERT_EQ(vorn::XTGetFilePosition(f, &pos), 0);
  EXPECT_EQ(pos, 10);
  count = 1;
  EXPECT_EQ(vorn::XTWriteFile(f, &count, "x"), hostapi::kErrIo);  // opened for reading
  EXPECT_EQ(vorn::XTCloseFile(f), 0);
  // A closed reference is unknown, and no file stays open afterwards.
  EXPECT_EQ(vorn::XTCloseFile(f), hostapi::kErrBadId);
  EXPECT_EQ(host.openFiles(), 0u);
}

TEST_F(HostObjects, MissingFileAndWindowsStylePaths) {
  hostapi::HostFileRef f = 0;
  EXPECT_EQ(vorn::XTOpenFile(int16_t(0), 0, (dir.path() / "none.indd").c_str(), 1, &f), hostapi::kErrFileNotFound);
  const std::string path = WriteFile("w.indd", "abc");
  // A "C:" drive and backslashes are still mapped to the same file the test wrote.
  std::string windows = "C:" + path;
  for (char& c : windows)
    if (c == '/') c = '\\';
  ASSERT_EQ(vorn::XTOpenFile(int16_t(0), 0, windows.c_str(), 1, &f), 0);
  EXPECT_EQ(vorn::XTCloseFile(f), 0);
}

TEST_F(HostObjects, PreferencesFileIsCreatedByNameThenReopened) {
  hostapi::HostString name = 0;
  ASSERT_EQ(vorn::QSBNewFromBytes("Vorn9.prefs", 0, 11, &name), 0);
  hostapi::HostFileRef f = 0;
  // The preferences file is created under the bound host's Preferences folder.
  ASSERT_EQ(vorn::XTOpenOrCreatePrefsFile(name, 1, 3, &f), 0);
  int32_t count = 4;
  ASSERT_EQ(vorn::XTWriteFile(f, &count, "abcd"), 0);
  // Cut from 4 bytes to 2; reopening shows the cut length was kept across the close.
  ASSERT_EQ(vorn::XTSetFileLength(f, 2), 0);
  ASSERT_EQ(vorn::XTClosePrefsFile(f, 1), 0);
  ASSERT_EQ(vorn::XTOpenOrCreatePrefsFile(name, 1, 3, &f), 0);
  int32_t length = 0;
  ASSERT_EQ(vorn::XTGetFileLength(f, &length), 0);
  EXPECT_EQ(length, 2);
  EXPECT_EQ(vorn::XTClosePrefsFile(f, 1), 0);
  EXPECT_EQ(vorn::QSBRelease(name), 0);
  EXPECT_TRUE(std::filesystem::exists(bound.dir() / "Preferences" / "Vorn9.prefs"));
}

// A preferences file is written whole: until the writer closes it, the file on disk and whoever
// opens it meanwhile (another run) have the old bytes; afterwards the new ones, and the folder
// holds the file alone.
TEST_F(HostObjects, PreferencesFileIsReplacedWholeWhenItsWriterClosesIt) {
  const std::filesystem::path file = bound.dir() / "Preferences" / "Vorn9.prefs";
  std::filesystem::create_directories(file.parent_path());
  // The file already holds old bytes before the writer opens it.
  std::ofstream(file, std::ios::binary) << "old bytes";
  const auto read = [&file] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  hostapi::HostString name = 0;
  ASSERT_EQ(vorn::QSBNewFromBytes("Vorn9.prefs", 0, 11, &name), 0);
  hostapi::HostFileRef writer = 0, reader = 0;
  ASSERT_EQ(vorn::XTOpenOrCreatePrefsFile(name, 1, 3, &writer), 0);
  int32_t count = 3;
  ASSERT_EQ(vorn::XTWriteFile(writer, &count, "new"), 0);
  ASSERT_EQ(vorn::XTSetFileLength(writer, 3), 0);
  // Writing and resizing alone leave the file on disk unchanged.
  EXPECT_EQ(read(), "old bytes");
  ASSERT_EQ(vorn::XTOpenOrCreatePrefsFile(name, 1, 3, &reader), 0);
  char bytes[16] = {};
  count = sizeof bytes;
  // The reader asks for 16 bytes and gets the 9 old ones, with kErrEndOfFile and count set to 9.
  EXPECT_EQ(vorn::XTReadFile(reader, &count, bytes), hostapi::kErrEndOfFile);
  EXPECT_EQ(std::string(bytes, size_t(count)), "old bytes");
  ASSERT_EQ(vorn::XTClosePrefsFile(writer, 1), 0);
  EXPECT_EQ(read(), "new");
  ASSERT_EQ(vorn::XTClosePrefsFile(reader, 1), 0);
  EXPECT_EQ(read(), "new") << "a reader's close leaves the file as its writer made it";
  // One entry only: nothing else is left in the folder after the writer's close.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
  vorn::QSBRelease(name);
}

TEST_F(HostObjects, PreferencesNameMayNotLeaveTheFolder) {
  hostapi::HostString name = 0;
  ASSERT_EQ(vorn::QSBNewFromBytes("../evil", 0, 7, &name), 0);
  hostapi::HostFileRef f = 0;
  // A name that climbs out of the Preferences folder is refused before any file is opened.
  EXPECT_EQ(vorn::XTOpenOrCreatePrefsFile(name, 1, 3, &f), hostapi::kErrBadParam);
  vorn::QSBRelease(name);
}

}  // namespace

namespace {

TEST(HostCodePage, BytesBecomeUnitsThroughTheAnsiPageAndDoubleByteTrailsAreFound) {
  // The test expects page 1252 to be in force here, outside any ScopedAnsiCodePage.
  vorn::test::BoundHost bound;
  hostapi::HostString s = 0;
  ASSERT_EQ(vorn::QSBNewFromBytes("\x80", 0, 1, &s), 0);  // the euro sign of page 1252
  char16_t unit = 0;
  ASSERT_EQ(vorn::QSBGetUnits(s, &unit, 1), 0);
  EXPECT_EQ(unit, u'\u20AC');
  vorn::QSBRelease(s);
  const char sjis[] = "\x83\x5C.indd";  // a katakana whose second byte is '\'
  {
    // Page 932 is in force only inside this block; once the scope ends, page 1252 applies again,
    // which the check after the block relies on.
    platform::ScopedAnsiCodePage japanese(932);
    // Under page 932, 0x83 is a lead byte, so the byte after it counts as a trail even though it
    // equals '\'. The call answers nonzero at 2 and zero at 1.
    EXPECT_NE(vorn::XTIsDoubleByteTrail(sjis, 2, -1), 0);
    EXPECT_EQ(vorn::XTIsDoubleByteTrail(sjis, 1, -1), 0);
  }
  EXPECT_EQ(vorn::XTIsDoubleByteTrail(sjis, 2, -1), 0);  // page 1252 has no double bytes
}

}  // namespace
