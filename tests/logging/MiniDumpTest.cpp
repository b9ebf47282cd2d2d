/*
 * Tests the minidump request: a kvDump marker file in the logs folder asks for a dump of the
 * running process, written beside the log as MiniDump-Vorn9v6.mdmp and announced through the
 * scripted answerer. The marker is looked for only at the first idle call unless a call is forced,
 * and it is removed when a dump is written. The dump's bytes are read back with little-endian
 * helpers to check the header, the stream directory and three streams. The writer itself is tested
 * on a wrong process id and on a closed handle.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/CrashDump.h"
#include "tests/logging/LogFixture.h"

namespace vorn::test {
namespace {

// Little-endian: bytes from the highest offset down are shifted in; b.at throws past the end, so a
// short file fails the test instead of reading beyond it.
uint32_t U32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(b.at(at + size_t(i)));
  return v;
}
// Little-endian 16-bit read built the same way from two bytes.
uint16_t U16(const std::string& b, size_t at) {
  return uint16_t(uint8_t(b.at(at)) | (uint8_t(b.at(at + 1)) << 8));
}

class MiniDump : public LogFolderTest {
 protected:
  std::filesystem::path DumpFile() const { return logs_ / "MiniDump-Vorn9v6.mdmp"; }
  ScriptedAnswerer answerer_;
};

TEST_F(MiniDump, MarkerAtTheFirstIdleTimeWritesOneDumpAndShowsItsPath) {
  Touch("kvDump");
  // false makes this an idle call, not a forced one.
  WriteMiniDumpIfRequested(false);
  EXPECT_FALSE(std::filesystem::exists(logs_ / "kvDump"));
  ASSERT_TRUE(std::filesystem::exists(DumpFile()));
  ASSERT_EQ(answerer_.questions().size(), 1u);
  const platform::Question& q = answerer_.questions()[0];
  EXPECT_EQ(q.caption, "Vorn9v6- MiniDump Created");
  // The dialog shows the dump's full path, with a topmost OK-only box.
  EXPECT_EQ(q.text, GetLogsFolder() + "MiniDump-Vorn9v6.mdmp");
  EXPECT_EQ(q.style, MB_OK | MB_TOPMOST);

  // Later idle times do nothing, even with the marker back.
  std::filesystem::remove(DumpFile());
  Touch("kvDump");
  WriteMiniDumpIfRequested(false);
  EXPECT_FALSE(std::filesystem::exists(DumpFile()));
  EXPECT_TRUE(std::filesystem::exists(logs_ / "kvDump"));
  EXPECT_EQ(answerer_.questions().size(), 1u);

  // A forced request looks again.
  WriteMiniDumpIfRequested(true);
  EXPECT_TRUE(std::filesystem::exists(DumpFile()));
  EXPECT_EQ(answerer_.questions().size(), 2u);
}

TEST_F(MiniDump, WithoutTheMarkerTheRequestIsStillLookedForOnce) {
  WriteMiniDumpIfRequested(false);
  Touch("kvDump");
  WriteMiniDumpIfRequested(false);
  EXPECT_FALSE(std::filesystem::exists(DumpFile()));
  EXPECT_TRUE(answerer_.questions().empty());
}

TEST_F(MiniDump, AFileThatCannotBeCreatedIsLoggedAndNothingShown) {
  // Creating the dump file fails when a folder already takes its path: error 5 is logged and
  // nothing is shown.
  std::filesystem::create_directory(DumpFile());  // a folder in the dump's place
  Touch("kvDump");
  WriteMiniDumpIfRequested(false);
  EXPECT_TRUE(answerer_.questions().empty());
  EXPECT_NE(LogText().find("CreateFileA returned error=5(0x5)"), std::string::npos);
}

TEST_F(MiniDump, TheDumpIsASmallMinidumpOfThisProcess) {
  Touch("kvDump");
  WriteMiniDumpIfRequested(false);
  const std::string b = ReadFile(DumpFile());
  // The 32-byte header, three 12-byte directory entries and the 56-byte system and 24-byte misc
  // information streams must all fit.
  ASSERT_GE(b.size(), 32u + 36u + 56u + 24u);
  EXPECT_EQ(b.substr(0, 4), "MDMP");
  // Only the low half of the version word is checked; the stream count at offset 8 must be 3 and
  // offset 12 locates the directory.
  EXPECT_EQ(U32(b, 4) & 0xFFFF, 0xA793u);
  ASSERT_EQ(U32(b, 8), 3u);
  const size_t directory = U32(b, 12);
  std::string comment;
  for (size_t i = 0; i < 3; ++i) {
    // Each directory entry holds the stream type, its data size and its offset in the file.
    const size_t entry = directory + 12 * i;
    const uint32_t type = U32(b, entry);
    const uint32_t size = U32(b, entry + 4);
    const size_t at = U32(b, entry + 8);
    ASSERT_LE(at + size, b.size());
    if (type == 7) {  // system information
      EXPECT_EQ(U16(b, at), PROCESSOR_ARCHITECTURE_AMD64);
      EXPECT_EQ(U32(b, at + 8), 6u);
      EXPECT_EQ(U32(b, at + 12), 1u);
      EXPECT_EQ(U32(b, at + 16), 7601u);
      // Offset 24 points to a length-prefixed string whose first 32-bit word is its byte length.
      const size_t sp = U32(b, at + 24);
      EXPECT_EQ(U32(b, sp), 28u);  // "Service Pack 1" in UTF-16
    } else if (type == 15) {       // process id
      // The process id sits after the size and flags words of the misc information stream.
      EXPECT_EQ(U32(b, at + 8), uint32_t(::getpid()));
    } else if (type == 10) {
      // Stream type 10 holds the comment text; size - 1 drops its terminating null.
      comment = b.substr(at, size - 1);
    }
  }
  EXPECT_NE(comment.find("process " + std::to_string(::getpid())), std::string::npos);
  // The comment names this process and the fixture clock's time.
  EXPECT_NE(comment.find("Mon Sep 12 09:41:07 2011"), std::string::npos);
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

TEST(MiniDumpWriter, RefusesOtherProcessesAndUnwritableFiles) {
  TempDir temp;
  const std::string path = (temp.path() / "x.mdmp").string();
  // Writing for a process id other than the current one fails with ERROR_INVALID_PARAMETER; the
  // right id succeeds; a closed handle fails.
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, 0);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId() + 1, file, MiniDumpNormal, nullptr,
                              nullptr, nullptr),
            FALSE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal, nullptr,
                              nullptr, nullptr),
            TRUE);
  CloseHandle(file);
  EXPECT_EQ(MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal, nullptr,
                              nullptr, nullptr),
            FALSE);
}

}  // namespace
}  // namespace vorn::test
