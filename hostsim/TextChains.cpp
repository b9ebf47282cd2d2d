// The stand-in host's text chains: linking one text box on into another joins the second box's
// chain to the first box's story after the first box, the second story's text (formats, tags and
// anchored boxes with it) following the first story's text.
#include <algorithm>

#include "GroupModel.h"
#include "LayoutModel.h"

namespace hostsim {

namespace {

namespace fn = hostapi::fn;

BoxModel& Boxes() { return Host::Current().boxes(); }

bool IsTextBox(const HostBox* b) {
  return b != nullptr && b->members.empty() && b->anchoredIn == 0 && b->record.contentKind == hostapi::kContentText;
}

int32_t LinkTextBoxes(int32_t from, int32_t to, int16_t flag) {
  if (flag != 0 && flag != 1) return hostapi::kErrBadParam;
  const HostBox* a = Boxes().BoxById(from);
  const HostBox* b = Boxes().BoxById(to);
  if (a == nullptr || b == nullptr) return hostapi::kErrBadId;
  if (!IsTextBox(a) || !IsTextBox(b) || from == to || a->document != b->document) return hostapi::kErrBadParam;
  const SpreadAccess sa = FindSpread(a->spread), sb = FindSpread(b->spread);
  // Master pages link only among themselves, within one master.
  if (!sa || !sb || sa.master != sb.master || sa.where.layout != sb.where.layout) return hostapi::kErrBadParam;
  return Host::Current().stories().LinkBoxes(from, to);
}

}  // namespace

int32_t StoryModel::LinkBoxes(int32_t from, int32_t to) {
  HostStory* first = ForBox(from, true);
  HostStory* second = ForBox(to, true);
  if (first == nullptr || second == nullptr || first == second) return hostapi::kErrBadParam;
  // Only the last box of a chain links on, and only to the first box of another.
  if (first->boxes.back() != from || second->boxes.front() != to) return hostapi::kErrBadParam;
  const int32_t offset = first->length();
  std::vector<uint32_t> chars, paras;
  for (const CharFormat& f : second->charFormats) chars.push_back(first->InternChar(f));
  for (const ParaFormat& f : second->paraFormats) paras.push_back(first->InternPara(f));
  ++first->revision;
  first->text.append(second->text);
  for (uint32_t f : second->charFormat) first->charFormat.push_back(chars[f]);
  for (uint32_t f : second->paraFormat) first->paraFormat.push_back(paras[f]);
  first->tags.append(second->tags);
  for (int32_t id : second->anchoredBoxes) {
    if (HostBox* b = Host::Current().boxes().BoxById(id)) {
      b->anchorPosition += offset;
      first->anchoredBoxes.push_back(id);
    }
  }
  for (int32_t box : second->boxes) {
    first->boxes.push_back(box);
    storyOfBox_[box] = first->id;
  }
  first->overflow = false;
  first->NormaliseParagraphs(std::max(offset - 1, 0), first->length());
  stories_.erase(second->id);
  return 0;
}

void StoryModel::JoinChain(int32_t box, int32_t chainBox) {
  HostStory* target = ForBox(chainBox, false);
  if (target == nullptr) return;
  if (HostStory* own = ForBox(box, false)) {
    if (own == target) return;
    std::erase(own->boxes, box);
    if (own->boxes.empty()) stories_.erase(own->id);
  }
  storyOfBox_[box] = target->id;
  target->boxes.push_back(box);
}

void StoryModel::FormChain(const std::vector<int32_t>& boxes) {
  HostStory* target = boxes.empty() ? nullptr : ForBox(boxes.front(), false);
  if (target == nullptr) return;
  for (size_t i = 1; i < boxes.size(); ++i) JoinChain(boxes[i], boxes.front());
  std::vector<int32_t> order;
  for (int32_t b : boxes)
    if (std::find(target->boxes.begin(), target->boxes.end(), b) != target->boxes.end()) order.push_back(b);
  for (int32_t b : target->boxes)
    if (std::find(order.begin(), order.end(), b) == order.end()) order.push_back(b);
  target->boxes = std::move(order);
}

void RegisterTextChainFunctions(Host& host) { host.Implement<fn::XTLinkTextBoxes>(&LinkTextBoxes); }

}  // namespace hostsim
