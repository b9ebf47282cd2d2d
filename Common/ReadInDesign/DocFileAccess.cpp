// Positioned reads of the document file, from the memory image or through the host's file calls.
#include <algorithm>
#include <cstring>
#include <limits>

#include "Common/ReadInDesign/DocFile.h"
#include "Public/HostWrappers.h"
#include "framework/MemHandle.h"

namespace vorn {

namespace {

constexpr int16_t kSeekFromStart = 1;

int16_t Status16(int32_t status) { return int16_t(status); }

bool HasImage(const DocFile& doc) { return doc.fileImage != nullptr; }

}  // namespace

// Frees the image and resets the index when the container goes out of scope; the host file is not
// closed here.
DocFile::~DocFile() { FreeDocFile(*this); }

bool IsPagedFormat(const DocFile& doc) { return doc.formatMarker == kFormatPaged; }

ByteOrder DataOrder(const DocFile& doc) {
  return doc.dataByteOrder == 1 ? ByteOrder::kLittle : ByteOrder::kBig;
}

ByteCursor DataCursor(const DocFile& doc, std::span<const uint8_t> bytes) {
  return ByteCursor(bytes, DataOrder(doc));
}

// With an image, copies at most what lies between the offset and the image end, advances the
// offset by that amount and writes the copied count back. For example, imageSize 10000, offset
// 9000 and count 4096 copy 1000 bytes, leave the offset at 10000 and answer kDocEndOfFile. Without
// an image the host call decides the count and status.
int16_t ReadFileBytes(DocFile& doc, int32_t* count, void* buffer) {
  if (count == nullptr) return Status16(hostapi::kErrBadParam);
  if (*count < 0) {
    *count = 0;
    return Status16(hostapi::kErrBadParam);
  }
  if (!HasImage(doc)) return Status16(XTReadFile(doc.fileRef, count, buffer));
  const int32_t wanted = *count;
  // An offset already at or past the end gives 0 available rather than a negative length.
  const int32_t have = std::max(0, doc.imageSize - doc.imageOffset);
  const int32_t n = std::min(wanted, have);
  if (n > 0) std::memcpy(buffer, doc.fileImage + doc.imageOffset, size_t(n));
  doc.imageOffset += n;
  *count = n;
  return n < wanted ? kDocEndOfFile : 0;
}

int16_t SeekDocFile(DocFile& doc, int16_t mode, int32_t offset) {
  if (!HasImage(doc)) return Status16(XTSetFilePosition(doc.fileRef, kSeekFromStart, offset));
  (void)mode;  // the image is always positioned from its start
  // A negative offset answers end of file and leaves the image offset where it was; an offset past
  // the end parks it at the end.
  if (offset < 0) return kDocEndOfFile;
  if (offset > doc.imageSize) {
    doc.imageOffset = doc.imageSize;
    return kDocEndOfFile;
  }
  doc.imageOffset = offset;
  return 0;
}

int16_t TellDocFile(DocFile& doc, int32_t* offset) {
  if (!HasImage(doc)) return Status16(XTGetFilePosition(doc.fileRef, offset));
  *offset = doc.imageOffset;
  return 0;
}

int16_t DocFileSize(DocFile& doc, int32_t* size) {
  if (!HasImage(doc)) return Status16(XTGetFileLength(doc.fileRef, size));
  *size = doc.imageSize;
  return 0;
}

int16_t CloseDocFile(DocFile& doc) {
  if (doc.fileRef == 0) return 0;
  return Status16(XTCloseFile(doc.fileRef));
}

// The bytes start as zero, so a short read leaves the missing bytes as 0. The status is not
// checked. 'II' reads little-endian and anything else reads big-endian.
int16_t ReadContainerInt16(DocFile& doc) {
  uint8_t b[2] = {0, 0};
  int32_t n = 2;
  ReadFileBytes(doc, &n, b);
  const ByteOrder o = doc.containerByteOrder == kContainerIntel ? ByteOrder::kLittle : ByteOrder::kBig;
  return ByteCursor(b, o).I16();
}

int32_t ReadContainerInt32(DocFile& doc) {
  uint8_t b[4] = {0, 0, 0, 0};
  int32_t n = 4;
  ReadFileBytes(doc, &n, b);
  const ByteOrder o = doc.containerByteOrder == kContainerIntel ? ByteOrder::kLittle : ByteOrder::kBig;
  return ByteCursor(b, o).I32();
}

// Unlike the container reads, a short or failed read answers 0 for the whole value.
int32_t ReadStreamInt32(DocFile& doc) {
  uint8_t b[4];
  int32_t n = 4;
  if (ReadFileBytes(doc, &n, b) != 0 || n != 4) return 0;
  return DataCursor(doc, b).I32();
}

// The new block is filled before the old image is freed, so on failure the previous image stays
// attached.
bool AttachDocImage(DocFile& doc, std::span<const uint8_t> bytes) {
  if (bytes.size() > size_t(std::numeric_limits<int32_t>::max() - 64)) return false;
  uint8_t* block = static_cast<uint8_t*>(NewSizedBlock(int32_t(bytes.size()), 0));
  if (block == nullptr) return false;
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  FreeSizedBlock(doc.fileImage);
  doc.fileImage = block;
  doc.imageSize = int32_t(bytes.size());
  doc.imageOffset = 0;
  return true;
}

// Once this succeeds, every read goes to the image. A short read (kDocEndOfFile) is accepted, and
// the image size becomes the bytes actually read, clamped to 0..size. On any other failure the new
// block is freed and the current image is kept.
int16_t LoadDocImage(DocFile& doc) {
  int32_t size = 0;
  int16_t status = DocFileSize(doc, &size);
  if (status != 0) return status;
  if (size < 0) return Status16(hostapi::kErrBadParam);
  uint8_t* block = static_cast<uint8_t*>(NewSizedBlock(size, 1));
  if (block == nullptr) return Status16(hostapi::kErrBadParam);
  status = SeekDocFile(doc, kSeekFromStart, 0);
  int32_t got = size;
  if (status == 0) status = ReadFileBytes(doc, &got, block);
  if (status != 0 && status != kDocEndOfFile) {
    FreeSizedBlock(block);
    return status;
  }
  FreeSizedBlock(doc.fileImage);
  doc.fileImage = block;
  doc.imageSize = std::clamp(got, 0, size);
  doc.imageOffset = 0;
  return 0;
}

// Drops the file reference without closing it, so callers close first with CloseDocFile.
void FreeDocFile(DocFile& doc) {
  FreeSizedBlock(doc.fileImage);
  doc.fileImage = nullptr;
  doc.imageSize = 0;
  doc.imageOffset = 0;
  doc.fileRef = 0;
  doc.containerByteOrder = 0;
  doc.formatMarker = 0;
  doc.dataByteOrder = 0;
  doc.documentVersion[0] = doc.documentVersion[1] = 0;
  doc.headerValue280 = 0;
  doc.headerShort = false;
  doc.objectIndex = ObjectIndex{};
  doc.problems = ContainerProblems{};
  doc.objectBytes = {};
}

// From an image the span points into the image itself. From the host file it points into
// pageBuffer, so it holds only until the next page read. For example, imageSize 10000 and page 2
// start at 8192 and give 1808 bytes; page 3 starts at 12288 and gives an empty span.
std::span<const uint8_t> DocPageBytes(DocFile& doc, int64_t page) {
  if (page < 0) return {};
  const int64_t start = page * kDocPageSize;
  // Seeks take a 32-bit offset, so pages starting beyond that range answer empty.
  if (start > std::numeric_limits<int32_t>::max()) return {};
  if (HasImage(doc)) {
    if (start >= doc.imageSize) return {};
    const int64_t n = std::min<int64_t>(kDocPageSize, doc.imageSize - start);
    return {doc.fileImage + start, size_t(n)};
  }
  if (SeekDocFile(doc, kSeekFromStart, int32_t(start)) != 0) return {};
  int32_t n = kDocPageSize;
  const int16_t status = ReadFileBytes(doc, &n, doc.pageBuffer.data());
  if (status != 0 && status != kDocEndOfFile) return {};
  return {doc.pageBuffer.data(), size_t(std::clamp(n, 0, kDocPageSize))};
}

// Answers true only when all n bytes arrived; out keeps whatever part was read. At or past the
// image end, only a request of 0 bytes succeeds.
bool ReadDocBytesAt(DocFile& doc, int64_t offset, int32_t n, std::vector<uint8_t>& out) {
  out.clear();
  if (offset < 0 || offset > std::numeric_limits<int32_t>::max() || n < 0) return false;
  if (HasImage(doc)) {
    if (offset >= doc.imageSize) return n == 0;
    const int64_t have = std::min<int64_t>(n, doc.imageSize - offset);
    out.assign(doc.fileImage + offset, doc.fileImage + offset + have);
    return have == n;
  }
  if (SeekDocFile(doc, kSeekFromStart, int32_t(offset)) != 0) return false;
  out.resize(size_t(n));
  int32_t got = n;
  const int16_t status = ReadFileBytes(doc, &got, out.data());
  // A failed read counts as nothing read, so out ends empty.
  if (status != 0 && status != kDocEndOfFile) got = 0;
  out.resize(size_t(std::clamp(got, 0, n)));
  return got == n;
}

}  // namespace vorn
