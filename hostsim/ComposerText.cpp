// The composer's text measurement: runs brought into range, every cluster's advance from the
// shaped text, every run's vertical metrics.
#include "ComposerText.h"

#include <algorithm>
#include <cmath>

namespace hostsim {

namespace {

// A finite value kept within [lo, hi]; anything else becomes the fallback.
double Within(double v, double lo, double hi, double fallback) {
  // Non-finite values are replaced here because std::clamp would pass a NaN through unchanged: NaN
  // compares false against both bounds.
  if (!std::isfinite(v)) return fallback;
  return std::clamp(v, lo, hi);
}

// The bound for indents, paragraph spacing, tab stops, leading and the size of inline objects.
constexpr double kMaxLength = 100000;  // points; longer lengths are cut to this
// Only the smallest stops are kept, because the cut comes after sorting.
constexpr size_t kMaxTabStops = 256;

// Runs by start within [0, length], the first at 0, one run per start (the last given wins).
template <typename Run>
std::vector<Run> Ordered(std::vector<Run> runs, int32_t length) {
  // An empty list gets one default run, so the result always has a run that starts at 0.
  if (runs.empty()) runs.emplace_back();
  // Out-of-range starts are pulled to the nearest end. With length 10, a start of -5 becomes 0 and
  // a start of 40 becomes 10; two runs may then share a start.
  for (Run& r : runs) r.start = std::clamp(r.start, 0, length);
  // The stable sort keeps runs with equal starts in the order given, so the loop below overwrites
  // each one with the later one.
  std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.start < b.start; });
  std::vector<Run> out;
  for (Run& r : runs) {
    if (!out.empty() && out.back().start == r.start)
      out.back() = std::move(r);
    else
      out.push_back(std::move(r));
  }
  // The smallest start becomes 0 whatever it was, so the runs cover the text from its first unit.
  // Starts {3, 7} become {0, 7}.
  out.front().start = 0;
  return out;
}

// Each number is clamped to its range. A non-finite number takes its default instead: 0 for
// indents and spacing, 1.2 for autoLeading and 1 for minWordSpacing.
ParaRun SaneParagraph(ParaRun p) {
  p.leftIndent = Within(p.leftIndent, -kMaxLength, kMaxLength, 0);
  p.rightIndent = Within(p.rightIndent, -kMaxLength, kMaxLength, 0);
  p.firstLineIndent = Within(p.firstLineIndent, -kMaxLength, kMaxLength, 0);
  p.spaceBefore = Within(p.spaceBefore, 0, kMaxLength, 0);
  p.spaceAfter = Within(p.spaceAfter, 0, kMaxLength, 0);
  p.autoLeading = Within(p.autoLeading, 0, 50, 1.2);
  p.minWordSpacing = Within(p.minWordSpacing, 0, 1, 1);
  // Stops that are non-finite, not above 0, or past kMaxLength are dropped before sorting.
  // Duplicate stops stay.
  std::erase_if(p.tabStops, [](double t) { return !std::isfinite(t) || t <= 0 || t > kMaxLength; });
  std::sort(p.tabStops.begin(), p.tabStops.end());
  if (p.tabStops.size() > kMaxTabStops) p.tabStops.resize(kMaxTabStops);
  return p;
}

// A length in ems at the precision the host measures glyphs with: thousandths of an em (a
// cluster's glyphs with their kerning, as shaped).
double InThousandths(double ems) { return std::round(ems * 1000) / 1000; }

