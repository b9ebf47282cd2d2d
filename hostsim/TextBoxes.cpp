// The stand-in host around text boxes: which text box a box is anchored in (set by the host when
// it pastes a box into text), text moved from one story into another, and redrawing. (Anchored
// boxes at a position: Clipboard.cpp; orientation and the host's mode: BoxStates.cpp;
// recomposing: TextBoxFits.cpp.)
#include "LayoutModel.h"
#include "hostsim/Stories.h"

namespace hostsim {

namespace {

namespace fn = hostapi::fn;

BoxModel& Boxes() { return Host::Current().boxes(); }

// The longest text a story may grow to by a move (as by typing).
constexpr int32_t kMaxMovedStoryLength = 1 << 24;

int32_t TextBoxOfAnchoredBox(int32_t box, int32_t* out) {
  const HostBox* b = Boxes().BoxById(box);
  if (b == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = Boxes().BoxById(b->anchoredIn) != nullptr ? b->anchoredIn : 0;
  return 0;
}

// The units keep their formats (taken into the target's own list) and their tags; the target's
// paragraphs take the formats of their first units again.
int32_t MoveTextToStory(int32_t story, int32_t start, int32_t end, int32_t target, int32_t) {
  StoryModel& stories = Host::Current().stories();
  HostStory* from = stories.ById(story);
  HostStory* to = stories.ById(target);
  if (from == nullptr || to == nullptr) return hostapi::kErrBadId;
  if (from == to || from->document != to->document || start < 0 || start > end || end > from->length() ||
      to->length() > kMaxMovedStoryLength - (end - start))
    return hostapi::kErrBadParam;
  const int32_t at = to->length();
  ++to->revision;
  for (int32_t p = start; p < end; ++p) {
    const size_t i = size_t(p);
    to->text.push_back(from->text[i]);
    to->charFormat.push_back(to->InternChar(from->charFormats[from->charFormat[i]]));
    to->paraFormat.push_back(to->InternPara(from->paraFormats[from->paraFormat[i]]));
    to->tags.push_back(from->tags[i]);
  }
  to->NormaliseParagraphs(at, to->length());
  from->Erase(start, end);
  return 0;
}

int32_t RedrawBox(int32_t box, int32_t, int32_t) {
  return Boxes().BoxById(box) != nullptr ? 0 : hostapi::kErrBadId;
}

// The stand-in host composes text when the document is saved; nothing waits for this.

}  // namespace

void RegisterTextBoxFunctions(Host& host) {
  host.Implement<fn::XTTextBoxOfAnchoredBox>(&TextBoxOfAnchoredBox);
  host.Implement<fn::XTMoveTextToStory>(&MoveTextToStory);
  host.Implement<fn::XTRedrawBox>(&RedrawBox);
}

}  // namespace hostsim
