// Pages, spreads, master pages, sections and guides of the stand-in host's layouts.
#include <map>

#include "LayoutHost.h"

namespace vorn::test {
namespace {

using hostapi::HostGuideRecord;
using hostapi::HostPageRecord;

// Page-insertion codes passed as the placement argument of Insert and XTInsertPages; the tests
// below show kJoinRight and kJoinLeft adding the page to an existing spread, and kNewLeft and
// kNewSpread beginning a new one.
constexpr int32_t kJoinRight = 129, kNewLeft = 229, kJoinLeft = 225, kNewSpread = 133;

// An empty fixture: the doc and layout ids and the helpers MakeDocument, Insert, Install, TextBox,
// Saved and SavedLayout used below all come from LayoutHost.
class HostPages : public LayoutHost {};

TEST_F(HostPages, PagesJoinOrStartSpreadsByTheirCodeAndStandBesideTheSpine) {
  MakeDocument(true);
  ASSERT_EQ(Insert(1, kJoinRight), 0);  // the first spread: two pages right of the spine
  ASSERT_EQ(Insert(2, kNewLeft), 0);
  ASSERT_EQ(Insert(3, kJoinLeft), 0);
  ASSERT_EQ(Insert(4, kJoinRight), 0);
  int32_t spreads = 0, last = 0;
  ASSERT_EQ(XTGetSpreadCount(doc, 0, &spreads), 0);
  ASSERT_EQ(XTGetLastPage(doc, 0, &last), 0);
  // Four inserts on a one-page document give last page 5: pages 1 and 2 form spread 1, and
  // kNewLeft starts spread 2 with pages 3, 4 and 5.
  EXPECT_EQ(spreads, 2);
  EXPECT_EQ(last, 5);
  HostPageRecord r{};
  // Page 5 is the third page of spread 2; state 0 marks a page that exists, unlike the
  // kPageInvalid a failed lookup leaves.
  ASSERT_EQ(XTGetPageInfo(layout, 5, 0, &r), 0);
  EXPECT_EQ(r.spread, 2);
  EXPECT_EQ(r.pageInSpread, 3);
  EXPECT_EQ(r.pageNumber, 5);
  EXPECT_EQ(r.state, 0);
  // Left pages stand left of the spine (x 0), right pages right of it.
  const double expectedX[] = {0, 612, -1224, -612, 0};
  // Worked positions: spread 1 has both pages right of the spine, at 0 and 612; in spread 2 the
  // left pages 3 and 4 stack outward at -2 × 612 and -1 × 612, and its right page 5 starts at the
  // spine.
  for (int32_t page = 1; page <= 5; ++page) {
    ASSERT_EQ(XTGetPageInfo(layout, page, 0, &r), 0);
    // x and y start at 1, so a call that succeeds without writing them cannot pass the checks
    // against 0.
    hostapi::Fixed x = 1, y = 1;
    ASSERT_EQ(XTGetPagePosition(doc, &r, &x, &y), 0);
    // The streamed page number names the failing page in the message.
    EXPECT_EQ(x, hostapi::Fixed(expectedX[page - 1] * kPt)) << page;
    EXPECT_EQ(y, 0);
  }
  // Index 1 is the second spread, whose pages 3, 4 and 5 are its entries 0 to 2.
  const nlohmann::json s = SavedLayout()["spreads"];
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[1]["pages"][0]["side"], "left");
  EXPECT_EQ(s[1]["pages"][2]["side"], "right");
  EXPECT_EQ(s[1]["pages"][0]["master"], nullptr);  // inserted with no master: the blank one
  // The first page, made with the document, keeps its master, unlike the inserted pages.
  EXPECT_EQ(s[0]["pages"][0]["master"], "A-Master");
}

TEST_F(HostPages, RefusesSpreadsWiderThan48InchesAndPagesItDoesNotHave) {
  // Pages 20 × 72 = 1440 pt wide: two pages make a 40 in spread, under the 48 in limit, and a
  // third would make 60 in.
  MakeDocument(false, 20 * 72, 10 * 72);
  ASSERT_EQ(Insert(1, kJoinRight), 0);
  EXPECT_EQ(Insert(2, kJoinRight), hostapi::kErrBadParam);  // 60 in
  // A new spread takes page 3 on its own, so the document holds pages 1 to 3.
  EXPECT_EQ(Insert(2, kNewSpread), 0);
  // Page 9 is past the last page, 3.
  EXPECT_EQ(Insert(9, kNewSpread), hostapi::kErrBadParam);
  EXPECT_EQ(XTInsertPages(doc, 3, 1, kNewSpread, 99, 1), hostapi::kErrBadId);  // no such master
  // An unknown document id gives kErrBadId, not kErrBadParam.
  EXPECT_EQ(XTInsertPages(12345, 3, 1, kNewSpread, 0, 1), hostapi::kErrBadId);
  EXPECT_EQ(Insert(1, kNewSpread), hostapi::kErrBadParam);  // page 1 is not its spread's last
  HostPageRecord r{};
  // Only three pages exist; the failed lookup still writes kPageInvalid into the record's state.
  EXPECT_EQ(XTGetPageInfo(layout, 4, 0, &r), hostapi::kErrBadParam);
  EXPECT_EQ(r.state, hostapi::kPageInvalid);
  EXPECT_EQ(XTGoToPage(layout, 4), hostapi::kErrBadParam);
  // A null record pointer is refused with kErrBadParam.
  EXPECT_EQ(XTGetPageInfo(layout, 1, 0, nullptr), hostapi::kErrBadParam);
  int32_t spreads = 0;
  // The refused calls left the pages alone: still the two spreads from the successful inserts.
  ASSERT_EQ(XTGetSpreadCount(doc, 0, &spreads), 0);
  EXPECT_EQ(spreads, 2);
}

TEST_F(HostPages, MasterPagesAreNumberedAfterTheTwoBlankOnesAndCopyTheirItemsOntoPages) {
  MakeDocument(true);
  const hostapi::HostString name = Str("A");
  // The name string is released right after the call, yet the saved master name below still reads
  // "A".
  ASSERT_EQ(XTNewMasterPage(doc, 1, 0, name), 0);
  QSBRelease(name);
  int32_t masters = 0, masterPages = 0;
  ASSERT_EQ(XTGetMasterCount(doc, &masters), 0);
  ASSERT_EQ(XTGetMasterPageCount(doc, &masterPages), 0);
  EXPECT_EQ(masters, 4);
  // Seven master pages in four masters; master 4 holds the last two, pages 6 and 7.
  EXPECT_EQ(masterPages, 1 + 2 + 2 + 2);
  // The index counts only the masters after the two blank ones: 1 shows master 3, 2 shows master 4
  // and 0 returns to the document view, so 3 is out of range.
  EXPECT_EQ(XTShowMasterPage(layout, 3), hostapi::kErrBadParam);  // masters 3 and 4 only
  ASSERT_EQ(XTShowMasterPage(layout, 2), 0);
  EXPECT_NE(XTMasterViewShown(layout), 0);
  int32_t page = 0;
  ASSERT_EQ(XTGetCurrentPage(layout, &page), 0);
  EXPECT_EQ(page, 6);  // master 4's first (left) page
  HostPageRecord r{};
  // Page 7, master 4's right page, belongs to spread 4, and view 1 marks a page of the master
  // view.
  ASSERT_EQ(XTGetPageInfo(layout, 7, 0, &r), 0);
  EXPECT_EQ(r.spread, 4);
  EXPECT_EQ(r.view, 1);
  // An item on the master's right page and a guide of that page.
  ASSERT_NE(Install(100, 50, 200, 150), 0);
  const HostGuideRecord guide{300 * kPt, 77, {0, 0}};
  int32_t index = -1;
  // Page 7 is the master's right page, so the guide belongs to that page.
  ASSERT_EQ(XTAddGuide(doc, 7, hostapi::kGuideHorizontal, &guide, 0, &index), 0);
  // Back to the document view before applying: the view flag now reads 0.
  ASSERT_EQ(XTShowMasterPage(layout, 0), 0);
  EXPECT_EQ(XTMasterViewShown(layout), 0);
  // Page 1 is a right page: it takes the master's right page's item and guide, in its own place.
  ASSERT_EQ(XTApplyMaster(doc, 4, 1, 1), 0);
  ASSERT_EQ(XTApplyMaster(doc, 4, 1, 1), 0);  // applied again: the copies are replaced
  // Master 9 does not exist; there are four.
  EXPECT_EQ(XTApplyMaster(doc, 9, 1, 1), hostapi::kErrBadId);
  // The range 1 to 2 is refused: this document has only page 1.
  EXPECT_EQ(XTApplyMaster(doc, 4, 1, 2), hostapi::kErrBadParam);
  const nlohmann::json pageOne = SavedLayout()["spreads"][0];
  // One box after two applications: the second replaced the first copy rather than adding another.
  ASSERT_EQ(pageOne["boxes"].size(), 1u);
  EXPECT_EQ(pageOne["boxes"][0]["fromMaster"], true);
  // "page" is the page's place in its spread, 0 for page 1, and the bounds equal those given to
  // Install on the master.
  EXPECT_EQ(pageOne["boxes"][0]["page"], 0);
  EXPECT_EQ(pageOne["boxes"][0]["bounds"], nlohmann::json({100.0, 50.0, 200.0, 150.0}));
  EXPECT_EQ(pageOne["pages"][0]["master"], "A");
  EXPECT_EQ(pageOne["pages"][0]["guides"],
            nlohmann::json::parse(R"([{"orientation":"horizontal","position":300.0}])"));
}

// A master's chain and group that run from its left page on to its right page: the pages of one
// document spread take the copies as one chain with one copy of the text, and one group of both
// copies; applying the master again gives the same.
TEST_F(HostPages, AChainAndAGroupAcrossAMastersPagesStayWholeOnASpreadOfItsPages) {
  MakeDocument(true);
  // Index 1 shows master 3, so the boxes made next land on its spread, spread 3.
  ASSERT_EQ(XTShowMasterPage(layout, 1), 0);
  // m1 carries the text and m2 none; linking them makes m2 continue m1's story, which is why each
  // saved story below lists two boxes.
  const int32_t m1 = TextBox(100, -500, 200, -300, u"one two"), m2 = TextBox(100, 100, 200, 300);
  ASSERT_EQ(XTLinkTextBoxes(m1, m2, 1), 0);
  const int32_t a = Install(300, -200, 350, -100), b = Install(300, 100, 350, 200);
  int32_t masterSpread = 0;
  // The master spread's box gives the selection its context.
  ASSERT_EQ(XTGetSpreadBox(doc, 3, &masterSpread), 0);
  ASSERT_EQ(XTStartSelection(masterSpread), 0);
  // a and b are selected together and grouped, so the group spans both master pages.
  ASSERT_EQ(XTSelectBox(0, a, 1), 0);
  ASSERT_EQ(XTSelectBox(0, b, 0), 0);
  ASSERT_EQ(XTGroupSelection(0, 1), 0);
  ASSERT_EQ(XTShowMasterPage(layout, 0), 0);
  // The two inserts make pages 2 (left) and 3 (right) a second document spread, the range that
  // XTApplyMaster(doc, 3, 2, 3) targets.
  ASSERT_EQ(Insert(1, kNewLeft), 0);
  ASSERT_EQ(Insert(2, kJoinRight), 0);
  // Two passes: the second application must replace the first copies, so every count stays the
  // same.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    ASSERT_EQ(XTApplyMaster(doc, 3, 2, 3), 0);
    const nlohmann::json saved = Saved();
    const nlohmann::json boxes = saved["layouts"][0]["spreads"][1]["boxes"];
    // Five boxes: the two text copies, the two item copies and their group.
    ASSERT_EQ(boxes.size(), 5u);
    // Maps each text box id to its page index in the spread, to check the chain's order below.
    std::map<int32_t, int32_t> pageOfText;
    for (const auto& box : boxes) {
      EXPECT_EQ(box["fromMaster"], true);
      if (box["kind"] == "text") pageOfText[box["id"]] = box["page"];
      if (box["kind"] == "group") {
        EXPECT_EQ(box["members"].size(), 2u);
      }
    }
    ASSERT_EQ(pageOfText.size(), 2u);
    ASSERT_EQ(saved["stories"].size(), 2u);  // the master's and the spread's
    for (const auto& story : saved["stories"]) {
      EXPECT_EQ(story["text"], "one two");
      ASSERT_EQ(story["boxes"].size(), 2u);
    }
    // Index 1 is the spread's story; its first box must lie on page 0, the left one, and its
    // second on page 1.
    const nlohmann::json chain = saved["stories"][1]["boxes"];
    EXPECT_EQ(pageOfText[chain[0]], 0);  // from the left page on to the right one
    EXPECT_EQ(pageOfText[chain[1]], 1);
  }
}

