// The host document of a conversion ("CreatDoc") and its preferences ("Prefs"), checked in the
// stand-in host's saved state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Common/ErrorReport.h"
#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/Vorn_CreateObject/ConversionProgress.h"
#include "Common/Vorn_CreateObject/HostDocument.h"
#include "Public/HostWrappers.h"
#include "Win/Prefs.h"
#include "Win/ProgressDlog.h"
#include "framework/KVPathText.h"
#include "framework/LocalizedStrings.h"
#include "platform/DialogsResources.h"
#include "support/BoundHost.h"

namespace {

namespace fn = hostapi::fn;

constexpr HINSTANCE kModule = 0x7373;
constexpr double kInch = 72.0 * 65536.0;

class HostDocument : public ::testing::Test {
 protected:
  // Each test starts from default preferences, an empty error list and a zeroed table counter. The
  // document is a letter-size page in 16.16 points (8.5 by 11 inches, so 612 by 792 points), with
  // one column and a 12-point gutter (786432 / 65536).
  void SetUp() override {
    vorn::InitDialogModule(kModule);
    vorn::DefaultPrefs();
    vorn::ClearErrorList();
    vorn::TableCounter = 0;
    SetDocument("C:\\Work\\Brochure.final.indd");
    ctx.pageSize = {8.5 * kInch, 11 * kInch};
    ctx.columnCount = 1;
    ctx.gutterWidth = 786432.0;
  }
  // Any progress a test left running is closed before the dialog module shuts down. The language
  // offset is put back to 0 so that a localized layout name does not carry into the next test.
  void TearDown() override {
    vorn::CloseProgress();
    vorn::ClearErrorList();
    vorn::DefaultPrefs();
    vorn::LanguageStringOffset = 0;
    platform::ResetWindows();
    vorn::ShutdownDialogModule();
    platform::UnregisterDialogResources(kModule);
  }
  // The path goes into the context's file record, which later gives both the host document's name
  // and the progress dialog's title.
  void SetDocument(const char* path) { vorn::TextRecFromPath(&ctx.fileRecord.name, path); }
  nlohmann::json Documents() { return host->SaveState()["documents"]; }
  // The first layout of the first document. Loop tests use Documents().back() instead, because
  // created documents pile up.
  nlohmann::json Layout() { return Documents()[0]["layouts"][0]; }

  vorn::test::BoundHost host;
  vorn::test::ScriptedAnswerer answers;
  vorn::ConversionContext ctx;
};

// One successful creation leaves several things behind: a single document named after the file,
// the context pointing at the host's current document and its layout, a window, a non-zero asset
// space and a running progress. No setup objects or strings are left alive.
TEST_F(HostDocument, MakesTheDocumentWithItsLayoutWindowAndProgress) {
  ASSERT_EQ(vorn::CreateHostDocument(&ctx), 0);
  const nlohmann::json docs = Documents();
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0]["name"], "Brochure.final.qxp");
  EXPECT_EQ(docs[0]["preferences"],
            nlohmann::json({{"autoPageInsertion", "off"}, {"autoSaveMinutes", 0}}));  // nothing else yet
  const nlohmann::json layout = Layout();
  EXPECT_EQ(layout["name"], "Layout 1");
  EXPECT_EQ(layout["type"], "XDOC");
  // 8.5 in times 72 gives 612 points, and 11 in gives 792. The gutter of 786432 / 65536 gives 12.
  EXPECT_EQ(layout["pageWidth"], 612.0);
  EXPECT_EQ(layout["pageHeight"], 792.0);
  EXPECT_EQ(layout["facingPages"], false);
  EXPECT_EQ(layout["columns"], 1);
  EXPECT_EQ(layout["gutter"], 12.0);
  EXPECT_EQ(layout["margins"], nlohmann::json({0.0, 0.0, 0.0, 0.0}));

  EXPECT_EQ(ctx.hostDocumentId, vorn::XTCurrentDocumentId());
  EXPECT_EQ(ctx.hostDocument, vorn::XTDocumentRefOfId(ctx.hostDocumentId));
  int32_t layoutRef = 0;
  ASSERT_EQ(vorn::XTLayoutOfDocument(ctx.hostDocument, &layoutRef), 0);
  EXPECT_EQ(ctx.hostLayout, layoutRef);
  ASSERT_NE(ctx.documentWindow, nullptr);
  EXPECT_NE(ctx.assetSpace, 0);
  // After a successful creation the host's conversion mode reads -1. After a refused document it
  // is 0.
  EXPECT_EQ(host->app().conversionMode, -1);
  // Zero live setups and strings means the creation released every setup and string it asked the
  // host for.
  EXPECT_EQ(host->documents().liveSetups(), 0u);
  EXPECT_EQ(host->liveStrings(), 0u);
  // The progress runs, its dialog owned by the document's window.
  EXPECT_TRUE(vorn::ProgressIsOn());
  ASSERT_NE(vorn::CurrentProgressDialog(), nullptr);
  EXPECT_EQ(vorn::CurrentProgressDialog()->ParentWindow(), HWND(ctx.documentWindow->nativeWindow));
  EXPECT_STREQ(vorn::CurrentProgressDialog()->Title(), "Converting Brochure.final.indd");
  EXPECT_EQ(vorn::ErrorCount(), 0);
}

