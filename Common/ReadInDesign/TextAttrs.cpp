// The text attribute decoder: the walk over a list, the table of attribute ids and the rules of
// the ids that hold more than one number.
#include "Common/ReadInDesign/TextAttrs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/ReadDriver.h"
#include "Common/dbgLogger/dbgLogger.h"

namespace vorn {

namespace {

using B = TextAttrBlock;
using C = TextAttrConversion;

// Ordered by id (FindTextAttrMember halves the table).
constexpr TextAttrMember kMembers[] = {
    {6913, "fillColor", &B::fillColor, C::kTrunc},
    {6914, "fontStyle", nullptr, C::kSpecial},
    {6915, "fontSize", &B::fontSize, C::kLength},
    {6916, "attr6916", &B::attr6916, C::kTrunc},
    {6917, "attr6917", nullptr, C::kSpecial},
    {6918, "horizontalScale", &B::horizontalScale, C::kLength},
    {6919, "attr6919", &B::attr6919, C::kTrunc},
    {6920, "ligatures", &B::ligatures, C::kTrunc},
    {6921, "specialCharacter", nullptr, C::kSpecial},
    {6922, "strokeWeight", &B::strokeWeight, C::kLength},
    {6923, "tracking", &B::tracking, C::kEm200},
    {6924, "attr6924", &B::attr6924, C::kTrunc},
    {6925, "attr6925", &B::attr6925, C::kTrunc},
    {6926, "attr6926", &B::attr6926, C::kTrunc},
    {6928, "baselineShift", &B::baselineShift, C::kLength},
    {6929, "capitalization", &B::capitalization, C::kTrunc},
    {6930, "strokeColor", &B::strokeColor, C::kTrunc},
    {6931, "kerning", &B::kerning, C::kEm200},
    {6932, "attr6932", &B::attr6932, C::kTrunc},
    {6933, "verticalScale", &B::verticalScale, C::kLength},
    {6934, "leftIndent", &B::leftIndent, C::kLength},
    {6935, "rightIndent", &B::rightIndent, C::kLength},
    {6936, "firstLineIndent", &B::firstLineIndent, C::kLength},
    {6938, "autoLeading", &B::autoLeading, C::kLength},
    {6939, "leading", &B::leading, C::kLengthOrZero},
    {6941, "language", nullptr, C::kSpecial},
    {6943, "attr6943", &B::attr6943, C::kTrunc},
    {6944, "attr6944", &B::attr6944, C::kTrunc},
    {6945, "attr6945", &B::attr6945, C::kTrunc},
    {6946, "attr6946", &B::attr6946, C::kTrunc},
    {6947, "attr6947", &B::attr6947, C::kTrunc},
    {6948, "noBreak", &B::noBreak, C::kTrunc},
    {6949, "attr6949", &B::attr6949, C::kLength},
    {6950, "spaceBefore", &B::spaceBefore, C::kLength},
    {6951, "spaceAfter", &B::spaceAfter, C::kLength},
    {6952, "attr6952", &B::attr6952, C::kTrunc},
    {6953, "tabs", nullptr, C::kSpecial},
    {6954, "underline", &B::underline, C::kTrunc},
    {6955, "fontFamily", &B::fontFamily, C::kTrunc},
    {6956, "attr6956", &B::attr6956, C::kTrunc},
    {6957, "desiredWordSpacing", &B::desiredWordSpacing, C::kLength},
    {6958, "maximumWordSpacing", &B::maximumWordSpacing, C::kLength},
    {6959, "minimumWordSpacing", &B::minimumWordSpacing, C::kLength},
    {6960, "desiredLetterSpacing", &B::desiredLetterSpacing, C::kLength},
    {6961, "maximumLetterSpacing", &B::maximumLetterSpacing, C::kLength},
    {6962, "minimumLetterSpacing", &B::minimumLetterSpacing, C::kLength},
    {6963, "desiredGlyphScaling", &B::desiredGlyphScaling, C::kLength},
    {6964, "maximumGlyphScaling", &B::maximumGlyphScaling, C::kLength},
    {6965, "minimumGlyphScaling", &B::minimumGlyphScaling, C::kLength},
    {6966, "attr6966", &B::attr6966, C::kLength},
    {6967, "attr6967", &B::attr6967, C::kTrunc},
    {6968, "keepAllLines", &B::keepAllLines, C::kZeroIsTwo},
    {6969, "keepWithNext", &B::keepWithNext, C::kTrunc},
    {6970, "keepFirstLines", &B::keepFirstLines, C::kTrunc},
    {6971, "keepLastLines", &B::keepLastLines, C::kTrunc},
    {6972, "position", &B::position, C::kTrunc},
    {6973, "strikethrough", &B::strikethrough, C::kTrunc},
    {6974, "attr6974", &B::attr6974, C::kTrunc},
    {6975, "attr6975", &B::attr6975, C::kTrunc},
    {6976, "keepLinesTogether", &B::keepLinesTogether, C::kTrunc},
    {6977, "strokeTint", &B::strokeTint, C::kPercent},
    {6978, "fillTint", &B::fillTint, C::kPercent},
    {6979, "attr6979", &B::attr6979, C::kTrunc},
    {6980, "attr6980", &B::attr6980, C::kTrunc},
    {6981, "attr6981", &B::attr6981, C::kFraction},
    {6982, "attr6982", &B::attr6982, C::kFraction},
    {6983, "attr6983", &B::attr6983, C::kLengthOrZero},
    {6984, "attr6984", &B::attr6984, C::kLengthOrZero},
    {6985, "point6985", nullptr, C::kSpecial},
    {6986, "point6986", nullptr, C::kSpecial},
    {6987, "attr6987", &B::attr6987, C::kFraction},
    {6988, "ruleAboveColor", &B::ruleAboveColor, C::kTrunc},
    {6989, "ruleAboveWeight", &B::ruleAboveWeight, C::kLength},
    {6990, "ruleAboveTint", &B::ruleAboveTint, C::kPercent},
    {6991, "ruleAboveOffset", &B::ruleAboveOffset, C::kLength},
    {6992, "ruleAboveLeftIndent", &B::ruleAboveLeftIndent, C::kLength},
    {6993, "ruleAboveRightIndent", &B::ruleAboveRightIndent, C::kLength},
    {6994, "ruleAboveWidth", &B::ruleAboveWidth, C::kTrunc},
    {6995, "ruleBelowColor", &B::ruleBelowColor, C::kTrunc},
    {6996, "ruleBelowWeight", &B::ruleBelowWeight, C::kLength},
    {6997, "ruleBelowTint", &B::ruleBelowTint, C::kPercent},
    {6998, "ruleBelowOffset", &B::ruleBelowOffset, C::kLength},
    {6999, "ruleBelowLeftIndent", &B::ruleBelowLeftIndent, C::kLength},
    {7000, "ruleBelowRightIndent", &B::ruleBelowRightIndent, C::kLength},
    {7001, "ruleBelowWidth", &B::ruleBelowWidth, C::kTrunc},
    {7002, "attr7002", &B::attr7002, C::kTrunc},
    {7003, "attr7003", &B::attr7003, C::kTrunc},
    {7004, "ruleAboveOn", &B::ruleAboveOn, C::kTrunc},
    {7005, "ruleBelowOn", &B::ruleBelowOn, C::kTrunc},
    {7006, "glyph", nullptr, C::kSpecial},
    {7007, "attr7007", &B::attr7007, C::kFraction},
    {7008, "attr7008", &B::attr7008, C::kLength},
    {7009, "attr7009", &B::attr7009, C::kLength},
    {7010, "attr7010", &B::attr7010, C::kLength},
    {7011, "attr7011", &B::attr7011, C::kTrunc},
    {7018, "listSpecialCharacter", nullptr, C::kSpecial},
    {7019, "attr7019", &B::attr7019, C::kTrunc},
    {7020, "attr7020", &B::attr7020, C::kTrunc},
    {7021, "attr7021", &B::attr7021, C::kTrunc},
    {7022, "attr7022", &B::attr7022, C::kTrunc},
    {7023, "attr7023", &B::attr7023, C::kTrunc},
    {7025, "attr7025", &B::attr7025, C::kTrunc},
    {7026, "attr7026", &B::attr7026, C::kTrunc},
    {7029, "leadIn", nullptr, C::kSpecial},
    {7031, "ruleAboveGapColor", &B::ruleAboveGapColor, C::kTrunc},
    {7032, "ruleAboveGapTint", &B::ruleAboveGapTint, C::kPercent},
    {7033, "attr7033", &B::attr7033, C::kTrunc},
    {7034, "attr7034", &B::attr7034, C::kTrunc},
    {7035, "ruleBelowGapColor", &B::ruleBelowGapColor, C::kTrunc},
    {7036, "ruleBelowGapTint", &B::ruleBelowGapTint, C::kPercent},
    {7037, "attr7037", &B::attr7037, C::kTrunc},
    {7038, "alignment", &B::alignment, C::kTrunc},
    {7052, "attr7052", &B::attr7052, C::kTrunc},
    {7114, "attr7114", &B::attr7114, C::kTrunc},
    {16998, "attr16998", &B::attr16998, C::kTrunc},
    {77839, "attr77839", &B::attr77839, C::kTrunc},
    {107521, "listType", nullptr, C::kSpecial},
    {107526, "bulletCharacter", nullptr, C::kSpecial},
    {107527, "startNumber", &B::startNumber, C::kTrunc},
    {107531, "numberFormat", nullptr, C::kSpecial},
    {107539, "bulletFontFamily", &B::bulletFontFamily, C::kTrunc},
    {107540, "bulletFontStyle", nullptr, C::kSpecial},
    {107543, "listUid", &B::listUid, C::kTrunc},
    {107544, "listLevel", nullptr, C::kSpecial},
    {107545, "attr107545", &B::attr107545, C::kTrunc},
    {107549, "restartNumbering", &B::restartNumbering, C::kTrunc},
    {107550, "numberingText", nullptr, C::kSpecial},
    {107551, "bulletCharacterStyle", &B::bulletCharacterStyle, C::kTrunc},
    {107552, "numberCharacterStyle", &B::numberCharacterStyle, C::kTrunc},
    {107553, "bulletAlignment", &B::bulletAlignment, C::kTrunc},
    {107554, "numberAlignment", &B::numberAlignment, C::kTrunc},
    {107555, "numberFormatText", nullptr, C::kSpecial},
    {107556, "bulletText", nullptr, C::kSpecial},
};

// The number formats of 107531, in the order whose 1-based position the block keeps.
constexpr int32_t kNumberFormats[] = {107639, 107671, 107640, 107641, 107642, 107643,
                                      107635, 107636, 107634, 107637, 107638};

// A 7029 value is read as a lead-in record only when its value id is this one and its length is at
// least kLeadInMinType bytes; any other value only clears the lead-in's character style.
constexpr int32_t kLeadInValueId = 7096;
constexpr int16_t kLeadInMinType = 19;
// The code specialChar holds for a 6921 value of 3, kept apart from the small codes the other
// values map to.
constexpr int32_t kReferenceTag = 0x49540000;  // "IT"

// A cursor over the value's bytes from an offset (failed and empty past its end).
ByteCursor ValueAt(const TypedAttrValue& entry, size_t offset) { return entry.value.At(offset); }

// 6914: the face name, a flag byte and, when it is set, the two style numbers.
void ApplyFontStyle(ConversionContext* ctx, TextAttrBlock* block, const TypedAttrValue& entry) {
  // The cursor starts at the value's first byte and is passed on to the name reader, so the flag
  // byte is read where the face name ends.
  ByteCursor c = ValueAt(entry, 0);
  ReadIDStringNarrow(*ctx, &block->fontStyleName, &c);
  const uint8_t flag = c.U8();
  // The style numbers are read only when the flag is set and no read has failed. Each is an int16
  // read from its own copy of the cursor, the first right after the flag and the second four bytes
  // further on, so c itself does not move.
  if (c.ok() && flag != 0) {
    ByteCursor first = c;
    block->fontStyleNumbers[0] = ReadInt16(*ctx, first);
    ByteCursor second = c.At(c.pos() + 4);
    block->fontStyleNumbers[1] = ReadInt16(*ctx, second);
  }
  // Set on every path, a damaged value included: the reader always leaves -1 here for the builder
  // to replace with host style bits.
  block->fontStyleBits = -1;
}

// 6953: the tab count (at most 100), then the tabs in order. Only tabs read whole are counted.
void ApplyTabs(ConversionContext* ctx, TextAttrBlock* block, const TypedAttrValue& entry) {
  ByteCursor c = ValueAt(entry, 0);
  // A negative count reads no tabs, and a count of 150 reads at most 100; a value that ends early
  // stops the loop sooner.
  const int32_t count = std::clamp<int32_t>(ReadInt16(*ctx, c), 0, kMaxTabStops);
  // All 100 slots are zeroed first, so tabs from an earlier 6953 in the same block do not linger,
  // and unread alignChar and leader slots stay 0.
  std::memset(block->tabs, 0, sizeof block->tabs);
  int32_t read = 0;
  for (; read < count; ++read) {
    TabStop& tab = block->tabs[read];
    tab.position = ReadDouble(*ctx, c) * kFixedUnit;
    tab.type = ReadInt16(*ctx, c);
    // Only type 3 carries an alignment character; for any other type the next int16 is already the
    // leader count.
    if (tab.type == 3) tab.alignChar = ReadInt16(*ctx, c);
    const int16_t leaders = ReadInt16(*ctx, c);
    // A negative leader count is kept as 0, so no leaders are read for that tab.
    tab.leaderCount = std::max<int16_t>(leaders, 0);
    // Every leader the file gives is read, so the cursor reaches the next tab, but only the first
    // 8 are stored. For example, a count of 10 reads 10 units, stores 8 and leaves leaderCount at
    // 10.
    for (int32_t i = 0; i < tab.leaderCount && c.ok(); ++i) {
      const int16_t unit = ReadInt16(*ctx, c);
      if (i < kMaxTabLeaderChars) tab.leaders[i] = unit;
    }
    // A tab cut short by the value's end is wiped and not counted. For example, a count of 3 whose
    // third tab is truncated leaves tabCount at 2.
    if (!c.ok()) {
      tab = TabStop{};
      break;
    }
  }
  block->tabCount = read;
}

// 7006: an int16 length n, n bytes, then the int32 the block keeps.
void ApplyGlyph(ConversionContext* ctx, TextAttrBlock* block, const TypedAttrValue& entry) {
  // The type is the value's byte length; fewer than 6 bytes cannot hold the int16 length and the
  // int32, so glyph keeps what it held.
  if (entry.type < 6) return;
  ByteCursor c = ValueAt(entry, 0);
  const int16_t n = ReadInt16(*ctx, c);
  // A negative length, or one running past the value, leaves glyph unchanged; otherwise the n
  // bytes are skipped to reach the int32.
  if (n < 0 || !c.Skip(size_t(n))) return;
  block->glyph = ReadInt32(*ctx, c);
}

// The decimal number of n characters from the cursor; characters past the value are not read.
// The number saturates at the ends of the int32 range.
int32_t DecimalOf(ByteCursor c, int32_t n) {
  int64_t number = 0;
  constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
  constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
  // Each byte adds its value minus '0' with no check that it is a digit. The clamp after every
  // step keeps number * 10 inside int64, so twelve '9's end at 2147483647 instead of wrapping.
  for (int32_t i = 0; i < n && c.Has(1); ++i) {
    number = std::clamp<int64_t>(number * 10 + (int64_t(c.U8()) - '0'), kLow, kHigh);
  }
  return int32_t(number);
}

// 7029: a lead-in record when the value id and the length say so; otherwise only the style
// is cleared.
void ApplyLeadIn(ConversionContext* ctx, TextAttrBlock* block, const TypedAttrValue& entry) {
  // A value with another value id, or shorter than 19 bytes, clears only characterStyle; the codes
  // and the count keep what the block held.
  if (entry.valueId != kLeadInValueId || entry.type < kLeadInMinType) {
    block->leadIn.characterStyle = 0;
    return;
  }
  // The style uid is the int32 at value offset 4; each code is a single byte read from its own
  // cursor at offset 14 or 16.
  ByteCursor style = ValueAt(entry, 4);
  block->leadIn.characterStyle = ReadInt32(*ctx, style);
  block->leadIn.firstCode = ValueAt(entry, 14).U8();
  block->leadIn.secondCode = ValueAt(entry, 16).U8();
  ByteCursor header = ValueAt(entry, 12);
  // The low byte of the int16 at offset 12, less 4, is the number of decimal characters from
  // offset 18. For example, a low byte of 6 gives n = 2, and "12" there reads as 12. A low byte of
  // 4 or less gives a count of 0.
  const int32_t n = (ReadInt16(*ctx, header) & 0xFF) - 4;
  block->leadIn.count = n > 0 ? DecimalOf(ValueAt(entry, 18), n) : 0;
}

// 107526: both int32s are read through one cursor, the kind at value offset 0 and the character
// right after it at offset 4.
void ApplyBulletCharacter(ConversionContext* ctx, TextAttrBlock* block, const TypedAttrValue& entry) {
  ByteCursor c = ValueAt(entry, 0);
  block->bulletKind = ReadInt32(*ctx, c);
  block->bulletCharacter = ReadInt32(*ctx, c);
}

// 107531: the int32 format id is looked up in kNumberFormats and its 1-based position is kept. For
// example, 107640 is third in the list and stores 3; an id not in the list stores 0.
void ApplyNumberFormat(ConversionContext* ctx, TextAttrBlock* block, const TypedAttrValue& entry) {
  ByteCursor c = ValueAt(entry, 0);
  const int32_t format = ReadInt32(*ctx, c);
  const auto* end = std::end(kNumberFormats);
  const auto* found = std::find(std::begin(kNumberFormats), end, format);
  block->numberFormat = found == end ? 0 : int32_t(found - std::begin(kNumberFormats)) + 1;
}

// Reads an ID string from the start of the value into the given TextRec; it serves the four text
// ids 107540, 107550, 107555 and 107556.
void ApplyText(ConversionContext* ctx, TextRec* member, const TypedAttrValue& entry) {
  ByteCursor c = ValueAt(entry, 0);
  ReadIDString(*ctx, nullptr, &c, member);
}

// 7018 maps 0 to 0, 1 to 11 and any other value to 12. 6921 maps 1, 2 and 3 to 5, 7 and the
// reference tag, and any other value to 0.
int32_t SpecialCharacterCode(int32_t id, int32_t v) {
  if (id == 7018) return v == 0 ? 0 : (v == 1 ? 11 : 12);
  switch (v) {
    case 1:
      return 5;
    case 2:
      return 7;
    case 3:
      return kReferenceTag;
    default:
      return 0;
  }
}

// The ids whose value is one number that sets more than one member, or goes through a look-up.
bool ApplyNumberRule(ConversionContext* ctx, TextAttrBlock* block, const TypedAttrValue& entry, int32_t id) {
  double v = 0;
  // A value that is not a 1-, 2-, 4- or 8-byte number sets nothing and returns false; ApplySpecial
  // ignores the result.
  if (!TextAttrNumber(*ctx, entry, &v)) return false;
  const int32_t t = TruncToInt32(v);
  switch (id) {
    case 6917:
      // 6917 writes the same alignment member as 7038, so whichever of the two is applied later
      // wins.
      block->attr6917 = block->alignment = t;
      return true;
    case 6921:
    case 7018:
      block->specialChar = SpecialCharacterCode(id, t);
      return true;
    case 6941:
      // The file's number goes through the document's language mapping to a host code.
      block->language = DocLanguageCode(ctx, t);
      return true;
    case 107521:
      // Setting a list type resets the level to 1; a later 107544 then sets the actual level.
      block->listType = t;
      block->listLevel = 1;
      return true;
    case 107544:
      // A level is kept only while a list type is set, so with listType 0 the level stays 1
      // whatever the file says. This depends on 107521 having been applied to the block before
      // 107544.
      block->listLevel = block->listType != 0 ? t : 1;
      return true;
    default:
      return false;
  }
}

void ApplyPoint(ConversionContext* ctx, double* member, const TypedAttrValue& entry) {
  // Only a 16-byte value is read as a point; any other length leaves both coordinates as they
  // were.
  if (entry.type != 16) return;
  ByteCursor c = ValueAt(entry, 0);
  DocPoint p;
  ReadPoint(p, *ctx, c);
  member[0] = p.x;
  member[1] = p.y;
}

// Routes each id whose table row has no member. The structured values go to their own readers; the
// remaining ids (6917, 6921, 6941, 7018, 107521, 107544) fall to ApplyNumberRule.
void ApplySpecial(ConversionContext* ctx, TextAttrBlock* block, const TypedAttrValue& entry, int32_t id) {
  switch (id) {
    case 6914:
      return ApplyFontStyle(ctx, block, entry);
    case 6953:
      return ApplyTabs(ctx, block, entry);
    case 6985:
      return ApplyPoint(ctx, block->point6985, entry);
    case 6986:
      return ApplyPoint(ctx, block->point6986, entry);
    case 7006:
      return ApplyGlyph(ctx, block, entry);
    case 7029:
      return ApplyLeadIn(ctx, block, entry);
    case 107526:
      return ApplyBulletCharacter(ctx, block, entry);
    case 107531:
      return ApplyNumberFormat(ctx, block, entry);
    case 107540:
      return ApplyText(ctx, &block->bulletFontStyle, entry);
    case 107550:
      return ApplyText(ctx, &block->numberingText, entry);
    case 107555:
      return ApplyText(ctx, &block->numberFormatText, entry);
    case 107556:
      return ApplyText(ctx, &block->bulletText, entry);
    default:
      ApplyNumberRule(ctx, block, entry, id);
  }
}

// The ids that ResetTextAttrBlock leaves open (6914 stands for its third value).
// 6941 (the language) has a rule of its own and is set by name.
constexpr int32_t kUnsetIds[] = {6913, 6915, 6918, 6920, 6923, 6928, 6929, 6931, 6933, 6939, 6948, 6954, 6955,
                                 6956, 6972, 6973, 6978, 6980, 7020, 7021, 7022, 7023, 7034, 7052, 7114};

}  // namespace

std::span<const TextAttrMember> TextAttrMembers() { return kMembers; }

// Binary search, so kMembers must stay sorted by id. An unknown id returns null, and ApplyTextAttr
// then drops the attribute.
const TextAttrMember* FindTextAttrMember(int32_t id) {
  const auto* end = std::end(kMembers);
  const auto* it = std::lower_bound(std::begin(kMembers), end, id,
                                    [](const TextAttrMember& m, int32_t key) { return m.id < key; });
  return it != end && it->id == id ? it : nullptr;
}

namespace detail {

// Reads one group header, an int32 id and a uint16 body size, in the document's data order, and
// hands back the body. The list cursor advances only on success, so a failed group leaves it where
// the group began.
bool ReadTextAttrGroup(const DocFile& doc, ByteCursor& list, int32_t* attrId, ByteCursor* body) {
  ByteCursor c = list;
  const int32_t id = ReadInt32(doc, c);
  const uint16_t size = c.U16(DataOrder(doc));
  if (!c.ok() || !c.Has(size)) return false;
  *attrId = id;
  *body = c.Sub(size);
  list = c;
  return true;
}

// Reads one typed value: an int32 value id, an int16 type that is also the value's byte length,
// the value bytes, then `trailing` skipped bytes. On failure the body is pushed past its end, so
// later reads on it fail too.
bool ReadTextAttrEntry(const DocFile& doc, ByteCursor& body, TypedAttrValue* entry, size_t trailing) {
  ByteCursor c = body;
  const int32_t valueId = ReadInt32(doc, c);
  const int16_t type = ReadInt16(doc, c);
  // A negative type, or a value plus trailer longer than what remains, fails the entry. For
  // example, type 8 with trailing 8 needs 16 bytes after the 6-byte header.
  if (!c.ok() || type < 0 || !c.Has(size_t(type) + trailing)) {
    body.Skip(body.remaining() + 1);  // marks the body failed
    return false;
  }
  entry->valueId = valueId;
  entry->type = type;
  entry->value = c.Sub(size_t(type));
  c.Skip(trailing);
  body = c;
  return true;
}

namespace {
// Whether `values` entries, each followed by `trailing` bytes, fill the body exactly.
bool EntriesFill(const DocFile& doc, ByteCursor body, int32_t values, size_t trailing) {
  TypedAttrValue entry;
  for (int32_t v = 0; v < values; ++v) {
    if (!ReadTextAttrEntry(doc, body, &entry, trailing)) return false;
  }
  // The body is a copy, so the test consumes none of the caller's cursor; leftover bytes mean the
  // trailer length tried is wrong.
  return body.remaining() == 0;
}
}  // namespace

// Picks the trailer length by trying both forms: 0 when the entries fill the body with no trailer,
// else 8 when they fill it with 8-byte trailers, and 0 when neither fits. For example, one 4-byte
// value fills a 10-byte body bare and an 18-byte body only with the trailer.
size_t ValueTrailingBytes(const DocFile& doc, const ByteCursor& body, int32_t values) {
  constexpr size_t kListValueTrailer = 8;
  if (EntriesFill(doc, body, values, 0)) return 0;
  return EntriesFill(doc, body, values, kListValueTrailer) ? kListValueTrailer : 0;
}

}  // namespace detail

// Names a value length for log messages only; lengths other than 1, 2, 4, 8 and 16 read as N/A.
const char* TypedAttrValueTypeName(int16_t type) {
  switch (type) {
    case 1:
      return "uint8";
    case 2:
      return "uint16";
    case 4:
      return "int32";
    case 8:
      return "double";
    case 16:
      return "t_IDPoint";
    default:
      return "N/A";
  }
}

// Reads the value as a number by its byte length: an unsigned byte, an int16, an int32 or a
// double. Any other length, a 16-byte point included, returns false and leaves out unchanged.
bool TextAttrNumber(const DocFile& doc, const TypedAttrValue& entry, double* out) {
  ByteCursor c = entry.value.At(0);
  switch (entry.type) {
    case 1:
      *out = c.U8();
      return true;
    case 2:
      *out = ReadInt16(doc, c);
      return true;
    case 4:
      *out = ReadInt32(doc, c);
      return true;
    case 8:
      *out = ReadDouble(doc, c);
      return true;
    default:
      return false;
  }
}

namespace {

// kLength scales to 16.16. kLengthOrZero and kPercent give -1 a case of its own. kPercent and
// kFraction turn a percentage into a fraction of kFixedUnit, so 50 gives half of it. kZeroIsTwo
// maps 0 to 2. kEm200 maps 0 and 100000000 to 0 and scales anything else by the constant, rounded.
int32_t ConvertNumber(TextAttrConversion conversion, double v) {
  switch (conversion) {
    case C::kLength:
      return ToFixed16(v);
    case C::kLengthOrZero:
      return v == -1 ? 0 : ToFixed16(v);
    case C::kPercent:
      // -1 reads as a full tint of kFixedUnit.
      return v == -1 ? int32_t(kFixedUnit) : TruncToInt32(v * kFixedUnit / 100);
    case C::kFraction:
      return TruncToInt32(v * kFixedUnit / 100);
    case C::kZeroIsTwo:
      return v == 0 ? 2 : TruncToInt32(v);
    case C::kEm200:
      return v == 0 || v == 100000000 ? 0 : TruncToInt32(std::round(v * 13107200.0));
    case C::kTrunc:
    case C::kSpecial:
      return TruncToInt32(v);
  }
  return 0;
}

}  // namespace

int32_t ConvertTextAttrNumber(TextAttrConversion conversion, double v) {
  const int32_t n = ConvertNumber(conversion, v);
  // For example, a kTrunc value of 2147483647 is stored as 2147483646.
  return n == kAttrUnset ? kAttrUnset - 1 : n;  // a value from the file never reads as left open
}

// An id missing from the table is dropped without a log. A row without a member goes to
// ApplySpecial. A numbered row is converted by its conversion, and a non-number leaves the member
// as it was and is logged.
void ApplyTextAttr(ConversionContext* ctx, TextAttrBlock* block, const TypedAttrValue& entry, int32_t id) {
  const TextAttrMember* row = FindTextAttrMember(id);
  if (row == nullptr) return;
  if (row->member == nullptr) {
    ApplySpecial(ctx, block, entry, id);
    return;
  }
  double v = 0;
  if (TextAttrNumber(*ctx, entry, &v)) {
    block->*(row->member) = ConvertTextAttrNumber(row->conversion, v);
  } else {
    VORN_LOG("Text attribute %d (%s): a value of type %s is not a number", int(id), row->name,
             TypedAttrValueTypeName(entry.type));
  }
}

void DecodeTextAttrs(ConversionContext* ctx, const AttrRecord* list, TextAttrBlock* block) {
  // A list without data falls back to the workspace's text attribute list; with neither, the block
  // is left untouched.
  if (!HasAttrData(list)) list = FindAttr(ctx->documentObjects.workspace, kTextAttrListAttr);
  if (!HasAttrData(list)) return;
  const bool intact = ForEachTextAttrEntry(
      *ctx, AttrCursor(*ctx, list), [&](const TypedAttrValue& e) { ApplyTextAttr(ctx, block, e, e.attrId); },
      TextAttrListForm::kAttrList);
  // Entries are applied as the walk meets them, so a later group for the same id overrides an
  // earlier one. Damage marks the context's problems, but what was already applied stays.
  if (!intact) ctx->problems.damaged = true;
}

// Clears the block for a style: every member goes to zero, then the kUnsetIds members, the font
// style bits and the language go to kAttrUnset. The stroke colour and stroke tint carry over from
// the block's previous contents.
void ResetTextAttrBlock(ConversionContext*, TextAttrBlock* block) {
  const int32_t strokeColor = block->strokeColor;
  const int32_t strokeTint = block->strokeTint;
  *block = TextAttrBlock{};
  // Each id in kUnsetIds must have a row in kMembers with a member, since the row and its member
  // are used without a check.
  for (const int32_t id : kUnsetIds) block->*(FindTextAttrMember(id)->member) = kAttrUnset;
  block->fontStyleBits = kAttrUnset;
  block->language = kAttrUnset;
  block->strokeColor = strokeColor;
  block->strokeTint = strokeTint;
}

}  // namespace vorn
