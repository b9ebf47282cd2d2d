/*
 * Converts byte strings in Windows code pages to and from UTF-16 units for MultiByteToWideChar,
 * WideCharToMultiByte and the lead-byte queries. Single-byte pages come from compiled tables, and
 * double-byte pages come from BuildDoubleBytePage with an iconv name. Each page is built on its
 * first use and kept in one shared state behind a mutex; that state also holds the current ANSI
 * page and the pages a test has refused. A Page decodes through single and pairs. It encodes
 * through reverse, a 65536-entry table that maps each unit to one or two bytes, which
 * BuildReverseFromDecoding derives from the decoding tables.
 */
#include "platform/CodePages.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "CodePagesInternal.h"

namespace platform::codepages {
namespace {

// The page that CP_OEMCP resolves to and that GetOEMCP reports.
constexpr UINT kOemCodePage = 437;
constexpr UINT kMacCodePage = 10000;
// Symbolic numbers that ResolveLocked maps to the Mac page and to the ANSI page.
constexpr UINT CP_MACCP = 2;
constexpr UINT CP_THREAD_ACP = 3;

struct SingleByteTable {
  UINT number;
  const char* name;
  char16_t units[256];
};

// Each entry of the included table expands to one SingleByteTable initialiser holding its 256
// units.
#define SINGLE_BYTE_PAGE(number, name, ...) {number, name, {__VA_ARGS__}},
constexpr SingleByteTable kSingleBytePages[] = {
#include "CodePagesSingleByte.inc"
};
#undef SINGLE_BYTE_PAGE

struct DoubleByteSource {
  UINT number;
  const char* iconvName;
  char16_t defaultUnit;
};

// Each entry gives the unit an undefined sequence decodes to: 932 uses U+30FB and the others '?'.
constexpr DoubleByteSource kDoubleBytePages[] = {
    {932, "CP932", u'\u30FB'}, {936, "CP936", u'?'},   {949, "CP949", u'?'},
    {950, "CP950", u'?'},      {1361, "CP1361", u'?'},
};

struct State {
  std::mutex mutex;
  // Numbers kept apart from loaded, so a refusal hides a built page without discarding it and can
  // be lifted again.
  std::map<UINT, std::unique_ptr<Page>> loaded;  // null: tried and not available
  std::set<UINT> refused;
  UINT ansi = 1252;
};

State& TheState() {
  static State state;
  return state;
}

std::unique_ptr<Page> BuildSingleBytePage(const SingleByteTable& table) {
  auto page = std::make_unique<Page>();
  page->number = table.number;
  std::copy(std::begin(table.units), std::end(table.units), page->single.begin());
  BuildReverseFromDecoding(*page);
  return page;
}

std::unique_ptr<Page> BuildPage(UINT number) {
  for (const SingleByteTable& t : kSingleBytePages)
    if (t.number == number) return BuildSingleBytePage(t);
  for (const DoubleByteSource& d : kDoubleBytePages)
    if (d.number == number) return BuildDoubleBytePage(d.number, d.iconvName, d.defaultUnit);
  return nullptr;
}

// The installed page, built on first use; null when the system lacks it.
const Page* LoadPage(State& s, UINT number) {
  auto it = s.loaded.find(number);
  // A failed build is stored as null as well, so a missing page is tried once and not again on
  // every call.
  if (it == s.loaded.end()) it = s.loaded.emplace(number, BuildPage(number)).first;
  return it->second.get();
}

// The caller must hold the mutex, since ansi can change at any time.
UINT ResolveLocked(const State& s, UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_THREAD_ACP:
      return s.ansi;
    case CP_OEMCP:
      return kOemCodePage;
    case CP_MACCP:
      return kMacCodePage;
    default:
      return codePage;
  }
}

// The page a conversion uses: null when it is not installed or a test refuses it.
const Page* UsablePage(UINT codePage) {
  State& s = TheState();
  std::lock_guard<std::mutex> lock(s.mutex);
  const UINT number = ResolveLocked(s, codePage);
  // The refusal is checked after resolving, so refusing the ANSI page's number also refuses
  // CP_ACP.
  if (s.refused.count(number) != 0) return nullptr;
  return LoadPage(s, number);
}

// ---- bytes to units ----

// Decodes one character at bytes[i]; answers the unit (kUndefinedUnit when the page lacks it)
// and advances i.
char16_t DecodeAt(const Page& page, const uint8_t* bytes, size_t size, size_t& i) {
  const uint8_t b = bytes[i];
  // The pair index is lead times 256 plus trail, e.g. 0x82 then 0xA0 reads pairs[0x82A0]. An
  // undefined pair, or a lead in the last position, leaves the next byte to be decoded on its own.
  if (page.doubleByte && page.lead[b]) {
    if (i + 1 < size) {
      const char16_t u = page.pairs[size_t(b) << 8 | bytes[i + 1]];
      if (u != kUndefinedUnit) {
        i += 2;
        return u;
      }
    }
    ++i;  // a lead byte without a valid trail stands alone
    return kUndefinedUnit;
  }
  ++i;
  return page.single[b];
}

// With capacity 0 it only counts units, which gives the size a caller must allocate. Otherwise a
// full buffer answers 0 and never a partial count.
int Decode(const Page& page, DWORD flags, const uint8_t* bytes, size_t size, char16_t* units, int capacity) {
  int count = 0;
  for (size_t i = 0; i < size;) {
    char16_t u = DecodeAt(page, bytes, size, i);
    if (u == kUndefinedUnit) {
      // MB_ERR_INVALID_CHARS makes any undefined character fail the whole call; without the flag,
      // the page's default unit takes its place.
      if (flags & MB_ERR_INVALID_CHARS) return 0;
      u = page.defaultUnit;
    }
    if (capacity > 0) {
      if (count >= capacity) return 0;  // the buffer is too small
      units[count] = u;
    }
    ++count;
  }
  return count;
}

// ---- units to bytes ----

struct Encoder {
  // Gathers output as Decode does: capacity 0 only counts bytes, and overflow stops Encode at the
  // first byte that does not fit.
  const Page& page;
  char* out;
  int capacity;
  char defaultByte;
  int count = 0;
  bool usedDefault = false;
  bool overflow = false;

