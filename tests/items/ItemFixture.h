// Documents with page items for the item walk's tests, written with the fixture writer, and a
// sink that records what the walk hands over (every box, guide, override and story call), with
// colours answered from a table.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "Common/ReadInDesign/ItemWalk.h"
#include "Common/ReadInDesign/PlacedGraphic.h"
#include "Common/ReadInDesign/Swatches.h"
#include "readdriver/DocumentFixture.h"
#include "readdriver/ReadDriverTestSupport.h"

namespace vorn::test {

constexpr int32_t kGroupClassId = 1025;
constexpr int32_t kGuideClassId = 13057;
constexpr int32_t kItemClassId = 25089;
constexpr int32_t kTextFrameClassId = 611;
constexpr int32_t kImageClassId = 9473;

// ---- Attribute data ----

inline FixtureData Matrix(double a, double b, double c, double d, double tx, double ty) {
  return FixtureData().F64(a).F64(b).F64(c).F64(d).F64(tx).F64(ty);
}
inline FixtureData Translation(double tx, double ty) { return Matrix(1, 0, 0, 1, tx, ty); }
inline FixtureData RectData(double left, double top, double right, double bottom) {
  return FixtureData().F64(left).F64(top).F64(right).F64(bottom);
}

// One path point as the file holds it: a corner point (type 2) has only its anchor.
struct PointDef {
  int32_t type = 2;
  double x = 0, y = 0;
  double inX = 0, inY = 0, outX = 0, outY = 0;
};
inline PointDef Corner(double x, double y) { return {2, x, y, 0, 0, 0, 0}; }
inline PointDef Curve(double inX, double inY, double x, double y, double outX, double outY,
                       int32_t type = 0) {
  return {type, x, y, inX, inY, outX, outY};
}

struct SubpathDef {
  std::vector<PointDef> points;
  bool closed = true;
};

inline FixtureData PathData(const std::vector<SubpathDef>& subpaths) {
  FixtureData d;
  d.I32(int32_t(subpaths.size()));
  for (const SubpathDef& s : subpaths) {
    d.I32(int32_t(s.points.size()));
    for (const PointDef& p : s.points) {
      d.I32(p.type);
      if (p.type == 0 || p.type == 1) {
        d.F64(p.inX).F64(p.inY).F64(p.x).F64(p.y).F64(p.outX).F64(p.outY);
      } else if (p.type == 2) {
        d.F64(p.x).F64(p.y);
      }
    }
    d.I16(s.closed ? 0 : 1);
  }
  return d;
}

// A closed rectangle path (left, top), (left, bottom), (right, bottom), (right, top).
inline FixtureData RectPath(double left, double top, double right, double bottom) {
  return PathData({{{Corner(left, top), Corner(left, bottom), Corner(right, bottom), Corner(right, top)}}});
}

// One value of a graphic-attribute group.
struct GraphicValue {
  int16_t size = 8;  // 1, 2, 4, 8 or 16 (a point)
  double value = 0;
};
inline GraphicValue Dbl(double v) { return {8, v}; }
inline GraphicValue Int(int32_t v) { return {4, double(v)}; }

struct GraphicGroup {
  int32_t id = 0;
  std::vector<GraphicValue> values;
};

inline FixtureData GroupValues(const GraphicGroup& g) {
  FixtureData values;
  values.I16(int16_t(g.values.size()));
  for (const GraphicValue& v : g.values) {
    values.I32(0).I16(v.size);
    switch (v.size) {
      case 1:
        values.U8(uint8_t(v.value));
        break;
      case 2:
        values.I16(int16_t(v.value));
        break;
      case 4:
        values.I32(int32_t(v.value));
        break;
      case 8:
        values.F64(v.value);
        break;
      case 16:
        values.F64(v.value).F64(v.value);
        break;
      default:
        values.Text(std::string(size_t(v.size), '\0'));
        break;
    }
  }
  return values;
}

inline FixtureData GraphicAttrs(const std::vector<GraphicGroup>& groups) {
  FixtureData d;
  d.I32(int32_t(groups.size()));
  for (const GraphicGroup& g : groups) {
    const FixtureData values = GroupValues(g);
    d.I32(g.id).I16(int16_t(values.size())).Append(values);
  }
  return d;
}

// ---- Documents ----

struct PageDef {
  double width = 612;
  double height = 792;
};

// A spread as InDesign lays it out: the spread's origin in the middle of its pages, each page
// centred vertically on it, bounds 0, 0, width, height.
struct SpreadLayout {
  std::vector<PageDef> pages{PageDef{}};
  std::vector<int32_t> layerKinds{0};  // one item layer per entry (spread-layer kind)
};

class ItemDocument : public DocumentFixture {
 public:
  using DocumentFixture::DocumentFixture;

