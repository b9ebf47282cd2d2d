// Text without a fill colour: the host shows it outlined in its stroke colour, with the stroke's
// shade; without a stroke colour either it is white. Local attributes and a character style's
// own attributes (laid over the text's formatting) both take that way.
#include <gtest/gtest.h>

#include "stories/StoryTestSupport.h"

namespace vorn::test {
namespace {

// A story document whose workspace lists the None swatch and a process colour "Deep Red".
struct OutlineDoc : ColouredStoryDoc {
  // A story of one run "Hollow" with these attributes and character style.
  int32_t Story(std::vector<AttrValue> attrs, int32_t style = 0) {
    return doc.stories.Add({{{Text(u"Hollow\r")}},
                            {},
                            {{{6, style != 0 ? style : doc.noCharacterStyle, std::move(attrs)}, {1, 0, {}}}},
                            {},
                            {}});
  }
};

class TextOutline : public StoryTest {
 protected:
  nlohmann::json FirstRun(OutlineDoc& d, int32_t story) {
    const nlohmann::json saved = ReadInto(d.doc, story);
    EXPECT_EQ(saved["text"], "Hollow");
    if (saved["characterRuns"].empty()) return nlohmann::json::object();
    return saved["characterRuns"][0]["attributes"];
  }
  static bool Outlined(const nlohmann::json& run) {
    for (const auto& s : run["typeStyles"])
      if (s == "outline") return true;
    return false;
  }
};

// The stroke's tint is 6977 (a percentage, -1 for 100 %); 6922 is the stroke's weight in points,
// which the host's text has no place for.
TEST_F(TextOutline, WithoutAFillTheTextIsOutlinedInItsStrokeColourAndTint) {
  const struct {
    double weight;
    double tint;
    double shade;
  } cases[] = {{0.5, 50, 50.0}, {1.825, -1, 100.0}, {1, 30, 30.0}};
  for (const auto& c : cases) {
    OutlineDoc d;
    const nlohmann::json run = FirstRun(d, d.Story({Int32Value(6913, d.none), Int32Value(6930, d.red),
                                                    DoubleValue(6922, c.weight), DoubleValue(6977, c.tint)}));
    EXPECT_EQ(run["color"], "Deep Red");
    EXPECT_EQ(run["shade"], c.shade) << "weight " << c.weight << " pt, tint " << c.tint;
    EXPECT_TRUE(Outlined(run)) << run.dump();
  }
}

TEST_F(TextOutline, WithoutAStrokeShadeTheFillsShadeServes) {
  OutlineDoc d;
  const nlohmann::json run = FirstRun(d, d.Story({Int32Value(6913, d.none), Int32Value(6930, d.red),
                                                  DoubleValue(6977, 0), DoubleValue(6978, 40)}));
  EXPECT_EQ(run["color"], "Deep Red");
  EXPECT_EQ(run["shade"], 40.0);
  EXPECT_TRUE(Outlined(run));
}

TEST_F(TextOutline, WithoutFillOrStrokeTheTextIsWhiteAndNotOutlined) {
  OutlineDoc d;
  const nlohmann::json run = FirstRun(d, d.Story({Int32Value(6913, d.none), Int32Value(6930, d.none)}));
  EXPECT_EQ(run["colorIndex"], 0);
  EXPECT_FALSE(Outlined(run));
}

TEST_F(TextOutline, AFilledTextKeepsItsFillAndIsNotOutlined) {
  OutlineDoc d;
  const nlohmann::json run = FirstRun(d, d.Story({Int32Value(6913, d.red), Int32Value(6930, d.none)}));
  EXPECT_EQ(run["color"], "Deep Red");
  EXPECT_FALSE(Outlined(run));
}

TEST_F(TextOutline, ACharacterStyleWithoutAFillOutlinesItsText) {
  OutlineDoc d;
  const int32_t hollow =
      d.doc.doc.AddStyle(false, {"Hollow", 0, 0, {Int32Value(6913, d.none), Int32Value(6930, d.red)}});
  const nlohmann::json run = FirstRun(d, d.Story({}, hollow));
  EXPECT_EQ(run["color"], "Deep Red");
  EXPECT_TRUE(Outlined(run)) << run.dump();
}

}  // namespace
}  // namespace vorn::test
