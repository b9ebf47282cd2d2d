// The document's character and paragraph styles: the style lists of the workspace read into
// chains of StyleRecords (a style group stands before its children), and the copy of a style's
// decoded block for the story reader.
#pragma once

#include <cstdint>

#include "Common/ReadInDesign/ConversionContext.h"

namespace vorn {

constexpr int32_t kStyleDataAttr = 560;  // next-style uid, based-on uid, keys, name
constexpr int32_t kStyleGroupNameAttr = 10450;
constexpr int32_t kStyleGroupAttr = 10468;   // uid of the group a style or group belongs to
constexpr int32_t kStyleChildListA = 10451;  // child lists of a style group
constexpr int32_t kStyleChildListB = 10460;
constexpr int32_t kMaxStyleGroupDepth = 32;  // nesting of style groups followed

// ReadStyleList (declared in ConversionStages.h for the read driver) reads the chain of a
// workspace list: 558/559 before version 5 (a uid, an int16 count and that many uids; the
// 4 bytes that follow in real files are not used), 10452/10453 from version 5 on (every int32
// of the data: the no-style uid, the root group and the normal style).

// Reads one style or style-group object (and, for a group, its children, depth first) and
// appends its nodes to the chain. An object already in the chain is not read again; one that
// cannot be read counts as a style problem.
void ReadStyleTree(ConversionContext* ctx, StyleRecord** chain, int32_t uid);

// A node that is a style (it has style data), not a style group.
bool IsStyleNode(const StyleRecord* node);

// The uids a node's records hold: the next style (style data at 0), the based-on style (style
// data at 4) and the group it belongs to (10468 at 4); 0 when the record is missing or short.
int32_t StyleNextUid(const ConversionContext* ctx, const StyleRecord* node);
int32_t StyleBasedOnUid(const ConversionContext* ctx, const StyleRecord* node);
int32_t StyleGroupUid(const ConversionContext* ctx, const StyleRecord* node);
// The style's own name: the counted string of its style data at 20 (before version 6) or 24.
// Style and group names are kept as UTF-8, so that every character of a name survives on its
// way to the host (ReadNameText).
void ReadStyleName(const ConversionContext* ctx, const StyleRecord* node, DocString* out);
// A counted string at the cursor as UTF-8 text (at most 511 bytes, whole characters).
void ReadNameText(const DocFile& doc, ByteCursor* cursor, DocString* out);
// The keyboard key and modifier bits of its style data, at 12 and 14 (before version 6) or 16
// and 18; 0 when absent.
void ReadStyleKeys(const ConversionContext* ctx, const StyleRecord* node, int16_t* key, int16_t* modifiers);

// Copies the block of the first style of the paragraph (flag set) or character chain with that
// uid into dest, or the document's default block when no style matches.
void CopyStyleAttrs(ConversionContext* ctx, int32_t uid, TextAttrBlock* dest, bool paragraph);
// The block CopyStyleAttrs copies.
const TextAttrBlock* StyleAttrs(const ConversionContext* ctx, int32_t uid, bool paragraph);

}  // namespace vorn
