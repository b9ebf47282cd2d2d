// KVGraphics: colour conversion, device rectangles and what the drawing steps do to a
// device context, read back from the stand-in system's recording context.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "drawing/DrawingTestSupport.h"
#include "framework/KVGraphics.h"
#include "platform/Gdi.h"

namespace vorn {
namespace {

using drawingtest::Hold;
using platform::GdiObjectKind;
using ::testing::ElementsAre;

struct NativeCase {
  int32_t rgb;
  COLORREF native;
};

void PrintTo(const NativeCase& c, std::ostream* os) { *os << std::hex << "0x" << c.rgb; }

class KVGraphicsNativeColor : public ::testing::TestWithParam<NativeCase> {};

TEST_P(KVGraphicsNativeColor, SwapsRedAndBlue) {
  // Red and blue trade places: 0x123456 becomes 0x563412. GetRValue of the result is the input's
  // top colour byte.
  EXPECT_EQ(KVGraphics::NativeColor(GetParam().rgb), GetParam().native);
  EXPECT_EQ(GetRValue(KVGraphics::NativeColor(GetParam().rgb)), (GetParam().rgb >> 16) & 0xFF);
}

INSTANTIATE_TEST_SUITE_P(Values, KVGraphicsNativeColor,
                         ::testing::Values(NativeCase{0x4040FF, 0xFF4040}, NativeCase{0x000000, 0x000000},
                                           NativeCase{0xFFFFFF, 0xFFFFFF}, NativeCase{0x123456, 0x563412},
                                           NativeCase{0x00FF00, 0x00FF00},
                                           // the top byte is not part of a colour
                                           NativeCase{static_cast<int32_t>(0xAB123456), 0x563412}));

struct RectCase {
  KVRect rect;
  double originX, originY;
  RECT device;
};

void PrintTo(const RectCase& c, std::ostream* os) {
  *os << c.rect.left << "," << c.rect.top << "," << c.rect.width << "," << c.rect.height << " origin "
      << c.originX << "," << c.originY;
}

class KVGraphicsDeviceRect : public ::testing::TestWithParam<RectCase> {};

// left = trunc(left + originX) and right = that + trunc(width), likewise for top and bottom.
// Example: 10.7 + 0.5 = 11.2 gives 11; the width 20.9 gives 20, so right is 31.
TEST_P(KVGraphicsDeviceRect, TruncatesTheMovedRectangle) {
  const RectCase c = GetParam();
  // Rectangle arithmetic needs no context, so 0 is enough.
  auto g = Hold(new KVGraphics(0));
  g->SetOrigin(c.originX, c.originY);
  const RECT r = g->DeviceRect(c.rect);
  EXPECT_EQ(r.left, c.device.left);
  EXPECT_EQ(r.top, c.device.top);
  EXPECT_EQ(r.right, c.device.right);
  EXPECT_EQ(r.bottom, c.device.bottom);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The last case: 2147483000 + 1000 passes INT32_MAX, so right is held at INT32_MAX.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, KVGraphicsDeviceRect,
    ::testing::Values(RectCase{{10.7, 5.2, 20.9, 3.99}, 0, 0, {10, 5, 30, 8}},
                      // the origin is added before truncating; the size is truncated on its own
                      RectCase{{10.7, 5.2, 20.9, 3.99}, 0.5, 0.9, {11, 6, 31, 9}},
                      RectCase{{-1.5, -0.5, 3.7, 2.2}, 0, 0, {-1, 0, 2, 2}},  // towards zero
                      RectCase{{0, 0, -4.9, 0.99}, 0, 0, {0, 0, -4, 0}},
                      RectCase{{100, 200, 5, 5}, -100, -200.5, {0, 0, 5, 5}},
                      // beyond the 32-bit range: held to it, not a number counts as 0
                      RectCase{{3e9, kNaN, 1e10, -1e10}, 0, 0, {INT32_MAX, 0, INT32_MAX, INT32_MIN}},
                      RectCase{{2147483000.0, 0, 1000.0, kNaN}, 0, 0, {2147483000, 0, INT32_MAX, 0}}));

class KVGraphicsDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetGdi();
    dc_ = platform::CreateRecordingDC();
  }
  void TearDown() override {
    // Errors are checked before DeleteDC, so only the test's own calls count.
    EXPECT_EQ(platform::GdiErrorCount(), 0) << platform::LastGdiError();
    DeleteDC(dc_);
    // The context is deleted first, so objects still selected into it do not count as in use.
    EXPECT_EQ(platform::GdiObjectCount(), 0u) << "a drawing object was not deleted";
    platform::ResetGdi();
  }

