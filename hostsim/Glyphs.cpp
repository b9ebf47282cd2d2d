// Fonts by family name, faces opened in a size and the characters of a glyph: what the host
// offers for bullets given as a glyph of a font.
#include <algorithm>

#include "Text.h"
#include "hostsim/FontMetrics.h"
#include "hostsim/Fonts.h"
#include "hostsim/Host.h"

namespace hostsim {

namespace {

namespace fn = hostapi::fn;

bool SameFamily(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == (y >= 'A' && y <= 'Z' ? y - 'A' + 'a' : y);
         });
}

int32_t FontIdOfFamily(hostapi::HostString name, int16_t* out) {
  const std::u16string* text = Host::Current().StringFor(name);
  if (text == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  const std::optional<int16_t> id = Host::Current().fonts().IdForName(Utf16ToUtf8(*text));
  if (!id) return hostapi::kErrBadParam;
  *out = *id;
  return 0;
}

int32_t OpenFontFace(int16_t font, int16_t styleBits, hostapi::Fixed width, hostapi::Fixed height, int32_t* out) {
  if (!Host::Current().fonts().FontById(font)) return hostapi::kErrBadId;
  if (out == nullptr || styleBits < 0 || styleBits > 3 || width < hostapi::kMinFontSize ||
      width > hostapi::kMaxFontSize || height < hostapi::kMinFontSize || height > hostapi::kMaxFontSize)
    return hostapi::kErrBadParam;
  *out = Host::Current().fonts().OpenFace(font);
  return 0;
}

// The characters the face's font sets with the glyph; a font the system lacks (a missing font, or
// one only a substitute stands for) has no glyphs to tell.
int32_t GlyphToUnits(int32_t face, int32_t glyph, int32_t, char16_t* out, int32_t* count) {
  const std::optional<int16_t> font = Host::Current().fonts().FaceFont(face);
  if (!font) return hostapi::kErrBadId;
  const std::optional<HostFont> f = Host::Current().fonts().FontById(*font);
  if (out == nullptr || count == nullptr || *count < 1 || glyph <= 0 || !f || f->missing) return hostapi::kErrBadParam;
  FontFace& shaped = FontLibrary::Shared().Face(f->family, f->style);
  if (shaped.file().empty() || !SameFamily(shaped.family(), f->family)) return hostapi::kErrBadParam;
  const char32_t c = shaped.CharOfGlyph(uint32_t(glyph));
  if (c == 0) return hostapi::kErrBadParam;
  const std::u16string units = c > 0xFFFF ? std::u16string{char16_t(0xD800 + ((c - 0x10000) >> 10)),
                                                           char16_t(0xDC00 + ((c - 0x10000) & 0x3FF))}
                                          : std::u16string(1, char16_t(c));
  if (int32_t(units.size()) > *count) return hostapi::kErrBadParam;
  std::copy(units.begin(), units.end(), out);
  *count = int32_t(units.size());
  return 0;
}

}  // namespace

void RegisterGlyphFunctions(Host& host) {
  host.Implement<fn::XTFontIdOfFamily>(&FontIdOfFamily);
  host.Implement<fn::XTOpenFontFace>(&OpenFontFace);
  host.Implement<fn::XTGlyphToUnits>(&GlyphToUnits);
}

}  // namespace hostsim
