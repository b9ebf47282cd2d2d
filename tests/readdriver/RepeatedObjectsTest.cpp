// Lists that name one large object very many times: every list reader takes the object once and
// marks the file damaged, so that reading such a small file stays small in memory.
#include "readdriver/DocumentFixture.h"
#include "readdriver/ReadDriverTestSupport.h"

namespace vorn::test {
namespace {

// Each case names its repeated object this many times in one list; the loops that call ListLayer,
// ListSection or ListSpread run kMentions - 1 times.
constexpr int32_t kMentions = 100000;
constexpr size_t kLargeBytes = 4000;                  // one copy per mention would be 400 MB
constexpr size_t kPeakLimitBytes = size_t(48) << 20;  // the file image and its lists, with room
constexpr int32_t kLargeAttr = 100;
constexpr int32_t kRedirectingFamilies = 1000;
constexpr int16_t kManyFaces = 300;

// Every case attaches this kLargeBytes payload of sevens as attribute kLargeAttr, so a copy taken
// per mention would show in the peak growth.
FixtureData Large() { return FixtureData().Bytes(std::vector<uint8_t>(kLargeBytes, 7)); }

// kMentions copies of the same uid, for UidList to write as one list.
std::vector<int32_t> Mentions(int32_t uid) { return std::vector<int32_t>(size_t(kMentions), uid); }

// Family data of the uid-list form (attribute 15877): kind 1, name, skipped name, three values,
// then faces of two names, names 4, 5 and 3, an int32 and an empty version text.
FixtureData FamilyData(DocumentFixture& doc, int16_t faces) {
  FixtureData d;
  // The face count written here must match the loop below, so the reader finds exactly `faces`
  // faces.
  d.I16(1).Append(doc.Name("Times")).Append(doc.Name("Times")).I16(0).I16(0).I16(1).I16(faces);
  for (int16_t i = 0; i < faces; ++i) {
    for (const char* name : {"Regular", "Times-Roman", "Times Roman", "Regular", "Times Roman"})
      d.Append(doc.Name(name));
    d.I32(1).I32(0);
  }
  return d;
}

// Adds a font family with uid-list data and the large attribute, and returns its uid for a list to
// mention.
int32_t AddFamily(DocumentFixture& doc, int16_t faces) {
  const int32_t uid = doc.NextUid();
  doc.model.Add(uid, kFontFamilyClassId).Attr(15877, FamilyData(doc, faces)).Attr(kLargeAttr, Large());
  return uid;
}

// The uid of the newest object of a class.
int32_t LastOfClass(const DocumentFixture& doc, int32_t classId) {
  // Later matches overwrite earlier ones, so the last object added of the class wins; 0 when the
  // class has none.
  int32_t uid = 0;
  for (const FixtureObject& o : doc.model.objects) {
    if (o.classId == classId) uid = o.uid;
  }
  return uid;
}

// One named scenario: build runs on the shared document of one layer and one master spread, and
// check inspects the context once it has been read.
struct RepeatCase {
  const char* name;
  void (*build)(DocumentFixture& doc);  // adds the object and the list that repeats it
  void (*check)(const ConversionContext& ctx);
};

const RepeatCase kCases[] = {
    {"LayerList",
     [](DocumentFixture& doc) {
       // The layer that the test body added with AddLayer.
       const int32_t layer = doc.layers().front();
       doc.Object(layer).Attr(kLargeAttr, Large());
       for (int32_t i = 1; i < kMentions; ++i) doc.ListLayer(layer);
     },
     [](const ConversionContext& ctx) {
       EXPECT_EQ(LayersOf(ctx).size(), 1u);
       EXPECT_EQ(ChainLength(ctx.layerObjects), 2);  // the layer data and the large attribute
     }},
    {"SectionList",
     [](DocumentFixture& doc) {
       const int32_t section = doc.AddSection();
       doc.Object(section).Attr(kLargeAttr, Large());
       for (int32_t i = 1; i < kMentions; ++i) doc.ListSection(section);
     },
     [](const ConversionContext& ctx) { EXPECT_EQ(ChainLength(ctx.documentLists.sections), 2); }},
    {"SpreadList",
     [](DocumentFixture& doc) {
       // A document spread; the master spread from the test body belongs to the master list, so
       // one spread is expected.
       const int32_t spread = doc.AddSpread(false, {PageBounds{}});
       doc.Object(spread).Attr(kLargeAttr, Large());
       for (int32_t i = 1; i < kMentions; ++i) doc.ListSpread(false, spread);
     },
     [](const ConversionContext& ctx) { EXPECT_EQ(ChainLength(ctx.documentLists.spreads), 1); }},
    {"SpreadLayerList",
     [](DocumentFixture& doc) {
       const int32_t spread = doc.AddSpread(false, {PageBounds{}});
       // AddSpread has just made a spread layer, so the newest of that class is this spread's own.
       const int32_t layer = LastOfClass(doc, kSpreadLayerClass);
       doc.Object(layer).Attr(kLargeAttr, Large());
       // Replaces the spread's child list (its uid, a zero, then the uids) so that it names the
       // one layer kMentions times.
       doc.Object(spread).attrs[0].data = FixtureData().I32(spread).I32(0).UidList(Mentions(layer));
     },
     [](const ConversionContext& ctx) {
       ASSERT_EQ(ChainLength(ctx.documentLists.spreads), 1);
       EXPECT_EQ(ChainLength(ctx.documentLists.spreads->layers), 1);
     }},
    {"ItemList",
     [](DocumentFixture& doc) {
       const int32_t spread = doc.AddSpread(false, {PageBounds{}});
       // The page that AddSpread has just made.
       const int32_t page = LastOfClass(doc, kPageClass);
       doc.Object(page).Attr(kLargeAttr, Large());
       // The spread layer's second record is its item list; here it names the page kMentions
       // times.
       doc.Object(LastOfClass(doc, kSpreadLayerClass)).attrs[1].data =
           FixtureData().I32(spread).I32(spread).UidList(Mentions(page));
     },
     [](const ConversionContext& ctx) {
       ASSERT_EQ(ChainLength(ctx.documentLists.spreads), 1);
       EXPECT_EQ(ChainLength(ctx.documentLists.spreads->layers->items), 1);
     }},
    {"FontFamilyUidList",
     [](DocumentFixture& doc) {
       const int32_t family = AddFamily(doc, 2);
       // Attribute 15878 of the workspace lists the same two-face family kMentions times.
       doc.Workspace().Attr(15878, FixtureData().UidList(Mentions(family)));
     },
     [](const ConversionContext& ctx) {
       ASSERT_EQ(ChainLength(ctx.documentLists.fontFamilies), 1);
       EXPECT_EQ(ChainLength(ctx.documentLists.fontFamilies->faces), 2);
     }},
    {"FontFamilyInlineList",
     [](DocumentFixture& doc) {
       const int32_t family = doc.NextUid();
       FixtureData data;
       // The inline form: a name, five int16 values, then the large bytes.
       data.Append(doc.Name("x")).I16(1).I16(0).I16(0).I16(0).I16(0).Append(Large());
       doc.model.Add(family, kFontFamilyClassId).Attr(15877, data);
       FixtureData list;
       // The inline list begins with its entry count; each entry is a name and the family uid.
       list.I32(kMentions);
       for (int32_t i = 0; i < kMentions; ++i) list.Append(doc.Name("Times")).I32(family);
       doc.Workspace().Attr(15878, list);
     },
     [](const ConversionContext& ctx) {
       ASSERT_EQ(ChainLength(ctx.documentLists.fontFamilies), 1);
       // The name is the one from the list entry, "Times", not the "x" in the family data.
       EXPECT_STREQ(ctx.documentLists.fontFamilies->familyName.text, "Times");
     }},
    {"FontFamiliesRedirectedToOneFamily",
     [](DocumentFixture& doc) {
       // One target family with kManyFaces faces and kRedirectingFamilies families whose data is
       // kind 2 followed by the target uid.
       const int32_t target = AddFamily(doc, kManyFaces);
       std::vector<int32_t> families;
       for (int32_t i = 0; i < kRedirectingFamilies; ++i) {
         families.push_back(doc.NextUid());
         doc.model.Add(families.back(), kFontFamilyClassId).Attr(15877, FixtureData().I16(2).I32(target));
       }
       doc.Workspace().Attr(15878, FixtureData().UidList(families));
     },
     [](const ConversionContext& ctx) {
       const FontFamilyRecord* first = ctx.documentLists.fontFamilies;
       // Every redirecting family keeps its record, but only the first one has the target's faces.
       ASSERT_EQ(ChainLength(first), kRedirectingFamilies);
       EXPECT_EQ(ChainLength(first->faces), kManyFaces);
       EXPECT_EQ(first->next->faces, nullptr);  // the target was followed already
       // Each redirection after the first counts as a font problem: 999 here.
       EXPECT_EQ(ctx.problemFlags.fontProblems, kRedirectingFamilies - 1);
     }},
};

class RepeatedObjects : public ReadDriverTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatedObjects, AreTakenOnceAndKeepTheReadSmall) {
  DocumentFixture doc;
  // The document every case starts from: one layer and one master spread.
  doc.AddLayer({});
  doc.AddSpread(true, {PageBounds{}});
  GetParam().build(doc);
  ConversionContext& ctx = NewContext(doc.Bytes());
  // Growth is measured from here, so it covers ReadDocumentModel alone, not the building of the
  // fixture.
  const PeakMemory peak;
  ReadDocumentModel(&ctx, 0);
  EXPECT_LT(peak.GrowthBytes(), kPeakLimitBytes);
  // Every case expects a repeated mention to mark the file damaged.
  EXPECT_TRUE(ctx.problems.damaged);
  GetParam().check(ctx);
}

// The generated test names are the case names.
INSTANTIATE_TEST_SUITE_P(Lists, RepeatedObjects, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vorn::test
