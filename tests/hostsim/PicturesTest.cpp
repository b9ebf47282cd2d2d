// The stand-in host's pictures: import from a file through a file spec and a handle, what it
// reads of each kind of file, link states, and the refusals of bad ids and files it cannot read.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "Public/HostWrappers.h"
#include "hostsim/Host.h"
#include "LayoutHost.h"
#include "support/BoundHost.h"
#include "support/TestPictures.h"
#include "support/TestSupport.h"

namespace {

using vorn::test::WriteTestPicture;

// A file spec naming the path, as the plug-in makes one from a file description.
hostapi::HostFileSpec SpecFor(const std::string& path) {
  // Zeroed and larger than a file description, so any byte XTDescribeFile leaves unwritten reads
  // as zero.
  uint8_t description[hostapi::kFileDescriptionSize + 20] = {};
  // A description of the path, then an empty spec, then the spec set from the description: the
  // spec has to exist before it can be set. The caller owns the spec and must dispose of it.
  EXPECT_EQ(vorn::XTDescribeFile(0, 0, path.c_str(), description), 0);
  hostapi::HostFileSpec spec = 0;
  EXPECT_EQ(vorn::XTNewFileSpec(&spec), 0);
  EXPECT_EQ(vorn::XTSetFileSpecFromDescription(spec, description), 0);
  return spec;
}

// The 18-byte host file record for a box and a file spec.
std::array<uint8_t, 18> FileRecord(int32_t target, hostapi::HostFileSpec spec) {
  // Layout: bytes 0-3 hold the length 18, bytes 4-5 the kind 1, bytes 6-9 the target box and bytes
  // 10-13 the spec; bytes 14-17 stay zero. Each field is copied in native byte order.
  std::array<uint8_t, 18> r{};
  const int32_t length = 18;
  const int16_t kind = 1;
  std::memcpy(r.data(), &length, 4);
  std::memcpy(r.data() + 4, &kind, 2);
  std::memcpy(r.data() + 6, &target, 4);
  std::memcpy(r.data() + 10, &spec, 4);
  return r;
}

// Imports the file at path into the target; answers the import error.
int16_t Import(int32_t target, const std::string& path, int32_t options = hostapi::kImportLinkedPreview) {
  // The chain is spec, record, handle, then the import; the handle and spec are disposed
  // afterwards whether or not the import succeeded, so each call leaves no live spec or handle.
  const hostapi::HostFileSpec spec = SpecFor(path);
  const auto record = FileRecord(target, spec);
  hostapi::HostFileHandle handle = 0;
  EXPECT_EQ(vorn::XioCreateFileHandle(record.data(), &handle), 0);
  int16_t error = 0;
  const int32_t status = vorn::XTImportPictureFromHandle(target, handle, 0, options, &error);
  // A nonzero status must come with a nonzero import error, and a zero status with none.
  EXPECT_EQ(status != 0, error != 0);
  EXPECT_EQ(vorn::XioDisposeFileHandle(&handle), 0);
  // Disposing of a handle clears the caller's variable.
  EXPECT_EQ(handle, 0u);
  EXPECT_EQ(vorn::XTDisposeFileSpec(spec), 0);
  return error;
}

// Links the target's picture to the file at path (which need not exist).
void Link(int32_t target, const std::string& path) {
  // The spec is set from a path string, not from a description, so the file need not exist;
  // XTGetPictureFromHandle then links the box to whatever the spec names.
  hostapi::HostFileSpec spec = 0;
  ASSERT_EQ(vorn::XTNewFileSpec(&spec), 0);
  hostapi::HostString s = 0;
  ASSERT_EQ(vorn::QSBNewFromBytes(path.c_str(), 0, int32_t(path.size()), &s), 0);
  ASSERT_EQ(vorn::XTSetFileSpecPath(spec, s), 0);
  vorn::QSBRelease(s);
  const auto record = FileRecord(target, spec);
  hostapi::HostFileHandle handle = 0;
  ASSERT_EQ(vorn::XioCreateFileHandle(record.data(), &handle), 0);
  EXPECT_EQ(vorn::XTGetPictureFromHandle(target, handle), 0);
  vorn::XioDisposeFileHandle(&handle);
  vorn::XTDisposeFileSpec(spec);
}

class HostPictures : public ::testing::Test {
 protected:
  // The picture's saved form, read from the host's picture model rather than through the plug-in.
  nlohmann::json Saved(int32_t target) { return host.pictures().PictureJson(target); }
  std::string Path(const std::string& name) { return (dir.path() / name).string(); }

