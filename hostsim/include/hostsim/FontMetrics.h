// The stand-in host's fonts: a family and style name resolved to an installed font file through
// fontconfig, its metrics read with FreeType and its text shaped with HarfBuzz. Faces and glyph
// advances are cached for the life of the process. The libraries stay behind this header.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

class FontLibrary;

// How a run of text is shaped.
struct ShapeOptions {
  bool kerning = true;
  bool ligatures = true;
};

// One resolved face. Lengths are in ems (1.0 = the font size).
class FontFace {
 public:
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& family() const { return family_; }  // the family actually used
  const std::string& style() const { return style_; }
  const std::string& file() const { return file_; }  // empty for the built-in metrics
  double ascent() const { return ascent_; }          // above the baseline, positive
  double descent() const { return descent_; }        // below the baseline, positive
  bool HasChar(char32_t c) const;
  // The face's glyph of a character (0 when it lacks one), and the lowest character the face sets
  // with a glyph (0 when none).
  uint32_t GlyphOf(char32_t c) const;
  char32_t CharOfGlyph(uint32_t glyph) const;
  // The advance of one character as the font sets it alone; 0 when the face lacks it.
  double CharAdvance(char32_t c);
  // Shapes text[begin, end) (the rest of text is context) and adds each cluster's advance to
  // out[i] of the cluster's first unit i; clusterStart[i] is set for every first unit. A
  // character this face lacks takes its advance from the library's fallback face.
  void Shape(std::u16string_view text, size_t begin, size_t end, const ShapeOptions& options,
             std::vector<double>& out, std::vector<uint8_t>& clusterStart);

 private:
  friend class FontLibrary;
  struct Handles;
  FontFace(FontLibrary& library, std::unique_ptr<Handles> handles);

  FontLibrary& library_;
  std::unique_ptr<Handles> handles_;  // null: built-in metrics (no font file could be loaded)
  std::string family_, style_, file_;
  double ascent_ = 0.8, descent_ = 0.2, unitsPerEm_ = 1000;
  std::vector<int32_t> glyphAdvance_;  // font units by glyph id, -1 not read yet
};

// Resolves a family and style name to the closest installed face: the family itself when it is
// installed; else a family that sets text as wide as the one asked for (Liberation for Times,
// Arial, Helvetica and Courier, Carlito for Calibri, ...); else the Liberation family of the
// name's class (serif, sans, monospace), then the DejaVu one; any font fontconfig offers; built-in
// metrics (0.5 em advances) when no font can be loaded at all. Within the family chosen,
// fontconfig takes the face nearest to the weight and slant the names ask for.
class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The library the stand-in host uses, made on first use.
  static FontLibrary& Shared();
  // Starts making the shared library on a thread of its own (loading the system's fonts takes
  // a host several milliseconds), so that a program can go on starting meanwhile; Shared() waits
  // for it. Made where it is first asked for when no thread can be started.
  static void StartLoadingShared();

  FontFace& Face(std::string_view family, std::string_view style);
  FontFace& Fallback();  // DejaVu Sans, for characters a face lacks
  size_t facesLoaded() const { return faces_.size(); }

 private:
  friend class FontFace;
  struct State;
  // The face of a font file, opened on first use; null when the file cannot be loaded.
  FontFace* Open(const std::string& file, int index, const std::string& family, const std::string& style);

  std::unique_ptr<State> state_;
  std::map<std::string, FontFace*> byRequest_;              // "family\nstyle" -> face
  std::map<std::string, std::unique_ptr<FontFace>> faces_;  // "file\nindex" -> face
  FontFace* fallback_ = nullptr;
};

// The weight (fontconfig's scale: 0 thin, 50 light, 80 regular, 180 semibold, 200 bold, 210 black)
// and italic flag a style name asks for; a number in the name is an OpenType weight ("900").
struct StyleTraits {
  int weight = 80;
  bool italic = false;
};
StyleTraits TraitsOfStyle(std::string_view style);
// The same for a face: the style's traits, or, when the style names no weight, the weight the
// family's name carries ("Franklin Gothic Demi", "Gill Sans Light").
StyleTraits TraitsOfFace(std::string_view family, std::string_view style);

// The look of a family by its name: monospaced, sans serif that sets narrower than Arial (as
// Calibri does: Gill Sans, Myriad, Franklin Gothic, ...), other sans serif (also the default) or
// serif.
enum class FontClass : uint8_t { kSerif, kSans, kNarrowSans, kMono };
FontClass ClassOfFamily(std::string_view family);

// The families tried for a requested family, in order (see FontLibrary).
std::vector<std::string> CandidateFamilies(std::string_view family);

}  // namespace hostsim
