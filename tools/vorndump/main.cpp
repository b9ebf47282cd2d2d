// vorndump: prints what the InDesign reader sees in a file: the header (format, data order,
// version), the index, and every indexed object with its uid, class and attributes.
//   vorndump [--json] [--color-libraries DIR] FILE.indd
//   vorndump --hex FILE.indd      (the text form with every attribute's bytes in hex)
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "Common/ReadInDesign/Swatches.h"
#include "DocumentFacts.h"
#include "Inspect.h"
#include "ItemPrint.h"

namespace {

// The value is printed as unsigned, so -1 prints as 0xFFFFFFFF. The 16 bytes hold "0x", eight
// digits and the terminator.
std::string Hex(int32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%X", uint32_t(v));
  return b;
}

// A missing uid becomes JSON null rather than being left out, so the key is always present.
nlohmann::json UidOrNull(const std::optional<int32_t>& uid) {
  return uid ? nlohmann::json(*uid) : nlohmann::json(nullptr);
}

// Stream objects return right after their stream entry and get no attributes key. For other
// objects every attribute is listed: "data" is set to false only when the attribute has none, and
// "string" is added only when text was decoded. Attribute bytes are never written to the JSON.
nlohmann::json ObjectJson(const vorndump::ObjectView& o) {
  nlohmann::json j{
      {"uid", o.uid}, {"class", o.classId}, {"bytes", o.bytes}, {"data", vorndump::EndName(o.end)}};
  if (!o.streamKind.empty()) {
    j["stream"] = {{"length", o.bytes}, {"kind", o.streamKind}};
    return j;
  }
  nlohmann::json attrs = nlohmann::json::array();
  for (const auto& a : o.attrs) {
    nlohmann::json ja{{"id", a.id}, {"length", a.length}};
    if (!a.hasData) ja["data"] = false;
    if (a.text) ja["string"] = *a.text;
    attrs.push_back(ja);
  }
  j["attributes"] = attrs;
  return j;
}

// swatchProblems becomes a two-element array, and the swatch list is built by SwatchesJson.
nlohmann::json FactsJson(const vorndump::DocumentFacts& f) {
  return {{"pageSize", {f.pageWidth, f.pageHeight}},
          {"facingPages", f.facingPages},
          {"units", {f.horizontalUnits, f.verticalUnits}},
          {"language", f.language},
          {"languageName", f.languageName},
          {"layers", f.layers},
          {"spreads", f.spreads},
          {"masterSpreads", f.masterSpreads},
          {"sections", f.sections},
          {"fontFamilies", f.fontFamilies},
          {"salvage", f.salvage},
          {"defaultPageSize", f.defaultPageSize},
          {"damaged", f.damaged},
          {"missingSpreads", f.missingSpreads},
          {"missingSpreadLayers", f.missingSpreadLayers},
          {"fontProblems", f.fontProblems},
          {"itemProblems", f.itemProblems},
          {"swatchProblems", {f.swatchProblems[0], f.swatchProblems[1]}},
          {"swatches", vorndump::SwatchesJson(f.swatches)}};
}

// "objects" holds only the count, and "objectList" holds one entry per object; dump(1) indents by
// one space per level.
void PrintJson(const vorndump::DocumentView& d, const vorndump::DocumentFacts& facts) {
  nlohmann::json objects = nlohmann::json::array();
  for (const auto& o : d.objects) objects.push_back(ObjectJson(o));
  nlohmann::json j{{"format", d.format},
                   {"dataOrder", d.dataOrder},
                   {"version", {d.version[0], d.version[1]}},
                   {"objects", d.objects.size()},
                   {"withData", d.withData},
                   {"attributeObjects", d.attributeObjects},
                   {"streams", d.streams},
                   {"damagedObjects", d.damagedObjects},
                   {"damaged", d.damaged},
                   {"badIndexPages", d.badIndexPages},
                   {"root", UidOrNull(d.root)},
                   {"workspace", UidOrNull(d.workspace)},
                   {"document", FactsJson(facts)},
                   {"spreadItems", vorndump::ItemsJson(facts.spreadItems)},
                   {"styles", vorndump::StyleFactsJson(facts.styles)},
                   {"tables", vorndump::TablesJson(facts.tables)},
                   {"stories", vorndump::StoryFactsJson(facts.stories)},
                   {"objectList", objects}};
  std::cout << j.dump(1) << "\n";
}

// Bytes in rows of 16, each row led by its offset.
void PrintHex(const std::vector<uint8_t>& bytes) {
  // Each row starts with its offset as at least four hex digits, so the third row shows 0020. The
  // last row may hold fewer than 16 bytes. The 80-char buffer fits the prefix plus sixteen
  // three-char entries.
  for (size_t row = 0; row < bytes.size(); row += 16) {
    char line[80];
    int n = std::snprintf(line, sizeof line, "    %04zx:", row);
    for (size_t i = row; i < bytes.size() && i < row + 16; ++i) {
      n += std::snprintf(line + n, sizeof line - size_t(n), " %02x", bytes[i]);
    }
    std::cout << line << "\n";
  }
}

void PrintObject(const vorndump::ObjectView& o) {
  std::cout << "object uid " << Hex(o.uid) << " class " << Hex(o.classId) << " (" << o.classId << "): ";
  // Objects with no data stop here, before the stream and attribute cases.
  if (o.end == vorn::ObjectDataEnd::kNoData) {
    std::cout << "no data\n";
    return;
  }
  if (!o.streamKind.empty()) {
    std::cout << "byte stream of " << o.bytes << " bytes, " << o.streamKind << "\n";
    return;
  }
  std::cout << o.attrs.size() << " attributes in " << o.bytes << " bytes";
  // The end state is named only when the data did not end as complete.
  if (o.end != vorn::ObjectDataEnd::kComplete) std::cout << " (" << vorndump::EndName(o.end) << ")";
  std::cout << "\n";
  for (const auto& a : o.attrs) {
    std::cout << "  attr " << a.id << " length " << a.length;
    if (!a.hasData) std::cout << " (no data)";
    if (a.text) std::cout << " string \"" << *a.text << "\"";
    std::cout << "\n";
    PrintHex(a.data);
  }
}

// Prints the document facts, then swatches, styles and stories; PrintText prints items and tables
// after this.
void PrintFacts(const vorndump::DocumentFacts& f) {
  std::cout << "document: page " << f.pageWidth << " x " << f.pageHeight << " pt"
            << (f.defaultPageSize ? " (default)" : "") << ", facing pages " << f.facingPages << ", units "
            << f.horizontalUnits << "/" << f.verticalUnits << ", language " << f.language << " ("
            << f.languageName << ")\n";
  std::cout << "  " << f.spreads << " spreads, " << f.masterSpreads << " master spreads, " << f.sections
            << " sections, layers:";
  for (const auto& l : f.layers) std::cout << " \"" << l << "\"";
  std::cout << "\n  font families:";
  for (const auto& n : f.fontFamilies) std::cout << " \"" << n << "\"";
  std::cout << "\n  " << (f.salvage ? "salvaged, " : "") << "damaged " << (f.damaged ? "yes" : "no")
            << ", missing spreads " << f.missingSpreads << ", missing spread layers " << f.missingSpreadLayers
            << ", font problems " << f.fontProblems << ", item problems " << f.itemProblems << ", swatch problems "
            << f.swatchProblems[0] << "/" << f.swatchProblems[1] << "\n";
  vorndump::PrintSwatches(std::cout, f.swatches);
  vorndump::PrintStyleFacts(f.styles);
  vorndump::PrintStoryFacts(f.stories);
}

void PrintText(const std::string& path, const vorndump::DocumentView& d,
               const vorndump::DocumentFacts& facts) {
  std::cout << "file " << path << "\n";
  std::cout << "format " << d.format << ", data order " << d.dataOrder << ", version " << d.version[0] << "."
            << d.version[1] << "\n";
  // Paged files report their index and page table; any other format reports its directory counts.
  if (d.format == "paged") {
    std::cout << "index: start page " << d.indexStartPage << ", page table " << d.pageTableEntries
              << " entries (" << d.validPages << " valid), " << d.objects.size() << " objects, " << d.segments
              << " segments, " << d.badIndexPages << " bad index pages\n";
  } else {
    std::cout << "directory: " << d.dirEntries << " entries, " << d.located << " located\n";
  }
  for (const auto& o : d.objects) PrintObject(o);
  std::cout << "summary: " << d.objects.size() << " objects, " << d.withData << " with data, "
            << d.attributeObjects << " attribute objects, " << d.streams << " byte streams, "
            << d.damagedObjects << " damaged\n";
  std::cout << "root " << (d.root ? Hex(*d.root) : "none") << ", workspace "
            << (d.workspace ? Hex(*d.workspace) : "none") << ", damaged " << (d.damaged ? "yes" : "no")
            << "\n";
  PrintFacts(facts);
  vorndump::PrintItems(std::cout, facts.spreadItems);
  vorndump::PrintTables(std::cout, facts.tables);
}

}  // namespace

