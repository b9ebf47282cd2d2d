// Style lists: the workspace's lists of character and paragraph styles, read into chains.
#include "Common/ReadInDesign/StyleLists.h"

#include <cstring>
#include <unordered_set>
#include <utility>

#include "Common/ReadInDesign/ConversionStages.h"
#include "Common/ReadInDesign/ReadDriver.h"
#include "Common/ReadInDesign/TextAttrs.h"
#include "framework/KVPathText.h"

namespace vorn {

namespace {

// From this first number of documentVersion[0] on, a style list is a plain array of uids (length /
// 4 of them); before it, the list holds a first uid, then an int16 count, then that many more
// uids.
constexpr int32_t kFirstVersionWithUidLists = 5;
constexpr int32_t kFirstVersionWithWideStyleData = 6;  // keys and name 4 bytes further on

// Appends nodes to one chain; knows every uid the chain holds.
class StyleTreeReader {
 public:
  // Walks the existing chain to its end, noting each uid, so tail_ ends on the last node's next
  // slot (or on the head of an empty chain) and styles already in the chain are never read again.
  StyleTreeReader(ConversionContext* ctx, StyleRecord** chain) : ctx_(ctx), tail_(chain) {
    for (; *tail_ != nullptr; tail_ = &(*tail_)->next) uids_.insert((*tail_)->uid);
  }

  // The uid is noted before any other check, so a repeated uid, including one that loops back
  // through group children, returns at once, and one that failed for depth or reading is not tried
  // again. The node is linked in before its records are taken, so children follow their parent in
  // the chain.
  void Read(int32_t uid, int32_t depth) {
    if (!uids_.insert(uid).second) return;
    // Depth 0 is a uid named by the list itself; each child list adds one.
    if (depth > kMaxStyleGroupDepth) {
      ++ctx_->problemFlags.styleProblems;
      return;
    }
    AttrRecord* object = ReadObject(*ctx_, uid, false);
    // A missing object and a failed node allocation both count as one style problem and add
    // nothing to the chain.
    StyleRecord* node = object != nullptr ? NewModelNode<StyleRecord>() : nullptr;
    if (node == nullptr) {
      FreeAttrList(object);
      ++ctx_->problemFlags.styleProblems;
      return;
    }
    node->uid = uid;
    *tail_ = node;
    tail_ = &node->next;
    TakeRecords(object, node, depth);
  }

 private:
  // Moves the kept records into the node, reads the group name and the children; frees the rest.
  void TakeRecords(AttrRecord* chain, StyleRecord* node, int32_t depth) {
    // Each record is cut from the chain before it is handled, so freeing it or storing it in a
    // slot affects that record alone. Child lists are read while the records are taken, at depth +
    // 1.
    while (chain != nullptr) {
      AttrRecord* record = std::exchange(chain, chain->next);
      record->next = nullptr;
      switch (record->id) {
        case kStyleDataAttr:
          ReplaceSlot(&node->styleData, record);
          break;
        case kTextAttrListAttr:
          ReplaceSlot(&node->attrList, record);
          break;
        case kStyleGroupAttr:
          ReplaceSlot(&node->groupRecord, record);
          break;
        case kStyleGroupNameAttr:
          ReadGroupName(record, node);
          FreeAttrList(record);
          break;
        case kStyleChildListA:
        case kStyleChildListB:
          ReadChildren(record, depth);
          FreeAttrList(record);
          break;
        default:
          FreeAttrList(record);
      }
    }
  }

  void ReadGroupName(const AttrRecord* record, StyleRecord* node) {
    if (!HasAttrData(record)) return;
    ByteCursor c = AttrCursor(*ctx_, record);
    ReadNameText(*ctx_, &c, &node->groupName);
  }

  // The child count is the low 16 bits (signed) of the int32 at 8; the uids follow from 12.
  void ReadChildren(const AttrRecord* record, int32_t depth) {
    if (!HasAttrData(record)) return;
    ByteCursor c = AttrCursor(*ctx_, record);
    c.Skip(8);
    // For example, an int32 of 0x00030005 gives 5 children, and 0xFFFE in the low half reads as
    // -2.
    const int32_t count = int16_t(ReadInt32(*ctx_, c) & 0xFFFF);
    for (const int32_t child : ReadUids(ctx_, c, count)) Read(child, depth + 1);
  }

