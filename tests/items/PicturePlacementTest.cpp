// Where the picture reader puts an image in its box when the frame is turned, slanted or
// flipped; the clipping paths of kinds 3 and 4; the text wrap an image brings (14083, refined by
// 14141, with its contour object); and the old link record's optional string.
#include <cmath>

#include "Common/ReadInDesign/PathGeometry.h"
#include "Common/ReadInDesign/PictureTypes.h"
#include "Common/ReadInDesign/PlacedGraphic.h"
#include "framework/KVPathText.h"
#include "items/ItemFixture.h"

namespace vorn::test {
namespace {

constexpr double kU = 65536;
constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kImageObjectClass = 5890;
constexpr int32_t kWrapPathClass = 5891;

// Reads pictures as the walk's default does, keeping the run-around outlines of each box.
class PlacementSink : public PictureSink {
 public:
  int32_t InstallBox(ConversionContext* ctx, const ItemNode& item, BoxRecord* box) override {
    pictureOutlines.push_back(Anchors(box->runAround.pictureOutline));
    boxOutlines.push_back(Anchors(box->runAround.boxOutline));
    return RecordingSink::InstallBox(ctx, item, box);
  }
  // The anchor points of every subpath, in points.
  static std::vector<std::pair<double, double>> Anchors(PathGeometry g) {
    std::vector<std::pair<double, double>> out;
    const PathHeader h = PathGeometryHeader(g);
    for (int32_t s = 0; s < h.subpathCount; ++s)
      for (int32_t k = 0; k < PathGeometrySubpath(g, s).pointCount; ++k) {
        const PathPoint p = PathGeometryPoint(g, s, k);
        out.emplace_back(p.anchor.x / kU, p.anchor.y / kU);
      }
    return out;
  }
  std::vector<std::vector<std::pair<double, double>>> pictureOutlines, boxOutlines;
};

// A picture frame of 100 x 50 pt (its own coordinates) placed by a transform, holding an image of
// 200 x 100 pt scaled by half and set 10 pt right and 20 pt down in the frame.
struct FramedImage {
  explicit FramedImage(const FixtureData& frameTransform, int32_t major = 7, ByteOrder order = ByteOrder::kLittle)
      : one(major, order) {
    frame = one.doc.NextUid();
    image = one.doc.NextUid();
    one.Frame(frame, RectPath(0, 0, 100, 50), frameTransform, {image}).Attr(5667, FixtureData().I16(1));
    one.doc.model.Add(image, kImageObjectClass)
        .Attr(5683, RectData(0, 0, 200, 100))
        .Attr(337, Matrix(0.5, 0, 0, 0.5, 10, 20));
  }
  FixtureObject& Image() {
    for (FixtureObject& o : one.doc.model.objects)
      if (o.uid == image) return o;
    throw std::logic_error("no image object");
  }
  OneSpread one;
  int32_t frame = 0, image = 0;
};

class PicturePlacement : public ItemWalkTest {
 protected:
  // Walks the document; answers the frame's box record.
  const BoxRecord& Place(FramedImage& d) {
    ConversionContext& ctx = ReadModel(d.one.doc.Write());
    ctx_ = &ctx;
    Walk(ctx, d.one.spread.uid);
    EXPECT_EQ(pictures.boxes.size(), 1u);
    return pictures.boxes.back().box;
  }
  PlacementSink pictures;  // made after the fixture's own sink, so the walk hands it everything
  ConversionContext* ctx_ = nullptr;
};

// A turn of the frame by `degrees` about its own centre (50, 25), the frame's top-left at the
// page's top-left before the turn.
FixtureData TurnedFrame(double degrees) {
  const double r = degrees * kPi / 180, c = std::cos(r), s = std::sin(r);
  // x' = c x - s y + tx: the centre maps to itself shifted to the page's corner (-306, -396).
  const double tx = 50 - (c * 50 - s * 25) - 306, ty = 25 - (s * 50 + c * 25) - 396;
  return Matrix(c, s, -s, c, tx, ty);
}

// The picture keeps its place in the box whatever turns the box: the host turns the box with
// its picture, so the offset is the image's place in the frame's own coordinates.
TEST_F(PicturePlacement, ATurnedFrameKeepsTheImagesOffsetInsideTheBox) {
  for (double degrees : {0.0, 30.0, -75.0, 180.0}) {
    SCOPED_TRACE(degrees);
    pictures.boxes.clear();
    FramedImage d(TurnedFrame(degrees));
    const BoxRecord& b = Place(d);
    EXPECT_NEAR(b.rotation, -degrees * kU, 1) << "the box takes the turn";
    EXPECT_NEAR(b.bounds.right - b.bounds.left, 100 * kU, 1) << "the box is the upright frame";
    const PictureSettings& p = b.picture;
    EXPECT_NEAR(p.angle, 0, 1e-6) << "the image is not turned in its box";
    EXPECT_NEAR(p.xScale, 0.5 * kU, 1e-6);
    EXPECT_NEAR(p.yScale, 0.5 * kU, 1e-6);
    EXPECT_NEAR(p.xOffset, 10 * kU, 2);
    EXPECT_NEAR(p.yOffset, 20 * kU, 2);
    EXPECT_EQ(b.mirrored, 0);
  }
}

// An image turned inside an upright frame: its angle, and the offset of its own top-left corner
// turned back about the image's centre (the host turns the picture about its centre).
TEST_F(PicturePlacement, AnImageTurnedInItsFrameGetsItsAngleAndItsUnturnedCorner) {
  FramedImage d(Translation(-306, -396));
  // Half size, turned by 90 degrees about the image's top-left, which lands at (60, 20): the
  // 100 x 50 pt image covers x 10..60, y 20..120 of the frame.
  d.Image().attrs.back() = {337, Matrix(0, 0.5, -0.5, 0, 60, 20), std::nullopt};
  const BoxRecord& b = Place(d);
  const PictureSettings& p = b.picture;
  EXPECT_NEAR(p.angle, -90 * kU, 1);
  // Unturned about its centre (35, 70), the 100 x 50 image spans x -15..85, y 45..95.
  EXPECT_NEAR(p.xOffset, -15 * kU, 2);
  EXPECT_NEAR(p.yOffset, 45 * kU, 2);
}

// A slanted frame slants its picture with it: the offset stays the image's place in the unslanted
// frame.
TEST_F(PicturePlacement, ASlantedFrameKeepsTheImagesOffsetInsideTheBox) {
  for (double degrees : {15.0, -20.0}) {
    SCOPED_TRACE(degrees);
    pictures.boxes.clear();
    const double t = std::tan(degrees * kPi / 180);
    // x' = x + t (y - 25): slanted about the frame's middle line, which keeps its place.
    FramedImage d(Matrix(1, 0, t, 1, -306 - 25 * t, -396));
    const BoxRecord& b = Place(d);
    EXPECT_NE(b.skew, 0);
    const PictureSettings& p = b.picture;
    EXPECT_NEAR(p.skew, 0, 1e-6) << "the image is not slanted in its box";
    EXPECT_NEAR(p.xOffset, 10 * kU, 2);
    EXPECT_NEAR(p.yOffset, 20 * kU, 2);
  }
}

// Flipped top to bottom, the box shows the image's far edge on top: the frame's y 20..70 lands
// 20 pt above the box's top to 20 pt inside its bottom, so the offset names the image's corner
// as the page shows it.
TEST_F(PicturePlacement, AFlippedFrameMirrorsTheBoxAndPlacesTheImagesShownCorner) {
  FramedImage d(Matrix(1, 0, 0, -1, -306, -346));
  const BoxRecord& b = Place(d);
  EXPECT_EQ(b.mirrored, 1);
  EXPECT_NEAR(b.rotation, 0, 1e-6);
  const PictureSettings& p = b.picture;
  EXPECT_NEAR(p.xOffset, 10 * kU, 2);
  EXPECT_NEAR(p.yOffset, -20 * kU, 2);
  // An image flipped inside an upright frame mirrors the box as well.
  pictures.boxes.clear();
  FramedImage inner(Translation(-306, -396));
  inner.Image().attrs.back() = {337, Matrix(0.5, 0, 0, -0.5, 10, 70), std::nullopt};
  EXPECT_EQ(Place(inner).mirrored, 1);
}

// Clipping (11290): kind 3 reads its index at byte 24; kind 4 is a kind-3 run-around flagged as
// an outline. The path is the image's 5675, or 5685 where 5675 holds none, read without the
// page's offset.
struct ClipCase {
  const char* name;
  int32_t kind;
  uint8_t index;
  bool pathIn5685;
  int32_t runAroundKind, flags, hostIndex;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class Clipping : public PicturePlacement, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(Clipping, KindsThreeAndFourTakeTheImagesPath) {
  const ClipCase& c = GetParam();
  FramedImage d(Translation(-306, -396));
  FixtureData clip;
  clip.I32(c.kind).F64(4).F64(1.5).U8(128).U8(0).U8(77).U8(0).U8(c.index);
  clip.Bytes(std::vector<uint8_t>{0x00, 0x01, 0x00, 0x00}).Bytes(std::vector<uint8_t>(8, 0));  // bit 0x100
  d.Image().Attr(11290, clip);
  const FixtureData path = PathData({{{Corner(5, 5), Corner(5, 60), Corner(150, 60), Corner(150, 5)}}});
  if (c.pathIn5685) {
    d.Image().Attr(5675, FixtureData().I32(0)).Attr(5685, path);
  } else {
    d.Image().Attr(5675, path);
  }
  const BoxRecord& b = Place(d);
  const RunAroundBlock& r = b.runAround.picture;
  EXPECT_EQ(r.kind, c.runAroundKind);
  EXPECT_EQ(r.flags, c.flags);
  EXPECT_EQ(r.index, c.hostIndex);
  EXPECT_EQ(r.firstOffset, 4 * kU);
  EXPECT_EQ(r.secondOffset, 4 * kU);
  for (double o : r.outsets) EXPECT_EQ(o, 1.5 * kU);
  EXPECT_NEAR(r.percentage, 128 / 255.0 * kU, 1e-9);
  EXPECT_EQ(r.options[0], 1);
  EXPECT_EQ(r.options[1], 0);
  EXPECT_EQ(r.finalOption, 0);
  // The outline in the image's own coordinates.
  EXPECT_EQ(pictures.pictureOutlines.back(),
            (std::vector<std::pair<double, double>>{{5, 5}, {5, 60}, {150, 60}, {150, 5}}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Clipping,
                         ::testing::Values(ClipCase{"Kind3", 3, 6, false, 3, 0, 6},
                                           ClipCase{"Kind3WithoutIndex", 3, 255, false, 3, 0x10, 0},
                                           ClipCase{"Kind4", 4, 9, false, 3, 0x1, 9},
                                           ClipCase{"Kind4PathIn5685", 4, 0, true, 3, 0x1 | 0x10, 0}),
                         [](const ::testing::TestParamInfo<ClipCase>& p) { return std::string(p.param.name); });

// Text wrap brought by the image (14083, a contour wrap), refined by 14141 into the host's kind,
// and replaced by the contour object's outline when it has one.
struct WrapCase {
  const char* name;
  int32_t contourKind;  // 14141's first int32; 0: no 14141
  bool outline;         // the contour object holds a path
  int32_t kind, flags, index;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class ImageWrap : public PicturePlacement, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(ImageWrap, TheImagesWrapFillsTheBoxsRunAround) {
  const WrapCase& c = GetParam();
  FramedImage d(Translation(-306, -396));
  const int32_t contour = d.one.doc.NextUid();
  // 14083: contour kind (6), invert 0, then the outsets at 8, 16, 24 and 32; the contour object's
  // uid at byte 4 in the middle of them.
  d.Image().Attr(14083, FixtureData().I16(6).I16(0).I32(contour).F64(3).F64(4).F64(5).F64(6));
  if (c.contourKind != 0) {
    FixtureData refine;
    refine.I32(c.contourKind).Bytes(std::vector<uint8_t>(10, 0)).U8(12).U8(0).U8(34).U8(0);
    refine.Bytes(std::vector<uint8_t>{0x00, 0x01, 0x00, 0x00});  // bit 0x100 at byte 18
    d.Image().Attr(14141, refine);
  }
  FixtureObject& path = d.one.doc.model.Add(contour, kWrapPathClass);
  path.Attr(100, FixtureData().I32(0));
  if (c.outline) path.Attr(5675, PathData({{{Corner(0, 0), Corner(0, 40), Corner(90, 40)}}}));
  const BoxRecord& b = Place(d);
  const RunAroundBlock& r = b.runAround.box;
  EXPECT_EQ(r.kind, c.kind);
  EXPECT_EQ(r.flags, c.flags);
  EXPECT_EQ(r.index, c.index);
  for (double o : r.outsets) EXPECT_EQ(o, 4 * kU) << "every outset takes the first (byte 16)";
  EXPECT_EQ(r.firstOffset, 2 * kU);
  if (c.contourKind != 0) {
    EXPECT_EQ(r.options[1], 1);
    EXPECT_EQ(r.options[2], 0);
  }
  EXPECT_EQ(pictures.boxOutlines.back().size(), c.outline ? 3u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ImageWrap,
    ::testing::Values(WrapCase{"ContourAlone", 0, false, 2, 0, 0},
                      WrapCase{"EmbeddedPath", 2, false, 4, 0x4, 12},
                      WrapCase{"AlphaChannel", 3, false, 3, 0x4, 34},
                      WrapCase{"DetectedEdges", 4, false, 2, 0x4, 0},
                      WrapCase{"SameAsClipping", 5, false, 7, 0x4, 0},
                      WrapCase{"UnknownRefinement", 9, false, 1, 0x4, 0},
                      WrapCase{"WithTheContoursOutline", 5, true, 3, 0x4 | 0x1, 0}),
    [](const ::testing::TestParamInfo<WrapCase>& p) { return std::string(p.param.name); });

TEST_F(PicturePlacement, TheFramesOwnWrapWinsOverTheImages) {
  FramedImage d(Translation(-306, -396));
  // The frame wraps around its box (kind 2 in the file: 1 for the host) with 7 pt everywhere.
  for (FixtureObject& o : d.one.doc.model.objects)
    if (o.uid == d.frame) o.Attr(14083, FixtureData().I16(2).I16(0).I32(0).F64(7).F64(7).F64(7).F64(7));
  d.Image().Attr(14083, FixtureData().I16(6).I16(0).I32(0).F64(3).F64(4).F64(5).F64(6));
  const BoxRecord& b = Place(d);
  EXPECT_EQ(b.runAround.box.kind, 1);
  EXPECT_EQ(b.runAround.box.outsets[1], 7 * kU);
}

// The old link record (35844) holds an optional string before the full path when the four
// bytes there, read most significant first, carry all bits of 0x1008000 (documents of version 5
// on): a string with a wide count, its first byte odd.
std::string PathOf(const FileRecord& r) {
  char path[4096] = {};
  TextRecToPath(&r.path, path, sizeof path);
  return path;
}

FixtureData WideCountedString(std::u16string_view text) {
  FixtureData d;
  d.U8(1).I16(int16_t(0x8000 | text.size())).I16(0).I32(int32_t(text.size()));
  for (char16_t u : text) d.I16(int16_t(u));
  return d;
}

TEST_F(PicturePlacement, TheOldLinkRecordsOptionalStringStandsForAnEmptyFullPath) {
  struct Case {
    bool optional;
    const char* full;
    const char* path;
  };
  for (const Case& c : {Case{true, "", "Disk:Photos:logo.png"}, Case{true, "Disk:Art:logo.png", "Disk:Art:logo.png"},
                        Case{false, "", "logo.png"}}) {
    SCOPED_TRACE(c.path);
    pictures.boxes.clear();
    FramedImage d(Translation(-306, -396), 5);
    const int32_t link = d.one.doc.NextUid();
    d.Image().Attr(35867, FixtureData().I32(link)).Attr(35875, FixtureData().I32(0));
    FixtureData record;
    record.I32(0).I32(0).I32(0).I32(0).I32(0).I32(0);  // no file type: the type name decides
    record.Append(d.one.doc.Name("logo.png")).Append(d.one.doc.Name("Disk")).I32(42).I32(0);
    if (c.optional) record.Append(WideCountedString(u"Disk:Photos:logo.png"));
    record.Append(d.one.doc.Name(c.full)).Append(d.one.doc.Name("Portable Network Graphics (PNG)"));
    d.one.doc.model.Add(link, 2305).Attr(35844, record);
    const PictureSettings& p = Place(d).picture;
    EXPECT_EQ(PathOf(p.file), c.path);
    EXPECT_EQ(uint32_t(p.fileType), kTypePNGf) << "the type name after the strings is read";
  }
}

}  // namespace
}  // namespace vorn::test
