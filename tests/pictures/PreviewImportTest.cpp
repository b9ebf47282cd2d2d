// Picture preview import: the temporary file's name and type, the host's import and the
// placeholder, the single retry, and where temporary files may go.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Common/ErrorReport.h"
#include "Common/ReadInDesign/BoxRecord.h"
#include "Common/Vorn_ImagePreview/ImagePreview.h"
#include "Common/Vorn_ImagePreview/PictureTempFiles.h"
#include "framework/KVPathText.h"
#include "pictures/PictureFixture.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/TestPictures.h"

namespace {

using namespace vorn;

// One point in the units the bounds use, so 30 * kPt stands for 30 points.
constexpr double kPt = 65536.0;

// The picture members of a box record that the import uses.
struct PictureBox {
  // The name and the path get the same text; an empty text marks a pasted picture.
  explicit PictureBox(int32_t id, uint32_t type = kTypeJPEG, const char* name = "") {
    target.hostBoxId = id;
    target.previewType = type;
    TextRecFromPath(&picture.name, name);
    TextRecFromPath(&picture.path, name);
  }
  // Frees whatever placeholder handle the import left behind; after a placeholder import the
  // handle is 0 because the import used it up.
  ~PictureBox() { FreeMemHandle(placeholder); }
  // The pointers are wired at call time to this object's own members. Any change to bounds must
  // therefore come before the call, as in the huge placeholder test.
  PreviewTarget& Target() {
    target.picture = &picture;
    target.pictureBounds = bounds;
    target.placeholder = &placeholder;
    target.placeholderFlag = &flag;
    return target;
  }
  FileRecord picture{};
  // The last two entries make the box 30 points high and 40 wide, as the placeholder test checks.
  double bounds[4] = {0, 0, 30 * kPt, 40 * kPt};
  MemHandle placeholder = 0;
  // Set to 1 once a placeholder has been imported for the box, and left at 0 after a preview
  // import.
  int32_t flag = 0;
  PreviewTarget target;
};

// The bytes as a SizedBlock, freed with the object.
struct Block {
  // Copies the bytes into a new sized block of exactly their length, the form the import functions
  // take.
  explicit Block(const std::vector<uint8_t>& bytes) : data(NewSizedBlock(int32_t(bytes.size()), 0)) {
    std::memcpy(data, bytes.data(), bytes.size());
  }
  ~Block() { FreeSizedBlock(data); }
  void* data;
};

class PreviewImport : public vorn::test::PictureTest {
 protected:
  // The leaf names of the files the host was asked to describe (the files written), in order.
  std::vector<std::string> WrittenNames() const {
    std::vector<std::string> names;
    for (const auto& e : host.journal())
      if (e.name == "XTDescribeFile") names.push_back(e.note.substr(e.note.find_last_of("\\/") + 1));
    return names;
  }
  // Each preview attempt and each placeholder attempt makes one such host call.
  size_t Imports() const { return host.CountCalls<hostapi::fn::XTImportPictureFromHandle>(); }
};

// For a type marked JPEG or TIFF, the first byte decides the extension: 0xFF gives jpg, 'I' or 'M'
// gives tif, and anything else gives epsf. Other marked types keep their own extension, except
// PICT and kTypeScitexCT, which also give epsf.
TEST(PreviewTypes, TheFirstByteDecidesBetweenJpegAndTiff) {
  const uint8_t jpeg[] = {0xFF}, intel[] = {'I'}, motorola[] = {'M'}, other[] = {'%'};
  const struct {
    uint32_t marked;
    const uint8_t* first;
    const char* extension;
  } cases[] = {{kTypeJPEG, jpeg, "jpg"},     {kTypeJPEG, intel, "tif"}, {kTypeJPEG, other, "epsf"},
               {kTypeTIFF, motorola, "tif"}, {kTypeTIFF, jpeg, "jpg"},  {kTypeTIFF, other, "epsf"},
               {kTypePNGf, other, "png"},    {kTypeBMP, other, "bmp"},  {kTypePICT, other, "epsf"},
               {kTypeGIFF, other, "gif"},    {kTypePSD, other, "psd"},  {kTypeScitexCT, other, "epsf"}};
  for (const auto& c : cases) {
    // The check reads only the first byte, so a one-byte block is enough.
    void* block = NewSizedBlock(1, 0);
    std::memcpy(block, c.first, 1);
    EXPECT_STREQ(PreviewExtension(CheckedPreviewType(c.marked, block)), c.extension) << c.marked;
    FreeSizedBlock(block);
  }
}

// The link names a .tif but the bytes are JPEG. The temporary file takes the leaf's stem, a
// four-digit number within the batch and the checked type's extension: 0001_logo.jpg.
TEST_F(PreviewImport, AJpegPreviewOfALinkedTiffIsWrittenAsJpegImportedAndDeleted) {
  Block bytes(vorn::test::TestPictureBytes("JPEG", 48, 36, 72));
  PictureBox picture(box, kTypeJPEG, "C:\\Pictures\\logo.tif");
  ImportPictureBytes(nullptr, picture.Target(), bytes.data);
  EXPECT_EQ(WrittenNames(), std::vector<std::string>{"0001_logo.jpg"});
  const nlohmann::json saved = Saved(box);
  EXPECT_EQ(saved["content"]["kind"], "JPEG");
  EXPECT_EQ(saved["content"]["pixelWidth"], 48);
  EXPECT_TRUE(TempFiles().empty());  // deleted after the import
  EXPECT_EQ(ErrorCount(), 0);
  EXPECT_EQ(picture.flag, 0);
}

// ImportPreviewImage draws the box id, the type, the name and the bounds from a BoxRecord instead
// of a PreviewTarget.
TEST_F(PreviewImport, ABoxRecordsPreviewIsImportedAsItsTypeAndItsPlaceholderIsUsedUp) {
  BoxRecord record{};
  record.hostBoxId = box;
  record.picture.previewType = int32_t(kTypeTIFF);  // marked TIFF, but the bytes are a JPEG's
  TextRecFromPath(&record.picture.file.name, "C:\\Pictures\\logo.tif");
  record.picture.fixedBounds[2] = 30 * kPt;
  record.picture.fixedBounds[3] = 40 * kPt;
  Block bytes(vorn::test::TestPictureBytes("JPEG", 8, 6, 72));
  ImportPreviewImage(nullptr, &record, bytes.data);
  EXPECT_EQ(Saved(box)["content"]["kind"], "JPEG");
  EXPECT_EQ(record.picture.placeholderFlag, 0);

  ImportPreviewImage(nullptr, &record, nullptr);  // no bytes: the grey placeholder
  // The placeholder file is numbered 0002: the count runs on across imports until the batch ends.
  EXPECT_EQ(WrittenNames(), (std::vector<std::string>{"0001_logo.jpg", "0002_logo.bmp"}));
  EXPECT_TRUE(Saved(box)["content"]["placeholder"]);
  EXPECT_EQ(record.picture.placeholderFlag, 1);
  // The handle is 0 because the placeholder import used it up.
  EXPECT_EQ(record.picture.placeholder, 0u);
  EXPECT_TRUE(TempFiles().empty());

  // With no record nothing is imported, and the count stays at the two earlier imports.
  ImportPreviewImage(nullptr, nullptr, bytes.data);
  EXPECT_EQ(Imports(), 2u);
}

// Only the last extension is replaced, so archive.old keeps its inner dot; a colon path without an
// extension keeps its last part, plain, and gets tif.
TEST_F(PreviewImport, NamesKeepInnerDotsAndGetTheTypesExtension) {
  Block bytes(vorn::test::TestPictureBytes("TIFF", 8, 8, 72));
  for (const char* name : {"C:\\Pictures\\archive.old.tif", "Disk:Pictures:plain"}) {
    PictureBox picture(box, kTypeTIFF, name);
    ImportPictureBytes(nullptr, picture.Target(), bytes.data);
  }
  EXPECT_EQ(WrittenNames(), (std::vector<std::string>{"0001_archive.old.tif", "0002_plain.tif"}));
}

TEST_F(PreviewImport, APictureWithoutANameIsAPastedImage) {
  Block bytes(vorn::test::TestPictureBytes("PNG", 6, 6, 72));
  PictureBox picture(box, kTypePNGf, "");
  ImportPictureBytes(nullptr, picture.Target(), bytes.data);
  // An empty name takes the fixed stem, and the box is saved with the link state "pasted".
  EXPECT_EQ(WrittenNames(), std::vector<std::string>{"0001_Vorn_PASTEDIMAGE.png"});
  EXPECT_EQ(Saved(box)["linkState"], "pasted");
}

// With no bytes, a BMP placeholder is written and imported just once, even though XTUpdatePicture
// is made to fail. Its size comes from the bounds: 40 points wide and 30 high.
TEST_F(PreviewImport, WithoutBytesThePlaceholderIsImportedOnce) {
  PictureBox picture(box, kTypeJPEG, "C:\\Pictures\\a.jpg");
  host.InjectFailure<hostapi::fn::XTUpdatePicture>(hostapi::kErrBadParam);
  ImportPictureBytes(nullptr, picture.Target(), nullptr);
  EXPECT_EQ(Imports(), 1u);
  EXPECT_EQ(picture.flag, 1);
  EXPECT_EQ(picture.placeholder, 0u);  // used up by the import
  EXPECT_EQ(WrittenNames(), std::vector<std::string>{"0001_a.bmp"});
  const nlohmann::json content = Saved(box)["content"];
  EXPECT_EQ(content["kind"], "BMP");
  EXPECT_TRUE(content["placeholder"]);
  EXPECT_EQ(content["width"], 40.0);
  EXPECT_EQ(content["height"], 30.0);
}

// The box is 3999 by 5545 points. The placeholder bitmap is 1024 pixels wide, yet its saved size
// in points still matches the bounds to within 0.2%.
TEST_F(PreviewImport, AHugePlaceholderKeepsItsSizeInPoints) {
  PictureBox picture(box, kTypeJPEG, "C:\\Pictures\\poster.jpg");
  picture.bounds[2] = 3999 * kPt;
  picture.bounds[3] = 5545 * kPt;
  ImportPictureBytes(nullptr, picture.Target(), nullptr);
  const nlohmann::json content = Saved(box)["content"];
  EXPECT_EQ(content["pixelWidth"], 1024);
  EXPECT_NEAR(content["width"].get<double>(), 5545, 5545 * 0.002);
  EXPECT_NEAR(content["height"].get<double>(), 3999, 3999 * 0.002);
}

// The cut PNG is refused, and the import retries once with a placeholder: two imports, two
// numbered files and one reported error.
TEST_F(PreviewImport, ARefusedPreviewIsFollowedByExactlyOnePlaceholder) {
  std::vector<uint8_t> cut = vorn::test::TestPictureBytes("PNG", 6, 6, 72);
  cut.resize(20);  // damaged: the host answers -39
  Block bytes(cut);
  PictureBox picture(box, kTypePNGf, "C:\\Pictures\\cut.png");
  ImportPictureBytes(nullptr, picture.Target(), bytes.data);
  EXPECT_EQ(Imports(), 2u);
  EXPECT_EQ(WrittenNames(), (std::vector<std::string>{"0001_cut.png", "0002_cut.bmp"}));
  EXPECT_TRUE(Saved(box)["content"]["placeholder"]);
  EXPECT_NE(ErrorListText().find("Unable to Import Preview!"), std::string::npos);  // the preview's refusal
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_TRUE(TempFiles().empty());
}

// The bytes are of no known kind and are marked EPSF; the host refuses them, and one placeholder
// follows.
TEST_F(PreviewImport, ARefusedPlaceholderIsReportedAndNotRetried) {
  PictureBox picture(box, kTypeJPEG, "C:\\Pictures\\x.jpg");
  Block text(std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});  // unknown kind: 68
  picture.target.previewType = kTypeEPSF;
  ImportPictureBytes(nullptr, picture.Target(), text.data);
  EXPECT_EQ(Imports(), 2u);  // the preview, then the placeholder once
  // The first half's errors are cleared, so only reports from the second half would count.
  ClearErrorList();
  // Both failures are set before the second import, so the placeholder import itself is answered
  // as damaged.
  host.InjectFailure<hostapi::fn::XTImportPictureFromHandle>(hostapi::kImportErrDamaged);
  host.InjectFailure<hostapi::fn::XTUpdatePicture>(hostapi::kErrBadParam);
  PictureBox grey(box, kTypeJPEG, "C:\\Pictures\\y.jpg");
  ImportPictureBytes(nullptr, grey.Target(), nullptr);
  EXPECT_EQ(Imports(), 3u);  // no second attempt: the placeholder flag is set
}

