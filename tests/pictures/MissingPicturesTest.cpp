// Linked pictures found nowhere are reported once each under the document's header.
#include <gtest/gtest.h>

#include "Common/ErrorReport.h"
#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/PlacedGraphic.h"
#include "framework/KVPathText.h"
#include "pictures/PictureFixture.h"

namespace {

using namespace vorn;

class MissingPictures : public vorn::test::PictureTest {};

TEST_F(MissingPictures, AreReportedOnceEachUnderTheDocumentHeader) {
  ConversionContext ctx;
  TextRecFromPath(&ctx.fileRecord.name, "C:\\Work\\brochure.indd");
  ReportMissingPictures(&ctx);
  EXPECT_EQ(ErrorCount(), 0);  // nothing missing, nothing reported

  FileRecord photo{}, logo{};
  TextRecFromPath(&photo.path, "C:\\Users\\student\\Downloads\\IMG-20190813-WA0007.jpg");
  TextRecFromPath(&logo.path, "Disk:Pictures:Caf\xC3\xA9.tif");
  for (const FileRecord* r : {&photo, &logo, &photo}) NoteMissingPicture(&ctx, r);
  ReportMissingPictures(&ctx);
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_EQ(ErrorListText(),
            "\nDocument: C:\\Work\\brochure\n-- Error --"
            "\nLinked pictures not found: IMG-20190813-WA0007.jpg, Caf\xC3\xA9.tif (previews used; see the log).");
  FileRecord more{};
  TextRecFromPath(&more.path, "C:\\Pictures\\third.psd");
  NoteMissingPicture(&ctx, &more);
  ClearErrorList();
  ReportMissingPictures(&ctx);
  EXPECT_NE(ErrorListText().find("IMG-20190813-WA0007.jpg, Caf\xC3\xA9.tif and 1 more"), std::string::npos);
  ResetConversionContext(&ctx);
  EXPECT_TRUE(ctx.missingPictures.empty());
}

}  // namespace
