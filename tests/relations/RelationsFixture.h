// A converted document's host document for the tests of groups, text chains and anchored boxes:
// boxes installed on its pages, the reader's records made by hand, the saved form read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/ReadInDesign/ItemWalk.h"
#include "Common/ReadInDesign/Stories.h"
#include "Common/Vorn_CreateObject/StoryText.h"
#include "Common/Vorn_CreateObject/Groups.h"
#include "Common/Vorn_CreateObject/PageOps.h"
#include "Public/HostWrappers.h"
#include "framework/MemHandle.h"
#include "layout/LayoutDocument.h"

namespace vorn::test {

constexpr hostapi::Fixed kPoint = hostapi::kFixedOne;
// Page insertion codes of the host: a page joined to the right of the last one, a new spread.
constexpr int32_t kJoinRightPage = 129, kNewSpreadPage = 133;

class RelationsTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    LayoutDocument doc;
    doc.AddLayoutSpread(false, Spread({PageSpec{}}));
    ctx = &Prepare(doc);
    ctx->currentPageRecord[0] = 1;
  }
  void TearDown() override {
    FreeGroupArray(ctx);
    FreeThreadArray(ctx);
    FreeAnchoredItems(ctx);
    LayoutTest::TearDown();
  }

  int32_t Document() const { return ctx->hostDocument; }
  int32_t Layout() {
    int32_t layout = 0;
    XTLayoutOfDocument(Document(), &layout);
    return layout;
  }

  // A box installed on the spread of the current page; bounds in points.
  int32_t Box(double top, double left, double bottom, double right, int content = hostapi::kContentNone) {
    hostapi::HostBoxRecord* r = nullptr;
    EXPECT_EQ(XTNewBoxRecord(Document(), content, int16_t(hostapi::kShapeRectangle), &r), 0);
    if (r == nullptr) return 0;
    const double b[4] = {top, left, bottom, right};
    for (int i = 0; i < 4; ++i) r->bounds[i] = hostapi::Fixed(b[i] * kPoint);
    int32_t box = 0;
    EXPECT_EQ(XTInstallBox(Document(), r, 0, 0, 0, &box), 0);
    XTDisposeBoxRecord(r, 1);
    return box;
  }
  int32_t TextBox(double top, double left, double bottom, double right) {
    return Box(top, left, bottom, right, hostapi::kContentText);
  }

  // A group record as the item walk leaves it: members, and the parent record (index) and slot.
  void Group(std::vector<int32_t> members, int32_t parent = -1, int32_t slot = 0) {
    GroupRecord g{nullptr, 0, parent + 1, slot};
    g.members = NewMemHandle(int32_t(sizeof(int32_t)), int32_t(members.size()), 0, 0);
    auto* ids = static_cast<int32_t*>(LockMemHandle(g.members));
    std::copy(members.begin(), members.end(), ids);
    UnlockMemHandle(g.members);
    ASSERT_TRUE(AppendStoryElement(&ctx->recordArrays.groups, g));
  }
  // A chain record: the first frame's carries every frame uid.
  void Thread(int32_t box, int32_t previousUid, std::vector<int32_t> frames = {}) {
    ThreadRecord t{box, previousUid, 0, 1};
    if (!frames.empty()) {
      t.frameList = NewMemHandle(int32_t(sizeof(int32_t)), int32_t(frames.size()), 0, 0);
      auto* uids = static_cast<int32_t*>(LockMemHandle(t.frameList));
      std::copy(frames.begin(), frames.end(), uids);
      UnlockMemHandle(t.frameList);
    }
    ASSERT_TRUE(AppendStoryElement(&ctx->recordArrays.threads, t));
  }

  // The saved boxes of every spread by their host ids' saved numbers.
  nlohmann::json SavedBoxes() {
    nlohmann::json out = nlohmann::json::array();
    const nlohmann::json layout = SavedLayout();
    for (const auto& s : layout["spreads"])
      for (const auto& b : s["boxes"]) out.push_back(b);
    return out;
  }
  nlohmann::json SavedGroups() {
    nlohmann::json out = nlohmann::json::array();
    const nlohmann::json boxes = SavedBoxes();
    for (const auto& b : boxes)
      if (b["kind"] == "group") out.push_back(b);
    return out;
  }
  // The saved number of a host box.
  int32_t SavedIdOf(int32_t box) {
    // Boxes are numbered in saved order, the spreads' boxes back to front.
    int32_t n = 0;
    for (const auto& d : host().documents().documents())
      for (const auto& l : d->layouts) {
        for (const auto& m : l.content.masters)
          for (int32_t id : m.spread.boxes) {
            if (host().boxes().BoxById(id) == nullptr) continue;
            ++n;
            if (id == box) return n;
          }
        for (const auto& s : l.content.spreads)
          for (int32_t id : s.boxes) {
            if (host().boxes().BoxById(id) == nullptr) continue;
            ++n;
            if (id == box) return n;
          }
      }
    return 0;
  }
  std::vector<int32_t> StoryBoxes(int32_t box) {
    const hostsim::HostStory* s = host().stories().ForBox(box, false);
    return s != nullptr ? s->boxes : std::vector<int32_t>{};
  }

  ConversionContext* ctx = nullptr;
};

}  // namespace vorn::test
