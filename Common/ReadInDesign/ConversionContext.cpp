// The conversion context's globals, its reset and the frees of the document model.
#include "Common/ReadInDesign/ConversionContext.h"

#include "Common/ReadInDesign/Swatches.h"

namespace vorn {

// Null until a conversion sets it.
ConversionContext* CurrentConversionContext = nullptr;
int32_t ParagraphStyleListId = 0;
int32_t CharacterStyleListId = 0;

namespace {

// Calls f on every element of a MemHandle array of T, under one lock.
template <typename T, typename F>
void ForEachElement(MemHandle h, F f) {
  const int32_t n = MemHandleCount(h);
  // An empty handle, or one whose element size does not match T, is skipped, so no array is read
  // as the wrong type.
  if (n <= 0 || MemHandleElementSize(h) != int32_t(sizeof(T))) return;
  auto* elements = static_cast<T*>(LockMemHandle(h));
  // If the lock fails, nothing is visited and nothing is unlocked.
  if (elements == nullptr) return;
  // f receives each element by reference, so it can free and null a handle held inside the
  // element.
  for (int32_t i = 0; i < n; ++i) f(elements[i]);
  UnlockMemHandle(h);
}

void FreeStoryLists(StoryLists& lists) {
  // The handles stored inside runRangeStack are freed first, because they can only be reached
  // through it before it is freed below.
  ForEachElement<MemHandle>(lists.runRangeStack, [](MemHandle& ranges) { FreeMemHandleAndNull(&ranges); });
  for (MemHandle* h : {&lists.runRangeStack, &lists.keptRuns, &lists.tableMarkers, &lists.noteMarkers,
                       &lists.references, &lists.glyphs, &lists.footnoteNumbers, &lists.chains, &lists.textEdits}) {
    FreeMemHandleAndNull(h);
  }
}

void FreeChain(AttrRecord** chain) {
  // The head is nulled after freeing, so later code sees an empty chain instead of a freed one.
  FreeAttrList(*chain);
  *chain = nullptr;
}

}  // namespace

// The destructor and ResetConversionContext share one release path.
ConversionContext::~ConversionContext() { FreeDocumentModel(this); }

void ResetConversionContext(ConversionContext* ctx) { FreeDocumentModel(ctx); }

void FreeFontFaces(FontFaceRecord* chain) {
  while (chain != nullptr) {
    // next is read before the node is freed, since a freed node must not be read.
    FontFaceRecord* next = chain->next;
    FreeSizedBlock(chain);
    chain = next;
  }
}

void FreeFontFamilies(FontFamilyRecord* chain) {
  while (chain != nullptr) {
    FontFamilyRecord* next = chain->next;
    // Each family's face chain is freed before the family block that points to it.
    FreeFontFaces(chain->faces);
    FreeSizedBlock(chain);
    chain = next;
  }
}

void FreeSpreadLayers(SpreadLayerRecord* chain) {
  while (chain != nullptr) {
    SpreadLayerRecord* next = chain->next;
    FreeAttrList(chain->itemList);
    FreeAttrList(chain->layerRef);
    // A layer owns its attribute lists and item nodes, which are freed before the layer's block.
    FreeItemNodes(chain->items);
    FreeSizedBlock(chain);
    chain = next;
  }
}

void FreeSpreadList(SpreadRecord* chain) {
  while (chain != nullptr) {
    SpreadRecord* next = chain->next;
    FreeAttrList(chain->childLists);
    FreeAttrList(chain->attr5122);
    FreeAttrList(chain->transform);
    // A spread's layer chain is freed along with the spread's own attribute lists.
    FreeSpreadLayers(chain->layers);
    FreeAttrList(chain->attr5133);
    FreeSizedBlock(chain);
    chain = next;
  }
}

void FreeStyleList(StyleRecord* chain) {
  while (chain != nullptr) {
    StyleRecord* next = chain->next;
    FreeAttrList(chain->styleData);
    FreeAttrList(chain->attrList);
    FreeAttrList(chain->groupRecord);
    FreeSizedBlock(chain);
    chain = next;
  }
}

void FreeThreadArray(ConversionContext* ctx) {
  MemHandle& threads = ctx->recordArrays.threads;
  // Each thread's frame list is freed before the array that holds the threads.
  ForEachElement<ThreadRecord>(threads, [](ThreadRecord& t) { FreeMemHandleAndNull(&t.frameList); });
  FreeMemHandleAndNull(&threads);
}

void FreeGroupArray(ConversionContext* ctx) {
  MemHandle& groups = ctx->recordArrays.groups;
  ForEachElement<GroupRecord>(groups, [](GroupRecord& g) { FreeMemHandleAndNull(&g.members); });
  FreeMemHandleAndNull(&groups);
}

void FreeTableArray(ConversionContext* ctx) {
  MemHandle& tables = ctx->recordArrays.tables;
  // The four inner handles of each table are freed before the table array itself.
  ForEachElement<TableRecord>(tables, [](TableRecord& t) {
    FreeMemHandleAndNull(&t.cells);
    FreeMemHandleAndNull(&t.columnWidths);
    FreeMemHandleAndNull(&t.rowHeights);
    FreeMemHandleAndNull(&t.rowRecords);
  });
  FreeMemHandleAndNull(&tables);
}

void FreeAnchoredItems(ConversionContext* ctx) { FreeMemHandleAndNull(&ctx->recordArrays.anchoredItems); }

void FreeDocumentModel(ConversionContext* ctx) {
  // A null context is ignored.
  if (ctx == nullptr) return;
  ctx->objectIndex = ObjectIndex{};  // page, segment and object tables, old-format directory
  FreeChain(&ctx->documentObjects.root);
  FreeChain(&ctx->documentObjects.workspace);
  FreeSwatchArray(&ctx->recordArrays.swatches);  // with each record's ink list
  FreeSwatchArray(&ctx->recordArrays.secondSwatches);
  FreeFontFamilies(ctx->documentLists.fontFamilies);
  FreeSpreadList(ctx->documentLists.masterSpreads);
  FreeSpreadList(ctx->documentLists.spreads);
  FreeChain(&ctx->layerObjects);
  FreeChain(&ctx->documentLists.sections);
  FreeStyleList(ctx->documentLists.characterStyles);
  FreeStyleList(ctx->documentLists.paragraphStyles);
  FreeMemHandleAndNull(&ctx->recordArrays.layers);
  FreeThreadArray(ctx);
  FreeGroupArray(ctx);
  FreeTableArray(ctx);
  FreeAnchoredItems(ctx);
  FreeStoryLists(ctx->storyLists);
  FreeBnStyleLists(ctx);
  // The document's memory image and container members are released only after every model
  // structure has been freed.
  FreeDocFile(*ctx);  // the memory image and the container's members
  ctx->pageBuffer.fill(0);
  ctx->hostLanguageCode = 0;
  ctx->modelUids.clear();
  ctx->convertedItems.clear();
  ctx->missingPictures.clear();
  ctx->hostNames = HostNameIndex{};
  ctx->linkFolders.clear();
  ctx->walkPages = WalkPages{};
  ctx->masterCopies.reset();
  ctx->spineAligned.reset();
  // Assigns through the base reference, so only the ConversionState part is reset to its defaults.
  // The members cleared above are left as they are.
  static_cast<ConversionState&>(*ctx) = ConversionState{};
}

}  // namespace vorn
