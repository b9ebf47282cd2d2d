// Picture links: decoding, the local path of each link form, which paths are looked up, and
// finding a moved picture next to its document; the picture type tables.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/PictureLinks.h"
#include "Common/ReadInDesign/PictureTypes.h"
#include "framework/KVPathText.h"
#include "pictures/PictureFixture.h"
#include "platform/Paths.h"
#include "support/TestPictures.h"

namespace {

using namespace vorn;

// Builds the string from only the first TextRecUnitsInUse units of the record, so the comparison
// covers just the part of the buffer in use.
std::u16string Units(const TextRec& rec) {
  return std::u16string(rec.units, size_t(TextRecUnitsInUse(&rec)));
}

// The local path of a link text, or "(refused)".
std::u16string Localised(std::string_view link) {
  // The record starts zeroed; when DecodeLinkURL answers false the helper returns the marker text
  // at once and never converts anything.
  TextRec rec{};
  if (!DecodeLinkURL(&rec, {reinterpret_cast<const uint8_t*>(link.data()), link.size()})) return u"(refused)";
  // The conversion is called with a null first argument and rewrites the record itself, so Units
  // then reads the converted path rather than the decoded link.
  MacPathToLocal(nullptr, &rec);
  return Units(rec);
}

// Each pair is a link text and its expected local path; for example, in
// "file:C:/Pictures/a%20b.tif" the %20 becomes a space and the slashes become backslashes, and a
// /Volumes/ link drops that prefix and joins its parts with colons, giving Disk:Pictures:x.tif.
// The link is streamed into the failure message so a failing row names itself.
TEST(PictureLinks, EachLinkFormGetsItsLocalPath) {
  const std::pair<std::string_view, std::u16string> cases[] = {
      {"file:C:/Pictures/a%20b.tif", u"C:\\Pictures\\a b.tif"},                  // Windows
      {"file:/Volumes/Disk/Pictures/x.tif", u"Disk:Pictures:x.tif"},             // Mac volume
      {"file:/Users/anna/Desktop/photo.jpg", u":Users:anna:Desktop:photo.jpg"},  // POSIX Mac
      {"file:Disk:Pictures:old.eps", u"Disk/Pictures/old.eps"},                  // a colon path
      {"file:C:/Caf%C3%A9/%E6%97%A5.png", u"C:\\Caf\u00e9\\\u65e5.png"},         // UTF-8 escapes
      {"file:C:/%F0%9F%98%80.jpg", u"C:\\\U0001F600.jpg"},                       // a surrogate pair
      {"file:C:/plain\xe9.jpg", u"C:\\plain\u00e9.jpg"},                         // a plain byte is one unit
      {"file://server/share/x.tif", u"::server:share:x.tif"},                    // a share: Mac form
      {"no-scheme/a.tif", u"no-scheme:a.tif"}};
  for (const auto& [link, local] : cases) EXPECT_EQ(Localised(link), local) << link;
}

// Every text here has a broken escape: a % cut short, digits that are not hex, UTF-8 sequences
// that are incomplete or invalid, or an escaped zero byte. Each one must be refused.
TEST(PictureLinks, TextsThatDoNotDecodeCleanlyAreRefused) {
  for (std::string_view link :
       {"file:C:/a%2", "file:C:/a%", "file:C:/a%zz.tif", "file:C:/%C3", "file:C:/%C3%28.tif",
        "file:C:/%E6%97", "file:C:/%C0%AF.tif", "file:C:/%ED%A0%80.tif", "file:C:/a%00.tif"}) {
    TextRec rec{};
    EXPECT_FALSE(DecodeLinkURL(&rec, {reinterpret_cast<const uint8_t*>(link.data()), link.size()})) << link;
    // A refusal leaves no units in use, so a caller cannot pick up a half-decoded path.
    EXPECT_EQ(TextRecUnitsInUse(&rec), 0) << link;
  }
  // "file:C:/" is 8 bytes, so this link is exactly kLinkUnitsMax bytes long and is accepted; one
  // byte more is refused, which pins the limit at that length.
  const std::string longest = "file:C:/" + std::string(size_t(kLinkUnitsMax) - 8, 'a');
  TextRec rec{};
  EXPECT_TRUE(DecodeLinkURL(&rec, {reinterpret_cast<const uint8_t*>(longest.data()), longest.size()}));
  const std::string tooLong = longest + "b";
  EXPECT_FALSE(DecodeLinkURL(&rec, {reinterpret_cast<const uint8_t*>(tooLong.data()), tooLong.size()}));
  // HexPairValue joins two hex digits into one byte, so 'e' and '9' give 0xE9 (lower case is
  // accepted); any digit that is not hex gives -1.
  EXPECT_EQ(HexPairValue('e', '9'), 0xE9);
  EXPECT_EQ(HexPairValue('G', '0'), -1);
}

// Only absolute drive-letter paths made of plain parts are looked up as they stand. Refused are
// shares, device and extended prefixes, drive-relative and relative paths, colon-style paths,
// reserved device names even with an extension, a colon inside a part, a doubled separator and a
// bare drive root.
TEST(PictureLinks, OnlyFullLocalPathsAreLookedUpAsTheyStand) {
  for (const std::u16string path : {u"C:\\Pictures\\a.tif", u"d:\\x\\y\\z.jpg"})
    EXPECT_TRUE(IsDirectLookupPath(path));
  for (const std::u16string path :
       {u"\\\\server\\share\\a.tif", u"\\\\?\\C:\\a.tif", u"\\\\.\\COM1", u"C:a.tif", u"a.tif", u"..\\a.tif",
        u"Disk:Pictures:a.tif", u":Users:me:a.jpg", u"C:\\dev\\CON", u"C:\\x\\nul.txt", u"C:\\x\\LPT1",
        u"C:\\x\\a:stream", u"C:\\x\\\\y.tif", u"C:\\"})
    EXPECT_FALSE(IsDirectLookupPath(path)) << std::string(path.begin(), path.end());
  // LinkFileName takes the last part under either separator style, so ":Users:me:a.jpg" gives
  // "a.jpg". A last part that is ".." or a reserved device name such as aux gives the empty
  // string, which leaves nothing to search for.
  EXPECT_EQ(LinkFileName(u":Users:me:a.jpg"), u"a.jpg");
  EXPECT_EQ(LinkFileName(u"..\\..\\b.tif"), u"b.tif");
  EXPECT_EQ(LinkFileName(u"C:\\x\\.."), u"");
  EXPECT_EQ(LinkFileName(u"\\\\server\\share\\aux.jpg"), u"");
}

// The context's document is docs/brochure.indd inside the test folder, with an empty docs/Links
// beside it, so a lookup by name has a document folder to search from.
class LocatePictures : public vorn::test::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    std::filesystem::create_directories(dir.path() / "docs" / "Links");
    TextRecFromPath(&ctx.fileRecord.path, (dir.path() / "docs" / "brochure.indd").c_str());
    // The name is a copy of the path, the same way Locate fills the record it builds.
    TextRecCopy(&ctx.fileRecord.name, &ctx.fileRecord.path);
  }
  // Locates a link given as units; answers the found path or "(missing)".
  std::string Locate(const std::u16string& link) {
    // The record is started from an empty path and the link's UTF-16 units are pushed one by one,
    // so they go in exactly as given, with no path conversion.
    FileRecord record{};
    TextRecFromPath(&record.path, "");
    for (char16_t u : link) TextRecPushUnit(&record.path, u);
    TextRecCopy(&record.name, &record.path);
    // A nonzero answer means nothing was found. On success LocatePictureFile has rewritten
    // record.path to the place it found, and that path is turned back into a native path in a
    // 4096-byte buffer.
    if (LocatePictureFile(&ctx, &record) != 0) return "(missing)";
    char path[4096];
    TextRecToPath(&record.path, path, sizeof path);
    return path;
  }
  ConversionContext ctx;
};

