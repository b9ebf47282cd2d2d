// The picture reader over written documents: placement, view values, clipping, preview, the link
// records of both generations and byte orders, pictures named after their object, untrusted
// link texts and missing type names.
#include <cmath>

#include "Common/ReadInDesign/PictureTypes.h"
#include "Common/ReadInDesign/PlacedGraphic.h"
#include "Win/Prefs.h"
#include "framework/KVPathText.h"
#include "items/ItemFixture.h"
#include "platform/Paths.h"
#include "support/TestPictures.h"

namespace vorn::test {
namespace {

// One point in the host's 16.16 fixed units: every fixed-point expectation below is a value in
// points times kU, so 200 pt is expected as 200 * kU.
constexpr double kU = 65536;
constexpr int32_t kImageClass = 5890;
constexpr int32_t kPreviewClass = 5896;
constexpr int32_t kDataClass = 297;
constexpr int32_t kLinkClass = 35906;
constexpr int32_t kLocationClass = 35905;
// The preview class that the reader treats as JPEG: with it the preview type comes out as
// kTypeJPEG, and an object-named picture gets ".JPG" instead of ".TIF".
constexpr int32_t kJpegPreview = 7425;

// Copies the record's text path into a zeroed 4096-byte buffer, so a record with no path gives the
// empty string.
std::string PathOf(const FileRecord& r) {
  char path[4096] = {};
  TextRecToPath(&r.path, path, sizeof path);
  return path;
}

// A picture frame at the page's top-left (100 x 50 pt) holding one image object.
struct PictureDocument {
  // The frame names the image's uid as its content, but the image object itself only comes into
  // being on the first call to Image().
  explicit PictureDocument(int32_t major = 7, ByteOrder order = ByteOrder::kLittle) : one(major, order) {
    frame = one.doc.NextUid();
    image = one.doc.NextUid();
    one.Frame(frame, RectPath(0, 0, 100, 50), Translation(-306, -396), {image})
        .Attr(5667, FixtureData().I16(1));
  }
  // Answers the image object, creating it on first use with a 5683 of 0..200 by 0..100, so the
  // image is 200 x 100 pt unless a test replaces that attribute.
  FixtureObject& Image() {
    for (FixtureObject& o : one.doc.model.objects)
      if (o.uid == image) return o;
    FixtureObject& o = one.doc.model.Add(image, kImageClass);
    o.Attr(5683, RectData(0, 0, 200, 100));
    return o;
  }
  // A preview object of the class whose data object holds the bytes.
  void Preview(int32_t classId, std::vector<uint8_t> bytes) {
    // The image's 5901 points at the preview object, whose 5897 holds its class and whose 281
    // points at the data object carrying the raw bytes.
    const int32_t preview = one.doc.NextUid(), data = one.doc.NextUid();
    Image().Attr(5901, FixtureData().I32(preview));
    one.doc.model.Add(preview, kPreviewClass)
        .Attr(5897, FixtureData().I32(classId))
        .Attr(281, FixtureData().I32(data));
    one.doc.model.Add(data, kDataClass).raw = std::move(bytes);
  }
  // A stored copy of the picture file; answers its uid.
  int32_t Stored(std::vector<uint8_t> bytes) {
    // Returned uid is what Link writes into the location record, and is expected back as
    // storedDataUid.
    const int32_t uid = one.doc.NextUid();
    one.doc.model.Add(uid, kDataClass).raw = std::move(bytes);
    return uid;
  }
  // The link records of version 6 and later: link object, location object, location record.
  void Link(std::string_view text, std::string_view typeName, int32_t stored = 0, int32_t declared = -1) {
    // The image's 36028 points at the link object, whose 35995 record names the location object at
    // byte 8; the location's 35986 holds the link text and, at the end, the type name.
    const int32_t link = one.doc.NextUid(), location = one.doc.NextUid();
    Image().Attr(36028, FixtureData().I32(0x101).I32(1).I32(link));
    FixtureData record;
    record.I32(0).I32(0x101).I32(location).I32(1).I32(0).I32(0).I32(0).I32(0);  // 32 bytes
    record.Append(one.doc.Name("file 1234 5678")).I32(0x01D551F6).I32(0x7E8D6E91);
    one.doc.model.Add(link, kLinkClass).Attr(35995, record);
    FixtureData loc;
    // The declared length defaults to the text's own length; a larger value lets a test claim more
    // bytes than the record holds.
    loc.U8(1).I32(declared >= 0 ? declared : int32_t(text.size())).Text(text);
    loc.I32(0x101).I32(0).I32(0).I32(stored).Append(one.doc.Name("file 1234 5678"));
    loc.I32(0).I32(0).I32(0).I32(0).Append(one.doc.Name(typeName));
    one.doc.model.Add(location, kLocationClass).Attr(35986, loc);
  }
  OneSpread one;
  int32_t frame = 0, image = 0;
};

class PictureReader : public ReadDriverTest {
 protected:
  // Walks the document and answers the picture frame's box record.
  const BoxRecord& Read(PictureDocument& d) {
    // Makes sure the image object exists before the model is written, even when a test never
    // touched it.
    d.Image();
    ConversionContext& ctx = ReadModel(d.one.doc.Write());
    // Gives the document a path inside the temporary folder, so a link whose file has moved can be
    // looked for next to the document.
    TextRecFromPath(&ctx.fileRecord.path, (dir_.path() / "doc.indd").c_str());
    ctx.hostPageOrigin = {};
    // Origins are set after the model is read and before the walk, which is where the reader picks
    // them up.
    ctx.pageOrigin = {306 * kU, -396 * kU};
    ConvertSpreadItems(&ctx, ctx.documentLists.spreads);
    context_ = &ctx;
    // Each read must install exactly one box; at(0) throws rather than reading an empty vector
    // when none was installed.
    EXPECT_EQ(sink.boxes.size(), 1u);
    return sink.boxes.at(0).box;
  }
  // The empty-box test changes the global picture handling, so it is put back after every test.
  void TearDown() override { ConversionOptions.pictureHandling = kPictureUse; }
  PictureSink sink;
  TempDir dir_;
  ConversionContext* context_ = nullptr;
};

TEST_F(PictureReader, TheImagesTransformPlacesItInTheBox) {
  PictureDocument d;
  // With no turn or slant, the matrix's diagonal gives the scales and its last pair the offsets
  // directly: 0.5, 0.25 and (10, 20) pt.
  d.Image().Attr(337, Matrix(0.5, 0, 0, 0.25, 10, 20));
  const PictureSettings& p = Read(d).picture;
  EXPECT_EQ(p.bounds[2], 100);  // bottom and right of the image in points
  EXPECT_EQ(p.bounds[3], 200);
  EXPECT_EQ(p.fixedBounds[3], 200 * kU);
  EXPECT_NEAR(p.xScale, 0.5 * kU, 1e-6);
  EXPECT_NEAR(p.yScale, 0.25 * kU, 1e-6);
  EXPECT_NEAR(p.xOffset, 10 * kU, 1e-3);
  EXPECT_NEAR(p.yOffset, 20 * kU, 1e-3);
  EXPECT_NEAR(p.angle, 0, 1e-9);
}

TEST_F(PictureReader, ATurnedOrFlippedImageGetsItsAngleAndTheMirrorFlag) {
  // A counter-clockwise matrix turn of 30 degrees is expected as -30 * kU: the angle's sign is
  // reversed for the host.
  const double r = std::acos(-1) / 6;  // 30 degrees
  PictureDocument turned;
  turned.Image().Attr(337, Matrix(std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0));
  EXPECT_NEAR(Read(turned).picture.angle, -30 * kU, 1);
  // Cleared between reads because Read expects the sink to hold only the new box.
  sink.boxes.clear();
  PictureDocument flipped;
  // A y scale of -1 shifted down by 100 keeps the flipped image over its own 0..100 span.
  flipped.Image().Attr(337, Matrix(1, 0, 0, -1, 0, 100));
  const BoxRecord& b = Read(flipped);
  EXPECT_EQ(b.mirrored, 1);
}

// The mirror flag of images of several sizes, scaled as placed images are: flipped top to bottom
// or left to right, or not at all (a 1000 x 499 pt image at 65 % by 81.5 % is one of a sample's).
TEST_F(PictureReader, ScaledImagesOfAnySizeAreMirroredOnlyWhenFlipped) {
  struct Case {
    double width, height;  // points
    double xScale, yScale;
    int32_t mirrored;
  } cases[] = {
      {1000, 499, 0.650551, 0.815174, 0},
      {1000, 499, 0.650551, -0.815174, 1},
      {1000, 499, -0.650551, 0.815174, 1},
      {200, 100, 2.5, 2.4, 0},
      {2000, 1500, 0.2, 0.3, 0},
      {2000, 1500, 0.2, -0.3, 1},
      {300, 600, 1, 1, 0},
  };
  for (const Case& c : cases) {
    PictureDocument d;
    FixtureObject& image = d.Image();
    // The size is changed in the existing 5683 rather than by adding a second one.
    for (FixtureAttr& a : image.attrs)
      if (a.id == 5683) a.data = RectData(0, 0, c.width, c.height);
    image.Attr(337, Matrix(c.xScale, 0, 0, c.yScale, 0, 0));
    sink.boxes.clear();
    EXPECT_EQ(Read(d).mirrored, c.mirrored)
        << c.width << " x " << c.height << " at " << c.xScale << ", " << c.yScale;
  }
}

TEST_F(PictureReader, EmptyBoxHandlingReadsNothing) {
  // With empty boxes requested, the link and transform written below must be ignored: default
  // bounds, a unit scale and no path.
  ConversionOptions.pictureHandling = kPictureEmptyBox;
  PictureDocument d;
  d.Image().Attr(337, Matrix(0.5, 0, 0, 0.5, 10, 20));
  d.Link("file:C:/Pictures/a.tif", "TIFF");
  const PictureSettings& p = Read(d).picture;
  EXPECT_EQ(p.bounds[3], 100.5);  // the walk's default: box width + 0.5
  EXPECT_EQ(p.xScale, kU);
  EXPECT_EQ(TextRecUnitsInUse(&p.file.path), 0);
}

TEST_F(PictureReader, ViewValuesComeFromTheImagesOwnAttributes) {
  // The sink knows document colour 77 as host colour 6, which is what the picture's colour is
  // expected to become.
  sink.AddColour(77, 6);
  PictureDocument d;
  d.Image().Attr(
      28163, GraphicAttrs({{28264, {Dbl(77)}}, {28265, {Dbl(40)}}, {28266, {Int(1)}}, {67606, {Dbl(50)}}}));
  const PictureSettings& p = Read(d).picture;
  EXPECT_EQ(p.colour, 6);
  // Percent values become fractions of kU: 40 gives 0.4 * kU and 50 gives 0.5 * kU.
  EXPECT_EQ(p.shade, 0.4 * kU);
  EXPECT_EQ(p.overprint, 1);
  EXPECT_EQ(p.opacity, 0.5 * kU);
}

TEST_F(PictureReader, ClippingTakesItsOptionBitsFromOffset25) {
  PictureDocument d;
  FixtureData clip;
  // Byte layout: kind at 0, offset at 4, outset at 12, percentage at 20, index at 22; the option
  // bytes follow at 25.
  clip.I32(2).F64(2).F64(3).U8(51).U8(0).U8(9).U8(0).U8(0);  // kind 2, offsets 2 pt, outsets 3 pt
  clip.Bytes(std::vector<uint8_t>{0x00, 0x07, 0x00, 0x00}).Bytes(std::vector<uint8_t>(8, 0));  // bits 0x700
  d.Image().Attr(11290, clip).Attr(5675, RectPath(0, 0, 10, 10));
  const BoxRecord& b = Read(d);
  const RunAroundBlock& c = b.runAround.picture;
  // Kind 2 in the file is expected as kind 4 for the host.
  EXPECT_EQ(c.kind, 4);
  EXPECT_EQ(c.firstOffset, 2 * kU);
  EXPECT_EQ(c.outsets[3], 3 * kU);
  // The percentage byte is a fraction of 255: 51 gives 0.2 * kU.
  EXPECT_NEAR(c.percentage, 51 / 255.0 * kU, 1e-9);
  EXPECT_EQ(c.index, 9);
  EXPECT_EQ(c.options[0], 1);
  EXPECT_EQ(c.options[1], 1);
  EXPECT_EQ(c.options[2], 1);
  EXPECT_EQ(c.finalOption, 1);
}

TEST_F(PictureReader, ALinkOfVersion6IsDecodedAndNotedWhenMissing) {
  PictureDocument d;
  d.Preview(kJpegPreview, {0xFF, 0xD8, 0xFF, 0xE0});
  d.Link("file:C:/Pictures/a%20b.tif", "TIFF");
  const PictureSettings& p = Read(d).picture;
  // The file: prefix is dropped, %20 becomes a space and slashes become backslashes.
  EXPECT_EQ(PathOf(p.file), "C:\\Pictures\\a b.tif");
  EXPECT_EQ(uint32_t(p.fileType), kTypeTIFF);
  EXPECT_EQ(p.fileCreator, 0);  // the record holds half of a modification time there
  EXPECT_EQ(uint32_t(p.previewType), kTypeJPEG);
  EXPECT_NE(p.previewUid, 0);
  // The decoded path is noted as missing because no such file exists.
  EXPECT_EQ(context_->missingPictures, std::vector<std::string>{"C:\\Pictures\\a b.tif"});
}

TEST_F(PictureReader, AMovedLinkIsFoundNextToTheDocument) {
  const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF};
  WriteBytes(dir_.path() / "photo.jpg", jpeg, sizeof jpeg);
  PictureDocument d;
  // The link's folder does not exist; only the file of the same name beside the document does, and
  // with no type name its JPEG bytes decide the type.
  d.Link("file:/Volumes/Disk/Pictures/photo.jpg", "");  // POSIX Mac link, no type name
  const PictureSettings& p = Read(d).picture;
  EXPECT_EQ(platform::ToNativePath(PathOf(p.file)), (dir_.path() / "photo.jpg").string());
  EXPECT_EQ(uint32_t(p.fileType), kTypeJPEG);  // from the file's first bytes
  EXPECT_TRUE(context_->missingPictures.empty());
}

TEST_F(PictureReader, ALinkTextLongerThanItsRecordOrBrokenIsRefused) {
  // Three refusals: a declared length far past the record, a percent escape cut short, and an
  // escape that decodes to a zero byte.
  for (const auto& [text, declared] : {std::pair<std::string, int32_t>{"file:C:/a.tif", 4000},
                                       {"file:C:/a%2", -1},
                                       {"file:C:/a%00.tif", -1}}) {
    sink.boxes.clear();
    PictureDocument d;
    d.Link(text, "TIFF", 0, declared);
    const PictureSettings& p = Read(d).picture;
    EXPECT_EQ(TextRecUnitsInUse(&p.file.path), 0) << text;
    // A refused link leaves no path and is not reported as a missing picture.
    EXPECT_TRUE(context_->missingPictures.empty()) << text;
  }
}

TEST_F(PictureReader, AMissingTypeNameIsDecidedByTheStoredData) {
  PictureDocument d;
  // The stored copy starts with the PNG signature, which is what decides the type when the type
  // name is empty.
  const int32_t stored = d.Stored({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
  d.Link("file:C:/Pictures/serial.png", "", stored);
  const PictureSettings& p = Read(d).picture;
  EXPECT_EQ(uint32_t(p.fileType), kTypePNGf);  // not EPSF
  EXPECT_EQ(p.storedDataUid, stored);
}

TEST_F(PictureReader, APictureWithoutALinkIsNamedAfterItsObject) {
  // The extension follows the preview's class: the JPEG preview class gives ".JPG", any other
  // class gives ".TIF".
  for (const auto& [classId, name, type] :
       {std::tuple{kJpegPreview, ".JPG", kTypeJPEG}, std::tuple{9999, ".TIF", kTypeTIFF}}) {
    sink.boxes.clear();
    PictureDocument d(5);
    d.Preview(classId, {0xFF, 0xD8});
    // A version 5 document whose link uid is 0, so no link can be read and the name is made from
    // the image's uid.
    d.Image().Attr(35867, FixtureData().I32(0));  // a link object that cannot be read
    const PictureSettings& p = Read(d).picture;
    EXPECT_EQ(PathOf(p.file), "Image" + std::to_string(d.image) + name);
    EXPECT_EQ(uint32_t(p.fileType), type);
    EXPECT_EQ(FileSpecVolume(&p.file), -100);
    EXPECT_EQ(FileSpecFolder(&p.file), 2);
    EXPECT_TRUE(context_->missingPictures.empty());
  }
}

// The old link record keeps its file type's characters in file order in both byte orders.
TEST_F(PictureReader, AnOldLinkRecordReadsInBothByteOrders) {
  for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
    sink.boxes.clear();
    PictureDocument d(5, order);
    const int32_t link = d.one.doc.NextUid();
    d.Image().Attr(35867, FixtureData().I32(link)).Attr(35875, FixtureData().I32(0));
    FixtureData record;
    // The file type's four characters sit at byte 20 as text, so they stay in file order whatever
    // the data order.
    record.I32(0).I32(0).I32(0).I32(0x12345678).I32(0).Text("PNGf");
    record.Append(d.one.doc.Name("logo.png")).Append(d.one.doc.Name("Disk")).I32(42).I32(0);
    record.Append(d.one.doc.Name("Disk:Art:logo.png"))
        .Append(d.one.doc.Name("Portable Network Graphics (PNG)"));
    // The old link record 35844 lives on a class 2305 object that the image's 35867 points at.
    d.one.doc.model.Add(link, 2305).Attr(35844, record);
    const PictureSettings& p = Read(d).picture;
    // The full path string gives the picture's path unchanged, and since that file is absent it is
    // noted as missing.
    EXPECT_EQ(PathOf(p.file), "Disk:Art:logo.png");
    EXPECT_EQ(uint32_t(p.fileType), kTypePNGf);
    EXPECT_EQ(context_->missingPictures, std::vector<std::string>{"Disk:Art:logo.png"});
  }
}

}  // namespace
}  // namespace vorn::test
