// The document's counted strings: a header (four forms, by document version and the first
// words), then either one wide block (count with bit 15 set: an int32 whose low 16 bits are the
// number of 16-bit characters) or runs, each with an int16 run header: bit 15 marks 16-bit
// characters, bit 14 one-byte characters, bits 0-8 are the run's length; a header whose high
// byte is 0 ends the string with count - 1 16-bit characters. All values are in the data order.
#pragma once

#include <cstdint>

#include "Common/ReadInDesign/ByteCursor.h"
#include "Common/ReadInDesign/DocFile.h"
#include "framework/TextRec.h"

namespace vorn {

constexpr int32_t kDocStringTextMax = 511;    // narrow bytes kept in a DocString
constexpr int32_t kStringCollectUnits = 513;  // units collected from one string (1026 bytes)
constexpr int32_t kWideTextMaxUnits = 1024;   // units StoreWideText copies at most
constexpr int32_t kStringTruncated = -1;      // the string ran past the end of its data

// A decoded counted string: two header words, the narrow text's length and the text.
struct DocString {
  int16_t header1 = 0;
  int16_t header2 = 0;
  int16_t length = 0;
  char text[kDocStringTextMax + 1] = {};
};

enum class RunKind : uint8_t {
  kWide,   // bit 15: length 16-bit characters
  kBytes,  // bit 14 (or any other non-zero high byte): length one-byte characters
  kRest,   // high byte 0: the rest of the string as 16-bit characters
};

struct RunHeader {
  RunKind kind = RunKind::kRest;
  int32_t length = 0;  // bits 0-8
};

RunHeader DecodeRunHeader(uint16_t header);

// Decodes one counted string at the cursor, fills the DocString (when given) and the TextRec
// (when given) and moves the cursor past the string. Answers 0, or kStringTruncated when the
// string runs past the cursor's end (the cursor is then at the end and the texts hold what was
// read). A missing cursor leaves an empty DocString and answers 0.
int32_t ReadIDString(const DocFile& doc, DocString* out, ByteCursor* cursor, TextRec* rec);
int32_t ReadIDStringNarrow(const DocFile& doc, DocString* out, ByteCursor* cursor);
// Sets the record's encoding and count and copies count units (count clamped to 0..1024).
void StoreWideText(const DocFile& doc, TextRec* rec, const char16_t* units, int32_t count, int32_t encoding);

}  // namespace vorn
