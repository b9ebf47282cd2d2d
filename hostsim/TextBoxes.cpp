// The stand-in host around text boxes: which text box a box is anchored in (set by the host when
// it pastes a box into text), a box's orientation, the host's mode, redrawing and recomposing.
#include "LayoutModel.h"

namespace hostsim {

namespace {

namespace fn = hostapi::fn;

BoxModel& Boxes() { return Host::Current().boxes(); }

int32_t TextBoxOfAnchoredBox(int32_t box, int32_t* out) {
  const HostBox* b = Boxes().BoxById(box);
  if (b == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = Boxes().BoxById(b->anchoredIn) != nullptr ? b->anchoredIn : 0;
  return 0;
}

int32_t AnchoredBoxAt(int32_t, int32_t position, int32_t textBox) {
  for (const auto& [id, b] : Boxes().boxes())
    if (textBox != 0 && b.anchoredIn == textBox && b.anchorPosition == position) return id;
  return 0;
}

int32_t GetBoxOrientation(int32_t box, int32_t* out) {
  if (Boxes().BoxById(box) == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = 0;  // the stand-in host sets every box's content horizontally
  return 0;
}

int32_t SetHostMode(int32_t mode) {
  if (mode != 0 && mode != 1) return hostapi::kErrBadParam;
  Host::Current().app().hostMode = mode;
  return 0;
}

int32_t GetHostMode(int32_t* out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = Host::Current().app().hostMode;
  return 0;
}

int32_t RedrawBox(int32_t box, int32_t, int32_t) {
  return Boxes().BoxById(box) != nullptr ? 0 : hostapi::kErrBadId;
}

// The stand-in host composes text when the document is saved; nothing waits for this.
int32_t RecomposeChanged(int32_t) { return 0; }

}  // namespace

void RegisterTextBoxFunctions(Host& host) {
  host.Implement<fn::XTTextBoxOfAnchoredBox>(&TextBoxOfAnchoredBox);
  host.Implement<fn::XTAnchoredBoxAt>(&AnchoredBoxAt);
  host.Implement<fn::XTGetBoxOrientation>(&GetBoxOrientation);
  host.Implement<fn::XTSetHostMode>(&SetHostMode);
  host.Implement<fn::XTGetHostMode>(&GetHostMode);
  host.Implement<fn::XTRedrawBox>(&RedrawBox);
  host.Implement<fn::XTRecomposeChanged>(&RecomposeChanged);
}

}  // namespace hostsim
