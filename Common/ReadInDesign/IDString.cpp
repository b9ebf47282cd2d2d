/*
 * Decodes one counted string from the document's data. DecodeHead reads the header form at the
 * cursor without moving it. ReadIDString then skips to the characters and reads them into a
 * Collector as one wide block, one byte run or a sequence of runs. It fills the TextRec with the
 * collected 16-bit units and the DocString with a narrow text. The Collector keeps only 513 units,
 * but reading goes on to the string's end so the cursor lands past the whole string.
 */
#include "Common/ReadInDesign/IDString.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "framework/Encodings.h"

namespace vorn {

namespace {

// Bit 15 of a count selects the wide block form; once it is set, the block's own int32 gives the
// unit count and the other count bits are not used.
constexpr uint16_t kWideCount = 0x8000;
constexpr uint16_t kRunWide = 0x8000;
constexpr uint16_t kRunBytes = 0x4000;
// Nine bits, so one run holds 0 to 511 characters.
constexpr uint16_t kRunLengthMask = 0x01FF;

// Host languages whose narrow text keeps the collected bytes as they stand.
bool KeepsRawBytes(int32_t hostLanguage) {
  return hostLanguage == 14 || hostLanguage == 51 || hostLanguage == 52 || hostLanguage == 54;
}

// Where a string's characters start and how many there are, by the header form.
struct StringHead {
  int16_t header1 = 0;
  int16_t header2 = 0;
  int32_t count = 0;
  size_t charsAt = 0;
  bool oneByteRun = false;  // one run of `count` one-byte characters without a run header
};

// The forms are tested in this order. A zero first word (v4+) puts the count at byte 2. A word at
// byte 1 with bit 15 (v5+) is a wide count after a one-byte header. A first word under 256 (v4+)
// is itself the count, and a non-zero word at byte 2 makes it a single byte run starting at byte
// 2. Otherwise byte 2 is the second header and the count sits at byte 3.
StringHead DecodeHead(const DocFile& doc, const ByteCursor& c) {
  const size_t s = c.pos();
  const auto W = [&](size_t x) { return c.At(s + x).I16(DataOrder(doc)); };
  const auto B = [&](size_t x) { return c.At(s + x).U8(); };
  const int32_t version = doc.documentVersion[0];
  StringHead h;
  const int16_t w0 = W(0);
  if (version >= 4 && w0 == 0) {
    h = {w0, 0, uint16_t(W(2)), 4, false};
  } else if (version >= 5 && (uint16_t(W(1)) & kWideCount) != 0) {
    h = {int16_t(B(0)), 0, uint16_t(W(1)), 5, false};
  } else if (version >= 4 && w0 < 256) {
    h = {w0, 0, w0, 4, false};
    if (W(2) != 0) {
      h.charsAt = 2;
      h.oneByteRun = true;
    }
  } else {
    h = {w0, int16_t(B(2)), uint16_t(W(3)), 5, false};
  }
  return h;
}

// Collects characters: the first 513 as units, later ones read and dropped.
class Collector {
 public:
  void Push(char16_t unit) {
    // Units past the 513th are dropped, but callers keep reading so the cursor still passes the
    // whole string. units_ has one extra slot that is never written, so a zero always follows the
    // last unit.
    if (count_ < kStringCollectUnits) units_[size_t(count_++)] = unit;
  }
  const char16_t* units() const { return units_.data(); }
  int32_t count() const { return count_; }
  // The collected units as bytes, low byte first.
  std::array<uint8_t, 2 * kStringCollectUnits> Bytes() const {
    // Example: units 0x0041 and 0x3042 give the bytes 41 00 42 30.
    std::array<uint8_t, 2 * kStringCollectUnits> b{};
    for (int32_t i = 0; i < count_; ++i) {
      b[size_t(2 * i)] = uint8_t(units_[size_t(i)]);
      b[size_t(2 * i + 1)] = uint8_t(units_[size_t(i)] >> 8);
    }
    return b;
  }

