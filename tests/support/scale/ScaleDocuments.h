// Families of InDesign documents that grow with a size n, written with the fixture writer: each
// family makes n of one kind of thing (style sheets, swatches, list runs, boxes, paragraphs,
// table cells, ...) so that the cost of converting it can be measured at n, 2n, 4n and 8n
// (bench/ScaleBench), checked at a small n (tests/scale) and fuzzed from (the fuzz seeds).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vorn::test {

struct ScaleFamily {
  std::string_view name;          // "styles"
  std::string_view unit;          // what n counts: "style sheets"
  std::array<int32_t, 4> sizes;   // the sizes measured, smallest first (N, 2N, 4N, 8N)
  int32_t small;                  // a size for tests and fuzz seeds
  std::vector<uint8_t> (*build)(int32_t n);
};

// Every family, in a fixed order.
std::span<const ScaleFamily> ScaleFamilies();
// The family of that name, or none.
const ScaleFamily* FindScaleFamily(std::string_view name);

// The families one by one (n as the family's unit counts it).
// n style sheets: half paragraph, half character styles, in based-on chains and style groups.
std::vector<uint8_t> StyleSheetsDocument(int32_t n);
// n named swatches: process, RGB, Lab and spot colours (each spot colour with an ink).
std::vector<uint8_t> SwatchesDocument(int32_t n);
// n process colours whose names differ only in case: four names, n / 4 case variants of each.
std::vector<uint8_t> CaseVariantSwatchesDocument(int32_t n);
// One chained story of n runs of three paragraphs with local numbering or bullets under a
// paragraph style without a list, the runs separated by a plain paragraph.
std::vector<uint8_t> ListRunsDocument(int32_t n);
// Groups n levels deep whose members are shared: each level has two groups that both hold the
// two groups (or, at the bottom, the two frames) of the level below; the top group alone is on
// the page, so 2^n paths lead from it to a frame.
std::vector<uint8_t> SharedGroupsDocument(int32_t levels);
// One Bezier item of n closed curved subpaths.
std::vector<uint8_t> SubpathsDocument(int32_t n);
// n text boxes, ten to a page, each with a story of its own.
std::vector<uint8_t> TextBoxesDocument(int32_t n);
// One story of n paragraphs of a numbered paragraph style, chained through a text box on each
// page, forty paragraphs to a box.
std::vector<uint8_t> ParagraphsDocument(int32_t n);
// n table cells: tables of 8 columns (at most cellsPerTable cells each; the host takes 16 384),
// each table in a story of its own with one text for each cell.
std::vector<uint8_t> TableCellsDocument(int32_t n, int32_t cellsPerTable = 8192);
// n picture boxes, eight to a page, each linked to a picture file that is nowhere (a JPEG
// preview kept in the document).
std::vector<uint8_t> MissingLinksDocument(int32_t n);

}  // namespace vorn::test
