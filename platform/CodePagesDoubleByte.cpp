// The double-byte code pages, built once per page from the system's iconv: every single byte
// and every lead/trail pair is decoded, and every BMP unit encoded, into plain tables.
#include <errno.h>
#include <iconv.h>

#include <cstring>

#include "CodePagesInternal.h"

namespace platform::codepages {
namespace {

// Unit is exactly one BMP unit; Incomplete is iconv's EINVAL, input that ends inside a sequence,
// which marks a lead byte; Invalid covers every other result.
enum class Decoded { Unit, Incomplete, Invalid };

// Owns one iconv descriptor; copying is deleted so the descriptor is closed exactly once.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  // iconv_open answers (iconv_t)-1 on failure, so ok() must be checked before any Convert.
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts the whole input; answers the bytes produced, or -1 with errno set.
  int Convert(const char* in, size_t inSize, char* out, size_t outSize) {
    // Clears any shift state left by the previous call, so each table entry is converted
    // independently of the ones before it.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    char* inPtr = const_cast<char*>(in);
    char* outPtr = out;
    size_t inLeft = inSize;
    size_t outLeft = outSize;
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1)) return -1;
    // Unconsumed input after a successful call is reported like a truncated sequence, with EINVAL.
    if (inLeft != 0) {
      errno = EINVAL;
      return -1;
    }
    return int(outSize - outLeft);
  }

 private:
  iconv_t cd_;
};

// Decodes a byte sequence that should make exactly one BMP unit.
Decoded DecodeOne(Iconv& decoder, const char* bytes, size_t size, char16_t* unit) {
  // Eight bytes hold several units, so output of two or more units, or a surrogate pair, gives a
  // length other than 2 and is Invalid rather than a conversion error.
  char out[8];
  const int produced = decoder.Convert(bytes, size, out, sizeof out);
  if (produced < 0) return errno == EINVAL ? Decoded::Incomplete : Decoded::Invalid;
  if (produced != 2) return Decoded::Invalid;
  *unit = char16_t(uint8_t(out[0]) | (uint8_t(out[1]) << 8));
  // A byte that really decodes to U+FFFF cannot be told from kUndefinedUnit, so it counts as
  // undefined.
  return *unit == kUndefinedUnit ? Decoded::Invalid : Decoded::Unit;
}

void DecodeSingles(Iconv& decoder, Page& page) {
  for (int b = 0; b < 256; ++b) {
    const char byte = char(b);
    char16_t unit = kUndefinedUnit;
    const Decoded d = DecodeOne(decoder, &byte, 1, &unit);
    page.single[size_t(b)] = d == Decoded::Unit ? unit : kUndefinedUnit;
    // A lone byte that iconv calls incomplete starts a pair; DecodePairs and EncodeUnits both
    // depend on these marks.
    page.lead[size_t(b)] = d == Decoded::Incomplete;
  }
}

void DecodePairs(Iconv& decoder, Page& page) {
  // Every pair starts undefined; only rows whose lead byte is marked are decoded.
  page.pairs.assign(65536, kUndefinedUnit);
  for (int lead = 0; lead < 256; ++lead) {
    if (!page.lead[size_t(lead)]) continue;
    for (int trail = 0; trail < 256; ++trail) {
      const char pair[2] = {char(lead), char(trail)};
      char16_t unit = kUndefinedUnit;
      // The lead is the high byte of the index: lead 0x81 with trail 0x40 is entry 0x8140.
      if (DecodeOne(decoder, pair, 2, &unit) == Decoded::Unit) page.pairs[size_t(lead << 8 | trail)] = unit;
    }
  }
}

void EncodeUnits(Iconv& encoder, Page& page) {
  page.reverse.assign(65536, kNoBytes);
  for (uint32_t u = 0; u < 0x10000; ++u) {
    // Lone surrogates cannot be encoded, so D800 to DFFF stay kNoBytes.
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    // Built low byte first to match the UTF-16LE source encoding.
    const char in[2] = {char(u & 0xFF), char(u >> 8)};
    char out[8];
    const int produced = encoder.Convert(in, 2, out, sizeof out);
    if (produced == 1) {
      page.reverse[u] = uint8_t(out[0]);
    } else if (produced == 2 && page.lead[uint8_t(out[0])]) {
      // Output 0x82 0xA0 is stored as 0x82A0, the same lead << 8 | trail form as the pairs index.
      page.reverse[u] = uint16_t(uint8_t(out[0]) << 8 | uint8_t(out[1]));
    }
  }
}

}  // namespace

// Both directions must open. DecodeSingles has to run first because DecodePairs and EncodeUnits
// read the lead marks it sets.
std::unique_ptr<Page> BuildDoubleBytePage(UINT number, const char* iconvName, char16_t defaultUnit) {
  Iconv decoder("UTF-16LE", iconvName);
  Iconv encoder(iconvName, "UTF-16LE");
  // Null when iconv supports the page in only one direction, or not at all.
  if (!decoder.ok() || !encoder.ok()) return nullptr;
  auto page = std::make_unique<Page>();
  page->number = number;
  page->doubleByte = true;
  page->defaultUnit = defaultUnit;
  DecodeSingles(decoder, *page);
  DecodePairs(decoder, *page);
  EncodeUnits(encoder, *page);
  return page;
}

}  // namespace platform::codepages
