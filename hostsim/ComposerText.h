// The composer's measured text: what the line breaker reads, made once per content change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostsim/Composer.h"

namespace hostsim {

// How the line breaker treats a UTF-16 unit.
enum class CharClass : uint8_t {
  kOrdinary,
  kSpace,         // a breaking space: lines break after a run of them
  kParagraphEnd,  // CR, U+2029
  kColumnBreak,   // U+000B: ends the paragraph; the text goes on in the next column
  kBoxBreak,      // U+000C: ends the paragraph; the text goes on in the next frame
  kLineEnd,       // LF, U+2028, the host's new line (7): forced line break
  kTab,
  kSoftHyphen,  // U+00AD: a break with a hyphen, invisible otherwise
  kHyphen,      // a break after it inside a word
  kIdeograph,   // a break after it
  kIndentHere,  // the host's "indent here" (30): no width; the paragraph's later lines start where it stands
  kControl,     // no width, no glyph
};
CharClass ClassOf(char16_t c);
// A paragraph ends after the character: a paragraph end, column break or box break.
inline bool EndsParagraph(CharClass c) {
  return c == CharClass::kParagraphEnd || c == CharClass::kColumnBreak || c == CharClass::kBoxBreak;
}

// One character run with the numbers the composer needs, in points.
struct MeasuredRun {
  int32_t start = 0;
  int32_t end = 0;
  double size = 12;
  double ascent = 0;
  double descent = 0;
  double leading = 0;  // above 0: absolute
  double hyphenAdvance = 0;
};

struct PreparedStory {
  std::u16string text;
  int32_t length = 0;
  int32_t limit = 0;                  // length, plus 1 for the empty line after a final paragraph end
  std::vector<double> advance;        // each cluster's advance on its first unit
  std::vector<double> tracking;       // the part of it that is tracking: it hangs at a line's end
  std::vector<uint8_t> clusterStart;  // a line may start or break before this unit
  std::vector<MeasuredRun> runs;      // cover [0, length) in order; at least one
  std::vector<ParaRun> paras;         // by start, the first at 0, values within range
  std::vector<int32_t> paragraphStarts;
  std::vector<InlineObject> objects;  // by position
  std::vector<int32_t> indentsHere;   // positions of the "indent here" units, ascending

  size_t RunAt(int32_t pos) const;
  const ParaRun& ParaAt(int32_t pos) const;  // the run in force at the paragraph's first character
  bool ParagraphStartsAt(int32_t pos) const {
    return pos <= 0 || (pos <= length && EndsParagraph(ClassOf(text[size_t(pos) - 1])));
  }
  const InlineObject* ObjectAt(int32_t pos) const;
};

// Measures and shapes a story's content (values brought into range first).
std::shared_ptr<const PreparedStory> PrepareStory(const StoryContent& content, FontLibrary& fonts);

}  // namespace hostsim
