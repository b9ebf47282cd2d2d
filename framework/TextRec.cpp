/*
 * Keeps a TextRec terminated, with its count from 0 to kTextRecMaxConverted. Reads go through
 * TextRecUnitsInUse, which clamps the count, and writes end in TextRecTerminate, which stores the
 * clamped count and a 0 after the last unit.
 */
#include "framework/TextRec.h"

#include <algorithm>
#include <cstring>

namespace vorn {

// A negative or too-large count reads as the nearest bound, so loops never use a damaged count as
// it stands.
int32_t TextRecUnitsInUse(const TextRec* rec) { return std::clamp(rec->count, 0, kTextRecMaxConverted); }

void TextRecTerminate(TextRec* rec, int32_t count) {
  rec->count = std::clamp(count, 0, kTextRecMaxConverted);
  rec->units[rec->count] = 0;
}

void TextRecClear(TextRec* rec) {
  rec->encoding = 0;
  TextRecTerminate(rec, 0);
}

void TextRecSet(TextRec* rec, const char16_t* units, int32_t unitCount, int32_t encoding) {
  const int32_t n = units == nullptr ? 0 : std::clamp(unitCount, 0, kTextRecMaxUnits);
  if (n > 0) std::memmove(rec->units, units, size_t(n) * sizeof(char16_t));
  TextRecTerminate(rec, n);
  rec->encoding = encoding;
}

void TextRecCopy(TextRec* dest, const TextRec* source) {
  TextRecSet(dest, source->units, std::min(TextRecUnitsInUse(source), kTextRecMaxUnits), source->encoding);
}

void TextRecPushUnit(TextRec* rec, char16_t unit) {
  const int32_t n = TextRecUnitsInUse(rec);
  // A full record drops the unit but is still terminated.
  if (n >= kTextRecMaxUnits) {
    TextRecTerminate(rec, n);
    return;
  }
  rec->units[n] = unit;
  TextRecTerminate(rec, n + 1);
}

void TextRecAppend(TextRec* dest, const TextRec* source) {
  const int32_t n = TextRecUnitsInUse(dest);
  const int32_t add = TextRecUnitsInUse(source);
  // All or nothing: when the sum would pass kTextRecMaxUnits, dest keeps its text. For example, 3
  // units plus 2 gives 5.
  if (n + add <= kTextRecMaxUnits) {
    // memmove: appending a record to itself reads the units it writes after.
    std::memmove(dest->units + n, source->units, size_t(add) * sizeof(char16_t));
    TextRecTerminate(dest, n + add);
  } else {
    TextRecTerminate(dest, n);
  }
}

int32_t TextRecLength(const TextRec* rec) { return TextRecUnitsInUse(rec); }

int32_t TextRecCompare(const TextRec* a, const TextRec* b) {
  const int32_t na = TextRecUnitsInUse(a);
  const int32_t nb = TextRecUnitsInUse(b);
  const int32_t common = std::min(na, nb);
  for (int32_t i = 0; i < common; ++i) {
    // The first differing unit decides, then the shorter text; 1 answers that a comes first.
    if (a->units[i] != b->units[i]) return a->units[i] < b->units[i] ? 1 : -1;
  }
  if (na == nb) return 0;
  return na < nb ? 1 : -1;
}

void TextRecStripExtension(TextRec* rec) {
  const int32_t n = TextRecUnitsInUse(rec);
  // The loop stops at index 1, so a leading '.' stays: "a.b.c" becomes "a.b", and ".rc" is
  // unchanged.
  for (int32_t i = n - 1; i >= 1; --i) {
    if (rec->units[i] == u'.') {
      TextRecTerminate(rec, i);
      return;
    }
  }
}

void TextRecToNarrow(const TextRec* rec, char* buffer) {
  const int32_t n = TextRecUnitsInUse(rec);
  // Only the low 8 bits of each unit are kept.
  for (int32_t i = 0; i < n; ++i) buffer[i] = char(rec->units[i] & 0xFF);
  buffer[n] = 0;
}

void NarrowToTextRec(const char* text, TextRec* rec) {
  int32_t n = 0;
  if (text != nullptr) {
    for (; n < kTextRecMaxConverted && text[n] != 0; ++n)
      rec->units[n] = char16_t(int16_t(static_cast<signed char>(text[n])));
  }
  TextRecTerminate(rec, n);
}

}  // namespace vorn
