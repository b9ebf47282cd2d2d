// Lists of objects and the typed values of attribute data.
#include <algorithm>
#include <unordered_set>

#include "Common/ReadInDesign/ObjectStore.h"
#include "framework/MemHandle.h"

namespace vorn {

namespace {

// When attribute 769 has no data, ReadObjectList reads every object of class 770 in its place. Any
// other attribute id without data is used directly as the class id.
constexpr int32_t kLayerListAttr = 769;
constexpr int32_t kLayerClass = 770;
constexpr int32_t kItemListClass = 7937;
// ClassMembers merges the members of these two classes into class 7937's list.
constexpr int32_t kItemListExtraClasses[] = {21763, 28171};
// UidsOfList skips these bytes before reading the count when skip is set.
constexpr int32_t kSkippedListBytes = 8;

// The indices (into the object table or the directory) of the objects of a class in index
// order; class 7937 merges its two companion classes.
std::vector<int32_t> ClassMembers(const DocFile& doc, int32_t classId) {
  const auto& ix = doc.objectIndex;
  const bool paged = IsPagedFormat(doc);
  std::vector<int32_t> classes{classId};
  if (classId == kItemListClass)
    classes.insert(classes.end(), std::begin(kItemListExtraClasses), std::end(kItemListExtraClasses));
  std::vector<int32_t> members;
  for (const int32_t cls : classes) {
    // Paged documents index object-table entries by class; old ones index directory entries.
    // Members are indices into whichever table applies, so MemberUid must make the same format
    // test.
    const auto& map = paged ? ix.objectsByClass : ix.dirEntriesByClass;
    auto it = map.find(cls);
    if (it != map.end()) members.insert(members.end(), it->second.begin(), it->second.end());
  }
  // Sorting turns the separate classes' indices into one index order. For example, {12, 3} and {7}
  // become {3, 7, 12}.
  std::sort(members.begin(), members.end());
  // Only old-format directory entries can be unlocated, so every paged member is kept.
  if (!paged && !members.empty()) {
    // the first entry counts even when unlocated; later unlocated entries are skipped
    auto unlocated = [&](int32_t i) { return !ix.dirEntries[size_t(i)].located(); };
    members.erase(std::remove_if(members.begin() + 1, members.end(), unlocated), members.end());
  }
  return members;
}

int32_t MemberUid(const DocFile& doc, int32_t i) {
  return IsPagedFormat(doc) ? doc.objectIndex.objects[size_t(i)].uid
                            : doc.objectIndex.dirEntries[size_t(i)].uid;
}

// Writes v's four bytes in the document's data order. Little order shifts by 0, 8, 16, 24 and big
// order by 24, 16, 8, 0, so 0x01020304 becomes 04 03 02 01 or 01 02 03 04. ReadInt32 reads it back
// unchanged.
void WriteDataInt32(const DocFile& doc, uint8_t* at, int32_t v) {
  const auto u = uint32_t(v);
  for (int i = 0; i < 4; ++i) {
    const int shift = DataOrder(doc) == ByteOrder::kLittle ? 8 * i : 8 * (3 - i);
    at[i] = uint8_t(u >> shift);
  }
}

// Appends chain to the list whose last next-pointer is *tail; moves tail to the new end.
void AppendChain(AttrRecord*** tail, AttrRecord* chain) {
  **tail = chain;
  while (**tail != nullptr) *tail = &(**tail)->next;
}

}  // namespace

// A failed cursor or a count of zero or less gives an empty list and no damage flag. Otherwise
// held is the number of whole uids left. For example, count 10 with 22 bytes left gives held 5, so
// five uids are read and damage is flagged.
std::vector<int32_t> ReadUidList(DocFile& doc, ByteCursor& c, int32_t count) {
  std::vector<int32_t> uids;
  if (!c.ok() || count <= 0) return uids;
  const size_t held = c.remaining() / 4;
  if (size_t(count) > held) doc.problems.damaged = true;
  const size_t n = std::min(size_t(count), held);
  uids.reserve(n);
  for (size_t i = 0; i < n; ++i) uids.push_back(ReadInt32(doc, c));
  return uids;
}

// A record without data gives none before any cursor is made. ReadUidList limits the count to what
// the data holds.
std::vector<int32_t> UidsOfList(DocFile& doc, const AttrRecord* list, bool skip) {
  if (!HasAttrData(list)) return {};
  ByteCursor c = AttrCursor(doc, list);
  if (skip) c.Skip(kSkippedListBytes);
  const int32_t count = ReadInt32(doc, c);
  return ReadUidList(doc, c, count);
}

// The sized block is freed before returning, so the vector keeps the only copy of the uids.
std::vector<int32_t> UidsOfClass(DocFile& doc, int32_t classId) {
  std::vector<int32_t> uids;
  uint8_t* list = ListObjectsOfClass(doc, classId);
  ByteCursor c = UidListCursor(doc, list);
  while (c.Has(4)) uids.push_back(ReadInt32(doc, c));
  FreeUidList(list);
  return uids;
}

bool TakeUid(DocFile& doc, int32_t uid, std::unordered_set<int32_t>& taken) {
  // insert reports false only for a uid already in the set, which is the only case that flags
  // damage.
  if (taken.insert(uid).second) return true;
  doc.problems.damaged = true;
  return false;
}

void TakeUids(DocFile& doc, std::vector<int32_t>& uids, std::unordered_set<int32_t>& taken) {
  // Survivors keep their order. With an empty set, {5, 8, 5} becomes {5, 8}, and damage is flagged
  // for the second 5.
  std::erase_if(uids, [&](int32_t uid) { return !TakeUid(doc, uid, taken); });
}

AttrRecord* ReadObjectList(DocFile& doc, const AttrRecord* chain, int32_t attrId, bool skip,
                           std::unordered_set<int32_t>* taken) {
  const AttrRecord* attr = FindAttr(chain, attrId);
  // An attribute with data is read as a uid list. Otherwise every object of the matching class is
  // listed.
  std::vector<int32_t> uids = HasAttrData(attr)
                                  ? UidsOfList(doc, attr, skip)
                                  : UidsOfClass(doc, attrId == kLayerListAttr ? kLayerClass : attrId);
  // Without a shared set, duplicates are checked only within this list, through a set that lives
  // for this call.
  std::unordered_set<int32_t> ownList;
  TakeUids(doc, uids, taken != nullptr ? *taken : ownList);
  AttrRecord* head = nullptr;
  // tail always points at the last next-pointer, so each object's whole chain joins after the
  // previous ones. An object read as none appends nothing. The caller owns the joined chain.
  AttrRecord** tail = &head;
  for (const int32_t uid : uids) AppendChain(&tail, ReadObject(doc, uid, false));
  return head;
}

uint8_t* ListObjectsOfClass(DocFile& doc, int32_t classId) {
  const std::vector<int32_t> members = ClassMembers(doc, classId);
  // No members gives null with nothing allocated. Each uid takes 4 bytes of the block.
  if (members.empty()) return nullptr;
  uint8_t* list = static_cast<uint8_t*>(NewSizedBlock(int32_t(members.size() * 4), 0));
  if (list == nullptr) {
    doc.problems.damaged = true;
    return nullptr;
  }
  for (size_t i = 0; i < members.size(); ++i) WriteDataInt32(doc, list + 4 * i, MemberUid(doc, members[i]));
  return list;
}

// The block's byte size divided by 4, with any remainder dropped.
int32_t UidListCount(const uint8_t* list) { return SizedBlockSize(list) / 4; }

void FreeUidList(uint8_t* list) { FreeSizedBlock(list); }

ByteCursor AttrCursor(const DocFile& doc, const AttrRecord* record) {
  if (!HasAttrData(record)) return DataCursor(doc, {});
  // A negative length is clamped to zero, so the span never gets a huge size.
  return DataCursor(doc, {record->data, size_t(std::max(0, record->length))});
}

ByteCursor UidListCursor(const DocFile& doc, const uint8_t* list) {
  return DataCursor(doc, {list, size_t(std::max(0, SizedBlockSize(list)))});
}

int16_t ReadInt16(const DocFile& doc, ByteCursor& at) { return at.I16(DataOrder(doc)); }

int32_t ReadInt32(const DocFile& doc, ByteCursor& at) { return at.I32(DataOrder(doc)); }

double ReadDouble(const DocFile& doc, ByteCursor& at) { return at.F64(DataOrder(doc)); }

// Reads x then y, 16 bytes in all.
DocPoint& ReadPoint(DocPoint& out, const DocFile& doc, ByteCursor& at) {
  out.x = ReadDouble(doc, at);
  out.y = ReadDouble(doc, at);
  return out;
}

// Reads left, top, right, bottom, 32 bytes in all.
DocRect& ReadRect(DocRect& out, const DocFile& doc, ByteCursor& at) {
  out.left = ReadDouble(doc, at);
  out.top = ReadDouble(doc, at);
  out.right = ReadDouble(doc, at);
  out.bottom = ReadDouble(doc, at);
  return out;
}

// Reads six doubles, 48 bytes in all. PathReader maps points with a through d and translates by tx
// and ty.
DocMatrix& ReadMatrix(DocMatrix& out, const DocFile& doc, ByteCursor& at) {
  out.a = ReadDouble(doc, at);
  out.b = ReadDouble(doc, at);
  out.c = ReadDouble(doc, at);
  out.d = ReadDouble(doc, at);
  out.tx = ReadDouble(doc, at);
  out.ty = ReadDouble(doc, at);
  return out;
}

}  // namespace vorn