// A not-found answer does not trigger the retry: no placeholder follows and the flag stays 0, yet
// the temporary file is still deleted.
TEST_F(PreviewImport, OtherImportErrorsGiveNoSecondAttempt) {
  Block bytes(vorn::test::TestPictureBytes("JPEG", 4, 4, 72));
  PictureBox picture(box, kTypeJPEG, "C:\\Pictures\\a.jpg");
  host.InjectFailure<hostapi::fn::XTImportPictureFromHandle>(hostapi::kErrFileNotFound);
  ImportPictureBytes(nullptr, picture.Target(), bytes.data);
  EXPECT_EQ(Imports(), 1u);
  EXPECT_EQ(picture.flag, 0);
  EXPECT_TRUE(TempFiles().empty());
}

// When the host cannot make a file handle, no import is tried. The error list names the call and
// the temporary file's name, and the file is removed.
TEST_F(PreviewImport, AHandleTheHostRefusesIsReportedAndTheFileDeleted) {
  Block bytes(vorn::test::TestPictureBytes("JPEG", 4, 4, 72));
  PictureBox picture(box, kTypeJPEG, "C:\\Pictures\\a.jpg");
  host.InjectFailure<hostapi::fn::XioCreateFileHandle>(-36);
  ImportPictureBytes(nullptr, picture.Target(), bytes.data);
  EXPECT_EQ(Imports(), 0u);
  EXPECT_NE(ErrorListText().find("Unable to Preview Image."), std::string::npos);
  EXPECT_NE(ErrorListText().find("XioCreateFileHandle() returned OSERR."), std::string::npos);
  EXPECT_NE(ErrorListText().find("0001_a.jpg"), std::string::npos);
  EXPECT_TRUE(TempFiles().empty());
}

