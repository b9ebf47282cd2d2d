// The records behind a story's formats: attribute codes as members of the host's records.
#include "StoryRecords.h"

#include <cstddef>
#include <cstring>

#include "Text.h"
#include "hostsim/Host.h"

namespace hostsim {

namespace {

using hostapi::Fixed;
using hostapi::HostCharRecord;
using hostapi::HostParaRecord;

// The bound, in both signs, for the lengths, indents and offsets below.
constexpr Fixed kLongestLength = 3456 * hostapi::kFixedOne;  // 48 in either way

// One member of a record reached by an attribute code: where it stands, how wide it is and the
// values it takes. Colour members name a colour of the document.
struct Member {
  int32_t code;
  // Byte offset of the member within the record.
  size_t offset;
  size_t width;  // 1, 2 or 4
  // low and high are the inclusive range Store accepts.
  int32_t low;
  int32_t high;
  // Colour members also need the value to be a colour of the document or kNoColorSwatch.
  bool color = false;
};

constexpr int32_t kInt16Low = -32768;
constexpr int32_t kInt16High = 32767;
// The upper bound for shades, tints and opacities.
constexpr int32_t kFull = hostapi::kFixedOne;

// sizeof does not evaluate its operand, so the null pointer is never dereferenced.
#define FIELD_SIZE(T, m) sizeof(static_cast<T*>(nullptr)->m)
#define CHAR_MEMBER(c, m, ...) \
  Member { c, offsetof(HostCharRecord, m), FIELD_SIZE(HostCharRecord, m), __VA_ARGS__ }
// Searched in order by FindMember; a code missing here is rejected by ReadCharAttribute and
// WriteCharAttribute unless handled before the lookup.
const Member kCharMembers[] = {
    CHAR_MEMBER(hostapi::kAttrFont, fontId, kInt16Low, kInt16High),
    CHAR_MEMBER(hostapi::kAttrStyle, styleBits, 0, 0x0FFF),
    CHAR_MEMBER(hostapi::kAttrSize, size, hostapi::kMinFontSize, hostapi::kMaxFontSize),
    CHAR_MEMBER(hostapi::kAttrColor, colorIndex, kInt16Low, kInt16High, true),
    CHAR_MEMBER(hostapi::kAttrShade, shade, 0, kFull),
    CHAR_MEMBER(hostapi::kAttrKerning, kerning, -hostapi::kMaxTrack, hostapi::kMaxTrack),
    CHAR_MEMBER(hostapi::kAttrTracking, tracking, -hostapi::kMaxTrack, hostapi::kMaxTrack),
    CHAR_MEMBER(hostapi::kAttrBaselineShift, baselineShift, -kLongestLength, kLongestLength),
    CHAR_MEMBER(hostapi::kAttrOpacity, opacity, 0, kFull),
    CHAR_MEMBER(hostapi::kAttrLanguage, language, 0, 255),
    CHAR_MEMBER(hostapi::kAttrLigatures, ligatures, 0, 3),
    CHAR_MEMBER(hostapi::kAttrBlendMode, blendMode, 0, 1),
};
#undef CHAR_MEMBER

#define PARA_MEMBER(c, m, ...) \
  Member { c, offsetof(HostParaRecord, m), FIELD_SIZE(HostParaRecord, m), __VA_ARGS__ }
// The nine members of a rule (above or below a paragraph) and their codes.
#define RULE_MEMBERS(r, c1, c2, c3, c4, c5, c6, c7, c8, c9)                                           \
  PARA_MEMBER(c1, r.weight, 0, kLongestLength), PARA_MEMBER(c2, r.lineStyle, 0, 255),                 \
      PARA_MEMBER(c3, r.tint, 0, kFull), PARA_MEMBER(c4, r.opacity, 0, kFull),                        \
      PARA_MEMBER(c5, r.colorIndex, kInt16Low, kInt16High, true), PARA_MEMBER(c6, r.blendMode, 0, 1), \
      PARA_MEMBER(c7, r.leftIndent, -kLongestLength, kLongestLength),                                 \
      PARA_MEMBER(c8, r.rightIndent, -kLongestLength, kLongestLength),                                \
      PARA_MEMBER(c9, r.offset, -kLongestLength, kLongestLength)
// Paragraph codes are plain numbers here; flag codes 1 to 11 and code 68 are handled by
// WriteParaAttribute before this table is searched.
const Member kParaMembers[] = {
    PARA_MEMBER(17, hyphenation, 0, 255),
    PARA_MEMBER(18, alignment, hostapi::kAlignLeft, hostapi::kAlignForced),
    PARA_MEMBER(19, dropCapCharacters, 0, 127),
    PARA_MEMBER(20, dropCapLines, 0, 127),
    PARA_MEMBER(21, keepStartLines, 0, 127),
    PARA_MEMBER(22, keepEndLines, 0, 127),
    PARA_MEMBER(25, language, 0, 255),
    PARA_MEMBER(26, leftIndent, -kLongestLength, kLongestLength),
    PARA_MEMBER(27, firstLineIndent, -kLongestLength, kLongestLength),
    PARA_MEMBER(28, rightIndent, -kLongestLength, kLongestLength),
    PARA_MEMBER(29, leading, -kLongestLength, kLongestLength),
    PARA_MEMBER(30, spaceBefore, -kLongestLength, kLongestLength),
    PARA_MEMBER(31, spaceAfter, -kLongestLength, kLongestLength),
    RULE_MEMBERS(ruleAbove, 32, 33, 35, 58, 34, 60, 36, 37, 38),
    RULE_MEMBERS(ruleBelow, 39, 40, 42, 59, 41, 61, 43, 44, 45),
    PARA_MEMBER(69, numbering.numberingChanged, INT32_MIN, INT32_MAX),
    PARA_MEMBER(72, numbering.restartNumbering, 0, 1),
    PARA_MEMBER(73, numbering.startNumber, INT32_MIN, INT32_MAX),
};
#undef RULE_MEMBERS
#undef PARA_MEMBER
#undef FIELD_SIZE

// Paragraph flags by code: codes 1 to 7 are bits 0 to 6, 8 and 9 the two-bit fields at 7 and 9,
// 10 and 11 the bits 11 and 12.
struct FlagField {
  int32_t code;
  int shift;
  int bits;
};
// Code 9 has shift 9 and two bits, so its mask is 3, and value 2 sets bit 10 and clears bit 9.
constexpr FlagField kFlagFields[] = {{1, 0, 1}, {2, 1, 1}, {3, 2, 1}, {4, 3, 1},   {5, 4, 1},  {6, 5, 1},
                                     {7, 6, 1}, {8, 7, 2}, {9, 9, 2}, {10, 11, 1}, {11, 12, 1}};
// Code 68 (a flag the host derives from the paragraph's language) is taken and not kept.
constexpr int32_t kLanguageFlagCode = 68;

template <size_t N>
const Member* FindMember(const Member (&members)[N], int32_t code) {
  for (const Member& m : members)
    if (m.code == code) return &m;
  return nullptr;
}

int32_t Load(const void* record, const Member& m) {
  const auto* p = static_cast<const uint8_t*>(record) + m.offset;
  // One-byte members are sign-extended only when their range allows negatives; two-byte members
  // always are.
  if (m.width == 1) return m.low < 0 ? int32_t(int8_t(*p)) : int32_t(*p);
  if (m.width == 2) {
    int16_t v;
    // memcpy reads the member whatever its alignment in the record.
    std::memcpy(&v, p, 2);
    return v;
  }
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

bool Store(void* record, const Member& m, int32_t value, const ColorList* colors) {
  // The range is checked before any byte is written, so a rejected value leaves the record as it
  // was.
  if (value < m.low || value > m.high) return false;
  // kNoColorSwatch passes without a colour list; any other colour value must be in the document's
  // list.
  if (m.color && value != kNoColorSwatch && (colors == nullptr || colors->Find(value) == nullptr))
    return false;
  auto* p = static_cast<uint8_t*>(record) + m.offset;
  if (m.width == 1) {
    *p = uint8_t(value);
  } else if (m.width == 2) {
    const int16_t v = int16_t(value);
    std::memcpy(p, &v, 2);
  } else {
    std::memcpy(p, &value, 4);
  }
  return true;
}

// One scale value and a direction flag serve both scales, so setting one direction replaces the
// other.
bool WriteScale(HostCharRecord* r, int32_t value, bool vertical) {
  if (value < hostapi::kMinScale || value > hostapi::kMaxScale) return false;
  r->scale = value;
  // The other bits of scaleFlags, such as the ligature bits, are kept.
  r->scaleFlags =
      int16_t(vertical ? r->scaleFlags | hostapi::kScaleVertical : r->scaleFlags & ~hostapi::kScaleVertical);
  return true;
}

const HostDocument* DocumentOf(int32_t ref) { return Host::Current().documents().DocumentByRef(ref); }

}  // namespace

CharFormat DefaultCharFormat() { return {DefaultCharRecord(), 0}; }

ParaFormat DefaultParaFormat() {
  ParaFormat f;
  f.record.hyphenation = 1;
  f.record.keepStartLines = 2;
  f.record.keepEndLines = 2;
  f.record.reserved1 = -1;
  // Paragraph style sheet 1 is the first sheet of the document's list, since StyleSheetOf counts
  // from 1.
  f.styleSheet = 1;
  return f;
}

bool ReadCharAttribute(const CharFormat& f, int32_t code, int32_t* value) {
  const HostCharRecord& r = f.record;
  if (code == hostapi::kAttrHorizontalScale || code == hostapi::kAttrVerticalScale) {
    // Asking for the direction not stored gives kFixedOne: after a vertical scale is set, the
    // horizontal scale reads kFixedOne.
    const bool vertical = (r.scaleFlags & hostapi::kScaleVertical) != 0;
    *value = vertical == (code == hostapi::kAttrVerticalScale) ? r.scale : hostapi::kFixedOne;
    return true;
  }
  // Both codes read only the ligature bits of scaleFlags.
  if (code == hostapi::kAttrScaleBits || code == hostapi::kAttrLigatureSet) {
    *value = r.scaleFlags & hostapi::kScaleLigatureBits;
    return true;
  }
  const Member* m = FindMember(kCharMembers, code);
  if (m == nullptr) return false;
  *value = Load(&r, *m);
  return true;
}

bool WriteCharAttribute(CharFormat* f, int32_t code, int32_t value, const ColorList* colors) {
  HostCharRecord& r = f->record;
  if (code == hostapi::kAttrHorizontalScale || code == hostapi::kAttrVerticalScale)
    return WriteScale(&r, value, code == hostapi::kAttrVerticalScale);
  if (code == hostapi::kAttrScaleBits || code == hostapi::kAttrLigatureSet) {
    // Values with bits outside kScaleLigatureBits are rejected; the vertical flag and other bits
    // stay as they were.
    if ((value & ~hostapi::kScaleLigatureBits) != 0) return false;
    r.scaleFlags = int16_t((r.scaleFlags & ~hostapi::kScaleLigatureBits) | value);
    return true;
  }
  const Member* m = FindMember(kCharMembers, code);
  return m != nullptr && Store(&r, *m, value, colors);
}

bool WriteParaAttribute(ParaFormat* f, int32_t code, int32_t value, const ColorList* colors) {
  HostParaRecord& r = f->record;
  // Flag codes are checked first; a value must fit its field, 0 or 1 for one bit and 0 to 3 for
  // two.
  for (const FlagField& field : kFlagFields) {
    if (field.code != code) continue;
    const int32_t mask = (1 << field.bits) - 1;
    if (value < 0 || value > mask) return false;
    r.flags = int16_t((r.flags & ~(mask << field.shift)) | (value << field.shift));
    return true;
  }
  // Accepted for 0 or 1 and changes nothing in the format.
  if (code == kLanguageFlagCode) return value == 0 || value == 1;
  const Member* m = FindMember(kParaMembers, code);
  return m != nullptr && Store(&r, *m, value, colors);
}

const HostStyleSheet* StyleSheetOf(int32_t documentRef, int32_t kind, int32_t sheet) {
  const HostDocument* doc = DocumentOf(documentRef);
  if (doc == nullptr || sheet <= 0) return nullptr;
  Host& host = Host::Current();
  const AssetSpace* space = host.assets().SpaceFor(host, doc->assetSpace);
  const std::vector<HostStyleSheet>* sheets = space != nullptr ? space->Sheets(kind) : nullptr;
  // Sheets are numbered from 1: sheet n is element n - 1, so sheet 3 in a list of 2 gives null, as
  // does any sheet at or below 0.
  return sheets != nullptr && size_t(sheet) <= sheets->size() ? &(*sheets)[size_t(sheet - 1)] : nullptr;
}

nlohmann::json StyleSheetName(int32_t documentRef, int32_t kind, int32_t sheet) {
  const HostStyleSheet* s = StyleSheetOf(documentRef, kind, sheet);
  // A missing sheet gives JSON null.
  if (s == nullptr) return nullptr;
  const bool paragraph = kind == hostapi::kAssetParaStyleSheet;
  const char16_t* name = paragraph ? s->paragraph.name : s->character.name;
  const int16_t length = paragraph ? s->paragraph.nameLength : s->character.nameLength;
  // A negative length gives an empty name, and a length above kMaxStyleSheetName is cut to it.
  return Utf16ToUtf8(
      std::u16string(name, size_t(std::clamp<int16_t>(length, 0, hostapi::kMaxStyleSheetName))));
}

nlohmann::json CharFormatJson(int32_t documentRef, const CharFormat& f) {
  const HostDocument* doc = DocumentOf(documentRef);
  // An empty colour list is used when the document is not found.
  static const ColorList kNoColors;
  // The style sheet is not among these attributes; StoryJson writes it separately as "style".
  return CharacterAttributesJson(f.record, Host::Current().fonts(), doc != nullptr ? doc->colors : kNoColors);
}

nlohmann::json ParaFormatJson(int32_t documentRef, const ParaFormat& f) {
  const HostDocument* doc = DocumentOf(documentRef);
  static const ColorList kNoColors;
  nlohmann::json a = ParagraphAttributesJson(f.record, f.tabs, doc != nullptr ? doc->colors : kNoColors);
  const AssetSpace* space = doc != nullptr ? Host::Current().assets().Find(doc->assetSpace) : nullptr;
  // The paragraph's list membership and outline level are added to its attributes.
  AddParagraphList(a, f.record.numbering, space, f.outlineLevel);
  return a;
}

}  // namespace hostsim
