// What a picture box imports of what the document holds: the stored copy of the picture file
// before any preview, the preview, the grey placeholder.
#include <gtest/gtest.h>

#include "Common/ReadInDesign/BoxRecord.h"
#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/PictureTypes.h"
#include "Common/ReadInDesign/PlacedGraphic.h"
#include "framework/KVPathText.h"
#include "pictures/PictureFixture.h"
#include "support/IndesignFixture.h"
#include "support/TestPictures.h"

namespace {

using namespace vorn;

constexpr double kPt = 65536.0;

class EmbeddedPictures : public vorn::test::PictureTest {
 protected:
  // A document whose objects 10 and 11 hold a JPEG preview and a stored PNG file.
  void SetUp() override {
    PictureTest::SetUp();
    test::FixtureDoc model;
    model.Add(10, 297).raw = test::TestPictureBytes("JPEG", 30, 20, 72);
    model.Add(11, 297).raw = test::TestPictureBytes("PNG", 64, 48, 144);
    model.Add(12, 297).raw = std::vector<uint8_t>{'n', 'o', 'n', 'e'};
    image = test::WriteFixture(model).bytes;
    ASSERT_TRUE(AttachDocImage(ctx, image));
    ReadDocHeader(ctx);
    ReadObjectIndex(ctx);
    record.hostBoxId = box;
    record.picture.fixedBounds[2] = 20 * kPt;
    record.picture.fixedBounds[3] = 30 * kPt;
    TextRecFromPath(&record.picture.file.name, "C:\\Pictures\\photo.png");
    TextRecFromPath(&record.picture.file.path, "C:\\Pictures\\photo.png");
  }
  void TearDown() override {
    FreeMemHandle(record.picture.placeholder);
    PictureTest::TearDown();
  }
  nlohmann::json Content() { return Saved(box)["content"]; }

  ConversionContext ctx;
  std::vector<uint8_t> image;
  BoxRecord record{};
};

TEST_F(EmbeddedPictures, TheStoredFileIsImportedAndNoPreviewOverIt) {
  record.picture.previewUid = 10;
  record.picture.previewType = int32_t(kTypeJPEG);
  record.picture.storedDataUid = 11;
  LoadEmbeddedPicture(&ctx, &record, 0);
  EXPECT_EQ(Content()["kind"], "PNG");
  EXPECT_EQ(Content()["pixelWidth"], 64);
  EXPECT_EQ(host.CountCalls<hostapi::fn::XTImportPictureFromHandle>(), 1u);
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(EmbeddedPictures, WithoutAStoredFileThePreviewIsImported) {
  record.picture.previewUid = 10;
  record.picture.previewType = int32_t(kTypeJPEG);
  LoadEmbeddedPicture(&ctx, &record, 0);
  EXPECT_EQ(Content()["kind"], "JPEG");
  EXPECT_EQ(record.picture.placeholderFlag, 0);
}

TEST_F(EmbeddedPictures, GrayPreviewImportsThePlaceholderButKeepsAStoredFile) {
  record.picture.previewUid = 10;
  record.picture.previewType = int32_t(kTypeJPEG);
  LoadEmbeddedPicture(&ctx, &record, 1);
  EXPECT_TRUE(Content()["placeholder"]);
  EXPECT_EQ(Content()["width"], 30.0);
  record.picture.storedDataUid = 11;
  LoadEmbeddedPicture(&ctx, &record, 1);
  EXPECT_EQ(Content()["kind"], "PNG");
}

TEST_F(EmbeddedPictures, APreviewThatCannotBeReadGivesThePlaceholder) {
  record.picture.previewUid = 99;  // no such object
  record.picture.previewType = int32_t(kTypeJPEG);
  record.picture.storedDataUid = 98;  // nor this: the preview is tried next
  LoadEmbeddedPicture(&ctx, &record, 0);
  EXPECT_TRUE(Content()["placeholder"]);
  EXPECT_EQ(record.picture.placeholderFlag, 1);
}

// A stored copy the host cannot read gives way to the preview the document also holds, not to
// the grey placeholder; without a preview the placeholder stands in.
TEST_F(EmbeddedPictures, AStoredCopyTheHostRefusesGivesWayToThePreview) {
  record.picture.storedDataUid = 12;  // "none": no picture the host reads
  record.picture.previewUid = 10;
  record.picture.previewType = int32_t(kTypeJPEG);
  LoadEmbeddedPicture(&ctx, &record, 0);
  EXPECT_EQ(Content()["kind"], "JPEG");
  EXPECT_EQ(Content()["pixelWidth"], 30);
  EXPECT_EQ(record.picture.placeholderFlag, 0);
  EXPECT_EQ(host.CountCalls<hostapi::fn::XTImportPictureFromHandle>(), 2u);

  record.picture.previewUid = 0;
  LoadEmbeddedPicture(&ctx, &record, 0);
  EXPECT_TRUE(Content()["placeholder"]);
  EXPECT_TRUE(TempFiles().empty());
}

// What stands in the box of a link found nowhere is noted for the report.
TEST_F(EmbeddedPictures, WhatStandsInTheBoxOfAMissingLinkIsNoted) {
  using enum PictureStandIn;
  struct Case {
    const char* label;
    int32_t stored, preview, grey;
    PictureStandIn shown;
  };
  const Case cases[] = {{"stored copy", 11, 10, 0, kStoredCopy},  {"preview", 0, 10, 0, kPreview},
                        {"refused copy, preview", 12, 10, 0, kPreview}, {"grey", 0, 10, 1, kPlaceholder},
                        {"unreadable preview", 0, 99, 0, kPlaceholder}, {"nothing held", 0, 0, 0, kNothing}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ResetConversionContext(&ctx);
    ASSERT_TRUE(AttachDocImage(ctx, image));
    ReadDocHeader(ctx);
    ReadObjectIndex(ctx);
    NoteMissingPicture(&ctx, &record.picture.file);
    record.picture.storedDataUid = c.stored;
    record.picture.previewUid = c.preview;
    record.picture.previewType = int32_t(kTypeJPEG);
    record.picture.placeholderFlag = 0;
    LoadEmbeddedPicture(&ctx, &record, c.grey);
    std::array<int32_t, kPictureStandInKinds> expected{};
    expected[size_t(c.shown)] = 1;
    EXPECT_EQ(ctx.missingPictures.StandIns(0), expected);
  }
}

TEST_F(EmbeddedPictures, NothingWithoutABoxOrAnythingHeld) {
  LoadEmbeddedPicture(&ctx, &record, 0);
  record.hostBoxId = 0;
  record.picture.previewUid = 10;
  LoadEmbeddedPicture(&ctx, &record, 0);
  EXPECT_EQ(host.CountCalls<hostapi::fn::XTImportPictureFromHandle>(), 0u);
  EXPECT_TRUE(Content().is_null());
}

}  // namespace
