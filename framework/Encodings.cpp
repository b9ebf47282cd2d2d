#include "framework/Encodings.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/CodePages.h"

namespace vorn {
namespace {

struct EncodingPage {
  int32_t encoding;
  UINT codePage;
};

// Mac OS script encodings below 1024, DOS and Windows encodings from 1024. Encoding 1052 maps
// to 849 (not 869), a page the system does not have, so such text converts through the ANSI
// page.
constexpr EncodingPage kCodePages[] = {
    {1, 10001},   {2, 10002},   {3, 10003},   {4, 10004},   {5, 10005},   {6, 10006},   {7, 10007},
    {21, 10021},  {25, 10008},  {35, 10081},  {36, 10082},  {37, 10079},  {38, 10010},  {1024, 437},
    {1029, 737},  {1030, 775},  {1040, 850},  {1041, 851},  {1042, 852},  {1043, 855},  {1044, 857},
    {1045, 860},  {1046, 861},  {1047, 862},  {1048, 863},  {1049, 864},  {1050, 865},  {1051, 866},
    {1052, 849},  {1053, 874},  {1056, 932},  {1057, 936},  {1058, 949},  {1059, 950},  {1280, 1252},
    {1281, 1250}, {1282, 1251}, {1283, 1253}, {1284, 1254}, {1285, 1255}, {1286, 1256}, {1287, 1257},
    {1288, 1258}, {1296, 1361},
};

constexpr UINT kMacRomanCodePage = 10000;

constexpr EncodingPage kFallbackPages[] = {
    {1, 932},  {2, 950},  {3, 949},  {4, 1256}, {5, 1255}, {6, 1253},
    {7, 1251}, {21, 874}, {25, 936}, {35, 857}, {37, 861},
};

constexpr int32_t kFirstWindowsEncoding = 1024;

// The bytes of the first k whole characters of the text, for k up to kTextRecMaxConverted:
// ends[k] is where character k ends. Answers the number of characters found.
int32_t CharacterEnds(UINT codePage, const char* bytes, int32_t size, int32_t* ends) {
  int32_t k = 0;
  int32_t i = 0;
  ends[0] = 0;
  while (i < size && k < kTextRecMaxConverted) {
    const bool pair = IsDBCSLeadByteEx(codePage, BYTE(bytes[i])) && i + 1 < size;
    i += pair ? 2 : 1;
    ends[++k] = i;
  }
  return k;
}

int32_t UnitsNeeded(UINT codePage, const char* bytes, int32_t size) {
  return size == 0 ? 0 : MultiByteToWideChar(codePage, MB_PRECOMPOSED, bytes, size, nullptr, 0);
}

// The longest run of whole characters from the start whose units fit the record.
int32_t FittingBytes(UINT codePage, const char* bytes, int32_t size) {
  int32_t ends[kTextRecMaxConverted + 1];
  int32_t lo = 0;
  int32_t hi = CharacterEnds(codePage, bytes, size, ends);
  while (lo < hi) {  // the largest k whose prefix fits
    const int32_t mid = lo + (hi - lo + 1) / 2;
    if (UnitsNeeded(codePage, bytes, ends[mid]) <= kTextRecMaxConverted)
      lo = mid;
    else
      hi = mid - 1;
  }
  return ends[lo];
}

// Units produced by one code page; 0 when the page refuses the text.
int32_t BytesToUnits(UINT codePage, const char* bytes, int32_t size, char16_t* units) {
  const int32_t needed = UnitsNeeded(codePage, bytes, size);
  if (needed <= 0) return 0;
  if (needed > kTextRecMaxConverted) size = FittingBytes(codePage, bytes, size);
  if (size == 0) return 0;
  return std::max(0, MultiByteToWideChar(codePage, MB_PRECOMPOSED, bytes, size, units, kTextRecMaxConverted));
}

bool IsSplitPair(const char16_t* units, int32_t k, int32_t count) {
  return k > 0 && k < count && units[k - 1] >= 0xD800 && units[k - 1] <= 0xDBFF && units[k] >= 0xDC00 &&
         units[k] <= 0xDFFF;
}

int32_t BytesNeeded(UINT codePage, const char16_t* units, int32_t count) {
  return count == 0 ? 0 : WideCharToMultiByte(codePage, 0, units, count, nullptr, 0, nullptr, nullptr);
}

// The most units from the start (never half of a surrogate pair) whose bytes fit the buffer.
int32_t FittingUnits(UINT codePage, const char16_t* units, int32_t count) {
  int32_t lo = 0;
  int32_t hi = count;
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo + 1) / 2;
    const int32_t k = IsSplitPair(units, mid, count) ? mid - 1 : mid;
    if (BytesNeeded(codePage, units, k) <= kTextRecMaxConverted)
      lo = mid;
    else
      hi = mid - 1;
  }
  return IsSplitPair(units, lo, count) ? lo - 1 : lo;
}

