/*
 * Records GDI calls instead of drawing them. Pens, brushes, fonts and device contexts live in two
 * maps guarded by one mutex, and one counter gives all of them their handles. Each state or
 * drawing call on a context appends a GdiOperation that carries a snapshot of the context's state,
 * and callers read these back through DrawingOperations. Stock objects are made once when the Gdi
 * is built and are never removed. Text sizes come from a simple model derived from the font
 * height. Failures do not set a thread error: they are counted, and the last description is kept
 * for GdiErrorCount and LastGdiError.
 */
#include "platform/Gdi.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/WindowsScreen.h"

namespace {

using platform::GdiBrushInfo;
using platform::GdiDrawState;
using platform::GdiFontInfo;
using platform::GdiObjectKind;
using platform::GdiOp;
using platform::GdiOperation;
using platform::GdiPenInfo;

// Stock handles are fixed, so GetStockObject only has to check that the entry exists.
constexpr uint32_t kStockBase = 0x00500000;    // stock object n is kStockBase + n
// Starts above the stock range, so handles that are made never collide with stock ones.
constexpr uint32_t kFirstHandle = 0x00600000;  // contexts and made objects share this counter
// Once a context reaches this count, recording stops, but state changes still take effect.
constexpr size_t kMaxRecorded = 100000;        // operations kept per context; later ones are dropped
// Used for the device caps and for the aspect values in text metrics.
constexpr int kPixelsPerInch = 96;

// Only the member that matches kind is meaningful. stock marks objects that DeleteObject keeps.
struct GdiObject {
  GdiObjectKind kind = GdiObjectKind::kNone;
  bool stock = false;
  GdiPenInfo pen;
  GdiBrushInfo brush;
  LOGFONTA font{};
};

// New contexts start with the stock black pen, white brush and system font. SaveDC copies the
// whole struct.
struct DcState {
  HPEN pen = kStockBase + BLACK_PEN;
  HBRUSH brush = kStockBase + WHITE_BRUSH;
  HFONT font = kStockBase + SYSTEM_FONT;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  POINT position{0, 0};
};

// type is what GetObjectType reports, OBJ_DC or OBJ_MEMDC. saved is the stack used by SaveDC and
// RestoreDC.
struct DeviceContext {
  DWORD type = OBJ_MEMDC;
  DcState state;
  std::vector<DcState> saved;
  std::vector<GdiOperation> operations;
};

LOGFONTA StockFont(const char* face, LONG height, BYTE pitchAndFamily) {
  LOGFONTA f{};
  f.lfHeight = height;
  f.lfWeight = FW_NORMAL;
  f.lfPitchAndFamily = pitchAndFamily;
  // snprintf cuts an overlong face and always terminates it within lfFaceName.
  std::snprintf(f.lfFaceName, sizeof f.lfFaceName, "%s", face);
  return f;
}

struct Gdi {
  std::mutex mutex;
  std::unordered_map<HGDIOBJ, GdiObject> objects;
  std::unordered_map<HDC, DeviceContext> contexts;
  uint32_t next = kFirstHandle;
  int errors = 0;
  std::string lastError;

  Gdi() { AddStockObjects(); }

