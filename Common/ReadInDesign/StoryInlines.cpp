// The objects anchored in a story's text: tables, anchored page items, notes and named
// references (text variables), then the builder's placement of tables and anchored boxes.
#include <cstring>

#include "Common/ReadInDesign/ItemWalk.h"
#include "Common/ReadInDesign/ItemWalkParts.h"
#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/Stories.h"
#include "Common/Vorn_CreateObject/StoryText.h"
#include "Common/Vorn_CreateObject/TextRuns.h"
#include "Common/dbgLogger/dbgLogger.h"

namespace vorn {

namespace {

constexpr int32_t kAnchorSettingsAttr = 711;
constexpr int32_t kAnchorPositionAttr = 10240;
constexpr int32_t kAnchoredItemsAttr = 712;
constexpr int32_t kReferenceNameAttr = 4107;
constexpr int32_t kVariableListAttr = 10378;
constexpr int32_t kMaxVariables = 4096;

// What a text variable stands for, by the kind its definition names (the int32 after its name
// and format strings): the reference values the markers pass turns into text.
struct VariableKind {
  int32_t kind;
  int32_t reference;
};
constexpr VariableKind kVariableKinds[] = {
    {51881, kReferenceChapterNumber}, {51884, kReferenceDate},      {51878, kReferenceFileName},
    {51880, kReferenceLastPage},      {51883, kReferenceDate},      {51873, kReferenceDate},
    {51882, kReferenceOtherText},     {51875, kReferenceOtherText},
};

// The reference value of a text variable definition: by its kind when the definition names a
// known one, else by its place in the list (the order of a new document's list).
int32_t VariableReference(ConversionContext* ctx, const AttrRecord* definition, int32_t index) {
  ByteCursor c = AttrCursor(*ctx, definition);
  DocString skipped;
  ReadIDStringNarrow(*ctx, &skipped, &c);
  ReadIDStringNarrow(*ctx, &skipped, &c);
  const int32_t kind = c.Has(4) ? ReadInt32(*ctx, c) : 0;
  for (const VariableKind& k : kVariableKinds)
    if (k.kind == kind) return k.reference;
  return index;
}

// A named reference: the text variable of that name in the workspace's list.
void ReadNamedReference(ConversionContext* ctx, int32_t uid) {
  AttrRecord* object = ReadObject(*ctx, uid, false);
  const AttrRecord* nameRecord = FindAttr(object, kReferenceNameAttr);
  DocString name;
  ByteCursor nc = AttrCursor(*ctx, nameRecord);
  ReadIDStringNarrow(*ctx, &name, HasAttrData(nameRecord) ? &nc : nullptr);
  FreeAttrList(object);
  const AttrRecord* list = FindAttr(ctx->documentObjects.workspace, kVariableListAttr);
  if (!HasAttrData(list)) return;
  ByteCursor c = AttrCursor(*ctx, list);
  const int32_t count = ReadInt32(*ctx, c);
  for (int32_t i = 0; i < count && i < kMaxVariables && c.Has(4); ++i) {
    AttrRecord* variable = ReadObject(*ctx, ReadInt32(*ctx, c), false);
    DocString text;
    ByteCursor vc = AttrCursor(*ctx, variable);
    ReadIDStringNarrow(*ctx, &text, HasAttrData(variable) ? &vc : nullptr);
    const bool same = HasAttrData(variable) && text.length == name.length &&
                      std::memcmp(text.text, name.text, size_t(std::max<int16_t>(name.length, 0))) == 0;
    const int32_t reference = same ? VariableReference(ctx, variable, i) : 0;
    FreeAttrList(variable);
    if (same) {
      AppendStoryElement(&ctx->storyLists.references, StoryMarker{kTagReference, reference});
      return;
    }
  }
}

AnchorInfo ReadAnchorInfo(ConversionContext* ctx, const AttrRecord* object, int32_t uid) {
  AnchorInfo anchor{uid, 0, 0};
  const AttrRecord* settings = FindAttr(object, kAnchorSettingsAttr);
  if (HasAttrData(settings)) {
    anchor.position =
        ctx->documentVersion[0] < 4
            ? -1
            : ToFixed16(AttrDoubleAt(ctx, settings, 144) - AttrDoubleAt(ctx, settings, 48));
  }
  const AttrRecord* placed = FindAttr(object, kAnchorPositionAttr);
  if (HasAttrData(placed)) {
    anchor.position = ToFixed16(AttrDoubleAt(ctx, placed, 32));
    anchor.customPosition = AttrInt16At(ctx, placed, 40) != 0 || AttrDoubleAt(ctx, placed, 0) != 0 ||
                            AttrDoubleAt(ctx, placed, 8) != 0 || AttrDoubleAt(ctx, placed, 24) != 0;
  }
  return anchor;
}

// The lists of the story being read, which a story read inside an anchored item must not touch.
struct OwnStoryLists {
  MemHandle keptRuns, tableMarkers, noteMarkers, references, glyphs, footnoteNumbers, textEdits;
  LeadInRecord leadIn;
};

OwnStoryLists SetStoryListsAside(StoryLists& lists) {
  OwnStoryLists own{lists.keptRuns, lists.tableMarkers,    lists.noteMarkers, lists.references,
                    lists.glyphs,   lists.footnoteNumbers, lists.textEdits,  lists.leadIn};
  lists.keptRuns = lists.tableMarkers = lists.noteMarkers = lists.references = lists.glyphs =
      lists.footnoteNumbers = lists.textEdits = 0;
  return own;
}

void PutStoryListsBack(StoryLists& lists, const OwnStoryLists& own) {
  for (MemHandle* h : {&lists.keptRuns, &lists.tableMarkers, &lists.noteMarkers, &lists.references,
                       &lists.glyphs, &lists.footnoteNumbers, &lists.textEdits})
    FreeMemHandleAndNull(h);
  lists.keptRuns = own.keptRuns;
  lists.tableMarkers = own.tableMarkers;
  lists.noteMarkers = own.noteMarkers;
  lists.references = own.references;
  lists.glyphs = own.glyphs;
  lists.footnoteNumbers = own.footnoteNumbers;
  lists.textEdits = own.textEdits;
  lists.leadIn = own.leadIn;
}

// An anchored page item at host position `at`: converted as an item of the story's box.
void ReadAnchoredItem(ConversionContext* ctx, int32_t uid, int32_t box, int32_t at) {
  AttrRecord* object = ReadObject(*ctx, uid, false);
  const AnchorInfo anchor = ReadAnchorInfo(ctx, object, uid);
  ItemNode* items = ReadItemNodes(ctx, FindAttr(object, kAnchoredItemsAttr));
  if (items != nullptr) {
    const OwnStoryLists own = SetStoryListsAside(ctx->storyLists);
    ctx->insideAnchoredItem = 1;
    const TextScaleValues saved = ctx->textScale;
    // The item's groups are groups of their own, built when the item is done; groups still being
    // read around the story's frame stay pending.
    const GroupWalk outer = ctx->groupWalk;
    ctx->groupWalk = {0, 0, MemHandleCount(ctx->recordArrays.groups)};
    SelectTextRange(box, at, at);
    ConvertPageItem(ctx, items, 0, nullptr, &anchor);
    ctx->textScale.opacity = saved.opacity;
    ctx->textScale.blendFlag = saved.blendFlag;
    ctx->currentTextBox = box;
    ctx->insideAnchoredItem = 0;
    PutStoryListsBack(ctx->storyLists, own);
    CloseItemGroup(ctx);
    ctx->groupWalk = outer;
  }
  FreeItemNodes(items);
  FreeAttrList(object);
}

// Whether the table marker list holds the tag at the position. The markers are listed in the
// order of their tags ("TM" + 0, "TM" + 1, ...), so the tag's number is its place.
bool HasTableMarker(MemHandle markers, int32_t tag, int32_t position) {
  const int64_t index = int64_t(tag) - kTagTable;
  if (index < 0 || index >= MemHandleCount(markers)) return false;
  const auto* m = static_cast<const StoryMarker*>(MemHandleElementAt(markers, int32_t(index), 1));
  if (m == nullptr) return false;
  const bool found = m->tag == tag && m->value == position;
  UnlockMemHandle(markers);
  return found;
}

}  // namespace

void ReadStoryInlines(ConversionContext* ctx, int32_t listUid, const StoryPositions& positions) {
  if (ctx->insideAnchoredItem != 0) return;
  AttrRecord* list = ReadObject(*ctx, listUid, false);
  const bool listed = HasAttrData(FindAttr(list, kBlockListAttr));
  FreeAttrList(list);
  if (!listed) return;
  const int32_t box = ctx->currentTextBox;
  int32_t p = 0;
  int32_t tableTag = kTagTable;
  int32_t noteTag = kTagNote;
  ForEachStoryRun(ctx, listUid, StoryRunKind::kInline, [&](int32_t characters, ByteCursor& run) {
    p += characters;
    if (ReadInt16(*ctx, run) == 0) return true;
    const int32_t kind = ReadInt32(*ctx, run);
    const int32_t uid = ReadInt32(*ctx, run);
    const int32_t read = positions.Map(p - 1);  // where the text was read, as table markers note it
    const int32_t at = ShiftByTextEdits(ctx, read);
    if (!run.ok() || p < 1) return true;
    if (kind == kInlineTable) {
      if (HasTableMarker(ctx->storyLists.tableMarkers, tableTag, read)) ReadTable(ctx, uid, tableTag++);
    } else if (kind == kInlineAnchoredItem) {
      ReadAnchoredItem(ctx, uid, box, at);
    } else if (kind == kInlineNote) {
      AppendStoryElement(&ctx->storyLists.noteMarkers, StoryMarker{noteTag++, at});
    } else if (kind == kInlineNamedReference) {
      ReadNamedReference(ctx, uid);
    }
    return true;
  });
  BuildTables(ctx);
  DistributeCellText(ctx);
  FreeMemHandleAndNull(&ctx->storyLists.tableMarkers);
  FreeMemHandleAndNull(&ctx->storyLists.noteMarkers);
  PlaceAnchoredTables(ctx);
  PasteAnchoredBoxes(ctx);
  FreeAnchoredItems(ctx);
  FreeTableArray(ctx);
  ctx->currentTextBox = box;
  SelectTextRange(box, 0, 0);
}

}  // namespace vorn
