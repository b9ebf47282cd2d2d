// Tables through a whole conversion with the host-8 build: the table the host ends up holding,
// its cells' text, and its box anchored at its marker in the story.
#include <gtest/gtest.h>

#include "host8/Host8TableDocument.h"

namespace vorn::test {
namespace {

TEST_F(Host8TableTest, ATableOfAStoryBecomesAHostTableAnchoredInItsText) {
  ConversionOptions.fixTextBoxes = ConversionOptions.fixLinkedBoxes = ConversionOptions.autoAdjustTables = 0;
  TableInAFrame d;
  const nlohmann::json saved = Converted(d);
  ASSERT_EQ(saved["tables"].size(), 1u);
  const nlohmann::json& table = saved["tables"][0];
  EXPECT_EQ(table["rows"], 1);
  EXPECT_EQ(table["columns"], 2);
  const std::vector<double> widths = table["columnWidths"];
  ASSERT_EQ(widths.size(), 2u);
  EXPECT_EQ(widths[0], widths[1]);
  EXPECT_GE(widths[0], 200.0) << "the cells' 200 pt and their insets";
  std::vector<std::string> cells;
  for (const auto& c : table["cells"]) cells.push_back(StoryText(saved, c["story"]));
  EXPECT_EQ(cells, (std::vector<std::string>{"A", "B"}));
  // The frame's story keeps its own text, with the table's box at the marker's place.
  const nlohmann::json box = BoxOf(saved, table["box"]);
  ASSERT_FALSE(box.is_null());
  ASSERT_TRUE(box.contains("anchoredIn"));
  EXPECT_EQ(box["anchoredIn"]["position"], 1);
  EXPECT_EQ(saved["stories"][box["anchoredIn"]["story"].get<size_t>() - 1]["text"], "x\xEF\xBF\xBC");
  // Without a fix option the table keeps its own size.
  EXPECT_EQ(box["bounds"][3].get<double>() - box["bounds"][1].get<double>(), widths[0] + widths[1]);
  EXPECT_EQ(host().CountCalls<hostapi::fn::XTSetTableCellFit>(), 0u);
}

}  // namespace
}  // namespace vorn::test
