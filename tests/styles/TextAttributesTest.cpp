// The host records of a decoded block: character conversion (scale, baseline, style bits,
// default record), paragraph conversion (flags, alignment, rules, language) and the font mapping
// to system faces and missing fonts.
#include <cmath>

#include "Common/Vorn_CreateObject/TextAttrRanges.h"
#include "Common/Vorn_CreateObject/TextAttributes.h"
#include "framework/FontLookup.h"
#include "readdriver/ReadDriverTestSupport.h"
#include "styles/StyleFixture.h"

namespace vorn::test {
namespace {

using hostapi::kFixedOne;

// Each test works on the conversion context read from a style document that declares three font
// families; the family ids it returns pick those families in blocks.
class TextAttributesTest : public ReadDriverTest {
 protected:
  void SetUp() override {
    // The base fixture is set up before the document is built and read.
    ReadDriverTest::SetUp();
    StyleDocument doc(5);
    arial_ = doc.AddFontFamily("Arial", {"Regular", "Bold", "Italic"}, 0);
    minion_ = doc.AddFontFamily("Minion Pro", {"Regular", "Bold"}, 7);  // an index past its faces
    gill_ = doc.AddFontFamily("Gill Sans", {"Light"}, 0);
    // The font mapping test depends on these three families: Arial and Gill Sans exist as system
    // faces, and Minion Pro is missing.
    ctx_ = &ReadModel(doc.Bytes());
  }

  // A block with a size and both scales at 100 %.
  static TextAttrBlock Block() {
    // Zero-initialised, so every attribute a test does not set is 0.
    TextAttrBlock b{};
    b.fontSize = 10 * kFixedOne;
    b.horizontalScale = b.verticalScale = kFixedOne;
    b.fillTint = kFixedOne;
    // Style bits start at -1. The font test checks that mapping overwrites them and that a -1 left
    // in the block does not reach the record.
    b.fontStyleBits = -1;
    return b;
  }

  // Converts a copy of the block, so the caller's block stays as it was whatever the conversion
  // writes into it.
  HostCharRecord Character(TextAttrBlock b) {
    HostCharRecord r{};
    ConvertCharacterAttributes(ctx_, &b, &r);
    return r;
  }

  // A name missing from the host's font list yields 0.
  int16_t HostId(const std::string& name) { return host_->host().fonts().IdForName(name).value_or(0); }