  ConversionContext* ctx_;
  StyleRecord** tail_;
  std::unordered_set<int32_t> uids_;
};

std::vector<int32_t> StyleListUids(ConversionContext* ctx, const AttrRecord* list) {
  ByteCursor c = AttrCursor(*ctx, list);
  // For example, a length of 20 gives 5 uids. In the older form the first uid goes before the
  // counted ones, and a short record gives no uids.
  if (ctx->documentVersion[0] >= kFirstVersionWithUidLists) return ReadUids(ctx, c, list->length / 4);
  const int32_t first = ReadInt32(*ctx, c);
  const int16_t count = ReadInt16(*ctx, c);
  if (!c.ok()) return {};
  std::vector<int32_t> uids = ReadUids(ctx, c, count);
  uids.insert(uids.begin(), first);
  return uids;
}

}  // namespace

// Reads every style the workspace list names, and their group children, into a new chain; no list
// data gives nullptr.
StyleRecord* ReadStyleList(ConversionContext* ctx, int32_t listAttrId) {
  const AttrRecord* list = FindAttr(ctx->documentObjects.workspace, listAttrId);
  if (!HasAttrData(list)) return nullptr;
  StyleRecord* chain = nullptr;
  StyleTreeReader reader(ctx, &chain);
  for (const int32_t uid : StyleListUids(ctx, list)) reader.Read(uid, 0);
  return chain;
}

// Appends to a chain that may already hold nodes, skipping any uid it already has.
void ReadStyleTree(ConversionContext* ctx, StyleRecord** chain, int32_t uid) {
  StyleTreeReader(ctx, chain).Read(uid, 0);
}

// Group nodes have no style data and so are not styles.
bool IsStyleNode(const StyleRecord* node) { return node != nullptr && HasAttrData(node->styleData); }

namespace {

int32_t UidAt(const ConversionContext* ctx, const AttrRecord* record, size_t offset) {
  if (!HasAttrData(record)) return 0;
  ByteCursor c = AttrCursor(*ctx, record);
  c.Skip(offset);
  return ReadInt32(*ctx, c);
}

}  // namespace

// Returns 0 when the record has no data.
int32_t StyleNextUid(const ConversionContext* ctx, const StyleRecord* node) {
  return UidAt(ctx, node->styleData, 0);
}

int32_t StyleBasedOnUid(const ConversionContext* ctx, const StyleRecord* node) {
  return UidAt(ctx, node->styleData, 4);
}

int32_t StyleGroupUid(const ConversionContext* ctx, const StyleRecord* node) {
  return UidAt(ctx, node->groupRecord, 4);
}

// The name starts 20 bytes into the style data before version 6 and 24 bytes in from it on; out
// stays empty when there is no data or the skip fails.
void ReadStyleName(const ConversionContext* ctx, const StyleRecord* node, DocString* out) {
  *out = DocString{};
  if (!HasAttrData(node->styleData)) return;
  ByteCursor c = AttrCursor(*ctx, node->styleData);
  if (c.Skip(ctx->documentVersion[0] < kFirstVersionWithWideStyleData ? 20 : 24)) ReadNameText(*ctx, &c, out);
}

void ReadNameText(const DocFile& doc, ByteCursor* cursor, DocString* out) {
  TextRec units;
  TextRecClear(&units);
  ReadIDString(doc, nullptr, cursor, &units);
  *out = DocString{};
  // A negative count from the conversion falls back to the length of the bytes written.
  const int32_t n = PathUnitsToBytes(units.units, TextRecLength(&units), out->text, kDocStringTextMax + 1);
  out->length = int16_t(n >= 0 ? n : std::strlen(out->text));
}

void ReadStyleKeys(const ConversionContext* ctx, const StyleRecord* node, int16_t* key, int16_t* modifiers) {
  ByteCursor c = AttrCursor(*ctx, node->styleData);
  // Key and modifiers are two int16 values at 12, or at 16 from version 6.
  c.Skip(ctx->documentVersion[0] < kFirstVersionWithWideStyleData ? 12 : 16);
  *key = ReadInt16(*ctx, c);
  *modifiers = ReadInt16(*ctx, c);
}

// Searches only the style nodes of the paragraph or the character chain; an unknown uid gives the
// default block, so the result is never null.
const TextAttrBlock* StyleAttrs(const ConversionContext* ctx, int32_t uid, bool paragraph) {
  const StyleRecord* node =
      paragraph ? ctx->documentLists.paragraphStyles : ctx->documentLists.characterStyles;
  for (; node != nullptr; node = node->next) {
    if (IsStyleNode(node) && node->uid == uid) return &node->block;
  }
  return &ctx->defaultTextAttrs;
}

// Overwrites all of dest, so a run built on it starts from its style's attributes alone.
void CopyStyleAttrs(ConversionContext* ctx, int32_t uid, TextAttrBlock* dest, bool paragraph) {
  *dest = *StyleAttrs(ctx, uid, paragraph);
}

}  // namespace vorn
