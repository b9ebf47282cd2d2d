// The composer's line breaking and placement, its incremental recomposition and the boxes' line
// records.
#include "hostsim/Composer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ComposerText.h"
#include "hostsim/Hyphenation.h"

namespace hostsim {

namespace {

constexpr double kSlack = 1.0 / 65536;  // a line fits when it passes its room by at most this
constexpr double kDefaultTabInterval = 36;
constexpr int32_t kMaxColumns = 64;
constexpr double kMaxLength = 100000;

// One column of a frame, in frame coordinates.
struct Column {
  double left = 0, top = 0, width = 0, bottom = 0;
};

double Finite(double v, double lo = 0) { return std::isfinite(v) ? std::clamp(v, lo, kMaxLength) : 0.0; }

Column ColumnOf(const FrameGeometry& f, int32_t columns, int32_t c) {
  const double gutter = Finite(f.gutter);
  const double inner = Finite(f.width) - Finite(f.insetLeft) - Finite(f.insetRight);
  const double width = (inner - (columns - 1) * gutter) / columns;
  Column col;
  col.left = Finite(f.insetLeft) + c * (width + gutter);
  col.top = Finite(f.insetTop);
  col.width = width;
  col.bottom = Finite(f.height) - Finite(f.insetBottom);
  return col;
}

// Where the text goes on after a line that ends with a column or box break.
enum class Jump : uint8_t { kNone, kNextColumn, kNextFrame };

// Where a line ends: the composition position after it, what it holds and how it ended.
struct LineBreak {
  int32_t end = 0;
  double natural = 0;
  uint16_t flags = 0;
  int32_t spaces = 0;
  double spaceWidth = 0;  // of the spaces inside the line
  bool placed = true;     // false: not one character fits the measure
  Jump jump = Jump::kNone;
};

// Whether a line fits its measure. Its inner spaces may give up part of their width in a
// justified paragraph, down to its minimum word spacing. It may pass the measure by one unit of
// the precision the host measures glyphs with, a thousandth of an em of the size at its end: the
// stand-in's fonts differ from those they stand for by a kerning pair here and there, and text
// the host sets exactly to the measure must fit it here too.
class Room {
 public:
  Room(const PreparedStory& s, double measure, const ParaRun& para) : s_(s), measure_(measure + kSlack) {
    if (para.align == TextAlign::kJustify || para.align == TextAlign::kJustifyAll)
      narrowing_ = 1 - para.minWordSpacing;
  }
  // A line `width` wide with `spaces` of inner spaces' width, whose last character is at `last`.
  bool Fits(double width, double spaces, int32_t last) const {
    const double narrowest = width - spaces * narrowing_;
    return narrowest <= measure_ || narrowest <= measure_ + s_.runs[s_.RunAt(last)].size / 1000;
  }

