// The file-open dialog of the batch driver, the window centring and the host window display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Win/FileDialog.h"
#include "Win/FileRecords.h"
#include "Win/PlatformHooks.h"
#include "Win/WindowPlacement.h"
#include "framework/KVPathText.h"
#include "platform/GlobalMemory.h"
#include "support/TestSupport.h"

namespace {

using platform::FileChoice;

// The literal's own closing NUL supplies the empty string that ends the filter list.
constexpr const char kFilter[] = "InDesign Files\0*.indd\0";

// Takes exactly count units, so a record's text needs no terminator.
std::u16string Units(const vorn::TextRec& r) { return std::u16string(r.units, size_t(r.count)); }

class ChooseFiles : public ::testing::Test {
 protected:
  // Counts the global blocks first so that TearDown can check that every block the dialog took has
  // been given back.
  void SetUp() override { liveBefore = platform::LiveGlobalBlocks(); }
  void TearDown() override {
    vorn::FreeMemHandle(records);
    EXPECT_EQ(platform::LiveGlobalBlocks(), liveBefore);  // the dialog's buffers are freed
    platform::ResetWindows();
  }
  // Answers 0 when files were taken into records. It answers -1 on cancel, on failure or when no
  // file is left, and in those cases it sets records to 0.
  int16_t Choose(int32_t multiple) {
    return vorn::ChooseFilesToOpen("Open InDesign", kFilter, &records, multiple);
  }
  // The pointers are only good while the handle is locked, so each test calls this between
  // LockMemHandle and UnlockMemHandle.
  std::vector<const vorn::FileRecord*> Records() {
    std::vector<const vorn::FileRecord*> out;
    for (int32_t i = 0; i < vorn::MemHandleCount(records); ++i)
      out.push_back(static_cast<const vorn::FileRecord*>(vorn::MemHandleElementAt(records, i, 0)));
    return out;
  }
  // The alerts shown.
  std::vector<platform::Question> Alerts() const {
    std::vector<platform::Question> out;
    // The file question is recorded too, so only MessageBox questions count as alerts.
    for (const auto& q : answers.questions())
      if (q.kind == platform::Question::Kind::MessageBox) out.push_back(q);
    return out;
  }

  size_t liveBefore = 0;
  // 0xBAD is never a result of Choose, so a 0 afterwards proves that Choose wrote it.
  vorn::MemHandle records = 0xBAD;
  vorn::test::ScriptedAnswerer answers;
};

TEST_F(ChooseFiles, OneFileOfAMultipleChoiceIsItsWholePath) {
  answers.PushFiles(FileChoice::Files({"C:\\Work\\Jobs\\cover.indd"}));
  ASSERT_EQ(Choose(1), 0);
  vorn::LockMemHandle(records);
  const auto r = Records();
  ASSERT_EQ(r.size(), 1u);
  // A single file keeps its whole path in both name and path; the encoding is 0 and fileSpec is
  // all zero bytes.
  EXPECT_EQ(Units(r[0]->name), u"C:\\Work\\Jobs\\cover.indd");
  EXPECT_EQ(Units(r[0]->path), u"C:\\Work\\Jobs\\cover.indd");
  EXPECT_EQ(r[0]->name.encoding, 0);
  EXPECT_EQ(r[0]->path.encoding, 0);
  EXPECT_EQ(std::vector<uint8_t>(r[0]->fileSpec, r[0]->fileSpec + sizeof r[0]->fileSpec),
            std::vector<uint8_t>(sizeof r[0]->fileSpec, 0));
  vorn::UnlockMemHandle(records);
  vorn::MemHandleInfo info{};
  vorn::GetMemHandleInfo(records, &info);
  // Each record takes 4404 bytes, and the handle grows one element at a time.
  EXPECT_EQ(info.elementSize, 4404);
  EXPECT_EQ(info.growStep, 1);
  const platform::Question& q = answers.questions().at(0);
  EXPECT_EQ(q.caption, "Open InDesign");
  EXPECT_EQ(q.text, "InDesign Files|*.indd");
  EXPECT_TRUE(q.multiple);
}

TEST_F(ChooseFiles, ThreeFilesOfOneFolderAreFolderSeparatorAndName) {
  // The folder and each name are joined back into a whole path, one record per file.
  answers.PushFiles(FileChoice::Files({"D:\\Job\\a.indd", "D:\\Job\\b b.indd", "D:\\Job\\c.indd"}));
  ASSERT_EQ(Choose(1), 0);
  vorn::LockMemHandle(records);
  const auto r = Records();
  ASSERT_EQ(r.size(), 3u);
  const std::u16string expected[] = {u"D:\\Job\\a.indd", u"D:\\Job\\b b.indd", u"D:\\Job\\c.indd"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Units(r[i]->name), expected[i]);
    EXPECT_EQ(Units(r[i]->path), expected[i]);
  }
  vorn::UnlockMemHandle(records);
}