// Shapes text[begin, end) of one run, leaving out what the composer sets itself (breaks, tabs,
// discretionary hyphens, controls, anchored objects).
void ShapeRun(PreparedStory& s, FontFace& face, const CharRun& run, int32_t begin, int32_t end) {
  // The run's kerning and ligature settings go to every shaped stretch of the run.
  const ShapeOptions options{run.kerning, run.ligatures};
  int32_t i = begin;
  while (i < end) {
    // A unit is left out of shaping if it ends a paragraph or a line, is a tab, soft hyphen,
    // indent-here or control, or carries an inline object.
    auto skipped = [&](int32_t k) {
      const CharClass c = ClassOf(s.text[size_t(k)]);
      return EndsParagraph(c) || c == CharClass::kLineEnd || c == CharClass::kTab ||
             c == CharClass::kSoftHyphen || c == CharClass::kIndentHere || c == CharClass::kControl ||
             s.ObjectAt(k) != nullptr;
    };
    if (skipped(i)) {
      // Each unit left out is a cluster of its own, so a line may start or break at it. Only an
      // inline object gets a width here; the others keep the 0 that PrepareStory filled in.
      s.clusterStart[size_t(i)] = 1;
      if (const InlineObject* o = s.ObjectAt(i)) s.advance[size_t(i)] = o->width;
      ++i;
      continue;
    }
    // j runs to the next unit left out or to the run's end, so each Shape call gets the longest
    // stretch of plain text inside this run.
    int32_t j = i + 1;
    while (j < end && !skipped(j)) ++j;
    face.Shape(s.text, size_t(i), size_t(j), options, s.advance, s.clusterStart);  // in ems
    // Tracking is given in thousandths of an em and turned into points. Tracking 50 at size 12
    // gives 0.6 pt.
    const double tracking = run.tracking / 1000.0 * run.size;
    for (int32_t k = i; k < j; ++k) {
      double& a = s.advance[size_t(k)];
      const bool first = s.clusterStart[size_t(k)] != 0;
      // A cluster of 0.5234 em rounds to 0.523. At size 12 and scale 1 it takes 6.276 pt, plus 0.6
      // of tracking, making 6.876 pt. The cluster's other units get 0, so summing advances counts
      // each cluster once.
      a = first ? InThousandths(a) * run.size * run.horizontalScale + tracking : 0.0;
      s.tracking[size_t(k)] = first ? tracking : 0.0;
    }
    i = j;
  }
}

}  // namespace

// Single code points are matched first and ranges after them, so units such as 0x09 or 0x2028
// never fall into the ranges below. The last range covers kana, the CJK ideograph blocks and
// Hangul syllables.
CharClass ClassOf(char16_t c) {
  switch (c) {
    case 0x000D:
    case 0x2029:
      return CharClass::kParagraphEnd;
    case 0x000B:
      return CharClass::kColumnBreak;
    case 0x000C:
      return CharClass::kBoxBreak;
    case 0x0007:  // the host's new line within a paragraph
    case 0x000A:
    case 0x2028:
      return CharClass::kLineEnd;
    case 0x001E:  // the host's "indent here"
      return CharClass::kIndentHere;
    case 0x0009:
      return CharClass::kTab;
    case 0x00AD:
      return CharClass::kSoftHyphen;
    case 0x0020:
    case 0x1680:
    case 0x200B:
    case 0x205F:
    case 0x3000:
      return CharClass::kSpace;
    case 0x002D:
    case 0x2010:
    case 0x2012:
    case 0x2013:
    case 0x2014:
      return CharClass::kHyphen;
    case 0x007F:
    case 0xFEFF:
      return CharClass::kControl;
    default:
      break;
  }
  // Only C0 units without a case above reach this test, and they all become controls.
  if (c < 0x20) return CharClass::kControl;
  if (c >= 0x2000 && c <= 0x200A && c != 0x2007) return CharClass::kSpace;
  if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
      (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xAC00 && c <= 0xD7A3))
    return CharClass::kIdeograph;
  return CharClass::kOrdinary;
}

// upper_bound finds the first run that starts after pos; the run before it holds pos. With starts
// {0, 5, 9}, pos 5 gives index 1. A pos below 0 gives 0.
size_t PreparedStory::RunAt(int32_t pos) const {
  auto it = std::upper_bound(runs.begin(), runs.end(), pos,
                             [](int32_t p, const MeasuredRun& r) { return p < r.start; });
  return it == runs.begin() ? 0 : size_t(it - runs.begin()) - 1;
}

// The paragraph's first character is found first, so a paragraph run that starts in the middle of
// a paragraph does not affect it. With paragraphStarts {0, 10} and runs at {0, 12}, pos 15 gives
// the run at 0.
const ParaRun& PreparedStory::ParaAt(int32_t pos) const {
  auto start = std::upper_bound(paragraphStarts.begin(), paragraphStarts.end(), pos);
  const int32_t first = start == paragraphStarts.begin() ? 0 : *(start - 1);
  auto it = std::upper_bound(paras.begin(), paras.end(), first,
                             [](int32_t p, const ParaRun& r) { return p < r.start; });
  return it == paras.begin() ? paras.front() : *(it - 1);
}

