// Page, guide and box operations the spread stages and the reader's item code use: guides in both
// views, master copies deleted or stripped of their tags, box bounds and run-around kinds.
#include <cstring>
#include <optional>

#include "Common/Vorn_CreateObject/BoxRecordOps.h"
#include "Common/Vorn_CreateObject/BoxTags.h"
#include "Common/Vorn_CreateObject/Layers.h"
#include "Common/Vorn_CreateObject/PageOps.h"
#include "Common/Vorn_CreateObject/Spreads.h"
#include "LayoutDocument.h"
#include "Public/HostWrappers.h"

namespace vorn::test {
namespace {

constexpr double kPt = 65536.0;

class PageOps : public LayoutTest {
 protected:
  // A facing document with one master of two pages, a first spread of one page and a spread of
  // two pages: its masters built, and its document pages when asked.
  ConversionContext& Built(bool documentPages, std::optional<int16_t> showsMasterItems = std::nullopt) {
    PageSpec left, right;
    left.tx = -612;
    right.tx = 0;
    const int32_t master = doc_.AddLayoutSpread(true, Spread({left, right}));
    left.appliedMaster = right.appliedMaster = master;
    doc_.AddLayoutSpread(false, Spread({right}));
    SpreadSpec second = Spread({left, right});
    second.showsMasterItems = showsMasterItems;
    doc_.AddLayoutSpread(false, second);
    ConversionContext& ctx = Prepare(doc_);
    CreateLayers(&ctx);
    ctx.masterMode = 1;
    EXPECT_EQ(BuildMasterSpreads(&ctx), 0);
    ctx.masterMode = 0;
    if (documentPages) {
      EXPECT_EQ(BuildDocumentSpreads(&ctx), 0);
    }
    return ctx;
  }
  int32_t Box(ConversionContext& ctx, double top, double left, int shape = hostapi::kShapeRectangle) {
    hostapi::HostBoxRecord* r = nullptr;
    EXPECT_EQ(XTNewBoxRecord(ctx.hostDocument, hostapi::kContentText, int16_t(shape), &r), 0);
    const hostapi::Fixed b[4] = {hostapi::Fixed(top * kPt), hostapi::Fixed(left * kPt),
                                 hostapi::Fixed((top + 50) * kPt), hostapi::Fixed((left + 100) * kPt)};
    std::memcpy(r->bounds, b, sizeof b);
    int32_t box = 0;
    EXPECT_EQ(XTInstallBox(ctx.hostDocument, r, 0, 0, 0, &box), 0);
    XTDisposeBoxRecord(r, 1);
    return box;
  }
  void TagItem(int32_t box, int32_t itemId) {
    int32_t ref = 0;
    hostapi::HostHandle block = 0;
    XTGetBoxDataRef(box, &ref);
    XTNewHandle(4, &block);
    void* bytes = nullptr;
    XTLockHandle(block, &bytes);
    std::memcpy(bytes, &itemId, 4);
    XTUnlockHandle(block);
    XTSetBoxData(ref, kTagMasterItem, block);
    XTDisposeHandle(block);
  }
  nlohmann::json Spread2() { return SavedLayout()["spreads"][1]; }

