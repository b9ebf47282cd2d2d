// Record layouts and byte order. A layout text lists a record's numeric fields in order: items
// separated by ',' (any character other than a digit, an item letter or a parenthesis
// separates), each an optional decimal repeat count (none or 0 meaning 1) and a unit letter:
// 'W' a 16-bit value, 'L' a 32-bit value. "2L,2W,1L" is two 32-bit values, two 16-bit values and
// one 32-bit value.
//
// Layout flags describe how a record sits in memory or in a file: kLayoutLittleEndian set for
// little-endian (Intel) byte order, clear for big-endian (Motorola); the low two bits the
// alignment (0 none; 1 every value on an even offset; 2 and 3 16-bit values on even offsets and
// 32-bit values on multiples of 4).
#pragma once

#include <cstdint>

namespace vorn {

constexpr uint32_t kLayoutLittleEndian = 0x10;
constexpr uint32_t kLayoutAlignmentMask = 0x03;

// The largest repeat count a layout item may have.
constexpr int32_t kLayoutMaxRepeat = 65535;

// The size in bytes of a record of the layout under the flags; -1 for a layout this code does
// not convert (the byte-run, group and bit-field items, a repeat count over kLayoutMaxRepeat,
// or a record of a megabyte or more).
int32_t StructFormatSize(const char* layout, uint32_t flags);

// Writes the to record from the from record, value by value, each at its offset under its
// record's flags and reversed when exactly one of the flags is little-endian. Equal flags copy
// the record unchanged. Answers the bytes written, or -1 (nothing written) for a layout this
// code does not convert. Both records must hold StructFormatSize bytes under their flags.
int32_t ConvertStruct(const void* from, void* to, uint32_t fromFlags, uint32_t toFlags, const char* layout);

// Reverse the bytes of a 16-bit or 32-bit value in place (the value need not be aligned).
void SwapInt16(void* value);
void SwapInt32(void* value);

}  // namespace vorn
