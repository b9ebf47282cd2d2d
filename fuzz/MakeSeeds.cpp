// Writes the fuzz seed corpus: small files of both container formats and data orders, and whole
// documents (root, workspace with preferences, languages and fonts, layers, master spread and
// spread with pages and a box, a section) for the conversion.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "readdriver/DocumentFixture.h"
#include "support/IndesignFixture.h"

namespace {

using vorn::ByteOrder;
using vorn::test::DocumentFixture;
using vorn::test::FixtureData;
using vorn::test::FixtureDoc;
using vorn::test::FixtureFormat;
using vorn::test::FixtureSegment;

FixtureDoc Model(FixtureFormat format, ByteOrder order, bool continued) {
  FixtureDoc doc;
  doc.format = format;
  doc.order = order;
  doc.Add(1, 0xE01)
      .Attr(769, FixtureData().UidList({3, 4}))
      .Attr(5121, FixtureData().I32(0).I32(0).UidList({5}))
      .Attr(1281, FixtureData().UidList({}));
  doc.Add(2, 0x2202)
      .Attr(316, vorn::test::CountedString(u"Swatch name", true))
      .Attr(317, vorn::test::CountedString(u"Plain name", false))
      .Attr(1331, FixtureData().F64(1.5).I32(2));
  doc.Add(3, 770).Attr(100, FixtureData().Text(std::string(300, 'x')));
  doc.Add(4, 770).Attr(100, FixtureData().I16(1).I16(2));
  doc.Add(5, 7937).Attr(101, FixtureData().Text(std::string(5000, 'y')));
  doc.Add(6, 297).raw = std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13};
  doc.Add(7, 501).withoutData = true;
  if (continued && format == FixtureFormat::kPaged) {
    doc.objects[2].segments = {{FixtureSegment::Kind::kChunk, 13, {}},
                               {FixtureSegment::Kind::kChunk, -1, {100, 195}}};
  }
  return doc;
}

FixtureData Zeros(size_t n) { return FixtureData().Bytes(std::vector<uint8_t>(n, 0)); }

std::vector<uint8_t> WholeDocument(int32_t major, ByteOrder order, FixtureFormat format) {
  DocumentFixture doc(major, order, format);
  vorn::test::LayerSpec pages;
  pages.name = "Pages";
  pages.isLayer = 0;
  doc.AddLayer(pages);
  doc.AddLayer({});
  doc.AddSpread(true, {vorn::test::PageBounds{}});
  doc.AddSpread(false, {vorn::test::PageBounds{}, vorn::test::PageBounds{612, 0, 1224, 792, 1501}}, true);
  doc.AddSection();
  doc.AddFont("Minion Pro");
  doc.SetLanguages({{-1, "German: Swiss"}, {3, "English: USA"}});
  vorn::test::FixtureObject& ws = doc.Workspace();
  ws.Attr(4610, FixtureData().I32(4614).I32(4609));
  ws.Attr(1331, Zeros(38).I32(2).I16(0).I32(1).Append(Zeros(20)));
  ws.Attr(1375, Zeros(2).F64(12.5).F64(0.25).Append(Zeros(8)));
  FixtureData text;
  text.F64(70).F64(58.3).F64(60).F64(33.3).F64(-25).Append(Zeros(84)).I16(1).Append(Zeros(20));
  ws.Attr(640, text);
  return doc.Bytes();
}

void WriteSeed(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: reader_fuzz_seeds DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  int n = 0;
  for (FixtureFormat format : {FixtureFormat::kPaged, FixtureFormat::kOld}) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
      for (bool continued : {false, true}) {
        const auto file = vorn::test::WriteFixture(Model(format, order, continued));
        WriteSeed(dir / ("seed" + std::to_string(n++) + ".indd"), file.bytes);
      }
    }
  }
  const struct {
    int32_t major;
    ByteOrder order;
    FixtureFormat format;
  } documents[] = {{3, ByteOrder::kBig, FixtureFormat::kPaged},
                   {5, ByteOrder::kLittle, FixtureFormat::kPaged},
                   {7, ByteOrder::kBig, FixtureFormat::kPaged},
                   {1, ByteOrder::kLittle, FixtureFormat::kOld}};
  for (const auto& d : documents) {
    WriteSeed(dir / ("document" + std::to_string(n++) + ".indd"), WholeDocument(d.major, d.order, d.format));
  }
  return 0;
}
