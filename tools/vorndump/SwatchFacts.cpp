/*
 * Turns the two swatch record arrays of a conversion context into plain SwatchFact values, then
 * writes them as text lines or as a JSON array. ReadSwatchFacts reads the first array and then the
 * second, tagging each record with list 1 or 2, so the output keeps that order. Fact copies each
 * record, turning text records into UTF-8, tags into text and kind codes into names, and Inks
 * copies the record's ink handle. Each handle is locked only while its elements are copied, so the
 * facts hold no pointers into the context. PrintSwatches and SwatchesJson only read the finished
 * vector.
 */
#include "SwatchFacts.h"

#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/Swatches.h"
#include "framework/KVPathText.h"

namespace vorndump {

namespace {

std::string Utf8(const vorn::TextRec& rec) {
  // Converts only the units the record reports as in use, not the whole units buffer.
  return vorn::PathUnitsToText(rec.units, vorn::TextRecUnitsInUse(&rec));
}

// A zero tag gives an empty string, which PrintSwatches shows as "no model" and leaves out for the
// library model.
std::string TagText(int32_t tag) { return tag == 0 ? std::string() : vorn::SwatchTagText(tag); }

// Any kind code outside the four named ones is reported as "none".
const char* KindName(int32_t kind) {
  switch (kind) {
    case vorn::kColorKindRGB:
      return "RGB";
    case vorn::kColorKindCMYK:
      return "CMYK";
    case vorn::kColorKindLab:
      return "Lab";
    case vorn::kColorKindMixedInk:
      return "mixed ink";
    default:
      return "none";
  }
}

// RGB gives three values from rgb, and Lab gives three values read from the first three cmyk
// slots. Every other kind, mixed ink and none included, gives all four cmyk slots.
std::vector<int32_t> Components(const vorn::SwatchRecord& s) {
  if (s.colorKind == vorn::kColorKindRGB) return {s.rgb[0], s.rgb[1], s.rgb[2]};
  if (s.colorKind == vorn::kColorKindLab) return {s.cmyk[0], s.cmyk[1], s.cmyk[2]};
  return {s.cmyk[0], s.cmyk[1], s.cmyk[2], s.cmyk[3]};
}

// The handle is locked only when it holds elements, so an empty ink list yields an empty vector
// with no lock or unlock. The unlock is also skipped when the lock returned null.
std::vector<std::pair<int32_t, double>> Inks(vorn::MemHandle h) {
  std::vector<std::pair<int32_t, double>> out;
  const int32_t n = vorn::MemHandleCount(h);
  const auto* inks = n > 0 ? static_cast<const vorn::SwatchInk*>(vorn::LockMemHandle(h)) : nullptr;
  for (int32_t i = 0; inks != nullptr && i < n; ++i) out.emplace_back(inks[i].inkUid, inks[i].fraction);
  if (inks != nullptr) vorn::UnlockMemHandle(h);
  return out;
}

// Copies field by field. Flags stored as integers become bools by comparing with zero, so any
// nonzero value counts as set.
SwatchFact Fact(int32_t list, const vorn::SwatchRecord& s) {
  SwatchFact f;
  f.list = list;
  f.uid = s.uid;
  f.classId = s.classId;
  f.unknownClass = s.unknownClass != 0;
  f.name = Utf8(s.name);
  f.model = TagText(s.modelTag);
  f.kind = KindName(s.colorKind);
  f.components = Components(s);
  f.tint = s.tint;
  f.spot = s.singleInk != 0;
  f.none = s.noColor != 0;
  f.type = s.swatchType;
  f.libraryCode = s.libraryCode;
  f.library = Utf8(s.libraryName);
  f.libraryModel = TagText(s.libraryModelTag);
  f.baseColor = s.baseColor;
  f.gradient = s.isGradient != 0;
  f.stops = s.gradientStops;
  f.ends[0] = s.gradientEnds[0];
  f.ends[1] = s.gradientEnds[1];
  f.shape = s.gradientShape;
  f.inks = Inks(s.inks);
  return f;
}

void AddList(std::vector<SwatchFact>& out, int32_t list, vorn::MemHandle h) {
  const int32_t n = vorn::MemHandleCount(h);
  // A list is skipped whole when it is empty or when its element size differs from SwatchRecord,
  // so records of another layout are never read as swatches.
  if (n <= 0 || vorn::MemHandleElementSize(h) != int32_t(sizeof(vorn::SwatchRecord))) return;
  const auto* records = static_cast<const vorn::SwatchRecord*>(vorn::LockMemHandle(h));
  for (int32_t i = 0; records != nullptr && i < n; ++i) out.push_back(Fact(list, records[i]));
  if (records != nullptr) vorn::UnlockMemHandle(h);
}

}  // namespace

std::vector<SwatchFact> ReadSwatchFacts(const vorn::ConversionContext& ctx) {
  std::vector<SwatchFact> out;
  // Order matters: list 1 records come first, and PrintSwatches calls them swatch and anything
  // with another list value ink.
  AddList(out, 1, ctx.recordArrays.swatches);
  AddList(out, 2, ctx.recordArrays.secondSwatches);
  return out;
}

void PrintSwatches(std::ostream& out, const std::vector<SwatchFact>& swatches) {
  // An empty vector prints the heading followed by " none" and nothing else.
  out << "  swatches:" << (swatches.empty() ? " none" : "") << "\n";
  for (const SwatchFact& s : swatches) {
    out << "    " << (s.list == 1 ? "swatch" : "ink") << " uid " << s.uid << " class " << s.classId
        << (s.unknownClass ? " (no colour class)" : "") << " \"" << s.name << "\": ";
    out << (s.model.empty() ? "no model" : s.model) << " " << s.kind;
    for (int32_t c : s.components) out << " " << c;
    out << ", tint " << s.tint << ", type " << s.type;
    if (s.spot) out << ", spot";
    if (s.none) out << ", the None swatch";
    if (!s.library.empty()) out << ", library " << s.library;
    if (!s.libraryModel.empty()) out << " (" << s.libraryModel << ")";
    // A zero baseColor means no base; any other value is printed as the colour the tint is of.
    if (s.baseColor != 0) out << ", tint of " << s.baseColor;
    if (s.gradient) {
      out << ", gradient of " << s.stops << " stops " << s.ends[0] << ".." << s.ends[1] << " shape "
          << s.shape;
    }
    for (const auto& [ink, fraction] : s.inks) out << ", ink " << ink << " x " << fraction;
    out << "\n";
  }
}

nlohmann::json SwatchesJson(const std::vector<SwatchFact>& swatches) {
  nlohmann::json out = nlohmann::json::array();
  for (const SwatchFact& s : swatches) {
    nlohmann::json inks = nlohmann::json::array();
    for (const auto& [ink, fraction] : s.inks) inks.push_back({{"uid", ink}, {"fraction", fraction}});
    // The keys follow the SwatchFact fields except colorClass, which is the inverse of
    // unknownClass. Empty model and library strings are written as empty strings, not left out.
    out.push_back({{"list", s.list},
                   {"uid", s.uid},
                   {"class", s.classId},
                   {"colorClass", !s.unknownClass},
                   {"name", s.name},
                   {"model", s.model},
                   {"kind", s.kind},
                   {"components", s.components},
                   {"tint", s.tint},
                   {"spot", s.spot},
                   {"none", s.none},
                   {"type", s.type},
                   {"libraryCode", s.libraryCode},
                   {"library", s.library},
                   {"libraryModel", s.libraryModel},
                   {"baseColor", s.baseColor},
                   {"gradient", s.gradient},
                   {"gradientStops", s.stops},
                   {"gradientEnds", {s.ends[0], s.ends[1]}},
                   {"gradientShape", s.shape},
                   {"inks", inks}});
  }
  return out;
}

}  // namespace vorndump
