// A large synthetic document for timing the reader: n objects of a few attributes each, with
// every 50th object large enough to take whole pages.
#pragma once

#include <string>

#include "Common/ReadInDesign/DocFile.h"
#include "Common/ReadInDesign/ObjectStore.h"
#include "support/IndesignFixture.h"

namespace vorn::test {

inline FixtureDoc SyntheticDocument(int32_t objects) {
  FixtureDoc doc;
  doc.objects.reserve(size_t(objects));
  const std::string small(40, 's');
  const std::string large(6000, 'L');
  for (int32_t uid = 1; uid <= objects; ++uid) {
    FixtureObject& o = doc.Add(uid, 7937 + uid % 7);
    o.Attr(100, FixtureData().I32(uid)).Attr(101, FixtureData().F64(uid * 0.5).F64(-uid));
    o.Attr(102, FixtureData().Text(uid % 50 == 0 ? large : small));
  }
  return doc;
}

// Reads every indexed object; answers the number of attribute records read.
inline int64_t ReadEveryObject(DocFile& doc) {
  int64_t records = 0;
  for (const ObjectEntry& o : doc.objectIndex.objects) {
    AttrRecord* chain = ReadObject(doc, o.uid, false);
    records += AttrListLength(chain);
    FreeAttrList(chain);
  }
  return records;
}

}  // namespace vorn::test