  vorn::test::BoundHost bound;
  hostsim::Host& host = bound.host();
  vorn::test::TempDir dir;
  // Members are initialised in declaration order: bound, then host from it, then dir, and only
  // then box, whose initialiser uses host.
  int32_t box = NewPictureBox();
  int32_t NewPictureBox() {
    // The box is added straight into the host's model with picture content, without a document or
    // the plug-in's tables.
    hostsim::HostBox& b = host.boxes().AddBox();
    b.record.contentKind = hostapi::kContentPicture;
    return b.id;
  }
};

struct BitmapCase {
  const char* format;
  int32_t width, height;
  double dpi;
  // Formats that store pixels per metre round the dpi: PNG at 300 dpi keeps 11811 per metre, read
  // back as 299.9994; BMP at 96 dpi keeps 3779, read as 95.9866. PPM has no resolution field, so
  // it reads as 72.
  double expectedDpi;  // what the format keeps of it
};

TEST_F(HostPictures, BitmapsAreReadWithTheirPixelSizeAndResolution) {
  const BitmapCase cases[] = {{"JPEG", 40, 30, 144, 144}, {"PNG", 21, 17, 300, 299.9994},
                              {"TIFF", 16, 8, 72, 72},    {"BMP", 45, 39, 96, 95.9866},
                              {"GIF", 12, 10, 72, 72},    {"PCX", 11, 5, 100, 100},
                              {"PSD", 9, 7, 150, 150},    {"PPM", 6, 4, 96, 72}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const std::string path = Path(std::string("picture.") + c.format);
    ASSERT_TRUE(WriteTestPicture(path, c.format, c.width, c.height, c.dpi));
    ASSERT_EQ(Import(box, path), 0);
    const nlohmann::json content = Saved(box)["content"];
    // A PPM file is reported under the PNM kind; every other format keeps its own name.
    EXPECT_EQ(content["kind"], std::string(c.format) == "PPM" ? "PNM" : c.format);
    EXPECT_EQ(content["pixelWidth"], c.width);
    EXPECT_EQ(content["pixelHeight"], c.height);
    EXPECT_NEAR(content["resolution"][0].get<double>(), c.expectedDpi, 0.01);
    // The width in points is pixels × 72 / dpi: JPEG 40 px at 144 dpi gives 20 points.
    EXPECT_NEAR(content["width"].get<double>(), c.width * 72.0 / c.expectedDpi, 0.01);
    EXPECT_EQ(Saved(box)["linkState"], "ok");
    EXPECT_EQ(Saved(box)["file"], path);
  }
}

// Photoshop files: 8- and 16-bit composite images of any colour mode, raw or run-length rows,
// with the resolution of their image resources (72 dpi without one).
TEST_F(HostPictures, PhotoshopFilesAreReadWithTheirResolution) {
  struct Case {
    const char* label;
    vorn::test::PhotoshopOptions options;
    double dpi;
  };
  // Each case's label names what its options describe; the file is 300 × 150 pixels in every case.
  const Case cases[] = {{"RGB, 8 bits, raw, no resolution", {1, 8, 3, 3, false, 0}, 72},
                        {"CMYK, 16 bits, runs, 300 dpi", {1, 16, 4, 4, true, 300}, 300},
                        {"grey, 8 bits, runs, 200 dpi", {1, 8, 1, 1, true, 200}, 200},
                        {"RGB and a mask channel, 16 bits", {1, 16, 4, 3, false, 96}, 96}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto bytes = vorn::test::PhotoshopFile(300, 150, c.options);
    vorn::test::WriteBytes(Path("p.psd"), bytes.data(), bytes.size());
    ASSERT_EQ(Import(box, Path("p.psd")), 0);
    const nlohmann::json content = Saved(box)["content"];
    EXPECT_EQ(content["kind"], "PSD");
    EXPECT_EQ(content["pixelWidth"], 300);
    EXPECT_EQ(content["pixelHeight"], 150);
    EXPECT_EQ(content["resolution"], nlohmann::json::array({c.dpi, c.dpi}));
    // For example, 300 px at 300 dpi gives 72 points, and at the default 72 dpi gives 300 points.
    EXPECT_DOUBLE_EQ(content["width"].get<double>(), 300 * 72.0 / c.dpi);
  }
}

// Photoshop files the host does not read answer 68 (another variant) or -39 (damaged); a cut
// file is damaged wherever it ends.
TEST_F(HostPictures, PhotoshopFilesItCannotReadAreRefused) {
  // A good PNG is imported first, so each refusal below can be checked to leave it in place.
  ASSERT_TRUE(WriteTestPicture(Path("good.png"), "PNG", 4, 4, 72));
  ASSERT_EQ(Import(box, Path("good.png")), 0);
  using vorn::test::PhotoshopOptions;
  const auto whole = vorn::test::PhotoshopFile(40, 30, PhotoshopOptions{1, 8, 3, 3, true, 72});
  struct Case {
    const char* label;
    std::vector<uint8_t> bytes;
    int16_t error;
  };
  std::vector<Case> cases = {
      {"32 bits a channel", vorn::test::PhotoshopFile(4, 4, PhotoshopOptions{1, 32, 3, 3, false, 0}),
       hostapi::kImportErrUnknownKind},
      {"large document format", vorn::test::PhotoshopFile(4, 4, PhotoshopOptions{2, 8, 3, 3, false, 0}),
       hostapi::kImportErrUnknownKind},
      {"no channels", vorn::test::PhotoshopFile(4, 4, PhotoshopOptions{1, 8, 0, 3, false, 0}),
       hostapi::kImportErrDamaged},
      {"colour mode 5", vorn::test::PhotoshopFile(4, 4, PhotoshopOptions{1, 8, 3, 5, false, 0}),
       hostapi::kImportErrDamaged},
      {"40000 pixels wide", vorn::test::PhotoshopFile(40000, 1, PhotoshopOptions{1, 8, 1, 1, true, 0}),
       hostapi::kImportErrDamaged},
  };
  // Cuts at 20, 40 and 70 bytes and one byte short of the end; each must be refused as damaged.
  for (size_t cut : {size_t(20), size_t(40), size_t(70), whole.size() - 1})
    cases.push_back({"cut", std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(cut)),
                     hostapi::kImportErrDamaged});
  // 90 rows (30 in each of 3 channels) of one 2-byte run: 180 bytes of row lengths, 180 of runs.
  auto runs = whole;
  runs[whole.size() - 360] = 0x01;  // the first row's length is now 258 bytes: past the file's end
  cases.push_back({"row lengths past the end", runs, hostapi::kImportErrDamaged});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + ", " + std::to_string(c.bytes.size()) + " bytes");
    vorn::test::WriteBytes(Path("bad.psd"), c.bytes.data(), c.bytes.size());
    EXPECT_EQ(Import(box, Path("bad.psd")), c.error);
    // After each refusal the box still shows the PNG imported first.
    EXPECT_EQ(Saved(box)["content"]["kind"], "PNG");
  }
}

