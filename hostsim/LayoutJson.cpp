// The saved form of a layout's content (master pages, sections, spreads with their pages, boxes
// and guides) and of a document's layers; page labels by section.
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "GroupModel.h"
#include "LayoutModel.h"
#include "Text.h"
#include "hostsim/JsonWriter.h"

namespace hostsim {

namespace {

using nlohmann::json;

BoxModel& Boxes() { return Host::Current().boxes(); }

// Fixed values are 16.16, so 65536 is one point and Percent maps 65536 to 100; for example, 0x8000
// gives 0.5 points or 50.
double Points(Fixed v) { return double(v) / 65536.0; }
double Percent(Fixed v) { return double(v) * 100.0 / 65536.0; }

// Subtracts the largest values first, using pairs such as 900 and 4; for example, 1994 gives m,
// cm, xc, iv, that is "mcmxciv". Upper case shifts each ASCII letter.
std::u16string Roman(int32_t n, bool upper) {
  static const struct {
    int32_t value;
    const char* text;
  } kDigits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
                 {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
  std::u16string out;
  for (const auto& d : kDigits)
    for (; n >= d.value; n -= d.value)
      for (const char* c = d.text; *c != 0; ++c) out += char16_t(upper ? *c - 'a' + 'A' : *c);
  return out;
}

// A, B, ... Z, AA, BB, ... as the host numbers pages with letters.
std::u16string Letters(int32_t n, bool upper) {
  // The letter cycles every 26 numbers and gets one more copy per cycle: 1 is A, 26 is Z, 27 is
  // AA, 53 is AAA.
  const char16_t letter = char16_t((upper ? u'A' : u'a') + (n - 1) % 26);
  return std::u16string(size_t((n - 1) / 26 + 1), letter);
}

// Writes thousands, hundreds and tens, each digit followed by its unit, and skips zero places; a
// tens digit of 1 drops its digit only when nothing comes before it, so 10 is 十, 15 is 十五 and 115
// is 一百一十五.
std::u16string Chinese(int32_t n) {
  static const char16_t kDigit[] = u"〇一二三四五六七八九";
  static const char16_t kUnit[] = {u'千', u'百', u'十'};
  std::u16string out;
  const int32_t parts[] = {n / 1000 % 10, n / 100 % 10, n / 10 % 10};
  for (int i = 0; i < 3; ++i) {
    if (parts[i] == 0) continue;
    if (parts[i] > 1 || !out.empty() || i < 2) out += kDigit[parts[i]];
    out += kUnit[i];
  }
  if (n % 10 != 0 || out.empty()) out += kDigit[n % 10];
  return out;
}

// Styles: 1 arabic, 2 and 3 upper and lower Roman, 4 and 5 upper and lower letters, 6 Chinese. A
// number outside its style's range, including 0 and negatives, falls back to decimal: 4000 in
// Roman gives "4000".
std::u16string FormatNumber(int32_t n, int32_t style) {
  const bool roman = style == 2 || style == 3, letters = style == 4 || style == 5;
  if (n >= 1 && n < 4000 && roman) return Roman(n, style == 2);
  if (n >= 1 && n <= 26 * 40 && letters) return Letters(n, style == 4);
  if (n >= 1 && n < 10000 && style == 6) return Chinese(n);
  return Utf8ToUtf16(std::to_string(n));
}

}  // namespace

const char* NumberingName(int32_t style) {
  static const char* const kNames[] = {"arabic",       "upperRoman",   "lowerRoman",
                                       "upperLetters", "lowerLetters", "chinese"};
  // Unknown styles are saved as arabic, matching FormatNumber's fallback.
  return style >= 1 && style <= 6 ? kNames[style - 1] : "arabic";
}

std::u16string PageLabel(const LayoutContent& c, int32_t pageNumber) {
  const HostSection* section = nullptr;
  // Keeps the last section whose firstPage is at or before the page, which is the right one only
  // when sections are in order of firstPage. Example: firstPage 5, start 1, prefix "A-", style 2
  // turns page 7 into "A-III".
  for (const HostSection& s : c.sections)
    if (s.firstPage <= pageNumber) section = &s;
  // Pages before every section get plain decimal numbers.
  if (section == nullptr) return FormatNumber(pageNumber, 1);
  return section->prefix + FormatNumber(section->start + pageNumber - section->firstPage, section->style);
}

std::string ColorName(const HostDocument& doc, int32_t index) {
  const HostColor* c = doc.colors.Find(index);
  // An index that names no colour is saved as "None".
  return c != nullptr ? Utf16ToUtf8(c->name) : "None";
}

json LayersJson(const HostDocument& doc) {
  json layers = json::array();
  for (const HostLayer& l : doc.layers.layers) {
    char color[8];
    // Keeps the high byte of each 16-bit channel, so 0xFFFF becomes FF; "#RRGGBB" plus its
    // terminator fits in 8 bytes.
    std::snprintf(color, sizeof color, "#%02X%02X%02X", l.color.red >> 8, l.color.green >> 8,
                  l.color.blue >> 8);
    layers.push_back({{"name", Utf16ToUtf8(l.name)},
                      {"visible", l.visible},
                      {"locked", l.locked},
                      {"printable", l.printable},
                      {"keepRunaround", l.keepRunaround},
                      {"color", color},
                      {"active", l.id == doc.layers.active}});
  }
  return layers;
}

namespace {

const char* KindName(const HostBox& box) {
  const hostapi::HostBoxRecord& r = box.record;
  // The table model is asked first, so a table box is saved as "table" whatever its content kind.
  if (Host::Current().tables().OfBox(box.id) != nullptr) return "table";
  if (r.contentKind == hostapi::kContentText) return "text";
  if (r.contentKind == hostapi::kContentPicture) return "picture";
  // Without text or picture content, the shapes ShapeName calls line, polyline and bezierLine
  // count as "line"; everything else counts as "none".
  const bool open = r.shapeType == hostapi::kShapeLine || r.shapeType == 3 || r.shapeType == 4;
  return open ? "line" : "none";
}

const char* ShapeName(int shape) {
  switch (shape) {
    case 1:
      return "line";
    case 3:
      return "polyline";
    case 4:
      return "bezierLine";
    case 5:
      return "rectangle";
    case 6:
      return "roundedRectangle";
    case 7:
      return "concaveRectangle";
    case 8:
      return "bevelledRectangle";
    case 9:
      return "oval";
    case 10:
      return "polygon";
    default:
      // Every unlisted shape number is saved as "bezier".
      return "bezier";
  }
}

// Where a box's coordinates start: its page's top-left corner, or the spread's first page's.
struct Origin {
  // Index of the page under the box's centre, or null when the box is on no page.
  json page;  // index or null
  Fixed x = 0, y = 0;
};

// A box on no page measures from the spread's first page; on a spread with no pages the origin
// stays at 0,0.
Origin OriginOf(const HostSpread& spread, const HostBox& box) {
  Origin o;
  const int32_t page = PageOfBox(spread, box);
  const HostPage* p =
      page >= 0 ? &spread.pages[size_t(page)] : (spread.pages.empty() ? nullptr : &spread.pages[0]);
  o.page = page >= 0 ? json(page) : json(nullptr);
  // A page rect is top, left, bottom, right, so x is its left edge and y its top edge.
  if (p != nullptr) o.x = p->rect[1], o.y = p->rect[0];
  return o;
}

json PathJson(const HostBox& box, const Origin& o) {
  // Null when the shape handle names no memory block.
  const HostMemoryBlock* block = Boxes().HandleFor(box.record.shape);
  if (block == nullptr) return nullptr;
  const ShapeData s = ReadShape(*block);
  json contours = json::array();
  int32_t contour = -1;
  for (const hostapi::HostShapePoint& p : s.points) {
    // A new contour starts whenever a point's contour number differs from the one before, so
    // points of one contour must come together.
    if (p.contour != contour) {
      contours.push_back({{"points", json::array()}});
      contour = p.contour;
    }
    json pairs = json::array();
    for (const hostapi::HostPoint& q : p.points) pairs.push_back({Points(q.h - o.x), Points(q.v - o.y)});
    // A point's three coordinate pairs are read as handle in, point and handle out, in that order,
    // each measured from the origin.
    contours.back()["points"].push_back(
        {{"kind", p.kind}, {"handleIn", pairs[0]}, {"point", pairs[1]}, {"handleOut", pairs[2]}});
  }
  return {{"closed", (s.header.flags & hostapi::kShapeClosed) != 0}, {"contours", contours}};
}

json RunaroundJson(const hostapi::HostRunaround& r) {
  static const char* const kTypes[] = {"none", "item", "picture"};
  // Kinds above 2 are saved as their bare number; only whether an outline handle is set is saved.
  return {
      {"type", r.kind < 3 ? json(kTypes[r.kind]) : json(r.kind)},
      {"outsets", {Points(r.outsets[0]), Points(r.outsets[1]), Points(r.outsets[2]), Points(r.outsets[3])}},
      {"outline", r.outline != 0}};
}

json FrameJson(const HostDocument& doc, const hostapi::HostBoxRecord& r) {
  return {{"width", Points(r.frameWidth)},
          {"color", ColorName(doc, r.frameColor)},
          {"shade", Percent(r.frameShade)},
          {"opacity", Percent(r.frameOpacity)},
          {"style", r.frameStyle},
          {"arrowheads", (r.frameOptions >> 2) & 0xF},
          {"gapColor", (r.frameOptions & 2) != 0 ? json(nullptr) : json(ColorName(doc, r.gapColor))}};
}

// A picture box's picture: what the picture model keeps, and how the box record places it.
json PictureJson(const HostBox& box) {
  json j = Host::Current().pictures().PictureJson(box.id);
  const hostapi::HostBoxRecord& r = box.record;
  // These keys are added on top of what the picture model returned and replace any keys with the
  // same names.
  j["scale"] = {Percent(r.pictureScales[0]), Percent(r.pictureScales[1])};
  j["offset"] = {Points(r.picturePlacement[2]), Points(r.picturePlacement[3])};
  j["angle"] = Points(r.picturePlacement[0]);
  j["skew"] = Points(r.picturePlacement[1]);
  j["flipped"] = (r.flags2 & hostapi::kBoxPictureFlipped) != 0;
  return j;
}

json BoxJson(const HostDocument& doc, const HostSpread& spread, const HostBox& box,
            const std::map<int32_t, int32_t>& ids) {
  // at throws for a box missing from ids, so every box written must have been numbered by
  // SavedBoxIds, which numbers the listed boxes of every master and document spread.
  const int32_t savedId = ids.at(box.id);
  const hostapi::HostBoxRecord& r = box.record;
  const Origin o = OriginOf(spread, box);
  Fixed b[4];
  BoxBounds(box, b);
  const HostLayer* layer = doc.layers.Find(box.layer);
  // Bounds are top, left, bottom, right, measured from the origin, the same way as path points.
  json j = {{"id", savedId},
            {"kind", KindName(box)},
            {"shape", ShapeName(r.shapeType)},
            {"page", o.page},
            {"layer", layer != nullptr ? json(Utf16ToUtf8(layer->name)) : json(nullptr)},
            {"bounds", {Points(b[0] - o.y), Points(b[1] - o.x), Points(b[2] - o.y), Points(b[3] - o.x)}},
            {"angle", Points(r.angle)},
            {"skew", Points(r.skew)},
            {"frame", FrameJson(doc, r)},
            {"runaround", RunaroundJson(r.runaround)},
            {"fromMaster", box.fromMaster}};
  j["fill"] = (r.flags1 & hostapi::kBoxNoBackground) != 0
                  ? json(nullptr)
                  : json({{"color", ColorName(doc, r.backgroundColor)},
                          {"shade", Percent(r.backgroundShade)},
                          {"opacity", Percent(r.backgroundOpacity)}});
  // cornerSize is saved halved, as a radius.
  if (hostapi::HasCornerEffect(r.shapeType)) j["cornerRadius"] = Points(r.cornerSize) / 2;
  if (hostapi::IsOutlineShape(r.shapeType)) j["path"] = PathJson(box, o);
  if (r.contentKind == hostapi::kContentText)
    j["text"] = {
        {"columns", r.columns},
        {"gutter", Points(r.gutter)},
        {"insets", {Points(r.insets[0]), Points(r.insets[1]), Points(r.insets[2]), Points(r.insets[3])}}};
  // Text boxes get both their text settings and their saved story.
  if (r.contentKind == hostapi::kContentText) j["story"] = SavedStoryOfBox(Host::Current(), doc.ref, box.id);
  if (box.dropShadow) {
    const hostapi::HostDropShadowRecord& d = *box.dropShadow;
    j["dropShadow"] = {{"distance", Points(d.distance)}, {"angle", Points(d.angle)},
                       {"size", Points(d.size)},         {"opacity", Percent(d.opacity)},
                       {"shade", Percent(d.shade)},      {"color", ColorName(doc, d.color)},
                       {"multiply", d.multiply != 0}};
  }
  if (r.contentKind == hostapi::kContentPicture && !box.pictureView.empty())
    j["pictureView"] = box.pictureView;
  if (r.contentKind == hostapi::kContentPicture) j["picture"] = PictureJson(box);
  if (!box.name.empty()) j["name"] = Utf16ToUtf8(box.name);
  if (!box.dataTags.empty()) j["dataTags"] = DataTagsJson(box);
  // Group and anchor data use the same saved ids, so references between boxes match each box's
  // saved "id".
  AddGroupAndAnchorJson(box, doc.ref, ids, j);
  return j;
}

json GuidesJson(const GuideLists& guides, Fixed x, Fixed y) {
  json out = json::array();
  // List 0 holds vertical guides, measured from x; list 1 holds horizontal guides, measured from
  // y.
  for (size_t kind = 0; kind < 2; ++kind)
    for (const HostGuide& g : guides[kind])
      out.push_back({{"orientation", kind == 0 ? "vertical" : "horizontal"},
                     {"position", Points(g.position - (kind == 0 ? x : y))}});
  return out;
}

json PageJson(const LayoutContent& c, const HostPage& p, int32_t number, bool document) {
  json j = {{"width", Points(p.rect[3] - p.rect[1])},
            {"height", Points(p.rect[2] - p.rect[0])},
            {"side", c.facing ? (p.left ? "left" : "right") : "single"},
            {"margins",
             {{"top", Points(p.margins[0])},
              {"bottom", Points(p.margins[1])},
              {"left", Points(p.margins[2])},
              {"right", Points(p.margins[3])}}},
            {"columns", p.columns},
            {"gutter", Points(p.gutter)},
            {"guides", GuidesJson(p.guides, p.rect[1], p.rect[0])}};
  // Only document pages get a master and a label. master is 1-based; a page whose index falls
  // outside the masters, or names a blank master, saves null.
  if (document) {
    const bool blank =
        p.master < 1 || size_t(p.master) > c.masters.size() || c.masters[size_t(p.master - 1)].blank;
    j["master"] = blank ? json(nullptr) : json(Utf16ToUtf8(c.masters[size_t(p.master - 1)].name));
    j["label"] = Utf16ToUtf8(PageLabel(c, number));
  }
  return j;
}

// The saved numbers of the document's boxes, shared by the arrays made on write that use them.
using SavedIds = std::shared_ptr<const std::map<int32_t, int32_t>>;

// Advances *pageNumber by the spread's page count, so callers pass one counter through their
// spreads in order to get running page numbers.
json SpreadJson(const HostDocument& doc, const LayoutContent& c, const HostSpread& s, const SavedIds& ids,
                int32_t* pageNumber, bool document) {
  json pages = json::array();
  for (const HostPage& p : s.pages) pages.push_back(PageJson(c, p, (*pageNumber)++, document));
  // Made as the saved document is written (JsonWriter.h).
  json boxes = ArrayMadeOnWrite([&doc, &s, ids](const JsonElementSink& add) {
    for (int32_t id : s.boxes)
      if (const HostBox* b = Boxes().BoxById(id)) add(BoxJson(doc, s, *b, *ids));
  });
  // Spread guides measure horizontally from the first page's left edge and vertically from 0.
  const Fixed x = s.pages.empty() ? 0 : s.pages[0].rect[1];
  return {{"pages", pages}, {"boxes", boxes}, {"guides", GuidesJson(s.guides, x, 0)}};
}

}  // namespace

// Numbers from 1 in this order: layouts, then each layout's masters, then its spreads, then each
// spread's box list. Ids missing from the box model are skipped; an id listed twice keeps its
// later number, leaving a gap.
std::map<int32_t, int32_t> SavedBoxIds(const HostDocument& doc) {
  std::map<int32_t, int32_t> ids;
  int32_t next = 1;
  auto number = [&](const HostSpread& s) {
    for (int32_t id : s.boxes)
      if (Boxes().BoxById(id) != nullptr) ids[id] = next++;
  };
  for (const HostLayout& l : doc.layouts) {
    for (const HostMaster& m : l.content.masters) number(m.spread);
    for (const HostSpread& s : l.content.spreads) number(s);
  }
  return ids;
}

void AddLayoutContentJson(const HostDocument& doc, const HostLayout& layout, json& out) {
  const LayoutContent& c = layout.content;
  // Master pages count from 1 on their own, separately from document pages, and get no labels.
  json masters = json::array(), sections = json::array();
  int32_t masterPage = 1;
  // Built once over every layout of the document, so the saved ids are unique document-wide, and
  // shared by every spread's producer.
  const SavedIds ids = std::make_shared<const std::map<int32_t, int32_t>>(SavedBoxIds(doc));
  for (const HostMaster& m : c.masters)
    masters.push_back({{"name", Utf16ToUtf8(m.name)},
                       {"blank", m.blank},
                       {"spreads", json::array({SpreadJson(doc, c, m.spread, ids, &masterPage, false)})}});
  for (const HostSection& s : c.sections)
    sections.push_back({{"firstPage", s.firstPage},
                        {"prefix", Utf16ToUtf8(s.prefix)},
                        {"numbering", NumberingName(s.style)},
                        {"start", s.start}});
  out["masterPages"] = masters;
  out["sections"] = sections;
  // The document spreads themselves are made on write; doc and c are captured by reference and
  // must outlive the writing.
  out["spreads"] = ArrayMadeOnWrite([&doc, &c, ids](const JsonElementSink& add) {
    // The counter starts at 1 each time the producer runs, and since a producer can be taken only
    // once, that happens once.
    int32_t page = 1;
    for (const HostSpread& s : c.spreads) add(SpreadJson(doc, c, s, ids, &page, true));
  });
}

}  // namespace hostsim
