// Font resolution (fontconfig), metrics (FreeType) and shaping (HarfBuzz) for the stand-in
// host's text composer.
#include "hostsim/FontMetrics.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include <hb.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <iterator>
#include <mutex>
#include <optional>
#include <system_error>

#include "SystemLibrary.h"

namespace hostsim {

namespace {

// fontconfig, FreeType and HarfBuzz are loaded with the first font asked for, not with the
// program: a run that sets no text never loads them.
enum FontLibraryFile { kFontconfig, kFreeType, kHarfBuzz };
// Library file names indexed by the FontLibraryFile enumerators, so the order of this array must
// match the order of the enum.
constexpr const char* kFontLibraryFiles[] = {"libfontconfig.so.1", "libfreetype.so.6", "libharfbuzz.so.0"};
// Each entry pairs a function with the library it comes from; the list is expanded twice, once to
// declare a typed pointer per function and once to bind them all, so adding a function takes one
// line here.
#define VORN_FONT_FUNCTIONS(X)                     \
  X(kFreeType, FT_Done_Face)                       \
  X(kFreeType, FT_Done_FreeType)                   \
  X(kFreeType, FT_Get_Advance)                     \
  X(kFreeType, FT_Get_Char_Index)                  \
  X(kFreeType, FT_Get_First_Char)                  \
  X(kFreeType, FT_Get_Next_Char)                   \
  X(kFreeType, FT_Get_Sfnt_Table)                  \
  X(kFreeType, FT_Init_FreeType)                   \
  X(kFreeType, FT_New_Face)                        \
  X(kFontconfig, FcConfigBuildFonts)               \
  X(kFontconfig, FcConfigCreate)                   \
  X(kFontconfig, FcConfigDestroy)                  \
  X(kFontconfig, FcConfigParseAndLoadFromMemory)   \
  X(kFontconfig, FcConfigSubstitute)               \
  X(kFontconfig, FcDefaultSubstitute)              \
  X(kFontconfig, FcFontMatch)                      \
  X(kFontconfig, FcInitLoadConfigAndFonts)         \
  X(kFontconfig, FcPatternAddBool)                 \
  X(kFontconfig, FcPatternAddInteger)              \
  X(kFontconfig, FcPatternAddString)               \
  X(kFontconfig, FcPatternCreate)                  \
  X(kFontconfig, FcPatternDestroy)                 \
  X(kFontconfig, FcPatternGetInteger)              \
  X(kFontconfig, FcPatternGetString)               \
  X(kFontconfig, FcWeightFromOpenType)             \
  X(kHarfBuzz, hb_blob_create_from_file)           \
  X(kHarfBuzz, hb_blob_destroy)                    \
  X(kHarfBuzz, hb_buffer_add_utf16)                \
  X(kHarfBuzz, hb_buffer_allocation_successful)    \
  X(kHarfBuzz, hb_buffer_clear_contents)           \
  X(kHarfBuzz, hb_buffer_create)                   \
  X(kHarfBuzz, hb_buffer_destroy)                  \
  X(kHarfBuzz, hb_buffer_get_glyph_infos)          \
  X(kHarfBuzz, hb_buffer_get_glyph_positions)      \
  X(kHarfBuzz, hb_buffer_guess_segment_properties) \
  X(kHarfBuzz, hb_face_create)                     \
  X(kHarfBuzz, hb_face_destroy)                    \
  X(kHarfBuzz, hb_feature_from_string)             \
  X(kHarfBuzz, hb_font_create)                     \
  X(kHarfBuzz, hb_font_destroy)                    \
  X(kHarfBuzz, hb_shape)

// One pointer per listed function, typed from the library's own declaration through decltype; each
// stays null until it is bound.
struct FontFunctions {
#define VORN_FONT_POINTER(file, name) decltype(&::name) name = nullptr;
  VORN_FONT_FUNCTIONS(VORN_FONT_POINTER)
#undef VORN_FONT_POINTER
};

// The libraries' functions; null when a library or a function of it cannot be loaded (the
// composer then uses built-in metrics).
const FontFunctions* LoadedFunctions() {
  // A function-local static initialised by a lambda: loading and binding run once, on the first
  // call, and the outcome is kept for the rest of the run, including a null one, so a failed load
  // is not tried again.
  static const FontFunctions* const loaded = []() -> const FontFunctions* {
    // Static storage, so the returned pointer stays valid after the lambda has finished.
    static FontFunctions functions;
    void* libraries[std::size(kFontLibraryFiles)];
    for (size_t i = 0; i < std::size(kFontLibraryFiles); ++i)
      libraries[i] = LoadSystemLibrary(kFontLibraryFiles[i]);
    bool bound = true;
// BindFunction is written before the && so that it is called for every listed function even after
// an earlier one fails; bound ends true only if every binding succeeded.
#define VORN_FONT_BIND(file, name) bound = BindFunction(libraries[file], #name, functions.name) && bound;
    VORN_FONT_FUNCTIONS(VORN_FONT_BIND)
#undef VORN_FONT_BIND
    return bound ? &functions : nullptr;
  }();
  return loaded;
}

// The system's font folders and the caches fontconfig keeps of them, without the system's
// rules for choosing fonts: parsing those takes most of fontconfig's start-up, and the composer
// chooses families itself (CandidateFamilies). When FONTCONFIG_FILE names a configuration, or
// the folders cannot be set up, the system's whole configuration is loaded.
constexpr char kFontFolders[] = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>
)";

// First tries a configuration made only of the folder list above, and falls back to the system's
// full configuration when FONTCONFIG_FILE is set or either step fails.
FcConfig* LoadSystemFonts(const FontFunctions& fn) {
  if (std::getenv("FONTCONFIG_FILE") == nullptr) {
    if (FcConfig* config = fn.FcConfigCreate()) {
      // FcFalse is fontconfig's complain flag: a parse failure stays silent here because the full
      // configuration is loaded instead.
      if (fn.FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontFolders),
                                            FcFalse) &&
          fn.FcConfigBuildFonts(config))
        return config;
      // The partial configuration is destroyed before the fallback, so only one configuration is
      // ever returned.
      fn.FcConfigDestroy(config);
    }
  }
  // This can return null; FontLibrary stores the result and Face matches no fonts while it is
  // null.
  return fn.FcInitLoadConfigAndFonts();
}