  void Put(uint8_t b) {
    if (capacity > 0) {
      if (count >= capacity) {
        overflow = true;
        return;
      }
      out[count] = char(b);
    }
    ++count;
  }

  void PutUnit(char16_t u) {
    // reverse holds the byte of a single-byte code and lead times 256 plus trail for a pair, so a
    // value above 0xFF writes two bytes.
    const uint16_t code = page.reverse[u];
    if (code == kNoBytes) {
      usedDefault = true;
      Put(uint8_t(defaultByte));
    } else if (code > 0xFF) {
      Put(uint8_t(code >> 8));
      Put(uint8_t(code & 0xFF));
    } else {
      Put(uint8_t(code));
    }
  }
};

int Encode(Encoder& e, const char16_t* units, size_t size) {
  for (size_t i = 0; i < size && !e.overflow; ++i) {
    const char16_t u = units[i];
    // A high surrogate followed by a low one counts as a pair and yields one default byte, not
    // two.
    const bool pair =
        u >= 0xD800 && u <= 0xDBFF && i + 1 < size && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
    if (u >= 0xD800 && u <= 0xDFFF) {
      // Characters beyond the BMP (and lone surrogates) are in none of the pages.
      e.usedDefault = true;
      e.Put(uint8_t(e.defaultByte));
      if (pair) ++i;
      continue;
    }
    e.PutUnit(u);
  }
  // An overflow answers 0 even though the bytes before it were already written.
  return e.overflow ? 0 : e.count;
}

}  // namespace

void BuildReverseFromDecoding(Page& page) {
  // When several sequences decode to one unit, encoding keeps the first found. Single bytes fill
  // the table before pairs, so the lowest single byte wins, then the lowest pair.
  page.reverse.assign(65536, kNoBytes);
  for (int b = 0; b < 256; ++b) {
    const char16_t u = page.single[size_t(b)];
    // A lead byte's own entry is skipped, since decoding a lead reads a pair instead.
    if (u != kUndefinedUnit && !page.lead[size_t(b)] && page.reverse[u] == kNoBytes)
      page.reverse[u] = uint16_t(b);
  }
  if (!page.doubleByte) return;
  for (size_t code = 0; code < page.pairs.size(); ++code) {
    const char16_t u = page.pairs[code];
    if (u != kUndefinedUnit && page.reverse[u] == kNoBytes) page.reverse[u] = uint16_t(code);
  }
}

}  // namespace platform::codepages

