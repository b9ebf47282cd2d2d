/*
 * Maps a font family and style to a host font id in two stages. FamilyStyles enumerates a family's
 * faces through GDI once and caches them. ChooseFace picks one of those faces. AskHost then
 * queries the host and stores the answer in that face's tag. FindHostFontId runs the stages in
 * that order and reads the id back out of the tag. The cache and the display context are
 * file-level state that live until ReleaseFontCache.
 */
#include "framework/FontLookup.h"

#include <cstring>
#include <string>

#include "Public/HostWrappers.h"
#include "framework/KVDictionary.h"
#include "framework/KVPathText.h"
#include "platform/Gdi.h"

namespace vorn {

namespace {

KVDictionary* gFontCache = nullptr;
HDC gDisplayContext = 0;

// The display context, made again when the one kept is no longer valid.
HDC DisplayContext() {
  // A context that has been deleted no longer reports OBJ_DC, so it is replaced rather than
  // reused. If CreateDCA fails, 0 is kept and the next call tries again.
  if (gDisplayContext != 0 && GetObjectType(gDisplayContext) == OBJ_DC) return gDisplayContext;
  gDisplayContext = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  return gDisplayContext;
}

// Stores the enumerated face's full name under its style name.
int FontEnumProc(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM param) {
  // EnumFontFamiliesExA hands the callback an ENUMLOGFONTEXA behind the LOGFONTA pointer, which
  // carries the style and full-name fields.
  const auto* described = reinterpret_cast<const ENUMLOGFONTEXA*>(font);
  auto* styles = reinterpret_cast<KVDictionary*>(param);
  KVString* fullName = new KVString(described->elfFullName);
  styles->SetObject(described->elfStyle, fullName);
  fullName->Release();
  // A nonzero return keeps the enumeration going through every face of the family.
  return 1;
}

KVDictionary* FamilyStyles(const char* family) {
  if (gFontCache == nullptr) gFontCache = new KVDictionary;
  if (auto* styles = static_cast<KVDictionary*>(gFontCache->ObjectFor(family))) return styles;
  KVDictionary* styles = new KVDictionary;
  gFontCache->SetObject(family, styles);
  styles->Release();
  LOGFONTA wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  // `wanted` is zero-initialised and at most 31 characters are copied, so the 32-character
  // face-name field always stays terminated.
  std::strncpy(wanted.lfFaceName, family, kFontFamilyNameMax);
  EnumFontFamiliesExA(DisplayContext(), &wanted, &FontEnumProc, reinterpret_cast<LPARAM>(styles), 0);
  return styles;
}

KVString* ChooseFace(KVDictionary* styles, const char* style) {
  // An empty style counts as no style.
  KVObject* face = style != nullptr && style[0] != 0 ? styles->ObjectFor(style) : nullptr;
  if (face == nullptr) face = styles->ObjectFor("Regular");
  if (face == nullptr) face = styles->ObjectAt(0);
  return static_cast<KVString*>(face);
}

// Asks the host for the face's full name, then for the family name; keeps what it learned.
void AskHost(KVString* face, const char* family, bool utf8) {
  int16_t id = 0;
  if (HostFontIdForName(&id, face->Data(), utf8) != 0) {
    // The id goes through uint16_t so a negative id stays in the low 16 bits. For example, -1
    // becomes 0xFFFF, and the tag becomes 0x1FFFF. If both queries fail the tag is untouched, so a
    // later lookup asks again.
    face->tag = kFontAsked | kFontFoundByFace | uint16_t(id);
  } else if (HostFontIdForName(&id, family, utf8) != 0) {
    face->tag = kFontAsked | uint16_t(id);
  }
}

}  // namespace

int32_t FindHostFontId(const char* family, const char* style, int16_t* outId, bool utf8) {
  if (family == nullptr || family[0] == 0) return 0;
  KVString* face = ChooseFace(FamilyStyles(family), style);
  if (face == nullptr) return 0;
  if ((face->tag & kFontAsked) == 0) AskHost(face, family, utf8);
  if ((face->tag & kFontAsked) == 0) return 0;
  // The low 16 bits go back to a signed id, so 0xFFFF reads as -1.
  if (outId != nullptr) *outId = int16_t(uint16_t(face->tag & 0xFFFF));
  return (face->tag & kFontFoundByFace) != 0 ? 1 : 0;
}

FontNameString::FontNameString(const char* name, bool utf8) : utf8_(utf8) {
  const int32_t n = int32_t(std::strlen(name));
  if (!utf8) {
    if (QSCNewFromBytes(name, 0, n, &text_) != 0) text_ = 0;
    return;
  }
  // UTF-8 never needs more UTF-16 units than it has bytes, so n units suffice. The string is then
  // cut to the count actually converted.
  std::u16string units(size_t(n), u'\0');
  units.resize(size_t(PathBytesToUnits(name, n, units.data(), n)));
  if (QSBNewFromUnits(units.data(), 0, int32_t(units.size()), &text_) != 0) text_ = 0;
}

FontNameString::~FontNameString() {
  if (text_ == 0) return;
  // The release must match the constructor that made the string, so the flag chosen at
  // construction decides.
  if (utf8_) {
    QSBRelease(text_);
  } else {
    QSCRelease(text_);
  }
}

int32_t HostFontIdForName(int16_t* outId, const char* name, bool utf8) {
  hostapi::HostFontList* list = nullptr;
  if (XTGetFontList(&list) != 0 || name == nullptr) return 0;
  // The host string must outlive XTFindFont and is released when the function returns.
  const FontNameString text(name, utf8);
  if (text.get() == 0) return 0;
  uint8_t found = 0;
  int16_t id = 0;
  const int32_t status = XTFindFont(&id, text.get(), hostapi::kFontByName, list, &found);
  // A zero status alone is not enough; the found flag must also be set.
  if (status != 0 || found == 0) return 0;
  if (outId != nullptr) *outId = id;
  return 1;
}

int32_t StyleBits(const char* style) {
  if (style == nullptr) return 0;
  for (const char* plain : {"Plain", "Regular", "Roman"}) {
    if (std::strcmp(style, plain) == 0) return 0;
  }
  if (std::strcmp(style, "Bold") == 0) return 1;
  if (std::strcmp(style, "Italic") == 0 || std::strcmp(style, "Oblique") == 0) return 2;
  for (const char* both : {"BoldItalic", "Bold Italic", "Bold Oblique"}) {
    if (std::strcmp(style, both) == 0) return 3;
  }
  return 0;
}

void ReleaseFontCache() {
  // FamilyStyles makes a new cache after this, and DisplayContext a new context once the handle is
  // 0.
  ReleaseAndNull(&gFontCache);
  if (gDisplayContext != 0) DeleteDC(gDisplayContext);
  gDisplayContext = 0;
}

}  // namespace vorn
