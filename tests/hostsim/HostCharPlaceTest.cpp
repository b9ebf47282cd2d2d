// Where the stand-in host says a character stands: the line of the box that holds it, its place in
// that line, the line's record with its depth below the box's first line, and the answers to bad
// ids and positions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hostsim/LayoutHost.h"

namespace vorn::test {
namespace {

using hostapi::Fixed;
using hostapi::HostCharPlace;
using hostapi::HostLineRecord;

constexpr char16_t kNewLine = 7;  // the host's forced line break

class HostCharPlaceTest : public LayoutHost {
 protected:
  void SetUp() override { MakeDocument(false); }

  void SetInsets(int32_t box, double top, double left) {
    hostapi::HostBoxRecord* r = nullptr;
    ASSERT_EQ(XTGetBoxRecord(0, box, 0, &r), 0);
    r->insets[0] = Fixed(top * kPt);
    r->insets[1] = Fixed(left * kPt);
    int32_t second = 0;
    ASSERT_EQ(XTSetXTBox(r, box, 0, &second), 0);
    XTDisposeBoxRecord(r, 1);
  }

  struct Place {
    int32_t status = -1, line = -1, flag = -1;
    HostCharPlace at{};
  };
  Place PlaceOf(int32_t box, int32_t position) {
    Place p;
    p.status = XTGetCharPlace(box, position, &p.at, &p.line, &p.flag, 0);
    return p;
  }
  HostLineRecord Line(int32_t box, int32_t line) {
    HostLineRecord r{}, next{};
    EXPECT_EQ(XTGetLineRecord(box, line, &r, &next), 0);
    return r;
  }
  // The box's records as XTGetLineRecords hands them out.
  std::vector<HostLineRecord> Records(int32_t box) {
    const int32_t zero = 0;
    hostapi::HostHandle h = 0;
    EXPECT_EQ(XTGetLineRecords(&box, &zero, 0, 0, &h), 0);
    const std::vector<uint8_t> bytes = host->boxes().HandleFor(h)->bytes;
    XTDisposeHandle(h);
    std::vector<HostLineRecord> out(bytes.size() / sizeof(HostLineRecord));
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(HostLineRecord));
    return out;
  }
};

// Word 2 of a line record: the line's first character; word 5 its top; word 13 where its text
// starts; word 7 its baseline.
constexpr int kFirstCharWord = 2, kBaselineWord = 7, kTextStartWord = 13;

TEST_F(HostCharPlaceTest, ACharacterOnTheSecondLineReportsThatLine) {
  const int32_t box = TextBox(100, 100, 300, 400, u"first" + std::u16string(1, kNewLine) + u"second");
  SetInsets(box, 6, 10);
  const Place p = PlaceOf(box, 8);  // the 'c' of "second"
  ASSERT_EQ(p.status, 0);
  EXPECT_EQ(p.flag, 1);
  ASSERT_EQ(p.line, 1);
  const HostLineRecord line = Line(box, p.line);
  EXPECT_EQ(line.words[kFirstCharWord], 6);
  EXPECT_EQ(p.at.baseline, line.words[kBaselineWord]);
  EXPECT_EQ(p.at.lineStart, line.words[kTextStartWord]);
  EXPECT_EQ(p.at.lineStart, 10 * kPt);  // the left inset
  // "se" stand before it: the place of 's' plus the widths of 's' and 'e'.
  const Place s = PlaceOf(box, 6), e = PlaceOf(box, 7);
  EXPECT_EQ(s.at.offset, 0);
  EXPECT_GT(s.at.advance, 0);
  EXPECT_NEAR(p.at.offset, s.at.advance + e.at.advance, 2);
  // The first line's top plus the depth is the line's own top, below the first line's.
  const std::vector<HostLineRecord> records = Records(box);
  ASSERT_EQ(records.size(), 3u);  // two lines and the end record
  const Fixed firstTop = records[0].words[hostapi::kLineTopWord];
  EXPECT_GE(firstTop, 6 * kPt);  // below the top inset
  EXPECT_GT(line.words[hostapi::kLineDepthWord], 0);
  EXPECT_EQ(firstTop + line.words[hostapi::kLineDepthWord], line.words[hostapi::kLineTopWord]);
  EXPECT_EQ(records[0].words[hostapi::kLineDepthWord], 0);
  EXPECT_EQ(std::memcmp(&records[1], &line, sizeof line), 0) << "the same record either way";
}

TEST_F(HostCharPlaceTest, TheNextRecordFollowsTheLine) {
  const int32_t box = TextBox(100, 100, 300, 400, u"one" + std::u16string(1, kNewLine) + u"two");
  HostLineRecord line{}, next{};
  ASSERT_EQ(XTGetLineRecord(box, 0, &line, &next), 0);
  EXPECT_EQ(next.words[kFirstCharWord], 4);
  ASSERT_EQ(XTGetLineRecord(box, 1, &line, nullptr), 0);  // the next record is not wanted
  ASSERT_EQ(XTGetLineRecord(box, 1, &line, &next), 0);
  uint16_t flags = 0;
  std::memcpy(&flags, reinterpret_cast<const uint8_t*>(&next) + 4, sizeof flags);
  EXPECT_EQ(flags, 0x8000) << "the box's end record follows its last line";
}

TEST_F(HostCharPlaceTest, TheEndOfTheTextStandsAfterItsLastCharacter) {
  const int32_t box = TextBox(100, 100, 300, 400, u"ab");
  const Place end = PlaceOf(box, 2), b = PlaceOf(box, 1);
  ASSERT_EQ(end.status, 0);
  EXPECT_EQ(end.flag, 1);
  EXPECT_EQ(end.line, 0);
  EXPECT_EQ(end.at.advance, 0);
  EXPECT_NEAR(end.at.offset, b.at.offset + b.at.advance, 2);
}

TEST_F(HostCharPlaceTest, TheTextOfTheTextChangedSinceItWasLastSetIsSetFirst) {
  const int32_t box = TextBox(100, 100, 300, 400, u"ab");
  ASSERT_EQ(PlaceOf(box, 2).line, 0);
  int32_t story = 0;
  ASSERT_EQ(XTGetBoxText(box, &story, nullptr, nullptr, nullptr), 0);
  const char16_t broken[] = {kNewLine, u'c'};
  ASSERT_EQ(XTInsertText(story, 2, 2, broken, 0), 0);
  const Place c = PlaceOf(box, 3);
  ASSERT_EQ(c.status, 0);
  EXPECT_EQ(c.line, 1);
  EXPECT_EQ(c.at.offset, 0);
}

TEST_F(HostCharPlaceTest, ACharacterOfAnotherBoxOfTheChainIsNotInTheBox) {
  const int32_t first = TextBox(100, 100, 120, 300, u"aaa" + std::u16string(1, kNewLine) + u"bbb");
  const int32_t second = TextBox(200, 100, 300, 300, u"");
  ASSERT_EQ(host->stories().LinkBoxes(first, second), 0);
  const Place inFirst = PlaceOf(first, 5), inSecond = PlaceOf(second, 5);
  ASSERT_EQ(inFirst.status, 0);
  EXPECT_EQ(inFirst.flag, 0);
  EXPECT_EQ(inFirst.line, -1);
  ASSERT_EQ(inSecond.status, 0);
  EXPECT_EQ(inSecond.flag, 1);
  EXPECT_EQ(inSecond.line, 0);
}

TEST_F(HostCharPlaceTest, BadIdsPositionsAndLinesAreRefused) {
  const int32_t box = TextBox(100, 100, 300, 400, u"Text");
  const int32_t picture = Install(400, 100, 500, 200, hostapi::kShapeRectangle, hostapi::kContentPicture);
  const int32_t none = 424242;
  struct Case {
    int32_t box, position, status;
  };
  for (const Case& c : {Case{none, 0, hostapi::kErrBadId}, Case{picture, 0, hostapi::kErrBadId},
                        Case{box, -1, hostapi::kErrBadParam}, Case{box, 5, hostapi::kErrBadParam}}) {
    const Place p = PlaceOf(c.box, c.position);
    EXPECT_EQ(p.status, c.status) << c.box << " " << c.position;
    EXPECT_EQ(p.flag, 0);
  }
  HostCharPlace at{};
  int32_t line = 0, flag = 0;
  EXPECT_EQ(XTGetCharPlace(box, 0, nullptr, &line, &flag, 0), hostapi::kErrBadParam);
  EXPECT_EQ(XTGetCharPlace(box, 0, &at, nullptr, &flag, 0), hostapi::kErrBadParam);
  HostLineRecord r{};
  for (const Case& c : {Case{none, 0, hostapi::kErrBadId}, Case{picture, 0, hostapi::kErrBadId},
                        Case{box, -1, hostapi::kErrBadParam}, Case{box, 1, hostapi::kErrBadParam}})
    EXPECT_EQ(XTGetLineRecord(c.box, c.position, &r, &r), c.status) << c.box << " " << c.position;
  EXPECT_EQ(XTGetLineRecord(box, 0, nullptr, &r), hostapi::kErrBadParam);
  EXPECT_EQ(XTGetLineRecord(box, 0, &r, nullptr), 0);
}

}  // namespace
}  // namespace vorn::test
