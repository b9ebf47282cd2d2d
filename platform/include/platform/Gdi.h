// Drawing of the stand-in system (the gdi32 part the plug-in uses).
//
// Device contexts and drawing objects (pens, brushes, fonts) are 32-bit ids, never pointers,
// drawn from one counter and not handed out again while the process runs, so a deleted handle
// stays invalid and no id is both a device context and an object.
//
// Nothing is painted: every device context RECORDS what is done to it, in order, with the
// arguments and the state it was drawn with (platform::DrawingOperations), so that tests can
// read what a piece of code drew. A call with a handle that is not valid, or an object of the
// wrong kind, fails as it would on Windows and is counted (platform::GdiErrorCount).
//
// The system "has" a fixed list of fonts (Arial, Times New Roman, Courier New, MS Sans Serif,
// Symbol, MS Gothic), which EnumFontFamiliesExA reports; tests may install more.
//
// Colours are COLORREF values in the Windows byte order 0x00BBGGRR (RGB() builds one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Windows.h"

using LPARAM = intptr_t;
using COLORREF = uint32_t;  // 0x00BBGGRR
using HDC = uint32_t;       // a device context
using HGDIOBJ = uint32_t;   // any drawing object
using HPEN = uint32_t;
using HBRUSH = uint32_t;
using HFONT = uint32_t;

struct POINT {
  LONG x;
  LONG y;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct SIZE {
  LONG cx;
  LONG cy;
};

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE((c >> 16) & 0xFF); }
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr UINT GDI_ERROR = 0xFFFFFFFF;

// ---- Fonts ----
constexpr int LF_FACESIZE = 32;
constexpr int LF_FULLFACESIZE = 64;

struct LOGFONTA {
  LONG lfHeight;  // > 0: cell height; < 0: character height; 0: the default size
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];
};

// What the font enumeration hands its callback (as a LOGFONTA pointer).
struct ENUMLOGFONTEXA {
  LOGFONTA elfLogFont;
  char elfFullName[LF_FULLFACESIZE];  // full face name, "Arial Bold Italic"
  char elfStyle[LF_FACESIZE];         // style name, "Bold Italic"
  char elfScript[LF_FACESIZE];        // the character set's name, "Western"
};

struct TEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};

// The callback answers nonzero to go on, 0 to stop the enumeration.
using FONTENUMPROCA = int (*)(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD fontType, LPARAM param);

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE GREEK_CHARSET = 161;
constexpr BYTE RUSSIAN_CHARSET = 204;
constexpr BYTE EASTEUROPE_CHARSET = 238;

constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_DECORATIVE = 0x50;

constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

// ---- Pens, brushes, stock objects ----
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;

// GetObjectType's answers.
constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_MEMDC = 10;

// ---- Modes and text layout ----
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr UINT TA_LEFT = 0;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

// GetDeviceCaps indices.
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int DT_RASDISPLAY = 1;

// ---- Device contexts ----
// "DISPLAY" (any case) as the driver gives a context of the screen; anything else fails (0).
HDC CreateDCA(const char* driver, const char* device, const char* port, const void* initData);
// A memory context like the given one (0: like the screen).
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// The screen of the stand-in system (platform/WindowsScreen.h: 1024 x 768 pixels unless a test
// sets another size), 32 bits, 96 pixels per inch.
int GetDeviceCaps(HDC dc, int index);
// Pushes the context's state; answers the new depth of the saved states (1 for the first), 0
// on failure.
int SaveDC(HDC dc);
// Restores the state saved as level n (n > 0), or the n-th latest (n < 0), and drops the states
// saved after it. An index that names no saved state fails and changes nothing.
BOOL RestoreDC(HDC dc, int n);

// ---- Drawing objects ----
HPEN CreatePen(int style, int width, COLORREF color);  // width 0 draws one pixel wide
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFontIndirectA(const LOGFONTA* font);
HGDIOBJ GetStockObject(int index);  // stock objects are never deleted
// Selects a pen, brush or font and answers the one of that kind selected before, 0 on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Fails for an object selected into a device context or kept in one of its saved states.
// Deleting a stock object does nothing and succeeds.
BOOL DeleteObject(HGDIOBJ object);
DWORD GetObjectType(HGDIOBJ handle);  // works for device contexts too; 0 for an invalid handle
HGDIOBJ GetCurrentObject(HDC dc, UINT type);

// ---- State ----
COLORREF SetTextColor(HDC dc, COLORREF color);  // answers the previous colour, CLR_INVALID on failure
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);  // TRANSPARENT or OPAQUE; answers the previous mode, 0 on failure
int GetBkMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);  // answers the previous alignment, GDI_ERROR on failure
UINT GetTextAlign(HDC dc);

// ---- Drawing ----
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);
// Outlines with the selected pen and fills with the selected brush.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// Fills up to, not including, the right and bottom edges.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL TextOutA(HDC dc, int x, int y, const char* text, int length);
// length -1: text is 0-terminated. Answers the height of the text, 0 on failure. With
// DT_CALCRECT the rectangle's right and bottom are set to fit the text and nothing is drawn.
int DrawTextA(HDC dc, const char* text, int length, RECT* rect, UINT format);

