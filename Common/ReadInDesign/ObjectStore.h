// The object store: reads one object of the document (by uid or by class) as a chain of
// attribute records, lists objects, finds attributes, and reads typed values out of attribute
// data in the document's data order.
//
// An object's data stream is the concatenation of its segments' payloads (paged format) or of
// its record run (old format); attributes follow one another in it: int32 id, int32 length (data
// order), then length bytes. Reading stops safely at the first header whose id is 0 or whose
// length is not positive (a record without data ends the chain), and at the first length that
// the stream does not hold (a record without data, nothing allocated): objects that are not
// attribute lists (pictures, the XMP packet) read that way without harm.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

#include "Common/ReadInDesign/ByteCursor.h"
#include "Common/ReadInDesign/DocFile.h"

namespace vorn {

// One attribute of an object, a node of the object's chain (file order).
struct AttrRecord {
  int32_t key = 0;  // the uid the object was read by, or the class id when read by class
  int32_t id = 0;
  int32_t length = 0;       // bytes the file declares
  uint8_t* data = nullptr;  // sized block of length bytes, or none
  AttrRecord* next = nullptr;
};

// How reading an object's data ended.
enum class ObjectDataEnd : uint8_t {
  kNoData,            // the index holds no such object, or the object has no data
  kComplete,          // every byte read as attribute records (a padding tail aside)
  kTerminator,        // a header with id 0 or a length that is not positive ended the chain
  kImpossibleLength,  // a byte stream: a length larger than the stream, not a list of attributes
  kDamaged,           // the stream or an attribute in it is cut short (damage flag set)
};

struct ObjectReadInfo {
  int32_t uid = 0;  // the object read (its uid also when read by class)
  int32_t classId = 0;
  int32_t streamBytes = 0;  // length of the object's data stream
  int32_t records = 0;      // records in the chain
  int32_t stopOffset = 0;   // stream offset where attribute reading stopped
  ObjectDataEnd end = ObjectDataEnd::kNoData;
};

// Reads an object as an attribute chain: none for key 0, for an object the index does not hold,
// or for one without data. With byClass, key is a class id and the first object of that class in
// index order is read. Free the chain with FreeAttrList.
AttrRecord* ReadObject(DocFile& doc, int32_t key, bool byClass, ObjectReadInfo* info = nullptr);
// The object's data stream as bytes (for objects that are not attribute lists). False when the
// object is not indexed or has no data; out holds what could be read.
bool ReadObjectBytes(DocFile& doc, int32_t uid, std::vector<uint8_t>& out);
// Reads the attribute chain of a data stream of an object of class `classId`; records get `key`.
// `lastPayload` is where the stream's last payload starts: a short tail there that is not a whole
// attribute is padding. An attribute longer than the rest of the stream is damage (it keeps the
// bytes there are), unless the data is a byte stream: a picture or metadata object, or an
// impossible first length.
AttrRecord* ParseAttrRecords(DocFile& doc, std::span<const uint8_t> stream, int32_t key, int32_t classId,
                             size_t lastPayload, ObjectReadInfo* info);

const AttrRecord* FindAttr(const AttrRecord* chain, int32_t id);
AttrRecord* FindAttr(AttrRecord* chain, int32_t id);
bool HasAttrData(const AttrRecord* record);
void FreeAttrList(AttrRecord* chain);
// Number of records in a chain.
int32_t AttrListLength(const AttrRecord* chain);

// ---- Lists of objects ----
// Every reader of a uid list takes each object once: a uid that the list names again, or that
// another list already brought into the same model, is passed over and sets the damage flag.
// So a small file that names one object many times cannot make a reader hold many copies of it.
//
// Takes a uid into `taken`: false (and the damage flag) when it is already there.
bool TakeUid(DocFile& doc, int32_t uid, std::unordered_set<int32_t>& taken);
// TakeUid for each uid of a list: keeps, in order, those taken now.
void TakeUids(DocFile& doc, std::vector<int32_t>& uids, std::unordered_set<int32_t>& taken);
// Reads count int32 uids at the cursor; a count the data cannot hold is cut to what it holds
// and sets the damage flag.
std::vector<int32_t> ReadUidList(DocFile& doc, ByteCursor& c, int32_t count);
// The uids of a list attribute: int32 count (with skip 8 bytes further on), then the uids. A
// record without data gives none; a count the data cannot hold is cut to what it holds and sets
// the damage flag.
std::vector<int32_t> UidsOfList(DocFile& doc, const AttrRecord* list, bool skip);
// The uids of every object of a class, in index order (ListObjectsOfClass as a vector).
std::vector<int32_t> UidsOfClass(DocFile& doc, int32_t classId);
// Reads the objects listed by attribute `attrId` of chain (int32 count, then count uids; with
// skip the count stands 8 bytes further on) and joins their chains in list order. Without data
// for the attribute, every object of the class with that id is read (769 asks for class 770).
// Each object is read once: against `taken` when given (the document model's uids), else
// against the list itself.
AttrRecord* ReadObjectList(DocFile& doc, const AttrRecord* chain, int32_t attrId, bool skip,
                           std::unordered_set<int32_t>* taken = nullptr);
// The uids of every object of a class in index order, as a sized block of int32 in the data
// order (read them back with ReadInt32), or none. Class 7937 also takes 21763 and 28171.
uint8_t* ListObjectsOfClass(DocFile& doc, int32_t classId);
// Number of uids in such a list.
int32_t UidListCount(const uint8_t* list);
void FreeUidList(uint8_t* list);

// ---- Typed values in the data order ----
struct DocPoint {
  double x = 0, y = 0;
};
struct DocRect {
  double left = 0, top = 0, right = 0, bottom = 0;
};
struct DocMatrix {
  double a = 0, b = 0, c = 0, d = 0, tx = 0, ty = 0;
};

// A cursor in the data order over a record's data (empty when it has none).
ByteCursor AttrCursor(const DocFile& doc, const AttrRecord* record);
// A cursor in the data order over a uid list.
ByteCursor UidListCursor(const DocFile& doc, const uint8_t* list);
int16_t ReadInt16(const DocFile& doc, ByteCursor& at);
int32_t ReadInt32(const DocFile& doc, ByteCursor& at);
double ReadDouble(const DocFile& doc, ByteCursor& at);
DocPoint& ReadPoint(DocPoint& out, const DocFile& doc, ByteCursor& at);
DocRect& ReadRect(DocRect& out, const DocFile& doc, ByteCursor& at);
DocMatrix& ReadMatrix(DocMatrix& out, const DocFile& doc, ByteCursor& at);

}  // namespace vorn