  struct Spread {
    int32_t uid = 0;
    std::vector<int32_t> pages;
    std::vector<int32_t> itemLayers;  // spread-layer uids, one per SpreadLayout::layerKinds entry
  };

  // A spread (or master spread) with its pages in the first spread layer. Item layers take the
  // document's first layer unless a layer uid is given per item layer.
  Spread AddPagedSpread(bool master, const SpreadLayout& layout, const std::vector<int32_t>& layerUids = {});

  // A page item of the class with its content list (spread, parent, content uids); listed in the
  // item layer unless the item is a member of something else.
  FixtureObject& AddItem(const Spread& spread, int32_t classId, int32_t uid,
                         const std::vector<int32_t>& content = {}, size_t layer = 0, bool listed = true);
  // The items listed in an item layer so far.
  std::vector<int32_t>& LayerItems(const Spread& spread, size_t layer) {
    return layerItems_[spread.itemLayers[layer]];
  }

  // Writes the item lists, then the file.
  std::vector<uint8_t> Write();

  double PageTx(const SpreadLayout& layout, size_t page) const;

 private:
  std::map<int32_t, std::vector<int32_t>> layerItems_;
  std::map<int32_t, int32_t> layerSpread_;
  std::map<int32_t, FixtureData> layerRefs_;
};

inline double ItemDocument::PageTx(const SpreadLayout& layout, size_t page) const {
  double total = 0;
  for (const PageDef& p : layout.pages) total += p.width;
  double before = 0;
  for (size_t i = 0; i < page; ++i) before += layout.pages[i].width;
  return before - total / 2;
}

inline ItemDocument::Spread ItemDocument::AddPagedSpread(bool master, const SpreadLayout& layout,
                                                         const std::vector<int32_t>& layerUids) {
  Spread s;
  s.uid = NextUid();
  const int32_t defaultLayer = layers().empty() ? 0 : layers().front();
  const auto layerOf = [&](size_t i) { return i < layerUids.size() ? layerUids[i] : defaultLayer; };
  const int32_t pagesLayer = NextUid();
  for (size_t i = 0; i < layout.pages.size(); ++i) {
    const PageDef& p = layout.pages[i];
    const int32_t page = NextUid();
    model.Add(page, kPageClass)
        .Attr(347, FixtureData().I32(s.uid).I32(pagesLayer).I32(0))
        .Attr(340, RectData(0, 0, p.width, p.height))
        .Attr(337, Translation(PageTx(layout, i), -p.height / 2));
    s.pages.push_back(page);
  }
  model.Add(pagesLayer, kSpreadLayerClass)
      .Attr(770, FixtureData().I32(defaultLayer).I16(0))
      .Attr(771, FixtureData().I32(s.uid).I32(s.uid).UidList(s.pages));
  std::vector<int32_t> spreadLayers{pagesLayer};
  for (size_t i = 0; i < layout.layerKinds.size(); ++i) {
    const int32_t layer = NextUid();
    model.Add(layer, kSpreadLayerClass)
        .Attr(770, FixtureData().I32(layerOf(i)).I16(int16_t(layout.layerKinds[i])));
    layerItems_[layer];
    layerSpread_[layer] = s.uid;
    s.itemLayers.push_back(layer);
    spreadLayers.push_back(layer);
  }
  model.Add(s.uid, master ? kMasterSpreadClass : kSpreadClass)
      .Attr(1283, FixtureData().I32(s.uid).I32(0).UidList(spreadLayers));
  ListSpread(master, s.uid);
  return s;
}

inline FixtureObject& ItemDocument::AddItem(const Spread& spread, int32_t classId, int32_t uid,
                                            const std::vector<int32_t>& content, size_t layer, bool listed) {
  const int32_t itemLayer = spread.itemLayers.at(layer);
  if (listed) layerItems_[itemLayer].push_back(uid);
  FixtureObject& o = model.Add(uid, classId);
  o.Attr(347, FixtureData().I32(spread.uid).I32(itemLayer).UidList(content));
  return o;
}

inline std::vector<uint8_t> ItemDocument::Write() {
  for (const auto& [layer, items] : layerItems_) {
    for (FixtureObject& o : model.objects) {
      if (o.uid == layer)
        o.Attr(771, FixtureData().I32(layerSpread_[layer]).I32(layerSpread_[layer]).UidList(items));
    }
  }
  return Bytes();
}

// ---- What the walk hands over ----

struct SeenBox {
  int32_t uid = 0;
  BoxRecord box{};  // geometries zero: their points are in `outline`
  std::vector<std::vector<PathPoint>> outline;
  PathHeader outlineHeader{};