// Every link here points to a folder that does not exist, so only the leaf name can match:
// logo.tif sits beside the document and photo.jpg in Links.
TEST_F(LocatePictures, MovedPicturesAreFoundByNameNextToTheDocument) {
  vorn::test::WriteText(dir.path() / "docs" / "logo.tif", "x");
  vorn::test::WriteText(dir.path() / "docs" / "Links" / "photo.jpg", "x");
  EXPECT_NE(Locate(u"C:\\Elsewhere\\logo.tif").find("logo.tif"), std::string::npos);
  EXPECT_NE(Locate(u"Disk:Pictures:logo.tif").find("docs"), std::string::npos);
  EXPECT_NE(Locate(u":Users:me:Desktop:photo.jpg").find("Links"), std::string::npos);
  EXPECT_NE(Locate(u"\\\\server\\share\\photo.jpg").find("Links"), std::string::npos);
  EXPECT_EQ(Locate(u"C:\\Elsewhere\\absent.tif"), "(missing)");
  // A share link whose leaf is the device name CON is not found.
  EXPECT_EQ(Locate(u"\\\\server\\share\\CON"), "(missing)");
}

// The document's folder comes first, then its subfolders in the order the system lists them; a
// folder or a file that does not open is passed over.
TEST_F(LocatePictures, TheFirstPlaceThatHoldsTheFileWins) {
  const std::filesystem::path docs = dir.path() / "docs";
  for (const char* sub : {"B", "A", "C"}) std::filesystem::create_directories(docs / sub);
  vorn::test::WriteText(docs / "B" / "both.tif", "x");
  vorn::test::WriteText(docs / "C" / "both.tif", "x");
  vorn::test::WriteText(docs / "Links" / "top.tif", "x");
  vorn::test::WriteText(docs / "top.tif", "x");
  std::filesystem::create_directories(docs / "A" / "folder.tif");  // a folder of that name
  vorn::test::WriteText(docs / "C" / "folder.tif", "x");
  // The answer is turned into native form so it can be compared with std::filesystem paths.
  const auto found = [&](const std::u16string& link) { return platform::ToNativePath(Locate(link)); };
  EXPECT_EQ(found(u"C:\\Elsewhere\\both.tif"), (docs / "B" / "both.tif").string());
  // top.tif is present both beside the document and in Links; the copy beside the document is the
  // one returned.
  EXPECT_EQ(found(u"Disk:top.tif"), (docs / "top.tif").string());
  EXPECT_EQ(found(u"C:\\Elsewhere\\folder.tif"), (docs / "C" / "folder.tif").string());
}

