// The document's font families and their faces.
//
// The workspace's attribute 15878 lists the families in one of two forms: a plain uid list
// (length count x 4 + 4; each family object holds its data in attribute 15877, whose first int16
// is the family kind) or inline entries (a family name and a uid each; the family data is the
// first record of the family object). Without the attribute every object of class 15875 is a
// family of the uid-list form.
//
// A family whose name has characters beyond ASCII may hold it twice: first with those characters
// escaped ("<30BD><30FC>...", one-byte runs), then right after it the same name in UTF-16 (16-bit
// runs); its faces' names likewise. The UTF-16 forms are kept (as UTF-8) beside the escaped
// ones, which runs' face names are matched against.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>

#include "Common/ReadInDesign/ReadDriver.h"
#include "framework/KVPathText.h"

namespace vorn {

namespace {

constexpr int32_t kFontListAttr = 15878;
constexpr int32_t kFontFamilyClass = 15875;
constexpr int32_t kFamilyDataAttr = 15877;
constexpr int16_t kKindRedirect = 2;   // the family data names another object instead
constexpr int32_t kMaxRedirects = 16;  // redirections followed for one family
constexpr int16_t kFaceVersionMark = 0x40;

// What the family walk needs to know about the list.
struct FontListForm {
  bool uidList = false;  // the new form
  bool japanese = false;
  bool paged = false;
  int32_t major = 0;
};

bool KindWithoutValues(int16_t kind) { return kind == 3 || kind == 0; }
bool EmptyValue(int16_t v) { return v == 0 || v == 255; }

// The value of a hexadecimal digit, -1 for any other character.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The code point of an escape "<HHHH>" at the start of the text (four to six digits), and its
// length; 0 when the text does not start with one.
size_t EscapeAt(std::string_view text, uint32_t* code) {
  if (text.empty() || text[0] != '<') return 0;
  const size_t close = text.find('>');
  if (close == std::string_view::npos || close < 5 || close > 7) return 0;
  uint32_t value = 0;
  for (size_t k = 1; k < close; ++k) {
    const int digit = HexDigit(text[k]);
    if (digit < 0) return 0;
    value = value * 16 + uint32_t(digit);
  }
  if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *code = value;
  return close + 1;
}

// The UTF-16 text of a name whose non-ASCII characters are written as "<" and their code point in
// four to six hexadecimal digits and ">" ("<30BD><30FC>"); empty when the name holds no such
// escape (a name in plain ASCII, or the English name of a family that also has a native one).
std::u16string UnescapedName(const DocString& name) {
  std::u16string units;
  bool escaped = false;
  std::string_view text(name.text, size_t(std::clamp<int16_t>(name.length, 0, kDocStringTextMax)));
  while (!text.empty()) {
    uint32_t code = 0;
    const size_t n = EscapeAt(text, &code);
    if (n == 0) {
      units.push_back(char16_t(uint8_t(text[0])));
      text.remove_prefix(1);
      continue;
    }
    escaped = true;
    if (code >= 0x10000) {
      units.push_back(char16_t(0xD800 + ((code - 0x10000) >> 10)));
      units.push_back(char16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      units.push_back(char16_t(code));
    }
    text.remove_prefix(n);
  }
  return escaped ? units : std::u16string();
}

// Reads a counted string into `out` (none: skipped); when its units are `wanted` (the escaped
// name's text), they become `unicode`, as UTF-8.
void ReadNameForm(ConversionContext* ctx, ByteCursor& c, DocString* out, const std::u16string& wanted,
                  DocString* unicode) {
  if (wanted.empty() || unicode->length > 0) {
    ReadIDStringNarrow(*ctx, out, &c);
    return;
  }
  TextRec units;
  ReadIDString(*ctx, out, &c, &units);
  if (units.count != int32_t(wanted.size()) || !std::equal(wanted.begin(), wanted.end(), units.units)) return;
  const int32_t n = PathUnitsToBytes(units.units, units.count, unicode->text, kDocStringTextMax + 1);
  unicode->length = int16_t(n >= 0 ? n : int32_t(std::strlen(unicode->text)));
}

// Name 6: a counted string whose header the int32 v and the int16 w after it show; read when v
// is 0 (an empty string) or w is a one-byte run header of v characters.
void ReadVersionName(ConversionContext* ctx, ByteCursor& c, FontFaceRecord* face) {
  ByteCursor peek = c;
  const int32_t v = ReadInt32(*ctx, peek);
  const uint16_t w = uint16_t(ReadInt16(*ctx, peek));
  if (!peek.ok()) return;
  if (v == 0 || ((w >> 8) == kFaceVersionMark && int32_t(w & 0xFF) == v)) {
    ReadIDStringNarrow(*ctx, &face->names[5], &c);
  }
}

// One face of a family: names 1 and 2, then by the family's kind and form names 3 to 6.
bool ReadFace(ConversionContext* ctx, ByteCursor& c, const FontListForm& form, FontFamilyRecord* family,
              FontFaceRecord* face) {
  face->hostFontId = -1;
  face->hostFaceValue = 0;
  ReadIDStringNarrow(*ctx, &face->names[0], &c);
  // The face's own name may come again in UTF-16 among its other names.
  const std::u16string wanted = form.uidList ? UnescapedName(face->names[0]) : std::u16string();
  const auto name = [&](int k) { ReadNameForm(ctx, c, &face->names[k], wanted, &face->unicodeName); };
  name(1);
  if (form.paged && !form.uidList && family->faceCount == 1) return false;
  if (form.major >= 4 && KindWithoutValues(family->kind) && family->value3 == 0) {
    name(2);
    c.Skip(6);
  } else {
    if (form.japanese || form.uidList) {
      name(3);
      name(4);
    }
    name(2);
  }
  if (form.uidList) {
    c.Skip(4);
    if (form.major >= 4) ReadVersionName(ctx, c, face);
  }
  return true;
}

void ReadFaces(ConversionContext* ctx, ByteCursor& c, const FontListForm& form, FontFamilyRecord* family) {
  FontFaceRecord** tail = &family->faces;
  // A face takes at least two strings: the walk ends with the data.
  for (int32_t i = 0; i < family->faceCount && c.ok() && !c.AtEnd(); ++i) {
    FontFaceRecord* face = NewModelNode<FontFaceRecord>();
    if (face == nullptr) {
      ctx->problems.damaged = true;
      return;
    }
    *tail = face;
    tail = &face->next;
    if (!ReadFace(ctx, c, form, family, face)) return;
  }
}

// The family data after the family name (and, in the uid-list form, after the kind). In the
// uid-list form the string after the name may be the name again in UTF-16.
void ReadFamilyData(ConversionContext* ctx, ByteCursor& c, const FontListForm& form,
                    FontFamilyRecord* family) {
  ReadNameForm(ctx, c, nullptr, form.uidList ? UnescapedName(family->familyName) : std::u16string(),
               &family->unicodeName);
  if (!form.uidList) {
    if (form.japanese) ReadIDStringNarrow(*ctx, &family->secondName, &c);
    family->kind = ReadInt16(*ctx, c);
  }
  family->value1 = ReadInt16(*ctx, c);
  family->value2 = ReadInt16(*ctx, c);
  const bool noValue3 = form.uidList && KindWithoutValues(family->kind) && EmptyValue(family->value1) &&
                        EmptyValue(family->value2);
  if (!noValue3) family->value3 = ReadInt16(*ctx, c);
  family->faceCount = ReadInt16(*ctx, c);
  ReadFaces(ctx, c, form, family);
}

// The uid-list form: the family object's attribute 15877, following kind-2 redirections. A
// redirection target is followed once for the whole list (`targets`): a second family sent to
// it, or a chain that comes back, reads nothing more.
void ReadListedFamily(ConversionContext* ctx, const FontListForm& form, FontFamilyRecord* family,
                      std::unordered_set<int32_t>& targets) {
  int32_t uid = family->uid;
  for (int32_t step = 0; step <= kMaxRedirects && (step == 0 || TakeUid(*ctx, uid, targets)); ++step) {
    AttrRecord* object = ReadObject(*ctx, uid, false);
    const AttrRecord* data = FindAttr(object, kFamilyDataAttr);
    if (!HasAttrData(data)) {
      FreeAttrList(object);
      break;
    }
    ByteCursor c = AttrCursor(*ctx, data);
    family->kind = ReadInt16(*ctx, c);
    if (family->kind == kKindRedirect) {
      uid = ReadInt32(*ctx, c);
      FreeAttrList(object);
      continue;
    }
    ReadIDStringNarrow(*ctx, &family->familyName, &c);
    ReadFamilyData(ctx, c, form, family);
    FreeAttrList(object);
    return;
  }
  ++ctx->problemFlags.fontProblems;
}

// The inline form: the data is the first record of the family object.
void ReadInlineFamily(ConversionContext* ctx, const FontListForm& form, FontFamilyRecord* family) {
  AttrRecord* object = ReadObject(*ctx, family->uid, false);
  if (HasAttrData(object)) {
    ByteCursor c = AttrCursor(*ctx, object);
    ReadFamilyData(ctx, c, form, family);
  } else {
    ++ctx->problemFlags.fontProblems;
  }
  FreeAttrList(object);
}

FontListForm ListForm(const ConversionContext* ctx, bool uidList) {
  FontListForm form;
  form.uidList = uidList;
  form.japanese = ctx->defaultTextAttrs.language == kLanguageJapanese;
  form.paged = IsPagedFormat(*ctx);
  form.major = ctx->documentVersion[0];
  return form;
}

// Appends one family per entry of the list at the cursor: a uid (uid-list form), or a family
// name and a uid (inline form). A family that the list names again is read once.
void ReadFamilies(ConversionContext* ctx, ByteCursor& list, int32_t count, const FontListForm& form) {
  if (form.uidList && count > 0 && size_t(count) > list.remaining() / 4) {
    ctx->problems.damaged = true;
    count = int32_t(list.remaining() / 4);
  }
  FontFamilyRecord** tail = &ctx->documentLists.fontFamilies;
  while (*tail != nullptr) tail = &(*tail)->next;
  std::unordered_set<int32_t> targets;
  DocString name;
  for (int32_t i = 0; i < count && list.ok() && !list.AtEnd(); ++i) {
    if (!form.uidList) ReadIDStringNarrow(*ctx, &name, &list);
    const int32_t uid = ReadInt32(*ctx, list);
    if (!TakeUid(*ctx, uid, ctx->modelUids)) continue;
    FontFamilyRecord* family = NewModelNode<FontFamilyRecord>();
    if (family == nullptr) {
      ctx->problems.damaged = true;
      return;
    }
    family->hostFontId = -1;
    family->uid = uid;
    *tail = family;
    tail = &family->next;
    if (form.uidList) {
      ReadListedFamily(ctx, form, family, targets);
    } else {
      family->familyName = name;
      ReadInlineFamily(ctx, form, family);
    }
  }
}

}  // namespace

int32_t ReadFontList(ConversionContext* ctx) {
  const AttrRecord* list = FindAttr(ctx->documentObjects.workspace, kFontListAttr);
  if (HasAttrData(list)) {
    ByteCursor c = AttrCursor(*ctx, list);
    const int32_t count = ReadInt32(*ctx, c);
    const bool uidList = int64_t(count) * 4 + 4 == int64_t(list->length);
    ReadFamilies(ctx, c, count, ListForm(ctx, uidList));
    return 0;
  }
  uint8_t* classList = ListObjectsOfClass(*ctx, kFontFamilyClass);
  if (classList == nullptr) {
    ++ctx->problemFlags.fontProblems;
    return kFontListMissing;
  }
  ByteCursor c = UidListCursor(*ctx, classList);
  ReadFamilies(ctx, c, UidListCount(classList), ListForm(ctx, true));
  FreeUidList(classList);
  return 0;
}

}  // namespace vorn