  HDC dc_ = 0;
};

TEST_F(KVGraphicsDrawing, StartsWithTheDefaultFontColoursAndPen) {
  auto g = Hold(new KVGraphics(dc_));
  EXPECT_EQ(g->Dc(), dc_);
  EXPECT_TRUE(g->Font()->Name()->Equals("MS Sans Serif"));
  EXPECT_EQ(g->Font()->Size(), -1);
  EXPECT_EQ(g->Foreground()->ToRGB(), 0x000000);
  EXPECT_EQ(g->Foreground()->Tint(), 1.0);
  EXPECT_EQ(g->Background()->ToRGB(), 0xFFFFFF);
  EXPECT_EQ(g->Background()->Tint(), 1.0);
  EXPECT_EQ(g->OriginX(), 0.0);
  EXPECT_EQ(g->OriginY(), 0.0);
  EXPECT_EQ(g->PenWidth(), 1);
  EXPECT_EQ(g->SavedState(), 0);
  // There is no fill brush until a fill is drawn.
  EXPECT_EQ(g->Brush(), 0u);
  EXPECT_EQ(g->RestoreObject(), 0u);
  EXPECT_TRUE(platform::DrawingOperations(dc_).empty());  // making it draws nothing
}

TEST_F(KVGraphicsDrawing, FillRectDrawsInsideASavedState) {
  auto g = Hold(new KVGraphics(dc_));
  g->FillRect(KVRect{10.7, 5.2, 20.9, 3.99}, 0x4040FF);
  EXPECT_THAT(
      platform::DescribeOperations(dc_),
      ElementsAre("SaveDC 1", "SetBkColor 0x00FFFFFF", "SetTextColor 0x00000000", "SetBkMode transparent",
                  "SetTextAlign 24", "FillRect 10,5,30,8 brush(solid 0x00FF4040)", "RestoreDC 1"));
  // After the restore no saved level remains.
  EXPECT_EQ(g->SavedState(), 0);
  EXPECT_EQ(GetObjectType(g->Brush()), OBJ_BRUSH);  // the fill's brush lives on with the object
}

TEST_F(KVGraphicsDrawing, FrameRectOutlinesWithAPenOfTheWidthAndNoFill) {
  auto g = Hold(new KVGraphics(dc_));
  g->SetPenWidth(3);
  g->SetOrigin(1, 2);
  // With origin (1, 2), the 8 × 4 rectangle lands on 1,2,9,6. 0x112233 becomes pen colour
  // 0x00332211, and the null brush leaves only the outline.
  g->FrameRect(KVRect{0, 0, 8, 4}, 0x112233);
  EXPECT_THAT(platform::DescribeOperations(dc_),
              ElementsAre("SaveDC 1", "SetBkColor 0x00FFFFFF", "SetTextColor 0x00000000",
                          "SetBkMode transparent", "SetTextAlign 24", "SelectObject pen(solid 3 0x00332211)",
                          "SelectObject brush(null)", "Rectangle 1,2,9,6 pen(solid 3 0x00332211) brush(null)",
                          "SelectObject pen(solid 1 0x00000000)", "SelectObject brush(solid 0x00FFFFFF)",
                          "RestoreDC 1"));
  EXPECT_EQ(platform::GdiObjectCount(GdiObjectKind::kPen), 0u);  // the pen is gone at once
  EXPECT_EQ(g->Brush(), 0u);                                     // an outline makes no fill brush
}

