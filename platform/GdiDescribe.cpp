// One-line descriptions of recorded drawing operations.
#include <cstdio>

#include "platform/Gdi.h"

namespace {

using platform::GdiBrushInfo;
using platform::GdiFontInfo;
using platform::GdiObjectKind;
using platform::GdiOp;
using platform::GdiOperation;
using platform::GdiPenInfo;

// Formats up to four longs into a 96-byte buffer. snprintf cuts anything longer to 95 characters,
// and arguments the format does not use are simply ignored.
std::string Format(const char* format, long a, long b = 0, long c = 0, long d = 0) {
  char text[96];
  std::snprintf(text, sizeof text, format, a, b, c, d);
  return text;
}

// Prints the raw COLORREF as eight hex digits, so RGB(255, 0, 0) shows as 0x000000FF.
std::string Color(COLORREF c) { return Format("0x%08lX", static_cast<long>(c)); }

std::string Rect(const RECT& r) { return Format("%ld,%ld,%ld,%ld", r.left, r.top, r.right, r.bottom); }

std::string Point(const POINT& p) { return Format("%ld,%ld", p.x, p.y); }

std::string Pen(const GdiPenInfo& p) {
  // Indexed by the PS_ style value, whose order runs from solid at 0 to insideframe at 6.
  static const char* const kStyles[] = {"solid",      "dash", "dot",        "dashdot",
                                        "dashdotdot", "null", "insideframe"};
  // Styles outside 0..PS_INSIDEFRAME print as "?" rather than reading past the table.
  const char* style = p.style >= 0 && p.style <= PS_INSIDEFRAME ? kStyles[p.style] : "?";
  if (p.style == PS_NULL) return "pen(null)";
  return std::string("pen(") + style + " " + std::to_string(p.width) + " " + Color(p.color) + ")";
}

std::string Brush(const GdiBrushInfo& b) {
  if (b.style == BS_NULL) return "brush(null)";
  return "brush(solid " + Color(b.color) + ")";
}

std::string Font(const GdiFontInfo& f) {
  std::string s = "font(" + f.face + " " + std::to_string(f.height);
  // Any weight from FW_BOLD up, heavier ones included, is reported as bold.
  if (f.weight >= FW_BOLD) s += " bold";
  if (f.italic) s += " italic";
  return s + ")";
}

std::string SelectedObject(const GdiOperation& op) {
  switch (op.objectKind) {
    case GdiObjectKind::kPen:
      return Pen(op.pen);
    case GdiObjectKind::kBrush:
      return Brush(op.brush);
    case GdiObjectKind::kFont:
      return Font(op.font);
    case GdiObjectKind::kNone:
      break;
  }
  // Reached for kNone and for any kind value outside the enum.
  return "?";
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

namespace platform {

std::string DescribeOperation(const GdiOperation& op) {
  switch (op.op) {
    case GdiOp::kSaveDC:
      return "SaveDC " + std::to_string(op.value);
    case GdiOp::kRestoreDC:
      return "RestoreDC " + std::to_string(op.value);
    case GdiOp::kSelectObject:
      return "SelectObject " + SelectedObject(op);
    case GdiOp::kSetTextColor:
      return "SetTextColor " + Color(op.color);
    case GdiOp::kSetBkColor:
      return "SetBkColor " + Color(op.color);
    case GdiOp::kSetBkMode:
      return "SetBkMode " + std::string(op.value == TRANSPARENT ? "transparent" : "opaque");
    case GdiOp::kSetTextAlign:
      return "SetTextAlign " + std::to_string(op.value);
    case GdiOp::kMoveTo:
      return "MoveTo " + Point(op.point);
    case GdiOp::kLineTo:
      // LineTo and Rectangle draw with the DC's current objects, so their pen and brush come from
      // the recorded state. FillRect and FrameRect take their brush as an argument and print
      // op.brush instead.
      return "LineTo " + Point(op.from) + " " + Point(op.point) + " " + Pen(op.state.pen);
    case GdiOp::kRectangle:
      return "Rectangle " + Rect(op.rect) + " " + Pen(op.state.pen) + " " + Brush(op.state.brush);
    case GdiOp::kFillRect:
      return "FillRect " + Rect(op.rect) + " " + Brush(op.brush);
    case GdiOp::kFrameRect:
      return "FrameRect " + Rect(op.rect) + " " + Brush(op.brush);
    case GdiOp::kTextOut:
      return "TextOut " + Point(op.point) + " " + Quoted(op.text) + " " + Font(op.state.font) + " " +
             Color(op.state.textColor);
    // The format flags are printed in hex after a uint32_t cast, so the value reads as an unsigned
    // bit set.
    case GdiOp::kDrawText:
      return "DrawText " + Rect(op.rect) + " " + Quoted(op.text) + " " + Font(op.state.font) + " " +
             Color(op.state.textColor) + " " +
             Format("format 0x%lX", static_cast<long>(static_cast<uint32_t>(op.value)));
  }
  // Op values the switch does not name fall through to "?".
  return "?";
}

// Produces one line per recorded operation, in the order DrawingOperations returns them for this
// DC.
std::vector<std::string> DescribeOperations(HDC dc) {
  std::vector<std::string> lines;
  for (const GdiOperation& op : DrawingOperations(dc)) lines.push_back(DescribeOperation(op));
  return lines;
}

}  // namespace platform
