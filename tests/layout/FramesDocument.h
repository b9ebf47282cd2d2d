// Documents for whole conversions: the layout fixture's master and document spreads, with page
// items on spread layers of chosen layers, empty rectangles, and text frames that show stories
// (alone or as a chain of linked frames). Items are given in the coordinates of a spread's first
// page, a 612 x 792 pt page whose top-left corner stands at (0, -396) in its spread.
#pragma once

#include <map>
#include <vector>

#include "layout/LayoutDocument.h"
#include "stories/StoryFixture.h"

namespace vorn::test {

// Top, left, bottom, right in points on the page.
struct FrameBounds {
  double top = 0, left = 0, bottom = 0, right = 0;
};

class FramesDocument : public LayoutDocument {
 public:
  FramesDocument() : stories(*this) {}

  // A master spread of one page, whose items are added as a document spread's; answers it.
  int32_t AddMasterSpread() {
    const int32_t master = AddLayoutSpread(true, Spread({PageSpec{}}));
    children_[master] = {master + 1};  // the spread layer of its pages
    withMaster_ = true;
    return master;
  }

  // A document spread of one page (a master spread of one page comes first, once); answers it.
  // Its page shows the items of the master given (none: no applied master).
  int32_t AddPageSpread(int32_t master = 0) {
    if (!withMaster_) AddMasterSpread();
    PageSpec page;
    if (master != 0) page.appliedMaster = master;
    const int32_t spread = AddLayoutSpread(false, Spread({page}));
    children_[spread] = {spread + 1};
    return spread;
  }

  // A spread layer of the layer holding the items, in front of the spread's earlier ones.
  int32_t AddItemLayer(int32_t spread, int32_t layer, const std::vector<int32_t>& items) {
    const int32_t uid = NextUid();
    FixtureObject& l = model.Add(uid, kSpreadLayerClass);
    l.Attr(770, FixtureData().I32(layer).I16(0));
    l.Attr(771, FixtureData().I32(spread).I32(spread).UidList(items));
    children_[spread].push_back(uid);
    FixtureObject& s = Object(spread);
    std::erase_if(s.attrs, [](const FixtureAttr& a) { return a.id == 1283; });
    s.Attr(1283, FixtureData().I32(spread).I32(0).UidList(children_[spread]));
    return uid;
  }

  // An empty rectangular frame.
  int32_t Rectangle(const FrameBounds& b) { return Frame(b, {}); }

  // Text frames showing the story, linked in the order given; answers the frame items.
  std::vector<int32_t> TextFrames(int32_t story, const std::vector<FrameBounds>& bounds) {
    std::vector<int32_t> frameObjects;
    for (size_t i = 0; i < bounds.size(); ++i) frameObjects.push_back(NextUid());
    const int32_t thread = stories.Thread(story, frameObjects);
    std::vector<int32_t> items;
    for (size_t i = 0; i < bounds.size(); ++i)
      items.push_back(Frame(bounds[i], {stories.FrameContent(frameObjects[i], thread)}));
    return items;
  }

  // Text frames of one chain, each of the given number of columns: as InDesign keeps them, a
  // frame object per column, the chain's list naming them frame after frame. Answers the frame
  // items in chain order.
  std::vector<int32_t> ColumnFrames(int32_t story, const std::vector<FrameBounds>& bounds,
                                    const std::vector<int32_t>& columns) {
    std::vector<std::vector<int32_t>> objects(bounds.size());
    std::vector<int32_t> all;
    for (size_t i = 0; i < bounds.size(); ++i)
      for (int32_t c = 0; c < columns.at(i); ++c) {
        objects[i].push_back(NextUid());
        all.push_back(objects[i].back());
      }
    const int32_t thread = stories.Thread(story, all);
    std::vector<int32_t> items;
    for (size_t i = 0; i < bounds.size(); ++i) {
      const int32_t content = NextUid();
      model.Add(content, 611).Attr(347, FixtureData().I32(0).I32(0).UidList(objects[i]));
      for (int32_t f : objects[i]) model.Add(f, kTextFrameObjectClass).Attr(544, FixtureData().I32(thread));
      items.push_back(Frame(bounds[i], {content}));
    }
    return items;
  }

  StoryWriter stories;

 private:
  // A frame item: its outline on the page, the page's place in the spread, its content.
  int32_t Frame(const FrameBounds& b, const std::vector<int32_t>& content) {
    const int32_t uid = NextUid();
    FixtureData path;
    path.I32(1).I32(4);
    for (auto [x, y] : {std::pair{b.left, b.top}, {b.left, b.bottom}, {b.right, b.bottom}, {b.right, b.top}})
      path.I32(2).F64(x).F64(y);
    path.I16(0);
    FixtureObject& o = model.Add(uid, kFrameClass);
    o.Attr(347, FixtureData().I32(0).I32(0).UidList(content));
    o.Attr(5675, path);
    o.Attr(337, FixtureData().F64(1).F64(0).F64(0).F64(1).F64(0).F64(-396));
    return uid;
  }

  bool withMaster_ = false;
  std::map<int32_t, std::vector<int32_t>> children_;
};

}  // namespace vorn::test
