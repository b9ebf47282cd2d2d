// File records and the file operations on them: existence, deletion, the last element of a
// path, relinking a moved linked picture next to its document, and the grey placeholder picture
// for pictures that cannot be imported.
#pragma once

#include <cstdint>

#include "framework/MemHandle.h"

namespace vorn {

struct ConversionContext;

// ---- Paths ----
// Keeps only the last element of an 8-bit path, in place: '\' separates the elements of a
// Windows path ("C:\..." or "\\server\..."), ':' those of any other (Mac) path; one trailing
// separator is dropped first. A path without separator is left as it is. A byte that is the
// second byte of a double-byte character is never taken for a separator.
void LeafName(char* path);

// ---- Placeholder picture ----
// The largest placeholder picture, in pixel bytes (one byte per point of the picture).
inline constexpr int64_t kPlaceholderPixelLimit = 32 * 1024 * 1024;
// Size of the headers and palette in front of the pixels.
inline constexpr int32_t kPlaceholderHeaderSize = 58;

// A grey 8-bit Windows bitmap file image for picture bounds in 16.16 points (width and height in
// whole points, cut toward zero), in a byte MemHandle (element size 1, grow step 256). Answers
// 0 (nothing made) when the bounds give no picture (empty, negative or not numbers) or one of
// more than kPlaceholderPixelLimit pixel bytes, or when the memory cannot be had.
MemHandle BuildPlaceholderBitmap(double top, double left, double bottom, double right);

// Builds the placeholder for the bounds (top, left, bottom, right in 16.16 points), frees the
// picture *placeholder held and stores the new one there, and sets *placeholderFlag to 1.
// Answers 0; -1 when no picture could be made (logged; the record is left as it was).
int32_t MakePlaceholderBitmap(const ConversionContext* ctx, const double bounds[4], MemHandle* placeholder,
                              int32_t* placeholderFlag);

}  // namespace vorn
