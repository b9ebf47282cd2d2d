// Style inheritance, display names with group paths and positions in the style chains.
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "Common/ReadInDesign/StyleLists.h"
#include "Common/ReadInDesign/TextAttrs.h"
#include "Common/Vorn_CreateObject/StyleSheets.h"
#include "framework/KVPathText.h"

namespace vorn {

namespace {

// Display names are cut to this many UTF-16 units, the host's limit for a style sheet's name.
constexpr int32_t kNameMax = hostapi::kMaxStyleSheetName;

// Any kind other than the character kind selects the paragraph chain.
StyleRecord* Chain(ConversionContext* ctx, int32_t kind) {
  return kind == kCharacterStyleKind ? ctx->documentLists.characterStyles
                                     : ctx->documentLists.paragraphStyles;
}

// The index in effect for each kind, set by a StyleChainIndex when it is built and put back to the
// one it replaced when it is destroyed. FindStyle, FindNode and StyleIndexInChain use it instead
// of walking the list.
const StyleChainIndex* gCurrentIndex[2] = {nullptr, nullptr};  // character, paragraph

int32_t Slot(int32_t kind) { return kind == kCharacterStyleKind ? 0 : 1; }

// The first style (not group) of the chain with that uid.
StyleRecord* FindStyle(StyleRecord* chain, int32_t uid) {
  // When an index covers this chain, a map look-up is used; otherwise the list is walked from its
  // head.
  if (const StyleChainIndex* index = StyleChainIndex::Of(chain)) return index->Style(uid);
  for (; chain != nullptr; chain = chain->next) {
    if (IsStyleNode(chain) && chain->uid == uid) return chain;
  }
  return nullptr;
}

// Like FindStyle but matches any node, groups included.
StyleRecord* FindNode(StyleRecord* chain, int32_t uid) {
  if (const StyleChainIndex* index = StyleChainIndex::Of(chain)) return index->Node(uid);
  for (; chain != nullptr; chain = chain->next) {
    if (chain->uid == uid) return chain;
  }
  return nullptr;
}

// Resolves a style and the unresolved styles it is based on, ancestors first. The based-on chain
// is followed with a visited set: a style whose base leads back into the chain counts as based
// on nothing. The style it was resolved from is kept, so that the host's links agree.
void Resolve(ConversionContext* ctx, StyleRecord* chain, StyleRecord* style, bool reset,
             bool defaultWhenMissing) {
  // The path runs from the style through its bases and stops at a resolved style, a group, a
  // missing base or a uid seen before. Example: C based on B, B based on A, A already resolved:
  // path = [C, B]; B then copies A's block and C copies B's.
  std::vector<StyleRecord*> path;
  std::unordered_set<int32_t> visited;
  for (StyleRecord* s = style;
       s != nullptr && IsStyleNode(s) && s->resolved == 0 && visited.insert(s->uid).second;
       s = FindStyle(chain, StyleBasedOnUid(ctx, s))) {
    path.push_back(s);
  }
  // Reversed so that each base is resolved before the styles that copy its block.
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    StyleRecord* s = *it;
    if (reset) ResetTextAttrBlock(ctx, &s->block);
    const StyleRecord* base = FindStyle(chain, StyleBasedOnUid(ctx, s));
    s->resolvedBasedOn = 0;
    // An unresolved base, which can only be one closing a cycle, is treated like a missing base.
    if (base != nullptr && base != s && base->resolved != 0) {
      s->block = base->block;
      s->resolvedBasedOn = base->uid;
    } else if (defaultWhenMissing) {
      s->block = ctx->defaultTextAttrs;
    }
    // The style's own attributes are decoded over the inherited or default block.
    if (HasAttrData(s->attrList)) DecodeTextAttrs(ctx, s->attrList, &s->block);
    s->resolved = 1;
  }
}

// The style's name from its style data.
std::u16string StyleName(const ConversionContext* ctx, const StyleRecord* style) {
  DocString name;
  ReadStyleName(ctx, style, &name);
  return NameUnits(name);
}

}  // namespace

// Positions count every node from 1, groups included; styles_ holds only style nodes with that
// position, and count_ is the total number of nodes. The new index hides the previous one for its
// kind until it is destroyed, so indexes must end in the reverse order of their creation.
StyleChainIndex::StyleChainIndex(ConversionContext* ctx, int32_t kind)
    : kind_(kind), chain_(Chain(ctx, kind)), outer_(gCurrentIndex[Slot(kind)]) {
  int32_t position = 0;
  for (StyleRecord* s = chain_; s != nullptr; s = s->next) {
    ++position;
    nodes_.emplace(s->uid, s);
    if (IsStyleNode(s)) styles_.emplace(s->uid, Place{s, position});
  }
  count_ = position;
  gCurrentIndex[Slot(kind)] = this;
}

StyleChainIndex::~StyleChainIndex() { gCurrentIndex[Slot(kind_)] = outer_; }

// Matches by the chain's head pointer; a null chain never matches.
const StyleChainIndex* StyleChainIndex::Of(const StyleRecord* chain) {
  for (const StyleChainIndex* index : gCurrentIndex) {
    if (index != nullptr && chain != nullptr && index->chain_ == chain) return index;
  }
  return nullptr;
}

StyleRecord* StyleChainIndex::Style(int32_t uid) const {
  const auto it = styles_.find(uid);
  return it != styles_.end() ? it->second.node : nullptr;
}

