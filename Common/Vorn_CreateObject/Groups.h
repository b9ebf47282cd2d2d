// Groups, text chains and anchored boxes on the host: the reader's group records become host
// groups, its chain records linked text boxes, and boxes anchored in text are pasted into it (or
// centred on their text box where they cannot be).
#pragma once

#include <cstdint>
#include <vector>

#include "Common/ReadInDesign/ConversionContext.h"
#include "Public/HostWrappers.h"

namespace vorn {

// Groups nest at most this deep in what the builder walks of them (a box's group tree).
inline constexpr int32_t kMaxGroupDepth = 32;

// ---- Host groups ----
// The members of a group (of the host's current box for 0): a host handle of int32 ids, and
// their count; 0 and a count of 0 for a box that is not a group. The caller disposes of it.
hostapi::HostHandle GetGroupMembers(int32_t box, int16_t* count);
// Adds a box to the selection; first is 1 for the group's first member.
void SelectBoxForGroup(int32_t box, int16_t first);
// Groups the selection; the new group becomes the host's current box.
int32_t GroupSelectedBoxes();
void DissolveGroup(int32_t box);
// The number of groups in a box's group tree, itself included (0 for a box that is not a group).
int32_t CountGroupsInBox(int32_t box);

// ---- Boxes ----
// Whether two locations are on the same spread, on its pages or its pasteboard (neither in text).
bool SameSpread(const hostapi::HostBoxLocation& a, const hostapi::HostBoxLocation& b);
bool GetBoxLocation(int32_t box, hostapi::HostBoxLocation* out);
// Moves a box by offsets (16.16 points); the host's status goes to its status check.
void MoveBox(int32_t box, hostapi::Fixed horizontal, hostapi::Fixed vertical, int16_t flag);
// Moves a box left or right so that its centre stands over the target's, and gives it
// run-around kind 1.
void CentreBoxOnBox(int32_t box, int32_t target);

// ---- Anchored boxes and chains ----
// Pastes the boxes recorded for one text box (for every text box with 0) at its story's
// anchored-item markers, in the order they were recorded; each entry is done with.
void PasteAnchoredBoxesIn(ConversionContext* ctx, int32_t textBox);
// Copies a box into the text box's text at its insertion point (the host's copy and paste).
void CopyPasteBoxIntoText(ConversionContext* ctx, int32_t box, int32_t textBox);
// True when the host linked the text of one box on into the other.
bool LinkTwoTextBoxes(int32_t from, int32_t to, int16_t flag);
// The boxes of a box's chain, from its first, in chain order (a chain that loops ends before the
// box that comes round again); the box alone when it is in no chain.
std::vector<int32_t> ChainBoxes(int32_t box);

// Runs f with the host's mode off; the mode it had comes back afterwards.
template <typename F>
void WithHostModeOff(F f) {
  int32_t mode = 0;
  if (XTGetHostMode(&mode) != 0) mode = 1;
  XTSetHostMode(0);
  f();
  XTSetHostMode(mode);
}

}  // namespace vorn
