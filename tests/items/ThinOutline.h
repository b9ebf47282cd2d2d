// A document whose one item is a closed outline of one contour with a 1 pt centred stroke, whose
// points lie a few 16.16 units apart from top to bottom, while the handle before its first point
// (which draws no part of the contour) lies 300 pt below it. Widening that outline by its stroke
// would stretch the handle some twenty thousand times, far out of the host's coordinates; the
// outline stays as it is. Both deliverables' tests convert it.
#pragma once

#include <nlohmann/json.hpp>

#include "items/ItemFixture.h"

namespace vorn::test {

constexpr double kThinOutlineSpan = 3.0 / 65536;  // three 16.16 units, in points

inline std::vector<uint8_t> ThinClosedOutlineDocument() {
  OneSpread one;
  ItemDocument& doc = one.doc;
  const int32_t ink = doc.NextUid();  // a process colour for the stroke
  doc.model.Add(ink, 7941)
      .Attr(7945, FixtureData().I32(0).I32(0))
      .Attr(7952, FixtureData().Append(doc.Name("Stroke")).I32(15).I32(0).I32(0).I32(7937))
      .Attr(7937, FixtureData().I32(6).I16(4).F64(0).F64(0).F64(0).F64(100));
  doc.Workspace().Attr(7938, FixtureData().UidList({ink}));
  const int32_t item = doc.NextUid();
  // The item's origin lands at (100, 100) on the page.
  one.Frame(item, PathData({{{Curve(0, 300, 0, 0, 0, 0), Corner(50, kThinOutlineSpan), Corner(100, 0)}}}),
            Translation(-206, -296))
      .Attr(28163, GraphicAttrs({{28260, {Int(ink)}}, {28261, {Dbl(1)}}, {28300, {Int(0)}}}));
  return doc.Write();
}

// The saved document of a conversion of that file: one Bézier box, its outline as the item has
// it (the far handle where it was, the box no higher than the points), its 1 pt frame.
inline void ExpectThinOutlineKept(const nlohmann::json& saved) {
  const nlohmann::json& boxes = saved["layouts"][0]["spreads"][0]["boxes"];
  ASSERT_EQ(boxes.size(), 1u) << boxes.dump();
  const nlohmann::json& box = boxes[0];
  ASSERT_TRUE(box.contains("path")) << box.dump();
  const nlohmann::json& points = box["path"]["contours"][0]["points"];
  ASSERT_GE(points.size(), 3u);
  EXPECT_NEAR(points[0]["point"][0].get<double>(), 100, 1e-3);
  EXPECT_NEAR(points[0]["point"][1].get<double>(), 100, 1e-3);
  EXPECT_NEAR(points[0]["handleIn"][1].get<double>(), 400, 1e-3) << "the far handle stays where it was";
  const nlohmann::json& bounds = box["bounds"];  // top, left, bottom, right
  EXPECT_NEAR(bounds[0].get<double>(), 100, 1e-3);
  EXPECT_NEAR(bounds[2].get<double>(), 100, 1e-3) << "the box is as thin as its points";
  EXPECT_NEAR(bounds[1].get<double>(), 100, 1e-3);
  EXPECT_NEAR(bounds[3].get<double>(), 200, 1e-3);
  EXPECT_EQ(box["frame"]["width"], 1.0);
}

// Converts that file with the deliverable the test program links and checks what it saved.
class ThinOutlineConversion : public ReadDriverTest {
 protected:
  void ConvertAndCheck() {
    int16_t status = -1;
    Convert(ThinClosedOutlineDocument(), &status);
    EXPECT_EQ(status, 0);
    ExpectThinOutlineKept(host_->host().SaveState()["documents"][0]);
  }
};

}  // namespace vorn::test
