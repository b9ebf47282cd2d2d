// The stand-in host's groups and selection: a group is an item with a box id of its own that
// stands in its spread's box list (in front of its frontmost member) and lists its members back
// to front; each member names its group. Selecting a member selects the outermost group holding
// it. Also a box's location record and moving a box (a group with its members).
#include <algorithm>
#include <cstring>

#include "GroupModel.h"
#include "LayoutModel.h"

namespace hostsim {

namespace {

namespace fn = hostapi::fn;
using hostapi::Fixed;

BoxModel& Boxes() { return Host::Current().boxes(); }

// Only boxes without members add their own bounds, and groups add their members' bounds through
// recursion. The first leaf copies its bounds in, so out's starting values do not matter. Indexes
// 0 and 1 take minimums and 2 and 3 take maximums; for example, (0,0,10,10) and (5,-2,20,8) give
// (0,-2,20,10). Ids that are gone are skipped, and the depth limit ends deep or cyclic trees.
void UnionBounds(const HostBox& box, Fixed out[4], bool* any, int32_t depth) {
  if (depth > kMaxGroupNesting) return;
  if (box.members.empty()) {
    Fixed b[4];
    BoxBounds(box, b);
    if (!*any) std::copy(b, b + 4, out);
    out[0] = std::min(out[0], b[0]), out[1] = std::min(out[1], b[1]);
    out[2] = std::max(out[2], b[2]), out[3] = std::max(out[3], b[3]);
    *any = true;
    return;
  }
  for (int32_t id : box.members)
    if (const HostBox* m = Boxes().BoxById(id)) UnionBounds(*m, out, any, depth + 1);
}

// The outermost group that holds a box (the box itself when it is in none).
HostBox* Outermost(HostBox* b) {
  // Stops after kMaxGroupNesting steps or at a group id that names no box; a null box gives null.
  for (int32_t depth = 0; b != nullptr && b->group != 0 && depth < kMaxGroupNesting; ++depth) {
    HostBox* g = Boxes().BoxById(b->group);
    if (g == nullptr) break;
    b = g;
  }
  return b;
}

// Takes a group box out of its spread and the model; its members stay.
void RemoveGroupBox(HostBox& g) {
  // The id is copied first because RemoveBox removes g itself. The members' group fields are left
  // alone, so callers must already have reset them.
  const int32_t id = g.id;
  g.members.clear();
  if (const SpreadAccess s = FindSpread(g.spread)) std::erase(s.spread->boxes, id);
  std::erase(Boxes().selection, id);
  Boxes().RemoveBox(id);
}

int32_t StartSelection(int32_t spreadBox) {
  // spreadBox is kSpreadBoxBase plus a spread id; starting a selection clears the old one and
  // fixes which spread later selections must come from.
  const SpreadAccess s = FindSpread(spreadBox - kSpreadBoxBase);
  if (!s) return hostapi::kErrBadId;
  Boxes().selection.clear();
  Boxes().selectionSpread = s.spread->id;
  return 0;
}

// The box's outermost group is selected, not the box itself. Items from another spread and boxes
// anchored in text are refused, and an item already selected is not added twice. current must be 0
// or an existing box but is not used otherwise.
int32_t SelectBox(int32_t current, int32_t box, int16_t first) {
  if (first != 0 && first != 1) return hostapi::kErrBadParam;
  if (current != 0 && Boxes().BoxById(current) == nullptr) return hostapi::kErrBadId;
  HostBox* top = Outermost(Boxes().BoxById(box));
  if (top == nullptr) return hostapi::kErrBadId;
  if (top->spread != Boxes().selectionSpread || top->anchoredIn != 0) return hostapi::kErrBadParam;
  std::vector<int32_t>& selection = Boxes().selection;
  if (std::find(selection.begin(), selection.end(), top->id) == selection.end()) selection.push_back(top->id);
  Boxes().currentBox = top->id;
  return 0;
}

// The selected items in their spread's stacking order, back to front; empty when one is gone.
std::vector<int32_t> SelectionInStackingOrder(const HostSpread& spread) {
  std::vector<int32_t> out;
  for (int32_t id : spread.boxes)
    if (std::find(Boxes().selection.begin(), Boxes().selection.end(), id) != Boxes().selection.end())
      out.push_back(id);
  // If any selected id is missing from this spread's box list, the result is empty and
  // GroupSelection refuses.
  if (out.size() != Boxes().selection.size()) out.clear();
  return out;
}

// Needs at least two selected items. The group takes its document, spread and layer from the
// frontmost member. The members keep their own places in the spread's box list, and the selection
// becomes the new group alone.
int32_t GroupSelection(int32_t current, int32_t flag) {
  if (flag != 1) return hostapi::kErrBadParam;
  if (current != 0 && Boxes().BoxById(current) == nullptr) return hostapi::kErrBadId;
  const SpreadAccess s = FindSpread(Boxes().selectionSpread);
  if (!s) return hostapi::kErrBadParam;
  const std::vector<int32_t> members = SelectionInStackingOrder(*s.spread);
  if (members.size() < 2) return hostapi::kErrBadParam;
  const HostBox* front = Boxes().BoxById(members.back());
  HostBox& g = Boxes().AddBox();
  g.document = front->document;
  g.spread = front->spread;
  g.layer = front->layer;
  g.record.contentKind = hostapi::kContentNone;
  g.record.shapeType = hostapi::kShapeRectangle;
  g.record.flags1 = hostapi::kBoxNoBackground;
  g.members = members;
  // Selected items are outermost, so each one had group 0 before this.
  for (int32_t id : members) Boxes().BoxById(id)->group = g.id;
  // If no member has bounds, GroupBounds leaves b all zero.
  Fixed b[4] = {};
  GroupBounds(g, b);
  std::copy(b, b + 4, g.record.bounds);
  // Inserting just after the frontmost member puts the group in front of all its members in
  // stacking order.
  auto at = std::find(s.spread->boxes.begin(), s.spread->boxes.end(), members.back());
  s.spread->boxes.insert(at + 1, g.id);
  Boxes().selection = {g.id};
  Boxes().currentBox = g.id;
  return 0;
}

// Both outputs are zeroed first, so a failing call leaves 0 in them. The handle holds every member
// id as raw int32 bytes, back to front, while count stops at INT16_MAX.
int32_t GetGroupMembers(int32_t box, hostapi::HostHandle* out, int16_t* count) {
  if (out == nullptr || count == nullptr) return hostapi::kErrBadParam;
  *out = 0;
  *count = 0;
  const HostBox* g = Boxes().BoxById(box);
  if (g == nullptr) return hostapi::kErrBadId;
  if (g->members.empty()) return hostapi::kErrBadParam;
  std::vector<uint8_t> bytes(g->members.size() * sizeof(int32_t));
  std::memcpy(bytes.data(), g->members.data(), bytes.size());
  *out = Boxes().NewHandle(std::move(bytes));
  *count = int16_t(std::min<size_t>(g->members.size(), INT16_MAX));
  return 0;
}

// The members pass to the group's parent group (or to none) and take the group's place in the
// parent's member list, in order. For example, parent [A, G, B] with G holding [x, y] becomes [A,
// x, y, B].
int32_t DissolveGroup(int32_t box) {
  HostBox* g = Boxes().BoxById(box);
  if (g == nullptr) return hostapi::kErrBadId;
  if (g->members.empty()) return hostapi::kErrBadParam;
  // Copied because RemoveGroupBox clears g's members and removes g.
  const std::vector<int32_t> members = g->members;
  HostBox* parent = Boxes().BoxById(g->group);
  for (int32_t id : members)
    if (HostBox* m = Boxes().BoxById(id)) m->group = parent != nullptr ? parent->id : 0;
  if (parent != nullptr) {
    auto at = std::find(parent->members.begin(), parent->members.end(), box);
    if (at != parent->members.end()) {
      at = parent->members.erase(at);
      parent->members.insert(at, members.begin(), members.end());
    }
  }
  RemoveGroupBox(*g);
  return 0;
}

int32_t CurrentItemPointer(int32_t** out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = &Boxes().currentBox;
  return 0;
}

int32_t IsGroup(int32_t box) {
  const HostBox* b = Boxes().BoxById(box);
  return b != nullptr && !b->members.empty() ? 1 : 0;
}

// The spread's index in its view (from 1).
int16_t SpreadIndex(const SpreadAccess& s) {
  // A master spread always answers 1; a spread not found in its view answers 0.
  if (s.master != 0) return 1;
  const std::vector<HostSpread>& spreads = s.where.layout->content.spreads;
  for (size_t i = 0; i < spreads.size(); ++i)
    if (&spreads[i] == s.spread) return int16_t(i + 1);
  return 0;
}

// Positions count from 1, and 0 means the layer is not in the document.
int16_t LayerIndex(const HostDocument& doc, int32_t layer) {
  const std::vector<HostLayer>& layers = doc.layers.layers;
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].id == layer) return int16_t(i + 1);
  return 0;
}

