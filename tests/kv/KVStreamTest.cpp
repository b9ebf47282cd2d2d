// File streams: creating, writing and reading files, and the failures on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/KVStream.h"
#include "framework/KVUrl.h"
#include "kv/KVTestSupport.h"
#include "platform/Files.h"
#include "platform/GlobalMemory.h"
#include "platform/Paths.h"
#include "support/TestSupport.h"

namespace vorn {
namespace {

using test::Hold;
using test::Ref;
using test::Text;

// Fixture that counts open file handles and live global memory blocks before each test. TearDown
// expects both counts to be the same again, so a stream or string that keeps a file or block after
// its release fails the test.
class KVStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    handles_ = platform::OpenFileHandleCount();
    blocks_ = platform::LiveGlobalBlocks();
  }
  void TearDown() override {
    // Lifts the disk space limit first, with the -1 the tests also use after a limited case, so
    // that a case that failed while limited cannot pass its limit on to the next test.
    platform::SetDiskSpaceLimit(-1);
    EXPECT_EQ(platform::OpenFileHandleCount(), handles_) << "a stream left a file open";
    EXPECT_EQ(platform::LiveGlobalBlocks(), blocks_);
  }
  // Builds a path inside the temporary folder in Windows form, the form KVUrl is given; Win("")
  // names the folder itself, which one failure case depends on.
  std::string Win(const std::string& name) const {
    return platform::ToWindowsPath((tmp_.path() / name).string());
  }
  Ref<KVUrl> Url(const std::string& name) const { return Hold(new KVUrl(Win(name).c_str())); }
  // Put and Get use std file streams, so the checks see the bytes on disk without going through
  // KVStream.
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(tmp_.path() / name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(tmp_.path() / name, std::ios::binary);
    // Reads the whole file as binary; a missing file comes back as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  vorn::test::TempDir tmp_;
  int handles_ = 0;
  size_t blocks_ = 0;
};

// ---- output: the way the temporary picture files are written ----

TEST_F(KVStreamTest, AnOutputStreamCreatesWritesAndClosesItsFile) {
  // The file starts with content, so the "created empty" check below shows that OpenOutput
  // truncates an existing file.
  Put("pic.tif", "old content that must go");
  auto url = Url("pic.tif");
  KVOutputStream* out = url->OpenOutput();
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->LastResult(), 0);
  EXPECT_EQ(Get("pic.tif"), "") << "created empty";
  int32_t written = -1;
  EXPECT_EQ(out->Write("abcdef", 6, &written), 0);
  EXPECT_EQ(written, 6);
  EXPECT_EQ(out->Position(), 6);
  // Exists answers false while this stream holds the file, and true again once Release has closed
  // it.
  EXPECT_FALSE(url->Exists()) << "nobody else opens the file while the stream has it";
  // Seeking back into written bytes makes the next writes overwrite: "XY" replaces bytes 2 and 3,
  // then 2 characters of "123" replace bytes 4 and 5, giving abXY12.
  EXPECT_EQ(out->Seek(2), 0);
  EXPECT_EQ(out->WriteText("XY"), 0);
  auto s = Hold(new KVString("123"));
  EXPECT_EQ(out->WriteString(s.get(), 2, &written), 0);
  EXPECT_EQ(written, 2);
  // SetLength(3) answers 0, yet the final check expects all six bytes to stay in the file.
  EXPECT_EQ(out->SetLength(3), 0);
  out->Release();
  EXPECT_TRUE(url->Exists());
  EXPECT_EQ(Get("pic.tif"), "abXY12") << "the file keeps the length its writes gave it";
}

TEST_F(KVStreamTest, WritingNothingLeavesAnEmptyFile) {
  auto out = Hold(Url("empty.bin")->OpenOutput());
  EXPECT_EQ(out->Write("", 0), 0);
  // Resetting the holder releases the stream and closes the file before its size is checked.
  out.reset();
  EXPECT_TRUE(std::filesystem::exists(tmp_.path() / "empty.bin"));
  EXPECT_EQ(std::filesystem::file_size(tmp_.path() / "empty.bin"), 0u);
}

