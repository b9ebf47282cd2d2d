// Documents of one page whose frames have InDesign's corner effects: each frame a rectangle, empty
// or a text frame (without a story), with its corner kind (28271) and radius (28272) in its
// graphic attributes. Both the item tests and the end-to-end row of crafted frames write them.
#pragma once

#include <vector>

#include "items/ItemFixture.h"

namespace vorn::test {

struct CornerFrameDef {
  bool text = false;
  double left = 0, top = 0, right = 0, bottom = 0;  // points on the page
  int32_t kind = 0;                                 // 0: no corner attributes
  double radius = 0;
};

// Frames of a 612 x 792 pt page, in the order given, on one layer, in a document whose font is
// Arial.
inline std::vector<uint8_t> CornerFramesDocument(const std::vector<CornerFrameDef>& frames) {
  OneSpread one;
  one.doc.AddFont("Arial");  // a document lists its fonts
  for (const CornerFrameDef& f : frames) {
    std::vector<int32_t> content;
    if (f.text) {
      content.push_back(one.doc.NextUid());
      one.doc.model.Add(content.back(), kTextFrameClassId);
    }
    const int32_t item = one.doc.NextUid();
    // The page's top-left corner stands at (-306, -396) in its spread.
    FixtureObject& o =
        one.Frame(item, RectPath(f.left, f.top, f.right, f.bottom), Translation(-306, -396), content);
    if (f.kind != 0) o.Attr(28163, GraphicAttrs({{28271, {Int(f.kind)}}, {28272, {Dbl(f.radius)}}}));
  }
  return one.doc.Write();
}

}  // namespace vorn::test