// The filters of the kinds read by a large library are modules the host loads on first use: a
// PNG loads the PNG reader and no other; without the modules those kinds cannot be read.
TEST_F(HostPictures, ReaderModulesAreLoadedTheFirstTimeTheirKindIsRead) {
  // The real module folder, kept so it can be set back once the empty folder has been tried.
  const std::string modules = hostsim::PictureReaderFolder();
  ASSERT_TRUE(WriteTestPicture(Path("a.png"), "PNG", 4, 4, 72));
  ASSERT_TRUE(WriteTestPicture(Path("a.gif"), "GIF", 4, 4, 72));
  hostsim::SetPictureReaderFolder(dir.path().string());  // a folder without modules
  // With no modules, a PNG is refused as an unknown kind, while a GIF, which the host reads
  // itself, still imports, and no reader is loaded.
  EXPECT_EQ(Import(box, Path("a.png")), hostapi::kImportErrUnknownKind);
  EXPECT_EQ(Import(box, Path("a.gif")), 0) << "a kind the host reads itself needs no module";
  EXPECT_TRUE(hostsim::LoadedPictureReaders().empty());
  hostsim::SetPictureReaderFolder(modules);
  EXPECT_EQ(Import(box, Path("a.png")), 0);
  // Restoring the folder lets the PNG import, loading only the PNG reader.
  EXPECT_EQ(hostsim::LoadedPictureReaders(), std::vector<std::string>{"png"});
  vorn::test::WriteText(Path("page.pdf"), vorn::test::TestPdfText(100, 50));
  EXPECT_EQ(Import(box, Path("page.pdf")), 0);
  // The list is compared in name order, pdf before png, although the PNG reader was loaded first.
  EXPECT_EQ(hostsim::LoadedPictureReaders(), (std::vector<std::string>{"pdf", "png"}));
}