  void AddStockObjects() {
    const COLORREF grays[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64),
                              RGB(0, 0, 0)};
    // grays is indexed by the stock index itself, so the table follows the order of the brush
    // indices from WHITE_BRUSH to BLACK_BRUSH.
    for (int i = WHITE_BRUSH; i <= BLACK_BRUSH; ++i) AddStockBrush(i, BS_SOLID, grays[i]);
    AddStockBrush(NULL_BRUSH, BS_NULL, 0);
    AddStockPen(WHITE_PEN, PS_SOLID, RGB(255, 255, 255));
    AddStockPen(BLACK_PEN, PS_SOLID, RGB(0, 0, 0));
    AddStockPen(NULL_PEN, PS_NULL, 0);
    AddStockFont(OEM_FIXED_FONT, StockFont("Terminal", 12, FIXED_PITCH | FF_MODERN));
    AddStockFont(ANSI_FIXED_FONT, StockFont("Courier", 13, FIXED_PITCH | FF_MODERN));
    AddStockFont(ANSI_VAR_FONT, StockFont("MS Sans Serif", 13, VARIABLE_PITCH | FF_SWISS));
    AddStockFont(SYSTEM_FONT, StockFont("System", 16, VARIABLE_PITCH | FF_SWISS));
    // Same description as SYSTEM_FONT, but under its own handle.
    AddStockFont(DEVICE_DEFAULT_FONT, StockFont("System", 16, VARIABLE_PITCH | FF_SWISS));
    AddStockFont(SYSTEM_FIXED_FONT, StockFont("Fixedsys", 15, FIXED_PITCH | FF_MODERN));
    AddStockFont(DEFAULT_GUI_FONT, StockFont("MS Shell Dlg", -11, VARIABLE_PITCH | FF_SWISS));
  }
  void AddStockBrush(int index, UINT style, COLORREF color) {
    // operator[] creates the entry at its fixed stock handle.
    GdiObject& o = objects[kStockBase + index];
    o.kind = GdiObjectKind::kBrush;
    o.stock = true;
    o.brush = GdiBrushInfo{style, color};
  }
  void AddStockPen(int index, int style, COLORREF color) {
    GdiObject& o = objects[kStockBase + index];
    o.kind = GdiObjectKind::kPen;
    o.stock = true;
    // Stock pens are 1 pixel wide.
    o.pen = GdiPenInfo{style, 1, color};
  }
  void AddStockFont(int index, const LOGFONTA& font) {
    GdiObject& o = objects[kStockBase + index];
    o.kind = GdiObjectKind::kFont;
    o.stock = true;
    o.font = font;
  }
};

// Never destroyed: module state freed by static destructors at exit may still call in.
Gdi& TheGdi() {
  static Gdi* gdi = new Gdi;
  return *gdi;
}

// The caller must hold the mutex. When the counter wraps to 0 it starts again at kFirstHandle, and
// 0 and handles still in use are skipped.
uint32_t NextHandle(Gdi& g) {
  for (;;) {
    const uint32_t h = g.next++;
    if (g.next == 0) g.next = kFirstHandle;
    if (h != 0 && g.objects.count(h) == 0 && g.contexts.count(h) == 0) return h;
  }
}

// Counts a failed call and keeps its description; answers false for the caller to pass on.
bool Fail(Gdi& g, const char* call, const char* why, uint32_t handle) {
  char text[160];
  // Example text: "DeleteDC: not a valid device context (0x00600003)".
  std::snprintf(text, sizeof text, "%s: %s (0x%08X)", call, why, static_cast<unsigned>(handle));
  ++g.errors;
  g.lastError = text;
  // Returns false, so BOOL and int callers can return it directly as 0.
  return false;
}

// An unknown context is counted as an error here. The caller only returns its own failure value.
DeviceContext* FindDc(Gdi& g, HDC dc, const char* call) {
  auto it = g.contexts.find(dc);
  if (it != g.contexts.end()) return &it->second;
  Fail(g, call, "not a valid device context", dc);
  return nullptr;
}

// Records no error. Each caller decides whether a missing object is a failure.
const GdiObject* FindObject(const Gdi& g, HGDIOBJ h) {
  auto it = g.objects.find(h);
  return it == g.objects.end() ? nullptr : &it->second;
}

GdiFontInfo FontInfo(const LOGFONTA& f) {
  GdiFontInfo info;
  // strnlen stops at the end of the array if the face has no terminator.
  info.face.assign(f.lfFaceName, strnlen(f.lfFaceName, sizeof f.lfFaceName));
  info.height = f.lfHeight;
  info.weight = f.lfWeight;
  info.italic = f.lfItalic != 0;
  return info;
}

