// Text encodings: the Windows code page of a Mac OS text-encoding number, and the conversions
// between text records and byte texts through those code pages.
//
// Conversion from bytes fills at most 1027 units; conversion to bytes writes at most 1027 bytes
// and a terminating 0, so its buffer needs kTextBytesBufferSize bytes. A text longer than that
// is cut after the last whole character that fits.
//
// The operations that take a conversion context take the current one or null; only
// TextRecToCString and TextRecEncoding let it matter (without a context every record converts
// as encoding 0, Mac Roman).
#pragma once

#include <cstdint>

#include "framework/TextRec.h"
#include "platform/Windows.h"

namespace vorn {

struct ConversionContext;

constexpr int32_t kTextBytesBufferSize = kTextRecStorage;

// 0, the encoding of every new text.
int32_t DefaultTextEncoding(const ConversionContext* ctx);

// The Windows code page of an encoding (0 = the system ANSI code page).
UINT CodePageForEncoding(int32_t encoding);

// The second code page tried for an encoding below 1024 (0 = the system ANSI code page).
UINT FallbackCodePage(int32_t encoding);

// Converts byteCount bytes of the encoding into the record: through the encoding's code page,
// then (encodings below 1024) its fallback page, then the system ANSI page, until one gives
// units. A byte count of 0 (or less) clears the record; otherwise `encoding` is left as it was.
// A record no page can fill is empty.
void TextRecFromBytes(const ConversionContext* ctx, TextRec* rec, const char* bytes, int32_t byteCount,
                      int32_t encoding);

// TextRecFromBytes with the string's length (a null string clears the record).
void TextRecFromCString(const ConversionContext* ctx, TextRec* rec, const char* text, int32_t encoding);

// TextRecFromBytes with the bytes after the length byte of a length-prefixed string.
void TextRecFromPString(const ConversionContext* ctx, TextRec* rec, const unsigned char* text,
                        int32_t encoding);

// Cuts the record to 512 units when it holds more, converts the C string and appends its units
// when the total stays within 512; otherwise appends nothing.
void TextRecAppendCString(const ConversionContext* ctx, TextRec* rec, const char* text, int32_t encoding);

// Converts count units through the encoding's code page (then the system ANSI page when that
// gives nothing) into buffer (kTextBytesBufferSize bytes), terminates it and writes the byte
// count back through count. Nothing converts to an empty text.
void UnitsToCString(const ConversionContext* ctx, char* buffer, const char16_t* units, int32_t* count,
                    int32_t encoding);

// UnitsToCString of the record's units with TextRecEncoding's encoding, which is then stored in
// the record's `encoding` (so a record converted without a context ends with encoding 0).
void TextRecToCString(const ConversionContext* ctx, char* buffer, TextRec* rec);

// The record's encoding when a context is given, else 0.
int32_t TextRecEncoding(const ConversionContext* ctx, const TextRec* rec);

}  // namespace vorn
