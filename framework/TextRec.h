// The text record: a counted run of UTF-16 units tagged with a Mac OS text-encoding number, the
// form in which the plug-in keeps every name and short text. It is a fixed-size value (no
// operation allocates), embedded in other records and copied with TextRecCopy.
//
// Capacities differ by operation:
//   - setting, copying, appending and pushing keep `count` at most kTextRecMaxUnits (512);
//   - conversion from bytes (Encodings.h) and NarrowToTextRec fill at most kTextRecMaxConverted
//     (1027) units;
// and every operation that writes the record puts a 0 unit after the last unit in use. A record
// whose `count` is out of range (negative or above 1027) is read as if it held 0 or 1027 units.
#pragma once

#include <cstdint>

namespace vorn {

constexpr int32_t kTextRecStorage = 1028;
constexpr int32_t kTextRecMaxUnits = 512;
constexpr int32_t kTextRecMaxConverted = kTextRecStorage - 1;

struct TextRec {
  int32_t encoding;  // Mac OS text-encoding number, 0 (Mac Roman) by default
  int32_t count;     // units in use
  char16_t units[kTextRecStorage];
};
static_assert(sizeof(TextRec) == 8 + 2 * kTextRecStorage, "TextRec is a fixed-layout record");

// count 0, first unit 0, encoding 0.
void TextRecClear(TextRec* rec);

// Copies min(unitCount, 512) units (a negative count copies none), terminates, sets `encoding`.
void TextRecSet(TextRec* rec, const char16_t* units, int32_t unitCount, int32_t encoding);

// Copies min(source count, 512) units and the source's encoding.
void TextRecCopy(TextRec* dest, const TextRec* source);

// Appends one unit when count < 512; otherwise nothing.
void TextRecPushUnit(TextRec* rec, char16_t unit);

// Appends all of the source's units when the total stays within 512, otherwise nothing.
void TextRecAppend(TextRec* dest, const TextRec* source);

// count.
int32_t TextRecLength(const TextRec* rec);

// 1 when a sorts before b, -1 when after, 0 when equal: unit by unit as unsigned values, a
// prefix before the longer record.
int32_t TextRecCompare(const TextRec* a, const TextRec* b);

// Cuts the record at its last '.' after the first unit; unchanged when there is none.
void TextRecStripExtension(TextRec* rec);

// Writes the low byte of every unit and a terminating 0; buffer needs count + 1 bytes.
void TextRecToNarrow(const TextRec* rec, char* buffer);

// One unit per byte by sign extension (0x80-0xFF become 0xFF80-0xFFFF, which TextRecToNarrow
// turns back into the same bytes), at most 1027 units (a longer text is cut); `encoding` is
// left as it was.
void NarrowToTextRec(const char* text, TextRec* rec);

// Helpers shared by the text-record operations: the number of units in use, clamped to what
// the record can hold, and the terminator after them.
int32_t TextRecUnitsInUse(const TextRec* rec);
void TextRecTerminate(TextRec* rec, int32_t count);

}  // namespace vorn
