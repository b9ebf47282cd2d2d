// The fonts the stand-in system has, and their enumeration.
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/Gdi.h"

namespace {

using platform::InstalledFont;

constexpr LONG kEnumeratedHeight = 16;  // the cell height the enumeration reports for every face

// The mutex guards both fields. copies counts how many times InstalledFonts has handed out the
// whole list.
struct FontList {
  std::mutex mutex;
  std::vector<InstalledFont> fonts;
  uint64_t copies = 0;
};

// The four faces of a TrueType family with the usual styles.
void AddFamily(std::vector<InstalledFont>& fonts, const char* family, BYTE pitchAndFamily) {
  static const struct {
    const char* style;
    LONG weight;
    bool italic;
  } kStyles[] = {{"Regular", FW_NORMAL, false},
                 {"Bold", FW_BOLD, false},
                 {"Italic", FW_NORMAL, true},
                 {"Bold Italic", FW_BOLD, true}};
  // Each family yields four faces in this order, so Regular is always the family's first entry.
  for (const auto& s : kStyles) {
    InstalledFont f;
    f.family = family;
    f.style = s.style;
    // The Regular face's full name is the bare family, while the others append the style, as in
    // "Arial Bold".
    f.fullName = std::strcmp(s.style, "Regular") == 0 ? f.family : f.family + " " + s.style;
    f.weight = s.weight;
    f.italic = s.italic;
    f.pitchAndFamily = pitchAndFamily;
    // Every face carries four charsets, and the enumeration reports a face once per matching
    // charset.
    f.charsets = {ANSI_CHARSET, EASTEUROPE_CHARSET, RUSSIAN_CHARSET, GREEK_CHARSET};
    fonts.push_back(f);
  }
}

// Builds a single Regular face whose full name equals its family.
InstalledFont SingleFace(const char* family, BYTE pitchAndFamily, DWORD fontType,
                         std::vector<BYTE> charsets) {
  InstalledFont f;
  f.family = family;
  f.style = "Regular";
  f.fullName = family;
  f.pitchAndFamily = pitchAndFamily;
  f.fontType = fontType;
  f.charsets = std::move(charsets);
  return f;
}

// Yields 15 faces: three four-face families, then three single faces. InstalledFontAt indexes this
// order, and the enumeration reports faces in it too.
std::vector<InstalledFont> SystemFonts() {
  std::vector<InstalledFont> fonts;
  AddFamily(fonts, "Arial", VARIABLE_PITCH | FF_SWISS);
  AddFamily(fonts, "Times New Roman", VARIABLE_PITCH | FF_ROMAN);
  AddFamily(fonts, "Courier New", FIXED_PITCH | FF_MODERN);
  fonts.push_back(SingleFace("MS Sans Serif", VARIABLE_PITCH | FF_SWISS, RASTER_FONTTYPE, {ANSI_CHARSET}));
  fonts.push_back(SingleFace("Symbol", VARIABLE_PITCH | FF_DECORATIVE, TRUETYPE_FONTTYPE, {SYMBOL_CHARSET}));
  fonts.push_back(
      SingleFace("MS Gothic", FIXED_PITCH | FF_MODERN, TRUETYPE_FONTTYPE, {SHIFTJIS_CHARSET, ANSI_CHARSET}));
  return fonts;
}

// Never destroyed: module state freed by static destructors at exit may still call in.
FontList& TheFonts() {
  // The lambda runs once, on first use. C++ makes that initialization thread-safe, so concurrent
  // first callers share one list.
  static FontList* list = [] {
    auto* l = new FontList;
    l->fonts = SystemFonts();
    return l;
  }();
  return *list;
}

const char* ScriptName(BYTE charset) {
  switch (charset) {
    case ANSI_CHARSET:
      return "Western";
    case SYMBOL_CHARSET:
      return "Symbol";
    case SHIFTJIS_CHARSET:
      return "Japanese";
    case GREEK_CHARSET:
      return "Greek";
    case RUSSIAN_CHARSET:
      return "Cyrillic";
    case EASTEUROPE_CHARSET:
      return "Central European";
    default:
      // Charsets not named here get an empty script name.
      return "";
  }
}

// Compares case-insensitively for ASCII letters only: lowercase a-z are shifted by 32 to
// uppercase, and other bytes must match exactly.
bool SameNameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = (a[i] >= 'a' && a[i] <= 'z') ? char(a[i] - 32) : a[i];
    const char y = (b[i] >= 'a' && b[i] <= 'z') ? char(b[i] - 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

// snprintf truncates to size-1 characters and always writes a terminating NUL, so the fixed-size
// name fields stay terminated.
void CopyName(char* to, size_t size, const std::string& from) { std::snprintf(to, size, "%s", from.c_str()); }

ENUMLOGFONTEXA Described(const InstalledFont& f, BYTE charset) {
  ENUMLOGFONTEXA e{};
  LOGFONTA& l = e.elfLogFont;
  l.lfHeight = kEnumeratedHeight;
  // Every face reports the same cell: width 16*2/5 = 6.
  l.lfWidth = kEnumeratedHeight * 2 / 5;
  l.lfWeight = f.weight;
  l.lfItalic = f.italic ? 1 : 0;
  l.lfCharSet = charset;
  l.lfPitchAndFamily = f.pitchAndFamily;
  CopyName(l.lfFaceName, sizeof l.lfFaceName, f.family);
  CopyName(e.elfFullName, sizeof e.elfFullName, f.fullName);
  CopyName(e.elfStyle, sizeof e.elfStyle, f.style);
  CopyName(e.elfScript, sizeof e.elfScript, ScriptName(charset));
  return e;
}

TEXTMETRICA MetricsOf(const ENUMLOGFONTEXA& e) {
  TEXTMETRICA m{};
  m.tmHeight = kEnumeratedHeight;
  // Derived from the 16-pixel height: ascent 12, descent 4, internal leading 16/6 = 2, average
  // width 6, maximum width 12.
  m.tmAscent = kEnumeratedHeight * 4 / 5;
  m.tmDescent = m.tmHeight - m.tmAscent;
  m.tmInternalLeading = kEnumeratedHeight / 6;
  m.tmAveCharWidth = e.elfLogFont.lfWidth;
  m.tmMaxCharWidth = m.tmAveCharWidth * 2;
  m.tmWeight = e.elfLogFont.lfWeight;
  m.tmDigitizedAspectX = 96;
  m.tmDigitizedAspectY = 96;
  m.tmFirstChar = 0x20;
  m.tmLastChar = 0xFF;
  m.tmDefaultChar = '?';
  m.tmBreakChar = ' ';
  m.tmItalic = e.elfLogFont.lfItalic;
  m.tmPitchAndFamily = e.elfLogFont.lfPitchAndFamily;
  m.tmCharSet = e.elfLogFont.lfCharSet;
  return m;
}

// The faces the enumeration reports, in order: every face of the named family, or the first
// face of every family when no name is given.
std::vector<const InstalledFont*> Matching(const std::vector<InstalledFont>& fonts, const std::string& face) {
  std::vector<const InstalledFont*> found;
  for (const InstalledFont& f : fonts) {
    if (!face.empty()) {
      // A named face matches its family case-insensitively, but de-duplication below compares
      // family names exactly.
      if (SameNameNoCase(f.family, face)) found.push_back(&f);
      continue;
    }
    bool seen = false;
    // A linear scan of the faces kept so far. With the system list this keeps Arial, Times New
    // Roman, Courier New, MS Sans Serif, Symbol and MS Gothic.
    for (const InstalledFont* other : found) seen = seen || other->family == f.family;
    if (!seen) found.push_back(&f);
  }
  return found;
}

// Keeps at most room-1 characters so the name plus its NUL fits the LOGFONT field; with room 32, a
// 40-character name becomes 31.
std::string Cut(const std::string& s, size_t room) { return s.size() < room ? s : s.substr(0, room - 1); }

}  // namespace

int EnumFontFamiliesExA(HDC dc, const LOGFONTA* font, FONTENUMPROCA proc, LPARAM param, DWORD) {
  const DWORD type = GetObjectType(dc);
  // Returns 0 without calling back when an argument is null or the handle is neither a DC nor a
  // memory DC.
  if (font == nullptr || proc == nullptr || (type != OBJ_DC && type != OBJ_MEMDC)) return 0;
  // strnlen is bounded because lfFaceName need not be NUL-terminated. An empty name selects one
  // face per family.
  const std::string face(font->lfFaceName, strnlen(font->lfFaceName, sizeof font->lfFaceName));
  // Iterating a private copy keeps the pointers from Matching valid. The mutex is also not held
  // while the callback runs.
  const std::vector<InstalledFont> fonts = platform::InstalledFonts();  // the callback may install fonts
  int answer = 1;
  for (const InstalledFont* f : Matching(fonts, face)) {
    for (const BYTE charset : f->charsets) {
      // DEFAULT_CHARSET accepts every charset of a face; any other value reports only faces that
      // list exactly that charset.
      if (font->lfCharSet != DEFAULT_CHARSET && font->lfCharSet != charset) continue;
      const ENUMLOGFONTEXA described = Described(*f, charset);
      const TEXTMETRICA metrics = MetricsOf(described);
      // The pointers refer to locals that are valid only during the call. The LOGFONTA is the
      // first member of the full ENUMLOGFONTEXA, so callbacks may read the full name, style and
      // script through it.
      answer = proc(&described.elfLogFont, &metrics, f->fontType, param);
      if (answer == 0) return 0;
    }
  }
  // Gives the last callback's answer, or 1 if nothing matched; a callback returning 0 stops the
  // enumeration with 0.
  return answer;
}

namespace platform {

std::vector<InstalledFont> InstalledFonts() {
  FontList& list = TheFonts();
  std::lock_guard<std::mutex> guard(list.mutex);
  // Counting copies lets callers see how often the whole list was duplicated, including once per
  // enumeration.
  ++list.copies;
  return list.fonts;
}

std::optional<InstalledFont> InstalledFontAt(size_t index) {
  FontList& list = TheFonts();
  std::lock_guard<std::mutex> guard(list.mutex);
  // An index past the end gives nullopt rather than a face.
  if (index >= list.fonts.size()) return std::nullopt;
  return list.fonts[index];
}

size_t InstalledFontCount() {
  FontList& list = TheFonts();
  std::lock_guard<std::mutex> guard(list.mutex);
  return list.fonts.size();
}

uint64_t InstalledFontListCopies() {
  FontList& list = TheFonts();
  std::lock_guard<std::mutex> guard(list.mutex);
  return list.copies;
}

void InstallFont(const InstalledFont& font) {
  // Faces without a family name are ignored.
  if (font.family.empty()) return;
  InstalledFont f = font;
  f.family = Cut(f.family, LF_FACESIZE);
  f.style = Cut(f.style, LF_FACESIZE);
  f.fullName = Cut(f.fullName, LF_FULLFACESIZE);
  // A face with no charsets gets ANSI, so it still appears in a DEFAULT_CHARSET enumeration.
  if (f.charsets.empty()) f.charsets = {ANSI_CHARSET};
  FontList& list = TheFonts();
  std::lock_guard<std::mutex> guard(list.mutex);
  // New faces go to the end, after the system faces in enumeration order.
  list.fonts.push_back(std::move(f));
}

void ResetFonts() {
  FontList& list = TheFonts();
  std::lock_guard<std::mutex> guard(list.mutex);
  // Restores the 15 system faces and drops installed ones; the copy count is left as it is.
  list.fonts = SystemFonts();
}

}  // namespace platform
