// What the saved document of a crafted table document (tables/TableFixture.h: EditedTable,
// SpanningRows, CodeBlock) must hold, for the whole conversions of both deliverables
// (tests/tables and tests/host8).
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "layout/LayoutDocument.h"
#include "tables/TableFixture.h"

namespace vorn::test {

// Whole conversions of the crafted documents.
class CraftedTablesTest : public LayoutTest {
 protected:
  // The saved document of a whole conversion of the bytes.
  nlohmann::json Converted(const std::vector<uint8_t>& bytes) {
    int16_t status = 0;
    Convert(bytes, &status);
    EXPECT_EQ(status, 0);
    auto& docs = host().documents();
    return docs.DocumentJson(*docs.documents().back());
  }
};

// The saved text of each saved cell of a table, in the saved order ("" for a cell without story).
inline std::vector<std::string> SavedCellTexts(const nlohmann::json& saved, const nlohmann::json& table) {
  std::vector<std::string> out;
  for (const auto& cell : table["cells"])
    out.push_back(cell["story"].is_null() ? "" : saved["stories"][cell["story"].get<size_t>() - 1]["text"]);
  return out;
}

// The saved boxes anchored in text (outside the masters).
inline std::vector<nlohmann::json> AnchoredBoxes(const nlohmann::json& saved) {
  std::vector<nlohmann::json> out;
  for (const auto& s : saved["layouts"][0]["spreads"])
    for (const auto& b : s["boxes"])
      if (b.contains("anchoredIn") && b["kind"] != "table") out.push_back(b);
  return out;
}

// The saved table box of a table.
inline nlohmann::json TableBoxOf(const nlohmann::json& saved, const nlohmann::json& table) {
  for (const auto& s : saved["layouts"][0]["spreads"])
    for (const auto& b : s["boxes"])
      if (b["id"] == table["box"]) return b;
  return nullptr;
}

// A box anchored in the text of the cell at (row, column) stands at the cell's inner top-left
// corner, on the table's page.
inline void ExpectAnchoredInCell(const nlohmann::json& saved, const nlohmann::json& box, const nlohmann::json& table,
                                 int32_t row, int32_t column, const std::string& what) {
  const nlohmann::json tableBox = TableBoxOf(saved, table);
  ASSERT_FALSE(tableBox.is_null()) << what;
  nlohmann::json cell;
  for (const auto& c : table["cells"])
    if (c["row"] == row && c["column"] == column) cell = c;
  ASSERT_FALSE(cell.is_null()) << what;
  EXPECT_EQ(box["anchoredIn"]["story"], cell["story"]) << what << ": anchored in the cell's story";
  EXPECT_EQ(box["page"], tableBox["page"]) << what << ": on the cell's page";
  double top = tableBox["bounds"][0].get<double>() + cell["insets"][0].get<double>();
  double left = tableBox["bounds"][1].get<double>() + cell["insets"][1].get<double>();
  for (int32_t r = 0; r < row; ++r) top += table["rowHeights"][size_t(r)].get<double>();
  for (int32_t c = 0; c < column; ++c) left += table["columnWidths"][size_t(c)].get<double>();
  EXPECT_NEAR(box["bounds"][0].get<double>(), top, 0.01) << what << ": at the cell's inner top";
  EXPECT_NEAR(box["bounds"][1].get<double>(), left, 0.01) << what << ": at the cell's inner left";
}

// EditedTable: every cell holds its own text; the middle cell's rectangle is anchored after it.
inline void ExpectEditedTable(const nlohmann::json& saved, const std::string& what) {
  ASSERT_EQ(saved["tables"].size(), 1u) << what;
  const nlohmann::json& table = saved["tables"][0];
  EXPECT_EQ(SavedCellTexts(saved, table),
            (std::vector<std::string>{"r0c0", "r0c1", "r0c2", "r1c0", "r1c1 \xEF\xBF\xBC", "r1c2", "r2c0", "r2c1",
                                      "r2c2"}))
      << what;
  const std::vector<nlohmann::json> anchored = AnchoredBoxes(saved);
  ASSERT_EQ(anchored.size(), 1u) << what << ": the rectangle, anchored";
  EXPECT_EQ(anchored[0]["anchoredIn"]["position"], 5) << what;
  ExpectAnchoredInCell(saved, anchored[0], table, 1, 1, what);
}

// SpanningRows: the rows of the spanning cells keep their heights (with the 4 pt insets).
inline void ExpectSpanningRows(const nlohmann::json& saved, const std::string& what) {
  ASSERT_EQ(saved["tables"].size(), 1u) << what;
  const nlohmann::json& table = saved["tables"][0];
  EXPECT_EQ(table["rowHeights"], nlohmann::json({48.0, 33.0, 23.0, 23.0})) << what;
  EXPECT_EQ(table["columnWidths"], nlohmann::json({58.0, 58.0, 58.0})) << what;
  EXPECT_EQ(table["cells"][0]["columnSpan"], 3) << what;
  EXPECT_EQ(table["cells"][1]["columnSpan"], 3) << what;
}

// CodeBlock: the caps' cells hold only their anchored rounded rectangle, each in its own cell.
inline void ExpectCodeBlock(const nlohmann::json& saved, const std::string& what) {
  ASSERT_EQ(saved["tables"].size(), 1u) << what;
  const nlohmann::json& table = saved["tables"][0];
  EXPECT_EQ(SavedCellTexts(saved, table),
            (std::vector<std::string>{"\xEF\xBF\xBC", "int main() { return 0; }", "\xEF\xBF\xBC"}))
      << what;
  const std::vector<nlohmann::json> anchored = AnchoredBoxes(saved);
  ASSERT_EQ(anchored.size(), 2u) << what;
  for (size_t i = 0; i < anchored.size(); ++i) {
    EXPECT_EQ(anchored[i]["shape"], "roundedRectangle") << what << " " << i;
    EXPECT_EQ(anchored[i]["anchoredIn"]["position"], 0) << what << " " << i;
  }
  const int32_t first = anchored[0]["anchoredIn"]["story"] == table["cells"][0]["story"] ? 0 : 1;
  ExpectAnchoredInCell(saved, anchored[size_t(first)], table, 0, 0, what + ": top cap");
  ExpectAnchoredInCell(saved, anchored[size_t(1 - first)], table, 2, 0, what + ": bottom cap");
  for (const auto& s : saved["layouts"][0]["spreads"])
    for (const auto& b : s["boxes"])
      EXPECT_TRUE(b.contains("anchoredIn") || b["kind"] == "text") << what << ": box " << b["id"] << " is free";
}

}  // namespace vorn::test