// The functions where a loaded font shows that they are there.
const FontFunctions& Fn() { return *LoadedFunctions(); }

}  // namespace

// Library-wide handles, released in reverse order of creation. Fn() is reached only when a handle
// is set, and the constructor sets them only after the functions have loaded.
struct FontLibrary::State {
  FT_Library ft = nullptr;
  FcConfig* fc = nullptr;
  hb_buffer_t* buffer = nullptr;
  ~State() {
    if (buffer) Fn().hb_buffer_destroy(buffer);
    if (fc) Fn().FcConfigDestroy(fc);
    if (ft) Fn().FT_Done_FreeType(ft);
  }
};

// The FreeType face and the HarfBuzz font of one font file; the HarfBuzz font is released first.
struct FontFace::Handles {
  FT_Face face = nullptr;
  hb_font_t* font = nullptr;
  ~Handles() {
    if (font) Fn().hb_font_destroy(font);
    if (face) Fn().FT_Done_Face(face);
  }
};

namespace {

// Letters and digits of a name, lower case: "Times New Roman" and "TimesNewRoman" compare equal.
std::string Folded(std::string_view name) {
  // Example: "Times New Roman" becomes "timesnewroman". Spaces and punctuation are dropped, while
  // bytes with the high bit set (the parts of non-ASCII UTF-8 characters) are kept as they are.
  std::string out;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z')
      out.push_back(char(c - 'A' + 'a'));
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c & 0x80))
      out.push_back(c);
  }
  return out;
}

// A substring test, not a word test: "bookman" matches "book", which is why callers order their
// checks with care.
template <typename Words>
bool HasAny(const std::string& folded, const Words& words) {
  return std::any_of(std::begin(words), std::end(words),
                     [&](std::string_view w) { return folded.find(w) != std::string::npos; });
}

