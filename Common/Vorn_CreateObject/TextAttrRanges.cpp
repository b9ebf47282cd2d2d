// The range check of a block's values before they become host settings.
#include <cmath>

#include "Common/ReadInDesign/Swatches.h"
#include "Common/Vorn_CreateObject/TextAttributes.h"

namespace vorn {

namespace {

using hostapi::kFixedOne;

constexpr int32_t kLongestLength = 3456 * kFixedOne;  // 48 inches either way

struct Range {
  int32_t TextAttrBlock::*member;
  int32_t low;
  int32_t high;
  int32_t fallback;
};

// Zero means "not given" for the scales, which the conversion takes as 100 %.
constexpr Range kRanges[] = {
    {&TextAttrBlock::fontSize, hostapi::kMinFontSize, hostapi::kMaxFontSize, 12 * kFixedOne},
    {&TextAttrBlock::horizontalScale, hostapi::kMinScale, hostapi::kMaxScale, kFixedOne},
    {&TextAttrBlock::verticalScale, hostapi::kMinScale, hostapi::kMaxScale, kFixedOne},
    {&TextAttrBlock::tracking, -hostapi::kMaxTrack, hostapi::kMaxTrack, 0},
    {&TextAttrBlock::kerning, -hostapi::kMaxTrack, hostapi::kMaxTrack, 0},
    {&TextAttrBlock::baselineShift, -kLongestLength, kLongestLength, 0},
    {&TextAttrBlock::leftIndent, -kLongestLength, kLongestLength, 0},
    {&TextAttrBlock::rightIndent, -kLongestLength, kLongestLength, 0},
    {&TextAttrBlock::firstLineIndent, -kLongestLength, kLongestLength, 0},
    {&TextAttrBlock::leading, 0, kLongestLength, 0},
    {&TextAttrBlock::spaceBefore, -kLongestLength, kLongestLength, 0},
    {&TextAttrBlock::spaceAfter, -kLongestLength, kLongestLength, 0},
    {&TextAttrBlock::fillTint, 0, kFixedOne, kFixedOne},
    {&TextAttrBlock::strokeTint, 0, kFixedOne, kFixedOne},
    {&TextAttrBlock::ruleAboveWeight, 0, kLongestLength, kFixedOne},
    {&TextAttrBlock::ruleBelowWeight, 0, kLongestLength, kFixedOne},
    {&TextAttrBlock::ruleAboveTint, 0, kFixedOne, kFixedOne},
    {&TextAttrBlock::ruleBelowTint, 0, kFixedOne, kFixedOne},
};

constexpr int32_t TextAttrBlock::*kColors[] = {&TextAttrBlock::fillColor, &TextAttrBlock::strokeColor,
                                               &TextAttrBlock::ruleAboveColor,
                                               &TextAttrBlock::ruleBelowColor};

bool Allowed(int32_t v, const Range& r) {
  if (v == kAttrUnset) return true;
  if (v == 0 && (r.member == &TextAttrBlock::horizontalScale || r.member == &TextAttrBlock::verticalScale)) {
    return true;
  }
  return v >= r.low && v <= r.high;
}

// A colour id the decoded swatches do not know. Without decoded swatches nothing can be said.
bool UnknownColor(ConversionContext* ctx, int32_t uid) {
  if (uid == 0 || uid == kAttrUnset || ctx->recordArrays.swatches == 0) return false;
  SwatchRecord swatch{};
  return FindSwatchById(ctx, &swatch, uid) == 0;
}

}  // namespace

int32_t CheckTextAttrRanges(ConversionContext* ctx, TextAttrBlock* block) {
  int32_t replaced = 0;
  for (const Range& r : kRanges) {
    if (Allowed(block->*r.member, r)) continue;
    block->*r.member = r.fallback;
    ++replaced;
  }
  for (int32_t TextAttrBlock::*member : kColors) {
    if (!UnknownColor(ctx, block->*member)) continue;
    block->*member = 0;
    ++replaced;
  }
  const int32_t tabs = block->tabCount > kMaxTabStops ? kMaxTabStops : block->tabCount;
  for (int32_t i = 0; i < tabs; ++i) {
    const double position = block->tabs[i].position;
    if (std::isfinite(position) && std::fabs(position) <= kLongestLength) continue;
    block->tabs[i].position = 0;
    ++replaced;
  }
  return replaced;
}

}  // namespace vorn
