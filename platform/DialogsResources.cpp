// The dialog templates and bitmaps that modules give to the system.
#include "platform/DialogsResources.h"

#include <strings.h>

#include <cstring>
#include <map>

namespace platform {

namespace {

// Dialog units are converted with these base units: x times 6/4 and y times 13/8, so x = 100 is
// 150 pixels and y = 80 is 130.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

struct ModuleResources {
  std::span<const DialogTemplate> templates;
  std::span<const BitmapResource> bitmaps;
};

std::map<HINSTANCE, ModuleResources>& Registry() {
  static auto* registry = new std::map<HINSTANCE, ModuleResources>();  // never destroyed, as Ui()
  return *registry;
}

const ModuleResources* ResourcesOf(HINSTANCE module) {
  auto it = Registry().find(module);
  return it == Registry().end() ? nullptr : &it->second;
}

}  // namespace

void RegisterDialogResources(HINSTANCE module, std::span<const DialogTemplate> templates,
                             std::span<const BitmapResource> bitmaps) {
  // An earlier registration for the same module is replaced. The spans only view the caller's
  // arrays, which must outlive the registration.
  Registry()[module] = ModuleResources{templates, bitmaps};
}

void UnregisterDialogResources(HINSTANCE module) { Registry().erase(module); }

const DialogTemplate* FindDialogTemplate(HINSTANCE module, const char* name) {
  const ModuleResources* r = ResourcesOf(module);
  if (r == nullptr || name == nullptr) return nullptr;
  // Names match ignoring case, and the first match wins; entries with null names are skipped.
  for (const DialogTemplate& t : r->templates)
    if (t.name != nullptr && strcasecmp(t.name, name) == 0) return &t;
  return nullptr;
}

const BitmapResource* FindBitmap(HINSTANCE module, const char* name) {
  const ModuleResources* r = ResourcesOf(module);
  if (r == nullptr || name == nullptr) return nullptr;
  for (const BitmapResource& b : r->bitmaps)
    if (b.name != nullptr && strcasecmp(b.name, name) == 0) return &b;
  return nullptr;
}

// A numbered resource is named "#" and its number, so 101 becomes "#101".
std::string NumberedResourceName(int number) { return "#" + std::to_string(number); }

RECT DialogUnitsToPixels(short x, short y, short width, short height) {
  const LONG left = x * kBaseUnitX / 4;
  const LONG top = y * kBaseUnitY / 8;
  // Width and height are converted on their own and added to the converted origin, each truncated
  // by integer division.
  return RECT{left, top, left + width * kBaseUnitX / 4, top + height * kBaseUnitY / 8};
}

DWORD BitmapPixel(const BitmapResource& bitmap, int x, int y) {
  // Points outside the bitmap, or rows missing from it, answer 0 rather than the background
  // colour.
  if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height || size_t(y) >= bitmap.rows.size()) return 0;
  const char* row = bitmap.rows[size_t(y)];
  const size_t length = row == nullptr ? 0 : std::strlen(row);  // a short row: background beyond it
  // Only the ink character within the row's length gives the foreground colour.
  return size_t(x) < length && row[x] == bitmap.ink ? bitmap.foreground : bitmap.background;
}

}  // namespace platform
