// The stand-in host's text composer: sets one story's text through its chain of frames (the
// text boxes of a chain, in order), column by column and line by line, with advances from real
// font metrics, and keeps the result until it is asked to compose again. Rules: docs/composer.md.
//
// The composer knows nothing of the host's story or box model: the host hands it the story's
// text and runs (StoryContent) and the geometry of each box (FrameGeometry), and reads back
// lines, the frames' spans, the overflow and the boxes' 76-byte line records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hostsim/FontMetrics.h"
#include "hostsim/Hyphenation.h"

namespace hostsim {

// Lengths are in points unless said otherwise.

enum class TextAlign : uint8_t { kLeft, kCentre, kRight, kJustify, kJustifyAll };

// Character attributes from `start` (a UTF-16 offset) to the next run's start.
struct CharRun {
  int32_t start = 0;
  std::string family = "Times";
  std::string style = "Regular";
  double size = 12;
  double leading = 0;          // above 0: absolute; otherwise automatic (the paragraph's percentage of size)
  double tracking = 0;         // thousandths of an em after each character
  double horizontalScale = 1;  // 1 = 100 %
  bool kerning = true;
  bool ligatures = true;
  bool operator==(const CharRun&) const = default;
};

// Paragraph attributes from `start` on; a paragraph takes the run in force at its first character.
struct ParaRun {
  int32_t start = 0;
  TextAlign align = TextAlign::kLeft;
  double leftIndent = 0;
  double rightIndent = 0;
  double firstLineIndent = 0;  // added to the left indent on a paragraph's first line; may be negative
  double spaceBefore = 0;
  double spaceAfter = 0;
  double autoLeading = 1.2;      // automatic leading as a fraction of the size
  std::vector<double> tabStops;  // from the column's left edge; then every 36 pt
  bool hyphenate = false;        // words that do not fit are hyphenated (by the language's patterns)
  // A justified paragraph's lines may narrow their word spaces down to this fraction of their
  // width (1: they only widen).
  double minWordSpacing = 1;
  int32_t language = 0;          // the host's language code
  bool operator==(const ParaRun&) const = default;
};

// A box anchored in the text: the character at `position` is set as an object of this size,
// standing on the baseline. A box anchored with a position of its own stands off the line and
// takes no room in it.
struct InlineObject {
  int32_t position = 0;
  double width = 0;
  double height = 0;
  bool ownPosition = false;
  bool operator==(const InlineObject&) const = default;
};

struct StoryContent {
  std::u16string text;
  std::vector<CharRun> charRuns;  // by start; none: one default run
  std::vector<ParaRun> paraRuns;
  std::vector<InlineObject> inlineObjects;
  bool operator==(const StoryContent&) const = default;
};

// One text box of the chain, in its own coordinates (0,0 = its top left corner).
struct FrameGeometry {
  double width = 0;
  double height = 0;
  double insetTop = 0, insetLeft = 0, insetBottom = 0, insetRight = 0;
  int32_t columns = 1;
  double gutter = 0;
  double firstBaselineMin = 0;  // the first baseline of a column lies at least this far below its top
  bool operator==(const FrameGeometry&) const = default;
};

// Line flags (the 16-bit word at byte 4 of a line record).
enum LineFlag : uint16_t {
  kLineParagraphStart = 0x0001,  // first line of a paragraph
  kLineParagraphEnd = 0x0002,    // ends its paragraph (or the story)
  kLineForcedBreak = 0x0004,     // ends with a forced line break
  kLineHyphenated = 0x0008,      // broken after a hyphen or at a discretionary hyphen
  kLineJustified = 0x0010,       // its spaces are stretched (or narrowed) to the measure
  kLineColumnStart = 0x0020,     // first line of its column
  kLineEmpty = 0x0040,           // no visible character (an empty paragraph)
  kLineStoryEnd = 0x0080,        // the story's last line
  kLineBrokenInWord = 0x0100,    // a word wider than the measure was broken where the measure ended
  kLineColumnEnd = 0x0200,       // last line of its column
  kLineDescentBelow = 0x0800,    // its descenders reach below the column's bottom
  kLineReserved1000 = 0x1000,    // never set by this composer
  kLineBoxEnd = 0x8000,          // the end record of a box (no line)
};

struct ComposedLine {
  int32_t frame = 0;
  int32_t column = 0;
  int32_t first = 0;  // UTF-16 offset of its first character
  int32_t count = 0;  // characters, the ending break included
  uint16_t flags = 0;
  int32_t spaces = 0;       // spaces inside the line (the stretchable ones of a justified line)
  double spaceWidth = 0;    // their width as set naturally
  double left = 0;          // where the measure starts (column left plus indent), frame coordinates
  double width = 0;         // the measure
  double textLeft = 0;      // where the first glyph starts after alignment
  double naturalWidth = 0;  // the set characters' width, trailing spaces left out
  double baseline = 0;      // frame coordinates, down from the frame's top
  double ascent = 0, descent = 0, leading = 0;
  // Where an "indent here" of the paragraph, in this line or before it, puts the left edge of the
  // paragraph's following lines (from the column's left); below 0: none.
  double indentHere = -1;
};

// Where a character stands in the line that holds it, in frame coordinates: its left edge lies at
// textLeft + offset.
struct CharacterPlace {
  int32_t line = 0;     // the line's number within its frame
  double textLeft = 0;  // where the line's text starts after alignment
  double baseline = 0;
  double offset = 0;   // from textLeft: the advances before the character, spaces stretched
  double advance = 0;  // the character's own; 0 for a break or the end of the text
};

// What the last composition put in one frame.
struct FrameSpan {
  int32_t firstLine = 0;  // index into Lines()
  int32_t lineCount = 0;
  int32_t startChar = 0;  // first character set in the frame (where the previous frame ended)
  int32_t endChar = 0;    // first character not set in the frame or before it
};

struct ComposerStats {
  int64_t compositions = 0;    // Compose() calls that set lines
  int64_t linesComposed = 0;   // lines set anew (reused lines not counted)
  int64_t framesComposed = 0;  // frames set anew
  int64_t preparations = 0;    // times the text was measured and shaped
};

// The line record the host hands out per line of a box: 76 bytes, the host's byte order.
inline constexpr size_t kLineRecordSize = 76;
inline constexpr size_t kLineRecordFlagsOffset = 4;
inline constexpr size_t kLineRecordTextEndOffset = 36;
// A line's top less the top of its box's first line (0 in the end record).
inline constexpr size_t kLineRecordDepthOffset = 60;
// In the end record's text-end field: the story's text does not all fit in its chain.
inline constexpr int32_t kTextOverflowMarker = 0x7CCCCCCC;

// Points as 16.16 (truncated toward zero, kept within the 32-bit range; not a number: 0), as the
// line records hold lengths.
int32_t ToFixed(double points);

struct PreparedStory;  // the measured text (the composer's own)

class StoryComposer {
 public:
  explicit StoryComposer(FontLibrary& fonts = FontLibrary::Shared(),
                         Hyphenator& hyphenator = Hyphenator::Shared());

