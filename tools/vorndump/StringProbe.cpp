/*
 * Tests whether an attribute's whole data is one counted string of printable units and, if so,
 * returns it as UTF-8. A read error, leftover bytes, a count of zero or less, or any control unit
 * other than tab, line feed and return gives no value.
 */
#include "StringProbe.h"

#include "Common/ReadInDesign/IDString.h"

namespace vorndump {

namespace {

bool Printable(char16_t u) { return u >= 0x20 || u == '\t' || u == '\n' || u == '\r'; }

// Each unit takes one to three bytes, since a 16-bit unit never needs four: 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::optional<std::string> ProbeCountedString(vorn::DocFile& doc, const vorn::AttrRecord* record) {
  if (!vorn::HasAttrData(record) || record->length < 4) return std::nullopt;
  vorn::ByteCursor c = vorn::AttrCursor(doc, record);
  vorn::TextRec rec{};
  if (vorn::ReadIDString(doc, nullptr, &c, &rec) != 0 || !c.AtEnd() || rec.count <= 0) return std::nullopt;
  std::string text;
  for (int32_t i = 0; i < rec.count; ++i) {
    if (!Printable(rec.units[i])) return std::nullopt;
    AppendUtf8(text, rec.units[i]);  // surrogate halves pass through as they are
  }
  return text;
}

}  // namespace vorndump