TEST_F(HostPictures, ABoxThatGoesTakesItsPictureWithIt) {
  const std::string path = Path("picture.PNG");
  ASSERT_TRUE(WriteTestPicture(path, "PNG", 4, 4, 72));
  ASSERT_EQ(Import(box, path), 0);
  ASSERT_NE(host.pictures().FindPicture(box), nullptr);
  // Once the box is removed, the picture model no longer answers a picture for its id.
  ASSERT_TRUE(host.boxes().RemoveBox(box));
  EXPECT_EQ(host.pictures().FindPicture(box), nullptr) << "a box removed with its document keeps no picture";
}

TEST_F(HostPictures, VectorPicturesTakeTheirSizeInPoints) {
  // A bounding box from (10, 20) to (310, 220) gives 300 × 200 points; vector pictures have no
  // pixel size.
  vorn::test::WriteText(Path("art.eps"), vorn::test::TestEpsText(10, 20, 310, 220));
  ASSERT_EQ(Import(box, Path("art.eps")), 0);
  EXPECT_EQ(Saved(box)["content"]["kind"], "EPS");
  EXPECT_EQ(Saved(box)["content"]["width"], 300.0);
  EXPECT_EQ(Saved(box)["content"]["height"], 200.0);
  EXPECT_TRUE(Saved(box)["content"]["pixelWidth"].is_null());

  vorn::test::WriteText(Path("page.pdf"), vorn::test::TestPdfText(595, 842));
  ASSERT_EQ(Import(box, Path("page.pdf")), 0);
  EXPECT_EQ(Saved(box)["content"]["kind"], "PDF");
  EXPECT_EQ(Saved(box)["content"]["width"], 595.0);
  EXPECT_EQ(Saved(box)["content"]["height"], 842.0);
}

TEST_F(HostPictures, FilesItCannotReadAnswerAnImportErrorAndChangeNothing) {
  ASSERT_TRUE(WriteTestPicture(Path("good.png"), "PNG", 4, 4, 72));
  ASSERT_EQ(Import(box, Path("good.png")), 0);
  const auto png = vorn::test::ReadBytes(Path("good.png"));
  // The first 20 bytes of a good PNG.
  vorn::test::WriteBytes(Path("cut.png"), png.data(), 20);  // the header ends inside its first chunk
  vorn::test::WriteText(Path("text.jpg"), "not a picture at all");
  vorn::test::WriteText(Path("box.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 5 5 5 5\n");
  vorn::test::WriteText(Path("broken.pdf"), "%PDF-1.4\nnothing here\n");
  const auto bmp = vorn::test::TestPictureBytes("BMP", 8, 8, 72);
  vorn::test::WriteBytes(Path("cut.bmp"), bmp.data(), 20);  // the info header ends early
  vorn::test::WriteText(Path("text.gif"), "GIF89a");       // the screen descriptor is missing
  // A missing file answers the host's file-not-found status, narrowed to the 16-bit import error.
  const std::pair<const char*, int16_t> cases[] = {
      {"cut.png", hostapi::kImportErrDamaged},    {"text.jpg", hostapi::kImportErrUnknownKind},
      {"box.eps", hostapi::kImportErrDamaged},    {"broken.pdf", hostapi::kImportErrDamaged},
      {"cut.bmp", hostapi::kImportErrDamaged},    {"text.gif", hostapi::kImportErrDamaged},
      {"absent.tif", int16_t(hostapi::kErrFileNotFound)}};
  for (const auto& [name, error] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Import(box, Path(name)), error);
    // A refused import leaves the box's picture and its file as they were.
    EXPECT_EQ(Saved(box)["content"]["kind"], "PNG");
    EXPECT_EQ(Saved(box)["file"], Path("good.png"));
  }
}