 private:
  const PreparedStory& s_;
  double measure_;
  double narrowing_ = 0;
};

// The advance of a tab that starts at x (from the column's left): to the next stop, never past
// the measure's right edge.
double TabAdvance(const ParaRun& para, double x, double right) {
  double stop = 0;
  auto it = std::upper_bound(para.tabStops.begin(), para.tabStops.end(), x + kSlack);
  if (it != para.tabStops.end())
    stop = *it;
  else
    stop = (std::floor((x + kSlack) / kDefaultTabInterval) + 1) * kDefaultTabInterval;
  return std::max(0.0, std::min(stop, right) - x);
}

// A character that belongs to a word: it neither breaks nor separates (a discretionary hyphen
// belongs to its word).
bool InWord(const PreparedStory& s, int32_t i) {
  if (i < 0 || i >= s.length || s.ObjectAt(i) != nullptr) return false;
  const CharClass c = ClassOf(s.text[size_t(i)]);
  return c == CharClass::kOrdinary || c == CharClass::kSoftHyphen;
}

// Punctuation that may stand before or after a word that is hyphenated.
bool Punctuation(char16_t c) { return !IsWordLetter(c) && !(c >= '0' && c <= '9'); }

// The hyphenation break of the word that holds position i (the first character that did not fit
// the line from p): the last point of the word's letters whose part, with a hyphen, fits the
// measure. A word is hyphenated when it is letters only, punctuation before and after aside;
// x is the width of the line from p up to `from`, a position of the same word, and `spaces` and
// `spaceWidth` the spaces before it.
LineBreak HyphenateWord(const PreparedStory& s, int32_t p, int32_t from, double x, int32_t i, const Room& room,
                        const ParaRun& para, int32_t spaces, double spaceWidth, Hyphenator& hyphenator) {
  // A word is looked at no further than the longest word the host hyphenates (with punctuation
  // around it), so that a long run of letters costs no more per line than a word does.
  constexpr int32_t kReach = 2 * Hyphenator::kMaxWordLetters;
  int32_t start = from, end = i;
  while (InWord(s, start - 1))
    if (--start < from - kReach) return {-1};
  while (InWord(s, end))
    if (++end > i + kReach) return {-1};
  int32_t core = start, coreEnd = end;
  while (core < end && Punctuation(s.text[size_t(core)])) ++core;
  while (coreEnd > core && Punctuation(s.text[size_t(coreEnd) - 1])) --coreEnd;
  for (int32_t k = core; k < coreEnd; ++k)
    if (!IsWordLetter(s.text[size_t(k)])) return {-1};
  const std::u16string_view letters(s.text.data() + core, size_t(coreEnd - core));
  const std::vector<int32_t>& points = hyphenator.Points(para.language, letters);
  for (auto it = points.rbegin(); it != points.rend(); ++it) {
    const int32_t h = core + *it;  // the line holds [p, h)
    if (h <= p || h > i || !s.clusterStart[size_t(h)]) continue;
    double width = x;
    for (int32_t k = from; k < h; ++k) width += s.advance[size_t(k)];
    width += s.runs[s.RunAt(h - 1)].hyphenAdvance;
    if (room.Fits(width, spaceWidth, h - 1)) return {h, width, kLineHyphenated, spaces, spaceWidth};
  }
  return {-1};
}

// The longest line from p that fits the measure: broken after spaces, hyphens and ideographs, at
// discretionary hyphens, at a hyphenation point of the word that does not fit (when the
// paragraph hyphenates), or, when no such break fits, where the measure ends. Spaces at the
// line's end and the tracking after its last character hang; a justified paragraph's inner
// spaces may narrow to its minimum word spacing.
LineBreak FindBreak(const PreparedStory& s, int32_t p, double indent, double measure, const ParaRun& para,
                    Hyphenator& hyphenator) {
  if (p >= s.length) return {s.limit, 0, kLineParagraphEnd | kLineEmpty};
  const Room room(s, measure, para);
  // ink: the width up to the last character that is not a space; trail: that character's
  // tracking, which hangs.
  double x = 0, ink = 0, trail = 0;
  bool inked = false;
  int32_t inner = 0, pending = 0;  // spaces inside the line, and those after its last character
  double innerWidth = 0, pendingWidth = 0;
  int32_t word = p;  // where the word being set starts (within the line), and the width before it
  double wordX = 0;
  LineBreak best;
  best.end = -1;
  for (int32_t i = p; i < s.length; ++i) {
    const CharClass cls = ClassOf(s.text[size_t(i)]);
    if (EndsParagraph(cls)) {
      const Jump jump = cls == CharClass::kColumnBreak ? Jump::kNextColumn
                        : cls == CharClass::kBoxBreak  ? Jump::kNextFrame
                                                       : Jump::kNone;
      return {i + 1, ink - trail, uint16_t(kLineParagraphEnd | (!inked && i == p ? kLineEmpty : 0)),
              inner, innerWidth, true, jump};
    }
    if (cls == CharClass::kLineEnd) return {i + 1, ink - trail, kLineForcedBreak, inner, innerWidth};
    if (!s.clusterStart[size_t(i)]) continue;
    if (cls == CharClass::kSpace) {
      x += s.advance[size_t(i)];
      ++pending;
      pendingWidth += s.advance[size_t(i)];
      if (inked) best = {i + 1, ink - trail, 0, inner, innerWidth};
      word = i + 1;
      wordX = x;
      continue;
    }
    if (cls == CharClass::kSoftHyphen) {
      const double hyphen = s.runs[s.RunAt(i)].hyphenAdvance;
      if (inked && room.Fits(ink + hyphen, innerWidth, i))
        best = {i + 1, ink + hyphen, kLineHyphenated, inner, innerWidth};
      continue;
    }
    const double w =
        cls == CharClass::kTab ? TabAdvance(para, indent + x, indent + measure) : s.advance[size_t(i)];
    // A character without a glyph leaves the tracking of the one before it hanging.
    const double t = cls == CharClass::kControl || cls == CharClass::kIndentHere ? trail : s.tracking[size_t(i)];
    if (!room.Fits(x + w - t, innerWidth + pendingWidth, i)) {
      if (para.hyphenate && InWord(s, i)) {
        const LineBreak h = HyphenateWord(s, p, word, wordX, i, room, para, inner, innerWidth, hyphenator);
        if (h.end > std::max(best.end, p)) return h;
      }
      if (best.end > p) return best;
      if (i == p) return {p, 0, 0, 0, 0, false};
      return {i, ink - trail, kLineBrokenInWord, inner, innerWidth};
    }
    x += w;
    ink = x;
    trail = t;
    inked = true;
    inner += pending;
    innerWidth += pendingWidth;
    pending = 0;
    pendingWidth = 0;
    const bool hyphenBreak = cls == CharClass::kHyphen && i > p && i + 1 < s.length &&
                             ClassOf(s.text[size_t(i) - 1]) == CharClass::kOrdinary &&
                             ClassOf(s.text[size_t(i) + 1]) == CharClass::kOrdinary;
    if (hyphenBreak)
      best = {i + 1, ink - trail, kLineHyphenated, inner, innerWidth};
    else if (cls == CharClass::kIdeograph)
      best = {i + 1, ink - trail, 0, inner, innerWidth};
    if (cls != CharClass::kOrdinary || s.ObjectAt(i) != nullptr) {
      word = i + 1;
      wordX = x;
    }
  }
  return {s.length, ink - trail, kLineParagraphEnd, inner, innerWidth};
}

struct LineMetrics {
  double ascent = 0, descent = 0, leading = 0;
};

// The tallest ascent, descent and leading of the characters of [p, end); an empty line takes the
// character before it.
LineMetrics MetricsOf(const PreparedStory& s, int32_t p, int32_t end, const ParaRun& para) {
  if (s.length == 0) return {};
  const int32_t from = std::min(p, s.length - 1);
  const int32_t to = std::max(std::min(end, s.length), from + 1);
  LineMetrics m;
  for (size_t r = s.RunAt(from); r < s.runs.size() && s.runs[r].start < to; ++r) {
    const MeasuredRun& run = s.runs[r];
    if (run.end <= from) continue;
    m.ascent = std::max(m.ascent, run.ascent);
    m.descent = std::max(m.descent, run.descent);
    m.leading = std::max(m.leading, run.leading > 0 ? run.leading : para.autoLeading * run.size);
  }
  auto it = std::lower_bound(s.objects.begin(), s.objects.end(), from,
                             [](const InlineObject& o, int32_t pos) { return o.position < pos; });
  for (; it != s.objects.end() && it->position < to; ++it) {
    m.ascent = std::max(m.ascent, it->height);
    const MeasuredRun& run = s.runs[s.RunAt(it->position)];
    m.leading = std::max(m.leading, run.leading > 0 ? run.leading : para.autoLeading * it->height);
  }
  return m;
}

// Where the text starts after alignment, and whether the spaces are stretched or narrowed: a
// justified paragraph's lines but its last, and any of its lines that fits only with its spaces
// narrowed.
void Align(ComposedLine& line, TextAlign align) {
  const double slack = std::max(0.0, line.width - line.naturalWidth);
  const bool last = (line.flags & (kLineParagraphEnd | kLineForcedBreak | kLineStoryEnd)) &&
                    line.naturalWidth <= line.width + kSlack;
  line.textLeft = line.left;
  switch (align) {
    case TextAlign::kRight:
      line.textLeft += slack;
      break;
    case TextAlign::kCentre:
      line.textLeft += slack / 2;
      break;
    case TextAlign::kJustify:
    case TextAlign::kJustifyAll:
      if (line.spaces > 0 && (!last || align == TextAlign::kJustifyAll)) line.flags |= kLineJustified;
      break;
    case TextAlign::kLeft:
      break;
  }
}

void Put16(uint8_t* at, int64_t v) {
  const uint16_t u = uint16_t(std::clamp<int64_t>(v, 0, 0xFFFF));
  std::memcpy(at, &u, 2);
}

void Put32(uint8_t* at, int32_t v) { std::memcpy(at, &v, 4); }

// The advances of a set line from its first character on, as the line breaker counted them (tabs
// from the measure's start), and what a justified line's spaces add: the room left shared evenly
// among them, or, on a line set narrower than its natural width, each narrowed in proportion to
// its width.
class LineWalk {
 public:
  LineWalk(const PreparedStory& s, const ComposedLine& line, const ParaRun& para, double indent)
      : s_(s), para_(para), indent_(indent), measure_(line.width), spaces_(line.spaces) {
    if ((line.flags & kLineJustified) && line.spaces > 0) {
      const double room = line.width - line.naturalWidth;
      if (room >= 0)
        stretch_ = room / line.spaces;
      else if (line.spaceWidth > 0)
        narrowing_ = room / line.spaceWidth;
    }
  }
  // The width of the character at p, where the walk stands; a stretched space with its stretch.
  double Width(int32_t p) const { return Natural(p) + Stretch(p); }
  void Pass(int32_t p) {
    if (Stretches(p)) {
      stretched_ += Stretch(p);
      ++passedSpaces_;
    }
    x_ += Natural(p);
  }
  double Offset() const { return x_ + stretched_; }