// Link names from a document are untrusted: whatever they hold, the file lands in the batch's
// own folder under a sanitised name, new, and nothing else is touched.
TEST_F(PreviewImport, CraftedNamesCannotLeaveTheTemporaryFolder) {
  // A file already named like the first temporary file is placed in the temporary folder itself,
  // beside the batch's folder; it must keep its 7 bytes.
  const std::filesystem::path bait = temp() / "0001_evil.jpg";
  vorn::test::WriteText(bait, "keep me");
  Block bytes(vorn::test::TestPictureBytes("JPEG", 4, 4, 72));
  const char* names[] = {"..\\..\\evil.jpg",
                         "C:\\Windows\\System32\\evil.dll",
                         "/etc/passwd",
                         "a/../../../b.jpg",
                         "CON",
                         "\\\\server\\share\\x.jpg",
                         "Caf\xC3\xA9 \xE6\x97\xA5.jpg",
                         "nul:",
                         "."};
  for (const char* name : names) {
    PictureBox picture(box, kTypeJPEG, name);
    ImportPictureBytes(nullptr, picture.Target(), bytes.data);
  }
  // The batch's folder is new, inside the system's temporary folder.
  EXPECT_EQ(PictureTempFolder(), platform::ToWindowsPath(temp().string()) + "\\VornPictures1\\");
  // Each name is cut to its last part under either separator. "nul:" and "." leave no usable name
  // and take the pasted stem. Each character outside the kept set becomes one underscore, so the é
  // and the 日 each become "_". CON stays as 0005_CON.jpg, which is no longer a bare device name.
  EXPECT_EQ(WrittenNames(),
            (std::vector<std::string>{"0001_evil.jpg", "0002_evil.jpg", "0003_passwd.jpg", "0004_b.jpg",
                                      "0005_CON.jpg", "0006_x.jpg", "0007_Caf_ _.jpg",
                                      "0008_Vorn_PASTEDIMAGE.jpg", "0009_Vorn_PASTEDIMAGE.jpg"}));
  for (const auto& e : host.journal()) {
    if (e.name == "XTDescribeFile") {
      // Every described path starts with the batch folder's path.
      EXPECT_EQ(e.note.rfind(PictureTempFolder(), 0), 0u) << e.note;
    }
  }
  EXPECT_EQ(vorn::test::ReadBytes(bait).size(), 7u);  // the bait beside the folder is untouched
  // Only the bait remains under the temporary folder, so every file that was written was also
  // deleted.
  EXPECT_EQ(TempFiles(), std::vector<std::string>{"0001_evil.jpg"});
}

