// Placed and embedded pictures: the picture members of a picture box's record, read from the
// image object of its frame (placement, view values, clipping and wrap, preview, link), and
// the bytes of a picture that the document itself holds (the preview, or the whole file).
#pragma once

#include <cstdint>
#include <memory>

#include "Common/ReadInDesign/BoxRecord.h"
#include "Common/ReadInDesign/DocFile.h"
#include "Common/ReadInDesign/MissingPictures.h"
#include "Common/ReadInDesign/ObjectStore.h"

namespace vorn {

struct ConversionContext;
struct FileRecord;

// The data stream of an object that is no list of attributes (a picture's bytes) as a new
// SizedBlock that the caller frees; none when the object is not indexed or has no data, when a
// segment or chunk cannot be read, or when it would be longer than the file. In the paged
// format the stream is as long as its segment records say: the padding of its last chunk is
// not part of it.
void* ReadEmbeddedStream(DocFile& doc, int32_t uid);

// An object's attribute chain that frees itself.
struct AttrChainDeleter {
  void operator()(AttrRecord* r) const { FreeAttrList(r); }
};
using OwnedChain = std::unique_ptr<AttrRecord, AttrChainDeleter>;

// ReadPlacedGraphic (ItemWalk.h) reads a picture frame's image into the box's picture members.

// The link of an image object into the box's picture: the file (located, relinked next to the
// document, or as the document names it when found nowhere), its type and the uid of the copy of
// the file the document holds.
void ReadPictureLink(ConversionContext* ctx, const AttrRecord* image, int32_t imageUid, BoxRecord* box);

// Once the picture box exists: imports what the document holds of its picture, the stored copy
// of the picture file when there is one, else the preview (the grey placeholder with the grey
// flag, for picture handling "Gray Preview", or when the preview cannot be read). A stored copy
// the host refuses gives way to the preview when there is one (else to the placeholder). What
// then stands in the box is noted for a link found nowhere.
void LoadEmbeddedPicture(ConversionContext* ctx, BoxRecord* box, int32_t grey);

// Notes a linked picture found nowhere (by the path its record names; each path once).
void NoteMissingPicture(ConversionContext* ctx, const FileRecord* picture);
// Notes what stands in a box whose picture is the record's; nothing for a link that was found.
void NotePictureStandIn(ConversionContext* ctx, const FileRecord* picture, PictureStandIn shown);
// Reports the pictures noted as one warning under the document's header, naming the first files
// and what stands in their boxes ("Linked pictures not found: a.jpg, b.tif and 3 more (previews
// used; see the log)."), and logs every path whole with what stands in its boxes; nothing when
// there are none.
void ReportMissingPictures(ConversionContext* ctx);

}  // namespace vorn