TEST_F(ChooseFiles, FilesAtADrivesRootGetOneSeparator) {
  answers.PushFiles(FileChoice::Files({"E:\\a.indd", "E:\\b.indd"}));
  ASSERT_EQ(Choose(1), 0);
  vorn::LockMemHandle(records);
  EXPECT_EQ(Units(Records()[1]->path), u"E:\\b.indd");
  vorn::UnlockMemHandle(records);
}

TEST_F(ChooseFiles, NonAsciiNamesSurviveAsTheirUnits) {
  // UTF-8 paths hold a two-byte, a three-byte and a four-byte character, plus a lone 0xE9 byte
  // that is not valid UTF-8.
  const std::vector<std::string> paths = {"C:\\Work\\Caf\xC3\xA9.indd",
                                          "C:\\Work\\\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.indd",
                                          "C:\\Work\\\xF0\x9F\x93\x84 note.indd", "C:\\Work\\old\xE9.indd"};
  answers.PushFiles(FileChoice::Files(paths));
  ASSERT_EQ(Choose(1), 0);
  vorn::LockMemHandle(records);
  const auto r = Records();
  ASSERT_EQ(r.size(), 4u);
  // Valid UTF-8 becomes UTF-16. The bad byte becomes 0xDC00 plus its value, 0xDCE9, and
  // TextRecToPath turns that unit back into 0xE9.
  EXPECT_EQ(Units(r[0]->path), u"C:\\Work\\Café.indd");
  EXPECT_EQ(Units(r[1]->path), u"C:\\Work\\日本語.indd");
  EXPECT_EQ(Units(r[2]->path), u"C:\\Work\\\U0001F4C4 note.indd");  // a surrogate pair
  EXPECT_EQ(Units(r[3]->path), u"C:\\Work\\old\xDCE9.indd");  // a byte that is not UTF-8, kept as a lone unit
  for (size_t i = 0; i < paths.size(); ++i) {                 // and each path comes back as the same bytes
    char back[600];
    // TextRecToPath answers a positive value when the path fits in back.
    ASSERT_GT(vorn::TextRecToPath(&r[i]->path, back, sizeof back), 0);
    EXPECT_EQ(std::string(back), paths[i]);
  }
  vorn::UnlockMemHandle(records);
}

TEST_F(ChooseFiles, ASingleChoiceTakesOneFile) {
  answers.PushFiles(FileChoice::Files({"C:\\x\\only.indd"}));
  ASSERT_EQ(Choose(0), 0);
  // Choose(0) asks for a single file, and the recorded question says so.
  EXPECT_EQ(vorn::MemHandleCount(records), 1);
  EXPECT_FALSE(answers.questions().at(0).multiple);
}

