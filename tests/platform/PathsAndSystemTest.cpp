// Windows-style paths, environment folders, debug output and the answerer of the stand-in system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/Answerer.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "support/TestSupport.h"

namespace {

TEST(Paths, WindowsPathsMapOntoThisFileSystem) {
  struct Case {
    const char* windows;
    const char* native;
  } cases[] = {
      {"C:\\ProgramData\\Corvenal\\Plugins\\Logs\\Vorn9v6.log", "/ProgramData/Corvenal/Plugins/Logs/Vorn9v6.log"},
      {"d:/mixed\\separators/x.indd", "/mixed/separators/x.indd"},
      {"C:\\", "/"},
      {"/already/native", "/already/native"},
      {"relative\\name.indd", "relative/name.indd"},
      {"C:\\doubled\\\\sep", "/doubled/sep"},
  };
  // The drive letter is dropped whatever its case. Both separator kinds become '/', doubled
  // separators collapse, native paths pass unchanged and relative paths stay relative.
  for (const Case& c : cases) EXPECT_EQ(platform::ToNativePath(c.windows), c.native) << c.windows;
  // The reverse mapping prefixes drive C and turns '/' into '\\'. The round trip below keeps
  // embedded spaces.
  EXPECT_EQ(platform::ToWindowsPath("/tmp/x.indd"), "C:\\tmp\\x.indd");
  EXPECT_EQ(platform::ToNativePath(platform::ToWindowsPath("/a/b c/d")), "/a/b c/d");
}

TEST(System, EnvironmentVariableCopiesOrTellsTheSizeNeeded) {
  setenv("VORN_TEST_VARIABLE", "value", 1);
  char buf[16];
  std::memset(buf, 'x', sizeof buf);
  // When the value fits, the answer is its length without the terminator: 5 for "value".
  EXPECT_EQ(GetEnvironmentVariableA("VORN_TEST_VARIABLE", buf, sizeof buf), 5u);
  EXPECT_STREQ(buf, "value");
  char small[3] = {'a', 'b', 'c'};
  // A 3-byte buffer is too small, so the answer is the size needed including the terminator (6),
  // and the buffer is left as it was.
  EXPECT_EQ(GetEnvironmentVariableA("VORN_TEST_VARIABLE", small, sizeof small), 6u);
  EXPECT_EQ(small[0], 'a');  // nothing copied
  EXPECT_EQ(GetEnvironmentVariableA("VORN_TEST_UNSET_VARIABLE", buf, sizeof buf), 0u);
  // Removed so that later tests do not see it.
  unsetenv("VORN_TEST_VARIABLE");
}

TEST(System, AllUsersProfileHasADefaultWhenUnset) {
  const char* old = std::getenv("ALLUSERSPROFILE");
  // The value is copied into a string because unsetenv can invalidate the pointer getenv returned.
  const std::string saved = old ? old : "";
  unsetenv("ALLUSERSPROFILE");
  char buf[512];
  // Even with the variable unset, the call answers a nonzero length holding the default.
  ASSERT_GT(GetEnvironmentVariableA("ALLUSERSPROFILE", buf, sizeof buf), 0u);
  EXPECT_EQ(std::string(buf), platform::DefaultAllUsersProfile());
  // Restored only if it was set before the test.
  if (old) setenv("ALLUSERSPROFILE", saved.c_str(), 1);
}

TEST(System, TempPathEndsWithASeparator) {
  char buf[512];
  const DWORD n = GetTempPathA(sizeof buf, buf);
  ASSERT_GT(n, 0u);
  // n excludes the terminator, so buf[n - 1] is the last character.
  EXPECT_EQ(buf[n - 1], '\\');
}

TEST(System, DebugOutputReachesTheSink) {
  std::string seen;
  platform::SetDebugOutputSink([&](const std::string& s) { seen += s; });
  OutputDebugStringA("one ");
  OutputDebugStringA("two");
  // A null string adds nothing to the sink.
  OutputDebugStringA(nullptr);
  // With the sink cleared, later output is dropped, so "dropped" never reaches seen.
  platform::SetDebugOutputSink(nullptr);
  OutputDebugStringA("dropped");
  EXPECT_EQ(seen, "one two");
}

TEST(Answerer, MessageBoxesAreAnsweredByTheInstalledAnswerer) {
  vorn::test::ScriptedAnswerer answers;
  answers.Push(IDNO);
  answers.Push(IDRETRY);  // not offered by an OK box: the box's default counts
  EXPECT_EQ(MessageBoxA(0, "Continue?", "Vorn Startup", MB_YESNO | MB_ICONEXCLAMATION), IDNO);
  // IDRETRY is not among an OK box's buttons, so the default IDOK is returned. The scripted entry
  // is still used up, which is why the third box finds the script empty.
  EXPECT_EQ(MessageBoxA(0, "Done", nullptr, MB_OK), IDOK);
  EXPECT_EQ(MessageBoxA(0, "Again", "c", MB_YESNOCANCEL), IDYES);  // script ran out: default
  ASSERT_EQ(answers.questions().size(), 3u);
  EXPECT_EQ(answers.questions()[0].caption, "Vorn Startup");
  EXPECT_EQ(answers.questions()[0].buttons, (std::vector<int>{IDYES, IDNO}));
  // A null caption is recorded as "Error".
  EXPECT_EQ(answers.questions()[1].caption, "Error");
}

TEST(Answerer, ButtonSetsFollowTheStyle) {
  struct Case {
    UINT style;
    std::vector<int> buttons;
  } cases[] = {{MB_OK, {IDOK}},
               {MB_OKCANCEL, {IDOK, IDCANCEL}},
               {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
               {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
               {MB_YESNO, {IDYES, IDNO}},
               {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}},
               {MB_CANCELTRYCONTINUE, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}}};
  // MB_TOPMOST is or-ed in to show that style bits outside the button set do not change the
  // buttons.
  for (const Case& c : cases) EXPECT_EQ(platform::MessageBoxButtons(c.style | MB_TOPMOST), c.buttons) << c.style;
}

}  // namespace
