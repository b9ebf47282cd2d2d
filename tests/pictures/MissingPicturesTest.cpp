// Linked pictures found nowhere: one warning under the document's header that says what stands
// in their boxes, every path whole in the log, and the cost of looking for many links.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Common/ErrorReport.h"
#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/PictureLinks.h"
#include "Common/ReadInDesign/PlacedGraphic.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "framework/KVPathText.h"
#include "pictures/PictureFixture.h"
#include "platform/Paths.h"
#include "support/TestPictures.h"

namespace {

using namespace vorn;

class MissingPictures : public vorn::test::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    TextRecFromPath(&ctx.fileRecord.name, "C:\\Work\\brochure.indd");
  }
  void TearDown() override {
    ResetConversionContext(&ctx);
    PictureTest::TearDown();
  }
  static FileRecord Link(const std::string& path) {
    FileRecord r{};
    TextRecFromPath(&r.path, path.c_str());
    return r;
  }
  // Notes a missing link and what stands in each of its boxes.
  void Missing(const std::string& path, std::initializer_list<PictureStandIn> boxes) {
    const FileRecord r = Link(path);
    NoteMissingPicture(&ctx, &r);
    for (PictureStandIn s : boxes) NotePictureStandIn(&ctx, &r, s);
  }
  std::string Log() {
    std::ifstream in(platform::ToNativePath(GetLogFilePath()));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  ConversionContext ctx;
};

TEST_F(MissingPictures, AreOneWarningUnderTheDocumentHeaderNamingTheFirstFiles) {
  ReportMissingPictures(&ctx);
  EXPECT_EQ(ErrorCount(), 0);  // nothing missing, nothing reported

  using enum PictureStandIn;
  Missing("C:\\Users\\student\\Downloads\\IMG-20190813-WA0007.jpg", {kPreview});
  Missing("Disk:Pictures:Caf\xC3\xA9.tif", {kPreview, kPreview});
  Missing("C:\\Users\\student\\Downloads\\IMG-20190813-WA0007.jpg", {kPreview});  // a second box
  ReportMissingPictures(&ctx);
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_EQ(ErrorListText(),
            "\nDocument: C:\\Work\\brochure\n-- Warning --"
            "\nLinked pictures not found: IMG-20190813-WA0007.jpg, Caf\xC3\xA9.tif (2 files; previews used; see the "
            "log).");
  Missing("C:\\Pictures\\third.psd", {kPreview});
  ClearErrorList();
  ReportMissingPictures(&ctx);
  EXPECT_NE(ErrorListText().find("IMG-20190813-WA0007.jpg, Caf\xC3\xA9.tif and 1 more (3 files; previews used"),
            std::string::npos);
  ResetConversionContext(&ctx);
  EXPECT_TRUE(ctx.missingPictures.empty());
}

// The report tells what stands in the boxes: one kind "used", more kinds counted by box. A box
// whose picture was found is no missing link; a missing link whose box was never made shows
// nothing.
TEST_F(MissingPictures, TheWarningSaysWhatStandsInTheirBoxes) {
  using enum PictureStandIn;
  struct Case {
    std::vector<std::vector<PictureStandIn>> links;
    const char* told;
  };
  const Case cases[] = {
      {{{kPreview}, {kPreview}}, "previews used; see the log)."},
      {{{kStoredCopy}}, "stored copies used; see the log)."},
      {{{kPlaceholder}, {kPlaceholder, kPlaceholder}}, "placeholders used; see the log)."},
      {{{kNothing}}, "nothing shown; see the log)."},
      {{{}}, "nothing shown; see the log)."},
      {{{kPreview, kPreview}, {kStoredCopy}, {kPlaceholder}, {}},
       "previews used in 2 boxes, stored copies in 1, placeholders in 1, nothing in 1; see the log)."},
      {{{kPlaceholder}, {kPreview}}, "previews used in 1 box, placeholders in 1; see the log)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    ResetConversionContext(&ctx);
    TextRecFromPath(&ctx.fileRecord.name, "C:\\Work\\brochure.indd");
    ClearErrorList();
    for (size_t i = 0; i < c.links.size(); ++i) {
      const std::string path = "C:\\P\\" + std::to_string(i) + ".jpg";
      const FileRecord r = Link(path);
      NoteMissingPicture(&ctx, &r);
      for (PictureStandIn s : c.links[i]) NotePictureStandIn(&ctx, &r, s);
    }
    const FileRecord found = Link("C:\\P\\found.jpg");  // not missing: no box of it is counted
    NotePictureStandIn(&ctx, &found, kPlaceholder);
    ReportMissingPictures(&ctx);
    const std::string text = ErrorListText();
    EXPECT_EQ(text.substr(text.find("; ") + 2), c.told);
  }
}

// The log has every path whole, with what stands in its boxes, however long the list.
TEST_F(MissingPictures, TheLogHasEveryPathWhole) {
  std::filesystem::create_directories(platform::ToNativePath(GetLogsFolder()));
  using enum PictureStandIn;
  std::vector<std::string> paths;
  for (int i = 0; i < 11; ++i) {
    paths.push_back("C:\\Users\\Student\\Desktop\\ANITAHKIM\\GRAPHICDESIGN\\graphic design work\\edited design "
                    "work\\picture number " +
                    std::to_string(i) + ".psd");
    Missing(paths.back(), {i == 3 ? kPlaceholder : kPreview});
  }
  ReportMissingPictures(&ctx);
  const std::string log = Log();
  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    const std::string line =
        "Linked picture not found: " + paths[i] + (i == 3 ? " (placeholder used)" : " (preview used)");
    EXPECT_NE(log.find(line), std::string::npos);
  }
  EXPECT_NE(log.find("-- Warning --"), std::string::npos);
}