 private:
  std::array<char16_t, kStringCollectUnits + 1> units_{};
  int32_t count_ = 0;
};

void ReadWide(const DocFile& doc, ByteCursor& c, int32_t n, Collector& out) {
  // Stops at the first failed read, so a truncated string keeps the units read before it.
  for (int32_t i = 0; i < n && c.ok(); ++i) {
    const char16_t unit = char16_t(c.U16(DataOrder(doc)));
    if (c.ok()) out.Push(unit);
  }
}

void ReadBytes(ByteCursor& c, int32_t n, Collector& out) {
  for (int32_t i = 0; i < n && c.ok(); ++i) {
    const uint8_t b = c.U8();
    if (c.ok()) out.Push(b);
  }
}

// Reads the runs of a string of `count` characters.
void ReadRuns(const DocFile& doc, ByteCursor& c, int32_t count, Collector& out) {
  int32_t left = count;
  while (left > 0 && c.ok()) {
    // A rest header reads left - 1 wide units and ends the string. With count 10, a 4-byte run
    // leaves 6, and a rest header then reads 5 units.
    const RunHeader run = DecodeRunHeader(c.U16(DataOrder(doc)));
    if (!c.ok()) return;
    if (run.kind == RunKind::kRest) {
      ReadWide(doc, c, left - 1, out);
      return;
    }
    // The run length is capped at what remains. A zero-length run reads nothing, and the loop
    // moves on to the next header.
    const int32_t n = std::min(run.length, left);
    if (run.kind == RunKind::kWide) {
      ReadWide(doc, c, n, out);
    } else {
      ReadBytes(c, n, out);
    }
    left -= n;
  }
}

void CopyNarrow(DocString* out, const char* text, size_t n) {
  if (out == nullptr) return;
  // Cut to 511 bytes so the terminator still fits in text[511].
  n = std::min<size_t>(n, kDocStringTextMax);
  std::memcpy(out->text, text, n);
  out->text[n] = 0;
  out->length = int16_t(n);
}

// The narrow text of a run-form string, by the host's language.
void NarrowFromRuns(const DocFile& doc, const Collector& col, DocString* out) {
  const auto bytes = col.Bytes();
  std::array<char, 2 * kStringCollectUnits> text{};
  size_t n = 0;
  const size_t total = size_t(2 * col.count());
  // Raw-byte hosts keep the bytes up to the first zero byte. The others drop every zero byte, so
  // 41 00 42 30 becomes 41 42 30.
  if (KeepsRawBytes(doc.hostLanguageCode)) {
    for (; n < total && bytes[n] != 0; ++n) text[n] = char(bytes[n]);
  } else {
    for (size_t i = 0; i < total; ++i) {
      if (bytes[i] != 0) text[n++] = char(bytes[i]);
    }
  }
  CopyNarrow(out, text.data(), n);
}

void NarrowFromWide(const Collector& col, DocString* out) {
  if (out == nullptr) return;
  char buffer[kTextBytesBufferSize] = {};
  int32_t count = col.count();
  // count goes in as the unit count and comes back as the converted byte count, which is clamped
  // to the buffer before the copy.
  UnitsToCString(nullptr, buffer, col.units(), &count, DefaultTextEncoding(nullptr));
  CopyNarrow(out, buffer, size_t(std::clamp(count, 0, kTextBytesBufferSize - 1)));
}

}  // namespace

RunHeader DecodeRunHeader(uint16_t header) {
  const int32_t length = header & kRunLengthMask;
  if ((header & kRunWide) != 0) return {RunKind::kWide, length};
  if ((header & kRunBytes) != 0) return {RunKind::kBytes, length};
  // Reached only when bits 15 and 14 are clear. 0x0003 is a rest header, while 0x0203 (bit 9 set)
  // is a byte run of length 3.
  if ((header >> 8) == 0) return {RunKind::kRest, length};
  return {RunKind::kBytes, length};
}

int32_t ReadIDString(const DocFile& doc, DocString* out, ByteCursor* cursor, TextRec* rec) {
  // Reset first, so a missing cursor or a short read leaves the DocString empty or partial rather
  // than holding an earlier string.
  if (out) *out = DocString{};
  if (cursor == nullptr) return 0;
  ByteCursor& c = *cursor;
  const StringHead head = DecodeHead(doc, c);
  if (out) {
    out->header1 = head.header1;
    out->header2 = head.header2;
  }
  c.Skip(head.charsAt);
  Collector col;
  // A single byte run ignores the wide bit. In the wide form the unit count is the low 16 bits of
  // the int32 that follows the header.
  const bool wide = !head.oneByteRun && (head.count & kWideCount) != 0;
  if (wide) {
    const int32_t n = c.I32(DataOrder(doc)) & 0xFFFF;
    ReadWide(doc, c, n, col);
  } else if (head.oneByteRun) {
    ReadBytes(c, head.count, col);
  } else {
    ReadRuns(doc, c, head.count, col);
  }
  // The record gets the collected units, at most 513, before any narrowing.
  if (rec) StoreWideText(doc, rec, col.units(), col.count(), DefaultTextEncoding(nullptr));
  if (wide) {
    NarrowFromWide(col, out);
  } else {
    NarrowFromRuns(doc, col, out);
  }
  return c.ok() ? 0 : kStringTruncated;
}

int32_t ReadIDStringNarrow(const DocFile& doc, DocString* out, ByteCursor* cursor) {
  return ReadIDString(doc, out, cursor, nullptr);
}

void StoreWideText(const DocFile&, TextRec* rec, const char16_t* units, int32_t count, int32_t encoding) {
  if (rec == nullptr) return;
  count = std::clamp(count, 0, kWideTextMaxUnits);
  rec->encoding = encoding;
  rec->count = count;
  // units[count] is written even when count is 0, so the record always ends with a terminator.
  if (count > 0 && units != nullptr) std::memcpy(rec->units, units, size_t(count) * sizeof(char16_t));
  rec->units[count] = 0;
}

}  // namespace vorn