// A handle with no object leaves that part of the snapshot at GdiDrawState's defaults.
GdiDrawState Snapshot(const Gdi& g, const DcState& s) {
  GdiDrawState d;
  if (const GdiObject* pen = FindObject(g, s.pen)) d.pen = pen->pen;
  if (const GdiObject* brush = FindObject(g, s.brush)) d.brush = brush->brush;
  if (const GdiObject* font = FindObject(g, s.font)) d.font = FontInfo(font->font);
  d.textColor = s.textColor;
  d.bkColor = s.bkColor;
  d.bkMode = s.bkMode;
  d.textAlign = s.textAlign;
  d.position = s.position;
  return d;
}

void Record(const Gdi& g, DeviceContext& dc, GdiOperation op) {
  if (dc.operations.size() >= kMaxRecorded) return;
  // The snapshot is taken after the call changed the state, so it shows the state the operation
  // was done with.
  op.state = Snapshot(g, dc.state);
  dc.operations.push_back(std::move(op));
}

GdiOperation Op(GdiOp kind) {
  GdiOperation op;
  op.op = kind;
  return op;
}

// Folds only ASCII letters. For example, "display" equals "DISPLAY".
bool EqualsNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const char x = (*a >= 'a' && *a <= 'z') ? char(*a - 32) : *a;
    const char y = (*b >= 'a' && *b <= 'z') ? char(*b - 32) : *b;
    if (x != y) return false;
    if (x == '\0') return true;
  }
}

bool SelectedIn(const DcState& s, HGDIOBJ h) { return s.pen == h || s.brush == h || s.font == h; }

// Selected into a context, now or in one of its saved states.
bool InUse(const Gdi& g, HGDIOBJ h) {
  // Saved states count as well. Otherwise RestoreDC could bring back a handle that had been
  // deleted.
  for (const auto& [handle, dc] : g.contexts) {
    if (SelectedIn(dc.state, h)) return true;
    for (const DcState& s : dc.saved) {
      if (SelectedIn(s, h)) return true;
    }
  }
  return false;
}

HGDIOBJ AddObject(Gdi& g, const GdiObject& o) {
  const HGDIOBJ h = NextHandle(g);
  g.objects.emplace(h, o);
  return h;
}

HDC AddContext(Gdi& g, DWORD type) {
  const HDC h = NextHandle(g);
  // operator[] creates a context with default state.
  g.contexts[h].type = type;
  return h;
}

}  // namespace

// ---- Device contexts ----

HDC CreateDCA(const char* driver, const char*, const char*, const void*) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  // Only the DISPLAY driver is known, in any case. Any other driver, or none, gives 0.
  if (driver == nullptr || !EqualsNoCase(driver, "DISPLAY")) {
    Fail(g, "CreateDCA", "unknown driver", 0);
    return 0;
  }
  return AddContext(g, OBJ_DC);
}

HDC CreateCompatibleDC(HDC dc) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  // 0 is allowed and gives a memory context with no source. Any other handle must be a known
  // context.
  if (dc != 0 && FindDc(g, dc, "CreateCompatibleDC") == nullptr) return 0;
  return AddContext(g, OBJ_MEMDC);
}

BOOL DeleteDC(HDC dc) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  if (FindDc(g, dc, "DeleteDC") == nullptr) return FALSE;
  // The recorded operations go with the context. Objects selected only here can be deleted
  // afterwards.
  g.contexts.erase(dc);
  return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  if (FindDc(g, dc, "GetDeviceCaps") == nullptr) return 0;
  switch (index) {
    case TECHNOLOGY:
      return DT_RASDISPLAY;
    case HORZSIZE:  // millimetres
      // Rounds to whole millimetres. For example, a width of 1920 gives 1920*254/96 = 5080, then
      // (5080+5)/10 = 508.
      return (platform::ScreenWidth() * 254 / kPixelsPerInch + 5) / 10;
    case VERTSIZE:
      return (platform::ScreenHeight() * 254 / kPixelsPerInch + 5) / 10;
    case HORZRES:
      return platform::ScreenWidth();
    case VERTRES:
      return platform::ScreenHeight();
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    case NUMCOLORS:
      return -1;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return kPixelsPerInch;
    default:
      return 0;
  }
}

