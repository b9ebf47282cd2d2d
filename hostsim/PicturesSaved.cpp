// A box's picture as the saved document shows it (docs/document.schema.json, box `picture`).
#include <cstdio>
#include <cstring>
#include <optional>

#include "Text.h"
#include "hostsim/Boxes.h"
#include "hostsim/Pictures.h"

namespace hostsim {
namespace {

// Any state outside the five named ones, including a box with no picture state, is written as
// "none".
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

// Divides by kFixedOne, so a value of twice kFixedOne becomes 2.0 points.
double Points(hostapi::Fixed v) { return v / double(hostapi::kFixedOne); }

nlohmann::json ContentJson(const PictureContent& c) {
  // Only content with a positive pixel width counts as a bitmap; otherwise the pixel sizes and
  // resolution are written as null, while width and height are always written.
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

// Copies sizeof(T) bytes from offset at, so unaligned offsets read correctly; there is no bounds
// check, so each caller checks the block size first.
template <typename T>
T Read(const std::vector<uint8_t>& b, size_t at) {
  T v{};
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}

// The link path of a picture path block: encoding, unit count, the units; none when the block
// does not hold the units it counts.
std::optional<std::string> PicturePath(const std::vector<uint8_t>& b) {
  if (b.size() < 8) return std::nullopt;
  const int32_t n = Read<int32_t>(b, 4);
  // Bounding n by (size - 8) / 2 instead of computing n * 2 avoids overflow; a 14-byte block
  // admits at most 3 units, so a count of 4 gives none.
  if (n < 0 || size_t(n) > (b.size() - 8) / 2) return std::nullopt;
  std::u16string units(size_t(n), u'\0');
  std::memcpy(units.data(), b.data() + 8, size_t(n) * 2);
  return Utf16ToUtf8(units);
}

nlohmann::json BlendJson(const std::vector<uint8_t>& b) {
  // Reads fields up to offset 29 and relies on the caller's kBlendTagSize check to keep these
  // reads inside the block; the angle is a fixed value turned into a plain number.
  return {{"named", Read<uint32_t>(b, 0) != 0},  {"shape", Read<int16_t>(b, 4)},
          {"style", Read<int16_t>(b, 6)},        {"angle", Points(Read<int32_t>(b, 10))},
          {"secondColor", Read<int16_t>(b, 26)}, {"multiply", Read<int16_t>(b, 28) != 0}};
}

}  // namespace

nlohmann::json DataTagsJson(const HostBox& box) {
  nlohmann::json j = nlohmann::json::object(), others = nlohmann::json::array();
  for (const auto& [key, b] : box.dataTags) {
    // A known tag whose bytes are too short, or a path block whose count does not fit, falls
    // through to others and is listed there by key and size.
    if (key == kTagMasterItem && b.size() >= 4) {
      j["masterItem"] = Read<int32_t>(b, 0);
    } else if (key == kTagLayer && b.size() >= 4) {
      j["layer"] = Read<int32_t>(b, 0);
    } else if (key == kTagIgnoreWrap && b.size() >= 4) {
      j["ignoreRunaround"] = Read<int32_t>(b, 0) != 0;
    } else if (key == kTagBlend && b.size() >= kBlendTagSize) {
      j["blend"] = BlendJson(b);
    } else if (key == kTagPicturePath && PicturePath(b)) {
      j["picturePath"] = *PicturePath(b);
    } else {
      char text[16];
      std::snprintf(text, sizeof text, "0x%08X", key);
      others.push_back({{"key", text}, {"size", b.size()}});
    }
  }
  if (!others.empty()) j["others"] = others;
  return j;
}

nlohmann::json PictureModel::PictureJson(int32_t box) const {
  // A box without a picture is written from this default picture, so every field still appears;
  // the link state still comes from StateOf for the box itself.
  static const HostPicture kEmpty;
  const HostPicture* p = FindPicture(box);
  if (p == nullptr) p = &kEmpty;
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
