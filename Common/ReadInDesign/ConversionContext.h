// The conversion context: the working block of one document, filled by the reader and read and
// written by the builder. The batch driver owns it for one file; FreeDocumentModel frees
// everything the reader built and sets every member back to its zero value.
//
// The container members (file access, header values, object index, page buffer, the damage
// flag and the bad index pages) are those of the reader core's DocFile, which the context
// extends, so the context is passed to the container and object-store operations as it is.
// Everything else is plain data (ConversionState): lists are MemHandles or chains of SizedBlock
// nodes, never standard containers, so that resetting is a plain assignment.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Common/ReadInDesign/DocFile.h"
#include "Common/ReadInDesign/DocumentModel.h"
#include "Common/ReadInDesign/MissingPictures.h"
#include "Common/ReadInDesign/ObjectStore.h"
#include "Common/ReadInDesign/SpreadExtent.h"
#include "Common/ReadInDesign/TextAttrBlock.h"
#include "Common/Vorn_CreateObject/HostNameIndex.h"
#include "Win/FileRecords.h"
#include "framework/MemHandle.h"
#include "hostapi/Records.h"

namespace vorn {

// A point in 16.16 points.
struct FixedPoint {
  double x = 0;
  double y = 0;
};

// Page width and height in 16.16 points.
struct PageSize {
  double width = 0;
  double height = 0;
};

// The current item's opacity and blend flag and the current text frame's text scale, reset per
// item to 65536.0, 0, 65536.0.
struct TextScaleValues {
  double opacity = 0;
  int32_t blendFlag = 0;
  double frameScale = 0;
};

// Where the items of the spread being converted are measured from: the top edge of the spread's
// first page in spread coordinates (16.16), from that page's own transform and bounds. Without
// it (known 0) items are placed a page height below the page origin.
struct PageTop {
  int32_t known = 0;
  double y = 0;
};

// Groups may nest and frames may hold frames (and anchored items); an item nested deeper than
// this is refused as damage.
constexpr int32_t kMaxItemNesting = 32;

// How deep the item being converted is nested in groups, frames and anchored items.
struct ItemPath {
  int32_t depth = 0;
};

// Where the item walk stands among groups: the group record whose members are being converted
// (index + 1, 0 for none) and the member's place in its list, and the first record that the next
// grouping builds (the records before it belong to groups still being read).
struct GroupWalk {
  int32_t openGroup = 0;
  int32_t openSlot = 0;
  int32_t firstPending = 0;
};

// The MemHandle arrays of records.
struct RecordArrays {
  MemHandle threads = 0;         // ThreadRecord
  MemHandle tables = 0;          // TableRecord
  MemHandle anchoredItems = 0;   // AnchoredItemEntry
  MemHandle layers = 0;          // LayerRecord
  MemHandle groups = 0;          // GroupRecord
  MemHandle swatches = 0;        // the first SwatchRecord array
  MemHandle secondSwatches = 0;  // the second SwatchRecord array
};

// The document root and workspace objects.
struct DocumentObjects {
  AttrRecord* root = nullptr;       // class 0xE01
  AttrRecord* workspace = nullptr;  // class 0x2202
};

// The document's chains.
struct DocumentLists {
  FontFamilyRecord* fontFamilies = nullptr;
  SpreadRecord* masterSpreads = nullptr;
  SpreadRecord* spreads = nullptr;
  AttrRecord* sections = nullptr;
  StyleRecord* characterStyles = nullptr;
  StyleRecord* paragraphStyles = nullptr;
};

// Host measurement-unit codes.
struct MeasureUnits {
  uint8_t horizontal = 0;
  uint8_t vertical = 0;
};

// The state of the story being read: MemHandles made on first use.
struct StoryLists {
  MemHandle runRangeStack = 0;  // one MemHandle of RunRanges (or 0) per story being read
  MemHandle keptRuns = 0;
  MemHandle tableMarkers = 0;
  MemHandle noteMarkers = 0;
  MemHandle references = 0;
  MemHandle glyphs = 0;
  LeadInRecord leadIn{};  // the lead-in record of the paragraph run at the story's start
  MemHandle footnoteNumbers = 0;  // the number of each footnote marker of the story ("FN" + index)
  int32_t footnotes = 0;          // footnotes numbered so far in the document
  MemHandle chains = 0;           // StoryChainState per story met through its frames
  int32_t paragraphChanged = 0;   // a paragraph attribute was sent for the current run
  MemHandle textEdits = 0;        // TextShift: the builder's edits of the text, as shifts
};

// Bullets and numbering across a document (host 9): the numbering, outline and entry-list
// records made so far (MemHandles made on first use) and where the numbering stands.
struct NumberingState {
  MemHandle numberingStyles = 0;  // NumberingStyleRecord
  MemHandle outlineStyles = 0;    // OutlineStyleRecord
  MemHandle entryLists = 0;       // EntryListRecord (a conversion makes none)
  int32_t lastStory = 0;          // story of the previous numbered paragraph, -1 at the start
  int32_t currentOutline = 0;     // asset id of the outline style in use, 0 none
  int32_t runningTotal = 0;       // first-level numbered paragraphs so far
  int32_t lastLevel = 0;          // level of the previous numbered paragraph
};

// The numbering code's look-ups of its records and of the document's list asset names
// (Common/Vorn_CreateObject/BulletsNumbering.h).
struct NumberingLookups;
struct MasterCopies;
struct SpineAlignedStories;

// The pages of the spread the item walk converts (ItemOverrides.cpp), each by the place of its
// host page among those made for the spread (from 0): where it stands across the spread, and
// which items its override list (5124) names as standing in for master items. Taken again when
// the walk starts on another spread.
struct WalkPages {
  int32_t spreadUid = 0;
  int32_t masterMode = -1;                           // -1: none taken yet
  const SpreadRecord* spread = nullptr;              // the document's record of the spread, when found
  std::unordered_map<int32_t, int32_t> placeOfPage;  // page uid -> place
  std::vector<SpreadExtent> extents;                 // where each place's page stands
  std::unordered_map<int32_t, int32_t> listedOn;     // overriding item uid -> place of the page listing it
};

// Problems met while reading, beside the container's own (DocFile::problems: the damage flag
// and the bad index pages). Only the salvage flag steers the conversion; the read driver
// reports the others to the user once the stages have run.
struct ProblemFlags {
  int32_t salvage = 0;              // the pages cannot be converted
  int32_t defaultPageSize = 0;      // no page had bounds: the page size is a default
  int32_t missingSpreads = 0;       // spread and master spread objects that could not be read
  int32_t missingSpreadLayers = 0;  // spread-layer objects that could not be read
  int32_t layerListMissing = 0;     // the document lists no layer object
  int32_t swatchProblems[2] = {0, 0};
  int32_t styleProblems = 0;
  int32_t fontProblems = 0;
  int32_t itemProblems = 0;
  int32_t textProblems = 0;
};

// The host layers made for items with a run-around.
struct RunAroundLayerState {
  int32_t runAroundLayer = 0;
  int32_t ignoreLayer = 0;
  int32_t runAroundCount = 0;
  int32_t ignoreCount = 0;
  int32_t firstLayer = 0;
};

// Everything of the context beside the container, in layout order.
struct ConversionState {
  int32_t hostDocument = 0;
  int32_t hostLayout = 0;
  FileRecord fileRecord{};  // the document; its name text holds the full path
  hostapi::HostWindowRef documentWindow = nullptr;
  int32_t hostDocumentId = 0;  // 16-bit value
  // Progress of the conversion.
  int32_t progressPosition = 0;
  int32_t progressTotal = 0;
  int32_t abortFlag = 0;
  int32_t fileSize = 0;  // of the host file when the reading started
  // Page geometry.
  FixedPoint hostPageOrigin;
  FixedPoint pageOrigin;
  FixedPoint itemOrigin;
  PageTop pageTop;  // written by the item walk per spread
  int32_t facingPages = 0;
  PageSize pageSize;
  int32_t columnCount = 0;
  double gutterWidth = 0;
  int32_t masterMode = 0;  // non-zero while the master spreads are built
  int32_t pageLimitsLogged = 0;  // page settings the host does not take were logged
  int32_t pref1343Flag = 0;
  int32_t noStyleUid[2] = {0, 0};  // "[No paragraph style]", "[No character style]"
  RecordArrays recordArrays;
  int32_t multiFileBatch = 0;
  int32_t closeAfterLoad = 0;  // close the host file once the memory image is read
  int32_t currentTextBox = 0;
  TextScaleValues textScale;
  int32_t insideAnchoredItem = 0;
  GroupWalk groupWalk;
  DocumentObjects documentObjects;
  AttrRecord* layerObjects = nullptr;  // the layer objects' chains, in the document's layer order
  DocumentLists documentLists;
  TextAttrBlock defaultTextAttrs;
  int32_t documentLanguage = 0;  // host language code; -1 until read
  MeasureUnits measureUnits;
  int32_t pref1331Flag = 0;
  int32_t pref1375Lengths[2] = {0, 0};  // 16.16 points
  // Superscript position, superscript size, subscript position, subscript size, small-caps
  // size, 16.16 percent.
  int32_t textPercentages[5] = {0, 0, 0, 0, 0};
  int32_t textPrefFlag = 0;
  int32_t currentPageRecord[5] = {0, 0, 0, 0, 0};  // the host's page record; [3] is the page number
  StoryLists storyLists;
  int32_t boxCounter = 0;
  ItemPath itemPath;
  ProblemFlags problemFlags;
  int32_t currentStory = 0;
  RunAroundLayerState runAroundLayers;
  int32_t assetSpace = 0;
  int32_t pictureViewUsed = 0;
  int32_t textBoxLimitsLogged = 0;  // a text box's columns or gutter were held to the host's limits
  int32_t autoFitListCleared = 0;
  NumberingState numbering;
  int32_t tablesAtStart = 0;  // TableCounter when the document started
};
static_assert(std::is_trivially_copyable_v<ConversionState>, "the state resets by assignment");

struct ConversionContext : DocFile, ConversionState {
  ConversionContext() = default;
  // Frees what the document model still holds.
  ~ConversionContext();
  ConversionContext(const ConversionContext&) = delete;
  ConversionContext& operator=(const ConversionContext&) = delete;

