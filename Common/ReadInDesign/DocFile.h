// The document container: file access (memory image or host file), the header, and the object
// index of both container formats of an InDesign document file.
//
// Paged format: 4096-byte pages; a page table built from the level-one and level-two index
// pages, index pages (trailer kind 6) holding object and segment records; objects live in
// whole-page segments or in chunks inside pages. Page numbers, trailers, chunk headers and
// index records are little-endian whatever the data order; the version fields and object data
// follow the data order flag of the header.
//
// Old format: a chain of directory pages (header and records in the data order), whose leading
// records form the object directory and whose later record runs hold the objects.
//
// Every read is bounds-checked; chains of pages and chunks are followed with step limits or
// visited sets. Damage sets `damaged` and the readers answer what they have.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "Common/ReadInDesign/ByteCursor.h"
#include "hostapi/HostTypes.h"

namespace vorn {

constexpr int32_t kDocPageSize = 4096;
constexpr int32_t kDocHeaderSize = 1024;
constexpr int16_t kContainerIntel = 0x4949;     // 'II': paged format
constexpr int16_t kContainerMotorola = 0x4D4D;  // 'MM': old format
constexpr int32_t kFormatPaged = 512;
constexpr int32_t kFormatOld = 336;
constexpr int32_t kFormatOldJapanese = 256;
constexpr int16_t kDocEndOfFile = -39;  // file statuses are 0, -39 at the end, or the host's
constexpr int32_t kLevelOneEntries = 989;
constexpr int32_t kLevelTwoEntries = 989;
constexpr int32_t kIndexRecordSize = 16;
constexpr int32_t kMaxIndexRecords = (kDocPageSize - 4) / kIndexRecordSize;  // 255 on one page
constexpr int32_t kTrailerKindIndex = 6;
constexpr int32_t kTrailerKindData = 9;
constexpr int32_t kTrailerOffset = 4084;
constexpr int32_t kEndOfDirectoryUid = 0x7FFFFFFF;

// One entry of the page table: a page number and whether its trailer names it back.
struct PageTableEntry {
  int32_t page = 0;
  int32_t valid = 0;
};

// Segment record of an index page (file layout "2L,2W,1L", little-endian).
struct SegmentEntry {
  int32_t sequence = 0;  // 1, 2, ... within one object
  int32_t uid = 0;
  int16_t length = 0;       // bytes of object data on the page, for chunk id 0
  uint16_t chunkId = 0;     // 0: the segment is a whole page from its start
  int32_t pageOrIndex = 0;  // page number (chunk id 0) or page-table index
};

// Object record of an index page (file layout "4L", little-endian).
struct ObjectEntry {
  int32_t reserved = 0;
  int32_t uid = 0;
  int32_t classId = 0;
  int32_t extra = 0;
};

// One object of the old format's directory; page is -1 until the object's records are found.
struct DirEntryOld {
  int32_t classId = 0;
  int32_t uid = 0;
  int32_t page = -1;          // directory page holding the object's first record
  int32_t recordOffset = -1;  // offset of that record's header in the page
  int32_t recordsLeft = 0;    // the page's record countdown just before that record
  bool located() const { return page >= 0; }
};

// The 18-byte header of an old-format directory page (data order).
struct OldDirHeader {
  int32_t first = 0;
  int32_t next = 0;  // next directory page, -1 for the last
  int32_t third = 0;
  int16_t fourth = 0;
  int16_t recordCount = 0;
  int16_t sixth = 0;
};

// The header of one old-format record: length (header bytes after it plus data), two flags,
// class id and uid.
struct OldRecordHeader {
  uint8_t length = 0;
  uint8_t flag1 = 0;
  uint8_t flag2 = 0;
  int32_t classId = 0;
  int32_t uid = 0;
};

// Where the old format's record stream stands.
struct OldStreamState {
  int32_t page = -1;  // directory page in the page buffer, -1 none
  OldDirHeader header;
  OldRecordHeader record;
  int32_t recordPage = -1;  // page and header offset of the current record
  int32_t recordOffset = -1;
  int32_t recordsLeft = 0;  // records of the page still to come
  int32_t bytesLeft = 0;    // data bytes of the current record still to read
  int32_t offset = 0;       // in the page buffer
  int32_t pageBytes = 0;    // bytes of the page that the file holds
  int32_t linkSteps = 0;    // pages loaded by following next-page links since the last seek
  bool ended = false;       // end of the directory chain: the record uid is kEndOfDirectoryUid
};

// The object index and the look-up maps that answer the first entry in file order.
struct ObjectIndex {
  int32_t indexStartPage = 0;
  std::vector<PageTableEntry> pageTable;
  std::vector<SegmentEntry> segments;
  std::vector<ObjectEntry> objects;
  std::vector<DirEntryOld> dirEntries;
  OldStreamState old;

  std::unordered_map<int32_t, int32_t> objectByUid;                  // first object entry
  std::unordered_map<int32_t, std::vector<int32_t>> objectsByClass;  // entries in file order
  std::unordered_map<uint64_t, int32_t> segmentByKey;                // (uid, sequence) -> first
  std::unordered_map<int32_t, int32_t> dirEntryByUid;                // first located entry
  std::unordered_map<int32_t, std::vector<int32_t>> dirEntriesByClass;
};

// Problems met while reading the container and its objects.
struct ContainerProblems {
  bool damaged = false;
  int32_t badIndexPages = 0;
};

// The container state of one document: file access, header values, object index, page
// buffer and problem flags. One per document; not copyable. Free with FreeDocFile (the
// destructor does it too).
struct DocFile {
  DocFile() = default;
  ~DocFile();
  DocFile(const DocFile&) = delete;
  DocFile& operator=(const DocFile&) = delete;

