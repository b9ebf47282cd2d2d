// Freeing the document model: everything the reader and the builder hang in the context goes,
// and the context is back to its zero values.
#include "readdriver/DocumentFixture.h"
#include "readdriver/ReadDriverTestSupport.h"

namespace vorn::test {
namespace {

// A MemHandle of count int32 elements.
MemHandle IntHandle(int32_t count) { return NewMemHandle(4, count, 4, 1); }

// Creates the array of T-sized elements on first use, then appends one element and answers a
// pointer to it, which the callers fill at once.
template <typename T>
T* Append(MemHandle* array) {
  if (*array == 0) *array = NewMemHandle(int32_t(sizeof(T)), 0, 2, 1);
  auto* element = static_cast<T*>(AppendMemHandleElements(*array, 1, 1));
  UnlockMemHandle(*array);
  return element;
}

// The model is read from a document with a layer, a master spread, a spread and a section. The
// builder's leftover arrays and handles are then added by hand, so the free has to reach nested
// handles as well as the model's own blocks.
TEST_F(ReadDriverTest, FreeDocumentModelLeavesNothingAndZeroesTheContext) {
  DocumentFixture doc;
  doc.AddLayer({});
  doc.AddSpread(true, {PageBounds{}}, true);
  doc.AddSpread(false, {PageBounds{}}, true);
  doc.AddSection();
  ConversionContext& ctx = ReadModel(doc.Bytes());
  TextRecSet(&ctx.fileRecord.name, u"x.indd", 6, 0);
  // Each spread also has a second spread layer holding a box, so the model has well over twenty
  // blocks to free.
  EXPECT_GT(CountModelBlocks(ctx), 20);

  // what the builder's stages leave behind
  Append<ThreadRecord>(&ctx.recordArrays.threads)->frameList = IntHandle(3);
  Append<ThreadRecord>(&ctx.recordArrays.threads);
  Append<GroupRecord>(&ctx.recordArrays.groups)->members = IntHandle(2);
  TableRecord* table = Append<TableRecord>(&ctx.recordArrays.tables);
  table->cells = IntHandle(4);
  table->columnWidths = IntHandle(2);
  table->rowHeights = IntHandle(2);
  table->rowRecords = NewMemHandle(int32_t(sizeof(TableRowRecord)), 2, 2, 1);
  Append<AnchoredItemEntry>(&ctx.recordArrays.anchoredItems);
  ctx.recordArrays.swatches = IntHandle(1);
  ctx.recordArrays.secondSwatches = IntHandle(1);
  *Append<MemHandle>(&ctx.storyLists.runRangeStack) = IntHandle(2);
  ctx.storyLists.keptRuns = IntHandle(1);
  StyleRecord* style = NewModelNode<StyleRecord>();
  style->styleData = ReadObject(ctx, kRootClassId, true);
  ctx.documentLists.characterStyles = style;
  // liveBlocks_ is the count taken before the test. Being above it proves the added handles are
  // really allocated.
  EXPECT_GT(platform::LiveGlobalBlocks(), liveBlocks_);

  // Freeing must bring the global block count back to that baseline. It must also zero every field
  // the reader set, including the name, page size, facing pages, format marker and uid list.
  FreeDocumentModel(&ctx);
  EXPECT_EQ(platform::LiveGlobalBlocks(), liveBlocks_);
  EXPECT_EQ(CountModelBlocks(ctx), 0);
  EXPECT_EQ(ctx.fileImage, nullptr);
  EXPECT_TRUE(ctx.objectIndex.objects.empty());
  EXPECT_EQ(ctx.documentLists.characterStyles, nullptr);
  EXPECT_EQ(ctx.recordArrays.tables, 0u);
  EXPECT_EQ(ctx.fileRecord.name.count, 0);
  EXPECT_EQ(ctx.pageSize.width, 0);
  EXPECT_EQ(ctx.facingPages, 0);
  EXPECT_EQ(ctx.formatMarker, 0);
  EXPECT_TRUE(ctx.modelUids.empty());
  FreeDocumentModel(&ctx);  // a second time frees nothing more
}

// Each array free releases the handles held in its elements, such as members, frame lists and
// cells, before zeroing the array handle itself.
TEST_F(ReadDriverTest, ArrayFreesEmptyTheirArrays) {
  ConversionContext& ctx = NewContext({});
  Append<GroupRecord>(&ctx.recordArrays.groups)->members = IntHandle(5);
  Append<ThreadRecord>(&ctx.recordArrays.threads)->frameList = IntHandle(1);
  Append<AnchoredItemEntry>(&ctx.recordArrays.anchoredItems)->textBox = 4;
  Append<TableRecord>(&ctx.recordArrays.tables)->cells = IntHandle(1);
  FreeGroupArray(&ctx);
  FreeThreadArray(&ctx);
  FreeAnchoredItems(&ctx);
  FreeTableArray(&ctx);
  EXPECT_EQ(ctx.recordArrays.groups, 0u);
  EXPECT_EQ(ctx.recordArrays.threads, 0u);
  EXPECT_EQ(ctx.recordArrays.anchoredItems, 0u);
  EXPECT_EQ(ctx.recordArrays.tables, 0u);
  EXPECT_EQ(platform::LiveGlobalBlocks(), liveBlocks_);
}

TEST_F(ReadDriverTest, ResetContextServesTheNextDocument) {
  DocumentFixture first;
  first.AddLayer({});
  first.AddSpread(true, {PageBounds{0, 0, 100, 200}});
  DocumentFixture second(4, ByteOrder::kBig);
  second.AddLayer({});
  second.AddSpread(true, {PageBounds{0, 0, 300, 400}});
  ConversionContext& ctx = ReadModel(first.Bytes());
  // The page size comes from the master spread's only page, so its 100-point width is stored as
  // 100 * 65536.
  EXPECT_EQ(ctx.pageSize.width, 100 * 65536.0);
  // After the reset, a second document with a different version and byte order reads into the same
  // context. It gets its own page width and a single layer, with nothing carried over from the
  // first.
  ResetConversionContext(&ctx);
  EXPECT_EQ(platform::LiveGlobalBlocks(), liveBlocks_);
  ASSERT_TRUE(AttachDocImage(ctx, second.Bytes()));
  ReadDocumentModel(&ctx, 0);
  EXPECT_EQ(ctx.pageSize.width, 300 * 65536.0);
  EXPECT_EQ(ctx.documentVersion[0], 4);
  EXPECT_EQ(LayersOf(ctx).size(), 1u);
}

}  // namespace
}  // namespace vorn::test
