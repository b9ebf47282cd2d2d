// Whole documents for the groups and chains that real files showed lost, converted by the
// deliverable the test program links (tests/relations: host 9, tests/host8: host 8): a master
// with a group (and a page made from it), a group on a document spread's pasteboard, a story
// through four frames of one and two columns whose order on the spread is not the chain's, and a
// facing master whose chain and group run from its left page on to its right one.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "layout/FramesDocument.h"
#include "readdriver/ReadDriverTestSupport.h"

namespace vorn::test {

// The saved document's boxes by saved id, of its master pages and spreads.
inline std::map<int32_t, nlohmann::json> SavedBoxesById(const nlohmann::json& doc) {
  std::map<int32_t, nlohmann::json> out;
  for (const auto& m : doc["layouts"][0]["masterPages"])
    for (const auto& s : m["spreads"])
      for (const auto& b : s["boxes"]) out[b["id"]] = b;
  for (const auto& s : doc["layouts"][0]["spreads"])
    for (const auto& b : s["boxes"]) out[b["id"]] = b;
  return out;
}

// The groups of some boxes: each group's member count.
inline std::vector<size_t> GroupSizes(const nlohmann::json& boxes) {
  std::vector<size_t> out;
  for (const auto& b : boxes)
    if (b["kind"] == "group") out.push_back(b["members"].size());
  return out;
}

// The saved boxes of the master pages that hold boxes (the blank ones hold none).
inline nlohmann::json MasterBoxes(const nlohmann::json& doc) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& m : doc["layouts"][0]["masterPages"])
    for (const auto& s : m["spreads"])
      for (const auto& b : s["boxes"]) out.push_back(b);
  return out;
}

// A single-sided document: a master of one page holding a group of two frames; a page made from
// it that holds a group of two frames on its pasteboard (left of the page).
inline std::vector<uint8_t> MasterGroupDocument() {
  FramesDocument doc;
  doc.SetFacing(false);
  doc.AddLayer(LayerSpec{});
  const auto group = [&](const std::array<double, 4>& a, const std::array<double, 4>& b) {
    const int32_t first = doc.NextUid();
    doc.AddFrame(first, a);
    const int32_t second = doc.NextUid();
    doc.AddFrame(second, b);
    const int32_t uid = doc.NextUid();
    doc.AddGroup(uid, {first, second});
    return uid;
  };
  SpreadSpec master = Spread({PageSpec{}});
  master.items = {group({50, -346, 150, -296}, {200, -346, 300, -296})};
  PageSpec page;
  page.appliedMaster = doc.AddLayoutSpread(true, master);
  SpreadSpec spread = Spread({page});
  spread.items = {group({-300, -346, -200, -296}, {-180, -346, -100, -296})};
  doc.AddLayoutSpread(false, spread);
  return doc.Bytes();
}

inline void ExpectMasterAndPasteboardGroups(const nlohmann::json& doc) {
  const nlohmann::json master = MasterBoxes(doc);
  EXPECT_EQ(GroupSizes(master), (std::vector<size_t>{2})) << master.dump();
  const nlohmann::json page = doc["layouts"][0]["spreads"][0]["boxes"];
  std::vector<size_t> fromMaster, own;
  for (const auto& b : page) {
    if (b["kind"] != "group") continue;
    (b["fromMaster"] == true ? fromMaster : own).push_back(b["members"].size());
    if (b["fromMaster"] == false) {
      EXPECT_LT(b["bounds"][3].get<double>(), 0) << "on the pasteboard";
    }
  }
  EXPECT_EQ(fromMaster, (std::vector<size_t>{2})) << "the page made from the master carries its group";
  EXPECT_EQ(own, (std::vector<size_t>{2})) << "the pasteboard's group";
}

// The frames of a story through four frames, the second and the fourth of two columns; the spread
// lists them third, first, fourth, second.
inline const FrameBounds kChainFrames[] = {
    {50, 50, 150, 300}, {200, 50, 300, 300}, {350, 50, 450, 300}, {500, 50, 600, 300}};

