// The host-8 deliverable's stories: paragraph records of the shorter layout reach the host-8
// stand-in, and the leading of character runs finds the paragraphs in its 8-byte paragraph runs.
#include "stories/StoryTestSupport.h"

namespace vorn::test {
namespace {

TEST_F(StoryTest, Host8StoriesKeepParagraphAttributesAndLeading) {
  ASSERT_EQ(host_->host().hostVersion(), 8);
  StoryDoc doc(kDocumentKinds[0]);
  const int32_t body = doc.doc.AddStyle(true, {"Body", 0, 0, {Int32Value(6917, 2), DoubleValue(6934, 9)}});
  const int32_t story = doc.stories.Add({{{Text(u"One\rTwo\r")}},
                                         {{{8, body, {}}}},
                                         {{{2, doc.noCharacterStyle, {DoubleValue(6939, 15)}},
                                           {6, doc.noCharacterStyle, {DoubleValue(6939, 11)}}}},
                                         {},
                                         {}});
  const nlohmann::json saved = ReadInto(doc, story);
  ASSERT_EQ(saved["paragraphs"].size(), 2u);
  for (const auto& p : saved["paragraphs"]) {
    EXPECT_EQ(p["style"], "Body");
    EXPECT_EQ(p["attributes"]["alignment"], "right");
    EXPECT_EQ(p["attributes"]["leftIndent"], 9.0);
    EXPECT_FALSE(p["attributes"].contains("numbering"));
  }
  EXPECT_EQ(saved["paragraphs"][0]["attributes"]["leading"], 15.0);
  EXPECT_EQ(saved["paragraphs"][1]["attributes"]["leading"], 11.0);
}

}  // namespace
}  // namespace vorn::test