 private:
  CharClass ClassAt(int32_t p) const {
    return p >= 0 && p < s_.length && s_.clusterStart[size_t(p)] ? ClassOf(s_.text[size_t(p)])
                                                                 : CharClass::kControl;
  }
  bool Stretches(int32_t p) const { return ClassAt(p) == CharClass::kSpace && passedSpaces_ < spaces_; }
  double Stretch(int32_t p) const { return Stretches(p) ? stretch_ + Natural(p) * narrowing_ : 0; }
  double Natural(int32_t p) const {
    if (p < 0 || p >= s_.length || !s_.clusterStart[size_t(p)]) return 0;
    switch (ClassAt(p)) {
      case CharClass::kTab:
        return TabAdvance(para_, indent_ + x_, indent_ + measure_);
      case CharClass::kSoftHyphen:
      case CharClass::kParagraphEnd:
      case CharClass::kColumnBreak:
      case CharClass::kBoxBreak:
      case CharClass::kLineEnd:
        return 0;
      default:
        return s_.advance[size_t(p)];
    }
  }

  const PreparedStory& s_;
  const ParaRun& para_;
  double indent_, measure_;
  int32_t spaces_;
  double stretch_ = 0;    // added to each stretched space
  double narrowing_ = 0;  // times each space's width, added to it (below 0)
  double x_ = 0;          // from the line's text start, unstretched (tabs are set from it)
  double stretched_ = 0;  // what the stretched spaces passed add
  int32_t passedSpaces_ = 0;
};

// Sets lines into one column from position q on; answers the position after its last line.
class ColumnSetter {
 public:
  ColumnSetter(const PreparedStory& s, std::vector<ComposedLine>& lines, const FrameGeometry& frame,
               Hyphenator& hyphenator)
      : s_(s), lines_(lines), frame_(frame), hyphenator_(hyphenator) {}

