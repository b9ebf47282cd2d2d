// KVGraphics: drawing on a Windows device context, for one drawing request.
//
// The context is the caller's: the object neither makes nor deletes it. Every drawing
// operation runs inside BeginDraw / EndDraw, which save the context's state first and restore
// it afterwards, so the context is left as it was found; only the brush of the last fill lives
// on, in this object, until the object goes.
//
// Colours come as 0xRRGGBB numbers or KVColor objects and become the Windows byte order
// (0x00BBGGRR) only when they reach the context (NativeColor).
#pragma once

#include <cstdint>

#include "framework/KVColor.h"
#include "framework/KVFont.h"
#include "framework/KVObject.h"
#include "platform/Gdi.h"

namespace vorn {

// A rectangle in the context's units: left, top, width, height.
struct KVRect {
  double left;
  double top;
  double width;
  double height;
};

class KVGraphics : public KVObject {
 public:
  // On the context (0: none, and nothing is drawn), with the font "MS Sans Serif" of no size,
  // a black foreground and a white background, origin 0, 0 and outline pens 1 wide.
  explicit KVGraphics(HDC dc);

  // Outlines the rectangle with a solid pen of the colour and penWidth (nothing filled).
  void FrameRect(const KVRect& rect, int32_t rgb);
  // The same with the colour's ToRGB, or the foreground's for none.
  void FrameRect(const KVRect& rect, const KVColor* color);
  // Fills the rectangle (up to, not including, its right and bottom edges) with a new solid
  // brush of the colour, which replaces (and deletes) the previous fill's.
  void FillRect(const KVRect& rect, int32_t rgb);
  // The same with the colour's ToRGB, or the background's for none.
  void FillRect(const KVRect& rect, const KVColor* color);

  // Retain the new object and release the old one; none leaves the old one in place.
  void SetFont(KVFont* font);
  void SetForeground(KVColor* color);
  void SetBackground(KVColor* color);

  // 0xRRGGBB as a COLORREF: red and blue bytes swapped (0x4040FF becomes 0xFF4040); the top
  // byte is dropped.
  static COLORREF NativeColor(int32_t rgb);
  // The rectangle moved by the origin, each value truncated towards zero: left and top of the
  // moved corner, right = left + width, bottom = top + height. Values beyond the 32-bit range
  // are held to it (not a number counts as 0).
  RECT DeviceRect(const KVRect& rect) const;

  // The bracket around every drawing step. BeginDraw saves the context's state (once, when no
  // step is open), then sets the background and text colours from the background and
  // foreground, a transparent background and baseline text alignment. EndDraw selects the
  // restore object back (when one is set) and restores the saved state. Without a context
  // both do nothing.
  void BeginDraw();
  void EndDraw();
  // Deletes the previous fill brush and makes a solid one of the colour (0 when the system
  // refuses).
  void SetBrushColor(int32_t rgb);

  HDC Dc() const { return dc_; }
  KVFont* Font() const { return font_; }
  KVColor* Foreground() const { return foreground_; }
  KVColor* Background() const { return background_; }
  HBRUSH Brush() const { return brush_; }
  double OriginX() const { return originX_; }
  double OriginY() const { return originY_; }
  void SetOrigin(double x, double y);
  int32_t PenWidth() const { return penWidth_; }
  void SetPenWidth(int32_t width) { penWidth_ = width; }
  int32_t SavedState() const { return savedState_; }
  HGDIOBJ RestoreObject() const { return restoreObject_; }
  // An object to select back into the context when the current step ends (0: none).
  void SetRestoreObject(HGDIOBJ object) { restoreObject_ = object; }

 protected:
  ~KVGraphics() override;

 private:
  HDC dc_;
  KVFont* font_;
  KVColor* foreground_;
  KVColor* background_;
  HBRUSH brush_ = 0;
  double originX_ = 0;
  double originY_ = 0;
  int32_t penWidth_ = 1;
  int32_t savedState_ = 0;
  HGDIOBJ restoreObject_ = 0;
};

}  // namespace vorn
