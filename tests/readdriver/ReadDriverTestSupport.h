// The read driver's test fixture: a log folder of its own (ALLUSERSPROFILE in a temporary
// folder, the log's debugger copy captured), cleared counters and error list, English host
// language, and a check at the end that every global memory block of the test was freed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common/ErrorReport.h"
#include "Common/ReadInDesign/ReadDriver.h"
#include "Common/Vorn_CreateObject/ConversionProgress.h"
#include "Common/Vorn_ImagePreview/PictureTempFiles.h"
#include "Common/dbgLogger/NamedCounters.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Win/HostLanguage.h"
#include "framework/FontLookup.h"
#include "framework/KVDialog.h"
#include "platform/GlobalMemory.h"
#include "platform/System.h"
#include "support/BoundHost.h"
#include "support/TestSupport.h"

namespace vorn::test {

// Blocks the document model holds: nodes, attribute records and their data, MemHandles.
inline int32_t CountChainBlocks(const AttrRecord* chain) {
  int32_t n = 0;
  for (; chain != nullptr; chain = chain->next) n += 1 + (chain->data != nullptr ? 1 : 0);
  return n;
}

inline int32_t CountItemBlocks(const ItemNode* node) {
  int32_t n = 0;
  for (; node != nullptr; node = node->next) {
    n += 1;
    for (int32_t id : {347,  35844, 337,  1037,  340,   5675,  5685,  28163, 5667,  279,  14115, 260,
                       1320, 1306,  5135, 45834, 14083, 26129, 13064, 11309, 11275, 5124, 5157,  5156}) {
      n += CountChainBlocks(node->*ItemSlotOf(id));
    }
  }
  return n;
}

inline int32_t CountSpreadBlocks(const SpreadRecord* spread) {
  int32_t n = 0;
  for (; spread != nullptr; spread = spread->next) {
    n += 1 + CountChainBlocks(spread->childLists) + CountChainBlocks(spread->attr5122) +
         CountChainBlocks(spread->transform) + CountChainBlocks(spread->attr5133);
    for (const SpreadLayerRecord* l = spread->layers; l != nullptr; l = l->next) {
      n += 1 + CountChainBlocks(l->itemList) + CountChainBlocks(l->layerRef) + CountItemBlocks(l->items);
    }
  }
  return n;
}

inline int32_t CountModelBlocks(const ConversionContext& ctx) {
  int32_t n = CountChainBlocks(ctx.documentObjects.root) + CountChainBlocks(ctx.documentObjects.workspace) +
              CountChainBlocks(ctx.layerObjects) + CountChainBlocks(ctx.documentLists.sections) +
              CountSpreadBlocks(ctx.documentLists.masterSpreads) +
              CountSpreadBlocks(ctx.documentLists.spreads);
  for (const FontFamilyRecord* f = ctx.documentLists.fontFamilies; f != nullptr; f = f->next) {
    n += 1;
    for (const FontFaceRecord* face = f->faces; face != nullptr; face = face->next) n += 1;
  }
  n += ctx.recordArrays.layers != 0 ? 1 : 0;
  n += ctx.fileImage != nullptr ? 1 : 0;
  return n;
}

template <typename Node>
int32_t ChainLength(const Node* node) {
  int32_t n = 0;
  for (; node != nullptr; node = node->next) ++n;
  return n;
}

inline std::vector<LayerRecord> LayersOf(const ConversionContext& ctx) {
  std::vector<LayerRecord> out;
  const int32_t n = MemHandleCount(ctx.recordArrays.layers);
  if (n <= 0) return out;
  auto* records = static_cast<LayerRecord*>(LockMemHandle(ctx.recordArrays.layers));
  out.assign(records, records + n);
  UnlockMemHandle(ctx.recordArrays.layers);
  return out;
}

inline std::string Narrow(const TextRec& rec) {
  std::string s;
  for (int32_t i = 0; i < rec.count; ++i) s += char(rec.units[i]);
  return s;
}

class ReadDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("ALLUSERSPROFILE");
    if (old != nullptr) oldProfile_ = old;
    ::setenv("ALLUSERSPROFILE", temp_.path().c_str(), 1);
    std::filesystem::create_directories(temp_.path() / "Corvenal" / "Plugins" / "Logs");
    platform::SetDebugOutputSink([this](const std::string& text) { log_ += text; });
    ResetLoggerState();
    ResetCounters();
    ClearErrorList();
    HostLanguageCode = 0;
    ReleaseFontCache();  // the process keeps its font cache between documents
    // The dialog module's window map, which the progress dialog makes when a start-up test of
    // the same program unloaded it, is there before the live blocks are counted.
    InitDialogModule(ModuleInstance);
    liveBlocks_ = platform::LiveGlobalBlocks();
    host_ = std::make_unique<BoundHost>();  // the builder's first stage makes a host document
  }

  void TearDown() override {
    EndPictureTempBatch();  // conversions outside a batch leave its picture folder
    CloseProgress();        // the stages ran without the batch driver's finishing step
    host_.reset();
    platform::ResetWindows();
    contexts_.clear();
    CurrentConversionContext = nullptr;
    ReleaseFontCache();
    EXPECT_EQ(platform::LiveGlobalBlocks(), liveBlocks_) << "global memory blocks left allocated";
    platform::SetDebugOutputSink(nullptr);
    ResetLoggerState();
    ResetCounters();
    ClearErrorList();
    HostLanguageCode = 0;
    if (oldProfile_) {
      ::setenv("ALLUSERSPROFILE", oldProfile_->c_str(), 1);
    } else {
      ::unsetenv("ALLUSERSPROFILE");
    }
  }

  // A context with the bytes as its memory image, kept until the test ends.
  ConversionContext& NewContext(const std::vector<uint8_t>& bytes) {
    contexts_.push_back(std::make_unique<ConversionContext>());
    ConversionContext& ctx = *contexts_.back();
    EXPECT_TRUE(AttachDocImage(ctx, bytes));
    CurrentConversionContext = &ctx;
    return ctx;
  }

  // Reads the document into a context (no stage runs).
  ConversionContext& ReadModel(const std::vector<uint8_t>& bytes) {
    ConversionContext& ctx = NewContext(bytes);
    ReadDocumentModel(&ctx, 0);
    return ctx;
  }

  // The whole read driver on the document; the status goes to *status.
  ConversionContext& Convert(const std::vector<uint8_t>& bytes, int16_t* status) {
    ConversionContext& ctx = NewContext(bytes);
    *status = ReadInDesign(&ctx, 0);
    CloseProgress();  // as the batch driver's finishing step does
    return ctx;
  }

  const std::string& log() const { return log_; }

  TempDir temp_;
  std::string log_;
  std::optional<std::string> oldProfile_;
  size_t liveBlocks_ = 0;
  std::vector<std::unique_ptr<ConversionContext>> contexts_;
  std::unique_ptr<BoundHost> host_;
};

}  // namespace vorn::test