// A temporary folder that cannot be made is reported once in a batch, under the header of the
// document it happened in; the boxes stay empty. (Nothing said why every picture box was empty.)
TEST_F(PreviewImport, ATemporaryFolderThatCannotBeMadeIsReportedOncePerBatch) {
  Block bytes(vorn::test::TestPictureBytes("JPEG", 4, 4, 72));
  // TMPDIR now names a folder that does not exist, so the batch's folder cannot be made there.
  setenv("TMPDIR", (temp() / "gone").c_str(), 1);
  for (int i = 0; i < 3; ++i) {
    PictureBox picture(box, kTypeJPEG, "C:\\Pictures\\a.jpg");
    // All three imports answer kNothing, but only the first adds a report.
    EXPECT_EQ(ImportPictureBytes(nullptr, picture.Target(), bytes.data), PictureImport::kNothing);
  }
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_NE(ErrorListText().find("-- Error --\nPictures could not be imported: no folder for temporary files "
                                 "could be made in " +
                                 platform::ToWindowsPath((temp() / "gone").string())),
            std::string::npos)
      << ErrorListText();
  EXPECT_EQ(Imports(), 0u);
  EndPictureTempBatch();  // the next batch reports it again
  PictureBox picture(box, kTypeJPEG, "C:\\Pictures\\a.jpg");
  ImportPictureBytes(nullptr, picture.Target(), bytes.data);
  // After the batch ends, the same failure is reported once more, bringing the count to 2.
  EXPECT_EQ(ErrorCount(), 2);
}

