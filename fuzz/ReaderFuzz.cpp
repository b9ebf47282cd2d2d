// Fuzz target: the whole container-and-object read of one file image, and its swatches.
#include <cstddef>
#include <cstdint>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/ConversionStages.h"
#include "Common/ReadInDesign/DocFile.h"
#include "Common/ReadInDesign/IDString.h"
#include "Common/ReadInDesign/ObjectStore.h"
#include "Common/ReadInDesign/Swatches.h"

namespace {

constexpr size_t kMaxObjects = 4000;  // keeps one run short on large inputs

void DecodeStrings(vorn::DocFile& doc, const vorn::AttrRecord* chain) {
  for (const vorn::AttrRecord* r = chain; r != nullptr; r = r->next) {
    for (size_t start = 0; start < 8; start += 2) {
      vorn::ByteCursor c = vorn::AttrCursor(doc, r);
      c.Skip(start);
      vorn::DocString narrow;
      vorn::TextRec rec{};
      vorn::ReadIDString(doc, &narrow, &c, &rec);
    }
  }
}

void ReadEverything(vorn::DocFile& doc) {
  size_t n = 0;
  const bool paged = vorn::IsPagedFormat(doc);
  const size_t count = paged ? doc.objectIndex.objects.size() : doc.objectIndex.dirEntries.size();
  for (size_t i = 0; i < count && n < kMaxObjects; ++i, ++n) {
    const int32_t uid = paged ? doc.objectIndex.objects[i].uid : doc.objectIndex.dirEntries[i].uid;
    vorn::AttrRecord* chain = vorn::ReadObject(doc, uid, false);
    if (n < 64) DecodeStrings(doc, chain);
    vorn::FreeAttrList(chain);
  }
  vorn::AttrRecord* root = vorn::ReadObject(doc, 0xE01, true);
  vorn::FreeAttrList(vorn::ReadObjectList(doc, root, 769, false));
  vorn::FreeAttrList(vorn::ReadObjectList(doc, root, 5121, true));
  vorn::FreeAttrList(root);
  vorn::FreeUidList(vorn::ListObjectsOfClass(doc, 7937));
}

// Both swatch lists, then a look-up of the first colour ids (no host is bound: every host call
// answers an error).
void DecodeSwatches(const uint8_t* data, size_t size) {
  vorn::ConversionContext ctx;
  if (!vorn::AttachDocImage(ctx, {data, size})) return;
  vorn::ReadDocHeader(ctx);
  vorn::ReadObjectIndex(ctx);
  ctx.documentObjects.workspace = vorn::ReadObject(ctx, 0x2202, true);
  vorn::ReadSwatchList(&ctx);
  vorn::ReadSecondSwatchList(&ctx);
  for (int32_t id = 0; id < 32; ++id) {
    vorn::SwatchRecord out{};
    vorn::FindSwatchById(&ctx, &out, id);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorn::DocFile doc;
  if (!vorn::AttachDocImage(doc, {data, size})) return 0;
  vorn::ReadDocHeader(doc);
  vorn::ReadObjectIndex(doc);
  ReadEverything(doc);
  doc.documentVersion[0] = 3;  // the other counted-string forms
  vorn::AttrRecord* first = vorn::ReadObject(doc, 0x2202, true);
  DecodeStrings(doc, first);
  vorn::FreeAttrList(first);
  DecodeSwatches(data, size);
  return 0;
}
