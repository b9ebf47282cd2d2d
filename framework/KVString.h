// KVString: 8-bit text of the KV class family, kept in a byte MemHandle.
//
// The storage holds the characters and a terminating 0 (its count is always Length() + 1)
// and keeps one counted lock for the string's whole life, so Data() stays valid between
// operations; operations that change the count let the block move and take Data() afresh.
// The string does not interpret code pages: one byte is one character (file names follow
// the UTF-8 convention of framework/KVPathText.h).
//
// Positions and counts are int32 character counts from 0. Every one a caller passes is
// checked: an operation never reads or writes outside the string; a position or count out of
// range makes it do nothing (searches answer -1, comparisons false). A text argument is a
// 0-terminated byte string; none (nullptr) counts as the empty text. When the storage cannot
// grow, an appending or inserting operation leaves the string unchanged.
#pragma once

#include <cstdint>

#include "framework/KVObject.h"
#include "framework/MemHandle.h"

namespace vorn {

// Tag of the constructor that takes over a byte MemHandle.
struct AdoptMemHandle {};

class KVString : public KVObject {
 public:
  // Empty text (grow step 128).
  KVString();
  // Empty, then Append(text).
  explicit KVString(const char* text);
  // n characters of value 0 (grow step 0).
  explicit KVString(int32_t n);
  // n characters, each the low byte of one unit (grow step 0).
  KVString(const char16_t* units, int32_t n);
  // Empty, then AppendBytes(bytes, n).
  KVString(const void* bytes, int32_t n);
  // Empty, then the n bytes of text from start (within the text's length).
  KVString(const char* text, int32_t start, int32_t n);
  // Takes over a MemHandle of bytes (element size 1): Length() is its count, a 0 is appended.
  // The string owns the handle from the call on; a handle of another element size, or one that
  // cannot take the terminator, is freed and the string starts empty.
  KVString(AdoptMemHandle, MemHandle bytes);

  char* Data() { return data_; }
  const char* Data() const { return data_; }
  int32_t Length() const { return length_; }

  // ---- changing the text ----
  void Clear();
  void Append(const char* text);
  void AppendString(const KVString* other);
  void AppendChar(char c);
  void AppendBytes(const void* bytes, int32_t n);
  // The low byte of each unit (no code page); nothing when n <= 0.
  void AppendUnits(const char16_t* units, int32_t n);
  // A file name's UTF-16 units as the UTF-8 bytes of an 8-bit path (framework/KVPathText.h).
  void AppendPathUnits(const char16_t* units, int32_t n);
  // The bytes that a length-prefixed (Pascal) text's first byte counts.
  void AppendPascal(const uint8_t* pascal);
  // Letters and digits as they are, every other byte as "%XX" (upper-case hexadecimal).
  void AppendEscaped(const char* text);
  void AppendInt(int32_t value);
  void AppendHexByte(uint8_t value);
  void AppendHex16(uint16_t value);
  void AppendHex32(uint32_t value);
  // The integer part, then "." and decimals (1..6; more count as 6) fractional digits; a value
  // between -900000 and 900000 is first cut to two decimals. Non-finite values and values
  // beyond the int32 range are written as the nearest int32 value.
  void AppendReal(double x, int32_t decimals);
  void InsertText(const char* text, int32_t position);
  void InsertBytes(const void* bytes, int32_t position, int32_t n);
  void DeleteRange(int32_t position, int32_t n);
  void DropLast(int32_t n);
  // Cuts the text after its last c (keep: c stays; otherwise c goes too).
  void CutAfterLast(char c, bool keep);
  // Answers how many characters were replaced.
  int32_t ReplaceChar(char from, char to);
  // Length() = n (n >= 0) for callers that fill the characters themselves; new characters are
  // 0 and a 0 follows the last. Answers Data(), or nullptr (string unchanged) when n is
  // negative or the storage cannot grow.
  char* SetLength(int32_t n);
  // Length() = the characters before the first 0 (after a caller wrote into Data()).
  int32_t RecountLength();
  void ToLower();
  void ToUpper();
  void LowerAt(int32_t position);
  void UpperAt(int32_t position);
  // Removes leading and trailing blanks and shortens inner runs of blanks to their first
  // blank; answers whether anything changed.
  bool TrimBlanks();
  // Rewrites the text's own number with two decimals and the decorations of the flag bits
  // (kFormat...); the out flags (optional) receive kFormatPositiveMark of the flags for a
  // non-negative value and kFormatNegativeMark for a negative one, 0 otherwise.
  void FormatNumber(int32_t flags, int32_t* nonNegativeMark, int32_t* negativeMark);