// Options may come in any order. The first word that is not an option is the path, and a second
// one clears it, so the usage message is shown.
int main(int argc, char** argv) {
  bool json = false;
  bool hex = false;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--json") {
      json = true;
    } else if (arg == "--color-libraries" && i + 1 < argc) {
      vorn::SetColorLibraryFolder(argv[++i]);  // the tables colour-library colours are looked up in
    } else if (arg == "--hex") {
      hex = true;
    } else if (path.empty()) {
      path = arg;
    } else {
      path.clear();
      break;
    }
  }
  // A missing or extra file name exits with 2, and open and attach failures exit with 1.
  if (path.empty()) {
    std::cerr << "usage: vorndump [--json | --hex] [--color-libraries DIR] FILE.indd\n";
    return 2;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "vorndump: cannot open " << path << "\n";
    return 1;
  }
  // The whole file is read into memory, and both the inspection and the facts work from this
  // buffer.
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  vorn::DocFile doc;
  // Any failure to attach is reported as the file being too large.
  if (!vorn::AttachDocImage(doc, bytes)) {
    std::cerr << "vorndump: " << path << " is too large\n";
    return 1;
  }
  // Attribute bytes are asked for only for text output, so --json overrides --hex.
  const vorndump::DocumentView view = vorndump::Inspect(doc, hex && !json);
  // The facts are read from the raw bytes, separately from the DocFile view.
  const vorndump::DocumentFacts facts = vorndump::ReadDocumentFacts(bytes);
  // Only one form is printed: JSON holds the view and facts as one object, the text form prints
  // them in sections.
  if (json) {
    PrintJson(view, facts);
  } else {
    PrintText(path, view, facts);
  }
  return 0;
}
