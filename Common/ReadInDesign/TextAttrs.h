// Text attribute lists: the walk over a list's groups, the decoder of one value into a
// TextAttrBlock and the table of the attribute ids the decoder knows.
//
// File form (the data of attribute 575, and the override lists of story runs), in the data
// order: int16 group count; per group: int32 text attribute id, int16 group size, then the group
// body of that size: int16 value count and the value entries. An entry is int32 value id, int16
// value type, then the value: type bytes (1 one byte, 2 int16, 4 int32, 8 double, 16 a point of
// two doubles; larger types are counted strings and records of that many bytes). The next group
// starts group size + 6 bytes after the group's first byte, the next entry type + 6 bytes after
// the entry's first byte. Real files hold one value per group. A group of attribute 575 whose
// entries fill it only with 8 more bytes after each value is read with those bytes skipped.
#pragma once

#include <cstdint>
#include <span>

#include "Common/ReadInDesign/ByteCursor.h"
#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/TextAttrBlock.h"

namespace vorn {

// The attribute that holds a text attribute list (on the workspace and on styles).
constexpr int32_t kTextAttrListAttr = 575;

// How a value's number becomes a member.
enum class TextAttrConversion : uint8_t {
  kTrunc,         // truncated toward zero
  kLength,        // v x 65536 (16.16 points)
  kLengthOrZero,  // -1 gives 0, otherwise as kLength
  kPercent,       // -1 gives 65536, otherwise v x 65536 / 100
  kFraction,      // v x 65536 / 100
  kZeroIsTwo,     // 0 gives 2, otherwise truncated
  kEm200,         // 0 and 100000000 give 0, otherwise v x 13107200 rounded half away from zero
  kSpecial,       // decoded by its own rule (ApplyTextAttr)
};

// One attribute id the decoder knows: its name, the block member it sets (none for the ids
// with their own rule) and the conversion.
struct TextAttrMember {
  int32_t id;
  const char* name;
  int32_t TextAttrBlock::*member;
  TextAttrConversion conversion;
};

// Every attribute id the decoder sets, in id order.
std::span<const TextAttrMember> TextAttrMembers();
// The row of an id, or none for an id the decoder ignores.
const TextAttrMember* FindTextAttrMember(int32_t id);

// One value entry of a list: the attribute id of its group, the value id and type, and a cursor
// over exactly the value's `type` bytes.
struct TypedAttrValue {
  int32_t attrId = 0;
  int32_t valueId = 0;
  int16_t type = 0;
  ByteCursor value;
};

// The lists a walk reads: story-run and table lists, or the lists of attribute 575.
enum class TextAttrListForm : uint8_t { kRun, kAttrList };

// Calls fn(const TypedAttrValue&) for every value entry of the list at the cursor, in file order.
// Answers false when a group or an entry runs past its data: the walk gives the entries that fit
// and stops at the group that does not.
template <typename F>
bool ForEachTextAttrEntry(const DocFile& doc, ByteCursor list, F&& fn,
                          TextAttrListForm form = TextAttrListForm::kRun);
// The same walk over a list that other data follows: the cursor ends after the last group read.
template <typename F>
bool ReadTextAttrEntries(const DocFile& doc, ByteCursor& list, F&& fn,
                         TextAttrListForm form = TextAttrListForm::kRun);

// Decodes one value entry into the member of its id (ids outside the table change nothing).
void ApplyTextAttr(ConversionContext* ctx, TextAttrBlock* block, const TypedAttrValue& entry, int32_t id);

// The name of a value's type, as logs and dumps show it: "uint8", "uint16", "int32", "double",
// "t_IDPoint", and "N/A" for every other type.
const char* TypedAttrValueTypeName(int16_t type);

// The number a value holds: types 1 (unsigned byte), 2 (int16), 4 (int32) and 8 (double);
// false for other types.
bool TextAttrNumber(const DocFile& doc, const TypedAttrValue& entry, double* out);

// Applies a conversion to a number (not kSpecial).
int32_t ConvertTextAttrNumber(TextAttrConversion conversion, double v);

// Decodes a text attribute list over the block (ConversionStages.h declares it for the driver):
// without a record, the workspace's attribute 575; members the list does not name keep their
// values.
void DecodeTextAttrs(ConversionContext* ctx, const AttrRecord* list, TextAttrBlock* block);

// Clears a block so that no attribute counts as set: the stroke colour (6930) and 6977 are
// kept, everything else is zeroed, and the members a style may leave open get kAttrUnset.
void ResetTextAttrBlock(ConversionContext* ctx, TextAttrBlock* block);

// ---- Implementation of the walk ----

namespace detail {
// Reads one group header at the cursor and gives its body; false (nothing given) when the group
// does not fit in what remains of the list.
bool ReadTextAttrGroup(const DocFile& doc, ByteCursor& list, int32_t* attrId, ByteCursor* body);
// Reads the next entry of a group body and the `trailing` bytes after its value; false, with the
// body marked failed, when the entry does not fit in what remains of the body.
bool ReadTextAttrEntry(const DocFile& doc, ByteCursor& body, TypedAttrValue* entry, size_t trailing = 0);
// The bytes after each value of a group of attribute 575 (the body after its value count): 0 when
// the entries fill the group without any, 8 when they fill it only with 8.
size_t ValueTrailingBytes(const DocFile& doc, const ByteCursor& body, int32_t values);
}  // namespace detail

template <typename F>
bool ForEachTextAttrEntry(const DocFile& doc, ByteCursor list, F&& fn, TextAttrListForm form) {
  return ReadTextAttrEntries(doc, list, fn, form);
}

template <typename F>
bool ReadTextAttrEntries(const DocFile& doc, ByteCursor& list, F&& fn, TextAttrListForm form) {
  const int32_t groups = ReadInt16(doc, list);
  if (!list.ok()) return false;
  bool intact = true;
  for (int32_t g = 0; g < groups; ++g) {
    TypedAttrValue entry;
    ByteCursor body;
    if (!detail::ReadTextAttrGroup(doc, list, &entry.attrId, &body)) return false;
    const int32_t values = ReadInt16(doc, body);
    const size_t trailing =
        form == TextAttrListForm::kAttrList ? detail::ValueTrailingBytes(doc, body, values) : 0;
    for (int32_t v = 0; v < values; ++v) {
      if (!detail::ReadTextAttrEntry(doc, body, &entry, trailing)) break;
      fn(static_cast<const TypedAttrValue&>(entry));
    }
    intact = intact && body.ok();
  }
  return intact;
}

}  // namespace vorn
