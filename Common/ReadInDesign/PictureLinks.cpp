// Decoding, localising and locating the links of placed pictures.
#include "Common/ReadInDesign/PictureLinks.h"

#include <array>
#include <cstring>
#include <string>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Win/FileRecords.h"
#include "framework/KVPathText.h"
#include "framework/KVUrl.h"
#include "platform/Files.h"

namespace vorn {
namespace {

constexpr char16_t kVolumesPrefix[] = u":Volumes:";

int32_t HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One byte of the link text: escaped ("%xx") or plain.
struct LinkByte {
  int32_t value = -1;  // -1: the text is refused here
  bool escaped = false;
};

class LinkBytes {
 public:
  explicit LinkBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool AtEnd() const { return at_ >= bytes_.size(); }
  LinkByte Next() {
    if (AtEnd()) return {};
    const uint8_t b = bytes_[at_++];
    if (b != '%') return {b, false};
    if (bytes_.size() - at_ < 2) return {};
    const int32_t v = HexPairValue(char(bytes_[at_]), char(bytes_[at_ + 1]));
    at_ += 2;
    return {v, true};
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

// The continuation count of a UTF-8 lead byte, or -1 for none.
int32_t ContinuationCount(int32_t lead) {
  if (lead >= 0xC0 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF7) return 3;
  return -1;
}

// Decodes the rest of a UTF-8 sequence; answers the code point or -1 when it is broken.
int32_t DecodeSequence(LinkBytes& in, int32_t lead, int32_t more) {
  static constexpr int32_t kLeadBits[] = {0, 0x1F, 0x0F, 0x07};
  static constexpr int32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  int32_t cp = lead & kLeadBits[more];
  for (int32_t i = 0; i < more; ++i) {
    const LinkByte c = in.Next();
    if (c.value < 0 || (c.value & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (c.value & 0x3F);
  }
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  return cp < kSmallest[more] || cp > 0x10FFFF || surrogate ? -1 : cp;
}

bool IsAsciiLetter(char16_t u) { return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'); }

char16_t AsciiUpper(char16_t u) { return u >= 'a' && u <= 'z' ? char16_t(u - 'a' + 'A') : u; }

// A device name of the system: CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-9 and LPT0-9, with or
// without an extension, trailing dots and blanks ignored, any case.
bool IsDeviceName(std::u16string_view name) {
  const size_t dot = name.find(u'.');
  std::u16string_view base = name.substr(0, dot);
  while (!base.empty() && (base.back() == u' ' || base.back() == u'.')) base.remove_suffix(1);
  std::u16string upper;
  for (char16_t u : base) upper.push_back(AsciiUpper(u));
  for (const char16_t* device : {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"})
    if (upper == device) return true;
  const bool numbered = upper.size() == 4 && (upper.starts_with(u"COM") || upper.starts_with(u"LPT"));
  return numbered &&
         ((upper[3] >= u'0' && upper[3] <= u'9') || upper[3] == 0xB9 || upper[3] == 0xB2 || upper[3] == 0xB3);
}

std::u16string_view UnitsOf(const TextRec* rec) { return {rec->units, size_t(TextRecUnitsInUse(rec))}; }

void SetUnits(TextRec* rec, std::u16string_view units) {
  if (!units.empty()) std::memmove(rec->units, units.data(), units.size() * sizeof(char16_t));
  TextRecTerminate(rec, int32_t(units.size()));
}

// The 8-bit path of a text (empty when it does not fit).
std::string PathText(std::u16string_view units) {
  TextRec rec{};
  SetUnits(&rec, units.substr(0, kTextRecMaxUnits));
  char buffer[4 * kTextRecStorage];
  return TextRecToPath(&rec, buffer, int32_t(sizeof buffer)) > 0 ? std::string(buffer) : std::string();
}

}  // namespace

int32_t HexPairValue(char high, char low) {
  const int32_t h = HexDigit(high), l = HexDigit(low);
  return h < 0 || l < 0 ? -1 : h * 16 + l;
}

bool DecodeLinkURL(TextRec* out, std::span<const uint8_t> bytes) {
  std::u16string units;
  LinkBytes in(bytes);
  bool ok = true;
  while (ok && !in.AtEnd()) {
    const LinkByte b = in.Next();
    const int32_t more = b.escaped ? ContinuationCount(b.value) : -1;
    const int32_t cp = b.value < 0 ? -1 : more > 0 ? DecodeSequence(in, b.value, more) : b.value;
    ok = cp > 0;
    if (cp > 0xFFFF) {
      units.push_back(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
      units.push_back(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else if (ok) {
      units.push_back(char16_t(cp));
    }
    ok = ok && units.size() <= size_t(kLinkUnitsMax);
  }
  if (out != nullptr) {
    out->encoding = 0;
    SetUnits(out, ok ? std::u16string_view(units) : std::u16string_view());
  }
  return ok;
}

void MacPathToLocal(const ConversionContext*, TextRec* path) {
  if (path == nullptr) return;
  std::u16string text(UnitsOf(path));
  const size_t colon = text.find(u':');
  if (colon != std::u16string::npos) text.erase(0, colon + 1);
  const bool drive = text.size() >= 3 && IsAsciiLetter(text[0]) && text[1] == u':' && text[2] == u'/';
  for (char16_t& u : text) {
    if (drive) {
      u = u == u'/' ? u'\\' : u == u'\\' ? u'/' : u;
    } else {
      u = u == u'/' ? u':' : u == u':' ? u'/' : u;
    }
  }
  if (!drive && text.starts_with(kVolumesPrefix)) text.erase(0, std::size(kVolumesPrefix) - 1);
  SetUnits(path, text);
}

bool IsDirectLookupPath(std::u16string_view path) {
  if (path.size() < 4 || !IsAsciiLetter(path[0]) || path[1] != u':' || path[2] != u'\\') return false;
  std::u16string_view rest = path.substr(3);
  while (!rest.empty()) {
    const size_t end = rest.find(u'\\');
    const std::u16string_view name = rest.substr(0, end);
    if (name.empty() || IsDeviceName(name)) return false;
    for (char16_t u : name)
      if (u < 0x20 || u == u':' || u == u'/' || u == 0x7F) return false;
    rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
  }
  return true;
}

std::u16string_view LinkFileName(std::u16string_view path) {
  const size_t cut = path.find_last_of(u"\\/:");
  const std::u16string_view name = cut == std::u16string_view::npos ? path : path.substr(cut + 1);
  if (name.empty() || name == u"." || name == u".." || IsDeviceName(name)) return {};
  for (char16_t u : name)
    if (u < 0x20 || u == 0x7F) return {};
  return name;
}

namespace {

// The document's folder in Windows form, as files in it are named when relinked; "" without one.
std::string DocumentFolder(const ConversionContext* ctx) {
  const std::string document = PathText(UnitsOf(&ctx->fileRecord.path));
  if (document.empty()) return {};
  KVUrl* base = new KVUrl(document.c_str());
  KVUrl* candidate = new KVUrl(base, "x");
  KVString* native = candidate->NativePath(true, false);
  std::string folder = native->Data();
  native->Release();
  candidate->Release();
  base->Release();
  folder.pop_back();  // the "x"
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

// Whether the file at a path can be opened for reading (counted: each is one try of the system).
bool Opens(ConversionContext* ctx, const std::string& path) {
  ctx->linkFolders.CountTry();
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

// Where a link's file is: a full local path as it stands, else a file of its name in the
// document's folder or, failing that, in one of its immediate subfolders; "" when nowhere.
std::string FindLink(ConversionContext* ctx, std::u16string_view path) {
  if (IsDirectLookupPath(path)) {
    const std::string text = PathText(path);
    if (text.empty()) return {};
    if (Opens(ctx, text)) return text;
  }
  const std::string name = PathText(LinkFileName(path));
  const std::string folder = DocumentFolder(ctx);
  if (name.empty() || folder.empty()) return {};
  for (const std::string& place : ctx->linkFolders.PlacesOf(folder, name))
    if (Opens(ctx, place)) return place;
  return {};
}

}  // namespace

int32_t LocatePictureFile(ConversionContext* ctx, FileRecord* link) {
  if (ctx == nullptr || link == nullptr) return -1;
  const std::u16string_view path = UnitsOf(&link->path);
  const std::string key = PathUnitsToText(path.data(), int32_t(path.size()));
  std::optional<std::string> found = ctx->linkFolders.Located(key);
  if (!found) {
    found = FindLink(ctx, path);
    ctx->linkFolders.Remember(key, *found);
  }
  if (found->empty()) return -1;
  const bool direct = IsDirectLookupPath(path);
  if (direct && *found == PathText(path)) return 0;  // where the link says: the record stays
  // A full path relinked keeps the file's name as its name, any other the path found.
  TextRecFromPath(&link->name, direct ? found->substr(found->find_last_of('\\') + 1).c_str() : found->c_str());
  TextRecFromPath(&link->path, found->c_str());
  return 0;
}

}  // namespace vorn
