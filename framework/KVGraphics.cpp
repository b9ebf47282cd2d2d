/*
 * Draws outlines and fills on a Windows device context, moving each KVRect by the origin into a
 * device RECT and turning 0xRRGGBB colours into COLORREFs. Each drawing call brackets its work in
 * BeginDraw and EndDraw, which save and restore the context. An outline's pen lives only for the
 * call, while the fill brush stays in brush_ until the next fill or the destructor.
 */
#include "framework/KVGraphics.h"

#include <cmath>

namespace vorn {

namespace {

constexpr int32_t kBlack = 0x000000;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kFullTint = 255;

// Truncated towards zero and held to the 32-bit range; not a number counts as 0.
int64_t Truncated(double v) {
  // Not a number becomes 0, and the two bounds keep the cast defined for huge values and
  // infinities: 1e300 gives INT32_MAX.
  if (std::isnan(v)) return 0;
  if (v <= -2147483648.0) return INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<int64_t>(v);
}

// Clamps a sum of two truncated values, which may pass the 32-bit range, into a LONG: INT32_MAX +
// 10 gives INT32_MAX.
LONG Held(int64_t v) { return static_cast<LONG>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); }

// Replaces what a member holds by a retained new object; none keeps the old one.
template <typename T>
void Replace(T** member, T* fresh) {
  if (fresh == nullptr) return;
  // Retaining before releasing keeps an object alive when it is passed again while the member
  // holds its only reference.
  fresh->Retain();
  ReleaseAndNull(member);
  *member = fresh;
}

}  // namespace

KVGraphics::KVGraphics(HDC dc)
    : dc_(dc),
      font_(new KVFont("MS Sans Serif", -1)),
      foreground_(new KVColor(kBlack, kFullTint)),
      background_(new KVColor(kWhite, kFullTint)) {}

KVGraphics::~KVGraphics() {
  if (brush_ != 0) DeleteObject(brush_);
  ReleaseAndNull(&font_);
  ReleaseAndNull(&foreground_);
  ReleaseAndNull(&background_);
}

void KVGraphics::SetFont(KVFont* font) { Replace(&font_, font); }
void KVGraphics::SetForeground(KVColor* color) { Replace(&foreground_, color); }
void KVGraphics::SetBackground(KVColor* color) { Replace(&background_, color); }

void KVGraphics::SetOrigin(double x, double y) {
  originX_ = x;
  originY_ = y;
}

COLORREF KVGraphics::NativeColor(int32_t rgb) {
  const uint32_t v = static_cast<uint32_t>(rgb);
  // Example: 0x123456 gives 0x560000 | 0x3400 | 0x12 = 0x563412.
  return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

RECT KVGraphics::DeviceRect(const KVRect& rect) const {
  const int64_t left = Truncated(rect.left + originX_);
  const int64_t top = Truncated(rect.top + originY_);
  // Right and bottom add the truncated width and height to the truncated corner: left 10.7 plus
  // origin 5 gives 15, width 3.9 gives 3, so right is 18.
  return RECT{Held(left), Held(top), Held(left + Truncated(rect.width)), Held(top + Truncated(rect.height))};
}

void KVGraphics::BeginDraw() {
  if (dc_ == 0) return;
  if (savedState_ == 0) savedState_ = SaveDC(dc_);
  SetBkColor(dc_, NativeColor(background_->ToRGB()));
  SetTextColor(dc_, NativeColor(foreground_->ToRGB()));
  SetBkMode(dc_, TRANSPARENT);
  SetTextAlign(dc_, TA_BASELINE);
}

void KVGraphics::EndDraw() {
  if (dc_ == 0) return;
  if (restoreObject_ != 0) {
    SelectObject(dc_, restoreObject_);
    restoreObject_ = 0;
  }
  if (savedState_ != 0) {
    RestoreDC(dc_, savedState_);
    savedState_ = 0;
  }
}

void KVGraphics::SetBrushColor(int32_t rgb) {
  if (brush_ != 0) DeleteObject(brush_);
  brush_ = CreateSolidBrush(NativeColor(rgb));
}

void KVGraphics::FrameRect(const KVRect& rect, int32_t rgb) {
  if (dc_ == 0) return;
  BeginDraw();
  const RECT r = DeviceRect(rect);
  const HPEN pen = CreatePen(PS_SOLID, penWidth_, NativeColor(rgb));
  if (pen != 0) {
    const HGDIOBJ oldPen = SelectObject(dc_, pen);
    // NULL_BRUSH keeps Rectangle from filling the inside, so only the outline is drawn.
    const HGDIOBJ oldBrush = SelectObject(dc_, GetStockObject(NULL_BRUSH));
    ::Rectangle(dc_, r.left, r.top, r.right, r.bottom);
    // The previous objects go back into the context before the pen is deleted, because a pen still
    // selected into a context must not be deleted.
    if (oldPen != 0) SelectObject(dc_, oldPen);
    if (oldBrush != 0) SelectObject(dc_, oldBrush);
    DeleteObject(pen);
  }
  EndDraw();
}

void KVGraphics::FrameRect(const KVRect& rect, const KVColor* color) {
  FrameRect(rect, (color != nullptr ? color : foreground_)->ToRGB());
}

void KVGraphics::FillRect(const KVRect& rect, int32_t rgb) {
  if (dc_ == 0) return;
  BeginDraw();
  SetBrushColor(rgb);
  const RECT r = DeviceRect(rect);
  if (brush_ != 0) ::FillRect(dc_, &r, brush_);
  EndDraw();
}

void KVGraphics::FillRect(const KVRect& rect, const KVColor* color) {
  FillRect(rect, (color != nullptr ? color : background_)->ToRGB());
}

}  // namespace vorn
