// A document whose one text frame shows "x", a table anchored after it, and the text of the
// table's cells at the story's end (as the reader finds them), for whole conversions with the
// host-8 build: the story reader, the table reader and builder, the sizing and the fixes.
#pragma once

#include <string>
#include <vector>

#include "Common/ReadInDesign/Stories.h"
#include "layout/FramesDocument.h"
#include "tables/TableFixture.h"

namespace vorn::test {

struct TableInAFrame {
  // A table of 1 x 2 cells of 200 x 12 pt ("A", "B") in a frame 200 pt wide (left 100, top 100).
  TableInAFrame() {
    const int32_t layer = doc.AddLayer(LayerSpec{});
    const int32_t spread = doc.AddPageSpread();
    const TableUids table = AddTable(doc, UniformTable(1, 2, 200, 12));
    const std::u16string own = u"x\x16\x17\r", first = u"A\r", second = u"B\r";
    const int32_t total = int32_t(own.size() + first.size() + second.size());
    const int32_t story = doc.stories.Add({{{Text(own + first + second)}},
                                           {},
                                           {},
                                           {{{2, kInlineTable, table.anchor}, {total - 2}}},
                                           {{{int32_t(own.size()), 0, 0},
                                             {int32_t(first.size()), table.model, 0},
                                             {int32_t(second.size()), table.model, 1}}}});
    doc.AddItemLayer(spread, layer, doc.TextFrames(story, {{100, 100, 300, 300}}));
  }
  FramesDocument doc;
};

class Host8TableTest : public LayoutTest {
 protected:
  nlohmann::json Converted(TableInAFrame& d) {
    int16_t status = 0;
    Convert(d.doc.Bytes(), &status);
    EXPECT_EQ(status, 0);
    return Saved();
  }
  // The saved box of a saved id (ids number the boxes in saved order).
  static nlohmann::json BoxOf(const nlohmann::json& saved, const nlohmann::json& id) {
    for (const auto& s : saved["layouts"][0]["spreads"])
      for (const auto& b : s["boxes"])
        if (b["id"] == id) return b;
    return nullptr;
  }
  static std::string StoryText(const nlohmann::json& saved, const nlohmann::json& story) {
    return story.is_null() ? "" : saved["stories"][story.get<size_t>() - 1]["text"].get<std::string>();
  }
};

}  // namespace vorn::test