TEST_F(HostPages, SectionsNumberTheirPagesWithPrefixAndStyle) {
  MakeDocument(false);
  // Six new spreads after pages 1 to 6 give seven single-page spreads.
  for (int32_t p = 1; p < 7; ++p) ASSERT_EQ(Insert(p, kNewSpread), 0);
  const hostapi::HostString ch = Str("Ch"), five = Str("ABCDE");
  ASSERT_EQ(XTStartSection(doc, 3, 4, 3, ch), 0);                        // lower roman from iv
  ASSERT_EQ(XTStartSection(doc, 6, 26, 4, ch), 0);                       // upper letters from Z
  EXPECT_EQ(XTStartSection(doc, 2, 1, 1, five), hostapi::kErrBadParam);  // a prefix of 5
  // Numbering style 7, start number 0 and page 9 of 7 are each refused; the unknown string id 4242
  // gives kErrBadId instead.
  EXPECT_EQ(XTStartSection(doc, 2, 1, 7, ch), hostapi::kErrBadParam);
  EXPECT_EQ(XTStartSection(doc, 2, 0, 1, ch), hostapi::kErrBadParam);
  EXPECT_EQ(XTStartSection(doc, 9, 1, 1, ch), hostapi::kErrBadParam);
  EXPECT_EQ(XTStartSection(doc, 2, 1, 1, 4242u), hostapi::kErrBadId);
  QSBRelease(ch);
  QSBRelease(five);
  std::vector<std::string> labels;
  const nlohmann::json spreads = SavedLayout()["spreads"];
  // Every spread has one page, so pages[0] is the page each label belongs to.
  for (const auto& s : spreads) labels.push_back(s["pages"][0]["label"]);
  // Worked labels: pages 1 and 2 keep plain numbers; pages 3 to 5 count iv, v, vi; page 6 starts
  // at Z and page 7 runs on past it to AA, each with the prefix.
  EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "Chiv", "Chv", "Chvi", "ChZ", "ChAA"}));
  const nlohmann::json sections = SavedLayout()["sections"];
  // Three sections: the one from page 1 and the two added; the refused calls added none.
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[1],
            nlohmann::json::parse(R"({"firstPage":3,"numbering":"lowerRoman","prefix":"Ch","start":4})"));
}