  // Whether the last column set ended with a box break: the frame takes no more text.
  bool frameEnded() const { return frameEnded_; }

  int32_t Set(int32_t frameIndex, int32_t columnIndex, const Column& col, int32_t q) {
    const size_t firstLine = lines_.size();
    frameEnded_ = false;
    double lastBaseline = 0, spaceAfter = 0;
    while (q < s_.limit) {
      const bool paraStart = s_.ParagraphStartsAt(q);
      const ParaRun& para = s_.ParaAt(q);
      const double right = std::max(0.0, para.rightIndent);
      double indent = std::max(0.0, para.leftIndent + (paraStart ? para.firstLineIndent : 0));
      // An "indent here" earlier in the paragraph sets the left edge of its following lines, where
      // it leaves them room.
      const double here = paraStart || lines_.empty() ? -1 : lines_.back().indentHere;
      if (here >= 0 && col.width - here - right > kSlack) indent = here;
      const double measure = col.width - indent - right;
      if (!(measure > kSlack)) break;
      const LineBreak lb = FindBreak(s_, q, indent, measure, para, hyphenator_);
      if (!lb.placed) break;
      const LineMetrics m = MetricsOf(s_, q, lb.end, para);
      const bool first = lines_.size() == firstLine;
      const double baseline =
          first ? col.top + std::max(m.ascent, Finite(frame_.firstBaselineMin))
                : lastBaseline + spaceAfter + (paraStart ? para.spaceBefore : 0) + m.leading;
      if (baseline > col.bottom + kSlack) break;
      ComposedLine line;
      line.frame = frameIndex;
      line.column = columnIndex;
      line.first = std::min(q, s_.length);
      line.count = std::min(lb.end, s_.length) - line.first;
      line.flags = lb.flags | (paraStart ? kLineParagraphStart : 0) | (first ? kLineColumnStart : 0);
      if (lb.end >= s_.limit) line.flags |= kLineStoryEnd | kLineParagraphEnd;
      if (baseline + m.descent > col.bottom + kSlack) line.flags |= kLineDescentBelow;
      line.spaces = lb.spaces;
      line.spaceWidth = lb.spaceWidth;
      line.left = col.left + indent;
      line.width = measure;
      line.naturalWidth = lb.natural;
      line.baseline = baseline;
      line.ascent = m.ascent;
      line.descent = m.descent;
      line.leading = m.leading;
      Align(line, para.align);
      line.indentHere = (lb.flags & kLineParagraphEnd) ? -1 : IndentHereAfter(line, para, indent, col, here);
      lines_.push_back(line);
      lastBaseline = baseline;
      spaceAfter = (lb.flags & kLineParagraphEnd) ? para.spaceAfter : 0;
      q = lb.end;
      if (lb.jump != Jump::kNone) {
        frameEnded_ = lb.jump == Jump::kNextFrame;
        break;
      }
    }
    if (lines_.size() > firstLine) lines_.back().flags |= kLineColumnEnd;
    return q;
  }

