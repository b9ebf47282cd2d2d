// Growing a text box until the host sets all of its text: the box is enlarged downward and to the
// right in coarse steps until the host's line records say that the text fits or a limit is
// reached, then the smallest fitting size is searched by halving. Every change is written to the
// host, the text recomposed and measured again. Also the box-lock operations that the table
// sizing shares, and the tests of a box's line records.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "Common/ReadInDesign/ConversionContext.h"
#include "hostapi/HostTypes.h"

namespace vorn {

// The room the first box of a text chain gets beyond its bottom and right edges (16.16): 14.4 pt
// on host 9, 72 pt on host 8.
#if VORN_HOST_VERSION == 8
inline constexpr hostapi::Fixed kChainHeadRoom = 72 * 65536;
#else
inline constexpr hostapi::Fixed kChainHeadRoom = 943718;
#endif
inline constexpr hostapi::Fixed kMaxCoarseStep = 72 * 65536;     // the largest coarse step
inline constexpr hostapi::Fixed kWideningRoom = 18 * 65536;      // many lines, or a table inside
inline constexpr hostapi::Fixed kFirstHalvingStep = 2 * 65536;   // a search's first step
inline constexpr hostapi::Fixed kSmallestHalvingStep = 589;      // a step this small ends a search
inline constexpr hostapi::Fixed kOnePoint = 65536;
// The text end of a box's last line record when the story does not fit its boxes.
inline constexpr int32_t kLineOverflowMarker = 0x7CCCCCCC;
inline constexpr int32_t kLineRecordBytes = 76;
inline constexpr uint16_t kLineTestAFlags = 0x1000 | 0x800;  // taller would help
inline constexpr uint16_t kLineTestBFlags = 0x100;           // wider would help
// Apply-and-measure steps one box may take before its search gives up.
inline constexpr int32_t kMaxGrowSteps = 400;

// Bottom and right limits of a box's growth (16.16, the host's page coordinates).
struct GrowLimits {
  hostapi::Fixed bottom = 0;
  hostapi::Fixed right = 0;
};

// Grows one text box; nothing for a box that does not exist, is no text box, belongs to a table,
// or is of a shape that cannot grow. An unlinked box whose text still does not fit gets its
// starting width back; a box of a chain keeps its widening (ChainGrowing judges the chain; a box
// of a chain anchored in the box's text is grown and judged with its chain).
void GrowTextBox(ConversionContext* ctx, int32_t box);

// The growing of one text chain, box by box in chain order. When the chain's story still does not
// fit once its boxes have grown, every box gets its starting width back (what grew in height
// stays): a wider chain that does not hold its text helps nothing.
class ChainGrowing {
 public:
  // `visited`, when given: the boxes already grown in the growing of a box whose text holds the
  // chain's boxes.
  explicit ChainGrowing(ConversionContext* ctx, std::set<int32_t>* visited = nullptr)
      : ctx_(ctx), visited_(visited) {}
  // Notes where the box's left and right edges stand, then grows it.
  void Grow(int32_t box);
  // Undoes the chain's widening when its story still overflows, as the records of the chain's
  // last box show it, whichever box the growing stopped at (a chain pass stopped early, a box
  // grown from inside another box's text).
  void Finish();

 private:
  struct Edges {
    int32_t box = 0;
    hostapi::Fixed left = 0, right = 0;
  };
  ConversionContext* ctx_;
  std::set<int32_t>* visited_;
  std::vector<Edges> boxes_;
};

// The limits: the current page's origin plus its size less 1 pt, or the page that holds the box.
void ComputeGrowLimits(ConversionContext* ctx, int32_t box, GrowLimits* out);

bool IsTableBox(int32_t box);
// The table box in whose text the box is anchored, 0 when it is not anchored in a table box.
int32_t ContainingTableBox(int32_t box);

// Tests of the box's line records, read afresh each time: the last record carries the overflow
// marker; with at least two records, the box's last line has 0x1000 or 0x800 (A) or 0x100 (B).
// Each gives the record count.
bool LastLineMarked(int32_t box, int32_t* count);
bool LineRecordTestA(int32_t box, int32_t* count);
bool LineRecordTestB(int32_t box, int32_t* count);
// The top of the box's first line from its line records (16.16, the box's own coordinates);
// false when the box has no line.
bool FirstLineTop(int32_t box, hostapi::Fixed* top);

// A text box's lock (its box, content and position items).
void GetBoxLock(int32_t box, uint8_t* locked);
void SetBoxLock(int32_t box, uint8_t locked);
// A text box unlocked for as long as this lives: a locked box is unlocked here and locked again
// at the end of the scope; a box without a lock is left alone.
class BoxUnlocked {
 public:
  explicit BoxUnlocked(int32_t box);
  ~BoxUnlocked();
  BoxUnlocked(const BoxUnlocked&) = delete;
  BoxUnlocked& operator=(const BoxUnlocked&) = delete;

 private:
  int32_t box_;
  uint8_t locked_ = 0;
};

// Apply-and-measure steps of every growing since the plug-in was loaded (the benchmark reads it).
extern int64_t GrowStepCounter;

namespace detail {
// Grows a box inside another box's growing: `visited` holds the boxes already grown in it.
void GrowTextBoxVisiting(ConversionContext* ctx, int32_t box, std::set<int32_t>* visited);
}  // namespace detail

}  // namespace vorn