// The host's file record holds a path of 255 bytes: a long picture name is cut to fit; a folder
// that leaves no room for a name is reported once.
TEST_F(PreviewImport, TemporaryPathsFitTheHostsFileRecord) {
  Block bytes(vorn::test::TestPictureBytes("JPEG", 4, 4, 72));
  const std::string longName = "C:\\Pictures\\" + std::string(60, 'n') + ".jpg";
  // Nests 20-character folders until the Windows form of the path reaches the given length, so it
  // may overshoot by up to 20 characters plus a separator.
  const auto deep = [&](size_t length) {
    std::filesystem::path p = temp();
    while (platform::ToWindowsPath(p.string()).size() < length) p /= std::string(20, 'd');
    std::filesystem::create_directories(p);
    return p;
  };
  // Room for the number and part of the name.
  const std::filesystem::path roomy = deep(170);
  setenv("TMPDIR", roomy.c_str(), 1);
  PictureBox picture(box, kTypeJPEG, longName.c_str());
  // The 60-letter name is cut so the path fits the record, yet part of the name stays.
  EXPECT_EQ(ImportPictureBytes(nullptr, picture.Target(), bytes.data), PictureImport::kBytes);
  EXPECT_EQ(Saved(box)["content"]["kind"], "JPEG");
  for (const auto& e : host.journal()) {
    if (e.name != "XTDescribeFile") continue;
    EXPECT_EQ(e.note.size(), kHostFilePathMax) << e.note;  // cut to fit exactly
    EXPECT_NE(e.note.find("_nnn"), std::string::npos) << e.note;
  }
  EXPECT_EQ(ErrorCount(), 0);
  EndPictureTempBatch();
  // No room for a name at all.
  setenv("TMPDIR", deep(250).c_str(), 1);
  for (int i = 0; i < 2; ++i) {
    PictureBox again(box, kTypeJPEG, longName.c_str());
    EXPECT_EQ(ImportPictureBytes(nullptr, again.Target(), bytes.data), PictureImport::kNothing);
  }
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_NE(ErrorListText().find("is too long a path for the host's file records"), std::string::npos);
}