int SaveDC(HDC dc) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  DeviceContext* d = FindDc(g, dc, "SaveDC");
  if (d == nullptr) return 0;
  // Answers the new depth, so the first SaveDC gives 1.
  d->saved.push_back(d->state);
  GdiOperation op = Op(GdiOp::kSaveDC);
  op.value = static_cast<int32_t>(d->saved.size());
  Record(g, *d, op);
  return op.value;
}

BOOL RestoreDC(HDC dc, int n) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  DeviceContext* d = FindDc(g, dc, "RestoreDC");
  if (d == nullptr) return FALSE;
  const int64_t depth = static_cast<int64_t>(d->saved.size());
  // A negative n counts back from the newest saved state. At depth 3, n -1 gives level 3 and n -3
  // gives level 1.
  const int64_t level = n > 0 ? n : depth + 1 + static_cast<int64_t>(n);
  if (n == 0 || level < 1 || level > depth) return Fail(g, "RestoreDC", "no such saved state", dc);
  // Restores that level and drops it together with everything above it. At depth 3, n 2 sets the
  // state to saved[1] and leaves one saved state.
  d->state = d->saved[static_cast<size_t>(level - 1)];
  d->saved.resize(static_cast<size_t>(level - 1));
  GdiOperation op = Op(GdiOp::kRestoreDC);
  // Records n as it was given, not the level it resolved to.
  op.value = n;
  Record(g, *d, op);
  return TRUE;
}

// ---- Drawing objects ----

HPEN CreatePen(int style, int width, COLORREF color) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  // A width of 0 is accepted. Styles must lie from PS_SOLID to PS_INSIDEFRAME.
  if (style < PS_SOLID || style > PS_INSIDEFRAME || width < 0) {
    Fail(g, "CreatePen", "style or width out of range", 0);
    return 0;
  }
  GdiObject o;
  o.kind = GdiObjectKind::kPen;
  // Masks off the top byte, keeping only the 24 colour bits. Brushes and the text and background
  // colours are masked the same way.
  o.pen = GdiPenInfo{style, width, color & 0x00FFFFFF};
  return AddObject(g, o);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  GdiObject o;
  o.kind = GdiObjectKind::kBrush;
  o.brush = GdiBrushInfo{BS_SOLID, color & 0x00FFFFFF};
  return AddObject(g, o);
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  if (font == nullptr) {
    Fail(g, "CreateFontIndirectA", "no font description", 0);
    return 0;
  }
  GdiObject o;
  o.kind = GdiObjectKind::kFont;
  o.font = *font;
  // Forces a terminator, even if the caller's face name filled the array.
  o.font.lfFaceName[LF_FACESIZE - 1] = '\0';
  return AddObject(g, o);
}

