// A table whose cell data cannot be read is left out with a report; the text of its cells, which
// follows the story's own text, stays in the story, so none of it is lost.
#include <string>
#include <vector>

#include "stories/StoryTestSupport.h"
#include "tables/TableTestSupport.h"

namespace vorn::test {
namespace {

using nlohmann::json;

class DamagedTableText : public StoryTest {
 protected:
  ColourSink colours;
};

// "x", the table's anchor and row marker, then the text of the two cells of a table of two rows.
TEST_F(DamagedTableText, TheCellsTextStaysInTheStory) {
  for (const bool damaged : {false, true}) {
    ClearErrorList();
    StoryDoc doc(kDocumentKinds[0]);
    TableDef def = UniformTable(2, 1, 40, 12);
    if (damaged) def.blocks[0][1].rows = 0;  // a trailer of no rows
    const TableUids table = AddTable(doc.doc, def);
    const std::u16string own = u"x\x16\x17\r", first = u"A\r", last = u"BC\r";
    const auto length = [](const std::u16string& s) { return int32_t(s.size()); };
    const int32_t total = length(own) + length(first) + length(last);
    const int32_t story = doc.stories.Add(
        {{{Text(own + first + last)}},
         {},
         {},
         {{{2, kInlineTable, table.anchor}, {total - 2}}},
         {{{length(own), 0, 0}, {length(first), table.model, 0}, {length(last), table.model, 1}}}});
    const json text = ReadInto(doc, story)["text"];
    auto& docs = host_->host().documents();
    const json saved = docs.DocumentJson(*docs.documents().back());
    if (damaged) {
      EXPECT_EQ(text, "x\rA\rBC") << "the cells' text after the story's own, without the story's last return";
      EXPECT_TRUE(saved["tables"].empty());
      EXPECT_NE(ErrorListText().find("Table damaged on Page"), std::string::npos);
    } else {
      EXPECT_EQ(text, "x");
      EXPECT_EQ(saved["tables"].size(), 1u);
    }
  }
  ClearErrorList();
}

}  // namespace
}  // namespace vorn::test
