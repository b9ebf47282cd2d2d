// The link of a placed picture: the link records of the image object (documents of major
// version 6 and later, and earlier ones), a picture named after its object, and locating the
// file. The texts and lengths of link records are the document's, so every length is checked
// against its attribute and every text is decoded strictly (PictureLinks.h).
#include <cstring>
#include <string>

#include "Common/ReadInDesign/IDString.h"
#include "Common/ReadInDesign/ItemWalkParts.h"
#include "Common/ReadInDesign/PictureLinks.h"
#include "Common/ReadInDesign/PictureTypes.h"
#include "Common/ReadInDesign/PlacedGraphic.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "framework/KVPathText.h"
#include "framework/LocalizedStrings.h"
#include "platform/Files.h"

namespace vorn {
namespace {

constexpr int32_t kAttrLink = 36028;           // major version 6 and later: the link object
constexpr int32_t kAttrLinkRecord = 35995;     // of the link object: the location object
constexpr int32_t kAttrLocation = 35986;       // of the location object: the link text
constexpr int32_t kAttrOldLink = 35867;        // earlier documents: the link object
constexpr int32_t kAttrOldLinkRecord = 35844;  // of that object: the link record
constexpr int32_t kAttrStoredData = 35875;     // of the image: the picture file the document holds
constexpr int16_t kObjectNameVolume = -100;
constexpr int32_t kObjectNameFolder = 2;
constexpr uint32_t kOptionalStringMark = 0x1008000;     // major version 5 and later
constexpr uint32_t kOptionalStringMarkOld = 0x1000080;  // earlier

// What a link record gives.
struct LinkRead {
  TextRec path{};
  int32_t storedData = 0;
  uint32_t type = 0;
};

// The location record (35986): a byte, the link text's length and text, 12 bytes, the stored
// data's uid, a counted string, 16 bytes and the type name. False when the text's length
// reaches past the attribute or the text does not decode.
bool ReadLocation(ConversionContext* ctx, const AttrRecord* location, LinkRead* out) {
  ByteCursor c = AttrCursor(*ctx, location);
  c.Skip(1);
  const int32_t n = c.I32();
  if (!c.ok() || n < 0 || !c.Has(size_t(n))) return false;
  if (!DecodeLinkURL(&out->path, c.Take(size_t(n)))) return false;
  MacPathToLocal(ctx, &out->path);
  c.Skip(12);
  out->storedData = c.I32();
  DocString skipped, typeName;
  ReadIDStringNarrow(*ctx, &skipped, &c);
  c.Skip(16);
  if (c.ok()) ReadIDStringNarrow(*ctx, &typeName, &c);
  out->type = TypeOfTypeName(std::string_view(typeName.text, size_t(typeName.length)));
  return true;
}

// Documents of major version 6 and later: link object, location object, location record.
// False when a record or object is missing.
bool ReadLinkRecords(ConversionContext* ctx, const AttrRecord* link, LinkRead* out) {
  const OwnedChain linkObject(ReadObject(*ctx, AttrInt32At(ctx, link, 8), false));
  const AttrRecord* record = linkObject ? FindAttr(linkObject.get(), kAttrLinkRecord) : nullptr;
  if (!HasAttrData(record)) return false;
  const OwnedChain locationObject(ReadObject(*ctx, AttrInt32At(ctx, record, 8), false));
  const AttrRecord* location = locationObject ? FindAttr(locationObject.get(), kAttrLocation) : nullptr;
  return HasAttrData(location) && ReadLocation(ctx, location, out);
}

// A counted string of a link record as units.
void ReadUnits(ConversionContext* ctx, ByteCursor& c, TextRec* out) {
  DocString narrow;
  ReadIDString(*ctx, &narrow, &c, out);
}

// Earlier documents' link record (35844): five int32, the file type (its four characters in
// reading order), file name, volume name, two int32, an optional string, full path, type name.
bool ReadOldLinkRecord(ConversionContext* ctx, const AttrRecord* record, LinkRead* out) {
  ByteCursor c = AttrCursor(*ctx, record);
  c.Skip(20);
  const uint32_t fileType = c.U32(ByteOrder::kBig);
  TextRec name{}, volume{}, optional{}, full{};
  ReadUnits(ctx, c, &name);
  ReadUnits(ctx, c, &volume);
  c.Skip(8);
  const uint32_t mark = ctx->documentVersion[0] >= 5 ? kOptionalStringMark : kOptionalStringMarkOld;
  if ((c.At(c.pos()).U32(ByteOrder::kBig) & mark) == mark) ReadUnits(ctx, c, &optional);
  ReadUnits(ctx, c, &full);
  DocString typeName;
  ReadIDStringNarrow(*ctx, &typeName, &c);
  const TextRec* path = TextRecLength(&full) > 0 ? &full : TextRecLength(&optional) > 0 ? &optional : &name;
  TextRecCopy(&out->path, path);
  out->type =
      fileType != 0 ? fileType : TypeOfTypeName(std::string_view(typeName.text, size_t(typeName.length)));
  return TextRecLength(&out->path) > 0;
}

// The type a picture file shows by its first bytes, or 0.
uint32_t TypeOfFile(const FileRecord& file) {
  char path[4 * kTextRecStorage];
  if (TextRecToPath(&file.path, path, int32_t(sizeof path)) <= 0) return 0;
  const HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
  if (h == INVALID_HANDLE_VALUE) return 0;
  uint8_t head[16] = {};
  DWORD got = 0;
  ReadFile(h, head, sizeof head, &got, nullptr);
  CloseHandle(h);
  return TypeOfData({head, got});
}

// The type a stored picture file shows by its first bytes, or 0.
uint32_t TypeOfStoredData(ConversionContext* ctx, int32_t uid) {
  void* bytes = ReadEmbeddedStream(*ctx, uid);
  if (bytes == nullptr) return 0;
  const uint32_t type = TypeOfData({static_cast<const uint8_t*>(bytes), size_t(SizedBlockSize(bytes))});
  FreeSizedBlock(bytes);
  return type;
}

// Locates a link's file and stores it in the box: found, its path; not found, the path as the
// document names it (noted as missing). The picture's type is the link's, or, when the link
// names none, the one its data shows.
void StoreLink(ConversionContext* ctx, LinkRead& link, BoxRecord* box) {
  PictureSettings& p = box->picture;
  FileRecord file{};
  TextRecCopy(&file.name, &link.path);
  TextRecCopy(&file.path, &link.path);
  const bool found = LocatePictureFile(ctx, &file) == 0;
  p.storedDataUid = link.storedData;
  uint32_t type = link.type;
  if (type == 0 && found) type = TypeOfFile(file);
  if (type == 0 && link.storedData != 0) type = TypeOfStoredData(ctx, link.storedData);
  p.fileType = int32_t(type);
  p.fileCreator = 0;  // what the record holds there is half of the file's modification time
  p.file = FileRecord{};
  TextRecCopy(&p.file.name, &file.path);
  TextRecCopy(&p.file.path, &file.path);
  if (!found) NoteMissingPicture(ctx, &p.file);
}

// A picture without a link of its own is named after its image object ("Image1234.JPG") and
// keeps the data the document holds for it (35875).
void NameAfterObject(ConversionContext* ctx, const AttrRecord* image, int32_t imageUid, BoxRecord* box) {
  PictureSettings& p = box->picture;
  char name[kLocalizedStringBufferSize + 32];
  LoadLocalizedString(20000, 12, name);
  const char* extension = ObjectNameExtension(uint32_t(p.previewType));
  p.fileType = extension != nullptr ? p.previewType : int32_t(kTypeTIFF);
  std::string text =
      std::string(name) + std::to_string(imageUid) + (extension != nullptr ? extension : ".TIF");
  p.file = FileRecord{};
  SetFileSpecLocation(&p.file, kObjectNameVolume, kObjectNameFolder);
  TextRecFromPath(&p.file.name, text.c_str());
  TextRecFromPath(&p.file.path, text.c_str());
  LocatePictureFile(ctx, &p.file);
  p.storedDataUid = AttrInt32At(ctx, FindAttr(image, kAttrStoredData), 0);
}

}  // namespace

void ReadPictureLink(ConversionContext* ctx, const AttrRecord* image, int32_t imageUid, BoxRecord* box) {
  LinkRead link;
  if (ctx->documentVersion[0] >= 6) {
    const AttrRecord* attr = FindAttr(image, kAttrLink);
    if (!HasAttrData(attr)) return NameAfterObject(ctx, image, imageUid, box);
    if (ReadLinkRecords(ctx, attr, &link)) StoreLink(ctx, link, box);
    return;
  }
  const AttrRecord* attr = FindAttr(image, kAttrOldLink);
  if (!HasAttrData(attr)) return;
  const OwnedChain linkObject(ReadObject(*ctx, AttrInt32At(ctx, attr, 0), false));
  if (!linkObject) return NameAfterObject(ctx, image, imageUid, box);
  const AttrRecord* record = FindAttr(linkObject.get(), kAttrOldLinkRecord);
  if (!HasAttrData(record) || !ReadOldLinkRecord(ctx, record, &link)) return;
  link.storedData = AttrInt32At(ctx, FindAttr(image, kAttrStoredData), 0);
  StoreLink(ctx, link, box);
}

}  // namespace vorn
