// The whole conversion of frames with InDesign's corner effects: the saved boxes' shapes and
// corner radii.
#include "items/CornerFrames.h"

namespace vorn::test {
namespace {

class CornerConversion : public ReadDriverTest {
 protected:
  nlohmann::json SavedBoxes(const std::vector<CornerFrameDef>& frames) {
    int16_t status = -1;
    Convert(CornerFramesDocument(frames), &status);
    EXPECT_EQ(status, 0);
    return host_->host().SaveState()["documents"][0]["layouts"][0]["spreads"][0]["boxes"];
  }
};

// A rounded corner (23061, the corner kind of the real files, RoundedCorner in InDesign's export
// of them) is a rounded rectangle with InDesign's radius, a text frame as well as an empty one;
// the radii are those the real files hold. A bevel is bevelled; the corners that cut into the box
// (inverse rounded, inset, fancy) are concave. A kind of no corner leaves a rectangle.
TEST_F(CornerConversion, EachCornerKindIsSavedAsItsShapeWithInDesignsRadius) {
  const struct Case {
    CornerFrameDef frame;
    const char* shape;
  } cases[] = {
      {{false, 36, 36, 136, 86, 23061, 2.835}, "roundedRectangle"},
      {{true, 36, 100, 136, 150, 23061, 11.339}, "roundedRectangle"},
      {{false, 36, 160, 136, 210, 23062, 4}, "concaveRectangle"},
      {{false, 36, 220, 136, 270, 23063, 5}, "concaveRectangle"},
      {{false, 36, 280, 136, 330, 23064, 6}, "bevelledRectangle"},
      {{false, 36, 340, 136, 390, 23065, 7}, "concaveRectangle"},
      {{false, 36, 400, 136, 450, 23060, 8}, "rectangle"},
  };
  std::vector<CornerFrameDef> frames;
  for (const Case& c : cases) frames.push_back(c.frame);
  const nlohmann::json boxes = SavedBoxes(frames);
  ASSERT_EQ(boxes.size(), std::size(cases)) << boxes.dump();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const nlohmann::json& box = boxes[i];
    EXPECT_EQ(box["kind"], c.frame.text ? "text" : "none") << i;
    EXPECT_EQ(box["shape"], c.shape) << i;
    EXPECT_EQ(box["bounds"], nlohmann::json({c.frame.top, c.frame.left, c.frame.bottom, c.frame.right})) << i;
    if (box["shape"] == "rectangle") {
      EXPECT_FALSE(box.contains("cornerRadius")) << i;
    } else {
      EXPECT_NEAR(box["cornerRadius"].get<double>(), c.frame.radius, 1.0 / 65536) << i;
    }
  }
}

}  // namespace
}  // namespace vorn::test
