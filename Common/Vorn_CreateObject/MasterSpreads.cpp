// "MastSpreads": every master spread becomes a host master page with its name, margins, columns
// and items, the items of the masters it is based on beneath its own.
#include <algorithm>
#include <unordered_set>

#include "Common/ReadInDesign/ItemWalk.h"
#include "Common/Vorn_CreateObject/ConversionProgress.h"
#include "Common/Vorn_CreateObject/PageOps.h"
#include "Common/Vorn_CreateObject/SpreadPages.h"
#include "Common/Vorn_CreateObject/Spreads.h"
#include "Public/HostWrappers.h"
#include "Win/HostLanguage.h"

namespace vorn {

namespace {

constexpr int32_t kFirstMasterPosition = 2;
constexpr int32_t kMaxMasterNameUnits = 63;
constexpr char16_t kNewMasterName[] = u"A";
// Masters based on masters are followed at most this deep.
constexpr int32_t kMaxBasedOnDepth = 64;

// The suffix of a master without name data, by the host's language.
const char16_t* MasterSuffix(int32_t language) {
  switch (language) {
    case 1:
    case 11:
    case 18:
      return u"-Maquette";
    case 3:
    case 19:
    case 70:
      return u"-Muster";
    case 5:
      return u"-Basis";
    case 8:
      return u"-Maqueta";
    case 14:
      return u"-\u30DE\u30B9\u30BF\u30FC";
    default:
      return u"-Master";
  }
}

void AppendUnits(TextRec* name, const char16_t* units) {
  for (; *units != 0; ++units) TextRecPushUnit(name, *units);
}

// A, B, ... Z, then AA, AB, ... for the master at position i.
void MasterLetters(int32_t i, TextRec* name) {
  const int32_t n = i - kFirstMasterPosition;
  if (n >= 26) TextRecPushUnit(name, char16_t(u'A' + (n / 26 - 1) % 26));
  TextRecPushUnit(name, char16_t(u'A' + n % 26));
}

}  // namespace

void MasterSpreadName(ConversionContext* ctx, const SpreadRecord* master, int32_t i, TextRec* name) {
  TextRecClear(name);
  if (HasAttrData(master->attr5122)) {
    TextRec prefix{}, base{};
    ByteCursor c = AttrCursor(*ctx, master->attr5122);
    ReadIDString(*ctx, nullptr, &c, &prefix);
    ReadIDString(*ctx, nullptr, &c, &base);
    TextRecAppend(name, &prefix);
    TextRecPushUnit(name, u'-');
    TextRecAppend(name, &base);
    if (TextRecUnitsInUse(name) > kMaxMasterNameUnits) TextRecTerminate(name, kMaxMasterNameUnits);
    return;
  }
  MasterLetters(i, name);
  AppendUnits(name, MasterSuffix(HostLanguageCode));
}

namespace {

// Names the host master shown (its spread index i + 1), takes its pages' margins and columns
// from the master's page nodes.
void SetUpMaster(ConversionContext* ctx, SpreadRecord* master, int32_t i) {
  const int32_t doc = ctx->hostDocument;
  TextRec name{};
  MasterSpreadName(ctx, master, i, &name);
  const std::vector<ItemNode*> pages = PageNodes(master);
  if (i > kFirstMasterPosition) {
    TextRec initial{};
    TextRecSet(&initial, kNewMasterName, 1, 0);
    const HostStringHolder s(&initial);
    XTNewMasterPage(doc, ctx->facingPages != 0 && pages.size() >= 2 ? 1 : 0, 0, s.get());
  }
  ShowMasterPage(doc, i - 1);
  int32_t spreadBox = 0;
  if (XTGetSpreadBox(doc, i + 1, &spreadBox) != 0) return;
  const HostStringHolder s(&name);
  XTSetMasterName(spreadBox, s.get());
  SpreadBoxPages box(spreadBox);
  if (!box) return;
  for (int32_t k = 0; k < box.count() && !pages.empty(); ++k)
    ApplyPageNode(ctx, pages[std::min(size_t(k), pages.size() - 1)], box.page(k));
  box.Write();
}

// The master spread other than `self` whose uid is `uid`; the search ends at the first master
// without a child list, as the masters' order ends there.
SpreadRecord* MasterByUid(ConversionContext* ctx, const SpreadRecord* self, int32_t uid) {
  for (SpreadRecord* m = ctx->documentLists.masterSpreads; m != nullptr && m->childLists != nullptr;
       m = m->next) {
    if (m == self || m->childLists->key != uid) continue;
    return ShowsMasterItems(ctx, m) ? m : nullptr;
  }
  return nullptr;
}

int32_t AppliedMasterUid(ConversionContext* ctx, const ItemNode* page) {
  if (!HasAttrData(page->kept5135)) return 0;
  ByteCursor c = AttrCursor(*ctx, page->kept5135);
  return ReadInt32(*ctx, c);
}

void ConvertBasedOn(ConversionContext* ctx, SpreadRecord* master, int32_t i,
                    std::unordered_set<int32_t>& done, int32_t depth) {
  if (depth > kMaxBasedOnDepth || !ShowsMasterItems(ctx, master)) return;
  int32_t previous = 0;
  for (const ItemNode* page : PageNodes(master)) {
    const int32_t uid = AppliedMasterUid(ctx, page);
    if (uid == 0 || uid == previous) continue;
    previous = uid;
    SpreadRecord* basedOn = MasterByUid(ctx, master, uid);
    // Each master goes onto a host master once, also when several pages or masters name it.
    if (basedOn == nullptr || !done.insert(basedOn->uid).second) continue;
    ConvertBasedOn(ctx, basedOn, i, done, depth + 1);
    ConvertMasterItems(ctx, basedOn, i - 1);
  }
}

}  // namespace

void BuildMastersOnMasters(ConversionContext* ctx, SpreadRecord* master, int32_t i) {
  std::unordered_set<int32_t> done{master->uid};
  ConvertBasedOn(ctx, master, i, done, 0);
}

void ConvertMasterItems(ConversionContext* ctx, SpreadRecord* master, int32_t n) {
  const int32_t doc = ctx->hostDocument;
  ShowMasterPage(doc, n);
  int32_t page = 0;
  GetCurrentPage(doc, &page);
  hostapi::HostPageRecord record{};
  GetPageInfo(doc, page, 0, &record);
  StorePageRecord(ctx, record);
  const std::vector<ItemNode*> pages = PageNodes(master);
  if (!pages.empty()) SetPageOrigin(ctx, pages.front());
  SetHostPageOrigin(ctx, record);
  ForgetMasterCopies(ctx);  // the master's page took items since its copies were last looked for
  ConvertSpreadItems(ctx, master);
  FreeGroupArray(ctx);
  FreeTableArray(ctx);
  LinkTextChains(ctx, 1);
}

int32_t BuildMasterSpreads(ConversionContext* ctx) {
  if (ctx == nullptr) return 0;
  int32_t i = kFirstMasterPosition;
  for (SpreadRecord* m = ctx->documentLists.masterSpreads; m != nullptr; m = m->next)
    SetUpMaster(ctx, m, i++);
  i = kFirstMasterPosition;
  for (SpreadRecord* m = ctx->documentLists.masterSpreads; m != nullptr; m = m->next)
    BuildMastersOnMasters(ctx, m, i++);
  int32_t result = 0;
  i = kFirstMasterPosition;
  for (SpreadRecord* m = ctx->documentLists.masterSpreads; m != nullptr; m = m->next, ++i) {
    if (CheckProgressAndCancel(ctx) != 0) {
      result = -1;
      break;
    }
    ConvertMasterItems(ctx, m, i - 1);
  }
  ShowMasterPage(ctx->hostDocument, 0);
  GoToPage(ctx->hostDocument, 1);
  return result;
}

}  // namespace vorn
