// Host strings (QSB, QSC): the host keeps UTF-16 texts under 32-bit ids.
#include <algorithm>
#include <cstring>

#include "hostsim/Host.h"
#include "platform/CodePages.h"

namespace hostsim {
namespace {

namespace fn = hostapi::fn;
using hostapi::HostString;

// The second parameter is ignored; a null `units` is accepted only with a count of 0, which yields
// an empty host string, and the new id goes to *out.
int32_t NewFromUnits(const char16_t* units, int32_t, int32_t count, HostString* out) {
  if (out == nullptr || count < 0 || (units == nullptr && count > 0)) return hostapi::kErrBadParam;
  *out = Host::Current().NewString(std::u16string(units ? units : u"", size_t(count)));
  return 0;
}

// Bytes in the system's ANSI code page.
int32_t NewFromBytes(const char* bytes, int32_t, int32_t length, HostString* out) {
  if (out == nullptr || length < 0 || (bytes == nullptr && length > 0)) return hostapi::kErrBadParam;
  std::u16string text;
  if (length > 0) {
    // The first call, with no output buffer, only measures how many UTF-16 units the bytes become;
    // a result of 0 or less means the bytes did not convert, reported as a bad parameter.
    const int n = MultiByteToWideChar(CP_ACP, 0, bytes, length, nullptr, 0);
    if (n <= 0) return hostapi::kErrBadParam;
    text.resize(size_t(n));
    // The second call fills the buffer sized by the first, so three single-byte characters give n
    // = 3 and a three-unit text.
    MultiByteToWideChar(CP_ACP, 0, bytes, length, text.data(), n);
  }
  *out = Host::Current().NewString(std::move(text));
  return 0;
}

int32_t NewEmpty(HostString* out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = Host::Current().NewString(u"");
  return 0;
}

// ReleaseString returning false means the host holds no string under this id.
int32_t Release(HostString s) { return Host::Current().ReleaseString(s) ? 0 : hostapi::kErrBadId; }

// The part [start, start + length) of a string; length -1 means to its end.
bool Slice(const std::u16string& s, int32_t start, int32_t length, std::u16string_view* out) {
  // A start equal to the size is allowed and gives an empty view; beyond it, or a length below -1,
  // fails. With size 5, start 3 and length 10, rest is 2 and the view holds 2 units.
  if (start < 0 || size_t(start) > s.size() || length < -1) return false;
  const size_t rest = s.size() - size_t(start);
  const size_t n = length == -1 ? rest : std::min(rest, size_t(length));
  *out = std::u16string_view(s).substr(size_t(start), n);
  return true;
}

int32_t Compare(HostString a, int32_t aStart, int32_t aLength, HostString b, int32_t bStart, int32_t bLength,
                int32_t* result) {
  Host& h = Host::Current();
  const std::u16string* sa = h.StringFor(a);
  const std::u16string* sb = h.StringFor(b);
  if (sa == nullptr || sb == nullptr || result == nullptr) return hostapi::kErrBadId;
  std::u16string_view va, vb;
  if (!Slice(*sa, aStart, aLength, &va) || !Slice(*sb, bStart, bLength, &vb)) return hostapi::kErrBadParam;
  // The comparison runs unit by unit on UTF-16 values with no case folding; the sign is squeezed
  // to -1, 0 or 1.
  const int c = va.compare(vb);
  *result = c < 0 ? -1 : (c > 0 ? 1 : 0);
  return 0;
}

int32_t GetLength(HostString s, int32_t* count) {
  const std::u16string* text = Host::Current().StringFor(s);
  if (text == nullptr || count == nullptr) return hostapi::kErrBadId;
  *count = int32_t(text->size());
  return 0;
}

// Copies at most `capacity` units; the caller asks the length first.
int32_t GetUnits(HostString s, char16_t* buffer, int32_t capacity) {
  const std::u16string* text = Host::Current().StringFor(s);
  if (text == nullptr) return hostapi::kErrBadId;
  if (buffer == nullptr || capacity < 0) return hostapi::kErrBadParam;
  // A short buffer truncates without error and nothing is terminated: a 10-unit string with
  // capacity 4 copies 4 units and returns 0.
  const size_t n = std::min(text->size(), size_t(capacity));
  std::memcpy(buffer, text->data(), n * sizeof(char16_t));
  return 0;
}

}  // namespace

// The QSC entries share the QSB implementations of NewFromBytes and Release.
void RegisterStringFunctions(Host& host) {
  host.Implement<fn::QSBNewFromUnits>(&NewFromUnits);
  host.Implement<fn::QSBNewFromBytes>(&NewFromBytes);
  host.Implement<fn::QSBRelease>(&Release);
  host.Implement<fn::QSBCompare>(&Compare);
  host.Implement<fn::QSBGetLength>(&GetLength);
  host.Implement<fn::QSBGetUnits>(&GetUnits);
  host.Implement<fn::QSCNewEmpty>(&NewEmpty);
  host.Implement<fn::QSCNewFromBytes>(&NewFromBytes);
  host.Implement<fn::QSCRelease>(&Release);
}

}  // namespace hostsim