TEST_F(ChooseFiles, CancelOrFailureLeavesNoRecordsAndNoAlert) {
  answers.PushFiles(FileChoice::Cancel());
  // Cancel writes 0 to records. It is set back to 0xBAD afterwards so that the failure case must
  // write 0 on its own.
  EXPECT_EQ(Choose(1), -1);
  EXPECT_EQ(records, 0u);
  answers.PushFiles(FileChoice::Failure());
  records = 0xBAD;
  EXPECT_EQ(Choose(1), -1);
  EXPECT_EQ(records, 0u);
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(ChooseFiles, ASelectionTooLargeForTheBufferIsReported) {
  std::vector<std::string> many;
  // These are 300 names of 235 to 238 characters, over 71,000 bytes in all, which the dialog's
  // buffer cannot hold.
  for (int i = 0; i < 300; ++i)
    many.push_back("C:\\Work\\" + std::string(230, 'n') + std::to_string(i) + ".indd");
  answers.PushFiles(FileChoice::Files(many));
  EXPECT_EQ(Choose(1), -1);
  EXPECT_EQ(records, 0u);
  const auto alerts = Alerts();
  ASSERT_EQ(alerts.size(), 1u);
  // The alert takes the dialog's title as its caption.
  EXPECT_EQ(alerts[0].caption, "Open InDesign");
  EXPECT_NE(alerts[0].text.find("Too many files"), std::string::npos);
}

TEST_F(ChooseFiles, APathTooLongForARecordIsReportedAndTheOthersAreTaken) {
  // The folder is 403 units. With short.indd the path is 414 units and fits; the 205-unit long
  // name makes it 609, past the 512-unit limit.
  const std::string folder = "C:\\" + std::string(400, 'f');
  const std::string longName = std::string(200, 'n') + ".indd";
  answers.PushFiles(FileChoice::Files({folder + "\\short.indd", folder + "\\" + longName}));
  ASSERT_EQ(Choose(1), 0);
  // The short file is kept, and only the long one is left out and reported.
  EXPECT_EQ(vorn::MemHandleCount(records), 1);
  const auto alerts = Alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].text.find("too long"), std::string::npos);

  // When no file is left, the choice answers like a cancel, after the report.
  vorn::FreeMemHandle(records);
  // records was freed above because Choose writes a new handle into it; this time the only file is
  // too long.
  answers.PushFiles(FileChoice::Files({folder + "\\" + longName}));
  EXPECT_EQ(Choose(1), -1);
  EXPECT_EQ(records, 0u);
  EXPECT_EQ(Alerts().size(), 2u);
}

