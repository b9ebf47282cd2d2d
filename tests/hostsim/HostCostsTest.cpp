// What the stand-in host keeps so that its own work stays a fixed cost per call: the index of the
// shapes boxes own, the saved story numbers looked up once per saved document, and a journal
// that can keep its counts without an entry per call.
#include <array>
#include <utility>

#include "LayoutHost.h"

namespace vorn::test {
namespace {

using hostapi::HostBoxRecord;
using hostapi::HostHandle;
using hostapi::kErrBadId;
using hostapi::kErrBadParam;

class HostCosts : public LayoutHost {
 protected:
  void SetUp() override { MakeDocument(false); }

  // A one-contour shape, a triangle.
  static HostHandle MakeShape() {
    HostHandle shape = 0;
    EXPECT_EQ(XTNewShape(&shape), 0);
    int32_t contour = -1;
    EXPECT_EQ(XTAddContour(shape, 32, &contour), 0);
    const int32_t corners[3][2] = {{10, 10}, {10, 60}, {60, 35}};
    for (const auto& c : corners) {
      const hostapi::Fixed v = c[0] * kPt, h = c[1] * kPt;
      EXPECT_EQ(XTAddShapePoint(shape, contour, -1, 1, v, h, v, h, v, h), 0);
    }
    EXPECT_EQ(XTEndContour(shape, contour), 0);
    EXPECT_EQ(XTEndShape(shape, 1), 0);
    return shape;
  }

  // The shape and run-around outline a box's record names.
  std::pair<HostHandle, HostHandle> ShapesOf(int32_t box) {
    HostBoxRecord* r = nullptr;
    EXPECT_EQ(XTGetBoxRecord(0, box, 0, &r), 0);
    if (r == nullptr) return {};
    const std::pair<HostHandle, HostHandle> shapes{r->shape, r->runaround.outline};
    EXPECT_EQ(XTDisposeBoxRecord(r, 1), 0);
    return shapes;
  }