HGDIOBJ GetStockObject(int index) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  // Only the indices created in AddStockObjects exist. A negative index is refused before it is
  // converted.
  if (index < 0 || FindObject(g, kStockBase + static_cast<uint32_t>(index)) == nullptr) {
    Fail(g, "GetStockObject", "no such stock object", static_cast<uint32_t>(index));
    return 0;
  }
  return kStockBase + static_cast<uint32_t>(index);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  DeviceContext* d = FindDc(g, dc, "SelectObject");
  if (d == nullptr) return 0;
  const GdiObject* o = FindObject(g, object);
  if (o == nullptr || o->kind == GdiObjectKind::kNone) {
    Fail(g, "SelectObject", "not a valid object", object);
    return 0;
  }
  GdiOperation op = Op(GdiOp::kSelectObject);
  op.object = object;
  op.objectKind = o->kind;
  // The object's kind picks which state slot it replaces.
  HGDIOBJ* slot = nullptr;
  switch (o->kind) {
    case GdiObjectKind::kPen:
      slot = &d->state.pen;
      op.pen = o->pen;
      break;
    case GdiObjectKind::kBrush:
      slot = &d->state.brush;
      op.brush = o->brush;
      break;
    case GdiObjectKind::kFont:
      slot = &d->state.font;
      op.font = FontInfo(o->font);
      break;
    case GdiObjectKind::kNone:
      return 0;
  }
  // Answers the previous handle so the caller can select it back.
  const HGDIOBJ previous = *slot;
  *slot = object;
  // Recorded after the switch, so the snapshot already holds the new object.
  Record(g, *d, op);
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  const GdiObject* o = FindObject(g, object);
  if (o == nullptr) return Fail(g, "DeleteObject", "not a valid object", object);
  // Deleting a stock object reports success but keeps it.
  if (o->stock) return TRUE;
  // Refused while the object is selected in any context, now or in a saved state.
  if (InUse(g, object)) return Fail(g, "DeleteObject", "object still selected into a device context", object);
  g.objects.erase(object);
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ handle) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  // Contexts are looked up first. NextHandle never gives a handle that is in both maps.
  auto dc = g.contexts.find(handle);
  if (dc != g.contexts.end()) return dc->second.type;
  const GdiObject* o = FindObject(g, handle);
  if (o == nullptr) return 0;
  switch (o->kind) {
    case GdiObjectKind::kPen:
      return OBJ_PEN;
    case GdiObjectKind::kBrush:
      return OBJ_BRUSH;
    case GdiObjectKind::kFont:
      return OBJ_FONT;
    case GdiObjectKind::kNone:
      break;
  }
  return 0;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  DeviceContext* d = FindDc(g, dc, "GetCurrentObject");
  if (d == nullptr) return 0;
  // Only pen, brush and font have a current object. Other types give 0 without counting an error.
  switch (type) {
    case OBJ_PEN:
      return d->state.pen;
    case OBJ_BRUSH:
      return d->state.brush;
    case OBJ_FONT:
      return d->state.font;
    default:
      return 0;
  }
}

// ---- State ----

COLORREF SetTextColor(HDC dc, COLORREF color) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  DeviceContext* d = FindDc(g, dc, "SetTextColor");
  if (d == nullptr) return CLR_INVALID;
  const COLORREF previous = d->state.textColor;
  d->state.textColor = color & 0x00FFFFFF;
  GdiOperation op = Op(GdiOp::kSetTextColor);
  op.color = d->state.textColor;
  Record(g, *d, op);
  return previous;
}

COLORREF GetTextColor(HDC dc) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  DeviceContext* d = FindDc(g, dc, "GetTextColor");
  return d == nullptr ? CLR_INVALID : d->state.textColor;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  DeviceContext* d = FindDc(g, dc, "SetBkColor");
  if (d == nullptr) return CLR_INVALID;
  const COLORREF previous = d->state.bkColor;
  d->state.bkColor = color & 0x00FFFFFF;
  GdiOperation op = Op(GdiOp::kSetBkColor);
  op.color = d->state.bkColor;
  Record(g, *d, op);
  return previous;
}

COLORREF GetBkColor(HDC dc) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  DeviceContext* d = FindDc(g, dc, "GetBkColor");
  return d == nullptr ? CLR_INVALID : d->state.bkColor;
}

int SetBkMode(HDC dc, int mode) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  DeviceContext* d = FindDc(g, dc, "SetBkMode");
  if (d == nullptr) return 0;
  // Answers 0 for an unknown mode, the same as for an unknown context.
  if (mode != TRANSPARENT && mode != OPAQUE) return Fail(g, "SetBkMode", "unknown mode", dc);
  const int previous = d->state.bkMode;
  d->state.bkMode = mode;
  GdiOperation op = Op(GdiOp::kSetBkMode);
  op.value = mode;
  Record(g, *d, op);
  return previous;
}

