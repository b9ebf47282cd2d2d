// The stand-in host's clipboard and anchored boxes, and its mode.
//
// The clipboard is the document of id 25: copying a box replaces what it holds with a copy of the
// box (a group with copies of its members, a text box with a copy of its story, a picture box with
// a copy of its picture), kept off every spread. Pasting while a text box is current puts a copy into that box's text at its insertion
// point (in place of a selected range): a unit U+FFFC is inserted there and the copy is anchored
// at it, standing on the text box's spread with its top-left corner at the text box's inner
// top-left corner (AnchorPlace). Otherwise the copy goes onto the spread of the current page, where the
// original stood. An anchored box follows its unit through edits of the text; the box goes when
// its unit is deleted, and with its text box's story. A table's box is copied with its table.
#include <algorithm>

#include "GroupModel.h"
#include "LayoutModel.h"

namespace hostsim {

namespace {

namespace fn = hostapi::fn;
using hostapi::Fixed;

BoxModel& Boxes() { return Host::Current().boxes(); }
StoryModel& Stories() { return Host::Current().stories(); }

int32_t CopyTree(int32_t box, int32_t documentRef, HostSpread* spread, Fixed dx, Fixed dy, int32_t depth);

// A copy of a table's box holds a copy of the table, with copies of its cells' boxes and text,
// and of the boxes anchored in the cells' text.
void CopyTableOfBox(int32_t box, int32_t copyBox, int32_t documentRef, HostSpread* spread, Fixed dx, Fixed dy,
                    int32_t depth) {
  TableModel& tables = Host::Current().tables();
  const HostTable* original = tables.OfBox(box);
  if (original == nullptr) return;
  HostTable copy = *original;
  copy.box = copyBox;
  copy.document = documentRef;
  const int32_t spreadId = Boxes().BoxById(copyBox)->spread;
  for (HostTableCell& cell : copy.cells) {
    if (cell.box == 0) continue;
    const int32_t from = cell.box;
    cell.box = CopyTree(from, documentRef, nullptr, dx, dy, depth + 1);
    if (HostBox* b = Boxes().BoxById(cell.box)) b->spread = spreadId;  // cells stand with their table
    CopyAnchoredBoxes(from, cell.box, documentRef, spread, dx, dy);
  }
  HostTable& made = tables.Add();
  copy.id = made.id;
  made = std::move(copy);
  tables.IndexBoxes(made);
}

int32_t CopyTree(int32_t box, int32_t documentRef, HostSpread* spread, Fixed dx, Fixed dy, int32_t depth) {
  const HostBox* original = Boxes().BoxById(box);
  if (original == nullptr || depth > kMaxGroupNesting) return 0;
  HostBox copy = *original;
  copy.members.clear();
  copy.group = 0;
  copy.anchoredIn = copy.anchorPosition = 0;
  copy.document = documentRef;
  copy.spread = spread != nullptr ? spread->id : 0;
  copy.fromMaster = false;
  MoveRecord(copy.record, dx, dy);
  HostBox& added = Boxes().AddBox();
  copy.id = added.id;
  added = std::move(copy);
  Boxes().RecordChanged(added);
  const int32_t id = added.id;
  Stories().CopyStory(box, id, documentRef);
  Host::Current().pictures().CopyPicture(box, id);
  if (spread != nullptr) spread->boxes.push_back(id);
  CopyTableOfBox(box, id, documentRef, spread, dx, dy, depth);
  std::vector<int32_t> members;
  for (int32_t m : original->members) {
    const int32_t c = CopyTree(m, documentRef, spread, dx, dy, depth + 1);
    if (c == 0) continue;
    Boxes().BoxById(c)->group = id;
    members.push_back(c);
  }
  HostBox* made = Boxes().BoxById(id);
  made->members = std::move(members);
  if (spread != nullptr && !made->members.empty()) {  // a group stands in front of its members
    std::erase(spread->boxes, id);
    spread->boxes.push_back(id);
  }
  return id;
}

void EmptyClipboard() {
  const int32_t held = Boxes().clipboard;
  Boxes().clipboard = 0;
  if (held != 0) DeleteBoxTree(held);
}

int32_t CopyBox(int32_t box, int32_t documentRef, int32_t clipboard, int32_t flag) {
  const HostBox* b = Boxes().BoxById(box);
  if (b == nullptr || clipboard != kClipboardRef || b->document != documentRef) return hostapi::kErrBadId;
  if (flag != 1) return hostapi::kErrBadParam;
  EmptyClipboard();
  Boxes().clipboard = CopyTree(box, kClipboardRef, nullptr, 0, 0, 0);
  return 0;
}

// The inner top-left corner of a text box.
void InnerCorner(const HostBox& textBox, Fixed* x, Fixed* y) {
  Fixed b[4];
  BoxBounds(textBox, b);
  *x = Fixed(std::clamp<int64_t>(int64_t(b[1]) + textBox.record.insets[1], INT32_MIN, INT32_MAX));
  *y = Fixed(std::clamp<int64_t>(int64_t(b[0]) + textBox.record.insets[0], INT32_MIN, INT32_MAX));
}

// The box stands at its anchor: `copy` anchored at p of the text box's story.
void Anchor(HostBox& copy, const HostBox& textBox, HostStory& story, int32_t p) {
  copy.anchoredIn = textBox.id;
  copy.anchorPosition = p;
  story.anchoredBoxes.push_back(copy.id);
}

// The copy goes into the text box's text at its insertion point.
int32_t PasteIntoText(HostBox& textBox, HostStory& story) {
  const SpreadAccess s = FindSpread(textBox.spread);
  if (!s) return hostapi::kErrBadParam;
  const HostBox* held = Boxes().BoxById(Boxes().clipboard);
  Fixed from[4], x = 0, y = 0;
  BoxBounds(*held, from);
  InnerCorner(textBox, &x, &y);
  const Fixed dx = x - from[1], dy = y - from[0];
  if (story.selectionStart < story.selectionEnd) {
    story.Erase(story.selectionStart, story.selectionEnd);
    DeleteDroppedAnchors(story.id);
  }
  const int32_t p = story.selectionStart;
  const int32_t id = CopyTree(held->id, textBox.document, s.spread, dx, dy, 0);
  if (id == 0) return hostapi::kErrBadParam;
  story.Insert(p, std::u16string_view(&hostapi::kSpecialUnit, 1), 0);
  Anchor(*Boxes().BoxById(id), textBox, story, p);
  return 0;
}

int32_t PasteClipboard(int32_t clipboard, int32_t flag) {
  if (clipboard != kClipboardRef) return hostapi::kErrBadId;
  if (flag != 1 || Boxes().BoxById(Boxes().clipboard) == nullptr) return hostapi::kErrBadParam;
  HostBox* current = Boxes().BoxById(Boxes().currentBox);
  if (current != nullptr && current->members.empty() && current->record.contentKind == hostapi::kContentText) {
    HostStory* story = Stories().ForBox(current->id, true);
    if (story == nullptr) return hostapi::kErrBadParam;
    return PasteIntoText(*current, *story);
  }
  HostDocument* doc = Host::Current().documents().current();
  LayoutAccess a = doc != nullptr ? FindLayout(doc->ref) : LayoutAccess{};
  HostSpread* spread = a ? CurrentSpread(a.content()) : nullptr;
  if (spread == nullptr) return hostapi::kErrBadParam;
  const int32_t id = CopyTree(Boxes().clipboard, doc->ref, spread, 0, 0, 0);
  if (id == 0) return hostapi::kErrBadParam;
  Boxes().BoxById(id)->layer = doc->layers.active;
  Boxes().currentBox = id;
  return 0;
}

int32_t AnchoredBoxAt(int32_t storyId, int32_t position, int32_t textBox) {
  const HostStory* story = Stories().ById(storyId);
  if (story == nullptr || story != Stories().ForBox(textBox, false)) return 0;
  for (int32_t id : story->anchoredBoxes) {
    const HostBox* b = Boxes().BoxById(id);
    if (b != nullptr && b->anchorPosition == position) return id;
  }
  return 0;
}

// The box no longer stands in the text of the story that holds it.
void Unanchor(HostBox& b) {
  if (b.anchoredIn == 0) return;
  if (HostStory* s = Stories().ForBox(b.anchoredIn, false)) std::erase(s->anchoredBoxes, b.id);
  b.anchoredIn = 0;
}

void DeleteTree(int32_t box, int32_t depth) {
  HostBox* b = Boxes().BoxById(box);
  if (b == nullptr || depth > kMaxGroupNesting) return;
  const std::vector<int32_t> members = b->members;
  b->members.clear();
  for (int32_t m : members) DeleteTree(m, depth + 1);
  b = Boxes().BoxById(box);
  if (b == nullptr) return;
  std::vector<int32_t> anchored;
  if (const HostStory* story = Stories().ForBox(box, false)) {
    if (story->boxes.size() == 1) {
      anchored = story->anchoredBoxes;  // its text goes
    } else {
      const int32_t other = story->boxes.front() != box ? story->boxes.front() : story->boxes[1];
      for (int32_t a : story->anchoredBoxes)  // the text stays with the chain's other boxes
        if (HostBox* ab = Boxes().BoxById(a); ab != nullptr && ab->anchoredIn == box) ab->anchoredIn = other;
    }
  }
  Unanchor(*b);
  LeaveGroup(*b);
  if (const SpreadAccess s = FindSpread(b->spread)) std::erase(s.spread->boxes, box);
  std::erase(Boxes().selection, box);
  if (Boxes().clipboard == box) Boxes().clipboard = 0;
  TableModel& tables = Host::Current().tables();
  if (const HostTable* t = tables.OfBox(box)) tables.Remove(t->id);  // a table goes with its box
  Boxes().RemoveBox(box);  // its story and picture go with it
  for (int32_t a : anchored) {
    if (HostBox* ab = Boxes().BoxById(a)) ab->anchoredIn = 0;
    DeleteTree(a, depth + 1);
  }
}

}  // namespace

void CopyAnchoredBoxes(int32_t fromTextBox, int32_t toTextBox, int32_t documentRef, HostSpread* spread, Fixed dx,
                       Fixed dy) {
  const HostStory* from = Stories().ForBox(fromTextBox, false);
  const HostStory* to = Stories().ForBox(toTextBox, false);
  if (from == nullptr || to == nullptr || from == to || Boxes().BoxById(toTextBox) == nullptr) return;
  const std::vector<int32_t> anchored = from->anchoredBoxes;
  for (int32_t a : anchored) {
    const HostBox* original = Boxes().BoxById(a);
    if (original == nullptr || original->anchoredIn != fromTextBox) continue;
    const int32_t position = original->anchorPosition;
    HostBox* copy = Boxes().BoxById(CopyTree(a, documentRef, spread, dx, dy, 0));
    // Looked up again: the copy made boxes and stories.
    if (copy != nullptr) Anchor(*copy, *Boxes().BoxById(toTextBox), *Stories().ForBox(toTextBox, false), position);
  }
}

void DeleteAnchoredBoxes(int32_t textBox) {
  const HostStory* story = Stories().ForBox(textBox, false);
  if (story == nullptr) return;
  const std::vector<int32_t> anchored = story->anchoredBoxes;
  for (int32_t a : anchored) {
    HostBox* b = Boxes().BoxById(a);
    if (b == nullptr || b->anchoredIn != textBox) continue;
    Unanchor(*b);
    DeleteTree(a, 0);
  }
}

void KeepAnchoredBoxesAtAnchor(int32_t textBox) {
  const HostStory* story = Stories().ForBox(textBox, false);
  const HostBox* t = Boxes().BoxById(textBox);
  if (story == nullptr || t == nullptr || story->anchoredBoxes.empty()) return;
  Fixed x = 0, y = 0;
  InnerCorner(*t, &x, &y);
  const std::vector<int32_t> anchored = story->anchoredBoxes;
  for (int32_t a : anchored) {
    HostBox* b = Boxes().BoxById(a);
    if (b == nullptr || b->anchoredIn != textBox) continue;
    Fixed bounds[4];
    BoxBounds(*b, bounds);
    const Fixed dx = x - bounds[1], dy = y - bounds[0];
    if (dx != 0 || dy != 0) MoveBoxTree(*b, dx, dy);
  }
}

int32_t CopyBoxTree(int32_t box, int32_t documentRef, HostSpread* spread, Fixed dx, Fixed dy) {
  return CopyTree(box, documentRef, spread, dx, dy, 0);
}

void DeleteBoxTree(int32_t box) { DeleteTree(box, 0); }

void DeleteDroppedAnchors(int32_t storyId) {
  HostStory* s = Stories().ById(storyId);
  if (s == nullptr) return;
  const std::vector<int32_t> dropped = std::move(s->droppedAnchors);
  s->droppedAnchors.clear();
  for (int32_t id : dropped) {
    if (HostBox* b = Boxes().BoxById(id)) b->anchoredIn = 0;
    DeleteBoxTree(id);
  }
}

void HostStory::ShiftAnchors(int32_t p, int32_t delta, int32_t end) {
  if (anchoredBoxes.empty()) return;
  BoxModel& model = Boxes();
  std::erase_if(anchoredBoxes, [&](int32_t box) {
    HostBox* b = model.BoxById(box);
    if (b == nullptr) return true;
    if (delta < 0 && b->anchorPosition >= p && b->anchorPosition < end) {
      droppedAnchors.push_back(box);
      return true;
    }
    if (b->anchorPosition >= (delta < 0 ? end : p)) b->anchorPosition += delta;
    return false;
  });
}

void RelinkCopies(const std::map<int32_t, int32_t>& copies) {
  const auto mapped = [&](int32_t id) {
    auto it = copies.find(id);
    return it != copies.end() ? it->second : 0;
  };
  // Copies of boxes of one chain form a chain of their own, in the same order, with one copy of
  // the text.
  std::map<int32_t, std::vector<int32_t>> chains;  // original story -> its boxes
  for (const auto& [original, id] : copies)
    if (const HostStory* s = Stories().ForBox(original, false); s != nullptr && s->boxes.size() > 1)
      chains[s->id] = s->boxes;
  for (const auto& [story, boxes] : chains) {
    int32_t head = 0;
    for (int32_t b : boxes) {
      const int32_t copy = mapped(b);
      if (copy == 0) continue;
      if (head == 0) {
        head = copy;
      } else {
        Stories().JoinChain(copy, head);
      }
    }
  }
  for (const auto& [original, id] : copies) {
    HostBox* b = Boxes().BoxById(id);
    if (b == nullptr) continue;
    std::vector<int32_t> members;
    for (int32_t m : b->members)
      if (mapped(m) != 0) members.push_back(mapped(m));
    b->members = std::move(members);
    b->group = mapped(b->group);
    b->anchoredIn = mapped(b->anchoredIn);
    if (HostStory* s = b->anchoredIn != 0 ? Stories().ForBox(b->anchoredIn, false) : nullptr)
      s->anchoredBoxes.push_back(id);
  }
}

void AddGroupAndAnchorJson(const HostBox& box, int32_t documentRef, const std::map<int32_t, int32_t>& ids,
                           nlohmann::json& j) {
  if (!box.members.empty()) {
    j["kind"] = "group";
    nlohmann::json members = nlohmann::json::array();
    for (int32_t m : box.members)
      if (auto it = ids.find(m); it != ids.end()) members.push_back(it->second);
    j["members"] = members;
  }
  if (box.anchoredIn != 0) {
    j["anchoredIn"] = {{"story", SavedStoryOfBox(Host::Current(), documentRef, box.anchoredIn)},
                       {"position", box.anchorPosition}};
  }
}

bool AnchorPlace(const HostBox& box, Fixed* x, Fixed* y) {
  const HostBox* textBox = box.anchoredIn != 0 ? Boxes().BoxById(box.anchoredIn) : nullptr;
  if (textBox == nullptr) return false;
  InnerCorner(*textBox, x, y);
  return true;
}

void RegisterClipboardFunctions(Host& host) {
  host.Implement<fn::XTCopyBox>(&CopyBox);
  host.Implement<fn::XTPasteClipboard>(&PasteClipboard);
  host.Implement<fn::XTAnchoredBoxAt>(&AnchoredBoxAt);
}

}  // namespace hostsim