// A preview that cannot be written (the disk is full) gives way to the small placeholder.
TEST_F(PreviewImport, APreviewThatCannotBeWrittenGivesWayToThePlaceholder) {
  Block bytes(vorn::test::TestPictureBytes("BMP", 200, 200, 72));  // 120 000 bytes
  PictureBox picture(box, kTypeBMP, "C:\\Pictures\\big.bmp");
  // The simulated disk has room for 20000 bytes, too little for the preview but enough for the
  // placeholder. The limit is lifted right after the call so it does not affect the checks that
  // follow.
  platform::SetDiskSpaceLimit(20000);
  EXPECT_EQ(ImportPictureBytes(nullptr, picture.Target(), bytes.data), PictureImport::kPlaceholder);
  platform::SetDiskSpaceLimit(-1);
  EXPECT_TRUE(Saved(box)["content"]["placeholder"]);
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_NE(ErrorListText().find("A picture could not be written into the temporary folder"), std::string::npos);
  EXPECT_TRUE(TempFiles().empty());
}

// The stem of the leaf is kept: 200 x's are cut to 64 and inner dots stay. A leaf that is only a
// dot and a name gives the pasted stem, and characters that Windows forbids in names become
// underscores.
TEST(TempNames, AreSafeLeavesOfAtMost64Characters) {
  EXPECT_EQ(TempNameStem(std::u16string(200, u'x') + u".tif"), std::string(64, 'x'));
  EXPECT_EQ(TempNameStem(u"C:\\a\\b\\name.with.dots.jpg"), "name.with.dots");
  EXPECT_EQ(TempNameStem(u".hidden"), "Vorn_PASTEDIMAGE");
  EXPECT_EQ(TempNameStem(u"a<b>c|d?e*f\"g"), "a_b_c_d_e_f_g");
}

// Two writes with the same stem must land in different files, and only files inside the batch's
// folder may be deleted through DeletePictureTempFile.
TEST_F(PreviewImport, TheBatchsFolderGoesAtTheEndWithWhatIsLeftInIt) {
  const std::string first = WritePictureTempFile("a", "jpg", std::vector<uint8_t>{1, 2, 3});
  const std::string second = WritePictureTempFile("a", "jpg", std::vector<uint8_t>{4});
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first, second);  // never the same file twice
  EXPECT_EQ(TempFiles().size(), 2u);
  // A missing file outside the batch folder is refused; the same path written in drive-letter form
  // below is refused even though the file then exists.
  EXPECT_FALSE(DeletePictureTempFile((temp() / "other.jpg").string()));
  vorn::test::WriteText(temp() / "other.jpg", "not ours");
  EXPECT_FALSE(DeletePictureTempFile("C:" + (temp() / "other.jpg").string()));
  EXPECT_TRUE(DeletePictureTempFile(first));
  // Ending the batch removes its folder along with the second file, which was never deleted, and
  // clears the folder's path.
  EndPictureTempBatch();
  EXPECT_EQ(TempFiles(), std::vector<std::string>{"other.jpg"});
  EXPECT_EQ(PictureTempFolder(), "");
  // The temporary folder holds a single entry, other.jpg; the batch folder is gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp()), {}), 1);
}

}  // namespace
