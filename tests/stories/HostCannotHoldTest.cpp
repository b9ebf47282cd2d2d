// What the host cannot hold of the text's attributes is said in the log, once per style or run: a
// keep with the next paragraph of two lines or more (the host keeps it only as on or off) and the
// weight of a stroke the text shows (the host's text has no stroke weight). A paragraph or a run
// says only what it holds otherwise than its style, which said its own with its style sheet.
#include <gtest/gtest.h>

#include <string>

#include "stories/StoryTestSupport.h"

namespace vorn::test {
namespace {

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(StoryTest, WhatTheHostCannotHoldIsSaidOncePerStyleOrRun) {
  ColouredStoryDoc d;
  StyleDocument& styles = d.doc.doc;
  const int32_t heading = styles.AddStyle(
      true, {"Heading", 0, 0, {Int16Value(6969, 3), Int32Value(6930, d.red), DoubleValue(6922, 1.5)}});
  const int32_t quiet = styles.AddStyle(
      true, {"Quiet", 0, 0, {Int16Value(6969, 1), Int32Value(6930, d.none), DoubleValue(6922, 2)}});
  const int32_t c = d.doc.noCharacterStyle;
  const int32_t story = d.doc.stories.Add(
      {{{Text(u"One\rTwo\rThree\rFour\r")}},
       {{{4, heading, {}}, {4, heading, {}}, {6, heading, {Int16Value(6969, 4)}}, {5, quiet, {}}}},
       {{{8, c, {}},
         {6, c, {Int32Value(6930, d.red), DoubleValue(6922, 0.5)}},
         {5, c, {DoubleValue(6922, 3)}}}},
       {},
       {}});
  ReadInto(d.doc, story);
  EXPECT_EQ(Occurrences(log(),
                        "Style sheet \"Heading\": values the host cannot hold: keep with next 3 lines became "
                        "keep with next (the host keeps no line count); stroke weight 1.5 pt reaches nothing "
                        "(the host's text has no stroke weight)"),
            1u)
      << log();
  EXPECT_EQ(Occurrences(log(), "keep with next 3 lines"), 1u) << "its paragraphs hold what it holds";
  EXPECT_EQ(Occurrences(log(), "Paragraphs 8-14 of story "), 1u) << log();
  EXPECT_EQ(Occurrences(log(), "keep with next 4 lines became keep with next (the host keeps no line count)"),
            1u)
      << log();
  EXPECT_EQ(Occurrences(log(), "stroke weight 1.5 pt"), 1u)
      << "the paragraph's own count, not the style's stroke again";
  EXPECT_EQ(Occurrences(log(), "Characters 8-14 of story "), 1u) << log();
  EXPECT_EQ(Occurrences(log(), ": values the host cannot hold: stroke weight 0.5 pt reaches nothing"), 1u)
      << log();
  EXPECT_EQ(Occurrences(log(), "values the host cannot hold"), 3u)
      << "keeping with one line, and strokes of no colour, are held as they are: " << log();
}

}  // namespace
}  // namespace vorn::test