TEST_F(KVGraphicsDrawing, EveryStepLeavesTheContextAsItFoundIt) {
  const HBRUSH own = CreateSolidBrush(RGB(1, 2, 3));
  const HGDIOBJ oldBrush = SelectObject(dc_, own);
  SetTextColor(dc_, RGB(9, 9, 9));
  SetBkMode(dc_, OPAQUE);
  SetTextAlign(dc_, TA_RIGHT);
  {
    auto g = Hold(new KVGraphics(dc_));
    g->FillRect(KVRect{0, 0, 5, 5}, 0xFF0000);
    g->FrameRect(KVRect{0, 0, 5, 5}, 0x00FF00);
    // No colour object, so the fill falls back to the background colour.
    g->FillRect(KVRect{1, 1, 2, 2}, nullptr);
  }
  // The test's own brush, text colour, mode and alignment all come back.
  EXPECT_EQ(GetCurrentObject(dc_, OBJ_BRUSH), own);
  EXPECT_EQ(GetCurrentObject(dc_, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetTextColor(dc_), RGB(9, 9, 9));
  // The background colour was the default white before and is the same after.
  EXPECT_EQ(GetBkColor(dc_), RGB(255, 255, 255));
  EXPECT_EQ(GetBkMode(dc_), OPAQUE);
  EXPECT_EQ(GetTextAlign(dc_), TA_RIGHT);
  EXPECT_EQ(SaveDC(dc_), 1);  // no saved state was left behind
  RestoreDC(dc_, 1);
  SelectObject(dc_, oldBrush);
  EXPECT_TRUE(DeleteObject(own));
}

TEST_F(KVGraphicsDrawing, EachFillReplacesTheBrushAndTheObjectDeletesTheLast) {
  KVGraphics* g = new KVGraphics(dc_);
  g->FillRect(KVRect{0, 0, 1, 1}, 0x010203);
  const HBRUSH first = g->Brush();
  g->FillRect(KVRect{0, 0, 1, 1}, 0x040506);
  // The second fill's brush replaces the first, which is deleted, so only one brush exists.
  EXPECT_NE(g->Brush(), first);
  EXPECT_EQ(GetObjectType(first), 0u);  // deleted
  EXPECT_EQ(platform::GdiObjectCount(GdiObjectKind::kBrush), 1u);
  g->Release();
  // Releasing the object deletes its last brush.
  EXPECT_EQ(platform::GdiObjectCount(), 0u);
  EXPECT_EQ(GetObjectType(dc_), OBJ_MEMDC);  // the context stays its owner's
}

struct ColourSourceCase {
  const char* what;
  bool frame;
  // -2 builds a CMYK colour instead.
  int32_t given;  // -1: none, so the default colour is used
  const char* drawn;
};

void PrintTo(const ColourSourceCase& c, std::ostream* os) { *os << c.what; }

class KVGraphicsColourSource : public KVGraphicsDrawing,
                               public ::testing::WithParamInterface<ColourSourceCase> {};

TEST_P(KVGraphicsColourSource, AColourObjectOrTheDefault) {
  const ColourSourceCase c = GetParam();
  auto g = Hold(new KVGraphics(dc_));
  g->SetForeground(Hold(new KVColor(0x0000FF, 255)).get());
  g->SetBackground(Hold(new KVColor(0xFFFF00, 255)).get());
  auto given = Hold(c.given == -2  ? new KVColor(kColorModelCMYK, 0, 1, 1, 0, 1)
                    : c.given >= 0 ? new KVColor(c.given, 128)
                                   : nullptr);
  if (c.frame) {
    g->FrameRect(KVRect{0, 0, 2, 2}, given.get());
  } else {
    g->FillRect(KVRect{0, 0, 2, 2}, given.get());
  }
  const auto lines = platform::DescribeOperations(dc_);
  // Index 5 is the first record after the save and the four settings: the fill for a fill, the pen
  // selection for a frame.
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[5], c.drawn) << c.what;
}

// Frame 0x804020 at tint 128 draws with pen 0x00204080 at full strength. No colour fills with the
// background 0xFFFF00, native 0x0000FFFF, or outlines with the foreground 0x0000FF, native
// 0x00FF0000.
INSTANTIATE_TEST_SUITE_P(Sources, KVGraphicsColourSource,
                         ::testing::Values(ColourSourceCase{"fill, a colour", false, 0x00FF00,
                                                            "FillRect 0,0,2,2 brush(solid 0x0000FF00)"},
                                           ColourSourceCase{"fill, none: the background", false, -1,
                                                            "FillRect 0,0,2,2 brush(solid 0x0000FFFF)"},
                                           ColourSourceCase{"frame, a colour (the tint is not applied)", true,
                                                            0x804020, "SelectObject pen(solid 1 0x00204080)"},
                                           ColourSourceCase{"frame, none: the foreground", true, -1,
                                                            "SelectObject pen(solid 1 0x00FF0000)"},
                                           ColourSourceCase{"fill, a CMYK colour has no RGB value", false, -2,
                                                            "FillRect 0,0,2,2 brush(solid 0x00000000)"}));