// The binary search needs objects sorted by position, with at most one object per position;
// PrepareStory sets this up.
const InlineObject* PreparedStory::ObjectAt(int32_t pos) const {
  auto it = std::lower_bound(objects.begin(), objects.end(), pos,
                             [](const InlineObject& o, int32_t p) { return o.position < p; });
  return it != objects.end() && it->position == pos ? &*it : nullptr;
}

std::shared_ptr<const PreparedStory> PrepareStory(const StoryContent& content, FontLibrary& fonts) {
  auto s = std::make_shared<PreparedStory>();
  // The text is cut so that length and limit (length + 1) both fit in int32_t.
  s->text = content.text.substr(0, size_t(INT32_MAX - 2));
  s->length = int32_t(s->text.size());
  s->limit = s->length;
  // Text that ends with a paragraph end has one more, empty, line after it, so limit counts one
  // position past length.
  if (s->length > 0 && ClassOf(s->text.back()) == CharClass::kParagraphEnd) ++s->limit;
  s->advance.assign(s->text.size(), 0.0);
  s->tracking.assign(s->text.size(), 0.0);
  s->clusterStart.assign(s->text.size(), 0);
  s->paragraphStarts.push_back(0);
  for (int32_t i = 0; i < s->length; ++i) {
    const CharClass c = ClassOf(s->text[size_t(i)]);
    // Each break records the position after it. A text that ends in a CR therefore has a final
    // start equal to length.
    if (EndsParagraph(c)) s->paragraphStarts.push_back(i + 1);
    if (c == CharClass::kIndentHere) s->indentsHere.push_back(i);
  }

  // Objects outside [0, length) are dropped.
  for (const InlineObject& o : content.inlineObjects)
    if (o.position >= 0 && o.position < s->length)
      // An object with a position of its own stands off the line: it takes no room in it.
      s->objects.push_back({o.position, o.ownPosition ? 0 : Within(o.width, 0, kMaxLength, 0),
                            o.ownPosition ? 0 : Within(o.height, 0, kMaxLength, 0), o.ownPosition});
  std::stable_sort(s->objects.begin(), s->objects.end(),
                   [](const InlineObject& a, const InlineObject& b) { return a.position < b.position; });
  // unique keeps the first of each run of equal positions. After the stable sort, that is the
  // object given first at that position.
  s->objects.erase(
      std::unique(s->objects.begin(), s->objects.end(),
                  [](const InlineObject& a, const InlineObject& b) { return a.position == b.position; }),
      s->objects.end());

  for (ParaRun& p : Ordered(content.paraRuns, s->length)) s->paras.push_back(SaneParagraph(std::move(p)));

  std::vector<CharRun> runs = Ordered(content.charRuns, s->length);
  for (size_t r = 0; r < runs.size(); ++r) {
    CharRun& run = runs[r];
    // Run values are brought into range before they are used in any measurement. Size runs from
    // 0.1 to 1296 with a default of 12, tracking from -1000 to 10000, and scale from 0.01 to 10.
    run.size = Within(run.size, 0.1, 1296, 12);
    run.leading = Within(run.leading, 0, kMaxLength, 0);
    run.tracking = Within(run.tracking, -1000, 10000, 0);
    run.horizontalScale = Within(run.horizontalScale, 0.01, 10, 1);
    FontFace& face = fonts.Face(run.family, run.style);
    MeasuredRun m;
    m.start = run.start;
    // Each run ends where the next starts. A last run that starts at length covers nothing.
    m.end = r + 1 < runs.size() ? runs[r + 1].start : s->length;
    m.size = run.size;
    // The face's metrics are in ems and are scaled to points by the run's size.
    m.ascent = face.ascent() * run.size;
    m.descent = face.descent() * run.size;
    m.leading = run.leading;
    // The face's U+2010 is used when it has one, else the ASCII hyphen. It is rounded like shaped
    // clusters: 0.3333 em gives 3.996 pt at size 12 and scale 1.
    const double hyphen = face.HasChar(0x2010) ? face.CharAdvance(0x2010) : face.CharAdvance(u'-');
    m.hyphenAdvance = InThousandths(hyphen) * run.size * run.horizontalScale;
    // ShapeRun writes into advance, tracking and clusterStart, which must already be sized to the
    // text above.
    ShapeRun(*s, face, run, m.start, m.end);
    s->runs.push_back(m);
  }
  return s;
}

}  // namespace hostsim
