// The module's own dialog templates: the Conversion Options dialog in its three languages and
// the progress dialog with the logo.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "framework/KVDialog.h"
#include "framework/LocalizedStrings.h"
#include "platform/DialogsResources.h"
#include "support/TestSupport.h"

namespace {

// Templates are looked up under this handle; SetUp passes it to InitDialogModule and TearDown
// unregisters the resources kept under it.
constexpr HINSTANCE kModule = 0x6161;

class ModuleTemplates : public ::testing::Test {
 protected:
  void SetUp() override { vorn::InitDialogModule(kModule); }
  // Windows go first, then the module, then its resources. LanguageStringOffset goes back to 0
  // because the first test leaves it at the last language's offset, which would change the strings
  // any later test loads.
  void TearDown() override {
    platform::ResetWindows();
    vorn::ShutdownDialogModule();
    platform::UnregisterDialogResources(kModule);
    vorn::LanguageStringOffset = 0;
  }
  // Maps each item id to its template. Several items share id -1, so the map keeps only the last
  // of them, and the English label check depends on that for its -1 entry.
  static std::map<int, const platform::DialogItemTemplate*> ItemsById(const platform::DialogTemplate& t) {
    std::map<int, const platform::DialogItemTemplate*> items;
    for (const auto& item : t.items) items[item.id] = &item;
    return items;
  }
  static std::string Text(HWND h) {
    char buf[256];
    GetWindowTextA(h, buf, sizeof buf);
    return buf;
  }
};

TEST_F(ModuleTemplates, TheOptionsDialogHasItsItemsInEveryLanguage) {
  // These are the fifteen ids every language must have, no more and no fewer; items with id -1 are
  // skipped before the compare.
  const std::set<int> ids = {1, 2, 200, 201, 202, 203, 209, 210, 211, 212, 220, 221, 222, 1017, 1018};
  // Each language is its own template, numbered 24404 plus the offset, so offset 100 looks up the
  // template numbered 24504.
  for (int32_t offset : {0, 100, 300}) {
    const std::string name = platform::NumberedResourceName(24404 + offset);
    const platform::DialogTemplate* t = platform::FindDialogTemplate(kModule, name.c_str());
    ASSERT_NE(t, nullptr) << name;
    EXPECT_EQ(t->width, 331);
    EXPECT_EQ(t->height, 154);
    EXPECT_STREQ(t->fontName, "MS Sans Serif");
    std::set<int> found;
    for (const auto& item : t->items)
      if (item.id != -1) found.insert(item.id);
    EXPECT_EQ(found, ids) << name;
    const auto items = ItemsById(*t);
    // BS_TYPEMASK keeps only the button kind, so WS_VISIBLE, WS_TABSTOP and other flags do not
    // spoil the compare.
    EXPECT_EQ(items.at(1)->style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    for (int radio : {201, 202, 203, 210, 211, 212})
      EXPECT_EQ(items.at(radio)->style & BS_TYPEMASK, BS_RADIOBUTTON);
    for (int check : {220, 221, 222, 1017, 1018})
      EXPECT_EQ(items.at(check)->style & BS_TYPEMASK, BS_CHECKBOX);
    // Masking with both flags and expecting WS_DISABLED alone shows that item 221 has WS_DISABLED
    // but not WS_VISIBLE.
    EXPECT_EQ(items.at(221)->style & (WS_VISIBLE | WS_DISABLED), WS_DISABLED);  // hidden and disabled
    // The caption is the title string of the same language.
    vorn::LanguageStringOffset = offset;
    char title[vorn::kLocalizedStringBufferSize];
    // With the offset set just above, the same string ids load this language's text; TearDown puts
    // the offset back to 0.
    vorn::LoadLocalizedString(21000, 4, title);
    EXPECT_STREQ(t->caption, title) << name;
  }
}

TEST_F(ModuleTemplates, TheEnglishOptionsDialogUsesTheSystemsLabels) {
  const platform::DialogTemplate* t = platform::FindDialogTemplate(kModule, "#24404");
  ASSERT_NE(t, nullptr);
  const auto items = ItemsById(*t);
  const std::map<int, std::string> labels = {
      {1, "OK"},
      {2, "Cancel"},
      {200, "Text Attributes"},
      {201, "Use Styles"},
      {202, "Plain Text"},
      {203, "Empty Box"},
      {209, "Picture Previews"},
      {210, "Use Picture"},
      {211, "Gray Preview"},
      {212, "Empty Box"},
      {-1, "Post Conversion Fix Options"},
      {220, "Grow Overflowed Text Boxes"},
      {221, "Extract Embedded  Images"},
      {222, "Auto Adjust Tables"},
      {1017, "Linked Text Boxes"},
      {1018, "Items with Run Around Specified"},
  };
  for (const auto& [id, label] : labels) EXPECT_EQ(items.at(id)->text, label) << id;
  EXPECT_STREQ(t->caption, "Conversion Options");
}

TEST_F(ModuleTemplates, TheOptionsDialogRunsOnTheEngine) {
  // The scripted dialog first runs the checks inside the live dialog, then clicks item 2 to close
  // it.
  vorn::test::ScriptedAnswerer answers;
  answers.PushDialog({platform::DialogEvent::Run([](HWND dlg) {
                        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, 221)));
                        // Focus lands on item 1, the template's BS_DEFPUSHBUTTON, because the
                        // procedure below returns 1 from WM_INITDIALOG.
                        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 1));
                      }),
                      platform::DialogEvent::ClickItem(2)});
  // A minimal procedure: ids 1 and 2 end the dialog with their own id, and DialogBoxParamA returns
  // that id.
  struct Proc {
    static INT_PTR Run(HWND h, UINT m, WPARAM w, LPARAM) {
      if (m == WM_INITDIALOG) return 1;
      if (m == WM_COMMAND && (LOWORD(w) == 1 || LOWORD(w) == 2)) return EndDialog(h, LOWORD(w));
      return 0;
    }
  };
  // #24704 is the offset-300 copy; the Cancel click makes the run return 2.
  EXPECT_EQ(DialogBoxParamA(kModule, "#24704", 0, &Proc::Run, 0), 2);
  // The question the engine records for the dialog carries the caption of that copy.
  EXPECT_EQ(answers.questions().at(0).caption, "Konvertierungsoptionen");
}

