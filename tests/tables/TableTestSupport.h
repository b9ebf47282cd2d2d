// The table tests' fixture: the read driver's fixture, documents in either data order, colours
// answered from a table, and the records and cells the reader made.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Common/ErrorReport.h"
#include "Common/ReadInDesign/ItemWalk.h"
#include "Common/ReadInDesign/Swatches.h"
#include "Common/ReadInDesign/Tables.h"
#include "readdriver/ReadDriverTestSupport.h"
#include "tables/TableFixture.h"

namespace vorn::test {

constexpr int32_t kFirstTableTag = int32_t(uint32_t('T') << 24 | uint32_t('M') << 16);

// Answers colour look-ups from a table; everything else as the walk's default does.
class ColourSink : public ItemWalkSink {
 public:
  ColourSink() : previous_(SetItemWalkSink(this)) {}
  ~ColourSink() override { SetItemWalkSink(previous_); }
  ColourSink(const ColourSink&) = delete;
  ColourSink& operator=(const ColourSink&) = delete;

  int FindSwatch(ConversionContext*, SwatchRecord* out, int32_t colourId) override {
    auto it = swatches.find(colourId);
    if (it == swatches.end()) return 0;
    *out = it->second;
    return 1;
  }
  SwatchRecord& AddColour(int32_t id, int32_t hostIndex, double tint = 65536.0) {
    SwatchRecord& s = swatches[id];
    s = SwatchRecord{};
    s.uid = id;
    s.hostColorIndex = hostIndex;
    s.tint = tint;
    return s;
  }

  std::map<int32_t, SwatchRecord> swatches;

 private:
  ItemWalkSink* previous_;
};

inline std::vector<TableRecord> TablesOf(const ConversionContext& ctx) {
  std::vector<TableRecord> out;
  const int32_t n = MemHandleCount(ctx.recordArrays.tables);
  const auto* records = static_cast<const TableRecord*>(LockMemHandle(ctx.recordArrays.tables));
  for (int32_t i = 0; records != nullptr && i < n; ++i) out.push_back(records[i]);
  UnlockMemHandle(ctx.recordArrays.tables);
  return out;
}

inline std::vector<TableCell> CellsOf(const TableRecord& t) {
  std::vector<TableCell> out;
  const int32_t n = MemHandleCount(t.cells);
  const auto* cells = static_cast<const TableCell*>(LockMemHandle(t.cells));
  for (int32_t i = 0; cells != nullptr && i < n; ++i) out.push_back(cells[i]);
  UnlockMemHandle(t.cells);
  return out;
}

inline std::vector<int32_t> Int32sOf(MemHandle h) {
  std::vector<int32_t> out;
  const int32_t n = MemHandleCount(h);
  const auto* values = static_cast<const int32_t*>(LockMemHandle(h));
  for (int32_t i = 0; values != nullptr && i < n; ++i) out.push_back(values[i]);
  UnlockMemHandle(h);
  return out;
}

inline std::string ByteOrderName(const ::testing::TestParamInfo<ByteOrder>& param) {
  return param.param == ByteOrder::kLittle ? "Little" : "Big";
}

class TableTest : public ReadDriverTest, public ::testing::WithParamInterface<ByteOrder> {
 protected:
  DocumentFixture NewDocument(int32_t major = 5) { return DocumentFixture(major, GetParam()); }

  // Writes the document and reads the table of the anchor.
  ConversionContext& ReadTableOf(DocumentFixture& doc, int32_t anchor) {
    ConversionContext& ctx = ReadModel(doc.Bytes());
    ReadTable(&ctx, anchor, kFirstTableTag);
    return ctx;
  }

  // The one table read (fails the test when there is none).
  TableRecord OnlyTable(const ConversionContext& ctx) {
    const std::vector<TableRecord> tables = TablesOf(ctx);
    EXPECT_EQ(tables.size(), 1u);
    return tables.empty() ? TableRecord{} : tables.front();
  }

  ColourSink colours;
  ConversionContext* ctx_ = nullptr;
};

}  // namespace vorn::test