StyleRecord* StyleChainIndex::Node(int32_t uid) const {
  const auto it = nodes_.find(uid);
  return it != nodes_.end() ? it->second : nullptr;
}

// 0 for a uid that is not a style of the chain.
int32_t StyleChainIndex::Position(int32_t uid) const {
  const auto it = styles_.find(uid);
  return it != styles_.end() ? it->second.position : 0;
}

std::u16string NameUnits(const DocString& name) {
  char16_t units[kDocStringTextMax + 1];
  const int32_t n = PathBytesToUnits(name.text, std::clamp<int16_t>(name.length, 0, kDocStringTextMax), units,
                                     kDocStringTextMax + 1);
  return std::u16string(units, size_t(n));
}

// Example: a 5-unit name cut to 3 whose third unit is a high surrogate gives 2 units.
std::u16string CutName(const std::u16string& name, int32_t units) {
  if (name.size() <= size_t(units)) return name;
  size_t n = size_t(units);
  if (n > 0 && name[n - 1] >= 0xD800 && name[n - 1] <= 0xDBFF) --n;  // never half a surrogate pair
  return name.substr(0, n);
}

// When the conversion to bytes fails, the length is taken from the text left in the record's
// buffer.
void SetDisplayName(StyleRecord* style, const std::u16string& name) {
  const std::u16string cut = CutName(name, kNameMax);
  const int32_t n =
      PathUnitsToBytes(cut.data(), int32_t(cut.size()), style->name.text, kDocStringTextMax + 1);
  style->name.length = int16_t(n >= 0 ? n : int32_t(std::strlen(style->name.text)));
}

// A reset pass leaves a style without a base on its reset block; otherwise it starts from the
// default attributes.
void ResolveCharStyle(ConversionContext* ctx, StyleRecord* style, bool reset) {
  Resolve(ctx, ctx->documentLists.characterStyles, style, reset, !reset);
}

void ResolveCharStyles(ConversionContext* ctx, bool reset) {
  StyleRecord* chain = ctx->documentLists.characterStyles;
  for (StyleRecord* s = chain; s != nullptr; s = s->next) ResolveCharStyle(ctx, s, reset);
  // After a non-reset pass, the chain's head, when it is a style, supplies the default attributes.
  if (!reset && IsStyleNode(chain)) ctx->defaultTextAttrs = chain->block;
}

void ResolveParaStyle(ConversionContext* ctx, StyleRecord* style) {
  Resolve(ctx, ctx->documentLists.paragraphStyles, style, false, true);
}

void ResolveParaStyles(ConversionContext* ctx) {
  StyleRecord* chain = ctx->documentLists.paragraphStyles;
  for (StyleRecord* s = chain; s != nullptr; s = s->next) ResolveParaStyle(ctx, s);
  if (IsStyleNode(chain)) ctx->defaultTextAttrs = chain->block;
}

void PrefixStyleGroupPath(ConversionContext* ctx, StyleRecord* style) {
  SetDisplayName(style, StyleDisplayName(ctx, style));
}

std::u16string StyleDisplayName(ConversionContext* ctx, const StyleRecord* style) {
  return CutName(StyleWholeName(ctx, style), kNameMax);
}

// The paragraph chain is used unless this very record is the node found by uid in the character
// chain. Groups are climbed by StyleGroupUid; each named group is put in front with a colon, and
// the visited set, which starts with the style's uid, ends a cycle. Example: "Body" in group
// "Text" in group "Main" gives "Main:Text:Body".
std::u16string StyleWholeName(ConversionContext* ctx, const StyleRecord* style) {
  StyleRecord* chain = ctx->documentLists.characterStyles;
  if (FindNode(chain, style->uid) != style) chain = ctx->documentLists.paragraphStyles;
  std::u16string path;
  std::unordered_set<int32_t> visited{style->uid};
  for (int32_t group = StyleGroupUid(ctx, style); group != 0 && visited.insert(group).second;) {
    const StyleRecord* node = FindNode(chain, group);
    if (node == nullptr) break;
    if (node->groupName.length > 0) path = NameUnits(node->groupName) + u":" + path;
    group = StyleGroupUid(ctx, node);
  }
  return path + StyleName(ctx, style);
}

// Character styles are numbered after the length of the character chain itself: with 4 nodes, the
// style at position 3 answers 7. The chain's head, the kind's no-style entry and an unknown uid
// answer 0.
int32_t StyleIndexInChain(ConversionContext* ctx, int32_t kind, int32_t uid) {
  const StyleRecord* chain = Chain(ctx, kind);
  const int32_t noStyleUid = ctx->noStyleUid[kind == kCharacterStyleKind ? 1 : 0];
  if (const StyleChainIndex* index = StyleChainIndex::Of(chain)) {
    const int32_t position = index->Position(uid);
    if (position <= 1 || uid == noStyleUid) return 0;  // none, the chain's head, the no-style
    return kind == kCharacterStyleKind ? index->count() + position : position;
  }
  int32_t count = 0;
  if (kind == kCharacterStyleKind) {
    for (const StyleRecord* s = chain; s != nullptr; s = s->next) ++count;
  }
  for (const StyleRecord* s = chain; s != nullptr; s = s->next) {
    ++count;
    if (!IsStyleNode(s) || s->uid != uid) continue;
    return s == chain || s->uid == noStyleUid ? 0 : count;
  }
  return 0;
}

}  // namespace vorn