TEST_F(HostPictures, LinkStatesFollowTheLinkedFile) {
  ASSERT_TRUE(WriteTestPicture(Path("a.tif"), "TIFF", 8, 8, 72));
  ASSERT_EQ(Import(box, Path("a.tif")), 0);
  EXPECT_EQ(host.pictures().StateOf(box), hostapi::kPictureStateOk);
  // Rewriting the file with another width marks the link modified, and updating reads the new
  // size. Removing the file then marks it missing, and an update fails but keeps what was shown.
  ASSERT_TRUE(WriteTestPicture(Path("a.tif"), "TIFF", 16, 8, 72));  // changed on disk
  EXPECT_EQ(host.pictures().StateOf(box), hostapi::kPictureStateModified);
  EXPECT_EQ(vorn::XTUpdatePicture(box, 0), 0);
  EXPECT_EQ(host.pictures().StateOf(box), hostapi::kPictureStateOk);
  EXPECT_EQ(Saved(box)["content"]["pixelWidth"], 16);
  std::filesystem::remove(Path("a.tif"));
  EXPECT_EQ(host.pictures().StateOf(box), hostapi::kPictureStateMissing);
  EXPECT_NE(vorn::XTUpdatePicture(box, 0), 0);
  EXPECT_EQ(Saved(box)["linkState"], "missing");
  EXPECT_EQ(Saved(box)["content"]["pixelWidth"], 16);  // what it showed stays
}

TEST_F(HostPictures, APastedPictureHasNoLinkAndCannotBeUpdated) {
  ASSERT_TRUE(WriteTestPicture(Path("p.bmp"), "BMP", 5, 5, 72));
  // A pasted picture has no file, so removing the source file leaves its state as pasted and an
  // update fails.
  ASSERT_EQ(Import(box, Path("p.bmp"), hostapi::kImportPastedPicture), 0);
  std::filesystem::remove(Path("p.bmp"));
  EXPECT_EQ(Saved(box)["linkState"], "pasted");
  EXPECT_TRUE(Saved(box)["file"].is_null());
  EXPECT_EQ(Saved(box)["content"]["kind"], "BMP");
  EXPECT_NE(vorn::XTUpdatePicture(box, 0), 0);
}

TEST_F(HostPictures, LinkingToAMissingFileKeepsThePreviewShown) {
  ASSERT_TRUE(WriteTestPicture(Path("preview.jpg"), "JPEG", 48, 36, 72));
  ASSERT_EQ(Import(box, Path("preview.jpg")), 0);
  // Linking to a path that does not exist records the path and a missing state, but the JPEG
  // preview stays shown.
  Link(box, "C:\\Pictures\\nowhere\\original.psd");
  const nlohmann::json saved = Saved(box);
  EXPECT_EQ(saved["file"], "C:\\Pictures\\nowhere\\original.psd");
  EXPECT_EQ(saved["linkState"], "missing");
  EXPECT_FALSE(saved["showsLinkedFile"]);
  EXPECT_EQ(saved["content"]["kind"], "JPEG");

  ASSERT_TRUE(WriteTestPicture(Path("original.png"), "PNG", 10, 10, 72));
  // Linking to a file that exists reads it, so the box now shows the linked PNG.
  Link(box, Path("original.png"));
  EXPECT_EQ(Saved(box)["linkState"], "ok");
  EXPECT_TRUE(Saved(box)["showsLinkedFile"]);
  EXPECT_EQ(Saved(box)["content"]["kind"], "PNG");
}