  double Left() const { return box.bounds.left / 65536; }
  double Top() const { return box.bounds.top / 65536; }
  double Right() const { return box.bounds.right / 65536; }
  double Bottom() const { return box.bounds.bottom / 65536; }
};

struct SeenGuide {
  int32_t uid = 0;
  GuideRequest request{};
};

struct SeenStory {
  int32_t uid = 0;
  int32_t box = 0;
  int32_t pathFlag = 0;
  bool singleRun = false;
  ItemScale scale;
};

struct SeenGroup {
  int32_t uid = 0;
  std::vector<int32_t> members;
  std::vector<int32_t> boxIds;
};

class RecordingSink : public ItemWalkSink {
 public:
  RecordingSink() : previous_(SetItemWalkSink(this)) {}
  ~RecordingSink() override { SetItemWalkSink(previous_); }
  RecordingSink(const RecordingSink&) = delete;
  RecordingSink& operator=(const RecordingSink&) = delete;

  int32_t InstallBox(ConversionContext* ctx, const ItemNode& item, BoxRecord* box) override;
  void AddGuide(ConversionContext*, const ItemNode& item, const GuideRequest& g) override {
    guides.push_back({item.uid, g});
  }
  void DeleteOverriddenBox(ConversionContext*, const MasterCopy& copy) override {
    deletedBoxes.push_back({copy.spread, copy.page, copy.masterItem});
  }
  void DeleteOverriddenGuide(ConversionContext*, const MasterCopy& copy) override {
    deletedGuides.push_back({copy.spread, copy.page, copy.masterItem});
  }
  int FindSwatch(ConversionContext*, SwatchRecord* out, int32_t colourId) override;
  void ReadStory(ConversionContext*, const ItemNode& item, int32_t box, int32_t pathFlag) override {
    stories.push_back({item.uid, box, pathFlag, false, {}});
  }
  void FillSingleRun(ConversionContext*, int32_t box, const AttrRecord* text,
                     const ItemScale& scale) override {
    stories.push_back({text != nullptr ? text->key : 0, box, 0, true, scale});
  }
  void ReadPicture(ConversionContext*, const AttrRecord* contentList, BoxRecord*, const DocMatrix&) override {
    pictures.push_back(contentList->key);
  }
  void GroupRead(ConversionContext*, const ItemNode& group, const ItemNode* members, const int32_t* boxIds,
                 int32_t count) override;

  // Colours by id: host index, tint, and the swatch's flags.
  void AddColour(int32_t id, int32_t hostIndex, double tint = 0) {
    SwatchRecord s{};
    s.uid = id;
    s.hostColorIndex = hostIndex;
    s.tint = tint;
    swatches[id] = s;
  }

  const SeenBox* Box(int32_t uid) const;

  std::map<int32_t, SwatchRecord> swatches;
  std::vector<SeenBox> boxes;
  std::vector<SeenGuide> guides;
  // The master copies deleted: host spread, host page, master item.
  std::vector<std::array<int32_t, 3>> deletedBoxes, deletedGuides;
  std::vector<SeenStory> stories;
  std::vector<int32_t> pictures;
  std::vector<SeenGroup> groups;
  int32_t nextBoxId = 100;  // 0 makes no box

 private:
  ItemWalkSink* previous_;
};

// Reads pictures as the walk's default does (the picture reader), into the recorded boxes.
class PictureSink : public RecordingSink {
 public:
  void ReadPicture(ConversionContext* ctx, const AttrRecord* contentList, BoxRecord* box,
                   const DocMatrix& m) override {
    ReadPlacedGraphic(ctx, contentList, box, m);
  }
};

// One document spread of one 612 x 792 page (spread origin in its middle) and one item layer.
struct OneSpread {
  explicit OneSpread(int32_t major = 5, ByteOrder order = ByteOrder::kLittle,
                     FixtureFormat format = FixtureFormat::kPaged, SpreadLayout layout = {})
      : doc(major, order, format) {
    doc.AddLayer({});
    spread = doc.AddPagedSpread(false, layout);
  }
  // A frame of the class with a path, a transform and content.
  FixtureObject& Frame(int32_t uid, const FixtureData& path, const FixtureData& transform,
                       const std::vector<int32_t>& content = {}, int32_t classId = kItemClassId) {
    return doc.AddItem(spread, classId, uid, content).Attr(5675, path).Attr(337, transform);
  }
  ItemDocument doc;
  ItemDocument::Spread spread;
};

// The read driver's fixture with a recording sink.
class ItemWalkTest : public ReadDriverTest {
 protected:
  // Reads the document, sets the page origins from the spread's first page as the spread
  // stages do (the host page at 0, 0) and walks the spread.
  void Walk(ConversionContext& ctx, int32_t spreadUid, bool master = false);

  RecordingSink sink;
};

}  // namespace vorn::test