int32_t GetBoxLocation(int32_t box, int32_t flag, hostapi::HostBoxLocation* out) {
  if (out == nullptr || flag != 0) return hostapi::kErrBadParam;
  const HostBox* b = Boxes().BoxById(box);
  if (b == nullptr) return hostapi::kErrBadId;
  const SpreadAccess s = FindSpread(b->spread);
  if (!s) return hostapi::kErrBadParam;  // a box of the clipboard stands on no spread
  *out = {};
  out->master = int16_t(s.master);
  out->spread = SpreadIndex(s);
  const int32_t page = PageOfBox(*s.spread, *b);
  // PageOfBox counts from 0 and gives a negative value off the pages, so page 2 is reported as 3
  // and -1 as 0.
  out->page = int16_t(page + 1);
  out->layer = LayerIndex(*s.where.doc, b->layer);
  out->place = b->anchoredIn != 0 ? hostapi::kPlaceInText : page < 0 ? hostapi::kPlacePasteboard : hostapi::kPlaceOnPage;
  return 0;
}

// Moves a box's record (a group's members) by dx, dy.
void MoveTree(HostBox& b, Fixed dx, Fixed dy, int32_t depth) {
  // Members move before the group itself. RecordChanged sees the moved record before
  // DisposeLooseShapes is given the old one.
  if (depth > kMaxGroupNesting) return;
  for (int32_t id : b.members)
    if (HostBox* m = Boxes().BoxById(id)) MoveTree(*m, dx, dy, depth + 1);
  const hostapi::HostBoxRecord old = b.record;
  MoveRecord(b.record, dx, dy);
  Boxes().RecordChanged(b);
  Boxes().DisposeLooseShapes(old);
}