// A file name holding line breaks stands on the warning's line with blanks for them (it cannot
// start a line of the report); the log keeps the path as it is.
TEST_F(MissingPictures, NamesStayOnTheWarningsLineAndWholeInTheLog) {
  std::filesystem::create_directories(platform::ToNativePath(GetLogsFolder()));
  const std::string path = "C:\\Pictures\\a\n\n-- Error --\r\nforged.tif";
  Missing(path, {PictureStandIn::kPreview});
  ReportMissingPictures(&ctx);
  EXPECT_EQ(ErrorListText(),
            "\nDocument: C:\\Work\\brochure\n-- Warning --"
            "\nLinked pictures not found: a  -- Error --  forged.tif (1 file; previews used; see the log).");
  EXPECT_NE(Log().find("Linked picture not found: C:\\Pictures\\a\n"), std::string::npos) << Log();
}

// Looking for many missing links costs one listing of the document's folder and of each of its
// subfolders, and one try of each link; a link named again is not looked for again. (Each link
// was looked for by listing every folder anew, and noted against every link noted before.)
TEST_F(MissingPictures, ManyMissingLinksListEachFolderOnce) {
  const std::filesystem::path docs = dir.path() / "docs";
  for (const char* sub : {"Links", "Old", "Art"}) std::filesystem::create_directories(docs / sub);
  vorn::test::WriteText(docs / "Art" / "found.tif", "II*");
  TextRecFromPath(&ctx.fileRecord.path, (docs / "brochure.indd").c_str());
  const auto convert = [&](int links) {
    ResetConversionContext(&ctx);
    TextRecFromPath(&ctx.fileRecord.path, (docs / "brochure.indd").c_str());
    for (int i = 0; i < links; ++i) {
      for (int again = 0; again < 2; ++again) {  // every link named by two boxes
        FileRecord r = Link("C:\\Elsewhere\\picture" + std::to_string(i) + ".tif");
        if (LocatePictureFile(&ctx, &r) != 0) NoteMissingPicture(&ctx, &r);
      }
    }
    FileRecord moved = Link("Disk:Pictures:found.tif");
    EXPECT_EQ(LocatePictureFile(&ctx, &moved), 0);
    EXPECT_EQ(platform::ToNativePath(PathUnitsToText(moved.path.units, TextRecUnitsInUse(&moved.path))),
              (docs / "Art" / "found.tif").string());
    EXPECT_EQ(ctx.missingPictures.size(), size_t(links));
  };
  for (int links : {1000, 2000}) {
    SCOPED_TRACE(links);
    convert(links);
    EXPECT_EQ(ctx.linkFolders.listings(), 4);  // the document's folder and its three subfolders
    EXPECT_EQ(ctx.linkFolders.tries(), links + 1);  // each full path once, and the file found
  }
}

}  // namespace
