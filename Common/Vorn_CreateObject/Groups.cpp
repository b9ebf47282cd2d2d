// Host groups from the reader's group records.
//
// A group record lists its members' host boxes in member order, 0 for a member that made no box
// (a nested group among them); a nested group's record names its parent record and its place in
// the parent's list. Records are built from the last to the first, so a nested group (recorded
// after its parent) is built first and its id fills its place before the parent is built.
#include "Common/Vorn_CreateObject/Groups.h"

#include <algorithm>
#include <set>
#include <vector>

#include "Common/ReadInDesign/ItemWalk.h"
#include "Common/ReadInDesign/Stories.h"
#include "Common/Vorn_CreateObject/BoxInstaller.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "framework/MemHandle.h"

namespace vorn {

namespace {

// The member ids of a record (empty when it has none).
std::vector<int32_t> RecordMembers(const GroupRecord& g) { return ElementsOf<int32_t>(g.members); }

// A record can be grouped when every member exists and all stand on the first one's spread (on
// its pages or its pasteboard, as InDesign's groups do), none in text.
bool GroupableMembers(const std::vector<int32_t>& members) {
  hostapi::HostBoxLocation first{};
  bool haveFirst = false;
  for (int32_t id : members) {
    if (id == 0) continue;
    hostapi::HostBoxLocation here{};
    if (XTBoxExists(id) == 0 || !GetBoxLocation(id, &here)) return false;
    if (!haveFirst) first = here;
    haveFirst = true;
    if (!SameSpread(first, here)) return false;
  }
  return true;
}

// Selects the members and groups them; answers the group's id, 0 when no group of two or more
// came of it.
int32_t GroupMembers(int32_t spreadBox, const std::vector<int32_t>& members) {
  int32_t* current = nullptr;
  if (XTCurrentItemPointer(&current) != 0 || current == nullptr) return 0;
  const int32_t remembered = *current;
  XTStartSelection(spreadBox);
  const auto first = std::find_if(members.begin(), members.end(), [](int32_t id) { return id != 0; });
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    if (*it != 0 && XTBoxExists(*it) != 0) SelectBoxForGroup(*it, it.base() - 1 == first ? 1 : 0);
  }
  const int32_t produced = *current;
  *current = remembered;
  XTSetCurrentBox(produced);
  if (GroupSelectedBoxes() != 0) return 0;
  int32_t group = 0;
  XTGetCurrentBox(&group);
  int16_t count = 0;
  const hostapi::HostHandle list = GetGroupMembers(group, &count);
  if (list != 0) XTDisposeHandle(list);
  if (count >= 2) return group;
  if (XTIsGroup(group) != 0) DissolveGroup(group);
  return 0;
}

// Writes a built group's id into its place in its parent's member list.
void FillParentSlot(ConversionContext* ctx, const GroupRecord& g, int32_t index, int32_t first, int32_t id) {
  const int32_t parent = g.parent - 1;
  if (parent < first || parent >= index) return;
  auto* p = static_cast<GroupRecord*>(MemHandleElementAt(ctx->recordArrays.groups, parent, 1));
  if (p == nullptr) return;
  if (g.parentSlot >= 0 && g.parentSlot < MemHandleCount(p->members)) {
    auto* slot = static_cast<int32_t*>(MemHandleElementAt(p->members, g.parentSlot, 0));
    if (slot != nullptr) *slot = id;
  }
  UnlockMemHandle(ctx->recordArrays.groups);
}

// Frees the records from `first` on (all of them from 0).
void DropRecordsFrom(ConversionContext* ctx, int32_t first) {
  if (first <= 0) {
    FreeGroupArray(ctx);
    return;
  }
  MemHandle groups = ctx->recordArrays.groups;
  for (int32_t i = first; i < MemHandleCount(groups); ++i) {
    auto* g = static_cast<GroupRecord*>(MemHandleElementAt(groups, i, 1));
    if (g == nullptr) continue;
    FreeMemHandleAndNull(&g->members);
    UnlockMemHandle(groups);
  }
  SetMemHandleCount(groups, first);
}

// Counts the groups of a box's tree; boxes met again and trees deeper than the limit count
// nothing more.
int32_t CountGroups(int32_t box, std::set<int32_t>& seen, int32_t depth) {
  if (depth > kMaxGroupDepth || !seen.insert(box).second || XTIsGroup(box) == 0) return 0;
  int16_t count = 0;
  const hostapi::HostHandle list = GetGroupMembers(box, &count);
  std::vector<int32_t> members;
  void* data = nullptr;
  if (list != 0 && XTLockHandle(list, &data) == 0 && data != nullptr) {
    const auto* ids = static_cast<const int32_t*>(data);
    members.assign(ids, ids + count);
    XTUnlockHandle(list);
  }
  if (list != 0) XTDisposeHandle(list);
  int32_t n = 1;
  for (int32_t m : members) n += CountGroups(m, seen, depth + 1);
  return n;
}

}  // namespace

