// Font lookup: the host font id of an InDesign font family and style.
//
// The styles of a family and their full face names come from the system's font enumeration, once
// per family, into a process-wide cache (a KVDictionary of families whose values are
// KVDictionaries from style name to a KVString of the full face name). Each face is asked of
// the host once; the answer is kept in the face's KVString tag: the host font id in the low 16
// bits, kFontAsked once an id is known, kFontFoundByFace when it was the full face name that
// found it. The cache and the display device context it enumerates on live until the library
// is unloaded (ReleaseFontCache).
#pragma once

#include <cstdint>

#include "hostapi/HostTypes.h"

namespace vorn {

constexpr int32_t kFontAsked = 0x10000;
constexpr int32_t kFontFoundByFace = 0x20000;
constexpr int32_t kFontFamilyNameMax = 31;  // characters of a family name the enumeration takes

// Font names are 8-bit texts: in the system's ANSI code page, or in UTF-8 with `utf8` (the names a
// document holds in UTF-16, and the stand-in system's own names of such fonts).
//
// Looks a family and style (none for the family's usual face) up: the style's face, else the
// family's "Regular" face, else the first face the system reported. Answers 1 when the face's
// id was found through its full face name (on this query or an earlier one), 0 otherwise; the
// out id is written whenever the chosen face has an id, left alone otherwise.
int32_t FindHostFontId(const char* family, const char* style, int16_t* outId, bool utf8 = false);

// Asks the host for the id of a font name: 1 and the id when the host's font list holds it.
int32_t HostFontIdForName(int16_t* outId, const char* name, bool utf8 = false);

// A host string of a font name (see above) for the length of a scope; 0 when the host made none.
class FontNameString {
 public:
  FontNameString(const char* name, bool utf8);
  ~FontNameString();
  FontNameString(const FontNameString&) = delete;
  FontNameString& operator=(const FontNameString&) = delete;
  hostapi::HostString get() const { return text_; }

 private:
  hostapi::HostString text_ = 0;
  bool utf8_;
};

// The host style bits a style name stands for: 1 "Bold"; 2 "Italic", "Oblique"; 3 "BoldItalic",
// "Bold Italic", "Bold Oblique"; 0 for anything else (names compare with case).
int32_t StyleBits(const char* style);

// Frees the cache and the device context (at unload, and for tests).
void ReleaseFontCache();

}  // namespace vorn
