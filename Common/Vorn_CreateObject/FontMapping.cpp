// The host font of a block: the document's font family and face mapped through the system's
// fonts to the host's font list, fonts the host lacks registered as missing fonts.
#include <cstring>
#include <string>

#include "Common/Vorn_CreateObject/TextAttributes.h"
#include "Public/HostWrappers.h"
#include "framework/Encodings.h"
#include "framework/FontLookup.h"

namespace vorn {

namespace {

constexpr int16_t kFirstMissingNumber = -2;
constexpr int16_t kLastMissingNumber = -32000;

FontFamilyRecord* FamilyByUid(ConversionContext* ctx, int32_t uid) {
  for (FontFamilyRecord* f = ctx->documentLists.fontFamilies; f != nullptr; f = f->next) {
    if (f->uid == uid) return f;
  }
  return nullptr;
}

// The face named by the block, else the family's default face: the one at the index of the
// family's first value (real files keep the index of the regular face there).
FontFaceRecord* ChooseFace(FontFamilyRecord* family, const DocString& name) {
  if (name.length > 0) {
    for (FontFaceRecord* f = family->faces; f != nullptr; f = f->next) {
      if (std::strcmp(f->names[0].text, name.text) == 0) return f;
    }
  }
  int32_t index = family->value1;
  for (FontFaceRecord* f = family->faces; f != nullptr; f = f->next, --index) {
    if (index == 0) return f;
  }
  return nullptr;
}

// The font list and a host string of a name, released together.
struct FontQuery {
  explicit FontQuery(const char* name) {
    if (XTGetFontList(&list) != 0 || list == nullptr) return;
    if (QSCNewFromBytes(name, 0, int32_t(std::strlen(name)), &text) != 0) text = 0;
  }
  ~FontQuery() {
    if (text != 0) QSCRelease(text);
  }
  FontQuery(const FontQuery&) = delete;
  FontQuery& operator=(const FontQuery&) = delete;
  bool ok() const { return list != nullptr && text != 0; }

  hostapi::HostFontList* list = nullptr;
  hostapi::HostString text = 0;
};

// Registers the family under a free negative number; false when the host refuses.
bool RegisterMissingFont(ConversionContext* ctx, FontQuery& query, int16_t number, const char* family,
                         const char* style) {
  TextRec units;
  TextRecFromCString(ctx, &units, family, DefaultTextEncoding(ctx));
  const hostapi::HostFontEntry entry{number, 0, TextRecLength(&units), units.units, style};
  if (XTBeginFontListChange(query.list) != 0) return false;
  const int32_t before = query.list->count;
  if (XTAddFontToList(query.list, &entry, hostapi::kFontMissing) != 0) return false;
  if (query.list->count == before) ++query.list->count;
  return true;
}

}  // namespace

// A missing face is known by the family's name and its style's ("Gill Sans Light"), so that
// every face of a family keeps its own style; a style that is the family's name adds nothing.
void AssignMissingFontNumber(ConversionContext* ctx, int16_t* id, const char* family, const char* style) {
  if (family == nullptr || family[0] == 0) return;
  if (style == nullptr || style[0] == 0) style = family;
  std::string face(family);
  if (std::strcmp(style, family) != 0) face.append(" ").append(style);
  FontQuery query(face.c_str());
  if (!query.ok()) return;
  uint8_t found = 0;
  int16_t known = 0;
  if (XTFindFont(&known, query.text, hostapi::kFontByName, query.list, &found) == 0 && found != 0) {
    *id = known;
    return;
  }
  for (int16_t number = kFirstMissingNumber; number >= kLastMissingNumber; --number) {
    int16_t probe = number;
    if (XTFindFont(&probe, query.text, hostapi::kFontByNumber, query.list, &found) != 0) return;
    if (found != 0) continue;
    if (RegisterMissingFont(ctx, query, number, family, style)) *id = number;
    return;
  }
}

int16_t MapFont(ConversionContext* ctx, TextAttrBlock* block) {
  FontFamilyRecord* family = FamilyByUid(ctx, block->fontFamily);
  if (family == nullptr) return -1;
  FontFaceRecord* face = ChooseFace(family, block->fontStyleName);
  int16_t& cachedId = face != nullptr ? face->hostFontId : family->hostFontId;
  int16_t& cachedBits = face != nullptr ? face->hostFaceValue : family->hostFaceValue;
  if (cachedId == -1) {
    const char* style = face != nullptr ? face->names[0].text : block->fontStyleName.text;
    int16_t id = -1;
    int16_t bits = 0;
    if (FindHostFontId(family->familyName.text, style, &id) == 0) bits = int16_t(StyleBits(style));
    if (id == -1) AssignMissingFontNumber(ctx, &id, family->familyName.text, style);
    cachedId = id;
    cachedBits = bits;
  }
  block->hostFontId = cachedId;
  block->fontStyleBits = cachedBits;
  return cachedId;
}

}  // namespace vorn
