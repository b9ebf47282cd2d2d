// The stand-in host's groups and selection, box locations and moves, the clipboard with boxes
// pasted into text, anchored boxes, linked text boxes and the host's mode.
#include <vector>

#include "LayoutHost.h"

namespace vorn::test {
namespace {

using hostapi::kErrBadId;
using hostapi::kErrBadParam;

// These are the codes passed to the fixture's Insert. After kJoinRight, a box at horizontal 700
// lies on page 2 of spread 1. After kNewSpread, page 2's boxes cannot join a selection begun on
// the first spread.
constexpr int32_t kJoinRight = 129, kNewSpread = 133;

class HostGroups : public LayoutHost {
 protected:
  // Each test starts from the fixture's document made with MakeDocument(false).
  void SetUp() override { MakeDocument(false); }

  // The spreads are counted from 1; SpreadBox(1) is the first spread.
  int32_t SpreadBox(int32_t index) {
    int32_t box = 0;
    EXPECT_EQ(XTGetSpreadBox(doc, index, &box), 0);
    return box;
  }
  // Groups boxes of the first spread; answers the new group (0 when the host refused).
  int32_t GroupOf(std::vector<int32_t> boxes, int32_t* status = nullptr) {
    EXPECT_EQ(XTStartSelection(SpreadBox(1)), 0);
    for (size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(XTSelectBox(0, boxes[i], int16_t(i == 0 ? 1 : 0)), 0);
    const int32_t s = XTGroupSelection(0, 1);
    if (status != nullptr) *status = s;
    int32_t current = 0;
    XTGetCurrentBox(&current);
    return s == 0 ? current : 0;
  }
  // Copies the n member ids out of the locked handle, then disposes of the handle. It answers an
  // empty list when the host refuses the box.
  std::vector<int32_t> Members(int32_t group) {
    hostapi::HostHandle h = 0;
    int16_t n = 0;
    if (XTGetGroupMembers(group, &h, &n) != 0) return {};
    void* p = nullptr;
    XTLockHandle(h, &p);
    std::vector<int32_t> out(static_cast<int32_t*>(p), static_cast<int32_t*>(p) + n);
    XTUnlockHandle(h);
    XTDisposeHandle(h);
    return out;
  }
  int32_t Story(int32_t box, int32_t* length = nullptr) {
    int32_t story = 0;
    EXPECT_EQ(XTGetBoxText(box, &story, nullptr, nullptr, length), 0);
    return story;
  }
  // index counts boxes of the saved spread in their saved order, from back to front.
  nlohmann::json SavedBox(int32_t spread, size_t index) { return SavedLayout()["spreads"][spread]["boxes"][index]; }
};

// Unknown spreads and boxes are refused with kErrBadId. A select flag of 2, a single selected
// item, and a group flag of 0 are refused with kErrBadParam. c is selected before a, yet the
// members come back as a then c, in stacking order.
TEST_F(HostGroups, SelectedBoxesOfOneSpreadBecomeAGroupBackToFront) {
  const int32_t a = Install(10, 10, 50, 50), b = Install(60, 10, 100, 50), c = Install(60, 60, 100, 100);
  EXPECT_EQ(XTStartSelection(12345), kErrBadId);
  ASSERT_EQ(XTStartSelection(SpreadBox(1)), 0);
  EXPECT_EQ(XTSelectBox(0, 777777, 1), kErrBadId);
  EXPECT_EQ(XTSelectBox(0, c, 2), kErrBadParam);
  ASSERT_EQ(XTSelectBox(0, c, 0), 0);
  EXPECT_EQ(XTGroupSelection(0, 1), kErrBadParam);  // one item is no group
  ASSERT_EQ(XTSelectBox(0, a, 1), 0);
  EXPECT_EQ(XTGroupSelection(0, 0), kErrBadParam);
  ASSERT_EQ(XTGroupSelection(0, 1), 0);
  int32_t group = 0;
  ASSERT_EQ(XTGetCurrentBox(&group), 0);
  EXPECT_EQ(XTIsGroup(group), 1);
  EXPECT_EQ(XTIsGroup(a), 0);
  EXPECT_EQ(XTIsTextBox(group), 0);
  EXPECT_EQ(Members(group), (std::vector<int32_t>{a, c}));  // in stacking order
  hostapi::HostHandle h = 0;
  int16_t n = 0;
  EXPECT_EQ(XTGetGroupMembers(b, &h, &n), kErrBadParam);
  EXPECT_EQ(XTGetGroupMembers(999999, &h, &n), kErrBadId);
  // The group stands in front of its frontmost member, with its members' bounds.
  const nlohmann::json saved = SavedBox(0, 3);
  EXPECT_EQ(saved["kind"], "group");
  EXPECT_EQ(saved["members"], (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(saved["bounds"], (std::vector<double>{10, 10, 100, 100}));
  // Selecting a member selects the group: a group of the group and b.
  const int32_t outer = GroupOf({a, b});
  ASSERT_NE(outer, 0);
  // b comes first because the group stands in front of c, and c stands in front of b.
  EXPECT_EQ(Members(outer), (std::vector<int32_t>{b, group}));
}

TEST_F(HostGroups, ItemsOfTwoSpreadsAreNotGrouped) {
  const int32_t a = Install(10, 10, 50, 50);
  ASSERT_EQ(Insert(1, kNewSpread), 0);
  ASSERT_EQ(XTGoToPage(layout, 2), 0);
  const int32_t b = Install(10, 10, 50, 50);
  ASSERT_EQ(XTStartSelection(SpreadBox(1)), 0);
  ASSERT_EQ(XTSelectBox(0, a, 1), 0);
  EXPECT_EQ(XTSelectBox(0, b, 0), kErrBadParam);
}

// Dissolving inner removes it, and a and b take its place in outer, ahead of c. A box that is not
// a group is refused with kErrBadParam.
TEST_F(HostGroups, DissolvingANestedGroupGivesItsMembersToItsParent) {
  const int32_t a = Install(10, 10, 20, 20), b = Install(10, 30, 20, 40), c = Install(10, 50, 20, 60);
  const int32_t inner = GroupOf({a, b});
  const int32_t outer = GroupOf({inner, c});
  EXPECT_EQ(XTDissolveGroup(a), kErrBadParam);
  EXPECT_EQ(XTDissolveGroup(123456), kErrBadId);
  ASSERT_EQ(XTDissolveGroup(inner), 0);
  EXPECT_EQ(XTBoxExists(inner), 0);
  EXPECT_EQ(Members(outer), (std::vector<int32_t>{a, b, c}));
  // Deleting a group deletes its members.
  ASSERT_EQ(XTDeleteBox(outer, 0), 0);
  for (int32_t box : {a, b, c}) EXPECT_EQ(XTBoxExists(box), 0);
  EXPECT_TRUE(SavedLayout()["spreads"][0]["boxes"].empty());
}

// The join makes pages 1 and 2 one spread. A box at horizontal 700 is on page 2, and one at 1400
// is beyond the pages, on the pasteboard. The second argument of XTGetBoxLocation must be 0.
TEST_F(HostGroups, LocationsTellSpreadPageAndPlace) {
  ASSERT_EQ(Insert(1, kJoinRight), 0);
  const int32_t a = Install(10, 10, 50, 50), b = Install(10, 700, 50, 750), off = Install(10, 1400, 50, 1450);
  hostapi::HostBoxLocation la{}, lb{}, lo{};
  ASSERT_EQ(XTGetBoxLocation(a, 0, &la), 0);
  ASSERT_EQ(XTGetBoxLocation(b, 0, &lb), 0);
  ASSERT_EQ(XTGetBoxLocation(off, 0, &lo), 0);
  EXPECT_EQ(la.spread, 1);
  EXPECT_EQ(la.page, 1);
  EXPECT_EQ(lb.page, 2);
  EXPECT_EQ(la.place, hostapi::kPlaceOnPage);
  EXPECT_EQ(lo.place, hostapi::kPlacePasteboard);
  EXPECT_EQ(la.layer, 1);
  EXPECT_EQ(XTGetBoxLocation(a, 1, &la), kErrBadParam);
  EXPECT_EQ(XTGetBoxLocation(4242, 0, &la), kErrBadId);
  EXPECT_EQ(XTGetBoxLocation(a, 0, nullptr), kErrBadParam);
}

TEST_F(HostGroups, MovingAGroupMovesItsMembers) {
  const int32_t a = Install(10, 10, 20, 20), b = Install(30, 30, 40, 40);
  const int32_t group = GroupOf({a, b});
  // The first offset goes to bounds entries 1 and 3, and the second to 0 and 2. b (30,30,40,40)
  // moved by 5 and -2 becomes 28,35,38,45. The group's union with a's moved 8,15,18,25 gives left
  // 15 and right 45.
  ASSERT_EQ(XTMoveBox(group, 5 * kPt, -2 * kPt, 1), 0);
  hostapi::Fixed r[4];
  ASSERT_EQ(XTGetBoxBounds(b, r, 0, 0), 0);
  EXPECT_EQ(r[0], 28 * kPt);
  EXPECT_EQ(r[1], 35 * kPt);
  ASSERT_EQ(XTGetBoxBounds(group, r, 0, 0), 0);
  EXPECT_EQ(r[1], 15 * kPt);
  EXPECT_EQ(r[3], 45 * kPt);
  // A move mode of 3 is refused.
  EXPECT_EQ(XTMoveBox(a, 0, 0, 3), kErrBadParam);
  EXPECT_EQ(XTMoveBox(a, 0x7FFF0000, 0, 1), kErrBadParam);  // far beyond any spread
  EXPECT_EQ(XTMoveBox(55555, 0, 0, 1), kErrBadId);
}

// Pasting before anything is copied is refused. A copy from a document that does not hold the box,
// or into a document other than the clipboard, is refused with kErrBadId.
TEST_F(HostGroups, TheClipboardPastesIntoTextAsAnAnchoredCharacter) {
  const int32_t clipboard = XTDocumentRefOfId(hostapi::kClipboardDocumentId);
  ASSERT_NE(clipboard, 0);
  const int32_t text = TextBox(100, 100, 300, 300, u"abcd"), box = Install(400, 10, 420, 40);
  EXPECT_EQ(XTPasteClipboard(clipboard, 1), kErrBadParam);  // nothing copied yet
  EXPECT_EQ(XTCopyBox(box, doc + 1, clipboard, 1), kErrBadId);
  EXPECT_EQ(XTCopyBox(box, doc, doc, 1), kErrBadId);
  const int32_t copy = PasteInto(box, text, 2);
  ASSERT_NE(copy, 0);
  EXPECT_NE(copy, box);
  int32_t length = 0;
  const int32_t story = Story(text, &length);
  // The story grows from 4 to 5 characters, because the pasted box takes one character at position
  // 2.
  EXPECT_EQ(length, 5);
  hostapi::HostBoxLocation where{};
  ASSERT_EQ(XTGetBoxLocation(copy, 0, &where), 0);
  EXPECT_EQ(where.place, hostapi::kPlaceInText);
  EXPECT_EQ(XTMoveBox(copy, kPt, 0, 1), kErrBadParam);  // it moves with its text
  // Text before it moves it; its character deleted, it goes.
  ASSERT_EQ(XTInsertText(story, 0, 2, u"xy", 0), 0);
  // Inserting "xy" at 0 shifts the anchor character from 2 to 4, and position 2 now holds plain
  // text.
  EXPECT_EQ(XTAnchoredBoxAt(story, 4, text), copy);
  EXPECT_EQ(XTAnchoredBoxAt(story, 2, text), 0);
  const nlohmann::json saved = Saved();
  bool found = false;
  for (const auto& b : saved["layouts"][0]["spreads"][0]["boxes"])
    if (b.contains("anchoredIn")) {
      EXPECT_EQ(b["anchoredIn"]["position"], 4);
      EXPECT_EQ(b["anchoredIn"]["story"], saved["stories"][0]["id"]);
      found = true;
    }
  EXPECT_TRUE(found);
  EXPECT_EQ(saved["stories"][0]["text"], "xyab\xEF\xBF\xBC" "cd");
  // Deleting from 3 to 5 takes out the anchor character at 4, so the pasted copy goes, while the
  // original box on the spread stays.
  ASSERT_EQ(XTDeleteText(story, 3, 5), 0);
  EXPECT_EQ(XTBoxExists(copy), 0);
  EXPECT_EQ(XTBoxExists(box), 1);
}

TEST_F(HostGroups, AGroupPastedIntoTextKeepsItsMembersAndGoesWithItsTextBox) {
  const int32_t text = TextBox(100, 100, 300, 300, u"ab");
  const int32_t a = Install(400, 10, 420, 40), b = Install(430, 10, 450, 40);
  const int32_t group = GroupOf({a, b});
  const int32_t copy = PasteInto(group, text, 1);
  ASSERT_NE(copy, 0);
  const std::vector<int32_t> members = Members(copy);
  ASSERT_EQ(members.size(), 2u);
  hostapi::Fixed r[4];
  ASSERT_EQ(XTGetBoxBounds(copy, r, 0, 0), 0);
  // A pasted group is placed at the text box's top-left, 100,100. Deleting the text box takes the
  // group and each of its members.
  EXPECT_EQ(r[0], 100 * kPt);  // at the text box's inner top-left corner
  EXPECT_EQ(r[1], 100 * kPt);
  ASSERT_EQ(XTDeleteBox(text, 0), 0);
  EXPECT_EQ(XTBoxExists(copy), 0);
  for (int32_t m : members) EXPECT_EQ(XTBoxExists(m), 0);
}

TEST_F(HostGroups, AnAnchoredBoxsRecordIsRelativeToItsAnchorAndKeepsOnlyItsSize) {
  const int32_t text = TextBox(100, 50, 300, 300, u"ab");
  const int32_t box = Install(400, 10, 420, 40, hostapi::kShapeOval);  // an outline too
  const int32_t copy = PasteInto(box, text, 1);
  ASSERT_NE(copy, 0);
  hostapi::HostBoxRecord* r = nullptr;
  ASSERT_EQ(XTGetBoxRecord(0, copy, 0, &r), 0);
  // The source box was 400,10,420,40, so the record reads 0,0,20,30: its size measured from the
  // anchor.
  EXPECT_EQ(r->bounds[0], 0) << "read with the anchor at 0, 0";
  EXPECT_EQ(r->bounds[1], 0);
  EXPECT_EQ(r->bounds[2], 20 * kPt);
  EXPECT_EQ(r->bounds[3], 30 * kPt);
  // Written anywhere and larger: the box grows and stays at its anchor.
  const hostapi::Fixed bounds[4] = {500 * kPt, 70 * kPt, 540 * kPt, 130 * kPt};
  std::copy(bounds, bounds + 4, r->bounds);
  // The written bounds are 40 by 60. The box keeps its anchor's place, 100,50, and takes the new
  // size, giving 100,50,140,110.
  ASSERT_EQ(XTSetXTBox(r, copy, 0, nullptr), 0);
  ASSERT_EQ(XTDisposeBoxRecord(r, 1), 0);
  hostapi::Fixed b[4];
  ASSERT_EQ(XTGetBoxBounds(copy, b, 0, 0), 0);
  EXPECT_EQ(std::vector<hostapi::Fixed>(b, b + 4),
            (std::vector<hostapi::Fixed>{100 * kPt, 50 * kPt, 140 * kPt, 110 * kPt}));
  // A box on the spread keeps the place written.
  ASSERT_EQ(XTGetBoxRecord(0, box, 0, &r), 0);
  std::copy(bounds, bounds + 4, r->bounds);
  ASSERT_EQ(XTSetXTBox(r, box, 0, nullptr), 0);
  ASSERT_EQ(XTDisposeBoxRecord(r, 1), 0);
  ASSERT_EQ(XTGetBoxBounds(box, b, 0, 0), 0);
  EXPECT_EQ(std::vector<hostapi::Fixed>(b, b + 4), std::vector<hostapi::Fixed>(bounds, bounds + 4));
}

TEST_F(HostGroups, WithoutACurrentTextBoxThePasteGoesOntoTheSpread) {
  const int32_t box = Install(400, 10, 420, 40);
  const int32_t clipboard = XTDocumentRefOfId(hostapi::kClipboardDocumentId);
  ASSERT_EQ(XTCopyBox(box, doc, clipboard, 1), 0);
  // With no current box, the paste lands on the spread next to the source, giving two boxes. Paste
  // mode 2 is refused, and so is pasting from a document that is not the clipboard.
  ASSERT_EQ(XTSetCurrentBox(0), 0);
  ASSERT_EQ(XTPasteClipboard(clipboard, 1), 0);
  EXPECT_EQ(SavedLayout()["spreads"][0]["boxes"].size(), 2u);
  EXPECT_EQ(XTPasteClipboard(clipboard, 2), kErrBadParam);
  EXPECT_EQ(XTPasteClipboard(doc, 1), kErrBadId);
}

TEST_F(HostGroups, LinkedTextBoxesShareOneStoryInChainOrder) {
  const int32_t t1 = TextBox(10, 10, 100, 100, u"one\r"), t2 = TextBox(200, 10, 300, 100, u"two");
  const int32_t t3 = TextBox(400, 10, 500, 100), picture = Install(10, 300, 50, 350);
  // A link is refused to a non-text box, to an unknown box, to itself, or with a mode of 2. It is
  // also refused when it would make a loop or give a box a second neighbour on either side.
  EXPECT_EQ(XTLinkTextBoxes(t1, picture, 1), kErrBadParam);
  EXPECT_EQ(XTLinkTextBoxes(t1, 8888, 1), kErrBadId);
  EXPECT_EQ(XTLinkTextBoxes(t1, t1, 1), kErrBadParam);
  EXPECT_EQ(XTLinkTextBoxes(t1, t2, 2), kErrBadParam);
  ASSERT_EQ(XTLinkTextBoxes(t1, t2, 1), 0);
  EXPECT_EQ(Story(t1), Story(t2));
  EXPECT_EQ(XTLinkTextBoxes(t2, t1, 1), kErrBadParam);  // a loop
  EXPECT_EQ(XTLinkTextBoxes(t1, t3, 1), kErrBadParam);  // t1 already links on
  EXPECT_EQ(XTLinkTextBoxes(t3, t2, 1), kErrBadParam);  // t2 already has a box before it
  ASSERT_EQ(XTLinkTextBoxes(t2, t3, 1), 0);
  const nlohmann::json stories = Saved()["stories"];
  ASSERT_EQ(stories.size(), 1u);
  // The chain saves as one story listing saved ids 1 to 3, with t1's text followed by t2's. t3
  // adds no text, and the \r splits the text into two paragraphs.
  EXPECT_EQ(stories[0]["boxes"], (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(stories[0]["text"], "one\rtwo");
  EXPECT_EQ(stories[0]["paragraphs"].size(), 2u);
}

TEST_F(HostGroups, MasterBoxesLinkOnlyAmongThemselves) {
  const int32_t page = TextBox(10, 10, 100, 100);
  const hostapi::HostString name = Str("A");
  ASSERT_EQ(XTNewMasterPage(doc, 1, 0, name), 0);
  QSBRelease(name);
  ASSERT_EQ(XTShowMasterPage(layout, 1), 0);
  const int32_t m1 = TextBox(10, 10, 100, 100), m2 = TextBox(200, 10, 300, 100);
  // A box on a page cannot link to a box on a master, but two master boxes can link.
  EXPECT_EQ(XTLinkTextBoxes(page, m1, 1), kErrBadParam);
  EXPECT_EQ(XTLinkTextBoxes(m1, m2, 1), 0);
}

// A box anchored in a chain's text stays when one box of the chain goes, and goes with the last.
TEST_F(HostGroups, AnchoredBoxesStayWithTheirTextNotWithOneBox) {
  const int32_t t1 = TextBox(10, 10, 100, 100, u"ab"), t2 = TextBox(200, 10, 300, 100);
  ASSERT_EQ(XTLinkTextBoxes(t1, t2, 1), 0);
  const int32_t copy = PasteInto(Install(400, 10, 420, 40), t1, 1);
  ASSERT_NE(copy, 0);
  // Deleting t1 leaves the copy anchored at position 1 of the story that t2 still shows. Deleting
  // t2, the chain's last box, removes the copy.
  ASSERT_EQ(XTDeleteBox(t1, 0), 0);
  EXPECT_EQ(XTBoxExists(copy), 1);
  EXPECT_EQ(XTAnchoredBoxAt(Story(t2), 1, t2), copy);
  const nlohmann::json saved = Saved();
  const nlohmann::json boxes = saved["layouts"][0]["spreads"][0]["boxes"];
  bool found = false;
  for (const auto& b : boxes)
    if (b.contains("anchoredIn")) found = b["anchoredIn"]["story"] == saved["stories"][0]["id"];
  EXPECT_TRUE(found);
  ASSERT_EQ(XTDeleteBox(t2, 0), 0);
  EXPECT_EQ(XTBoxExists(copy), 0);
}

// A master's linked text boxes are copied onto a page as a chain of their own, with one text.
TEST_F(HostGroups, CopiesOfAMastersChainAreLinkedToo) {
  ASSERT_EQ(XTShowMasterPage(layout, 1), 0);
  const int32_t m1 = TextBox(10, 10, 100, 100, u"chain"), m2 = TextBox(200, 10, 300, 100);
  ASSERT_EQ(XTLinkTextBoxes(m1, m2, 1), 0);
  ASSERT_EQ(XTShowMasterPage(layout, 0), 0);
  int32_t masters = 0;
  ASSERT_EQ(XTGetMasterCount(doc, &masters), 0);
  // Applying the master leaves two stories, each with two boxes and the text "chain". So the
  // page's copies form a chain of their own with their own copy of the text.
  ASSERT_EQ(XTApplyMaster(doc, masters, 1, 1), 0);
  const nlohmann::json saved = Saved();
  ASSERT_EQ(saved["stories"].size(), 2u);  // the master's and the page's
  for (const auto& story : saved["stories"]) {
    EXPECT_EQ(story["boxes"].size(), 2u);
    EXPECT_EQ(story["text"], "chain");
  }
}

TEST_F(HostGroups, TheHostModeIsZeroOrOne) {
  // Only modes 0 and 1 are taken, and a null out pointer is refused.
  EXPECT_EQ(XTSetHostMode(2), kErrBadParam);
  ASSERT_EQ(XTSetHostMode(1), 0);
  int32_t mode = 0;
  ASSERT_EQ(XTGetHostMode(&mode), 0);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(XTGetHostMode(nullptr), kErrBadParam);
  int32_t* current = nullptr;
  ASSERT_EQ(XTCurrentItemPointer(&current), 0);
  const int32_t box = Install(10, 10, 20, 20);
  *current = box;
  int32_t got = 0;
  ASSERT_EQ(XTGetCurrentBox(&got), 0);
  EXPECT_EQ(got, box);
}

}  // namespace
}  // namespace vorn::test