int GetBkMode(HDC dc) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  DeviceContext* d = FindDc(g, dc, "GetBkMode");
  return d == nullptr ? 0 : d->state.bkMode;
}

UINT SetTextAlign(HDC dc, UINT align) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  DeviceContext* d = FindDc(g, dc, "SetTextAlign");
  if (d == nullptr) return GDI_ERROR;
  const UINT previous = d->state.textAlign;
  // Any flags are stored without checks.
  d->state.textAlign = align;
  GdiOperation op = Op(GdiOp::kSetTextAlign);
  op.value = static_cast<int32_t>(align);
  Record(g, *d, op);
  return previous;
}

UINT GetTextAlign(HDC dc) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  DeviceContext* d = FindDc(g, dc, "GetTextAlign");
  return d == nullptr ? GDI_ERROR : d->state.textAlign;
}

// ---- Drawing ----

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  DeviceContext* d = FindDc(g, dc, "MoveToEx");
  if (d == nullptr) return FALSE;
  // previous is optional.
  if (previous != nullptr) *previous = d->state.position;
  d->state.position = POINT{x, y};
  GdiOperation op = Op(GdiOp::kMoveTo);
  op.point = POINT{x, y};
  Record(g, *d, op);
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  DeviceContext* d = FindDc(g, dc, "LineTo");
  if (d == nullptr) return FALSE;
  GdiOperation op = Op(GdiOp::kLineTo);
  // The line runs from the current position, and the position moves to its end point.
  op.from = d->state.position;
  op.point = POINT{x, y};
  d->state.position = op.point;
  Record(g, *d, op);
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  DeviceContext* d = FindDc(g, dc, "Rectangle");
  if (d == nullptr) return FALSE;
  GdiOperation op = Op(GdiOp::kRectangle);
  // Unlike LineTo, this leaves the current position unchanged.
  op.rect = RECT{left, top, right, bottom};
  Record(g, *d, op);
  return TRUE;
}

namespace {

// FillRect and FrameRect: a rectangle drawn with a brush given by handle.
int BrushRect(GdiOp kind, const char* call, HDC dc, const RECT* rect, HBRUSH brush) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  DeviceContext* d = FindDc(g, dc, call);
  if (d == nullptr) return 0;
  if (rect == nullptr) return Fail(g, call, "no rectangle", dc);
  const GdiObject* o = FindObject(g, brush);
  // The brush is checked but not selected. The operation carries this brush, while its snapshot
  // still holds the selected one.
  if (o == nullptr || o->kind != GdiObjectKind::kBrush) return Fail(g, call, "not a valid brush", brush);
  GdiOperation op = Op(kind);
  op.rect = *rect;
  op.object = brush;
  op.objectKind = GdiObjectKind::kBrush;
  op.brush = o->brush;
  Record(g, *d, op);
  return 1;
}

}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  return BrushRect(GdiOp::kFillRect, "FillRect", dc, rect, brush);
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  return BrushRect(GdiOp::kFrameRect, "FrameRect", dc, rect, brush);
}

// ---- Text ----