TEST_F(ModuleTemplates, TheProgressDialogHasItsControlsAndTheLogo) {
  struct Proc {
    static INT_PTR Run(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG ? 1 : 0; }
  };
  // Nothing here destroys the modeless dialog; ResetWindows in TearDown clears it.
  const HWND dlg = CreateDialogParamA(kModule, "PROGDLOG", 0, &Proc::Run, 0);
  ASSERT_NE(dlg, 0u);
  EXPECT_EQ(Text(dlg), "Converting");
  // The style lacks WS_SYSMENU, so the dialog has no system menu.
  EXPECT_EQ(platform::WindowStyle(dlg) & WS_SYSMENU, 0u);
  EXPECT_EQ(platform::WindowClassName(GetDlgItem(dlg, 201)), "msctls_progress32");
  // With FALSE, PBM_GETRANGE answers the upper limit, here 100.
  EXPECT_EQ(SendMessageA(GetDlgItem(dlg, 201), PBM_GETRANGE, FALSE, 0), 100);
  EXPECT_EQ(Text(GetDlgItem(dlg, 1021)), "Cancel");
  EXPECT_EQ(Text(GetDlgItem(dlg, 1022)), "||");
  EXPECT_EQ(Text(GetDlgItem(dlg, 300)), "");
  // The logo static takes the bitmap's size.
  const HWND logo = GetDlgItem(dlg, 1009);
  const platform::BitmapResource* bitmap = platform::StaticControlBitmap(logo);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_STREQ(bitmap->name, "CVLOGO");
  EXPECT_EQ(bitmap->bitsPerPixel, 24);
  RECT r{};
  GetWindowRect(logo, &r);
  EXPECT_EQ(r.right - r.left, 106);
  EXPECT_EQ(r.bottom - r.top, 27);
  // Each row is a string with one character per pixel, so 27 rows of 106 characters match the 106
  // by 27 window.
  ASSERT_EQ(bitmap->rows.size(), 27u);
  int ink = 0;
  for (int y = 0; y < 27; ++y) {
    EXPECT_EQ(std::strlen(bitmap->rows[size_t(y)]), 106u) << y;
    // Counting foreground pixels shows the logo is not blank.
    for (int x = 0; x < 106; ++x) ink += platform::BitmapPixel(*bitmap, x, y) == bitmap->foreground;
  }
  EXPECT_GT(ink, 0);
  // x 106 is one past the last column, and BitmapPixel answers 0 there.
  EXPECT_EQ(platform::BitmapPixel(*bitmap, 106, 0), 0u);  // outside
  // Centred on the screen (DS_CENTER).
  GetWindowRect(dlg, &r);
  // 1024 is the screen width these tests use; a dialog 300 pixels wide would sit at left 362.
  EXPECT_EQ(r.left, (1024 - (r.right - r.left)) / 2);
}

}  // namespace
