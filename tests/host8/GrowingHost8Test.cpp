// Text-box growing in the host-8 deliverable: the first box of a chain has 72 pt of room, and a
// box's growing applies and measures once more before its last move.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "growing/GrowingFixture.h"
#include "layout/FramesDocument.h"
#include "support/HostSession.h"

namespace vorn::test {
namespace {

TEST_F(GrowingTest, OnHost8TheFirstBoxOfAChainGrowsUpTo72Points) {
  // The chain holds its text once its first box is some 50 pt taller: more than host 9's room.
  const int32_t head = TextBox(100, 100, 130, 250, Lines(6));
  const int32_t next = TextBox(400, 100, 430, 250);
  ASSERT_EQ(host().stories().LinkBoxes(head, next), 0);
  ASSERT_TRUE(Overflows(head));
  GrowTextBox(ctx_, head);
  EXPECT_FALSE(Overflows(head));
  const std::vector<double> b = Bounds(head);
  EXPECT_GT(b[2], 130 + 14.4);
  EXPECT_LE(b[2], 130 + 72);
  EXPECT_LE(b[3], 250 + 72);
}

// What a whole conversion with Fix TextBoxes on left: the document's boxes and the applies (the
// host's recompositions on request) of its growing.
struct GrownDocument {
  nlohmann::json boxes;
  size_t applies = 0;
};

GrownDocument ConvertWithFixes(int hostVersion, const std::string& file) {
  HostSession session(hostVersion, {kFixTextBoxesItem});
  session.Convert(file);
  GrownDocument out;
  hostsim::DocumentModel& docs = session.host->documents();
  if (docs.documents().empty()) return out;
  out.boxes = docs.DocumentJson(*docs.documents().back())["layouts"][0]["spreads"][0]["boxes"];
  out.applies = session.host->CountCalls<hostapi::fn::XTRecomposeChanged>();
  return out;
}

// The same document converted by both deliverables: the boxes end alike (their searches are the
// same), and the host-8 deliverable applies and measures once more for each box it grows, before
// the growing's last move; a box whose text fits is not grown in either.
TEST(Host8Conversion, GrowingAppliesAndMeasuresOnceMoreBeforeItsLastMove) {
  FramesDocument doc;
  const int32_t layer = doc.AddLayer(LayerSpec{});
  const int32_t spread = doc.AddPageSpread();
  auto story = [&](int lines) {
    TextRunSpec run;
    for (int i = 0; i < lines; ++i) run.pieces.push_back(Bytes(u"Several words that fill one line. "));
    return doc.stories.Add({{{run}}, {}, {}, {}, {}});
  };
  const FrameBounds frames[] = {{100, 100, 130, 300}, {300, 100, 315, 300}, {500, 100, 600, 300}};
  std::vector<int32_t> items;
  for (const auto& [bounds, lines] :
       {std::pair{frames[0], 6}, std::pair{frames[1], 2}, std::pair{frames[2], 1}})
    items.push_back(doc.TextFrames(story(lines), {bounds}).front());
  doc.AddItemLayer(spread, layer, items);
  TempDir dir;
  const std::string file = (dir.path() / "grow.indd").string();
  const std::vector<uint8_t> bytes = doc.Bytes();
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

  const GrownDocument host9 = ConvertWithFixes(9, file), host8 = ConvertWithFixes(8, file);
  ASSERT_EQ(host8.boxes.size(), 3u);
  ASSERT_EQ(host9.boxes.size(), 3u);
  size_t grown = 0;
  for (size_t i = 0; i < 3; ++i) {
    const nlohmann::json start = {frames[i].top, frames[i].left, frames[i].bottom, frames[i].right};
    EXPECT_EQ(host8.boxes[i]["bounds"], host9.boxes[i]["bounds"]) << "box " << i;
    if (host8.boxes[i]["bounds"] != start) ++grown;
  }
  EXPECT_EQ(grown, 2u) << "the two boxes too small for their text grew, the third kept its size";
  EXPECT_EQ(host8.applies, host9.applies + grown);
}

}  // namespace
}  // namespace vorn::test