namespace {

// The plain text model: a cell height from the font's height, every character of the
// average width.
TEXTMETRICA MetricsOf(const LOGFONTA& f) {
  const int64_t asked = f.lfHeight;
  // Positive heights are cell heights. Negative ones are character heights scaled by 6/5, so -11
  // gives (66+4)/5 = 14. Zero gives 16.
  int64_t cell = asked > 0 ? asked : asked < 0 ? (-asked * 6 + 4) / 5 : 16;
  cell = std::clamp<int64_t>(cell, 1, 32767);
  TEXTMETRICA m{};
  m.tmHeight = static_cast<LONG>(cell);
  // For a cell of 16: ascent 12, descent 4, internal leading 2, average width 6 and maximum width
  // 12.
  m.tmAscent = static_cast<LONG>(cell * 4 / 5);
  m.tmDescent = m.tmHeight - m.tmAscent;
  m.tmInternalLeading = static_cast<LONG>(cell / 6);
  m.tmAveCharWidth = static_cast<LONG>(std::max<int64_t>(1, cell * 2 / 5));
  m.tmMaxCharWidth = m.tmAveCharWidth * 2;
  // A weight of 0 is reported as FW_NORMAL.
  m.tmWeight = f.lfWeight == 0 ? FW_NORMAL : f.lfWeight;
  m.tmDigitizedAspectX = kPixelsPerInch;
  m.tmDigitizedAspectY = kPixelsPerInch;
  m.tmFirstChar = 0x20;
  m.tmLastChar = 0xFF;
  m.tmDefaultChar = '?';
  m.tmBreakChar = ' ';
  m.tmItalic = f.lfItalic;
  m.tmUnderlined = f.lfUnderline;
  m.tmStruckOut = f.lfStrikeOut;
  m.tmPitchAndFamily = f.lfPitchAndFamily;
  m.tmCharSet = f.lfCharSet;
  return m;
}

TEXTMETRICA SelectedMetrics(const Gdi& g, const DeviceContext& d) {
  const GdiObject* font = FindObject(g, d.state.font);
  // Without a font object, the zeroed description gives the 16 pixel default cell.
  return MetricsOf(font != nullptr ? font->font : LOGFONTA{});
}

LONG ClampedWidth(int64_t chars, LONG charWidth) {
  // Multiplies in 64 bits and clamps to the largest LONG.
  return static_cast<LONG>(std::min<int64_t>(chars * charWidth, 0x7FFFFFFF));
}

// The size of a text of lines separated by '\n' (one line when singleLine).
SIZE TextBlockSize(const char* text, size_t length, bool singleLine, const TEXTMETRICA& m) {
  int64_t lines = 1;
  int64_t widest = 0;
  int64_t current = 0;
  for (size_t i = 0; i < length; ++i) {
    // Example: "ab\ncde" has 2 lines and a widest line of 3 characters. With singleLine the '\n'
    // counts as a character, giving a width of 6. '\r' never adds width.
    if (text[i] == '\n' && !singleLine) {
      ++lines;
      current = 0;
    } else if (text[i] != '\r') {
      widest = std::max(widest, ++current);
    }
  }
  return SIZE{ClampedWidth(widest, m.tmAveCharWidth),
              static_cast<LONG>(std::min<int64_t>(lines * m.tmHeight, 0x7FFFFFFF))};
}

}  // namespace

BOOL TextOutA(HDC dc, int x, int y, const char* text, int length) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  DeviceContext* d = FindDc(g, dc, "TextOutA");
  if (d == nullptr) return FALSE;
  // A negative length is refused. The text is copied into the operation, so the caller's buffer is
  // not needed afterwards.
  if (length < 0 || (text == nullptr && length > 0)) return Fail(g, "TextOutA", "bad text or length", dc);
  GdiOperation op = Op(GdiOp::kTextOut);
  op.point = POINT{x, y};
  if (length > 0) op.text.assign(text, static_cast<size_t>(length));
  Record(g, *d, op);
  return TRUE;
}

