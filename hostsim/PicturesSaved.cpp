// A box's picture as the saved document shows it (docs/document.schema.json, box `picture`).
#include "Text.h"
#include "hostsim/Pictures.h"

namespace hostsim {
namespace {

const char* StateName(int32_t state) {
  switch (state) {
    case hostapi::kPictureStateMissing:
      return "missing";
    case hostapi::kPictureStateModified:
      return "modified";
    case hostapi::kPictureStateOk:
      return "ok";
    case hostapi::kPictureStatePasted:
      return "pasted";
    case hostapi::kPictureStateUnreadable:
      return "unreadable";
    default:
      return "none";
  }
}

double Points(hostapi::Fixed v) { return v / double(hostapi::kFixedOne); }

nlohmann::json ContentJson(const PictureContent& c) {
  const bool bitmap = c.pixelWidth > 0;
  return {{"kind", c.kind},
          {"pixelWidth", bitmap ? nlohmann::json(c.pixelWidth) : nlohmann::json()},
          {"pixelHeight", bitmap ? nlohmann::json(c.pixelHeight) : nlohmann::json()},
          {"resolution", bitmap ? nlohmann::json::array({c.xResolution, c.yResolution}) : nlohmann::json()},
          {"width", c.width},
          {"height", c.height},
          // The converter's grey stand-in: a bitmap of one palette colour.
          {"placeholder", c.kind == "BMP" && c.paletteColors == 1}};
}

}  // namespace

nlohmann::json PictureModel::PictureJson(int32_t box) const {
  const HostPicture* p = FindPicture(box);
  if (p == nullptr) return nullptr;
  nlohmann::json j = {
      {"file", p->link.empty() ? nlohmann::json() : nlohmann::json(p->link)},
      {"linkState", StateName(StateOf(box))},
      {"showsLinkedFile", p->contentFromLink},
      {"fileType", p->fileType == 0 ? nlohmann::json() : nlohmann::json(FourCCText(p->fileType))},
      {"bounds", {Points(p->bounds[0]), Points(p->bounds[1]), Points(p->bounds[2]), Points(p->bounds[3])}},
      {"negative", p->negative != 0},
      {"suppressed", p->suppressed != 0},
      {"maskChannel", p->maskChannel},
      {"content", p->content ? ContentJson(*p->content) : nlohmann::json()}};
  return j;
}

}  // namespace hostsim