TEST_F(HostPages, GuidesAreNumberedAcrossBothViewsAndChecked) {
  MakeDocument(false);
  int32_t masterPages = 0, masters = 0;
  // Results unchecked: only the counts matter, to reach the document's first page and spread.
  XTGetMasterPageCount(doc, &masterPages);
  XTGetMasterCount(doc, &masters);
  const HostGuideRecord guide{100 * kPt, 5, {0, 0}};
  int32_t index = -1, count = -1;
  // With last argument 0 the number counts pages, master pages first, so masterPages + 1 is the
  // document's first page.
  ASSERT_EQ(XTAddGuide(doc, masterPages + 1, hostapi::kGuideVertical, &guide, 0, &index), 0);
  // With last argument 1 the number counts spreads, masters first, so masters + 1 is the first
  // document spread; the saved layout puts this guide in that spread's own list.
  ASSERT_EQ(XTAddGuide(doc, masters + 1, hostapi::kGuideHorizontal, &guide, 1, &index), 0);
  ASSERT_EQ(XTGuideCount(doc, masterPages + 1, hostapi::kGuideVertical, 0, &count), 0);
  EXPECT_EQ(count, 1);
  HostGuideRecord read{};
  ASSERT_EQ(XTGetGuide(doc, masterPages + 1, hostapi::kGuideVertical, 0, &read, 0), 0);
  EXPECT_EQ(read.itemId, 5);
  // Writing the record back with its item id cleared succeeds on an existing index.
  read.itemId = 0;
  ASSERT_EQ(XTSetGuide(doc, masterPages + 1, hostapi::kGuideVertical, 0, &read, 0), 0);
  // Index 1 is past the page's one vertical guide.
  EXPECT_EQ(XTGetGuide(doc, masterPages + 1, hostapi::kGuideVertical, 1, &read, 0), hostapi::kErrBadParam);
  // Orientation 3 and last argument 2 are out of range, masterPages + 9 lies past the document's
  // pages, and 777 is no document.
  EXPECT_EQ(XTGuideCount(doc, masterPages + 1, 3, 0, &count), hostapi::kErrBadParam);
  EXPECT_EQ(XTGuideCount(doc, masterPages + 1, 1, 2, &count), hostapi::kErrBadParam);
  EXPECT_EQ(XTGuideCount(doc, masterPages + 9, 1, 0, &count), hostapi::kErrBadParam);
  EXPECT_EQ(XTGuideCount(777, 1, 1, 0, &count), hostapi::kErrBadId);
  // The refused delete leaves the guide for the saved checks below.
  EXPECT_EQ(XTDeleteGuide(doc, masterPages + 1, hostapi::kGuideVertical, 3, 0), hostapi::kErrBadParam);
  const nlohmann::json spread = SavedLayout()["spreads"][0];
  EXPECT_EQ(spread["pages"][0]["guides"][0]["position"], 100.0);
  EXPECT_EQ(spread["guides"][0]["orientation"], "horizontal");
  // Deleting index 0 removes the only vertical guide.
  ASSERT_EQ(XTDeleteGuide(doc, masterPages + 1, hostapi::kGuideVertical, 0, 0), 0);
  ASSERT_EQ(XTGuideCount(doc, masterPages + 1, hostapi::kGuideVertical, 0, &count), 0);
  EXPECT_EQ(count, 0);
}

