// The tables of a story in their text: each cell's text moved from the end of the story into the
// cell (DistributeCellText), and each table put at its marker (PlaceAnchoredTables).
//
// The story reader appends the cells' text after the story's own text; the story's run ranges
// name, for each cell's text, the table model and the cell's id (the table's row data lists the
// ids of its cells), and each cell's text ends with a return of its own. The ranges are taken
// from the last to the first, so that the positions of the ones not taken yet stay as they were.
#include <algorithm>
#include <optional>
#include <vector>

#include "Common/ReadInDesign/Stories.h"
#include "Common/ReadInDesign/Tables.h"
#include "Common/Vorn_CreateObject/BoxRecordOps.h"
#include "Common/Vorn_CreateObject/ConversionProgress.h"
#include "Common/Vorn_CreateObject/StoryText.h"
#include "Common/Vorn_CreateObject/TableParts.h"
#include "Common/Vorn_CreateObject/TextBoxGrowing.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"

namespace vorn {

namespace {

using hostapi::Fixed;

// The table of the story whose model owns a range, when the host made it; none for the story's
// own text, footnotes, and a table the host did not make (too large, refused, or damaged), whose
// text stays in the story.
const TableRecord* MadeTableOfModel(const TableRecord* records, int32_t count, int32_t model) {
  for (int32_t i = 0; records != nullptr && i < count; ++i)
    if (records[i].modelUid == model && model != 0) return records[i].hostTable != 0 ? &records[i] : nullptr;
  return nullptr;
}

// The box of the cell a range's id names: 0 when no cell of the table has that id or the cell is
// covered by a neighbour's span.
int32_t CellBoxOfRange(const TableRecord& t, const TableCellIds& ids, int32_t id) {
  const int64_t place = ids.Find(id);
  if (place < 0) return 0;
  const auto* cells = static_cast<const TableCell*>(LockMemHandle(t.cells));
  if (cells == nullptr) return 0;
  const TableCell& cell = cells[place];
  const int32_t box = cell.covered == 0 ? cell.box.hostBoxId : 0;
  UnlockMemHandle(t.cells);
  return box != 0 && XTBoxExists(box) != 0 ? box : 0;
}

// The id look-up of each table of the story, made when a range of it is first met.
class CellIdsOfTables {
 public:
  CellIdsOfTables(const TableRecord* records, int32_t count) : records_(records), ids_(size_t(count)) {}
  const TableCellIds& Of(const TableRecord* t) {
    std::optional<TableCellIds>& ids = ids_[size_t(t - records_)];
    if (!ids) {
      const auto* cells = static_cast<const TableCell*>(LockMemHandle(t->cells));
      ids.emplace(*t, cells);
      if (cells != nullptr) UnlockMemHandle(t->cells);
    }
    return *ids;
  }

