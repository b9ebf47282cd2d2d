// Documents for the layout builder's tests: spreads and master spreads whose pages have
// transforms, margins, columns and applied masters, master names, and sections, on top of the
// read driver's document fixture; and the read driver's test fixture with the page-stage
// helpers.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Common/ReadInDesign/ConversionStages.h"
#include "Common/ReadInDesign/ItemWalk.h"
#include "Win/Prefs.h"
#include "readdriver/DocumentFixture.h"
#include "readdriver/ReadDriverTestSupport.h"

namespace vorn::test {

// One page of a spread: its size, its place in the spread (the transform's tx, ty), and what it
// may carry.
struct PageSpec {
  double width = 612, height = 792;
  double tx = 0, ty = -396;
  std::vector<double> margins;  // as the file keeps them: left, top, right, bottom
  int32_t columnValues = -1;    // the count of column values (1320); -1 for none
  double gutter = 12;
  int32_t appliedMaster = -1;  // the uid of a master spread, 0 for none; -1 for no attribute
  double left = 0;             // where the page's bounds start in its own coordinates
};

// A ruler guide of a page (its index among the spread's pages) or of the spread (-1): its
// position in the spread and its orientation (0 vertical, 1 horizontal); its uid, or 0 for a new
// one.
struct GuideSpec {
  int32_t page = -1;
  double position = 0;
  int16_t orientation = 0;
  int32_t uid = 0;
};

struct SpreadSpec {
  std::vector<PageSpec> pages;
  std::vector<GuideSpec> guides;  // after the rectangles and items on their layer
  std::vector<std::array<double, 4>> rectangles;  // empty frames: left, top, right, bottom in the spread
  std::vector<int32_t> items;  // page items written already, after the rectangles on their layer
  std::optional<std::pair<std::string, std::string>> name;  // prefix and name (5122)
  std::optional<int16_t> showsMasterItems;                  // 5133
};

constexpr int32_t kFrameClass = 25089;

// A page of a size at a place in its spread.
inline PageSpec SizedPage(double width, double height, double tx, double ty) {
  PageSpec p;
  p.width = width;
  p.height = height;
  p.tx = tx;
  p.ty = ty;
  return p;
}

inline SpreadSpec Spread(std::vector<PageSpec> pages) {
  SpreadSpec s;
  s.pages = std::move(pages);
  return s;
}

// A page's list 5124 as the files keep it: N, then N and the master items it overrides, then N
// and the items that override them.
inline FixtureData OverrideListData(const std::vector<int32_t>& masterItems, const std::vector<int32_t>& items) {
  FixtureData d;
  d.I32(int32_t(masterItems.size())).I32(int32_t(masterItems.size()));
  for (int32_t uid : masterItems) d.I32(uid);
  d.I32(int32_t(items.size()));
  for (int32_t uid : items) d.I32(uid);
  return d;
}

class LayoutDocument : public DocumentFixture {
 public:
  explicit LayoutDocument(int32_t major = 5) : DocumentFixture(major) {}

  // Preference 1331: facing pages or not, and the flag at its byte 44 (documents are facing
  // without it).
  void SetFacing(bool facing, int32_t flag = 0) {
    const std::vector<uint8_t> zeros(38, 0);
    Workspace().Attr(1331, FixtureData().Bytes(zeros).I32(facing ? 2 : 1).I16(0).I32(flag));
  }

  // Adds a spread; answers its uid and puts its pages' uids into *pageUids when given.
  int32_t AddLayoutSpread(bool master, const SpreadSpec& spec, std::vector<int32_t>* pageUids = nullptr) {
    const int32_t spread = NextUid();
    const int32_t spreadLayer = NextUid();
    std::vector<int32_t> pages;
    for (const PageSpec& p : spec.pages) pages.push_back(AddPage(p));
    if (pageUids != nullptr) *pageUids = pages;
    const int32_t layer = layers().empty() ? 0 : layers().front();
    FixtureObject& l = model.Add(spreadLayer, kSpreadLayerClass);
    l.Attr(770, FixtureData().I32(layer).I16(0));
    l.Attr(771, FixtureData().I32(spread).I32(spread).UidList(pages));
    std::vector<int32_t> children{spreadLayer};
    std::vector<int32_t> items = spec.items;
    for (const GuideSpec& g : spec.guides) {
      items.push_back(g.uid != 0 ? g.uid : NextUid());
      const int32_t owner = g.page < 0 ? spread : pages.at(size_t(g.page));
      model.Add(items.back(), kGuideClass)
          .Attr(347, FixtureData().I32(spread).I32(0).UidList({}))
          .Attr(13064, FixtureData().F64(g.position).I32(owner).I16(g.orientation));
    }
    if (!spec.rectangles.empty() || !items.empty())
      children.push_back(AddItemLayer(spread, layer, spec.rectangles, items));
    FixtureObject& s = model.Add(spread, master ? kMasterSpreadClass : kSpreadClass);
    s.Attr(1283, FixtureData().I32(spread).I32(0).UidList(children));
    if (spec.name) s.Attr(5122, FixtureData().Append(Name(spec.name->first)).Append(Name(spec.name->second)));
    if (spec.showsMasterItems) s.Attr(5133, FixtureData().I16(*spec.showsMasterItems));
    ListSpread(master, spread);
    return spread;
  }

