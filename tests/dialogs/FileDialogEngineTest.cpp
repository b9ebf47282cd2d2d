// The stand-in file-open dialog: the buffer as the Explorer-style dialog fills it, the hook's
// messages, cancel and failures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/FileDialog.h"
#include "support/TestSupport.h"

namespace {

using platform::FileChoice;

// Holds everything the hook saw in one GetOpenFileNameA call; SetUp clears it so no test sees
// another test's messages.
struct HookSeen {
  std::vector<UINT> messages;
  HWND hookWindow = 0;
  HWND notifyFrom = 0;
  UINT notifyCode = 0;
  OPENFILENAMEA* initRecord = nullptr;
};
HookSeen gHook;

// Records each message and the window it came to. The lParam of WM_INITDIALOG is the caller's
// record, and the lParam of WM_NOTIFY is an OFNOTIFYA whose header gives the sender and the code.
// It answers 1 to everything.
UINT_PTR Hook(HWND h, UINT msg, WPARAM, LPARAM l) {
  gHook.messages.push_back(msg);
  gHook.hookWindow = h;
  if (msg == WM_INITDIALOG) gHook.initRecord = reinterpret_cast<OPENFILENAMEA*>(l);
  if (msg == WM_NOTIFY) {
    const auto* note = reinterpret_cast<const OFNOTIFYA*>(l);
    gHook.notifyFrom = note->hdr.hwndFrom;
    gHook.notifyCode = note->hdr.code;
  }
  return 1;
}

class FileDialogEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    gHook = HookSeen{};
    // The dialog gets these 260 zero bytes through lpstrFile and nMaxFile.
    buffer.assign(260, '\0');
    ofn.lStructSize = kOpenFileNameSize32;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = DWORD(buffer.size());
    // Pairs of NUL-terminated strings end in an empty one; the engine shows them to the answerer
    // as InDesign Files|*.indd.
    ofn.lpstrFilter = "InDesign Files\0*.indd\0\0";
    ofn.lpstrTitle = "Open InDesign";
    // With OFN_EXPLORER and OFN_ALLOWMULTISELECT, several files come back as the folder and then
    // each name, each NUL-terminated, ending with an empty string.
    ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ALLOWMULTISELECT;
    ofn.lpfnHook = &Hook;
  }
  void TearDown() override { platform::ResetWindows(); }
  // The strings of the buffer up to the empty one.
  std::vector<std::string> Strings() const {
    std::vector<std::string> out;
    // Each step moves past the string just taken and its NUL: for C:\tmp\job followed by a.indd,
    // the second string starts at 10 + 1 = 11.
    for (size_t i = 0; i < buffer.size() && buffer[i] != 0; i += out.back().size() + 1)
      out.emplace_back(buffer.data() + i);
    return out;
  }

  std::vector<char> buffer;
  OPENFILENAMEA ofn{};
  vorn::test::ScriptedAnswerer answers;
};

TEST_F(FileDialogEngine, OneFileIsItsWholePath) {
  answers.PushFiles(FileChoice::Files({"C:\\Work\\Jobs\\cover.indd"}));
  ASSERT_TRUE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(Strings(), std::vector<std::string>{"C:\\Work\\Jobs\\cover.indd"});
  EXPECT_EQ(ofn.nFileOffset, 13);
  EXPECT_EQ(ofn.nFileExtension, 19);
  ASSERT_EQ(answers.questions().size(), 1u);
  const platform::Question& q = answers.questions()[0];
  EXPECT_EQ(q.kind, platform::Question::Kind::FileOpen);
  EXPECT_EQ(q.caption, "Open InDesign");
  EXPECT_EQ(q.text, "InDesign Files|*.indd");
  EXPECT_TRUE(q.multiple);
}

TEST_F(FileDialogEngine, SeveralFilesAreTheFolderThenTheNames) {
  // Slash paths come back as a drive folder with backslashes; nFileOffset 11 is that 10-character
  // folder plus its NUL.
  answers.PushFiles(FileChoice::Files({"/tmp/job/a.indd", "/tmp/job/b c.indd", "/tmp/job/d.indd"}));
  ASSERT_TRUE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(Strings(), (std::vector<std::string>{"C:\\tmp\\job", "a.indd", "b c.indd", "d.indd"}));
  EXPECT_EQ(ofn.nFileOffset, 11);
}

