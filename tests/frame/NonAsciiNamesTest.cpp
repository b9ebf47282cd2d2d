// Documents whose file names are not ASCII, through whole batches: the host opens them by their
// UTF-8 paths, the host documents carry their names, and every report (error headers, the
// oversize-page report, a file that cannot be opened) and the log show the names as they are.
#include <algorithm>
#include <vector>

#include "Common/ErrorReport.h"
#include "Win/BatchDriver.h"
#include "frame/FrameFixture.h"
#include "platform/Paths.h"
#include "readdriver/DocumentFixture.h"

namespace vorn::test {
namespace {

namespace fn = hostapi::fn;

constexpr const char* kLatin = "Caf\xc3\xa9";                      // Café
constexpr const char* kJapanese = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e";  // 日本語
const char* const kNames[] = {kLatin, kJapanese};

// A small document that converts: one layer, a master page and a document page.
std::vector<uint8_t> PlainDocument(double pageSide = 612) {
  DocumentFixture doc;
  doc.AddLayer({});
  doc.AddFont("Times");
  doc.AddSpread(true, {PageBounds{0, 0, pageSide, pageSide}});
  doc.AddSpread(false, {PageBounds{0, 0, pageSide, pageSide}});
  return doc.Bytes();
}

class NonAsciiNames : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    StartWithMenus();
    ClearErrorList();
  }
  void TearDown() override {
    ClearErrorList();
    FrameTest::TearDown();
  }
  // Writes NAME.indd into the documents folder; answers its native path.
  std::string Write(const std::string& stem, const std::vector<uint8_t>& bytes) {
    const auto path = dir_.path() / "docs" / (stem + ".indd");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
  }
  // The path as the file dialog hands it to the plug-in, without the extension.
  std::string Shown(const std::string& stem) const {
    return platform::ToWindowsPath((dir_.path() / "docs" / stem).string());
  }
  void Convert(std::vector<std::string> files) {
    answers_.PushFiles(platform::FileChoice::Files(std::move(files)));
    ASSERT_TRUE(host_.ChooseMenuItem(u"Convert InDesign\u00ae Document"));
  }
  std::vector<std::string> DocumentNames() {
    std::vector<std::string> names;
    for (const auto& doc : host_.documents().documents())
      names.push_back(host_.documents().DocumentJson(*doc)["name"].get<std::string>());
    return names;
  }
  // The text of the error report's alert, once idle time has shown it.
  std::string AlertText() {
    host_.Idle();
    const auto& asked = answers_.questions();
    const auto alert = std::find_if(asked.rbegin(), asked.rend(),
                                    [](const platform::Question& q) { return q.caption == "Vorn Conversion Error"; });
    return alert != asked.rend() ? alert->text : "<no alert>";
  }
  // True when the log holds the lines in order (its continuation lines are indented).
  bool Logged(const std::vector<std::string>& lines) {
    const std::string log = LogText();
    size_t at = 0;
    for (const std::string& line : lines) {
      at = log.find(line + "\n", at);
      if (at == std::string::npos) return false;
    }
    return true;
  }
};

TEST_F(NonAsciiNames, DocumentsAreOpenedByTheirNamesAndConverted) {
  const std::vector<uint8_t> bytes = PlainDocument();
  Convert({Write(kLatin, bytes), Write(kJapanese, bytes)});
  EXPECT_EQ(LastOpenResult, 0);
  EXPECT_EQ(ErrorCount(), 0) << ErrorListText();
  EXPECT_EQ(DocumentNames(), (std::vector<std::string>{std::string(kLatin) + ".qxp", std::string(kJapanese) + ".qxp"}));
  const std::string log = LogText();
  for (const char* name : kNames)
    EXPECT_NE(log.find("Document Name:" + Shown(name) + ".indd\n"), std::string::npos) << name << "\n" << log;
}

TEST_F(NonAsciiNames, AFileTheHostCannotOpenIsReportedUnderItsHeader) {
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    ClearErrorList();
    host_.InjectFailure<fn::XTOpenFile>(hostapi::kErrFileNotFound, 1);
    Convert({Write(name, PlainDocument()), Write("next", PlainDocument())});
    // The document that could not be opened is named; the batch goes on with the next one.
    const std::string entry = "\nDocument: " + Shown(name) +
                              "\n-- Error --\nThe document could not be opened.The file cannot be found.   [-43]";
    EXPECT_EQ(ErrorListText(), entry);
    EXPECT_TRUE(Logged({"Document: " + Shown(name), "-- Error --",
                        "The document could not be opened.The file cannot be found.   [-43]"}));
    EXPECT_EQ(DocumentNames().back(), "next.qxp");
    EXPECT_EQ(AlertText(), entry + "\n\nTotal Errors = 1");
  }
}

TEST_F(NonAsciiNames, AFileThatIsGoneIsReportedToo) {
  const std::string path = Write(kJapanese, PlainDocument());
  const std::string kept = Write("kept", PlainDocument());
  answers_.PushFiles(platform::FileChoice::Files({path, kept}));
  // The file disappears after it was chosen, before the host opens it.
  std::filesystem::remove(path);
  ASSERT_TRUE(host_.ChooseMenuItem(u"Convert InDesign\u00ae Document"));
  EXPECT_NE(ErrorListText().find("\nDocument: " + Shown(kJapanese) + "\n-- Error --\nThe document could not be opened."),
            std::string::npos)
      << ErrorListText();
  EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(NonAsciiNames, ErrorHeadersShowTheNameInTheReportTheAlertAndTheLog) {
  const std::vector<uint8_t> junk(4096, 0x41);
  Convert({Write(kLatin, junk), Write(kJapanese, junk)});
  std::string expected;
  for (const char* name : kNames) {
    const std::string entry = "\nDocument: " + Shown(name) + "\n-- Error --\nUnreconized Document Format.";
    EXPECT_TRUE(Logged({"Document: " + Shown(name), "-- Error --", "Unreconized Document Format."})) << name;
    expected += (expected.empty() ? "" : "\n\n") + entry;
  }
  EXPECT_EQ(ErrorListText(), expected);
  EXPECT_EQ(AlertText(), expected + "\n\nTotal Errors = 2");
}

TEST_F(NonAsciiNames, TheOversizePageReportShowsTheNameAsItsHeaderDoes) {
  const std::vector<uint8_t> poster = PlainDocument(3500);
  Convert({Write(kLatin, poster), Write(kJapanese, poster)});
  const std::string report = ErrorListText();
  for (const char* name : kNames) {
    const std::string entry = "\nDocument: " + Shown(name) + "\n-- Error --\nPage Size too Big!\n" +
                              "-------------------------\n" + Shown(name) + ".indd\n 49in X  49in\n";
    EXPECT_NE(report.find(entry), std::string::npos) << name << "\n" << report;
    EXPECT_TRUE(Logged({"Page Size too Big!", "-------------------------", Shown(name) + ".indd"})) << name;
  }
  EXPECT_NE(AlertText().find(Shown(kJapanese) + ".indd"), std::string::npos);
}

}  // namespace
}  // namespace vorn::test
