// The PDF reader module (poppler's C++ interface): the size of the first page's crop box.
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <memory>
#include <mutex>
#include <string>

#include "ReaderFacts.h"

namespace {

void PopplerQuiet(const std::string&, void*) {}

}  // namespace

VORN_PICTURE_READER(const char* path, VornPictureFacts* facts) {
  static std::once_flag quiet;
  // Silences poppler's messages once for the process, so a broken PDF prints nothing.
  std::call_once(quiet, [] { poppler::set_debug_error_function(PopplerQuiet, nullptr); });
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
  // A document that fails to load, is encrypted or has no pages answers kImportErrDamaged.
  if (doc == nullptr || doc->is_locked() || doc->pages() < 1) return hostapi::kImportErrDamaged;
  std::unique_ptr<poppler::page> page(doc->create_page(0));
  if (page == nullptr) return hostapi::kImportErrDamaged;
  const poppler::rectf box = page->page_rect(poppler::crop_box);
  // The negated test also refuses a NaN width or height, along with zero and negative ones.
  if (!(box.width() > 0 && box.height() > 0)) return hostapi::kImportErrDamaged;
  return hostsim::readers::Vector(facts, "PDF", box.width(), box.height());
}