 private:
  // The indent of the paragraph's lines after the line: where the line's last "indent here"
  // stands (from the column's left), else the one in force before it.
  double IndentHereAfter(const ComposedLine& line, const ParaRun& para, double indent, const Column& col,
                         double before) const {
    const int32_t end = line.first + line.count;
    auto it = std::lower_bound(s_.indentsHere.begin(), s_.indentsHere.end(), end);
    if (it == s_.indentsHere.begin() || *(it - 1) < line.first) return before;
    LineWalk walk(s_, line, para, indent);
    for (int32_t p = line.first; p < *(it - 1); ++p) walk.Pass(p);
    return line.textLeft - col.left + walk.Offset();
  }

  const PreparedStory& s_;
  std::vector<ComposedLine>& lines_;
  const FrameGeometry& frame_;
  Hyphenator& hyphenator_;
  bool frameEnded_ = false;
};

}  // namespace

int32_t ToFixed(double points) {
  const double v = points * 65536.0;
  if (!std::isfinite(v)) return 0;
  return int32_t(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

StoryComposer::StoryComposer(FontLibrary& fonts, Hyphenator& hyphenator)
    : fonts_(fonts), hyphenator_(hyphenator) {}

void StoryComposer::MarkChanged(size_t frame) {
  lastChanged_ = staleFrom_ == kUpToDate ? frame : std::max(lastChanged_, frame);
  staleFrom_ = std::min(staleFrom_, frame);
}

void StoryComposer::SetContent(StoryContent content) {
  content_ = std::move(content);
  contentChanged_ = true;
  MarkChanged(0);
}

void StoryComposer::SetFrames(std::vector<FrameGeometry> frames) {
  const size_t common = std::min(frames.size(), frames_.size());
  for (size_t i = 0; i < frames.size(); ++i)
    if (i >= common || !(frames[i] == frames_[i])) MarkChanged(i);
  if (frames.size() < frames_.size()) MarkChanged(frames.size());
  frames_ = std::move(frames);
}

void StoryComposer::SetFrame(size_t index, const FrameGeometry& frame) {
  if (index >= frames_.size() || frames_[index] == frame) return;
  frames_[index] = frame;
  MarkChanged(index);
}

void StoryComposer::Compose() {
  if (!NeedsComposition()) return;
  const bool reuse = !contentChanged_ && prepared_;
  if (contentChanged_ || !prepared_) {
    prepared_ = PrepareStory(content_, fonts_);
    ++stats_.preparations;
  }
  const PreparedStory& s = *prepared_;
  const size_t kept = reuse ? std::min({staleFrom_, spans_.size(), frames_.size()}) : 0;
  std::vector<ComposedLine> oldLines = std::move(lines_);
  std::vector<FrameSpan> oldSpans = std::move(spans_);
  std::vector<int32_t> oldStart = std::move(frameStart_), oldEnd = std::move(frameEnd_);
  const size_t keptLines = kept < oldSpans.size() ? size_t(oldSpans[kept].firstLine) : oldLines.size();
  lines_.assign(oldLines.begin(), oldLines.begin() + std::ptrdiff_t(keptLines));
  spans_.assign(oldSpans.begin(), oldSpans.begin() + std::ptrdiff_t(kept));
  frameStart_.assign(oldStart.begin(), oldStart.begin() + std::ptrdiff_t(kept));
  frameEnd_.assign(oldEnd.begin(), oldEnd.begin() + std::ptrdiff_t(kept));
  int32_t q = kept == 0 ? 0 : frameEnd_.back();
  for (size_t f = kept; f < frames_.size(); ++f) {
    const bool unchangedAfter = reuse && f > lastChanged_ && f < oldSpans.size();
    // The frame's lines stay when its text starts where it did, with the same indent in force.
    const double here = lines_.empty() ? -1 : lines_.back().indentHere;
    const int32_t before = unchangedAfter ? oldSpans[f].firstLine : 0;
    const double oldHere = before == 0 ? -1 : oldLines[size_t(before) - 1].indentHere;
    if (unchangedAfter && oldStart[f] == q && here == oldHere) {
      q = KeepFrames(f, oldLines, oldSpans, oldStart, oldEnd);
      break;
    }
    q = ComposeFrame(s, f, q);
  }
  // The empty line after a final paragraph end holds no text: the text fits without it.
  overflow_ = q < s.length;
  setLength_ = std::min(q, s.length);
  ++stats_.compositions;
  staleFrom_ = kUpToDate;
  lastChanged_ = 0;
  contentChanged_ = false;
}

int32_t StoryComposer::ComposeFrame(const PreparedStory& s, size_t f, int32_t q) {
  const FrameGeometry& frame = frames_[f];
  FrameSpan span;
  span.firstLine = int32_t(lines_.size());
  span.startChar = std::min(q, s.length);
  frameStart_.push_back(q);
  const int32_t columns = std::clamp(frame.columns, 1, kMaxColumns);
  ColumnSetter setter(s, lines_, frame, hyphenator_);
  for (int32_t c = 0; c < columns && q < s.limit && !setter.frameEnded(); ++c)
    q = setter.Set(int32_t(f), c, ColumnOf(frame, columns, c), q);
  span.lineCount = int32_t(lines_.size()) - span.firstLine;
  span.endChar = std::min(q, s.length);
  spans_.push_back(span);
  frameEnd_.push_back(q);
  stats_.linesComposed += span.lineCount;
  ++stats_.framesComposed;
  return q;
}

int32_t StoryComposer::KeepFrames(size_t from, const std::vector<ComposedLine>& oldLines,
                                  const std::vector<FrameSpan>& oldSpans,
                                  const std::vector<int32_t>& oldStart, const std::vector<int32_t>& oldEnd) {
  const size_t to = std::min(oldSpans.size(), frames_.size());
  const int32_t shift = int32_t(lines_.size()) - oldSpans[from].firstLine;
  const FrameSpan& last = oldSpans[to - 1];
  lines_.insert(lines_.end(), oldLines.begin() + oldSpans[from].firstLine,
                oldLines.begin() + last.firstLine + last.lineCount);
  for (size_t f = from; f < to; ++f) {
    FrameSpan span = oldSpans[f];
    span.firstLine += shift;
    spans_.push_back(span);
    frameStart_.push_back(oldStart[f]);
    frameEnd_.push_back(oldEnd[f]);
  }
  return oldEnd[to - 1];
}

std::vector<uint8_t> StoryComposer::LineRecords(size_t frame) const {
  if (frame >= spans_.size()) return {};
  const FrameSpan& span = spans_[frame];
  std::vector<uint8_t> out(size_t(span.lineCount + 1) * kLineRecordSize, 0);
  const int32_t length = prepared_ ? prepared_->length : 0;
  auto top = [&](int32_t i) {
    const ComposedLine& line = lines_[size_t(span.firstLine + i)];
    return ToFixed(line.baseline - line.ascent);
  };
  for (int32_t i = 0; i <= span.lineCount; ++i) {
    uint8_t* r = out.data() + size_t(i) * kLineRecordSize;
    Put16(r + 2, i);
    Put32(r + 56, int32_t(frame));
    Put32(r + 64, setLength_);
    Put32(r + 68, length);
    if (i == span.lineCount) {  // the end record
      Put16(r + kLineRecordFlagsOffset, kLineBoxEnd);
      Put32(r + 8, span.endChar);
      Put32(r + kLineRecordTextEndOffset, overflow_ ? kTextOverflowMarker : span.endChar);
      continue;
    }
    const ComposedLine& line = lines_[size_t(span.firstLine + i)];
    Put16(r + 0, line.column);
    Put16(r + kLineRecordFlagsOffset, line.flags);
    Put16(r + 6, line.spaces);
    Put32(r + 8, line.first);
    Put32(r + 12, line.count);
    Put32(r + 16, ToFixed(line.left));
    Put32(r + 20, top(i));
    Put32(r + 24, ToFixed(line.width));
    Put32(r + 28, ToFixed(line.baseline));
    Put32(r + 32, ToFixed(line.leading));
    Put32(r + kLineRecordTextEndOffset, line.first + line.count);
    Put32(r + 40, ToFixed(line.ascent));
    Put32(r + 44, ToFixed(line.descent));
    Put32(r + 48, ToFixed(line.naturalWidth));
    Put32(r + 52, ToFixed(line.textLeft));
    // The depth below the box's first line, so that the first line's top plus it is this top.
    Put32(r + kLineRecordDepthOffset,
          int32_t(std::clamp<int64_t>(int64_t(top(i)) - top(0), INT32_MIN, INT32_MAX)));
  }
  return out;
}

std::optional<CharacterPlace> StoryComposer::PlaceOf(size_t frame, int32_t position) const {
  if (frame >= spans_.size() || frame >= frames_.size() || !prepared_) return std::nullopt;
  const PreparedStory& s = *prepared_;
  const FrameSpan& span = spans_[frame];
  for (int32_t i = 0; i < span.lineCount; ++i) {
    const ComposedLine& line = lines_[size_t(span.firstLine + i)];
    const int32_t end = line.first + line.count;
    const bool holds =
        position >= line.first &&
        (position < end || (position == end && position == s.length && (line.flags & kLineStoryEnd)));
    if (!holds) continue;
    const FrameGeometry& f = frames_[frame];
    const double indent = line.left - ColumnOf(f, std::clamp(f.columns, 1, kMaxColumns), line.column).left;
    CharacterPlace place;
    place.line = i;
    place.textLeft = line.textLeft;
    place.baseline = line.baseline;
    LineWalk walk(s, line, s.ParaAt(line.first), indent);
    for (int32_t p = line.first; p < position; ++p) walk.Pass(p);
    place.offset = walk.Offset();
    place.advance = position < end ? walk.Width(position) : 0;
    return place;
  }
  return std::nullopt;
}

}  // namespace hostsim
