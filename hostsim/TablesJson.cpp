// The saved form of a document's tables: size, rows and columns, header and footer rows, grid
// lines, and every cell that is not covered by another's span, with its span, fill and insets.
#include <memory>

#include "LayoutModel.h"
#include "TableParts.h"
#include "hostsim/JsonWriter.h"
#include "hostsim/Stories.h"

namespace hostsim {

namespace {

using nlohmann::json;

// Fixed is 16.16, so 65536 is one point: 0x00018000 gives 1.5.
double Points(Fixed v) { return double(v) / 65536.0; }
// 65536 is 100 %: 32768 gives 50.
double Percent(Fixed v) { return double(v) * 100.0 / 65536.0; }

json LineJson(const HostDocument& doc, const HostGridLine& l) {
  // A negative weight or no colour nulls both weight and colour, while style, shade and the gap
  // still save; the gap colour is nulled on its own test.
  const bool none = l.weight < 0 || l.color == hostapi::kBoxNoColor;
  return {{"weight", none ? json(nullptr) : json(Points(l.weight))},
          {"style", l.style},
          {"color", none ? json(nullptr) : json(ColorName(doc, l.color))},
          {"shade", Percent(l.shade)},
          {"gapColor", l.gapColor == hostapi::kBoxNoColor ? json(nullptr) : json(ColorName(doc, l.gapColor))},
          {"gapShade", Percent(l.gapShade)}};
}

json LinesJson(const HostDocument& doc, const std::vector<HostGridLine>& lines) {
  json out = json::array();
  for (const HostGridLine& l : lines) out.push_back(LineJson(doc, l));
  return out;
}

json SizesJson(const std::vector<Fixed>& sizes) {
  json out = json::array();
  for (Fixed v : sizes) out.push_back(Points(v));
  return out;
}

// The saved number of the story each text box of the document shows (stories are numbered in the
// order the document lists them).
std::map<int32_t, int32_t> StoryNumbersByBox(const Host& host, int32_t documentRef) {
  // Numbering starts at 1 (pre-increment), and emplace keeps the first number if a box is listed
  // by two stories.
  std::map<int32_t, int32_t> numbers;
  int32_t number = 0;
  for (const HostStory* s : host.stories().OfDocument(documentRef)) {
    ++number;
    for (int32_t box : s->boxes) numbers.emplace(box, number);
  }
  return numbers;
}

json CellJson(const HostDocument& doc, const HostTableCell& c, int32_t row, int32_t column,
              const std::map<int32_t, int32_t>& stories) {
  // Story and fill start as null; "insets" is added only once the cell's box is found, so a cell
  // with no box has no insets key.
  json j = {{"row", row},
            {"column", column},
            {"rowSpan", c.rowSpan},
            {"columnSpan", c.columnSpan},
            {"fitWidth", c.fitWidth},
            {"fitHeight", c.fitHeight},
            {"story", nullptr},
            {"fill", nullptr}};
  const HostBox* box = Host::Current().boxes().BoxById(c.box);
  if (box == nullptr) return j;
  const hostapi::HostBoxRecord& r = box->record;
  // A fill is saved only while the no-background flag is clear.
  if ((r.flags1 & hostapi::kBoxNoBackground) == 0)
    j["fill"] = {{"color", ColorName(doc, r.backgroundColor)}, {"shade", Percent(r.backgroundShade)}};
  j["insets"] = {Points(r.insets[0]), Points(r.insets[1]), Points(r.insets[2]), Points(r.insets[3])};
  const HostStory* story = Host::Current().stories().ForBox(c.box, false);
  const auto number = stories.find(c.box);
  // A story number is saved only for a story with text whose box was numbered; an empty story
  // stays null.
  if (story != nullptr && story->length() > 0 && number != stories.end()) j["story"] = number->second;
  return j;
}

// The tables and their cells are made as the saved document is written (JsonWriter.h).
json TableJson(const HostDocument& doc, const HostTable& t, int32_t number, const std::map<int32_t, int32_t>& ids,
               const std::map<int32_t, int32_t>& stories) {
  // The lambda holds doc, t and stories by reference and runs when the array is written, so those
  // must still exist then.
  json cells = ArrayMadeOnWrite([&doc, &t, &stories](const JsonElementSink& add) {
    for (int32_t r = 0; r < t.rows; ++r)
      for (int32_t c = 0; c < t.columns; ++c)
        if (t.cells[size_t(r) * size_t(t.columns) + size_t(c)].coveredBy < 0)
          add(CellJson(doc, t.cells[size_t(r) * size_t(t.columns) + size_t(c)], r, c, stories));
  });
  // A table whose box has no saved id saves a null box.
  auto box = ids.find(t.box);
  return {
      {"id", number},
      {"box", box != ids.end() ? json(box->second) : json(nullptr)},
      {"rows", t.rows},
      {"columns", t.columns},
      {"rowHeights", SizesJson(t.rowHeights)},
      {"columnWidths", SizesJson(t.columnWidths)},
      {"headerRows", t.headerRows},
      {"footerRows", t.footerRows},
      {"angle", Points(t.angle)},
      {"fitLimits", {{"width", Points(t.fitLimits[0])}, {"height", Points(t.fitLimits[1])}}},
      {"gridLines", {{"horizontal", LinesJson(doc, t.horizontal)}, {"vertical", LinesJson(doc, t.vertical)}}},
      {"cells", cells}};
}

}  // namespace

json TablesJson(const Host& host, const HostDocument& doc) {
  struct Numbers {
    std::map<int32_t, int32_t> ids, stories;
  };
  // The maps live in a shared block the lambda copies, so they outlive this call until the array
  // is written; host and doc are held by reference and must too.
  auto numbers = std::make_shared<const Numbers>(Numbers{SavedBoxIds(doc), StoryNumbersByBox(host, doc.ref)});
  return ArrayMadeOnWrite([&host, &doc, numbers](const JsonElementSink& add) {
    // Table ids count from 1 in the order the document lists its tables.
    int32_t number = 1;
    for (const HostTable* t : host.tables().OfDocument(doc.ref))
      add(TableJson(doc, *t, number++, numbers->ids, numbers->stories));
  });
}

}  // namespace hostsim