TEST_F(HostPages, SpreadRecordsGiveThePagesAndTakeMarginsColumnsAndMoves) {
  MakeDocument(true);
  // Pages 2 and 3 form spread 2, a left and a right page.
  ASSERT_EQ(Insert(1, kNewLeft), 0);
  ASSERT_EQ(Insert(2, kJoinRight), 0);
  int32_t box = 0;
  ASSERT_EQ(XTGetSpreadBox(doc, 2, &box), 0);
  // Only two spreads exist; box is read again next so it holds spread 2's box whatever the failed
  // call left in it.
  EXPECT_EQ(XTGetSpreadBox(doc, 3, &box), hostapi::kErrBadParam);
  ASSERT_EQ(XTGetSpreadBox(doc, 2, &box), 0);
  hostapi::HostBoxRecord* r = nullptr;
  // The record is handed out by the host and must go back through XTDisposeBoxRecord; liveRecords
  // at the end checks that.
  ASSERT_EQ(XTGetBoxRecord(0, box, 0, &r), 0);
  ASSERT_EQ(r->pageCount, 2);
  // Page 2's top margin, columns and gutter; the saved left page shows 20, 3 and 18.
  r->pages[0].margins[0] = 20 * kPt;
  r->pages[0].columns = 3;
  r->pages[0].gutter = 18 * kPt;
  // Moves page 3's rect 612 pt right at the same size, so the put is taken as a move.
  ASSERT_EQ(XTOffsetRect(r->pages[1].rect, 612 * kPt, 0), 0);
  ASSERT_EQ(XTPutBoxRecord(r, box, 0, 0), 0);
  // Pages keep their size; margins leave room; the page count stays.
  r->pages[1].rect[3] += kPt;
  EXPECT_EQ(XTPutBoxRecord(r, box, 0, 0), hostapi::kErrBadParam);
  r->pages[1].rect[3] -= kPt;
  // A 600 pt margin is refused as leaving no room; it is reset afterwards.
  r->pages[0].margins[2] = 600 * kPt;
  EXPECT_EQ(XTPutBoxRecord(r, box, 0, 0), hostapi::kErrBadParam);
  r->pages[0].margins[2] = 0;
  // The record belongs to a two-page spread, so a count of 3 is refused.
  r->pageCount = 3;
  EXPECT_EQ(XTPutBoxRecord(r, box, 0, 0), hostapi::kErrBadParam);
  ASSERT_EQ(XTDisposeBoxRecord(r, 1), 0);
  // A second dispose of the same record gives kErrBadId.
  EXPECT_EQ(XTDisposeBoxRecord(r, 1), hostapi::kErrBadId);
  HostPageRecord page{};
  ASSERT_EQ(XTGetPageInfo(layout, 3, 0, &page), 0);
  hostapi::Fixed x = 0, y = 0;
  ASSERT_EQ(XTGetPagePosition(doc, &page, &x, &y), 0);
  // Page 3, the right page, would start at the spine; after the move it starts 612 pt right.
  EXPECT_EQ(x, 612 * kPt);
  const nlohmann::json left = SavedLayout()["spreads"][1]["pages"][0];
  EXPECT_EQ(left["margins"]["top"], 20.0);
  EXPECT_EQ(left["columns"], 3);
  EXPECT_EQ(left["gutter"], 18.0);
  // Every record handed out has been disposed.
  EXPECT_EQ(host->boxes().liveRecords(), 0u);
}

}  // namespace
}  // namespace vorn::test
