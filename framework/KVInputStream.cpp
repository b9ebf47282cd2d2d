/*
 * Reads a file or a memory block at a running position and builds byte-order values and bit runs
 * on top of those reads. Every read goes through ReadFileAt, which clips to length_ and copies
 * from the block, or hands a file read to ReadFromFile. ReadFromFile serves small reads from a
 * 2048-byte buffer and sends larger ones straight to the file. ReadBits keeps a partly used unit
 * between calls, which SetMemory and Seek empty, and lastResult_ holds the outcome of the latest
 * call.
 */
#include <algorithm>
#include <cstring>

#include "framework/KVStream.h"
#include "framework/KVUrl.h"

namespace vorn {

uint8_t ReverseBits(uint8_t value) {
  uint8_t out = 0;
  // Bit i of value lands at bit 7 - i: 0x01 gives 0x80, and 0x06 gives 0x60.
  for (int i = 0; i < 8; ++i) out = uint8_t((out << 1) | ((value >> i) & 1));
  return out;
}

void ReverseUnitBits(uint8_t* unit, int32_t size) {
  for (int32_t i = 0; i < size; ++i) unit[i] = ReverseBits(unit[i]);
}

KVInputStream::KVInputStream() = default;

KVInputStream::KVInputStream(KVUrl* url) : url_(Retained(url)) { lastResult_ = OpenFileForRead(); }

KVInputStream::KVInputStream(const void* block, int32_t length) { SetMemory(block, length); }

KVInputStream::~KVInputStream() {
  CloseInputFile();
  ReleaseAndNull(&url_);
}

void KVInputStream::SetMemory(const void* block, int32_t length) {
  CloseInputFile();
  memory_ = static_cast<const uint8_t*>(block);
  // A null block counts as empty and a negative length as 0, so reads from it copy nothing.
  length_ = block == nullptr ? 0 : std::max(length, 0);
  position_ = 0;
  bitIndex_ = -1;
  lastResult_ = 0;
}

int32_t KVInputStream::Seek(int32_t position) {
  // The length itself is allowed and leaves the stream at its end; emptying the bit unit makes the
  // next ReadBits start on a fresh unit at the new place.
  if (position < 0 || position > length_) return -1;
  position_ = position;
  bitIndex_ = -1;
  return 0;
}

int32_t KVInputStream::Read(void* buffer, int32_t n, int32_t* count) {
  if (count != nullptr) *count = 0;
  if (n < 0 || (buffer == nullptr && n > 0)) return lastResult_ = -1;
  int32_t got = 0;
  lastResult_ = ReadFileAt(buffer, position_, n, &got);
  // The position moves by the bytes actually read, so a read at the end leaves it in place and
  // answers 0 with a count of 0.
  position_ += got;
  if (count != nullptr) *count = got;
  return lastResult_;
}

int32_t KVInputStream::Read(void* buffer, int32_t* count) {
  if (count == nullptr) return lastResult_ = -1;
  // *count is passed by value before the inner Read zeroes it, so the wanted count goes in and the
  // read count comes out.
  return Read(buffer, *count, count);
}

int32_t KVInputStream::ReadAll(KVString* text, int32_t n, int32_t* count) {
  if (count != nullptr) *count = 0;
  if (text == nullptr || text->SetLength(std::max(n, 0)) == nullptr) return lastResult_ = -1;
  int32_t got = 0;
  const int32_t result = Read(text->Data(), n, &got);
  text->SetLength(got);  // shrinking always succeeds
  if (count != nullptr) *count = got;
  return result;
}

void KVInputStream::Skip(int32_t n, int32_t* moved) {
  // The sum is taken in 64 bits so that a large n cannot overflow: position 10 and n -25 give
  // target 0 and moved -10.
  const int64_t target = std::clamp<int64_t>(int64_t(position_) + n, 0, length_);
  if (moved != nullptr) *moved = int32_t(target - position_);
  position_ = int32_t(target);
}

// ---- values ----

uint32_t KVInputStream::ReadValue(int32_t size, bool msbFirst) {
  // Zeroed so that bytes a short read did not deliver enter the value as 0; the short read then
  // sets LastResult to -1 even though Read answered 0 at the end.
  uint8_t bytes[4] = {0, 0, 0, 0};
  int32_t got = 0;
  Read(bytes, size, &got);
  if (got < size) lastResult_ = -1;
  uint32_t value = 0;
  for (int32_t i = 0; i < size; ++i) {
    // Example for the bytes 0x12 0x34: most significant first gives 0x1234, otherwise the last
    // byte leads and the answer is 0x3412.
    const int32_t k = msbFirst ? i : size - 1 - i;
    value = (value << 8) | bytes[k];
  }
  return value;
}

uint8_t KVInputStream::ReadByte() { return uint8_t(ReadValue(1, msbFirst_)); }
uint16_t KVInputStream::ReadWord() { return uint16_t(ReadValue(2, msbFirst_)); }
uint16_t KVInputStream::ReadWord(bool msbFirst) { return uint16_t(ReadValue(2, msbFirst)); }
uint32_t KVInputStream::ReadLong() { return ReadValue(4, msbFirst_); }
uint32_t KVInputStream::ReadLong(bool msbFirst) { return ReadValue(4, msbFirst); }

int32_t KVInputStream::ReadBits(int32_t n, int32_t unitSize) {
  if (n < 1 || n > 32 || (unitSize != 1 && unitSize != 2)) return 0;
  uint32_t bits = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (bitIndex_ < 0) {
      bitUnit_ = ReadValue(unitSize, msbFirst_);
      bitIndex_ = unitSize * 8 - 1;
      bitMask_ = 1u << bitIndex_;
    }
    // Example: unit 0xA0 and n 3 take the bits 1, 0, 1, which land at bits 0, 1 and 2 and give 5.
    if (bitUnit_ & bitMask_) bits |= 1u << i;
    bitMask_ >>= 1;
    --bitIndex_;
  }
  return int32_t(bits);
}

