// The section rule: a document section that starts at a page (or a first section with numbering
// of its own) starts a host section there, with its prefix, start number and numbering style.
#include "Common/Vorn_CreateObject/SpreadPages.h"
#include "Common/Vorn_CreateObject/Spreads.h"
#include "Public/HostWrappers.h"

namespace vorn {

namespace {

// Sections keep their data in this attribute.
constexpr int32_t kSectionDataAttr = 19458;
constexpr int32_t kMaxPrefixUnits = 4;
constexpr int32_t kArabic = 1;

struct SectionData {
  TextRec prefix{};
  TextRec marker{};
  int32_t startPage = 0;  // uid of the page it starts at, 0 for none
  int32_t start = 1;
  int32_t style = kArabic;
};

// The host's numbering style of a section's style code.
int32_t NumberingStyle(int32_t code) {
  switch (code) {
    case 19474:
      return 6;
    case 19478:
      return 2;
    case 19479:
      return 3;
    case 19480:
      return 4;
    case 19481:
      return 5;
    default:
      return kArabic;  // 19475 to 19477 and every other code
  }
}

bool ReadSection(ConversionContext* ctx, const AttrRecord* r, SectionData* out) {
  ByteCursor c = AttrCursor(*ctx, r);
  ReadIDString(*ctx, nullptr, &c, &out->prefix);
  ReadIDString(*ctx, nullptr, &c, &out->marker);
  out->startPage = ReadInt32(*ctx, c);
  out->start = ReadInt32(*ctx, c);
  if (ctx->documentVersion[0] >= 3) {
    out->style = NumberingStyle(ReadInt32(*ctx, c));
  } else {
    // Older documents keep the style counted from 0, 4 bytes further on.
    c.Skip(4);
    const int32_t style = ReadInt32(*ctx, c);
    out->style = style >= 0 && style < 6 ? style + 1 : kArabic;
  }
  return c.ok();
}

}  // namespace

void ApplySectionRule(ConversionContext* ctx, int32_t p, const ItemNode* page) {
  for (const AttrRecord* r = ctx->documentLists.sections; r != nullptr; r = r->next) {
    SectionData s;
    if (r->id != kSectionDataAttr || !HasAttrData(r) || !ReadSection(ctx, r, &s)) continue;
    const bool ownNumbering = s.start != 1 || TextRecLength(&s.marker) > 0 || TextRecLength(&s.prefix) > 0;
    const bool startsHere = s.startPage != 0 && s.startPage == page->uid;
    if (!startsHere && !(s.startPage == 0 && p == 1 && ownNumbering)) continue;
    if (TextRecUnitsInUse(&s.prefix) > kMaxPrefixUnits) TextRecTerminate(&s.prefix, kMaxPrefixUnits);
    const HostStringHolder prefix(&s.prefix);
    XTStartSection(ctx->hostDocument, p, s.start, s.style, prefix.get());
    return;
  }
}

}  // namespace vorn
