// The decoded form of a text attribute list: the document's default block, one block per style
// and the working block of a story run.
//
// A text attribute list is a run of groups, one per InDesign text attribute id, each holding one
// typed value. Every member below is set by the attribute id (or ids) in its comment, through
// the conversion named there (TextAttrs.cpp holds the table); members marked "builder" are
// written only by the builder. Members are named by what the builder does with them where that
// is known, and by their attribute id where nothing reads them yet.
//
// The block is plain data (it lives in the conversion context and in style nodes, which are
// reset by assignment and freed without destructors).
#pragma once

#include <cstdint>

#include "Common/ReadInDesign/IDString.h"
#include "framework/TextRec.h"

namespace vorn {

// The value that marks a member a style leaves open (see ResetTextAttrBlock).
constexpr int32_t kAttrUnset = 0x7FFFFFFF;

constexpr int32_t kMaxTabStops = 100;      // tabs a block keeps
constexpr int32_t kMaxTabLeaderChars = 8;  // leader characters a tab keeps

// One tab stop of 6953.
struct TabStop {
  double position;      // 16.16 points
  int16_t type;         // InDesign's tab type; 3 aligns on a character
  int16_t alignChar;    // type 3 only, else 0
  int16_t leaderCount;  // leader characters the file gave (may exceed the 8 kept)
  int16_t leaders[kMaxTabLeaderChars];
};

// A paragraph's lead-in record (7029): a character style over its first characters.
struct LeadInRecord {
  int32_t characterStyle;  // uid, 0 when the value is not a lead-in record
  int32_t firstCode;       // byte at value offset 14
  int32_t secondCode;      // byte at value offset 16
  int32_t count;           // the decimal number after the codes
};

struct TextAttrBlock {
  // ---- Font ----
  int16_t hostFontId;           // builder: host font id from the font mapping
  int32_t fontFamily;           // 6955: uid of the font family
  DocString fontStyleName;      // 6914: the face name
  int32_t fontStyleNumbers[2];  // 6914: the two style numbers after the flag byte
  int32_t fontStyleBits;        // 6914: -1 from the reader; host style bits from the builder
  int32_t fontSize;             // 6915: 16.16 points
  // ---- Character ----
  int32_t fillColor;        // 6913: swatch uid of the text colour
  int32_t attr6916;         // 6916
  int32_t attr6917;         // 6917 (which also sets the alignment)
  int32_t alignment;        // 7038, and 6917: paragraph alignment (0 left, 1 centre, 2 right,
                            // 3 justified with the last line spread, 4 justified)
  int32_t horizontalScale;  // 6918: 16.16 fraction
  int32_t verticalScale;    // 6933: 16.16 fraction
  int32_t attr6919;         // 6919
  int32_t ligatures;        // 6920
  int32_t strokeWeight;     // 6922: the text's stroke weight, 16.16 points
  int32_t tracking;         // 6923: 1/200 em in 16.16
  int32_t attr6924;         // 6924
  int32_t attr6925;         // 6925
  int32_t attr6926;         // 6926
  int32_t attr16998;        // 16998
  int32_t baselineShift;    // 6928: 16.16 points
  int32_t capitalization;   // 6929: 1 small capitals, 2 all capitals
  int32_t strokeColor;      // 6930: swatch uid
  int32_t kerning;          // 6931: 1/200 em in 16.16
  int32_t attr6932;         // 6932
  // ---- Paragraph: indents, leading, language, hyphenation ----
  int32_t leftIndent;       // 6934: 16.16 points
  int32_t rightIndent;      // 6935
  int32_t firstLineIndent;  // 6936
  int32_t autoLeading;      // 6938: 16.16 fraction of the size
  int32_t leading;          // 6939: 16.16 points, 0 for automatic leading
  int32_t language;         // 6941: host language code
  int32_t attr6943;         // 6943
  int32_t attr6944;         // 6944
  int32_t attr6945;         // 6945
  int32_t attr6946;         // 6946
  int32_t attr6947;         // 6947
  int32_t noBreak;          // 6948
  int32_t attr6949;         // 6949: 16.16 points
  int32_t spaceBefore;      // 6950: 16.16 points
  int32_t spaceAfter;       // 6951: 16.16 points
  int32_t attr6952;         // 6952
  int32_t tabCount;         // 6953: at most 100
  TabStop tabs[kMaxTabStops];
  int32_t underline;  // 6954
  int32_t attr6956;   // 6956
  // ---- Spacing (16.16 fractions) ----
  int32_t desiredWordSpacing;    // 6957
  int32_t maximumWordSpacing;    // 6958
  int32_t minimumWordSpacing;    // 6959
  int32_t desiredLetterSpacing;  // 6960
  int32_t maximumLetterSpacing;  // 6961
  int32_t minimumLetterSpacing;  // 6962
  int32_t desiredGlyphScaling;   // 6963
  int32_t maximumGlyphScaling;   // 6964
  int32_t minimumGlyphScaling;   // 6965
  int32_t attr6966;              // 6966: 16.16 points
  int32_t attr6967;              // 6967
  int32_t keepAllLines;          // 6968: 1 keeps all lines together (0 reads as 2: bit 0 clear)
  int32_t keepWithNext;          // 6969: lines of the next paragraph kept with this one, 0 none
  int32_t keepFirstLines;        // 6970: lines kept together at the start
  int32_t keepLastLines;         // 6971: lines kept together at the end
  int32_t position;              // 6972: 1 superscript, 2 subscript
  int32_t strikethrough;         // 6973
  int32_t attr6974;              // 6974
  int32_t attr6975;              // 6975
  int32_t keepLinesTogether;     // 6976: 1 keeps lines together (all or first and last)
  int32_t strokeTint;            // 6977: shade of the stroke colour, 16.16 fraction
  int32_t fillTint;              // 6978: shade of the text colour, 16.16 fraction
  int32_t attr6979;              // 6979
  int32_t attr6980;              // 6980
  int32_t attr6981;              // 6981
  int32_t attr6982;              // 6982
  int32_t attr6983;              // 6983
  int32_t attr6984;              // 6984
  double point6985[2];           // 6985: the point as read
  double point6986[2];           // 6986: the point as read
  int32_t attr6987;              // 6987
  // ---- Paragraph rules ----
  int32_t ruleAboveOn;           // 7004
  int32_t ruleAboveColor;        // 6988: swatch uid
  int32_t ruleAboveWeight;       // 6989: 16.16 points
  int32_t attr7025;              // 7025
  int32_t ruleAboveTint;         // 6990: 16.16 fraction
  int32_t attr7002;              // 7002
  int32_t ruleAboveOffset;       // 6991: 16.16 points
  int32_t ruleAboveLeftIndent;   // 6992
  int32_t ruleAboveRightIndent;  // 6993
  int32_t ruleAboveWidth;        // 6994: 2 for the width of the text
  int32_t ruleAboveGapColor;     // 7031
  int32_t ruleAboveGapTint;      // 7032
  int32_t attr7033;              // 7033
  int32_t ruleBelowOn;           // 7005
  int32_t ruleBelowColor;        // 6995
  int32_t ruleBelowWeight;       // 6996
  int32_t attr7026;              // 7026
  int32_t ruleBelowTint;         // 6997
  int32_t ruleBelowOffset;       // 6998
  int32_t attr7003;              // 7003
  int32_t ruleBelowLeftIndent;   // 6999
  int32_t ruleBelowRightIndent;  // 7000
  int32_t ruleBelowWidth;        // 7001
  int32_t ruleBelowGapColor;     // 7035
  int32_t ruleBelowGapTint;      // 7036
  int32_t attr7037;              // 7037
  // ---- Further character and paragraph values ----
  int32_t glyph;        // 7006: the int32 after the counted byte string
  int32_t attr7007;     // 7007
  int32_t attr7008;     // 7008
  int32_t attr7009;     // 7009
  int32_t attr7010;     // 7010
  int32_t attr7011;     // 7011
  int32_t attr7019;     // 7019
  int32_t specialChar;  // 6921, 7018: 5, 7, 11, 12 or the reference tag "IT"; 0 none
  LeadInRecord leadIn;  // 7029
  int32_t attr7020;     // 7020
  int32_t attr7021;     // 7021
  int32_t attr7022;     // 7022
  int32_t attr7023;     // 7023
  int32_t attr7034;     // 7034
  int32_t attr7052;     // 7052
  int32_t attr7114;     // 7114
  // ---- Bullets and numbering ----
  int32_t numberingAsset;          // builder: host numbering asset id
  int32_t listKind;                // builder: 11 or 12
  int32_t listType;                // 107521: 0 none, 1 bullets, 2 and more numbered
  int32_t listUid;                 // 107543
  int32_t listLevel;               // 107521, 107544
  int32_t restartNumbering;        // 107549
  TextRec numberingText;           // 107550
  int32_t startNumber;             // 107527
  int32_t numberFormat;            // 107531: 1-based position in the format list, 0 absent
  int32_t attr107545;              // 107545
  int32_t numberCharacterStyle;    // 107552: uid
  int32_t numberAlignment;         // 107554
  TextRec numberFormatText;        // 107555
  int32_t bulletFontFamily;        // 107539: uid
  TextRec bulletFontStyle;         // 107540
  int32_t bulletCharacterStyle;    // 107551: uid
  int32_t bulletAlignment;         // 107553
  int32_t bulletCharacter;         // 107526: int32 at value offset 4
  int32_t bulletKind;              // 107526: int32 at value offset 0; 2 for a glyph
  TextRec bulletText;              // 107556
  int32_t numberingChanged;        // builder: set to 0 by the numbering code
  int32_t numberPlaceholders;      // builder
  int32_t rangeParagraphs;         // builder
  int32_t rangeFirstParagraphEnd;  // builder
  int32_t tabAfterNumber;          // builder
  int32_t negativeLeftIndent;      // builder
  TextRec textAfterLevel;          // builder
  int32_t attr77839;               // 77839
};

}  // namespace vorn
