// Writes the fuzz seed corpus: small documents of both container formats and data orders, and
// documents with styles.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "styles/StyleFixture.h"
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

// Styles in a group, with tabs and a lead-in, based on the no-style.
std::vector<uint8_t> StyleSeed(FixtureFormat format, ByteOrder order) {
  using namespace vorn::test;
  StyleDocument doc(format == FixtureFormat::kOld ? 3 : 5, order, format);
  doc.SetDefaults(TextBasics(12));
  const int32_t none = doc.AddStyle(true, {"[No paragraph style]", 0, 0, TextBasics(12)});
  const int32_t chapter = doc.AddGroup(true, "Chapter");
  FixtureData tabs;
  tabs.I16(2).F64(36).I16(3).I16('.').I16(1).I16('-').F64(72).I16(0).I16(0);
  FixtureData leadIn;
  leadIn.I32(1).I32(none).I32(6).I16(0x4006).Text("(^n)12");
  doc.AddStyle(true, {"Heading", none, 0, {DoubleValue(6915, 18), RecordValue(6953, 6922, tabs),
                                           RecordValue(7029, 7096, leadIn)}, chapter});
  const int32_t noChar = doc.AddStyle(false, {"[No character style]", 0, 0, {}});
  doc.AddStyle(false, {"Strong", noChar, 0, {RecordValue(6914, 6914, doc.Name("Bold").U8(0))}});
  return doc.Bytes();
}

void Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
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
        Write(dir / ("seed" + std::to_string(n++) + ".indd"), vorn::test::WriteFixture(Model(format, order, continued)).bytes);
      }
      Write(dir / ("styles" + std::to_string(n++) + ".indd"), StyleSeed(format, order));
    }
  }
  return 0;
}