TEST_F(KVStreamTest, AStreamWithoutAFileAnswersFailureForEveryWrite) {
  Put("busy.bin", "busy");
  // Opens busy.bin with no sharing, so the stream's own open of the same path fails. It is closed
  // at the end so the fixture's handle count balances, and the content check shows the failed
  // stream left the file alone.
  const HANDLE busy = CreateFileA(Win("busy.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, 0);
  struct Case {
    const char* label;
    std::string path;
  };
  // Each path makes the open fail in a different way. OpenOutput still returns a stream object,
  // which reports -1 and has no file.
  const std::vector<Case> cases = {
      {"missing folder", Win("nofolder\\x.tif")},
      {"empty path", ""},
      {"a folder", Win("")},
      {"file open without sharing", Win("busy.bin")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto url = Hold(new KVUrl(c.path.c_str()));
    auto out = Hold(url->OpenOutput());
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->LastResult(), -1);
    EXPECT_FALSE(out->IsOpen());
    // written starts at 99, so the check shows that a failed write sets the count to 0 rather than
    // leaving it as it was.
    int32_t written = 99;
    EXPECT_EQ(out->Write("abc", 3, &written), -1);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(out->WriteText("abc"), -1);
    // Without a file even a zero-byte write fails, unlike WritingNothingLeavesAnEmptyFile, where
    // an open file accepts it.
    EXPECT_EQ(out->Write("", 0), -1) << "not even nothing can be written without a file";
  }
  CloseHandle(busy);
  EXPECT_EQ(Get("busy.bin"), "busy");
  // A stream made with no url reports the same failure.
  auto none = Hold(new KVOutputStream(nullptr));
  EXPECT_EQ(none->LastResult(), -1);
}

TEST_F(KVStreamTest, AShortOrRefusedWriteAnswersFailureAndCountsWhatArrived) {
  struct Case {
    const char* label;
    std::function<int32_t(KVOutputStream*, int32_t*)> write;
    int32_t written;
    int32_t position;
  };
  // Each case pairs a failing call with the bytes it should report written and the position it
  // leaves. Under a 3-byte disk limit a 5-byte write reports 3 and moves to 3; calls with rejected
  // arguments write nothing and stay at 0.
  const std::vector<Case> cases = {
      {"disk full after 3 bytes",
       [](KVOutputStream* o, int32_t* w) {
         platform::SetDiskSpaceLimit(3);
         return o->Write("abcde", 5, w);
       },
       3, 3},
      {"negative count", [](KVOutputStream* o, int32_t* w) { return o->Write("abc", -1, w); }, 0, 0},
      {"no bytes", [](KVOutputStream* o, int32_t* w) { return o->Write(nullptr, 2, w); }, 0, 0},
      {"string count beyond its length",
       [](KVOutputStream* o, int32_t* w) {
         auto s = Hold(new KVString("ab"));
         return o->WriteString(s.get(), 3, w);
       },
       0, 0},
      {"string count negative",
       [](KVOutputStream* o, int32_t* w) {
         auto s = Hold(new KVString("ab"));
         return o->WriteString(s.get(), -1, w);
       },
       0, 0},
      {"position past 2^31 - 1",
       [](KVOutputStream* o, int32_t* w) {
         // The seek to INT32_MAX - 1 succeeds, but 3 more bytes would pass 2^31 - 1, so the write
         // is refused and the position stays where the seek put it.
         o->Seek(INT32_MAX - 1);
         return o->Write("abc", 3, w);
       },
       0, INT32_MAX - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Reopening short.bin for each case truncates it, so every case starts at position 0 in an
    // empty file.
    auto out = Hold(Url("short.bin")->OpenOutput());
    ASSERT_EQ(out->LastResult(), 0);
    int32_t written = 99;
    EXPECT_EQ(c.write(out.get(), &written), -1);
    EXPECT_EQ(out->LastResult(), -1);
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(out->Position(), c.position);
    // Lifts the limit inside the loop so that only the disk-full case runs under it.
    platform::SetDiskSpaceLimit(-1);
  }
  // A negative seek fails on an output stream as well.
  EXPECT_EQ(Hold(Url("seek.bin")->OpenOutput())->Seek(-1), -1);
}

// ---- input ----

TEST_F(KVStreamTest, AnInputStreamReadsAcrossItsBufferAndStopsAtTheEnd) {
  std::string bytes(5000, '\0');
  // Each byte is i * 7 + 3 taken modulo 256 by the char conversion, so a read from the wrong
  // offset shows up as a byte mismatch.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + 3);
  Put("big.bin", bytes);
  auto url = Url("big.bin");
  auto in = Hold(url->OpenInput());
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->Length(), 5000);
  struct Step {
    int32_t seek, n, count;
  };
  // Small reads inside, across and after the 2048-byte buffer; one larger than the buffer.
  const std::vector<Step> steps = {{0, 10, 10},    {2040, 16, 16}, {2046, 3, 3}, {100, 3000, 3000},
                                   {4990, 20, 10}, {5000, 4, 0},   {4095, 2, 2}, {0, 0, 0}};
  // Each step seeks, reads n bytes and expects count of them, equal to the file's bytes at seek.
  // At 4990 a read of 20 gets only the 10 that remain, and at 5000 it gets 0 yet still answers 0.
  // Position always ends at seek + count.
  for (const auto& s : steps) {
    SCOPED_TRACE("seek " + std::to_string(s.seek) + " read " + std::to_string(s.n));
    ASSERT_EQ(in->Seek(s.seek), 0);
    std::string got(size_t(s.n), '\0');
    int32_t count = -1;
    EXPECT_EQ(in->Read(got.data(), s.n, &count), 0);
    EXPECT_EQ(count, s.count);
    EXPECT_EQ(got.substr(0, size_t(count)), bytes.substr(size_t(s.seek), size_t(s.count)));
    EXPECT_EQ(in->Position(), s.seek + s.count);
  }
  int32_t wanted = 4;
  in->Seek(1);
  char four[4];
  // This Read overload takes the wanted count through the pointer and writes back the count
  // actually read, here all 4.
  EXPECT_EQ(in->Read(four, &wanted), 0);
  EXPECT_EQ(wanted, 4);
  EXPECT_EQ(in->Seek(-1), -1);
  // Seeking to 5000, the length, is allowed in the steps above; 5001 lies past the end and fails.
  EXPECT_EQ(in->Seek(5001), -1);
  EXPECT_EQ(in->Read(four, -1), -1);
}

TEST_F(KVStreamTest, SkipStaysWithinTheStream) {
  const char block[10] = {};
  // A stream over a 10-byte memory block, with no file behind it.
  auto in = Hold(new KVInputStream(block, 10));
  struct Case {
    int32_t from, n, moved, to;
  };
  // Skip keeps the position within 0 to 10 and reports the real move. From 8, skipping 5 moves
  // only 2; from 3, skipping -5 moves -3; INT32_MAX and INT32_MIN are clamped the same way.
  const std::vector<Case> cases = {
      {0, 4, 4, 4}, {8, 5, 2, 10}, {3, -5, -3, 0}, {5, INT32_MAX, 5, 10}, {5, INT32_MIN, -5, 0}};
  for (const auto& c : cases) {
    in->Seek(c.from);
    int32_t moved = 99;
    in->Skip(c.n, &moved);
    EXPECT_EQ(moved, c.moved) << c.from << " + " << c.n;
    EXPECT_EQ(in->Position(), c.to);
  }
}

TEST_F(KVStreamTest, ValuesReadInEitherByteOrderAndZerosPastTheEnd) {
  const uint8_t block[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE};
  auto in = Hold(new KVInputStream(block, 7));
  // The default order is least significant byte first, so 12 34 reads as 0x3412. Passing true
  // reads 56 78 as 0x5678 for that call only.
  EXPECT_EQ(in->ReadWord(), 0x3412);
  EXPECT_EQ(in->ReadWord(true), 0x5678);
  in->SetMsbFirst(true);
  EXPECT_EQ(in->ReadByte(), 0x9A);
  EXPECT_EQ(in->LastResult(), 0);
  // At position 5 only BC DE remain. The two missing bytes count as 0, giving 0xBCDE0000, and
  // LastResult turns to -1.
  EXPECT_EQ(in->ReadLong(), 0xBCDE0000u) << "missing bytes read as 0";
  EXPECT_EQ(in->LastResult(), -1);
  in->Seek(0);
  // ReadLong(false) overrides the stream's most-significant-first setting for one call.
  EXPECT_EQ(in->ReadLong(false), 0x78563412u);
  // Now at position 4: 9A BC DE plus one missing byte read as 0.
  EXPECT_EQ(in->ReadLong(), 0x9ABCDE00u);
}

TEST_F(KVStreamTest, BitsComeMostSignificantFirstAndLandLowestFirst) {
  const uint8_t block[] = {0b10110000, 0b01000000, 0x80, 0x01};
  auto in = Hold(new KVInputStream(block, 4));
  // Bits are taken from the top of each byte, and the first bit taken becomes bit 0 of the result;
  // here the first bit of 10110000 is 1.
  EXPECT_EQ(in->ReadBits(1, 1), 1);
  EXPECT_EQ(in->ReadBits(3, 1), 0b110);     // bits 0, 1, 1 read in that order
  EXPECT_EQ(in->ReadBits(6, 1), 0b100000);  // four 0 bits, then 0 and 1 of the next byte
  // A bit count of 0, a bit count above 32 and a unit size of 3 each answer 0.
  EXPECT_EQ(in->ReadBits(0, 1), 0);
  EXPECT_EQ(in->ReadBits(33, 1), 0);
  EXPECT_EQ(in->ReadBits(3, 3), 0);
  in->Seek(2);
  in->SetMsbFirst(true);
  EXPECT_EQ(in->ReadBits(16, 2), 1 | (1 << 15));  // unit 0x8001: first bit 1, last bit 1
}

TEST_F(KVStreamTest, SwapsApplyOnlyToMostSignificantFirstStreamsAndStayInTheRecord) {
  // A default stream is least significant first, so the swaps and SwapRecord leave values as they
  // are; after SetMsbFirst they reverse the byte order.
  auto in = Hold(new KVInputStream);
  EXPECT_EQ(in->Swap16(0x1234), 0x1234);
  EXPECT_EQ(in->Swap32(0x12345678u), 0x12345678u);
  uint8_t untouched[4] = {1, 2, 3, 4};
  in->SwapRecord(untouched, 4, "L");
  EXPECT_EQ(untouched[0], 1);
  in->SetMsbFirst(true);
  EXPECT_EQ(in->Swap16(0x1234), 0x3412);
  EXPECT_EQ(in->Swap32(0x12345678u), 0x78563412u);

  struct Case {
    const char* format;
    std::vector<uint8_t> before, after;
  };
  // In a format a leading count repeats a field. C is one byte kept as is, W and w swap two bytes,
  // and L reverses four. A 'b' field reverses the bits of one byte, as 0x01 becomes 0x80. A field
  // that would run past the record end is left unswapped.
  const std::vector<Case> cases = {
      {"W", {1, 2, 3, 4}, {2, 1, 3, 4}},
      {"2W", {1, 2, 3, 4}, {2, 1, 4, 3}},
      {"C,L", {9, 1, 2, 3, 4}, {9, 4, 3, 2, 1}},
      {"2C,W", {9, 9, 1, 2}, {9, 9, 2, 1}},
      {"b3.5,W", {0x01, 1, 2}, {0x80, 2, 1}},  // the bit-field text after 'b' is skipped
      {"w,L", {0x01, 0x80, 1, 2, 3, 4}, {0x80, 0x01, 4, 3, 2, 1}},
      {"3L", {1, 2, 3, 4, 5, 6}, {4, 3, 2, 1, 5, 6}},  // the second value does not fit
      {"99999999999W", {1, 2}, {2, 1}},                // a huge count is bounded
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    std::vector<uint8_t> record = c.before;
    in->SwapRecord(record.data(), int32_t(record.size()), c.format);
    EXPECT_EQ(record, c.after);
  }
  // ReverseBits mirrors the bits of one byte: 00000110 becomes 01100000.
  EXPECT_EQ(ReverseBits(0b00000110), 0b01100000);
}

TEST_F(KVStreamTest, MemoryReplacesAnOpenFileAndEmptyStreamsReadNothing) {
  Put("f.bin", "file");
  auto in = Hold(Url("f.bin")->OpenInput());
  ASSERT_NE(in, nullptr);
  // The handle count is taken after the file is open, so the next check shows that SetMemory
  // closed the stream's file.
  const int open = platform::OpenFileHandleCount();
  in->SetMemory("mem", 3);
  EXPECT_EQ(platform::OpenFileHandleCount(), open - 1);
  auto s = Hold(new KVString);
  int32_t count = 0;
  // ReadAll asks for 10 bytes, but the memory holds only 3, so count is 3 and the string becomes
  // "mem".
  EXPECT_EQ(in->ReadAll(s.get(), 10, &count), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Text(s.get()), "mem");

  // A default stream has no data. Read fails with count 0, and the failed ReadAll leaves the
  // reused string empty although it held "mem".
  auto empty = Hold(new KVInputStream);
  char c;
  EXPECT_EQ(empty->Read(&c, 1, &count), -1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(empty->ReadAll(s.get(), 2, &count), -1);
  EXPECT_EQ(s->Length(), 0);
  // A null block with a size of 50 gives a stream of length 0.
  auto nullBlock = Hold(new KVInputStream(nullptr, 50));
  EXPECT_EQ(nullBlock->Length(), 0);
}

TEST_F(KVStreamTest, AnInputStreamKeepsItsLocationAlive) {
  Put("kept.bin", "k");
  KVUrl* url = new KVUrl(Win("kept.bin").c_str());
  KVInputStream* in = url->OpenInput();
  ASSERT_NE(in, nullptr);
  // OpenInput adds a reference to the url, making the count 2. After the caller's Release the
  // stream can still read the file; the stream's own Release must then free both the file and the
  // url, or the fixture's counts differ.
  EXPECT_EQ(url->RefCount(), 2);
  url->Release();
  EXPECT_EQ(in->ReadByte(), 'k');
  in->Release();
}

}  // namespace
}  // namespace vorn
