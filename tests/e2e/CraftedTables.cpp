// Writes the crafted table documents of the end-to-end row of crafted tables (crafted_tables.py),
// with the fixture writer: an edited table (its cells' ids out of order, an item anchored in a
// cell), a table whose first rows hold only a cell spanning every column, and a one-column table
// whose cells hold rounded rectangles anchored in their text; each in both data orders:
//   crafted_tables OUTDIR
// writes OUTDIR/<name>_<little|big>.indd.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tables/TableFixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: crafted_tables OUTDIR\n");
    return 2;
  }
  using vorn::ByteOrder;
  const struct {
    const char* name;
    std::vector<uint8_t> (*write)(ByteOrder);
  } documents[] = {{"edited_table", vorn::test::EditedTableDocument},
                   {"spanning_rows", vorn::test::SpanningRowsDocument},
                   {"code_block", vorn::test::CodeBlockDocument}};
  for (const auto& d : documents) {
    for (const ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
      const std::vector<uint8_t> bytes = d.write(order);
      const std::string path =
          std::string(argv[1]) + "/" + d.name + (order == ByteOrder::kLittle ? "_little" : "_big") + ".indd";
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
      if (!out.good()) return 1;
    }
  }
  return 0;
}
