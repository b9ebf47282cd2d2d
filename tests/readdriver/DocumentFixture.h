// Documents for the read driver's tests: a model with a root, a workspace, layers, spreads and
// master spreads with their pages, written with the fixture writer. Uids are handed out in
// order; the root's lists are written when the document is.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/IndesignFixture.h"

namespace vorn::test {

constexpr int32_t kRootClassId = 0xE01;
constexpr int32_t kWorkspaceClassId = 0x2202;
constexpr int32_t kMasterSpreadClass = 5121;
constexpr int32_t kSpreadClass = 1281;
constexpr int32_t kSpreadLayerClass = 769;
constexpr int32_t kLayerClass = 770;
constexpr int32_t kPageClass = 1295;
constexpr int32_t kSectionClass = 19457;
constexpr int32_t kFontFamilyClassId = 15875;

// A page item: a bounds rectangle under attribute 340 (or 1501).
struct PageBounds {
  double left = 0, top = 0, right = 612, bottom = 792;
  int32_t attr = 340;
};

// One layer object's data. dSource is the int16 at data + 4 from version 5 on.
struct LayerSpec {
  std::string name = "Layer 1";
  int16_t isLayer = 1;
  int16_t a = 0, b = 0, c = 0, dSource = 0, e = 0, f = 0;
  int32_t colour = 24;
};

class DocumentFixture {
 public:
  explicit DocumentFixture(int32_t major = 5, ByteOrder order = ByteOrder::kLittle,
                           FixtureFormat format = FixtureFormat::kPaged) {
    model.major = major;
    model.order = order;
    model.format = format;
  }

  FixtureDoc model;
  bool withRoot = true;
  bool withWorkspace = true;
  bool withLayerList = true;  // root attribute 769
  bool withSwatchLists = true;  // workspace attributes 7938 and 7948 (empty unless set)

  int32_t NextUid() { return nextUid_++; }

  // A counted string in the form the document's version reads.
  FixtureData Name(std::string_view text) const {
    if (model.major >= 4 && model.format == FixtureFormat::kPaged) {
      return CountedString(std::u16string(text.begin(), text.end()), false);
    }
    return CountedStringShortHeader(text);
  }

  FixtureObject& Workspace() {
    for (FixtureObject& o : model.objects) {
      if (o.classId == kWorkspaceClassId) return o;
    }
    FixtureObject& ws = model.Add(NextUid(), kWorkspaceClassId);
    ws.Attr(100, FixtureData().I32(0));  // a workspace always holds attributes
    return ws;
  }

  // A font family without faces in the workspace's font list (uid-list form).
  int32_t AddFont(const std::string& name) {
    const int32_t uid = NextUid();
    FixtureData family;
    family.I16(1).Append(Name(name)).Append(Name(name)).I16(0).I16(0).I16(0).I16(0);
    model.Add(uid, kFontFamilyClassId).Attr(15877, family);
    fonts_.push_back(uid);
    return uid;
  }

  // Attribute 11536: (key, name) entries.
  void SetLanguages(const std::vector<std::pair<int32_t, std::string>>& entries) {
    FixtureData d;
    d.I32(int32_t(entries.size()));
    for (const auto& [key, name] : entries) d.I32(key).Append(Name(name));
    Workspace().Attr(11536, d);
  }

  int32_t AddLayer(const LayerSpec& spec) {
    const int32_t uid = NextUid();
    FixtureData d;
    d.I16(spec.b).I16(spec.a);
    if (model.major >= 5) d.I16(spec.dSource);
    d.I16(spec.e).I16(spec.f).I32(spec.colour).I16(spec.isLayer).I16(0).Append(Name(spec.name)).I16(spec.c);
    model.Add(uid, kLayerClass).Attr(772, d);
    layers_.push_back(uid);
    return uid;
  }

