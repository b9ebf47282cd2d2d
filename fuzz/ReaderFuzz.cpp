// Fuzz target: the whole container-and-object read of one file image, its swatches, its style
// lists and text attributes decoded and resolved, then the document model, the item walk of
// every master spread and spread, and the table of every table anchor.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/ConversionStages.h"
#include "Common/ReadInDesign/DocFile.h"
#include "Common/ReadInDesign/IDString.h"
#include "Common/ReadInDesign/ItemWalk.h"
#include "Common/ReadInDesign/ObjectStore.h"
#include "Common/ReadInDesign/ReadDriver.h"
#include "Common/ReadInDesign/Swatches.h"
#include "Common/ReadInDesign/Tables.h"
#include "Common/ErrorReport.h"
#include "Common/Vorn_CreateObject/StyleSheets.h"

namespace {

constexpr size_t kMaxObjects = 4000;  // keeps one run short on large inputs
constexpr size_t kMaxTables = 16;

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

// Takes every box (with an id of its own, so that the walk goes on to stories and nested
// content), and answers every colour id, some of them as gradients.
class AcceptingSink : public vorn::ItemWalkSink {
 public:
  int32_t InstallBox(vorn::ConversionContext*, const vorn::ItemNode&, vorn::BoxRecord* box) override {
    box->hostBoxId = ++boxes_;
    return 0;
  }
  void AddGuide(vorn::ConversionContext*, const vorn::ItemNode&, const vorn::GuideRequest&) override {}
  void DeleteOverriddenBox(vorn::ConversionContext*, const vorn::MasterCopy&) override {}
  void DeleteOverriddenGuide(vorn::ConversionContext*, const vorn::MasterCopy&) override {}
  int FindSwatch(vorn::ConversionContext*, vorn::SwatchRecord* out, int32_t id) override {
    *out = vorn::SwatchRecord{};
    out->hostColorIndex = id % 9 - 1;
    out->noColor = id % 7 == 0;
    out->isGradient = id % 5 == 0;
    out->gradientEnds[0] = id / 2;
    out->gradientEnds[1] = id / 3;
    out->gradientShape = id % 2 == 0 ? 27674 : 10000;
    out->gradientStops = id % 4;
    out->tint = double(id % 65537);
    return id % 11 != 0;
  }
  void ReadStory(vorn::ConversionContext*, const vorn::ItemNode&, int32_t, int32_t) override {}
  void FillSingleRun(vorn::ConversionContext*, int32_t, const vorn::AttrRecord*,
                     const vorn::ItemScale&) override {}
  void ReadPicture(vorn::ConversionContext*, const vorn::AttrRecord*, vorn::BoxRecord*,
                   const vorn::DocMatrix&) override {}

 private:
  int32_t boxes_ = 0;
};

void WalkSpreads(vorn::ConversionContext* ctx, const vorn::SpreadRecord* spread) {
  for (; spread != nullptr; spread = spread->next) {
    vorn::ConvertSpreadItems(ctx, spread);
    vorn::FreeGroupArray(ctx);
  }
}

// The table of every table anchor (reports of damaged tables are dropped again).
void ReadTables(vorn::ConversionContext* ctx) {
  const std::vector<int32_t> anchors = vorn::UidsOfClass(*ctx, vorn::kTableAnchorClass);
  for (size_t i = 0; i < anchors.size() && i < kMaxTables; ++i) vorn::ReadTable(ctx, anchors[i], int32_t(i));
  vorn::FreeTableArray(ctx);
  vorn::ClearErrorList();
}

// The document model as the read driver makes it, the walk of its items and its tables.
void WalkItems(const uint8_t* data, size_t size) {
  auto ctx = std::make_unique<vorn::ConversionContext>();
  if (!vorn::AttachDocImage(*ctx, {data, size})) return;
  vorn::ReadDocumentModel(ctx.get(), 0);
  AcceptingSink sink;
  vorn::ItemWalkSink* previous = vorn::SetItemWalkSink(&sink);
  ctx->masterMode = 1;
  WalkSpreads(ctx.get(), ctx->documentLists.masterSpreads);
  ctx->masterMode = 0;
  WalkSpreads(ctx.get(), ctx->documentLists.spreads);
  ReadTables(ctx.get());
  vorn::SetItemWalkSink(previous);
}

// The style lists and text attributes: the workspace's default list, both forms of the style
// lists, and each style resolved from its based-on styles with its display name.
void ReadStyles(vorn::ConversionContext& ctx) {
  ctx.documentObjects.workspace = vorn::ReadObject(ctx, 0x2202, true);
  vorn::DecodeTextAttrs(&ctx, nullptr, &ctx.defaultTextAttrs);
  const bool lists = ctx.documentVersion[0] >= 5;
  ctx.documentLists.paragraphStyles = vorn::ReadStyleList(&ctx, lists ? 10452 : 558);
  ctx.documentLists.characterStyles = vorn::ReadStyleList(&ctx, lists ? 10453 : 559);
  vorn::ResolveParaStyles(&ctx);
  vorn::ResolveCharStyles(&ctx, true);
  for (vorn::StyleRecord* chain : {ctx.documentLists.paragraphStyles, ctx.documentLists.characterStyles}) {
    for (vorn::StyleRecord* s = chain; s != nullptr; s = s->next) vorn::PrefixStyleGroupPath(&ctx, s);
  }
}

}  // namespace

// The log goes to /dev/null: a log folder of its own whose log file is a link to it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::error_code ec;
  const std::filesystem::path top =
      std::filesystem::temp_directory_path(ec) / ("vorn-fuzz-" + std::to_string(::getpid()));
  const std::filesystem::path logs = top / "Corvenal" / "Plugins" / "Logs";
  std::filesystem::create_directories(logs, ec);
  std::filesystem::create_symlink("/dev/null", logs / "Vorn9v6.log", ec);
  ::setenv("ALLUSERSPROFILE", top.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorn::ConversionContext doc;
  if (!vorn::AttachDocImage(doc, {data, size})) return 0;
  vorn::ReadDocHeader(doc);
  vorn::ReadObjectIndex(doc);
  ReadEverything(doc);
  ReadStyles(doc);
  doc.documentVersion[0] = 3;  // the other counted-string forms
  vorn::AttrRecord* first = vorn::ReadObject(doc, 0x2202, true);
  DecodeStrings(doc, first);
  vorn::FreeAttrList(first);
  DecodeSwatches(data, size);
  WalkItems(data, size);
  return 0;
}
