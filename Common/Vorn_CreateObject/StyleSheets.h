// "CharStyles" and "ParaStyles": the host document's character and paragraph style sheets from
// the reader's style chains (BuildCharacterStyleSheets and BuildParagraphStyleSheets, declared
// with the other stages in ConversionStages.h).
//
// Each style's block is resolved from its based-on style (chains followed with a visited set,
// so a cycle ends the chain), converted into the host's records, named with its group path and
// added to the host's list (a refused name, or a name cut to the host's 63 units that a style
// sheet holds, is retried with " 2", " 3", ...); afterwards the based-on and next links are set
// by host index. Kinds are the reader's list ids: 559 stands for character styles, any other
// value for paragraph styles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Common/ReadInDesign/ConversionStages.h"

namespace vorn {

constexpr int32_t kCharacterStyleKind = 559;
constexpr int32_t kParagraphStyleKind = 558;
constexpr int32_t kNoHostStyleSheet = -2;
constexpr int32_t kMaxNameSuffix = 99;

// A style chain looked up by uid instead of walked, for the length of a stage's work: while it
// lives, the look-ups of this header on that chain use it (the chain must not change meanwhile).
class StyleChainIndex {
 public:
  StyleChainIndex(ConversionContext* ctx, int32_t kind);
  ~StyleChainIndex();
  StyleChainIndex(const StyleChainIndex&) = delete;
  StyleChainIndex& operator=(const StyleChainIndex&) = delete;

  // The index that serves that chain now, none when there is none.
  static const StyleChainIndex* Of(const StyleRecord* chain);
  // The first style (node with style data) of the uid, and the first node of any kind.
  StyleRecord* Style(int32_t uid) const;
  StyleRecord* Node(int32_t uid) const;
  // The 1-based place in the chain of the first style of the uid, 0 when none.
  int32_t Position(int32_t uid) const;
  int32_t count() const { return count_; }

 private:
  struct Place {
    StyleRecord* node;
    int32_t position;
  };
  int32_t kind_;
  StyleRecord* chain_;
  const StyleChainIndex* outer_;
  std::unordered_map<int32_t, StyleRecord*> nodes_;
  std::unordered_map<int32_t, Place> styles_;
  int32_t count_ = 0;
};

// Resolves every character style of the chain (the first one then becomes the document's
// default block unless reset is set); with reset each block holds only what the style and its
// ancestors set.
void ResolveCharStyles(ConversionContext* ctx, bool reset);
void ResolveCharStyle(ConversionContext* ctx, StyleRecord* style, bool reset);
// The same for paragraph styles (no reset variant; the first style becomes the default block).
void ResolveParaStyles(ConversionContext* ctx);
void ResolveParaStyle(ConversionContext* ctx, StyleRecord* style);

// Writes the style's display name: its group path ("Chapter:Sub:") and its name from the style
// data, cut to 63 characters. The path follows the style's group links upward.
void PrefixStyleGroupPath(ConversionContext* ctx, StyleRecord* style);
// The display name PrefixStyleGroupPath writes, and the whole name it is cut from (group path
// and name, of any length).
std::u16string StyleDisplayName(ConversionContext* ctx, const StyleRecord* style);
std::u16string StyleWholeName(ConversionContext* ctx, const StyleRecord* style);

// Whether a style sheet of the kind or a style of the document (by its display name, as the stage
// of the kind noted them before it made any style sheet) holds the name, without ASCII case. A
// numbered name that a style sheet or a style holds is never given to anything else.
bool StyleNameHeld(ConversionContext* ctx, int32_t kind, std::u16string_view name);

// Style names: the UTF-16 units of a name kept as UTF-8, a name cut to a number of units without
// splitting a character, and the display name written into a style (cut to 63 units).
std::u16string NameUnits(const DocString& name);
std::u16string CutName(const std::u16string& name, int32_t units);
void SetDisplayName(StyleRecord* style, const std::u16string& name);

// The provisional index of a style in its chain, 0 for none, the chain's head or a no-style.
int32_t StyleIndexInChain(ConversionContext* ctx, int32_t kind, int32_t uid);

// Sets the based-on and next indices of every style sheet made for a style of the kind.
void ResolveStyleReferences(ConversionContext* ctx, int32_t kind);

// The block's tabs (cut to 100, also in the block) as host tab records in a new host handle
// that the caller disposes of; 0 without tabs.
hostapi::HostHandle NewTabHandle(TextAttrBlock* block);

// The host index + 1 of the style sheet made for a style, or kNoHostStyleSheet.
int32_t FindHostStyleSheetIndex(ConversionContext* ctx, int32_t kind, int32_t uid);

// Bullets and numbering of a paragraph style (or of a paragraph, with its text box) into the
// block and the paragraph record (nothing in the host-8 deliverable).
void ApplyParagraphNumbering(ConversionContext* ctx, int32_t styleUid, int32_t textBox, TextAttrBlock* block,
                             HostParaRecord* para);

}  // namespace vorn