// Width and height are each clamped on their own: 24 in at most with facing pages, 48 in without.
// Each case below shows which limit applies.
TEST_F(HostDocument, PageSizesAreCutToWhatTheHostTakes) {
  struct Case {
    double width, height;
    int32_t facing;
    double createdWidth, createdHeight;  // points
  };
  const Case cases[] = {
      {30, 20, 1, 24 * 72, 20 * 72},  // facing pages: 24 in at most
      {30, 20, 0, 30 * 72, 20 * 72},  // single-sided: 48 in at most
      {10, 50, 0, 10 * 72, 48 * 72},
      {60, 60, 0, 48 * 72, 48 * 72},
  };
  // Each successful creation leaves a progress running, so it is closed before the next one is
  // made.
  for (const Case& c : cases) {
    vorn::CloseProgress();
    ctx.pageSize = {c.width * kInch, c.height * kInch};
    ctx.facingPages = c.facing;
    ASSERT_EQ(vorn::CreateHostDocument(&ctx), 0);
    const nlohmann::json layout = Documents().back()["layouts"][0];
    EXPECT_EQ(layout["pageWidth"], c.createdWidth) << c.width;
    EXPECT_EQ(layout["pageHeight"], c.createdHeight) << c.height;
    EXPECT_EQ(layout["facingPages"], c.facing != 0);
    // The cut size stays in the context for the later stages.
    EXPECT_EQ(ctx.pageSize.width, c.createdWidth * 65536.0);
    EXPECT_EQ(ctx.pageSize.height, c.createdHeight * 65536.0);
  }
}

// Only the directory and the last extension are dropped before ".qxp" is added, so
// "Brochure.final" keeps its inner dot. A name without an extension just gets ".qxp" appended.
TEST_F(HostDocument, TheDocumentIsNamedAfterTheFileWithQxp) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\Work\\Brochure.final.indd", "Brochure.final.qxp"},
      {"D:\\Men\xC3\xBCs\\Caf\xC3\xA9 Men\xC3\xBC.indd", "Caf\xC3\xA9 Men\xC3\xBC.qxp"},
      {"C:\\Work\\NoExtension", "NoExtension.qxp"},
  };
  for (const auto& [path, name] : cases) {
    vorn::CloseProgress();
    SetDocument(path.c_str());
    // Multi-byte UTF-8 in the file name must pass through to the document name unchanged.
    ASSERT_EQ(vorn::CreateHostDocument(&ctx), 0);
    EXPECT_EQ(Documents().back()["name"], name);
  }
  // The progress dialog's title keeps the non-ASCII name as well.
  SetDocument("D:\\Men\xC3\xBCs\\Caf\xC3\xA9.indd");
  vorn::CloseProgress();
  ASSERT_EQ(vorn::CreateHostDocument(&ctx), 0);
  EXPECT_STREQ(vorn::CurrentProgressDialog()->Title(), "Converting Caf\xC3\xA9.indd");
}

TEST_F(HostDocument, TheLayoutNameFollowsTheInterfaceLanguage) {
  // The offset shifts which localized strings are used, so the layout gets another language's
  // default name.
  vorn::LanguageStringOffset = 100;
  ASSERT_EQ(vorn::CreateHostDocument(&ctx), 0);
  EXPECT_EQ(Layout()["name"], "Mise en page 1");
}

