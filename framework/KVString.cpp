// KVString: storage, changes, comparisons and searches. Numbers are in KVStringNumbers.cpp.
#include "framework/KVString.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/KVPathText.h"

namespace vorn {

namespace {

// What Data() points to when the storage could not be had at all.
char emptyText[1] = {0};

// Only ASCII letters fold, by a fixed offset of 32; bytes 0x80-0xFF and every other byte come back
// unchanged, so case-blind comparisons stay byte-exact outside 'a'-'z' and 'A'-'Z'.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

}  // namespace

// ---- C string helpers ----

int32_t CStringLength(const char* s) {
  if (s == nullptr) return 0;
  const size_t n = std::strlen(s);
  // Lengths past the int32 range are clamped to INT32_MAX, and the overflow guards of AppendBytes
  // and InsertBytes then refuse such text.
  return n > size_t(INT32_MAX) ? INT32_MAX : int32_t(n);
}

bool BytesEqual(const char* a, const char* b, int32_t lengthA, int32_t lengthB, bool ignoreCase) {
  // Unequal lengths answer false before any byte is read, so neither buffer is read past its own
  // length.
  if (lengthA != lengthB) return false;
  for (int32_t i = 0; i < lengthA; ++i) {
    const char x = ignoreCase ? Upper(a[i]) : a[i];
    const char y = ignoreCase ? Upper(b[i]) : b[i];
    if (x != y) return false;
  }
  return true;
}

bool CStringsEqual(const char* a, const char* b, bool ignoreCase) {
  return BytesEqual(a, b, CStringLength(a), CStringLength(b), ignoreCase);
}

// The cast makes bytes 0x80-0xFF count as non-blank; as signed chars they would be negative and
// pass the test.
bool IsBlankChar(char c) { return static_cast<unsigned char>(c) <= 32; }

bool CStringHasChar(const char* s, char c) {
  // A nullptr answers false, and c == 0 is never found because the loop stops at the terminator.
  for (; s != nullptr && *s != 0; ++s)
    if (*s == c) return true;
  return false;
}

// ---- storage ----

void KVString::InitStorage(int32_t count, int32_t growStep) {
  // Data() points at the static one-byte empty text first. When NewMemHandle fails, the string
  // then reads as empty, storage_ stays 0 and length_ keeps 0, and the operations that would grow
  // it return at their storage_ == 0 check.
  data_ = emptyText;
  storage_ = NewMemHandle(1, count, growStep, 1);
  if (storage_ == 0) return;
  data_ = static_cast<char*>(LockMemHandle(storage_));
  // count includes the terminating 0, so a count of 1 gives length 0.
  length_ = count - 1;
}

// Sets the storage's count; the string's lock is released so that the block may move.
bool KVString::SetCount(int32_t count) {
  if (storage_ == 0) return false;
  // Unlocking before the resize and locking after it are both needed: Data() is taken afresh
  // because the block may now sit elsewhere, even when the resize failed.
  UnlockMemHandle(storage_);
  const bool ok = SetMemHandleCount(storage_, count) == kMemOk;
  data_ = static_cast<char*>(LockMemHandle(storage_));
  return ok;
}

bool KVString::Owns(const void* bytes) const {
  const char* p = static_cast<const char*>(bytes);
  // The upper bound is inclusive, so a pointer at the terminator counts as owned too.
  return storage_ != 0 && p >= data_ && p <= data_ + length_;
}

KVString::KVString() { InitStorage(1, 128); }

KVString::KVString(const char* text) : KVString() { Append(text); }

// Clamping keeps count = n + 1 within int32: a negative n gives an empty string, and INT32_MAX
// gives INT32_MAX - 1 characters.
KVString::KVString(int32_t n) { InitStorage(std::clamp(n, 0, INT32_MAX - 1) + 1, 0); }

KVString::KVString(const char16_t* units, int32_t n) {
  if (units == nullptr || n < 0) n = 0;
  InitStorage(std::min(n, INT32_MAX - 1) + 1, 0);
  // The loop runs to length_, not n, so when the storage could not be had (length_ 0) nothing is
  // written into the static empty text. Example: unit 0x00E9 becomes byte 0xE9, and 0x4E2D becomes
  // 0x2D.
  for (int32_t i = 0; i < length_; ++i) data_[i] = char(units[i] & 0xFF);
}

KVString::KVString(const void* bytes, int32_t n) : KVString() { AppendBytes(bytes, n); }

KVString::KVString(const char* text, int32_t start, int32_t n) : KVString() {
  const int32_t available = CStringLength(text);
  // start may equal the text's length, which yields an empty string. For "hello" with start 3 and
  // n 10, min(10, 2) bytes are copied, giving "lo".
  if (start < 0 || start > available || n <= 0) return;
  AppendBytes(text + start, std::min(n, available - start));
}

KVString::KVString(AdoptMemHandle, MemHandle bytes) : data_(emptyText) {
  if (bytes == 0) return;
  // A count of INT32_MAX is refused because appending the terminator would push the count past
  // int32.
  if (MemHandleElementSize(bytes) != 1 || MemHandleCount(bytes) == INT32_MAX) {
    FreeMemHandle(bytes);
    return;
  }
  const int32_t count = MemHandleCount(bytes);
  // The extra element becomes the terminator. A failure here frees the handle because the string
  // owns it from the call on.
  if (AppendMemHandleElements(bytes, 1, 1) == nullptr) {
    FreeMemHandle(bytes);
    return;
  }
  MemHandleInfo info{};
  GetMemHandleInfo(bytes, &info);
  for (int32_t extra = info.lockCount; extra > 1; --extra) UnlockMemHandle(bytes);  // one lock
  storage_ = bytes;
  // Data() is taken from the element address rather than from a fresh lock; length_ is the count
  // before the terminator was added.
  data_ = static_cast<char*>(MemHandleElementAt(storage_, 0, 0));
  length_ = count;
}

KVString::~KVString() {
  // storage_ is 0 after a failed allocation or a refused adoption; Data() is then the static empty
  // text and nothing is freed.
  if (storage_ != 0) UnlockAndFreeMemHandle(storage_);
}

// ---- changing the text ----

void KVString::Clear() {
  // Shrinking to a count of 1 keeps only the terminator slot; without storage the string is
  // already empty and stays so.
  if (!SetCount(1)) return;
  data_[0] = 0;
  length_ = 0;
}

void KVString::Append(const char* text) { AppendBytes(text, CStringLength(text)); }

void KVString::AppendString(const KVString* other) {
  if (other != nullptr) AppendBytes(other->Data(), other->Length());
}

void KVString::AppendChar(char c) { AppendBytes(&c, 1); }

void KVString::AppendBytes(const void* bytes, int32_t n) {
  // The last test keeps length_ + n + 1, the new count, within int32: with length_ 10, any n above
  // INT32_MAX - 11 is refused.
  if (bytes == nullptr || n <= 0 || storage_ == 0 || n > INT32_MAX - 1 - length_) return;
  if (Owns(bytes)) {  // the block may move while it grows: copy our own bytes first
    const std::string copy(static_cast<const char*>(bytes), size_t(n));
    // The recursion happens at most once, since the copy lives in a std::string outside this
    // block.
    AppendBytes(copy.data(), n);
    return;
  }
  // On a failed growth nothing has been copied yet, so the string keeps its old text.
  if (AppendMemHandleElements(storage_, n, 0) == nullptr) return;
  // The block may have moved while growing, so Data() is taken afresh before the copy writes into
  // it.
  data_ = static_cast<char*>(MemHandleElementAt(storage_, 0, 0));
  std::memcpy(data_ + length_, bytes, size_t(n));
  length_ += n;
  // The count grew by n, so the slot after the appended bytes exists for the new terminator.
  data_[length_] = 0;
}

void KVString::AppendUnits(const char16_t* units, int32_t n) {
  if (units == nullptr || n <= 0) return;
  std::string low(size_t(n), '\0');
  for (int32_t i = 0; i < n; ++i) low[size_t(i)] = char(units[i] & 0xFF);
  AppendBytes(low.data(), n);
}

void KVString::AppendPathUnits(const char16_t* units, int32_t n) {
  const std::string path = PathUnitsToText(units, n);
  // A path longer than INT32_MAX bytes is passed as INT32_MAX and then refused by the overflow
  // guard in AppendBytes.
  AppendBytes(path.data(), int32_t(std::min(path.size(), size_t(INT32_MAX))));
}

void KVString::AppendPascal(const uint8_t* pascal) {
  // The length byte caps the append at 255 bytes; a first byte of 0 appends nothing.
  if (pascal != nullptr) AppendBytes(pascal + 1, pascal[0]);
}

void KVString::AppendEscaped(const char* text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char* p = text; p != nullptr && *p != 0; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    // The test uses explicit ASCII ranges, so bytes 0x80-0xFF are escaped too: a space becomes
    // "%20" and byte 0xE9 becomes "%E9". The whole result is gathered first so that the storage
    // grows once.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      out.push_back(char(c));
    } else {
      out += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  AppendBytes(out.data(), int32_t(out.size()));
}

void KVString::InsertText(const char* text, int32_t position) {
  InsertBytes(text, position, CStringLength(text));
}

void KVString::InsertBytes(const void* bytes, int32_t position, int32_t n) {
  // position may equal length_, which appends; a position past the end or a failed growth leaves
  // the text unchanged.
  if (bytes == nullptr || n <= 0 || position < 0 || position > length_ || storage_ == 0 ||
      n > INT32_MAX - 1 - length_)
    return;
  if (Owns(bytes)) {
    const std::string copy(static_cast<const char*>(bytes), size_t(n));
    InsertBytes(copy.data(), position, n);
    return;
  }
  if (InsertMemHandleElements(storage_, position, n) == nullptr) return;
  data_ = static_cast<char*>(MemHandleElementAt(storage_, 0, 0));
  std::memcpy(data_ + position, bytes, size_t(n));
  length_ += n;
}

void KVString::DeleteRange(int32_t position, int32_t n) {
  // position must lie before the terminator, so the stored 0 itself can never be deleted. n is
  // then clamped to what is left: with length 10, position 7 and n 5, three characters are
  // deleted.
  if (position < 0 || position >= length_ || n <= 0) return;
  n = std::min(n, length_ - position);
  // As in SetCount, the lock is dropped around the deletion so that the block may move, and Data()
  // is taken again afterwards.
  UnlockMemHandle(storage_);
  DeleteMemHandleElements(storage_, position, n);
  data_ = static_cast<char*>(LockMemHandle(storage_));
  length_ -= n;
}

void KVString::DropLast(int32_t n) {
  if (n <= 0) return;
  // Clamping to length_ lets DropLast(100) empty a 5-character string.
  n = std::min(n, length_);
  DeleteRange(length_ - n, n);
}

void KVString::CutAfterLast(char c, bool keep) {
  const int32_t i = LastIndexOf(c);
  if (i < 0) return;
  // For "a/b/c" and '/', keep gives "a/b/" and no keep gives "a/b". When c is the last character
  // and kept, cut equals length_ and DeleteRange does nothing.
  const int32_t cut = keep ? i + 1 : i;
  DeleteRange(cut, length_ - cut);
}

int32_t KVString::ReplaceChar(char from, char to) {
  int32_t replaced = 0;
  // Every byte equal to from counts, even when from == to.
  for (int32_t i = 0; i < length_; ++i) {
    if (data_[i] != from) continue;
    data_[i] = to;
    ++replaced;
  }
  return replaced;
}

char* KVString::SetLength(int32_t n) {
  // INT32_MAX is refused because the count n + 1 would overflow.
  if (n < 0 || n == INT32_MAX || storage_ == 0) return nullptr;
  const int32_t old = length_;
  if (!SetCount(n + 1)) return nullptr;
  // Only the newly added characters are zeroed; when shrinking, the remaining ones keep their
  // bytes and the terminator is written at n.
  if (n > old) std::memset(data_ + old, 0, size_t(n - old));
  length_ = n;
  data_[n] = 0;
  return data_;
}

int32_t KVString::RecountLength() {
  // Only the first length_ bytes are searched, so the length never grows. Example: a caller writes
  // "ab" and a 0 into a 10-character string, and the length becomes 2.
  const void* zero = std::memchr(data_, 0, size_t(length_));
  if (zero == nullptr) return length_;
  const int32_t n = int32_t(static_cast<const char*>(zero) - data_);
  if (SetCount(n + 1)) length_ = n;  // shrinking always succeeds
  return length_;
}

void KVString::ToLower() {
  for (int32_t i = 0; i < length_; ++i) data_[i] = Lower(data_[i]);
}

void KVString::ToUpper() {
  for (int32_t i = 0; i < length_; ++i) data_[i] = Upper(data_[i]);
}

void KVString::LowerAt(int32_t position) {
  if (position >= 0 && position < length_) data_[position] = Lower(data_[position]);
}

void KVString::UpperAt(int32_t position) {
  if (position >= 0 && position < length_) data_[position] = Upper(data_[position]);
}

bool KVString::TrimBlanks() {
  int32_t w = 0;
  // Characters are compacted in place: w is the write position and never passes r, so bytes not
  // yet read are never overwritten.
  for (int32_t r = 0; r < length_; ++r) {
    const bool blank = IsBlankChar(data_[r]);
    if (blank && (w == 0 || IsBlankChar(data_[w - 1]))) continue;  // leading, or after a blank
    data_[w++] = data_[r];
  }
  // Example: "  a  b " becomes "a b". The leading blanks and the second blank of each run are
  // skipped by the loop, and the single trailing blank it kept is dropped here.
  if (w > 0 && IsBlankChar(data_[w - 1])) --w;  // one trailing blank is left at most
  // When every byte was copied onto itself nothing changed, so the string is left alone and false
  // comes back.
  if (w == length_) return false;
  DeleteRange(w, length_ - w);
  return true;
}

// ---- reading ----

bool KVString::Equals(const char* text) const {
  return BytesEqual(data_, text, length_, CStringLength(text), false);
}

bool KVString::Equals(const KVString* other) const {
  // A nullptr KVString answers false, whereas a nullptr C text compares as empty, so an empty
  // string equals a nullptr const char*.
  return other != nullptr && BytesEqual(data_, other->Data(), length_, other->Length(), false);
}

bool KVString::EqualsNoCase(const char* text) const {
  return BytesEqual(data_, text, length_, CStringLength(text), true);
}

bool KVString::EqualsNoCase(const KVString* other) const {
  return other != nullptr && BytesEqual(data_, other->Data(), length_, other->Length(), true);
}

bool KVString::RegionEqualsNoCase(const KVString* other, int32_t position, int32_t n) const {
  if (other == nullptr || position < 0 || n < 0) return false;
  // The end is computed in 64 bits so that a large position plus n cannot wrap; the same position
  // is read in both strings.
  const int64_t end = int64_t(position) + n;
  if (end > length_ || end > other->Length()) return false;
  return BytesEqual(data_ + position, other->Data() + position, n, n, true);
}

bool KVString::StartsWith(const char* prefix) const { return StartsWith(prefix, false); }

bool KVString::StartsWith(const char* prefix, bool ignoreCase) const {
  const int32_t n = CStringLength(prefix);
  // The length check comes first so that no byte past the end is read; an empty prefix always
  // matches.
  return n <= length_ && BytesEqual(data_, prefix, n, n, ignoreCase);
}

bool KVString::EndsWith(const char* suffix) const { return EndsWith(suffix, false); }

bool KVString::EndsWith(const char* suffix, bool ignoreCase) const {
  const int32_t n = CStringLength(suffix);
  // Comparison starts at length_ - n, which is at least 0 after the check.
  return n <= length_ && BytesEqual(data_ + length_ - n, suffix, n, n, ignoreCase);
}

int32_t KVString::IndexOf(char c) const { return IndexOf(c, 0); }

int32_t KVString::IndexOf(char c, int32_t start) const {
  // A negative start is treated as 0; a start at or past the end answers -1.
  for (int32_t i = std::max(start, 0); i < length_; ++i)
    if (data_[i] == c) return i;
  return -1;
}

int32_t KVString::LastIndexOf(char c) const {
  for (int32_t i = length_ - 1; i >= 0; --i)
    if (data_[i] == c) return i;
  return -1;
}

int32_t KVString::CountRepeats(const char* text, int32_t position, bool ignoreCase) const {
  const int32_t n = CStringLength(text);
  if (n == 0 || position < 0) return 0;
  int32_t repeats = 0;
  // Example: in "ababx", "ab" from 0 matches at 0 and 2; then p = 4 exceeds 5 - 2 and the answer
  // is 2. A position past the end runs no iteration.
  for (int32_t p = position; p <= length_ - n; p += n) {
    if (!BytesEqual(data_ + p, text, n, n, ignoreCase)) break;
    ++repeats;
  }
  return repeats;
}

int32_t KVString::FindText(const char* text, bool ignoreCase, bool wholeWord, int32_t start) const {
  const int32_t n = CStringLength(text);
  if (n == 0) return -1;
  // Bytes from '0' upwards (letters and 0x80-0xFF included) are word characters; the
  // terminating 0 after the last character is not.
  auto wordByte = [this](int32_t i) { return static_cast<unsigned char>(data_[i]) >= '0'; };
  // When the text is longer than the string, the bound is negative and -1 comes back.
  for (int32_t i = std::max(start, 0); i <= length_ - n; ++i) {
    if (!BytesEqual(data_ + i, text, n, n, ignoreCase)) continue;
    // Example: in "a cat.", "cat" as a whole word matches at 2, since ' ' and '.' are below '0';
    // in "a_cat" it does not, as '_' is a word byte.
    if (!wholeWord || ((i == 0 || !wordByte(i - 1)) && !wordByte(i + n))) return i;
  }
  return -1;
}

int32_t KVString::CopyTo(char* buffer, int32_t size) const {
  if (buffer == nullptr || size <= 0) return 0;
  // A size of 1 copies nothing and writes only the 0; the answer excludes the terminator.
  const int32_t n = std::min(length_, size - 1);
  std::memcpy(buffer, data_, size_t(n));
  buffer[n] = 0;
  return n;
}

void KVString::ToPascal(uint8_t* buffer) const {
  if (buffer == nullptr) return;
  // Longer strings are cut to their first 255 characters, and no terminator follows.
  const int32_t n = std::min(length_, 255);
  buffer[0] = uint8_t(n);
  std::memcpy(buffer + 1, data_, size_t(n));
}

}  // namespace vorn