TEST_F(FileDialogEngine, FilesAtADrivesRootNameTheRootWithItsSeparator) {
  answers.PushFiles(FileChoice::Files({"D:\\a.indd", "D:\\b.indd"}));
  ASSERT_TRUE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(Strings(), (std::vector<std::string>{"D:\\", "a.indd", "b.indd"}));
}

TEST_F(FileDialogEngine, ASingleChoiceDialogKeepsTheFirstFile) {
  // Without multi-select, only the first chosen file comes back, as one whole path.
  ofn.Flags &= ~OFN_ALLOWMULTISELECT;
  answers.PushFiles(FileChoice::Files({"C:\\x\\a.indd", "C:\\x\\b.indd"}));
  ASSERT_TRUE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(Strings(), std::vector<std::string>{"C:\\x\\a.indd"});
}

TEST_F(FileDialogEngine, ASelectionLargerThanTheBufferFailsAndTellsTheSizeNeeded) {
  std::vector<std::string> many;
  for (int i = 0; i < 40; ++i) many.push_back("C:\\Work\\document number " + std::to_string(i) + ".indd");
  answers.PushFiles(FileChoice::Files(many));
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  WORD needed = 0;
  // On FNERR_BUFFERTOOSMALL the first WORD of the buffer holds the size needed; memcpy reads it
  // without assuming the buffer is aligned.
  std::memcpy(&needed, buffer.data(), sizeof needed);
  size_t expected = std::strlen("C:\\Work") + 1 + 1;
  for (const std::string& p : many) expected += p.size() - 8 + 1;
  EXPECT_EQ(needed, expected);
}

TEST_F(FileDialogEngine, CancelAndFailureAreToldApart) {
  answers.PushFiles(FileChoice::Cancel());
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  answers.PushFiles(FileChoice::Failure());
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_DIALOGFAILURE);
  // Files in two folders cannot be written as one folder and its names, so the call fails as a
  // dialog failure.
  answers.PushFiles(FileChoice::Files({"C:\\one\\a.indd", "C:\\two\\b.indd"}));  // not one folder
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_DIALOGFAILURE);
  EXPECT_EQ(platform::LiveWindows(), 0u);
}

TEST_F(FileDialogEngine, BadRecordsFailWithoutAsking) {
  // Both bad records are rejected before anything is asked: a size of 76 gives CDERR_STRUCTSIZE
  // and an empty buffer gives CDERR_INITIALIZATION.
  ofn.lStructSize = 76;
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  ofn.lStructSize = sizeof(OPENFILENAMEA);
  ofn.nMaxFile = 0;
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
  EXPECT_TRUE(answers.questions().empty());
}

TEST_F(FileDialogEngine, TheHookHearsOfItsDialogBeforeThePersonChooses) {
  // Looks at the dialog at the moment the person is asked; by then the hook has already had
  // WM_INITDIALOG and the CDN_INITDONE notification.
  struct Look : vorn::test::ScriptedAnswerer {
    HWND window = 0;
    std::string title;
    platform::FileChoice ChooseFiles(const platform::Question& q) override {
      window = q.window;
      char text[64];
      GetWindowTextA(q.window, text, sizeof text);
      title = text;
      EXPECT_EQ(gHook.messages.size(), 2u);  // already initialised
      return FileChoice::Cancel();
    }
  } look;
  GetOpenFileNameA(&ofn);
  EXPECT_EQ(gHook.messages, (std::vector<UINT>{WM_INITDIALOG, WM_NOTIFY}));
  EXPECT_EQ(gHook.initRecord, &ofn);
  EXPECT_EQ(gHook.notifyCode, CDN_INITDONE);
  EXPECT_EQ(gHook.notifyFrom, look.window);
  EXPECT_NE(gHook.hookWindow, look.window);  // the hook runs in a child of the dialog
  EXPECT_EQ(look.title, "Open InDesign");
  EXPECT_FALSE(IsWindow(look.window));  // gone once the call returns
}

}  // namespace