 private:
  const TableRecord* records_;
  std::vector<std::optional<TableCellIds>> ids_;
};

// Whether the unit at p of the story is a return.
bool ReturnAt(int32_t story, int32_t p) {
  char16_t unit = 0;
  int32_t got = 0;
  return XTGetStoryText(story, p, 1, &unit, &got) == 0 && got == 1 && unit == u'\r';
}

// One cell's text [first, end) of the current text box's story, followed by `closing` units (its
// closing return, 0 when the story lost it already): its markers converted for the cell, the text
// moved into the cell's story with the markers of its anchored items, which are then pasted into
// the cell's text there, and what is left of the range deleted. Nothing but the deletion for a
// range that has no cell to go to.
void MoveCellText(ConversionContext* ctx, int32_t story, int32_t first, int32_t end, int32_t closing,
                  int32_t cellBox) {
  int32_t cellStory = 0;
  if (cellBox != 0 && end > first && BoxStory(cellBox, &cellStory, nullptr)) {
    ProcessStoryMarkers(ctx, first, &end, cellBox);
    const int32_t status = XTMoveTextToStory(story, first, end, cellStory, 0);
    if (status == 0) {
      end = first;
      PasteAnchoredBoxesIn(ctx, cellBox);
    } else {
      VORN_LOG("XTMoveTextToStory err=%d: the text of cell box %d is left out", int(status), int(cellBox));
    }
  }
  XTDeleteText(story, first, end + closing);
}

// After the cells' text went: the return that ended the story's own text, now the story's last
// unit, goes too (the host's text keeps no closing return). A marker there stays.
void RemoveOwnClosingReturn(int32_t box, int32_t tableTextStart) {
  int32_t story = 0, length = 0;
  if (tableTextStart <= 0 || !BoxStory(box, &story, &length) || length != tableTextStart) return;
  int32_t p = tableTextStart - 1, tag = 0, run = 0;
  if (NextTaggedRun(story, &p, 1, 0, &tag, &run) != 0 && p == tableTextStart - 1) return;
  XTDeleteText(story, tableTextStart - 1, tableTextStart);
}

// The rotation of a box's record (0 when its record cannot be had).
Fixed BoxAngle(int32_t box) {
  hostapi::HostBoxRecord* r = nullptr;
  if (XTGetBoxRecord(0, box, 0, &r) != 0 || r == nullptr) return 0;
  const Fixed angle = r->angle;
  DisposeBoxRecord(r, 1);
  return angle;
}

// A table whose box could not be pasted into the text stays a box of the spread, moved onto the
// text box where the marker stood (the host tells the place of the character that followed it,
// and the line holding it), with text running around it and turned like the text box. The host
// gives the place in the text box's own coordinates, so the table box is put onto the text box's
// top left corner first; it stays there when the host cannot tell the place.
void PlaceBesideMarker(ConversionContext* ctx, TableRecord* t, int32_t tableBox, int32_t textBox, int32_t p) {
  Fixed text[4] = {}, table[4] = {};
  if (GetBoxBounds(textBox, text) && GetBoxBounds(tableBox, table))
    MoveBox(tableBox, text[1] - table[1], text[0] - table[0], 1);
  hostapi::HostCharPlace place{};
  hostapi::HostLineRecord line{}, next{};
  int32_t lineNumber = -1, held = 0;
  Fixed firstTop = 0;
  const int32_t status = XTGetCharPlace(textBox, p, &place, &lineNumber, &held, 0);
  if (status == 0 && held != 0 && XTGetLineRecord(textBox, lineNumber, &line, &next) == 0 &&
      FirstLineTop(textBox, &firstTop)) {
    MoveBox(tableBox, place.lineStart + place.offset, firstTop + line.words[hostapi::kLineDepthWord], 1);
  } else {
    VORN_LOG("no place for position %d of text box %d (err=%d): the table stays at its corner", int(p),
             int(textBox), int(status));
  }
  SetBoxRunaroundType(tableBox, 1);
  const Fixed angle = BoxAngle(textBox);
  if (angle != 0) XTRotateTable(t->hostTable, angle);
  t->hostTable = 0;
  SizeTableToBox(ctx, 0, t);
}

// The tables of one marker at p of the text box's story: each pasted into the text there (its
// own box then goes) or, failing that, put beside the marker. Each table placed is marked.
void PlaceTablesOfMarker(ConversionContext* ctx, TableRecord* records, std::vector<bool>* placed, int32_t tag,
                         int32_t textBox, int32_t p) {
  for (size_t i = 0; i < placed->size(); ++i) {
    TableRecord* t = &records[i];
    int32_t tableBox = 0;
    if (t->anchorTag != tag || t->hostTable == 0) continue;
    if (XTGetTableBox(t->hostTable, &tableBox) != 0 || XTBoxExists(tableBox) == 0) continue;
    (*placed)[i] = true;
    int32_t story = 0;
    CopyPasteBoxIntoText(ctx, tableBox, textBox);
    const int32_t copy = BoxStory(textBox, &story, nullptr) ? XTAnchoredBoxAt(story, p, textBox) : 0;
    if (copy != 0) {
      if (copy != tableBox) {
        DeleteBox(tableBox, 0);
        t->hostTable = 0;
      }
      SizeTableToBox(ctx, copy, t);
    } else {
      PlaceBesideMarker(ctx, t, tableBox, textBox, p);
    }
  }
}

// The tables that no marker placed do not stay on the page. (A table whose own box the host
// anchored in the text keeps its id and stays.)
void DeleteUnplacedTables(TableRecord* records, const std::vector<bool>& placed) {
  for (size_t i = 0; i < placed.size(); ++i) {
    int32_t tableBox = 0;
    if (records[i].hostTable == 0 || placed[i]) continue;
    if (XTGetTableBox(records[i].hostTable, &tableBox) == 0 && XTBoxExists(tableBox) != 0) DeleteBox(tableBox, 0);
    records[i].hostTable = 0;
  }
}

}  // namespace

int32_t DistributeCellText(ConversionContext* ctx) {
  const std::vector<RunRange> ranges = ElementsOf<RunRange>(TopRunRanges(ctx));
  const MemHandle tables = ctx->recordArrays.tables;
  const int32_t count = MemHandleCount(tables);
  const int32_t box = ctx->currentTextBox;
  int32_t story = 0, length = 0;
  if (ranges.empty() || count <= 0 || !BoxStory(box, &story, &length)) return 0;
  auto* records = static_cast<TableRecord*>(LockMemHandle(tables));
  int32_t result = 0;
  int32_t tableTextStart = -1;
  const bool atEnd = MadeTableOfModel(records, count, ranges.back().owner) != nullptr;
  CellIdsOfTables ids(records, count);
  for (auto r = ranges.rbegin(); r != ranges.rend() && result == 0; ++r) {
    const TableRecord* t = MadeTableOfModel(records, count, r->owner);
    if (t == nullptr || r->first >= length) continue;
    result = CheckProgressAndCancel(ctx);
    if (result != 0) break;
    // The closing return the range ends with, unless the text ends before it or the formatting
    // deleted it: numbering trims the returns and tabs the story ends with, and the range's end
    // moved back with them, so the range then ends with the cell's own last unit.
    const int32_t closing = r->last < length && ReturnAt(story, r->last) ? 1 : 0;
    const int32_t end = std::clamp(closing != 0 ? r->last : r->last + 1, r->first, length);
    MoveCellText(ctx, story, r->first, end, closing, CellBoxOfRange(*t, ids.Of(t), r->index));
    ctx->currentTextBox = box;
    tableTextStart = r->first;
  }
  if (records != nullptr) UnlockMemHandle(tables);
  if (result == 0 && atEnd) RemoveOwnClosingReturn(box, tableTextStart);
  return result;
}

void PlaceAnchoredTables(ConversionContext* ctx) {
  const MemHandle tables = ctx->recordArrays.tables;
  const int32_t count = MemHandleCount(tables);
  auto* records = count > 0 ? static_cast<TableRecord*>(LockMemHandle(tables)) : nullptr;
  if (records == nullptr) return;
  const int32_t box = ctx->currentTextBox;
  std::vector<bool> placed(size_t(count), false);
  int32_t story = 0, length = 0;
  int32_t p = 0, tag = 0, run = 0;
  // Every step deletes a marker or moves past a run, so the walk ends within the story's units.
  for (int64_t steps = BoxStory(box, &story, &length) ? 2 * int64_t(length) + 2 : 0;
       steps > 0 && NextTaggedRun(story, &p, 1, 0, &tag, &run) != 0; --steps) {
    if (CheckProgressAndCancel(ctx) != 0) break;
    if (MarkerKind(tag) != kTagTable) {
      p += std::max(run, 1);
      continue;
    }
    XTSetTextSelection(story, p, p + 1, 0);
    XTSetCharAttribute(story, hostapi::kAttrTag, 0);
    XTDeleteText(story, p, p + 1);
    XTSetTextSelection(story, p, p, 0);
    PlaceTablesOfMarker(ctx, records, &placed, tag, box, p);
    ctx->currentTextBox = box;
    if (!BoxStory(box, &story, nullptr)) break;
    XTSetTextSelection(story, 0, 0, 0);
  }
  DeleteUnplacedTables(records, placed);
  UnlockMemHandle(tables);
}

}  // namespace vorn
