// File streams of the KV class family.
//
// KVOutputStream writes bytes into a newly created (or emptied) file at a running position.
// KVInputStream reads a file or a memory block through a 2048-byte buffer, with reads of
// 8, 16 and 32-bit values in either byte order and a bit reader.
//
// Results: 0 success, -1 failure. A stream whose file could not be opened, and a write that
// did not write every byte, answer -1; the out counts always tell how many bytes moved.
#pragma once

#include <cstdint>

#include "framework/KVObject.h"
#include "framework/KVString.h"
#include "platform/Files.h"

namespace vorn {

class KVUrl;

class KVOutputStream : public KVObject {
 public:
  // Creates the file of the location (an existing one is emptied); LastResult() is 0, or -1
  // when the file could not be created. The stream holds no reference on the location.
  explicit KVOutputStream(const KVUrl* url);

  // Writes n bytes at the position and advances it by the bytes written, which the out count
  // (optional) receives. Answers 0 when all n bytes were written, else -1 (no file, a
  // negative n, a position that would pass 2^31 - 1, or a short write).
  int32_t Write(const void* bytes, int32_t n, int32_t* written = nullptr);
  // Write of the string's first n characters (-1 when n is outside 0 .. Length()).
  int32_t WriteString(const KVString* text, int32_t n, int32_t* written = nullptr);
  // Write of a text without its 0.
  int32_t WriteText(const char* text);
  // Sets the position (0), or answers -1 for a negative one.
  int32_t Seek(int32_t position);
  // Records n as the length; the file keeps the length its writes gave it.
  int32_t SetLength(int32_t n);

  int32_t LastResult() const { return lastResult_; }
  int32_t Position() const { return position_; }
  bool IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }

 protected:
  // Closes the file.
  ~KVOutputStream() override;

 private:
  int32_t OpenFileForWrite(const KVUrl* url);
  int32_t WriteFileAt(const void* bytes, int32_t offset, int32_t n, int32_t* written);
  int32_t SetFileEnd(int32_t position);
  int32_t CloseOutputFile();

  HANDLE file_ = INVALID_HANDLE_VALUE;
  int32_t position_ = 0;
  int32_t endMark_ = 0;
  int32_t lastResult_ = 0;
};

class KVInputStream : public KVObject {
 public:
  // No source: reads answer -1.
  KVInputStream();
  // Opens the location's file (LastResult() 0; -1 when it does not open, 1 when its length
  // cannot be taken). The location is retained.
  explicit KVInputStream(KVUrl* url);
  // Reads from a memory block that the caller keeps alive.
  KVInputStream(const void* block, int32_t length);

  // Closes an open file and reads from the block from now on, from position 0.
  void SetMemory(const void* block, int32_t length);
  // -1 for a position before 0 or beyond the length, else 0.
  int32_t Seek(int32_t position);
  // Reads up to n bytes at the position and advances it by the count read (given back
  // through count). 0, or -1 when nothing can be read (no source, a read error, n < 0).
  int32_t Read(void* buffer, int32_t n, int32_t* count = nullptr);
  // The same with the count wanted in and the count read out.
  int32_t Read(void* buffer, int32_t* count);
  // Reads n bytes into the string, which ends up holding exactly the bytes read.
  int32_t ReadAll(KVString* text, int32_t n, int32_t* count = nullptr);
  // Moves the position by n, clipped to 0 .. length; moved receives the distance.
  void Skip(int32_t n, int32_t* moved = nullptr);

  // 8, 16 and 32-bit values in the stream's byte order, or in the one given. Bytes beyond the
  // end read as 0 and set LastResult() to -1.
  uint8_t ReadByte();
  uint16_t ReadWord();
  uint16_t ReadWord(bool msbFirst);
  uint32_t ReadLong();
  uint32_t ReadLong(bool msbFirst);
  // n bits (1..32) taken most significant first from units of unitSize bytes (1 or 2) read
  // as needed; the first bit read is the lowest of the answer. 0 for other arguments.
  int32_t ReadBits(int32_t n, int32_t unitSize);

  // Byte-swapped when the stream is most-significant-byte first, unchanged otherwise.
  uint16_t Swap16(uint16_t value) const;
  uint32_t Swap32(uint32_t value) const;
  // When the stream is most-significant-byte first, walks the format over the record's size
  // bytes: digits build a count (default 1); 'C' skips count bytes, 'W' swaps count 16-bit
  // values, 'L' count 32-bit values; 'b', 'c', 'w', 'l' mirror the bits of each byte of count
  // units of 1, 1, 2 or 4 bytes and skip the format to its next upper-case letter. Nothing
  // is touched beyond size.
  void SwapRecord(void* record, int32_t size, const char* format) const;

  void SetMsbFirst(bool msbFirst) { msbFirst_ = msbFirst; }
  bool MsbFirst() const { return msbFirst_; }
  int32_t LastResult() const { return lastResult_; }
  int32_t Length() const { return length_; }
  int32_t Position() const { return position_; }

 protected:
  // Closes an open file and releases the location.
  ~KVInputStream() override;

 private:
  int32_t OpenFileForRead();
  int32_t ReadFileAt(void* buffer, int32_t offset, int32_t n, int32_t* count);
  int32_t ReadFromFile(void* buffer, int32_t offset, int32_t n, int32_t* count);
  int32_t FillBuffer(int32_t offset);
  void CloseInputFile();
  uint32_t ReadValue(int32_t size, bool msbFirst);

  static constexpr int32_t kBufferSize = 2048;
  uint8_t buffer_[kBufferSize] = {};
  int32_t bufferStart_ = -1;  // file offset of buffer_[0]; -1 when empty
  int32_t bufferCount_ = 0;
  const uint8_t* memory_ = nullptr;
  HANDLE file_ = INVALID_HANDLE_VALUE;
  int32_t length_ = 0;
  KVUrl* url_ = nullptr;
  int32_t position_ = 0;
  int32_t lastResult_ = 0;
  bool msbFirst_ = false;
  int32_t bitIndex_ = -1;  // next bit of bitUnit_ to take; -1 when empty
  uint32_t bitMask_ = 0;
  uint32_t bitUnit_ = 0;
};

// The bits of a byte in reverse order.
uint8_t ReverseBits(uint8_t value);
// ReverseBits on each byte of a unit of size bytes.
void ReverseUnitBits(uint8_t* unit, int32_t size);

}  // namespace vorn
