/*
 * Reads the document's default text attributes and its paragraph and character style chains into
 * plain facts, and renders them as JSON or text. Each attribute entry is decoded by the reader's
 * own ApplyTextAttr into an emptied block, then the field the decoder's table names is read back.
 * The dump thus shows exactly what the reader made of each value. The story dump also uses
 * AttributeFacts for run attributes. Groups and styles share one chain, and GroupPath walks group
 * uids up that chain to name the nesting.
 */
#include "StyleFacts.h"

#include <iostream>
#include <unordered_set>

#include "Common/ReadInDesign/StyleLists.h"
#include "Common/ReadInDesign/TextAttrs.h"

namespace vorndump {

namespace {

using nlohmann::json;
using vorn::TextAttrBlock;
using vorn::TextAttrConversion;

// ASCII as it is, anything else as '?' (texts the reader keeps in a narrow code page).
std::string Printable(const char* text) {
  std::string s(text);
  for (char& c : s) {
    // Control bytes below 0x20 become '?' as well.
    if (static_cast<unsigned char>(c) >= 0x80 || static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  return s;
}

std::string RecText(const vorn::TextRec& rec) {
  std::string s;
  // The loop stops at kTextRecStorage even when count is larger, and units from 0x80 up show as
  // '?'.
  for (int32_t i = 0; i < rec.count && i < vorn::kTextRecStorage; ++i)
    s += rec.units[i] < 0x80 ? char(rec.units[i]) : '?';
  return s;
}

// 16.16 fixed point: 65536 gives 1.0 and 98304 gives 1.5.
double Points(int32_t v) { return double(v) / 65536.0; }

// A member's number as its conversion gives it: 16.16 values (points, or fractions with 1.0 for
// 100 %) as "fixed", tracking and kerning in 1/200 em, whole numbers as they are.
json Converted(const vorn::TextAttrMember& row, int32_t v) {
  switch (row.conversion) {
    case TextAttrConversion::kLength:
    case TextAttrConversion::kLengthOrZero:
    case TextAttrConversion::kPercent:
    case TextAttrConversion::kFraction:
      return {{"fixed", Points(v)}};
    case TextAttrConversion::kEm200:
      return {{"em200", Points(v)}};
    // Any conversion not listed above, including whole numbers, returns the raw integer.
    default:
      return v;
  }
}

json TabsJson(const TextAttrBlock& b) {
  json tabs = json::array();
  // At most kMaxTabStops tabs are shown, whatever tabCount says. Each position is scaled as 16.16.
  for (int32_t i = 0; i < b.tabCount && i < vorn::kMaxTabStops; ++i) {
    const vorn::TabStop& t = b.tabs[i];
    tabs.push_back({{"position", Points(int32_t(t.position))},
                    {"type", t.type},
                    {"alignChar", t.alignChar},
                    {"leaders", t.leaderCount}});
  }
  return tabs;
}

// The value the decoder made of an id with a rule of its own.
json SpecialValue(int32_t id, const TextAttrBlock& b) {
  // Used only for table rows without a plain member. An id missing from this switch shows as null,
  // and one block field may serve two ids.
  switch (id) {
    case 6914:
      return {{"face", Printable(b.fontStyleName.text)},
              {"numbers", {b.fontStyleNumbers[0], b.fontStyleNumbers[1]}}};
    case 6917:
      return b.attr6917;
    case 6921:
    case 7018:
      return b.specialChar;
    case 6941:
      return b.language;
    case 6953:
      return TabsJson(b);
    case 6985:
      return {b.point6985[0], b.point6985[1]};
    case 6986:
      return {b.point6986[0], b.point6986[1]};
    case 7006:
      return b.glyph;
    case 7029:
      return {{"characterStyle", b.leadIn.characterStyle},
              {"codes", {b.leadIn.firstCode, b.leadIn.secondCode}},
              {"count", b.leadIn.count}};
    case 107521:
      return b.listType;
    case 107526:
      return {{"kind", b.bulletKind}, {"character", b.bulletCharacter}};
    case 107531:
      return b.numberFormat;
    case 107544:
      return b.listLevel;
    case 107540:
      return RecText(b.bulletFontStyle);
    case 107550:
      return RecText(b.numberingText);
    case 107555:
      return RecText(b.numberFormatText);
    case 107556:
      return RecText(b.bulletText);
    default:
      return nullptr;
  }
}

// Every group of a list, each value decoded alone into a fresh block.
std::vector<AttrFact> Attributes(vorn::ConversionContext& ctx, const vorn::AttrRecord* list) {
  // An attribute without data gives no facts rather than an error.
  if (!vorn::HasAttrData(list)) return {};
  return AttributeFacts(ctx, vorn::AttrCursor(ctx, list), vorn::TextAttrListForm::kAttrList);
}

}  // namespace

std::vector<AttrFact> AttributeFacts(vorn::ConversionContext& ctx, const vorn::ByteCursor& list,
                                     vorn::TextAttrListForm form) {
  std::vector<AttrFact> out;
  // One block serves every entry and is reset before each, so one entry's decoded value never
  // shows in another entry's fact.
  auto block = std::make_unique<TextAttrBlock>();
  const auto decode = [&](const vorn::TypedAttrValue& e) {
    AttrFact fact;
    fact.id = e.attrId;
    const vorn::TextAttrMember* row = vorn::FindTextAttrMember(e.attrId);
    // An id outside the table is kept, marked ignored with its value type. Its empty name becomes
    // null in JSON and "(ignored)" in text.
    if (row == nullptr) {
      fact.value = {{"ignored", true}, {"type", vorn::TypedAttrValueTypeName(e.type)}};
    } else {
      *block = TextAttrBlock{};
      vorn::ApplyTextAttr(&ctx, block.get(), e, e.attrId);
      fact.name = row->name;
      // A row with a member pointer reads that field through Converted; any other row falls back
      // to SpecialValue.
      fact.value =
          row->member != nullptr ? Converted(*row, (*block).*(row->member)) : SpecialValue(e.attrId, *block);
    }
    out.push_back(std::move(fact));
  };
  vorn::ForEachTextAttrEntry(ctx, list, decode, form);
  return out;
}

namespace {

// Follows group uids upward, finding each in the same chain by a linear search, and puts each name
// in front, so group A holding B holding the style gives "A:B". The seen set stops a cycle, a uid
// missing from the chain ends the path, and unnamed groups add nothing.
std::string GroupPath(const vorn::ConversionContext& ctx, const vorn::StyleRecord* chain,
                      const vorn::StyleRecord* s) {
  std::string path;
  std::unordered_set<int32_t> seen{s->uid};
  for (int32_t g = vorn::StyleGroupUid(&ctx, s); g != 0 && seen.insert(g).second;) {
    const vorn::StyleRecord* node = chain;
    while (node != nullptr && node->uid != g) node = node->next;
    if (node == nullptr) break;
    if (node->groupName.length > 0)
      path = std::string(node->groupName.text) + (path.empty() ? "" : ":" + path);
    g = vorn::StyleGroupUid(&ctx, node);
  }
  return path;
}

std::vector<StyleFact> Styles(vorn::ConversionContext& ctx, const vorn::StyleRecord* chain) {
  std::vector<StyleFact> out;
  for (const vorn::StyleRecord* s = chain; s != nullptr; s = s->next) {
    StyleFact f;
    f.uid = s->uid;
    // Anything IsStyleNode rejects counts as a group; a group keeps only its name and path, with
    // no links, keys or attributes.
    f.group = !vorn::IsStyleNode(s);
    f.groupPath = GroupPath(ctx, chain, s);
    if (f.group) {
      f.name = s->groupName.text;
    } else {
      vorn::DocString name;
      vorn::ReadStyleName(&ctx, s, &name);
      f.name = name.text;
      f.basedOn = vorn::StyleBasedOnUid(&ctx, s);
      f.next = vorn::StyleNextUid(&ctx, s);
      vorn::ReadStyleKeys(&ctx, s, &f.key, &f.modifiers);
      f.attributes = Attributes(ctx, s->attrList);
    }
    out.push_back(std::move(f));
  }
  return out;
}

}  // namespace

// An empty name becomes JSON null, marking an attribute the decoder ignores.
json AttributesJson(const std::vector<AttrFact>& attrs) {
  json out = json::array();
  for (const AttrFact& a : attrs) {
    out.push_back(
        {{"id", a.id}, {"name", a.name.empty() ? json(nullptr) : json(a.name)}, {"value", a.value}});
  }
  return out;
}

namespace {

json StylesJson(const std::vector<StyleFact>& styles) {
  json out = json::array();
  for (const StyleFact& s : styles) {
    json j = {{"uid", s.uid}, {"group", s.group}, {"name", s.name}, {"groupPath", s.groupPath}};
    if (!s.group) {
      j["basedOn"] = s.basedOn;
      j["next"] = s.next;
      // key and modifiers go out as a two-number array.
      j["keys"] = {s.key, s.modifiers};
      j["attributes"] = AttributesJson(s.attributes);
    }
    out.push_back(j);
  }
  return out;
}

void PrintAttributes(const std::vector<AttrFact>& attrs, const char* indent) {
  for (const AttrFact& a : attrs) {
    std::cout << indent << (a.name.empty() ? "(ignored)" : a.name) << " [" << a.id << "] = " << a.value.dump()
              << "\n";
  }
}

void PrintStyles(const char* kind, const std::vector<StyleFact>& styles) {
  std::cout << kind << " styles: " << styles.size() << "\n";
  for (const StyleFact& s : styles) {
    std::cout << "  " << (s.group ? "group" : "style") << " " << s.uid << " \"" << s.name << "\"";
    if (!s.groupPath.empty()) std::cout << " in \"" << s.groupPath << "\"";
    if (!s.group) {
      std::cout << ", based on " << s.basedOn << ", next " << s.next;
      // The key shows only when it is nonzero, as key/modifiers.
      if (s.key != 0) std::cout << ", key " << s.key << "/" << s.modifiers;
    }
    std::cout << "\n";
    PrintAttributes(s.attributes, "    ");
  }
}

}  // namespace

// Default attributes come from the text attribute list of the workspace object. styleProblems is
// copied from the context only after both chains are walked.
StyleFacts TakeStyleFacts(vorn::ConversionContext& ctx) {
  StyleFacts f;
  f.defaultAttributes =
      Attributes(ctx, vorn::FindAttr(ctx.documentObjects.workspace, vorn::kTextAttrListAttr));
  f.paragraphStyles = Styles(ctx, ctx.documentLists.paragraphStyles);
  f.characterStyles = Styles(ctx, ctx.documentLists.characterStyles);
  f.styleProblems = ctx.problemFlags.styleProblems;
  return f;
}

json StyleFactsJson(const StyleFacts& f) {
  return {{"defaultAttributes", AttributesJson(f.defaultAttributes)},
          {"paragraphStyles", StylesJson(f.paragraphStyles)},
          {"characterStyles", StylesJson(f.characterStyles)},
          {"styleProblems", f.styleProblems}};
}

void PrintStyleFacts(const StyleFacts& f) {
  std::cout << "default text attributes: " << f.defaultAttributes.size() << "\n";
  PrintAttributes(f.defaultAttributes, "  ");
  PrintStyles("paragraph", f.paragraphStyles);
  PrintStyles("character", f.characterStyles);
  std::cout << "style problems " << f.styleProblems << "\n";
}

}  // namespace vorndump