  // Changes wait for the next Compose(). New content is measured again on that call and sets
  // every frame anew; a frame's new geometry sets that frame and those after it anew.
  void SetContent(StoryContent content);
  void SetFrames(std::vector<FrameGeometry> frames);
  void SetFrame(size_t index, const FrameGeometry& frame);
  const StoryContent& content() const { return content_; }
  const std::vector<FrameGeometry>& frames() const { return frames_; }

  // Composes from the first changed frame on; nothing happens when nothing changed. Frames after
  // the changed ones whose text starts where it started before keep their lines.
  void Compose();
  bool NeedsComposition() const { return staleFrom_ != kUpToDate; }

  // The last composition.
  const std::vector<ComposedLine>& Lines() const { return lines_; }
  size_t FrameCount() const { return spans_.size(); }
  FrameSpan Span(size_t frame) const { return frame < spans_.size() ? spans_[frame] : FrameSpan{}; }
  bool Overflow() const { return overflow_; }
  int32_t SetLength() const { return setLength_; }  // characters set in the whole chain
  // The frame's line records, its end record last (see docs/composer.md); empty for a frame the
  // last composition did not have.
  std::vector<uint8_t> LineRecords(size_t frame) const;
  // Where the last composition set the character at the position (the text's length: the end of
  // the text) in the frame; none when another frame holds it or it was not set.
  std::optional<CharacterPlace> PlaceOf(size_t frame, int32_t position) const;

  const ComposerStats& stats() const { return stats_; }

 private:
  static constexpr size_t kUpToDate = SIZE_MAX;
  void MarkChanged(size_t frame);
  int32_t ComposeFrame(const PreparedStory& s, size_t frame, int32_t position);
  int32_t KeepFrames(size_t from, const std::vector<ComposedLine>& oldLines,
                     const std::vector<FrameSpan>& oldSpans, const std::vector<int32_t>& oldStart,
                     const std::vector<int32_t>& oldEnd);

  FontLibrary& fonts_;
  Hyphenator& hyphenator_;
  StoryContent content_;
  std::vector<FrameGeometry> frames_;
  size_t staleFrom_ = 0;    // first frame to set anew
  size_t lastChanged_ = 0;  // frames after this one kept their geometry
  bool contentChanged_ = true;
  std::shared_ptr<const PreparedStory> prepared_;
  std::vector<ComposedLine> lines_;
  std::vector<FrameSpan> spans_;
  // Composition positions at each frame's start and end: UTF-16 offsets, one more than the
  // length for the empty line after a final paragraph end.
  std::vector<int32_t> frameStart_;
  std::vector<int32_t> frameEnd_;
  bool overflow_ = false;
  int32_t setLength_ = 0;
  ComposerStats stats_;
};

}  // namespace hostsim
