// The batch driver: the header check, the user-break question, and whole batches through the
// stand-in host (file dialog, host open, options dialog once, error report).
#include <algorithm>
#include <cstring>

#include "Common/ErrorReport.h"
#include "Common/ReadInDesign/ConversionContext.h"
#include "Win/BatchDriver.h"
#include "Win/Callbacks.h"
#include "frame/FrameFixture.h"
#include "support/IndesignFixture.h"

namespace vorn::test {
namespace {

// A paged header: GUID start in the given order, data order byte, version, "DOCUMENT" at 16.
std::vector<uint8_t> PagedHeader(bool littleEndian, int32_t major, int32_t minor) {
  std::vector<uint8_t> h(4096, 0);
  const uint8_t le[4] = {0x06, 0x06, 0xED, 0xF5}, be[4] = {0xF5, 0xED, 0x06, 0x06};
  std::memcpy(h.data(), littleEndian ? le : be, 4);
  std::memcpy(h.data() + 16, "DOCUMENT", 8);
  h[24] = littleEndian ? 1 : 2;
  auto put = [&](size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) h[at + size_t(i)] = uint8_t(uint32_t(v) >> (littleEndian ? 8 * i : 24 - 8 * i));
  };
  put(29, major);
  put(33, minor);
  return h;
}

bool Supported(const std::vector<uint8_t>& bytes) {
  ConversionContext ctx;
  EXPECT_TRUE(AttachDocImage(ctx, bytes));
  return IsSupportedInDesignFile(&ctx);
}

TEST(HeaderCheck, AcceptsVersionsUpTo7Point99InEitherOrder) {
  struct Case {
    bool littleEndian;
    int32_t major, minor;
    bool accepted;
  } cases[] = {{true, 7, 99, true}, {false, 7, 99, true}, {true, 6, 5, true}, {true, 7, 100, false},
               {false, 8, 0, false}, {true, 3, 0, true}};
  for (const Case& c : cases)
    EXPECT_EQ(Supported(PagedHeader(c.littleEndian, c.major, c.minor)), c.accepted) << c.major << "." << c.minor;
}

TEST(HeaderCheck, OldFormatNeedsOnlyDocumentAt92AndJunkIsRejected) {
  std::vector<uint8_t> old(4096, 0);
  std::memcpy(old.data() + 92, "DOCUMENT", 8);
  EXPECT_TRUE(Supported(old));
  std::vector<uint8_t> junk(4096, 0x41);
  EXPECT_FALSE(Supported(junk));
  EXPECT_FALSE(Supported(std::vector<uint8_t>(10, 0)));  // shorter than a header
  auto noText = PagedHeader(true, 5, 0);
  std::memset(noText.data() + 16, 0, 8);
  EXPECT_FALSE(Supported(noText));
}

class UserBreak : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    CurrentConversionContext = &ctx_;
    BatchAbort = 0;
    ArmBreakHandler(1);
  }
  void TearDown() override {
    CurrentConversionContext = nullptr;
    FrameTest::TearDown();
  }
  ConversionContext ctx_;
};

TEST_F(UserBreak, YesAbortsTheBatchNoSkipsTheDocumentCancelResumes) {
  struct Case {
    int button;
    int32_t batchAbort, abortFlag;
  } cases[] = {{IDYES, 1, 1}, {IDNO, 0, 1}, {IDCANCEL, 0, 0}};
  for (const Case& c : cases) {
    BatchAbort = 0;
    answers_.Push(c.button);
    OnUserBreak(&ctx_, 1);
    EXPECT_EQ(BatchAbort, c.batchAbort) << c.button;
    EXPECT_EQ(ctx_.abortFlag, c.abortFlag) << c.button;
    EXPECT_EQ(BreakHandlerArmed, 1);
  }
  EXPECT_EQ(answers_.questions().back().caption, "User Break Detected");
}

TEST_F(UserBreak, DisarmedOrUnflaggedBreaksAskNothing) {
  OnUserBreak(&ctx_, 0);
  BreakHandlerArmed = 0;
  OnUserBreak(&ctx_, 1);
  EXPECT_TRUE(answers_.questions().empty());
  EXPECT_EQ(ctx_.abortFlag, 0);
}

class Batch : public FrameTest {
 protected:
  std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const auto path = dir_.path() / "docs" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
  }
  void Convert(std::vector<std::string> files) {
    answers_.PushFiles(platform::FileChoice::Files(std::move(files)));
    ASSERT_TRUE(host_.ChooseMenuItem(u"Convert InDesign\u00ae Document"));
  }
  // The first journal entry of a host call whose note ends with the text; npos when none.
  size_t JournalIndex(const std::string& name, const std::string& noteEnd = "") const {
    const auto& journal = host_.journal();
    for (size_t i = 0; i < journal.size(); ++i) {
      const std::string& note = journal[i].note;
      if (journal[i].name == name && note.size() >= noteEnd.size() &&
          note.compare(note.size() - noteEnd.size(), noteEnd.size(), noteEnd) == 0)
        return i;
    }
    return std::string::npos;
  }
};