// Bytes produced by one code page; 0 when the page refuses the text.
int32_t UnitsToBytes(UINT codePage, const char16_t* units, int32_t count, char* buffer) {
  const int32_t needed = BytesNeeded(codePage, units, count);
  if (needed <= 0) return 0;
  if (needed > kTextRecMaxConverted) count = FittingUnits(codePage, units, count);
  if (count == 0) return 0;
  return std::max(
      0, WideCharToMultiByte(codePage, 0, units, count, buffer, kTextRecMaxConverted, nullptr, nullptr));
}

UINT LookUp(const EncodingPage* table, size_t size, int32_t encoding, UINT otherwise) {
  const auto* end = table + size;
  const auto* it = std::find_if(table, end, [&](const EncodingPage& e) { return e.encoding == encoding; });
  return it == end ? otherwise : it->codePage;
}

}  // namespace

int32_t DefaultTextEncoding(const ConversionContext* /*ctx*/) { return 0; }

UINT CodePageForEncoding(int32_t encoding) {
  const UINT otherwise = encoding < kFirstWindowsEncoding ? kMacRomanCodePage : CP_ACP;
  return LookUp(kCodePages, std::size(kCodePages), encoding, otherwise);
}

UINT FallbackCodePage(int32_t encoding) {
  return LookUp(kFallbackPages, std::size(kFallbackPages), encoding, CP_ACP);
}

void TextRecFromBytes(const ConversionContext* /*ctx*/, TextRec* rec, const char* bytes, int32_t byteCount,
                      int32_t encoding) {
  if (bytes == nullptr || byteCount <= 0) {
    TextRecClear(rec);
    return;
  }
  int32_t n = BytesToUnits(CodePageForEncoding(encoding), bytes, byteCount, rec->units);
  if (n == 0 && encoding < kFirstWindowsEncoding)
    n = BytesToUnits(FallbackCodePage(encoding), bytes, byteCount, rec->units);
  if (n == 0) n = BytesToUnits(CP_ACP, bytes, byteCount, rec->units);
  TextRecTerminate(rec, n);
}

void TextRecFromCString(const ConversionContext* ctx, TextRec* rec, const char* text, int32_t encoding) {
  const size_t length = text == nullptr ? 0 : std::strlen(text);
  // A C string longer than any count is cut; conversion keeps at most 1027 units anyway.
  const int32_t count = int32_t(std::min<size_t>(length, size_t(INT32_MAX)));
  TextRecFromBytes(ctx, rec, text, count, encoding);
}

void TextRecFromPString(const ConversionContext* ctx, TextRec* rec, const unsigned char* text,
                        int32_t encoding) {
  if (text == nullptr) {
    TextRecClear(rec);
    return;
  }
  TextRecFromBytes(ctx, rec, reinterpret_cast<const char*>(text + 1), text[0], encoding);
}

void TextRecAppendCString(const ConversionContext* ctx, TextRec* rec, const char* text, int32_t encoding) {
  const int32_t n = std::min(TextRecUnitsInUse(rec), kTextRecMaxUnits);
  TextRec converted;
  TextRecFromCString(ctx, &converted, text, encoding);
  if (n + converted.count <= kTextRecMaxUnits) {
    std::memcpy(rec->units + n, converted.units, size_t(converted.count) * sizeof(char16_t));
    TextRecTerminate(rec, n + converted.count);
  } else {
    TextRecTerminate(rec, n);
  }
}

void UnitsToCString(const ConversionContext* /*ctx*/, char* buffer, const char16_t* units, int32_t* count,
                    int32_t encoding) {
  const int32_t c = units == nullptr ? 0 : std::max(0, *count);
  int32_t n = c == 0 ? 0 : UnitsToBytes(CodePageForEncoding(encoding), units, c, buffer);
  if (c > 0 && n == 0) n = UnitsToBytes(CP_ACP, units, c, buffer);
  buffer[n] = 0;
  *count = n;
}

void TextRecToCString(const ConversionContext* ctx, char* buffer, TextRec* rec) {
  const int32_t encoding = TextRecEncoding(ctx, rec);
  int32_t count = TextRecUnitsInUse(rec);
  UnitsToCString(ctx, buffer, rec->units, &count, encoding);
  rec->encoding = encoding;
}

int32_t TextRecEncoding(const ConversionContext* ctx, const TextRec* rec) {
  return ctx != nullptr ? rec->encoding : 0;
}

}  // namespace vorn
