// The host's function groups: which groups exist, how many functions the plug-in requests
// from each, and how a host function is numbered.
//
// A stub group is requested with a list: the marker 0x46470000, then the host function numbers
// of its entries; entry k (from 1) is the k-th number after the marker. The host-8 lists are
// the host-9 lists with some functions left out (the newer ones), so later entries of those
// groups move down; FunctionNumber() names a function by its host-9 entry and EntryInList()
// finds where it sits in a given host version's list.
//
// Groups requested by code alone (the bundles) and the companion XTensions' tables have no list:
// the host decides their contents, numbered from entry 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "hostapi/HostTypes.h"

namespace hostapi {

// Every group the plug-in requests, stub groups first in request order.
enum class Group : uint16_t {
  XND,
  XAQ,
  XTP,
  XPM,
  XBU,
  XBY,
  XCD,
  XCM,
  XCN,
  XCS,
  XCY,
  XON,
  XDT,
  XDH,
  XDD,
  XDG,
  XDE,
  XDN,
  XEQ,
  XES,
  XFJ,
  XFE,
  XFM,
  XFS,
  XFU,
  XFB,
  XGF,
  XGD,
  XGY,
  XGS,
  XGE,
  XHK,
  XHJ,
  XHZ,
  XIF,
  XIG,
  XKS,
  XLC,
  XLT,
  XMB,
  XMY,
  XMN,
  XMO,
  XNT,
  XPH,
  XPB,
  XPU,
  LTY,
  XPG,
  XOQ,
  XPS,
  XOT,
  XNE,
  XRT,
  XSB,
  XSD,
  XSE,
  XSI,
  XSM,
  XSQ,
  XSS,
  XSU,
  XSF,
  XSJ,
  XSN,
  XSZ,
  XTG,
  XTY,
  XTS,
  XTU,
  XUS,
  XUE,
  XUU,
  XWQ,
  XCF,
  XZC,
  XZD,
  XZE,
  XZF,
  XZG,
  XZH,
  XZI,
  XZK,
  XZM,
  XZN,
  XZO,
  XZS,
  XDW,
  XRS,
  XMM,
  XXS,
  XXC,
  XXU,
  XMH,
  XRB,
  XMF,
  XBG,
  XZR,
  XIO,
  XVJ,
  XMV,
  XPK,
  XSO,
  XDF,
  XBC,
  XAC,
  XRN,
  XAT,
  XIM,
  XPD,
  XVS,
  XBE,
  XGQ,
  XAD,
  XTF,
  XOU,
  XBL,
  XTT,
  XTN,
  XQE,
  XQD,
  // Requested by code alone, in four bundles.
  LTA, LTB, LTC, LTD,
  LGA, LGB, LGC, LGD, LGE, LGF, LGG, LGH, LGI, LGJ, LGK, LGL,
  QSA, QSC, QSB,
  LOA,
  // Companion XTensions' tables.
  LayerXT, TableXT, PDFXT, DropShadowXT,
  Count
};

constexpr int kStubGroupCount = 121;
constexpr int kStubGroupCountHost8 = 120;  // the host-8 deliverable does not request XQDb
constexpr size_t kGroupCount = size_t(Group::Count);

struct EntryRange {
  uint16_t first = 0;
  uint16_t last = 0;
};

struct StubGroupSpec {
  char name[4];           // three letters and the host-9 revision character
  uint16_t count9;        // functions after the marker in the host-9 list
  bool inHost8;           // requested by the host-8 deliverable
  EntryRange removed8[2]; // host-9 entries missing from the host-8 list
};

inline constexpr StubGroupSpec kStubGroups[kStubGroupCount] = {
    {'X', 'N', 'D', 'b', 14, true, {}},  // XNDb
    {'X', 'A', 'Q', 'c', 19, true, {}},  // XAQc
    {'X', 'T', 'P', 'b', 12, true, {}},  // XTPb
    {'X', 'P', 'M', 'c', 12, true, {}},  // XPMc
    {'X', 'B', 'U', 'b', 12, true, {}},  // XBUb
    {'X', 'B', 'Y', 'i', 67, true, {}},  // XBYi
    {'X', 'C', 'D', 'c', 69, true, {}},  // XCDc
    {'X', 'C', 'M', 'g', 92, true, {}},  // XCMg
    {'X', 'C', 'N', 'd', 12, true, {}},  // XCNd
    {'X', 'C', 'S', 'c', 12, true, {}},  // XCSc
    {'X', 'C', 'Y', 'b', 12, true, {}},  // XCYb
    {'X', 'O', 'N', 'b', 12, true, {}},  // XONb
    {'X', 'D', 'T', 'g', 12, true, {}},  // XDTg
    {'X', 'D', 'H', 'c', 12, true, {}},  // XDHc
    {'X', 'D', 'D', 'i', 107, true, {}},  // XDDi
    {'X', 'D', 'G', 'b', 8, true, {}},  // XDGb
    {'X', 'D', 'E', 'd', 24, true, {}},  // XDEd
    {'X', 'D', 'N', 'b', 12, true, {}},  // XDNb
    {'X', 'E', 'Q', 'b', 12, true, {}},  // XEQb
    {'X', 'E', 'S', 'c', 27, true, {}},  // XESc
    {'X', 'F', 'J', 'l', 103, true, {}},  // XFJl
    {'X', 'F', 'E', 'b', 12, true, {}},  // XFEb
    {'X', 'F', 'M', 'f', 12, true, {}},  // XFMf
    {'X', 'F', 'S', 'b', 12, true, {}},  // XFSb
    {'X', 'F', 'U', 'b', 90, true, {{46, 49}, {80, 80}}},  // XFUb
    {'X', 'F', 'B', 'b', 12, true, {}},  // XFBb
    {'X', 'G', 'F', 'd', 12, true, {}},  // XGFd
    {'X', 'G', 'D', 'c', 8, true, {}},  // XGDc
    {'X', 'G', 'Y', 'f', 65, true, {}},  // XGYf
    {'X', 'G', 'S', 'b', 17, true, {}},  // XGSb
    {'X', 'G', 'E', 'c', 8, true, {}},  // XGEc
    {'X', 'H', 'K', 'f', 14, true, {}},  // XHKf
    {'X', 'H', 'J', 'b', 17, true, {}},  // XHJb
    {'X', 'H', 'Z', 'b', 12, true, {}},  // XHZb
    {'X', 'I', 'F', 'b', 12, true, {}},  // XIFb
    {'X', 'I', 'G', 'c', 16, true, {}},  // XIGc
    {'X', 'K', 'S', 'd', 12, true, {}},  // XKSd
    {'X', 'L', 'C', 'b', 12, true, {}},  // XLCb
    {'X', 'L', 'T', 'b', 12, true, {}},  // XLTb
    {'X', 'M', 'B', 'd', 13, true, {}},  // XMBd
    {'X', 'M', 'Y', 'b', 12, true, {}},  // XMYb
    {'X', 'M', 'N', 'b', 12, true, {}},  // XMNb
    {'X', 'M', 'O', 'e', 21, true, {}},  // XMOe
    {'X', 'N', 'T', 'h', 19, true, {}},  // XNTh
    {'X', 'P', 'H', 'c', 24, true, {}},  // XPHc
    {'X', 'P', 'B', 'f', 23, true, {}},  // XPBf
    {'X', 'P', 'U', 'g', 158, true, {}},  // XPUg
    {'L', 'T', 'Y', 'b', 12, true, {}},  // LTYb
    {'X', 'P', 'G', 'i', 328, true, {{316, 328}}},  // XPGi
    {'X', 'O', 'Q', 'b', 12, true, {}},  // XOQb
    {'X', 'P', 'S', 'g', 87, true, {}},  // XPSg
    {'X', 'O', 'T', 'b', 12, true, {}},  // XOTb
    {'X', 'N', 'E', 'b', 12, true, {}},  // XNEb
    {'X', 'R', 'T', 'b', 12, true, {}},  // XRTb
    {'X', 'S', 'B', 'b', 12, true, {}},  // XSBb
    {'X', 'S', 'D', 'd', 20, true, {}},  // XSDd
    {'X', 'S', 'E', 'b', 12, true, {}},  // XSEb
    {'X', 'S', 'I', 'g', 104, true, {}},  // XSIg
    {'X', 'S', 'M', 'b', 12, true, {}},  // XSMb
    {'X', 'S', 'Q', 'b', 16, true, {}},  // XSQb
    {'X', 'S', 'S', 'b', 12, true, {}},  // XSSb
    {'X', 'S', 'U', 'b', 15, true, {}},  // XSUb
    {'X', 'S', 'F', 'b', 12, true, {}},  // XSFb
    {'X', 'S', 'J', 'b', 12, true, {}},  // XSJb
    {'X', 'S', 'N', 'b', 12, true, {}},  // XSNb
    {'X', 'S', 'Z', 'f', 16, true, {}},  // XSZf
    {'X', 'T', 'G', 'b', 12, true, {}},  // XTGb
    {'X', 'T', 'Y', 'd', 114, true, {}},  // XTYd
    {'X', 'T', 'S', 'b', 12, true, {}},  // XTSb
    {'X', 'T', 'U', 'c', 12, true, {}},  // XTUc
    {'X', 'U', 'S', 'b', 12, true, {}},  // XUSb
    {'X', 'U', 'E', 'h', 32, true, {}},  // XUEh
    {'X', 'U', 'U', 'd', 24, true, {}},  // XUUd
    {'X', 'W', 'Q', 'g', 27, true, {}},  // XWQg
    {'X', 'C', 'F', 'e', 81, true, {}},  // XCFe
    {'X', 'Z', 'C', 'b', 15, true, {}},  // XZCb
    {'X', 'Z', 'D', 'b', 12, true, {}},  // XZDb
    {'X', 'Z', 'E', 'b', 12, true, {}},  // XZEb
    {'X', 'Z', 'F', 'b', 12, true, {}},  // XZFb
    {'X', 'Z', 'G', 'd', 12, true, {}},  // XZGd
    {'X', 'Z', 'H', 'b', 2, true, {}},  // XZHb
    {'X', 'Z', 'I', 'b', 12, true, {}},  // XZIb
    {'X', 'Z', 'K', 'b', 12, true, {}},  // XZKb
    {'X', 'Z', 'M', 'b', 12, true, {}},  // XZMb
    {'X', 'Z', 'N', 'b', 12, true, {}},  // XZNb
    {'X', 'Z', 'O', 'b', 18, true, {}},  // XZOb
    {'X', 'Z', 'S', 'b', 12, true, {}},  // XZSb
    {'X', 'D', 'W', 'c', 19, true, {}},  // XDWc
    {'X', 'R', 'S', 'c', 12, true, {}},  // XRSc
    {'X', 'M', 'M', 'b', 12, true, {}},  // XMMb
    {'X', 'X', 'S', 'c', 4, true, {}},  // XXSc
    {'X', 'X', 'C', 'd', 24, true, {}},  // XXCd
    {'X', 'X', 'U', 'd', 12, true, {}},  // XXUd
    {'X', 'M', 'H', 'b', 12, true, {}},  // XMHb
    {'X', 'R', 'B', 'b', 12, true, {}},  // XRBb
    {'X', 'M', 'F', 'g', 369, true, {}},  // XMFg
    {'X', 'B', 'G', 'i', 73, true, {}},  // XBGi
    {'X', 'Z', 'R', 'c', 12, true, {}},  // XZRc
    {'X', 'I', 'O', 'c', 21, true, {}},  // XIOc
    {'X', 'V', 'J', 'd', 16, true, {}},  // XVJd
    {'X', 'M', 'V', 'd', 50, true, {}},  // XMVd
    {'X', 'P', 'K', 'n', 71, true, {}},  // XPKn
    {'X', 'S', 'O', 'h', 12, true, {}},  // XSOh
    {'X', 'D', 'F', 'l', 12, true, {}},  // XDFl
    {'X', 'B', 'C', 'b', 12, true, {}},  // XBCb
    {'X', 'A', 'C', 'b', 12, true, {}},  // XACb
    {'X', 'R', 'N', 'b', 28, true, {}},  // XRNb
    {'X', 'A', 'T', 'b', 101, true, {{79, 101}}},  // XATb
    {'X', 'I', 'M', 'b', 14, true, {}},  // XIMb
    {'X', 'P', 'D', 'b', 12, true, {}},  // XPDb
    {'X', 'V', 'S', 'b', 12, true, {}},  // XVSb
    {'X', 'B', 'E', 'b', 12, true, {}},  // XBEb
    {'X', 'G', 'Q', 'b', 12, true, {}},  // XGQb
    {'X', 'A', 'D', 'b', 12, true, {}},  // XADb
    {'X', 'T', 'F', 'b', 12, true, {}},  // XTFb
    {'X', 'O', 'U', 'b', 12, true, {}},  // XOUb
    {'X', 'B', 'L', 'c', 12, true, {}},  // XBLc
    {'X', 'T', 'T', 'b', 12, true, {}},  // XTTb
    {'X', 'T', 'N', 'b', 12, true, {}},  // XTNb
    {'X', 'Q', 'E', 'b', 12, true, {}},  // XQEb
    {'X', 'Q', 'D', 'b', 12, false, {}},  // XQDb
};

constexpr bool IsStubGroup(Group g) { return size_t(g) < size_t(kStubGroupCount); }
constexpr bool IsCompanion(Group g) { return g >= Group::LayerXT && g < Group::Count; }
constexpr bool IsBundleGroup(Group g) { return !IsStubGroup(g) && !IsCompanion(g) && g < Group::Count; }

// The name of a group for journals and logs: the host-9 request code of a stub group
// ("XBYi"), the bundle code's letters ("QSB") or the companion's name ("LayerXT").
constexpr std::string_view GroupName(Group g) {
  if (IsStubGroup(g)) return std::string_view(kStubGroups[size_t(g)].name, 4);
  constexpr std::string_view kOthers[] = {"LTA", "LTB", "LTC", "LTD", "LGA", "LGB", "LGC", "LGD",
                                          "LGE", "LGF", "LGG", "LGH", "LGI", "LGJ", "LGK", "LGL",
                                          "QSA", "QSC", "QSB", "LOA", "LayerXT", "TableXT", "PDFXT",
                                          "DropShadowXT"};
  const size_t i = size_t(g) - size_t(kStubGroupCount);
  return i < std::size(kOthers) ? kOthers[i] : std::string_view("?");
}

// Revision characters of host 8 are 0x3C below those of host 9 ('b' becomes '&').
constexpr int kHost8RevisionShift = 0x3C;

// The four-character code under which a stub or bundle group is requested on a host version.
constexpr uint32_t GroupCode(Group g, int hostVersion) {
  if (IsStubGroup(g)) {
    const StubGroupSpec& s = kStubGroups[size_t(g)];
    char rev = s.name[3];
    if (hostVersion == 8) rev = char(rev - kHost8RevisionShift);
    return FourCC(s.name[0], s.name[1], s.name[2], rev);
  }
  if (!IsBundleGroup(g)) return 0;
  const std::string_view n = GroupName(g);
  const bool lg = n[0] == 'L' && n[1] == 'G';
  const char rev = lg ? char(hostVersion == 8 ? 1 : 2) : char(1);
  return FourCC(n[0], n[1], n[2], rev);
}

// A host function is numbered by its group and its host-9 entry: the same function has the
// same number on both hosts, wherever it sits in the list.
constexpr uint32_t FunctionNumber(Group g, int host9Entry) {
  return ((uint32_t(g) + 1u) << 16) | uint32_t(host9Entry & 0xFFFF);
}
constexpr Group FunctionGroup(uint32_t fn) { return Group(((fn >> 16) & 0xFFFF) - 1); }
constexpr int FunctionHost9Entry(uint32_t fn) { return int(fn & 0xFFFF); }

// The number of functions after the marker in a stub group's list on a host version (0 when
// the group is not requested there).
constexpr int ListCount(Group g, int hostVersion) {
  if (!IsStubGroup(g)) return 0;
  const StubGroupSpec& s = kStubGroups[size_t(g)];
  if (hostVersion != 8) return s.count9;
  if (!s.inHost8) return 0;
  int n = s.count9;
  for (const EntryRange& r : s.removed8)
    if (r.first != 0) n -= r.last - r.first + 1;
  return n;
}

// Where the function of host-9 entry e sits in a host version's list of group g, or -1 when
// that list does not hold it. Bundle and companion groups have no list: their entries are the
// host's own numbering on both versions.
constexpr int EntryInList(Group g, int host9Entry, int hostVersion) {
  if (!IsStubGroup(g)) return host9Entry;
  const StubGroupSpec& s = kStubGroups[size_t(g)];
  if (host9Entry < 1 || host9Entry > s.count9) return -1;
  if (hostVersion != 8) return host9Entry;
  if (!s.inHost8) return -1;
  int entry = host9Entry;
  for (const EntryRange& r : s.removed8) {
    if (r.first == 0) continue;
    if (host9Entry >= r.first && host9Entry <= r.last) return -1;
    if (host9Entry > r.last) entry -= r.last - r.first + 1;
  }
  return entry;
}

// The request list of a stub group for a host version: marker, then the function numbers.
template <Group G, int HostVersion>
constexpr auto MakeRequestList() {
  constexpr int n = ListCount(G, HostVersion);
  std::array<uint32_t, size_t(n) + 1> list{};
  list[0] = 0x46470000u;
  int k = 1;
  for (int e = 1; e <= kStubGroups[size_t(G)].count9; ++e)
    if (EntryInList(G, e, HostVersion) > 0) list[size_t(k++)] = FunctionNumber(G, e);
  return list;
}

// The number of entries of the host's tables for groups requested by code alone and for the
// companion XTensions (entries 0 .. count - 1).
constexpr int HostTableCount(Group g) {
  switch (g) {
    case Group::QSB: return 24;
    case Group::QSC: return 32;
    case Group::LayerXT: return 32;
    case Group::TableXT: return 128;
    case Group::PDFXT: return 16;
    case Group::DropShadowXT: return 8;
    default: return IsStubGroup(g) ? 0 : 8;
  }
}

}  // namespace hostapi
