// The range check of a block's values before they become host settings.
#include "Common/Vorn_CreateObject/TextAttrRanges.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Common/ReadInDesign/Swatches.h"
#include "Common/Vorn_CreateObject/Colors.h"
#include "Common/dbgLogger/dbgLogger.h"

namespace vorn {

namespace {

using hostapi::kFixedOne;

// Lengths are 16.16 fixed values, like every bound in kRanges. kNoSizeGiven is what Adjusted gives
// a font size of 0, which Takes refuses even though 0 may lie within its range.
constexpr int32_t kLongestLength = 3456 * kFixedOne;  // 48 inches either way
constexpr int32_t kNoSizeGiven = 12 * kFixedOne;      // what a size of 0 becomes

// How a member's 16.16 value reads in the log.
enum class Unit { kPoints, kPercent, kEm200 };

// One checked member of TextAttrBlock, reached through a pointer to member so that one loop reads
// and writes each of them, with the name and unit used in the log and the inclusive bounds [low,
// high] the host takes.
struct Range {
  int32_t TextAttrBlock::*member;
  const char* name;
  Unit unit;
  int32_t low;
  int32_t high;
};

// The rows are checked in this order, and their changes are logged in the same order. Example: a
// fillTint of 1.5 × kFixedOne is above the high bound kFixedOne, so it becomes kFixedOne and the
// log reads "text shade 150 % became 100 % (the host takes 0 % to 100 %)".
constexpr Range kRanges[] = {
    {&TextAttrBlock::fontSize, "size", Unit::kPoints, hostapi::kMinFontSize, hostapi::kMaxFontSize},
    {&TextAttrBlock::horizontalScale, "horizontal scale", Unit::kPercent, hostapi::kMinScale, hostapi::kMaxScale},
    {&TextAttrBlock::verticalScale, "vertical scale", Unit::kPercent, hostapi::kMinScale, hostapi::kMaxScale},
    {&TextAttrBlock::tracking, "tracking", Unit::kEm200, -hostapi::kMaxTrack, hostapi::kMaxTrack},
    {&TextAttrBlock::kerning, "kerning", Unit::kEm200, -hostapi::kMaxTrack, hostapi::kMaxTrack},
    {&TextAttrBlock::baselineShift, "baseline shift", Unit::kPoints, -kLongestLength, kLongestLength},
    {&TextAttrBlock::leftIndent, "left indent", Unit::kPoints, -kLongestLength, kLongestLength},
    {&TextAttrBlock::rightIndent, "right indent", Unit::kPoints, -kLongestLength, kLongestLength},
    {&TextAttrBlock::firstLineIndent, "first-line indent", Unit::kPoints, -kLongestLength, kLongestLength},
    {&TextAttrBlock::leading, "leading", Unit::kPoints, 0, kLongestLength},
    {&TextAttrBlock::spaceBefore, "space before", Unit::kPoints, -kLongestLength, kLongestLength},
    {&TextAttrBlock::spaceAfter, "space after", Unit::kPoints, -kLongestLength, kLongestLength},
    {&TextAttrBlock::fillTint, "text shade", Unit::kPercent, 0, kFixedOne},
    {&TextAttrBlock::strokeTint, "stroke shade", Unit::kPercent, 0, kFixedOne},
    {&TextAttrBlock::ruleAboveWeight, "rule above weight", Unit::kPoints, 0, kLongestLength},
    {&TextAttrBlock::ruleBelowWeight, "rule below weight", Unit::kPoints, 0, kLongestLength},
    {&TextAttrBlock::ruleAboveTint, "rule above shade", Unit::kPercent, 0, kFixedOne},
    {&TextAttrBlock::ruleBelowTint, "rule below shade", Unit::kPercent, 0, kFixedOne},
};

// The colour members, each a swatch id, checked only against the decoded swatches and never
// against bounds.
struct ColorMember {
  int32_t TextAttrBlock::*member;
  const char* name;
};
constexpr ColorMember kColors[] = {{&TextAttrBlock::fillColor, "text colour"},
                                   {&TextAttrBlock::strokeColor, "stroke colour"},
                                   {&TextAttrBlock::ruleAboveColor, "rule above colour"},
                                   {&TextAttrBlock::ruleBelowColor, "rule below colour"}};

// Zero means "not given" for the scales, which the conversion takes as 100 %.
bool NotGiven(int32_t v, const Range& r) {
  // kAttrUnset is skipped for every member, but a 0 only for the two scales, so a font size of 0
  // still falls through to Takes and Adjusted.
  if (v == kAttrUnset) return true;
  return v == 0 && (r.member == &TextAttrBlock::horizontalScale || r.member == &TextAttrBlock::verticalScale);
}

// Both ends are inclusive. A font size of 0 is refused even where low would allow it, so it gets
// replaced.
bool Takes(int32_t v, const Range& r) {
  return v >= r.low && v <= r.high && !(v == 0 && r.member == &TextAttrBlock::fontSize);
}

// Called only for a refused value, so clamping gives the nearer bound: a kerning of -600 ×
// kFixedOne becomes -kMaxTrack.
int32_t Adjusted(int32_t v, const Range& r) {
  if (v == 0 && r.member == &TextAttrBlock::fontSize) return kNoSizeGiven;
  return std::clamp(v, r.low, r.high);
}

// Takes a double so the tab positions, which are doubles, read the same way. A tracking of 250 ×
// kFixedOne reads "250/200 em", and a scale of 0x18000 reads "150 %".
std::string Shown(double fixed, Unit unit) {
  switch (unit) {
    case Unit::kPercent:
      return FormatString("%g %%", fixed * 100.0 / kFixedOne);
    case Unit::kEm200:
      return FormatString("%g/200 em", fixed / kFixedOne);
    case Unit::kPoints:
      break;
  }
  return FormatString("%g pt", fixed / kFixedOne);
}

// A colour id the decoded swatches do not know. Without decoded swatches nothing can be said.
bool UnknownColor(ConversionContext* ctx, int32_t uid) {
  if (uid == 0 || uid == kAttrUnset || ctx->recordArrays.swatches == 0) return false;
  SwatchRecord swatch{};
  return FindSwatchById(ctx, &swatch, uid) == 0;
}

// Collects the log texts of one check, joined by "; ", and counts them; the count is what callers
// receive.
class Changes {
 public:
  void Add(const std::string& text) {
    text_ += text_.empty() ? "" : "; ";
    text_ += text;
    ++count_;
  }
  int32_t count() const { return count_; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  int32_t count_ = 0;
};

}  // namespace

// Ranges first, then colours, then tabs, all written back into the block. The answer is the number
// of changed values, whether or not anything is logged.
int32_t CheckTextAttrRanges(ConversionContext* ctx, TextAttrBlock* block, std::string_view owner) {
  Changes changes;
  for (const Range& r : kRanges) {
    const int32_t v = block->*r.member;
    if (NotGiven(v, r) || Takes(v, r)) continue;
    block->*r.member = Adjusted(v, r);
    changes.Add(FormatString("%s %s became %s (the host takes %s to %s)", r.name, Shown(v, r.unit).c_str(),
                             Shown(block->*r.member, r.unit).c_str(), Shown(r.low, r.unit).c_str(),
                             Shown(r.high, r.unit).c_str()));
  }
  for (const ColorMember& c : kColors) {
    const int32_t uid = block->*c.member;
    if (!UnknownColor(ctx, uid)) continue;
    // A colour that no swatch knows becomes 0, no colour.
    block->*c.member = 0;
    changes.Add(FormatString("%s %d is no colour of the document: none", c.name, int(uid)));
  }
  // Only the first kMaxTabStops tabs are looked at, even if tabCount claims more; a negative count
  // checks none.
  const int32_t tabs = std::min(block->tabCount, kMaxTabStops);
  for (int32_t i = 0; i < tabs; ++i) {
    double& position = block->tabs[i].position;
    // Positions are 16.16 values held as doubles. A NaN or infinite position cannot be clamped, so
    // it becomes 0; a finite one beyond the length bounds is clamped.
    if (std::isfinite(position) && std::fabs(position) <= kLongestLength) continue;
    const double was = position;
    position = std::isfinite(position) ? std::clamp<double>(position, -kLongestLength, kLongestLength) : 0.0;
    changes.Add(FormatString("tab %d at %s became %s", int(i + 1), Shown(was, Unit::kPoints).c_str(),
                             Shown(position, Unit::kPoints).c_str()));
  }
  // With an empty owner the block is still adjusted; only the log entry is left out.
  if (changes.count() > 0 && !owner.empty()) {
    VORN_LOG("Style sheet \"%.*s\": values beyond the host's limits: %s", int(owner.size()), owner.data(),
             changes.text().c_str());
  }
  return changes.count();
}

// The form without an owner: it adjusts and counts but never logs.
int32_t CheckTextAttrRanges(ConversionContext* ctx, TextAttrBlock* block) {
  return CheckTextAttrRanges(ctx, block, {});
}

namespace {

// A stroke colour that is a colour of the document's swatches (not the None swatch): the text
// shows a stroke. Asks nothing of the host and adds no swatch.
bool ShowsStroke(ConversionContext* ctx, int32_t color) {
  // Ids of 0 or below, kAttrUnset, and a document without decoded swatches show no stroke. The
  // list lock is held only while the found record is read.
  if (color <= 0 || color == kAttrUnset || ctx->recordArrays.swatches == 0) return false;
  const SwatchListLock list(ctx->recordArrays.swatches);
  const SwatchRecord* swatch = list.Find(color);
  return swatch != nullptr && swatch->noColor == 0;
}

}  // namespace

std::vector<std::string> ValuesTheHostCannotHold(ConversionContext* ctx, const TextAttrBlock* block,
                                                 bool paragraph) {
  std::vector<std::string> values;
  // keepWithNext is a count of lines; a count of 1 fits the host's on/off keep and is not
  // reported.
  const int32_t lines = block->keepWithNext;
  if (paragraph && lines >= 2 && lines != kAttrUnset) {
    values.push_back(FormatString(
        "keep with next %d lines became keep with next (the host keeps no line count)", int(lines)));
  }
  const int32_t weight = block->strokeWeight;
  // A weight is reported only when a stroke would show, so a weight left on text without a stroke
  // colour goes unmentioned.
  if (weight > 0 && weight != kAttrUnset && ShowsStroke(ctx, block->strokeColor)) {
    values.push_back(FormatString("stroke weight %s reaches nothing (the host's text has no stroke weight)",
                                  Shown(weight, Unit::kPoints).c_str()));
  }
  return values;
}

// Texts found in `said` are dropped, but duplicates within `values` itself are each kept.
void LogValuesTheHostCannotHold(const std::vector<std::string>& values, std::string_view owner,
                                const std::vector<std::string>& said) {
  Changes changes;
  for (const std::string& v : values) {
    if (std::find(said.begin(), said.end(), v) == said.end()) changes.Add(v);
  }
  if (changes.count() == 0) return;
  VORN_LOG("%.*s: values the host cannot hold: %s", int(owner.size()), owner.data(), changes.text().c_str());
}

}  // namespace vorn
