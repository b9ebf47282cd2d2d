// Paragraphs aligned toward and away from the spine in the host-9 deliverable's saved documents
// (the document is in SpineDocument.h; tests/host8 converts it with the host-8 deliverable).
#include "stories/SpineDocument.h"

namespace vorn::test {
namespace {

TEST_F(SpineAlignmentTest, ParagraphsAreAlignedByTheSideOfTheirPage) {
  ASSERT_EQ(host_->host().hostVersion(), 9);
  ConvertAndCheckFacingDocument();
}

// The pages of a single-sided document are right-hand pages: the spine stands at their left.
TEST_F(SpineAlignmentTest, SingleSidedPagesAreRightHandPages) {
  SpineDocument doc(false);
  const std::vector<int32_t> master = doc.Frames(doc.Story({{u"\x18", doc.away}}), {{40, 740, 540, 756}});
  const int32_t story = doc.Story({{u"Away from the spine", doc.away}, {u"Toward the spine", doc.toward}});
  const std::vector<int32_t> frames = doc.Frames(story, {{60, 60, 560, 100}});
  doc.Spreads({0}, master, {{0}, {0}}, {{}, frames});
  const nlohmann::json saved = ConvertWhole(doc);
  const std::vector<SavedSpineParagraph> paragraphs = SavedSpineParagraphs(saved);
  ASSERT_FALSE(paragraphs.empty());
  for (const SavedSpineParagraph& p : paragraphs) {
    EXPECT_EQ(p.side, "single") << p.text;
    const bool away = p.style == "Page Number" || p.text.starts_with("Away");
    EXPECT_EQ(p.alignment, away ? "right" : "left") << p.text;
  }
}

}  // namespace
}  // namespace vorn::test
