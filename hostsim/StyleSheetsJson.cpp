// Style sheets as the saved document shows them: names, links by name, keyboard equivalents and
// every attribute of the character and paragraph records by name.
#include <cmath>

#include "Text.h"
#include "hostsim/Host.h"
#include "hostsim/StyleSheets.h"

namespace hostsim {

namespace {

using nlohmann::json;

// Converts 16.16 fixed to a double: 12 × 65536 becomes 12.0.
double Points(hostapi::Fixed f) { return double(f) / 65536.0; }
// A 16.16 fraction as a percentage, to two decimals.
double Percent(hostapi::Fixed f) { return std::round(double(f) * 10000.0 / 65536.0) / 100.0; }

// Set bits are named in table order, and bits not in the table are ignored; 0 gives an empty
// array.
json StyleNames(int16_t bits) {
  static const struct {
    int16_t bit;
    const char* name;
  } kNames[] = {{hostapi::kStyleBold, "bold"},           {hostapi::kStyleItalic, "italic"},
                {hostapi::kStyleUnderline, "underline"}, {hostapi::kStyleOutline, "outline"},
                {hostapi::kStyleShadow, "shadow"},       {hostapi::kStyleSuperscript, "superscript"},
                {hostapi::kStyleSubscript, "subscript"}, {hostapi::kStyleNoBreak, "noBreak"},
                {hostapi::kStyleSuperior, "superior"},   {hostapi::kStyleStrikethrough, "strikethrough"},
                {hostapi::kStyleAllCaps, "allCaps"},     {hostapi::kStyleSmallCaps, "smallCaps"}};
  json names = json::array();
  for (const auto& n : kNames) {
    if ((bits & n.bit) != 0) names.push_back(n.name);
  }
  return names;
}

json CharacterJson(const hostapi::HostCharRecord& c, const FontTable& fonts, const ColorList& colors) {
  // The single scale applies to one axis only, chosen by the vertical flag; the other axis reads
  // 100. A scale of 32768 with the flag set gives verticalScale round(32768 × 10000 / 65536) / 100
  // = 50.0.
  const bool vertical = (c.scaleFlags & hostapi::kScaleVertical) != 0;
  // A font id of -1 is saved as null instead of being looked up.
  return {{"font", c.fontId == -1 ? json(nullptr) : fonts.Json(c.fontId)},
          {"typeStyles", StyleNames(c.styleBits)},
          {"size", Points(c.size)},
          {"horizontalScale", vertical ? 100.0 : Percent(c.scale)},
          {"verticalScale", vertical ? Percent(c.scale) : 100.0},
          {"alternateGlyphs", (c.scaleFlags & hostapi::kScaleLigatureBits) != 0},
          {"kerning", Points(c.kerning)},
          {"tracking", Points(c.tracking)},
          {"baselineShift", -Points(c.baselineShift) * Points(c.size)},
          {"language", c.language},
          {"ligatures", c.ligatures & 3},
          {"color", ColorName(colors, c.colorIndex)},
          {"colorIndex", c.colorIndex},
          {"shade", Percent(c.shade)},
          {"opacity", Percent(c.opacity)},
          {"blend", c.blendMode != 0}};
}

const char* AlignmentName(uint8_t a) {
  switch (a) {
    case hostapi::kAlignLeft:
      return "left";
    case hostapi::kAlignCenter:
      return "center";
    case hostapi::kAlignRight:
      return "right";
    case hostapi::kAlignJustified:
      return "justified";
    case hostapi::kAlignForced:
      return "forced";
    default:
      return "unknown";
  }
}

json RuleJson(const hostapi::HostParaRule& r, bool on, bool textWidth, const ColorList& colors) {
  // A rule whose flag is off is saved as null, whatever the record holds.
  if (!on) return nullptr;
  return {{"weight", Points(r.weight)},
          {"lineStyle", r.lineStyle},
          {"tint", Percent(r.tint)},
          {"opacity", Percent(r.opacity)},
          {"color", ColorName(colors, r.colorIndex)},
          {"colorIndex", r.colorIndex},
          {"leftIndent", Points(r.leftIndent)},
          {"rightIndent", Points(r.rightIndent)},
          {"offset", Points(r.offset)},
          {"length", textWidth ? "text" : "indents"}};
}

void AddParagraph(json& a, const hostapi::HostParaRecord& p, const ColorList& colors) {
  const auto flag = [&](int16_t bit) { return (p.flags & bit) != 0; };
  a["alignment"] = AlignmentName(p.alignment);
  a["leftIndent"] = Points(p.leftIndent);
  a["firstLineIndent"] = Points(p.firstLineIndent);
  a["rightIndent"] = Points(p.rightIndent);
  // A leading of 0 is saved as the string auto, any other value in points.
  a["leading"] = p.leading == 0 ? json("auto") : json(Points(p.leading));
  a["spaceBefore"] = Points(p.spaceBefore);
  a["spaceAfter"] = Points(p.spaceAfter);
  a["paragraphLanguage"] = p.language;
  a["hyphenation"] = p.hyphenation;
  a["keepTogether"] = flag(hostapi::kParaKeepTogether);
  a["keepAllLines"] = flag(hostapi::kParaKeepAllLines);
  a["keepStartLines"] = p.keepStartLines;
  a["keepEndLines"] = p.keepEndLines;
  a["keepWithNext"] = flag(hostapi::kParaKeepWithNext);
  a["dropCaps"] = flag(hostapi::kParaDropCaps);
  a["dropCapCharacters"] = p.dropCapCharacters;
  a["dropCapLines"] = p.dropCapLines;
  a["lockToGrid"] = flag(hostapi::kParaLockToGrid);
  a["ruleAbove"] =
      RuleJson(p.ruleAbove, flag(hostapi::kParaRuleAbove), flag(hostapi::kParaRuleAboveTextWidth), colors);
  a["ruleBelow"] =
      RuleJson(p.ruleBelow, flag(hostapi::kParaRuleBelow), flag(hostapi::kParaRuleBelowTextWidth), colors);
}

// Type 3 is the only type that gets an alignOn character in TabsJson.
const char* TabTypeName(int16_t type) {
  switch (type) {
    case 0:
      return "left";
    case 1:
      return "center";
    case 2:
      return "right";
    case 3:
      return "character";
    default:
      return "unknown";
  }
}

json TabsJson(const std::vector<hostapi::HostTabRecord>& tabs) {
  json out = json::array();
  for (const hostapi::HostTabRecord& t : tabs) {
    json tab = {{"position", Points(t.position)}, {"type", TabTypeName(t.type)}};
    if (t.type == 3) {
      // Values 1 and 2 stand for a period and a comma; any other value is taken as the UTF-16 unit
      // itself.
      tab["alignOn"] = t.alignment == 1   ? "."
                       : t.alignment == 2 ? ","
                                          : Utf16ToUtf8(std::u16string(1, char16_t(t.alignment)));
    }
    // Spaces and NULs are dropped from the fixed leader array, so a leader of all spaces saves as
    // an empty string.
    std::u16string leader;
    for (char16_t c : t.leader) {
      if (c != u' ' && c != 0) leader += c;
    }
    tab["leader"] = Utf16ToUtf8(leader);
    out.push_back(tab);
  }
  return out;
}

// The name of the sheet at index + 1 of the list, null for 0 or an index the list lacks.
json LinkName(const std::vector<HostStyleSheet>& sheets, int16_t link, bool paragraph) {
  // Links count from 1: link 2 names sheets[1], and 0, a negative link or one past the list gives
  // null.
  if (link <= 0 || size_t(link) > sheets.size()) return nullptr;
  const HostStyleSheet& s = sheets[size_t(link - 1)];
  const char16_t* name = paragraph ? s.paragraph.name : s.character.name;
  const int16_t length = paragraph ? s.paragraph.nameLength : s.character.nameLength;
  return Utf16ToUtf8(
      std::u16string(name, size_t(std::clamp<int16_t>(length, 0, hostapi::kMaxStyleSheetName))));
}

template <typename Sheet>
json SheetHead(const Sheet& s, const std::vector<HostStyleSheet>& list, bool paragraph) {
  json j = {{"name", Utf16ToUtf8(std::u16string(
                         s.name, size_t(std::clamp<int16_t>(s.nameLength, 0, hostapi::kMaxStyleSheetName))))},
            {"basedOn", LinkName(list, s.basedOn, paragraph)}};
  if (paragraph) j["next"] = LinkName(list, s.next, paragraph);
  // A key of 0 means no keyboard equivalent and is saved as null.
  j["keyboard"] = s.key != 0 ? json{{"key", s.key}, {"modifiers", s.modifiers}} : json(nullptr);
  return j;
}

}  // namespace

json CharacterAttributesJson(const hostapi::HostCharRecord& c, const FontTable& fonts, const ColorList& colors) {
  return CharacterJson(c, fonts, colors);
}

json ParagraphAttributesJson(const hostapi::HostParaRecord& p, const std::vector<hostapi::HostTabRecord>& tabs,
                             const ColorList& colors) {
  json a = json::object();
  AddParagraph(a, p, colors);
  a["tabs"] = TabsJson(tabs);
  return a;
}

json ColorName(const ColorList& colors, int16_t index) {
  // The no-swatch index saves as None, while an index missing from the list gives null.
  if (index == kNoColorSwatch) return "None";
  const HostColor* c = colors.Find(index);
  return c != nullptr ? json(Utf16ToUtf8(c->name)) : json(nullptr);
}

json StyleSheetsJson(Host& host, int32_t spaceId, int32_t kind, const ColorList& colors) {
  json out = json::array();
  // SpaceFor may create the space with its Normal sheets, so saving can add them; an unknown space
  // or kind gives an empty array.
  const AssetSpace* space = host.assets().SpaceFor(host, spaceId);
  const std::vector<HostStyleSheet>* sheets = space != nullptr ? space->Sheets(kind) : nullptr;
  if (sheets == nullptr) return out;
  // Only the two style sheet kinds reach the loop, so any kind other than paragraph here is the
  // character kind.
  const bool paragraph = kind == hostapi::kAssetParaStyleSheet;
  for (const HostStyleSheet& s : *sheets) {
    if (!paragraph) {
      json j = SheetHead(s.character, *sheets, false);
      j["attributes"] = CharacterJson(s.character.character, host.fonts(), colors);
      out.push_back(j);
      continue;
    }
    json j = SheetHead(s.paragraph, *sheets, true);
    // A paragraph sheet saves its character attributes, its paragraph attributes, its list and its
    // tabs together in one attributes object.
    json attributes = CharacterJson(s.paragraph.character, host.fonts(), colors);
    AddParagraph(attributes, s.paragraph.paragraph, colors);
    AddParagraphList(attributes, s.paragraph.paragraph.numbering, space, 0);
    attributes["tabs"] = TabsJson(s.tabs);
    j["attributes"] = attributes;
    out.push_back(j);
  }
  return out;
}

}  // namespace hostsim