// A link that names a FIFO (or finds one of its name next to the document) is not found, and
// looking for it does not wait for a writer.
TEST_F(LocatePictures, AFifoIsNoPictureFileAndLookingForItNeverWaits) {
  // Nothing ever writes to this FIFO, so a lookup that opened it for reading would block; the test
  // only finishes if the lookup never opens it.
  const std::filesystem::path fifo = dir.path() / "docs" / "pipe.tif";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::u16string direct;
  // The direct link is the FIFO's full path in Windows form, widened byte by byte into UTF-16
  // units.
  for (char c : platform::ToWindowsPath(fifo.string())) direct.push_back(char16_t(c));
  EXPECT_EQ(Locate(direct), "(missing)");
  // The second link reaches the FIFO only by its name beside the document.
  EXPECT_EQ(Locate(u"C:\\Elsewhere\\pipe.tif"), "(missing)");
}

// The working folder is switched to one that holds here.tif; if either relative link were resolved
// against it, the lookup would succeed.
TEST_F(LocatePictures, RelativeLinksAreNotLookedUpFromTheWorkingFolder) {
  std::filesystem::create_directories(dir.path() / "work");
  vorn::test::WriteText(dir.path() / "work" / "here.tif", "x");
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path() / "work");
  EXPECT_EQ(Locate(u"here.tif"), "(missing)");
  EXPECT_EQ(Locate(u"..\\work\\here.tif"), "(missing)");
  // The working folder belongs to the whole process, so the old one is put back.
  std::filesystem::current_path(old);
}

// TypeOfTypeName matches names exactly and with case: an unknown name falls back to EPSF, and an
// empty name gives 0, leaving the type to be read from the data. An unknown class number falls
// back to TIFF, and a type without an object-name extension gives null.
TEST(PictureTypes, NamesClassesAndDataGiveTheType) {
  EXPECT_EQ(TypeOfTypeName("JPEG"), kTypeJPEG);
  EXPECT_EQ(TypeOfTypeName("Photoshop"), kTypePSD);
  EXPECT_EQ(TypeOfTypeName("Adobe Portable Document Format (PDF)"), kTypePDF);
  EXPECT_EQ(TypeOfTypeName("jpeg"), kTypeEPSF);  // compared with case
  EXPECT_EQ(TypeOfTypeName("InDesign Format Name"), kTypeEPSF);
  EXPECT_EQ(TypeOfTypeName(""), 0u);  // decided by the data
  EXPECT_EQ(PreviewTypeOfClass(7425), kTypeJPEG);
  EXPECT_EQ(PreviewTypeOfClass(10753), kTypeTIFF);
  EXPECT_EQ(PreviewTypeOfClass(15361), kTypeBMP);
  EXPECT_EQ(PreviewTypeOfClass(12345), kTypeTIFF);
  EXPECT_STREQ(ObjectNameExtension(kTypeJPEG), ".JPG");
  EXPECT_EQ(ObjectNameExtension(kTypePICT), nullptr);
  // A generated 4x4 picture at 72 dpi in each format must be recognised from its bytes; an
  // XML-like start gives 0.
  for (const char* format : {"JPEG", "PNG", "TIFF", "BMP", "GIF", "PCX"}) {
    const auto bytes = vorn::test::TestPictureBytes(format, 4, 4, 72);
    EXPECT_NE(TypeOfData(bytes), 0u) << format;
  }
  const std::string eps = vorn::test::TestEpsText(0, 0, 1, 1), pdf = vorn::test::TestPdfText(1, 1);
  EXPECT_EQ(TypeOfData({reinterpret_cast<const uint8_t*>(eps.data()), eps.size()}), kTypeEPSF);
  EXPECT_EQ(TypeOfData({reinterpret_cast<const uint8_t*>(pdf.data()), pdf.size()}), kTypePDF);
  EXPECT_EQ(TypeOfData(std::vector<uint8_t>{'<', 'x', 'm', 'l'}), 0u);
}

}  // namespace
