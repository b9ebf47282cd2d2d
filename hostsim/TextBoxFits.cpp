// The stand-in host's functions around fitting text boxes to their text: where a box lies, text
// chains, line records, where a character stands and recomposition, boxes anchored in text, and
// stand-ins of the Table XTension's questions about boxes.
#include <algorithm>
#include <cstring>
#include <optional>

#include "LayoutModel.h"
#include "hostsim/TextLayout.h"

namespace hostsim {

namespace {

namespace fn = hostapi::fn;
using hostapi::HostHandle;

BoxModel& Boxes() { return Host::Current().boxes(); }

// A text box is a known box with no members and text content; anything else gives null.
HostBox* TextBox(int32_t box) {
  HostBox* b = Boxes().BoxById(box);
  return b != nullptr && b->members.empty() && b->record.contentKind == hostapi::kContentText ? b : nullptr;
}

// The box `step` places from the box in its chain, 0 at the chain's end or for a box of no chain.
int32_t ChainNeighbour(int32_t box, int step) {
  // An unknown box, or one in no story, has no neighbour.
  if (Boxes().BoxById(box) == nullptr) return 0;
  const HostStory* s = Host::Current().stories().ForBox(box, false);
  if (s == nullptr) return 0;
  const auto at = std::find(s->boxes.begin(), s->boxes.end(), box);
  // The box's index in its story's chain plus step; any index outside the chain gives 0.
  const ptrdiff_t i = (at - s->boxes.begin()) + step;
  return i >= 0 && i < ptrdiff_t(s->boxes.size()) ? s->boxes[size_t(i)] : 0;
}

int32_t NextChainBox(int32_t box) { return ChainNeighbour(box, 1); }
int32_t PreviousChainBox(int32_t box) { return ChainNeighbour(box, -1); }

int32_t GetSpreadPages(int32_t doc, int32_t spread, HostHandle* out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = 0;
  const LayoutAccess a = FindLayout(doc);
  if (!a) return hostapi::kErrBadId;
  HostSpread* s = SpreadAt(a.content(), false, spread);
  if (s == nullptr) return hostapi::kErrBadParam;
  const int32_t first = FirstPageOf(a.content(), false, spread);
  // One int16_t page number per page of the spread, counting up from its first page: a spread
  // starting at page 5 with two pages holds 5 and 6, in native byte order.
  std::vector<uint8_t> bytes(s->pages.size() * sizeof(int16_t));
  for (size_t i = 0; i < s->pages.size(); ++i) {
    const int16_t number = int16_t(first + int32_t(i));
    std::memcpy(bytes.data() + i * sizeof number, &number, sizeof number);
  }
  *out = Boxes().NewHandle(std::move(bytes));
  return 0;
}

// ---- Line records and recomposition ----

int32_t GetLineRecords(const int32_t* box, const int32_t* zero, int32_t, int32_t, HostHandle* out) {
  // Only the pointers are checked; *zero and the two int arguments are never read.
  if (out == nullptr || box == nullptr || zero == nullptr) return hostapi::kErrBadParam;
  *out = 0;
  if (TextBox(*box) == nullptr) return hostapi::kErrBadId;
  Host& host = Host::Current();
  HostStory* s = host.stories().ForBox(*box, true);
  if (s == nullptr) return hostapi::kErrBadId;
  *out = Boxes().NewHandle(host.textLayout().LineRecords(host, *s, *box));
  return 0;
}

int32_t GetLineRecord(int32_t box, int32_t line, hostapi::HostLineRecord* out,
                      hostapi::HostLineRecord* next) {
  if (out == nullptr) return hostapi::kErrBadParam;
  if (TextBox(box) == nullptr) return hostapi::kErrBadId;
  Host& host = Host::Current();
  HostStory* s = host.stories().ForBox(box, true);
  if (s == nullptr) return hostapi::kErrBadId;
  const std::vector<uint8_t> records = host.textLayout().LineRecords(host, *s, box);
  const int64_t lines = int64_t(records.size() / sizeof *out) - 1;  // the end record is no line
  if (line < 0 || line >= lines) return hostapi::kErrBadParam;
  std::memcpy(out, records.data() + size_t(line) * sizeof *out, sizeof *out);
  if (next != nullptr) std::memcpy(next, records.data() + size_t(line + 1) * sizeof *next, sizeof *next);
  return 0;
}

// ---- Where a character stands ----

int32_t GetCharPlace(int32_t box, int32_t position, hostapi::HostCharPlace* out, int32_t* line, int32_t* flag,
                     int32_t) {
  // Outputs are reset before any check, so flag 0 and line −1 mean no place was given.
  if (out == nullptr || line == nullptr || flag == nullptr) return hostapi::kErrBadParam;
  *out = {};
  *line = -1;
  *flag = 0;
  if (TextBox(box) == nullptr) return hostapi::kErrBadId;
  Host& host = Host::Current();
  HostStory* s = host.stories().ForBox(box, true);
  if (s == nullptr) return hostapi::kErrBadId;
  // position may equal the length, the place after the last character.
  if (position < 0 || position > s->length()) return hostapi::kErrBadParam;
  const std::optional<CharacterPlace> place = host.textLayout().PlaceOf(host, *s, box, position);
  // A position the composer places nowhere still succeeds, with flag left 0.
  if (!place) return 0;
  *out = {ToFixed(place->textLeft), ToFixed(place->baseline), ToFixed(place->offset),
          ToFixed(place->advance)};
  *line = place->line;
  *flag = 1;
  return 0;
}

int32_t MarkTextChanged(int32_t story, int32_t start, int32_t end, int32_t, int32_t) {
  Host& host = Host::Current();
  const HostStory* s = host.stories().ById(story);
  if (s == nullptr) return hostapi::kErrBadId;
  // The range is only checked; the whole story is marked, and nothing is composed until
  // RecomposeChanged.
  if (start < 0 || start > end || end > s->length()) return hostapi::kErrBadParam;
  host.textLayout().MarkChanged(story);
  return 0;
}

// Composes every story marked since the last call; the argument is unused.
int32_t RecomposeChanged(int32_t) {
  Host& host = Host::Current();
  host.textLayout().ComposeChanged(host);
  return 0;
}

int32_t RecalcDocument(int32_t doc, int32_t) {
  Host& host = Host::Current();
  const LayoutAccess a = FindLayout(doc);
  if (!a) return hostapi::kErrBadId;
  // Composes every story of the document found through its layout.
  host.textLayout().ComposeDocument(host, a.doc->ref);
  return 0;
}

// ---- Boxes anchored in text ----

int32_t ContainingBox(int32_t box) {
  const HostBox* b = Boxes().BoxById(box);
  // The stored anchoredIn counts only while that box still exists; otherwise 0.
  return b != nullptr && Boxes().BoxById(b->anchoredIn) != nullptr ? b->anchoredIn : 0;
}

// The boxes anchored in a box's text, by their positions: looked up in its story's list, not
// among all the document's boxes.
std::vector<int32_t> AnchoredIn(int32_t box) {
  // Pairs sort by position, then by box id.
  std::vector<std::pair<int32_t, int32_t>> found;  // position, box
  const HostStory* story = box != 0 ? Host::Current().stories().ForBox(box, false) : nullptr;
  // Box 0 or a box with no story finds nothing; of the story's list, only boxes whose anchoredIn
  // is this very box are kept.
  for (int32_t id : story != nullptr ? story->anchoredBoxes : std::vector<int32_t>{}) {
    const HostBox* b = Boxes().BoxById(id);
    if (b != nullptr && b->anchoredIn == box) found.emplace_back(b->anchorPosition, id);
  }
  std::sort(found.begin(), found.end());
  std::vector<int32_t> out;
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

int32_t HasAnchoredBoxes(int32_t box) {
  return Boxes().BoxById(box) != nullptr && !AnchoredIn(box).empty() ? 1 : 0;
}

int32_t GetAnchoredBoxes(int32_t box, HostHandle h) {
  if (Boxes().BoxById(box) == nullptr) return hostapi::kErrBadId;
  HostMemoryBlock* block = Boxes().HandleFor(h);
  if (block == nullptr) return hostapi::kErrBadId;
  // A locked block is refused before anything is read or resized.
  if (block->locks > 0) return hostapi::kErrBadParam;  // a locked block cannot be resized
  const std::vector<int32_t> ids = AnchoredIn(box);
  // The block becomes exactly one native int32_t per id; no anchored boxes leaves it empty.
  block->bytes.resize(ids.size() * sizeof(int32_t));
  if (!ids.empty()) std::memcpy(block->bytes.data(), ids.data(), block->bytes.size());
  return 0;
}

int32_t IsXTensionBox(int32_t box) {
  const HostBox* b = Boxes().BoxById(box);
  return b != nullptr && b->xtensionContent ? 1 : 0;
}

int32_t GetTableFlowFlag(int32_t box, uint8_t* out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = 0;
  const HostBox* b = Boxes().BoxById(box);
  // A box that is not the XTension's gives a bad id, with *out left 0.
  if (b == nullptr || !b->xtensionContent) return hostapi::kErrBadId;
  *out = 1;  // the stand-in's tables never hold back the text around them
  return 0;
}

int32_t IsTextBox(int32_t box) { return TextBox(box) != nullptr ? 1 : 0; }

}  // namespace

// Each function fills the host's slot of the same name; the box state functions are registered
// last.
void RegisterTextBoxFitFunctions(Host& host) {
  host.Implement<fn::XTNextChainBox>(&NextChainBox);
  host.Implement<fn::XTPreviousChainBox>(&PreviousChainBox);
  host.Implement<fn::XTGetSpreadPages>(&GetSpreadPages);
  host.Implement<fn::XTGetLineRecords>(&GetLineRecords);
  host.Implement<fn::XTGetLineRecord>(&GetLineRecord);
  host.Implement<fn::XTGetCharPlace>(&GetCharPlace);
  host.Implement<fn::XTMarkTextChanged>(&MarkTextChanged);
  host.Implement<fn::XTRecomposeChanged>(&RecomposeChanged);
  host.Implement<fn::XTRecalcDocument>(&RecalcDocument);
  host.Implement<fn::XTContainingBox>(&ContainingBox);
  host.Implement<fn::XTHasAnchoredBoxes>(&HasAnchoredBoxes);
  host.Implement<fn::XTGetAnchoredBoxes>(&GetAnchoredBoxes);
  host.Implement<fn::XTIsXTensionBox>(&IsXTensionBox);
  host.Implement<fn::XTGetTableFlowFlag>(&GetTableFlowFlag);
  host.Implement<fn::XTIsTextBox>(&IsTextBox);
  RegisterBoxStateFunctions(host);
}

}  // namespace hostsim