  // File access: the memory image when there is one, else the host file.
  hostapi::HostFileRef fileRef = 0;  // host file reference, 0 when closed
  uint8_t* fileImage = nullptr;      // whole-file image (a sized block) or none
  int32_t imageSize = 0;
  int32_t imageOffset = 0;

  // Header.
  int16_t containerByteOrder = 0;       // kContainerIntel or kContainerMotorola
  int32_t formatMarker = 0;             // kFormatPaged or kFormatOld
  int32_t dataByteOrder = 0;            // 1: object data little-endian
  int32_t documentVersion[2] = {0, 0};  // major, minor
  int32_t headerValue280 = 0;           // kept, never used
  bool headerShort = false;             // the file is shorter than its header

  // The host's language code; selects how run-form strings become narrow text. Set by the
  // caller before strings are decoded.
  int32_t hostLanguageCode = 0;

  ObjectIndex objectIndex;
  ContainerProblems problems;

  std::array<uint8_t, kDocPageSize> pageBuffer{};
  std::vector<uint8_t> objectBytes;  // scratch: the data stream of the object being read
};

bool IsPagedFormat(const DocFile& doc);
// The byte order of object data.
ByteOrder DataOrder(const DocFile& doc);
// A cursor in the data order over bytes.
ByteCursor DataCursor(const DocFile& doc, std::span<const uint8_t> bytes);

// ---- File access (16-bit statuses: 0, kDocEndOfFile, or the host's status) ----
int16_t ReadFileBytes(DocFile& doc, int32_t* count, void* buffer);
int16_t SeekDocFile(DocFile& doc, int16_t mode, int32_t offset);
int16_t TellDocFile(DocFile& doc, int32_t* offset);
int16_t DocFileSize(DocFile& doc, int32_t* size);
// Closes the host file when the reference is not 0; the caller clears the reference.
int16_t CloseDocFile(DocFile& doc);
int16_t ReadContainerInt16(DocFile& doc);
int32_t ReadContainerInt32(DocFile& doc);
// 4 bytes at the current offset in the data order; 0 when the read fails.
int32_t ReadStreamInt32(DocFile& doc);

// Makes a copy of bytes the memory image (replacing any image). False when out of memory or
// too large for a 32-bit size.
bool AttachDocImage(DocFile& doc, std::span<const uint8_t> bytes);
// Reads the whole host file into a new memory image; the size becomes what was read.
int16_t LoadDocImage(DocFile& doc);
// Frees the image and the index and resets every member (the host file is not closed).
void FreeDocFile(DocFile& doc);
// The bytes of file page n (n × 4096, up to 4096 bytes, fewer at the end of the file; empty
// when the page is outside the file). Served from the image, or read into the page buffer.
std::span<const uint8_t> DocPageBytes(DocFile& doc, int64_t page);
// Reads n bytes at an absolute offset into out (resized to what the file holds there).
bool ReadDocBytesAt(DocFile& doc, int64_t offset, int32_t n, std::vector<uint8_t>& out);

// ---- Header and index ----
// Reads the header: format, data order, version, index start page. Answers kDocEndOfFile when
// the file is shorter than the header (the missing bytes read as 0).
int16_t ReadDocHeader(DocFile& doc);
// Builds the object index of the format the header named, and the look-up maps.
int16_t ReadObjectIndex(DocFile& doc);
int16_t ReadPageIndex(DocFile& doc);
// First object record whose uid (byClass false) or class id (true) equals key, or none.
const ObjectEntry* FindObjectEntry(const DocFile& doc, int32_t key, bool byClass);
// The segment record with that uid and sequence number, or none.
const SegmentEntry* FindSegment(const DocFile& doc, int32_t uid, int32_t sequence);
// The indices into objectIndex.objects of every object of a class, in file order (none: empty).
std::span<const int32_t> ObjectsOfClass(const DocFile& doc, int32_t classId);
// With the file at a page start, positions it at the header of chunk `chunkId` of that page;
// chunk 0 answers 0 and moves nothing. A chunk that cannot be found sets the damage flag.
int16_t SeekChunk(DocFile& doc, uint16_t chunkId);
// Offset of the header of chunk `chunkId` in a page, or -1 when the chunk walk does not meet it.
int32_t FindChunkOffset(std::span<const uint8_t> page, uint16_t chunkId);

// ---- Old format record stream ----
// The directory pass and the placement pass: lists the directory's objects and finds where
// each object's records start.
int16_t ReadOldDirectory(DocFile& doc);
// Loads the directory page that the current header's next-page value names.
int16_t ReadDirPage(DocFile& doc);
// Moves to the header of the next record (skipping what is left of the current one).
void NextDirRecord(DocFile& doc);
uint8_t ReadStreamByte(DocFile& doc);
// Reads (buffer given) or skips n bytes of record data; answers the bytes taken.
int32_t ReadStreamBytes(DocFile& doc, void* buffer, int32_t n);
// Appends the rest of the current record's data to out and moves to the next record.
void TakeRecordData(DocFile& doc, std::vector<uint8_t>* out);
const DirEntryOld* FindDirEntry(const DocFile& doc, int32_t uid);
// Finds a located entry by uid or class id and positions the stream at its object's first
// record; none when there is no such entry.
const DirEntryOld* SeekDirEntry(DocFile& doc, int32_t key, bool byClass);

}  // namespace vorn
