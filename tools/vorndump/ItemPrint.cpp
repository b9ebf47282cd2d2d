/*
 * Turns the spreads the item walk returns into the dump's two forms: a JSON array with one object
 * per spread, and indented text lines per spread, page, item, guide, group and overridden master
 * item. Both forms only read the facts. Text lengths go through Num, while JSON gets the doubles
 * unchanged. Uids print as hex in text and as plain numbers in JSON. Neither form shows a spread's
 * textFrames.
 */
#include "ItemPrint.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace vorndump {

namespace {

// Points rounded to a thousandth, without a trailing fraction of zeros.
std::string Num(double v) {
  char b[48];
  // Values within half a thousandth of zero become 0.0; otherwise -0.0001 would print "-0.000" and
  // trim to "-0".
  std::snprintf(b, sizeof b, "%.3f", std::fabs(v) < 0.0005 ? 0.0 : v);
  std::string s = b;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string Hex(int32_t v) {
  char b[16];
  // The cast shows a negative uid in its 32-bit unsigned form, so -1 prints as 0xFFFFFFFF and not
  // with a sign.
  std::snprintf(b, sizeof b, "0x%X", uint32_t(v));
  return b;
}

// Always four numbers in left, top, right, bottom order, without keys.
nlohmann::json RectJson(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

std::string RectText(const Rect& r) {
  return "(" + Num(r.left) + ", " + Num(r.top) + ") - (" + Num(r.right) + ", " + Num(r.bottom) + ")";
}

// Every item gets the same keys, so JSON readers can rely on them; "fill" is null for an unfilled
// item.
nlohmann::json ItemJson(const ItemFact& f) {
  nlohmann::json j{
      {"uid", f.uid},
      {"sequence", f.sequence},
      {"content", f.content},
      {"shape", f.shape},
      {"page", f.page},
      {"layer", f.layer},
      {"layerUid", f.layerUid},
      {"bounds", RectJson(f.bounds)},
      {"spreadBounds", RectJson(f.spreadBounds)},
      {"rotation", f.rotation},
      {"skew", f.skew},
      {"flipped", f.flipped},
      {"pathPoints", f.pathPoints},
      {"stroke",
       {{"width", f.strokeWidth},
        {"colour", f.strokeColour},
        {"shade", f.strokeShade},
        {"alignment", f.strokeAlignment}}},
      {"fill", f.filled ? nlohmann::json{{"colour", f.fillColour}, {"shade", f.fillShade}, {"blend", f.blend}}
                        : nlohmann::json(nullptr)},
      {"opacity", f.opacity},
      {"runAround", {{"kind", f.runAround}, {"outsets", f.runAroundOutsets}}},
      {"label", f.label},
      {"masterItemUid", f.masterItemUid},
      {"group", f.group}};
  // Only content exactly "text" adds columns, insets and text-on-path; for other items those
  // fields are left out of the JSON.
  if (f.content == "text") {
    j["textFrame"] = {{"columns", f.columns}, {"insets", f.insets}, {"textOnPath", f.textOnPath}};
  }
  return j;
}

// One line per item. Fields at their defaults (no rotation, opacity 100, no label and so on) are
// left out, while the JSON keeps them all.
void PrintItem(std::ostream& out, const ItemFact& f) {
  out << "  item " << Hex(f.uid) << ": " << f.content << " " << f.shape << ", page " << f.page << ", layer \""
      << f.layer << "\", " << RectText(f.bounds);
  if (f.rotation != 0) out << ", rotation " << Num(f.rotation);
  if (f.skew != 0) out << ", skew " << Num(f.skew);
  if (f.flipped) out << ", flipped";
  if (f.pathPoints != 0) out << ", " << f.pathPoints << " path points";
  // A stroke shows only for a positive width, so a zero-width stroke prints nothing, whatever its
  // colour. Colours print as their uid.
  if (f.strokeWidth > 0) {
    out << ", stroke " << Num(f.strokeWidth) << " pt colour " << f.strokeColour << " " << Num(f.strokeShade)
        << "%";
  }
  if (f.filled)
    out << ", fill colour " << f.fillColour << " " << Num(f.fillShade) << "%" << (f.blend ? " blend" : "");
  if (f.opacity != 100) out << ", opacity " << Num(f.opacity) << "%";
  if (f.runAround != 0) out << ", run-around " << f.runAround;
  if (f.content == "text") out << ", " << f.columns << " column(s)" << (f.textOnPath ? ", text on path" : "");
  if (!f.label.empty()) out << ", label \"" << f.label << "\"";
  // The master item's uid itself reaches only the JSON; the text form just marks the item.
  if (f.masterItemUid != 0) out << ", overridable";
  if (f.group != 0) out << ", in group " << Hex(f.group);
  out << "\n";
}

}  // namespace

// One object per spread, in the order given; the pages, items, guides and groups arrays are
// present even when empty.
nlohmann::json ItemsJson(const std::vector<SpreadFact>& spreads) {
  nlohmann::json all = nlohmann::json::array();
  for (const SpreadFact& s : spreads) {
    nlohmann::json pages = nlohmann::json::array();
    for (const PageFact& p : s.pages)
      pages.push_back({{"uid", p.uid}, {"number", p.number}, {"bounds", RectJson(p.bounds)},
                       {"appliedMaster", p.appliedMaster}});
    nlohmann::json items = nlohmann::json::array();
    for (const ItemFact& f : s.items) items.push_back(ItemJson(f));
    nlohmann::json guides = nlohmann::json::array();
    for (const GuideFact& g : s.guides) {
      guides.push_back(
          {{"uid", g.uid}, {"orientation", g.orientation}, {"position", g.position}, {"page", g.page}});
    }
    nlohmann::json groups = nlohmann::json::array();
    for (const GroupFact& g : s.groups)
      groups.push_back({{"uid", g.uid}, {"group", g.group}, {"members", g.members}});
    all.push_back({{"master", s.master},
                   {"uid", s.uid},
                   {"pages", pages},
                   {"items", items},
                   {"guides", guides},
                   {"groups", groups},
                   {"overridden", s.overridden}});
  }
  return all;
}

// Per spread: a header with the page and item counts, then pages, items, guides, groups and
// overridden uids, in that order.
void PrintItems(std::ostream& out, const std::vector<SpreadFact>& spreads) {
  for (const SpreadFact& s : spreads) {
    out << (s.master ? "master spread " : "spread ") << Hex(s.uid) << ": " << s.pages.size() << " page(s), "
        << s.items.size() << " item(s)\n";
    for (const PageFact& p : s.pages)
      out << "  page " << p.number << " " << Hex(p.uid) << ": " << RectText(p.bounds) << "\n";
    for (const ItemFact& f : s.items) PrintItem(out, f);
    for (const GuideFact& g : s.guides) {
      out << "  guide " << Hex(g.uid) << ": " << g.orientation << " at " << Num(g.position)
          << (g.page != 0 ? ", page " + std::to_string(g.page) : std::string(", spread")) << "\n";
    }
    for (const GroupFact& g : s.groups) {
      out << "  group " << Hex(g.uid) << ":";
      for (int32_t m : g.members) out << " " << Hex(m);
      if (g.group != 0) out << " (in group " << Hex(g.group) << ")";
      out << "\n";
    }
    // One line per overridden master item, with the uid in hex.
    for (int32_t uid : s.overridden) out << "  overrides master item " << Hex(uid) << "\n";
  }
}

}  // namespace vorndump
