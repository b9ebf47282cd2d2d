/*
 * Builds the document-level facts from a document held in memory. ReadDocumentFacts attaches the
 * bytes to a fresh conversion context and reads its model. It then fills one DocumentFacts in a
 * fixed order: the spread walk, the page, layer, font and problem values, styles, tables, stories
 * and cell texts. Last, it frees the model. A QuietLog lives for the whole read so that the read
 * driver's log files and debugger output go to a throwaway place.
 */
#include "DocumentFacts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>

#include "Common/ReadInDesign/ReadDriver.h"
#include "Common/dbgLogger/NamedCounters.h"
#include "platform/System.h"

namespace vorndump {

namespace {

// ALLUSERSPROFILE in a fresh temporary folder (with the log folder in it) and the debugger copy
// of the log discarded, for the lifetime of the object.
class QuietLog {
 public:
  QuietLog() {
    // The old value is kept so that the destructor can restore it, or unset the variable when
    // there was none.
    if (const char* old = std::getenv("ALLUSERSPROFILE")) old_ = old;
    std::random_device random;
    // A random number in the folder name keeps two runs from sharing a folder.
    dir_ = std::filesystem::temp_directory_path() / ("vorndump-" + std::to_string(random()));
    // This overload of create_directories throws filesystem_error when the folders cannot be made.
    std::filesystem::create_directories(dir_ / "Corvenal" / "Plugins" / "Logs");
    ::setenv("ALLUSERSPROFILE", dir_.c_str(), 1);
    // An empty sink drops every debugger message while the object lives.
    platform::SetDebugOutputSink([](const std::string&) {});
  }
  ~QuietLog() {
    platform::SetDebugOutputSink(nullptr);
    if (old_) {
      ::setenv("ALLUSERSPROFILE", old_->c_str(), 1);
    } else {
      ::unsetenv("ALLUSERSPROFILE");
    }
    // The error_code overload keeps the destructor from throwing; a folder that cannot be removed
    // is simply left behind.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Copies are deleted because each copy would restore the variable and remove the same folder.
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

 private:
  std::filesystem::path dir_;
  std::optional<std::string> old_;
};

// Counts the nodes of a next-linked list; a null head gives 0.
template <typename Node>
int32_t Count(const Node* node) {
  int32_t n = 0;
  for (; node != nullptr; node = node->next) ++n;
  return n;
}

// ASCII as it is, anything else as '?' (the dump's texts stay plain).
std::string Printable(const char* text, size_t n) {
  std::string s(text, n);
  for (char& c : s) {
    // Control bytes below 0x20, such as tab and newline, also become '?', while 0x7F is kept.
    if (static_cast<unsigned char>(c) >= 0x80 || static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  return s;
}

std::vector<std::string> LayerNames(const vorn::ConversionContext& ctx) {
  std::vector<std::string> names;
  const vorn::MemHandle h = ctx.recordArrays.layers;
  const int32_t n = vorn::MemHandleCount(h);
  // With no records the handle is never locked, so no unlock is needed.
  if (n <= 0) return names;
  const auto* layers = static_cast<const vorn::LayerRecord*>(vorn::LockMemHandle(h));
  // A handle that locks to null gives an empty list, but it is still unlocked below.
  for (int32_t i = 0; layers != nullptr && i < n; ++i) names.push_back(NarrowText(layers[i].name));
  vorn::UnlockMemHandle(h);
  return names;
}

void TakeFacts(const vorn::ConversionContext& ctx, DocumentFacts& f) {
  // Dividing by 65536 gives points: 612 × 65536 = 40108032 gives 612.0.
  f.pageWidth = ctx.pageSize.width / 65536.0;
  f.pageHeight = ctx.pageSize.height / 65536.0;
  f.facingPages = ctx.facingPages;
  f.horizontalUnits = ctx.measureUnits.horizontal;
  f.verticalUnits = ctx.measureUnits.vertical;
  f.language = ctx.documentLanguage;
  f.languageName = vorn::LanguageName(ctx.documentLanguage);
  f.layers = LayerNames(ctx);
  f.spreads = Count(ctx.documentLists.spreads);
  f.masterSpreads = Count(ctx.documentLists.masterSpreads);
  f.sections = vorn::AttrListLength(ctx.documentLists.sections);
  for (const vorn::FontFamilyRecord* ff = ctx.documentLists.fontFamilies; ff != nullptr; ff = ff->next) {
    // Clamping to [0, kDocStringTextMax] keeps a bad length from reading past the text; a length
    // of -1 gives an empty name.
    const size_t n = size_t(std::clamp<int16_t>(ff->familyName.length, 0, vorn::kDocStringTextMax));
    f.fontFamilies.push_back(Printable(ff->familyName.text, n));
  }
  // Only salvage and defaultPageSize are turned into bools; the problem counts are copied as they
  // are.
  f.salvage = ctx.problemFlags.salvage != 0;
  f.defaultPageSize = ctx.problemFlags.defaultPageSize != 0;
  f.damaged = ctx.problems.damaged;
  f.missingSpreads = ctx.problemFlags.missingSpreads;
  f.missingSpreadLayers = ctx.problemFlags.missingSpreadLayers;
  f.fontProblems = ctx.problemFlags.fontProblems;
  f.itemProblems = ctx.problemFlags.itemProblems;
  f.swatchProblems[0] = ctx.problemFlags.swatchProblems[0];
  f.swatchProblems[1] = ctx.problemFlags.swatchProblems[1];
  f.swatches = ReadSwatchFacts(ctx);
}

}  // namespace

std::string NarrowText(const vorn::TextRec& rec) {
  std::string s;
  for (int32_t i = 0; i < rec.count && i < vorn::kTextRecStorage; ++i) {
    const char16_t u = rec.units[i];
    s += u < 0x80 ? char(u) : '?';
  }
  return s;
}

// Scans every record, so when two layers share a uid the last one wins.
std::string LayerName(const vorn::ConversionContext& ctx, int32_t uid) {
  std::string name;
  const vorn::MemHandle h = ctx.recordArrays.layers;
  const int32_t n = vorn::MemHandleCount(h);
  const auto* layers = static_cast<const vorn::LayerRecord*>(vorn::LockMemHandle(h));
  for (int32_t i = 0; layers != nullptr && i < n; ++i) {
    if (layers[i].uid == uid) name = NarrowText(layers[i].name);
  }
  vorn::UnlockMemHandle(h);
  return name;
}

DocumentFacts ReadDocumentFacts(const std::vector<uint8_t>& bytes) {
  // Declared first so that it outlives every read step below.
  QuietLog quiet;
  DocumentFacts facts;
  auto ctx = std::make_unique<vorn::ConversionContext>();
  // When the image cannot be attached, default facts come back and nothing is read.
  if (!vorn::AttachDocImage(*ctx, bytes)) return facts;
  vorn::ReadDocumentModel(ctx.get(), 0);
  // The walk must come before TakeStoryFacts, which takes the spread items, and FindCellTexts
  // needs both tables and stories.
  facts.spreadItems = WalkSpreadItems(ctx.get());
  TakeFacts(*ctx, facts);
  facts.styles = TakeStyleFacts(*ctx);
  facts.tables = ReadTableFacts(ctx.get());
  facts.stories = TakeStoryFacts(*ctx, facts.spreadItems, facts.styles);
  FindCellTexts(&facts.tables, facts.stories);
  // Freed only after every step that reads the model.
  vorn::FreeDocumentModel(ctx.get());
  return facts;
}

}  // namespace vorndump