  // ---- reading ----
  bool Equals(const char* text) const;
  bool Equals(const KVString* other) const;
  bool EqualsNoCase(const char* text) const;
  bool EqualsNoCase(const KVString* other) const;
  // The n characters at the position are equal in both (ASCII letters without case).
  bool RegionEqualsNoCase(const KVString* other, int32_t position, int32_t n) const;
  bool StartsWith(const char* prefix) const;
  bool StartsWith(const char* prefix, bool ignoreCase) const;
  bool EndsWith(const char* suffix) const;
  bool EndsWith(const char* suffix, bool ignoreCase) const;
  int32_t IndexOf(char c) const;
  int32_t IndexOf(char c, int32_t start) const;
  int32_t LastIndexOf(char c) const;
  // How many copies of text follow one another from the position (0 for an empty text).
  int32_t CountRepeats(const char* text, int32_t position, bool ignoreCase) const;
  // First position at or after start where text occurs, -1 when absent (or text is empty).
  // With wholeWord a match counts only between non-word bytes (bytes below '0').
  int32_t FindText(const char* text, bool ignoreCase, bool wholeWord, int32_t start) const;
  // Copies at most size - 1 characters and a 0 into the buffer; answers the count copied.
  int32_t CopyTo(char* buffer, int32_t size) const;
  // Writes min(Length(), 255) as a first byte, then that many characters: at most 256 bytes.
  void ToPascal(uint8_t* buffer) const;
  // Non-empty, an optional leading '-', then digits (at least one), with at most one '.' when
  // allowPoint.
  bool IsNumber(bool allowPoint) const;
  double ToDouble() const;
  // Reads a decimal number from start within n characters: blanks and '+' skipped, an
  // optional '-', digits, and at most three fraction digits after a '.'. The integer part
  // stops growing at 2147483647.
  double ParseNumber(int32_t start, int32_t n) const;

 protected:
  ~KVString() override;

 private:
  void InitStorage(int32_t count, int32_t growStep);
  bool SetCount(int32_t count);
  bool Owns(const void* bytes) const;

  char* data_;
  int32_t suppressZeros_ = 0;  // working flag of AppendInt
  MemHandle storage_ = 0;
  int32_t length_ = 0;
};

// Decoration bits of KVString::FormatNumber.
constexpr int32_t kFormatThousands = 0x100000;     // "," before every group of three digits
constexpr int32_t kFormatPositiveMark = 0x200000;  // handed back for a non-negative value
constexpr int32_t kFormatNegativeMark = 0x400000;  // handed back for a negative value
constexpr int32_t kFormatParentheses = 0x800000;   // "(" ")" instead of a leading "-"
constexpr int32_t kFormatPlus = 0x1000000;         // "+" before a non-negative value
constexpr int32_t kFormatDollar = 0x2000000;       // a leading "$"
constexpr int32_t kFormatNoDecimals = 0x4000000;   // the point and the two decimals dropped
constexpr int32_t kFormatPercent = 0x8000000;      // a trailing "%"

// Helpers on plain C strings (nullptr counts as the empty text).
int32_t CStringLength(const char* s);
// Equal lengths and equal bytes; with ignoreCase the ASCII letters compare without case.
bool BytesEqual(const char* a, const char* b, int32_t lengthA, int32_t lengthB, bool ignoreCase);
bool CStringsEqual(const char* a, const char* b, bool ignoreCase);
// A byte value of 32 or below.
bool IsBlankChar(char c);
bool CStringHasChar(const char* s, char c);

}  // namespace vorn
