// Helpers of the reader tests: open a fixture or sample as a document, compare chains.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/ReadInDesign/DocFile.h"
#include "Common/ReadInDesign/ObjectStore.h"
#include "support/IndesignFixture.h"

namespace vorn::test {

// A document read from bytes held in memory: header and index already read.
inline std::unique_ptr<DocFile> OpenBytes(std::span<const uint8_t> bytes) {
  auto doc = std::make_unique<DocFile>();
  EXPECT_TRUE(AttachDocImage(*doc, bytes));
  ReadDocHeader(*doc);
  ReadObjectIndex(*doc);
  return doc;
}

inline std::unique_ptr<DocFile> OpenFixture(const FixtureDoc& model) {
  return OpenBytes(WriteFixture(model).bytes);
}

// A chain that frees itself.
struct ChainDeleter {
  void operator()(AttrRecord* r) const { FreeAttrList(r); }
};
using Chain = std::unique_ptr<AttrRecord, ChainDeleter>;

inline Chain Read(DocFile& doc, int32_t key, bool byClass = false, ObjectReadInfo* info = nullptr) {
  return Chain(ReadObject(doc, key, byClass, info));
}

inline std::vector<uint8_t> DataOf(const AttrRecord* r) {
  if (!HasAttrData(r)) return {};
  return {r->data, r->data + r->length};
}

// Checks that a chain holds exactly the model object's attributes, data as the order encodes it.
inline void ExpectChainMatches(const AttrRecord* chain, const FixtureObject& o, ByteOrder order) {
  const AttrRecord* r = chain;
  for (const FixtureAttr& a : o.attrs) {
    ASSERT_NE(r, nullptr) << "object " << o.uid << " ends before attribute " << a.id;
    EXPECT_EQ(r->id, a.id);
    EXPECT_EQ(DataOf(r), a.data.Encode(order)) << "object " << o.uid << " attribute " << a.id;
    r = r->next;
  }
  EXPECT_EQ(r, nullptr) << "object " << o.uid << " has more records than its model";
}

}  // namespace vorn::test