TEST_F(Batch, FilesFailingTheCheckAreEachReportedAndNoOptionsAreAsked) {
  StartWithMenus();
  ClearErrorList();
  std::vector<std::string> files = {WriteFile("a.indd", std::vector<uint8_t>(4096, 0x41)),
                                    WriteFile("b.indd", PagedHeader(true, 9, 0)),
                                    WriteFile("c.indd", PagedHeader(true, 8, 1))};
  Convert(files);
  EXPECT_EQ(ErrorCount(), 3);  // three unrecognised formats, each once
  const std::string& report = ErrorListText();
  EXPECT_NE(report.find("Unreconized Document Format."), std::string::npos);
  for (const char* header : {"docs\\a\n", "docs\\b\n", "docs\\c\n"})
    EXPECT_NE(report.find(header), std::string::npos) << header << " in " << report;
  EXPECT_TRUE(host_.app().dialogsRun.empty());  // no file passed the check: no options dialog
  EXPECT_EQ(BatchFileCounter, 0);
  const auto& asked = platform::AskedQuestions();
  const auto dialog = std::find_if(asked.begin(), asked.end(), [](const platform::Question& q) {
    return q.kind == platform::Question::Kind::FileOpen;
  });
  ASSERT_NE(dialog, asked.end());
  EXPECT_EQ(dialog->text, "InDesign Files|*.indd");
  EXPECT_EQ(dialog->caption, "Convert InDesign\xAE Document");  // text of the ANSI code page
}

TEST_F(Batch, ThreeFilesOfWhichTheFirstFailsTheCheck) {
  StartWithMenus();
  ClearErrorList();
  // Two small documents that pass the header check; without a root object each is salvaged:
  // a host document is made, its pages are not converted.
  FixtureDoc doc;
  doc.Add(5, 0x300);
  const FixtureFile fixture = WriteFixture(doc);
  const std::vector<std::string> files = {WriteFile("a.indd", std::vector<uint8_t>(4096, 0x41)),
                                          WriteFile("b.indd", fixture.bytes), WriteFile("c.indd", fixture.bytes)};
  host_.ClearJournal();
  Convert(files);
  EXPECT_EQ(host_.app().dialogsRun.size(), 1u);
  // Once, for the second file: after it passed the check, before its document was made.
  const size_t options = JournalIndex("XTRunPluginDialog");
  EXPECT_LT(JournalIndex("XTOpenFile", "b.indd"), options);
  EXPECT_LT(options, JournalIndex("XTNewDocument"));
  EXPECT_EQ(host_.documents().documents().size(), 2u);
  const std::string& report = ErrorListText();
  const size_t first = report.find("Unreconized Document Format.");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(report.find("Unreconized Document Format.", first + 1), std::string::npos);  // one entry
  // The first entry is a's, under its own header; b and c follow with their salvage reports.
  const size_t headerA = report.find("docs\\a\n");
  ASSERT_NE(headerA, std::string::npos) << report;
  EXPECT_LT(headerA, first);
  EXPECT_LT(first, report.find("docs\\b\n"));
  EXPECT_EQ(ErrorCount(), 3);
  EXPECT_EQ(ConvertedWindowList.size(), 2u);
}

TEST_F(Batch, CancelledOptionsEndTheBatchAndChoosingNoFileDoesNothing) {
  StartWithMenus();
  ClearErrorList();
  host_.app().dialogDriver = [](const hostsim::PluginDialogView&) { return hostsim::DialogAction::Cancel(); };
  const std::string bad = WriteFile("a.indd", std::vector<uint8_t>(4096, 0));
  const std::string good = WriteFile("b.indd", PagedHeader(true, 5, 0));
  Convert({bad, good, good});
  EXPECT_EQ(host_.app().dialogsRun.size(), 1u);  // shown once, before the second file
  EXPECT_EQ(ErrorCount(), 1);                    // the first file only
  EXPECT_TRUE(host_.documents().documents().empty());

  // The batch hid both palettes and showed them again afterwards.
  EXPECT_EQ(host_.app().commands, (std::vector<int32_t>{3110, 3114}));
  EXPECT_TRUE(host_.app().paletteVisible(0));
  EXPECT_TRUE(host_.app().paletteVisible(1));

  // Choosing no file returns at once: nothing hidden, no command.
  answers_.PushFiles(platform::FileChoice::Cancel());
  ASSERT_TRUE(host_.ChooseMenuItem(u"Convert InDesign\u00ae Document"));
  EXPECT_EQ(host_.app().commands.size(), 2u);
}

}  // namespace
}  // namespace vorn::test
