// Box data tags and the two picture steps of a picture box: its settings in the host box record
// and the import of its linked file, with the "HTPI" tag the picture path query reads.
#include <gtest/gtest.h>

#include <cstring>

#include "Common/ReadInDesign/BoxRecord.h"
#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/PictureTypes.h"
#include "Common/Vorn_CreateObject/BoxDataTags.h"
#include "Common/Vorn_CreateObject/BoxInstaller.h"
#include "Public/HostWrappers.h"
#include "framework/KVPathText.h"
#include "pictures/PictureFixture.h"
#include "platform/Paths.h"
#include "support/TestPictures.h"

namespace {

using namespace vorn;

constexpr double kPt = 65536.0;

class PictureBoxes : public vorn::test::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    record.hostBoxId = box;
  }
  // The bytes of the box's tag, or none.
  std::vector<uint8_t> Tag(uint32_t key) {
    const auto& tags = host.boxes().BoxById(box)->dataTags;
    const auto it = tags.find(key);
    return it == tags.end() ? std::vector<uint8_t>{} : it->second;
  }
  void Link(const std::string& path) {
    TextRecFromPath(&record.picture.file.name, path.c_str());
    TextRecFromPath(&record.picture.file.path, path.c_str());
  }
  ConversionContext ctx;
  BoxRecord record{};
};

TEST_F(PictureBoxes, TagsCarryTheItemTheLayerAndTheIgnoreFlag) {
  record.layerUid = 179;
  record.ignoreWrap = 1;
  AttachBoxDataTags(&ctx, &record);
  EXPECT_TRUE(Tag(kTagMasterItem).empty());  // no master item: no "CTLI"
  EXPECT_EQ(Tag(kTagLayer), (std::vector<uint8_t>{179, 0, 0, 0}));
  EXPECT_EQ(Tag(kTagIgnoreWrap), (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_TRUE(Tag(kTagBlend).empty());
  EXPECT_TRUE(host.boxes().BoxById(box)->name.empty());  // an empty label gives no name
  record.masterItemUid = 0x1234;
  record.fill.blend.on = 1;
  record.fill.blend.shapeCode = 27674;
  record.fill.blend.angle = 45 * kPt;
  TextRecFromPath(&record.label, "Logo");
  AttachBoxDataTags(&ctx, &record);
  EXPECT_EQ(Tag(kTagMasterItem), (std::vector<uint8_t>{0x34, 0x12, 0, 0}));
  const std::vector<uint8_t> blend = Tag(kTagBlend);
  ASSERT_EQ(blend.size(), 42u);
  EXPECT_EQ(std::string(blend.begin(), blend.begin() + 4), "QXCB");
  EXPECT_EQ(host.boxes().BoxById(box)->name, u"Logo");
  EXPECT_EQ(host.boxes().liveHandles(), 0u);  // every own block disposed of
}

TEST_F(PictureBoxes, NoTagsWithoutAHostBox) {
  record.hostBoxId = 0;
  AttachBoxDataTags(&ctx, &record);
  EXPECT_TRUE(host.boxes().BoxById(box)->dataTags.empty());
}

TEST_F(PictureBoxes, APathOf40UnitsGivesA90ByteBlock) {
  TextRec path{};
  TextRecFromPath(&path, std::string(40, 'p').c_str());
  EXPECT_EQ(PicturePathBlock(path).size(), 90u);
}

TEST_F(PictureBoxes, SettingsGoIntoTheRecordForAPictureTheDocumentHolds) {
  hostapi::HostBoxRecord r{};
  record.picture.bounds[2] = 100;
  record.picture.bounds[3] = 200;
  record.picture.xScale = 0.5 * kPt;
  record.picture.xOffset = -3.5 * kPt;
  record.picture.opacity = kPt;
  record.effects.opacity = 0.5 * kPt;
  record.mirrored = 1;
  SetPictureBoxSettings(&ctx, &r, &record);
  EXPECT_EQ(r.pictureScales[0], 0);  // neither preview nor stored copy: nothing is written
  record.picture.previewUid = 7;
  SetPictureBoxSettings(&ctx, &r, &record);
  EXPECT_EQ(r.pictureScales[0], 32768);
  EXPECT_EQ(r.picturePlacement[2], int32_t(-3.5 * kPt));
  EXPECT_EQ(r.pictureBounds[2], 200);  // left, top, right, bottom
  EXPECT_EQ(r.pictureBounds[3], 100);
  EXPECT_EQ(r.pictureOpacity, 32768);
  EXPECT_NE(r.flags2 & hostapi::kBoxPictureFlipped, 0u);
  EXPECT_EQ(r.pictureValues[0], 0x2D0000);
}

TEST_F(PictureBoxes, AFoundFileIsImportedAndItsPathTagged) {
  const std::string path = platform::ToWindowsPath((dir.path() / "found.png").string());
  ASSERT_TRUE(vorn::test::WriteTestPicture(dir.path() / "found.png", "PNG", 8, 6, 72));
  Link(path);
  record.picture.fileType = int32_t(kTypePNGf);
  ImportPictureIntoBox(&ctx, nullptr, &record);
  EXPECT_EQ(Saved(box)["linkState"], "ok");
  EXPECT_EQ(Saved(box)["content"]["kind"], "PNG");
  EXPECT_EQ(Saved(box)["fileType"], "PNGf");
  const std::vector<uint8_t> tag = Tag(kTagPicturePath);
  EXPECT_EQ(tag.size(), path.size() * 2 + 10);
  EXPECT_EQ(host.pictures().liveSpecs(), 0u);
  EXPECT_EQ(host.pictures().liveHandles(), 0u);
}

TEST_F(PictureBoxes, AMissingFileKeepsThePreviewAndIsTagged) {
  Link("C:\\Pictures\\nowhere\\photo.jpg");
  ImportPictureIntoBox(&ctx, nullptr, &record);
  EXPECT_EQ(Saved(box)["linkState"], "missing");
  EXPECT_EQ(Saved(box)["file"], "C:\\Pictures\\nowhere\\photo.jpg");
  EXPECT_FALSE(Tag(kTagPicturePath).empty());  // state 1: the path is kept for the query
}

// A linked file that is there but no picture: state 6, one update, state 6 again, and the path
// is still kept.
TEST_F(PictureBoxes, AnUnreadablePictureIsUpdatedOnceAndStillTagged) {
  vorn::test::WriteText(dir.path() / "notes.jpg", "not a picture");
  Link(platform::ToWindowsPath((dir.path() / "notes.jpg").string()));
  ImportPictureIntoBox(&ctx, nullptr, &record);
  EXPECT_EQ(host.pictures().StateOf(box), hostapi::kPictureStateUnreadable);
  EXPECT_EQ(host.CountCalls<hostapi::fn::XTUpdatePicture>(), 1u);
  EXPECT_EQ(host.CountCalls<hostapi::fn::XTGetPictureState>(), 2u);
  EXPECT_FALSE(Tag(kTagPicturePath).empty());
}

TEST_F(PictureBoxes, NothingWithoutALinkPathOrOnABoxThatIsNoPictureBox) {
  ImportPictureIntoBox(&ctx, nullptr, &record);
  EXPECT_EQ(host.CountCalls<hostapi::fn::XTIsPictureBox>(), 0u);
  Link("C:\\Pictures\\a.jpg");
  record.hostBoxId = host.boxes().AddBox().id;  // no picture box
  ImportPictureIntoBox(&ctx, nullptr, &record);
  EXPECT_EQ(host.CountCalls<hostapi::fn::XTNewFileSpec>(), 0u);
}

}  // namespace
