// The system alert: button sets, answers, caption and message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Vorn_CreateObject/SystemAlert.h"
#include "platform/Answerer.h"
#include "support/TestSupport.h"

namespace {

// One row per alert: the button-set code passed in, the buttons the box must offer, the button the
// scripted answerer presses and the code ShowAlert must return.
struct Case {
  int32_t buttonSet;
  std::vector<int> offered;  // the box's buttons, default first
  int pressed;
  int32_t answer;
};

TEST(SystemAlert, ButtonSetsOfferTheirButtonsAndAnswersMapToCodes) {
  // Codes 0 to 6 each pick a button set, and any other code gives OK and Cancel; a press maps to 1
  // for OK, 4 for Yes, 5 for No and 6 for anything else.
  const Case cases[] = {
      {0, {IDOK}, IDOK, 1},
      {1, {IDOK, IDCANCEL}, IDOK, 1},
      {1, {IDOK, IDCANCEL}, IDCANCEL, 6},
      {7, {IDOK, IDCANCEL}, IDCANCEL, 6},  // any other code: OK and Cancel
      {-1, {IDOK, IDCANCEL}, IDOK, 1},
      {2, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, IDCONTINUE, 6},
      {3, {IDABORT, IDRETRY, IDIGNORE}, IDABORT, 6},
      {4, {IDRETRY, IDCANCEL}, IDRETRY, 6},  // Retry cannot be told from Cancel
      {5, {IDYES, IDNO}, IDYES, 4},
      {5, {IDYES, IDNO}, IDNO, 5},
      {6, {IDYES, IDNO, IDCANCEL}, IDYES, 4},
      {6, {IDYES, IDNO, IDCANCEL}, IDNO, 5},
      {6, {IDYES, IDNO, IDCANCEL}, IDCANCEL, 6},
  };
  for (const Case& c : cases) {
    // The answerer records every question asked and answers with the pushed buttons in order; each
    // case pushes one.
    vorn::test::ScriptedAnswerer answers;
    answers.Push(c.pressed);
    EXPECT_EQ(vorn::ShowAlert("Caption", "Question", nullptr, c.buttonSet), c.answer)
        << "set " << c.buttonSet << " pressed " << c.pressed;
    ASSERT_EQ(answers.questions().size(), 1u);
    const platform::Question& q = answers.questions()[0];
    EXPECT_EQ(q.buttons, c.offered) << "set " << c.buttonSet;
    // Whatever the set, every alert carries the exclamation icon and stays on top.
    EXPECT_EQ(q.style & (MB_ICONEXCLAMATION | MB_TOPMOST), MB_ICONEXCLAMATION | MB_TOPMOST);
  }
}

TEST(SystemAlert, TextsAreJoinedAsTheyAreAndAbsentOnesAreEmpty) {
  vorn::test::ScriptedAnswerer answers;
  // A null caption becomes "Vorn Startup", the two message parts are joined with nothing between
  // them, and a null part adds nothing.
  vorn::ShowAlert(nullptr, "Stop converting", " this document?", 5);
  vorn::ShowAlert("Vorn Conversion", nullptr, nullptr, 0);
  vorn::ShowAlert("X", nullptr, "only the second", 0);
  ASSERT_EQ(answers.questions().size(), 3u);
  EXPECT_EQ(answers.questions()[0].caption, "Vorn Startup");
  EXPECT_EQ(answers.questions()[0].text, "Stop converting this document?");
  EXPECT_EQ(answers.questions()[1].caption, "Vorn Conversion");
  EXPECT_EQ(answers.questions()[1].text, "");
  EXPECT_EQ(answers.questions()[2].text, "only the second");
}

TEST(SystemAlert, AMessageLongerThanTheBufferIsCut) {
  vorn::test::ScriptedAnswerer answers;
  // 700 + 700 characters exceed the buffer, so the text stops at 1023: all 700 of the first part
  // and 323 of the second.
  const std::string first(700, 'a');
  const std::string second(700, 'b');
  vorn::ShowAlert(nullptr, first.c_str(), second.c_str(), 0);
  ASSERT_EQ(answers.questions().size(), 1u);
  EXPECT_EQ(answers.questions()[0].text, first + std::string(1023 - 700, 'b'));
}

TEST(SystemAlert, MapsAreTotal) {
  // Both maps answer every input: unknown set codes give MB_OKCANCEL and unknown answers give 6.
  EXPECT_EQ(vorn::MapAlertButtons(5), MB_YESNO);
  EXPECT_EQ(vorn::MapAlertButtons(1000), MB_OKCANCEL);
  for (int answer : {0, IDABORT, IDRETRY, IDIGNORE, IDTRYAGAIN, IDCONTINUE, IDCANCEL, 99})
    EXPECT_EQ(vorn::MapAlertAnswer(answer), 6) << answer;
}

}  // namespace
