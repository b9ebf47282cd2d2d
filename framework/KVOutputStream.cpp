/*
 * Writes bytes at a running position into a file it creates at construction, through WriteFileAt,
 * which seeks to the position before every write. Write checks the arguments and the position's
 * range, and the other write calls reduce to it; the destructor closes the file.
 */
#include "framework/KVStream.h"
#include "framework/KVUrl.h"

namespace vorn {

KVOutputStream::KVOutputStream(const KVUrl* url) { lastResult_ = OpenFileForWrite(url); }

KVOutputStream::~KVOutputStream() {
  if (!IsOpen()) return;
  SetFileEnd(position_);
  CloseOutputFile();
}

int32_t KVOutputStream::Write(const void* bytes, int32_t n, int32_t* written) {
  if (written != nullptr) *written = 0;
  // The last test rejects a write whose end would pass 2^31 - 1 without overflowing: position
  // INT32_MAX - 5 and n 10 answer -1.
  if (!IsOpen() || n < 0 || (bytes == nullptr && n > 0) || n > INT32_MAX - position_) return lastResult_ = -1;
  int32_t count = 0;
  lastResult_ = WriteFileAt(bytes, position_, n, &count);
  // The position advances by what was written, even when the write fell short.
  position_ += count;
  if (written != nullptr) *written = count;
  return lastResult_;
}

int32_t KVOutputStream::WriteString(const KVString* text, int32_t n, int32_t* written) {
  if (text == nullptr || n < 0 || n > text->Length()) {
    if (written != nullptr) *written = 0;
    return lastResult_ = -1;
  }
  return Write(text->Data(), n, written);
}

int32_t KVOutputStream::WriteText(const char* text) { return Write(text, CStringLength(text), nullptr); }

int32_t KVOutputStream::Seek(int32_t position) {
  if (position < 0) return -1;
  position_ = position;
  return 0;
}

int32_t KVOutputStream::SetLength(int32_t n) {
  endMark_ = n;
  return SetFileEnd(n);
}

// ---- file back end ----

int32_t KVOutputStream::OpenFileForWrite(const KVUrl* url) {
  file_ = INVALID_HANDLE_VALUE;
  if (url == nullptr || url->Path()->Length() == 0) return -1;
  KVString* native = url->NativePath(true, false);
  // CREATE_ALWAYS empties an existing file, and no sharing is granted while the stream holds it.
  const HANDLE h = CreateFileA(native->Data(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, 0);
  native->Release();
  if (h == INVALID_HANDLE_VALUE) return -1;
  endMark_ = 0;
  file_ = h;
  return 0;
}

int32_t KVOutputStream::WriteFileAt(const void* bytes, int32_t offset, int32_t n, int32_t* written) {
  *written = 0;
  if (SetFilePointer(file_, offset, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return -1;
  DWORD count = 0;
  const BOOL ok = WriteFile(file_, bytes, DWORD(n), &count, nullptr);
  *written = int32_t(count);
  return ok && count == DWORD(n) ? 0 : -1;
}

// The file keeps the length that its creation and the writes gave it.
int32_t KVOutputStream::SetFileEnd(int32_t) { return 0; }

int32_t KVOutputStream::CloseOutputFile() {
  // file_ is cleared before closing, so the stream counts as closed even if the close fails.
  const HFILE file = HFILE(file_);
  file_ = INVALID_HANDLE_VALUE;
  return _lclose(file) == HFILE_ERROR ? -1 : 0;
}

}  // namespace vorn
