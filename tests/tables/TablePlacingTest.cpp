// A table whose box the host does not paste into the text stands where its marker stood: on the
// marker's line of the text box, after the text before the marker; at the text box's top left
// corner when the host does not set the marker's line in that box.
#include <cstring>
#include <string>

#include "Common/Vorn_CreateObject/BoxRecordOps.h"
#include "Common/Vorn_CreateObject/StoryText.h"
#include "Common/Vorn_CreateObject/Tables.h"
#include "Public/HostWrappers.h"
#include "layout/LayoutDocument.h"
#include "tables/TableTestSupport.h"

namespace vorn::test {
namespace {

using hostapi::Fixed;
using hostapi::HostLineRecord;

constexpr char16_t kNewLine = 7;  // the host's forced line break
constexpr int kNaturalWidthWord = 12, kTextStartWord = 13;

class TablePlacing : public LayoutTest {
 protected:
  // A document with one page and the built table of `def`.
  ConversionContext& Built(const TableDef& def) {
    LayoutDocument doc;
    doc.AddLayoutSpread(false, Spread({PageSpec{}}));
    const TableUids uids = AddTable(doc, def);
    ConversionContext& ctx = Prepare(doc);
    ReadTable(&ctx, uids.anchor, kFirstTableTag);
    BuildTables(&ctx);
    return ctx;
  }

  // A text box (points) holding `text`, where '#' stands for the table's marker; it is current.
  int32_t TextBoxWith(ConversionContext& ctx, double top, double left, double bottom, double right,
                      const std::u16string& text) {
    hostapi::HostBoxRecord* r = nullptr;
    EXPECT_EQ(XTNewBoxRecord(ctx.hostDocument, hostapi::kContentText, int16_t(hostapi::kShapeRectangle), &r), 0);
    if (r == nullptr) return 0;
    const double edges[4] = {top, left, bottom, right};
    for (int i = 0; i < 4; ++i) r->bounds[i] = Fixed(edges[i] * hostapi::kFixedOne);
    int32_t box = 0;
    EXPECT_EQ(XTInstallBox(ctx.hostDocument, r, 0, 0, 0, &box), 0);
    XTDisposeBoxRecord(r, 1);
    for (int32_t p = 0; p < int32_t(text.size()); ++p) {
      if (text[size_t(p)] == u'#')
        InsertSpecialCharacter(&ctx, box, p, kFirstTableTag);
      else
        InsertStoryText(box, p, 1, &text[size_t(p)]);
    }
    ctx.currentTextBox = box;
    return box;
  }

  std::vector<HostLineRecord> LineRecords(int32_t box) {
    const int32_t zero = 0;
    hostapi::HostHandle h = 0;
    EXPECT_EQ(XTGetLineRecords(&box, &zero, 0, 0, &h), 0);
    const std::vector<uint8_t> bytes = host().boxes().HandleFor(h)->bytes;
    XTDisposeHandle(h);
    std::vector<HostLineRecord> out(bytes.size() / sizeof(HostLineRecord));
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(HostLineRecord));
    return out;
  }
};

TEST_F(TablePlacing, ATableThatCannotBePastedStandsOnItsMarkersLine) {
  struct Case {
    std::u16string lineBefore;  // the text of the line before the marker's
    double boxBottom;
    bool onLine;  // the box holds the marker's line
  };
  for (const Case& c : {Case{u"first line", 400, true}, Case{u"", 400, true}, Case{u"first line", 112, false}}) {
    ConversionContext& ctx = Built(UniformTable(2, 2, 30, 10));
    int32_t tableBox = 0;
    ASSERT_EQ(XTGetTableBox(TablesOf(ctx).at(0).hostTable, &tableBox), 0);
    const std::u16string text = c.lineBefore + kNewLine + u"ab#cd\r";
    const int32_t box = TextBoxWith(ctx, 100, 50, c.boxBottom, 300, text);
    host().InjectFailure<hostapi::fn::XTPasteClipboard>(hostapi::kErrBadParam);
    PlaceAnchoredTables(&ctx);
    ASSERT_EQ(XTBoxExists(tableBox), 1) << "the table stays a box of the spread";
    EXPECT_EQ(TablesOf(ctx).at(0).hostTable, 0);
    Fixed table[4] = {}, frame[4] = {};
    ASSERT_TRUE(GetBoxBounds(tableBox, table));
    ASSERT_TRUE(GetBoxBounds(box, frame));
    if (!c.onLine) {
      EXPECT_EQ(table[0], frame[0]) << "the text box's top left corner";
      EXPECT_EQ(table[1], frame[1]);
      continue;
    }
    // The marker's line is the box's second; "ab" stands before the marker's place on it.
    const std::vector<HostLineRecord> lines = LineRecords(box);
    ASSERT_GE(lines.size(), 3u);  // the empty line after the closing return may follow
    const HostLineRecord& line = lines[1];
    const std::string label = "line before: " + std::to_string(c.lineBefore.size()) + " units";
    EXPECT_EQ(table[0], frame[0] + line.words[hostapi::kLineTopWord]) << label;
    EXPECT_GT(line.words[hostapi::kLineTopWord], lines[0].words[hostapi::kLineTopWord]);
    // "ab" alone: the place after it is the width of a line holding just "ab".
    const int32_t story = host().stories().ForBox(box, false)->id;
    const int32_t cd = int32_t(c.lineBefore.size()) + 3;
    ASSERT_EQ(XTDeleteText(story, cd, cd + 2), 0);  // "cd" goes: the line holds "ab" and its return
    ASSERT_EQ(XTMarkTextChanged(story, 0, cd + 1, 0, 2), 0);
    ASSERT_EQ(XTRecomposeChanged(1), 0);
    const HostLineRecord ab = LineRecords(box).at(1);
    EXPECT_NEAR(table[1], frame[1] + ab.words[kTextStartWord] + ab.words[kNaturalWidthWord], 2) << label;
    EXPECT_GT(ab.words[kNaturalWidthWord], 0);
  }
}

}  // namespace
}  // namespace vorn::test