TEST_F(HostPictures, RelativeAndSharePathsAreNeverLookedUp) {
  ASSERT_TRUE(WriteTestPicture(Path("x.png"), "PNG", 3, 3, 72));
  for (const std::string link : {"x.png", "\\\\server\\share\\x.png", "//server/share/x.png"}) {
    SCOPED_TRACE(link);
    // Relative paths and both forms of share path answer an empty location.
    EXPECT_EQ(hostsim::LinkedFileLocation(link), "");
  }
  const std::filesystem::path old = std::filesystem::current_path();
  // The current folder holds x.png, so a relative lookup would find it; the link must still be
  // missing. The folder is restored right after the call.
  std::filesystem::current_path(dir.path());
  Link(box, "x.png");
  std::filesystem::current_path(old);
  EXPECT_EQ(Saved(box)["linkState"], "missing");
}

TEST_F(HostPictures, BadIdsRecordsAndDescriptionsAreRefused) {
  const hostapi::HostFileSpec spec = SpecFor(Path("any.jpg"));
  hostapi::HostFileHandle handle = 0;
  auto record = FileRecord(box, spec);
  // The length field's first byte set to 17, so the record no longer states 18 bytes.
  record[0] = 17;  // a record that is not 18 bytes long
  EXPECT_EQ(vorn::XioCreateFileHandle(record.data(), &handle), hostapi::kErrBadParam);
  // Ids 99 past the live box and the live spec name nothing the host knows.
  EXPECT_EQ(vorn::XioCreateFileHandle(FileRecord(box + 99, spec).data(), &handle), hostapi::kErrBadId);
  EXPECT_EQ(vorn::XioCreateFileHandle(FileRecord(box, spec + 99).data(), &handle), hostapi::kErrBadId);
  ASSERT_EQ(vorn::XioCreateFileHandle(FileRecord(box, spec).data(), &handle), 0);
  int16_t error = 0;
  const int32_t other = NewPictureBox();
  // The handle was made for box, so importing it into another box is refused.
  EXPECT_EQ(vorn::XTImportPictureFromHandle(other, handle, 0, 48, &error),
            hostapi::kErrBadId);  // not its box
  // A box without picture content has no picture, so its picture id is refused.
  const int32_t textBox = host.boxes().AddBox().id;  // no picture box: it has no picture
  EXPECT_EQ(vorn::XTSetPictureBounds(hostsim::PictureModel::PictureId(textBox), 0, 0, 0, 0), hostapi::kErrBadId);
  const std::string longPath(300, 'a');
  uint8_t description[hostapi::kFileDescriptionSize] = {};
  // A 300-character path does not fit a file description.
  EXPECT_EQ(vorn::XTDescribeFile(0, 0, longPath.c_str(), description), hostapi::kErrBadParam);
  // Every byte from offset 6 to the end is non-zero, so the path in the description has no
  // terminating zero.
  std::memset(description + 6, 'b', sizeof description - 6);  // a path without its end
  EXPECT_EQ(vorn::XTSetFileSpecFromDescription(spec, description), hostapi::kErrBadParam);
  EXPECT_EQ(vorn::XioDisposeFileHandle(&handle), 0);
  // A second dispose of a handle or a spec is refused as a bad id.
  EXPECT_EQ(vorn::XioDisposeFileHandle(&handle), hostapi::kErrBadId);
  EXPECT_EQ(vorn::XTDisposeFileSpec(spec), 0);
  EXPECT_EQ(vorn::XTDisposeFileSpec(spec), hostapi::kErrBadId);
  // Every spec and handle made in this test has been disposed of.
  EXPECT_EQ(host.pictures().liveSpecs(), 0u);
  EXPECT_EQ(host.pictures().liveHandles(), 0u);
}