  // A spread whose first spread layer holds the pages; with a box, a second spread layer holds
  // one more page item. Answers the spread's uid.
  int32_t AddSpread(bool master, const std::vector<PageBounds>& pages, bool withBox = false) {
    const int32_t spread = NextUid();
    std::vector<int32_t> spreadLayers{AddSpreadLayer(spread, pages)};
    if (withBox) spreadLayers.push_back(AddSpreadLayer(spread, {PageBounds{10, 10, 100, 50}}));
    FixtureData children;
    children.I32(spread).I32(0).UidList(spreadLayers);
    model.Add(spread, master ? kMasterSpreadClass : kSpreadClass).Attr(1283, children);
    (master ? masters_ : spreads_).push_back(spread);
    return spread;
  }

  // Lists a uid (once more) in the root's master spread or spread list, layer list or section
  // list.
  void ListSpread(bool master, int32_t uid) { (master ? masters_ : spreads_).push_back(uid); }
  void ListLayer(int32_t uid) { layers_.push_back(uid); }
  void ListSection(int32_t uid) { sections_.push_back(uid); }

  FixtureObject& Object(int32_t uid) {
    for (FixtureObject& o : model.objects) {
      if (o.uid == uid) return o;
    }
    throw std::invalid_argument("no fixture object " + std::to_string(uid));
  }

  int32_t AddSection() {
    const int32_t uid = NextUid();
    model.Add(uid, kSectionClass).Attr(100, FixtureData().I32(1));
    sections_.push_back(uid);
    return uid;
  }

  // Adds the root with its lists (unless left out) and writes the file.
  std::vector<uint8_t> Bytes() {
    if (withWorkspace) Workspace();
    if (!fonts_.empty()) Workspace().Attr(15878, FixtureData().UidList(fonts_));
    if (withWorkspace && withSwatchLists) AddEmptySwatchLists();
    FixtureDoc doc = model;
    if (!withWorkspace) {
      std::erase_if(doc.objects, [](const FixtureObject& o) { return o.classId == kWorkspaceClassId; });
    }
    if (withRoot) {
      FixtureObject& root = doc.Add(NextUid(), kRootClassId);
      if (withLayerList) root.Attr(769, FixtureData().UidList(layers_));
      root.Attr(5121, FixtureData().UidList(masters_));
      root.Attr(1281, FixtureData().UidList(spreads_));
      root.Attr(19457, FixtureData().UidList(sections_));
    }
    return WriteFixture(doc).bytes;
  }

  const std::vector<int32_t>& layers() const { return layers_; }

 private:
  // Every real document lists its swatches; a document of the tests lists none unless it says.
  void AddEmptySwatchLists() {
    FixtureObject& ws = Workspace();
    for (int32_t id : {7938, 7948}) {
      const bool present =
          std::any_of(ws.attrs.begin(), ws.attrs.end(), [id](const FixtureAttr& a) { return a.id == id; });
      if (!present) ws.Attr(id, FixtureData().UidList({}));
    }
  }

  int32_t AddSpreadLayer(int32_t spread, const std::vector<PageBounds>& items) {
    const int32_t uid = NextUid();
    std::vector<int32_t> itemUids;
    for (const PageBounds& p : items) {
      const int32_t item = NextUid();
      model.Add(item, kPageClass)
          .Attr(p.attr, FixtureData().F64(p.left).F64(p.top).F64(p.right).F64(p.bottom));
      itemUids.push_back(item);
    }
    const int32_t layer = layers_.empty() ? 0 : layers_.front();
    FixtureObject& o = model.Add(uid, kSpreadLayerClass);
    o.Attr(770, FixtureData().I32(layer).I16(0));
    o.Attr(771, FixtureData().I32(spread).I32(spread).UidList(itemUids));
    return uid;
  }

  int32_t nextUid_ = 10;
  std::vector<int32_t> layers_, masters_, spreads_, sections_, fonts_;
};

}  // namespace vorn::test