int DrawTextA(HDC dc, const char* text, int length, RECT* rect, UINT format) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  DeviceContext* d = FindDc(g, dc, "DrawTextA");
  if (d == nullptr) return 0;
  if (rect == nullptr || length < -1 || (text == nullptr && length != 0)) {
    return Fail(g, "DrawTextA", "bad text, length or rectangle", dc);
  }
  // A length of -1 means a terminated string. Null text with -1 was refused above.
  const size_t n = length == -1 ? std::strlen(text) : static_cast<size_t>(length);
  const TEXTMETRICA m = SelectedMetrics(g, *d);
  const SIZE size = TextBlockSize(text, n, (format & DT_SINGLELINE) != 0, m);
  // With DT_CALCRECT only the rectangle grows, and nothing is recorded. For example, a rectangle
  // at left 10, top 20 with "ab\ncde" in a 16 pixel cell gives right 28 and bottom 52.
  if ((format & DT_CALCRECT) != 0) {
    rect->right = static_cast<LONG>(std::min<int64_t>(int64_t{rect->left} + size.cx, 0x7FFFFFFF));
    rect->bottom = static_cast<LONG>(std::min<int64_t>(int64_t{rect->top} + size.cy, 0x7FFFFFFF));
    return size.cy;
  }
  GdiOperation op = Op(GdiOp::kDrawText);
  op.rect = *rect;
  op.value = static_cast<int32_t>(format);
  if (n > 0) op.text.assign(text, n);
  Record(g, *d, op);
  // Answers the text height whether or not the text is drawn.
  return size.cy;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  DeviceContext* d = FindDc(g, dc, "GetTextMetricsA");
  if (d == nullptr) return FALSE;
  if (metrics == nullptr) return Fail(g, "GetTextMetricsA", "no record", dc);
  *metrics = SelectedMetrics(g, *d);
  return TRUE;
}

BOOL GetTextExtentPoint32A(HDC dc, const char* text, int length, SIZE* size) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  DeviceContext* d = FindDc(g, dc, "GetTextExtentPoint32A");
  if (d == nullptr) return FALSE;
  if (size == nullptr || length < 0 || (text == nullptr && length > 0)) {
    return Fail(g, "GetTextExtentPoint32A", "bad text, length or size", dc);
  }
  const TEXTMETRICA m = SelectedMetrics(g, *d);
  *size = SIZE{ClampedWidth(length, m.tmAveCharWidth), m.tmHeight};
  return TRUE;
}

namespace platform {

HDC CreateRecordingDC() {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  // A memory context with no source, for callers that only want the recording.
  return AddContext(g, OBJ_MEMDC);
}

std::vector<GdiOperation> DrawingOperations(HDC dc) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  auto it = g.contexts.find(dc);
  // Answers a copy. An unknown context gives an empty list and counts no error.
  return it == g.contexts.end() ? std::vector<GdiOperation>{} : it->second.operations;
}

void ClearDrawingOperations(HDC dc) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  auto it = g.contexts.find(dc);
  if (it != g.contexts.end()) it->second.operations.clear();
}

size_t GdiObjectCount() {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  // Stock objects are not counted.
  return static_cast<size_t>(std::count_if(g.objects.begin(), g.objects.end(),
                                           [](const auto& entry) { return !entry.second.stock; }));
}

size_t GdiObjectCount(GdiObjectKind kind) {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  return static_cast<size_t>(std::count_if(g.objects.begin(), g.objects.end(), [kind](const auto& entry) {
    return !entry.second.stock && entry.second.kind == kind;
  }));
}

size_t GdiDeviceContextCount() {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  return g.contexts.size();
}

int GdiErrorCount() {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  return g.errors;
}

std::string LastGdiError() {
  Gdi& g = TheGdi();
  std::lock_guard<std::mutex> guard(g.mutex);
  return g.lastError;
}

void ResetGdi() {
  {
    Gdi& g = TheGdi();
    std::lock_guard<std::mutex> guard(g.mutex);
    g.contexts.clear();
    // Keeps the stock objects. next is not reset, so handles made later do not repeat old ones.
    std::erase_if(g.objects, [](const auto& entry) { return !entry.second.stock; });
    g.errors = 0;
    g.lastError.clear();
  }
  // Runs after the block has released the Gdi mutex.
  ResetFonts();
}

}  // namespace platform
