#include "framework/FontLookup.h"

#include <cstring>

#include "Public/HostWrappers.h"
#include "framework/KVDictionary.h"
#include "platform/Gdi.h"

namespace vorn {

namespace {

KVDictionary* gFontCache = nullptr;
HDC gDisplayContext = 0;

// The display context, made again when the one kept is no longer valid.
HDC DisplayContext() {
  if (gDisplayContext != 0 && GetObjectType(gDisplayContext) == OBJ_DC) return gDisplayContext;
  gDisplayContext = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  return gDisplayContext;
}

// Stores the enumerated face's full name under its style name.
int FontEnumProc(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM param) {
  const auto* described = reinterpret_cast<const ENUMLOGFONTEXA*>(font);
  auto* styles = reinterpret_cast<KVDictionary*>(param);
  KVString* fullName = new KVString(described->elfFullName);
  styles->SetObject(described->elfStyle, fullName);
  fullName->Release();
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
  std::strncpy(wanted.lfFaceName, family, kFontFamilyNameMax);
  EnumFontFamiliesExA(DisplayContext(), &wanted, &FontEnumProc, reinterpret_cast<LPARAM>(styles), 0);
  return styles;
}

KVString* ChooseFace(KVDictionary* styles, const char* style) {
  KVObject* face = style != nullptr && style[0] != 0 ? styles->ObjectFor(style) : nullptr;
  if (face == nullptr) face = styles->ObjectFor("Regular");
  if (face == nullptr) face = styles->ObjectAt(0);
  return static_cast<KVString*>(face);
}

// Asks the host for the face's full name, then for the family name; keeps what it learned.
void AskHost(KVString* face, const char* family) {
  int16_t id = 0;
  if (HostFontIdForName(&id, face->Data()) != 0) {
    face->tag = kFontAsked | kFontFoundByFace | uint16_t(id);
  } else if (HostFontIdForName(&id, family) != 0) {
    face->tag = kFontAsked | uint16_t(id);
  }
}

}  // namespace

int32_t FindHostFontId(const char* family, const char* style, int16_t* outId) {
  if (family == nullptr || family[0] == 0) return 0;
  KVString* face = ChooseFace(FamilyStyles(family), style);
  if (face == nullptr) return 0;
  if ((face->tag & kFontAsked) == 0) AskHost(face, family);
  if ((face->tag & kFontAsked) == 0) return 0;
  if (outId != nullptr) *outId = int16_t(uint16_t(face->tag & 0xFFFF));
  return (face->tag & kFontFoundByFace) != 0 ? 1 : 0;
}

int32_t HostFontIdForName(int16_t* outId, const char* name) {
  hostapi::HostFontList* list = nullptr;
  if (XTGetFontList(&list) != 0 || name == nullptr) return 0;
  hostapi::HostString text = 0;
  if (QSCNewFromBytes(name, 0, int32_t(std::strlen(name)), &text) != 0) return 0;
  uint8_t found = 0;
  int16_t id = 0;
  const int32_t status = XTFindFont(&id, text, hostapi::kFontByName, list, &found);
  QSCRelease(text);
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
  ReleaseAndNull(&gFontCache);
  if (gDisplayContext != 0) DeleteDC(gDisplayContext);
  gDisplayContext = 0;
}

}  // namespace vorn