// ---- Text measures ----
// A plain model, not real glyphs: every character is the font's average width wide.
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int length, SIZE* size);

// ---- Fonts of the system ----
// Reports the installed fonts that match the description: its face name (empty: one face per
// family) and character set (DEFAULT_CHARSET: every set). A face is reported once for every
// character set it supports; family names compare without case. flags are not used. Answers
// the callback's last answer (0 as soon as it answers 0); 1 when nothing matched; 0 for a context that is not
// valid or a missing description or callback.
int EnumFontFamiliesExA(HDC dc, const LOGFONTA* font, FONTENUMPROCA proc, LPARAM param, DWORD flags);

namespace platform {

// ---- Recording ----
enum class GdiOp {
  kSaveDC,
  kRestoreDC,
  kSelectObject,
  kSetTextColor,
  kSetBkColor,
  kSetBkMode,
  kSetTextAlign,
  kMoveTo,
  kLineTo,
  kRectangle,
  kFillRect,
  kFrameRect,
  kTextOut,
  kDrawText,
};

enum class GdiObjectKind { kNone, kPen, kBrush, kFont };

struct GdiPenInfo {
  int32_t style = PS_SOLID;
  int32_t width = 1;
  COLORREF color = 0;
};

struct GdiBrushInfo {
  UINT style = BS_SOLID;
  COLORREF color = 0;
};

struct GdiFontInfo {
  std::string face;
  int32_t height = 0;
  int32_t weight = 0;
  bool italic = false;
};

// What a device context draws with.
struct GdiDrawState {
  GdiPenInfo pen;
  GdiBrushInfo brush;
  GdiFontInfo font;
  COLORREF textColor = 0;
  COLORREF bkColor = 0;
  int32_t bkMode = OPAQUE;
  UINT textAlign = TA_LEFT;
  POINT position{0, 0};  // the current position of MoveToEx and LineTo
};

// One recorded call. Only calls that succeed are recorded.
struct GdiOperation {
  GdiOp op = GdiOp::kSaveDC;
  RECT rect{0, 0, 0, 0};  // Rectangle, FillRect, FrameRect, DrawText
  POINT point{0, 0};      // MoveTo and LineTo: the point given; TextOut: the origin
  POINT from{0, 0};       // LineTo: where the line starts
  // SaveDC: the depth it answered; RestoreDC: the index given; SetBkMode, SetTextAlign: the
  // value; DrawText: the format.
  int32_t value = 0;
  HGDIOBJ object = 0;  // SelectObject: the object; FillRect, FrameRect: the brush
  GdiObjectKind objectKind = GdiObjectKind::kNone;
  GdiPenInfo pen;      // SelectObject of a pen: the pen
  GdiBrushInfo brush;  // SelectObject of a brush, FillRect, FrameRect: the brush
  GdiFontInfo font;    // SelectObject of a font: the font
  COLORREF color = 0;  // SetTextColor, SetBkColor: the colour
  std::string text;    // TextOut, DrawText
  GdiDrawState state;  // the context's state once the call is done
};

// A memory context for tests; delete it with DeleteDC.
HDC CreateRecordingDC();
// Everything recorded on the context, oldest first (empty for a context that is not valid).
std::vector<GdiOperation> DrawingOperations(HDC dc);
void ClearDrawingOperations(HDC dc);
// One line for an operation, for tests and messages, e.g.
//   "FillRect 10,5,30,8 brush(solid 0x00FF4040)"
//   "Rectangle 0,0,4,4 pen(solid 2 0x000000FF) brush(null)"
std::string DescribeOperation(const GdiOperation& operation);
std::vector<std::string> DescribeOperations(HDC dc);

// ---- Counts, for tests that prove nothing leaks ----
size_t GdiObjectCount();  // pens, brushes and fonts made and not deleted (stock objects not counted)
size_t GdiObjectCount(GdiObjectKind kind);
size_t GdiDeviceContextCount();
// The calls that failed since the last reset, and a description of the latest one.
int GdiErrorCount();
std::string LastGdiError();
// Deletes every device context and object, forgets the errors and restores the font list.
void ResetGdi();

// ---- The system's fonts ----
struct InstalledFont {
  std::string family;    // "Arial"
  std::string style;     // "Bold Italic"
  std::string fullName;  // "Arial Bold Italic"
  LONG weight = FW_NORMAL;
  bool italic = false;
  BYTE pitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  DWORD fontType = TRUETYPE_FONTTYPE;
  std::vector<BYTE> charsets{ANSI_CHARSET};
};

// The whole list, copied (the enumeration's callbacks may install fonts meanwhile).
std::vector<InstalledFont> InstalledFonts();
// One face by its place in the list (none past the end), and the list's length: a fixed cost,
// whatever the number of faces.
std::optional<InstalledFont> InstalledFontAt(size_t index);
size_t InstalledFontCount();
// How many times the whole list was copied since the program started.
uint64_t InstalledFontListCopies();
// Adds a face after the others (a face of a family that exists joins its family). Names are
// cut to what the enumeration's records hold.
void InstallFont(const InstalledFont& font);
// Back to the system's own list.
void ResetFonts();

}  // namespace platform