inline std::vector<uint8_t> FourFrameChainDocument() {
  FramesDocument doc;
  doc.SetFacing(false);
  const int32_t layer = doc.AddLayer(LayerSpec{});
  const int32_t spread = doc.AddPageSpread();
  const int32_t story = doc.stories.Add({{{Text(u"Through four frames\r")}}, {}, {}, {}, {}});
  const std::vector<int32_t> frames =
      doc.ColumnFrames(story, std::vector<FrameBounds>(std::begin(kChainFrames), std::end(kChainFrames)), {1, 2, 1, 2});
  doc.AddItemLayer(spread, layer, {frames[2], frames[0], frames[3], frames[1]});
  return doc.Bytes();
}

inline void ExpectFourFrameChain(const nlohmann::json& doc) {
  const std::map<int32_t, nlohmann::json> boxes = SavedBoxesById(doc);
  std::vector<double> tops;
  for (const auto& s : doc["stories"])
    if (s["text"] == "Through four frames")
      for (const auto& id : s["boxes"]) tops.push_back(boxes.at(id)["bounds"][0]);
  EXPECT_EQ(tops, (std::vector<double>{50, 200, 350, 500})) << doc["stories"].dump();
}

// A facing document: a master of two pages whose chain runs from a frame on its left page on to
// one on its right page, and whose group holds a frame of each page; a first spread of one right
// page, and a spread of a left and a right page made from the master.
inline std::vector<uint8_t> MasterAcrossPagesDocument() {
  FramesDocument doc;
  doc.SetFacing(true);
  doc.AddLayer(LayerSpec{});
  const int32_t story = doc.stories.Add({{{Text(u"Left then right\r")}}, {}, {}, {}, {}});
  SpreadSpec master = Spread({SizedPage(612, 792, -612, -396), SizedPage(612, 792, 0, -396)});
  master.items = doc.ColumnFrames(story, {{100, -500, 200, -300}, {100, 100, 200, 300}}, {1, 1});
  const int32_t left = doc.NextUid(), right = doc.NextUid(), group = doc.NextUid();
  doc.AddFrame(left, {-200, -96, -100, -46});
  doc.AddFrame(right, {100, -96, 200, -46});
  doc.AddGroup(group, {left, right});
  master.items.push_back(group);
  const int32_t uid = doc.AddLayoutSpread(true, master);
  PageSpec first;
  first.appliedMaster = uid;
  doc.AddLayoutSpread(false, Spread({first}));
  PageSpec l = SizedPage(612, 792, -612, -396), r = SizedPage(612, 792, 0, -396);
  l.appliedMaster = r.appliedMaster = uid;
  doc.AddLayoutSpread(false, Spread({l, r}));
  return doc.Bytes();
}

inline void ExpectMasterChainAndGroupAcrossPages(const nlohmann::json& doc) {
  const std::map<int32_t, nlohmann::json> boxes = SavedBoxesById(doc);
  // The master's chain, and the copies the second spread's pages took of it: a story each.
  std::vector<std::vector<bool>> chains;  // per story of the text: its boxes' fromMaster
  for (const auto& s : doc["stories"]) {
    if (s["text"] != "Left then right") continue;
    std::vector<bool> copies;
    for (const auto& id : s["boxes"]) copies.push_back(boxes.at(id)["fromMaster"]);
    chains.push_back(copies);
  }
  const std::vector<bool> master{false, false}, copied{true, true};
  EXPECT_NE(std::find(chains.begin(), chains.end(), master), chains.end()) << doc["stories"].dump();
  EXPECT_NE(std::find(chains.begin(), chains.end(), copied), chains.end()) << doc["stories"].dump();
  EXPECT_EQ(GroupSizes(MasterBoxes(doc)), (std::vector<size_t>{2}));
  EXPECT_EQ(GroupSizes(doc["layouts"][0]["spreads"][1]["boxes"]), (std::vector<size_t>{2}));
}

// Converts a document with the deliverable the test links and answers its saved form.
class RelationConversion : public ReadDriverTest {
 protected:
  nlohmann::json Converted(const std::vector<uint8_t>& bytes) {
    int16_t status = -1;
    Convert(bytes, &status);
    EXPECT_EQ(status, 0);
    return host_->host().SaveState()["documents"][0];
  }
};

}  // namespace vorn::test