uint16_t KVInputStream::Swap16(uint16_t value) const {
  return msbFirst_ ? uint16_t((value >> 8) | (value << 8)) : value;
}

uint32_t KVInputStream::Swap32(uint32_t value) const {
  if (!msbFirst_) return value;
  return (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
}

void KVInputStream::SwapRecord(void* record, int32_t size, const char* format) const {
  if (!msbFirst_ || record == nullptr || format == nullptr) return;
  auto* bytes = static_cast<uint8_t*>(record);
  int32_t offset = 0, count = 0;
  for (const char* f = format; *f != 0; ++f) {
    if (*f >= '0' && *f <= '9') {
      // Clamping to size keeps the count from overflowing on a long run of digits.
      count = std::min(count * 10 + (*f - '0'), size);
      continue;
    }
    const int32_t units = count > 0 ? count : 1;
    count = 0;
    const char kind = *f;
    const int32_t unit = kind == 'C'                  ? 1
                         : kind == 'W' || kind == 'w' ? 2
                         : kind == 'L' || kind == 'l' ? 4
                                                      : 1;
    const bool known =
        kind == 'C' || kind == 'W' || kind == 'L' || kind == 'b' || kind == 'c' || kind == 'w' || kind == 'l';
    if (!known) continue;
    // 'C' only advances the offset, and a unit that would reach past size ends the run: "2W4C" on
    // 8 bytes swaps bytes 0-1 and 2-3 and leaves 4-7 alone.
    for (int32_t k = 0; k < units && offset <= size - unit; ++k, offset += unit) {
      uint8_t* p = bytes + offset;
      if (kind == 'W' || kind == 'L') std::reverse(p, p + unit);
      if (kind >= 'a' && kind <= 'z') ReverseUnitBits(p, unit);
    }
    if (kind >= 'a' && kind <= 'z') {  // a bit-field description follows: skip it
      while (f[1] != 0 && !(f[1] >= 'A' && f[1] <= 'Z')) ++f;
    }
  }
}

// ---- back end ----

int32_t KVInputStream::OpenFileForRead() {
  if (url_ == nullptr) return -1;
  KVString* native = url_->NativePath(true, false);
  file_ = CreateFileA(native->Data(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
  native->Release();
  if (file_ == INVALID_HANDLE_VALUE) return -1;
  // The length comes from seeking to the end, and every read sets its own file position first. A
  // failure answers 1 with the file still open and length_ 0.
  const LONG length = _llseek(HFILE(file_), 0, FILE_END);
  if (length == HFILE_ERROR) return 1;
  length_ = length;
  return 0;
}

int32_t KVInputStream::ReadFileAt(void* buffer, int32_t offset, int32_t n, int32_t* count) {
  *count = 0;
  if (memory_ == nullptr && file_ == INVALID_HANDLE_VALUE) return -1;
  if (offset >= length_ || n == 0) return 0;
  // Example: length 100, offset 90 and n 20 read 10 bytes.
  n = std::min(n, length_ - offset);
  if (memory_ != nullptr) {
    std::memcpy(buffer, memory_ + offset, size_t(n));
    *count = n;
    return 0;
  }
  return ReadFromFile(buffer, offset, n, count);
}

// Small reads come from the buffer, refilled where it does not cover them; large ones go
// to the file directly.
int32_t KVInputStream::ReadFromFile(void* buffer, int32_t offset, int32_t n, int32_t* count) {
  if (n <= kBufferSize) {
    // The buffer serves the read only when it holds every requested byte; otherwise it is refilled
    // starting at the offset itself.
    const bool covered =
        bufferStart_ >= 0 && offset >= bufferStart_ && offset + n <= bufferStart_ + bufferCount_;
    if (!covered && FillBuffer(offset) != 0) return -1;
    const int32_t available = std::min(n, bufferStart_ + bufferCount_ - offset);
    std::memcpy(buffer, buffer_ + (offset - bufferStart_), size_t(std::max(available, 0)));
    *count = std::max(available, 0);
    return 0;
  }
  if (SetFilePointer(file_, offset, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return -1;
  DWORD got = 0;
  const BOOL ok = ReadFile(file_, buffer, DWORD(n), &got, nullptr);
  *count = int32_t(got);
  return ok ? 0 : -1;
}

int32_t KVInputStream::FillBuffer(int32_t offset) {
  // The buffer is marked empty first so that a failed refill leaves no stale range behind.
  bufferStart_ = -1;
  bufferCount_ = 0;
  if (SetFilePointer(file_, offset, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return -1;
  DWORD got = 0;
  if (!ReadFile(file_, buffer_, kBufferSize, &got, nullptr)) return -1;
  bufferStart_ = offset;
  bufferCount_ = int32_t(got);
  return 0;
}

void KVInputStream::CloseInputFile() {
  if (file_ != INVALID_HANDLE_VALUE) _lclose(HFILE(file_));
  file_ = INVALID_HANDLE_VALUE;
  bufferStart_ = -1;
  bufferCount_ = 0;
}

}  // namespace vorn
