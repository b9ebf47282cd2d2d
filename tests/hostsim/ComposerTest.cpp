// The stand-in host's text composer: line breaks, columns, insets, leading, paragraphs, overflow,
// the boxes' line records and recomposition from a changed frame on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "hostsim/Composer.h"

namespace {

using hostsim::CharRun;
using hostsim::ComposedLine;
using hostsim::FrameGeometry;
using hostsim::ParaRun;
using hostsim::StoryComposer;
using hostsim::StoryContent;
using hostsim::TextAlign;

// Courier's stand-in sets every character 1229/2048 em wide: 600/1000 em at the precision the
// composer measures glyphs with.
constexpr double kSize = 10;
const double kAdvance = 0.6 * kSize;

double MonoAscent() { return hostsim::FontLibrary::Shared().Face("Courier", "Regular").ascent() * kSize; }
double MonoDescent() { return hostsim::FontLibrary::Shared().Face("Courier", "Regular").descent() * kSize; }

StoryContent Mono(std::u16string text, double leading = 0) {
  StoryContent c;
  c.text = std::move(text);
  CharRun run;
  run.family = "Courier";
  run.size = kSize;
  run.leading = leading;
  c.charRuns = {run};
  return c;
}

// A frame of `chars` characters' width (plus a little) and `height` points.
FrameGeometry Frame(double chars, double height, int32_t columns = 1, double gutter = 0) {
  FrameGeometry f;
  f.width = chars * kAdvance * columns + gutter * (columns - 1) + 0.01 * columns;
  f.height = height;
  f.columns = columns;
  f.gutter = gutter;
  return f;
}

std::vector<std::u16string> LineTexts(const StoryComposer& c) {
  std::vector<std::u16string> out;
  for (const ComposedLine& l : c.Lines())
    out.push_back(c.content().text.substr(size_t(l.first), size_t(l.count)));
  return out;
}

StoryComposer Composed(StoryContent content, std::vector<FrameGeometry> frames) {
  StoryComposer c;
  c.SetContent(std::move(content));
  c.SetFrames(std::move(frames));
  c.Compose();
  return c;
}

struct BreakCase {
  const char* name;
  std::u16string text;
  double chars;  // the measure in characters
  std::vector<std::u16string> lines;
  std::vector<uint16_t> flags;  // flags each line must carry (besides others)
};

TEST(HostComposer, LinesBreakAfterSpacesHyphensAndAtTheMeasure) {
  using namespace hostsim;
  const BreakCase cases[] = {
      {"spaces", u"aaa bbb ccc", 6, {u"aaa ", u"bbb ", u"ccc"}, {0, 0, kLineStoryEnd}},
      {"word fits with its space hanging", u"aaaaaaa bb", 7, {u"aaaaaaa ", u"bb"}, {}},
      {"spaces hang", u"aaa    bbb", 4, {u"aaa    ", u"bbb"}, {}},
      {"hyphen", u"well-known fact", 6, {u"well-", u"known ", u"fact"}, {kLineHyphenated, 0, 0}},
      {"a hyphen starting a word is no break",
       u"x -abcdef",
       5,
       {u"x ", u"-abcd", u"ef"},
       {0, kLineBrokenInWord, 0}},
      {"discretionary hyphen when needed", u"abc\u00ADdef", 5, {u"abc\u00AD", u"def"}, {kLineHyphenated, 0}},
      {"discretionary hyphen unused", u"abc\u00ADdef", 6, {u"abc\u00ADdef"}, {0}},
      {"discretionary hyphen must fit with its hyphen",
       u"abcd\u00ADef",
       4,
       {u"abcd\u00AD", u"ef"},
       {kLineBrokenInWord, 0}},
      {"word longer than the line",
       u"abcdefghij",
       4,
       {u"abcd", u"efgh", u"ij"},
       {kLineBrokenInWord, kLineBrokenInWord, 0}},
      {"long word after a short one",
       u"ab cdefghij",
       4,
       {u"ab ", u"cdef", u"ghij"},
       {0, kLineBrokenInWord, 0}},
      {"forced line break", u"ab\ncd", 10, {u"ab\n", u"cd"}, {kLineForcedBreak | kLineParagraphStart, 0}},
      {"the host's new line",
       u"ab\x07"
       u"cd",
       10,
       {u"ab\x07", u"cd"},
       {kLineForcedBreak | kLineParagraphStart, 0}},
      {"the host's indent here has no width", u"ab\x1E" u"cd", 4, {u"ab\x1E" u"cd"}, {0}},
      {"paragraphs", u"ab\rcd", 10, {u"ab\r", u"cd"}, {kLineParagraphEnd, kLineParagraphStart}},
      {"empty paragraph", u"ab\r\rcd", 10, {u"ab\r", u"\r", u"cd"}, {0, kLineEmpty | kLineParagraphStart, 0}},
      {"final paragraph end gives an empty line",
       u"ab\r",
       10,
       {u"ab\r", u""},
       {0, kLineEmpty | kLineStoryEnd}},
      {"leading spaces are no break", u"  abcdef", 4, {u"  ab", u"cdef"}, {kLineBrokenInWord, 0}},
      {"tab to the default stop", u"a\tb", 8, {u"a\tb"}, {0}},
      {"tab stops at the measure's edge", u"a\tb", 5, {u"a\t", u"b"}, {kLineBrokenInWord, 0}},
      {"story without text", u"", 5, {}, {}},
  };
  for (const BreakCase& bc : cases) {
    SCOPED_TRACE(bc.name);
    StoryComposer c = Composed(Mono(bc.text), {Frame(bc.chars, 1000)});
    EXPECT_EQ(LineTexts(c), bc.lines);
    for (size_t i = 0; i < bc.flags.size() && i < c.Lines().size(); ++i)
      EXPECT_EQ(c.Lines()[i].flags & bc.flags[i], bc.flags[i]) << "line " << i;
    EXPECT_FALSE(c.Overflow());
  }
}

TEST(HostComposer, TabsAdvanceToTheNextStop) {
  StoryContent content = Mono(u"a\tb\tc");
  ParaRun para;
  para.tabStops = {20};
  content.paraRuns = {para};
  StoryComposer c = Composed(content, {Frame(40, 100)});
  ASSERT_EQ(c.Lines().size(), 1u);
  // a, then to the stop at 20, b, then to the default stop at 36, c.
  EXPECT_DOUBLE_EQ(c.Lines()[0].naturalWidth, 36 + kAdvance);
}

TEST(HostComposer, NaturalWidthLeavesTrailingSpacesOut) {
  StoryComposer c = Composed(Mono(u"aaa   bbb"), {Frame(5, 100)});
  ASSERT_EQ(c.Lines().size(), 2u);
  EXPECT_DOUBLE_EQ(c.Lines()[0].naturalWidth, 3 * kAdvance);
  EXPECT_DOUBLE_EQ(c.Lines()[1].naturalWidth, 3 * kAdvance);
}

TEST(HostComposer, InsetsPlaceTheMeasureAndTheFirstBaseline) {
  FrameGeometry f = Frame(10, 100);
  f.width += 7 + 3;
  f.insetLeft = 7;
  f.insetRight = 3;
  f.insetTop = 5;
  StoryComposer c = Composed(Mono(u"aaaaa bbbbb"), {f});
  ASSERT_EQ(LineTexts(c), (std::vector<std::u16string>{u"aaaaa ", u"bbbbb"}));
  EXPECT_DOUBLE_EQ(c.Lines()[0].left, 7);
  EXPECT_NEAR(c.Lines()[0].width, 10 * kAdvance, 0.02);
  EXPECT_DOUBLE_EQ(c.Lines()[0].baseline, 5 + MonoAscent());
  EXPECT_DOUBLE_EQ(c.Lines()[1].baseline, 5 + MonoAscent() + 1.2 * kSize);
}

TEST(HostComposer, ColumnsFillInTurnWithTheGutterBetween) {
  // Each column holds two lines: ascent, then one automatic leading of 12 pt.
  const double height = MonoAscent() + 12 + 1;
  StoryComposer c = Composed(Mono(u"aa bb cc dd ee"), {Frame(2, height, 2, 6)});
  ASSERT_EQ(c.Lines().size(), 4u);
  const double columnWidth = 2 * kAdvance + 0.01;
  const int32_t columns[] = {0, 0, 1, 1};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(c.Lines()[i].column, columns[i]) << i;
  EXPECT_NEAR(c.Lines()[2].left, columnWidth + 6, 1e-9);
  EXPECT_DOUBLE_EQ(c.Lines()[2].baseline, c.Lines()[0].baseline);
  EXPECT_TRUE(c.Lines()[2].flags & hostsim::kLineColumnStart);
  EXPECT_TRUE(c.Lines()[1].flags & hostsim::kLineColumnEnd);
  // The fifth line did not fit: it is the overflow, not a line of the frame.
  ASSERT_EQ(c.Span(0).lineCount, 4);
  EXPECT_TRUE(c.Overflow());
  EXPECT_EQ(c.SetLength(), 12);
}

TEST(HostComposer, LeadingSpacesBetweenBaselines) {
  struct Case {
    const char* name;
    double leading;
    double expected;
  } cases[] = {{"automatic", 0, 12}, {"absolute", 20, 20}, {"absolute, tighter than the size", 6, 6}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    StoryComposer c = Composed(Mono(u"aa bb cc", k.leading), {Frame(2, 1000)});
    ASSERT_EQ(c.Lines().size(), 3u);
    EXPECT_DOUBLE_EQ(c.Lines()[1].baseline - c.Lines()[0].baseline, k.expected);
    EXPECT_DOUBLE_EQ(c.Lines()[2].baseline - c.Lines()[1].baseline, k.expected);
    EXPECT_DOUBLE_EQ(c.Lines()[0].baseline, MonoAscent());  // the first baseline sits at the ascent
  }
}

TEST(HostComposer, TheLargestCharacterOfALineSetsItsLeading) {
  StoryContent content = Mono(u"aa bb cc");
  CharRun big = content.charRuns[0];
  big.start = 4;  // "b" of the second line at 20 pt
  big.size = 20;
  CharRun small = content.charRuns[0];
  small.start = 5;
  content.charRuns = {content.charRuns[0], big, small};
  StoryComposer c = Composed(content, {Frame(3, 1000)});
  ASSERT_EQ(LineTexts(c), (std::vector<std::u16string>{u"aa ", u"bb ", u"cc"}));
  EXPECT_DOUBLE_EQ(c.Lines()[1].baseline - c.Lines()[0].baseline, 24);
  EXPECT_DOUBLE_EQ(c.Lines()[2].baseline - c.Lines()[1].baseline, 12);
}

TEST(HostComposer, SpaceBeforeAndAfterSeparateParagraphsButNotAtTheColumnTop) {
  StoryContent content = Mono(u"aa\rbb\rcc");
  ParaRun para;
  para.spaceBefore = 4;
  para.spaceAfter = 3;
  content.paraRuns = {para};
  StoryComposer c = Composed(content, {Frame(5, 1000)});
  ASSERT_EQ(c.Lines().size(), 3u);
  EXPECT_DOUBLE_EQ(c.Lines()[0].baseline, MonoAscent());
  EXPECT_DOUBLE_EQ(c.Lines()[1].baseline - c.Lines()[0].baseline, 3 + 4 + 12);
}

TEST(HostComposer, IndentsNarrowTheMeasure) {
  StoryContent content = Mono(u"aaaa bbbb cccc\rdddd");
  ParaRun first;
  first.leftIndent = 2 * kAdvance;
  first.firstLineIndent = 3 * kAdvance;
  first.rightIndent = kAdvance;
  ParaRun second;
  second.start = 15;
  content.paraRuns = {first, second};
  StoryComposer c = Composed(content, {Frame(10, 1000)});
  // First line: 10 - 5 - 1 = 4 characters; then 10 - 2 - 1 = 7.
  ASSERT_EQ(LineTexts(c), (std::vector<std::u16string>{u"aaaa ", u"bbbb ", u"cccc\r", u"dddd"}));
  EXPECT_DOUBLE_EQ(c.Lines()[0].left, 5 * kAdvance);
  EXPECT_DOUBLE_EQ(c.Lines()[1].left, 2 * kAdvance);
  EXPECT_DOUBLE_EQ(c.Lines()[3].left, 0);
}

// The host's "indent here" (30) puts the left edge of its paragraph's following lines where it
// stands, across forced line breaks, until the paragraph ends; a later one moves it again.
TEST(HostComposer, IndentHereSetsWhereTheParagraphsFollowingLinesStart) {
  StoryContent content = Mono(u"1.\x1E"
                              u"aaa bbb\x07"
                              u"ccc ddd\reee fff");
  ParaRun para;
  para.leftIndent = kAdvance;
  content.paraRuns = {para};
  StoryComposer c = Composed(content, {Frame(9, 1000)});
  // The first line: the indent and 8 characters; then 9 less the 3 before the "indent here".
  ASSERT_EQ(LineTexts(c), (std::vector<std::u16string>{u"1.\x1E"
                                                       u"aaa ",
                                                       u"bbb\x07", u"ccc ", u"ddd\r", u"eee fff"}));
  const double lefts[] = {1, 3, 3, 3, 1};
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(c.Lines()[i].left, lefts[i] * kAdvance, 1e-9) << "line " << i;
  EXPECT_NEAR(c.Lines()[1].width, 6 * kAdvance + 0.01, 1e-9);

  // Centred, the unit stands where the line's text was moved to; a second one moves the indent on.
  StoryContent centred = Mono(u"ab\x1E"
                              u"cd\x07"
                              u"e\x1E"
                              u"f gh");
  ParaRun centre;
  centre.align = TextAlign::kCentre;
  centred.paraRuns = {centre};
  StoryComposer d = Composed(centred, {Frame(8, 1000)});
  ASSERT_EQ(LineTexts(d), (std::vector<std::u16string>{u"ab\x1E"
                                                       u"cd\x07",
                                                       u"e\x1E"
                                                       u"f ",
                                                       u"gh"}));
  const double slack = 8 * kAdvance + 0.01;
  const double second = (slack - 4 * kAdvance) / 2 + 2 * kAdvance;  // after "ab" of the centred line
  EXPECT_NEAR(d.Lines()[1].left, second, 1e-9);
  const double third = second + (slack - second - 2 * kAdvance) / 2 + kAdvance;  // after "e"
  EXPECT_NEAR(d.Lines()[2].left, third, 1e-9);
}

TEST(HostComposer, AlignmentPlacesTheText) {
  struct Case {
    TextAlign align;
    double firstLeft;  // in characters of slack
    bool justified;
  } cases[] = {{TextAlign::kLeft, 0, false},
               {TextAlign::kRight, 3, false},
               {TextAlign::kCentre, 1.5, false},
               {TextAlign::kJustify, 0, true}};
  for (const Case& k : cases) {
    StoryContent content = Mono(u"a bb ccccc d");
    ParaRun para;
    para.align = k.align;
    content.paraRuns = {para};
    StoryComposer c = Composed(content, {Frame(7, 1000)});
    ASSERT_EQ(LineTexts(c), (std::vector<std::u16string>{u"a bb ", u"ccccc d"}));
    EXPECT_NEAR(c.Lines()[0].textLeft, k.firstLeft * kAdvance, 0.02);
    EXPECT_EQ(bool(c.Lines()[0].flags & hostsim::kLineJustified), k.justified);
    EXPECT_EQ(c.Lines()[0].spaces, 1);
    EXPECT_FALSE(c.Lines()[1].flags & hostsim::kLineJustified);  // a paragraph's last line stays
  }
}

TEST(HostComposer, TextThatDoesNotFitOverflowsAndMarksTheLastRecord) {
  const double twoLines = MonoAscent() + 12 + MonoDescent();
  StoryComposer c = Composed(Mono(u"aa bb cc"), {Frame(3, twoLines)});
  EXPECT_TRUE(c.Overflow());
  EXPECT_EQ(c.SetLength(), 6);
  const std::vector<uint8_t> records = c.LineRecords(0);
  ASSERT_EQ(records.size(), 3 * hostsim::kLineRecordSize);
  int32_t marker = 0;
  std::memcpy(&marker, records.data() + 2 * hostsim::kLineRecordSize + 36, 4);
  EXPECT_EQ(marker, 0x7CCCCCCC);

  c.SetFrame(0, Frame(3, twoLines + 12));
  c.Compose();
  EXPECT_FALSE(c.Overflow());
  const std::vector<uint8_t> grown = c.LineRecords(0);
  ASSERT_EQ(grown.size(), 4 * hostsim::kLineRecordSize);
  std::memcpy(&marker, grown.data() + 3 * hostsim::kLineRecordSize + 36, 4);
  EXPECT_EQ(marker, 8);  // where the box's text ends: the story's end
}

TEST(HostComposer, ALineFitsWhenItsBaselineDoesAndFlagsDescendersBelow) {
  const double oneBaseline = MonoAscent();
  StoryComposer c = Composed(Mono(u"aa"), {Frame(3, oneBaseline)});
  ASSERT_EQ(c.Lines().size(), 1u);
  EXPECT_FALSE(c.Overflow());
  EXPECT_TRUE(c.Lines()[0].flags & hostsim::kLineDescentBelow);
  c.SetFrame(0, Frame(3, oneBaseline + MonoDescent()));
  c.Compose();
  EXPECT_FALSE(c.Lines()[0].flags & hostsim::kLineDescentBelow);
}

TEST(HostComposer, AFrameTooSmallForOneLineTakesNoTextAndTheChainGoesOn) {
  const double small = MonoAscent() - 0.5;
  StoryComposer alone = Composed(Mono(u"aa bb"), {Frame(3, small)});
  EXPECT_TRUE(alone.Lines().empty());
  EXPECT_TRUE(alone.Overflow());
  EXPECT_EQ(alone.LineRecords(0).size(), hostsim::kLineRecordSize);  // the end record alone

  StoryComposer chain = Composed(Mono(u"aa bb"), {Frame(3, small), Frame(0.5, 1000), Frame(3, 1000)});
  EXPECT_EQ(chain.Span(0).lineCount, 0);
  EXPECT_EQ(chain.Span(1).lineCount, 0);  // too narrow for one character
  EXPECT_EQ(chain.Span(2).lineCount, 2);
  EXPECT_EQ(chain.Span(2).startChar, 0);
  EXPECT_FALSE(chain.Overflow());
}

TEST(HostComposer, AChainCarriesTheTextFromFrameToFrame) {
  const double twoLines = MonoAscent() + 12 + 1;
  StoryComposer c =
      Composed(Mono(u"aa bb cc dd ee"), {Frame(2, twoLines), Frame(2, twoLines), Frame(2, twoLines)});
  ASSERT_EQ(c.FrameCount(), 3u);
  const int32_t starts[] = {0, 6, 12};
  const int32_t lines[] = {2, 2, 1};
  for (size_t f = 0; f < 3; ++f) {
    EXPECT_EQ(c.Span(f).startChar, starts[f]);
    EXPECT_EQ(c.Span(f).lineCount, lines[f]);
    EXPECT_EQ(c.Span(f).endChar, f < 2 ? starts[f + 1] : 14);
  }
  EXPECT_FALSE(c.Overflow());
  // Every frame's first line starts at its own top.
  EXPECT_DOUBLE_EQ(c.Lines()[2].baseline, c.Lines()[0].baseline);
  EXPECT_EQ(c.Lines()[2].frame, 1);
}

TEST(HostComposer, LineRecordsCarryTheLinesAndAnEndRecord) {
  StoryComposer c = Composed(Mono(u"aa bbbbbb"), {Frame(3, 1000)});
  const std::vector<uint8_t> r = c.LineRecords(0);
  ASSERT_EQ(r.size(), 4 * hostsim::kLineRecordSize);
  auto i32 = [&](size_t record, size_t offset) {
    int32_t v = 0;
    std::memcpy(&v, r.data() + record * hostsim::kLineRecordSize + offset, 4);
    return v;
  };
  auto u16 = [&](size_t record, size_t offset) {
    uint16_t v = 0;
    std::memcpy(&v, r.data() + record * hostsim::kLineRecordSize + offset, 2);
    return v;
  };
  EXPECT_EQ(i32(0, 8), 0);  // first character and count
  EXPECT_EQ(i32(0, 12), 3);
  EXPECT_EQ(i32(1, 8), 3);
  EXPECT_EQ(i32(1, 36), 6);  // text end
  EXPECT_EQ(i32(1, 28), int32_t((MonoAscent() + 12) * 65536));
  EXPECT_TRUE(u16(1, 4) & hostsim::kLineBrokenInWord);
  EXPECT_TRUE(u16(2, 4) & hostsim::kLineStoryEnd);  // the last line, just before the end record
  EXPECT_EQ(u16(3, 4), hostsim::kLineBoxEnd);
  EXPECT_EQ(i32(3, 36), 9);
  EXPECT_TRUE(c.LineRecords(1).empty());  // no such frame
}

// ---- recomposition ----

void ExpectSameComposition(const StoryComposer& a, const StoryComposer& b) {
  ASSERT_EQ(a.Lines().size(), b.Lines().size());
  for (size_t i = 0; i < a.Lines().size(); ++i) {
    const ComposedLine &x = a.Lines()[i], &y = b.Lines()[i];
    EXPECT_TRUE(x.frame == y.frame && x.column == y.column && x.first == y.first && x.count == y.count &&
                x.flags == y.flags && x.baseline == y.baseline && x.left == y.left &&
                x.textLeft == y.textLeft && x.naturalWidth == y.naturalWidth)
        << "line " << i;
  }
  ASSERT_EQ(a.FrameCount(), b.FrameCount());
  for (size_t f = 0; f < a.FrameCount(); ++f) EXPECT_EQ(a.LineRecords(f), b.LineRecords(f)) << "frame " << f;
  EXPECT_EQ(a.Overflow(), b.Overflow());
  EXPECT_EQ(a.SetLength(), b.SetLength());
}

TEST(HostComposer, NothingIsRecomposedUntilAsked) {
  StoryComposer c = Composed(Mono(u"aa bb cc"), {Frame(2, 1000)});
  c.SetFrame(0, Frame(8, 1000));
  EXPECT_TRUE(c.NeedsComposition());
  EXPECT_EQ(c.Lines().size(), 3u);
  c.Compose();
  EXPECT_EQ(c.Lines().size(), 1u);
  const int64_t compositions = c.stats().compositions;
  c.SetFrame(0, Frame(8, 1000));  // the same geometry: nothing to do
  c.Compose();
  EXPECT_EQ(c.stats().compositions, compositions);
}

TEST(HostComposer, RecompositionStartsAtTheChangedFrameAndKeepsWhatFollowsUnchanged) {
  const double threeLines = MonoAscent() + 24 + 1;
  const std::vector<FrameGeometry> frames = {Frame(4, threeLines), Frame(4, threeLines),
                                             Frame(4, threeLines)};
  StoryComposer c = Composed(Mono(u"aaa bbb ccc ddd eee fff ggg hhh iii"), frames);
  ASSERT_EQ(c.stats().framesComposed, 3);

  // The last frame grows: only it is set again.
  c.SetFrame(2, Frame(4, threeLines + 12));
  c.Compose();
  EXPECT_EQ(c.stats().framesComposed, 4);
  EXPECT_EQ(c.stats().linesComposed, 9 + 3);

  // The first frame widens a little, its lines break as before: the frames after it are kept.
  c.SetFrame(0, Frame(4.5, threeLines));
  c.Compose();
  EXPECT_EQ(c.stats().framesComposed, 5);

  // The first frame gets shorter: everything after it moves.
  c.SetFrame(0, Frame(4, threeLines - 12));
  c.Compose();
  EXPECT_EQ(c.stats().framesComposed, 8);
  std::vector<FrameGeometry> now = {Frame(4, threeLines - 12), Frame(4, threeLines),
                                    Frame(4, threeLines + 12)};
  ExpectSameComposition(c, Composed(c.content(), now));
}

// Random content and geometry changes: composing from the changed frame on always gives what
// composing everything gives.
TEST(HostComposer, RecompositionFromAFrameEqualsAFullComposition) {
  std::mt19937 random(17);
  const std::u16string words[] = {u"a",   u"bb",     u"ccc",          u"dddddd", u"e-f",  u"g\u00ADh",
                                  u"\t", u"\r",     u"\n",           u"\x07",   u"\x1E", u"iiiiiiiiiiiii"};
  int64_t framesSetAgain = 0;
  for (int round = 0; round < 40; ++round) {
    StoryContent content = Mono(u"");
    for (int w = 0; w < 60; ++w) content.text += words[random() % std::size(words)] + u" ";
    ParaRun para;
    para.align = TextAlign(random() % 5);
    para.spaceBefore = random() % 5;
    para.firstLineIndent = double(random() % 3) * 5;
    content.paraRuns = {para};
    std::vector<FrameGeometry> frames;
    for (int f = 0; f < 4; ++f)
      frames.push_back(Frame(3 + random() % 8, 10 + random() % 60, 1 + random() % 2, 4));
    StoryComposer c = Composed(content, frames);
    for (int step = 0; step < 6; ++step) {
      for (int changes = 1 + random() % 2; changes > 0; --changes) {
        const size_t f = random() % frames.size();
        frames[f].height += double(int(random() % 30) - 10);
        frames[f].width += double(int(random() % 20) - 6);
        c.SetFrame(f, frames[f]);
      }
      c.Compose();
      SCOPED_TRACE("round " + std::to_string(round) + " step " + std::to_string(step));
      ExpectSameComposition(c, Composed(content, frames));
    }
    framesSetAgain += c.stats().framesComposed - 4;
  }
  EXPECT_LT(framesSetAgain, 40 * 6 * 4);  // frames before the changed ones, or after them, were kept
}

TEST(HostComposer, FramesAddedOrRemovedRecomposeTheTail) {
  const double twoLines = MonoAscent() + 12 + 1;
  StoryComposer c = Composed(Mono(u"aa bb cc dd ee"), {Frame(2, twoLines)});
  EXPECT_TRUE(c.Overflow());
  c.SetFrames({Frame(2, twoLines), Frame(2, twoLines), Frame(2, twoLines)});
  c.Compose();
  EXPECT_FALSE(c.Overflow());
  EXPECT_EQ(c.stats().framesComposed, 3);
  c.SetFrames({Frame(2, twoLines), Frame(2, twoLines)});
  c.Compose();
  EXPECT_TRUE(c.Overflow());
  EXPECT_EQ(c.FrameCount(), 2u);
  EXPECT_EQ(c.stats().framesComposed, 3);  // the remaining frames kept their lines
}

TEST(HostComposer, AnchoredObjectsTakeTheirSize) {
  StoryContent content = Mono(u"a\uFFFCb");
  content.inlineObjects = {{1, 30, 40}};
  StoryComposer c = Composed(content, {Frame(20, 1000)});
  ASSERT_EQ(c.Lines().size(), 1u);
  EXPECT_DOUBLE_EQ(c.Lines()[0].naturalWidth, 2 * kAdvance + 30);
  EXPECT_DOUBLE_EQ(c.Lines()[0].baseline, 40);
}

// A box anchored with a position of its own stands off the line: the line is set as if it were
// not there (the headline keeps its one line).
TEST(HostComposer, AnAnchoredObjectWithAPositionOfItsOwnTakesNoRoom) {
  StoryContent content = Mono(u"MURERA\uFFFC");
  content.inlineObjects = {{6, 30, 40, true}};
  StoryComposer c = Composed(content, {Frame(7, MonoAscent() + MonoDescent())});
  ASSERT_EQ(c.Lines().size(), 1u);
  EXPECT_FALSE(c.Overflow());
  EXPECT_DOUBLE_EQ(c.Lines()[0].naturalWidth, 6 * kAdvance);
  EXPECT_DOUBLE_EQ(c.Lines()[0].baseline, MonoAscent());
  EXPECT_DOUBLE_EQ(c.Lines()[0].leading, 1.2 * kSize);
  content.inlineObjects[0].ownPosition = false;  // in the line it takes its room
  EXPECT_TRUE(Composed(content, {Frame(7, MonoAscent() + MonoDescent())}).Overflow());
}

TEST(HostComposer, ProportionalTextUsesTheShapedAdvances) {
  StoryContent content;
  content.text = u"AVAVAV AVAVAV";
  CharRun run;
  run.family = "Arial";
  run.size = 10;
  content.charRuns = {run};
  hostsim::FontFace& arial = hostsim::FontLibrary::Shared().Face("Arial", "Regular");
  const double unkerned = 3 * (arial.CharAdvance(U'A') + arial.CharAdvance(U'V')) * 10;
  FrameGeometry f;
  f.width = unkerned - 0.5;  // the kerned word fits where the unkerned would not
  f.height = 100;
  StoryComposer c = Composed(content, {f});
  ASSERT_EQ(LineTexts(c), (std::vector<std::u16string>{u"AVAVAV ", u"AVAVAV"}));
  EXPECT_LT(c.Lines()[0].naturalWidth, unkerned);
  run.kerning = false;
  run.tracking = 100;  // a tenth of an em after each character
  content.charRuns = {run};
  StoryComposer loose = Composed(content, {f});
  EXPECT_GT(loose.Lines().size(), 2u);
}

// Glyph widths are thousandths of an em, as the host measures them: text whose widths sum to
// the measure at that precision fits it, although the font's own units make it a little wider.
// A line may pass its measure by one such unit, no more.
TEST(HostComposer, GlyphWidthsAreMeasuredInThousandthsOfAnEm) {
  FrameGeometry exact;
  exact.width = 5 * 0.6 * kSize;  // five of Courier's 1229/2048 em
  exact.height = 100;
  StoryComposer c = Composed(Mono(u"aaaaa"), {exact});
  EXPECT_EQ(LineTexts(c), (std::vector<std::u16string>{u"aaaaa"}));
  EXPECT_DOUBLE_EQ(c.Lines()[0].naturalWidth, exact.width);
  FrameGeometry narrower = exact;
  narrower.width = exact.width - kSize / 1000;
  EXPECT_EQ(LineTexts(Composed(Mono(u"aaaaa"), {narrower})).size(), 1u);
  narrower.width -= 0.001;
  EXPECT_EQ(LineTexts(Composed(Mono(u"aaaaa"), {narrower})).size(), 2u);
}

// Tracking stands between letters: the tracking after a line's last letter hangs beyond the
// measure, as the spaces after it do, and is not part of its natural width.
TEST(HostComposer, TheTrackingAfterALinesLastLetterHangs) {
  StoryContent content = Mono(u"aaaaa bb");
  content.charRuns[0].tracking = 100;  // a tenth of an em: 1 pt
  FrameGeometry f;
  f.width = 5 * (kAdvance + 1) - 0.5;  // the five letters less half the last one's tracking
  f.height = 100;
  ParaRun centred;
  centred.align = TextAlign::kCentre;
  content.paraRuns = {centred};
  StoryComposer c = Composed(content, {f});
  ASSERT_EQ(LineTexts(c), (std::vector<std::u16string>{u"aaaaa ", u"bb"}));
  EXPECT_DOUBLE_EQ(c.Lines()[0].naturalWidth, 5 * kAdvance + 4);
  EXPECT_DOUBLE_EQ(c.Lines()[1].naturalWidth, 2 * kAdvance + 1);
  EXPECT_NEAR(c.Lines()[1].textLeft, (f.width - (2 * kAdvance + 1)) / 2, 1e-9);
  f.width -= 1;  // less than the letters with the tracking between them
  EXPECT_EQ(LineTexts(Composed(content, {f}))[0], u"aaaa");
}

// "Centre" in Arial Italic at 10 pt with 1 pt of tracking: InDesign sets it on one line of a
// 35 pt box (its glyphs are 3001/1000 em, less a kern of 1/1000 em, with five tracking steps
// between its six letters).
TEST(HostComposer, AWordInDesignSetsExactlyToTheMeasureFitsIt) {
  StoryContent content;
  content.text = u"Centre";
  CharRun run;
  run.family = "Arial";
  run.style = "Italic";
  run.size = 10;
  run.tracking = 100;
  content.charRuns = {run};
  ParaRun para;
  para.hyphenate = true;
  content.paraRuns = {para};
  FrameGeometry f;
  f.width = 35;
  f.height = 100;
  StoryComposer c = Composed(content, {f});
  EXPECT_EQ(LineTexts(c), (std::vector<std::u16string>{u"Centre"}));
  EXPECT_FALSE(c.Overflow());
}

// A justified paragraph's lines take as much text as fits with their inner spaces narrowed down
// to the paragraph's minimum word spacing; a line set so is justified (its last line too) and its
// spaces narrowed in proportion to their widths. Other alignments keep their spaces.
TEST(HostComposer, JustifiedLinesMayNarrowTheirSpacesToTheMinimumWordSpacing) {
  const double space = kAdvance;  // Courier's
  // "aaa bbb ccc" is 11 characters; at 80 % its two spaces give up 0.4 of a character.
  const double narrowed = 11 * kAdvance - 0.4 * space;
  struct Case {
    const char* name;
    TextAlign align;
    double minWordSpacing;
    std::u16string text;
    double width;
    std::vector<std::u16string> lines;
    bool justified;  // the first line
  } cases[] = {
      {"narrowed to the minimum", TextAlign::kJustify, 0.8, u"aaa bbb ccc ddd", narrowed + 0.001,
       {u"aaa bbb ccc ", u"ddd"}, true},
      {"no narrower than the minimum", TextAlign::kJustify, 0.8, u"aaa bbb ccc ddd", narrowed - 0.02,
       {u"aaa bbb ", u"ccc ddd"}, true},
      {"the last line too", TextAlign::kJustify, 0.8, u"aaa bbb ccc", narrowed + 0.001, {u"aaa bbb ccc"}, true},
      {"justify all", TextAlign::kJustifyAll, 0.8, u"aaa bbb ccc", narrowed + 0.001, {u"aaa bbb ccc"}, true},
      {"spaces that do not narrow", TextAlign::kJustify, 1, u"aaa bbb ccc", narrowed + 0.001,
       {u"aaa bbb ", u"ccc"}, true},
      {"left aligned", TextAlign::kLeft, 0.8, u"aaa bbb ccc", narrowed + 0.001, {u"aaa bbb ", u"ccc"}, false},
      {"centred", TextAlign::kCentre, 0.8, u"aaa bbb ccc", narrowed + 0.001, {u"aaa bbb ", u"ccc"}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    StoryContent content = Mono(k.text);
    ParaRun para;
    para.align = k.align;
    para.minWordSpacing = k.minWordSpacing;
    content.paraRuns = {para};
    FrameGeometry f;
    f.width = k.width;
    f.height = 100;
    StoryComposer c = Composed(content, {f});
    ASSERT_EQ(LineTexts(c), k.lines);
    const ComposedLine& first = c.Lines()[0];
    EXPECT_EQ(bool(first.flags & hostsim::kLineJustified), k.justified);
    if (first.naturalWidth <= f.width) continue;
    EXPECT_EQ(first.spaces, 2);
    EXPECT_DOUBLE_EQ(first.spaceWidth, 2 * space);
    // Each space gives up what the line is too wide, in proportion to its width.
    const double each = space - (first.naturalWidth - f.width) / 2;
    EXPECT_GE(each, 0.8 * space - 1e-9);
    const std::optional<hostsim::CharacterPlace> c2 = c.PlaceOf(0, 8);  // the first 'c'
    ASSERT_TRUE(c2.has_value());
    EXPECT_NEAR(c2->offset, 6 * kAdvance + 2 * each, 1e-9);
    EXPECT_NEAR(c.PlaceOf(0, 3)->advance, each, 1e-9);
  }
}

TEST(HostComposer, ValuesOutOfRangeAreTakenSafely) {
  StoryContent content = Mono(u"abc def\rghi");
  CharRun bad = content.charRuns[0];
  bad.start = 500;
  bad.size = std::nan("");
  bad.horizontalScale = -3;
  CharRun early = content.charRuns[0];
  early.start = -7;
  early.family = "No Such Family";
  content.charRuns = {bad, early};
  ParaRun para;
  para.start = 99;
  para.leftIndent = INFINITY;
  para.tabStops = {-5, std::nan(""), 1e300};
  para.align = TextAlign::kJustify;
  para.minWordSpacing = std::nan("");
  content.paraRuns = {para};
  content.inlineObjects = {{-1, 5, 5}, {1000, 5, 5}, {2, -8, std::nan("")}};
  FrameGeometry weird;
  weird.width = 1e12;
  weird.height = -5;
  weird.columns = 100000;
  weird.gutter = std::nan("");
  FrameGeometry negativeColumns = Frame(5, 100);
  negativeColumns.columns = -3;
  StoryComposer c = Composed(content, {weird, negativeColumns, Frame(5, 100)});
  EXPECT_FALSE(c.Overflow());
  EXPECT_EQ(c.Span(0).lineCount, 0);
  EXPECT_GT(c.Span(1).lineCount, 0);
  for (size_t f = 0; f < 3; ++f) EXPECT_EQ(c.LineRecords(f).size() % hostsim::kLineRecordSize, 0u);
}

// Hyphenation points as the languages' patterns give them, within the host's rules (words of 5
// letters or more, 2 letters before a hyphen and 2 after it, and the patterns' own minimums).
TEST(HostHyphenation, WordsBreakWhereTheirLanguageHyphenatesThem) {
  hostsim::Hyphenator& h = hostsim::Hyphenator::Shared();
  using Points = std::vector<int32_t>;
  EXPECT_EQ(h.Points(0, u"hyphenation"), (Points{2, 6}));  // hy-phen-ation
  EXPECT_EQ(h.Points(0, u"Hyphenation"), (Points{2, 6})) << "capitals as small letters";
  EXPECT_EQ(h.Points(0, u"organization"), (Points{2, 4, 6, 8}));  // or-ga-ni-za-tion
  EXPECT_EQ(h.Points(0, u"empower"), (Points{2}));                // em-power
  EXPECT_EQ(h.Points(3, u"Silbentrennung"), (Points{3, 6, 10}));  // German: Sil-ben-tren-nung
  EXPECT_EQ(h.Points(0, u"power"), (Points{})) << "pow-er: English leaves at least 3 letters after";
  EXPECT_EQ(h.Points(0, u"pure"), (Points{})) << "shorter than 5 letters";
  EXPECT_EQ(h.Points(0, u"hyphen2tion"), (Points{})) << "not letters only";
  EXPECT_EQ(h.Points(14, u"hyphenation"), (Points{})) << "no patterns for the language";
  EXPECT_EQ(h.Points(254, u"hyphenation"), (Points{})) << "neutral";
  const hostsim::HyphenationRules strict{6, 3, 2};
  EXPECT_EQ(h.Points(0, u"hyphenation", strict), (Points{6}));
  EXPECT_EQ(h.Points(0, u"empower", strict), (Points{}));
  // Found again without the patterns.
  const int64_t hyphenated = h.wordsHyphenated();
  h.Points(0, u"organization");
  EXPECT_EQ(h.wordsHyphenated(), hyphenated);
}

TEST(HostHyphenation, LanguagesWithoutPatternsOnTheSystemAreNotHyphenated) {
  hostsim::Hyphenator empty("/nonexistent");
  EXPECT_TRUE(empty.Points(0, u"hyphenation").empty());
  EXPECT_EQ(hostsim::Hyphenator::PatternFile(3), "hyph_de_DE.dic");
  EXPECT_FALSE(hostsim::Hyphenator::PatternFile(14).has_value());
}

// A paragraph that hyphenates breaks a word that does not fit at the last of its hyphenation
// points whose part fits with the hyphen; one that does not hyphenate moves the word down whole.
TEST(HostComposer, HyphenatingParagraphsBreakWordsThatDoNotFit) {
  StoryContent content = Mono(u"aaa hyphenation");
  ParaRun para;
  para.hyphenate = true;
  para.language = 0;  // English (US): hy-phen-ation
  content.paraRuns = {para};
  // "aaa hyphen" and its hyphen take 11 characters.
  StoryComposer c = Composed(content, {Frame(11, 1000)});
  ASSERT_EQ(LineTexts(c), (std::vector<std::u16string>{u"aaa hyphen", u"ation"}));
  EXPECT_TRUE(c.Lines()[0].flags & hostsim::kLineHyphenated);
  EXPECT_NEAR(c.Lines()[0].naturalWidth, 11 * kAdvance, 1e-9) << "the hyphen is set";
  // One character less: "aaa hyphen" and the hyphen no longer fit, the point before it does.
  StoryComposer narrower = Composed(content, {Frame(10, 1000)});
  EXPECT_EQ(LineTexts(narrower), (std::vector<std::u16string>{u"aaa hy", u"phenation"}));
  // The rest of a word wider than the measure is hyphenated again rather than cut.
  StoryComposer narrowest = Composed(content, {Frame(7, 1000)});
  EXPECT_EQ(LineTexts(narrowest), (std::vector<std::u16string>{u"aaa hy", u"phen", u"ation"}));
  EXPECT_FALSE(narrowest.Lines()[1].flags & hostsim::kLineBrokenInWord);

  para.hyphenate = false;
  content.paraRuns = {para};
  EXPECT_EQ(LineTexts(Composed(content, {Frame(11, 1000)})),
            (std::vector<std::u16string>{u"aaa ", u"hyphenation"}));
  para.hyphenate = true;
  para.language = 14;  // a language the host has no patterns for
  content.paraRuns = {para};
  EXPECT_EQ(LineTexts(Composed(content, {Frame(11, 1000)})),
            (std::vector<std::u16string>{u"aaa ", u"hyphenation"}));
}

TEST(HostComposer, WordsOfOtherCharactersThanLettersAreNotHyphenated) {
  ParaRun para;
  para.hyphenate = true;
  for (const std::u16string text : {u"aaa hyphenation2", u"aaa www.hyphenation", u"aaa 2hyphenation"}) {
    StoryContent content = Mono(text);
    content.paraRuns = {para};
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    EXPECT_EQ(Composed(content, {Frame(11, 1000)}).Lines()[0].count, 4) << "the word goes down whole";
  }
  // A discretionary hyphen is where its word breaks.
  StoryContent discretionary = Mono(u"aaa hyph\u00ADenation");
  discretionary.paraRuns = {para};
  EXPECT_EQ(Composed(discretionary, {Frame(11, 1000)}).Lines()[0].count, 9);
  // Punctuation around a word does not keep it from being hyphenated.
  StoryContent quoted = Mono(u"aaa (hyphenation),");
  quoted.paraRuns = {para};
  EXPECT_EQ(LineTexts(Composed(quoted, {Frame(12, 1000)})),
            (std::vector<std::u16string>{u"aaa (hyphen", u"ation),"}));
}

// A run of letters longer than any word the host hyphenates is cut where the measure ends, line
// by line, looking no further than a word's length each time.
TEST(HostComposer, ARunOfLettersLongerThanAnyWordIsCutAtTheMeasure) {
  StoryContent content = Mono(std::u16string(20000, u'a'));
  ParaRun para;
  para.hyphenate = true;
  content.paraRuns = {para};
  StoryComposer c = Composed(content, {Frame(10, 1e5)});
  ASSERT_EQ(c.Lines().size(), 2000u);
  EXPECT_TRUE(c.Lines()[0].flags & hostsim::kLineBrokenInWord);
  EXPECT_EQ(c.Lines()[1999].count, 10);
}

// A column break sends the text on to the next column, a box break to the next frame; each ends
// its paragraph.
TEST(HostComposer, ColumnAndBoxBreaksMoveTheTextOn) {
  StoryComposer columns = Composed(Mono(u"aa"
                                        u"\x0B"
                                        u"bb cc"),
                                   {Frame(5, 1000, 2)});
  ASSERT_EQ(LineTexts(columns), (std::vector<std::u16string>{u"aa"
                                                             u"\x0B",
                                                             u"bb cc"}));
  EXPECT_EQ(columns.Lines()[1].column, 1);
  EXPECT_TRUE(columns.Lines()[1].flags & hostsim::kLineParagraphStart);
  EXPECT_TRUE(columns.Lines()[0].flags & hostsim::kLineParagraphEnd);

  StoryComposer boxes = Composed(Mono(u"aa"
                                      u"\x0C"
                                      u"bb"
                                      u"\x0B"
                                      u"cc"),
                                 {Frame(5, 1000, 2), Frame(5, 1000, 2)});
  ASSERT_EQ(boxes.Lines().size(), 3u);
  EXPECT_EQ(boxes.Lines()[1].frame, 1) << "the box break skips the first frame's second column";
  EXPECT_EQ(boxes.Lines()[1].column, 0);
  EXPECT_EQ(boxes.Lines()[2].frame, 1);
  EXPECT_EQ(boxes.Lines()[2].column, 1);
  EXPECT_FALSE(boxes.Overflow());

  // After the last column of the last frame the text has nowhere to go.
  StoryComposer last = Composed(Mono(u"aa"
                                     u"\x0B"
                                     u"bb"),
                                {Frame(5, 1000)});
  EXPECT_TRUE(last.Overflow());
  EXPECT_EQ(last.SetLength(), 3);
}

TEST(HostComposer, AStoryWithoutFramesOverflowsWhenItHasText) {
  EXPECT_TRUE(Composed(Mono(u"a"), {}).Overflow());
  EXPECT_FALSE(Composed(Mono(u""), {}).Overflow());
}

}  // namespace
