/*
 * Checks the error list and its host alert. Entries are added, joined and counted, then summarized
 * with a total and cut when the text is long. Flushing turns the list into one host alert and
 * empties it only when that alert is shown; a failed or nested alert leaves the entries for a
 * later flush. The file also checks the text for each result code and the host's error text, whose
 * host strings must all be released.
 */
#include <gtest/gtest.h>

#include <string>

#include "Common/ErrorReport.h"
#include "tests/logging/HostFixture.h"

namespace vorn::test {
namespace {

namespace fn = hostapi::fn;

// The error list lives beyond a single test, so it is cleared both before and after each one.
class ErrorReport : public BoundHostTest {
 protected:
  void SetUp() override {
    BoundHostTest::SetUp();
    ClearErrorList();
  }
  void TearDown() override {
    ClearErrorList();
    BoundHostTest::TearDown();
  }
};

// Empty and null entries are dropped without being counted, so three entries remain.
// ComposeErrorSummary returns the list with its total and leaves both the list and the count
// empty.
TEST_F(ErrorReport, EntriesAreJoinedByBlankLinesAndCounted) {
  AddErrorText("a");
  ReportError("b");
  AddErrorText("");
  AddErrorText(nullptr);
  ReportError("c");
  EXPECT_EQ(ErrorListText(), "a\n\nb\n\nc");
  EXPECT_EQ(ErrorCount(), 3);
  EXPECT_STREQ(ComposeErrorSummary(), "a\n\nb\n\nc\n\nTotal Errors = 3");
  EXPECT_EQ(ErrorCount(), 0);
  EXPECT_EQ(ErrorListText(), "");
}

struct SummaryCase {
  size_t length;
  bool cut;
};

class SummaryLengths : public ErrorReport, public ::testing::WithParamInterface<SummaryCase> {};

// The list is the entry's length plus 6. A length of 466 gives exactly 472 characters and stays
// whole. A length of 467 gives 473 and is cut to its first 472, followed by "..." and the note
// pointing to the log.
TEST_P(SummaryLengths, AreCutAfter472Characters) {
  std::string text(GetParam().length, 'x');
  text[0] = 'A';
  AddErrorText(text.c_str());
  AddErrorText("tail");
  const std::string list = ErrorListText();
  const std::string expected = GetParam().cut
                                   ? list.substr(0, 472) + "...\n\nSee log to view all. Total Errors = 2"
                                   : list + "\n\nTotal Errors = 2";
  EXPECT_EQ(ComposeErrorSummary(), expected);
}

// The list holds the text, two line ends and "tail": 6 characters more than the first entry.
INSTANTIATE_TEST_SUITE_P(Table, SummaryLengths,
                         ::testing::Values(SummaryCase{400, false}, SummaryCase{466, false},
                                           SummaryCase{467, true}, SummaryCase{2000, true}));

// Flush returns the number of entries; with none it shows no alert and returns 0. Otherwise a
// single OK-only alert carries the whole summary under the default caption.
TEST_F(ErrorReport, FlushShowsOneHostAlertAndEmptiesTheList) {
  EXPECT_EQ(FlushErrorReport(), 0);
  EXPECT_TRUE(answerer_.questions().empty());
  AddErrorText("first");
  AddErrorText("second");
  EXPECT_EQ(FlushErrorReport(), 2);
  EXPECT_EQ(ErrorCount(), 0);
  ASSERT_EQ(answerer_.questions().size(), 1u);
  const platform::Question& q = answerer_.questions()[0];
  EXPECT_EQ(q.caption, "Vorn Conversion Error");
  EXPECT_EQ(q.text, "first\n\nsecond\n\nTotal Errors = 2");
  EXPECT_EQ(q.style & MB_TYPEMASK, MB_OK);
  EXPECT_EQ(host_.CountCalls<fn::XTShowAlert>(), 1u);
  EXPECT_EQ(host_.liveStrings(), 0u);
}

// A summary cut short sends the user to the log ("See log to view all"): the whole list is
// written there before the alert shows, as one entry; a summary shown whole writes nothing.
TEST_F(ErrorReport, ACutSummaryHasTheWholeListInTheLog) {
  // The short report writes no whole-list entry. The 600-character first entry then forces a cut,
  // so the alert loses the last entry while both the log and the debug output keep it.
  AddErrorText("short");
  FlushErrorReport();
  EXPECT_EQ(ReadFile(LogFile()).find(kWholeReportTitle), std::string::npos);
  const std::string first = "\nDocument: C:\\a\n-- Error --\n" + std::string(600, 'x');
  const std::string last = "\nDocument: C:\\b\n-- Warning --\nthe last entry";
  AddErrorText(first.c_str());
  AddErrorText(last.c_str());
  EXPECT_EQ(FlushErrorReport(), 2);
  ASSERT_EQ(answerer_.questions().size(), 2u);
  EXPECT_EQ(answerer_.questions()[1].text.find("the last entry"), std::string::npos);
  const std::string log = ReadFile(LogFile());
  const size_t at = log.find(std::string(kWholeReportTitle) + " (2 entries):");
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_NE(log.find("the last entry", at), std::string::npos);
  EXPECT_NE(debugOutput_.find("the last entry"), std::string::npos);
}

// ShowErrorReport replaces the default caption that FlushErrorReport uses.
TEST_F(ErrorReport, CaptionCanBeChosen) {
  AddErrorText("x");
  ShowErrorReport("Vorn Startup");
  ASSERT_EQ(answerer_.questions().size(), 1u);
  EXPECT_EQ(answerer_.questions()[0].caption, "Vorn Startup");
}

// While the host's alert waits, the host runs the idle callback again.
class NestedIdle : public platform::Answerer {
 public:
  // On the first question only, it adds an entry and tries both a second alert and a flush from
  // inside the open alert, recording what each returns.
  int Answer(const platform::Question& q) override {
    texts.push_back(q.text);
    if (texts.size() == 1) {
      AddErrorText("found while the alert was up");
      nestedShown = ShowHostAlert("nested", "inner");
      nestedFlush = FlushErrorReport();
    }
    return IDOK;
  }
  std::vector<std::string> texts;
  int32_t nestedShown = -1;
  int32_t nestedFlush = -1;
};

// Inside the alert, ShowHostAlert returns 0 and the nested flush returns 1 without showing
// anything, so the entry stays in the list. The next outer flush then shows it as the second
// question.
TEST_F(ErrorReport, ANestedAlertIsRefusedAndItsEntriesWaitForTheNextIdleTime) {
  auto nested = std::make_shared<NestedIdle>();
  auto previous = platform::SetAnswerer(nested);
  AddErrorText("first");
  EXPECT_EQ(FlushErrorReport(), 1);
  EXPECT_EQ(nested->nestedShown, 0);
  EXPECT_EQ(nested->nestedFlush, 1);
  ASSERT_EQ(nested->texts.size(), 1u);
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_EQ(FlushErrorReport(), 1);
  ASSERT_EQ(nested->texts.size(), 2u);
  EXPECT_EQ(nested->texts[1], "found while the alert was up\n\nTotal Errors = 1");
  platform::SetAnswerer(previous);
}

TEST_F(ErrorReport, AReportTheHostCannotShowIsKept) {
  // The alert fails once with -108. The flush still returns 1, but it keeps the list and logs the
  // error in decimal and hex. The next flush shows the same entry and empties the list.
  host_.InjectFailure<fn::XTShowAlert>(-108, 1);
  AddErrorText("first");
  EXPECT_EQ(FlushErrorReport(), 1);
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_EQ(ErrorListText(), "first");
  EXPECT_NE(LogText().find("XTShowAlert err=-108(0xffffff94)"), std::string::npos);
  EXPECT_EQ(host_.liveStrings(), 0u);
  EXPECT_EQ(FlushErrorReport(), 1);
  EXPECT_EQ(ErrorCount(), 0);
  ASSERT_EQ(answerer_.questions().size(), 1u);
}

TEST_F(ErrorReport, HostAlertPassesCaptionAndTextAsHostStrings) {
  // The report's texts are UTF-8; the host strings hold their characters, "é" and "日本".
  EXPECT_EQ(ShowHostAlert("Caption \xe6\x97\xa5\xe6\x9c\xac", "Text with 100% and \xc3\xa9"), 1);
  ASSERT_EQ(answerer_.questions().size(), 1u);
  EXPECT_EQ(answerer_.questions()[0].caption, "Caption \xe6\x97\xa5\xe6\x9c\xac");
  EXPECT_EQ(answerer_.questions()[0].text, "Text with 100% and \xc3\xa9");
  EXPECT_EQ(host_.liveStrings(), 0u);
}

struct CodeTextCase {
  int32_t code;
  const char* text;
};

class CodeTexts : public ::testing::TestWithParam<CodeTextCase> {};

// Codes -1 and -12 share the cancel text and code 0 gives a single blank. Codes without a text of
// their own, such as -3, 1 and -14, fall to the unclassified text.
TEST_P(CodeTexts, NameEveryConversionResult) {
  EXPECT_STREQ(ErrorCodeText(nullptr, GetParam().code), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CodeTexts,
    ::testing::Values(CodeTextCase{0, " "}, CodeTextCase{-1, "Cancel Button Clicked."},
                      CodeTextCase{-12, "Cancel Button Clicked."}, CodeTextCase{-2, "Bad File Format."},
                      CodeTextCase{-4, "Host Error/Result Code."}, CodeTextCase{-5, "Encryption Detected."},
                      CodeTextCase{-6, "Abort Detected."}, CodeTextCase{-7, "No Annotations Error."},
                      CodeTextCase{-8, "Bad Layout Structure."},
                      CodeTextCase{-9, "Unreconized Document Format."},
                      CodeTextCase{-10, "Unable to Preview Image."}, CodeTextCase{-11, "Missed Error Code."},
                      CodeTextCase{-13, "Value Out of Range."}, CodeTextCase{2, "Unable to Import Link."},
                      CodeTextCase{-3, "Unclassified Error/Result Code."},
                      CodeTextCase{1, "Unclassified Error/Result Code."},
                      CodeTextCase{-14, "Unclassified Error/Result Code."}));

// The host's text comes first, then the code in brackets after three blanks; 12345 gives the
// bracket alone. Codes 0, -1 and -12 get no text at all.
TEST_F(ErrorReport, HostErrorTextPutsTheHostsTextBeforeTheCode) {
  EXPECT_STREQ(HostErrorText(nullptr, -43), "The file cannot be found.   [-43]");
  EXPECT_STREQ(HostErrorText(nullptr, 12345), "   [12345]");
  EXPECT_EQ(HostErrorText(nullptr, 0), nullptr);
  EXPECT_EQ(HostErrorText(nullptr, -1), nullptr);
  EXPECT_EQ(HostErrorText(nullptr, -12), nullptr);
  EXPECT_EQ(host_.liveStrings(), 0u);
  EXPECT_EQ(host_.CountCalls<fn::XTEndErrorText>(), 1u);
}

// When the host's look-up fails, the text is the code alone and the host strings are still
// released.
TEST_F(ErrorReport, HostErrorTextFallsBackToTheCodeWhenTheHostFails) {
  host_.InjectFailure<fn::XTGetErrorText>(-4099, 1);
  EXPECT_STREQ(HostErrorText(nullptr, -43), "   [-43]");
  EXPECT_EQ(host_.liveStrings(), 0u);
}

// Without the bound-host fixture and after ResetGroupVariables, the text is the code alone.
TEST(HostErrorTextUnbound, IsTheCodeAlone) {
  ResetGroupVariables();
  EXPECT_STREQ(HostErrorText(nullptr, -43), "   [-43]");
}

}  // namespace
}  // namespace vorn::test
