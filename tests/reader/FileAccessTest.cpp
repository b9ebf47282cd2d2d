// File access: the memory image, and the host's file calls when there is no image.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "Public/QuarkFuncGroups.h"
#include "reader/ReaderTestUtil.h"

namespace vorn::test {
namespace {

// A host file table that serves one file from memory (entries 138, 139, 141, 142, 155).
struct FakeHostFile {
  // Kept static so that the plain function pointers stored in the host table can reach it; the
  // HostFileTable constructor replaces it and resets the counters below.
  static inline std::vector<uint8_t> bytes;
  static inline int32_t position = 0;
  // Counts every Read call, including ones with a wrong reference. Tests compare it before and
  // after a step to tell whether bytes came from the host or from a memory image.
  static inline int32_t calls = 0;
  static inline int32_t closed = 0;
  // The only reference the fake answers to: Close and Read return kErrBadId for any other value,
  // while Length, Tell and Seek ignore the reference.
  static constexpr hostapi::HostFileRef kRef = 7;

  static int32_t Close(hostapi::HostFileRef ref) {
    closed += ref == kRef;
    return ref == kRef ? 0 : hostapi::kErrBadId;
  }
  // Copies min(*count, bytes left) bytes, advances the position and writes back how many were
  // copied. Fewer than asked answers end-of-file; for example, 6 bytes at position 4 with *count 8
  // copies 2, sets *count to 2 and returns kErrEndOfFile.
  static int32_t Read(hostapi::HostFileRef ref, int32_t* count, void* buffer) {
    ++calls;
    if (ref != kRef) return hostapi::kErrBadId;
    const int32_t n = std::min(*count, int32_t(bytes.size()) - position);
    if (n > 0) std::memcpy(buffer, bytes.data() + position, size_t(n));
    // The clamp keeps a negative n from moving the position backwards or reporting a negative
    // count.
    position += std::max(n, 0);
    const bool shortRead = n < *count;
    *count = std::max(n, 0);
    return shortRead ? hostapi::kErrEndOfFile : 0;
  }
  static int32_t Length(hostapi::HostFileRef, int32_t* out) {
    *out = int32_t(bytes.size());
    return 0;
  }
  static int32_t Tell(hostapi::HostFileRef, int32_t* out) {
    *out = position;
    return 0;
  }
  // Only mode 1 with a non-negative offset is accepted. An offset past the end clamps the position
  // to the end and answers end-of-file, as the memory image does.
  static int32_t Seek(hostapi::HostFileRef, int16_t mode, int32_t offset) {
    if (mode != 1 || offset < 0) return hostapi::kErrBadParam;
    if (offset > int32_t(bytes.size())) {
      position = int32_t(bytes.size());
      return hostapi::kErrEndOfFile;
    }
    position = offset;
    return 0;
  }
};

// Installs a 400-entry table as the XMF group for its lifetime and restores the previous group
// when destroyed. All fake state is static, so only one instance should be alive at a time.
class HostFileTable {
 public:
  explicit HostFileTable(std::vector<uint8_t> file) {
    FakeHostFile::bytes = std::move(file);
    FakeHostFile::position = 0;
    FakeHostFile::calls = 0;
    FakeHostFile::closed = 0;
    // Only these five entries are filled; the value-initialized array leaves every other entry
    // null.
    table_[138] = reinterpret_cast<hostapi::HostProc>(&FakeHostFile::Close);
    table_[139] = reinterpret_cast<hostapi::HostProc>(&FakeHostFile::Read);
    table_[141] = reinterpret_cast<hostapi::HostProc>(&FakeHostFile::Length);
    table_[142] = reinterpret_cast<hostapi::HostProc>(&FakeHostFile::Tell);
    table_[155] = reinterpret_cast<hostapi::HostProc>(&FakeHostFile::Seek);
    // Saved before replacing, so that the destructor can put back whatever table was bound.
    previous_ = GroupVariable(hostapi::Group::XMF);
    GroupVariable(hostapi::Group::XMF) = table_.data();
  }
  ~HostFileTable() { GroupVariable(hostapi::Group::XMF) = previous_; }

