// Tables read with their story: a numbered list whose paragraphs run into the cells' text at the
// end of the story (its formatting trims the returns the story ends with before the cells take
// their text) leaves every cell its whole text.
#include <string>
#include <vector>

#include "stories/StoryTestSupport.h"
#include "tables/TableTestSupport.h"

namespace vorn::test {
namespace {

using nlohmann::json;

struct CellsAtTheEnd {
  const char* name;
  std::u16string lastCell;  // the second cell's text, before its closing return
  std::vector<std::string> cells;
};
void PrintTo(const CellsAtTheEnd& c, std::ostream* out) { *out << c.name; }

class TableStory : public StoryTest, public ::testing::WithParamInterface<CellsAtTheEnd> {
 protected:
  ColourSink colours;
};

// "x", the table's anchor and row marker, then the text of the two cells of a table of two rows.
TEST_P(TableStory, ANumberedListIntoTheLastCellKeepsItsText) {
  const CellsAtTheEnd& c = GetParam();
  StoryDoc doc(kDocumentKinds[0]);
  const int32_t steps = doc.doc.AddStyle(true, {"Steps",
                                                0,
                                                0,
                                                {Int32Value(107521, 2), Int32Value(107531, 107639),
                                                 RecordValue(107555, 107707, doc.doc.Name("^#."))}});
  const TableUids table = AddTable(doc.doc, UniformTable(2, 1, 40, 12));
  const std::u16string own = u"x\x16\x17\r", first = u"A\r", last = c.lastCell + u"\r";
  const auto length = [](const std::u16string& s) { return int32_t(s.size()); };
  const int32_t total = length(own) + length(first) + length(last);
  const int32_t story = doc.stories.Add(
      {{{Text(own + first + last)}},
       {{{total, steps, {}}}},
       {},
       {{{2, kInlineTable, table.anchor}, {total - 2}}},
       {{{length(own), 0, 0}, {length(first), table.model, 0}, {length(last), table.model, 1}}}});
  const json text = ReadInto(doc, story)["text"];
  EXPECT_EQ(text, "x") << "nothing of the cells stays in the story";
  auto& docs = host_->host().documents();
  const json saved = docs.DocumentJson(*docs.documents().back());
  ASSERT_EQ(saved["tables"].size(), 1u);
  std::vector<std::string> cells;
  for (const json& cell : saved["tables"][0]["cells"])
    cells.push_back(cell["story"].is_null() ? "" : saved["stories"][cell["story"].get<size_t>() - 1]["text"]);
  EXPECT_EQ(cells, c.cells);
}

const CellsAtTheEnd kCellsAtTheEnd[] = {
    {"Text", u"BC", {"A", "BC"}},
    {"EmptyLastParagraph", u"BC\r", {"A", "BC"}},
    {"TrailingTab", u"BC\t", {"A", "BC"}},
    {"EmptyLastCell", u"", {"A", ""}},
};

INSTANTIATE_TEST_SUITE_P(Cells, TableStory, ::testing::ValuesIn(kCellsAtTheEnd),
                         [](const ::testing::TestParamInfo<CellsAtTheEnd>& param) {
                           return param.param.name;
                         });

}  // namespace
}  // namespace vorn::test