TEST_F(HostPictures, PictureSettingsAreSaved) {
  ASSERT_TRUE(WriteTestPicture(Path("s.gif"), "GIF", 4, 4, 72));
  ASSERT_EQ(Import(box, Path("s.gif")), 0);
  const int32_t picture = hostsim::PictureModel::PictureId(box);
  // Fixed-point bounds: 100 << 16 and 50 << 16 are saved as 100.0 and 50.0.
  EXPECT_EQ(vorn::XTSetPictureBounds(picture, 0, 0, 100 << 16, 50 << 16), 0);
  EXPECT_EQ(vorn::XTSetPictureFileType(picture, hostapi::FourCC('G', 'I', 'F', 'f')), 0);
  EXPECT_EQ(vorn::XTSetPictureNegative(picture, 0), 0);
  // A negative mask channel is refused, and nothing else set here is undone by it.
  EXPECT_EQ(vorn::XTSetPictureMaskChannel(picture, -1), hostapi::kErrBadParam);
  const nlohmann::json saved = Saved(box);
  EXPECT_EQ(saved["bounds"], nlohmann::json::array({0.0, 0.0, 100.0, 50.0}));
  EXPECT_EQ(saved["fileType"], "GIFf");
  EXPECT_FALSE(saved["negative"]);
  EXPECT_FALSE(saved["content"]["placeholder"]);
}

// A picture box copied into text (a box anchored in a text box) shows the picture of the box it
// was copied from, linked to the same file; so does a copy pasted onto the spread.
class AnchoredPictures : public vorn::test::LayoutHost {
 protected:
  // Each test starts with one document whose pages are not facing.
  void SetUp() override { MakeDocument(false); }
  vorn::test::TempDir dir;
};

TEST_F(AnchoredPictures, ACopyOfAPictureBoxKeepsItsPicture) {
  const std::string path = (dir.path() / "logo.bmp").string();
  ASSERT_TRUE(WriteTestPicture(path, "BMP", 30, 20, 72));
  const int32_t picture = Install(10, 10, 50, 50, hostapi::kShapeRectangle, hostapi::kContentPicture);
  ASSERT_EQ(Import(picture, path), 0);
  const int32_t text = TextBox(100, 10, 200, 300, u"ab");
  // The copy goes through the clipboard document and is pasted at text position 1, between the two
  // characters, with the text box current.
  const int32_t clipboard = vorn::XTDocumentRefOfId(hostapi::kClipboardDocumentId);
  ASSERT_EQ(vorn::XTCopyBox(picture, doc, clipboard, 1), 0);
  int32_t story = 0;
  ASSERT_EQ(vorn::XTGetBoxText(text, &story, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(vorn::XTSetTextSelection(story, 1, 1, 0), 0);
  ASSERT_EQ(vorn::XTSetCurrentBox(text), 0);
  ASSERT_EQ(vorn::XTPasteClipboard(clipboard, 1), 0);
  const int32_t anchored = vorn::XTAnchoredBoxAt(story, 1, text);
  ASSERT_NE(anchored, 0);
  ASSERT_NE(anchored, picture);
  const nlohmann::json original = host.host().pictures().PictureJson(picture);
  const nlohmann::json copy = host.host().pictures().PictureJson(anchored);
  ASSERT_FALSE(copy["content"].is_null()) << "the anchored copy lost its picture";
  // The anchored copy is a different box, yet its saved picture, file and all, matches the
  // original's exactly.
  EXPECT_EQ(copy, original);
  EXPECT_EQ(copy["content"]["kind"], "BMP");
  EXPECT_EQ(copy["file"], path);
  // The copies are pictures of their own: deleting the original leaves the copy's picture.
  ASSERT_EQ(vorn::XTDeleteBox(picture, 0), 0);
  // Deleting the original box leaves the copy's picture, still 30 pixels wide.
  EXPECT_EQ(host.host().pictures().PictureJson(anchored)["content"]["pixelWidth"], 30);
}

}  // namespace
