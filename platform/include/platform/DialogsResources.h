// Dialog templates and bitmaps of a module. On Windows they are resources inside the module file,
// found through the module handle; here a module gives them to the system once
// (RegisterDialogResources) under its module handle, and DialogBoxParamA / CreateDialogParamA
// find them there.
//
// A template is named by a text ("PROGDLOG") or by a number written "#24404", as Windows
// accepts for numbered resources; names compare without case.
#pragma once

#include <span>
#include <string>

#include "platform/Dialogs.h"

namespace platform {

// Languages of templates (Windows language ids).
constexpr WORD kLanguageEnglishUS = 1033;
constexpr WORD kLanguageFrench = 1036;
constexpr WORD kLanguageGerman = 1031;

// One control of a template. Positions and sizes in dialog units.
struct DialogItemTemplate {
  int id;                   // control id; -1 for a control that is never addressed
  const char* windowClass;  // "button", "static", "edit", "msctls_progress32"
  const char* text;         // label (UTF-8); for an SS_BITMAP static, the bitmap's name
  DWORD style;              // WS_CHILD and WS_VISIBLE are the caller's to give
  short x, y, width, height;
};

struct DialogTemplate {
  const char* name;     // "PROGDLOG", or "#24404" for a numbered template
  WORD language;        // kLanguageEnglishUS, ...
  const char* caption;  // UTF-8
  DWORD style;
  const char* fontName;
  int fontSize;
  short x, y, width, height;
  std::span<const DialogItemTemplate> items;
};

// A bitmap: rows of text from the top, one character per pixel; `ink` marks the pixels drawn
// in the bitmap's foreground colour, any other character is background.
struct BitmapResource {
  const char* name;
  int width;
  int height;
  int bitsPerPixel;
  std::span<const char* const> rows;
  char ink;
  DWORD foreground;  // 0x00BBGGRR
  DWORD background;
};

// Gives a module's templates and bitmaps to the system (they must outlive its use of them);
// a second registration for the same module replaces the first.
void RegisterDialogResources(HINSTANCE module, std::span<const DialogTemplate> templates,
                             std::span<const BitmapResource> bitmaps);
void UnregisterDialogResources(HINSTANCE module);

// The template of a module by name, nullptr when there is none.
const DialogTemplate* FindDialogTemplate(HINSTANCE module, const char* name);
const BitmapResource* FindBitmap(HINSTANCE module, const char* name);

// The name of a numbered template ("#24404").
std::string NumberedResourceName(int number);

// The pixel rectangle of a dialog-unit rectangle (base units 6 x 13).
RECT DialogUnitsToPixels(short x, short y, short width, short height);

// The bitmap a static control shows (SS_BITMAP), nullptr when none.
const BitmapResource* StaticControlBitmap(HWND control);

// The colour of a bitmap's pixel (0x00BBGGRR); 0 outside the bitmap.
DWORD BitmapPixel(const BitmapResource& bitmap, int x, int y);

}  // namespace platform
