// The module's dialog templates and bitmaps (resources/dialogs), compiled in from their
// resource scripts.
#include "framework/KVDialog.h"
#include "platform/DialogsResources.h"

namespace vorn {

namespace {

// First pass: the controls of each template.
#define VORN_DIALOG(symbol, name, language, caption, style, font, size, x, y, width, height) \
  constexpr platform::DialogItemTemplate symbol##Items[] = {
// In the first pass each control row becomes one DialogItemTemplate in the array that VORN_DIALOG
// opened.
#define VORN_CONTROL(id, windowClass, text, style, x, y, width, height) \
  {id, windowClass, text, style, x, y, width, height},
// Closes that array, so the include yields one symbol##Items array per dialog.
#define VORN_END_DIALOG(symbol) \
  }                             \
  ;
#include "resources/dialogs/Dialogs.inc"
#undef VORN_DIALOG
#undef VORN_CONTROL
#undef VORN_END_DIALOG

// Second pass: the templates.
#define VORN_DIALOG(symbol, name, language, caption, style, font, size, x, y, width, height) \
  {name, language, caption, style, font, size, x, y, width, height, symbol##Items},
// In this pass controls and dialog ends expand to nothing. That leaves one DialogTemplate per
// dialog, each pointing at its Items array from the first pass.
#define VORN_CONTROL(id, windowClass, text, style, x, y, width, height)
#define VORN_END_DIALOG(symbol)
constexpr platform::DialogTemplate kTemplates[] = {
#include "resources/dialogs/Dialogs.inc"
};
#undef VORN_DIALOG
#undef VORN_CONTROL
#undef VORN_END_DIALOG

// Each row of the logo include becomes one string of kLogoRows.
#define VORN_BITMAP_ROW(text) text,
constexpr const char* kLogoRows[] = {
#include "resources/dialogs/Logo.inc"
};
#undef VORN_BITMAP_ROW

constexpr DWORD kLogoBlue = 0x00A05010;  // 0x00BBGGRR
constexpr DWORD kWhite = 0x00FFFFFF;
// The name, the numbers, the '#' character and the two colours go unchanged to the platform's
// RegisterDialogResources, together with the row table.
constexpr platform::BitmapResource kBitmaps[] = {
    {"CVLOGO", 106, 27, 24, kLogoRows, '#', kLogoBlue, kWhite},
};

}  // namespace

// InitDialogModule calls this at load, before any dialog can be created from a template.
void RegisterDialogTemplates(HINSTANCE instance) {
  platform::RegisterDialogResources(instance, kTemplates, kBitmaps);
}

}  // namespace vorn