TEST_F(KVGraphicsDrawing, TheForegroundAndBackgroundBecomeTheContextsColours) {
  auto g = Hold(new KVGraphics(dc_));
  g->SetForeground(Hold(new KVColor(0x4040FF, 255)).get());
  g->SetBackground(Hold(new KVColor(0x123456, 255)).get());
  g->BeginDraw();
  // The colours are set in native order: 0x4040FF becomes 0xFF4040.
  EXPECT_EQ(GetTextColor(dc_), 0xFF4040u);
  EXPECT_EQ(GetBkColor(dc_), 0x563412u);
  EXPECT_EQ(GetBkMode(dc_), TRANSPARENT);
  EXPECT_EQ(GetTextAlign(dc_), TA_BASELINE);
  g->EndDraw();
  // EndDraw restores the save, so the text colour is the context's default black again.
  EXPECT_EQ(GetTextColor(dc_), 0u);
}

TEST_F(KVGraphicsDrawing, NestedStepsSaveOnceAndTheFirstEndRestores) {
  auto g = Hold(new KVGraphics(dc_));
  g->BeginDraw();
  EXPECT_EQ(g->SavedState(), 1);
  g->BeginDraw();
  // A nested BeginDraw adds no second save.
  EXPECT_EQ(g->SavedState(), 1);
  g->EndDraw();
  EXPECT_EQ(g->SavedState(), 0);
  // The first EndDraw already restored, so this one finds nothing saved.
  g->EndDraw();  // nothing left to restore
  size_t saves = 0;
  size_t restores = 0;
  for (const auto& op : platform::DrawingOperations(dc_)) {
    saves += op.op == platform::GdiOp::kSaveDC;
    restores += op.op == platform::GdiOp::kRestoreDC;
  }
  EXPECT_EQ(saves, 1u);
  EXPECT_EQ(restores, 1u);
}

TEST_F(KVGraphicsDrawing, TheRestoreObjectIsSelectedBackBeforeTheStateIsRestored) {
  LOGFONTA lf{};
  const HFONT font = CreateFontIndirectA(&lf);
  auto g = Hold(new KVGraphics(dc_));
  g->SetRestoreObject(font);
  g->BeginDraw();
  g->EndDraw();
  // The restore object is cleared once it has been selected back.
  EXPECT_EQ(g->RestoreObject(), 0u);
  const auto lines = platform::DescribeOperations(dc_);
  // Five set-up records, then the font selection, then the restore.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[5], "SelectObject font( 0)");
  EXPECT_EQ(lines[6], "RestoreDC 1");
  EXPECT_TRUE(DeleteObject(font));  // the restored state no longer holds it
}

TEST_F(KVGraphicsDrawing, WithoutAContextNothingIsDrawnOrMade) {
  auto g = Hold(new KVGraphics(0));
  g->BeginDraw();
  // Without a context, BeginDraw saves nothing.
  EXPECT_EQ(g->SavedState(), 0);
  g->FillRect(KVRect{0, 0, 5, 5}, 0xFF0000);
  g->FrameRect(KVRect{0, 0, 5, 5}, nullptr);
  g->EndDraw();
  // Nor is a brush made, so no drawing object exists.
  EXPECT_EQ(g->Brush(), 0u);
  EXPECT_EQ(platform::GdiObjectCount(), 0u);
}

TEST_F(KVGraphicsDrawing, SettersRetainTheNewObjectAndReleaseTheOld) {
  auto g = Hold(new KVGraphics(dc_));
  KVFont* oldFont = Retained(g->Font());
  auto font = Hold(new KVFont("Arial", 12));
  g->SetFont(font.get());
  EXPECT_EQ(g->Font(), font.get());
  // The graphics object retained the font: the test's reference plus its own.
  EXPECT_EQ(font->RefCount(), 2);
  EXPECT_EQ(oldFont->RefCount(), 1);  // only this test holds it now
  oldFont->Release();

  g->SetFont(font.get());  // the same object again
  // Setting the same object again does not retain it a second time.
  EXPECT_EQ(font->RefCount(), 2);
  g->SetFont(nullptr);  // none keeps what there is
  EXPECT_EQ(g->Font(), font.get());

  auto fg = Hold(new KVColor(0x010101, 255));
  auto bg = Hold(new KVColor(0x020202, 255));
  g->SetForeground(fg.get());
  g->SetBackground(bg.get());
  g->SetForeground(nullptr);
  EXPECT_EQ(g->Foreground(), fg.get());
  EXPECT_EQ(fg->RefCount(), 2);
  EXPECT_EQ(bg->RefCount(), 2);
  // Dropping the graphics object releases the font and both colours it held.
  g.reset();
  EXPECT_EQ(font->RefCount(), 1);
  EXPECT_EQ(fg->RefCount(), 1);
  EXPECT_EQ(bg->RefCount(), 1);
}

}  // namespace
}  // namespace vorn
