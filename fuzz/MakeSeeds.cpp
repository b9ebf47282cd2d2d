// Writes the fuzz seed corpus: small documents of both container formats and data orders.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/IndesignFixture.h"

namespace {

using vorn::ByteOrder;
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
      .Attr(1331, FixtureData().F64(1.5).I32(2))
      .Attr(7938, FixtureData().UidList({8, 9, 14}))
      .Attr(7948, FixtureData().UidList({10}));
  doc.Add(3, 770).Attr(100, FixtureData().Text(std::string(300, 'x')));
  doc.Add(4, 770).Attr(100, FixtureData().I16(1).I16(2));
  doc.Add(5, 7937).Attr(101, FixtureData().Text(std::string(5000, 'y')));
  doc.Add(6, 297).raw = std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13};
  doc.Add(7, 501).withoutData = true;
  // Swatches: a colour of a colour library, a gradient, the None swatch and an ink.
  doc.Add(8, 7941)
      .Attr(7952, FixtureData().Append(vorn::test::CountedString(u"PANTONE 185 C", false)).I32(0).I32(0).I32(0).I32(
                      0x7B00 + 12))
      .Attr(7937, FixtureData().I32(6).I16(4).F64(0).F64(1).F64(1).F64(0))
      .Attr(7945, FixtureData().I32(0).I32(1).I32(10))
      .Attr(7972, FixtureData().F64(-1).I32(0));
  doc.Add(9, 21763).Attr(21763, FixtureData().I16(2).I32(8).I32(14).F64(0).F64(1).F64(0.25).F64(1).I32(2));
  doc.Add(14, 28171).Attr(7984, vorn::test::CountedString(u"None", false));
  doc.Add(10, 7943).Attr(7949, vorn::test::CountedString(u"PANTONE 185 C", false));
  if (continued && format == FixtureFormat::kPaged) {
    doc.objects[2].segments = {{FixtureSegment::Kind::kChunk, 13, {}},
                               {FixtureSegment::Kind::kChunk, -1, {100, 195}}};
  }
  return doc;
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
        std::ofstream out(dir / ("seed" + std::to_string(n++) + ".indd"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.bytes.data()), std::streamsize(file.bytes.size()));
      }
    }
  }
  return 0;
}
