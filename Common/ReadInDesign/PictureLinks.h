// The link of a placed picture: the link text a document stores (a file URL with %-escapes),
// its local path, and which paths may be looked up on the file system. Link texts come from the
// file and are untrusted: a text that does not decode cleanly is refused, and only a full local
// path ("X:\...") is ever looked up as it stands; any other path (a share or device path, a
// drive-relative, relative or Mac path) is only looked for by its file name next to the document.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "framework/TextRec.h"

namespace vorn {

struct ConversionContext;
struct FileRecord;

// The longest link kept, in UTF-16 units (what a file record's texts keep when copied).
inline constexpr int32_t kLinkUnitsMax = kTextRecMaxUnits;

// The value of two hex digits (either case), or -1 when either is not one.
int32_t HexPairValue(char high, char low);

// Decodes a link text into UTF-16 units: "%" and two hex digits give a byte, any other character
// a byte of its own; a multi-byte UTF-8 sequence starts at an escaped lead byte (0xC0-0xF7) and
// takes its continuation bytes escaped or plain; every other byte is one unit of its value.
// Answers false, with an empty text, for an escape that does not complete, a broken or overlong
// UTF-8 sequence, a 0 byte, or a text of more than kLinkUnitsMax units.
bool DecodeLinkURL(TextRec* out, std::span<const uint8_t> bytes);

// The local form of a decoded link, in place: everything up to the first ':' goes ("file:");
// a drive path ("C:/...") takes '\' for '/'; any other path exchanges '/' and ':' (so
// "/Volumes/Disk/a.tif" and "/Users/me/a.tif" become the Mac paths "Disk:a.tif" and
// ":Users:me:a.tif"); a leading ":Volumes:" goes.
void MacPathToLocal(const ConversionContext* ctx, TextRec* path);

// True for a full local path that may be looked up as it stands: a drive letter, ':' and '\',
// then names that are none of the system's device names and hold no ':' , '/' or control
// character.
bool IsDirectLookupPath(std::u16string_view path);

// The file name of a path (after its last '\', '/' or ':'), or empty when it is none that may be
// looked for (empty, "." or "..", or a device name).
std::u16string_view LinkFileName(std::u16string_view path);

// Finds a linked picture: a full local path is looked up as it stands and relinked next to the
// document when missing (as LocateLinkedFile does: a file of its name in the document's folder,
// else in the first of its immediate subfolders that has one); any other path only by its file
// name there. On success the record's name and path name the file found. Answers 0 when found,
// -1 when not (the record is left as it was). The folders are listed once per document and each
// link is looked for once (ConversionContext::linkFolders), so that a document naming many
// missing links costs one listing of each folder, not one per link.
int32_t LocatePictureFile(ConversionContext* ctx, FileRecord* link);

}  // namespace vorn