int32_t MoveBox(int32_t box, Fixed dx, Fixed dy, int16_t flag) {
  if (flag != 0 && flag != 1) return hostapi::kErrBadParam;
  HostBox* b = Boxes().BoxById(box);
  if (b == nullptr) return hostapi::kErrBadId;
  Fixed r[4];
  BoxBounds(*b, r);
  // 64-bit sums keep this test from overflowing; every edge after the move must stay within four
  // spread widths of zero. Edges 0 and 2 move by dy and edges 1 and 3 by dx.
  const int64_t limit = int64_t(4) * kMaxSpreadWidth;
  for (int i = 0; i < 4; ++i)
    if (std::abs(int64_t(r[i]) + (i % 2 == 0 ? dy : dx)) > limit) return hostapi::kErrBadParam;
  // Checked after the range test, so a move out of range gives the same error for anchored boxes
  // too.
  if (b->anchoredIn != 0) return hostapi::kErrBadParam;  // it moves with its text
  MoveTree(*b, dx, dy, 0);
  return 0;
}

}  // namespace

void MoveBoxTree(HostBox& box, Fixed dx, Fixed dy) { MoveTree(box, dx, dy, 0); }

// out is unchanged when the answer is false.
bool GroupBounds(const HostBox& group, Fixed out[4]) {
  bool any = false;
  UnionBounds(group, out, &any, 0);
  return any;
}

void LeaveGroup(HostBox& box) {
  HostBox* g = Boxes().BoxById(box.group);
  // The link is cleared even when the group no longer exists.
  box.group = 0;
  if (g == nullptr) return;
  std::erase(g->members, box.id);
  if (g->members.empty()) RemoveGroupBox(*g);
}

void RegisterGroupFunctions(Host& host) {
  host.Implement<fn::XTStartSelection>(&StartSelection);
  host.Implement<fn::XTSelectBox>(&SelectBox);
  host.Implement<fn::XTGroupSelection>(&GroupSelection);
  host.Implement<fn::XTGetGroupMembers>(&GetGroupMembers);
  host.Implement<fn::XTDissolveGroup>(&DissolveGroup);
  host.Implement<fn::XTCurrentItemPointer>(&CurrentItemPointer);
  host.Implement<fn::XTIsGroup>(&IsGroup);
  host.Implement<fn::XTGetBoxLocation>(&GetBoxLocation);
  host.Implement<fn::XTMoveBox>(&MoveBox);
}

}  // namespace hostsim