hostapi::HostHandle GetGroupMembers(int32_t box, int16_t* count) {
  *count = 0;
  if (box == 0) XTGetCurrentBox(&box);
  hostapi::HostHandle list = 0;
  if (XTGetGroupMembers(box, &list, count) != 0) {
    *count = 0;
    return 0;
  }
  int32_t size = 0;
  if (*count < 0 || XTGetHandleSize(list, &size) != 0 || size < int32_t(sizeof(int32_t)) * *count) *count = 0;
  return list;
}

void SelectBoxForGroup(int32_t box, int16_t first) {
  int32_t current = 0;
  XTGetCurrentBox(&current);
  XTSelectBox(current, box, first);
}

int32_t GroupSelectedBoxes() {
  int32_t current = 0;
  XTGetCurrentBox(&current);
  return XTGroupSelection(current, 1);
}

void DissolveGroup(int32_t box) { XTDissolveGroup(box); }

int32_t CountGroupsInBox(int32_t box) {
  std::set<int32_t> seen;
  return CountGroups(box, seen, 0);
}

void BuildGroups(ConversionContext* ctx) {
  MemHandle groups = ctx->recordArrays.groups;
  if (groups == 0) return;
  const int32_t n = MemHandleCount(groups);
  const int32_t first = std::clamp(ctx->groupWalk.firstPending, 0, n);
  int32_t spreadBox = 0;
  WithHostModeOff([&] {
    XTGetSpreadBox(ctx->hostDocument, ctx->currentPageRecord[0], &spreadBox);
    for (int32_t i = n - 1; i >= first; --i) {
      auto* g = static_cast<GroupRecord*>(MemHandleElementAt(groups, i, 0));
      if (g == nullptr || g->members == 0) continue;
      const GroupRecord record = *g;
      const std::vector<int32_t> members = RecordMembers(record);
      int32_t id = 0;
      if (!GroupableMembers(members)) {
        VORN_LOG("Group %d left ungrouped: a member is missing, in text or on another spread", int(i));
      } else {
        id = GroupMembers(spreadBox, members);
      }
      FillParentSlot(ctx, record, i, first, id);
    }
  });
  DropRecordsFrom(ctx, first);
  int32_t current = 0;
  XTGetCurrentBox(&current);
  ctx->currentTextBox = current;
}

void CloseItemGroup(ConversionContext* ctx) {
  if (MemHandleCount(ctx->recordArrays.groups) <= ctx->groupWalk.firstPending) return;
  const int32_t textBox = ctx->currentTextBox;
  BuildGroups(ctx);
  int32_t current = 0;
  XTGetCurrentBox(&current);
  ctx->currentTextBox = textBox;
  if (current != 0 && current != textBox) AddAnchoredBoxPair(ctx, textBox, current);
}

}  // namespace vorn
