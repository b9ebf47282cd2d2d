// Bullets and numbering (host 9): the host's numbering styles (asset kind 11), outline styles
// (kind 12) and entry lists (kind 13) made for the paragraph styles and paragraphs that carry a
// list, the paragraph text around the number and the numbering that runs across paragraphs,
// stories and boxes.
//
// ApplyParagraphNumbering (from the paragraph style sheets and every paragraph run) and
// EnsureNumberingStyle (also alone, in "ExtStyles", to reset the running state) are the entry
// points; the rest is here for tests. The records live in ConversionContext::numbering and are
// found again by their paragraph style's name and their list's values (an equality key), so a
// paragraph style used by many paragraphs gives one numbering style, and so do paragraphs that
// carry the same list of their own under it.
// The host-8 deliverable has none of this: it keeps the finders and the freeing of the lists, and
// host8/NoBulletsNumbering.cpp gives it empty operations in place of the others.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/Vorn_CreateObject/HostTextRecords.h"

namespace vorn {

constexpr int32_t kBnNumberingKind = 11;
constexpr int32_t kBnOutlineKind = 12;
constexpr int32_t kBnEntryListKind = 13;
constexpr int32_t kBnLevels = 9;
constexpr int32_t kListBullets = 1;   // list type: 1 bullets, 2 and more numbered
constexpr int32_t kListNumbered = 2;
constexpr int32_t kBulletGlyph = 2;   // bullet kind of a glyph id

// What a numbering style shows: the host asset's values before they become host strings.
struct NumberingData {
  int32_t characterStyle;  // index + 1 of the number's or bullet's character style sheet, -1 none
  int32_t relativeSize;    // 65536
  int32_t baselineOffset;  // 0
  int32_t alignment;       // 107553 for bullets, 107554 for numbers
  TextRec textAfter;
  TextRec textBefore;  // leading zeros go here
  int32_t numbered;    // the number-present flag
  int32_t numberStyle; // the host's numbering style code
  TextRec bulletText;  // the bullet, or the translated format
  int32_t one;         // 1
  uint8_t reserved;
};

// The values a numbering style was made from, compared when it is used again.
struct NumberingSource {
  int32_t level;
  int32_t listType;
  int32_t listUid;  // 107543
  int32_t startNumber;
  int32_t restart;
  int32_t attr107545;
  TextRec numberingText;  // 107550
  int32_t numberFormat;   // 107531
  int32_t numberCharacterStyle;  // index + 1, -1 none
  int32_t bulletCharacterStyle;  // index + 1, -1 none
  TextRec numberFormatText;      // 107555
  TextRec bulletText;            // 107556
  TextRec bulletFontStyle;       // 107540
  int32_t bulletFontFamily;      // 107539
  int32_t bulletStyleBits;
  int32_t numberAlignment;  // 107554
  int32_t bulletAlignment;  // 107553
  int32_t bulletCharacter;
  int32_t bulletKind;
};

// One numbering style made for a paragraph style (or a paragraph that differs from its style).
struct NumberingStyleRecord {
  int32_t position;  // in the list, the key of BnAssetIdOfRecord
  TextRec name;      // the paragraph style's display name, made unique when added
  int32_t assetId;   // -1 until made
  int32_t lastPut;   // asset id the last put answered, 0 before the first
  TextRec styleName; // the display name of the paragraph style it was made for
  NumberingData data;
  NumberingSource source;
};

// One level of an outline record.
struct OutlineLevelRecord {
  int32_t firstValue;
  double relativeIndent;  // from the level above, points
  double indent;          // points
  int32_t numberingStyle; // asset id
  TextRec levelText;
  TextRec textBefore;
  TextRec textAfter;
  int32_t showsLevelAbove;
  uint8_t reserved;
};

// One outline style: its nine levels in a MemHandle of OutlineLevelRecords.
struct OutlineStyleRecord {
  int32_t position;
  TextRec name;
  int32_t assetId;
  MemHandle levels;
};

// One entry of an entry list.
struct ListEntryRecord {
  int16_t kind;
  int32_t first;
  int32_t second;
  int16_t values[3];
  TextRec text;
};

// An entry list (kind 13): its entries in a MemHandle of ListEntryRecords.
struct EntryListRecord {
  int32_t position;
  TextRec name;
  int32_t assetId;
  MemHandle entries;
};

// What the numbering code finds without walking its lists, the style chain or the host's assets:
// its records by equality key, asset id and name, the paragraph styles by uid, and the names of
// the document's list assets (read from the host once per asset space and kind, then kept in step
// with the assets the conversion adds).
// Each index points at the first record that fits; a look-up checks the record it is given.
struct NumberingLookups {
  std::unordered_map<std::u16string, int32_t> numberingByKey;  // NumberingKey -> record index
  std::unordered_map<int32_t, int32_t> numberingByAsset;       // asset id -> record index
  std::unordered_map<std::u16string, int32_t> outlineByName;   // name -> record index
  std::unordered_map<int32_t, int32_t> outlineByAsset;         // asset id -> record index
  struct AssetNames {
    int32_t space = 0;                                     // the asset space read, 0 none yet
    std::unordered_map<std::u16string, int32_t> ids;       // name without ASCII case -> asset id
    std::unordered_map<std::u16string, int32_t> suffixes;  // base name -> the last suffix in use
  };
  AssetNames names[3];  // kinds 11, 12, 13
  // The record a list's values are worked out in before it is looked up (made on first use).
  std::unique_ptr<NumberingStyleRecord> draft;
  // The document's paragraph styles by uid (made on first use from that chain).
  const StyleRecord* styleChain = nullptr;
  std::unordered_map<int32_t, StyleRecord*> stylesByUid;
};
// The context's look-ups, made on first use.
NumberingLookups& Lookups(ConversionContext* ctx);

// ---- Entry points ----
// Without a style (and block and record): the running state of a new document. With one: the
// numbering style of the block's list, found again or made; the paragraph record's list members.
// Answers 0.
int32_t EnsureNumberingStyle(ConversionContext* ctx, StyleRecord* style, TextAttrBlock* block,
                             HostParaRecord* para);
// The list of a paragraph style (textBox -1) or of a paragraph run (the selected range of the box).
void ApplyParagraphNumbering(ConversionContext* ctx, int32_t styleUid, int32_t textBox, TextAttrBlock* block,
                             HostParaRecord* para);

// ---- Both builds ----
// The paragraph style with the uid (with style data) and its display name; none (and an empty
// name) when there is no such style.
StyleRecord* FindListDefinition(ConversionContext* ctx, int32_t styleUid, TextRec* outName);
// "base n", the base cut so that the name fits the host's 63 units (never half a surrogate pair):
// the counter goes from 0 to 2, otherwise up by one.
void NextSuffixedName(ConversionContext* ctx, const TextRec* base, TextRec* outName, int32_t* counter);
// Appends a zeroed record to a list of records (made on first use) that grows by as many records
// as it holds, so that it is copied O(log n) times as it grows to n records: the record, the list
// locked (the caller unlocks it), or nullptr when there is no memory.
void* AppendBnRecord(MemHandle* list, int32_t recordSize);

// ---- Host 9 ----
// The asset id of the record whose position is the key in the list of that kind: -1 when no
// record matches, for a negative key or a missing list.
int32_t BnAssetIdOfRecord(ConversionContext* ctx, int32_t key, int32_t kind);
// The current document's asset of the kind with that name: 0 and its id (-1 when there is
// none), or -1 when the host gives no name.
int32_t FindAssetIdByName(ConversionContext* ctx, int32_t* outId, hostapi::HostString name, int32_t kind);
int32_t FindAssetIdByTextRec(ConversionContext* ctx, int32_t* outId, const TextRec* name, int32_t kind);
// Adds or replaces the asset of the one record given; its asset id becomes the host's answer
// (-1 when the host refused it).
void PutBnStyleAsset(ConversionContext* ctx, NumberingStyleRecord* numbering, OutlineStyleRecord* outline,
                     EntryListRecord* entries, hostapi::HostString name);
// With rename, the record's name is first made unique among the assets of its kind.
void AddNumberingStyle(ConversionContext* ctx, NumberingStyleRecord* record, bool rename);
void AddOutlineStyle(ConversionContext* ctx, OutlineStyleRecord* record, bool rename);
// The number format (or bullet text) into the out text and the texts around the number; sets
// the block's placeholder count, tab-after-number flag and level text.
void TranslateNumberingFormat(ConversionContext* ctx, TextRec* out, const TextRec* format, TextRec* before,
                              TextRec* after, TextAttrBlock* block);
// The bullet's font values into the record and, for bullets, the bullet character into its
// bullet text ("?" when it stays empty).
void ResolveBulletCharacter(ConversionContext* ctx, TextAttrBlock* block, NumberingStyleRecord* record);
// The outline style of a level-1 numbering style (0 and no outline for other levels): 0 and the
// id, -1 when the host refused it.
int32_t MakeOutlineStyle(ConversionContext* ctx, const TextRec* name, const NumberingStyleRecord* record,
                         int32_t* outId, const TextAttrBlock* block);
int32_t EnsureOutlineStyle(ConversionContext* ctx, const TextRec* name, const NumberingStyleRecord* record,
                           int32_t* outId, const TextAttrBlock* block);
// The index of the numbering record of an asset id, -1 when none has it.
int32_t FindNumberingRecordIndex(ConversionContext* ctx, int32_t assetId);
// The numbering style asset of an outline style's first level, -1 when there is no such outline.
int32_t OutlineFirstNumbering(ConversionContext* ctx, int32_t outlineId);
// A deeper level of the current outline takes the block's indent and numbering style; the
// outline asset is put again.
void IndentOutlineLevel(ConversionContext* ctx, int32_t outlineId, int32_t level, TextAttrBlock* block);
// The numbering of a numbered paragraph across paragraphs, stories and boxes.
void ContinueNumbering(ConversionContext* ctx, TextAttrBlock* block);
// Counts the paragraphs of the selected range (and notes the first one's end); with the
// tab-after-number flag a tab follows every return inside the range.
void MarkParagraphBreaks(ConversionContext* ctx, int32_t box, TextAttrBlock* block);
// The records by position, locked (nullptr when there is none); the caller unlocks the list.
NumberingStyleRecord* NumberingRecordAt(ConversionContext* ctx, int32_t index);
OutlineStyleRecord* OutlineRecordAt(ConversionContext* ctx, int32_t index);

}  // namespace vorn