  bool IsShape(HostHandle h) { return host->boxes().IsShape(h); }
  bool InStep() { return host->boxes().ShapeIndexInStep(); }
};

TEST_F(HostCosts, ABoxKeepsItsShapesAcrossRecordChangesAndLooseShapesGo) {
  const HostHandle first = MakeShape(), outline = MakeShape();
  HostBoxRecord* r = nullptr;
  ASSERT_EQ(XTNewBoxRecord(doc, hostapi::kContentNone, int16_t(11), &r), 0);
  const hostapi::Fixed bounds[4] = {10 * kPt, 10 * kPt, 60 * kPt, 60 * kPt};
  std::copy(bounds, bounds + 4, r->bounds);
  r->shape = first;
  r->runaround.outline = outline;
  int32_t box = 0;
  ASSERT_EQ(XTInstallBox(doc, r, 0, 0, 0, &box), 0);
  ASSERT_EQ(XTDisposeBoxRecord(r, 1), 0);
  EXPECT_EQ(XTDisposeHandle(first), kErrBadParam);
  EXPECT_EQ(XTDisposeShape(outline), kErrBadParam);
  EXPECT_TRUE(InStep());

  // A new shape written back: the old one goes, the outline the new record names again stays.
  const HostHandle second = MakeShape();
  ASSERT_EQ(XTGetBoxRecord(0, box, 0, &r), 0);
  r->shape = second;
  ASSERT_EQ(XTPutBoxRecord(r, box, 0, 0), 0);
  ASSERT_EQ(XTDisposeBoxRecord(r, 1), 0);
  EXPECT_FALSE(IsShape(first));
  EXPECT_EQ(XTDisposeHandle(first), kErrBadId);
  EXPECT_TRUE(IsShape(second));
  EXPECT_TRUE(IsShape(outline));
  EXPECT_EQ(XTDisposeHandle(second), kErrBadParam);
  EXPECT_EQ(XTDisposeHandle(outline), kErrBadParam);
  EXPECT_TRUE(InStep());

  // A move gives the box moved copies; the shapes it had go.
  ASSERT_EQ(XTMoveBox(box, 5 * kPt, 5 * kPt, 0), 0);
  const auto [moved, movedOutline] = ShapesOf(box);
  EXPECT_FALSE(IsShape(second));
  EXPECT_FALSE(IsShape(outline));
  ASSERT_TRUE(IsShape(moved));
  ASSERT_TRUE(IsShape(movedOutline));
  EXPECT_EQ(XTDisposeHandle(moved), kErrBadParam);
  EXPECT_EQ(XTDisposeShape(movedOutline), kErrBadParam);
  EXPECT_TRUE(InStep());

  // Copied to the clipboard and pasted: each copy owns shapes of its own.
  const int32_t clipboard = XTDocumentRefOfId(hostapi::kClipboardDocumentId);
  ASSERT_EQ(XTSetCurrentBox(0), 0);
  ASSERT_EQ(XTCopyBox(box, doc, clipboard, 1), 0);
  ASSERT_EQ(XTPasteClipboard(clipboard, 1), 0);
  int32_t pasted = 0;
  ASSERT_EQ(XTGetCurrentBox(&pasted), 0);
  ASSERT_NE(pasted, box);
  const auto [pastedShape, pastedOutline] = ShapesOf(pasted);
  ASSERT_TRUE(IsShape(pastedShape));
  EXPECT_NE(pastedShape, moved);
  EXPECT_EQ(XTDisposeHandle(pastedShape), kErrBadParam);
  EXPECT_EQ(XTDisposeHandle(pastedOutline), kErrBadParam);
  EXPECT_TRUE(InStep());

  // Shapes and handles no box names go when disposed.
  const HostHandle loose = MakeShape();
  EXPECT_EQ(XTDisposeHandle(loose), 0);
  EXPECT_FALSE(IsShape(loose));
  HostHandle plain = 0;
  ASSERT_EQ(XTNewHandle(16, &plain), 0);
  EXPECT_EQ(XTDisposeHandle(plain), 0);
  EXPECT_EQ(XTDisposeHandle(plain), kErrBadId);

  // A deleted box takes its shapes; the pasted copy keeps its own.
  ASSERT_EQ(XTDeleteBox(box, 0), 0);
  EXPECT_FALSE(IsShape(moved));
  EXPECT_FALSE(IsShape(movedOutline));
  EXPECT_EQ(XTDisposeHandle(pastedShape), kErrBadParam);
  EXPECT_TRUE(InStep());
  ASSERT_EQ(XTDeleteBox(pasted, 0), 0);
  EXPECT_FALSE(IsShape(pastedShape));
  EXPECT_TRUE(InStep());
}

TEST_F(HostCosts, BoxesNameTheSavedNumbersOfTheirStories) {
  // Stories made out of order of their boxes, one removed, two boxes in one chain.
  const int32_t a = TextBox(10, 10, 50, 200, u"first"), gone = TextBox(60, 10, 100, 200, u"gone");
  const int32_t b = TextBox(110, 10, 150, 200, u"second"), c = TextBox(160, 10, 200, 200);
  const int32_t shapeOnly = Install(210, 10, 250, 200);
  ASSERT_EQ(XTDeleteBox(gone, 0), 0);
  ASSERT_EQ(XTLinkTextBoxes(a, c, 0), 0);
  hostsim::Host& h = host.host();
  const nlohmann::json expected[] = {1, 2, 1, nullptr};
  const int32_t boxes[] = {a, b, c, shapeOnly};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(hostsim::SavedStoryOfBox(h, doc, boxes[i]), expected[i]) << i;
  {
    hostsim::SavedStoryNumbers numbers(&h, doc);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(hostsim::SavedStoryOfBox(h, doc, boxes[i]), expected[i]) << i;
    EXPECT_EQ(hostsim::SavedStoryOfBox(h, doc, gone), nullptr);
  }
  // The saved document agrees with its own stories.
  const nlohmann::json saved = Saved();
  const nlohmann::json& stories = saved["stories"];
  ASSERT_EQ(stories.size(), 2u);
  size_t named = 0;
  for (const nlohmann::json& box : saved["layouts"][0]["spreads"][0]["boxes"]) {
    if (!box.contains("story") || box["story"].is_null()) continue;
    ++named;
    const int story = box["story"].get<int>();
    ASSERT_GE(story, 1);
    ASSERT_LE(size_t(story), stories.size());
    const nlohmann::json& members = stories[size_t(story - 1)]["boxes"];
    EXPECT_NE(std::find(members.begin(), members.end(), box["id"]), members.end()) << box.dump();
  }
  EXPECT_EQ(named, 3u);
}

// The journal's counts, whether it keeps an entry per call or not.
struct JournalCounts {
  nlohmann::json saved;
  size_t handleSizeCalls = 0, disposeCalls = 0, entries = 0, journalled = 0;
};

JournalCounts RunCalls(BoundHost& host, bool keepEntries) {
  host->KeepJournalEntries(keepEntries);
  HostHandle h = 0;
  int32_t size = 0;
  EXPECT_EQ(XTNewHandle(8, &h), 0);
  EXPECT_EQ(XTGetHandleSize(h, &size), 0);
  EXPECT_EQ(XTDisposeHandle(h), 0);
  EXPECT_EQ(XTDisposeHandle(h), kErrBadId);
  host->InjectFailure<hostapi::fn::XTGetHandleSize>(-108, 1);
  EXPECT_EQ(XTGetHandleSize(h, &size), -108);
  return {host->SaveState()["journal"], host->CountCalls<hostapi::fn::XTGetHandleSize>(),
          host->CountCalls<hostapi::fn::XTDisposeHandle>(), host->journal().size(), host->journalledCalls()};
}

TEST(HostJournal, LeavingEntriesOutKeepsTheCounts) {
  const nlohmann::json expected = {{"calls", 5}, {"unknownCalls", 0}, {"nonZeroAnswers", 2}};
  for (bool keep : {true, false}) {
    BoundHost host;
    const JournalCounts counts = RunCalls(host, keep);
    EXPECT_EQ(counts.saved, expected) << keep;
    EXPECT_EQ(counts.handleSizeCalls, 2u) << keep;
    EXPECT_EQ(counts.disposeCalls, 2u) << keep;
    EXPECT_EQ(counts.journalled, 5u) << keep;
    EXPECT_EQ(counts.entries, keep ? 5u : 0u);
    if (keep) {
      const hostsim::JournalEntry& injected = host->journal().back();
      EXPECT_EQ(injected.name, "XTGetHandleSize");
      EXPECT_TRUE(injected.injected);
      EXPECT_EQ(injected.status, -108);
      EXPECT_EQ(host->journal()[3].status, kErrBadId);
    }
  }
}

TEST(HostJournal, ACallUnderWayWhenTheJournalIsClearedLeavesNoMark) {
  BoundHost host;
  ASSERT_FALSE(host->BeginCall(hostapi::fn::XTNewHandle::number, hostapi::fn::XTNewHandle::name));
  host->ClearJournal();
  HostHandle h = 0;
  EXPECT_EQ(XTDisposeHandle(h), kErrBadId);  // a call made and answered after the clear
  host->EndCall(-1);                          // the earlier call ends
  ASSERT_EQ(host->journal().size(), 1u);
  EXPECT_EQ(host->journal()[0].name, "XTDisposeHandle");
  EXPECT_EQ(host->journal()[0].status, kErrBadId);
  EXPECT_EQ(host->SaveState()["journal"]["nonZeroAnswers"], 1);
}

}  // namespace
}  // namespace vorn::test