  LayoutDocument doc_;
};

TEST_F(PageOps, GuidesGoOnThePagesOfTheViewShown) {
  ConversionContext& ctx = Built(false);
  // On the master (shown as master 1 = host master 3): its second page, and its spread.
  ASSERT_EQ(ShowMasterPage(ctx.hostDocument, 1), 0);
  int32_t page = 0;
  GetCurrentPage(ctx.hostDocument, &page);
  CreateRulerGuide(hostapi::kGuideHorizontal, 100.7 * kPt, page + 1, 0, 41);
  CreateRulerGuide(hostapi::kGuideVertical, 10 * kPt, 3, 1, 42);
  ASSERT_EQ(ShowMasterPage(ctx.hostDocument, 0), 0);
  // On document page 1 and its spread.
  CreateRulerGuide(hostapi::kGuideVertical, 200 * kPt, 1, 0, 0);
  CreateRulerGuide(hostapi::kGuideHorizontal, 300 * kPt, 1, 1, 0);
  EXPECT_EQ(GuideCount(1, hostapi::kGuideVertical, 0), 1);
  EXPECT_EQ(GuideCount(1, hostapi::kGuideHorizontal, 1), 1);
  const nlohmann::json master = SavedLayout()["masterPages"][2]["spreads"][0];
  // Cut toward zero to a 16.16 value.
  EXPECT_EQ(master["pages"][1]["guides"][0]["position"].get<double>(), double(int32_t(100.7 * kPt)) / kPt);
  EXPECT_EQ(master["guides"][0]["orientation"], "vertical");
  const nlohmann::json first = SavedLayout()["spreads"][0];
  EXPECT_EQ(first["pages"][0]["guides"][0]["position"], 200.0);
  EXPECT_EQ(first["guides"][0]["position"], 300.0);
}

// A master guide overridden on a page goes from that page (and from the spread), not from the
// other pages of the spread, which keep their copies; the others lose their ids.
TEST_F(PageOps, OverriddenMasterGuidesGoFromTheirPageAndTheOthersLoseTheirIds) {
  ConversionContext& ctx = Built(true);
  for (int32_t id : {7, 8, 7}) CreateRulerGuide(hostapi::kGuideVertical, id * kPt, 2, 0, id);
  CreateRulerGuide(hostapi::kGuideVertical, 7 * kPt, 3, 0, 7);  // the copy on the spread's other page
  CreateRulerGuide(hostapi::kGuideHorizontal, 9 * kPt, 2, 1, 7);
  CreateRulerGuide(hostapi::kGuideHorizontal, 9 * kPt, 2, 1, 8);
  ctx.currentPageRecord[0] = 0;  // no page being built: the spread's pages are looked for
  DeleteOverriddenMasterGuide(&ctx, 2, 2, 7);
  EXPECT_EQ(GuideCount(2, hostapi::kGuideVertical, 0), 1);
  EXPECT_EQ(GuideCount(3, hostapi::kGuideVertical, 0), 1);
  EXPECT_EQ(GuideCount(2, hostapi::kGuideHorizontal, 1), 1);
  DeleteOverriddenMasterGuide(&ctx, 2, 2, 8);
  EXPECT_EQ(GuideCount(2, hostapi::kGuideVertical, 0), 0);
  EXPECT_EQ(GuideCount(2, hostapi::kGuideHorizontal, 1), 0);
  // Once more for the same page, and for a page of another spread: nothing goes.
  DeleteOverriddenMasterGuide(&ctx, 2, 2, 7);
  DeleteOverriddenMasterGuide(&ctx, 2, 1, 7);
  EXPECT_EQ(GuideCount(3, hostapi::kGuideVertical, 0), 1);
  StripGuideIdsOnPage(&ctx, 2);
  hostapi::HostGuideRecord g{};
  ASSERT_EQ(GetGuide(3, hostapi::kGuideVertical, 0, &g, 0), 0);
  EXPECT_EQ(g.itemId, 0);
  EXPECT_EQ(g.position, 7 * 65536);
  DeleteMasterGuidesOnPage(&ctx, 2);
  EXPECT_EQ(GuideCount(3, hostapi::kGuideVertical, 0), 0);
}

// The index of a page's guides is read once; where the host's list has changed since (a host
// that keeps its guides in order of position puts a new guide before older ones), the guide at
// the indexed place is not the copy any more: the list is read again, and only the copy goes.
TEST_F(PageOps, AnOverriddenGuideGoesByItsIdWhenTheHostsListHasChangedSinceTheIndex) {
  ConversionContext& ctx = Built(true);
  for (int32_t id : {0, 0, 7, 0}) CreateRulerGuide(hostapi::kGuideVertical, (10 + id) * kPt, 2, 0, id);
  ctx.currentPageRecord[0] = 0;
  DeleteOverriddenMasterGuide(&ctx, 2, 2, 8);  // no such copy: the index is read
  ASSERT_EQ(DeleteGuide(2, hostapi::kGuideVertical, 0, 0), 0);
  DeleteOverriddenMasterGuide(&ctx, 2, 2, 7);
  ASSERT_EQ(GuideCount(2, hostapi::kGuideVertical, 0), 2);
  for (int32_t i = 0; i < 2; ++i) {
    hostapi::HostGuideRecord g{};
    ASSERT_EQ(GetGuide(2, hostapi::kGuideVertical, i, &g, 0), 0);
    EXPECT_EQ(g.itemId, 0) << "guide " << i;
    EXPECT_EQ(g.position, 10 * 65536);
  }
}

// A master box overridden on a page goes from that page only: its first copy there. The spread's
// boxes are read once, whatever the number of copies deleted (each deletion once walked them).
TEST_F(PageOps, OverriddenMasterBoxesGoFromTheirPageAndTheRestLoseTheirItemTags) {
  ConversionContext& ctx = Built(true);
  GoToPage(ctx.hostDocument, 2);  // spread 2: page 2 left of the spine, page 3 right of it
  const int32_t a = Box(ctx, 0, -500), b = Box(ctx, 0, 100), c = Box(ctx, 100, 100), d = Box(ctx, 0, -300);
  TagItem(a, 11);
  TagItem(b, 12);
  TagItem(c, 12);
  TagItem(d, 12);
  host().ClearJournal();
  DeleteOverriddenMasterBox(&ctx, 2, 3, 12);
  EXPECT_EQ(XTBoxExists(b), 0);
  EXPECT_NE(XTBoxExists(c), 0) << "the first copy only";
  EXPECT_NE(XTBoxExists(d), 0) << "page 2's copy";
  DeleteOverriddenMasterBox(&ctx, 2, 2, 12);
  EXPECT_EQ(XTBoxExists(d), 0);
  DeleteOverriddenMasterBox(&ctx, 2, 2, 12);  // page 2 has no copy left
  DeleteOverriddenMasterBox(&ctx, 2, 1, 11);  // page 1 is not spread 2's
  EXPECT_NE(XTBoxExists(a), 0);
  EXPECT_NE(XTBoxExists(c), 0);
  EXPECT_EQ(host().CountCalls<hostapi::fn::XTGetBoxData>(), 4u);
  EXPECT_EQ(host().CountCalls<hostapi::fn::XTNextBoxOfSpread>(), 4u);
  StripItemTagsOnPage(&ctx, 2);
  int32_t tag = 0;
  EXPECT_FALSE(ReadBoxTag(a, kTagMasterItem, &tag));
  EXPECT_FALSE(ReadBoxTag(c, kTagMasterItem, &tag));
  DeleteMasterItemsOnPage(&ctx, 2);
  EXPECT_EQ(Spread2()["boxes"].size(), 0u);
}

TEST_F(PageOps, ASpreadThatHidesItsMastersItemsLosesTheCopies) {
  ConversionContext& ctx = Built(false, int16_t(0));
  // Items and a guide on the master's pages, copied onto every page it is applied to.
  ShowMasterPage(ctx.hostDocument, 1);
  Box(ctx, 10, -600);
  Box(ctx, 10, 10);
  int32_t page = 0;
  GetCurrentPage(ctx.hostDocument, &page);
  CreateRulerGuide(hostapi::kGuideVertical, 5 * kPt, page, 0, 0);
  ShowMasterPage(ctx.hostDocument, 0);
  ASSERT_EQ(BuildDocumentSpreads(&ctx), 0);
  const nlohmann::json spreads = SavedLayout()["spreads"];
  EXPECT_EQ(spreads[0]["boxes"].size(), 1u);  // the right page keeps its master's right item
  EXPECT_EQ(spreads[0]["boxes"][0]["fromMaster"], true);
  EXPECT_EQ(spreads[1]["boxes"].size(), 0u);
  EXPECT_EQ(spreads[1]["pages"][0]["guides"].size(), 0u);
  EXPECT_EQ(spreads[1]["pages"][0]["master"], "A-Master");
}

TEST_F(PageOps, BoxBoundsAreOutsetByAPointAndRunAroundKindsAreKept) {
  ConversionContext& ctx = Built(false);
  GoToPage(ctx.hostDocument, 1);
  const int32_t box = Box(ctx, 10, 20);
  hostapi::Fixed b[4] = {};
  ASSERT_TRUE(GetBoxBounds(box, b));
  EXPECT_EQ(b[0], 9 * 65536);
  EXPECT_EQ(b[1], 19 * 65536);
  EXPECT_EQ(b[2], 61 * 65536);
  EXPECT_EQ(b[3], 121 * 65536);
  EXPECT_FALSE(GetBoxBounds(box + 1000, b));
  EXPECT_EQ(GetBoxRunaroundType(box), 1);
  SetBoxRunaroundType(box, 0);
  EXPECT_EQ(GetBoxRunaroundType(box), 0);
  EXPECT_EQ(host().boxes().liveRecords(), 0u);
}

TEST_F(PageOps, MastersForPagesAreFoundByTheirSpreadsUid) {
  ConversionContext& ctx = Built(false);
  const SpreadRecord* master = ctx.documentLists.masterSpreads;
  const ItemNode* page = ctx.documentLists.spreads->next->layers->items;
  EXPECT_EQ(MasterIndexForPage(&ctx, page->kept5135), 3);
  EXPECT_EQ(MasterIndexForPage(&ctx, nullptr), 2);  // facing: the blank facing master
  ctx.facingPages = 0;
  EXPECT_EQ(MasterIndexForPage(&ctx, nullptr), 1);
  ASSERT_NE(master, nullptr);
}

}  // namespace
}  // namespace vorn::test