  // An empty rectangular frame (no content list: the walk takes it as a frame) with its bounds
  // in the spread: left, top, right, bottom.
  FixtureObject& AddFrame(int32_t uid, const std::array<double, 4>& r) {
    return model.Add(uid, kFrameClass)
        .Attr(337, FixtureData().F64(1).F64(0).F64(0).F64(1).F64(0).F64(0))
        .Attr(340, FixtureData().F64(r[0]).F64(r[1]).F64(r[2]).F64(r[3]));
  }

  // A group of the members (any page items, itself and other groups included).
  FixtureObject& AddGroup(int32_t uid, const std::vector<int32_t>& members) {
    return model.Add(uid, kGroupClass).Attr(347, FixtureData().I32(0).I32(0).UidList(members));
  }

  // A section: prefix, marker, the uid of its first page (0 none), start number, style code.
  void AddSectionData(const std::string& prefix, const std::string& marker, int32_t startPage, int32_t start,
                      int32_t style) {
    const int32_t uid = AddSection();
    for (FixtureObject& o : model.objects)
      if (o.uid == uid) {
        o.attrs.clear();
        o.Attr(19458,
               FixtureData().Append(Name(prefix)).Append(Name(marker)).I32(startPage).I32(start).I32(style));
      }
  }

 private:
  // A spread layer of empty rectangular frames (no content list: the walk takes them as frames).
  int32_t AddItemLayer(int32_t spread, int32_t layer, const std::vector<std::array<double, 4>>& rectangles,
                       const std::vector<int32_t>& items) {
    std::vector<int32_t> uids;
    for (const auto& r : rectangles) {
      uids.push_back(NextUid());
      AddFrame(uids.back(), r);
    }
    uids.insert(uids.end(), items.begin(), items.end());
    const int32_t uid = NextUid();
    FixtureObject& l = model.Add(uid, kSpreadLayerClass);
    l.Attr(770, FixtureData().I32(layer).I16(0));
    l.Attr(771, FixtureData().I32(spread).I32(spread).UidList(uids));
    return uid;
  }

  int32_t AddPage(const PageSpec& p) {
    const int32_t uid = NextUid();
    FixtureObject& o = model.Add(uid, kPageClass);
    o.Attr(337, FixtureData().F64(1).F64(0).F64(0).F64(1).F64(p.tx).F64(p.ty));
    o.Attr(340, FixtureData().F64(p.left).F64(0).F64(p.left + p.width).F64(p.height));
    if (!p.margins.empty()) {
      FixtureData m;
      for (double v : p.margins) m.F64(v);
      o.Attr(1306, m.I16(1));
    }
    if (p.columnValues >= 0) {
      FixtureData c;
      c.I32(p.columnValues);
      for (int32_t i = 0; i < p.columnValues; ++i) c.F64(i * 100.0);
      o.Attr(1320, c.F64(p.gutter).I32(1));
    }
    if (p.appliedMaster >= 0) o.Attr(5135, FixtureData().I32(p.appliedMaster).I16(-1));
    o.Attr(347, FixtureData().I32(uid).I32(0).I32(0));
    return uid;
  }
};

}  // namespace vorn::test

namespace vorn::test {

// The read driver's fixture with a host document made for the document read.
class LayoutTest : public ReadDriverTest {
 protected:
  void SetUp() override {
    ReadDriverTest::SetUp();
    savedOptions_ = ConversionOptions;
  }
  void TearDown() override {
    ConversionOptions = savedOptions_;
    ReadDriverTest::TearDown();
  }

  // Reads the document and makes its host document ("CreatDoc").
  ConversionContext& Prepare(LayoutDocument& doc) {
    ConversionContext& ctx = ReadModel(doc.Bytes());
    EXPECT_EQ(CreateHostDocument(&ctx), 0);
    return ctx;
  }
  // "MastSpreads" and "CreatSpreads" after the layers, as the read driver runs them.
  int32_t Build(ConversionContext& ctx) {
    CreateLayers(&ctx);
    ctx.masterMode = 1;
    int32_t status = BuildMasterSpreads(&ctx);
    ctx.masterMode = 0;
    if (status == 0) status = BuildDocumentSpreads(&ctx);
    return status;
  }

  hostsim::Host& host() { return host_->host(); }
  nlohmann::json Saved() { return host().SaveState()["documents"][0]; }
  nlohmann::json SavedLayout() { return Saved()["layouts"][0]; }
  // The names of the saved layers, back to front.
  std::vector<std::string> LayerNames() {
    std::vector<std::string> names;
    const nlohmann::json layers = Saved()["layers"];
    for (const auto& l : layers) names.push_back(l["name"]);
    return names;
  }
  nlohmann::json SavedLayer(const std::string& name) {
    const nlohmann::json layers = Saved()["layers"];
    for (const auto& l : layers)
      if (l["name"] == name) return l;
    return nullptr;
  }

  ConversionOptionsRecord savedOptions_{};
};

}  // namespace vorn::test