// Lets a braced list of words be passed in place.
bool Has(const std::string& folded, std::initializer_list<std::string_view> words) {
  return HasAny(folded, words);
}

// The code point that starts at text[i].
char32_t CodePointAt(std::u16string_view text, size_t i) {
  // Joins a high and a low surrogate. For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
  // = 0x1F600. A lone surrogate is returned as it is. The caller must keep i below text.size().
  const char16_t u = text[i];
  if (u >= 0xD800 && u < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
    return 0x10000 + ((char32_t(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
  return u;
}

// file is the font's path; index selects the face within a collection file; family is the matched
// name as fontconfig spells it.
struct FontMatch {
  std::string file, family, style;
  int index = 0;
};

// fontconfig's best font for a family and traits; with exact set, only a font of that family.
std::optional<FontMatch> MatchFamily(FcConfig* fc, const std::string& family, StyleTraits traits,
                                     bool exact) {
  FcPattern* pattern = Fn().FcPatternCreate();
  Fn().FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  Fn().FcPatternAddInteger(pattern, FC_WEIGHT, traits.weight);
  Fn().FcPatternAddInteger(pattern, FC_SLANT, traits.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  Fn().FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Substitution can add aliases and default values to the pattern before matching.
  Fn().FcConfigSubstitute(fc, pattern, FcMatchPattern);
  Fn().FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // FcFontMatch returns its best font even when the family differs, so the family is checked
  // below.
  FcPattern* found = Fn().FcFontMatch(fc, pattern, &result);
  Fn().FcPatternDestroy(pattern);
  if (!found) return std::nullopt;
  std::optional<FontMatch> match;
  FcChar8* file = nullptr;
  FcChar8* name = nullptr;
  // A match with no file name yields nullopt.
  if (Fn().FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
    FontMatch m;
    m.file = reinterpret_cast<const char*>(file);
    // index keeps 0 when the pattern has no index.
    Fn().FcPatternGetInteger(found, FC_INDEX, 0, &m.index);
    FcChar8* style = nullptr;
    if (Fn().FcPatternGetString(found, FC_STYLE, 0, &style) == FcResultMatch)
      m.style = reinterpret_cast<const char*>(style);
    // A font can list several family names, such as localised ones. The first is kept as the
    // default, and any name that folds equal to the request is used instead and accepts the match.
    for (int n = 0; Fn().FcPatternGetString(found, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
      const std::string candidate = reinterpret_cast<const char*>(name);
      if (n == 0) m.family = candidate;
      if (Folded(candidate) == Folded(family)) {
        m.family = candidate;
        match = m;
        break;
      }
    }
    // A non-exact request accepts whatever fontconfig offered, under that font's first family
    // name.
    if (!match && !exact) match = m;
  }
  // The pattern is destroyed only after its strings have been copied, because the getters return
  // pointers into the pattern.
  Fn().FcPatternDestroy(found);
  return match;
}

}  // namespace

namespace {

// A weight word of a name, fontconfig's scale; -1 when the name has none.
int WeightOfWords(const std::string& s) {
  // Order matters because the tests are substrings: "extrabold" and "semibold" come before "bold",
  // and "extralight" comes before "light". For example, "semibold" gives 180 and the bare "b" or
  // "bi" gives 200.
  if (Has(s, {"extrabold", "ultrabold"})) return 205;
  if (Has(s, {"semibold", "demibold", "demi"})) return 180;
  if (Has(s, {"black", "heavy"})) return 210;
  if (Has(s, {"bold"}) || s == "b" || s == "bi") return 200;
  if (Has(s, {"medium"})) return 100;
  if (Has(s, {"extralight", "ultralight"})) return 40;
  if (Has(s, {"thin", "hairline"})) return 0;
  if (Has(s, {"light"})) return 50;
  if (Has(s, {"book"})) return 75;
  return -1;
}

// An OpenType weight written as a number of the name ("900", "300 Italic"), on fontconfig's
// scale; -1 when the name has none.
int NumericWeight(std::string_view name) {
  // Scans runs of digits; only a run of exactly three digits in 100..999 counts. For example, "300
  // Italic" gives FcWeightFromOpenType(300). Accumulation stops once value passes 1000, so long
  // runs cannot overflow and simply fail the length test.
  for (size_t i = 0; i < name.size();) {
    if (name[i] < '0' || name[i] > '9') {
      ++i;
      continue;
    }
    size_t j = i;
    int value = 0;
    while (j < name.size() && name[j] >= '0' && name[j] <= '9' && value <= 1000)
      value = value * 10 + (name[j++] - '0');
    if (j - i == 3 && value >= 100 && value <= 1000) {
      if (const FontFunctions* fn = LoadedFunctions()) return fn->FcWeightFromOpenType(value);
      // Without fontconfig, 600 and above maps to bold (200) and everything lower maps to regular
      // (80).
      return value >= 600 ? 200 : 80;  // no font is matched without fontconfig: bold or regular
    }
    i = j;
  }
  return -1;
}

// The folded style name without InDesign's "$ID/" prefix.
std::string FoldedStyle(std::string_view style) {
  // Example: "$ID/Regular" folds to "idregular" and then becomes "regular". Any folded style that
  // begins with "id" is trimmed the same way.
  std::string s = Folded(style);
  if (s.starts_with("id")) s = s.substr(2);  // InDesign's "$ID/Regular"
  return s;
}

// Families that set text as wide as the family asked for (by the start of its folded name), or
// come closest to its design; the first match counts.
struct Substitute {
  std::string_view prefix;
  std::string_view family;
};
// Each prefix is tested against the folded family and the first match wins, so "arialnarrow" and
// "helveticanarrow" must stay ahead of "arial" and "helvetica".
constexpr Substitute kSubstitutes[] = {
    {"times", "Liberation Serif"},
    {"tmsrmn", "Liberation Serif"},
    {"arialnarrow", "Nimbus Sans Narrow"},
    {"helveticanarrow", "Nimbus Sans Narrow"},
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"courier", "Liberation Mono"},
    {"calibri", "Carlito"},
    {"cambria", "Caladea"},
    {"palatino", "P052"},
    {"bookantiqua", "P052"},
    {"centuryschoolbook", "C059"},
    {"newcenturyschlbk", "C059"},
    {"newcenturyschoolbook", "C059"},
    {"bookman", "URW Bookman"},
    {"itcbookman", "URW Bookman"},
    {"avantgarde", "URW Gothic"},
    {"itcavantgarde", "URW Gothic"},
    {"centurygothic", "URW Gothic"},
    {"zapfchancery", "Z003"},
    {"itczapfchancery", "Z003"},
};

// Words of family names by their look. Sans serif faces that set narrower than Arial, about as
// Calibri does: humanist faces and the American gothics.
constexpr std::string_view kNarrowSansWords[] = {"gill",   "myriad", "optima",   "candara",    "corbel",
                                                 "cronos", "syntax", "franklin", "newsgothic", "tradegothic"};
constexpr std::string_view kMonoWords[] = {"mono",     "courier",      "consol", "typewriter", "sourcecode",
                                           "firacode", "lettergothic", "andale", "menlo",      "monaco"};
constexpr std::string_view kSansWords[] = {
    "sans",       "gothic",   "grotesk", "grotesque",    "helvetica", "arial",   "futura",
    "frutiger",   "univers",  "verdana", "tahoma",       "calibri",   "carlito", "segoe",
    "interstate", "avenir",   "optima",  "trebuchet",    "geneva",    "impact",  "eurostile",
    "gotham",     "corbel",   "candara", "lucidagrande", "roboto",    "lato",    "montserrat",
    "raleway",    "officina", "rotis",   "syntax",       "akzidenz"};
constexpr std::string_view kSerifWords[] = {
    "serif",      "times",      "roman",     "minion",  "garamond",  "georgia",  "palatino",  "baskerville",
    "caslon",     "bodoni",     "mincho",    "cambria", "caladea",   "century",  "didot",     "antiqua",
    "alegreya",   "goudy",      "bembo",     "bergamo", "bookman",   "charter",  "clarendon", "cheltenham",
    "perpetua",   "plantin",    "sabon",     "utopia",  "slab",      "rockwell", "jenson",    "trajan",
    "constantia", "cochin",     "hoefler",   "janson",  "kepler",    "mrseaves", "oldstyle",  "meridien",
    "melior",     "egyptienne", "excelsior", "sylfaen", "chaparral", "warnock",  "libertine", "gabriola",
    "chancery",   "script",     "brush"};

}  // namespace

// Example: "Bold Italic" folds to "bolditalic", which gives italic and weight 200. The numeric
// weight is read from the raw style and wins over weight words; with neither, the weight is 80.
StyleTraits TraitsOfStyle(std::string_view style) {
  const std::string s = FoldedStyle(style);
  StyleTraits t;
  t.italic = Has(s, {"italic", "oblique", "kursiv", "slanted"}) || s == "i" || s == "bi";
  const int numeric = NumericWeight(style);
  const int words = WeightOfWords(s);
  t.weight = numeric >= 0 ? numeric : words >= 0 ? words : 80;
  return t;
}

// The family's name is consulted only when the style names no weight. Example: "Franklin Gothic
// Demi" with "Regular" gives 180 from "demi". Families starting with "book" are skipped, because
// their "book" would otherwise read as weight 75.
StyleTraits TraitsOfFace(std::string_view family, std::string_view style) {
  StyleTraits t = TraitsOfStyle(style);
  if (NumericWeight(style) >= 0 || WeightOfWords(FoldedStyle(style)) >= 0) return t;
  // The family's own words ("Franklin Gothic Demi"), after the words that only name it.
  const std::string f = Folded(family);
  const int fromFamily = NumericWeight(family) >= 0 ? NumericWeight(family) : WeightOfWords(f);
  if (fromFamily >= 0 && !f.starts_with("book")) t.weight = fromFamily;
  return t;
}

// Order matters: mono words are tested first and narrow words before sans, since "gillsans" also
// contains "sans". A name that matches no list counts as sans.
FontClass ClassOfFamily(std::string_view family) {
  const std::string f = Folded(family);
  if (HasAny(f, kMonoWords)) return FontClass::kMono;
  if (HasAny(f, kNarrowSansWords)) return FontClass::kNarrowSans;
  if (HasAny(f, kSansWords) || f.starts_with("din")) return FontClass::kSans;
  if (HasAny(f, kSerifWords)) return FontClass::kSerif;
  return FontClass::kSans;
}

// Example: "Times New Roman" gives Times New Roman, Liberation Serif, DejaVu Serif, DejaVu Sans.
// The serif class's own Liberation Serif is dropped as a duplicate. DejaVu Sans always ends the
// list.
std::vector<std::string> CandidateFamilies(std::string_view family) {
  std::vector<std::string> out;
  auto add = [&](std::string_view name) {
    if (std::find(out.begin(), out.end(), name) == out.end()) out.emplace_back(name);
  };
  const std::string f = Folded(family);
  // A name that folds to nothing, such as punctuation only, is left out, so matching starts with
  // the substitutes.
  if (!f.empty()) add(family);
  for (const Substitute& s : kSubstitutes) {
    if (f.starts_with(s.prefix)) {
      add(s.family);
      break;
    }
  }
  switch (ClassOfFamily(family)) {
    case FontClass::kMono:
      add("Liberation Mono");
      add("DejaVu Sans Mono");
      break;
    case FontClass::kSerif:
      add("Liberation Serif");
      add("DejaVu Serif");
      break;
    case FontClass::kNarrowSans:
      add("Carlito");
      add("Liberation Sans");
      break;
    case FontClass::kSans:
      add("Liberation Sans");
      break;
  }
  add("DejaVu Sans");
  return out;
}

// ---- FontFace ----

FontFace::FontFace(FontLibrary& library, std::unique_ptr<Handles> handles)
    : library_(library), handles_(std::move(handles)) {
  // A face without handles stands for built-in metrics; its members keep their initial values.
  if (!handles_) return;
  FT_Face face = handles_->face;
  unitsPerEm_ = face->units_per_EM;
  // The typographic ascender and descender (the height of the lower-case ascenders and the depth
  // of the descenders), else the font's line metrics, which leave room for accents as well.
  const auto* os2 = static_cast<const TT_OS2*>(Fn().FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // The OS/2 typographic values are used only when the table exists, its version is not 0xFFFF,
  // and both signs are as expected.
  const bool typo =
      os2 != nullptr && os2->version != 0xFFFF && os2->sTypoAscender > 0 && os2->sTypoDescender < 0;
  const double ascender = typo ? os2->sTypoAscender : face->ascender;
  const double descender = typo ? os2->sTypoDescender : face->descender;
  // Dividing by units per em gives fractions of an em; for example, an ascender of 1854 on 2048
  // units is about 0.905. The descent is stored as a positive value.
  if (ascender > 0) ascent_ = ascender / unitsPerEm_;
  if (descender < 0) descent_ = -descender / unitsPerEm_;
  // One cache slot per glyph, where -1 means the advance has not been read yet.
  glyphAdvance_.assign(size_t(std::max<FT_Long>(face->num_glyphs, 0)), -1);
}

FontFace::~FontFace() = default;

// A face with built-in metrics claims every character.
bool FontFace::HasChar(char32_t c) const {
  return !handles_ || Fn().FT_Get_Char_Index(handles_->face, c) != 0;
}

uint32_t FontFace::GlyphOf(char32_t c) const {
  return handles_ ? Fn().FT_Get_Char_Index(handles_->face, c) : 0;
}

// Walks the whole character map on every call and returns the lowest code point mapped to the
// glyph, or 0 when none is.
char32_t FontFace::CharOfGlyph(uint32_t glyph) const {
  if (!handles_ || glyph == 0) return 0;
  char32_t best = 0;
  FT_UInt g = 0;
  for (FT_ULong c = Fn().FT_Get_First_Char(handles_->face, &g); g != 0;
       c = Fn().FT_Get_Next_Char(handles_->face, c, &g)) {
    if (g == glyph && (best == 0 || c < best)) best = char32_t(c);
  }
  return best;
}

// With built-in metrics every character is half an em wide. A missing glyph, or one outside the
// cache, has no advance at all.
double FontFace::CharAdvance(char32_t c) {
  if (!handles_) return 0.5;
  const FT_UInt glyph = Fn().FT_Get_Char_Index(handles_->face, c);
  if (glyph == 0 || glyph >= glyphAdvance_.size()) return 0;
  int32_t& cached = glyphAdvance_[glyph];
  if (cached < 0) {
    FT_Fixed advance = 0;
    // FT_LOAD_NO_SCALE gives font units, which are divided by units per em below. A failed read
    // caches 0, so it is not tried again.
    cached =
        Fn().FT_Get_Advance(handles_->face, glyph, FT_LOAD_NO_SCALE, &advance) == 0 ? int32_t(advance) : 0;
  }
  return cached / unitsPerEm_;
}

// Adds each cluster's advance in ems at the index of the cluster's first UTF-16 unit and marks
// that index in clusterStart. The values are added, not assigned, so the caller supplies the
// starting values. end is clamped to all three sizes.
void FontFace::Shape(std::u16string_view text, size_t begin, size_t end, const ShapeOptions& options,
                     std::vector<double>& out, std::vector<uint8_t>& clusterStart) {
  end = std::min({end, text.size(), out.size(), clusterStart.size()});
  if (begin >= end) return;
  hb_buffer_t* buffer = library_.state_ ? library_.state_->buffer : nullptr;
  if (!handles_ || !buffer) {
    for (size_t i = begin; i < end; ++i) {
      // With built-in metrics the low half of a surrogate pair is skipped, so a supplementary
      // character counts as one cluster of half an em.
      if (text[i] >= 0xDC00 && text[i] < 0xE000 && i > begin && CodePointAt(text, i - 1) >= 0x10000) continue;
      out[i] += 0.5;
      clusterStart[i] = 1;
    }
    return;
  }
  Fn().hb_buffer_clear_contents(buffer);
  // The whole text is passed as context, with the item limited to begin..end, so shaping sees the
  // neighbouring characters while cluster values remain indices into the full text.
  Fn().hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), int(text.size()),
                           unsigned(begin), int(end - begin));
  Fn().hb_buffer_guess_segment_properties(buffer);
  // At most two features, one for each option that is turned off; otherwise the font's defaults
  // apply.
  hb_feature_t features[2];
  unsigned featureCount = 0;
  if (!options.kerning) Fn().hb_feature_from_string("kern=0", -1, &features[featureCount++]);
  if (!options.ligatures) Fn().hb_feature_from_string("liga=0", -1, &features[featureCount++]);
  Fn().hb_shape(handles_->font, buffer, features, featureCount);
  unsigned count = 0;
  const hb_glyph_info_t* info = Fn().hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = Fn().hb_buffer_get_glyph_positions(buffer, nullptr);
  for (unsigned g = 0; g < count; ++g) {
    const size_t cluster = info[g].cluster;
    // Glyphs whose cluster falls outside the range are ignored.
    if (cluster < begin || cluster >= end) continue;
    double advance = pos[g].x_advance / unitsPerEm_;
    // Glyph 0 means the font lacks the character; its width is then taken from the fallback face
    // when that face has it. The fallback face itself keeps its own width.
    if (info[g].codepoint == 0) {
      FontFace& fallback = library_.Fallback();
      const char32_t c = CodePointAt(text, cluster);
      if (&fallback != this && fallback.HasChar(c)) advance = fallback.CharAdvance(c);
    }
    // Several glyphs of one cluster, such as a base and its marks, add up at the same index.
    out[cluster] += advance;
    clusterStart[cluster] = 1;
  }
}

// ---- FontLibrary ----

FontLibrary::FontLibrary() : state_(std::make_unique<State>()) {
  const FontFunctions* fn = LoadedFunctions();
  if (fn == nullptr) return;  // every face gets built-in metrics
  // When FreeType fails to start, ft stays null and Face never matches a font.
  if (fn->FT_Init_FreeType(&state_->ft) != 0) state_->ft = nullptr;
  state_->fc = LoadSystemFonts(*fn);
  state_->buffer = fn->hb_buffer_create();
  // hb_buffer_create does not return null on failure, so allocation is checked explicitly; a null
  // buffer makes Shape use built-in metrics.
  if (!fn->hb_buffer_allocation_successful(state_->buffer)) {
    fn->hb_buffer_destroy(state_->buffer);
    state_->buffer = nullptr;
  }
}

FontLibrary::~FontLibrary() {
  // byRequest_ holds raw pointers into faces_, so it is emptied first.
  byRequest_.clear();
  faces_.clear();  // before the FreeType library they came from
}

namespace {

// started runs the loading once, made carries the result, and library owns it after Shared
// collects it.
struct SharedLoading {
  std::once_flag started;
  std::future<std::unique_ptr<FontLibrary>> made;
  std::unique_ptr<FontLibrary> library;
};

SharedLoading& Loading() {
  static SharedLoading loading;
  return loading;
}

// Starts making the shared library once: on a thread of its own (async), or where it is first
// asked for (deferred, also when no thread can be started).
void StartMakingShared(std::launch how) {
  SharedLoading& loading = Loading();
  // Whichever of StartLoadingShared and Shared runs first picks the launch policy; later calls do
  // nothing. std::async with std::launch::async throws system_error when no thread can start, and
  // the deferred retry then runs the construction on get().
  std::call_once(loading.started, [&loading, how] {
    const auto make = [] { return std::make_unique<FontLibrary>(); };
    try {
      loading.made = std::async(how, make);
    } catch (const std::system_error&) {
      loading.made = std::async(std::launch::deferred, make);
    }
  });
}

}  // namespace

void FontLibrary::StartLoadingShared() { StartMakingShared(std::launch::async); }

FontLibrary& FontLibrary::Shared() {
  // On the first call, Shared waits for the thread or runs the deferred construction in place.
  // Ownership moves into loading.library, which keeps the library for the rest of the program.
  static FontLibrary* const library = [] {
    StartMakingShared(std::launch::deferred);
    SharedLoading& loading = Loading();
    loading.library = loading.made.get();
    return loading.library.get();
  }();
  return *library;
}

FontFace& FontLibrary::Face(std::string_view family, std::string_view style) {
  // The cache key is the family and style joined by a newline. Every request is cached, including
  // one that ends in built-in metrics, so fontconfig is asked only once per pair.
  std::string key(family);
  key.append("\n").append(style);
  auto it = byRequest_.find(key);
  if (it != byRequest_.end()) return *it->second;
  FontFace* face = nullptr;
  const StyleTraits traits = TraitsOfFace(family, style);
  const std::vector<std::string> candidates = CandidateFamilies(family);
  // The loop runs one step past the candidates. Each candidate must match its own family exactly,
  // and the extra last step asks for "sans-serif" and takes whatever fontconfig offers. Without
  // fontconfig or FreeType no step runs.
  for (size_t i = 0; !face && state_->fc && state_->ft && i <= candidates.size(); ++i) {
    const bool last = i == candidates.size();
    auto match = MatchFamily(state_->fc, last ? std::string("sans-serif") : candidates[i], traits, !last);
    if (!match) continue;
    face = Open(match->file, match->index, match->family, match->style);
  }
  if (!face) {
    // The built-in face lives under the key "\n", which no key from Open can equal, since those
    // always end in at least one digit.
    auto& builtin = faces_["\n"];
    if (!builtin) {
      builtin.reset(new FontFace(*this, nullptr));
      builtin->family_ = "(built-in metrics)";
    }
    face = builtin.get();
  }
  byRequest_.emplace(std::move(key), face);
  return *face;
}

FontFace* FontLibrary::Open(const std::string& file, int index, const std::string& family,
                            const std::string& style) {
  // Faces are shared by file and index, so different requests that resolve to the same font get
  // one FontFace and one glyph cache.
  const std::string key = file + "\n" + std::to_string(index);
  auto known = faces_.find(key);
  if (known != faces_.end()) return known->second.get();
  auto handles = std::make_unique<FontFace::Handles>();
  // A failed open returns null and Face moves on to the next candidate.
  if (Fn().FT_New_Face(state_->ft, file.c_str(), index, &handles->face) != 0) {
    handles->face = nullptr;
    return nullptr;
  }
  // Bitmap fonts and fonts with zero units per em are rejected because advances are divided by
  // units per em; the handles are released on return.
  if (!FT_IS_SCALABLE(handles->face) || handles->face->units_per_EM == 0) return nullptr;
  // HarfBuzz reads the file on its own. The blob and face are released right after the font is
  // made, because the HarfBuzz font keeps its own reference to them.
  hb_blob_t* blob = Fn().hb_blob_create_from_file(file.c_str());
  hb_face_t* hbFace = Fn().hb_face_create(blob, unsigned(index));
  handles->font = Fn().hb_font_create(hbFace);
  Fn().hb_face_destroy(hbFace);
  Fn().hb_blob_destroy(blob);
  auto made = std::unique_ptr<FontFace>(new FontFace(*this, std::move(handles)));
  made->family_ = family;
  made->style_ = style;
  made->file_ = file;
  return faces_.emplace(key, std::move(made)).first->second.get();
}

FontFace& FontLibrary::Fallback() {
  // Resolved on first use and kept. Because it goes through Face, this can be the built-in face
  // when DejaVu Sans cannot be found.
  if (!fallback_) fallback_ = &Face("DejaVu Sans", "Regular");
  return *fallback_;
}

}  // namespace hostsim