  // Uids of the objects already in the model (layer objects, spreads, spread layers, items,
  // sections, font families): every list reader takes an object once (TakeUid), so that a list
  // naming an object many times cannot make the model grow without end.
  std::unordered_set<int32_t> modelUids;
  // Uids of the page items converted so far (groups and frames, at any depth) in the document's
  // spreads, or in the master spread being converted (a master's items go onto every master
  // based on it): an item reached again, through a second group or frame that holds it or
  // through itself, is not converted again, so that shared members cannot fan out.
  std::unordered_set<int32_t> convertedItems;
  // Linked pictures found nowhere (their paths as the document names them, UTF-8) with what
  // stands in their boxes, reported under the document's header at its end; the folders they
  // were looked for in, listed once.
  MissingPictureList missingPictures;
  LinkFolders linkFolders;
  // The names taken in the host document's colour and style-sheet lists, kept by the builder in
  // step with what it makes there.
  HostNameIndex hostNames;
  // Made on first use by the numbering code, dropped with its lists (FreeBnStyleLists).
  std::shared_ptr<NumberingLookups> numberingLookups;
  WalkPages walkPages;
  // The master copies of the host spread being built, by master item and page (the builder's
  // PageOps): made on the first deletion of a copy, dropped before each walk of items.
  std::shared_ptr<MasterCopies> masterCopies;
  // The paragraphs aligned toward or away from the spine that the builder sets again by their
  // pages once the spreads are built (SpineAlignment.h): made on first use.
  std::shared_ptr<SpineAlignedStories> spineAligned;
};

// The context of the document being converted, none between documents.
extern ConversionContext* CurrentConversionContext;
// The workspace attribute ids of the two style lists: 558 and 559 before version 5, 10452 and
// 10453 from version 5 on.
extern int32_t ParagraphStyleListId;
extern int32_t CharacterStyleListId;

// Frees everything the reader built (FreeDocumentModel) and sets every member of the context,
// the container's included, back to its zero value. The host file is not closed.
void ResetConversionContext(ConversionContext* ctx);
// Frees the index, the root and workspace chains, the swatch arrays, the font families, the
// spread lists, the layer-object and section chains, the style lists, the layer array, the text
// chains, groups, tables and anchored items, what is left of the story lists and the memory
// image, then zeroes the whole context.
void FreeDocumentModel(ConversionContext* ctx);

// The list frees; each takes what it frees and leaves none.
void FreeFontFamilies(FontFamilyRecord* chain);
void FreeFontFaces(FontFaceRecord* chain);
void FreeSpreadList(SpreadRecord* chain);
void FreeSpreadLayers(SpreadLayerRecord* chain);
void FreeStyleList(StyleRecord* chain);
// Each record's frame list, then the array; the context's array becomes 0.
void FreeThreadArray(ConversionContext* ctx);
// Each record's member list, then the array.
void FreeGroupArray(ConversionContext* ctx);
// Each record's cells, column widths, row heights and row records, then the array.
void FreeTableArray(ConversionContext* ctx);
void FreeAnchoredItems(ConversionContext* ctx);
// The numbering, outline and entry-list records with their level and entry lists.
void FreeBnStyleLists(ConversionContext* ctx);

}  // namespace vorn