TEST_F(HostDocument, TheWindowShowsOnlyForOneFileWithTheWindowBitSet) {
  struct Case {
    int32_t multiFile, displayMode;
    bool visible;
  };
  // The window is visible only when multiFileBatch is 0 and displayMode has its 2 bit set. So 3
  // (binary 11) and 2 show the window, while 1 (binary 01), or any multi-file batch, hides it.
  const Case cases[] = {{0, 3, true}, {0, 2, true}, {0, 1, false}, {1, 3, false}, {1, 2, false}};
  for (const Case& c : cases) {
    vorn::CloseProgress();
    ctx.multiFileBatch = c.multiFile;
    vorn::ConversionOptions.displayMode = c.displayMode;
    ASSERT_EQ(vorn::CreateHostDocument(&ctx), 0);
    EXPECT_EQ(Documents().back()["windowVisible"], c.visible) << c.multiFile << " " << c.displayMode;
  }
}

TEST_F(HostDocument, ARefusedDocumentIsReportedTwiceAndNothingIsLeft) {
  // A kErrBadParam failure is injected into XTNewDocument.
  host->InjectFailure<fn::XTNewDocument>(hostapi::kErrBadParam, 1);
  // -4 is what CreateHostDocument answers for a refused host call. The setup and layout tests
  // below expect it too.
  EXPECT_EQ(vorn::CreateHostDocument(&ctx), -4);
  EXPECT_EQ(vorn::ErrorCount(), 2);
  const std::string errors = vorn::ErrorListText();
  // The entry names the file path without its extension. Finding it at offset 0, and again from
  // offset 1, proves the list starts with it and holds it twice.
  const std::string entry = "\nDocument: C:\\Work\\Brochure.final\n-- Error --\nHost Error/Result Code.";
  EXPECT_EQ(errors.find(entry), 0u) << errors;
  EXPECT_NE(errors.find(entry, 1), std::string::npos) << errors;
  // After the failure nothing is left: no window, no document, no live setups or strings, and no
  // progress. The conversion mode reads 0.
  EXPECT_EQ(ctx.documentWindow, nullptr);
  EXPECT_TRUE(Documents().empty());
  EXPECT_EQ(host->documents().liveSetups(), 0u);
  EXPECT_EQ(host->liveStrings(), 0u);
  EXPECT_FALSE(vorn::ProgressIsOn());
  EXPECT_EQ(host->app().conversionMode, 0);
}

// The document exists before XTNewLayout is called, so a refused layout makes CreateHostDocument
// close that document once. It still reports two errors.
TEST_F(HostDocument, ARefusedLayoutClosesTheHalfMadeDocument) {
  host->InjectFailure<fn::XTNewLayout>(hostapi::kErrBadParam, 1);
  EXPECT_EQ(vorn::CreateHostDocument(&ctx), -4);
  EXPECT_EQ(vorn::ErrorCount(), 2);
  EXPECT_EQ(host->CountCalls<fn::XTCloseDocument>(), 1u);
  EXPECT_TRUE(Documents().empty());
  EXPECT_EQ(ctx.documentWindow, nullptr);
}

// A refused setup stops the creation before XTNewDocument is ever called, and only one error is
// reported.
TEST_F(HostDocument, WithoutASetupNoDocumentIsMade) {
  host->InjectFailure<fn::XTNewDocumentSetup>(hostapi::kErrBadParam, 1);
  EXPECT_EQ(vorn::CreateHostDocument(&ctx), -4);
  EXPECT_EQ(vorn::ErrorCount(), 1);
  EXPECT_EQ(host->CountCalls<fn::XTNewDocument>(), 0u);
  EXPECT_TRUE(Documents().empty());
}

// When XTAssetSpaceOf answers 0, the document counts as having no asset space. CreateHostDocument
// then answers -999, logs one error and leaves no progress running.
TEST_F(HostDocument, AMissingAssetSpaceIsReported) {
  host->InjectFailure<fn::XTAssetSpaceOf>(0, 1);
  EXPECT_EQ(vorn::CreateHostDocument(&ctx), -999);
  EXPECT_EQ(vorn::ErrorCount(), 1);
  EXPECT_NE(vorn::ErrorListText().find("-- Error --\nError Retrieving Asset Space from current document."),
            std::string::npos);
  EXPECT_FALSE(vorn::ProgressIsOn());
}

