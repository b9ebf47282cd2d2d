// The stand-in host's side: string insertion, characters to strings, the alert and error texts.
#include <gtest/gtest.h>

#include <string>

#include "Public/HostWrappers.h"
#include "tests/logging/HostFixture.h"

namespace vorn::test {
namespace {

namespace fn = hostapi::fn;

class HostErrorAndAlert : public BoundHostTest {
 protected:
  std::u16string Text(hostapi::HostString s) {
    const std::u16string* t = host_.StringFor(s);
    return t != nullptr ? *t : u"<none>";
  }
  // Passes the byte length of the C string; if creation returns non-zero the test records a
  // failure and s stays 0.
  hostapi::HostString Make(const char* chars) {
    hostapi::HostString s = 0;
    EXPECT_EQ(QSBNewFromChars(chars, int32_t(std::char_traits<char>::length(chars)), &s), 0);
    return s;
  }
};

TEST_F(HostErrorAndAlert, InsertPutsTheSourceAtThePosition) {
  const auto dest = Make("abcdef");
  const auto src = Make("XYZ");
  // Inserting at position 2 of "abcdef" with count -1 takes the whole source: "ab" + "XYZ" +
  // "cdef".
  EXPECT_EQ(QSCInsert(src, dest, 2, -1), 0);
  EXPECT_EQ(Text(dest), u"abXYZcdef");
  // Position 9 is the end of the 9-character destination, so appending is allowed; count 2 takes
  // only "XY".
  EXPECT_EQ(QSCInsert(src, dest, 9, 2), 0);
  EXPECT_EQ(Text(dest), u"abXYZcdefXY");
  // Past the 11-character end, a negative position or a count below -1 give kErrBadParam and an
  // unknown source id gives kErrBadId; the check after them shows none of these changed dest.
  EXPECT_EQ(QSCInsert(src, dest, 12, -1), hostapi::kErrBadParam);
  EXPECT_EQ(QSCInsert(src, dest, -1, -1), hostapi::kErrBadParam);
  EXPECT_EQ(QSCInsert(src, dest, 0, -2), hostapi::kErrBadParam);
  EXPECT_EQ(QSCInsert(999, dest, 0, -1), hostapi::kErrBadId);
  EXPECT_EQ(Text(dest), u"abXYZcdefXY");
  QSBRelease(src);
  QSBRelease(dest);
}

TEST_F(HostErrorAndAlert, CharactersAreTakenInTheAnsiCodePage) {
  const auto s = Make("Caf\xe9");
  EXPECT_EQ(Text(s), u"Caf\u00e9");
  hostapi::HostString out = 0;
  // A null character pointer or a negative length is refused before any string is made.
  EXPECT_EQ(QSBNewFromChars(nullptr, 3, &out), hostapi::kErrBadParam);
  EXPECT_EQ(QSBNewFromChars("x", -1, &out), hostapi::kErrBadParam);
  QSBRelease(s);
}

TEST_F(HostErrorAndAlert, AlertIsAskedThroughTheAnswererAndJournalled) {
  const auto caption = Make("Caption");
  const auto text = Make("Line one\nLine two");
  // The question goes to the scripted answerer instead of a real dialog; with kind 1 and one
  // button it expects the OK button and the exclamation icon.
  EXPECT_EQ(XTShowAlert(1, 0, caption, text, 0, 0, 1, 0, 0, 0), 0);
  ASSERT_EQ(answerer_.questions().size(), 1u);
  EXPECT_EQ(answerer_.questions()[0].caption, "Caption");
  EXPECT_EQ(answerer_.questions()[0].text, "Line one\nLine two");
  EXPECT_EQ(answerer_.questions()[0].style, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(host_.journal().back().note, "alert kind 1, buttons 1: Caption");
  // An unknown caption id fails with kErrBadId before anything is asked, so the answerer still
  // holds only one question.
  EXPECT_EQ(XTShowAlert(1, 0, 999, text, 0, 0, 1, 0, 0, 0), hostapi::kErrBadId);
  EXPECT_EQ(answerer_.questions().size(), 1u);
  QSBRelease(caption);
  QSBRelease(text);
}

TEST_F(HostErrorAndAlert, ErrorTextsExistForTheHostsOwnCodes) {
  // Only the host's own codes have text: -43 has, 5 has none.
  EXPECT_EQ(XTHasErrorText(1, int16_t(-43), 1), 1);
  EXPECT_EQ(XTHasErrorText(1, int16_t(5), 1), 0);
  hostapi::HostString s = 0;
  ASSERT_EQ(QSCNewEmpty(&s), 0);
  // The text is written into the existing empty string s; a code without text gives kErrBadParam,
  // and an unknown target id gives kErrBadId.
  EXPECT_EQ(XTGetErrorText(-39, s, 1), 0);
  EXPECT_EQ(Text(s), u"The end of the file was reached.");
  EXPECT_EQ(XTGetErrorText(5, s, 1), hostapi::kErrBadParam);
  EXPECT_EQ(XTGetErrorText(-39, 999, 1), hostapi::kErrBadId);
  EXPECT_EQ(XTEndErrorText(), 0);
  QSCRelease(s);
}

}  // namespace
}  // namespace vorn::test
