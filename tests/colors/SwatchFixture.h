// Documents with swatches for the colour tests: swatch objects with their attributes in the form
// InDesign writes them, the workspace's two swatch lists, and a test base that reads such a
// document and builds its colours in the stand-in host.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Common/ReadInDesign/Swatches.h"
#include "Common/Vorn_CreateObject/Colors.h"
#include "Common/Vorn_CreateObject/HostDocument.h"
#include "framework/Encodings.h"
#include "readdriver/DocumentFixture.h"
#include "readdriver/ReadDriverTestSupport.h"

namespace vorn::test {

constexpr int32_t kColorClassId = 7941;
constexpr int32_t kGradientClassId = 21763;
constexpr int32_t kNoneClassId = 28171;
constexpr int32_t kInkClassId = 7943;
constexpr int32_t kSmoothShadeClassId = 21811;
constexpr int32_t kNoLibrary = 7937;  // the value real files store after a name without library

// Attribute data of swatch objects.
inline FixtureData ColorData(int32_t space, std::initializer_list<double> values) {
  FixtureData d;
  d.I32(space).I16(int16_t(values.size()));
  for (double v : values) d.F64(v);
  return d;
}
inline FixtureData CmykData(double c, double m, double y, double k) { return ColorData(6, {c, m, y, k}); }
inline FixtureData RgbData(double r, double g, double b) { return ColorData(5, {r, g, b}); }
inline FixtureData LabData(double l, double a, double b) { return ColorData(7, {l, a, b}); }
// 7945: a word not read, the ink count, the ink uids.
inline FixtureData InkListData(std::initializer_list<int32_t> uids) {
  FixtureData d;
  d.I32(0).I32(int32_t(uids.size()));
  for (int32_t uid : uids) d.I32(uid);
  return d;
}
inline FixtureData TintData(double percent) { return FixtureData().F64(percent).I32(0); }
// 21763: the stop count, the stop colours, two doubles per stop, the type.
inline FixtureData GradientData(std::initializer_list<int32_t> stops, std::initializer_list<double> positions,
                                int32_t type) {
  FixtureData d;
  d.I16(int16_t(stops.size()));
  for (int32_t uid : stops) d.I32(uid);
  for (double p : positions) d.F64(p);
  return d.I32(type);
}

// A document of one master spread and one layer, with swatch objects and lists. Its own objects
// take uids from kFirstDocumentUid on, so that the swatches can have InDesign's (11 to 23).
class SwatchDocument {
 public:
  static constexpr int32_t kFirstDocumentUid = 1000;

  explicit SwatchDocument(int32_t major = 5, ByteOrder order = ByteOrder::kLittle,
                          FixtureFormat format = FixtureFormat::kPaged)
      : doc(major, order, format) {
    while (doc.NextUid() < kFirstDocumentUid) {
    }
    doc.AddLayer({});
    doc.AddSpread(true, {PageBounds{}});
  }

  // 7952: the name, the swatch type, two words not used, the library code.
  FixtureData Named(std::string_view name, int32_t type = 15, int32_t code = kNoLibrary) const {
    return FixtureData().Append(doc.Name(name)).I32(type).I32(0).I32(0).I32(code);
  }

  FixtureObject& Add(int32_t uid, int32_t classId = kColorClassId) { return doc.model.Add(uid, classId); }
  // A named process colour (type 15) of the first list.
  FixtureObject& Process(int32_t uid, std::string_view name, double c, double m, double y, double k) {
    return Add(uid).Attr(7945, InkListData({})).Attr(7952, Named(name)).Attr(7937, CmykData(c, m, y, k));
  }
  // An ink of the second list.
  FixtureObject& Ink(int32_t uid, std::string_view name) {
    return Add(uid, kInkClassId).Attr(7949, doc.Name(name));
  }
  // The workspace's swatch lists (a second call replaces the first).
  void List(const std::vector<int32_t>& swatches) { SetList(7938, swatches); }
  void Inks(const std::vector<int32_t>& inks) { SetList(7948, inks); }

  std::vector<uint8_t> Bytes() { return doc.Bytes(); }

  DocumentFixture doc;

 private:
  void SetList(int32_t id, const std::vector<int32_t>& uids) {
    FixtureObject& ws = doc.Workspace();
    std::erase_if(ws.attrs, [id](const FixtureAttr& a) { return a.id == id; });
    ws.Attr(id, FixtureData().UidList(uids));
  }
};

// The read driver's test base with the steps of the colour tests.
class ColorsTest : public ReadDriverTest {
 protected:
  // Reads the document model (the swatch lists with it); no stage runs.
  ConversionContext& Read(SwatchDocument& d) { return ReadModel(d.Bytes()); }

  // Reads the document, makes its host document and runs "Colors".
  ConversionContext& Build(SwatchDocument& d) {
    ConversionContext& ctx = Read(d);
    TextRecSet(&ctx.fileRecord.name, u"C:\\Docs\\Colours.indd", 20, 0);
    EXPECT_EQ(CreateHostDocument(&ctx), 0);
    BuildColorList(&ctx);
    return ctx;
  }

  static std::vector<SwatchRecord> Records(MemHandle h) {
    std::vector<SwatchRecord> out;
    SwatchListLock list(h);
    out.assign(list.records().begin(), list.records().end());
    return out;
  }
  static SwatchRecord Swatch(const ConversionContext& ctx, int32_t uid) {
    for (const SwatchRecord& s : Records(ctx.recordArrays.swatches))
      if (s.uid == uid) return s;
    ADD_FAILURE() << "no swatch " << uid;
    return SwatchRecord{};
  }
  static std::vector<SwatchInk> InksOf(const SwatchRecord& s) {
    std::vector<SwatchInk> out;
    const int32_t n = MemHandleCount(s.inks);
    if (n <= 0) return out;
    const auto* inks = static_cast<const SwatchInk*>(LockMemHandle(s.inks));
    out.assign(inks, inks + n);
    UnlockMemHandle(s.inks);
    return out;
  }

  hostsim::ColorList& HostColors(const ConversionContext& ctx) {
    return host_->host().documents().DocumentById(ctx.hostDocumentId)->colors;
  }
  const hostsim::HostColor* HostColorNamed(const ConversionContext& ctx, std::u16string_view name) {
    const int32_t index = HostColors(ctx).FindByName(name, true);
    return index < 0 ? nullptr : HostColors(ctx).Find(index);
  }
  // The names of the host's colours in index order.
  std::vector<std::u16string> HostColorNames(const ConversionContext& ctx) {
    std::vector<std::u16string> names;
    for (const auto& [index, c] : HostColors(ctx).colors()) names.push_back(c.name);
    return names;
  }
};

}  // namespace vorn::test
