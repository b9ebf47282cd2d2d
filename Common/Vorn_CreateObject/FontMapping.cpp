// The host font of a block: the document's font family and face mapped through the system's
// fonts to the host's font list, fonts the host lacks registered as missing fonts.
#include <cstring>
#include <string>

#include "Common/Vorn_CreateObject/TextAttributes.h"
#include "Public/HostWrappers.h"
#include "framework/Encodings.h"
#include "framework/FontLookup.h"
#include "framework/KVPathText.h"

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
  FontQuery(const char* name, bool utf8) : name(name, utf8) {
    if (XTGetFontList(&list) != 0) list = nullptr;
  }
  bool ok() const { return list != nullptr && name.get() != 0; }

  hostapi::HostFontList* list = nullptr;
  const FontNameString name;
};

// Registers the family under a free negative number; false when the host refuses.
bool RegisterMissingFont(ConversionContext* ctx, FontQuery& query, int16_t number, const char* family,
                         const char* style, bool utf8) {
  TextRec units;
  if (utf8) {
    units.count = PathBytesToUnits(family, int32_t(std::strlen(family)), units.units, kTextRecMaxUnits);
    units.units[units.count] = 0;
  } else {
    TextRecFromCString(ctx, &units, family, DefaultTextEncoding(ctx));
  }
  const hostapi::HostFontEntry entry{number, 0, TextRecLength(&units), units.units, style};
  if (XTBeginFontListChange(query.list) != 0) return false;
  const int32_t before = query.list->count;
  if (XTAddFontToList(query.list, &entry, hostapi::kFontMissing) != 0) return false;
  if (query.list->count == before) ++query.list->count;
  return true;
}

// The family's and the face's names as the font look-up and the host's font list take them: as
// the document names them, or in UTF-8 when it holds either in UTF-16 (the other converted from
// the document's encoding).
struct FaceNames {
  FaceNames(ConversionContext* ctx, const FontFamilyRecord* f, const FontFaceRecord* face,
            const DocString& named) {
    const DocString& style = face != nullptr ? face->names[0] : named;
    const DocString* unicodeStyle =
        face != nullptr && face->unicodeName.length > 0 ? &face->unicodeName : nullptr;
    const DocString* unicodeFamily = f->unicodeName.length > 0 ? &f->unicodeName : nullptr;
    utf8 = unicodeStyle != nullptr || unicodeFamily != nullptr;
    family = Text(ctx, unicodeFamily != nullptr ? *unicodeFamily : f->familyName, unicodeFamily != nullptr);
    this->style = Text(ctx, unicodeStyle != nullptr ? *unicodeStyle : style, unicodeStyle != nullptr);
  }
  // A name as it is, or in UTF-8 from the document's encoding.
  std::string Text(ConversionContext* ctx, const DocString& name, bool isUtf8) const {
    if (!utf8 || isUtf8) return std::string(name.text);
    TextRec units;
    TextRecFromCString(ctx, &units, name.text, DefaultTextEncoding(ctx));
    return PathUnitsToText(units.units, TextRecLength(&units));
  }

  bool utf8 = false;
  std::string family;
  std::string style;
};

}  // namespace

// A missing face is known by the family's name and its style's ("Gill Sans Light"), so that
// every face of a family keeps its own style; a style that is the family's name adds nothing.
void AssignMissingFontNumber(ConversionContext* ctx, int16_t* id, const char* family, const char* style,
                             bool utf8) {
  if (family == nullptr || family[0] == 0) return;
  if (style == nullptr || style[0] == 0) style = family;
  std::string face(family);
  if (std::strcmp(style, family) != 0) face.append(" ").append(style);
  FontQuery query(face.c_str(), utf8);
  if (!query.ok()) return;
  uint8_t found = 0;
  int16_t known = 0;
  if (XTFindFont(&known, query.name.get(), hostapi::kFontByName, query.list, &found) == 0 && found != 0) {
    *id = known;
    return;
  }
  for (int16_t number = kFirstMissingNumber; number >= kLastMissingNumber; --number) {
    int16_t probe = number;
    if (XTFindFont(&probe, query.name.get(), hostapi::kFontByNumber, query.list, &found) != 0) return;
    if (found != 0) continue;
    if (RegisterMissingFont(ctx, query, number, family, style, utf8)) *id = number;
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
    const FaceNames names(ctx, family, face, block->fontStyleName);
    const char* style = names.style.c_str();
    int16_t id = -1;
    int16_t bits = 0;
    if (FindHostFontId(names.family.c_str(), style, &id, names.utf8) == 0) bits = int16_t(StyleBits(style));
    if (id == -1) AssignMissingFontNumber(ctx, &id, names.family.c_str(), style, names.utf8);
    cachedId = id;
    cachedBits = bits;
  }
  block->hostFontId = cachedId;
  block->fontStyleBits = cachedBits;
  return cachedId;
}

}  // namespace vorn