  ConversionContext* ctx_ = nullptr;
  int32_t arial_ = 0, minion_ = 0, gill_ = 0;
};

TEST_F(TextAttributesTest, TextWithoutSizeOrScaleGetsTheDefaultRecordAndCountsAProblem) {
  TextAttrBlock noSize = Block();
  noSize.fontSize = 0;
  TextAttrBlock noScale = Block();
  noScale.horizontalScale = noScale.verticalScale = 0;
  for (const TextAttrBlock& b : {noSize, noScale}) {
    // The count is read before each block, so each bad block must add exactly one problem.
    const int32_t before = ctx_->problemFlags.textProblems;
    const HostCharRecord r = Character(b);
    EXPECT_EQ(r.fontId, hostapi::kFirstSystemFontId);
    EXPECT_EQ(r.size, 12 * kFixedOne);
    EXPECT_EQ(r.scale, kFixedOne);
    EXPECT_EQ(r.colorIndex, 1);
    EXPECT_EQ(ctx_->problemFlags.textProblems, before + 1);
  }
}

TEST_F(TextAttributesTest, ScaleIsVerticalOnlyWhenTheHorizontalOneIsFull) {
  const struct {
    int32_t h, v, scale;
    bool vertical;
  } cases[] = {{kFixedOne, 78643, 78643, true}, {52428, kFixedOne, 52428, false},
               {52428, 78643, 52428, false},    {kFixedOne, 0, kFixedOne, false},
               {0, 78643, kFixedOne, false},    {kFixedOne, kFixedOne, kFixedOne, false}};
  // With horizontal at kFixedOne and a vertical value above it, the vertical value is the scale
  // and the flag is set. A horizontal below full wins even when a vertical one is given. A zero on
  // either side gives kFixedOne with no flag, and so do both at kFixedOne.
  for (const auto& c : cases) {
    TextAttrBlock b = Block();
    b.horizontalScale = c.h;
    b.verticalScale = c.v;
    const HostCharRecord r = Character(b);
    EXPECT_EQ(r.scale, c.scale) << c.h << "/" << c.v;
    EXPECT_EQ((r.scaleFlags & hostapi::kScaleVertical) != 0, c.vertical) << c.h << "/" << c.v;
  }
}

TEST_F(TextAttributesTest, StyleBitsBaselineAndValuesComeFromTheirAttributes) {
  TextAttrBlock b = Block();
  b.position = 1;
  b.underline = 1;
  b.strikethrough = 1;
  b.noBreak = 1;
  b.capitalization = 1;
  b.attr6980 = 1;
  b.baselineShift = 3 * kFixedOne;
  b.tracking = 655360;
  b.kerning = -131072;
  b.ligatures = 5;
  b.language = 3;
  b.fillTint = 32768;
  const HostCharRecord r = Character(b);
  EXPECT_EQ(r.styleBits, hostapi::kStyleSuperscript | hostapi::kStyleUnderline |
                             hostapi::kStyleStrikethrough | hostapi::kStyleNoBreak |
                             hostapi::kStyleSmallCaps);
  EXPECT_EQ(r.scaleFlags & hostapi::kScaleLigatureBits, hostapi::kScaleLigatureBits);
  // With size 10 pt and shift 3 pt, the result is -(3 × 65536) / 10 = -196608 / 10, which
  // truncates to -19660.
  EXPECT_EQ(r.baselineShift, -(3 * kFixedOne) / 10) << "a fraction of the size, negative upward";
  EXPECT_EQ(r.tracking, 655360);
  EXPECT_EQ(r.kerning, -131072);
  EXPECT_EQ(r.ligatures, 1);
  EXPECT_EQ(r.language, 3);
  EXPECT_EQ(r.shade, 32768);
  EXPECT_EQ(r.colorIndex, 1) << "a colour the document does not know is black";
  // The same block is converted again: position 2 gives subscript, capitalization 2 gives all caps
  // and clears small caps, and an unset language gives 0.
  b.position = 2;
  b.capitalization = 2;
  b.language = kAttrUnset;
  const HostCharRecord sub = Character(b);
  // Only these three bits are compared, so the underline and other bits still set do not matter
  // here.
  EXPECT_EQ(sub.styleBits & (hostapi::kStyleSubscript | hostapi::kStyleAllCaps | hostapi::kStyleSmallCaps),
            hostapi::kStyleSubscript | hostapi::kStyleAllCaps);
  EXPECT_EQ(sub.language, 0) << "an open language is not set";
}

TEST_F(TextAttributesTest, FontsMapToFacesAndFamiliesTheSystemLacksBecomeMissingFonts) {
  TextAttrBlock bold = Block();
  bold.fontFamily = arial_;
  std::strcpy(bold.fontStyleName.text, "Bold");
  bold.fontStyleName.length = 4;
  EXPECT_EQ(MapFont(ctx_, &bold), HostId("Arial Bold"));
  // A real face resets the style bits to 0; for the missing Minion Bold below they become 1.
  EXPECT_EQ(bold.fontStyleBits, 0);

  TextAttrBlock minion = Block();
  minion.fontFamily = minion_;
  const int16_t missing = MapFont(ctx_, &minion);
  // Missing numbers count down from -2, one per new family or face, so Gill Sans gets -3 and
  // Minion Bold gets -4.
  EXPECT_EQ(missing, -2);
  EXPECT_EQ(host_->host().fonts().FontById(-2)->family, "Minion Pro");
  TextAttrBlock gill = Block();
  gill.fontFamily = gill_;
  EXPECT_EQ(MapFont(ctx_, &gill), -3) << "the next free number";
  TextAttrBlock minionBold = Block();
  minionBold.fontFamily = minion_;
  std::strcpy(minionBold.fontStyleName.text, "Bold");
  minionBold.fontStyleName.length = 4;
  EXPECT_EQ(MapFont(ctx_, &minionBold), -4) << "every face of a missing family is a font of its own";
  EXPECT_EQ(host_->host().fonts().FontById(-4)->style, "Bold");
  EXPECT_EQ(minionBold.fontStyleBits, 1);
  // The preset -1 is replaced by the number the host list already holds for this face, not by a
  // new one.
  int16_t again = -1;
  AssignMissingFontNumber(ctx_, &again, "Minion Pro", "Bold");
  EXPECT_EQ(again, -4) << "a face the host's list holds is found by its family and style";

  TextAttrBlock none = Block();
  // A family the document does not declare maps to -1, and the record's style bits are read from
  // "Bold Italic".
  none.fontFamily = 4242;
  std::strcpy(none.fontStyleName.text, "Bold Italic");
  none.fontStyleName.length = 11;
  EXPECT_EQ(MapFont(ctx_, &none), -1);
  const HostCharRecord r = Character(none);
  EXPECT_EQ(r.fontId, -1);
  EXPECT_EQ(r.styleBits, hostapi::kStyleBold | hostapi::kStyleItalic) << "from the face name, not -1";
}

TEST_F(TextAttributesTest, ParagraphFlagsAlignmentRulesAndLanguage) {
  const struct {
    int32_t in;
    uint8_t out;
  } alignments[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 3}, {6, 3}};
  // Alignments 0 to 2 pass unchanged, 3 and 4 swap, and 6 becomes 3.
  for (const auto& a : alignments) {
    TextAttrBlock b = Block();
    b.alignment = a.in;
    HostParaRecord r{};
    ConvertParagraphAttributes(ctx_, &b, &r);
    EXPECT_EQ(r.alignment, a.out) << a.in;
  }
  TextAttrBlock b = Block();
  b.keepWithNext = 2;  // lines: an even count keeps with the next paragraph too
  b.keepAllLines = 2;  // what 0 reads as: bit 0 clear
  b.keepLinesTogether = 1;
  b.keepFirstLines = 3;
  b.keepLastLines = 4;
  b.ruleAboveOn = 1;
  b.ruleAboveWeight = 0;  // no weight: no rule
  b.ruleBelowOn = 1;
  b.ruleBelowWeight = 2 * kFixedOne;
  b.ruleBelowWidth = 2;
  b.ruleBelowOffset = kFixedOne;
  b.leading = 14 * kFixedOne;
  b.language = -1;
  HostParaRecord r{};
  // Preset flags show which bits survive: lock-to-grid is kept and reserved11 is cleared.
  r.flags = hostapi::kParaLockToGrid | hostapi::kParaReserved11;
  ConvertParagraphAttributes(ctx_, &b, &r);
  // No rule-above flag appears because its weight is 0.
  EXPECT_EQ(r.flags, hostapi::kParaKeepTogether | hostapi::kParaLockToGrid | hostapi::kParaKeepWithNext |
                         hostapi::kParaRuleBelow | hostapi::kParaRuleBelowTextWidth);
  EXPECT_EQ(r.keepStartLines, 3);
  EXPECT_EQ(r.keepEndLines, 4);
  EXPECT_EQ(r.hyphenation, 2);
  EXPECT_EQ(r.leading, 14 * kFixedOne);
  EXPECT_EQ(r.ruleBelow.weight, 2 * kFixedOne);
  EXPECT_EQ(r.ruleBelow.offset, kFixedOne);
  EXPECT_EQ(r.ruleBelow.colorIndex, 1);
  EXPECT_EQ(r.ruleBelow.opacity, kFixedOne);
  EXPECT_EQ(r.language, uint8_t(HostLanguageCode)) << "-1 is the host's language";
  EXPECT_EQ(r.reserved1, -1);
}

TEST_F(TextAttributesTest, TheRangeCheckMovesOnlyWhatTheHostCannotTakeToTheNearestValueItTakes) {
  TextAttrBlock b = Block();
  b.fontSize = kAttrUnset;  // left open: not a value
  b.horizontalScale = 0;    // not given
  b.verticalScale = kFixedOne / 10;
  b.leading = -kFixedOne;
  b.fillTint = 2 * kFixedOne;
  b.strokeTint = kFixedOne;  // at the limit: taken
  b.tabCount = 3;
  b.tabs[1].position = 1e12;
  b.tabs[2].position = std::nan("");
  // Five values move: vertical scale up to kMinScale, leading up to 0, fill tint down to
  // kFixedOne, and the two tab positions. The unset size, the zero horizontal scale and the stroke
  // tint at its limit stay, so the count is 5.
  EXPECT_EQ(CheckTextAttrRanges(ctx_, &b), 5);
  EXPECT_EQ(b.fontSize, kAttrUnset);
  EXPECT_EQ(b.horizontalScale, 0);
  EXPECT_EQ(b.verticalScale, hostapi::kMinScale);
  EXPECT_EQ(b.leading, 0);
  EXPECT_EQ(b.fillTint, kFixedOne);
  EXPECT_EQ(b.strokeTint, kFixedOne);
  // 48 inches × 72 points = 3456 points.
  EXPECT_EQ(b.tabs[1].position, 3456.0 * kFixedOne) << "48 inches";
  EXPECT_EQ(b.tabs[2].position, 0) << "no number: no position";
  // A second check finds nothing, so the check accepts its own output.
  EXPECT_EQ(CheckTextAttrRanges(ctx_, &b), 0);
  // Unlike kAttrUnset, a zero size is filled with 12 pt and counted as one problem.
  b.fontSize = 0;  // none given
  EXPECT_EQ(CheckTextAttrRanges(ctx_, &b, "Body"), 1);
  EXPECT_EQ(b.fontSize, 12 * kFixedOne);
}

}  // namespace
}  // namespace vorn::test