TEST_F(ChooseFiles, ThePathLimitIsTheTextRecordsRoom) {
  // 3 + 504 + 5 = 512 units, exactly the room in a record's path, so the file is taken without an
  // alert.
  const std::string fits = "C:\\" + std::string(512 - 3 - 5, 'a') + ".indd";  // 512 units
  answers.PushFiles(FileChoice::Files({fits}));
  ASSERT_EQ(Choose(1), 0);
  vorn::LockMemHandle(records);
  EXPECT_EQ(Records()[0]->path.count, 512);
  vorn::UnlockMemHandle(records);
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(ChooseFiles, TheDialogIsCentredOnTheScreenOnceItIsLaidOut) {
  // Reads where the dialog sits at the moment the person is asked, which is after it has been laid
  // out.
  struct Look : vorn::test::ScriptedAnswerer {
    RECT rect{};
    platform::FileChoice ChooseFiles(const platform::Question& q) override {
      GetWindowRect(q.window, &rect);
      return FileChoice::Cancel();
    }
  };
  {
    Look look;
    Choose(1);
    // This is the default 1024 by 768 screen.
    EXPECT_EQ(look.rect.left, (1024 - platform::kFileDialogWidth) / 2);
    EXPECT_EQ(look.rect.top, (768 - platform::kFileDialogHeight) / 2);
  }
  platform::SetScreenSize(500, 400);  // smaller than the dialog: kept at the top left
  Look look;
  Choose(1);
  EXPECT_EQ(look.rect.left, 0);
  EXPECT_EQ(look.rect.top, 0);
}

class Placement : public ::testing::Test {
 protected:
  void TearDown() override { platform::ResetWindows(); }
  // Creates a visible popup with no owner, at the given place and size.
  static HWND Window(int x, int y, int width, int height) {
    return CreateWindowExA(0, "Plain", "", WS_POPUP | WS_VISIBLE, x, y, width, height, 0, 0, 0, nullptr);
  }
  static RECT RectOf(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
  }
};

TEST_F(Placement, CentringFollowsTheReferenceAndStaysOnTheDevice) {
  // Each case gives a reference rectangle (all zero for the screen), the top flag, the window size
  // and the expected place. A negative place becomes 0. Only a place that is not negative is
  // pulled back from the far edge, so a very wide window can end up negative.
  struct Case {
    RECT reference;  // empty: the screen
    int top;
    int width, height;
    LONG x, y;
  } cases[] = {
      {{0, 0, 0, 0}, 0, 300, 200, 362, 284},           // the screen's middle
      {{0, 0, 0, 0}, 1, 300, 200, 362, 20},            // near the top
      {{100, 50, 500, 450}, 0, 200, 100, 200, 200},    // the reference's middle
      {{800, 600, 1200, 900}, 0, 300, 200, 724, 568},  // overhanging: pulled back onto the device
      {{0, 0, 0, 0}, 0, 1200, 900, 0, 0},              // wider than the device, centred negative: 0
      {{500, 0, 1500, 100}, 0, 1200, 50, -176, 25},    // wider, centred at 400: pulled back past 0
      {{-300, -200, 100, 100}, 0, 200, 100, 0, 0},     // negative places become 0
  };
  // The overhanging case centres at 850, 650 and moves to 1024 - 300 = 724 and 768 - 200 = 568.
  // The wide case centres at 400 and is pulled back to 1024 - 1200 = -176. A 1200-wide window
  // centred on the screen lands at -88 and becomes 0.
  for (const Case& c : cases) {
    const HWND w = Window(5, 5, c.width, c.height);
    // A reference whose right edge is 0 means the screen, which is passed as window 0.
    const bool screen = c.reference.right == 0;
    const HWND ref = screen ? 0
                            : Window(c.reference.left, c.reference.top, c.reference.right - c.reference.left,
                                     c.reference.bottom - c.reference.top);
    EXPECT_TRUE(vorn::CenterWindowOnScreen(w, ref, c.top));
    const RECT r = RectOf(w);
    EXPECT_EQ(r.left, c.x) << c.width << "x" << c.height << " on " << c.reference.left;
    EXPECT_EQ(r.top, c.y) << c.width << "x" << c.height << " on " << c.reference.left;
    EXPECT_EQ(r.right - r.left, c.width);  // the size stays
  }
  // An unknown window gives false, and no device context stays open after any of the calls.
  EXPECT_FALSE(vorn::CenterWindowOnScreen(0x777777, 0, 0));
  EXPECT_EQ(platform::LiveDeviceContexts(), 0u);
}

TEST_F(Placement, CentringLeavesTheZOrder) {
  // b was created later, so it is on top; centring a must not raise a above b.
  const HWND a = Window(0, 0, 100, 100);
  const HWND b = Window(0, 0, 100, 100);
  const auto before = platform::TopLevelWindowsInZOrder();
  vorn::CenterWindowOnScreen(a, 0, 0);
  EXPECT_EQ(platform::TopLevelWindowsInZOrder(), before);
  EXPECT_EQ(before.front(), b);
}

TEST_F(Placement, HostWindowsAreShownWithTheFocusOrHidden) {
  // The host window starts hidden. ShowHostWindow shows it and gives it focus when the low byte of
  // the flag is not 0, and hides it otherwise.
  const HWND native = CreateWindowExA(0, "HostDocument", "doc", WS_POPUP, 0, 0, 300, 200, 0, 0, 0, nullptr);
  hostapi::HostWindowRecord record{};
  record.nativeWindow = native;
  vorn::ShowHostWindow(&record, 1);
  EXPECT_TRUE(IsWindowVisible(native));
  EXPECT_EQ(GetFocus(), native);
  vorn::ShowHostWindow(&record, 0x100);  // only the low byte counts
  EXPECT_FALSE(IsWindowVisible(native));
  vorn::ShowHostWindow(&record, 0xFF);
  EXPECT_TRUE(IsWindowVisible(native));
  hostapi::HostWindowRecord none{};
  vorn::ShowHostWindow(&none, 1);  // no native window: nothing
  vorn::ShowHostWindow(nullptr, 1);
  // Only the native window is left, so neither empty call created a window.
  EXPECT_EQ(platform::LiveWindows(), 1u);
}

TEST(PlatformHooks, ThePairYieldsNone) {
  // PlatformPassThrough returns its value unchanged, and PlatformNoObject answers 0 for any value,
  // including 0 and -1.
  for (intptr_t v : {intptr_t(0), intptr_t(7), intptr_t(-1)}) {
    EXPECT_EQ(vorn::PlatformPassThrough(v), v);
    EXPECT_EQ(vorn::PlatformNoObject(vorn::PlatformPassThrough(v)), 0);
  }
}

}  // namespace
