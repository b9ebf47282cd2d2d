// Placed and embedded pictures: the picture members of a picture box's record, read from the
// image object of its frame (placement, view values, clipping and wrap, preview, link), and
// the bytes of a picture that the document itself holds (the preview, or the whole file).
#pragma once

#include <cstdint>

#include "Common/ReadInDesign/DocFile.h"

namespace vorn {

struct ConversionContext;
struct FileRecord;

// The data stream of an object that is no list of attributes (a picture's bytes) as a new
// SizedBlock that the caller frees; none when the object is not indexed or has no data, when a
// segment or chunk cannot be read, or when it would be longer than the file. In the paged
// format the stream is as long as its segment records say: the padding of its last chunk is
// not part of it.
void* ReadEmbeddedStream(DocFile& doc, int32_t uid);

// Notes a linked picture found nowhere (by the path its record names; each path once).
void NoteMissingPicture(ConversionContext* ctx, const FileRecord* picture);
// Reports the pictures noted, in one entry under the document's header ("Linked picture not
// found: " and the path, one line each), and logs it; nothing when there are none.
void ReportMissingPictures(ConversionContext* ctx);

}  // namespace vorn
