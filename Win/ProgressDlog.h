// The conversion's progress dialog: a small modeless window with the document's name in its
// title, a progress bar, a status line and a Cancel button. The progress service writes the step
// position and total into it, moves the bar with SetProgress and polls it with RunModeless:
// the poll answers 1021 after Cancel and 1009 for the display-mode request (a double click on
// the dialog or its logo, or Ctrl+Alt+'/' pressed in it).
#pragma once

#include <cstdint>

#include "framework/KVDialog.h"

namespace vorn {

// The template and its controls.
inline constexpr const char* kProgressTemplate = "PROGDLOG";
inline constexpr int32_t kProgressBarControl = 201;
inline constexpr int32_t kProgressCancelControl = 1021;
inline constexpr int32_t kProgressLogoControl = 1009;
inline constexpr int32_t kProgressStatusControl = 1022;
inline constexpr int32_t kProgressTextControl = 300;

// Poll answers.
inline constexpr int32_t kProgressAnswerCancel = kProgressCancelControl;
inline constexpr int32_t kProgressAnswerDisplayMode = 1009;

// The bar's range and colours of the owner-drawn form of the bar.
inline constexpr int32_t kProgressBarRange = 100;
inline constexpr int32_t kProgressFillColor = 0x4040FF;
inline constexpr int32_t kProgressFrameColor = 0;

class ProgressDlog : public KVDialog {
 public:
  // Without a parent the window is topmost. The title is "Converting " + the name (UTF-8).
  explicit ProgressDlog(const char* documentName);
  ProgressDlog(const char* documentName, HWND parent);

  // Moves the bar to value / maximum when value changed since it was last shown.
  void SetProgress();
  using KVDialog::SetProgress;

  // Records the answer of the next poll; keeps the dialog open in every case.
  int32_t HandleEvent(int32_t kind, int32_t id, intptr_t parameter) override;
  // Draws the bar as a filled and framed part of the rectangle (an owner-drawn bar item).
  void DrawItem(KVGraphics* graphics, int32_t controlId, int32_t itemId, const KVRect& rect,
                int32_t state) override;

  // The bar position of a value against a maximum: value / maximum x 100, truncated, kept
  // within 0-100; 0 for a maximum of 0 or less.
  static int32_t BarPosition(int32_t value, int32_t maximum);

  int32_t value = 0;       // the step position, written by the progress service
  int32_t lastDrawn = -1;  // the value last shown
  int32_t maximum = 100;   // the step total

 protected:
  ~ProgressDlog() override = default;

 private:
  void SetUpTitle(const char* documentName);
  // value / maximum within 0-1 (0 for a maximum of 0 or less).
  double Fraction() const;
};

}  // namespace vorn