// The document is created first, because the layout-level setters are skipped without a current
// document (see the last test).
TEST_F(HostDocument, PreferencesGoToTheHostInOrderWithTheContextsValues) {
  ASSERT_EQ(vorn::CreateHostDocument(&ctx), 0);
  // Horizontal unit 2 and vertical unit 5 come out as agates and decimalInches in the preferences
  // checked below.
  ctx.measureUnits = {2, 5};
  // 16.16 fractions: 65536 is 100 %.
  const int32_t pct[5] = {24576, 40960, 16384, 32768, 49152};  // 37.5, 62.5, 25, 50, 75 %
  // pct[0] becomes the superscript offset and pct[1] its two scales. pct[2] and pct[3] do the same
  // for subscript, and pct[4] gives both small-caps scales. For example, 24576 / 65536 gives 37.5.
  std::copy(pct, pct + 5, ctx.textPercentages);
  ctx.textPrefFlag = 1;
  // The baseline grid values are 16.16 points: 12 * 65536 gives an increment of 12, and 32768
  // gives a start of 0.5.
  ctx.pref1375Lengths[0] = 12 * 65536;
  ctx.pref1375Lengths[1] = 32768;
  // The journal is cleared so that only the calls made by ApplyDocumentPreferences are checked.
  host->ClearJournal();
  vorn::ApplyDocumentPreferences(&ctx);

  const std::vector<std::string> setters = {
      "XTSetLigatures",        "XTSetMeasurementUnits",      "XTSetSuperscript",    "XTSetSubscript",
      "XTSetSmallCaps",        "XTSetKeepMasterItemChanges", "XTSetShowInvisibles", "XTSetGridsShown",
      "XTSetBaselineGridIncrement", "XTSetBaselineGridStart"};
  std::vector<std::string> called;
  // Only the known setters are kept, in the order the host saw them, and each must have returned
  // status 0.
  for (const auto& e : host->journal()) {
    if (std::find(setters.begin(), setters.end(), e.name) == setters.end()) continue;
    called.emplace_back(e.name);
    EXPECT_EQ(e.status, 0) << e.name;
  }
  EXPECT_EQ(called, setters);
  // Each setter is followed by exactly one XTCheckStatus call.
  EXPECT_EQ(host->CountCalls<fn::XTCheckStatus>(), setters.size());

  // The whole of both preference objects: every value under the name of what it is.
  const nlohmann::json doc = Documents()[0];
  EXPECT_EQ(doc["preferences"],
            nlohmann::json({{"autoPageInsertion", "off"},
                            {"autoSaveMinutes", 0},
                            {"ligatures", true},
                            {"measurementUnits", {{"horizontal", "agates"}, {"vertical", "decimalInches"}}},
                            {"superscript", {{"offset", 37.5}, {"horizontalScale", 62.5}, {"verticalScale", 62.5}}},
                            {"subscript", {{"offset", 25.0}, {"horizontalScale", 50.0}, {"verticalScale", 50.0}}},
                            {"smallCaps", {{"horizontalScale", 75.0}, {"verticalScale", 75.0}}},
                            {"baselineGridIncrement", 12.0},
                            {"baselineGridStart", 0.5}}));
  // XTSetGridsShown leaves both the baseline grid and the page grid hidden.
  EXPECT_EQ(doc["layouts"][0]["preferences"], nlohmann::json({{"keepMasterItemChanges", true},
                                                              {"showInvisibles", true},
                                                              {"baselineGridShown", false},
                                                              {"pageGridShown", false}}));
}

// With no document created, the setter answers 0 without calling the host.
TEST_F(HostDocument, WithoutACurrentDocumentTheLayoutSettingIsSkipped) {
  EXPECT_EQ(vorn::SetKeepMasterItemChanges(1), 0);
  EXPECT_EQ(host->CountCalls<fn::XTSetKeepMasterItemChanges>(), 0u);
}

}  // namespace
