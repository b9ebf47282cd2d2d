// Box records and boxes of the stand-in host (XXCd, XBYi): new and fetched records, writing them
// back, installing, walking and deleting boxes; a spread's record with its pages; the picture
// view of picture boxes (XIGc, XPUg).
#include <algorithm>
#include <cmath>

#include "GroupModel.h"
#include "LayoutModel.h"

namespace hostsim {

namespace {

namespace fn = hostapi::fn;
using hostapi::HostBoxRecord;
using hostapi::HostHandle;

BoxModel& Boxes() { return Host::Current().boxes(); }

constexpr Fixed kOne = hostapi::kFixedOne;
// Coordinates beyond six times 48 in are off any pasteboard.
constexpr int64_t kFarthest = int64_t(6) * kMaxSpreadWidth;
// Frame widths are accepted up to 864 points.
constexpr Fixed kMaxFrameWidth = 864 * kOne;

// Bounds are inclusive and compared in 64 bits, so negated limits such as -kFarthest can't
// overflow.
bool InRange(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }
// A 16.16 fraction from 0 to 1, that is 0 to 65536 inclusive.
bool Percentage(Fixed v) { return InRange(v, 0, kOne); }
bool Coordinate(Fixed v) { return InRange(v, -kFarthest, kFarthest); }
bool Columns(int v) { return InRange(v, hostapi::kMinColumns, hostapi::kMaxColumns); }
bool Gutter(Fixed v) { return InRange(v, 0, hostapi::kMaxGutter); }

bool ContentKind(int k) {
  return k == hostapi::kContentNone || k == hostapi::kContentText || k == hostapi::kContentPicture;
}
// Shape type 2 and anything above 11 are refused.
bool ShapeType(int s) { return s == 1 || (s >= 3 && s <= 11); }

// A colour of the document's list, or no colour.
bool ColorIndex(const HostDocument* doc, int32_t index) {
  return index == hostapi::kBoxNoColor || (doc != nullptr && doc->colors.Find(index) != nullptr);
}

// An outline is either 0 for none or a handle the box model knows as a shape.
bool Outline(HostHandle h) { return h == 0 || Boxes().IsShape(h); }

// The percentage has no upper bound here; each of the four outsets must lie within kFarthest of
// the origin.
bool Runaround(const hostapi::HostRunaround& r) {
  return r.percentage >= 0 && Outline(r.outline) && std::all_of(r.outsets, r.outsets + 4, Coordinate);
}

}  // namespace

// The order of checks sets the status: content kind and shape, then colours (kErrBadId), then
// shades, frame width, bounds and corner (kErrBadParam), then shape and runaround handles
// (kErrBadId); columns and gutter are checked only for text boxes, so a picture box with 0 columns
// passes.
int32_t CheckBoxRecord(const HostDocument* doc, const HostBoxRecord& r) {
  if (!ContentKind(r.contentKind) || !ShapeType(r.shapeType)) return hostapi::kErrBadParam;
  if (!ColorIndex(doc, r.backgroundColor) || !ColorIndex(doc, r.frameColor) || !ColorIndex(doc, r.gapColor))
    return hostapi::kErrBadId;
  const bool shadesOk = Percentage(r.backgroundShade) && Percentage(r.backgroundOpacity) &&
                        Percentage(r.frameShade) && Percentage(r.frameOpacity) && Percentage(r.gapShade) &&
                        Percentage(r.gapOpacity);
  if (!shadesOk || !InRange(r.frameWidth, 0, kMaxFrameWidth)) return hostapi::kErrBadParam;
  if (!std::all_of(r.bounds, r.bounds + 4, Coordinate) || !Coordinate(r.cornerSize))
    return hostapi::kErrBadParam;
  if (!Outline(r.shape) || !Runaround(r.runaround) || !Runaround(r.pictureRunaround))
    return hostapi::kErrBadId;
  if (r.contentKind == hostapi::kContentText && (!Columns(r.columns) || !Gutter(r.gutter)))
    return hostapi::kErrBadParam;
  return 0;
}

// Fills full shades and opacities, frame colour 1, no gap colour, one column with a 12 pt gutter,
// runaround kind 1 with 1 pt offsets and picture scales of 1.0; everything else, bounds included,
// stays zero.
HostBoxRecord DefaultBoxRecord(int32_t content, int16_t shape) {
  HostBoxRecord r{};
  r.contentKind = uint8_t(content);
  r.shapeType = uint8_t(shape);
  r.backgroundShade = r.backgroundOpacity = kOne;
  r.frameColor = 1;
  r.frameShade = r.frameOpacity = kOne;
  r.gapColor = hostapi::kBoxNoColor;
  r.gapOpacity = kOne;
  r.columns = 1;
  r.gutter = 12 * kOne;
  r.runaround.kind = 1;
  r.runaround.firstOffset = r.runaround.secondOffset = kOne;
  r.pictureScales[0] = r.pictureScales[1] = r.pictureScales[2] = r.pictureScales[3] = kOne;
  return r;
}

namespace {

// Bounds of boxes other than lines go from top-left to bottom-right.
void NormaliseBounds(HostBoxRecord& r) {
  // A line's bounds are left as given.
  if (r.shapeType == hostapi::kShapeLine) return;
  // For example bounds with top 100 and bottom 40 become top 40 and bottom 100.
  if (r.bounds[0] > r.bounds[2]) std::swap(r.bounds[0], r.bounds[2]);
  if (r.bounds[1] > r.bounds[3]) std::swap(r.bounds[1], r.bounds[3]);
}

// Keeps a box's new record: shapes it names become the box's; shapes no longer named go.
void StoreRecord(HostBox& box, const HostBoxRecord& r) {
  // The old record is copied first so DisposeLooseShapes can still see the shapes it named; it
  // runs after the new record is stored, so shapes both records name stay.
  const HostBoxRecord old = box.record;
  box.record = r;
  NormaliseBounds(box.record);
  Boxes().RecordChanged(box);
  Boxes().DisposeLooseShapes(old);
}

// ---- Spread boxes ----

// The spread named by a spread box id.
SpreadAccess FindSpreadBox(int32_t id) {
  // Spread box ids lie above kSpreadBoxBase and map to spread id - kSpreadBoxBase; ids at or below
  // it give an empty access.
  if (id <= kSpreadBoxBase) return {};
  return FindSpread(id - kSpreadBoxBase);
}

// At most kMaxSpreadPages pages are written; the bounds run from the first page's top left to the
// last page's bottom right, and with no pages the caller's bounds stay.
void FillSpreadRecord(const HostSpread& s, HostBoxRecord& r) {
  r.contentKind = hostapi::kContentNone;
  r.shapeType = hostapi::kShapeRectangle;
  r.pageCount = int16_t(std::min<size_t>(s.pages.size(), hostapi::kMaxSpreadPages));
  for (int i = 0; i < r.pageCount; ++i) {
    const HostPage& p = s.pages[size_t(i)];
    hostapi::HostSpreadPage& out = r.pages[i];
    std::copy(p.rect, p.rect + 4, out.rect);
    std::copy(p.margins, p.margins + 4, out.margins);
    out.columns = p.columns;
    out.gutter = p.gutter;
  }
  if (r.pageCount > 0) {
    r.bounds[0] = r.pages[0].rect[0];
    r.bounds[1] = r.pages[0].rect[1];
    r.bounds[2] = r.pages[r.pageCount - 1].rect[2];
    r.bounds[3] = r.pages[r.pageCount - 1].rect[3];
  }
}

// A page may move sideways within the coordinate range but keeps its top and the layout's page
// size; margins must be non-negative and each opposite pair must sum to less than the page, so on
// a 792 pt high page top and bottom margins summing to 792 pt are refused.
bool SpreadPageOk(const LayoutContent& c, const HostPage& old, const hostapi::HostSpreadPage& p) {
  // The differences are taken in 64 bits so that extreme coordinates can't overflow.
  const int64_t width = int64_t(p.rect[3]) - p.rect[1], height = int64_t(p.rect[2]) - p.rect[0];
  if (width != c.pageWidth || height != c.pageHeight || p.rect[0] != old.rect[0] || !Coordinate(p.rect[1]) ||
      !Coordinate(p.rect[3]))
    return false;
  if (!std::all_of(p.margins, p.margins + 4, [](Fixed m) { return m >= 0; })) return false;
  if (int64_t(p.margins[0]) + p.margins[1] >= c.pageHeight ||
      int64_t(p.margins[2]) + p.margins[3] >= c.pageWidth)
    return false;
  return Columns(p.columns) && Gutter(p.gutter);
}

// The page count must equal the spread's; every page is checked before any is written, so a
// refused record leaves the spread unchanged. The record's own bounds are not used.
int32_t PutSpreadRecord(const SpreadAccess& box, const HostBoxRecord& r) {
  HostSpread& s = *box.spread;
  const LayoutContent& c = box.where.content();
  if (r.pageCount != int16_t(s.pages.size())) return hostapi::kErrBadParam;
  for (size_t i = 0; i < s.pages.size(); ++i)
    if (!SpreadPageOk(c, s.pages[i], r.pages[i])) return hostapi::kErrBadParam;
  for (size_t i = 0; i < s.pages.size(); ++i) {
    HostPage& p = s.pages[i];
    const hostapi::HostSpreadPage& in = r.pages[i];
    std::copy(in.rect, in.rect + 4, p.rect);
    std::copy(in.margins, in.margins + 4, p.margins);
    p.columns = in.columns;
    p.gutter = in.gutter;
  }
  return 0;
}

// ---- Records ----

int32_t DisposeBoxRecord(HostBoxRecord* r, int32_t) {
  // The second argument is ignored; a record the box model doesn't release answers kErrBadId.
  return Boxes().ReleaseRecord(r) ? 0 : hostapi::kErrBadId;
}

int32_t NewBoxRecord(int32_t doc, int32_t content, int16_t shape, HostBoxRecord** out) {
  if (!FindLayout(doc)) return hostapi::kErrBadId;
  // The document is checked before the arguments, so an unknown document answers kErrBadId
  // whatever else is passed.
  if (out == nullptr || !ContentKind(content) || !ShapeType(shape)) return hostapi::kErrBadParam;
  *out = Boxes().NewRecord(DefaultBoxRecord(content, shape));
  return 0;
}

// The first and third arguments are ignored; a spread box id gives a new record built from the
// spread's pages, any other id a copy of the box's record.
int32_t GetBoxRecord(int32_t, int32_t box, int32_t, HostBoxRecord** out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = nullptr;
  if (const SpreadAccess s = FindSpreadBox(box)) {
    HostBoxRecord r{};
    FillSpreadRecord(*s.spread, r);
    *out = Boxes().NewRecord(r);
    return 0;
  }
  const HostBox* b = Boxes().BoxById(box);
  if (b == nullptr) return hostapi::kErrBadId;
  HostBoxRecord r = b->record;
  // For an anchored box the copy is moved back by the anchor's place, the inverse of the move
  // KeepAtAnchor makes when the record is written.
  Fixed x = 0, y = 0;
  if (AnchorPlace(*b, &x, &y)) MoveRecord(r, -x, -y);  // the caller's copies of the shapes
  *out = Boxes().NewRecord(r);
  return 0;
}

// A record written to an anchored box keeps its size; the box stays at its anchor. False when
// the record cannot be moved there.
bool KeepAtAnchor(const HostBox& box, HostBoxRecord& r) {
  Fixed x = 0, y = 0;
  if (!AnchorPlace(box, &x, &y)) return true;
  Fixed b[4];
  RecordBounds(r, b);
  const int64_t dx = int64_t(x) - std::min(b[1], b[3]), dy = int64_t(y) - std::min(b[0], b[2]);
  // The offsets are clamped to 32 bits before the range check, so a difference beyond int32 can't
  // wrap into range.
  if (!Coordinate(Fixed(std::clamp<int64_t>(dx, INT32_MIN, INT32_MAX))) ||
      !Coordinate(Fixed(std::clamp<int64_t>(dy, INT32_MIN, INT32_MAX))))
    return false;
  MoveRecord(r, Fixed(dx), Fixed(dy));
  return true;
}

// The last two arguments are ignored. Spread boxes go to PutSpreadRecord without CheckBoxRecord;
// any other box is checked against its document's colours, kept at its anchor, then stored.
int32_t PutBoxRecord(const HostBoxRecord* r, int32_t box, int32_t, int32_t) {
  if (r == nullptr || !Boxes().IsLiveRecord(r)) return hostapi::kErrBadId;
  if (const SpreadAccess s = FindSpreadBox(box)) return PutSpreadRecord(s, *r);
  HostBox* b = Boxes().BoxById(box);
  if (b == nullptr) return hostapi::kErrBadId;
  const int32_t status = CheckBoxRecord(Host::Current().documents().DocumentOf(b->document), *r);
  if (status != 0) return status;
  HostBoxRecord placed = *r;
  if (!KeepAtAnchor(*b, placed)) return hostapi::kErrBadParam;
  StoreRecord(*b, placed);
  TableBoxChanged(box);  // a table takes its box's new bounds
  return 0;
}

// Zeroes the second output first; unlike PutBoxRecord it refuses spread boxes, with kErrBadParam.
int32_t SetXTBox(const HostBoxRecord* r, int32_t box, int32_t, int32_t* second) {
  if (second != nullptr) *second = 0;
  if (FindSpreadBox(box)) return hostapi::kErrBadParam;
  return PutBoxRecord(r, box, 0, 0);
}

int32_t GetBoxShapeType(const HostBoxRecord* r, uint8_t* out) {
  if (r == nullptr || !Boxes().IsLiveRecord(r)) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = r->shapeType;
  return 0;
}

// ---- Boxes ----

int32_t InstallBox(int32_t doc, HostBoxRecord* r, int32_t, int32_t, int32_t, int32_t* out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = 0;
  LayoutAccess a = FindLayout(doc);
  if (!a || r == nullptr || !Boxes().IsLiveRecord(r)) return hostapi::kErrBadId;
  const int32_t status = CheckBoxRecord(a.doc, *r);
  if (status != 0) return status;
  HostSpread* spread = CurrentSpread(a.content());
  const HostLayer* layer = a.doc->layers.Find(a.doc->layers.active);
  if (spread == nullptr || layer == nullptr || layer->locked) return hostapi::kErrBadParam;
  HostBox& box = Boxes().AddBox();
  box.document = a.doc->ref;
  box.spread = spread->id;
  box.layer = layer->id;
  StoreRecord(box, *r);
  spread->boxes.push_back(box.id);
  *out = box.id;
  return 0;
}

// Answers 1 or 0, not a status.
int32_t BoxExists(int32_t box) { return Boxes().BoxById(box) != nullptr ? 1 : 0; }

// The flag must be 0 or 1 but is not used further; the spread is looked up in the view MasterView
// gives, and an empty spread answers 0 with status 0.
int32_t FirstBoxOfSpread(int32_t doc, int32_t spread, int32_t flag, int32_t* out) {
  LayoutAccess a = FindLayout(doc);
  if (!a) return hostapi::kErrBadId;
  if (out == nullptr || (flag != 0 && flag != 1)) return hostapi::kErrBadParam;
  *out = 0;
  HostSpread* s = SpreadAt(a.content(), MasterView(a.content()), spread);
  if (s == nullptr) return hostapi::kErrBadParam;
  *out = s->boxes.empty() ? 0 : s->boxes.front();
  return 0;
}

// The out pointer and flag are checked before the box, so a null out with an unknown box answers
// kErrBadParam; the last box of its spread gives 0 with status 0.
int32_t NextBoxOfSpread(int32_t box, int32_t flag, int32_t* out) {
  const HostBox* b = Boxes().BoxById(box);
  if (out == nullptr || (flag != 0 && flag != 1)) return hostapi::kErrBadParam;
  *out = 0;
  const SpreadAccess s = b != nullptr ? FindSpread(b->spread) : SpreadAccess{};
  if (!s) return hostapi::kErrBadId;
  auto it = std::find(s.spread->boxes.begin(), s.spread->boxes.end(), box);
  if (it != s.spread->boxes.end() && ++it != s.spread->boxes.end()) *out = *it;
  return 0;
}

// The second argument is ignored; the table check runs before anything is deleted, so a refused
// cell leaves the box tree intact.
int32_t DeleteBox(int32_t box, uint8_t) {
  if (Boxes().BoxById(box) == nullptr) return hostapi::kErrBadId;
  const int32_t status = TableBoxDeleted(box);  // a table goes with its box; a cell cannot go alone
  if (status != 0) return status;
  DeleteBoxTree(box);
  return 0;
}

int32_t GetCurrentBox(int32_t* out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = Boxes().currentBox;
  return 0;
}

// Box 0 clears the current box; any other id must name a box.
int32_t SetCurrentBox(int32_t box) {
  if (box != 0 && Boxes().BoxById(box) == nullptr) return hostapi::kErrBadId;
  Boxes().currentBox = box;
  return 0;
}

int32_t GetBoxBoundsFn(int32_t box, Fixed* out, int32_t, int32_t) {
  const HostBox* b = Boxes().BoxById(box);
  if (b == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  BoxBounds(*b, out);
  return 0;
}

// ---- Picture view ----

int32_t IsPictureBox(int32_t box) {
  const HostBox* b = Boxes().BoxById(box);
  return b != nullptr && b->record.contentKind == hostapi::kContentPicture ? 1 : 0;
}

// A picture id is kPictureBase + box id, so the box id is recovered by subtraction; a box without
// hasPicture gives null.
HostBox* PictureOwner(int32_t picture) {
  HostBox* b = Boxes().BoxById(picture - kPictureBase);
  return b != nullptr && b->hasPicture ? b : nullptr;
}

// Every picture box has its picture, empty until a file is imported or linked.
int32_t GetBoxPicture(int32_t box, int32_t* out) {
  const HostBox* b = Boxes().BoxById(box);
  if (b == nullptr) return hostapi::kErrBadId;
  if (out == nullptr || b->record.contentKind != hostapi::kContentPicture) return hostapi::kErrBadParam;
  *out = kPictureBase + box;
  return 0;
}

int32_t GetPictureViewLocked(int32_t picture, uint8_t* out) {
  if (PictureOwner(picture) == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = 0;
  return 0;
}

// The state of the box's picture and its linked file (PictureModel::StateOf).
int32_t GetPictureState(int32_t box, int32_t, int32_t* out) {
  const HostBox* b = Boxes().BoxById(box);
  if (b == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = Host::Current().pictures().StateOf(box);
  return 0;
}

// Stores the value under its name in the box's picture view, replacing any earlier value of that
// name.
int32_t SetViewValue(int32_t picture, const char* name, nlohmann::json value) {
  HostBox* b = PictureOwner(picture);
  if (b == nullptr) return hostapi::kErrBadId;
  b->pictureView[name] = std::move(value);
  return 0;
}

// Converts 16.16 to a double: 0x8000 gives 0.5.
double Points(Fixed v) { return double(v) / kOne; }

// A picture view setting whose value is in range.
int32_t SetCheckedValue(int32_t picture, bool valueOk, const char* name, nlohmann::json value) {
  if (PictureOwner(picture) == nullptr) return hostapi::kErrBadId;
  return valueOk ? SetViewValue(picture, name, std::move(value)) : hostapi::kErrBadParam;
}

// The colour is checked only for a known picture; an unknown one falls through to SetViewValue,
// which answers kErrBadId.
int32_t SetPictureColor(int32_t p, int16_t color) {
  const HostBox* box = PictureOwner(p);
  if (box != nullptr && !ColorIndex(Host::Current().documents().DocumentOf(box->document), color))
    return hostapi::kErrBadId;
  return SetViewValue(p, "color", color);
}
int32_t SetPictureShade(int32_t p, Fixed v) {
  // Stored as a percentage: 0x8000 is stored as 50.
  return SetCheckedValue(p, Percentage(v), "shade", Points(v) * 100);
}
int32_t SetPictureOpacity(int32_t p, Fixed v) {
  return SetCheckedValue(p, Percentage(v), "opacity", Points(v) * 100);
}
int32_t SetPictureViewMode(int32_t p, int16_t v) { return SetViewValue(p, "mode", v); }
// Scales must be positive and are stored as numbers, so 0x20000 is stored as 2.0.
int32_t SetPictureViewScale1(int32_t p, Fixed v) { return SetCheckedValue(p, v > 0, "scale1", Points(v)); }
int32_t SetPictureViewScale2(int32_t p, Fixed v) { return SetCheckedValue(p, v > 0, "scale2", Points(v)); }

}  // namespace

// Binds each host function of this file to its implementation here.
void RegisterBoxRecordFunctions(Host& host) {
  host.Implement<fn::XTDisposeBoxRecord>(&DisposeBoxRecord);
  host.Implement<fn::XTNewBoxRecord>(&NewBoxRecord);
  host.Implement<fn::XTGetBoxRecord>(&GetBoxRecord);
  host.Implement<fn::XTPutBoxRecord>(&PutBoxRecord);
  host.Implement<fn::XTSetXTBox>(&SetXTBox);
  host.Implement<fn::XTGetBoxShapeType>(&GetBoxShapeType);
  host.Implement<fn::XTInstallBox>(&InstallBox);
  host.Implement<fn::XTBoxExists>(&BoxExists);
  host.Implement<fn::XTFirstBoxOfSpread>(&FirstBoxOfSpread);
  host.Implement<fn::XTNextBoxOfSpread>(&NextBoxOfSpread);
  host.Implement<fn::XTDeleteBox>(&DeleteBox);
  host.Implement<fn::XTGetCurrentBox>(&GetCurrentBox);
  host.Implement<fn::XTSetCurrentBox>(&SetCurrentBox);
  host.Implement<fn::XTGetBoxBounds>(&GetBoxBoundsFn);
  host.Implement<fn::XTIsPictureBox>(&IsPictureBox);
  host.Implement<fn::XTGetBoxPicture>(&GetBoxPicture);
  host.Implement<fn::XTGetPictureViewLocked>(&GetPictureViewLocked);
  host.Implement<fn::XTGetPictureState>(&GetPictureState);
  host.Implement<fn::XTSetPictureColor>(&SetPictureColor);
  host.Implement<fn::XTSetPictureShade>(&SetPictureShade);
  host.Implement<fn::XTSetPictureOpacity>(&SetPictureOpacity);
  host.Implement<fn::XTSetPictureViewMode>(&SetPictureViewMode);
  host.Implement<fn::XTSetPictureViewScale1>(&SetPictureViewScale1);
  host.Implement<fn::XTSetPictureViewScale2>(&SetPictureViewScale2);
}

}  // namespace hostsim
