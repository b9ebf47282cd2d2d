// The host runs a plug-in dialog through a private callback: events in order, item values,
// the driver playing the person, confirm and cancel answers.
#include <gtest/gtest.h>

#include "Public/HostWrappers.h"
#include "support/BoundHost.h"

namespace {

// Code under which the fixture registers the callback; an unregistered code is refused with
// kErrBadId.
constexpr int32_t kCode = 0x4001;
constexpr int32_t kCheck = 220;

// A small dialog of one check box, written the way a plug-in's dialog callback is.
struct CheckDialog {
  // Every message is recorded in arrival order; the members are static because the host is handed
  // a plain function pointer, so SetUp must reset them.
  static inline std::vector<int32_t> messages;
  static inline int32_t value = 0;
  // Copy of value taken at kDialogCreate so that kDialogCancel can restore it.
  static inline int32_t backup = 0;
  static int32_t Callback(void* p) {
    auto* r = static_cast<hostapi::DialogCallbackRecord*>(p);
    messages.push_back(r->message);
    switch (r->message) {
      case hostapi::kDialogCreate:
        r->templateId = 24404;
        vorn::QSBNewFromBytes("Conversion Options", 0, 18, &r->title);
        backup = value;
        break;
      case hostapi::kDialogSetUpItems:
        // These roles are what the host reports back as okItem 1 and cancelItem 2.
        vorn::XTSetDialogButtonRole(1, 1, 2);
        vorn::XTSetDialogButtonRole(2, 0, 1);
        vorn::XTAddDialogItem(kCheck, 0);
        break;
      case hostapi::kDialogSetValues:
        vorn::XTSetDialogItemValue(kCheck, value);
        break;
      case hostapi::kDialogItemHit:
        // Hits on any other item return without setting handled.
        if (r->item != kCheck) return 0;
        // Toggles between 0 and 1, so successive hits alternate the check box.
        value ^= 1;
        vorn::XTSetDialogItemValue(kCheck, value);
        break;
      case hostapi::kDialogCancel:
        value = backup;
        // Returns before handled is set, leaving value as it was before the dialog opened.
        return 0;
      default:
        break;
    }
    r->handled = 1;
    return 0;
  }
};

class PluginDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The statics outlive each test; backup needs no reset because kDialogCreate overwrites it.
    CheckDialog::messages.clear();
    CheckDialog::value = 0;
    h->AddCallback(kCode, &CheckDialog::Callback);
  }
  vorn::test::BoundHost h;
};

TEST_F(PluginDialog, ConfirmAfterItemHitsAnswersTwo) {
  std::vector<int32_t> seen;
  h->app().dialogDriver = [&](const hostsim::PluginDialogView& v) {
    seen.push_back(v.values.at(kCheck));
    // Traced: the driver sees 0 with no hits and hits, then 1, then 0, each time hitting; it sees
    // 1 after three hits and confirms, so value ends at 1.
    return v.hits.size() < 3 ? hostsim::DialogAction::Hit(kCheck) : hostsim::DialogAction::Confirm();
  };
  int32_t answer = 0;
  ASSERT_EQ(vorn::XTRunPluginDialog(kCode, 0, &answer), 0);
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(CheckDialog::value, 1);
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 0, 1}));  // the driver sees each value the plug-in set
  EXPECT_EQ(CheckDialog::messages.front(), hostapi::kDialogCreate);
  EXPECT_EQ(CheckDialog::messages.back(), hostapi::kDialogConfirm);
  const hostsim::PluginDialogView& run = h->app().dialogsRun.back();
  EXPECT_EQ(run.templateId, 24404);
  EXPECT_EQ(run.title, u"Conversion Options");
  EXPECT_EQ(run.okItem, 1);
  EXPECT_EQ(run.cancelItem, 2);
  EXPECT_EQ(h->liveStrings(), 0u);  // the title string was released by the host
}

TEST_F(PluginDialog, CancelSendsTheCancelEventAndDoesNotAnswerTwo) {
  h->app().dialogDriver = [](const hostsim::PluginDialogView& v) {
    // One hit sets value to 1, then the cancel branch puts back the 0 saved at create.
    return v.hits.empty() ? hostsim::DialogAction::Hit(kCheck) : hostsim::DialogAction::Cancel();
  };
  int32_t answer = 0;
  ASSERT_EQ(vorn::XTRunPluginDialog(kCode, 0, &answer), 0);
  EXPECT_NE(answer, 2);
  EXPECT_EQ(CheckDialog::messages.back(), hostapi::kDialogCancel);
  EXPECT_EQ(CheckDialog::value, 0);  // restored by the plug-in
}

TEST_F(PluginDialog, DriverThatNeverEndsIsCancelled) {
  // The driver only ever moves the dialog and never confirms or cancels, yet the run still returns
  // 0 and the answer is not 2.
  h->app().dialogDriver = [](const hostsim::PluginDialogView&) { return hostsim::DialogAction::MoveTo(1, 2); };
  int32_t answer = 0;
  ASSERT_EQ(vorn::XTRunPluginDialog(kCode, 0, &answer), 0);
  EXPECT_NE(answer, 2);
  EXPECT_EQ(h->app().dialogsRun.back().position.h, 2);
}

TEST_F(PluginDialog, UnknownCallbackAndItemsOutsideADialogAreRefused) {
  int32_t answer = 0;
  // kCode + 7 was never registered by SetUp.
  EXPECT_EQ(vorn::XTRunPluginDialog(kCode + 7, 0, &answer), hostapi::kErrBadId);
  EXPECT_EQ(vorn::XTSetDialogItemValue(kCheck, 1), hostapi::kErrBadId);  // no dialog is running
}

}  // namespace
