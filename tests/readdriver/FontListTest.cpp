// The font list in its two forms: a uid list of family objects (attribute 15877 each) and
// inline entries (name and uid, the family data in the object's first record).
#include "readdriver/DocumentFixture.h"
#include "readdriver/ReadDriverTestSupport.h"

namespace vorn::test {
namespace {

// The six strings of one face. The tests expect them back in a face record's names[0] to names[5]
// in field order, with the version last.
struct Face {
  std::string name1, name2, name3, name4, name5, version;
};

// Builds a document of the given version and byte order with one default layer and one master
// spread of one page, which is enough for the reader to run. Each font test adds its own family
// objects and, where it needs one, the workspace list.
DocumentFixture Base(int32_t major = 5, ByteOrder order = ByteOrder::kLittle) {
  DocumentFixture doc(major, order);
  doc.AddLayer({});
  doc.AddSpread(true, {PageBounds{}});
  return doc;
}

// Family data of the uid-list form (attribute 15877): kind, name, skipped name, values, faces.
FixtureData ListedFamilyData(DocumentFixture& doc, int16_t kind, const std::string& name, int16_t v1,
                             int16_t v2, std::optional<int16_t> v3, const std::vector<Face>& faces) {
  FixtureData d;
  // The family name goes in twice: the second copy stands for the name the reader skips. The two
  // int16 values follow it.
  d.I16(kind).Append(doc.Name(name)).Append(doc.Name(name)).I16(v1).I16(v2);
  // Value 3 is written only when the caller passes one, so the caller must follow the reader's
  // rule for when it is present. A mismatch shifts the face count and every face after it.
  if (v3) d.I16(*v3);
  d.I16(int16_t(faces.size()));
  for (const Face& f : faces) {
    d.Append(doc.Name(f.name1)).Append(doc.Name(f.name2));
    // Kinds 3 and 0 write name 3 and six zero bytes where the other kinds write names 4, 5 and 3.
    if (kind == 3 || kind == 0) {
      d.Append(doc.Name(f.name3)).Bytes(std::vector<uint8_t>(6, 0));
    } else {
      d.Append(doc.Name(f.name4)).Append(doc.Name(f.name5)).Append(doc.Name(f.name3));
    }
    // An int32 of 1 comes before the version, which is a string with an int32 count.
    d.I32(1).Append(CountedStringInt32Count(f.version));
  }
  return d;
}

// Both faces have the same text for names 3 and 4, so a kind-1 family built from them reads back
// the same text in names[2] and names[3].
const std::vector<Face> kTimesFaces = {
    {"Regular", "Times-Roman", "Times Roman", "Times Roman", "Regular", "5.0d10e1"},
    {"Bold", "Times-Bold", "Times Bold", "Times Bold", "Bold", "5.0d10e1"},
};

TEST_F(ReadDriverTest, UidListFormReadsFamiliesAndFaces) {
  // Each byte order is built and read separately, with the same checks for both.
  for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
    DocumentFixture doc = Base(5, order);
    // Records follow the order of the list, so Times, listed first, heads the chain.
    const int32_t times = doc.NextUid(), myriad = doc.NextUid();
    doc.model.Add(times, kFontFamilyClassId)
        .Attr(15877, ListedFamilyData(doc, 1, "Times", 0, 0, int16_t(1), kTimesFaces));
    const std::vector<Face> myriadFaces = {
        {"Semibold", "MyriadPro-Semibold", "Myriad Pro Semibold", "", "", "2.0"}};
    doc.model.Add(myriad, kFontFamilyClassId)
        .Attr(15877, ListedFamilyData(doc, 3, "Myriad Pro", 0, 7, int16_t(0), myriadFaces));
    // Attribute 15878 of the workspace holds the list. A count and two uids make 12 bytes, which
    // is 2 x 4 + 4, so the reader takes the uid-list form.
    doc.Workspace().Attr(15878, FixtureData().UidList({times, myriad}));
    ConversionContext& ctx = ReadModel(doc.Bytes());

    const FontFamilyRecord* f = ctx.documentLists.fontFamilies;
    ASSERT_EQ(ChainLength(f), 2);
    EXPECT_STREQ(f->familyName.text, "Times");
    EXPECT_EQ(f->uid, times);
    // Reading the model leaves the host font id at -1 on both the family and its faces.
    EXPECT_EQ(f->hostFontId, -1);
    EXPECT_EQ(f->kind, 1);
    EXPECT_EQ(f->value3, 1);
    EXPECT_EQ(f->faceCount, 2);
    ASSERT_EQ(ChainLength(f->faces), 2);
    const FontFaceRecord* bold = f->faces->next;
    EXPECT_EQ(bold->hostFontId, -1);
    EXPECT_STREQ(bold->names[0].text, "Bold");
    EXPECT_STREQ(bold->names[1].text, "Times-Bold");
    EXPECT_STREQ(bold->names[2].text, "Times Bold");
    EXPECT_STREQ(bold->names[3].text, "Times Bold");
    EXPECT_STREQ(bold->names[4].text, "Bold");
    EXPECT_STREQ(bold->names[5].text, "5.0d10e1");

    // kind 3 has a value 3 when values 1 and 2 are not both 0 or 255; with value 3 at 0 a face
    // holds name 3 and six bytes in place of names 4 and 5
    const FontFamilyRecord* m = f->next;
    EXPECT_STREQ(m->familyName.text, "Myriad Pro");
    EXPECT_EQ(m->value2, 7);
    ASSERT_EQ(ChainLength(m->faces), 1);
    EXPECT_STREQ(m->faces->names[2].text, "Myriad Pro Semibold");
    EXPECT_STREQ(m->faces->names[5].text, "2.0");
    // Well-formed families count no font problem.
    EXPECT_EQ(ctx.problemFlags.fontProblems, 0);
  }
}

TEST_F(ReadDriverTest, KindWithoutValuesLeavesValueThreeOut) {
  DocumentFixture doc = Base();
  const int32_t uid = doc.NextUid();
  const std::vector<Face> faces = {{"Roman", "Face-Roman", "Face Roman", "", "", "1.0"}};
  doc.model.Add(uid, kFontFamilyClassId)
      .Attr(15877, ListedFamilyData(doc, 0, "Face", 255, 0, std::nullopt, faces));
  doc.Workspace().Attr(15878, FixtureData().UidList({uid}));
  ConversionContext& ctx = ReadModel(doc.Bytes());
  const FontFamilyRecord* f = ctx.documentLists.fontFamilies;
  ASSERT_NE(f, nullptr);
  // With no value 3 read, the field stays 0 and the face count is the next int16 after value 2.
  EXPECT_EQ(f->value3, 0);
  EXPECT_EQ(f->faceCount, 1);
  ASSERT_NE(f->faces, nullptr);
  EXPECT_STREQ(f->faces->names[2].text, "Face Roman");
  EXPECT_STREQ(f->faces->names[5].text, "1.0");
}

TEST_F(ReadDriverTest, KindTwoNamesAnotherFamilyObject) {
  DocumentFixture doc = Base();
  const int32_t listed = doc.NextUid(), real = doc.NextUid(), loopA = doc.NextUid(), loopB = doc.NextUid();
  // A kind-2 family holds only the int16 kind and the uid of another family object.
  doc.model.Add(listed, kFontFamilyClassId).Attr(15877, FixtureData().I16(2).I32(real));
  doc.model.Add(real, kFontFamilyClassId)
      .Attr(15877, ListedFamilyData(doc, 1, "Times", 0, 0, int16_t(1), kTimesFaces));
  // loopA and loopB name each other, so following them never reaches family data.
  doc.model.Add(loopA, kFontFamilyClassId).Attr(15877, FixtureData().I16(2).I32(loopB));
  doc.model.Add(loopB, kFontFamilyClassId).Attr(15877, FixtureData().I16(2).I32(loopA));
  // Only listed and loopA are in the list; real is reached only through listed.
  doc.Workspace().Attr(15878, FixtureData().UidList({listed, loopA}));
  ConversionContext& ctx = ReadModel(doc.Bytes());
  const FontFamilyRecord* f = ctx.documentLists.fontFamilies;
  ASSERT_EQ(ChainLength(f), 2);
  EXPECT_STREQ(f->familyName.text, "Times");
  // The record keeps the uid of the listed object, while the name and faces come from the object
  // it names.
  EXPECT_EQ(f->uid, listed);
  EXPECT_EQ(ChainLength(f->faces), 2);
  EXPECT_EQ(f->next->faces, nullptr);  // the redirection loop gives an empty family
  // The loop counts one font problem, but the family record is still made.
  EXPECT_EQ(ctx.problemFlags.fontProblems, 1);
}

// A family that the list names and that another family redirects to is read for both; a
// second redirection to the same family reads nothing more and marks the file damaged.
TEST_F(ReadDriverTest, RedirectionTargetIsFollowedOnce) {
  DocumentFixture doc = Base();
  const int32_t real = doc.NextUid(), first = doc.NextUid(), second = doc.NextUid();
  doc.model.Add(real, kFontFamilyClassId)
      .Attr(15877, ListedFamilyData(doc, 1, "Times", 0, 0, int16_t(1), kTimesFaces));
  doc.model.Add(first, kFontFamilyClassId).Attr(15877, FixtureData().I16(2).I32(real));
  // second also redirects to real but is not in the list yet.
  doc.model.Add(second, kFontFamilyClassId).Attr(15877, FixtureData().I16(2).I32(real));
  doc.Workspace().Attr(15878, FixtureData().UidList({real, first}));
  ConversionContext& ctx = ReadModel(doc.Bytes());
  const FontFamilyRecord* f = ctx.documentLists.fontFamilies;
  ASSERT_EQ(ChainLength(f), 2);
  EXPECT_EQ(ChainLength(f->faces), 2);
  EXPECT_EQ(f->next->uid, first);
  EXPECT_STREQ(f->next->familyName.text, "Times");
  EXPECT_EQ(ChainLength(f->next->faces), 2);
  // Reading real once as itself and once through first is not a repeated redirection, so nothing
  // is marked damaged.
  EXPECT_FALSE(ctx.problems.damaged);
  EXPECT_EQ(ctx.problemFlags.fontProblems, 0);

  // The same context is reused: it is reset, the list is changed to two redirections to real, and
  // the image is attached again from the re-encoded bytes.
  ResetConversionContext(&ctx);
  for (auto& attr : doc.Workspace().attrs) {
    if (attr.id == 15878) attr.data = FixtureData().UidList({first, second});
  }
  ASSERT_TRUE(AttachDocImage(ctx, doc.Bytes()));
  // ReadDocumentModel is called directly because ReadModel would make a new context.
  ReadDocumentModel(&ctx, 0);
  ASSERT_EQ(ChainLength(ctx.documentLists.fontFamilies), 2);
  EXPECT_EQ(ChainLength(ctx.documentLists.fontFamilies->faces), 2);
  // The second redirection to real yields a family with no faces, marks the file damaged and
  // counts one font problem.
  EXPECT_EQ(ctx.documentLists.fontFamilies->next->faces, nullptr);
  EXPECT_TRUE(ctx.problems.damaged);
  EXPECT_EQ(ctx.problemFlags.fontProblems, 1);
}

TEST_F(ReadDriverTest, InlineFormReadsNameFromTheListAndDataFromTheObject) {
  // The inline form is read in both a version 3 and a version 5 document.
  for (int32_t major : {3, 5}) {
    DocumentFixture doc = Base(major);
    const int32_t uid = doc.NextUid();
    FixtureData data;
    // The object's own name gives way to the list's name. After it come kind 1, values 4, 5 and 6,
    // and a face count of 2, with three names per face.
    data.Append(doc.Name("ignored")).I16(1).I16(4).I16(5).I16(6).I16(2);
    for (const Face& f : kTimesFaces)
      data.Append(doc.Name(f.name1)).Append(doc.Name(f.name2)).Append(doc.Name(f.name3));
    doc.model.Add(uid, kFontFamilyClassId).Attr(15877, data);
    FixtureData list;
    // Inline entries are a count, then a name and a uid for each entry. That is 4 + name + 4 bytes
    // here, not count x 4 + 4.
    list.I32(1).Append(doc.Name("Times")).I32(uid);
    doc.Workspace().Attr(15878, list);
    ConversionContext& ctx = ReadModel(doc.Bytes());
    const FontFamilyRecord* f = ctx.documentLists.fontFamilies;
    ASSERT_EQ(ChainLength(f), 1) << major;
    EXPECT_STREQ(f->familyName.text, "Times");
    EXPECT_EQ(f->uid, uid);
    EXPECT_EQ(f->kind, 1);
    EXPECT_EQ(f->value1, 4);
    EXPECT_EQ(f->value2, 5);
    EXPECT_EQ(f->value3, 6);
    ASSERT_EQ(ChainLength(f->faces), 2);
    EXPECT_STREQ(f->faces->next->names[0].text, "Bold");
    EXPECT_STREQ(f->faces->next->names[2].text, "Times Bold");
    EXPECT_STREQ(f->faces->next->names[3].text, "");  // names 4 to 6 belong to the uid-list form
  }
}

TEST_F(ReadDriverTest, InlineFamilyWithOneFaceStopsAfterTwoNamesInThePagedFormat) {
  DocumentFixture doc = Base();
  const int32_t uid = doc.NextUid();
  FixtureData data;
  // Kind 1, values 0, 0 and 1, and one face that has only two names before the data ends.
  data.Append(doc.Name("x"))
      .I16(1)
      .I16(0)
      .I16(0)
      .I16(1)
      .I16(1)
      .Append(doc.Name("Regular"))
      .Append(doc.Name("Face"));
  doc.model.Add(uid, kFontFamilyClassId).Attr(15877, data);
  doc.Workspace().Attr(15878, FixtureData().I32(1).Append(doc.Name("Face")).I32(uid));
  ConversionContext& ctx = ReadModel(doc.Bytes());
  ASSERT_NE(ctx.documentLists.fontFamilies, nullptr);
  const FontFaceRecord* face = ctx.documentLists.fontFamilies->faces;
  ASSERT_EQ(ChainLength(face), 1);
  // The second name is read and the third stays empty, with no further face.
  EXPECT_STREQ(face->names[1].text, "Face");
  EXPECT_STREQ(face->names[2].text, "");
}

// The length decides the form: count x 4 + 4 bytes is a uid list, anything else inline entries.
TEST_F(ReadDriverTest, ListLengthDecidesTheForm) {
  DocumentFixture doc = Base();
  const int32_t uid = doc.NextUid();
  doc.model.Add(uid, kFontFamilyClassId)
      .Attr(15877, ListedFamilyData(doc, 1, "Times", 0, 0, int16_t(1), kTimesFaces));
  // one uid and four bytes more: not a uid list, so the entry is read as a name (and fails)
  doc.Workspace().Attr(15878, FixtureData().I32(1).I32(uid).I32(0));
  ConversionContext& ctx = ReadModel(doc.Bytes());
  // A count of 1 still gives one family record, though its name fails and it has no faces.
  ASSERT_EQ(ChainLength(ctx.documentLists.fontFamilies), 1);
  EXPECT_STRNE(ctx.documentLists.fontFamilies->familyName.text, "Times");
  EXPECT_EQ(ctx.documentLists.fontFamilies->faces, nullptr);
}

// Without attribute 15878 the reader takes every object of the family class.
TEST_F(ReadDriverTest, WithoutListEveryFamilyObjectIsRead) {
  DocumentFixture doc = Base();
  const int32_t uid = doc.NextUid();
  doc.model.Add(uid, kFontFamilyClassId)
      .Attr(15877, ListedFamilyData(doc, 1, "Times", 0, 0, int16_t(1), kTimesFaces));
  ConversionContext& ctx = ReadModel(doc.Bytes());
  ASSERT_EQ(ChainLength(ctx.documentLists.fontFamilies), 1);
  EXPECT_STREQ(ctx.documentLists.fontFamilies->familyName.text, "Times");
}

TEST_F(ReadDriverTest, DocumentWithoutFontsCountsAFontProblem) {
  DocumentFixture doc = Base();
  ConversionContext& ctx = ReadModel(doc.Bytes());
  EXPECT_EQ(ctx.documentLists.fontFamilies, nullptr);
  EXPECT_EQ(ctx.problemFlags.fontProblems, 1);
  // A later call to ReadFontList on the same context also finds no family and returns
  // kFontListMissing.
  EXPECT_EQ(ReadFontList(&ctx), kFontListMissing);
}

TEST_F(ReadDriverTest, FaceCountBeyondTheDataEndsWithTheData) {
  DocumentFixture doc = Base();
  const int32_t uid = doc.NextUid();
  FixtureData data = ListedFamilyData(doc, 1, "Times", 0, 0, int16_t(1), kTimesFaces);
  // The data is encoded in the model's byte order so that the splice below keeps the byte layout
  // the reader sees.
  std::vector<uint8_t> bytes = data.Encode(doc.model.order);
  doc.model.Add(uid, kFontFamilyClassId).Attr(15877, data);
  doc.Workspace().Attr(15878, FixtureData().UidList({uid}));
  // the face count (after kind, two names and three values) becomes 32767
  FixtureObject& family = *std::find_if(doc.model.objects.begin(), doc.model.objects.end(),
                                        [&](const FixtureObject& o) { return o.uid == uid; });
  // The count sits after the int16 kind, the two names and the three int16 values. For example,
  // with names of 10 bytes each it would start at 2 + 20 + 6 = 28.
  const size_t countAt = 2 + 2 * doc.Name("Times").size() + 6;
  // The family object's only attribute, 15877, is rebuilt from three parts: the bytes before the
  // count, a count of 32767, and the bytes after the old two-byte count.
  family.attrs[0].data = FixtureData()
                             .Bytes(std::span(bytes).first(countAt))
                             .I16(32767)
                             .Bytes(std::span(bytes).subspan(countAt + 2));
  ConversionContext& ctx = ReadModel(doc.Bytes());
  ASSERT_NE(ctx.documentLists.fontFamilies, nullptr);
  EXPECT_EQ(ctx.documentLists.fontFamilies->faceCount, 32767);
  // The record keeps the stated count, while the face chain stops where the data ends, after the
  // two faces written.
  EXPECT_EQ(ChainLength(ctx.documentLists.fontFamilies->faces), 2);
}

}  // namespace
}  // namespace vorn::test
