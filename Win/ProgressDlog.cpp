/*
 * Runs the progress dialog: both constructors set the title and reset the poll answer to 1, and
 * the progress service writes value and maximum. SetProgress and DrawItem redraw only when value
 * differs from lastDrawn. HandleEvent turns commands, Cancel, double clicks and Ctrl+Alt+'/' into
 * the answer stored in result.
 */
#include "Win/ProgressDlog.h"

#include <string>

namespace vorn {

namespace {

// Any nonzero state counts as down, including the low bit that reports only a press since the last
// call.
bool KeyIsDown(int key) { return GetAsyncKeyState(key) != 0; }

}  // namespace

ProgressDlog::ProgressDlog(const char* documentName) { SetUpTitle(documentName); }

ProgressDlog::ProgressDlog(const char* documentName, HWND parent) : KVDialog(parent) {
  SetUpTitle(documentName);
}

void ProgressDlog::SetUpTitle(const char* documentName) {
  result = 1;
  std::string fullTitle = "Converting ";
  if (documentName != nullptr) fullTitle += documentName;
  SetTemplateAndTitle(kProgressTemplate, fullTitle.c_str());
}

double ProgressDlog::Fraction() const {
  if (maximum <= 0) return 0.0;
  const double f = double(value) / double(maximum);
  return f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);
}

int32_t ProgressDlog::BarPosition(int32_t v, int32_t max) {
  if (max <= 0) return 0;
  // Example: value 37 of 200 gives 18.5, returned as 18.
  const double position = double(v) / double(max) * kProgressBarRange;
  if (position <= 0.0) return 0;
  if (position >= kProgressBarRange) return kProgressBarRange;
  return int32_t(position);
}

void ProgressDlog::SetProgress() {
  if (value == lastDrawn) return;
  lastDrawn = value;
  KVDialog::SetProgress(kProgressBarControl, BarPosition(value, maximum));
}

int32_t ProgressDlog::HandleEvent(int32_t kind, int32_t id, intptr_t) {
  switch (kind) {
    case EventCommand:
      result = id;
      break;
    case EventCancel:
      result = 2;
      break;
    case EventKeyDown:
      // All three keys must be down at the moment of the key event.
      if (KeyIsDown(VK_CONTROL) && KeyIsDown(VK_MENU) && KeyIsDown(VK_OEM_2))
        result = kProgressAnswerDisplayMode;
      break;
    case EventDoubleClick:
      result = kProgressAnswerDisplayMode;
      break;
    default:
      break;
  }
  return 1;
}

void ProgressDlog::DrawItem(KVGraphics* graphics, int32_t, int32_t, const KVRect& rect, int32_t) {
  // Shares lastDrawn with SetProgress, so a value already shown by SetProgress skips this
  // owner-drawn fill.
  if (value == lastDrawn || graphics == nullptr) return;
  lastDrawn = value;
  KVRect bar = rect;
  // The width scales by value/maximum clamped to 0-1: value 50 of 200 fills a quarter.
  bar.width = rect.width * Fraction();
  graphics->FillRect(bar, kProgressFillColor);
  graphics->FrameRect(bar, kProgressFrameColor);
}

}  // namespace vorn
