// Growing one text box: coarse steps downward and to the right, the two directions taking turns,
// then a halving search for the smallest size that still fits (see TextBoxGrowing.h).
#include "Common/Vorn_CreateObject/TextBoxGrowing.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Common/Vorn_CreateObject/ConversionProgress.h"
#include "Common/Vorn_CreateObject/Groups.h"
#include "Public/HostWrappers.h"
#include "Win/Prefs.h"

namespace vorn {

int64_t GrowStepCounter = 0;

namespace {

using hostapi::Fixed;
using hostapi::HostBoxRecord;

constexpr int kTop = 0, kLeft = 1, kBottom = 2, kRight = 3;

bool PathShape(uint8_t shape) { return shape >= hostapi::kShapeOval && shape <= 11; }

Fixed Clamp32(int64_t v) { return Fixed(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// A box's bounds: its path's for a shape drawn by a path, else the box's.
void ReadBounds(int32_t box, const HostBoxRecord* record, Fixed out[4]) {
  std::fill(out, out + 4, 0);
  if (record != nullptr && PathShape(record->shapeType) && record->shape != 0 &&
      XTGetShapeBounds(record->shape, out) == 0)
    return;
  XTGetBoxBounds(box, out, 1, 0);
}

// Writes new bounds into the box's record (and its path, for a shape drawn by one) and the record
// back to the host.
void WriteBounds(HostBoxRecord* record, int32_t box, const Fixed bounds[4]) {
  if (PathShape(record->shapeType) && record->shape != 0) {
    Fixed old[4] = {};
    if (XTGetShapeBounds(record->shape, old) == 0) XTMapShape(record->shape, old, bounds);
  }
  std::copy(bounds, bounds + 4, record->bounds);
  int32_t second = 0;
  XTSetXTBox(record, box, 0, &second);
}

// The host sets the story again.
void Recompose(int32_t story, int32_t first, int32_t last) {
  XTMarkTextChanged(story, first, last, 0, 2);
  XTRecomposeChanged(1);
}

// One direction's search: the bottom edge for the height, the right edge for the width.
struct EdgeSearch {
  Fixed coarse = 0, lower = 0, lastFit = 0, upper = 0;
  Fixed step = 0;  // the coarse step
  Fixed limit = 0;
  bool done = false;
  bool flag = false;         // the last measurement of this direction overflowed
  bool previousFlag = false; // the measurement before it overflowed
};

enum class Phase { kCycleStart, kHeight, kWidth, kEnd, kRestored };

class BoxGrower {
 public:
  BoxGrower(ConversionContext* ctx, int32_t box, std::set<int32_t>* visited)
      : ctx_(ctx), box_(box), visited_(visited) {}
  ~BoxGrower() {
    if (record_ != nullptr) XTDisposeBoxRecord(record_, 1);
  }
  BoxGrower(const BoxGrower&) = delete;
  BoxGrower& operator=(const BoxGrower&) = delete;

  void Run();

 private:
  bool Eligible();
  void MarkGrowing(bool on);
  void Apply();
  void Measure();
  void ApplyAndMeasure() {
    Apply();
    Measure();
  }
  void SwitchSettingsOff();
  void GrowBoxesInside();
  void SetLimitsAndSteps();
  Phase FirstPhase();
  Phase CycleStart();
  Fixed MoveEdge(EdgeSearch& e, int edge, bool coarse);
  bool PhaseAgain(EdgeSearch& e, int edge);
  Phase HeightPhase();
  Phase WidthPhase();
  // The halving search of one edge; answers the phase that follows, or kRestored.
  Phase Halve(EdgeSearch& e, int edge, bool width);
  void EndSearch();
  void MatchPreviousWidth();
  void KeepWideningOnlyIfItFits();
  void RestoreSettings();
  bool OutOfSteps() const { return steps_ >= kMaxGrowSteps; }

  ConversionContext* ctx_;
  int32_t box_;
  std::set<int32_t>* visited_;
  HostBoxRecord* record_ = nullptr;
  int32_t story_ = 0, rangeFirst_ = 0, rangeLast_ = 0;
  Fixed bounds_[4] = {};  // as measured
  Fixed wanted_[4] = {};  // as the next apply writes them
  Fixed start_[4] = {};
  int32_t lines_ = 0;
  bool overflow_ = false;
  int32_t anchored_ = 0;  // the host's answer: boxes are anchored in the box's text
  bool containsTable_ = false;
  int32_t prev_ = 0, next_ = 0;
  int32_t settings_[4] = {};  // A, B, C, D
  EdgeSearch height_, width_;
  bool idle_ = false;
  int32_t steps_ = 0;
};

void BoxGrower::Apply() {
  if (record_ == nullptr) return;
  WriteBounds(record_, box_, wanted_);
  Recompose(story_, rangeFirst_, rangeLast_);
}

void BoxGrower::Measure() {
  ++steps_;
  ++GrowStepCounter;
  if (record_ != nullptr) XTDisposeBoxRecord(record_, 1);
  record_ = nullptr;
  XTGetBoxRecord(0, box_, 0, &record_);
  ReadBounds(box_, record_, bounds_);
  std::copy(bounds_, bounds_ + 4, wanted_);
  const bool marked = LastLineMarked(box_, &lines_);
  int32_t tableFlag = 1;
  anchored_ = XTHasAnchoredBoxes(box_);
  if (anchored_ != 0) {
    const int32_t table = ContainingTableBox(box_);
    if (table != 0) {
      uint8_t flag = 0;
      XTGetTableFlowFlag(table, &flag);
      tableFlag = flag;
    }
  }
  overflow_ = marked || tableFlag == 0;
}

bool BoxGrower::Eligible() {
  if (XTBoxExists(box_) == 0 || XTIsTextBox(box_) == 0) return false;
  uint8_t cell = 0;
  XTIsTableCellBox(box_, &cell);
  if (cell != 0) return false;
  if (XTGetBoxRecord(0, box_, 0, &record_) != 0 || record_ == nullptr) return false;
  uint8_t shape = 0;
  XTGetBoxShapeType(record_, &shape);
  return shape >= hostapi::kShapeRectangle && shape <= 11 && shape != hostapi::kShapeOval;
}

void BoxGrower::MarkGrowing(bool on) {
  if (record_ == nullptr) return;
  if (on) {
    record_->editFlags |= hostapi::kBoxBeingGrown;
  } else {
    record_->editFlags &= uint16_t(~hostapi::kBoxBeingGrown);
  }
  int32_t second = 0;
  XTSetXTBox(record_, box_, 0, &second);
}

void BoxGrower::SwitchSettingsOff() {
  XTGetTextAroundOutlines(box_, &settings_[0]);
  XTGetTextOnGrid(box_, &settings_[1]);
  XTGetBoxOrientation(box_, &settings_[2]);
  XTGetFirstBaselineLock(box_, &settings_[3]);
  if (settings_[2] == 0 && settings_[0] == 0) return;
  XTSetBoxOrientation(box_, 0);
  XTSetTextAroundOutlines(box_, 0);
  ApplyAndMeasure();
}

// Boxes anchored in the box's text are grown first; a table among them widens the box's room.
void BoxGrower::GrowBoxesInside() {
  if (!overflow_ || anchored_ == 0) return;
  hostapi::HostHandle h = 0;
  if (XTNewHandle(0, &h) != 0 || h == 0) return;
  std::vector<int32_t> ids;
  int32_t size = 0;
  void* data = nullptr;
  if (XTGetAnchoredBoxes(box_, h) == 0 && XTGetHandleSize(h, &size) == 0 && size >= 4 &&
      XTLockHandle(h, &data) == 0 && data != nullptr) {
    ids.resize(size_t(size) / 4);
    std::memcpy(ids.data(), data, ids.size() * 4);
    XTUnlockHandle(h);
  }
  XTDisposeHandle(h);
  for (int32_t id : ids) {
    if (IsTableBox(id)) {
      containsTable_ = true;
      continue;
    }
    if (XTBoxExists(id) == 0 || XTIsTextBox(id) == 0 || !visited_->insert(id).second) continue;
    if (XTPreviousChainBox(id) != 0 || XTNextChainBox(id) != 0) {
      ChainGrowing chain(ctx_, visited_);
      chain.Grow(id);
      chain.Finish();
    } else {
      detail::GrowTextBoxVisiting(ctx_, id, visited_);
    }
    Measure();
  }
}

void BoxGrower::SetLimitsAndSteps() {
  GrowLimits limits;
  ComputeGrowLimits(ctx_, box_, &limits);
  height_.limit = limits.bottom;
  width_.limit = limits.right;
  const bool linked = prev_ != 0 || next_ != 0;
  if (linked) {
    height_.done = width_.done = true;
    if (next_ != 0 && prev_ == 0 && ConversionOptions.fixLinkedBoxes != 0) {
      height_.limit = std::min(height_.limit, Clamp32(int64_t(start_[kBottom]) + kChainHeadRoom));
      width_.limit = std::min(width_.limit, Clamp32(int64_t(start_[kRight]) + kChainHeadRoom));
      height_.done = width_.done = false;
    }
  } else if (lines_ > 3 || containsTable_) {
    width_.limit = std::min(width_.limit, Clamp32(int64_t(start_[kRight]) + kWideningRoom));
  }
  // The page's limits stay in force. A coarse step that would pass a limit is the room left;
  // without room the direction is done.
  const int64_t half = (int64_t(start_[kBottom]) - start_[kTop]) / 2;
  const int64_t width = int64_t(start_[kRight]) - start_[kLeft];
  int64_t hs = std::min<int64_t>(half, int64_t(height_.limit) - start_[kBottom]);
  int64_t ws = std::min<int64_t>(width, int64_t(width_.limit) - start_[kRight]);
  if (hs <= 0) height_.done = true;
  if (ws <= 0) width_.done = true;
  height_.step = Fixed(std::clamp<int64_t>(hs, 0, kMaxCoarseStep));
  width_.step = Fixed(std::clamp<int64_t>(ws, 0, kMaxCoarseStep));
  height_.coarse = height_.lower = height_.lastFit = height_.upper = start_[kBottom];
  width_.coarse = width_.lower = width_.lastFit = width_.upper = start_[kRight];
  height_.flag = overflow_;
  // The measurement before the first step is the starting one: a box that starts overflowing
  // has not fitted yet, whichever direction moves first.
  height_.previousFlag = width_.previousFlag = overflow_;
}

Phase BoxGrower::FirstPhase() {
  int32_t count = 0;
  if ((LineRecordTestB(box_, &count) && lines_ <= 3) || lines_ <= 2 || height_.done || anchored_ != 0)
    return Phase::kWidth;
  return Phase::kCycleStart;
}

Phase BoxGrower::CycleStart() {
  if (idle_ || (height_.done && width_.done) || OutOfSteps() || CheckProgressAndCancel(ctx_) != 0)
    return Phase::kEnd;
  idle_ = true;
  width_.flag = true;
  height_.previousFlag = width_.previousFlag = true;
  return Phase::kHeight;
}

Phase BoxGrower::Halve(EdgeSearch& e, int edge, bool width) {
  Fixed previousStep = 0;
  Fixed step = kFirstHalvingStep;
  while (step >= kOnePoint && !OutOfSteps()) {
    step = XTFixedDivide(Clamp32(int64_t(e.upper) - e.lower), kFirstHalvingStep);
    if (step <= kSmallestHalvingStep) {
      e.done = true;
      return Phase::kEnd;  // the phase's last step follows
    }
    if (step == previousStep) {
      std::copy(start_, start_ + 4, wanted_);
      ApplyAndMeasure();
      return Phase::kRestored;
    }
    previousStep = step;
    const Fixed trial = e.flag ? Clamp32(int64_t(e.lower) + step) : Clamp32(int64_t(e.upper) - step);
    e.previousFlag = e.flag;
    wanted_[edge] = trial;
    ApplyAndMeasure();
    e.flag = overflow_;
    int32_t count = 0;
    const bool fits = width ? !overflow_ && !LineRecordTestB(box_, &count) : !overflow_;
    if (fits) {
      e.lastFit = trial;
      if (step < kOnePoint) return Phase::kEnd;
    } else if (!width && !e.previousFlag && step < kOnePoint) {
      return Phase::kEnd;
    }
    if (overflow_) {
      e.lower = trial;
    } else {
      e.upper = trial;
    }
  }
  return Phase::kEnd;
}

// A coarse step of the edge (or its return to the last fitting position), applied and measured;
// answers the edge's new position.
Fixed BoxGrower::MoveEdge(EdgeSearch& e, int edge, bool coarse) {
  Fixed target = e.lastFit;
  if (coarse) {
    e.coarse = Clamp32(int64_t(e.coarse) + e.step);
    if (e.coarse >= e.limit) {
      e.coarse = e.limit;
      e.done = true;
    }
    target = e.coarse;
  }
  idle_ = false;
  e.upper = wanted_[edge] = target;
  ApplyAndMeasure();
  e.flag = overflow_;
  return target;
}

// After a phase's search: an edge that overflows right after fitting goes back to where it
// fitted and is done. Answers whether the phase starts again (not done, and the text fits).
bool BoxGrower::PhaseAgain(EdgeSearch& e, int edge) {
  if (e.flag && !e.previousFlag) {
    wanted_[edge] = e.lastFit;
    ApplyAndMeasure();
    e.flag = false;
    e.done = true;
    return false;
  }
  return !e.done && !overflow_;
}

Phase BoxGrower::HeightPhase() {
  for (;;) {
    if (height_.done || OutOfSteps()) return Phase::kWidth;
    height_.flag = overflow_;
    int32_t count = 0;
    const bool linked = prev_ != 0 || next_ != 0;
    if (!width_.done && !linked && height_.flag && LineRecordTestB(box_, &count)) {
      Measure();
      height_.lastFit = bounds_[kBottom];
      return Phase::kWidth;
    }
    const Fixed target = MoveEdge(height_, kBottom, height_.flag || LineRecordTestA(box_, &count));
    if (!height_.flag) {
      height_.lastFit = target;
      height_.previousFlag = false;
      if (LineRecordTestA(box_, &count) && !height_.done) continue;
      if (Halve(height_, kBottom, false) == Phase::kRestored) return Phase::kRestored;
    }
    if (!PhaseAgain(height_, kBottom)) return Phase::kWidth;
  }
}

Phase BoxGrower::WidthPhase() {
  for (;;) {
    if (width_.done || OutOfSteps()) return Phase::kCycleStart;
    width_.flag = overflow_;
    int32_t count = 0;
    const bool linked = prev_ != 0 || next_ != 0;
    if (width_.flag && LineRecordTestA(box_, &count)) {
      Measure();
      width_.lastFit = bounds_[kRight];
      if (!height_.done && !linked) return Phase::kHeight;
    }
    const Fixed target = MoveEdge(width_, kRight, width_.flag || LineRecordTestB(box_, &count));
    if (width_.flag) {
      width_.lastFit = target;  // an overflowing box keeps each coarse widening
      if (lines_ > 1) return Phase::kCycleStart;
      height_.coarse = std::min(Clamp32(int64_t(height_.coarse) + height_.step), height_.limit);
      height_.lastFit = wanted_[kBottom] = height_.coarse;
      ApplyAndMeasure();
      continue;
    }
    width_.lastFit = target;
    width_.previousFlag = false;
    if (LineRecordTestB(box_, &count) && !width_.done) continue;
    if (Halve(width_, kRight, true) == Phase::kRestored) return Phase::kRestored;
    if (!PhaseAgain(width_, kRight)) return Phase::kCycleStart;
  }
}

// A search that ends overflowing goes back to the last sizes that fitted; a bottom that holds the
// text once the right edge is back stays where it is.
void BoxGrower::EndSearch() {
  if (width_.flag) {
    wanted_[kRight] = width_.lastFit;
    ApplyAndMeasure();
  }
  if (height_.flag && overflow_) {
    wanted_[kBottom] = height_.lastFit;
    ApplyAndMeasure();
  }
}

// A box inside a chain is made as wide as the box before it, within its right limit.
void BoxGrower::MatchPreviousWidth() {
  if (ConversionOptions.fixLinkedBoxes == 0 || prev_ == 0) return;
  HostBoxRecord* previous = nullptr;
  XTGetBoxRecord(0, prev_, 0, &previous);
  Fixed pb[4] = {};
  ReadBounds(prev_, previous, pb);
  if (previous != nullptr) XTDisposeBoxRecord(previous, 1);
  XTNormalizeRect(pb);
  const int64_t previousWidth = int64_t(pb[kRight]) - pb[kLeft];
  if (previousWidth <= int64_t(bounds_[kRight]) - bounds_[kLeft]) return;
  wanted_[kRight] = Clamp32(std::min<int64_t>(int64_t(bounds_[kLeft]) + previousWidth, width_.limit));
  ApplyAndMeasure();
}

// An unlinked box whose text still does not fit gets its starting width back: a wider box that
// does not hold its text helps nothing. What it grew in height stays. A chain's widening is judged
// once the whole chain has grown (ChainGrowing).
void BoxGrower::KeepWideningOnlyIfItFits() {
  if (prev_ != 0 || next_ != 0 || !overflow_ || bounds_[kRight] == start_[kRight]) return;
  wanted_[kRight] = start_[kRight];
  ApplyAndMeasure();
}

// A vertical box is moved back onto its starting horizontal centre before its settings return.
void BoxGrower::RestoreSettings() {
#if VORN_HOST_VERSION == 8
  ApplyAndMeasure();
#endif
  if (settings_[2] != 0) {
    const int64_t startCentre = (int64_t(start_[kLeft]) + start_[kRight]) / 2;
    const int64_t newCentre = (int64_t(bounds_[kLeft]) + bounds_[kRight]) / 2;
    const int64_t shift = startCentre - newCentre;
    wanted_[kLeft] = Clamp32(wanted_[kLeft] + shift);
    wanted_[kRight] = Clamp32(wanted_[kRight] + shift);
    ApplyAndMeasure();
    XTSetBoxOrientation(box_, settings_[2]);
  }
  if (settings_[0] != 0) XTSetTextAroundOutlines(box_, settings_[0]);
  ApplyAndMeasure();
}

void BoxGrower::Run() {
  if (!Eligible()) return;
  int32_t mode = 0, current = 0;
  XTGetHostMode(&mode);
  XTGetCurrentBox(&current);
  {
    const BoxUnlocked unlocked(box_);
    MarkGrowing(true);
    prev_ = XTPreviousChainBox(box_);
    next_ = XTNextChainBox(box_);
    if (ctx_->boxCounter < INT32_MAX) ++ctx_->boxCounter;
    XTSetCurrentBox(box_);
    XTSetHostMode(1);
    int32_t length = 0;
    XTGetBoxText(box_, &story_, &rangeFirst_, &rangeLast_, &length);
    rangeLast_ = length;
    Measure();
    std::copy(bounds_, bounds_ + 4, start_);
    // A box whose text fits is left as it is.
    if (overflow_) {
      SwitchSettingsOff();
      GrowBoxesInside();
      SetLimitsAndSteps();
      Phase phase = FirstPhase();
      while (phase != Phase::kEnd && phase != Phase::kRestored) {
        if (phase == Phase::kCycleStart) phase = CycleStart();
        else if (phase == Phase::kHeight) phase = HeightPhase();
        else phase = WidthPhase();
      }
      if (phase == Phase::kEnd) EndSearch();
      MatchPreviousWidth();
      KeepWideningOnlyIfItFits();
      RestoreSettings();
    }
    MarkGrowing(false);
  }
  XTSetCurrentBox(current);
  XTSetHostMode(mode);
}

}  // namespace

namespace detail {

void GrowTextBoxVisiting(ConversionContext* ctx, int32_t box, std::set<int32_t>* visited) {
  BoxGrower grower(ctx, box, visited);
  grower.Run();
}

}  // namespace detail

void GrowTextBox(ConversionContext* ctx, int32_t box) {
  if (ctx == nullptr) return;
  std::set<int32_t> visited{box};
  detail::GrowTextBoxVisiting(ctx, box, &visited);
}

void ChainGrowing::Grow(int32_t box) {
  HostBoxRecord* record = nullptr;
  if (XTBoxExists(box) != 0 && XTGetBoxRecord(0, box, 0, &record) == 0 && record != nullptr) {
    Fixed b[4];
    ReadBounds(box, record, b);
    XTDisposeBoxRecord(record, 1);
    boxes_.push_back({box, b[kLeft], b[kRight]});
  }
  if (visited_ != nullptr) {
    detail::GrowTextBoxVisiting(ctx_, box, visited_);
  } else {
    GrowTextBox(ctx_, box);
  }
}

void ChainGrowing::Finish() {
  if (boxes_.empty()) return;
  // The story's overflow shows in the records of the chain's last box, which the growing may not
  // have reached.
  int32_t lines = 0;
  if (!LastLineMarked(ChainBoxes(boxes_.back().box).back(), &lines)) return;
  int32_t story = 0, first = 0, last = 0, length = 0;
  for (const Edges& e : boxes_) {
    HostBoxRecord* record = nullptr;
    if (XTBoxExists(e.box) == 0 || XTGetBoxRecord(0, e.box, 0, &record) != 0 || record == nullptr) continue;
    Fixed b[4];
    ReadBounds(e.box, record, b);
    if (b[kLeft] != e.left || b[kRight] != e.right) {
      b[kLeft] = e.left;
      b[kRight] = e.right;
      {
        const BoxUnlocked unlocked(e.box);
        WriteBounds(record, e.box, b);
      }
      if (story == 0) XTGetBoxText(e.box, &story, &first, &last, &length);
    }
    XTDisposeBoxRecord(record, 1);
  }
  if (story != 0) Recompose(story, first, length);
}

}  // namespace vorn