using platform::codepages::Page;
using platform::codepages::UsablePage;

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* bytes, int byteCount, char16_t* units,
                        int unitCapacity) {
  // A byteCount of -1 means a NUL-terminated string. A null source, a count of 0, any other
  // negative count or a negative capacity answers 0.
  if (bytes == nullptr || byteCount == 0 || byteCount < -1 || unitCapacity < 0) return 0;
  if (unitCapacity > 0 && units == nullptr) return 0;
  const Page* page = UsablePage(codePage);
  if (page == nullptr) return 0;
  // With -1 the terminating NUL is converted too, so "ab" gives 3 units.
  const size_t size = byteCount == -1 ? std::strlen(bytes) + 1 : size_t(byteCount);
  return platform::codepages::Decode(*page, flags, reinterpret_cast<const uint8_t*>(bytes), size, units,
                                     unitCapacity);
}

int WideCharToMultiByte(UINT codePage, DWORD /*flags*/, const char16_t* units, int unitCount, char* bytes,
                        int byteCapacity, const char* defaultChar, BOOL* usedDefaultChar) {
  // Cleared first, so it reads FALSE after every early failure.
  if (usedDefaultChar != nullptr) *usedDefaultChar = FALSE;
  if (units == nullptr || unitCount == 0 || unitCount < -1 || byteCapacity < 0) return 0;
  if (byteCapacity > 0 && bytes == nullptr) return 0;
  const Page* page = UsablePage(codePage);
  if (page == nullptr) return 0;
  size_t size = 0;
  if (unitCount == -1) {
    while (units[size] != 0) ++size;
    ++size;  // the terminating 0 is converted too
  } else {
    size = size_t(unitCount);
  }
  // The replacement byte is the first character of defaultChar, or '?' when none is given.
  platform::codepages::Encoder e{*page, bytes, byteCapacity, defaultChar != nullptr ? defaultChar[0] : '?'};
  const int produced = platform::codepages::Encode(e, units, size);
  if (usedDefaultChar != nullptr) *usedDefaultChar = e.usedDefault ? TRUE : FALSE;
  return produced;
}

UINT GetACP() {
  auto& s = platform::codepages::TheState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.ansi;
}

UINT GetOEMCP() { return platform::codepages::kOemCodePage; }

BOOL IsValidCodePage(UINT codePage) {
  // CP_ACP and the other symbolic values are not code pages of their own.
  if (codePage <= 3) return FALSE;
  return UsablePage(codePage) != nullptr ? TRUE : FALSE;
}

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte) {
  const Page* page = UsablePage(codePage);
  return page != nullptr && page->doubleByte && page->lead[byte] ? TRUE : FALSE;
}

BOOL IsDBCSLeadByte(BYTE byte) { return IsDBCSLeadByteEx(CP_ACP, byte); }

namespace platform {

UINT SetAnsiCodePage(UINT codePage) {
  auto& s = codepages::TheState();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Only a page that can be built becomes the ANSI page. The answer is 0 for a symbolic or missing
  // page, else the previous page, so a caller can restore it.
  if (codePage <= 3 || codepages::LoadPage(s, codePage) == nullptr) return 0;
  const UINT previous = s.ansi;
  s.ansi = codePage;
  return previous;
}

void SetCodePageRefused(UINT codePage, bool refused) {
  auto& s = codepages::TheState();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (refused)
    s.refused.insert(codePage);
  else
    s.refused.erase(codePage);
}

// Scans from the start, because a trail byte can also be a valid lead. With lead L, {A, L, T}
// reaches the lead at 1 whose trail is last, so true. {L, L, L} pairs bytes 0 and 1 and leaves
// byte 2 alone, so false.
bool IsDoubleByteTrail(const char* text, int32_t length) {
  if (text == nullptr || length < 2) return false;
  const Page* page = UsablePage(CP_ACP);
  if (page == nullptr || !page->doubleByte) return false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  const int32_t last = length - 1;
  for (int32_t i = 0; i < last;) {
    if (page->lead[bytes[i]]) {
      if (i + 1 == last) return true;
      i += 2;
    } else {
      ++i;
    }
  }
  return false;
}

}  // namespace platform
