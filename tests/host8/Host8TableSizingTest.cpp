// The host-8 build sizes a table anchored in text, in a whole conversion with AutoAdjust Tables,
// to its text box without the Table XTension's two calls the host-9 build makes (whether the
// table keeps its proportions, the sized bounds): the size reaches the host through the table
// box's record. The fixes then fit the table's cells.
#include <gtest/gtest.h>

#include "host8/Host8TableDocument.h"

namespace vorn::test {
namespace {

TEST_F(Host8TableTest, AnAnchoredTableIsSizedToItsTextBoxThroughItsBoxAlone) {
  ConversionOptions.fixTextBoxes = ConversionOptions.fixLinkedBoxes = 0;
  ConversionOptions.autoAdjustTables = 1;
  TableInAFrame d;
  const nlohmann::json saved = Converted(d);
  ASSERT_EQ(saved["tables"].size(), 1u);
  const nlohmann::json box = BoxOf(saved, saved["tables"][0]["box"]);
  ASSERT_FALSE(box.is_null());
  // The text box runs from 100 to 300 pt: the table stays 1 pt inside it, 198 pt wide.
  EXPECT_EQ(box["bounds"][3].get<double>() - box["bounds"][1].get<double>(), 198.0);
  EXPECT_EQ(saved["tables"][0]["columnWidths"], nlohmann::json({99.0, 99.0})) << "the table takes its box's size";
  EXPECT_EQ(host().CountCalls<hostapi::fn::XTSetTableBounds>(), 0u);
  EXPECT_EQ(host().CountCalls<hostapi::fn::XTGetTableKeepsProportions>(), 0u);
  // The table pass of the fixes fits each cell's width (the table is not turned).
  EXPECT_EQ(host().CountCalls<hostapi::fn::XTSetTableCellFit>(), 2u);
  for (const auto& c : saved["tables"][0]["cells"]) EXPECT_EQ(c["fitWidth"], true);
  EXPECT_NE(log().find("TextBoxes: Unlinked=1, Chains=0, Linked=0 - Spreads:1"), std::string::npos) << log();
}

}  // namespace
}  // namespace vorn::test
