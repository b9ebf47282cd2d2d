// The code-page tables behind platform/CodePages.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Windows.h"

namespace platform::codepages {

// A byte (or byte pair) the page does not define.
constexpr char16_t kUndefinedUnit = 0xFFFF;
// A unit the page cannot encode.
constexpr uint16_t kNoBytes = 0xFFFF;

// One installed code page. Single-byte pages use only `single`; double-byte pages also mark
// their lead bytes and decode a lead and a trail byte through `pairs`.
struct Page {
  UINT number = 0;
  bool doubleByte = false;
  char16_t defaultUnit = u'?';
  std::array<char16_t, 256> single{};
  std::array<bool, 256> lead{};
  std::vector<char16_t> pairs;    // 65536 entries, index lead << 8 | trail
  std::vector<uint16_t> reverse;  // 65536 entries: unit -> byte (< 0x100) or lead << 8 | trail
};

// Builds a double-byte page through the system's iconv; null when iconv lacks it.
std::unique_ptr<Page> BuildDoubleBytePage(UINT number, const char* iconvName, char16_t defaultUnit);

// Fills page.reverse from the decoding tables (the first byte sequence of a unit wins).
void BuildReverseFromDecoding(Page& page);

}  // namespace platform::codepages
