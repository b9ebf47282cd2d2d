// The stand-in system's drawing: handles, recording device contexts, saved states, counts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "platform/Gdi.h"

namespace {

using platform::GdiObjectKind;
using platform::GdiOp;
using ::testing::ElementsAre;

class Gdi : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the context is made, so that context is the only one counted; the
    // checks that expect one device context rely on this.
    platform::ResetGdi();
    dc_ = platform::CreateRecordingDC();
  }
  void TearDown() override { platform::ResetGdi(); }

  // Zero until SetUp gives each test its fresh recording context.
  HDC dc_ = 0;
};

TEST_F(Gdi, ColorMacrosUseTheWindowsByteOrder) {
  // RGB puts red in the low byte: 0x12, 0x34, 0x56 pack to 0x00563412. Each Get*Value reads one
  // byte back, from bit 0, 8 or 16.
  EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x00563412u);
  EXPECT_EQ(GetRValue(0x00563412), 0x12);
  EXPECT_EQ(GetGValue(0x00563412), 0x34);
  EXPECT_EQ(GetBValue(0x00563412), 0x56);
}

TEST_F(Gdi, RecordsEveryCallInOrderWithItsArguments) {
  const HPEN pen = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
  const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  LOGFONTA lf{};
  lf.lfHeight = -12;
  lf.lfWeight = FW_BOLD;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
  const HFONT font = CreateFontIndirectA(&lf);

  // SaveDC answers the new depth. The first save on a fresh context is 1, the level that
  // RestoreDC(dc_, 1) later names.
  EXPECT_EQ(SaveDC(dc_), 1);
  // oldPen is the context's default pen. The expected list shows it as "solid 1 0x00000000" when
  // it is selected back.
  const HGDIOBJ oldPen = SelectObject(dc_, pen);
  SelectObject(dc_, GetStockObject(NULL_BRUSH));
  SelectObject(dc_, font);
  SetTextColor(dc_, RGB(1, 2, 3));
  SetBkColor(dc_, RGB(4, 5, 6));
  SetBkMode(dc_, TRANSPARENT);
  SetTextAlign(dc_, TA_BASELINE);
  // Each drawing record carries the pen and brush current when it was drawn. RGB(255, 0, 0) shows
  // as 0x000000FF in COLORREF byte order.
  Rectangle(dc_, 0, 0, 4, 4);
  MoveToEx(dc_, 1, 1, nullptr);
  // The line is recorded with its start point 1,1, taken from the preceding MoveTo, and its end
  // point 9,1.
  LineTo(dc_, 9, 1);
  const RECT r{10, 5, 30, 8};
  FillRect(dc_, &r, brush);
  FrameRect(dc_, &r, brush);
  // The text record takes the selected font and the text colour: RGB(1, 2, 3) appears as
  // 0x00030201.
  TextOutA(dc_, 3, 7, "Hello", 5);
  SelectObject(dc_, oldPen);
  // Going back to level 1 leaves none of the three new objects selected or saved, so each
  // DeleteObject below can succeed.
  EXPECT_TRUE(RestoreDC(dc_, 1));

  EXPECT_THAT(
      platform::DescribeOperations(dc_),
      ElementsAre("SaveDC 1", "SelectObject pen(solid 2 0x000000FF)", "SelectObject brush(null)",
                  "SelectObject font(Arial -12 bold)", "SetTextColor 0x00030201", "SetBkColor 0x00060504",
                  "SetBkMode transparent", "SetTextAlign 24",
                  "Rectangle 0,0,4,4 pen(solid 2 0x000000FF) brush(null)", "MoveTo 1,1",
                  "LineTo 1,1 9,1 pen(solid 2 0x000000FF)", "FillRect 10,5,30,8 brush(solid 0x00FF0000)",
                  "FrameRect 10,5,30,8 brush(solid 0x00FF0000)",
                  "TextOut 3,7 \"Hello\" font(Arial -12 bold) 0x00030201",
                  "SelectObject pen(solid 1 0x00000000)", "RestoreDC 1"));
  // The restored state is the one saved: the default objects and colours again.
  EXPECT_EQ(GetCurrentObject(dc_, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  // The default brush is the white stock brush.
  EXPECT_EQ(GetCurrentObject(dc_, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetTextColor(dc_), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(dc_), RGB(255, 255, 255));
  EXPECT_EQ(GetBkMode(dc_), OPAQUE);
  EXPECT_EQ(GetTextAlign(dc_), TA_LEFT);

  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(font));
  // All three created objects are deleted, and stock objects are not counted, so the count is back
  // to zero.
  EXPECT_EQ(platform::GdiObjectCount(), 0u);
  // LastGdiError is streamed only as the failure message.
  EXPECT_EQ(platform::GdiErrorCount(), 0) << platform::LastGdiError();
}

TEST_F(Gdi, DrawingOperationsKeepTheStateTheyWereDrawnWith) {
  const HPEN pen = CreatePen(PS_DASH, 3, RGB(9, 8, 7));
  const HGDIOBJ old = SelectObject(dc_, pen);
  Rectangle(dc_, 1, 2, 3, 4);
  SelectObject(dc_, old);
  DeleteObject(pen);  // the record does not depend on the pen still existing

  // Only three context calls are recorded: SelectObject, Rectangle, SelectObject. DeleteObject
  // does not act on the context, so index 1 is the rectangle.
  const auto ops = platform::DrawingOperations(dc_);
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[1].op, GdiOp::kRectangle);
  EXPECT_EQ(ops[1].state.pen.style, PS_DASH);
  EXPECT_EQ(ops[1].state.pen.width, 3);
  EXPECT_EQ(ops[1].state.pen.color, RGB(9, 8, 7));
  // The brush was never changed, so the record holds the default brush.
  EXPECT_EQ(ops[1].state.brush.color, RGB(255, 255, 255));  // the default brush
}

TEST_F(Gdi, CountsObjectsByKindUntilTheyAreDeleted) {
  const HPEN pen = CreatePen(PS_SOLID, 1, 0);
  const HBRUSH brush1 = CreateSolidBrush(0);
  const HBRUSH brush2 = CreateSolidBrush(0);
  LOGFONTA lf{};
  const HFONT font = CreateFontIndirectA(&lf);
  GetStockObject(BLACK_PEN);  // stock objects are not counted

  // 4 = 1 pen + 2 brushes + 1 font. The stock pen fetched above is excluded.
  EXPECT_EQ(platform::GdiObjectCount(), 4u);
  EXPECT_EQ(platform::GdiObjectCount(GdiObjectKind::kPen), 1u);
  EXPECT_EQ(platform::GdiObjectCount(GdiObjectKind::kBrush), 2u);
  EXPECT_EQ(platform::GdiObjectCount(GdiObjectKind::kFont), 1u);
  for (HGDIOBJ h : {pen, brush1, brush2, font}) EXPECT_TRUE(DeleteObject(h));
  EXPECT_EQ(platform::GdiObjectCount(), 0u);
  // The one context counted is the fixture's own.
  EXPECT_EQ(platform::GdiDeviceContextCount(), 1u);
  EXPECT_TRUE(DeleteDC(dc_));
  EXPECT_EQ(platform::GdiDeviceContextCount(), 0u);
}

TEST_F(Gdi, HandlesAreNotReusedAndNeverNameTwoThings) {
  const HBRUSH brush = CreateSolidBrush(0);
  // Contexts and objects draw handles from one space, which is why the context must differ from
  // the brush.
  const HDC other = platform::CreateRecordingDC();
  ASSERT_TRUE(DeleteObject(brush));
  const HBRUSH again = CreateSolidBrush(0);
  // A freed handle is not handed out again, so a stale handle stays invalid instead of naming the
  // new brush.
  EXPECT_NE(again, brush);
  EXPECT_NE(other, brush);
  // A deleted handle has no type.
  EXPECT_EQ(GetObjectType(brush), 0u);
  EXPECT_EQ(GetObjectType(again), OBJ_BRUSH);
  EXPECT_EQ(GetObjectType(other), OBJ_MEMDC);
  // SelectObject answers 0 when given a context.
  EXPECT_EQ(SelectObject(dc_, other), 0u);  // a context is not an object
  DeleteObject(again);
  DeleteDC(other);
}

TEST_F(Gdi, AnObjectInUseCannotBeDeleted) {
  const HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
  const HGDIOBJ old = SelectObject(dc_, brush);
  // A selected object cannot be deleted, and each refused deletion adds one error.
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_EQ(platform::GdiErrorCount(), 1);

  // Selected out again, but kept in a saved state: still in use.
  SaveDC(dc_);
  // The old brush is current again, but the saved level still holds the brush, so it stays in use.
  SelectObject(dc_, old);
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_EQ(platform::GdiErrorCount(), 2);

  // -1 goes back to the most recent save, where the brush was selected, and drops that save. Once
  // the old brush is selected back, nothing holds the brush.
  RestoreDC(dc_, -1);  // back to the brush
  SelectObject(dc_, old);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(platform::GdiObjectCount(), 0u);
}

TEST_F(Gdi, DeletingTheContextFreesItsObjectsForDeletion) {
  const HPEN pen = CreatePen(PS_SOLID, 1, 0);
  SelectObject(dc_, pen);
  // Deleting the context drops what it had selected, so the pen is no longer in use.
  ASSERT_TRUE(DeleteDC(dc_));
  EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(Gdi, StockObjectsSurviveDeletion) {
  const HGDIOBJ white = GetStockObject(WHITE_BRUSH);
  // Deleting a stock object reports success, yet the handle keeps its type afterwards.
  EXPECT_TRUE(DeleteObject(white));
  EXPECT_EQ(GetObjectType(white), OBJ_BRUSH);
  EXPECT_EQ(GetStockObject(9), 0u);  // no stock object has this index
  // A negative index also yields no object.
  EXPECT_EQ(GetStockObject(-1), 0u);
}

// saves is the number of SaveDC calls made first, index is the value passed to RestoreDC, and ok
// is its expected result.
struct RestoreCase {
  int saves;
  int index;
  bool ok;
  int depthAfter;  // what the next SaveDC answers, less one
};

// gtest finds this by argument lookup and uses it to name each case in its output.
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.saves << " saved, restore " << c.index; }

class GdiRestore : public Gdi, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(GdiRestore, RestoresTheNamedLevelOrNothing) {
  const RestoreCase c = GetParam();
  // The colour i is set before save i, so level i holds colour i.
  for (int i = 1; i <= c.saves; ++i) {
    SetTextColor(dc_, RGB(i, 0, 0));
    EXPECT_EQ(SaveDC(dc_), i);
  }
  // Colour 99 is current only after the last save, which marks a restore that failed.
  SetTextColor(dc_, RGB(99, 0, 0));
  EXPECT_EQ(RestoreDC(dc_, c.index), c.ok ? TRUE : FALSE);
  EXPECT_EQ(platform::GdiErrorCount(), c.ok ? 0 : 1);
  // Level n was saved with the colour n; a failed restore keeps the current colour.
  EXPECT_EQ(GetTextColor(dc_), RGB(c.ok ? c.depthAfter + 1 : 99, 0, 0));
  // Example: 3 saves, restore 1 leaves depth 0, so the next SaveDC answers 1.
  EXPECT_EQ(SaveDC(dc_), c.depthAfter + 1);
}

// Positive n restores level n and leaves n-1 saves. From depth 3, -1 goes back to level 3 (depth
// 2) and -3 to level 1 (depth 0). The values 4, -4 and 0 fail and keep depth 3. With no saves,
// every index fails.
INSTANTIATE_TEST_SUITE_P(Levels, GdiRestore,
                         ::testing::Values(RestoreCase{3, 1, true, 0}, RestoreCase{3, 3, true, 2},
                                           RestoreCase{3, -1, true, 2}, RestoreCase{3, -3, true, 0},
                                           RestoreCase{3, 4, false, 3}, RestoreCase{3, -4, false, 3},
                                           RestoreCase{3, 0, false, 3}, RestoreCase{0, 1, false, 0},
                                           RestoreCase{0, -1, false, 0}));

TEST_F(Gdi, CallsOnAHandleThatIsNotValidFailAndAreCounted) {
  const HDC gone = platform::CreateRecordingDC();
  DeleteDC(gone);
  const RECT r{0, 0, 1, 1};
  const HBRUSH brush = CreateSolidBrush(0);
  const HPEN pen = CreatePen(PS_SOLID, 1, 0);

  // Each of the fifteen calls from here to GetDeviceCaps fails on the deleted context and adds one
  // error.
  EXPECT_EQ(SaveDC(gone), 0);
  EXPECT_FALSE(RestoreDC(gone, 1));
  EXPECT_EQ(SelectObject(gone, brush), 0u);
  // Each call answers its own failure value: CLR_INVALID, 0, GDI_ERROR or FALSE.
  EXPECT_EQ(SetTextColor(gone, 0), CLR_INVALID);
  EXPECT_EQ(SetBkColor(gone, 0), CLR_INVALID);
  EXPECT_EQ(SetBkMode(gone, OPAQUE), 0);
  EXPECT_EQ(SetTextAlign(gone, 0), GDI_ERROR);
  EXPECT_FALSE(MoveToEx(gone, 0, 0, nullptr));
  EXPECT_FALSE(LineTo(gone, 0, 0));
  EXPECT_FALSE(Rectangle(gone, 0, 0, 1, 1));
  EXPECT_EQ(FillRect(gone, &r, brush), 0);
  EXPECT_EQ(FrameRect(gone, &r, brush), 0);
  EXPECT_FALSE(TextOutA(gone, 0, 0, "x", 1));
  // Deleting an already deleted context fails as well.
  EXPECT_FALSE(DeleteDC(gone));
  EXPECT_EQ(GetDeviceCaps(gone, HORZRES), 0);
  EXPECT_EQ(platform::GdiErrorCount(), 15);

  // Right context, wrong objects or arguments.
  EXPECT_EQ(FillRect(dc_, &r, pen), 0);  // a pen is no brush
  // A missing rectangle fails.
  EXPECT_EQ(FillRect(dc_, nullptr, brush), 0);
  // A mode value outside the accepted ones fails.
  EXPECT_EQ(SetBkMode(dc_, 3), 0);
  // A negative character count is refused.
  EXPECT_FALSE(TextOutA(dc_, 0, 0, "x", -1));
  // An unknown style and a negative width each yield no pen.
  EXPECT_EQ(CreatePen(7, 1, 0), 0u);
  EXPECT_EQ(CreatePen(PS_SOLID, -1, 0), 0u);
  EXPECT_EQ(CreateFontIndirectA(nullptr), 0u);
  EXPECT_FALSE(DeleteObject(0));
  // 15 failures on the deleted context plus 8 here make 23.
  EXPECT_EQ(platform::GdiErrorCount(), 23);
  EXPECT_TRUE(platform::DrawingOperations(dc_).empty());  // nothing failed was recorded
  DeleteObject(brush);
  DeleteObject(pen);
}

TEST_F(Gdi, ColoursKeepOnlyTheirColourBytes) {
  // The top byte is dropped: 0x01123456 reads back as 0x00123456.
  SetTextColor(dc_, 0x01123456);  // a palette-index colour is not drawn as one here
  EXPECT_EQ(GetTextColor(dc_), 0x00123456u);
  const HBRUSH brush = CreateSolidBrush(0xFF00FF00);
  const RECT r{0, 0, 1, 1};
  FillRect(dc_, &r, brush);
  // The last record is the fill. Its brush colour 0xFF00FF00 lost its top byte.
  EXPECT_EQ(platform::DrawingOperations(dc_).back().brush.color, 0x0000FF00u);
  DeleteObject(brush);
}

struct CapsCase {
  int index;
  int value;
};

void PrintTo(const CapsCase& c, std::ostream* os) { *os << "index " << c.index; }

class GdiCaps : public Gdi, public ::testing::WithParamInterface<CapsCase> {};

// A context made for "display" has type OBJ_DC, unlike the recording context's OBJ_MEMDC. Both
// report the same fixed capabilities.
TEST_P(GdiCaps, TheDisplayIsAFixedScreen) {
  const HDC display = CreateDCA("display", nullptr, nullptr, nullptr);
  ASSERT_NE(display, 0u);
  EXPECT_EQ(GetObjectType(display), OBJ_DC);
  EXPECT_EQ(GetDeviceCaps(display, GetParam().index), GetParam().value);
  EXPECT_EQ(GetDeviceCaps(dc_, GetParam().index), GetParam().value);
  DeleteDC(display);
}

// An index with no capability answers 0. NUMCOLORS answers -1.
INSTANTIATE_TEST_SUITE_P(Indices, GdiCaps,
                         ::testing::Values(CapsCase{HORZRES, 1024}, CapsCase{VERTRES, 768},
                                           CapsCase{LOGPIXELSX, 96}, CapsCase{LOGPIXELSY, 96},
                                           CapsCase{BITSPIXEL, 32}, CapsCase{PLANES, 1},
                                           CapsCase{HORZSIZE, 271}, CapsCase{VERTSIZE, 203},
                                           CapsCase{TECHNOLOGY, DT_RASDISPLAY}, CapsCase{NUMCOLORS, -1},
                                           CapsCase{12345, 0}));

TEST_F(Gdi, OnlyTheDisplayDriverMakesAContext) {
  // Only the "display" driver name makes a context. Another name or none yields 0.
  EXPECT_EQ(CreateDCA("WINSPOOL", nullptr, nullptr, nullptr), 0u);
  EXPECT_EQ(CreateDCA(nullptr, nullptr, nullptr, nullptr), 0u);
  // A compatible context made from no context is a memory context.
  const HDC memory = CreateCompatibleDC(0);
  EXPECT_EQ(GetObjectType(memory), OBJ_MEMDC);
  DeleteDC(memory);
}

TEST_F(Gdi, TextIsMeasuredWithThePlainModel) {
  LOGFONTA lf{};
  lf.lfHeight = 20;
  const HFONT font = CreateFontIndirectA(&lf);
  const HGDIOBJ old = SelectObject(dc_, font);
  TEXTMETRICA m{};
  ASSERT_TRUE(GetTextMetricsA(dc_, &m));
  EXPECT_EQ(m.tmHeight, 20);
  EXPECT_EQ(m.tmAscent + m.tmDescent, 20);
  // At height 20 each character is 8 wide.
  EXPECT_EQ(m.tmAveCharWidth, 8);

  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc_, "abcde", 5, &size));
  // Five characters × 8 = 40 wide, one line of 20 high.
  EXPECT_EQ(size.cx, 40);
  EXPECT_EQ(size.cy, 20);

  // DT_CALCRECT measures without drawing; lines count unless the text is on one line.
  RECT r{10, 10, 0, 0};
  // Two lines, the widest with 4 characters: right = 10 + 32, bottom = 10 + 2 × 20, and the height
  // 40 is returned. left and top are kept.
  EXPECT_EQ(DrawTextA(dc_, "ab\nabcd", -1, &r, DT_CALCRECT), 40);
  EXPECT_EQ(r.right, 10 + 4 * 8);
  EXPECT_EQ(r.bottom, 10 + 40);
  // With DT_SINGLELINE the text counts as one line, so the height returned is 20.
  EXPECT_EQ(DrawTextA(dc_, "ab\nabcd", -1, &r, DT_CALCRECT | DT_SINGLELINE), 20);
  r = RECT{0, 0, 100, 30};
  // The format is recorded as given: DT_CENTER | DT_SINGLELINE is 0x21. The DT_CALCRECT calls left
  // no record, and the empty face name prints as a blank before the height.
  EXPECT_EQ(DrawTextA(dc_, "Go", 2, &r, DT_CENTER | DT_SINGLELINE), 20);
  EXPECT_THAT(
      platform::DescribeOperations(dc_),
      ElementsAre("SelectObject font( 20)", "DrawText 0,0,100,30 \"Go\" font( 20) 0x00000000 format 0x21"));

  // Heights beyond any screen are held to a sane cell.
  SelectObject(dc_, old);
  DeleteObject(font);
  // Even a height whose size no int can hold as a positive value gives a metric height of 32767.
  lf.lfHeight = INT32_MIN;
  const HFONT huge = CreateFontIndirectA(&lf);
  SelectObject(dc_, huge);
  ASSERT_TRUE(GetTextMetricsA(dc_, &m));
  EXPECT_EQ(m.tmHeight, 32767);
  SelectObject(dc_, old);
  DeleteObject(huge);
}

}  // namespace
