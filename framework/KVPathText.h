// The one convention for file names (see docs/files.md): the plug-in's 8-bit paths (the
// Windows "A" file calls, KVString, KVUrl) hold UTF-8, the platform's code page for file
// names; a name kept as UTF-16 units (a text record, a host string) converts to and from them
// through UTF-8 <-> UTF-16, never through a text encoding's code page.
//
// A byte that does not belong to a valid UTF-8 sequence becomes the lone unit 0xDC00 + byte
// (0xDC80..0xDCFF), and such a unit becomes the byte again, so every 8-bit path survives the
// round trip. Any other lone surrogate unit becomes U+FFFD.
#pragma once

#include <cstdint>
#include <string>

#include "framework/TextRec.h"

namespace vorn {

// Converts n bytes of an 8-bit path into at most capacity units; answers the units written.
// A character whose units do not fit is not written (a surrogate pair is never split).
int32_t PathBytesToUnits(const char* bytes, int32_t n, char16_t* units, int32_t capacity);

// The 8-bit path of n units.
std::string PathUnitsToText(const char16_t* units, int32_t n);

// Writes the 8-bit path of n units into buffer as a 0-terminated text of at most size - 1
// bytes, never splitting a character; answers the bytes written (without the 0), or -1 when
// the whole path does not fit (the buffer then holds the characters that did).
int32_t PathUnitsToBytes(const char16_t* units, int32_t n, char* buffer, int32_t size);

// A text record of a file name from its 8-bit path: at most 1027 units, the way conversion
// from bytes fills a record (an empty or null path gives none); `encoding` is left as it was.
void TextRecFromPath(TextRec* rec, const char* path);

// The 8-bit path of a text record holding a file name, as PathUnitsToBytes.
int32_t TextRecToPath(const TextRec* rec, char* buffer, int32_t size);

}  // namespace vorn
