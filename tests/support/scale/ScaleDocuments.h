// Families of InDesign documents that grow with a size n, written with the fixture writer: each
// family makes n of one kind of thing (style sheets, swatches, list runs, boxes, paragraphs,
// table cells, ...) so that the cost of converting it can be measured at n, 2n, 4n, 8n and, for
// what a real document can hold that many of, on to 64n (bench/ScaleBench), checked at a small n
// (tests/scale) and fuzzed from (the fuzz seeds); and two pieces they are built of, which the
// fuzz seeds use too.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "items/ItemFixture.h"
#include "readdriver/DocumentFixture.h"

namespace vorn::test {

constexpr double kScalePageWidth = 612, kScalePageHeight = 792;

// Document spreads of one page (612 x 792) each with one layer of page items, on any document
// fixture whose first layer is made. Items go on the page made last; Finish() writes the spread
// layers with their item lists and the spreads.
class SpreadsOfOnePage {
 public:
  explicit SpreadsOfOnePage(DocumentFixture& doc) : doc_(doc) {}

  // Starts a spread; the items made next go on its page.
  void Next() {
    Page p{doc_.NextUid(), doc_.NextUid(), doc_.NextUid(), doc_.NextUid(), {}};
    doc_.model.Add(p.page, kPageClass)
        .Attr(347, FixtureData().I32(p.spread).I32(p.pagesLayer).I32(0))
        .Attr(340, RectData(0, 0, kScalePageWidth, kScalePageHeight))
        .Attr(337, Translation(-kScalePageWidth / 2, -kScalePageHeight / 2));
    doc_.ListSpread(false, p.spread);
    pages_.push_back(std::move(p));
  }

  // A page item of the class on the current page with its content list; only items listed are
  // on the page itself (the others are members of something).
  FixtureObject& Item(int32_t classId, int32_t uid, const std::vector<int32_t>& content, bool listed = true) {
    Page& p = pages_.back();
    if (listed) p.items.push_back(uid);
    return doc_.model.Add(uid, classId).Attr(347, FixtureData().I32(p.spread).I32(p.itemLayer).UidList(content));
  }

  // A frame of w x h points whose top-left corner is at (x, y) on the current page.
  FixtureObject& Frame(int32_t uid, double x, double y, double w, double h, const std::vector<int32_t>& content,
                       bool listed = true) {
    return Item(kItemClassId, uid, content, listed).Attr(5675, RectPath(0, 0, w, h)).Attr(337, At(x, y));
  }

  // The transform that puts an item's origin at (x, y) on a page.
  static FixtureData At(double x, double y) { return Translation(x - kScalePageWidth / 2, y - kScalePageHeight / 2); }

  void Finish() {
    const int32_t layer = doc_.layers().front();
    for (const Page& p : pages_) {
      doc_.model.Add(p.pagesLayer, kSpreadLayerClass)
          .Attr(770, FixtureData().I32(layer).I16(0))
          .Attr(771, FixtureData().I32(p.spread).I32(p.spread).UidList({p.page}));
      doc_.model.Add(p.itemLayer, kSpreadLayerClass)
          .Attr(770, FixtureData().I32(layer).I16(0))
          .Attr(771, FixtureData().I32(p.spread).I32(p.spread).UidList(p.items));
      doc_.model.Add(p.spread, kSpreadClass)
          .Attr(1283, FixtureData().I32(p.spread).I32(0).UidList({p.pagesLayer, p.itemLayer}));
    }
    pages_.clear();
  }

 private:
  struct Page {
    int32_t spread, pagesLayer, page, itemLayer;
    std::vector<int32_t> items;
  };
  DocumentFixture& doc_;
  std::vector<Page> pages_;
};

constexpr int32_t kJpegPreviewClass = 7425;
constexpr int32_t kPngPreviewClass = 80897;

// The image of a picture frame (200 x 100 points, shown at half size) with the link records of
// version 6 and later to the path (a TIFF file), a preview of the class when one is given, and
// `stored`: the uid of a copy of the picture file kept in the document, or 0.
int32_t LinkedImage(DocumentFixture& doc, const std::string& path, const std::vector<uint8_t>& preview,
                    int32_t stored = 0, int32_t previewClass = kJpegPreviewClass);

struct ScaleFamily {
  std::string_view name;          // "styles"
  std::string_view unit;          // what n counts: "style sheets"
  std::vector<int32_t> sizes;     // the sizes measured, smallest first: N, 2N, 4N, 8N (and on to
                                  // 64N where a real document gets that large)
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
// One chained story of n numbered paragraphs under a paragraph style without a list, each with a
// list definition of its own that differs from every other ("Part k.1", "Part k.2", ...).
std::vector<uint8_t> OwnListsDocument(int32_t n);
// Groups n levels deep whose members are shared: each level has two groups that both hold the
// two groups (or, at the bottom, the two frames) of the level below; the top group alone is on
// the page, so 2^n paths lead from it to a frame.
std::vector<uint8_t> SharedGroupsDocument(int32_t levels);
// One Bezier item of n closed subpaths of three curve points each.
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