 private:
  std::array<hostapi::HostProc, 400> table_{};
  hostapi::GroupTable previous_ = nullptr;
};

// Object 1 of class 0xE01 lists uid 2 in attribute 769. Object 2 carries a 5000-byte text
// attribute, so reading it needs many bytes from the file, and object 3 holds one double.
FixtureDoc Model(FixtureFormat format) {
  FixtureDoc doc;
  doc.format = format;
  doc.order = ByteOrder::kBig;
  doc.Add(1, 0xE01).Attr(769, FixtureData().UidList({2}));
  doc.Add(2, 770).Attr(100, FixtureData().Text(std::string(5000, 'x'))).Attr(101, FixtureData().I32(3));
  doc.Add(3, 501).Attr(7, FixtureData().F64(-2.0));
  return doc;
}

// No image is attached, so the header, the index and every object must come through the fake host
// calls. This is done for both container formats, and closing must reach the host Close exactly
// once.
TEST(HostFilePath, ReadsTheSameObjectsAsTheMemoryImage) {
  for (FixtureFormat format : {FixtureFormat::kPaged, FixtureFormat::kOld}) {
    const FixtureDoc model = Model(format);
    HostFileTable host(WriteFixture(model).bytes);
    DocFile doc;
    // Only a file reference is set; with no image attached, reads go through the XMF group table.
    doc.fileRef = FakeHostFile::kRef;
    ReadDocHeader(doc);
    ReadObjectIndex(doc);
    for (const FixtureObject& o : model.objects) {
      Chain chain = Read(doc, o.uid);
      ExpectChainMatches(chain.get(), o, model.order);
    }
    // A positive count shows the reads went through the host Read entry rather than an image.
    EXPECT_GT(FakeHostFile::calls, 0);
    EXPECT_FALSE(doc.problems.damaged);
    EXPECT_EQ(CloseDocFile(doc), 0);
    EXPECT_EQ(FakeHostFile::closed, 1);
  }
}

// LoadDocImage pulls the whole file through the host once and sizes the image to the file. Every
// later read of the header, the index and an object must leave the Read count unchanged.
TEST(HostFilePath, LoadDocImageReadsTheWholeFileOnce) {
  const FixtureDoc model = Model(FixtureFormat::kPaged);
  const auto bytes = WriteFixture(model).bytes;
  HostFileTable host(bytes);
  DocFile doc;
  doc.fileRef = FakeHostFile::kRef;
  ASSERT_EQ(LoadDocImage(doc), 0);
  EXPECT_EQ(doc.imageSize, int32_t(bytes.size()));
  const int32_t callsAfterLoad = FakeHostFile::calls;
  ReadDocHeader(doc);
  ReadObjectIndex(doc);
  Chain chain = Read(doc, 2);
  ExpectChainMatches(chain.get(), model.objects[1], model.order);
  EXPECT_EQ(FakeHostFile::calls, callsAfterLoad);  // everything afterwards comes from the image
}

// With the XMF group unbound, the size query fails and the header and index reads mark the
// document damaged. The group is restored at the end; EXPECT failures do not abort, so that line
// is still reached.
TEST(HostFilePath, UnboundGroupAnswersAnErrorAndReadsNothing) {
  hostapi::GroupTable previous = GroupVariable(hostapi::Group::XMF);
  GroupVariable(hostapi::Group::XMF) = nullptr;
  DocFile doc;
  doc.fileRef = 3;
  int32_t size = 0;
  EXPECT_NE(DocFileSize(doc, &size), 0);
  ReadDocHeader(doc);
  ReadObjectIndex(doc);
  EXPECT_TRUE(doc.problems.damaged);
  EXPECT_EQ(Read(doc, 0xE01, true), nullptr);
  GroupVariable(hostapi::Group::XMF) = previous;
}

// Traces image reads on six bytes. Seeking to 4 and asking for 8 bytes copies 5 and 6 and answers
// end-of-file. Seeking to 100 clamps to 6, and -1 also answers end-of-file. The integer reads then
// show the container order (default 'MM', then Intel) and the data order (2 is big-endian) applied
// to the same bytes.
TEST(MemoryImage, ReadsPastTheEndCopyWhatIsThereAndAnswerEndOfFile) {
  const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6};
  DocFile doc;
  ASSERT_TRUE(AttachDocImage(doc, bytes));
  EXPECT_EQ(SeekDocFile(doc, 1, 4), 0);
  uint8_t buffer[8] = {};
  int32_t count = 8;
  EXPECT_EQ(ReadFileBytes(doc, &count, buffer), kDocEndOfFile);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(buffer[0], 5);
  EXPECT_EQ(SeekDocFile(doc, 1, 100), kDocEndOfFile);
  int32_t at = 0;
  TellDocFile(doc, &at);
  EXPECT_EQ(at, 6);
  EXPECT_EQ(SeekDocFile(doc, 1, -1), kDocEndOfFile);
  SeekDocFile(doc, 1, 0);
  EXPECT_EQ(ReadContainerInt16(doc), 0x0102);  // no header read yet: 'MM' order is not 'II'
  doc.containerByteOrder = kContainerIntel;
  // In Intel order, the next four bytes 03 04 05 06 read as 0x06050403.
  EXPECT_EQ(ReadContainerInt32(doc), 0x06050403);
  doc.dataByteOrder = 2;
  SeekDocFile(doc, 1, 0);
  // With data order 2, bytes 01 02 03 04 read big-endian; the position is now 4 of 6.
  EXPECT_EQ(ReadStreamInt32(doc), 0x01020304);
  EXPECT_EQ(ReadStreamInt32(doc), 0);  // only two bytes were left
  EXPECT_EQ(CloseDocFile(doc), 0);     // no host file: nothing to close
}

}  // namespace
}  // namespace vorn::test
