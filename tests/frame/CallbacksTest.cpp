// Host callbacks: language, menus and their update, idle, picture path query, callback 365,
// and the Conversion Options dialog run by the host.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "Common/ErrorReport.h"
#include "Public/HostWrappers.h"
#include "Win/BatchDriver.h"
#include "Win/Callbacks.h"
#include "Win/HostLanguage.h"
#include "Win/OptionsDialog.h"
#include "Win/Prefs.h"
#include "frame/FrameFixture.h"
#include "framework/TextRec.h"

namespace vorn::test {
namespace {

using hostsim::DialogAction;

TEST_F(FrameTest, LanguageCodeSelectsTheStringOffset) {
  ASSERT_EQ(Start(), 0);
  struct Case {
    int16_t code;
    int32_t offset;
  } cases[] = {{18, 100}, {1, 100}, {11, 100}, {70, 300}, {3, 300}, {19, 300}, {2, 0}, {0, 0}};
  for (const Case& c : cases) {
    hostapi::LanguageRecord r{c.code};
    host_.Fire(hostapi::kCbLanguage, &r);
    EXPECT_EQ(HostLanguageCode, c.code);
    EXPECT_EQ(LanguageStringOffset, c.offset) << c.code;
  }
}

TEST_F(FrameTest, MenusPutTheConvertItemUnderTheMakersMenu) {
  StartWithMenus();
  const hostsim::Menu* maker = host_.app().MenuByName(u"Corvenal");
  ASSERT_NE(maker, nullptr);
  EXPECT_TRUE(maker->inMenuBar);
  ASSERT_EQ(maker->items.size(), 1u);
  EXPECT_EQ(maker->items[0].text, u"Vorn");
  const auto [menu, item] = host_.app().FindItem(u"Convert InDesign\u00ae Document");
  EXPECT_EQ(menu, maker->items[0].submenu);
  EXPECT_EQ(item, ConvertMenuItem);
}

TEST_F(FrameTest, UtilityMenuMarkerUsesTheHostsMenu) {
  TouchMarker("kvutilmenu");
  StartWithMenus();
  EXPECT_EQ(host_.app().MenuByName(u"Corvenal"), nullptr);
  EXPECT_EQ(MakerMenu, host_.app().hostMenu());
}

TEST_F(FrameTest, MenuUpdateDisablesTheItemDuringABatch) {
  StartWithMenus();
  BatchFileCounter = 1;
  host_.Fire(hostapi::kCbMenuUpdate, nullptr);
  EXPECT_FALSE(host_.app().ItemOf(ProductSubmenu, ConvertMenuItem)->enabled);
  BatchFileCounter = 0;
  host_.Fire(hostapi::kCbMenuUpdate, nullptr);
  EXPECT_TRUE(host_.app().ItemOf(ProductSubmenu, ConvertMenuItem)->enabled);
}

TEST_F(FrameTest, IdleShowsTheErrorReportOnlyWhenTheHostIsNotBusy) {
  ASSERT_EQ(Start(), 0);
  ClearErrorList();
  ReportError("Something went wrong.");
  host_.app().busy = true;
  host_.Idle();
  host_.Fire(hostapi::kCbIdle, nullptr);  // the host fires it while busy too
  EXPECT_TRUE(answers_.questions().empty());
  host_.app().busy = false;
  host_.Idle();
  ASSERT_EQ(answers_.questions().size(), 1u);
  EXPECT_EQ(answers_.questions()[0].caption, "Vorn Conversion Error");
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(FrameTest, FlagQueryIsAnsweredWithOnes) {
  ASSERT_EQ(Start(), 0);
  hostapi::FlagQueryRecord r{0, 0};
  host_.Fire(hostapi::kCbFlagQuery, &r);
  EXPECT_EQ(r.answer1, 1);
  EXPECT_EQ(r.answer2, 1);
}

// Attaches a path tag to a new box: a block whose header counts n units, of the given byte size
// (by default the builder's: the header, the units and a terminating unit); answers the box id.
int32_t BoxWithPath(hostsim::Host& host, int32_t n, int32_t blockBytes = -1) {
  const int32_t box = host.boxes().AddBox().id;
  TextRec path{};
  path.count = n;
  for (int32_t i = 0; i < n && i < kTextRecStorage; ++i) path.units[i] = char16_t(u'a' + i % 26);
  const size_t size = blockBytes >= 0 ? size_t(blockBytes) : offsetof(TextRec, units) + 2 * size_t(n) + 2;
  std::vector<uint8_t> bytes(size);
  std::memcpy(bytes.data(), &path, std::min(size, sizeof path));
  host.boxes().BoxById(box)->dataTags[0x48545049] = bytes;
  return box;
}

TEST_F(FrameTest, PicturePathQueryAnswersAtMost256UnitsAndFreesItsCopy) {
  ASSERT_EQ(Start(), 0);
  hostapi::PicturePathInfoRecord r{};
  r.box = BoxWithPath(host_, 300);
  r.wantsText = 1;
  host_.Fire(hostapi::kCbPicturePathInfo, &r);
  EXPECT_EQ(r.handled, 1);
  EXPECT_EQ(std::u16string(r.label, size_t(r.labelCount)), u"Pathname: ");
  EXPECT_EQ(r.valueCount, 256);
  EXPECT_EQ(host_.boxes().liveHandles(), 0u);

  hostapi::PicturePathInfoRecord quiet{};
  quiet.box = r.box;
  host_.Fire(hostapi::kCbPicturePathInfo, &quiet);  // not wanting the text removes the tag
  EXPECT_TRUE(host_.boxes().BoxById(r.box)->dataTags.empty());
  EXPECT_EQ(host_.boxes().liveHandles(), 0u);

  hostapi::PicturePathInfoRecord none{};
  none.box = host_.boxes().AddBox().id;
  none.wantsText = 1;
  host_.Fire(hostapi::kCbPicturePathInfo, &none);
  EXPECT_EQ(none.valueCount, 0);
}

// The query reads only the bytes the host says the block holds: a block too short for its header
// or for the units its header counts answers no path, as a box without the tag does.
TEST_F(FrameTest, PicturePathQueryReadsOnlyWhatTheBlockHolds) {
  ASSERT_EQ(Start(), 0);
  const std::u16string kLetters = u"abcdefghijklmnopqrstuvwxyzabcdefghijklmn";
  struct Case {
    int32_t units, blockBytes;
    bool answered;
    int32_t valueCount;
  } cases[] = {{40, -1, true, 40},   // as the builder writes it: 90 bytes
               {0, 8, true, 0},      // the header alone: an empty path
               {3, 14, true, 3},     // the units without their terminator
               {100, 10, false, 0},  // counts more units than it holds
               {3, 13, false, 0},    // the last unit cut in half
               {3, 6, false, 0},     // shorter than its header
               {-5, 20, false, 0}};  // a negative count
  for (const Case& c : cases) {
    hostapi::PicturePathInfoRecord r{};
    r.box = BoxWithPath(host_, c.units, c.blockBytes);
    r.wantsText = 1;
    host_.Fire(hostapi::kCbPicturePathInfo, &r);
    EXPECT_EQ(r.handled, 1);
    EXPECT_EQ(r.labelCount, c.answered ? 10 : 0) << c.units << " units in " << c.blockBytes << " bytes";
    EXPECT_EQ(r.valueCount, c.valueCount) << c.units << " units in " << c.blockBytes << " bytes";
    EXPECT_EQ(std::u16string(r.value, size_t(r.valueCount)), kLetters.substr(0, size_t(c.valueCount)));
    EXPECT_EQ(host_.boxes().liveHandles(), 0u);
  }
}

class OptionsDialogTest : public FrameTest {
 protected:
  int32_t Run(hostsim::DialogDriver driver) {
    host_.app().dialogDriver = std::move(driver);
    int32_t answer = 0;
    EXPECT_EQ(XTRunPluginDialog(PrivateCallbackBase + 1, 0, &answer), 0);
    return answer;
  }
};

TEST_F(OptionsDialogTest, OutOfRangeChoicesShowUseStylesAndGrayPreview) {
  ASSERT_EQ(Start(), 0);
  ConversionOptions.textHandling = 0;
  ConversionOptions.pictureHandling = 300;
  std::map<int32_t, int32_t> shown;
  EXPECT_EQ(Run([&](const hostsim::PluginDialogView& v) {
              shown = v.values;
              return DialogAction::Confirm();
            }),
            2);
  EXPECT_EQ(shown[201], 1);
  EXPECT_EQ(shown[202], 0);
  EXPECT_EQ(shown[211], 1);
  EXPECT_EQ(shown[210], 0);
  EXPECT_EQ(host_.app().dialogsRun.back().templateId, 24404);
  EXPECT_EQ(host_.app().dialogsRun.back().title, u"Conversion Options");
}

TEST_F(OptionsDialogTest, ClickingACheckBoxTwiceLeavesItsWord) {
  ASSERT_EQ(Start(), 0);
  const int32_t before = ConversionOptions.fixLinkedBoxes;
  Run([](const hostsim::PluginDialogView& v) {
    return v.hits.size() < 2 ? DialogAction::Hit(1017) : DialogAction::Confirm();
  });
  EXPECT_EQ(ConversionOptions.fixLinkedBoxes, before);
}

TEST_F(OptionsDialogTest, CancelRestoresEveryWordAndMovingStoresThePosition) {
  ASSERT_EQ(Start(), 0);
  const ConversionOptionsRecord before = ConversionOptions;
  const int32_t answer = Run([](const hostsim::PluginDialogView& v) {
    if (v.hits.empty()) return DialogAction::Hit(203);
    if (v.hits.size() == 1) return DialogAction::Hit(220);
    if (v.position.v != 40) return DialogAction::MoveTo(40, 50);
    return DialogAction::Cancel();
  });
  EXPECT_NE(answer, 2);
  EXPECT_EQ(std::memcmp(&before, &ConversionOptions, sizeof before), 0);

  Run([](const hostsim::PluginDialogView& v) {
    return v.position.v != 40 ? DialogAction::MoveTo(40, 50) : DialogAction::Confirm();
  });
  EXPECT_EQ(ConversionOptions.optionsDialogPosition, (40 << 16) | 50);
}

TEST_F(OptionsDialogTest, FrenchHostOpensTheFrenchTemplate) {
  StartWithMenus(1);
  Run([](const hostsim::PluginDialogView&) { return DialogAction::Confirm(); });
  EXPECT_EQ(host_.app().dialogsRun.back().templateId, 24504);
}

}  // namespace
}  // namespace vorn::test
